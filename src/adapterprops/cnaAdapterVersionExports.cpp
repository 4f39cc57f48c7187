// Adapter-level exports over every port of an adapter or one of its MACs:
// flash versions, the mini-dump switch, the iSCSI boot information, the
// firmware dump of a port and the aliases of the adapter's MAC addresses.
#include "cnaAdapterBackEnd.h"
#include "cnaAdapterProperties.h"
#include "cnaAdapterVersions.h"
#include "cnaAdapters.h"
#include "cnaConversions.h"
#include "cnaHandles.h"
#include "cnaProperties.h"
#include "netMIVOAPIMain.h"
#include "wzLock.h"

#define CNA_LOG_UNIT "cnaAdapters"
#include "cnaLog.h"

#include <cstring>
#include <string>

namespace {

// The back-end member of the record's kind; 29 when it serves none.
template <class Fn>
Fn memberOf(const adapterData* rec, Fn cnaAdapterBackEnd::*member) {
  const cnaAdapterBackEnd* be = cnaAdapterBackEndOf(rec->backEnd);
  return be ? be->*member : nullptr;
}

constexpr char kPhyAliasKey[] = "host.cna.ethernet.hba.%u.mac.phy.address.%s.alias";
constexpr char kLaaAliasKey[] = "host.cna.ethernet.hba.%u.mac.laa.address.%s.alias";
constexpr char kDemoAliasKey[] = "host.cna.ethernet.hba.%u.mac.address.%s.alias";

// The property key of a MAC's alias, after the handle is validated.
CNA_STATUS macAliasKey(uint32_t adapterHandle, uint32_t macType, MACADDR mac, std::string* key) {
  CNA_STATUS st = validateAdapterHandle(adapterHandle, nullptr);
  if (st != CNA_STATUS_SUCCESS) {
    LOG_ERROR("validateAdapterHandle() failed with error %u:%s", st, cnaGetStatusDescription(st));
    return st;
  }
  uint32_t hba = 0;
  if ((st = getAdapterPropertiesIndex(adapterHandle, &hba))) return st;
  const char* format = macType == 2 ? kLaaAliasKey : kPhyAliasKey;
  if (gDemoMode) {
    if ((st = isMacAddrOnAdapter(adapterHandle, mac))) return st;
    format = kDemoAliasKey;
  }
  char macText[16] = {};
  cnaMACAddrToPropertyStr(mac, macText, sizeof macText);
  char buf[160];
  std::snprintf(buf, sizeof buf, format, hba, macText);
  *key = buf;
  return CNA_STATUS_SUCCESS;
}

}  // namespace

CNA_EXPORT CNA_STATUS cnaGetAdapterVersions(CNA_HANDLE adapterHandle, wzfuVersions* versions) {
  if (!gLibraryLoaded) return CNA_STATUS_LIBRARY_NOT_LOADED;
  if (!versions) return CNA_STATUS_INVALID_PARAMETER;
  std::memset(versions, 0, sizeof *versions);
  wzAccessMutexGuard access;
  if (!access.taken()) return CNA_STATUS_MUTEX_ERROR;
  adapterData* rec = nullptr;
  CNA_STATUS st = validateAdapterHandle(adapterHandle, &rec);
  if (st != CNA_STATUS_SUCCESS) {
    LOG_ERROR("cnaGetAdapterVersions(): validateAdapterHandle() failed with error %u:%s", st,
              cnaGetStatusDescription(st));
    return st;
  }
  if (gDemoMode) return CNA_STATUS_SUCCESS;
  auto fn = memberOf(rec, &cnaAdapterBackEnd::getVersions);
  return fn ? fn(adapterHandle, rec, versions) : kCnaNotBuiltYet;
}

