// What the cache build adds to every record once the ports are numbered:
// WMI names, driver data, FCoE linkage data and aliases, wake-on-LAN flags,
// port and adapter properties, IP properties and the NIC utility's
// parameters.
#pragma once

#include "cnaMVCacheGlobals.h"
#include "cnaPortNames.h"
#include "netMIVOAPI.h"

#include <cstdint>

struct CacheCNAPort;


CNA_STATUS addAdditionalData();
CNA_STATUS addCacheCNAPortLinkageData(CacheCNAPort* port);
CNA_STATUS addAdapterProperties(CacheCNAPort* port);
CNA_STATUS getCacheWOLFlashFlags(CacheCNAPort* port);
CNA_STATUS addWzNICWParamData();


// key is the full path of an open registry key.
CNA_STATUS registryGetValueString(const char* key, const char* valueName, char* out, uint32_t size);
void normalizeVersionString(char* text, uint32_t size);


// Port-configuration flash region and the offsets of a port's WOL word.
constexpr uint8_t kPortConfigRegion = 0x41;
constexpr uint32_t kWolWordOffsetPort0 = 1356;
constexpr uint32_t kWolWordOffsetOther = 2892;
