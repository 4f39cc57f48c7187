// The port front end: port handles and their records, the four opens, the
// close, the identity getters and the port-properties record.
#include "cnaPorts.h"

#include "cnaHandles.h"
#include "cnaMVCache.h"
#include "cnaUtil.h"
#include "netMIVOAPIMain.h"
#include "wzLock.h"

// Keeps the port handles' front end: each export checks that the library is loaded and its
// pointers are set, turns the handle into a portData record and passes the call to the back-end
// table registered for the record's kind. Opens first make sure the adapters have been enumerated;
// outside demo mode, opens by adapter or MAC ask the NIC driver back-end before the
// device-management one. The back-end tables must be registered before the first open, since an
// enumeration that finds no table counts as done. Port ordinals live in one table under
// gProcessLock, and some getters answer from the cache when cache mode is on.
#define CNA_LOG_UNIT "cnaPorts"
#include "cnaLog.h"

#include <atomic>
#include <cstring>

namespace {

// Upper bound of the ordinal table. A port that no longer fits still gets a number, but it is not
// remembered.
constexpr uint32_t kIdentifierEntries = 128;

// One port that has been given an ordinal. The name and MAC together are the key; number tells
// apart entries that share a name, so two entries with different names can both hold 0.
struct AdapterIdentifier {
  uint32_t number;
  MACADDR mac;
  char name[32];
};
// Entries are only appended, and count says how many are in use. Clearing the whole struct to zero
// bytes is a valid empty table, which is how both resets work.
struct AdapterIdentifierTable {
  AdapterIdentifier entries[kIdentifierEntries];
  uint32_t count;
};
// Guarded by gProcessLock.
AdapterIdentifierTable adapterIdentifierTable;
// Asked by the first port opens of every thread, set by whichever enumerates.
std::atomic<bool> gAdaptersEnumerated{false};

// Compares exactly the 6 address bytes, so whatever else a MACADDR may hold plays no part.
bool sameMac(const MACADDR& a, const MACADDR& b) { return std::memcmp(a.addr, b.addr, 6) == 0; }

// Resolves a handle for a validating export and logs a failure under its name.
CNA_STATUS resolve(const char* exportName, uint32_t handle, portData** pd) {
  // This includes the device check, so a port whose handle is known can still fail here. On
  // failure *pd may already be set; the getters return at once and do not use it.
  CNA_STATUS st = cnaGetValidPortData(handle, pd);
  if (st != CNA_STATUS_SUCCESS)
    LOG_ERROR("%s() invalid port handle - error %d:%s", exportName, st, cnaGetStatusDescription(st));
  return st;
}

// What the record owns goes back through its kind's release, then the handle.
void releasePortRecord(uint32_t handle, portData* pd) {
  cnaReleasePortRecord(pd);
  cnaDeleteHandle(handle);
}

}  // namespace

namespace {
// Indexed by kind; filled once at attach, read afterwards.
const cnaPortBackEnd* gPortBackEnds[CNA_BACKEND_NICDRV + 1] = {};
}  // namespace

// Stores the pointer and not a copy, so the table must outlive its use. A kind outside the demo to
// NIC driver range is ignored, which keeps the array index in bounds; a second registration of a
// kind replaces the first.
void cnaRegisterPortBackEnd(uint8_t kind, const cnaPortBackEnd* table) {
  if (kind >= CNA_BACKEND_DEMO && kind <= CNA_BACKEND_NICDRV) gPortBackEnds[kind] = table;
}

// Null means either a kind out of range or one that nobody registered. Code that reads a member of
// the table itself has to test for it first.
const cnaPortBackEnd* cnaPortBackEndOf(uint8_t kind) {
  return kind >= CNA_BACKEND_DEMO && kind <= CNA_BACKEND_NICDRV ? gPortBackEnds[kind] : nullptr;
}

// Gives back only what the record owns; the handle stays and is the caller's to delete. A kind
// without a table or without a release entry needs nothing done.
void cnaReleasePortRecord(portData* pd) {
  const cnaPortBackEnd* be = cnaPortBackEndOf(pd->portBackEnd);
  if (be && be->release) be->release(pd);
}

// ---- resolution ---------------------------------------------------------------------

