// Placeholders of functions that other units own, for the cache build until
// those units land: each does the least it can and reports that it did not do
// the work. Delete this file together with cnaCachePending.h.
#define CNA_LOG_UNIT "cnaMVCache"
#include "cnaHandles.h"
#include "cnaLog.h"
#include "cnaMVCache.h"
#include "cnaWZMIVO.h"

#include <cstdlib>

// Closing must not leak: a device-management handle of the record is closed.
extern "C" CNA_STATUS cnaClosePort(uint32_t portHandle) {
  portData* port = nullptr;
  if (cnaParsePortHandle(portHandle, &port) != CNA_STATUS_SUCCESS) return CNA_STATUS_INVALID_HANDLE;
  if (port->portBackEnd == CNA_BACKEND_MVLIB && port->deviceHandle != 0 && port->deviceHandle != kCacheNoHandle)
    mvMVCloseDevice(port->deviceHandle);
  return cnaDeleteHandle(portHandle);
}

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

