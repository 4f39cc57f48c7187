// The cache of CNA ports: the list, its insertion order and sort, the lookups,
// deletion and the cached host-interface array.
#define CNA_LOG_UNIT "cnaMVCache"
#include "cnaMVCache.h"

#include "cnaHandles.h"
#include "cnaLog.h"
#include "cnaWZMIVO.h"
#include "wzhw.h"

#include <cstdlib>
#include <cstring>
#include <mutex>
#include <vector>

namespace {

// The records and their flags: written under CacheRecordsGuard.
CacheCNAPortList gList{};
// Set while deleteCacheCNAPortList frees the records. The lookups and counters then answer nullptr
// or 0 instead of following links into freed memory.
uint8_t gDeleting = 0;

// The cached host-interface array. No guard: cnaGetInterfacesV2 reads and
// replaces it on any thread; cnaDeleteCacheData frees it under CacheRecordsGuard.
cnaInterface* gInterfaces = nullptr;
uint32_t gInterfaceCount = 0;

const char* serialOf(const CacheCNAPort* p) { return p->AdapterProperties.serialNumber; }

// Stops at the terminator or after 31 characters, so it suits a caller's plain C string.
bool serialEq31(const CacheCNAPort* p, const char* serial) { return std::strncmp(serialOf(p), serial, 31) == 0; }
// Compares the whole field, including the bytes after the terminator. Two records of one adapter
// must therefore be padded alike to count as the same serial.
bool serialEq32(const CacheCNAPort* a, const CacheCNAPort* b) {
  return std::memcmp(serialOf(a), serialOf(b), sizeof a->AdapterProperties.serialNumber) == 0;
}

bool macEq(const MACADDR& a, const uint8_t* b) { return std::memcmp(a.addr, b, 6) == 0; }
bool macEq(const MACADDR& a, const MACADDR& b) { return std::memcmp(a.addr, b.addr, 6) == 0; }

const char* macText(const uint8_t* bytes) {
  MACADDR mac{};
  std::memcpy(mac.addr, bytes, 6);
  return cnaMACAddrToStr(mac);
}

const char* wwnText(const uint8_t* bytes) {
  WWN wwn{};
  std::memcpy(wwn.bytes, bytes, 8);
  return cnaWWNToStr(wwn);
}

// A temporary port record holds the record's device-management handle.
void releasePortHandleDevice(uint32_t handle) {
  // The device is closed through the port record, so this must run before cnaDeleteHandle drops
  // the handle. Both 0 and kCacheNoHandle mean that no device is open, and resetting the field
  // keeps a second call from closing it again.
  portData* port = nullptr;
  if (cnaParsePortHandle(handle, &port) != CNA_STATUS_SUCCESS || !port) return;
  if (port->portBackEnd == CNA_BACKEND_MVLIB && port->deviceHandle != 0 && port->deviceHandle != kCacheNoHandle) {
    mvMVCloseDevice(port->deviceHandle);
    port->deviceHandle = kCacheNoHandle;
  }
}

void releaseInterfaces() {
  std::free(gInterfaces);
  gInterfaces = nullptr;
  gInterfaceCount = 0;
}

// Leaves gList.count alone: removal lowers it itself, and the sort relinks the record at once.
void unlink(CacheCNAPort* p) {
  if (p->prev) p->prev->next = p->next; else gList.head = p->next;
  if (p->next) p->next->prev = p->prev; else gList.tail = p->prev;
  p->next = p->prev = nullptr;
}

// A null before appends at the tail. The old links of p are overwritten, so p must not be in the
// list when this is called.
void linkBefore(CacheCNAPort* p, CacheCNAPort* before) {
  if (!before) {
    p->prev = gList.tail;
    p->next = nullptr;
    if (gList.tail) gList.tail->next = p; else gList.head = p;
    gList.tail = p;
    return;
  }
  p->next = before;
  p->prev = before->prev;
  if (before->prev) before->prev->next = p; else gList.head = p;
  before->prev = p;
}

// Walks the list from the head, giving up after kCacheWalkLimit records;
// match(record) answers true to stop. onLimit runs when the walk gives up.
template <class Match, class OnLimit>
CacheCNAPort* walk(Match&& match, OnLimit&& onLimit) {
  if (gDeleting) return nullptr;
  uint32_t n = 0;
  for (CacheCNAPort* p = gList.head; p; p = p->next) {
    // The count is raised before the test, so record number kCacheWalkLimit is still matched and
    // onLimit receives exactly that limit.
    if (++n > kCacheWalkLimit) {
      onLimit(n - 1);
      return nullptr;
    }
    if (match(p)) return p;
  }
  return nullptr;
}

}  // namespace