CNA_STATUS cnaGetValidPortData(uint32_t portHandle, portData** out) {
  portData* pd = nullptr;
  if (cnaParsePortHandle(portHandle, &pd) != CNA_STATUS_SUCCESS) return CNA_STATUS_INVALID_HANDLE;
  // Set before the kind and device checks on purpose: cnaClosePort relies on getting the record
  // even when those checks fail, so it can still release it. When the number is no port handle,
  // *out is left untouched, which is why callers start with a null pointer.
  if (out) *out = pd;
  const uint8_t kind = pd->portBackEnd;
  // A demo port has no device behind it, so knowing the handle is enough.
  if (kind == CNA_BACKEND_DEMO) return CNA_STATUS_SUCCESS;
  if (kind != CNA_BACKEND_MVLIB && kind != CNA_BACKEND_NICDRV) return CNA_STATUS_NOT_SUPPORTED;
  // Asks the record's own back-end whether its device can still be reached. This runs on each
  // validated call, so the status can change between two calls on the same handle.
  CNA_STATUS st = cnaCallPortBackEnd(cnaPortBackEndOf(kind), &cnaPortBackEnd::checkDevice, cnaPortRef{portHandle, pd});
  if (st != CNA_STATUS_SUCCESS) {
    if (kind == CNA_BACKEND_MVLIB)
      LOG_ERROR("mvGetPortDeviceHandle() failed with error %d:%s", st, cnaGetStatusDescription(st));
    else
      LOG_ERROR("getPortVKDeviceHandle() failed with error %d:%s", st, cnaGetStatusDescription(st));
  }
  return st;
}

// ---- enumeration and port ordinals ----------------------------------------------------

void resetAdapterIdentifiers() {
  wzLockGuard lock(gProcessLock);
  std::memset(&adapterIdentifierTable, 0, sizeof adapterIdentifierTable);
  // With the flag down, the next open enumerates again and ordinals are handed out from 0 once
  // more.
  gAdaptersEnumerated = false;
}

// Runs the enumeration for the current mode at most once per reset when calls come one after
// another. The NIC driver back-end is not asked here; outside demo mode only the device-management
// one enumerates.
CNA_STATUS cnaEnsureAdaptersEnumerated() {
  if (gAdaptersEnumerated) return CNA_STATUS_SUCCESS;
  {
    // The inner scope gives the lock back before the back-end starts enumerating, so it is not
    // held for the length of that work.
    wzLockGuard lock(gProcessLock);
    std::memset(&adapterIdentifierTable, 0, sizeof adapterIdentifierTable);
  }
  // A back-end that is not in the library has nothing to enumerate.
  const cnaPortBackEnd* be = gDemoMode ? cnaPortBackEndOf(CNA_BACKEND_DEMO) : cnaPortBackEndOf(CNA_BACKEND_MVLIB);
  CNA_STATUS st = (be && be->enumerateAdapters) ? be->enumerateAdapters() : CNA_STATUS_SUCCESS;
  // Raised only after the enumeration returned, and whatever its status. A failure is therefore
  // reported by this call, while later calls return success without trying again until
  // resetAdapterIdentifiers lowers the flag.
  gAdaptersEnumerated = true;
  return st;
}

// Gives a port its ordinal among the ports registered under the same name. Asking again with the
// same name and MAC returns the number already stored, so an ordinal is stable until the table is
// reset. A null name is treated as an empty one, and 0 is returned when the lock cannot be taken.
uint32_t registerAdapterIdentifier(const char* adapterName, MACADDR mac) {
  wzLockGuard lock(gProcessLock);
  if (!lock.taken()) return 0;
  // Both the search and the stored entry use this 32-byte copy, so a name is compared in the same
  // form in which it was kept.
  char name[32] = {};
  safeStrCopy(name, adapterName ? adapterName : "", sizeof name);
  AdapterIdentifierTable& t = adapterIdentifierTable;
  for (uint32_t i = 0; i < t.count; ++i)
    if (std::strcmp(t.entries[i].name, name) == 0 && sameMac(t.entries[i].mac, mac)) return t.entries[i].number;
  // Finds the lowest number not yet used under this name. With entries (A, 0), (B, 0) and (A, 1),
  // a new MAC under A starts at 0, meets the first entry and becomes 1, meets the third and
  // becomes 2, then passes a full walk and gets 2. A new MAC under B would get 1.
  uint32_t number = 0;
  for (uint32_t i = 0; i < t.count; ++i) {
    if (std::strcmp(t.entries[i].name, name) == 0 && t.entries[i].number == number) {
      ++number;
      // The unsigned wrap is intended: the loop's ++i turns the largest value into 0. The walk
      // ends because number grows with each restart and a table of count entries can hold at most
      // count different numbers.
      i = static_cast<uint32_t>(-1);  // walk again from the first entry
    }
  }
  // When all 128 entries are taken the number is still returned, just not stored.
  if (t.count < kIdentifierEntries) {
    AdapterIdentifier& e = t.entries[t.count++];
    e.number = number;
    e.mac = mac;
    std::memcpy(e.name, name, sizeof e.name);
  }
  return number;
}