CNA_EXPORT CNA_STATUS cnaSetAdapterFwMiniDumpState(CNA_HANDLE adapterHandle, uint32_t state) {
  if (!gLibraryLoaded) return CNA_STATUS_LIBRARY_NOT_LOADED;
  wzAccessMutexGuard access;
  if (!access.taken()) return CNA_STATUS_MUTEX_ERROR;
  adapterData* rec = nullptr;
  CNA_STATUS st = validateAdapterHandle(adapterHandle, &rec);
  if (st != CNA_STATUS_SUCCESS) {
    LOG_ERROR("validateAdapterHandle() failed with error %u:%s", st, cnaGetStatusDescription(st));
    return st;
  }
  if (gDemoMode) return CNA_STATUS_SUCCESS;
  // Only the NIC driver has the switch; the device-management back-end
  // refuses it and any other kind has nothing to set.
  if (auto fn = memberOf(rec, &cnaAdapterBackEnd::setFwMiniDumpState)) return fn(adapterHandle, rec, state);
  return rec->backEnd == CNA_BACKEND_MVLIB ? CNA_STATUS_NOT_SUPPORTED : CNA_STATUS_SUCCESS;
}

CNA_EXPORT CNA_STATUS cnaGetAdapterBootInfo(CNA_HANDLE adapterHandle, cnaAdapterBootInfo* info) {
  if (!info) return CNA_STATUS_INVALID_PARAMETER;
  adapterData* rec = nullptr;
  if (CNA_STATUS st = cnaParseAdapterHandle(adapterHandle, &rec)) return st;
  auto fn = memberOf(rec, &cnaAdapterBackEnd::getBootInfo);
  return fn ? fn(rec, info) : kCnaNotBuiltYet;
}

CNA_EXPORT CNA_STATUS cnaGetFirmwareDump(CNA_HANDLE portHandle, void* buffer, uint32_t size, uint32_t* written,
                                         uint32_t options) {
  if (!gLibraryLoaded) return CNA_STATUS_LIBRARY_NOT_LOADED;
  portData* pd = nullptr;
  if (cnaParsePortHandle(portHandle, &pd) != CNA_STATUS_SUCCESS) return CNA_STATUS_INVALID_HANDLE;
  if (pd->portBackEnd != CNA_BACKEND_NICDRV) return CNA_STATUS_NOT_SUPPORTED;
  // The dump is written into the caller's buffer up to size bytes.
  if ((size && !buffer) || !written) return CNA_STATUS_INVALID_PARAMETER;
  return vkGetFirmwareDump(pd, buffer, size, written, options);
}

CNA_EXPORT CNA_STATUS cnaSetAliasByMACAddr(CNA_HANDLE adapterHandle, uint32_t macType, MACADDR mac,
                                           const char* alias) {
  if (!gLibraryLoaded) return CNA_STATUS_LIBRARY_NOT_LOADED;
  if (CNA_STATUS st = checkAliasText("cnaSetAliasByMACAddr", alias)) return st;
  // Every change of the property file runs under the access mutex.
  wzAccessMutexGuard access;
  if (!access.taken()) return CNA_STATUS_MUTEX_ERROR;
  std::string key;
  if (CNA_STATUS st = macAliasKey(adapterHandle, macType, mac, &key)) return st;
  return demoSetString(nullptr, key.c_str(), alias, 1);
}

CNA_EXPORT CNA_STATUS cnaGetAliasByMACAddr(CNA_HANDLE adapterHandle, uint32_t macType, MACADDR mac, char* alias,
                                           uint32_t size) {
  if (!gLibraryLoaded) return CNA_STATUS_LIBRARY_NOT_LOADED;
  if (!alias) return CNA_STATUS_INVALID_PARAMETER;
  wzAccessMutexGuard access;
  if (!access.taken()) return CNA_STATUS_MUTEX_ERROR;
  std::string key;
  if (CNA_STATUS st = macAliasKey(adapterHandle, macType, mac, &key)) return st;
  return readAliasProperty(key.c_str(), alias, size);
}
