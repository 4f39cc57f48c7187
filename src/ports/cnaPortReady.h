// The wait for a port to come back after a driver change: polls the NDIS
// media-connect and hardware-status objects of the port's interface.
#pragma once

#include "cnaCommon.h"

#include <cstdint>

// Up to 100 tries 100 ms apart; answers 0 whether or not the port came back.
CNA_STATUS waitForPortReadyWithWmiIFInstance(const char* instanceName);