// An all-zero MAC counts as no address and never matches, even if the list holds such an entry. A
// null list or a count of 0 or less gives false.
bool isMacInPortMacList(const cnaPortMacEntry* list, int32_t count, MACADDR mac) {
  static const uint8_t zero[6] = {};
  if (std::memcmp(mac.addr, zero, 6) == 0 || !list) return false;
  for (int32_t i = 0; i < count; ++i)
    if (sameMac(list[i].mac, mac)) return true;
  return false;
}

// ---- opening ---------------------------------------------------------------------------

CNA_EXPORT CNA_STATUS cnaOpenPortByAdapter(CNA_HANDLE adapterHandle, uint32_t portIndex, CNA_HANDLE* portHandle) {
  if (!gLibraryLoaded) return CNA_STATUS_LIBRARY_NOT_LOADED;
  if (!portHandle) return CNA_STATUS_INVALID_PARAMETER;
  if (CNA_STATUS st = cnaEnsureAdaptersEnumerated()) return st;
  // In demo mode the demo back-end's answer is final; the device back-ends are not tried.
  if (gDemoMode) return cnaCallPortBackEnd(cnaPortBackEndOf(CNA_BACKEND_DEMO), &cnaPortBackEnd::openByAdapter, adapterHandle, portIndex, portHandle);
  // The NIC driver back-end goes first, and its failure is not reported: the device-management
  // back-end then gets the same request and its status is the one returned. *portHandle is read
  // for the trace only after a success.
  CNA_STATUS st = cnaCallPortBackEnd(cnaPortBackEndOf(CNA_BACKEND_NICDRV), &cnaPortBackEnd::openByAdapter, adapterHandle, portIndex, portHandle);
  if (st == CNA_STATUS_SUCCESS) {
    LOG_TRACE("vkOpenPortByAdapter() input portIndex:%d; output portHandle=%d; status=0x%x", portIndex, *portHandle,
              st);
    return st;
  }
  st = cnaCallPortBackEnd(cnaPortBackEndOf(CNA_BACKEND_MVLIB), &cnaPortBackEnd::openByAdapter, adapterHandle, portIndex, portHandle);
  if (st == CNA_STATUS_SUCCESS)
    LOG_TRACE("mvOpenPortByAdapter() input portIndex:%d; output portHandle=%d; status=0x%x", portIndex, *portHandle,
              st);
  return st;
}

CNA_EXPORT CNA_STATUS cnaOpenPortByPhysMACAddr(MACADDR mac, CNA_HANDLE* portHandle) {
  if (!gLibraryLoaded) return CNA_STATUS_LIBRARY_NOT_LOADED;
  if (!portHandle) return CNA_STATUS_INVALID_PARAMETER;
  if (CNA_STATUS st = cnaEnsureAdaptersEnumerated()) return st;
  // Same order as cnaOpenPortByAdapter: demo alone in demo mode, otherwise the NIC driver back-end
  // and then device management, whose status is returned if both fail.
  if (gDemoMode) return cnaCallPortBackEnd(cnaPortBackEndOf(CNA_BACKEND_DEMO), &cnaPortBackEnd::openByPhysMAC, mac, portHandle);
  CNA_STATUS st = cnaCallPortBackEnd(cnaPortBackEndOf(CNA_BACKEND_NICDRV), &cnaPortBackEnd::openByPhysMAC, mac, portHandle);
  if (st == CNA_STATUS_SUCCESS) {
    LOG_TRACE("vkOpenPortByPhysMACAddr() input MAC Addr:%s; output portHandle=%d; status=0x%x", cnaMACAddrToStr(mac),
              *portHandle, st);
    return st;
  }
  st = cnaCallPortBackEnd(cnaPortBackEndOf(CNA_BACKEND_MVLIB), &cnaPortBackEnd::openByPhysMAC, mac, portHandle);
  if (st == CNA_STATUS_SUCCESS)
    LOG_TRACE("mvOpenPortByPhysMACAddr() input MAC Addr:%s; output portHandle=%d; status=0x%x", cnaMACAddrToStr(mac),
              *portHandle, st);
  return st;
}

