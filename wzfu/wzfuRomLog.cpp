// The one place where the option-ROM and VPD code reaches the log paths.
#include <cstdarg>
#include <cstdio>

#include "cnaUtil.h"  // the host logging shims
#include "wzfu.h"     // wzfuLog
#include "wzfuRomCommon.h"
#include "wzfuVpd.h"  // cnaVpdLogLine

void romLog(WzfuCopy copy, RomLevel level, const char* format, ...) {
  char line[1024];
  va_list args;
  va_start(args, format);
  std::vsnprintf(line, sizeof line, format, args);
  va_end(args);
  switch (copy) {
    case WzfuCopy::Library:
      wzfuLog(level == RomLevel::Error ? WZFU_LOG_ERROR : WZFU_LOG_TRACE, "%s", line);
      break;
    case WzfuCopy::RomUpdate:
      // The update path traces at its level 100; its patchers' errors go at 3.
      if (level == RomLevel::CoreTrace)
        CoreLogMessage(100, "%s", line);
      else
        VOLILogMessage(level == RomLevel::Error ? 3 : 100, "%s", line);
      break;
    case WzfuCopy::Interface:
      cnaVpdLogLine(level == RomLevel::Error, 0, line);
      break;
  }
}
