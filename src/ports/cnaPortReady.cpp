// The waits for a port's NDIS objects to come back after its driver
// restarted; exported without the library's prefix and loaded check.
#include "cnaPortReady.h"

#include "cnaWMI.h"
#include "wzLock.h"

#include <cstring>

#define CNA_LOG_UNIT "cnaPorts"
#include "cnaLog.h"

namespace {
constexpr uint32_t kReadyTries = 100;
constexpr uint32_t kReadyPauseMs = 100;
}  // namespace

CNA_EXPORT CNA_STATUS waitForPortReadyWithWmiIFInstance(const char* instanceName) {
  if (!instanceName) return CNA_STATUS_INVALID_PARAMETER;
  for (uint32_t tries = 1; tries <= kReadyTries; ++tries) {
    uint32_t cs = 0, ca = 0, hws = 0, ha = 0;
    if (getPortLinkAndHardwareStatus(instanceName, &cs, &ca, &hws, &ha) == CNA_STATUS_SUCCESS && ca == 1 && ha == 1) {
      LOG_TRACE(
          "**** WaitTime=%d MilliSec ****, testNDiConnectStatusFromIFInstanceName() I/F ready with GUID=%s "
          "[CS=%d;CA1=%d;HWS=%d;CA2=%d]",
          static_cast<int>(tries * kReadyPauseMs), instanceName, static_cast<int>(cs), static_cast<int>(ca),
          static_cast<int>(hws), static_cast<int>(ha));
      return CNA_STATUS_SUCCESS;
    }
    sleepMs(kReadyPauseMs);
  }
  return CNA_STATUS_TIMEOUT;
}

CNA_EXPORT CNA_STATUS waitForPortReadyWithPortHandle(CNA_HANDLE port) {
  char name[256];
  CNA_STATUS st = CNA_STATUS_NOT_FOUND;
  for (uint32_t tries = 0; tries < kReadyTries; ++tries) {
    std::memset(name, 0, sizeof name);
    st = getPortWmiNdisInstanceName(port, name, sizeof name);
    if (st == CNA_STATUS_SUCCESS && name[0]) return waitForPortReadyWithWmiIFInstance(name);
    if (st == CNA_STATUS_SUCCESS) st = CNA_STATUS_NOT_FOUND;
    sleepMs(kReadyPauseMs);
  }
  return st;
}
