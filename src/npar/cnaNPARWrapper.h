// Wrappers of the NIC-partitioning library.
#pragma once

#include <cstdint>

#include "wznpar.h"

#include "netMIVOAPI.h"

static_assert(sizeof(cnaNparMgmtFuncEntry) == sizeof(wzNparMgmtFuncName));

uint32_t cnaMapNparStatus(uint32_t wzStatus);

extern "C" uint32_t cnaNparGetMgmtFunc(cnaNparMgmtFuncEntry* names, uint32_t* port, uint32_t* count);
extern "C" uint32_t cnaNparGetBoardInfo(const char* name, uint32_t size, void* info);
