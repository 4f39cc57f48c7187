// The demo back-end (kind 1): ports and adapters described by the property
// file agent.properties.
#pragma once

#include "cnaCommon.h"
#include "netMIVOAPI.h"

#include <cstdint>

// The port's place in the file (and the aliases of every back-end) is
// cnaPortPlaces.h's.

// ---- identity, opens and the enumeration -----------------------------------------
// The PCI device ID given to demo port records (the Dravent one).
uint16_t demoPortDeviceID();
CNA_STATUS demoEnumerateAdapters();
CNA_STATUS demoOpenPortByAdapter(uint32_t adapterHandle, uint32_t portIndex, uint32_t* portHandle);
CNA_STATUS demoOpenPortByPhysMACAddr(MACADDR mac, uint32_t* portHandle);
CNA_STATUS demoOpenPortByPortWWN(WWN wwn, uint32_t* portHandle);
CNA_STATUS demoGetPortNo(uint32_t portHandle, uint32_t* portNumber);
CNA_STATUS demoGetPortAlias(uint32_t portHandle, char* out, uint64_t size);
CNA_STATUS demoGetPhysicalMACAddress(uint32_t portHandle, MACADDR* out);
CNA_STATUS demoGetPortBandwidth(uint32_t portHandle, uint32_t* mbits);

// ---- settings (every one first finds the port's place in the file) -----------------
CNA_STATUS demoGetPortVLANID(uint32_t portHandle, uint32_t* vlanId);
CNA_STATUS demoSetPortVLANID(uint32_t portHandle, uint32_t vlanId);
CNA_STATUS demoGetWOLConfig(uint32_t portHandle, cnaWOLConfig* out);
CNA_STATUS demoSetWOLConfig(uint32_t portHandle, const cnaWOLConfig* config);
CNA_STATUS demoGetRxCompletionQueueSize(uint32_t portHandle, uint32_t* out);
CNA_STATUS demoSetRxCompletionQueueSize(uint32_t portHandle, uint32_t value);
CNA_STATUS demoGetTxWorkQueueSize(uint32_t portHandle, uint32_t* out);
CNA_STATUS demoSetTxWorkQueueSize(uint32_t portHandle, uint32_t value);
CNA_STATUS demoGetInterruptModerationEnabled(uint32_t portHandle, uint8_t* out);
CNA_STATUS demoSetInterruptModerationEnabled(uint32_t portHandle, uint8_t value);
CNA_STATUS demoGetGiantSendOffloadEnabled(uint32_t portHandle, uint32_t* mask);
CNA_STATUS demoSetGiantSendOffloadEnabled(uint32_t portHandle, uint32_t mask);
CNA_STATUS demoGetHeaderDataSplitEnabled(uint32_t portHandle, uint8_t* out);
CNA_STATUS demoSetHeaderDataSplitEnabled(uint32_t portHandle, uint8_t value);
CNA_STATUS demoGetXGMACStatistics(uint32_t portHandle, cnaXGMACStatistics* out);
CNA_STATUS demoGetLinkProperties(uint32_t portHandle, cnaLinkProperties* out);
CNA_STATUS demoGetConfigLocalAdminAddress(uint32_t portHandle, MACADDR* out);
CNA_STATUS demoSetConfigLocalAdminAddress(uint32_t portHandle, MACADDR mac);
CNA_STATUS demoGetRSSModeEnabled(uint32_t portHandle, uint8_t* out);
CNA_STATUS demoSetRSSModeEnabled(uint32_t portHandle, uint8_t value);
CNA_STATUS demoGetPromiscuousModeEnabled(uint32_t portHandle, uint8_t* out);
CNA_STATUS demoSetPromiscuousModeEnabled(uint32_t portHandle, uint8_t value);
CNA_STATUS demoGetRateControlEnabled(uint32_t portHandle, uint8_t* out);
CNA_STATUS demoSetRateControlEnabled(uint32_t portHandle, uint8_t value);
// second (optional) gets the same mode, with 2 reported as 5.
CNA_STATUS demoGetFlowControl(uint32_t portHandle, uint32_t* mode, uint32_t* second);
CNA_STATUS demoSetFlowControl(uint32_t portHandle, uint32_t mode);
CNA_STATUS demoGetPriorityFlowControl(uint32_t portHandle, uint32_t* mode, uint32_t* second);
CNA_STATUS demoSetPriorityFlowControl(uint32_t portHandle, uint32_t mode);
CNA_STATUS demoGetChecksumOffloadConfig(uint32_t portHandle, cnaChecksumOffloadConfig* out,
                                        cnaChecksumOffloadConfig* second);
CNA_STATUS demoSetChecksumOffloadConfig(uint32_t portHandle, const cnaChecksumOffloadConfig* config);
CNA_STATUS demoGetLargeSendOffloadEnabled(uint32_t portHandle, uint32_t* mask);
CNA_STATUS demoSetLargeSendOffloadEnabled(uint32_t portHandle, uint32_t mask);
CNA_STATUS demoGetJumboFramesConfig(uint32_t portHandle, cnaJumboFramesConfig* out);
CNA_STATUS demoSetJumboFramesConfig(uint32_t portHandle, const cnaJumboFramesConfig* config);
// 25 for a Status other than 1, 2 or 3 (a missing key included).
CNA_STATUS demoGetPortEnabled(uint32_t portHandle, uint8_t* enabled);
CNA_STATUS demoSetPortEnabled(uint32_t portHandle, uint8_t enabled);
CNA_STATUS demoGetChecksumOffloadCapabilities(uint32_t portHandle, cnaChecksumOffloadCapabilities* out);

struct cnaAdapterBackEnd;
struct cnaPortBackEnd;
// The demo back-end's tables (registered by the life cycle).
const cnaAdapterBackEnd* demoAdapterBackEnd();
const cnaPortBackEnd* demoPortBackEnd();
