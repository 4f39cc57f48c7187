// Every call into the NIC-partitioning library runs under the cross-process
// access mutex, so NPAR changes, cache refreshes and flash updates of all
// processes are serialised.
#include "cnaNPARWrapper.h"

#include "cnaCommon.h"
#include "cnaConversions.h"
#include "wzLock.h"

#define CNA_LOG_UNIT "cnaNPARWrapper"
#include "cnaLog.h"

CNA_EXPORT CNA_STATUS cnaNparGetMgmtFunc(cnaNparMgmtFuncEntry* names, uint32_t* port, uint32_t* count) {
  void* access = getNetMIVOAccessMutex();
  bool locked = cnaLockNetMIVOAccessMutex(access, 0xFFFFFFFFu) == 0;
  uint32_t status = wz_npar_get_mgmt_func(names, port, count);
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
  if (locked) cnaUnlockNetMIVOAccessMutex(access);
  return cnaMapNparStatus(status);
}
