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

// ---- device identity ----------------------------------------------------------

PENDING bool mvIsEthernetAdapter(uint32_t deviceHandle) {
  wzmivo::ChipProperty chip{};
  uint32_t st = mvMVGetHbaDeviceChipProperty(deviceHandle, &chip);
  if (st != MV_STATUS_SUCCESS) {
    LOG_TRACE("mvIsEthernetAdapter::mvMVGetHbaDeviceChipProperty() Failed Status=0x%x, Handle=%d, ErrorMsg=%s", st,
              deviceHandle, mvMVGetErrorString(st));
    return false;
  }
  return chip.deviceId == wzhw::kDraventConvergedId;
}

// The library's serial text, checked; the VPD read comes with the back-end.
PENDING const char* mvGetSerialNumber(uint32_t, wzmivo::NodeProperty* node) {
  char* sn = node->serialNumber;
  for (size_t i = 0; i < 31 && sn[i] != '\0'; ++i) {
    if (!std::isprint(static_cast<unsigned char>(sn[i]))) {
      std::strcpy(sn, "invalid sn");
      break;
    }
  }
  sn[31] = '\0';
  return sn;
}

PENDING CNA_STATUS mvGetDevicePhysMacAddr(uint32_t deviceHandle, uint32_t port, uint8_t mac[8]) {
  if (port > 1) return CNA_STATUS_OUT_OF_RANGE;
  const uint32_t code = port == 0 ? 0x46 : 0x47;
  // The region's size from the layout, then the region itself.
  std::vector<uint8_t> layoutBytes(8 + 64 * sizeof(wzmivo::OptionRomLayoutEntry), 0);
  auto* layout = reinterpret_cast<wzmivo::OptionRomLayout*>(layoutBytes.data());
  layout->count = 64;
  if (mvMVGetOptionRomLayout(deviceHandle, 1, layout) != MV_STATUS_SUCCESS) return CNA_STATUS_SYSTEM_CALL_FAILED;
  uint32_t size = 0;
  const uint32_t n = layout->count < 64 ? layout->count : 64;
  for (uint32_t i = 0; i < n; ++i) {
    wzmivo::OptionRomLayoutEntry e;
    std::memcpy(&e, layoutBytes.data() + 8 + i * sizeof e, sizeof e);
    if (e.region == code) size = e.length;
  }
  if (size == 0 || size > 0x100000) return CNA_STATUS_NOT_FOUND;
  std::vector<uint8_t> region(size, 0);
  if (mvMVGetOptionRomEx(deviceHandle, 1, region.data(), size, code) != MV_STATUS_SUCCESS)
    return CNA_STATUS_FLASH_READ;
  if (size < 40) return CNA_STATUS_NOT_FOUND;
  const uint8_t* block = region.data() + 16;
  if (block[0] != 1 && block[8] == 0) return CNA_STATUS_NOT_FOUND;
  std::memset(mac, 0, 8);
  std::memcpy(mac, block + 2, 6);
  return CNA_STATUS_SUCCESS;
}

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
