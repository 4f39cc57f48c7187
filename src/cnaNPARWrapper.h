// Wrappers of the NIC-partitioning library.
#pragma once

#include <cstdint>

#include "wznpar.h"

using cnaNparMgmtFuncEntry = wzNparMgmtFuncName;

extern "C" uint32_t cnaNparGetMgmtFunc(cnaNparMgmtFuncEntry* names, uint32_t* port, uint32_t* count);
