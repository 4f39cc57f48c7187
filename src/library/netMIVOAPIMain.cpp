// Library life cycle: attach and detach, cnaLoadLibrary / cnaFreeLibrary.
// The top of the library: it starts and stops every subsystem and installs
// the tables and callbacks through which lower layers reach upper ones.
#include "cnaLibraryLifeCycle.h"
#include "netMIVOAPIMain.h"

#if NETMIVO_HAVE_LIBXML2
#include <libxml/parser.h>
#endif

#include <cstdlib>
#include <cstring>

#include "cnaAdapterBackEnd.h"
#include "cnaCommon.h"
#include "cnaConversions.h"
#include "cnaDemoPorts.h"
#include "cnaFrontEnd.h"
#include "cnaHandles.h"
#include "cnaMVPorts.h"
#include "cnaPortBackEnd.h"
#include "cnaPortTestAddress.h"
#include "cnaPortTests.h"
#include "cnaVkPorts.h"
#include "cnaFlashLogSink.h"
#include "cnaProperties.h"
#include "cnaTeamOps.h"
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

namespace {

constexpr uint32_t kWzThreadsLockKey = 122;

// Made by the attach, destroyed by the detach.
wzLock* gWzThreadsLock = nullptr;

}  // namespace

namespace {

// The lower layers reach the back-ends above them only through these tables
// and hooks.
void installBackEnds() {
  cnaRegisterAdapterBackEnd(CNA_BACKEND_DEMO, demoAdapterBackEnd());
  cnaRegisterAdapterBackEnd(CNA_BACKEND_MVLIB, mvAdapterBackEnd());
  cnaRegisterAdapterBackEnd(CNA_BACKEND_NICDRV, vkAdapterBackEnd());
  cnaRegisterPortBackEnd(CNA_BACKEND_DEMO, demoPortBackEnd());
  cnaRegisterPortBackEnd(CNA_BACKEND_MVLIB, mvPortBackEnd());
  cnaRegisterPortBackEnd(CNA_BACKEND_NICDRV, vkPortBackEnd());
  cnaSetRecordReleaseHooks(cnaReleaseAdapterRecord, cnaReleasePortRecord);
  cnaSetPortIPv4Lookup(cnaPortIPv4Address);
  cnaSetLibraryLoad(cnaLoadLibrary);
  cnaSetFrontEndCalls(cnaFrontEndCalls{.getAdapterProperties = cnaGetAdapterProperties,
                                       .getPortVLANID = cnaGetPortVLANIDV2,
                                       .isR4VPort = cnaIsR4VPort});
}

}  // namespace

bool cnaProcessAttach() {
  installBackEnds();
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
// A failed attach fails the load where the platform lets it (DllMain answers FALSE).
static bool netMIVOAPIAttach() {
  if (cnaProcessAttach()) return true;
  LOG_ERROR("library attach failed: locks or access mutex could not be made");
  return false;
}
static void netMIVOAPIDetach() { cnaProcessDetach(); }
PLAT_MODULE_HOOKS(netMIVOAPIAttach, netMIVOAPIDetach)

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

  if (cna_wzvt_library_init(refreshIFPDescriptions) == WZVT_STATUS_SUCCESS) {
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