// ---- records -------------------------------------------------------------------------

CacheCNAPort* allocCacheCNAPort() {
  auto* p = static_cast<CacheCNAPort*>(std::calloc(1, sizeof(CacheCNAPort)));
  if (!p) return nullptr;
  // Zero could be a real handle or index, so the unset marks are written over the zeroed block.
  // freeCacheCNAPort relies on them to skip what was never opened.
  p->portHandle = p->adapterHandle = p->deviceHandle = kCacheNoHandle;
  p->adapterIndex = p->portCount = p->portNumber = 0xFFFFFFFF;
  p->sequence = -1;
  return p;
}

// Frees the record and what it holds but does not unlink it. A record still in the list must first
// go through removeCacheCNAPortFromList, or the list is left pointing at freed memory.
CNA_STATUS freeCacheCNAPort(CacheCNAPort* p) {
  if (!p) return CNA_STATUS_INVALID_PARAMETER;
  if (p->deviceHandle != kCacheNoHandle) {
    mvMVCloseDevice(p->deviceHandle);
    p->deviceHandle = kCacheNoHandle;
  }
  // A temporary port record may still own a device-management handle.
  if (p->portHandle != kCacheNoHandle) releasePortHandleDevice(p->portHandle);
  if (p->adapterHandle != kCacheNoHandle) cnaDeleteHandle(p->adapterHandle);
  if (p->portHandle != kCacheNoHandle) cnaDeleteHandle(p->portHandle);
  p->adapterHandle = p->portHandle = kCacheNoHandle;
  if (p->ipProperties) {
    cnaFreeMem(p->ipProperties);
    p->ipProperties = nullptr;
  }
  cnaFreeMem(p);
  return CNA_STATUS_SUCCESS;
}

// Hands out the live list without taking the guard; a caller that changes it must hold
// CacheRecordsGuard and keep the links and the count in step.
CacheCNAPortList* getCacheCNAPortList() { return &gList; }

bool isCacheCNAPortListDeleting() { return gDeleting != 0; }

// Null gives 0, which names no back-end, so openCachedAdapter ends in CNA_STATUS_NOT_SUPPORTED for
// it.
uint8_t cacheCNAPortBackEnd(const CacheCNAPort* port) { return port ? static_cast<uint8_t>(port->kind) : 0; }

// ---- insertion, removal, sort ----------------------------------------------------------

CacheCNAPort* findDuplicateCacheCNAPort(const CacheCNAPort* n) {
  if (!n) return nullptr;
  static const uint8_t kZero[6] = {};
  for (CacheCNAPort* o = gList.head; o; o = o->next) {
    if (o->kind != n->kind) continue;
    if (n->kind == CNA_BACKEND_NICDRV) {
      if (macEq(o->physicalMAC, n->physicalMAC)) return o;
    } else if (n->kind == CNA_BACKEND_MVLIB) {
      // The WWPN must agree before any MAC is looked at. Two records without a WWPN are equal
      // here, and their MACs decide.
      if (std::memcmp(o->portWWPN, n->portWWPN, 8) != 0) continue;
      if (macEq(o->physicalMAC, n->physicalMAC) || macEq(n->currentMAC, o->physicalMAC) ||
          macEq(n->physicalMAC, o->currentMAC))
        return o;
      // Equal current MACs count only when the new record has a physical MAC.
      if (!macEq(n->physicalMAC, kZero) && macEq(n->currentMAC, o->currentMAC)) return o;
    }
  }
  return nullptr;
}

// Keeps the records of one serial together, ordered by port number and then PCI function. With S0,
// S2, T0 in the list, S1 stops at S2, S3 stops at T0 where the run of S ends, and a new serial U
// goes to the tail. On success the list owns p; on a refusal the caller still does.
CNA_STATUS AddCacheCNAPortToCacheCNAPortList(CacheCNAPort* p) {
  if (!p) return CNA_STATUS_INVALID_PARAMETER;
  if (findDuplicateCacheCNAPort(p)) {
    LOG_WARNING("AddCacheCNAPortToCacheCNAPortList() warning, unable to add duplicate CacheCNAPort");
    return CNA_STATUS_INVALID_PARAMETER;
  }
  CacheCNAPort* stop = nullptr;
  bool inRun = false;
  for (CacheCNAPort* c = gList.head; c; c = c->next) {
    if (serialEq32(c, p)) {
      inRun = true;
      if (c->portNumber > p->portNumber ||
          (c->portNumber == p->portNumber && c->PortProperties.pciFunction > p->PortProperties.pciFunction)) {
        stop = c;
        break;
      }
    } else if (inRun) {
      stop = c;
      break;
    }
  }
  linkBefore(p, stop);
  ++gList.count;
  LOG_TRACE("AddCacheCNAPortToCacheCNAPortList() added item %d", gList.count);
  return CNA_STATUS_SUCCESS;
}

