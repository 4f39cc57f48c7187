// The second process of the tool-output test: opens the Dravent port with the
// MAC given (12 hex digits) twice, says "ready", waits for a line, runs the
// rounds of toolOutputRounds.h expecting the VLAN ID given and says
// "wrong <n>" (or "failed <status>").
#include "portHelper.h"
#include "toolOutputRounds.h"

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
  if (argc != 4) return 2;
  const uint32_t vlan = uint32_t(std::strtoul(argv[2], nullptr, 10));
  const int rounds = std::atoi(argv[3]);
  uint32_t ports[2] = {};
  if (int code = startPortHelper(argv[1], ports, 2)) return code;
  const int wrong = toolOutputRounds(ports[0], ports[1], vlan, rounds);
  for (uint32_t port : ports) mvClosePort(port);
  cnaFreeLibrary();
  std::printf("wrong %d\n", wrong);
  return 0;
}
