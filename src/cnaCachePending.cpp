// Placeholders of functions that other units own, for the cache build until
// those units land: each does the least it can and reports that it did not do
// the work. Delete this file together with cnaCachePending.h.
#define CNA_LOG_UNIT "cnaMVCache"
#include "cnaHandles.h"
#include "cnaLog.h"
#include "cnaMVCache.h"
#include "cnaWZMIVO.h"

#include <cstdlib>

CNA_STATUS cnaGetIPPropertiesV2(const char*, void** properties, uint8_t) {
  if (properties) *properties = nullptr;
  return CNA_STATUS_NOT_SUPPORTED;
}

CNA_STATUS cnaGetVTDriverInfo(cnaVTDriverInfo*, uint8_t) { return CNA_STATUS_NOT_SUPPORTED; }

// The enrichment is not here; only the temporary handles are given back.
CNA_STATUS addAdditionalData() {
  if (!cacheDataMode) return CNA_STATUS_CONFIG_CONFLICT;
  for (CacheCNAPort* p = getCacheCNAPortList()->head; p; p = p->next) {
    if (p->portHandle != kCacheNoHandle) cnaClosePort(p->portHandle);
    if (p->adapterHandle != kCacheNoHandle) cnaCloseAdapter(p->adapterHandle);
    p->portHandle = p->adapterHandle = kCacheNoHandle;
  }
  LOG_WARNING("addAdditionalData() enrichment not available");
  return CNA_STATUS_NOT_SUPPORTED;
}

CNA_STATUS addWzNICWParamData() {
  if (!cacheDataMode) return CNA_STATUS_CONFIG_CONFLICT;
  return CNA_STATUS_NOT_SUPPORTED;
}

