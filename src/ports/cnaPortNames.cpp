// The per-port instance names of the NIC utility, the teaming tool and WMI:
// the cached ones in cache-data mode, else looked up live by the port's MACs.
#include "cnaPortNames.h"

#include "cnaCommon.h"
#include "cnaHandles.h"
#include "cnaMVCache.h"
#include "cnaPorts.h"
#include "cnaUtil.h"
#include "cnaWMI.h"
#include "cnaWZNic.h"
#include "cnaWzvtTool.h"

#define CNA_LOG_UNIT "cnaMVCache"
#include "cnaLog.h"

#include <cstdlib>
#include <cstring>

CNA_STATUS getPortWZVTInstanceName(uint32_t portHandle, char* out, int32_t size) {
  if (!out) return CNA_STATUS_INVALID_PARAMETER;
  if (size < 6) return CNA_STATUS_OUT_OF_RANGE;
  portData* pd = nullptr;
  if (cnaParsePortHandle(portHandle, &pd) != CNA_STATUS_SUCCESS) return CNA_STATUS_INVALID_HANDLE;
  uint8_t phys[8] = {};
  MACADDR cur{};
  if (CNA_STATUS st = cnaGetPhysicalMACAddress(portHandle, phys)) return st;
  if (CNA_STATUS st = cnaGetPortCurrentAddr(portHandle, &cur, 1)) return st;
  wzvtAdapterEntry* adapters = nullptr;
  uint32_t count = 0;
  if (CNA_STATUS st = wzvtGetAllAdapters(&adapters, &count)) return st;
  CNA_STATUS result = CNA_STATUS_NOT_FOUND;
  for (uint32_t i = 0; i < count && result; ++i)
    if (std::memcmp(adapters[i].mac, phys, 6) == 0 || std::memcmp(adapters[i].mac, cur.addr, 6) == 0) {
      safeStrCopy(out, adapters[i].name, static_cast<size_t>(size));
      result = CNA_STATUS_SUCCESS;
    }
  std::free(adapters);
  return result;
}

CNA_STATUS getPortWmiNdisInstanceName2(uint32_t portHandle, char* out, uint32_t size, uint8_t refresh) {
  if (!refresh && cacheDataMode && out && size) {
    CacheRecordsGuard records;  // the record is copied before a refresh frees it
    const CacheCNAPort* p = FindCacheCNAPortByCNAPortHandle(portHandle);
    if (p && p->ndisInstanceName[0]) {
      std::memset(out, 0, size);
      safeStrCopy(out, p->ndisInstanceName, size);
      return CNA_STATUS_SUCCESS;
    }
  }
  return getPortWmiNdisInstanceName(portHandle, out, size);
}

CNA_STATUS getPortWZNICInstanceName2(uint32_t portHandle, char* out, uint32_t size, uint8_t refresh) {
  if (!out) return CNA_STATUS_INVALID_PARAMETER;
  if (size < 6) return CNA_STATUS_OUT_OF_RANGE;
  {
    CacheRecordsGuard records;  // the record is copied before a refresh frees it
    CacheCNAPort* record = FindCacheCNAPortByCNAPortHandle(portHandle);
    if (!refresh && cacheDataMode && record && record->wznicInstanceName[0]) {
      std::memset(out, 0, size);
      safeStrCopy(out, record->wznicInstanceName, size);
      return CNA_STATUS_SUCCESS;
    }
  }
  uint8_t phys[8] = {};
  MACADDR cur{};
  if (CNA_STATUS st = cnaGetPhysicalMACAddress(portHandle, phys)) return st;
  if (CNA_STATUS st = cnaGetPortCurrentAddr(portHandle, &cur, 1)) return st;
  wznicNicEntry* first = nullptr;
  uint32_t count = 0;
  if (uint32_t st = wznicLoadList(&first, &count)) {
    LOG_ERROR("wznicLoadList failed with error %u:%s", st, cnaGetStatusDescription(st));
    return st;
  }
  std::memset(out, 0, size);
  CNA_STATUS result = CNA_STATUS_NOT_FOUND;
  for (wznicNicEntry* nic = first; nic; nic = nic->next)
    if (std::memcmp(nic->mac.addr, phys, 6) == 0 || std::memcmp(nic->mac.addr, cur.addr, 6) == 0) {
      safeStrCopy(out, nic->instanceName, size);
      result = CNA_STATUS_SUCCESS;
      break;
    }
  wznicFreeList(first);
  if (out[0]) {
    CacheRecordsGuard records;  // looked up again: a refresh may have replaced it meanwhile
    if (CacheCNAPort* record = FindCacheCNAPortByCNAPortHandle(portHandle)) cnaCopyN(record->wznicInstanceName, out);
  }
  return result;
}

CNA_STATUS getPortWZNICInstanceName(uint32_t portHandle, char* out, uint32_t size) {
  return getPortWZNICInstanceName2(portHandle, out, size, 0);
}