CNA_STATUS removeCacheCNAPortFromList(CacheCNAPort* p) {
  if (!cacheDataMode) return CNA_STATUS_CONFIG_CONFLICT;
  if (!p || !gList.head) return CNA_STATUS_NOT_FOUND;
  // Only addresses are compared, so p is not read until it is known to be in the list. The record
  // is unlinked, not freed, and belongs to the caller afterwards.
  CacheCNAPort* c = gList.head;
  while (c && c != p) c = c->next;
  if (!c) return CNA_STATUS_NOT_FOUND;
  unlink(p);
  --gList.count;
  return CNA_STATUS_SUCCESS;
}

void sortCacheCNAPortList() {
  if (gList.count < 2 || !gList.head || !gList.tail) return;
  // The order is copied first because moving a record changes the next pointers a direct walk
  // would follow.
  std::vector<CacheCNAPort*> items;
  for (CacheCNAPort* p = gList.head; p && items.size() < gList.count; p = p->next) items.push_back(p);
  for (CacheCNAPort* p : items) {
    CacheCNAPort* greater = nullptr;
    for (CacheCNAPort* c = gList.head; c; c = c->next) {
      if (c == p) continue;
      // Only a strictly greater serial stops the search, so records with equal serials keep their
      // port order. From C, A, B, the first step moves C to the tail, giving A, B, C; A and B are
      // then relinked where they stand.
      if (std::strncmp(serialOf(c), serialOf(p), sizeof p->AdapterProperties.serialNumber) > 0) {
        greater = c;
        break;
      }
      LOG_TRACE("iter SN=%s is .GE. port SN=%s", serialOf(c), serialOf(p));
    }
    unlink(p);
    linkBefore(p, greater);
  }
}

CNA_STATUS deleteCacheCNAPortList() {
  if (!cacheDataMode) return CNA_STATUS_CONFIG_CONFLICT;
  gDeleting = 1;
  for (CacheCNAPort* p = gList.head; p;) {
    // Read before the free, which destroys the link.
    CacheCNAPort* next = p->next;
    freeCacheCNAPort(p);
    p = next;
  }
  gList = {};
  gDeleting = 0;
  return CNA_STATUS_SUCCESS;
}

// Forgets the records without freeing them or closing their devices, unlike
// deleteCacheCNAPortList.
void resetCacheCNAPortList() { gList = {}; }

namespace {
// Recursive, so a thread that already holds a CacheRecordsGuard can call a function that takes
// another, such as getCacheAdapterDeviceID.
std::recursive_mutex& cacheRecordsMutex() {
  static std::recursive_mutex* mutex = new std::recursive_mutex;  // outlives static destructors
  return *mutex;
}
}  // namespace

CacheRecordsGuard::CacheRecordsGuard() { cacheRecordsMutex().lock(); }
CacheRecordsGuard::~CacheRecordsGuard() { cacheRecordsMutex().unlock(); }

CNA_EXPORT CNA_STATUS cnaDeleteCacheData(void) {
  CacheRecordsGuard records;
  CNA_STATUS status = deleteCacheCNAPortList();
  // Runs even when the list deletion was refused outside cache-data mode; the status returned is
  // that of the list alone. Pointers obtained from cachedInterfaces are dangling after this.
  releaseInterfaces();
  return status;
}

// ---- lookups ----------------------------------------------------------------------------------

CacheCNAPort* FindCacheCNAPortBySNAndPortIndex(const char* serial, uint32_t portIndex) {
  // Matches portIndex, a different field from the portNumber that
  // FindCacheCNAPortBySNAndPortNumber compares.
  if (!serial || gDeleting) return nullptr;
  for (CacheCNAPort* p = gList.head; p; p = p->next)
    if (serialEq31(p, serial) && p->portIndex == portIndex) return p;
  return nullptr;
}

