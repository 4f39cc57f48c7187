// Library life cycle: attach and detach, cnaLoadLibrary / cnaFreeLibrary,
// the API feature word, the version text and the memory exports.
#include "netMIVOAPIMain.h"

#if NETMIVO_HAVE_LIBXML2
#include <libxml/parser.h>
#endif

#include <cstdlib>
#include <cstring>

#include "cnaCommon.h"
#include "cnaConversions.h"
#include "cnaFlashLogSink.h"
#include "cnaProperties.h"
#include "cnaTeams.h"
#include "cnaUtil.h"
#include "cnaNPARWrapper.h"
#include "cnaWZMIVO.h"
#include "plat/host.h"
#include "plat/module.h"
#include "wzLock.h"
#include "wztools.h"

#define CNA_LOG_UNIT "netMIVOAPIMain"
#include "cnaLog.h"

extern "C" {
// Written by cnaLoadLibrary and cnaFreeLibrary under gProcessLock (gDemoMode by
// cnaInitDemoMode there too); read-only in between. cnaGetVTDriverInfo also
// clears gTeamingLibraryAvailable, without a guard.
uint32_t gLibraryLoaded = 0;
char gSystemDirectory[256] = {};
char gWindowsDirectory[256] = {};
char gModuleDirectory[256] = {};
uint32_t gTeamingLibraryAvailable = 0;
uint32_t gNparMgmtFuncPresent = 0;
uint32_t gDemoMode = 0;
}

// No guard: cnaSetAPIFeatures and cnaGetAPIFeatures write and read it (and
// gAPIFeaturesInitialised) on any thread.
cnaAPIFeatures_t cnaAPIFeatures = {0};

namespace {

constexpr char kVersionText[] = "02.00.25";
constexpr uint32_t kWzThreadsLockKey = 122;

uint32_t gAPIFeaturesInitialised = 0;
// Created at process attach and destroyed at detach.
wzLock* gWzThreadsLock = nullptr;

}  // namespace

// Walking back from the end, a '\' becomes the end of the text, a ':' stays
// and ends the walk, everything else is cleared. The first character is never
// examined.
void cutModuleDirectory(char* path) {
  size_t len = std::strlen(path);
  for (size_t i = len; i-- > 1;) {
    if (path[i] == '\\') {
      path[i] = '\0';
      return;
    }
    if (path[i] == ':') return;
    path[i] = '\0';
  }
}

namespace cnaMain {

void* CoreMalloc(size_t n) {
  if (n == 0) {
    LOG_TRACE("CoreMalloc: Attempted to allocate ZERO bytes - returning NULL...");
    return nullptr;
  }
  return std::malloc(n);
}

void* CoreCalloc(size_t n) {
  void* p = CoreMalloc(n);
  if (p) std::memset(p, 0, n);
  return p;
}

}  // namespace cnaMain

bool cnaProcessAttach() {
  cnaInstallFlashLogSink();
  if (!wzCreateLock(&gWzThreadsLock, kWzThreadsLockKey)) return false;
  if (!wzCreateLock(&gProcessLock, 0)) return false;
  if (!getNetMIVOAccessMutex()) return false;
#if NETMIVO_HAVE_LIBXML2
  xmlInitParser();
#endif
  return true;
}

void cnaProcessDetach() {
  cnaRemoveFlashLogSink();
  wzDestroyLock(gWzThreadsLock);
  gWzThreadsLock = nullptr;
  wzDestroyLock(gProcessLock);
  gProcessLock = nullptr;
#if NETMIVO_HAVE_LIBXML2
  xmlCleanupParser();
#endif
}

// The module's attach and detach (the platform also starts its sockets layer
// there).
static void netMIVOAPIAttach() {
  if (!cnaProcessAttach()) LOG_ERROR("library attach failed: locks or access mutex could not be made");
}
static void netMIVOAPIDetach() { cnaProcessDetach(); }
PLAT_MODULE_HOOKS(netMIVOAPIAttach, netMIVOAPIDetach)

uint32_t initAPIFeaturesDefault() {
  if (gAPIFeaturesInitialised == 0) {
    gAPIFeaturesInitialised = 1;
    cnaAPIFeatures.bitmask1 = 2;
  }
  return 0;
}

