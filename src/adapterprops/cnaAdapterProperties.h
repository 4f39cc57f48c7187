// Adapter properties, ports and VPD: internal entry points.
#pragma once

#include "cnaCommon.h"

#include <cstdint>

// 0 when a port of the adapter has this MAC (current, permanent or FCoE), else 5.
CNA_STATUS isMacAddrOnAdapter(uint32_t adapterHandle, MACADDR mac);

// The driver texts of one port from WMI: the vendor description of the NDIS
// instance and the MPI firmware version of the adapter-driver instance.
// 0, or the connection's status (nothing written then).
CNA_STATUS readPortDriverWmiTexts(const char* ndisInstanceName, const char* npivInstanceName,
                                  adapterProperties* properties);
