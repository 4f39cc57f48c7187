// Functions of other units that the NIC-driver back-end calls (the demo
// unit's property-file helpers, the device-management back-end's MTU caps),
// with the cache record fields it reads (vkCacheIdentityOf, built by the
// cache).
#pragma once

#include "cnaCommon.h"
#include "cnaRecords.h"
#include "wztools.h"

#include <cstdint>

// Cache of CNA ports.
#include "cnaMVCache.h"

// The fields of a cache record that the back-end reads.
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

// The demo unit's property-file helpers and the device-management back-end's
// MTU caps.
#include "cnaDemoPorts.h"
#include "cnaMVWznic.h"
