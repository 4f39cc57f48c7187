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

CNA_STATUS cnaNparGetBoardInfo(const char*, uint32_t, void*) { return CNA_STATUS_NOT_SUPPORTED; }

CNA_STATUS vkGetVPDInfo2(WZ_HANDLE, vpdKeywordList* list) {
  if (!list) return CNA_STATUS_INVALID_PARAMETER;
  return CNA_STATUS_NOT_SUPPORTED;
}

CNA_STATUS vkGetFlashRegion(WZ_HANDLE, uint8_t, uint8_t** buffer, uint32_t* size) {
  if (!buffer) return CNA_STATUS_INVALID_PARAMETER;
  *buffer = nullptr;
  if (size) *size = 0;
  return CNA_STATUS_NOT_SUPPORTED;
}

CNA_STATUS cnaGetFlashRegion(uint32_t, uint8_t, uint8_t** buffer, uint32_t* size) {
  if (buffer) *buffer = nullptr;
  if (size) *size = 0;
  return CNA_STATUS_FLASH_READ;
}

CNA_STATUS mvGetDevicePhysAndClpMacAddr(uint32_t, uint32_t port, uint8_t*, uint8_t*) {
  return port > 1 ? CNA_STATUS_OUT_OF_RANGE : CNA_STATUS_FLASH_READ;
}

CNA_STATUS mvGetVPDInfo2(uint32_t, vpdKeywordList* list) {
  if (!list) return CNA_STATUS_INVALID_PARAMETER;
  return CNA_STATUS_NOT_SUPPORTED;
}

CNA_STATUS cnaGetPortNicBootVersions(uint32_t, char*, char*, char*, uint32_t) { return CNA_STATUS_NOT_SUPPORTED; }