CNA_EXPORT CNA_STATUS cnaLoadLibrary(void) {
  LOG_TRACE("cnaLoadLibrary()");

  // The access mutex comes before gProcessLock everywhere (the cache build
  // holds it while it takes the process lock); the NPAR query below takes it
  // too, so it is taken here first rather than inside the process lock.
  void* access = getNetMIVOAccessMutex();
  bool haveAccess = access && cnaLockNetMIVOAccessMutex(access, 0xFFFFFFFFu) == 0;
  if (!wzCloseLock(gProcessLock)) {
    LOG_ERROR("wzCloseLock( gProcessLock ) failed");
    if (haveAccess) cnaUnlockNetMIVOAccessMutex(access);
    return CNA_STATUS_SUCCESS;
  }
  if (gLibraryLoaded == 1) {
    wzOpenLock(gProcessLock);
    if (haveAccess) cnaUnlockNetMIVOAccessMutex(access);
    return CNA_STATUS_SUCCESS;
  }
  gLibraryLoaded = 1;

  cnaCopyField(gSystemDirectory, plat::systemDirectory());
  LOG_TRACE("GetSystemDirectory() Returned: %s", gSystemDirectory);
  cnaCopyField(gWindowsDirectory, plat::windowsDirectory());
  LOG_TRACE("GetWindowsDirectory() returned: %s", gWindowsDirectory);
  std::string module = plat::moduleFileName();
  cnaCopyField(gModuleDirectory, module);
  LOG_TRACE("GetModuleFileName() Returned: %s", module.c_str());
  cutModuleDirectory(gModuleDirectory);

  if (cna_wzvt_library_init() == WZVT_STATUS_SUCCESS) {
    if (cna_wzvt_is_teaming_installed() != WZVT_STATUS_NOT_INSTALLED) gTeamingLibraryAvailable = 1;
    wzvtVersion version = {};
    if (wzvt_get_version(&version) == WZVT_STATUS_SUCCESS)
      LOG_TRACE("initialized wzvtapi version %u.%u.%u", version.major, version.minor, version.build);
  }

  gNparMgmtFuncPresent = 0;
  {
    auto* names = static_cast<cnaNparMgmtFuncEntry*>(std::calloc(256, sizeof(cnaNparMgmtFuncEntry)));
    uint32_t port = 0, count = 0;
    if (names && cnaNparGetMgmtFunc(names, &port, &count) == 0 && count != 0) gNparMgmtFuncPresent = 1;
    std::free(names);
  }

  cnaInitDemoMode();
  cnaOpenWZMIVOLibrary();

  wzOpenLock(gProcessLock);
  if (haveAccess) cnaUnlockNetMIVOAccessMutex(access);
  return CNA_STATUS_SUCCESS;
}

CNA_EXPORT CNA_STATUS cnaFreeLibrary(void) {
  if (!wzCloseLock(gProcessLock)) {
    LOG_ERROR("wzCloseLock( gProcessLock ) failed");
    return CNA_STATUS_SUCCESS;
  }
  if (gLibraryLoaded == 1) {
    wz_module_cleanup();
    cna_wzvt_library_cleanup();
    cnaCloseWZMIVOLibrary();
  }
  gLibraryLoaded = 0;
  wzOpenLock(gProcessLock);
  return CNA_STATUS_SUCCESS;
}

CNA_EXPORT CNA_STATUS cnaGetVersion(char* buffer, size_t size) {
  if (buffer == nullptr || size == 0) return CNA_STATUS_INVALID_PARAMETER;
  const size_t len = sizeof kVersionText - 1;
  if (size <= len) {
    std::memcpy(buffer, kVersionText, size);
    buffer[size - 1] = '\0';
    return CNA_STATUS_BUFFER_TOO_SMALL;
  }
  std::memcpy(buffer, kVersionText, len + 1);
  return CNA_STATUS_SUCCESS;
}

CNA_EXPORT CNA_STATUS cnaGetAPIFeatures(uint32_t* features) {
  if (features == nullptr) return CNA_STATUS_INVALID_PARAMETER;
  *features = 0;
  initAPIFeaturesDefault();
  *features = cnaAPIFeatures.bitmask1;
  return CNA_STATUS_SUCCESS;
}

CNA_EXPORT CNA_STATUS cnaSetAPIFeatures(uint32_t features) {
  initAPIFeaturesDefault();
  cnaAPIFeatures.bitmask1 = features;
  return CNA_STATUS_SUCCESS;
}

CNA_EXPORT CNA_STATUS cnaWZToolsSetAPIFeatures(uint32_t features) {
  WZ_STATUS status = wz_nic_set_api_features(features);
  if (status != 0) {
    LOG_ERROR("cnaWZToolsSetAPIFeatures: wz_nic_set_api_features() failed with WZ_STATUS: %u", status);
    return cnaMapWZToolsStatus(status);
  }
  return CNA_STATUS_SUCCESS;
}

CNA_EXPORT CNA_STATUS cnaWZToolsGetAPIFeatures(uint32_t* features) {
  if (features == nullptr) return CNA_STATUS_INVALID_PARAMETER;
  *features = 0;
  uint32_t word = 0;
  WZ_STATUS status = wz_nic_get_api_features(&word);
  if (status != 0) {
    LOG_ERROR("cnaWZToolsGetAPIFeatures: wz_nic_get_api_features() failed with WZ_STATUS: %u", status);
    return cnaMapWZToolsStatus(status);
  }
  *features = word;
  return CNA_STATUS_SUCCESS;
}

CNA_EXPORT CNA_STATUS cnaFreeMem(void* p) {
  if (p == nullptr) {
    LOG_TRACE("CoreFree: Attempted to free NULL pointer...");
    return CNA_STATUS_INVALID_PARAMETER;
  }
  std::free(p);
  return CNA_STATUS_SUCCESS;
}
