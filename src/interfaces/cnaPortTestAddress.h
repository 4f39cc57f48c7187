// The source address of a port's ping test.
#pragma once

#include "cnaCommon.h"

#include <cstdint>

// The IPv4 address of the port's interface (cnaPortIPv4Lookup).
CNA_STATUS cnaPortIPv4Address(const char* who, uint32_t portHandle, cnaIPAddr* address);
