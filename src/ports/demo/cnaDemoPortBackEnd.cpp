// The demo back-end as the port front end sees it: the front end's
// operations over the demo functions of the property file.
#include "cnaDemoPorts.h"
#include "cnaPortBackEnd.h"

namespace {

// Demo operations take neither a live nor a reset byte.
#define DEMO_GET(fn) [](cnaPortRef p, auto* out, uint8_t) { return fn(p.handle, out); }
#define DEMO_SET(fn) [](cnaPortRef p, auto value, uint8_t) { return fn(p.handle, value); }
#define DEMO_OUT(fn) [](cnaPortRef p, auto* out) { return fn(p.handle, out); }

const cnaPortBackEnd kDemoPortBackEnd{
    .enumerateAdapters = demoEnumerateAdapters,
    .openByAdapter = demoOpenPortByAdapter,
    .openByPhysMAC = demoOpenPortByPhysMACAddr,
    .openByPortWWN = demoOpenPortByPortWWN,
    .getPortNo = DEMO_OUT(demoGetPortNo),
    .getCurrentAddress = DEMO_OUT(demoGetConfigLocalAdminAddress),
    .getPhysicalMACAddress = DEMO_OUT(demoGetPhysicalMACAddress),
    .getPortAlias = [](cnaPortRef p, char* out, uint32_t size) { return demoGetPortAlias(p.handle, out, size); },
    .setPortAlias = [](cnaPortRef p, const char* alias) { return setPortAliasProperty(p.handle, alias); },
    .getPropertyIndices = [](cnaPortRef p, uint32_t* hba,
                             uint32_t* port) { return getPortPropertyIndices(p.handle, hba, port); },

    .getJumboFramesConfig = DEMO_GET(demoGetJumboFramesConfig),
    .setJumboFramesConfig = DEMO_SET(demoSetJumboFramesConfig),
    .getLargeSendOffloadEnabled = DEMO_GET(demoGetLargeSendOffloadEnabled),
    .setLargeSendOffloadEnabled = DEMO_SET(demoSetLargeSendOffloadEnabled),
    .getGiantSendOffloadEnabled = DEMO_GET(demoGetGiantSendOffloadEnabled),
    .setGiantSendOffloadEnabled = DEMO_SET(demoSetGiantSendOffloadEnabled),
    .getHeaderDataSplitEnabled = DEMO_GET(demoGetHeaderDataSplitEnabled),
    .setHeaderDataSplitEnabled = DEMO_SET(demoSetHeaderDataSplitEnabled),
    .getChecksumOffloadConfig = [](cnaPortRef p, cnaChecksumOffloadConfig* out, cnaChecksumOffloadConfig* second,
                                   uint8_t) { return demoGetChecksumOffloadConfig(p.handle, out, second); },
    .setChecksumOffloadConfig = DEMO_SET(demoSetChecksumOffloadConfig),
    .getRSSModeEnabled = DEMO_GET(demoGetRSSModeEnabled),
    .setRSSModeEnabled = DEMO_SET(demoSetRSSModeEnabled),
    .getPortVLANID = DEMO_GET(demoGetPortVLANID),
    .setPortVLANID = DEMO_SET(demoSetPortVLANID),
    .getWOLConfig = DEMO_GET(demoGetWOLConfig),
    .setWOLConfig = DEMO_SET(demoSetWOLConfig),
    .getConfigLocalAdminAddress = DEMO_GET(demoGetConfigLocalAdminAddress),
    .setConfigLocalAdminAddress = DEMO_SET(demoSetConfigLocalAdminAddress),
    .getFlowControl = [](cnaPortRef p, uint32_t* out,
                         uint32_t* second) { return demoGetFlowControl(p.handle, out, second); },
    .setFlowControl = DEMO_SET(demoSetFlowControl),
    .getPriorityFlowControl = [](cnaPortRef p, uint32_t* out,
                                 uint32_t* second) { return demoGetPriorityFlowControl(p.handle, out, second); },
    .setPriorityFlowControl = DEMO_SET(demoSetPriorityFlowControl),
    .getInterruptModerationEnabled = DEMO_GET(demoGetInterruptModerationEnabled),
    .setInterruptModerationEnabled = DEMO_SET(demoSetInterruptModerationEnabled),
    .getRxCompletionQueueSize = DEMO_GET(demoGetRxCompletionQueueSize),
    .setRxCompletionQueueSize = DEMO_SET(demoSetRxCompletionQueueSize),
    .getTxWorkQueueSize = DEMO_GET(demoGetTxWorkQueueSize),
    .setTxWorkQueueSize = DEMO_SET(demoSetTxWorkQueueSize),
    .getPromiscuousModeEnabled = DEMO_GET(demoGetPromiscuousModeEnabled),
    .setPromiscuousModeEnabled = DEMO_SET(demoSetPromiscuousModeEnabled),
    .getRateControlEnabled = DEMO_GET(demoGetRateControlEnabled),
    .setRateControlEnabled = DEMO_SET(demoSetRateControlEnabled),

    .getChecksumOffloadCapabilities = DEMO_OUT(demoGetChecksumOffloadCapabilities),

    .getXGMACStatistics = DEMO_OUT(demoGetXGMACStatistics),
    .getLinkProperties = DEMO_OUT(demoGetLinkProperties),
    .getPortBandwidth = DEMO_OUT(demoGetPortBandwidth),
};

#undef DEMO_GET
#undef DEMO_SET
#undef DEMO_OUT

}  // namespace

const cnaPortBackEnd* demoPortBackEnd() { return &kDemoPortBackEnd; }
