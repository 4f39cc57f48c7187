// Writing a board-configuration text file into the board-configuration
// region of an R4V-generation adapter.
#define CNA_LOG_UNIT "cnaAdapters"
#include "cnaAdapters.h"
#include "cnaConversions.h"
#include "cnaHandles.h"
#include "cnaImageFile.h"
#include "cnaLog.h"
#include "cnaMVCache.h"
#include "cnaMVCacheFlags.h"
#include "cnaUtil.h"
#include "cnaWZFU.h"
#include "netMIVOAPIMain.h"
#include "wzLock.h"
#include "wzfuBoardConfig.h"
#include "wztools.h"

#include <cstring>
#include <vector>

namespace {

enum class BoardMode : uint8_t { Replace, Update };

CNA_STATUS boardConfig(BoardMode mode, uint32_t adapter, const char* path) {
  const char* name = mode == BoardMode::Replace ? "cnaReplaceBoardConfig" : "cnaUpdateBoardConfig";
  if (!gLibraryLoaded) return CNA_STATUS_LIBRARY_NOT_LOADED;
  if (path == nullptr) return CNA_STATUS_INVALID_PARAMETER;
  adapterData* rec = nullptr;
  if (CNA_STATUS st = validateAdapterHandle(adapter, &rec); st != CNA_STATUS_SUCCESS) {
    LOG_ERROR("%s(): validateAdapterHandle() failed with error %u:%s", name, st, cnaGetStatusDescription(st));
    return st;
  }
  const bool family = cnaIsR4VAdapter(adapter) || (mode == BoardMode::Update && cnaIsBrisaAdapter(adapter));
  if (!family) return CNA_STATUS_NOT_SUPPORTED;
  if (!cnaIsCacheDataMode()) {
    LOG_ERROR("%s(): Cache mode required for R4V validate image", name);
    return CNA_STATUS_NOT_SUPPORTED;
  }
  char instance[128] = {};
  {
    CacheRecordsGuard records;  // the record is copied before a refresh frees it
    const CacheCNAPort* cached = FindCacheCNAAdapterBySN(rec->serialNumber);
    if (cached == nullptr) {
      LOG_ERROR("%s(): FindCacheCNAAdapterBySN failed", name);
      return CNA_STATUS_INVALID_HANDLE;
    }
    cnaCopyFieldFrom(instance, cached->ifGUIDName);
  }
  uint16_t vendor = 0, device = 0, subsysVendor = 0, subsys = 0;
  if (CNA_STATUS st = getCacheAdapterDeviceID(rec->serialNumber, &vendor, &device, &subsysVendor, &subsys);
      st != CNA_STATUS_SUCCESS) {
    LOG_ERROR("%s(): getCacheAdapterDeviceID() failed with error %d", name, st);
    return CNA_STATUS_INVALID_HANDLE;
  }
  cnaNicHandle handle;
  if (WZ_STATUS wst = handle.open(instance); wst != WZ_STATUS_SUCCESS) {
    LOG_ERROR("%s() : cna_open_handle() failed with error %d", name, wst);
    return cnaMapWZToolsStatus(wst);
  }
  CNA_STATUS status = CNA_STATUS_SUCCESS;
  std::vector<uint8_t> text;
  switch (cnaReadImageFile(path, text, kMaxBoardConfigFileBytes)) {
    case ImageFileResult::Ok:
      if (text.empty()) {
        LOG_TRACE("%s(): image [%s] file is empty", name, path);
        status = CNA_STATUS_IMAGE_CORRUPT;
      }
      break;
    case ImageFileResult::OpenFailed:
      LOG_ERROR("%s(): unable to open file [%s]", name, path);
      status = CNA_STATUS_FILE_ACCESS;
      break;
    case ImageFileResult::NoMemory: status = CNA_STATUS_MEMORY_ALLOCATION; break;
    case ImageFileResult::TooLarge:
      LOG_ERROR("%s(): file [%s] is too large for a board configuration", name, path);
      status = CNA_STATUS_IMAGE_CORRUPT;
      break;
    case ImageFileResult::SeekFailed:
    case ImageFileResult::ShortRead:
      LOG_ERROR("%s(): fseek failed on image [%s]", name, path);
      status = CNA_STATUS_FILE_ACCESS;
      break;
  }
  if (status == CNA_STATUS_SUCCESS) {
    LOG_TRACE("%s(): buffered %u bytes from image [%s]", name, uint32_t(text.size()), path);
    cnaWZFURegisterDevices();
    const char* data = reinterpret_cast<const char*>(text.data());
    // The region is read, changed and written back in one bracket, so no
    // other update lands between the read and the write.
    wzAccessMutexGuard lock;
    const WZFU_STATUS wst =
        mode == BoardMode::Replace
            ? wzfuReplaceBoardConfigData(handle.out(), device, uint32_t(text.size()), data)
            : wzfuUpdateBoardConfigData(handle.out(), device, subsys, subsysVendor, uint32_t(text.size()), data);
    if (wst != WZFU_STATUS_SUCCESS) {
      if (mode == BoardMode::Replace)
        LOG_ERROR("cnaReplaceBoardConfig(): wzfuReplaceBoardConfigData failed with error %d", int(wst));
      else
        LOG_ERROR("cnaUpdateBoardConfig(): wzfuUpdateBoardConfigData failed with error %d", int(wst));
      status = cnaMapWZFUStatus(wst);
    }
  }
  return status;
}

}  // namespace

CNA_EXPORT CNA_STATUS cnaReplaceBoardConfig(uint32_t adapter, const char* path) {
  return boardConfig(BoardMode::Replace, adapter, path);
}

CNA_EXPORT CNA_STATUS cnaUpdateBoardConfig(uint32_t adapter, const char* path) {
  return boardConfig(BoardMode::Update, adapter, path);
}
