// Per-port exports that only the NIC-driver back-end serves today: VMQ,
// firmware mini-dump, SR-IOV, board temperature and a few capability
// queries, each through the port back-end table.
// Front-end code: these exports log under the port front end's unit.
#define CNA_LOG_UNIT "cnaPorts"
#include "cnaCommon.h"
#include "cnaLog.h"
#include "cnaRecords.h"
#include "cnaPortBackEnd.h"
#include "cnaPorts.h"
#include "cnaVkPorts.h"
#include "netMIVOAPIMain.h"

#include <cstring>
#include <utility>

namespace {

// The handle's port record; a failure is logged under the export's name.
CNA_STATUS resolvePort(const char* exportName, uint32_t handle, portData** pd) {
  CNA_STATUS st = cnaGetValidPortData(handle, pd);
  if (st != CNA_STATUS_SUCCESS)
    LOG_ERROR("%s() invalid port handle - error %d:%s", exportName, st, cnaGetStatusDescription(st));
  return st;
}

// The record's back-end operation; 29 when the back-end does not serve it.
template <class Fn, class... Args>
CNA_STATUS backEndCall(uint32_t handle, portData* pd, Fn cnaPortBackEnd::*member, Args&&... args) {
  const cnaPortBackEnd* be = cnaPortBackEndOf(pd->portBackEnd);
  if (!be || !(be->*member)) return CNA_STATUS_NOT_SUPPORTED;
  return (be->*member)(cnaPortRef{handle, pd}, std::forward<Args>(args)...);
}

// The exports without a status preset: a demo port answers 0 with nothing
// done, every other kind its back-end's operation (29 where it has none).
template <class Fn, class... Args>
CNA_STATUS dispatchNoPreset(const char* name, uint32_t handle, Fn cnaPortBackEnd::*member, Args&&... args) {
  if (!gLibraryLoaded) return CNA_STATUS_LIBRARY_NOT_LOADED;
  portData* pd = nullptr;
  if (CNA_STATUS st = resolvePort(name, handle, &pd)) return st;
  if (pd->portBackEnd == CNA_BACKEND_DEMO) return CNA_STATUS_SUCCESS;
  return backEndCall(handle, pd, member, std::forward<Args>(args)...);
}

// The SR-IOV and temperature exports: traced, then the back-end's operation
// (29 where it has none). prepare runs once the handle resolved.
template <class Prepare, class Fn, class... Args>
CNA_STATUS dispatchPreset(const char* name, uint32_t handle, Prepare&& prepare, Fn cnaPortBackEnd::*member,
                          Args&&... args) {
  portData* pd = nullptr;
  if (CNA_STATUS st = resolvePort(name, handle, &pd)) return st;
  prepare();
  LOG_TRACE("%s() %d", name, pd->portBackEnd);
  return backEndCall(handle, pd, member, std::forward<Args>(args)...);
}
template <class Fn, class... Args>
CNA_STATUS dispatchPreset(const char* name, uint32_t handle, Fn cnaPortBackEnd::*member, Args&&... args) {
  return dispatchPreset(name, handle, [] {}, member, std::forward<Args>(args)...);
}

using P = cnaPortBackEnd;

}  // namespace

CNA_EXPORT CNA_STATUS cnaGetVMQInfo(CNA_HANDLE port, void* buffer, uint64_t size) {
  if (!buffer || size == 0) return CNA_STATUS_INVALID_PARAMETER;
  return dispatchNoPreset("cnaGetVMQInfo", port, &P::getVMQInfo, buffer, size);
}

CNA_EXPORT CNA_STATUS cnaGetVMQStatus(CNA_HANDLE port, void* buffer, uint64_t size) {
  if (!buffer || size == 0) return CNA_STATUS_INVALID_PARAMETER;
  return dispatchNoPreset("cnaGetVMQStatus", port, &P::getVMQStatus, buffer, size);
}