CNA_EXPORT CNA_STATUS cnaOpenPortByPortWWN(WWN wwn, CNA_HANDLE* portHandle) {
  if (!gLibraryLoaded) return CNA_STATUS_LIBRARY_NOT_LOADED;
  if (!portHandle) return CNA_STATUS_INVALID_PARAMETER;
  if (CNA_STATUS st = cnaEnsureAdaptersEnumerated()) return st;
  if (gDemoMode) return cnaCallPortBackEnd(cnaPortBackEndOf(CNA_BACKEND_DEMO), &cnaPortBackEnd::openByPortWWN, wwn, portHandle);
  // Unlike the opens by adapter and by MAC, this one has a single candidate outside demo mode, so
  // its failure is returned directly.
  CNA_STATUS st = cnaCallPortBackEnd(cnaPortBackEndOf(CNA_BACKEND_MVLIB), &cnaPortBackEnd::openByPortWWN, wwn, portHandle);
  if (st == CNA_STATUS_SUCCESS)
    LOG_TRACE("mvOpenPortByPortWWN() input portWWN:%s; output portHandle=%d; status=0x%x", cnaWWNToStr(wwn),
              *portHandle, st);
  return st;
}

// ---- closing -----------------------------------------------------------------------------

CNA_EXPORT CNA_STATUS cnaClosePort(CNA_HANDLE portHandle) {
  if (!gLibraryLoaded) return CNA_STATUS_LIBRARY_NOT_LOADED;
  portData* pd = nullptr;
  // A failure here does not always mean an unknown handle. If the device check failed, pd is set,
  // the record is released below and the handle is gone, yet the caller still receives the error
  // status.
  CNA_STATUS st = cnaGetValidPortData(portHandle, &pd);
  if (st != CNA_STATUS_SUCCESS) {
    // Only a port's number is given back: an adapter or a test named by the
    // number stays open.
    if (pd) releasePortRecord(portHandle, pd);
    LOG_ERROR("cnaClosePort() invalid port handle - error %d:%s", st, cnaGetStatusDescription(st));
    return st;
  }
  if (gDemoMode) {
    // A demo record owns nothing but its handle.
    cnaDeleteHandle(portHandle);
    return CNA_STATUS_SUCCESS;
  }
  // The record is gone once the back-end closed it.
  const uint8_t kind = pd->portBackEnd;
  // Outside demo mode only the two device kinds are closed here.
  if (kind != CNA_BACKEND_MVLIB && kind != CNA_BACKEND_NICDRV) return CNA_STATUS_NOT_SUPPORTED;
  const cnaPortBackEnd* be = cnaPortBackEndOf(kind);
  // The front end does not delete the handle after closePort, so that entry has to release the
  // record and the handle itself. From here on pd must not be read; kind was copied for the trace
  // below.
  if (be && be->closePort) {
    st = be->closePort(cnaPortRef{portHandle, pd});
  } else {
    // Without its back-end a record still gives back what it owns.
    releasePortRecord(portHandle, pd);
    st = CNA_STATUS_SUCCESS;
  }
  if (st == CNA_STATUS_SUCCESS)
    LOG_TRACE(kind == CNA_BACKEND_MVLIB ? "mvClosePort() status=0x%x" : "vkClosePort() status=0x%x", st);
  return st;
}

// ---- identity ------------------------------------------------------------------------------

extern "C" CNA_STATUS cnaGetPortNo(uint32_t portHandle, uint32_t* portNumber) {
  if (!gLibraryLoaded) return CNA_STATUS_LIBRARY_NOT_LOADED;
  if (!portNumber) return CNA_STATUS_INVALID_PARAMETER;
  portData* pd = nullptr;
  if (CNA_STATUS st = resolve("cnaGetPortNo", portHandle, &pd)) return st;
  // Tested after the handle, so a bad handle on any kind gives the handle's error rather than this
  // status.
  if (pd->portBackEnd == CNA_BACKEND_NICDRV) return CNA_STATUS_NOT_SUPPORTED;
  return cnaCallPortBackEnd(cnaPortBackEndOf(pd->portBackEnd), &cnaPortBackEnd::getPortNo, cnaPortRef{portHandle, pd},
                portNumber);
}

