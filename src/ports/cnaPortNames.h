// The per-port instance names (the live lookups when the cache has none).
#pragma once

#include "cnaCommon.h"

#include <cstdint>

CNA_STATUS getPortWZVTInstanceName(uint32_t portHandle, char* out, int32_t size);
CNA_STATUS getPortWmiNdisInstanceName2(uint32_t portHandle, char* out, uint32_t size, uint8_t refresh);
CNA_STATUS getPortWZNICInstanceName2(uint32_t portHandle, char* out, uint32_t size, uint8_t refresh);
CNA_STATUS getPortWZNICInstanceName(uint32_t portHandle, char* out, uint32_t size);
