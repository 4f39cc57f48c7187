// The cache module's process-wide switches, low enough for every unit to read:
// cache-data mode and the first-refresh byte.
#include "cnaMVCacheFlags.h"

#include "cnaCommon.h"

// No guard: set by cnaSetCacheDataMode and read by every thread.
uint32_t cacheDataMode = 0;

namespace {
// 1 from load until the first cache refresh ends; written by the refresh
// under CacheRecordsGuard, also read without a guard by the NIC tool's runs
// (isFirstCacheRefreshPending).
uint8_t gFirstRefreshRunning = 1;
}  // namespace

CNA_EXPORT CNA_STATUS cnaSetCacheDataMode(uint8_t on) {
  cacheDataMode = on;
  return CNA_STATUS_SUCCESS;
}

CNA_EXPORT uint8_t cnaIsCacheDataMode(void) { return static_cast<uint8_t>(cacheDataMode); }

uint8_t isFirstCacheRefreshPending() { return gFirstRefreshRunning; }
void setFirstCacheRefreshPending(uint8_t value) { gFirstRefreshRunning = value; }
