// Records of the adapter-properties and port-properties units
// that the cache embeds. Placeholder until those units' own definitions land
// in netMIVOAPI.h: delete this file (and cnaCachePending.cpp) then.
#pragma once

#include "netMIVOAPI.h"
#include "wzmivo.h"
#include "wztools.h"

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
// VPD keyword list of the VPD readers: a count and up to 30 keyword records.
struct vpdKeyword {
  char keyword[4];
  char value[128];
  char description[81];
};
static_assert(sizeof(vpdKeyword) == 213);
struct vpdKeywordList {
  uint32_t count;
  vpdKeyword keywords[30];
};
static_assert(sizeof(vpdKeywordList) == 6396 || sizeof(vpdKeywordList) == 6396 + 2);

extern "C" CNA_STATUS cnaClosePort(uint32_t portHandle);
CNA_STATUS cnaNparGetBoardInfo(const char* guid, uint32_t size, void* block);
CNA_STATUS vkGetVPDInfo2(WZ_HANDLE handle, vpdKeywordList* list);
CNA_STATUS vkGetFlashRegion(WZ_HANDLE handle, uint8_t region, uint8_t** buffer, uint32_t* size);
CNA_STATUS cnaGetFlashRegion(uint32_t deviceHandle, uint8_t region, uint8_t** buffer, uint32_t* size);
CNA_STATUS mvGetDevicePhysAndClpMacAddr(uint32_t deviceHandle, uint32_t port, uint8_t flashMAC[8], uint8_t clpMAC[8]);
CNA_STATUS mvGetVPDInfo2(uint32_t deviceHandle, vpdKeywordList* list);
CNA_STATUS cnaGetPortNicBootVersions(uint32_t portHandle, char* pxe, char* fcode, char* efi, uint32_t size);
