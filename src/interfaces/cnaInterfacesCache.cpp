// The cached host-interface array: refilled from the interface list by a
// cache refresh, and handed out by cnaGetInterfacesV2.
#include "cnaInterfacesCache.h"

#include "cnaMVCache.h"
#include "cnaMVCacheFlags.h"
#include "netMIVOAPIMain.h"

#include <cstdlib>
#include <cstring>

// The list is gathered without the records lock (its port opens take the
// access mutex, which comes first) and swapped in under it, so that no
// reader copies an array while it is freed.
void refreshCachedInterfaces() {
  cnaInterface* list = nullptr;
  uint32_t count = 0;
  const bool listed = cnaGetInterfaces(&list, &count) == CNA_STATUS_SUCCESS && list;
  CacheRecordsGuard records;
  if (listed) {
    cacheStoreInterfaces(list, count);
  } else {
    cacheStoreInterfaces(nullptr, 0);
    if (list) cnaFreeMem(list);
  }
}

CNA_EXPORT CNA_STATUS cnaGetInterfacesV2(cnaInterface** interfaces, uint32_t* count, uint8_t refresh) {
  if (!interfaces || !count) return CNA_STATUS_INVALID_PARAMETER;
  uint32_t cachedCount = 0;
  bool stored = false;
  {
    CacheRecordsGuard records;
    stored = cachedInterfaces(&cachedCount) != nullptr;
  }
  if (refresh || !cacheDataMode || !stored) refreshCachedInterfaces();
  CacheRecordsGuard records;  // the array is copied whole before a refresh may free it
  const cnaInterface* cached = cachedInterfaces(&cachedCount);
  if (!cached) {
    *interfaces = nullptr;
    *count = 0;
    return CNA_STATUS_SUCCESS;
  }
  size_t bytes = size_t{cachedCount} * sizeof(cnaInterface);
  auto* copy = static_cast<cnaInterface*>(std::malloc(bytes ? bytes : 1));
  if (!copy) return CNA_STATUS_MEMORY_ALLOCATION;
  if (bytes) std::memcpy(copy, cached, bytes);
  *interfaces = copy;
  *count = cachedCount;
  return CNA_STATUS_SUCCESS;
}
