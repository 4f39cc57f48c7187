// Stand-ins with the least behaviour for functions of other units; see
// cnaAdaptersPending.h. Removed entry by entry as the owners' code lands.
#include "cnaAdaptersPending.h"

#include "cnaConversions.h"
#include "cnaHandles.h"
#include "cnaWZMIVO.h"
#include "wzhw.h"

#define CNA_LOG_UNIT "cnaAdapters"
#include "cnaLog.h"

#include <cctype>
#include <cstring>
#include <vector>

#define PENDING __attribute__((weak))

// ---- cache: empty until the cache lands ---------------------------------------

PENDING uint32_t getNumCNAAdapters() { return 0; }
PENDING CacheCNAPort* FindCacheCNAPortByAdapterAndPortIndex(uint32_t, uint32_t) { return nullptr; }
PENDING CacheCNAPort* FindCacheCNAPortByMacAddr(const uint8_t*) { return nullptr; }
PENDING CacheCNAPort* FindCacheCNAPortByWWN(const uint8_t*) { return nullptr; }
PENDING CacheCNAPort* FindCacheCNAAdapterBySN(const char*) { return nullptr; }
PENDING CNA_STATUS getCacheAdapterDeviceID(const char* serial, uint16_t* vendorId, uint16_t* deviceId,
                                   uint16_t* subsysVendorId, uint16_t* subsysId) {
  if (!serial || !vendorId || !deviceId || !subsysVendorId || !subsysId) return CNA_STATUS_INVALID_PARAMETER;
  return CNA_STATUS_NOT_FOUND;
}
PENDING uint8_t cachePortHasDevice(const CacheCNAPort*) { return 0; }
PENDING uint32_t cachePortDeviceInstance(const CacheCNAPort*) { return 0; }
PENDING uint16_t cachePortDeviceID(const CacheCNAPort*) { return 0; }
PENDING uint32_t cachePortIndex(const CacheCNAPort*) { return 0; }
PENDING const char* cachePortSerial(const CacheCNAPort*) { return ""; }
PENDING const char* cachePortIfGUIDName(const CacheCNAPort*) { return ""; }

// ---- NIC-driver adapters ------------------------------------------------------

PENDING CNA_STATUS vkGetAdapterDeviceHandle(uint32_t adapterHandle, WZ_HANDLE* deviceHandle) {
  adapterData* rec = nullptr;
  if (cnaParseAdapterHandle(adapterHandle, &rec) != 0) return CNA_STATUS_INVALID_HANDLE;
  WZ_HANDLE h = nullptr;
  WZ_STATUS st = cna_open_handle(rec->nicDeviceName, &h);
  if (st != WZ_STATUS_SUCCESS) return cnaMapWZToolsStatus(st);
  char serial[WZ_TEXT_LEN] = {};
  st = wz_get_serial_id(h, serial);
  if (st != WZ_STATUS_SUCCESS || std::strncmp(serial, rec->serialNumber, sizeof rec->serialNumber) != 0) {
    cna_close_handle(h);
    return st != WZ_STATUS_SUCCESS ? cnaMapWZToolsStatus(st) : CNA_STATUS_INVALID_HANDLE;
  }
  *deviceHandle = h;
  return CNA_STATUS_SUCCESS;
}

// ---- flash-update library -------------------------------------------------------

PENDING int wzfuPreserveKTPDefaults(const uint8_t*, uint8_t*, uint32_t) { return -1; }
