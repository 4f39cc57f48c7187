// Cache build and refresh: runs the port builders, orders and numbers the
// records, lends them temporary handles for the enrichment and merges the
// host interfaces. The whole build runs under the access mutex; the handle
// table takes gProcessLock inside it.
#define CNA_LOG_UNIT "cnaMVCache"
#include "cnaInterfacesCache.h"
#include "cnaMVCacheEnrich.h"
#include "cnaHandles.h"
#include "cnaHostSnapshot.h"
#include "cnaLog.h"
#include "cnaMVCache.h"
#include "cnaUtil.h"
#include "cnaWZMIVO.h"
#include "netMIVOAPIMain.h"
#include "wzLock.h"
#include "wzhw.h"

#include <cstdlib>
#include <cstring>

namespace {

// Guarded by CacheRecordsGuard (cnaRefreshCacheData).
uint8_t gFirstRefreshPending = 1;


const char* macText(const MACADDR& mac) { return cnaMACAddrToStr(mac); }


// Temporary port and adapter handles of one record.
void createTemporaryHandles(CacheCNAPort* p) {
  portData port{};
  cnaCopyPadded(port.serialNumber, p->AdapterProperties.serialNumber, 31);
  std::memcpy(port.MAC, &p->physicalMAC, 8);
  std::memcpy(port.currentMAC, &p->currentMAC, 8);
  std::memcpy(port.portWWN, p->portProperty.portWwn, 8);
  port.propertiesHbaIndex = p->adapterIndex;
  port.propertiesPortIndex = p->portNumber;
  port.portNumber = p->portNumber;
  port.deviceInstance = p->deviceInstance;
  port.deviceID = p->chipProperty.deviceId;
  port.portBackEnd = static_cast<uint8_t>(p->kind);
  port.deviceHandle = p->deviceHandle;
  cnaCopyPadded(port.nicInstanceName, p->ifGUIDName, 127);
  // The port record owns the device handle now.
  p->deviceHandle = kCacheNoHandle;
  if (cnaCreatePortHandle(&p->portHandle, &port) != CNA_STATUS_SUCCESS) {
    p->portHandle = kCacheNoHandle;
    if (port.deviceHandle != kCacheNoHandle) p->deviceHandle = port.deviceHandle;  // still ours to close
  }

  adapterData adapter{};
  std::memcpy(adapter.serialNumber, p->AdapterProperties.serialNumber, 32);
  adapter.adapterIndex = p->adapterIndex;
  adapter.deviceInstance = p->deviceInstance;
  adapter.deviceID = p->chipProperty.deviceId;
  adapter.backEnd = static_cast<uint8_t>(p->kind);
  // No device handle: the port record holds the one open device.
  cnaCopyPadded(adapter.nicDeviceName, p->ifGUIDName, 126);
  if (cnaCreateAdapterHandle(&p->adapterHandle, &adapter) != CNA_STATUS_SUCCESS) p->adapterHandle = kCacheNoHandle;
}

}  // namespace

void numberCacheCNAPorts() {
  uint32_t adapterCounter = 0, portCounter = 0, n = 0;
  const CacheCNAPort* prev = nullptr;
  for (CacheCNAPort* p = getCacheCNAPortList()->head; p; prev = p, p = p->next, ++n) {
    if (!prev || std::memcmp(prev->AdapterProperties.serialNumber, p->AdapterProperties.serialNumber, 32) != 0) {
      LOG_TRACE("New Adapter #%d Found.", adapterCounter);
      portCounter = 0;
      ++adapterCounter;
    }
    p->adapterIndex = adapterCounter - 1;
    p->sequence = 0;
    p->portIndex = portCounter++;
    createTemporaryHandles(p);
    WWN node{};
    std::memcpy(node.bytes, p->nodeProperty.nodeWwn, 8);
    char nodeText[32];
    cnaCopyPadded(nodeText, cnaWWNToStr(node), sizeof nodeText - 1);
    LOG_TRACE("Index=%d, Current_SN=%s; Current_WWN=%s; Current_FlashMAC=%s Adapter#=%d Port#=%d; BusInstance=%d;  ", n,
              p->AdapterProperties.serialNumber, nodeText, macText(p->physicalMAC), p->adapterIndex, p->portNumber,
              p->deviceInstance);
  }
}

