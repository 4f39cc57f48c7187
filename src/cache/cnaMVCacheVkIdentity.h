// The fields of a cache record that the NIC-driver back-end opens a port from.
#pragma once

#include "cnaCommon.h"
#include "cnaMVCache.h"

#include <cstdint>

struct vkCacheIdentity {
  uint8_t hasDevice;
  uint32_t sourceBits;        // bit 1: the NIC library reported the port
  char serialNumber[32];
  MACADDR physicalMAC;
  MACADDR currentMAC;
  uint8_t portWWN[8];
  uint32_t deviceInstance;
  uint32_t portNumber;
  uint16_t deviceID;
  uint32_t pciFunction;
  uint16_t subsysVendorID;
  uint16_t subsysID;
  char ifGUIDName[128];
};
// false when the record is NULL.
bool vkCacheIdentityOf(const CacheCNAPort* record, vkCacheIdentity* out);
