// The cache module's process-wide switches that other units read (defined
// in cnaMVCacheMode.cpp): the cache-data mode and the first-refresh-running
// byte.
#pragma once

#include <cstdint>

extern "C" {
extern uint32_t cacheDataMode;
uint32_t cnaSetCacheDataMode(uint8_t on);
uint8_t cnaIsCacheDataMode();
// 1 from load until the first cache refresh ends.
uint8_t isFirstCacheRefreshPending();
void setFirstCacheRefreshPending(uint8_t pending);
}
