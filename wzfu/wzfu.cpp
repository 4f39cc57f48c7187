// The flash-update library's device table, logger, family tests and the
// helpers every engine shares.
#include "wzfu.h"

#include "plat/clock.h"
#include "wzhw.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

wzfuDeviceTableT wzfuDeviceTable = {};

namespace {

// The log slot of the entry found last; messages are dropped while null.
wzfuLogFn gCurrentLog = nullptr;

bool inSet(const uint16_t (&set)[4], uint32_t deviceID) {
  return deviceID <= 0xFFFF && wzhw::contains(set, static_cast<uint16_t>(deviceID));
}

// Frees a layout list on every path out of a caller.
struct LayoutListOwner {
  wzfuFlashLayoutList* list = nullptr;
  ~LayoutListOwner() { std::free(list); }
};

}  // namespace

std::span<wzfuFlashLayoutRegion> wzfuFlashLayoutRegions(wzfuFlashLayoutList* list, size_t listBytes) {
  if (list == nullptr || listBytes < sizeof(wzfuFlashLayoutList)) return {};
  const size_t room = (listBytes - sizeof(wzfuFlashLayoutList)) / sizeof(wzfuFlashLayoutRegion);
  if (list->count > room) return {};
  auto* first = reinterpret_cast<wzfuFlashLayoutRegion*>(reinterpret_cast<uint8_t*>(list) + sizeof(*list));
  return {first, list->count};
}

int32_t wzfuFindDevice(uint32_t deviceID) {
  const int32_t used = std::min(wzfuDeviceTable.count, WZFU_MAX_DEVICES);
  for (int32_t i = 0; i < used; ++i) {
    if (wzfuDeviceTable.entries[i].deviceID == deviceID) {
      gCurrentLog = wzfuDeviceTable.entries[i].log;
      return i;
    }
  }
  return -1;
}

bool wzfuAddDevice(const wzfuDeviceEntry& entry) {
  const int32_t used = std::min(wzfuDeviceTable.count, WZFU_MAX_DEVICES);
  for (int32_t i = 0; i < used; ++i)
    if (wzfuDeviceTable.entries[i].deviceID == entry.deviceID) return true;
  if (used >= WZFU_MAX_DEVICES) return false;
  wzfuDeviceTable.entries[used] = entry;
  wzfuDeviceTable.count = used + 1;
  return true;
}

uint32_t wzfuIsDraventDevice(uint32_t deviceID) {
  return deviceID == wzhw::kDraventAdapterId || deviceID == wzhw::kDraventConvergedId;
}
// The flash image lists of Brisa adapters name one ID beyond the four the
// rest of the library knows, and Corla lists name the FC function.
uint32_t wzfuIsBrisaDevice(uint32_t deviceID) {
  return deviceID >= wzhw::kBrisaIds[0] && deviceID < uint32_t(wzhw::kBrisaIds[0]) + wzhw::kBrisaFlashRun;
}
uint32_t wzfuIsCorlaDevice(uint32_t deviceID) {
  return inSet(wzhw::kCorlaIds, deviceID) || deviceID == wzhw::kCorlaFcId;
}
uint32_t wzfuIsR4VDevice(uint32_t deviceID) { return inSet(wzhw::kR4VIds, deviceID); }

wzfuHbaInfo wzfuMakeHbaInfo(uint32_t subsystemVendorID, uint32_t subsystemDeviceID, uint16_t deviceID,
                            uint16_t chipRevision, const char* model) {
  wzfuHbaInfo info{};
  info.subsystemVendorID = subsystemVendorID;
  info.subsystemDeviceID = subsystemDeviceID;
  info.regionSelector = 255;
  info.deviceID = deviceID;
  info.chipRevision = chipRevision;
  if (model != nullptr) std::memcpy(info.model, model, strnlen(model, sizeof(info.model)));
  return info;
}

void wzfuUseLastLogIfNone() {
  const int32_t used = std::min(wzfuDeviceTable.count, WZFU_MAX_DEVICES);
  if (gCurrentLog == nullptr && used > 0) gCurrentLog = wzfuDeviceTable.entries[used - 1].log;
}

void wzfuLog(uint32_t level, const char* format, ...) {
  wzfuLogFn log = gCurrentLog;
  if (log == nullptr || level == WZFU_LOG_OFF || format == nullptr) return;
  char line[256];
  va_list args;
  va_start(args, format);
  const int n = std::vsnprintf(line, sizeof(line), format, args);
  va_end(args);
  if (n < 0) return;
  log(level, line);
}

