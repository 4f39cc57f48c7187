// The attribute record of one host interface and its lookup by interface GUID.
#pragma once

#include <cstddef>
#include <cstdint>

struct deviceAttr {
  uint32_t isTarvex;     // one of the maker's devices or teaming components
  uint32_t isVirtual;    // a teaming driver's virtual adapter (team or VLAN)
  uint32_t isVLAN;
  uint32_t vlanId;
  uint32_t teamId;
  uint32_t teamMode;
  uint32_t memberCount;
  char members[32][128];  // interface GUID texts
  char teamName[128];
  char vlanName[128];
};
static_assert(sizeof(deviceAttr) == 4380, "deviceAttr is 4380 bytes");
static_assert(offsetof(deviceAttr, members) == 28);
static_assert(offsetof(deviceAttr, teamName) == 4124);
static_assert(offsetof(deviceAttr, vlanName) == 4252);

// 1 when a pointer is NULL; else fills the zeroed record.
uint32_t getDeviceAttrFromGUID(const char* guid, deviceAttr* out);