CNA_EXPORT CNA_STATUS cnaGetFwMiniDumpState(CNA_HANDLE port, uint32_t* state) {
  if (!gLibraryLoaded) return CNA_STATUS_LIBRARY_NOT_LOADED;
  if (!state) return CNA_STATUS_INVALID_PARAMETER;
  return dispatchNoPreset("cnaGetFwMiniDumpState", port, &P::getFwMiniDumpState, state);
}

CNA_EXPORT CNA_STATUS cnaSetFwMiniDumpState(CNA_HANDLE port, uint32_t state) {
  return dispatchNoPreset("cnaSetFwMiniDumpState", port, &P::setFwMiniDumpState, state);
}

CNA_EXPORT CNA_STATUS cnaGetFwMiniDumpCaptureMask(CNA_HANDLE port, uint32_t* mask) {
  if (!gLibraryLoaded) return CNA_STATUS_LIBRARY_NOT_LOADED;
  if (!mask) return CNA_STATUS_INVALID_PARAMETER;
  return dispatchNoPreset("cnaGetFwMiniDumpCaptureMask", port, &P::getFwMiniDumpCaptureMask, mask);
}

CNA_EXPORT CNA_STATUS cnaSetFwMiniDumpCaptureMask(CNA_HANDLE port, uint32_t mask) {
  return dispatchNoPreset("cnaSetFwMiniDumpCaptureMask", port, &P::setFwMiniDumpCaptureMask, mask);
}

CNA_EXPORT CNA_STATUS cnaGetMiniDumpPhase2Caps(CNA_HANDLE port, cnaMiniDumpPhase2Caps* caps) {
  if (!caps) return CNA_STATUS_INVALID_PARAMETER;
  return dispatchNoPreset("cnaGetMiniDumpPhase2Caps", port, &P::getMiniDumpPhase2Caps, caps);
}

CNA_EXPORT CNA_STATUS cnaGetSriovPhase2Caps(CNA_HANDLE port, cnaSriovPhase2Caps* caps) {
  if (!caps) return CNA_STATUS_INVALID_PARAMETER;
  return dispatchNoPreset("cnaGetSriovPhase2Caps", port, &P::getSriovPhase2Caps, caps);
}

CNA_EXPORT CNA_STATUS cnaSRIOVGetVPortInfo(CNA_HANDLE port, cnaSRIOVVPortInfo* info, uint64_t value) {
  if (!gLibraryLoaded) return CNA_STATUS_LIBRARY_NOT_LOADED;
  if (!info) return CNA_STATUS_INVALID_PARAMETER;
  return dispatchPreset("cnaSRIOVGetVPortInfo", port, &P::sriovGetVPortInfo, info, value);
}

CNA_EXPORT CNA_STATUS cnaSRIOVSetVfBandwidth(CNA_HANDLE port, uint32_t function, uint32_t first, uint32_t second,
                                             uint64_t value) {
  if (!gLibraryLoaded) return CNA_STATUS_LIBRARY_NOT_LOADED;
  return dispatchPreset("cnaSRIOVSetVfBandwidth", port, &P::sriovSetVfBandwidth, function, first, second, value);
}

CNA_EXPORT CNA_STATUS cnaSRIOVSetVfAntiMacSpoofChk(CNA_HANDLE port, uint32_t function, uint32_t on, uint64_t value) {
  if (!gLibraryLoaded) return CNA_STATUS_LIBRARY_NOT_LOADED;
  return dispatchPreset("cnaSRIOVSetVfAntiMacSpoofChk", port, &P::sriovSetVfAntiMacSpoofChk, function, on, value);
}

CNA_EXPORT CNA_STATUS cnaSRIOVSetVfPortVlanId(CNA_HANDLE port, uint32_t function, uint32_t vlanId, uint64_t value) {
  if (!gLibraryLoaded) return CNA_STATUS_LIBRARY_NOT_LOADED;
  return dispatchPreset("cnaSRIOVSetVfPortVlanId", port, &P::sriovSetVfPortVlanId, function, vlanId, value);
}

