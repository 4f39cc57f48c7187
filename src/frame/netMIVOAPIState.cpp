// The library frame's process-wide state (the loaded flag, the directory
// texts and the flags other units read), the API feature word, the version
// text and the memory exports. Every layer reads these; the life cycle on top
// writes them.
#include "netMIVOAPIMain.h"

#include <cstdlib>
#include <cstring>

#include "cnaCommon.h"
#include "cnaConversions.h"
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

// Set by the first feature call; no guard, like the feature word.
uint32_t gAPIFeaturesInitialised = 0;

// Installed once at attach.
CNA_STATUS (*gLibraryLoad)() = nullptr;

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

uint32_t initAPIFeaturesDefault() {
  if (gAPIFeaturesInitialised == 0) {
    gAPIFeaturesInitialised = 1;
    cnaAPIFeatures.bitmask1 = 2;
  }
  return 0;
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

void cnaSetLibraryLoad(CNA_STATUS (*load)()) { gLibraryLoad = load; }

void cnaEnsureLibraryLoaded() {
  if (!gLibraryLoaded && gLibraryLoad) gLibraryLoad();
}
