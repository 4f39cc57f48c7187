// Weak stand-ins of the port front end and of the device-management VPD field
// reader (see cnaAdapterPropsPending.h). The port functions do nothing and say
// so: no port opens, so no caller can report a port it never read.
#include "cnaAdapterPropsPending.h"

#include "cnaVpd.h"
#include "cnaWZMIVO.h"

#define CNA_LOG_UNIT "cnaMVPorts"
#include "cnaLog.h"

#include <cstring>
#include <vector>

#define PENDING __attribute__((weak))

extern "C" {
PENDING CNA_STATUS cnaOpenPortByAdapter(CNA_HANDLE, uint32_t, CNA_HANDLE* portHandle) {
  if (!portHandle) return CNA_STATUS_INVALID_PARAMETER;
  return CNA_STATUS_NOT_SUPPORTED;
}
PENDING CNA_STATUS cnaGetPortProperties(CNA_HANDLE, cnaPortProperties* properties) {
  if (!properties) return CNA_STATUS_INVALID_PARAMETER;
  return CNA_STATUS_NOT_SUPPORTED;
}
PENDING CNA_STATUS cnaGetFCoELinkage(CNA_HANDLE, cacheFCoELinkage** list, uint32_t* count) {
  if (!list || !count) return CNA_STATUS_INVALID_PARAMETER;
  *list = nullptr;
  *count = 0;
  return CNA_STATUS_NOT_SUPPORTED;
}
}

PENDING bool isMacInPortMacList(const portMacListEntry* list, int32_t count, MACADDR mac) {
  static const uint8_t zero[6] = {};
  if (!list || std::memcmp(mac.addr, zero, 6) == 0) return false;
  for (int32_t i = 0; i < count; ++i)
    if (std::memcmp(list[i].mac.addr, mac.addr, 6) == 0) return true;
  return false;
}

PENDING CNA_STATUS mvGetVPDField2(uint32_t deviceHandle, const char* keyword, char* out, uint32_t size) {
  if (!keyword || !out) return CNA_STATUS_INVALID_PARAMETER;
  if (deviceHandle == 0) return CNA_STATUS_SUCCESS;
  std::vector<uint8_t> vpd(wzmivo::kVpdSize, 0);
  uint32_t length = wzmivo::kVpdSize;
  uint32_t st = mvMVGetVpd(deviceHandle, 0, vpd.data(), &length);
  if (st != MV_STATUS_SUCCESS) {
    LOG_ERROR("mvGetVPDField2() : mvMVGetVpd() failed with error %u", st);
    return CNA_STATUS_FLASH_READ;
  }
  // The library reports the length it filled; never past the buffer.
  if (length > vpd.size()) length = static_cast<uint32_t>(vpd.size());
  CNA_STATUS result = cnaGetVpdFieldFromBuf(vpd.data(), length, keyword, out, size);
  if (result != CNA_STATUS_SUCCESS)
    LOG_ERROR("mvGetVPDField2(%s) : cnaGetVpdFieldFromBuf() failed with error %u", keyword, result);
  return result;
}
