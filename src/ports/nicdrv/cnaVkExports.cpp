// Per-port exports that only the NIC-driver back-end serves: VMQ, firmware
// mini-dump, SR-IOV, board temperature and a few capability queries.
// Front-end code: these exports log under the port front end's unit.
#define CNA_LOG_UNIT "cnaPorts"
#include "cnaCommon.h"
#include "cnaLog.h"
#include "cnaRecords.h"
#include "cnaPortBackEnd.h"
#include "cnaVkPorts.h"
#include "netMIVOAPIMain.h"

#include <cstring>

namespace {

// The handle's port record; a failure is logged under the export's name.
CNA_STATUS resolvePort(const char* exportName, uint32_t handle, portData** pd) {
  CNA_STATUS st = vkValidPortData(handle, pd);
  if (st != CNA_STATUS_SUCCESS)
    LOG_ERROR("%s() invalid port handle - error %d:%s", exportName, st, cnaGetStatusDescription(st));
  return st;
}

// The record's back-end operation; 29 when the back-end does not serve it.
template <class Fn, class... Args>
CNA_STATUS backEndCall(const portData* pd, Fn cnaPortBackEnd::*member, Args&&... args) {
  const cnaPortBackEnd* be = cnaPortBackEndOf(pd->portBackEnd);
  if (!be || !(be->*member)) return CNA_STATUS_NOT_SUPPORTED;
  return (be->*member)(args...);
}

// The exports without a status preset: device-management ports 29, NIC-driver
// ports the operation, any other kind 0 with nothing done.
template <class Op>
CNA_STATUS dispatchNoPreset(const char* name, uint32_t handle, Op&& op) {
  if (!gLibraryLoaded) return CNA_STATUS_LIBRARY_NOT_LOADED;
  portData* pd = nullptr;
  if (CNA_STATUS st = resolvePort(name, handle, &pd)) return st;
  switch (pd->portBackEnd) {
    case CNA_BACKEND_MVLIB: return CNA_STATUS_NOT_SUPPORTED;
    case CNA_BACKEND_NICDRV: return op(pd);
    default: return CNA_STATUS_SUCCESS;
  }
}

// The SR-IOV and temperature exports: traced, preset 29, served for
// NIC-driver ports only. prepare runs once the handle resolved.
template <class Op, class Prepare>
CNA_STATUS dispatchPreset(const char* name, uint32_t handle, Op&& op, Prepare&& prepare) {
  portData* pd = nullptr;
  if (CNA_STATUS st = resolvePort(name, handle, &pd)) return st;
  prepare();
  LOG_TRACE("%s() %d", name, pd->portBackEnd);
  CNA_STATUS st = CNA_STATUS_NOT_SUPPORTED;
  if (pd->portBackEnd == CNA_BACKEND_NICDRV) st = op();
  return st;
}
template <class Op>
CNA_STATUS dispatchPreset(const char* name, uint32_t handle, Op&& op) {
  return dispatchPreset(name, handle, op, [] {});
}

}  // namespace

CNA_EXPORT CNA_STATUS cnaGetVMQInfo(CNA_HANDLE port, void* buffer, uint64_t size) {
  return dispatchNoPreset("cnaGetVMQInfo", port, [&](portData*) { return vkGetVMQInfo(port, buffer, size); });
}

CNA_EXPORT CNA_STATUS cnaGetVMQStatus(CNA_HANDLE port, void* buffer, uint64_t size) {
  return dispatchNoPreset("cnaGetVMQStatus", port, [&](portData*) { return vkGetVMQStatus(port, buffer, size); });
}

CNA_EXPORT CNA_STATUS cnaGetFwMiniDumpState(CNA_HANDLE port, uint32_t* state) {
  if (!gLibraryLoaded) return CNA_STATUS_LIBRARY_NOT_LOADED;
  if (!state) return CNA_STATUS_INVALID_PARAMETER;
  return dispatchNoPreset("cnaGetFwMiniDumpState", port,
                          [&](portData*) { return vkGetFwMiniDumpState(port, state); });
}

CNA_EXPORT CNA_STATUS cnaSetFwMiniDumpState(CNA_HANDLE port, uint32_t state) {
  return dispatchNoPreset("cnaSetFwMiniDumpState", port,
                          [&](portData*) { return vkSetFwMiniDumpState(port, state); });
}

CNA_EXPORT CNA_STATUS cnaGetFwMiniDumpCaptureMask(CNA_HANDLE port, uint32_t* mask) {
  if (!gLibraryLoaded) return CNA_STATUS_LIBRARY_NOT_LOADED;
  if (!mask) return CNA_STATUS_INVALID_PARAMETER;
  return dispatchNoPreset("cnaGetFwMiniDumpCaptureMask", port,
                          [&](portData*) { return vkGetFwMiniDumpCaptureMask(port, mask); });
}

