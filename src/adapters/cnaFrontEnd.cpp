// The front end's operations as the back-ends reach them.
#include "cnaFrontEnd.h"

namespace {
// Replaced whole by cnaSetFrontEndCalls, so a member left null in the table passed in is null here
// too, whatever it held before. Each forwarder tests only its own member and returns the installed
// function's answer unchanged.
cnaFrontEndCalls gCalls{};
}  // namespace

void cnaSetFrontEndCalls(const cnaFrontEndCalls& calls) { gCalls = calls; }

CNA_STATUS cnaFrontEndGetAdapterProperties(CNA_HANDLE adapter, adapterProperties* properties) {
  return gCalls.getAdapterProperties ? gCalls.getAdapterProperties(adapter, properties) : CNA_STATUS_NOT_SUPPORTED;
}

CNA_STATUS cnaFrontEndGetPortVLANID(CNA_HANDLE port, uint32_t* vlanId, uint8_t live) {
  return gCalls.getPortVLANID ? gCalls.getPortVLANID(port, vlanId, live) : CNA_STATUS_NOT_SUPPORTED;
}

uint8_t cnaFrontEndIsR4VPort(CNA_HANDLE port) { return gCalls.isR4VPort ? gCalls.isR4VPort(port) : 0; }
