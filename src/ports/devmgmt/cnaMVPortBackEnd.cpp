// The device-management back-end as the port front end sees it: the front
// end's operations over the mv functions of the Dravent units (device and
// identity, wznic.exe parameters, port-configuration region, WMI data).
#include "cnaDemoPorts.h"
#include "cnaMVPortConfig.h"
#include "cnaMVPorts.h"
#include "cnaMVWmi.h"
#include "cnaMVWznic.h"
#include "cnaPortBackEnd.h"

namespace {

// Operations on the port handle; the back-end has no live or reset byte.
#define MV_GET(fn) [](cnaPortRef p, auto* out, uint8_t) { return fn(p.handle, out); }
// The auto parameter lets one macro serve setters of different value types: the type comes from
// the table member the lambda is assigned to. The trailing byte has to be there to match the
// member's signature and is dropped. Operations whose mv function does take that byte, such as
// mvSetMTU, are therefore written out as lambdas below.
#define MV_SET(fn) [](cnaPortRef p, auto value, uint8_t) { return fn(p.handle, value); }
// For operations that take just the port and one pointer, with no trailing byte to drop. An
// operation with two outputs or a buffer size does not fit this shape and gets its own lambda.
#define MV_OUT(fn) [](cnaPortRef p, auto* out) { return fn(p.handle, out); }

// Designated initializers must follow the order in which cnaPortBackEnd declares its members, so a
// new entry goes at its declared place, not at the end. A member not named here takes its default.
// The lambdas capture nothing and the table is const, so it holds no state: what a call works on
// comes from the handle in the cnaPortRef.
const cnaPortBackEnd kMVPortBackEnd{
    .enumerateAdapters = mvEnumerateAdapters,
    .openByAdapter = mvOpenPortByAdapter,
    .openByPhysMAC = mvOpenPortByPhysMACAddr,
    .openByPortWWN = mvOpenPortByPortWWN,
    .checkDevice = [](cnaPortRef p) {
      // Only the status is passed on; the handle is dropped. The check is not purely a read: when
      // the device has moved, mvGetPortDeviceHandle may rebind the port's record to it before it
      // answers.
      uint32_t device = 0;
      return mvGetPortDeviceHandle(p.handle, &device);
    },
    .closePort = [](cnaPortRef p) { return mvClosePort(p.handle); },
    .getPortNo = MV_OUT(mvGetPortNo),
    .getCurrentAddress = MV_OUT(mvGetCurrentAddress),
    .getPhysicalMACAddress = MV_OUT(mvGetPhysicalMACAddress),
    .getPortAlias = [](cnaPortRef p, char* out, uint32_t size) { return mvGetPortAlias(p.handle, out, size); },
    .setPortAlias = [](cnaPortRef p, const char* alias) { return mvSetPortAlias(p.handle, alias); },
    .getIfName = [](cnaPortRef p, char* out, uint32_t size) { return mvGetIfName(p.handle, out, size); },
    .getPropertyIndices = [](cnaPortRef p, uint32_t* hba,
                             uint32_t* port) { return getPortPropertyIndices(p.handle, hba, port); },

    .getJumboFramesConfig = MV_GET(mvGetJumboFramesConfig),
    .setJumboFramesConfig = MV_SET(mvSetJumboFramesConfig),
    .setMTU = [](cnaPortRef p, uint32_t mtu, uint8_t reset) { return mvSetMTU(p.handle, mtu, reset); },
    .getLargeSendOffloadEnabled = MV_GET(mvGetLargeSendOffloadEnabled),
    .setLargeSendOffloadEnabled = MV_SET(mvSetLargeSendOffloadEnabled),
    .getGiantSendOffloadEnabled = [](cnaPortRef p, uint32_t* out,
                                     uint8_t live) { return mvGetGiantSendOffloadEnabledV2(p.handle, out, live); },
    .setGiantSendOffloadEnabled = MV_SET(mvSetGiantSendOffloadEnabled),
    .getHeaderDataSplitEnabled = [](cnaPortRef p, uint8_t* out,
                                    uint8_t live) { return mvGetHeaderDataSplitEnabledV2(p.handle, out, live); },
    .setHeaderDataSplitEnabled = MV_SET(mvSetHeaderDataSplitEnabled),
    .getChecksumOffloadConfig = [](cnaPortRef p, cnaChecksumOffloadConfig* out, cnaChecksumOffloadConfig* second,
                                   uint8_t) { return mvGetChecksumOffloadConfig(p.handle, out, second); },
    .setChecksumOffloadConfig = MV_SET(mvSetChecksumOffloadConfig),
    .getRSSModeEnabled = MV_GET(mvGetRSSModeEnabledV2),
    .setRSSModeEnabled = MV_SET(mvSetRSSModeEnabled),
    .getPortVLANID = MV_GET(mvGetPortVLANID),
    .setPortVLANID = MV_SET(mvSetPortVLANID),
    .getWOLConfig = MV_GET(mvGetWOLConfig),
    // The setter may complete the options: it works on a copy.
    .setWOLConfig = [](cnaPortRef p, const cnaWOLConfig* config, uint8_t) {
      // Tested before the copy below, which reads through the pointer.
      if (!config) return CNA_STATUS_INVALID_PARAMETER;
      cnaWOLConfig copy = *config;
      // Whatever the setter fills in stays in the copy and ends with this call; the caller's const
      // options are left as they were.
      return mvSetWOLConfig(p.handle, &copy);
    },
    .getConfigLocalAdminAddress = MV_GET(mvGetConfigLocalAdminAddress),
    .setConfigLocalAdminAddress = MV_SET(mvSetConfigLocalAdminAddress),
    .getFlowControl = [](cnaPortRef p, uint32_t* out,
                         uint32_t* second) { return mvGetFlowControl(p.handle, out, second); },
    .setFlowControl = MV_SET(mvSetFlowControl),
    .getPriorityFlowControl = [](cnaPortRef p, uint32_t* out,
                                 uint32_t* second) { return mvGetPriorityFlowControl(p.handle, out, second); },
    .setPriorityFlowControl = MV_SET(mvSetPriorityFlowControl),

    .getChecksumOffloadCapabilities = MV_OUT(mvGetChecksumOffloadCapabilities),

    .getNICStatistics = MV_OUT(mvGetNICStatistics),
    .getXGMACStatistics = MV_OUT(wmiGetXGMACStatistics),
    .getLinkProperties = MV_OUT(mvGetLinkProperties),
    .getPortBandwidth = MV_OUT(mvGetPortBandwidth),
    .getOperBandwidthConfig = MV_OUT(mvGetOperBandwidthConfig),
    .getFCoELinkage = [](cnaPortRef p, void** records,
                         uint32_t* count) { return mvGetFCoELinkage(p.handle, records, count); },
    .getCNAParamSupportInfo = [](cnaPortRef p, uint32_t words[4]) { return mvGetCNAParamSupportInfo(p.handle, words); },
};

#undef MV_GET
#undef MV_SET
#undef MV_OUT

}  // namespace

// The table has static storage, so the pointer stays valid while the program runs and the caller
// must not free it.
const cnaPortBackEnd* mvPortBackEnd() { return &kMVPortBackEnd; }
