#include "cnaFlashLogSink.h"

#include "cnaUtil.h"  // the update path's log shims
#include "cnaVpd.h"   // cnaVpdLogLine
#include "wzfuLogSink.h"

namespace {

const WzfuLogSink kSink{
    .updatePath = [](uint32_t level, const char* text) { VOLILogMessage(level, "%s", text); },
    .updateCore = [](uint32_t level, const char* text) { CoreLogMessage(level, "%s", text); },
    .interfaceVpd = cnaVpdLogLine,
};

}  // namespace

void cnaInstallFlashLogSink() { wzfuSetLogSink(&kSink); }
void cnaRemoveFlashLogSink() { wzfuSetLogSink(nullptr); }
