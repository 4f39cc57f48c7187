// The second process of the region tests: opens the Dravent port with the
// MAC given (12 hex digits), says "ready", waits for a line, then sets the
// FC class of service `rounds` times to 0..7 in turn and last to `final`,
// reading each back; says "lost <n>" with the number of read-backs that did
// not give the value just set (or "failed <status>").
#include "cnaMVPortConfig.h"
#include "cnaMVPorts.h"
#include "netMIVOAPI.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>

int main(int argc, char** argv) {
  if (argc != 4 || std::strlen(argv[1]) != 12) return 2;
  MACADDR mac{};
  for (int i = 0; i < 6; ++i) mac.addr[i] = uint8_t(std::strtoul(std::string(argv[1] + 2 * i, 2).c_str(), nullptr, 16));
  const int rounds = std::atoi(argv[2]);
  const uint8_t last = uint8_t(std::atoi(argv[3]));
  if (cnaLoadLibrary() != 0) return 3;
  uint32_t port = 0;
  if (uint32_t st = mvOpenPortByPhysMACAddr(mac, &port)) {
    std::printf("failed %u\n", st);
    return 4;
  }
  std::printf("ready\n");
  std::fflush(stdout);
  std::string line;
  std::getline(std::cin, line);
  int lost = 0;
  for (int i = 0; i <= rounds; ++i) {
    const uint8_t value = i == rounds ? last : uint8_t(i % 8);
    uint8_t back = 0xFF;
    if (uint32_t st = mvSetFCTrafficCOS(port, value) | mvGetFCTrafficCOS(port, &back)) {
      std::printf("failed %u\n", st);
      return 5;
    }
    if (back != value) ++lost;
  }
  mvClosePort(port);
  cnaFreeLibrary();
  std::printf("lost %d\n", lost);
  return 0;
}
