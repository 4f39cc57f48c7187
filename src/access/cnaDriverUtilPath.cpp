// The tool-path search of the utility runners.
#include "cnaDriverUtilPath.h"

#include "cnaCommon.h"
#include "cnaMVCacheFlags.h"
#include "netMIVOAPIMain.h"
#include "plat/host.h"

#define CNA_LOG_UNIT "cnaInterfacesWindows"
#include "cnaLog.h"

#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>

namespace {

constexpr size_t kToolPathSize = 1024;

// The remembered paths; wzvt.exe's will move into the teaming driver record.
// Both guarded by gRememberedMutex.
std::mutex gRememberedMutex;
std::string gWznicPath;
std::string gWzvtPath;

std::string* rememberedSlot(const char* toolName) {
  if (std::strcmp(toolName, "wznic.exe") == 0) return &gWznicPath;
  if (std::strcmp(toolName, "wzvt.exe") == 0) return &gWzvtPath;
  return nullptr;
}

bool opensForReading(const std::string& windowsPath) {
  std::FILE* f = std::fopen(plat::toNativePath(windowsPath).c_str(), "rb");
  if (!f) return false;
  std::fclose(f);
  return true;
}

// 0 copied; 2 too long for size.
uint32_t takePath(const std::string& path, std::string* slot, char* out, uint32_t size) {
  if (path.size() >= size) {
    LOG_ERROR("getDriverUtilPath: utilPath buffer too small, %d", static_cast<int>(size));
    return CNA_STATUS_BUFFER_TOO_SMALL;
  }
  std::memcpy(out, path.c_str(), path.size() + 1);
  if (slot && path.size() < kToolPathSize) {
    std::lock_guard lock(gRememberedMutex);
    *slot = path;
  }
  return CNA_STATUS_SUCCESS;
}

// A tool is named by its file name alone: a separator, a drive or ".." would
// reach outside the two tool folders.
bool isPlainToolName(const char* name) {
  return *name != '\0' && std::strpbrk(name, "\\/:") == nullptr && std::strstr(name, "..") == nullptr;
}

}  // namespace

uint32_t getDriverUtilPath(const char* toolName, char* out, uint32_t size, uint8_t refresh) {
  if (!toolName || !out || size == 0) return CNA_STATUS_INVALID_PARAMETER;
  if (!isPlainToolName(toolName)) {
    LOG_ERROR("getDriverUtilPath: %s is not a tool file name", toolName);
    return CNA_STATUS_INVALID_PARAMETER;
  }
  std::string* slot = rememberedSlot(toolName);
  if (refresh == 0 && cacheDataMode && slot) {
    std::lock_guard lock(gRememberedMutex);
    if (!slot->empty()) {
      size_t n = std::min<size_t>(slot->size(), size - 1);
      std::memcpy(out, slot->data(), n);
      out[n] = '\0';
      return CNA_STATUS_SUCCESS;
    }
  }

  std::string path = std::string(gModuleDirectory) + "\\" + toolName;
  LOG_TRACE("testPath: %s", path.c_str());
  if (opensForReading(path)) return takePath(path, slot, out, size);
  LOG_ERROR("getDriverUtilPath: 1st attempt - unable to open driver I/F app:");

  path = std::string(gSystemDirectory) + "\\" + toolName;
  LOG_TRACE("testPath: %s", path.c_str());
  if (opensForReading(path)) return takePath(path, slot, out, size);
  LOG_ERROR("getDriverUtilPath: 2nd attempt - unable to open driver I/F app:");
  return CNA_STATUS_NOT_FOUND;
}

uint32_t getDriverUtilPathCached(const char* toolName, char* out, uint32_t size) {
  return getDriverUtilPath(toolName, out, size, 0);
}

CNA_EXPORT CNA_STATUS cnaGetDriverUtilPath(const char* toolName, char* path, uint32_t size) {
  return getDriverUtilPathCached(toolName, path, size);
}
