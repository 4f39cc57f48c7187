// Functions of other units that the NIC-driver back-end calls (the demo
// unit's property-file helpers, the device-management back-end's MTU caps),
// with the cache record fields it reads (vkCacheIdentityOf, built by the
// cache). Until those units are built, cnaVkPending.cpp gives a stand-in of
// each that does the least and never reports success for work it did not do.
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

// Property-file helpers of the demo unit.
CNA_STATUS getPortPropertyIndices(uint32_t portHandle, uint32_t* hba, uint32_t* port);
CNA_STATUS getPortAliasProperty(uint32_t hba, uint32_t port, char* out, uint64_t size);
CNA_STATUS setPortAliasProperty(uint32_t portHandle, const char* alias);

// The device-management back-end.
CNA_STATUS mvGetMTUCaps(uint32_t portHandle, cnaCapsRecord* out);
