// The NIC-driver back-end as the port front end sees it: the front end's
// operations over the vk functions of the NIC-driver unit.
#include "cnaPortBackEnd.h"
#include "cnaConversions.h"
#include "cnaVkPorts.h"

namespace {

// A getter or setter of the driver parameters that works on the record.
#define VK_GET(fn) [](cnaPortRef p, auto* out, uint8_t) { return fn(p.data, out); }
#define VK_SET(fn) [](cnaPortRef p, auto value, uint8_t reset) { return fn(p.data, value, reset); }
#define VK_SET_NO_RESET(fn) [](cnaPortRef p, auto value, uint8_t) { return fn(p.data, value); }
#define VK_RECORD(fn) [](cnaPortRef p, auto* out) { return fn(p.data, out); }
#define VK_BY_HANDLE(fn) [](cnaPortRef p, auto* out) { return fn(p.handle, out); }

const cnaPortBackEnd kVkPortBackEnd{
    .openByAdapter = vkOpenPortByAdapter,
    .openByPhysMAC = vkOpenPortByPhysMACAddr,
    // The device answers when a library handle opens on its instance name.
    .checkDevice = [](cnaPortRef p) {
      WZ_HANDLE device = nullptr;
      CNA_STATUS st = vkGetPortDeviceHandle(p.handle, &device);
      if (st == CNA_STATUS_SUCCESS) cna_close_handle(device);
      return st;
    },
    .closePort = [](cnaPortRef p) { return vkClosePort(p.handle); },
    .getCurrentAddress = VK_RECORD(vkGetCurrentAddress),
    .getPhysicalMACAddress = VK_RECORD(vkGetPhysicalMACAddress),
    .getPortAlias = [](cnaPortRef p, char* out, uint32_t size) { return vkGetPortAlias(p.handle, out, size); },
    .setPortAlias = [](cnaPortRef p, const char* alias) { return vkSetPortAlias(p.handle, alias); },
    .getIfName = [](cnaPortRef p, char* out, uint32_t size) { return vkGetIfName(p.data, out, size); },

    .getJumboFramesConfig = [](cnaPortRef p, cnaJumboFramesConfig* out,
                               uint8_t) { return vkGetJumboFramesConfig(p.data->nicInstanceName, out); },
    .setJumboFramesConfig = VK_SET(vkSetJumboFramesConfig),
    .setMTU = VK_SET(vkSetMTU),
    .getLargeSendOffloadEnabled = VK_GET(vkGetLargeSendOffloadEnabled),
    .setLargeSendOffloadEnabled = VK_SET(vkSetLargeSendOffloadEnabled),
    .getChecksumOffloadConfig = [](cnaPortRef p, cnaChecksumOffloadConfig* out, cnaChecksumOffloadConfig* second,
                                   uint8_t) { return vkGetChecksumOffloadConfig(p.data, out, second); },
    .setChecksumOffloadConfig = VK_SET(vkSetChecksumOffloadConfig),
    .getRSSModeEnabled = VK_GET(vkGetRSSModeEnabled),
    .setRSSModeEnabled = VK_SET(vkSetRSSModeEnabled),
    .getRSSRingCount = VK_GET(vkGetRSSRingCount),
    .setRSSRingCount = VK_SET(vkSetRSSRingCount),
    .getPortVLANID = VK_GET(vkGetPortVLANID),
    .setPortVLANID = VK_SET(vkSetPortVLANID),
    .getWOLConfig = VK_GET(vkGetWOLConfig),
    .setWOLConfig = VK_SET_NO_RESET(vkSetWOLConfig),
    .getConfigLocalAdminAddress = VK_GET(vkGetConfigLocalAdminAddress),
    .setConfigLocalAdminAddress = VK_SET(vkSetConfigLocalAdminAddress),
    .getFlowControl = [](cnaPortRef p, uint32_t* out, uint32_t* second) { return vkGetFlowControl(p.data, out, second); },
    .setFlowControl = VK_SET(vkSetFlowControl),
    .getPriorityFlowControl = [](cnaPortRef p, uint32_t* out, uint32_t*) { return vkGetPriorityFlowControl(p.data, out); },
    .setPriorityFlowControl = VK_SET(vkSetPriorityFlowControl),
    .getInterruptModerationEnabled = VK_GET(vkGetInterruptModerationEnabled),
    .setInterruptModerationEnabled = VK_SET(vkSetInterruptModerationEnabled),
    .getRxCompletionQueueSize = VK_GET(vkGetRxCompletionQueueSize),
    .setRxCompletionQueueSize = VK_SET(vkSetRxCompletionQueueSize),
    .getPXEEnabled = VK_GET(vkGetPXEEnabled),
    .setPXEEnabled = VK_SET_NO_RESET(vkSetPXEEnabled),
    .getPortOptimizationMode = VK_GET(vkGetPortOptimizationMode),
    .setPortOptimizationMode = VK_SET(vkSetPortOptimizationMode),
    .getTransmitBufferCount = VK_GET(vkGetTransmitBufferCount),
    .setTransmitBufferCount = VK_SET(vkSetTransmitBufferCount),
    .getReceiveBufferCount = VK_GET(vkGetReceiveBufferCount),
    .setReceiveBufferCount = VK_SET(vkSetReceiveBufferCount),
    .getMaxJumboBuffers = VK_GET(vkGetMaxJumboBuffers),
    .setMaxJumboBuffers = VK_SET(vkSetMaxJumboBuffers),
    .getHealthMonitoringEnabled = VK_GET(vkGetHealthMonitoringEnabled),
    .setHealthMonitoringEnabled = VK_SET(vkSetHealthMonitoringEnabled),
    .getChimneyMode = VK_GET(vkGetChimneyMode),
    .setChimneyMode = VK_SET(vkSetChimneyMode),
    .getVLANTaggingEnabled = VK_GET(vkGetVLANTaggingEnabled),
    .setVLANTaggingEnabled = VK_SET(vkSetVLANTaggingEnabled),
    .getTCPConnectionOffloadIPv4Enabled = VK_GET(vkGetTCPConnectionOffloadIPv4Enabled),
    .setTCPConnectionOffloadIPv4Enabled = VK_SET(vkSetTCPConnectionOffloadIPv4Enabled),
    .getLargeReceiveOffloadEnabled = VK_GET(vkGetLargeReceiveOffloadEnabled),
    .setLargeReceiveOffloadEnabled = VK_SET(vkSetLargeReceiveOffloadEnabled),
    .activateConfigParameters = [](cnaPortRef p) { return vkActivateConfigParameters(p.data); },

    .getTransmitBufferCountCaps = VK_RECORD(vkGetTransmitBufferCountCaps),
    .getReceiveBufferCountCaps = VK_RECORD(vkGetReceiveBufferCountCaps),
    .getMaxJumboBufferCaps = VK_RECORD(vkGetMaxJumboBufferCaps),
    .getRSSRingCountCaps = VK_RECORD(vkGetRSSRingCountCaps),
    .getLargeSendOffloadCaps = VK_RECORD(vkGetLargeSendOffloadCaps),
    .getMTUCaps = VK_RECORD(vkGetMTUCaps),
    .getFlowControlCapabilities = VK_RECORD(vkGetFlowControlCapabilities),
    .getChecksumOffloadCapabilities = VK_BY_HANDLE(vkGetChecksumOffloadCapabilities),

    .getNICStatistics = VK_BY_HANDLE(vkGetNICStatistics),
    .getXGMACStatistics = VK_BY_HANDLE(vkGetXGMACStatistics),
    .getLinkProperties = VK_BY_HANDLE(vkGetLinkProperties),
    .getCNAParamSupportInfo = [](cnaPortRef p, uint32_t words[4]) { return vkGetCNAParamSupportInfo(p.handle, words); },
    .getDCBXCapabilities = VK_RECORD(vkGetDCBXCapabilities),
    .setParityControl = [](cnaPortRef p, uint32_t value) { return vkSetParityControl(p.data, value); },
    .getParityInfo = VK_RECORD(vkGetParityInfo),
    .setDCBXConfig = [](cnaPortRef p, const cnaDCBXConfig* config) { return vkSetDCBXConfig(p.data, config); },
    .getDCBXConfig = VK_RECORD(vkGetDCBXConfig),
    .getRawDCBXTLVParams = [](cnaPortRef p, uint64_t buffer, uint64_t length,
                              uint64_t flags) { return vkGetRawDCBXTLVParams(p.data, buffer, length, flags); },
};

}  // namespace

const cnaPortBackEnd* vkPortBackEnd() { return &kVkPortBackEnd; }
