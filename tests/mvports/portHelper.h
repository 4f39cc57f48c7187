// The start shared by the helper processes of the Dravent port tests: the
// library is loaded, the port with the MAC given (12 hex digits) is opened
// count times, "ready" is said and one line is waited for. 0 then, else the
// helper's exit code (having said "failed <status>" when an open failed).
#pragma once

#include "cnaMVPorts.h"
#include "netMIVOAPI.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>

inline int startPortHelper(const char* macText, uint32_t* ports, int count) {
  if (std::strlen(macText) != 12) return 2;
  MACADDR mac{};
  for (int i = 0; i < 6; ++i) mac.addr[i] = uint8_t(std::strtoul(std::string(macText + 2 * i, 2).c_str(), nullptr, 16));
  if (cnaLoadLibrary() != 0) return 3;
  for (int i = 0; i < count; ++i) {
    if (uint32_t st = mvOpenPortByPhysMACAddr(mac, &ports[i])) {
      std::printf("failed %u\n", st);
      return 4;
    }
  }
  std::printf("ready\n");
  std::fflush(stdout);
  std::string line;
  std::getline(std::cin, line);
  return 0;
}
