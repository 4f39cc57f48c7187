#include "CacheModeHost.h"

#include "netMIVOAPI.h"

void CacheModeHost::SetUp() {
  TestHost::SetUp();
  cnaLoadLibrary();
  cnaSetCacheDataMode(1);
}

void CacheModeHost::TearDown() {
  cnaDeleteCacheData();
  cnaSetCacheDataMode(0);
  cnaFreeLibrary();
  TestHost::TearDown();
}
