// IP properties, resources and drivers of one host interface.
#pragma once

#include "netMIVOAPI.h"
#include "plat/iphlp.h"

// 0 with the record (kind 1 IPv4, 2 IPv6 with its scope ID); 9 for another family.
CNA_STATUS sockaddrToIPAddr(cnaIPAddr* out, const plat::SocketAddress& address);
// The network-class road of cnaGetIfDriver: 7 when the device is not the maker's.
CNA_STATUS getIfDriverFromRegistry(const char* guid, cnaIfDriverInfo* out);
