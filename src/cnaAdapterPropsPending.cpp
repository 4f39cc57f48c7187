// Weak stand-ins of the port front end (see cnaAdapterPropsPending.h). They do
// nothing and say so: no port opens, so no caller can report a port it never read.
#include "cnaAdapterPropsPending.h"

#include <cstring>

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
