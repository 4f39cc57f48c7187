// The demo back-end (kind 1): ports and adapters described by the property
// file. Not built yet: its tables are empty, so every operation on a demo
// port answers 29, and the property-file functions below answer 29 too. The
// demo unit's code replaces them here and in cnaDemoPorts.cpp.
#pragma once

#include "cnaCommon.h"

#include <cstdint>

// The port's hba and port numbers in the property file.
CNA_STATUS getPortPropertyIndices(uint32_t portHandle, uint32_t* hba, uint32_t* port);
// The port alias kept in the property file.
CNA_STATUS getPortAliasProperty(uint32_t hba, uint32_t port, char* out, uint64_t size);
CNA_STATUS setPortAliasProperty(uint32_t portHandle, const char* alias);
