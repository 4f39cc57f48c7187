// Records of the adapter-properties and port-properties units
// that the cache embeds. Placeholder until those units' own definitions land
// in netMIVOAPI.h: delete this file (and cnaCachePending.cpp) then.
#pragma once

#include "netMIVOAPI.h"
#include "wzmivo.h"
#include "wztools.h"
#include "cnaVpd.h"

#define NETMIVO_CACHE_PENDING 1

#include <cstddef>
#include <cstdint>

// The properties of one adapter.
struct adapterProperties {
  uint8_t nodeWWN[8];
  char manufacturer[64];
  char model[32];
  char serialNumber[32];
  char driverDescription[128];
  char driverName[32];
  char driverVersion[32];
  char mpiFirmwareVersion[32];
  char pxeVersion[32];
  char fcodeVersion[32];
  char efiVersion[32];
  char optionRomVersion[32];
  char firmwareVersion[32];
  char deviceIDText[32];
  char chipRevisionText[32];
  uint32_t PhysicalPortIDCount;
  uint32_t portCount;
  uint32_t adapterNumber;
  uint16_t chipRevisionCode;
  uint16_t vendorID;
  uint16_t deviceID;
  uint16_t subsysVendorID;
  uint16_t subsysID;
  char nodeFirmwareVersion[32];
  char nodeVersion[32];
  char libraryVersion[32];
  char teamingDriverVersion[32];
  char teamingDriverName[32];
  char teamingDriverDate[32];
  char vpdFN[32];
  char flashVersion[32];
  uint8_t reserved[64];
};
static_assert(sizeof(adapterProperties) == 928);
static_assert(offsetof(adapterProperties, serialNumber) == 104);
static_assert(offsetof(adapterProperties, PhysicalPortIDCount) == 584);

// ---- functions of other units that the cache build calls ----------------------
struct cnaVTDriverInfo;

CNA_STATUS cnaGetIPPropertiesV2(const char* ifName, void** properties, uint8_t force);
CNA_STATUS cnaGetVTDriverInfo(cnaVTDriverInfo* record, uint8_t refresh);
CNA_STATUS addAdditionalData();
CNA_STATUS addWzNICWParamData();
CNA_STATUS vkGetVPDInfo2(WZ_HANDLE handle, vpdKeywordList* list);
