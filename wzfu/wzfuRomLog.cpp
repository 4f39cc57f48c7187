// The one place where the option-ROM and VPD code reaches the two log paths.
#include <cstdarg>
#include <cstdio>

#include "cnaUtil.h"  // the host logging shims
#include "wzfuRomCommon.h"

// The flash-update library's logger. Until the library frame brings its own
// (a strong definition, which replaces this one at link time), library lines
// are dropped, as they are while no log callback is current.
__attribute__((weak)) void wzfuLog(uint32_t, const char*, ...) {}

void romLog(RomCopy copy, RomLevel level, const char* format, ...) {
  char line[1024];
  va_list args;
  va_start(args, format);
  std::vsnprintf(line, sizeof line, format, args);
  va_end(args);
  if (copy == RomCopy::Library) {
    wzfuLog(level == RomLevel::Error ? 3u : 0u, "%s", line);
  } else if (level == RomLevel::CoreTrace) {
    CoreLogMessage(100, "%s", line);
  } else {
    VOLILogMessage(level == RomLevel::Error ? 3u : 100u, "%s", line);
  }
}