extern "C" CNA_STATUS cnaGetPortCurrentAddr(uint32_t portHandle, MACADDR* mac, uint8_t live) {
  if (!gLibraryLoaded) return CNA_STATUS_LIBRARY_NOT_LOADED;
  if (!mac) return CNA_STATUS_INVALID_PARAMETER;
  portData* pd = nullptr;
  if (CNA_STATUS st = resolve("cnaGetPortCurrentAddr", portHandle, &pd)) return st;
  // Pairs the handle with its record, since back-end entries take both.
  const cnaPortRef ref{portHandle, pd};
  if (pd->portBackEnd == CNA_BACKEND_DEMO)
    return cnaCallPortBackEnd(cnaPortBackEndOf(CNA_BACKEND_DEMO), &cnaPortBackEnd::getConfigLocalAdminAddress, ref, mac, uint8_t{1});
  // A nonzero live skips the cache. A port missing from the cache is logged and then read from the
  // back-end, so a miss costs time but is not an error to the caller.
  if (cnaIsCacheDataMode() && !live) {
    CacheRecordsGuard records;  // the record is copied before a refresh frees it
    if (const CacheCNAPort* rec = FindCacheCNAPortByCNAPortHandle(portHandle)) {
      *mac = rec->PortProperties.PhysicalAddr;
      return CNA_STATUS_SUCCESS;
    }
    LOG_ERROR("cnaGetPortCurrentAddr: FindCacheCNAPortByCNAPortHandle() failed");
  }
  return cnaCallPortBackEnd(cnaPortBackEndOf(pd->portBackEnd), &cnaPortBackEnd::getCurrentAddress, ref, mac);
}

CNA_EXPORT CNA_STATUS cnaGetPhysicalMACAddress(CNA_HANDLE portHandle, uint8_t* mac) {
  if (!gLibraryLoaded) return CNA_STATUS_LIBRARY_NOT_LOADED;
  if (!mac) return CNA_STATUS_INVALID_PARAMETER;
  portData* pd = nullptr;
  // Only parses the handle and skips the device check of cnaGetValidPortData, so the cache can
  // answer even when the device cannot be reached. It also logs nothing for a bad handle.
  if (cnaParsePortHandle(portHandle, &pd) != CNA_STATUS_SUCCESS) return CNA_STATUS_INVALID_HANDLE;
  // The cached physical MAC is used only while gNparMgmtFuncPresent is set; otherwise the back-end
  // is asked even in cache mode.
  if (cnaIsCacheDataMode() && gNparMgmtFuncPresent) {
    CacheRecordsGuard records;  // the record is copied before a refresh frees it
    if (const CacheCNAPort* rec = FindCacheCNAPortByCNAPortHandle(portHandle)) {
      std::memcpy(mac, rec->physicalMAC.addr, 6);
      return CNA_STATUS_SUCCESS;
    }
    LOG_WARNING("cnaGetPhysicalMACAddress: FindCacheCNAPortByCNAPortHandle() failed");
  }
  // The back-end fills a whole MACADDR, so it gets a local one, and the caller's bytes stay
  // unchanged when the call fails.
  MACADDR out{};
  CNA_STATUS st = cnaCallPortBackEnd(cnaPortBackEndOf(pd->portBackEnd), &cnaPortBackEnd::getPhysicalMACAddress,
                         cnaPortRef{portHandle, pd}, &out);
  // The caller's buffer holds 6 bytes.
  if (st == CNA_STATUS_SUCCESS) std::memcpy(mac, out.addr, 6);
  return st;
}

CNA_EXPORT CNA_STATUS cnaGetPortAlias(CNA_HANDLE portHandle, char* alias, int64_t size) {
  if (!gLibraryLoaded) return CNA_STATUS_LIBRARY_NOT_LOADED;
  if (!alias) return CNA_STATUS_INVALID_PARAMETER;
  if (size <= 0) return CNA_STATUS_BUFFER_TOO_SMALL;
  portData* pd = nullptr;
  if (CNA_STATUS st = resolve("cnaGetPortAlias", portHandle, &pd)) return st;
  // Caps the 64-bit size before narrowing it. A size of 5000000000 becomes 2147483647; a plain
  // cast would have wrapped it to 705032704. Sizes of 0 or less were already turned away above.
  const uint32_t n = size > 0x7FFFFFFF ? 0x7FFFFFFFu : static_cast<uint32_t>(size);
  return cnaCallPortBackEnd(cnaPortBackEndOf(pd->portBackEnd), &cnaPortBackEnd::getPortAlias, cnaPortRef{portHandle, pd}, alias,
                n);
}

