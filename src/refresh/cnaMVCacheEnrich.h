// What the cache build adds to every record once the ports are numbered:
// WMI names, driver data, FCoE linkage data and aliases, wake-on-LAN flags,
// port and adapter properties, IP properties and the NIC utility's
// parameters; and the process's teaming-driver record.
#pragma once

#include "netMIVOAPI.h"

#include <cstdint>

struct CacheCNAPort;

// The cache module's global block.
struct cacheGlobals {
  cnaVTDriverInfo vtDriverInfo;  // the process's teaming-driver record
  uint8_t vlanIdParamFound;      // set by the NIC utility's VLAN parameter parser
};
cacheGlobals* getCacheGlobals();

CNA_STATUS addAdditionalData();
CNA_STATUS addCacheCNAPortLinkageData(CacheCNAPort* port);
CNA_STATUS addAdapterProperties(CacheCNAPort* port);
CNA_STATUS getCacheWOLFlashFlags(CacheCNAPort* port);
CNA_STATUS addWzNICWParamData();

CNA_STATUS wzvtGetDriverInfo(cnaVTDriverInfo* record);
CNA_STATUS getPortWZVTInstanceName(uint32_t portHandle, char* out, int32_t size);

// key is the full path of an open registry key.
CNA_STATUS registryGetValueString(const char* key, const char* valueName, char* out, uint32_t size);
void normalizeVersionString(char* text, uint32_t size);

// Cached per-port names (the live lookups when the cache has none).
CNA_STATUS getPortWmiNdisInstanceName2(uint32_t portHandle, char* out, uint32_t size, uint8_t refresh);
CNA_STATUS getPortWZNICInstanceName2(uint32_t portHandle, char* out, uint32_t size, uint8_t refresh);
CNA_STATUS getPortWZNICInstanceName(uint32_t portHandle, char* out, uint32_t size);

// Port-configuration flash region and the offsets of a port's WOL word.
constexpr uint8_t kPortConfigRegion = 0x41;
constexpr uint32_t kWolWordOffsetPort0 = 1356;
constexpr uint32_t kWolWordOffsetOther = 2892;