CNA_EXPORT CNA_STATUS cnaSetFwMiniDumpCaptureMask(CNA_HANDLE port, uint32_t mask) {
  return dispatchNoPreset("cnaSetFwMiniDumpCaptureMask", port,
                          [&](portData*) { return vkSetFwMiniDumpCaptureMask(port, mask); });
}

CNA_EXPORT CNA_STATUS cnaGetMiniDumpPhase2Caps(CNA_HANDLE port, cnaMiniDumpPhase2Caps* caps) {
  return dispatchNoPreset("cnaGetMiniDumpPhase2Caps", port,
                          [&](portData* pd) { return vkGetMiniDumpPhase2Caps(pd, caps); });
}

CNA_EXPORT CNA_STATUS cnaGetSriovPhase2Caps(CNA_HANDLE port, cnaSriovPhase2Caps* caps) {
  return dispatchNoPreset("cnaGetSriovPhase2Caps", port, [&](portData* pd) { return vkGetSriovPhase2Caps(pd, caps); });
}

CNA_EXPORT CNA_STATUS cnaSRIOVGetVPortInfo(CNA_HANDLE port, cnaSRIOVVPortInfo* info, uint64_t value) {
  if (!gLibraryLoaded) return CNA_STATUS_LIBRARY_NOT_LOADED;
  if (!info) return CNA_STATUS_INVALID_PARAMETER;
  return dispatchPreset("cnaSRIOVGetVPortInfo", port, [&] { return vkSRIOVGetVPortInfo(port, info, value); });
}

CNA_EXPORT CNA_STATUS cnaSRIOVSetVfBandwidth(CNA_HANDLE port, uint32_t function, uint32_t first, uint32_t second,
                                             uint64_t value) {
  if (!gLibraryLoaded) return CNA_STATUS_LIBRARY_NOT_LOADED;
  return dispatchPreset("cnaSRIOVSetVfBandwidth", port,
                        [&] { return vkSRIOVSetVfBandwidth(port, function, first, second, value); });
}

CNA_EXPORT CNA_STATUS cnaSRIOVSetVfAntiMacSpoofChk(CNA_HANDLE port, uint32_t function, uint32_t on, uint64_t value) {
  if (!gLibraryLoaded) return CNA_STATUS_LIBRARY_NOT_LOADED;
  return dispatchPreset("cnaSRIOVSetVfAntiMacSpoofChk", port,
                        [&] { return vkSRIOVSetVfAntiMacSpoofChk(port, function, on, value); });
}

CNA_EXPORT CNA_STATUS cnaSRIOVSetVfPortVlanId(CNA_HANDLE port, uint32_t function, uint32_t vlanId, uint64_t value) {
  if (!gLibraryLoaded) return CNA_STATUS_LIBRARY_NOT_LOADED;
  return dispatchPreset("cnaSRIOVSetVfPortVlanId", port,
                        [&] { return vkSRIOVSetVfPortVlanId(port, function, vlanId, value); });
}

CNA_EXPORT CNA_STATUS cnaSRIOVSetVfMacAddress(CNA_HANDLE port, uint32_t function, MACADDR mac, uint64_t value) {
  if (!gLibraryLoaded) return CNA_STATUS_LIBRARY_NOT_LOADED;
  return dispatchPreset("cnaSRIOVSetVfMacAddress", port,
                        [&] { return vkSRIOVSetVfMacAddress(port, function, mac, value); });
}

CNA_EXPORT CNA_STATUS cnaSRIOVCreateVfs(CNA_HANDLE port, uint32_t count, uint64_t value) {
  if (!gLibraryLoaded) return CNA_STATUS_LIBRARY_NOT_LOADED;
  return dispatchPreset("cnaSRIOVCreateVfs", port, [&] { return vkSRIOVCreateVfs(port, count, value); });
}

CNA_EXPORT CNA_STATUS cnaSRIOVGetVfInfo(CNA_HANDLE port, uint32_t function, cnaSRIOVVfInfo* info, uint64_t value) {
  if (!gLibraryLoaded) return CNA_STATUS_LIBRARY_NOT_LOADED;
  if (!info) return CNA_STATUS_INVALID_PARAMETER;
  return dispatchPreset("cnaSRIOVGetVfInfo", port, [&] { return vkSRIOVGetVfInfo(port, function, info, value); });
}

