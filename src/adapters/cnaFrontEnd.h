// The public operations of the layers above that a back-end asks for while it
// serves an operation of its own (an open needs the adapter's port count, a
// capability word the port's VLAN setting). The life cycle installs them at
// attach; a back-end calls them here, never upward by name. Unset: 29.
#pragma once

#include "cnaCommon.h"
#include "netMIVOAPI.h"

#include <cstdint>

struct cnaFrontEndCalls {
  CNA_STATUS (*getAdapterProperties)(CNA_HANDLE adapter, adapterProperties* properties) = nullptr;
  CNA_STATUS (*getPortVLANID)(CNA_HANDLE port, uint32_t* vlanId, uint8_t live) = nullptr;
  uint8_t (*isR4VPort)(CNA_HANDLE port) = nullptr;
};

// Written once at attach, read afterwards.
void cnaSetFrontEndCalls(const cnaFrontEndCalls& calls);

CNA_STATUS cnaFrontEndGetAdapterProperties(CNA_HANDLE adapter, adapterProperties* properties);
CNA_STATUS cnaFrontEndGetPortVLANID(CNA_HANDLE port, uint32_t* vlanId, uint8_t live);
// 0 when unset.
uint8_t cnaFrontEndIsR4VPort(CNA_HANDLE port);
