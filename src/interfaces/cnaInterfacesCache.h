// The cached host-interface array.
#pragma once

#include "cnaCommon.h"
#include "netMIVOAPI.h"

// Refills the cached host-interface array from the interface list.
void refreshCachedInterfaces();

extern "C" {
CNA_STATUS cnaGetInterfacesV2(cnaInterface** interfaces, uint32_t* count, uint8_t refresh);
}