namespace {

void renumberCacheCNAPorts() {
  uint32_t adapterCounter = 0, portCounter = 0;
  const CacheCNAPort* prev = nullptr;
  for (CacheCNAPort* p = getCacheCNAPortList()->head; p; prev = p, p = p->next) {
    if (!prev || std::memcmp(prev->AdapterProperties.serialNumber, p->AdapterProperties.serialNumber, 32) != 0) {
      portCounter = 0;
      ++adapterCounter;
    }
    p->adapterIndex = adapterCounter - 1;
    p->portIndex = portCounter++;
    p->PortProperties.portIndex = p->portIndex;
  }
}

void traceInterface(const char* what, const cnaInterface& i) {
  char cur[32], perm[32];
  cnaCopyPadded(cur, cnaMACAddrToStr(i.currentMAC), sizeof cur - 1);
  cnaCopyPadded(perm, cnaMACAddrToStr(i.permanentMAC), sizeof perm - 1);
  LOG_TRACE("%s: **IF=%s;Ifidx=%d;Stat=%x;FStat=%x;OSFlg=%x;Port=%x;iQ=%d;iT=%d;iV=%d;iS=%d;Vid=%d;IfType=%d;MTU=%d;"
            "CurMac=%s;PhMac=%s;Alias=%s;Desc=%s",
            what, i.name, i.ifIndex, i.status, i.operStatus, i.osFlags, i.portNumber, i.isTarvex, i.isTeam, i.isVLAN,
            i.isSlave, i.vlanId, i.ifType, i.MTU, cur, perm, i.alias, i.description);
}

CNA_STATUS buildCNAPortCache() {
  // The builders and the enrichment look up every port in the same host
  // lists: read each once for the whole build (the build writes none).
  HostSnapshotScope snapshot;
  // A NULL record would be refused before the process record is read again.
  cnaVTDriverInfo scratch{};
  cnaGetVTDriverInfo(&scratch, 1);
  deleteCacheCNAPortList();
  buildCacheVkCNAPortList();
  CNA_STATUS a = buildCacheFcoeCNAPortList();
  if (a) LOG_TRACE("Status from buildCacheFcoeCNAPortList() is (0x%x): %s", a, cnaGetStatusDescription(a));
  sortCacheCNAPortList();
  numberCacheCNAPorts();
  CNA_STATUS b = buildCacheNicCNAPortList();
  if (b) LOG_TRACE("Status from buildCacheNicCNAPortList() is (0x%x): %s", b, cnaGetStatusDescription(b));
  cnaRefreshCacheIfIpInfo();
  CNA_STATUS c = addAdditionalData();
  if (c) LOG_TRACE("Status from addAdditionalData() is (0x%x): %s", c, cnaGetStatusDescription(c));
  CNA_STATUS d = addWzNICWParamData();
  if (d) LOG_TRACE("Status from addWzNICWParamData() is (0x%x): %s", d, cnaGetStatusDescription(d));
  // The enrichment drops ports without a driver: number the rest again, so
  // that adapter indexes stay 0..n-1 and every adapter left can be opened.
  renumberCacheCNAPorts();
  for (CacheCNAPort* p = getCacheCNAPortList()->head; p; p = p->next) {
    p->portCount = countCacheCNAPortsBySN(p->AdapterProperties.serialNumber);
    p->AdapterProperties.PhysicalPortIDCount = p->portCount;
    p->AdapterProperties.portCount = p->portCount;
  }
  for (CacheCNAPort* p = getCacheCNAPortList()->head; p; p = p->next) {
    portData* port = nullptr;
    if (p->portHandle == kCacheNoHandle || cnaParsePortHandle(p->portHandle, &port) != CNA_STATUS_SUCCESS) continue;
    if (port->portBackEnd == CNA_BACKEND_MVLIB && port->deviceHandle != 0 && port->deviceHandle != kCacheNoHandle) {
      mvMVCloseDevice(port->deviceHandle);
      port->deviceHandle = kCacheNoHandle;
    }
  }
  return a | b | c | d;
}

}  // namespace

CNA_EXPORT CNA_STATUS cnaRefreshCacheData(void) {
  if (!cacheDataMode) return CNA_STATUS_SUCCESS;
  // Access mutex first, gProcessLock inside it: the one lock order.
  void* access = getNetMIVOAccessMutex();
  if (cnaLockNetMIVOAccessMutex(access, 0xFFFFFFFFu) != CNA_STATUS_SUCCESS) return CNA_STATUS_MUTEX_ERROR;
  CNA_STATUS status = CNA_STATUS_SUCCESS;
  {
    CacheRecordsGuard records;  // no reader uses a record while they are rebuilt
    if (gFirstRefreshPending) {
      resetCacheCNAPortList();
      // Handles opened before the first refresh are released, not abandoned.
      cnaReleaseHandleList();
      gFirstRefreshPending = 0;
    }
    cnaEnsureLibraryLoaded();
    status = buildCNAPortCache();
    setFirstCacheRefreshPending(0);
  }
  cnaUnlockNetMIVOAccessMutex(access);
  return status;
}

CNA_EXPORT CNA_STATUS cnaRefreshCacheIfIpInfo(void) {
  // The records and their blocks are changed here: no rebuild or delete meanwhile.
  CacheRecordsGuard records;
  uint32_t n = 0;
  // Records left from cache-data mode are refreshed too; none while they are freed.
  if (isCacheCNAPortListDeleting()) return CNA_STATUS_SUCCESS;
  for (CacheCNAPort* p = getCacheCNAPortList()->head; p; p = p->next) {
    if (++n > kCacheWalkLimit) {
      LOG_TRACE("FindCacheCNAPort: Bad adapter index, Currentcount: %d", n - 1);
      break;
    }
    refreshCacheCNAPortIpInfo(p);
  }
  return CNA_STATUS_SUCCESS;
}

