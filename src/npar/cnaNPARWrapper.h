// Wrappers of the NIC-partitioning library.
#pragma once

#include <cstdint>

#include "wznpar.h"

#include "netMIVOAPI.h"

static_assert(sizeof(cnaNparMgmtFuncEntry) == sizeof(wzNparMgmtFuncName));

uint32_t cnaMapNparStatus(uint32_t wzStatus);

extern "C" uint32_t cnaNparGetMgmtFunc(cnaNparMgmtFuncEntry* names, uint32_t* port, uint32_t* count);
extern "C" uint32_t cnaNparGetBoardInfo(const char* name, uint32_t size, void* info);

// One PCI function's NPAR configuration (48 bytes): the function type (1 NIC,
// 2 FCoE, 3 iSCSI) at byte 8 and the physical port at byte 32.
struct cnaNparPCIFunctionConfig {
  uint8_t bytes[48];
};
static_assert(sizeof(cnaNparPCIFunctionConfig) == 48);
constexpr size_t kNparFunctionTypeAt = 8;
constexpr size_t kNparPhysicalPortAt = 32;
// The configuration of the eight PCI functions of the named device. Not
// built yet: answers 29 (kCnaNotBuiltYet) until the partitioning exports stand.
uint32_t cnaNparGetPCIFunctionConfig(const char* name, cnaNparPCIFunctionConfig config[8]);