CNA_EXPORT CNA_STATUS cnaSRIOVGetPfInfo(CNA_HANDLE port, cnaSRIOVPfInfo* info, uint64_t value) {
  if (!gLibraryLoaded) return CNA_STATUS_LIBRARY_NOT_LOADED;
  if (!info) return CNA_STATUS_INVALID_PARAMETER;
  return dispatchPreset("cnaSRIOVGetPfInfo", port, [&] { return vkSRIOVGetPfInfo(port, info, value); });
}

CNA_EXPORT CNA_STATUS cnaSetSRIOVStatus(CNA_HANDLE port, uint32_t* first, uint32_t* second, uint32_t* third,
                                        uint64_t value) {
  if (!gLibraryLoaded) return CNA_STATUS_LIBRARY_NOT_LOADED;
  return dispatchPreset("cnaSetSRIOVStatus", port,
                        [&] { return vkChangeSRIOVStatus(port, first, second, third, value); });
}

CNA_EXPORT CNA_STATUS cnaGetSRIOVStatus_v2(CNA_HANDLE port, uint32_t* first, uint32_t* second, uint32_t* third,
                                           uint64_t) {
  if (!gLibraryLoaded) return CNA_STATUS_LIBRARY_NOT_LOADED;
  return dispatchPreset("cnaGetSRIOVStatus_v2", port, [&] { return vkGetSRIOVStatus(port, first, second, third); });
}

CNA_EXPORT CNA_STATUS cnaGetBoardTemperature(CNA_HANDLE port, uint32_t* temperature, uint64_t value) {
  if (!gLibraryLoaded) return CNA_STATUS_LIBRARY_NOT_LOADED;
  if (!temperature) return CNA_STATUS_INVALID_PARAMETER;
  return dispatchPreset(
      "cnaGetBoardTemperature", port, [&] { return vkGetBoardTemperature(port, temperature, value); },
      [&] { *temperature = 0; });
}

CNA_EXPORT CNA_STATUS cnaGetSRIOVCapabilities(CNA_HANDLE port, cnaSRIOVCaps* first, cnaSRIOVCaps* second) {
  if (!gLibraryLoaded) return CNA_STATUS_LIBRARY_NOT_LOADED;
  if (!first || !second) return CNA_STATUS_INVALID_PARAMETER;
  portData* pd = nullptr;
  CNA_STATUS st = resolvePort("cnaGetSRIOVCapabilities", port, &pd);
  if (st != CNA_STATUS_SUCCESS) return st;
  std::memset(first, 0, sizeof *first);
  std::memset(second, 0, sizeof *second);
  if (pd->portBackEnd == CNA_BACKEND_NICDRV) {
    uint32_t a = 0, b = 0, c = 0;
    if (cnaGetSRIOVStatus_v2(port, &a, &b, &c, 0) != CNA_STATUS_NOT_SUPPORTED) {
      for (cnaSRIOVCaps* caps : {first, second}) {
        caps->capable[0] = caps->capable[1] = 1;
        caps->numVirtualFunctions = 64;
      }
    } else {
      LOG_ERROR("cnaGetSRIOVCapabilities() cnaGetSRIOVStatus_v2() returns CNA_STATUS_NOT_SUPPORTED");
    }
  }
  return st;
}

CNA_EXPORT CNA_STATUS cnaGetDMIDiagTestCaps(CNA_HANDLE port, cnaDMIDiagTestCaps* caps) {
  if (!gLibraryLoaded) return CNA_STATUS_LIBRARY_NOT_LOADED;
  if (!caps) return CNA_STATUS_INVALID_PARAMETER;
  portData* pd = nullptr;
  if (CNA_STATUS st = resolvePort("cnaGetDMIDiagTestCaps", port, &pd)) return st;
  std::memset(caps, 0, sizeof *caps);
  if (pd->portBackEnd == CNA_BACKEND_MVLIB) caps->transceiverData = 1;
  return CNA_STATUS_SUCCESS;
}

CNA_EXPORT CNA_STATUS cnaGetMTUCaps(CNA_HANDLE port, cnaCapsRecord* caps) {
  if (!gLibraryLoaded) return CNA_STATUS_LIBRARY_NOT_LOADED;
  if (!caps) return CNA_STATUS_INVALID_PARAMETER;
  portData* pd = nullptr;
  if (CNA_STATUS st = resolvePort("cnaGetMTUCaps", port, &pd)) return st;
  std::memset(caps, 0, sizeof *caps);
  if (pd->portBackEnd == CNA_BACKEND_DEMO) return CNA_STATUS_SUCCESS;
  return backEndCall(pd, &cnaPortBackEnd::getMTUCaps, cnaPortRef{port, pd}, caps);
}
