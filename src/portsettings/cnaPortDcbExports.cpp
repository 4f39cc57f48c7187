// The DCB exports of a port: the bandwidth, FC class of service and DCBX
// settings that Dravent ports keep in flash, the operational DCBX state, and
// the DCBX parameters that NIC-driver ports read from their driver.
#define CNA_LOG_UNIT "cnaPorts"
#include "cnaHandles.h"
#include "cnaLog.h"
#include "cnaPortBackEnd.h"
#include "cnaPorts.h"
#include "cnaRecords.h"
#include "netMIVOAPI.h"
#include "netMIVOAPIMain.h"

#include <cstring>

namespace {

// 11, then 10 for a handle that names no port; the record otherwise.
CNA_STATUS parsed(uint32_t port, portData** pd) {
  // Exports without a pointer argument rely on this test. Those with one test the flag themselves
  // first, so that a call before loading answers "not loaded" even when its pointer is null too.
  if (!gLibraryLoaded) return CNA_STATUS_LIBRARY_NOT_LOADED;
  // Whatever status the parser gives for a bad handle is folded into CNA_STATUS_INVALID_HANDLE, so
  // the exports built on this helper have one failure code for handles.
  return cnaParsePortHandle(port, pd) == CNA_STATUS_SUCCESS ? CNA_STATUS_SUCCESS : CNA_STATUS_INVALID_HANDLE;
}

// The kind's member, 29 where the kind does not serve it.
template <typename Fn, typename... Args>
CNA_STATUS dispatch(uint32_t port, portData* pd, Fn cnaPortBackEnd::*member, Args... args) {
  return cnaCallPortBackEnd(cnaPortBackEndOf(pd->portBackEnd), member, cnaPortRef{port, pd}, args...);
}

}  // namespace

// The value checks come before the handle is parsed, so a percentage of 101 on a bad handle
// answers CNA_STATUS_OUT_OF_RANGE, not an invalid handle. 100 itself passes.
CNA_EXPORT CNA_STATUS cnaSetBandwidthConfig(CNA_HANDLE port, const cnaBandwidthConfig* config) {
  if (!gLibraryLoaded) return CNA_STATUS_LIBRARY_NOT_LOADED;
  if (!config) return CNA_STATUS_INVALID_PARAMETER;
  if (config->FCoEBandwidthPercent > 100) {
    LOG_ERROR("FCoEBandwidthPercent (%d) is out of range (0..100)", config->FCoEBandwidthPercent);
    return CNA_STATUS_OUT_OF_RANGE;
  }
  if (config->FCoEPriority > 7) {
    LOG_ERROR("FCoEPriority (%d) is out of range (0..7)", config->FCoEPriority);
    return CNA_STATUS_OUT_OF_RANGE;
  }
  portData* pd = nullptr;
  if (CNA_STATUS st = parsed(port, &pd)) return st;
  // The back-end gets a pointer to this local copy, so nothing it does to the record reaches the
  // caller's memory. The copy lives only until the call returns.
  const cnaBandwidthConfig copy = *config;
  return dispatch(port, pd, &cnaPortBackEnd::setBandwidthConfig, &copy);
}

CNA_EXPORT CNA_STATUS cnaGetBandwidthConfig(CNA_HANDLE port, cnaBandwidthConfig* config) {
  if (!gLibraryLoaded) return CNA_STATUS_LIBRARY_NOT_LOADED;
  if (!config) return CNA_STATUS_INVALID_PARAMETER;
  // Cleared before the handle is parsed: a bad handle leaves the caller with a zeroed record, not
  // with old contents.
  std::memset(config, 0, sizeof *config);
  portData* pd = nullptr;
  if (CNA_STATUS st = parsed(port, &pd)) return st;
  return dispatch(port, pd, &cnaPortBackEnd::getBandwidthConfig, config);
}

CNA_EXPORT CNA_STATUS cnaSetFCTrafficCOS(CNA_HANDLE port, uint8_t priority) {
  portData* pd = nullptr;
  if (CNA_STATUS st = parsed(port, &pd)) return st;
  return dispatch(port, pd, &cnaPortBackEnd::setFCTrafficCOS, priority);
}

CNA_EXPORT CNA_STATUS cnaGetFCTrafficCOS(CNA_HANDLE port, uint8_t* priority) {
  if (!gLibraryLoaded) return CNA_STATUS_LIBRARY_NOT_LOADED;
  if (!priority) return CNA_STATUS_INVALID_PARAMETER;
  portData* pd = nullptr;
  // A bad handle returns here before the byte is cleared, so the caller's value survives.
  // cnaGetDCBXEnabled does it the other way round and has already written 0 by then.
  if (CNA_STATUS st = parsed(port, &pd)) return st;
  *priority = 0;
  return dispatch(port, pd, &cnaPortBackEnd::getFCTrafficCOS, priority);
}

CNA_EXPORT CNA_STATUS cnaSetDCBXEnabled(CNA_HANDLE port, uint8_t enable) {
  portData* pd = nullptr;
  if (CNA_STATUS st = parsed(port, &pd)) return st;
  return dispatch(port, pd, &cnaPortBackEnd::setDCBXEnabled, enable);
}

CNA_EXPORT CNA_STATUS cnaGetDCBXEnabled(CNA_HANDLE port, uint8_t* enabled) {
  if (!gLibraryLoaded) return CNA_STATUS_LIBRARY_NOT_LOADED;
  if (!enabled) return CNA_STATUS_INVALID_PARAMETER;
  *enabled = 0;
  portData* pd = nullptr;
  if (CNA_STATUS st = parsed(port, &pd)) return st;
  return dispatch(port, pd, &cnaPortBackEnd::getDCBXEnabled, enabled);
}

CNA_EXPORT CNA_STATUS cnaGetOperDCBXEnabled(CNA_HANDLE port, uint8_t* enabled) {
  if (!gLibraryLoaded) return CNA_STATUS_LIBRARY_NOT_LOADED;
  if (!enabled) return CNA_STATUS_INVALID_PARAMETER;
  portData* pd = nullptr;
  // Unlike the other exports here, this one validates the port with cnaGetValidPortData and hands
  // that function's own status back, so callers can see codes other than
  // CNA_STATUS_INVALID_HANDLE.
  if (CNA_STATUS st = cnaGetValidPortData(port, &pd)) {
    LOG_ERROR("cnaGetOperDCBXEnabled() invalid port handle - error %d:%s", st, cnaGetStatusDescription(st));
    return st;
  }
  *enabled = 0;
  return dispatch(port, pd, &cnaPortBackEnd::getOperDCBXEnabled, enabled);
}

CNA_EXPORT CNA_STATUS cnaGetDCBXTLVParams(CNA_HANDLE port, cnaDCBXTLVParams* params) {
  if (!gLibraryLoaded) return CNA_STATUS_LIBRARY_NOT_LOADED;
  if (!params) return CNA_STATUS_INVALID_PARAMETER;
  portData* pd = nullptr;
  if (CNA_STATUS st = parsed(port, &pd)) return st;
  // The record is not cleared on this path, so its contents mean something only after a successful
  // status.
  return dispatch(port, pd, &cnaPortBackEnd::getDCBXTLVParams, params);
}