CNA_EXPORT CNA_STATUS cnaSRIOVSetVfMacAddress(CNA_HANDLE port, uint32_t function, MACADDR mac, uint64_t value) {
  if (!gLibraryLoaded) return CNA_STATUS_LIBRARY_NOT_LOADED;
  return dispatchPreset("cnaSRIOVSetVfMacAddress", port, &P::sriovSetVfMacAddress, function, mac, value);
}

CNA_EXPORT CNA_STATUS cnaSRIOVCreateVfs(CNA_HANDLE port, uint32_t count, uint64_t value) {
  if (!gLibraryLoaded) return CNA_STATUS_LIBRARY_NOT_LOADED;
  return dispatchPreset("cnaSRIOVCreateVfs", port, &P::sriovCreateVfs, count, value);
}

CNA_EXPORT CNA_STATUS cnaSRIOVGetVfInfo(CNA_HANDLE port, uint32_t function, cnaSRIOVVfInfo* info, uint64_t value) {
  if (!gLibraryLoaded) return CNA_STATUS_LIBRARY_NOT_LOADED;
  if (!info) return CNA_STATUS_INVALID_PARAMETER;
  return dispatchPreset("cnaSRIOVGetVfInfo", port, &P::sriovGetVfInfo, function, info, value);
}

CNA_EXPORT CNA_STATUS cnaSRIOVGetPfInfo(CNA_HANDLE port, cnaSRIOVPfInfo* info, uint64_t value) {
  if (!gLibraryLoaded) return CNA_STATUS_LIBRARY_NOT_LOADED;
  if (!info) return CNA_STATUS_INVALID_PARAMETER;
  return dispatchPreset("cnaSRIOVGetPfInfo", port, &P::sriovGetPfInfo, info, value);
}

CNA_EXPORT CNA_STATUS cnaSetSRIOVStatus(CNA_HANDLE port, uint32_t* first, uint32_t* second, uint32_t* third,
                                        uint64_t value) {
  if (!gLibraryLoaded) return CNA_STATUS_LIBRARY_NOT_LOADED;
  return dispatchPreset("cnaSetSRIOVStatus", port, &P::setSRIOVStatus, first, second, third, value);
}

CNA_EXPORT CNA_STATUS cnaGetSRIOVStatus_v2(CNA_HANDLE port, uint32_t* first, uint32_t* second, uint32_t* third,
                                           uint64_t) {
  if (!gLibraryLoaded) return CNA_STATUS_LIBRARY_NOT_LOADED;
  return dispatchPreset("cnaGetSRIOVStatus_v2", port, &P::getSRIOVStatus, first, second, third);
}

CNA_EXPORT CNA_STATUS cnaGetBoardTemperature(CNA_HANDLE port, uint32_t* temperature, uint64_t value) {
  if (!gLibraryLoaded) return CNA_STATUS_LIBRARY_NOT_LOADED;
  if (!temperature) return CNA_STATUS_INVALID_PARAMETER;
  return dispatchPreset(
      "cnaGetBoardTemperature", port, [&] { *temperature = 0; }, &P::getBoardTemperature, temperature, value);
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
    const CNA_STATUS query = cnaGetSRIOVStatus_v2(port, &a, &b, &c, 0);
    if (query == CNA_STATUS_SUCCESS) {
      for (cnaSRIOVCaps* caps : {first, second}) {
        caps->capable[0] = caps->capable[1] = 1;
        caps->numVirtualFunctions = 64;
      }
    } else if (query == CNA_STATUS_NOT_SUPPORTED) {
      LOG_ERROR("cnaGetSRIOVCapabilities() cnaGetSRIOVStatus_v2() returns CNA_STATUS_NOT_SUPPORTED");
    } else {
      // A query that failed says nothing about the port: no capabilities shown.
      LOG_ERROR("cnaGetSRIOVCapabilities() cnaGetSRIOVStatus_v2() failed with error %u", query);
      st = query;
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
  return backEndCall(port, pd, &P::getMTUCaps, caps);
}
