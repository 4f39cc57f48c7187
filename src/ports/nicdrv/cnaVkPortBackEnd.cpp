// The NIC-driver back-end as the port front end sees it: the front end's
// operations over the vk functions of the NIC-driver unit.
#include "cnaPortBackEnd.h"
#include "cnaConversions.h"
#include "cnaVkParams.h"
#include "cnaVkPorts.h"
#include "cnaVkPortTests.h"
#include "cnaPortTests.h"

namespace {

// A getter or setter of the driver parameters that works on the record.
#define VK_GET(fn) [](cnaPortRef p, auto* out, uint8_t) { return fn(p.data, out); }
#define VK_SET(fn) [](cnaPortRef p, auto value, uint8_t reset) { return fn(p.data, value, reset); }
#define VK_SET_NO_RESET(fn) [](cnaPortRef p, auto value, uint8_t) { return fn(p.data, value); }
// A single-value driver parameter through the generic accessors.
#define VK_PARAM_GET(param) [](cnaPortRef p, auto* out, uint8_t) { return vkGetParam(param, p.data, out); }
#define VK_PARAM_SET(param) [](cnaPortRef p, auto value, uint8_t reset) { return vkSetParam(param, p.data, value, reset); }
#define VK_RECORD(fn) [](cnaPortRef p, auto* out) { return fn(p.data, out); }
#define VK_BY_HANDLE(fn) [](cnaPortRef p, auto* out) { return fn(p.handle, out); }

const cnaPortBackEnd kVkPortBackEnd{
    .openByAdapter = vkOpenPortByAdapter,
    .openByPhysMAC = vkOpenPortByPhysMACAddr,
    // The device answers when a library handle opens on its instance name.
    .checkDevice = [](cnaPortRef p) {
      WZ_HANDLE device = nullptr;
      CNA_STATUS st = vkOpenPortDevice(p.data, &device);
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
    .getRSSModeEnabled = VK_PARAM_GET(kVkRSSModeEnabled),
    .setRSSModeEnabled = VK_PARAM_SET(kVkRSSModeEnabled),
    .getRSSRingCount = VK_PARAM_GET(kVkRSSRingCount),
    .setRSSRingCount = VK_PARAM_SET(kVkRSSRingCount),
    .getPortVLANID = VK_PARAM_GET(kVkPortVLANID),
    .setPortVLANID = VK_PARAM_SET(kVkPortVLANID),
    .getWOLConfig = VK_GET(vkGetWOLConfig),
    .setWOLConfig = VK_SET_NO_RESET(vkSetWOLConfig),
    .getConfigLocalAdminAddress = VK_GET(vkGetConfigLocalAdminAddress),
    .setConfigLocalAdminAddress = VK_SET(vkSetConfigLocalAdminAddress),
    .getFlowControl = [](cnaPortRef p, uint32_t* out, uint32_t* second) { return vkGetFlowControl(p.data, out, second); },
    .setFlowControl = VK_PARAM_SET(kVkFlowControl),
    .getPriorityFlowControl = [](cnaPortRef p, uint32_t* out, uint32_t*) { return vkGetPriorityFlowControl(p.data, out); },
    .setPriorityFlowControl = VK_SET(vkSetPriorityFlowControl),
    .getInterruptModerationEnabled = VK_PARAM_GET(kVkInterruptModerationEnabled),
    .setInterruptModerationEnabled = VK_PARAM_SET(kVkInterruptModerationEnabled),
    .getRxCompletionQueueSize = VK_PARAM_GET(kVkRxCompletionQueueSize),
    .setRxCompletionQueueSize = VK_PARAM_SET(kVkRxCompletionQueueSize),
    .getPXEEnabled = VK_GET(vkGetPXEEnabled),
    .setPXEEnabled = VK_SET_NO_RESET(vkSetPXEEnabled),
    .getPortOptimizationMode = VK_PARAM_GET(kVkPortOptimizationMode),
    .setPortOptimizationMode = VK_PARAM_SET(kVkPortOptimizationMode),
    .getTransmitBufferCount = VK_PARAM_GET(kVkTransmitBufferCount),
    .setTransmitBufferCount = VK_PARAM_SET(kVkTransmitBufferCount),
    .getReceiveBufferCount = VK_PARAM_GET(kVkReceiveBufferCount),
    .setReceiveBufferCount = VK_PARAM_SET(kVkReceiveBufferCount),
    .getMaxJumboBuffers = VK_PARAM_GET(kVkMaxJumboBuffers),
    .setMaxJumboBuffers = VK_PARAM_SET(kVkMaxJumboBuffers),
    .getHealthMonitoringEnabled = VK_PARAM_GET(kVkHealthMonitoringEnabled),
    .setHealthMonitoringEnabled = VK_PARAM_SET(kVkHealthMonitoringEnabled),
    .getChimneyMode = VK_PARAM_GET(kVkChimneyMode),
    .setChimneyMode = VK_PARAM_SET(kVkChimneyMode),
    .getVLANTaggingEnabled = VK_GET(vkGetVLANTaggingEnabled),
    .setVLANTaggingEnabled = VK_SET(vkSetVLANTaggingEnabled),
    .getTCPConnectionOffloadIPv4Enabled = VK_PARAM_GET(kVkTCPConnectionOffloadIPv4Enabled),
    .setTCPConnectionOffloadIPv4Enabled = VK_PARAM_SET(kVkTCPConnectionOffloadIPv4Enabled),
    .getLargeReceiveOffloadEnabled = VK_PARAM_GET(kVkLargeReceiveOffloadEnabled),
    .setLargeReceiveOffloadEnabled = VK_PARAM_SET(kVkLargeReceiveOffloadEnabled),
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
    .getBandwidthConfig = VK_RECORD(vkGetBandwidthConfig),
    .getDCBXEnabled = [](cnaPortRef p, uint8_t* enabled) {
      cnaDCBXConfig config{};
      CNA_STATUS st = vkGetDCBXConfig(p.data, &config);
      if (st == CNA_STATUS_SUCCESS) *enabled = config.enabled;
      return st;
    },
    .getDCBXTLVParams = VK_RECORD(vkGetDCBXTLVParams),

    .getVMQInfo = [](cnaPortRef p, void* buffer, uint64_t size) { return vkGetVMQInfo(p.handle, buffer, size); },
    .getVMQStatus = [](cnaPortRef p, void* buffer, uint64_t size) { return vkGetVMQStatus(p.handle, buffer, size); },
    .getFwMiniDumpState = VK_BY_HANDLE(vkGetFwMiniDumpState),
    .setFwMiniDumpState = [](cnaPortRef p, uint32_t state) { return vkSetFwMiniDumpState(p.handle, state); },
    .getFwMiniDumpCaptureMask = VK_BY_HANDLE(vkGetFwMiniDumpCaptureMask),
    .setFwMiniDumpCaptureMask = [](cnaPortRef p, uint32_t mask) { return vkSetFwMiniDumpCaptureMask(p.handle, mask); },
    .getMiniDumpPhase2Caps = VK_RECORD(vkGetMiniDumpPhase2Caps),
    .getSriovPhase2Caps = VK_RECORD(vkGetSriovPhase2Caps),
    .sriovGetVPortInfo = [](cnaPortRef p, cnaSRIOVVPortInfo* info,
                            uint64_t value) { return vkSRIOVGetVPortInfo(p.handle, info, value); },
    .sriovSetVfBandwidth = [](cnaPortRef p, uint32_t function, uint32_t first, uint32_t second,
                              uint64_t value) { return vkSRIOVSetVfBandwidth(p.handle, function, first, second, value); },
    .sriovSetVfAntiMacSpoofChk = [](cnaPortRef p, uint32_t function, uint32_t on,
                                    uint64_t value) { return vkSRIOVSetVfAntiMacSpoofChk(p.handle, function, on, value); },
    .sriovSetVfPortVlanId = [](cnaPortRef p, uint32_t function, uint32_t vlanId,
                               uint64_t value) { return vkSRIOVSetVfPortVlanId(p.handle, function, vlanId, value); },
    .sriovSetVfMacAddress = [](cnaPortRef p, uint32_t function, MACADDR mac,
                               uint64_t value) { return vkSRIOVSetVfMacAddress(p.handle, function, mac, value); },
    .sriovCreateVfs = [](cnaPortRef p, uint32_t count, uint64_t value) { return vkSRIOVCreateVfs(p.handle, count, value); },
    .sriovGetVfInfo = [](cnaPortRef p, uint32_t function, cnaSRIOVVfInfo* info,
                         uint64_t value) { return vkSRIOVGetVfInfo(p.handle, function, info, value); },
    .sriovGetPfInfo = [](cnaPortRef p, cnaSRIOVPfInfo* info,
                         uint64_t value) { return vkSRIOVGetPfInfo(p.handle, info, value); },
    .setSRIOVStatus = [](cnaPortRef p, uint32_t* first, uint32_t* second, uint32_t* third,
                         uint64_t value) { return vkChangeSRIOVStatus(p.handle, first, second, third, value); },
    .getSRIOVStatus = [](cnaPortRef p, uint32_t* first, uint32_t* second,
                         uint32_t* third) { return vkGetSRIOVStatus(p.handle, first, second, third); },
    .getBoardTemperature = [](cnaPortRef p, uint32_t* temperature,
                              uint64_t value) { return vkGetBoardTemperature(p.handle, temperature, value); },

    .getPortTestCapabilities = vkGetPortTestCapabilities,
    .startPortTest = vkStartPortTest,
    .setPortBeaconStatus = vkSetPortBeaconStatus,
    .getPortBeaconStatus = vkGetPortBeaconStatus,
    .runInternalLoopback = [](cnaLoopbackThreadData* data, uint32_t* attempts, uint32_t* passed,
                              uint32_t* detail) { return vkRunInternalLoopback(data->deviceName, attempts, passed, detail); },
};

}  // namespace

const cnaPortBackEnd* vkPortBackEnd() { return &kVkPortBackEnd; }
