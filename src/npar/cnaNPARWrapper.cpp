// Every call into the NIC-partitioning library runs under the cross-process
// access mutex, so NPAR changes, cache refreshes and flash updates of all
// processes are serialised.
#include "cnaNPARWrapper.h"

#include "cnaCommon.h"
#include "wzLock.h"

#define CNA_LOG_UNIT "cnaNPARWrapper"
#include "cnaLog.h"

CNA_STATUS cnaMapNparStatus(uint32_t status) {
  switch (status) {
    case 0:
      return 0;
    case 1:
    case 206:
    case 207:
      return 1;
    case 2:
    case 3:
    case 4:
    case 26:
    case 27:
    case 31:
      return status;
    case 29:
    case 202:
      return 29;
    case 203:
      return 44;
    case 205:
      return 9;
    case 208:
      return 45;
    default:
      return 14;
  }
}

CNA_EXPORT CNA_STATUS cnaNparGetMgmtFunc(cnaNparMgmtFuncEntry* names, uint32_t* port, uint32_t* count) {
  wzAccessMutexGuard access;
  uint32_t status = wz_npar_get_mgmt_func(reinterpret_cast<wzNparMgmtFuncName*>(names), port, count);
  if (status == 0) {
    LOG_TRACE("cnaNparGetMgmtFunc: returned port=%d count=%u", static_cast<int>(*port), *count);
    for (uint32_t i = 0; i < *count && i < 256; ++i) {
      char name[sizeof names[i].name + 1] = {};
      __builtin_memcpy(name, names[i].name, sizeof names[i].name);
      LOG_TRACE("cnaNparGetMgmtFunc: found %s", name);
    }
  } else {
    LOG_ERROR("cnaNparGetMgmtFunc: wz_npar_get_mgmt_func() failed with WZ_STATUS: %u", status);
  }
  return cnaMapNparStatus(status);
}

CNA_EXPORT CNA_STATUS cnaNparGetBoardInfo(const char* name, uint32_t size, void* info) {
  wzAccessMutexGuard access;
  uint32_t status = wz_npar_get_board_info(name, size, info);
  if (status != 0)
    LOG_ERROR("cnaNparGetBoardInfo: wz_npar_get_board_info( %s ) failed with WZ_STATUS: %u", name ? name : "", status);
  return cnaMapNparStatus(status);
}

uint32_t cnaNparGetPCIFunctionConfig(const char*, cnaNparPCIFunctionConfig[8]) { return kCnaNotBuiltYet; }
