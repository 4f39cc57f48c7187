// The one place where the option-ROM and VPD code reaches the log paths: the
// library's own logger, or the sink of the library that links this one.
#include <atomic>
#include <cstdarg>
#include <cstdio>

#include "wzfu.h"  // wzfuLog
#include "wzfuLogSink.h"
#include "wzfuRomCommon.h"

namespace {
std::atomic<const WzfuLogSink*> gSink{nullptr};
}  // namespace

void wzfuSetLogSink(const WzfuLogSink* sink) { gSink.store(sink, std::memory_order_release); }
const WzfuLogSink* wzfuLogSink() { return gSink.load(std::memory_order_acquire); }

void romLog(WzfuCopy copy, RomLevel level, const char* format, ...) {
  char line[1024];
  va_list args;
  va_start(args, format);
  std::vsnprintf(line, sizeof line, format, args);
  va_end(args);
  const WzfuLogSink* sink = wzfuLogSink();
  switch (copy) {
    case WzfuCopy::Library:
      wzfuLog(level == RomLevel::Error ? WZFU_LOG_ERROR : WZFU_LOG_TRACE, "%s", line);
      break;
    case WzfuCopy::RomUpdate:
      // The update path traces at its level 100; its patchers' errors go at 3.
      if (!sink) break;
      if (level == RomLevel::CoreTrace) {
        if (sink->updateCore) sink->updateCore(100, line);
      } else if (sink->updatePath) {
        sink->updatePath(level == RomLevel::Error ? 3 : 100, line);
      }
      break;
    case WzfuCopy::Interface:
      if (sink && sink->interfaceVpd) sink->interfaceVpd(level == RomLevel::Error, 0, line);
      break;
  }
}
