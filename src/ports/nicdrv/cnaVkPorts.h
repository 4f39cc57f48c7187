// The NIC-driver back-end: ports of the R4V, Corla and Brisa families served
// through their NIC driver and the maker's NIC library. Every operation opens
// its own library handle on the port's instance name and closes it again.
#pragma once

#include "cnaCommon.h"
#include "cnaRecords.h"
#include "wztools.h"

#include <cstdint>
#include <span>

struct vpdKeywordList;

// ---- port records and identity ---------------------------------------------------
// Opens a library handle on the port's instance name (10 for a handle that
// names no NIC-driver port); the caller closes it with cna_close_handle.
CNA_STATUS vkGetPortDeviceHandle(uint32_t portHandle, WZ_HANDLE* device);
// The same for a record already resolved (no second take of the handle table).
CNA_STATUS vkOpenPortDevice(const portData* pd, WZ_HANDLE* device);
CNA_STATUS vkOpenPortByAdapter(uint32_t adapterHandle, uint32_t portIndex, uint32_t* portHandle);
CNA_STATUS vkOpenPortByPhysMACAddr(MACADDR mac, uint32_t* portHandle);
CNA_STATUS vkClosePort(uint32_t portHandle);
CNA_STATUS vkGetIfName(const portData* port, char* out, uint32_t size);
CNA_STATUS vkGetPortAlias(uint32_t portHandle, char* out, uint32_t size);
CNA_STATUS vkSetPortAlias(uint32_t portHandle, const char* alias);
CNA_STATUS vkGetCurrentAddress(const portData* port, MACADDR* out);
CNA_STATUS vkGetPhysicalMACAddress(const portData* port, MACADDR* out);
CNA_STATUS vkGetVPDInfo2(WZ_HANDLE device, vpdKeywordList* list);

// ---- driver parameters -------------------------------------------------------------
// The single-value parameters are descriptors with generic accessors
// (cnaVkParams.h); below are the ones with more to them.
// The value inside a driver's description text: the characters between the
// first '[' and the next ']' (the ']' is overwritten), else the empty text.
char* vkParseParamValue(char* text);

CNA_STATUS vkSetVLANTaggingEnabled(const portData* port, uint8_t on, uint8_t reset);
CNA_STATUS vkGetVLANTaggingEnabled(const portData* port, uint8_t* out);
CNA_STATUS vkSetPriorityFlowControl(const portData* port, uint32_t value, uint8_t reset);
CNA_STATUS vkGetPriorityFlowControl(const portData* port, uint32_t* out);
// "FlowControl"; second, when given, receives the same value.
CNA_STATUS vkGetFlowControl(const portData* port, uint32_t* out, uint32_t* second);
CNA_STATUS vkSetChecksumOffloadConfig(const portData* port, const cnaChecksumOffloadConfig* config, uint8_t reset);
CNA_STATUS vkGetChecksumOffloadConfig(const portData* port, cnaChecksumOffloadConfig* out,
                                      cnaChecksumOffloadConfig* unused);
CNA_STATUS vkSetLargeSendOffloadEnabled(const portData* port, uint32_t mask, uint8_t reset);
CNA_STATUS vkGetLargeSendOffloadEnabled(const portData* port, uint32_t* out);
CNA_STATUS vkSetMTU(const portData* port, uint32_t mtu, uint8_t reset);
CNA_STATUS vkSetJumboFramesConfig(const portData* port, const cnaJumboFramesConfig* config, uint8_t reset);
CNA_STATUS vkGetJumboFramesConfig(const char* instanceName, cnaJumboFramesConfig* out);
CNA_STATUS vkSetConfigLocalAdminAddress(const portData* port, MACADDR mac, uint8_t reset);
CNA_STATUS vkGetConfigLocalAdminAddress(const portData* port, MACADDR* out);
CNA_STATUS vkSetFwMiniDumpStateParam(const portData* port, uint32_t state, uint8_t reset);
CNA_STATUS vkGetFwMiniDumpStateParam(const portData* port, uint32_t* out);
CNA_STATUS vkActivateConfigParameters(const portData* port);