WZFU_STATUS wzfuSleepSeconds(uint32_t seconds) {
  // In slices, so that no product of seconds overflows the clock's milliseconds.
  constexpr uint32_t kSliceSeconds = 1000;
  while (seconds > 0) {
    const uint32_t now = std::min(seconds, kSliceSeconds);
    plat::sleepMs(now * 1000u);
    seconds -= now;
  }
  return WZFU_STATUS_SUCCESS;
}

WZFU_STATUS wzfuMakeFlashRegionBuffer(void* device, uint32_t deviceID, uint32_t region, uint32_t* size,
                                      uint8_t** buffer) {
  if (size == nullptr || buffer == nullptr) return WZFU_STATUS_NULL_POINTER;
  *size = 0;
  *buffer = nullptr;
  const int32_t index = wzfuFindDevice(deviceID);
  if (index < 0) return WZFU_STATUS_UNSUPPORTED_DEVICE;
  const wzfuDeviceEntry& entry = wzfuDeviceTable.entries[index];
  if (entry.wzfuGetFlashLayoutTable == nullptr) return WZFU_STATUS_FAILURE;

  LayoutListOwner owner;
  uint32_t listBytes = 0;
  const uint32_t rc = entry.wzfuGetFlashLayoutTable(device, &owner.list, &listBytes);
  if (rc != 0) return rc;
  if (owner.list == nullptr) return WZFU_STATUS_FAILURE;
  // A count that overruns the list's own allocation is a broken layout, not
  // an empty one.
  if (listBytes < sizeof(wzfuFlashLayoutList) ||
      owner.list->count > (listBytes - sizeof(wzfuFlashLayoutList)) / sizeof(wzfuFlashLayoutRegion)) {
    wzfuLog(WZFU_LOG_ERROR, "wzfuMakeFlashRegionBuffer: flash layout list of %u bytes cannot hold %u regions",
            listBytes, listBytes >= sizeof(wzfuFlashLayoutList) ? owner.list->count : 0u);
    return WZFU_STATUS_FAILURE;
  }
  for (const wzfuFlashLayoutRegion& r : wzfuFlashLayoutRegions(owner.list, listBytes)) {
    wzfuLog(WZFU_LOG_TRACE, "wzfuMakeFlashRegionBuffer (pFLT->Region[x].Region=%x region=%x", r.Region, region);
    if (r.Region != region) continue;
    // calloc(0) may answer null; one byte keeps an empty region distinct from no memory.
    auto* data = static_cast<uint8_t*>(std::calloc(r.Size != 0 ? r.Size : 1, 1));
    if (data == nullptr) return WZFU_STATUS_MEMORY_ALLOC_FAILURE;
    *size = r.Size;
    *buffer = data;
    return WZFU_STATUS_SUCCESS;
  }
  return WZFU_STATUS_REGION_NOT_FOUND;
}

WZFU_STATUS wzfuValidateChipRevision(uint32_t deviceID, uint16_t chipRevision) {
  WZFU_STATUS status;
  if (wzfuIsDraventDevice(deviceID)) {
    status = WZFU_STATUS_SUCCESS;
  } else if (wzfuIsR4VDevice(deviceID)) {
    const bool ok = chipRevision == 0x50 || chipRevision == 0x54 || chipRevision == 0x58 || chipRevision >= 0x5C;
    status = ok ? WZFU_STATUS_SUCCESS : WZFU_STATUS_UNSUPPORTED_CHIP_REVISION;
  } else if (wzfuIsCorlaDevice(deviceID)) {
    status = (chipRevision == 1 || chipRevision == 2) ? WZFU_STATUS_SUCCESS : WZFU_STATUS_UNSUPPORTED_CHIP_REVISION;
  } else if (wzfuIsBrisaDevice(deviceID)) {
    status = chipRevision != 0 ? WZFU_STATUS_SUCCESS : WZFU_STATUS_UNSUPPORTED_CHIP_REVISION;
  } else {
    status = WZFU_STATUS_UNSUPPORTED_DEVICE;
  }
  if (status != WZFU_STATUS_SUCCESS)
    wzfuLog(WZFU_LOG_ERROR, "wzfuValidateChipRevision( %4.4x, %u ) fails with error %u", deviceID, chipRevision,
            status);
  return status;
}
