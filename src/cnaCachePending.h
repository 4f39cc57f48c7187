// The record of the port-properties unit that the cache embeds. Placeholder
// until that unit's own definition lands in netMIVOAPI.h: delete this file
// (and cnaCachePending.cpp) then.
#pragma once

#include "netMIVOAPI.h"
#include "wzmivo.h"
#include "wztools.h"
#include "cnaVpd.h"

#define NETMIVO_CACHE_PENDING 1

#include <cstddef>
#include <cstdint>


// ---- functions of other units that the cache build calls ----------------------
// The VPD keyword list is the interface's (netMIVOAPI.h).
struct cnaVTDriverInfo;

CNA_STATUS cnaGetIPPropertiesV2(const char* ifName, void** properties, uint8_t force);
CNA_STATUS cnaGetVTDriverInfo(cnaVTDriverInfo* record, uint8_t refresh);
CNA_STATUS addAdditionalData();
CNA_STATUS addWzNICWParamData();
CNA_STATUS vkGetVPDInfo2(WZ_HANDLE handle, vpdKeywordList* list);
