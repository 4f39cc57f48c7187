#include "CacheModeHost.h"

#include "netMIVOAPI.h"

#include <cstring>

void CacheModeHost::SetUp() {
  TestHost::SetUp();
  cnaLoadLibrary();
  cnaGetAPIFeatures(&features_);
  cnaSetCacheDataMode(1);
}

void CacheModeHost::TearDown() {
  cnaDeleteCacheData();
  cnaSetCacheDataMode(0);
  cnaSetAPIFeatures(features_);
  cnaFreeLibrary();
  TestHost::TearDown();
}

uint32_t CacheModeHost::openAdapterBySerial(const char* serial) {
  uint32_t count = 0;
  if (cnaGetNumberOfAdapters(&count) != 0) return 0;
  for (uint32_t i = 0; i < count; ++i) {
    uint32_t h = 0;
    if (cnaOpenAdapter(i, &h) != 0) continue;
    adapterProperties p{};
    if (cnaGetAdapterProperties(h, &p) == 0 && std::strcmp(p.serialNumber, serial) == 0) return h;
    cnaCloseAdapter(h);
  }
  return 0;
}
