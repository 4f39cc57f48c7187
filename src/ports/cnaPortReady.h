// The waits for a port to come back after a driver change: they poll the
// NDIS media-connect and hardware-status objects of the port's interface.
#pragma once

#include "cnaCommon.h"

#include <cstdint>

// Up to 100 tries 100 ms apart: 0 when both objects are active, 44 when they
// did not come back in time.
CNA_STATUS waitForPortReadyWithWmiIFInstance(const char* instanceName);
// The port's NDIS instance name (up to 100 tries), then the wait on it.
CNA_STATUS waitForPortReadyWithPortHandle(uint32_t portHandle);