// The result points into the list and can be freed by cnaDeleteCacheData, so the caller holds
// CacheRecordsGuard for as long as it uses the record. cnaOpenAdapter does so while it tries port
// indexes 0 to 3.
CacheCNAPort* FindCacheCNAPortByAdapterAndPortIndex(uint32_t adapterIndex, uint32_t portIndex) {
  if (gDeleting) return nullptr;
  LOG_TRACE("FindCacheCNAPortByAdapterAndPortIndex( adapter=%u, port=%u )", adapterIndex, portIndex);
  CacheCNAPort* found = walk(
      [&](CacheCNAPort* p) {
        if (p->adapterIndex == adapterIndex && p->portIndex == portIndex) return true;
        LOG_TRACE("FindCacheCNAPortByAdapterAndPortIndex() nomatch adapter=%u, port=%u", p->adapterIndex,
                  p->portNumber);
        return false;
      },
      [&](uint32_t n) {
        LOG_TRACE("FindCacheCNAPortByAdapterAndPortIndex: Bad adapter#=%d, Port#=%d, CurrentCNAPortIndex: %d",
                  adapterIndex, portIndex, n);
      });
  if (found)
    LOG_TRACE("FindCacheCNAPortByAdapterAndPortIndex( adapter=%u, port=%u ) found CNAPort with SerialNo=%s )",
              adapterIndex, portIndex, serialOf(found));
  return found;
}

CacheCNAPort* FindCacheCNAPortByWWN(const uint8_t wwn[8]) {
  static const uint8_t kZero[8] = {};
  // An all-zero WWN is the mark of "no WWN": records without one would match.
  if (!wwn || std::memcmp(wwn, kZero, 8) == 0) return nullptr;
  return walk(
      [&](CacheCNAPort* p) {
        // Either the port's or the node's WWN will do. When several records share a node WWN, the
        // first in list order is returned.
        return std::memcmp(p->portWWPN, wwn, 8) == 0 || std::memcmp(p->nodeProperty.nodeWwn, wwn, 8) == 0;
      },
      [&](uint32_t n) {
        LOG_TRACE("FindCacheCNAPort: Bad adapter MAC Addr=%s  Search: Current Count: %d", wwnText(wwn), n);
      });
}

CacheCNAPort* FindCacheCNAPortByMacAddr(const uint8_t mac[6]) {
  static const uint8_t kZero[6] = {};
  if (!mac || std::memcmp(mac, kZero, 6) == 0) return nullptr;
  return walk(
      [&](CacheCNAPort* p) {
        // A port is found under its physical or its current MAC. If one record's current MAC is
        // another's physical MAC, the earlier record in the list wins.
        return macEq(p->physicalMAC, mac) || (!macEq(p->currentMAC, kZero) && macEq(p->currentMAC, mac));
      },
      [&](uint32_t n) {
        LOG_TRACE("FindCacheCNAPort: Bad adapter MAC Addr=%s  Search: Current Count: %d", macText(mac), n);
      });
}

CacheCNAPort* FindCacheCNAAdapterBySN(const char* serial) {
  if (!serial) return nullptr;
  // Returns the first record of the serial's run, which stands for the whole adapter.
  return walk([&](CacheCNAPort* p) { return serialEq31(p, serial); },
              [&](uint32_t n) {
                LOG_TRACE("FindCacheCNAPort: Bad adapter Search SN=%s  Search: Current Count: %d", serial, n);
              });
}

CacheCNAPort* FindCacheCNAPortBySNAndPortNumber(const char* serial, uint32_t portNumber) {
  if (!serial) return nullptr;
  return walk([&](CacheCNAPort* p) { return serialEq31(p, serial) && p->portNumber == portNumber; },
              [&](uint32_t n) {
                LOG_TRACE("FindCacheCNAPort: Bad adapter Search SN=%s  Search: Current Count: %d", serial, n);
              });
}

CacheCNAPort* FindCacheCNAPortByIfGUIDName(const char* name) {
  if (!name) return nullptr;
  return walk(
      [&](CacheCNAPort* p) {
        // Either of the record's two names may match, and only the first 31 characters are
        // compared.
        return std::strncmp(p->ifGUIDName, name, 31) == 0 || std::strncmp(p->interface.name, name, 31) == 0;
      },
      [&](uint32_t n) {
        LOG_TRACE("FindCacheCNAPort: Bad CNA Port Search IF GUID NAME=%s  Search: Current Count: %d", name, n);
      });
}

CacheCNAPort* FindCacheCNAPortByCNAPortHandle(uint32_t portHandle) {
  portData* port = nullptr;
  if (cnaParsePortHandle(portHandle, &port) != CNA_STATUS_SUCCESS) return nullptr;
  return FindCacheCNAPortByPortData(port);
}

