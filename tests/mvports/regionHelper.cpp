// The second process of the region tests: opens the Dravent port with the
// MAC given (12 hex digits), says "ready", waits for a line, then sets the
// FC class of service `rounds` times to 0..7 in turn and last to `final`,
// reading each back; says "lost <n>" with the number of read-backs that did
// not give the value just set (or "failed <status>").
#include "cnaMVPortConfig.h"
#include "portHelper.h"

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
  if (argc != 4) return 2;
  const int rounds = std::atoi(argv[2]);
  const uint8_t last = uint8_t(std::atoi(argv[3]));
  uint32_t port = 0;
  if (int code = startPortHelper(argv[1], &port, 1)) return code;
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