CNA_EXPORT CNA_STATUS cnaSetPortAlias(CNA_HANDLE portHandle, const char* alias) {
  if (!gLibraryLoaded) return CNA_STATUS_LIBRARY_NOT_LOADED;
  if (!alias) return CNA_STATUS_INVALID_PARAMETER;
  // At most 31 characters pass, which with the terminator makes 32 bytes. The length is tested
  // before the handle, so an alias that is too long gives this status even on a bad handle.
  if (std::strlen(alias) >= 32) return CNA_STATUS_OUT_OF_RANGE;
  portData* pd = nullptr;
  if (CNA_STATUS st = resolve("cnaSetPortAlias", portHandle, &pd)) return st;
  return cnaCallPortBackEnd(cnaPortBackEndOf(pd->portBackEnd), &cnaPortBackEnd::setPortAlias, cnaPortRef{portHandle, pd}, alias);
}

// ---- port properties ----------------------------------------------------------------------

namespace {

// One sub-getter of the port-properties record: a failure is logged and the
// next one runs; the record's status is that of the last.
struct Filler {
  // Overwritten by each step, successes included. If an early getter fails and the final one
  // succeeds, the record reports success and the failure shows only in the log.
  CNA_STATUS last = CNA_STATUS_SUCCESS;
  // The status is already computed when it arrives, because the back-end call is an argument.
  // shortFormat changes only the wording of the log line.
  void step(const char* name, CNA_STATUS st, bool shortFormat = false) {
    if (st != CNA_STATUS_SUCCESS) {
      if (shortFormat)
        LOG_ERROR("%s() returned error %u:%s", name, st, cnaGetStatusDescription(st));
      else
        LOG_ERROR("%s() returned error %lu:%s", name, static_cast<unsigned long>(st), cnaGetStatusDescription(st));
    }
    last = st;
  }
};

// Expects variables named be and f where it is used. The first argument is only turned into text
// for the log; the second names the table entry that is called with the remaining arguments.
#define CNA_FILL(who, member, ...) \
  f.step(#who, cnaCallPortBackEnd(be, &cnaPortBackEnd::member, __VA_ARGS__))

// Runs the steps in a fixed order, each writing its own field. The status handed to the caller is
// that of the final step, vkGetPXEEnabled, so a step added after it would change what
// cnaGetPortPropertiesV2 returns.
void fillNicDriver(const cnaPortBackEnd* be, cnaPortRef ref, cnaPortProperties* pp, Filler& f) {
  // The permanent address comes from the record itself and cannot fail, so it has no step.
  std::memcpy(pp->permanentAddr.addr, ref.data->MAC, 6);
  CNA_FILL(vkGetCurrentAddress, getCurrentAddress, ref, &pp->PhysicalAddr);
  CNA_FILL(vkGetPortAlias, getPortAlias, ref, pp->alias, uint32_t{sizeof pp->alias});
  CNA_FILL(vkGetIfName, getIfName, ref, pp->interfaceName, uint32_t{sizeof pp->interfaceName});
  f.step("vkGetConfigLocalAdminAddress", cnaCallPortBackEnd(be, &cnaPortBackEnd::getConfigLocalAdminAddress, ref, &pp->localAddr,
                                                uint8_t{1}), true);
  CNA_FILL(vkGetLinkProperties, getLinkProperties, ref, &pp->linkProperties);
  CNA_FILL(vkGetJumboFramesConfig, getJumboFramesConfig, ref, &pp->jumboFramesConfig, uint8_t{1});
  CNA_FILL(vkGetLargeSendOffloadEnabled, getLargeSendOffloadEnabled, ref, &pp->largeSendMask, uint8_t{1});
  CNA_FILL(vkGetLargeReceiveOffloadEnabled, getLargeReceiveOffloadEnabled, ref, &pp->largeReceiveOffloadEnabled,
           uint8_t{1});
  CNA_FILL(vkGetChecksumOffloadConfig, getChecksumOffloadConfig, ref, &pp->checksumOffloadConfig, nullptr, uint8_t{1});
  CNA_FILL(vkGetRSSModeEnabled, getRSSModeEnabled, ref, &pp->rssEnabled, uint8_t{1});
  CNA_FILL(vkGetRSSRingCount, getRSSRingCount, ref, &pp->rssRingCount, uint8_t{1});
  CNA_FILL(vkGetInterruptModerationEnabled, getInterruptModerationEnabled, ref, &pp->interruptModerationEnabled,
           uint8_t{1});
  CNA_FILL(vkGetFlowControl, getFlowControl, ref, &pp->flowControl, nullptr);
  CNA_FILL(vkGetPriorityFlowControl, getPriorityFlowControl, ref, &pp->priorityFlowControl, nullptr);
  CNA_FILL(vkGetVLANTaggingEnabled, getVLANTaggingEnabled, ref, &pp->vlanTaggingEnabled, uint8_t{1});
  CNA_FILL(vkGetRxCompletionQueueSize, getRxCompletionQueueSize, ref, &pp->rxCompletionQueueSize, uint8_t{1});
  CNA_FILL(vkGetChimneyMode, getChimneyMode, ref, &pp->chimneyMode, uint8_t{1});
  CNA_FILL(vkGetHealthMonitoringEnabled, getHealthMonitoringEnabled, ref, &pp->healthMonitoringEnabled, uint8_t{1});
  CNA_FILL(vkGetMaxJumboBuffers, getMaxJumboBuffers, ref, &pp->maxJumboBuffers, uint8_t{1});
  CNA_FILL(vkGetReceiveBufferCount, getReceiveBufferCount, ref, &pp->rxBufferCount, uint8_t{1});
  CNA_FILL(vkGetTransmitBufferCount, getTransmitBufferCount, ref, &pp->txBufferCount, uint8_t{1});
  CNA_FILL(vkGetPortOptimizationMode, getPortOptimizationMode, ref, &pp->optimizationMode, uint8_t{1});
  CNA_FILL(vkGetWOLConfig, getWOLConfig, ref, &pp->wolConfig, uint8_t{1});
  CNA_FILL(vkGetPortVLANID, getPortVLANID, ref, &pp->portVLANID, uint8_t{1});
  CNA_FILL(vkGetPXEEnabled, getPXEEnabled, ref, &pp->pxeEnabled, uint8_t{1});
}

// Differs from the NIC driver's list: the permanent address is asked of the back-end, and giant
// send offload and header data split are read, while fields such as rssRingCount, chimneyMode and
// pxeEnabled have no step and keep what the caller passed in. The returned status is that of
// mvGetPortVLANID.
void fillDeviceManagement(const cnaPortBackEnd* be, cnaPortRef ref, cnaPortProperties* pp, Filler& f) {
  CNA_FILL(mvGetPhysicalMACAddress, getPhysicalMACAddress, ref, &pp->permanentAddr);
  CNA_FILL(mvGetCurrentAddress, getCurrentAddress, ref, &pp->PhysicalAddr);
  CNA_FILL(mvGetPortAlias, getPortAlias, ref, pp->alias, uint32_t{sizeof pp->alias});
  CNA_FILL(mvGetIfName, getIfName, ref, pp->interfaceName, uint32_t{sizeof pp->interfaceName});
  f.step("mvGetConfigLocalAdminAddress", cnaCallPortBackEnd(be, &cnaPortBackEnd::getConfigLocalAdminAddress, ref, &pp->localAddr,
                                                uint8_t{1}), true);
  CNA_FILL(mvGetLinkProperties, getLinkProperties, ref, &pp->linkProperties);
  CNA_FILL(mvGetJumboFramesConfig, getJumboFramesConfig, ref, &pp->jumboFramesConfig, uint8_t{1});
  CNA_FILL(mvGetLargeSendOffloadEnabled, getLargeSendOffloadEnabled, ref, &pp->largeSendMask, uint8_t{1});
  CNA_FILL(mvGetGiantSendOffloadEnabledV2, getGiantSendOffloadEnabled, ref, &pp->giantSendMask, uint8_t{1});
  CNA_FILL(mvGetChecksumOffloadConfig, getChecksumOffloadConfig, ref, &pp->checksumOffloadConfig, nullptr, uint8_t{1});
  CNA_FILL(mvGetRSSModeEnabledV2, getRSSModeEnabled, ref, &pp->rssEnabled, uint8_t{1});
  CNA_FILL(mvGetHeaderDataSplitEnabledV2, getHeaderDataSplitEnabled, ref, &pp->headerDataSplitEnabled, uint8_t{1});
  CNA_FILL(mvGetFlowControl, getFlowControl, ref, &pp->flowControl, nullptr);
  CNA_FILL(mvGetPriorityFlowControl, getPriorityFlowControl, ref, &pp->priorityFlowControl, nullptr);
  CNA_FILL(mvGetWOLConfig, getWOLConfig, ref, &pp->wolConfig, uint8_t{1});
  CNA_FILL(mvGetPortVLANID, getPortVLANID, ref, &pp->portVLANID, uint8_t{1});
}

#undef CNA_FILL

}  // namespace

extern "C" CNA_STATUS cnaGetPortPropertiesV2(uint32_t portHandle, cnaPortProperties* props, uint8_t live) {
  wzAccessMutexGuard access;
  if (!gLibraryLoaded) return CNA_STATUS_LIBRARY_NOT_LOADED;
  if (!props) return CNA_STATUS_INVALID_PARAMETER;
  // Cleared before the handle is checked, so a bad handle leaves a zero address instead of an old
  // one. The other fields are not cleared here.
  std::memset(&props->PhysicalAddr, 0, sizeof props->PhysicalAddr);
  portData* pd = nullptr;
  if (CNA_STATUS st = resolve("cnaGetPortPropertiesV2", portHandle, &pd)) return st;
  const cnaPortRef ref{portHandle, pd};
  const cnaPortBackEnd* be = cnaPortBackEndOf(pd->portBackEnd);
  if (pd->portBackEnd == CNA_BACKEND_DEMO) {
    uint32_t hba = 0, port = 0;
    // Only the status matters; the two indices are not used further. A demo port for which they
    // cannot be found fails here, before the cache is consulted.
    if (CNA_STATUS st = cnaCallPortBackEnd(be, &cnaPortBackEnd::getPropertyIndices, ref, &hba, &port)) return st;
  }
  // A hit copies the whole cached record, portOrdinal included, so no ordinal is registered on
  // this path. A miss is logged and the record is filled from the back-end below.
  if (cnaIsCacheDataMode() && !live) {
    CacheRecordsGuard records;  // the record is copied before a refresh frees it
    if (const CacheCNAPort* rec = FindCacheCNAPortByCNAPortHandle(portHandle)) {
      *props = rec->PortProperties;
      return CNA_STATUS_SUCCESS;
    }
    LOG_ERROR("cnaGetPortPropertiesV2: FindCacheCNAPortByCNAPortHandle() failed");
  }
  MACADDR mac{};
  std::memcpy(mac.addr, pd->MAC, 6);
  // The serial number serves as the name, so ports with the same serial number count up from 0 in
  // the order they are first registered. For example, two MACs on one serial number get 0 and 1,
  // and keep them on later calls.
  props->portOrdinal = registerAdapterIdentifier(pd->serialNumber, mac);
  Filler f;
  if (pd->portBackEnd == CNA_BACKEND_NICDRV) {
    fillNicDriver(be, ref, props, f);
    return f.last;
  }
  if (pd->portBackEnd == CNA_BACKEND_MVLIB) {
    fillDeviceManagement(be, ref, props, f);
    return f.last;
  }
  // Only the ordinal and the two addresses are written for a demo port; the remaining fields stay
  // as the caller passed them.
  if (pd->portBackEnd == CNA_BACKEND_DEMO) {
    // The file's addresses: the port's own, and the assigned one in use when
    // the file gives it. The answer stays 0 either way.
    props->permanentAddr = mac;
    if (cnaCallPortBackEnd(be, &cnaPortBackEnd::getCurrentAddress, ref, &props->PhysicalAddr) != CNA_STATUS_SUCCESS)
      props->PhysicalAddr = mac;
  }
  return CNA_STATUS_SUCCESS;
}

CNA_EXPORT CNA_STATUS cnaGetPortProperties(CNA_HANDLE portHandle, cnaPortProperties* props) {
  // cnaGetPortPropertiesV2 takes the same guard again on this thread, so the guard has to allow
  // nesting.
  wzAccessMutexGuard access;
  return cnaGetPortPropertiesV2(portHandle, props, 0);
}
