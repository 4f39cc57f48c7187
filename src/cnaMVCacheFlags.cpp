// The cache module's switches, ahead of the cache itself.
#include "cnaMVCacheFlags.h"

#include <atomic>

extern "C" {

uint32_t cacheDataMode = 0;

namespace {
std::atomic<uint8_t> gFirstCacheRefreshRunning{1};
}

uint32_t cnaSetCacheDataMode(uint8_t on) {
  cacheDataMode = on;
  return 0;
}

uint8_t cnaIsCacheDataMode() { return static_cast<uint8_t>(cacheDataMode); }

uint8_t isFirstCacheRefreshPending() { return gFirstCacheRefreshRunning.load(); }

void setFirstCacheRefreshPending(uint8_t pending) { gFirstCacheRefreshRunning.store(pending); }

}  // extern "C"
