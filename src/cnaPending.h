// Functions of other units that the host-interface code calls. Until a unit
// is built, src/cnaPending.cpp gives a weak stand-in of each of its functions
// here (a unit's own definition replaces it at link time); an entry goes once
// its unit has its own header.
#pragma once

#include "netMIVOAPI.h"

#include <cstddef>
#include <cstdint>

// Cache of CNA ports.
struct CacheCNAPort;
CacheCNAPort* FindCacheCNAPortByMacAddr(const uint8_t* mac);
uint32_t cacheCNAPortNumber(const CacheCNAPort* port);
extern "C" CNA_STATUS cnaGetInterfacesV2(cnaInterface** interfaces, uint32_t* count, uint8_t refresh);

// Port front end.
#include "cnaPorts.h"

// NIC-driver back-end.
#include "cnaVkPorts.h"
