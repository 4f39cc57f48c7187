#include "CacheModeHost.h"

#include "netMIVOAPI.h"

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
