// Weak stand-ins of functions whose units are not built yet (see cnaPending.h).
// Each answers as a host would where that unit finds nothing.
#include "cnaPending.h"

#include <cstdlib>
#include <cstring>

#define CNA_WEAK __attribute__((weak))

CNA_WEAK uint32_t getNDisInstanceNameFromDeviceGUID(const char*, char* name, uint32_t size) {
  if (name && size) name[0] = '\0';
  return CNA_STATUS_NOT_FOUND;
}
CNA_WEAK uint32_t wmiGetCurrentAddressByGUID(const char*, uint8_t*) { return CNA_STATUS_NOT_FOUND; }
CNA_WEAK uint32_t wmiGetPermanentAddressByGUID(const char*, uint8_t*) { return CNA_STATUS_NOT_FOUND; }
CNA_WEAK uint32_t wmiGetVlanIdByGUID(const char*, uint16_t*) { return CNA_STATUS_NOT_FOUND; }

// No cache is built yet.
CNA_WEAK CacheCNAPort* FindCacheCNAPortByMacAddr(const uint8_t*) { return nullptr; }
CNA_WEAK uint32_t cacheCNAPortNumber(const CacheCNAPort*) { return 0; }

// Without a cache every request lists the interfaces afresh.
extern "C" CNA_WEAK CNA_STATUS cnaGetInterfacesV2(cnaInterface** interfaces, uint32_t* count, uint8_t) {
  if (!interfaces || !count) return CNA_STATUS_INVALID_PARAMETER;
  cnaGetInterfaces(interfaces, count);
  return CNA_STATUS_SUCCESS;
}

// No port opens yet.
extern "C" {
CNA_WEAK CNA_STATUS cnaOpenPortByPhysMACAddr(MACADDR, CNA_HANDLE*) { return CNA_STATUS_NOT_FOUND; }
CNA_WEAK CNA_STATUS cnaGetPortNo(CNA_HANDLE, uint32_t*) { return CNA_STATUS_INVALID_HANDLE; }
CNA_WEAK CNA_STATUS cnaClosePort(CNA_HANDLE) { return CNA_STATUS_INVALID_HANDLE; }
CNA_WEAK CNA_STATUS cnaGetPhysicalMACAddress(CNA_HANDLE, uint8_t*) { return CNA_STATUS_INVALID_HANDLE; }
CNA_WEAK CNA_STATUS cnaGetPortCurrentAddr(CNA_HANDLE, MACADDR*, uint8_t) { return CNA_STATUS_INVALID_HANDLE; }
}

CNA_WEAK CNA_STATUS vkGetJumboFramesConfig(const char* instanceName, cnaJumboFramesConfig* out) {
  if (!instanceName || !out) return CNA_STATUS_INVALID_PARAMETER;
  return CNA_STATUS_NOT_SUPPORTED;
}

CNA_WEAK WZ_STATUS cna_open_handle(const char* deviceName, WZ_HANDLE* handle) {
  return wz_open_handle(deviceName, handle, 0, 0, 0);
}
CNA_WEAK WZ_STATUS cna_close_handle(WZ_HANDLE handle) { return wz_close_handle(handle); }
CNA_WEAK WZ_STATUS cna_get_current_mac(WZ_HANDLE handle, uint8_t* buffer, size_t size) {
  if (size < 6) return WZ_STATUS_BUFFER_TOO_SMALL;
  std::memset(buffer, 0, size);
  uint8_t area[WZ_CURRENT_MAC_AREA] = {};
  WZ_STATUS st = wz_get_current_mac(handle, area, sizeof area);
  if (st == WZ_STATUS_SUCCESS) std::memcpy(buffer, area, size < sizeof area ? size : sizeof area);
  return st;
}
CNA_WEAK WZ_STATUS cna_get_permanent_mac(WZ_HANDLE handle, uint8_t* buffer, size_t size) {
  if (size < 6) return WZ_STATUS_BUFFER_TOO_SMALL;
  std::memset(buffer, 0, size);
  uint8_t area[WZ_PERMANENT_MAC_AREA] = {};
  WZ_STATUS st = wz_get_permanent_mac(handle, area, sizeof area);
  if (st == WZ_STATUS_SUCCESS) std::memcpy(buffer, area, 6);
  return st;
}
