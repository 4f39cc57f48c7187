#define CNA_LOG_UNIT "cnaPorts"
#include "cnaPortReady.h"

#include "cnaLog.h"
#include "cnaWMI.h"
#include "plat/clock.h"

namespace {
constexpr int kTries = 100;
constexpr uint32_t kPollMs = 100;
}  // namespace

CNA_STATUS waitForPortReadyWithWmiIFInstance(const char* instanceName) {
  if (!instanceName) return CNA_STATUS_SUCCESS;
  for (int tries = 1; tries <= kTries; ++tries) {
    uint32_t cs = 0, ca = 0, hws = 0, ha = 0;
    if (getPortLinkAndHardwareStatus(instanceName, &cs, &ca, &hws, &ha) == CNA_STATUS_SUCCESS && ca == 1 && ha == 1) {
      LOG_TRACE("**** WaitTime=%d MilliSec ****, testNDiConnectStatusFromIFInstanceName() I/F ready with GUID=%s "
                "[CS=%d;CA1=%d;HWS=%d;CA2=%d]",
                tries * static_cast<int>(kPollMs), instanceName, static_cast<int>(cs), static_cast<int>(ca),
                static_cast<int>(hws), static_cast<int>(ha));
      return CNA_STATUS_SUCCESS;
    }
    plat::sleepMs(kPollMs);
  }
  return CNA_STATUS_SUCCESS;
}
