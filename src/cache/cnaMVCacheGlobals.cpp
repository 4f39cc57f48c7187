// The cache module's global block and the process's teaming-driver record
// (cnaGetVTDriverInfo), low enough for every unit to read.
#include "cnaMVCacheGlobals.h"

#include "cnaCommon.h"
#include "cnaDriverUtilPath.h"
#include "cnaMVCacheFlags.h"
#include "cnaSubProc.h"
#include "cnaTeams.h"
#include "cnaUtil.h"
#include "cnaWzvtTool.h"
#include "netMIVOAPIMain.h"
#include "plat/host.h"

#define CNA_LOG_UNIT "cnaMVCache"
#include "cnaLog.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

namespace {

// No guard: the cache build fills it under CacheRecordsGuard, but
// cnaGetVTDriverInfo rewrites the driver record and the VLAN parser sets its
// flag on any thread.
cacheGlobals gCacheGlobals{};

constexpr const char* kWzvtTool = "wzvt.exe";
constexpr size_t kToolLineMax = 1024;

// Deletes the tool's output file whatever happens to the reader.
struct OutputFile {
  const char* name;
  ~OutputFile() { std::remove(name); }
};

}  // namespace

cacheGlobals* getCacheGlobals() { return &gCacheGlobals; }

CNA_STATUS wzvtGetDriverInfo(cnaVTDriverInfo* r) {
  if (!r) return CNA_STATUS_INVALID_PARAMETER;
  r->valid = 0;
  std::memset(r->driverVersion, 0, sizeof r->driverVersion);
  std::memset(r->driverName, 0, sizeof r->driverName);
  std::memset(r->driverDate, 0, sizeof r->driverDate);
  std::memset(r->toolPath, 0, sizeof r->toolPath);
  char path[1024] = {};
  if (CNA_STATUS st = getDriverUtilPathCached(kWzvtTool, path, sizeof path)) {
    LOG_TRACE("wzvtGetDriverInfo: error finding file wzvt.exe");
    return st;
  }
  cnaCopyN(r->toolPath, path);
  std::string cmd = std::string(path) + " -v";
  auto lock = wzvtLockOutputFile();
  const std::string output = wzvtOutputFile();
  if (CNA_STATUS st = executeCommand(cmd.c_str(), output.c_str())) {
    LOG_TRACE("executeCommand \"%s\" failed with error %u", cmd.c_str(), st);
    r->toolPath[0] = '\0';
    return st;
  }
  OutputFile cleanup{output.c_str()};
  std::ifstream in(plat::toNativePath(output));
  if (!in.is_open()) {
    r->toolPath[0] = '\0';
    return CNA_STATUS_FILE_ACCESS;
  }
  std::string line;
  int n = 0;
  while (std::getline(in, line)) {
    if (line.size() > kToolLineMax) line.resize(kToolLineMax);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    LOG_TRACE("wzvtGetDriverInfo_%d: %s", ++n, line.c_str());
    auto rest = [&](const char* prefix) -> const char* {
      size_t len = std::strlen(prefix);
      return line.compare(0, len, prefix) == 0 ? line.c_str() + len : nullptr;
    };
    if (const char* v = rest("Driver Name: ")) {
      cnaCopyN(r->driverName, v, 31);
      r->valid = 1;
    } else if (const char* v = rest("Driver Date: ")) {
      cnaCopyN(r->driverDate, v, 31);
      for (char& c : r->driverDate)
        if (c == '-') c = '/';
      r->valid = 1;
    } else if (const char* v = rest("Driver Version: ")) {
      cnaCopyN(r->driverVersion, v, 31);
      r->valid = 1;
    }
  }
  return CNA_STATUS_SUCCESS;
}

CNA_EXPORT CNA_STATUS cnaGetVTDriverInfo(cnaVTDriverInfo* info, uint8_t refresh) {
  if (!gLibraryLoaded) return CNA_STATUS_LIBRARY_NOT_LOADED;
  if (!info) return CNA_STATUS_INVALID_PARAMETER;
  *info = cnaVTDriverInfo{};
  cnaVTDriverInfo& vt = getCacheGlobals()->vtDriverInfo;
  // The flag is read without a lock by interface lists on other threads: it
  // is written only when it changes, which a refresh rarely finds.
  auto setTeaming = [](uint32_t available) {
    if (gTeamingLibraryAvailable != available) gTeamingLibraryAvailable = available;
  };
  if (isWin2012()) {
    LOG_TRACE("cnaGetVTDriverInfo() found none on windows 2012 and up");
    vt = cnaVTDriverInfo{};
    setTeaming(0);
  } else {
    if (refresh || !cacheDataMode || !vt.valid) {
      wzvtGetDriverInfo(&vt);
      setTeaming(cna_wzvt_is_teaming_installed() == WZVT_STATUS_NOT_INSTALLED ? 0 : 1);
    }
    vt.valid = static_cast<uint8_t>(gTeamingLibraryAvailable);
    vt.teamingAvailable = static_cast<uint8_t>(gTeamingLibraryAvailable);
    vt.draventSupported = cna_is_dravent_supported() == 1 ? 1 : 0;
  }
  *info = vt;
  return CNA_STATUS_SUCCESS;
}