CacheCNAPort* FindCacheCNAPortByPortData(const portData* port) {
  if (!port) return nullptr;
  // The MAC is tried first. An all-zero or unknown MAC finds nothing there, and the serial with
  // the port number then decides.
  if (CacheCNAPort* p = FindCacheCNAPortByMacAddr(port->MAC)) return p;
  return FindCacheCNAPortBySNAndPortNumber(port->serialNumber, port->portNumber);
}

// ---- counters and derived values --------------------------------------------------------

uint32_t countCacheCNAPortsBySN(const char* serial) {
  // Counts ports, not adapters. A walk that reaches the limit returns what it has counted so far.
  if (!serial || gDeleting) return 0;
  uint32_t count = 0, n = 0;
  for (CacheCNAPort* p = gList.head; p; p = p->next) {
    if (++n > kCacheWalkLimit) {
      LOG_TRACE("FindCacheCNAPort: Bad adapter index, Currentcount: %d", n - 1);
      break;
    }
    if (serialEq31(p, serial)) ++count;
  }
  return count;
}

uint32_t getNumCNAAdapters() {
  if (gDeleting) return 0;
  uint32_t adapters = 0, n = 0;
  const CacheCNAPort* prev = nullptr;
  for (CacheCNAPort* p = gList.head; p; prev = p, p = p->next) {
    if (++n > kCacheWalkLimit) {
      LOG_TRACE("getNumCNAAdapters(): Bad adapter Search: Current Count: %d", n - 1);
      break;
    }
    // Compares neighbours only, so it depends on the grouping kept by insertion and sort. With
    // devices present, serials A, A, B give 2, while A, B, A would give 3.
    if (p->hasDevice && (!prev || !serialEq32(p, prev))) ++adapters;
  }
  return adapters;
}

CNA_STATUS getCacheFlashMacAddr(const CacheCNAPort* port, uint32_t portNumber, uint8_t out[8]) {
  // Cleared first, so a null port or a portNumber of 2 or more leaves zeros. The latter still
  // returns success, so the status alone does not prove that an address was found.
  if (out) std::memset(out, 0, 8);
  if (!port) return CNA_STATUS_SYSTEM_CALL_FAILED;
  if (out && portNumber < 2) std::memcpy(out, &port->flashMAC[portNumber], 8);
  return CNA_STATUS_SUCCESS;
}

CNA_STATUS getCacheAdapterDeviceID(const char* serial, uint16_t* vendorID, uint16_t* deviceID,
                                   uint16_t* subsysVendorID, uint16_t* subsysID) {
  if (!serial || !vendorID || !deviceID || !subsysVendorID || !subsysID) return CNA_STATUS_INVALID_PARAMETER;
  if (!cacheDataMode) return CNA_STATUS_NOT_FOUND;
  // Held until the values are copied out, so the caller gets plain numbers and no pointer into the
  // list.
  CacheRecordsGuard records;
  const CacheCNAPort* p = FindCacheCNAAdapterBySN(serial);
  if (!p) {
    LOG_ERROR("cachePortGetDeviceID: FindCacheCNAPortBySNAndPortNumber() failed");
    return CNA_STATUS_NOT_FOUND;
  }
  *vendorID = p->chipProperty.vendorId;
  *deviceID = p->chipProperty.deviceId;
  *subsysVendorID = p->chipProperty.subsysVendorId;
  *subsysID = p->chipProperty.subsysId;
  // The converged ID is reported as the adapter ID with the subsystem ID raised by one, for
  // example 0x0010 becomes 0x0011. Only the outputs change; the record keeps its own values.
  // getIsFamily therefore tests the translated ID.
  if (*deviceID == wzhw::kDraventConvergedId) {
    *deviceID = wzhw::kDraventAdapterId;
    *subsysID = static_cast<uint16_t>(*subsysID + 1);
  }
  return CNA_STATUS_SUCCESS;
}

// ---- cached host interfaces ----------------------------------------------------------

void cacheStoreInterfaces(cnaInterface* list, uint32_t count) {
  // Takes ownership of list, which must come from malloc or calloc because releaseInterfaces calls
  // free. The old array goes first, so list must not be the array already held.
  releaseInterfaces();
  gInterfaces = list;
  gInterfaceCount = count;
}

const cnaInterface* cachedInterfaces(uint32_t* count) {
  *count = gInterfaceCount;
  // Still owned by the cache: the caller must not free it, and it lasts only until the next
  // cacheStoreInterfaces or cnaDeleteCacheData.
  return gInterfaces;
}

// A null port gives 0, which the caller cannot tell from a stored port number of 0.
uint32_t cacheCNAPortNumber(const CacheCNAPort* port) { return port ? port->portNumber : 0; }