CNA_STATUS refreshCacheCNAPortIpInfo(CacheCNAPort* p) {
  if (!p) return CNA_STATUS_INVALID_PARAMETER;
  if (p->ipProperties) cnaFreeMem(p->ipProperties);
  p->ipProperties = nullptr;
  return cnaGetIPPropertiesV2(p->interface.name, &p->ipProperties, 1);
}

CNA_STATUS buildCacheNicCNAPortList() {
  refreshCachedInterfaces();
  cnaInterface* list = nullptr;
  uint32_t count = 0;
  CNA_STATUS status = cnaGetInterfacesV2(&list, &count, 0);
  if (status != CNA_STATUS_SUCCESS) return status;
  if (!list) return CNA_STATUS_SYSTEM_CALL_FAILED;
  for (uint32_t i = 0; i < count; ++i) {
    const cnaInterface& itf = list[i];
    if (!itf.name[0] || (cnaIsAllZero(itf.currentMAC.addr, 6) && cnaIsAllZero(itf.permanentMAC.addr, 6)) ||
        itf.isVLAN || itf.isTeam || !itf.isTarvex || std::strncmp(itf.description, "Tarvex VT-IM", 12) == 0)
      continue;
    CacheCNAPort* p = FindCacheCNAPortByMacAddr(itf.permanentMAC.addr);
    if (!p) p = FindCacheCNAPortByMacAddr(itf.currentMAC.addr);
    if (p) {
      LOG_TRACE("Physical Port Match: GUID-%s", itf.name);
    } else {
      LOG_TRACE("FindeCacheNCAPortByMacAddr() failed with physmac=%s", macText(itf.permanentMAC));
      LOG_TRACE("FindeCacheNCAPortByMacAddr() failed with currmac=%s", macText(itf.currentMAC));
      p = FindCacheCNAPortByIfGUIDName(itf.name);
    }
    if (p) {
      if (cnaIsAllZero(p->currentMAC.addr, 6)) p->currentMAC = itf.currentMAC;
      if (!p->ifGUIDName[0]) {
        cnaCopyPadded(p->ifGUIDName, itf.name, 127);
        p->interface = itf;
      } else if (std::strcmp(p->ifGUIDName, itf.name) == 0) {
        p->interface = itf;
      }
      traceInterface("Add To Existing", itf);
      continue;
    }
    CacheCNAPortList* cache = getCacheCNAPortList();
    if (!cache->tail) continue;
    CacheCNAPort* n = allocCacheCNAPort();
    if (!n) continue;
    cnaCopyPadded(n->AdapterProperties.serialNumber, itf.name + 1, 31);
    std::memcpy(n->portWWPN, itf.name + 1, 7);
    n->adapterIndex = cache->tail->adapterIndex + 1;
    n->sequence = cache->tail->sequence + 1;
    n->portNumber = 0;
    n->portCount = 1;
    n->kind = 0;
    n->hasDevice = 0;
    cnaCopyPadded(n->ifGUIDName, itf.name, 127);
    cnaCopyPadded(n->ndisInstanceName, itf.description, 127);
    portData port{};
    cnaCopyPadded(port.serialNumber, n->AdapterProperties.serialNumber, 31);
    std::memcpy(port.MAC, &itf.permanentMAC, 8);
    std::memcpy(port.currentMAC, &itf.permanentMAC, 8);
    std::memcpy(port.portWWN, n->portWWPN, 8);
    port.propertiesHbaIndex = n->adapterIndex;
    port.deviceID = wzhw::kDraventAdapterId;
    if (cnaCreatePortHandle(&n->portHandle, &port) != CNA_STATUS_SUCCESS) n->portHandle = kCacheNoHandle;
    adapterData adapter{};
    std::memcpy(adapter.serialNumber, n->AdapterProperties.serialNumber, 32);
    adapter.adapterIndex = n->adapterIndex;
    adapter.deviceID = wzhw::kDraventAdapterId;
    if (cnaCreateAdapterHandle(&n->adapterHandle, &adapter) != CNA_STATUS_SUCCESS) n->adapterHandle = kCacheNoHandle;
    n->physicalMAC = itf.currentMAC;
    n->currentMAC = itf.currentMAC;
    n->interface = itf;
    if (AddCacheCNAPortToCacheCNAPortList(n) != CNA_STATUS_SUCCESS) {
      freeCacheCNAPort(n);
      continue;
    }
    traceInterface("Add To New", itf);
  }
  cnaFreeMem(list);
  return CNA_STATUS_SUCCESS;
}
