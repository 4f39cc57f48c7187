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

// The properties of one port; sub-records of the settings are kept as bytes.
struct cnaPortProperties {
  MACADDR PhysicalAddr;
  MACADDR permanentAddr;
  MACADDR localAddr;
  char alias[32];
  char interfaceName[128];
  uint32_t portOrdinal;
  uint32_t portIndex;
  uint32_t portNumber;
  uint32_t pciFunction;
  uint8_t linkProperties[176];
  uint8_t jumboFramesConfig[40];
  uint32_t largeSendMask;
  uint32_t giantSendMask;
  uint8_t checksumOffloadConfig[56];
  uint8_t tcpOffloadEnabled;
  uint8_t reserved0[3];
  uint8_t rssEnabled;
  uint8_t headerDataSplitEnabled;
  uint8_t interruptModerationEnabled;
  uint8_t vlanTaggingEnabled;
  uint8_t largeReceiveOffloadEnabled;
  uint8_t reconstructedPort;
  uint8_t healthMonitoringEnabled;
  uint8_t pxeEnabled;
  uint8_t reserved1[4];
  uint32_t flowControl;
  uint32_t priorityFlowControl;
  uint32_t portVLANID;
  uint32_t reserved2;
  uint32_t rxCompletionQueueSize;
  uint32_t rssRingCount;
  uint8_t wolConfig[272];
  uint32_t chimneyMode;
  uint32_t maxJumboBuffers;
  uint32_t reserved3;
  uint32_t rxBufferCount;
  uint32_t txBufferCount;
  uint32_t optimizationMode;
  MACADDR DefaultPhysicalAddr;
  uint8_t reserved4[56];
};
static_assert(sizeof(cnaPortProperties) == 880);
static_assert(offsetof(cnaPortProperties, portIndex) == 188);
static_assert(offsetof(cnaPortProperties, pciFunction) == 196);
static_assert(offsetof(cnaPortProperties, jumboFramesConfig) == 376);
static_assert(offsetof(cnaPortProperties, rssEnabled) == 484);
static_assert(offsetof(cnaPortProperties, reconstructedPort) == 489);
static_assert(offsetof(cnaPortProperties, wolConfig) == 520);
static_assert(offsetof(cnaPortProperties, maxJumboBuffers) == 796);
static_assert(offsetof(cnaPortProperties, DefaultPhysicalAddr) == 816);

// ---- functions of other units that the cache build calls ----------------------
// The VPD keyword list is the interface's (netMIVOAPI.h).
struct cnaVTDriverInfo;

extern "C" CNA_STATUS cnaClosePort(uint32_t portHandle);
CNA_STATUS cnaGetIPPropertiesV2(const char* ifName, void** properties, uint8_t force);
CNA_STATUS cnaGetVTDriverInfo(cnaVTDriverInfo* record, uint8_t refresh);
CNA_STATUS addAdditionalData();
CNA_STATUS addWzNICWParamData();
CNA_STATUS vkGetVPDInfo2(WZ_HANDLE handle, vpdKeywordList* list);