// ---- DCB, device features, capabilities, statistics, link ------------------------
CNA_STATUS vkSetDCBXConfig(const portData* port, const cnaDCBXConfig* config);
CNA_STATUS vkGetDCBXConfig(const portData* port, cnaDCBXConfig* out);
CNA_STATUS vkGetBandwidthConfig(const portData* port, cnaBandwidthConfig* out);
CNA_STATUS vkGetDCBXTLVParams(const portData* port, cnaDCBXTLVParams* out);
CNA_STATUS vkGetRawDCBXTLVParams(const portData* port, uint64_t buffer, uint64_t length, uint64_t flags);
// One raw set of 64 bytes into a 252-byte set; 1 for a NULL argument.
CNA_STATUS vkParseDCBXParams(cnaDCBXTLVParamSet* out, const uint8_t* raw);
CNA_STATUS vkGetDCBXCapabilities(const portData* port, cnaDCBXCapabilities* out);
CNA_STATUS vkSetParityControl(const portData* port, uint32_t value);
CNA_STATUS vkGetParityInfo(const portData* port, cnaParityInfo* out);
CNA_STATUS vkSetPXEEnabled(const portData* port, uint8_t on);
CNA_STATUS vkGetPXEEnabled(const portData* port, uint8_t* out);
CNA_STATUS vkSetWOLConfig(const portData* port, const cnaWOLConfig* config);
CNA_STATUS vkGetWOLConfig(const portData* port, cnaWOLConfig* out);
CNA_STATUS vkGetTransmitBufferCountCaps(const portData* port, cnaCapsRecord* out);
CNA_STATUS vkGetReceiveBufferCountCaps(const portData* port, cnaCapsRecord* out);
CNA_STATUS vkGetMTUCaps(const portData* port, cnaCapsRecord* out);
CNA_STATUS vkGetMaxJumboBufferCaps(const portData* port, cnaCapsRecord* out);
CNA_STATUS vkGetRSSRingCountCaps(const portData* port, cnaCapsRecord* out);
CNA_STATUS vkGetLargeSendOffloadCaps(const portData* port, cnaCapsRecord* out);
CNA_STATUS vkGetFlowControlCapabilities(const portData* port, cnaFlowControlCapabilities* out);
CNA_STATUS vkGetChecksumOffloadCapabilities(uint32_t portHandle, cnaChecksumOffloadCapabilities* out);
CNA_STATUS vkGetCNAParamSupportInfo(uint32_t portHandle, uint32_t words[4]);
CNA_STATUS vkGetNICStatistics(uint32_t portHandle, cnaNICStatistics* out);
CNA_STATUS vkGetXGMACStatistics(uint32_t portHandle, cnaXGMACStatistics* out);
CNA_STATUS vkGetLinkProperties(uint32_t portHandle, cnaLinkProperties* out);

// ---- the DCBX flash region, bit by bit -----------------------------------------
// The region holding the port's DCBX settings (0 for families without one).
uint8_t vkDcbxRegionCode(uint16_t deviceID, uint32_t portNumber);
// The region's bytes are at least kDcbxRegionMinSize long.
constexpr uint32_t kDcbxRegionMinSize = 1024;
// Fills the record from a region; false when the family keeps no DCBX region.
bool vkDcbxFromRegion(uint16_t deviceID, std::span<const uint8_t> region, cnaDCBXConfig* out);
// Writes the record's bits into the region; true when a byte changed.
bool vkDcbxToRegion(uint16_t deviceID, const cnaDCBXConfig& config, std::span<uint8_t> region);

// ---- VMQ, firmware mini-dump, SR-IOV and temperature ------------------------------
CNA_STATUS vkGetVMQInfo(uint32_t portHandle, void* buffer, uint64_t size);
CNA_STATUS vkGetVMQStatus(uint32_t portHandle, void* buffer, uint64_t size);
CNA_STATUS vkGetFwMiniDumpState(uint32_t portHandle, uint32_t* state);
CNA_STATUS vkSetFwMiniDumpState(uint32_t portHandle, uint32_t state);
CNA_STATUS vkGetFwMiniDumpCaptureMask(uint32_t portHandle, uint32_t* mask);
CNA_STATUS vkSetFwMiniDumpCaptureMask(uint32_t portHandle, uint32_t mask);
CNA_STATUS vkGetMiniDumpPhase2Caps(const portData* port, cnaMiniDumpPhase2Caps* out);
CNA_STATUS vkGetSriovPhase2Caps(const portData* port, cnaSriovPhase2Caps* out);
CNA_STATUS vkSRIOVGetVPortInfo(uint32_t portHandle, cnaSRIOVVPortInfo* info, uint64_t value);
CNA_STATUS vkSRIOVSetVfBandwidth(uint32_t portHandle, uint32_t function, uint32_t first, uint32_t second,
                                 uint64_t value);
CNA_STATUS vkSRIOVSetVfAntiMacSpoofChk(uint32_t portHandle, uint32_t function, uint32_t on, uint64_t value);
CNA_STATUS vkSRIOVSetVfPortVlanId(uint32_t portHandle, uint32_t function, uint32_t vlanId, uint64_t value);
CNA_STATUS vkSRIOVSetVfMacAddress(uint32_t portHandle, uint32_t function, MACADDR mac, uint64_t value);
CNA_STATUS vkSRIOVCreateVfs(uint32_t portHandle, uint32_t count, uint64_t value);
CNA_STATUS vkSRIOVGetVfInfo(uint32_t portHandle, uint32_t function, cnaSRIOVVfInfo* info, uint64_t value);
CNA_STATUS vkSRIOVGetPfInfo(uint32_t portHandle, cnaSRIOVPfInfo* info, uint64_t value);
CNA_STATUS vkChangeSRIOVStatus(uint32_t portHandle, uint32_t* first, uint32_t* second, uint32_t* third,
                               uint64_t value);
CNA_STATUS vkGetSRIOVStatus(uint32_t portHandle, uint32_t* first, uint32_t* second, uint32_t* third);
CNA_STATUS vkGetBoardTemperature(uint32_t portHandle, uint32_t* temperature, uint64_t value);

struct cnaAdapterBackEnd;
struct cnaPortBackEnd;
// The NIC-driver back-end's tables (registered by the life cycle).
const cnaAdapterBackEnd* vkAdapterBackEnd();
const cnaPortBackEnd* vkPortBackEnd();
