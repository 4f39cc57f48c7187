// The three family engines that write a combined image into an adapter of
// the R4V generation, the read-back comparison after an update, and the
// library's validate, update and post-validate entry points.
#include "wzfuCardType.h"
#include "wzfuCombine.h"
#include "wzfuKtp.h"
#include "wzfuUpdate.h"
#include "wzfuVpdUpdate.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <vector>

namespace {

struct FreeDeleter {
  void operator()(void* p) const { std::free(p); }
};
using LayoutPtr = std::unique_ptr<wzfuFlashLayoutList, FreeDeleter>;

// Buffers whose allocation failure is a status, not an exception.
std::unique_ptr<uint8_t[]> tryAlloc(size_t size) { return std::unique_ptr<uint8_t[]>(new (std::nothrow) uint8_t[size ? size : 1]); }

enum class Family : uint8_t { R4V, Corla, Brisa };

// How one region of the family's table is written.
enum class Via : uint8_t { Direct, Fc, Ethernet };

struct RegionRow {
  uint32_t code;
  uint32_t progress;     // 0: no progress code
  bool table;            // the layout table goes behind the component
  bool defaults;         // the chip defaults in flash are carried over
  WZFU_STATUS failure;   // 0: from wzfuRegionWriteStatus
  Via via;
};

constexpr RegionRow kR4VRegions[] = {
    {0x72, kProgressBootLoader, false, false, 19, Via::Fc}, {0x70, kProgressCrbinit, false, false, 20, Via::Fc},
    {0x2E, kProgressNicBoot, true, false, 21, Via::Ethernet}, {0x4F, kProgressIscsiBoot, true, false, 22, Via::Fc},
    {0x07, kProgressFcoeBoot, true, true, 23, Via::Fc},       {0x73, kProgressLumtune, false, false, 11, Via::Fc},
    {0x74, kProgressFirmware, false, false, 24, Via::Fc},     {0x97, kProgressFirmware, false, false, 24, Via::Fc},
};
constexpr RegionRow kCorlaRegions[] = {
    {0x72, kProgressBootLoader, false, false, 19, Via::Direct},   {0x70, kProgressCrbinit, false, false, 20, Via::Direct},
    {0x2E, kProgressNicBoot, true, false, 21, Via::Direct},       {0x4F, kProgressIscsiBoot, true, false, 22, Via::Direct},
    {0xA2, kProgressFcoeBoot, true, true, 23, Via::Direct},       {0x07, kProgressFcBoot, true, true, 29, Via::Direct},
    {0x97, kProgressFirmware, false, false, 24, Via::Direct},     {0xA4, kProgressFcoeFirmware, false, false, 31, Via::Direct},
    {0x01, kProgressFcFirmware, false, false, 30, Via::Direct},   {0x73, kProgressLumtune, false, false, 11, Via::Direct},
};
constexpr RegionRow kBrisaRegions[] = {
    {0x2E, kProgressNicBoot, true, false, 0, Via::Direct},     {0xA2, kProgressFcoeBoot, true, true, 0, Via::Direct},
    {0x4F, kProgressIscsiBoot, true, true, 0, Via::Direct},    {0x70, kProgressCrbinit, false, false, 0, Via::Direct},
    {0x72, kProgressBootLoader, false, false, 0, Via::Direct}, {0x73, kProgressLumtune, false, false, 0, Via::Direct},
    {0x97, kProgressFirmware, false, false, 0, Via::Direct},   {0xA3, kProgressMinidump, false, false, 0, Via::Direct},
    {0xB1, kProgressResetSequence, false, false, 0, Via::Direct},
};

using CombineFn = int16_t (*)(std::span<uint8_t>, ImageSpan, uint32_t, const wzfuHbaInfo*);

struct EngineFamily {
  Family family;
  const char* name;  // of the engine, the prefix of its lines
  std::span<const RegionRow> rows;
  CombineFn combine;
};

constexpr EngineFamily kR4VEngine{Family::R4V, "wzfuFlashUpdateR4V", kR4VRegions, CombineR4VImageComponentsInBuffer};
constexpr EngineFamily kCorlaEngine{Family::Corla, "wzfuFlashUpdateCorla", kCorlaRegions,
                                    CombineCorlaImageComponentsInBuffer};
constexpr EngineFamily kBrisaEngine{Family::Brisa, "wzfuFlashUpdateBrisa", kBrisaRegions,
                                    CombineBrisaImageComponentsInBuffer};

const EngineFamily* engineOf(uint32_t deviceID) {
  if (wzfuIsR4VDevice(deviceID)) return &kR4VEngine;
  if (wzfuIsCorlaDevice(deviceID)) return &kCorlaEngine;
  if (wzfuIsBrisaDevice(deviceID)) return &kBrisaEngine;
  return nullptr;
}

const RegionRow* rowOf(const EngineFamily& f, uint32_t code) {
  for (const RegionRow& r : f.rows)
    if (r.code == code) return &r;
  return nullptr;
}

struct Sequence {
  uint32_t codes[kMaxRegionSequence] = {};
  uint32_t count = 0;
  std::span<const uint32_t> view() const { return {codes, count}; }
};

Sequence sequenceOf(Family f, uint16_t chipRevision, uint32_t skipVpd) {
  Sequence s;
  switch (f) {
    case Family::R4V: GetR4VRegionSequence(s.codes, &s.count, chipRevision, skipVpd); break;
    case Family::Corla: GetCorlaRegionSequence(s.codes, &s.count, skipVpd); break;
    case Family::Brisa: GetBrisaRegionSequence(s.codes, &s.count); break;
  }
  return s;
}

bool entryIndexOk(int32_t index) { return index >= 0 && index < wzfuDeviceTable.count && index < WZFU_MAX_DEVICES; }

// The layout of the entry's device; null with the callback's answer.
struct Layout {
  LayoutPtr list;
  uint32_t bytes = 0;
  uint32_t rc = 0;
  std::span<const wzfuFlashLayoutRegion> regions() const {
    return wzfuFlashLayoutRegions(list.get(), bytes);
  }
};
Layout readLayout(const wzfuDeviceEntry& entry, void* device) {
  Layout l;
  wzfuFlashLayoutList* raw = nullptr;
  l.rc = entry.wzfuGetFlashLayoutTable ? entry.wzfuGetFlashLayoutTable(device, &raw, &l.bytes) : 1;
  l.list.reset(raw);
  return l;
}

// The records of the update buffer's table that apply to the adapter, one
// sequence code at a time, as the engines and the post-validation walk them.
template <class Fn>
WZFU_STATUS forEachApplyingRecord(const char* name, std::span<const uint32_t> sequence, ImageSpan update,
                                  uint16_t chipRevision, uint16_t cardType, bool traceSkips, Fn&& fn) {
  WZFU_STATUS status = WZFU_STATUS_SUCCESS;
  const uint16_t regionCount = ILT_GetRegionCount(update);
  for (size_t s = 0; s < sequence.size() && status == WZFU_STATUS_SUCCESS; ++s) {
    const uint32_t code = sequence[s];
    if (traceSkips) wzfuLog(WZFU_LOG_TRACE, "%s: uCurRegion sequence %d=0x%x", name, int(s), code);
    for (uint16_t i = 0; i + 2 <= regionCount && status == WZFU_STATUS_SUCCESS; ++i) {
      const ILT_Region_t* r = wzfuILT_Region_GetRegionByIndex(update, i);
      if (r == nullptr) break;
      if (r->regionType != code) {
        if (traceSkips) wzfuLog(WZFU_LOG_TRACE, "%s: Skipping ILT region 0x%x", name, r->regionType);
        continue;
      }
      if (r->chipRevision != 0 && r->chipRevision != chipRevision) {
        if (traceSkips)
          wzfuLog(WZFU_LOG_TRACE, "%s: Skipping ILT region 0x%x - invalid chiprevision 0x%x, sb 0x%x )", name,
                  r->regionType, r->chipRevision, chipRevision);
        continue;
      }
      if (!CardTypeCompare(r->cardTypeMask, cardType)) continue;
      status = fn(*r);
    }
  }
  return status;
}

// One engine run: its buffers, callbacks and what it has written so far.
struct Run {
  const EngineFamily& f;
  void* device;
  int32_t index;
  const wzfuDeviceEntry& entry;
  uint32_t deviceID;
  uint16_t chipRevision;
  wzfuProgressCallback progress;
  std::span<uint8_t> update;
  std::vector<uint8_t> readBack;  // boot code in flash before the carry-over
  std::string written;  // the regions that reached the flash, for the report of a stopped run

  void send(uint32_t code) const {
    if (progress != nullptr && code != 0) progress(code);
  }
  WZFU_STATUS writeThrough(const RegionRow& row, const uint8_t* buffer, uint32_t size) const {
    switch (row.via) {
      case Via::Fc: return FCUpdateR4VOptionRom(device, index, chipRevision, buffer, row.code, size);
      case Via::Ethernet: return EthernetUpdateR4VOptionRom(device, index, buffer, row.code, size);
      case Via::Direct: break;
    }
    return entry.wzfuWriteFlashRegion(device, row.code, size, buffer);
  }
  // The region's current contents, into a buffer of at least its size.
  bool readCurrent(uint32_t code, uint32_t size) {
    if (readBack.size() < size) {
      try {
        readBack.assign(std::max<size_t>(size, kReadBackBufferSize), 0);
      } catch (const std::bad_alloc&) {
        return false;
      }
    }
    return entry.wzfuReadFlashRegion(device, code, size, readBack.data()) == 0;
  }
};

// Writes one layout region; 0, or the status of the region's failure. The
// pause after a write is taken whatever happened.
WZFU_STATUS writeRegion(Run& run, const RegionRow& row, const ILT_Region_t& record, uint32_t regionSize) {
  const char* name = run.f.name;
  run.send(row.progress);
  const WZFU_STATUS failure = row.failure != 0 ? row.failure : wzfuRegionWriteStatus(row.code, run.deviceID);
  const uint32_t offset = ILT_RegionOffset(record);
  const uint32_t length = ILT_RegionSize(record);
  const ImageSpan update(run.update.data(), run.update.size());
  const uint32_t tableLength = row.table ? ILT_GetTableLength(update) : 0;
  const auto component = wzfuimg::sub(update, offset, length);
  WZFU_STATUS status = failure;
  std::unique_ptr<uint8_t[]> buffer;
  if (!component || tableLength > update.size() || uint64_t(length) + tableLength > regionSize) {
    // Never written in part: the component (and the table behind it) must fit the region.
    wzfuLog(WZFU_LOG_ERROR, "%s: Region 0x%x of %u bytes cannot hold the component of %u bytes and %u table bytes",
            name, row.code, regionSize, length, tableLength);
  } else if (!(buffer = tryAlloc(regionSize))) {
    wzfuLog(WZFU_LOG_ERROR, "%s: Region 0x%x ERROR_MEMORY_ALLOC_FAILURE", name, row.code);
  } else {
    std::memset(buffer.get(), 0xFF, regionSize);
    std::memcpy(buffer.get(), component->data(), length);
    if (tableLength != 0) std::memcpy(buffer.get() + length, update.data(), tableLength);
    if (row.defaults && !run.readCurrent(row.code, regionSize)) {
      wzfuLog(WZFU_LOG_ERROR, "%s: Region No=0x%02x wzfuReadFlashRegion() failed", name, row.code);
    } else if (row.defaults && wzfuPreserveKTPDefaults(run.readBack.data(), buffer.get(), regionSize) != 0) {
      wzfuLog(WZFU_LOG_ERROR, "%s: Region No=0x%02x wzfuPreserveKTPDefaults() failed", name, row.code);
    } else if (const WZFU_STATUS rc = run.writeThrough(row, buffer.get(), regionSize); rc != 0) {
      wzfuLog(WZFU_LOG_TRACE, "%s: Region 0x%x write failed with error %u", name, row.code, rc);
    } else {
      wzfuLog(WZFU_LOG_TRACE, "%s: Region 0x%x successfully updated.", name, row.code);
      char code[8];
      std::snprintf(code, sizeof code, " 0x%02x", row.code);
      run.written += code;
      status = WZFU_STATUS_SUCCESS;
    }
  }
  wzfuSleepSeconds(2);
  return status;
}

// The VPD step after a region loop without failure: 0, or the VPD status.
WZFU_STATUS updateVpdRegions(Run& run, std::span<const wzfuFlashLayoutRegion> layout,
                             const wzfuImageVersions& versions) {
  const char* name = run.f.name;
  WZFU_STATUS vpdStatus = WZFU_STATUS_SUCCESS;
  bool found = false;
  for (const wzfuFlashLayoutRegion& l : layout) {
    WZFU_STATUS rc = WZFU_STATUS_SUCCESS, failure = 0;
    if (l.Region == 0x81) {
      found = true;
      wzfuLog(WZFU_LOG_TRACE, "%s: Region No=0x%02x Size=0x%x (%d)", name, l.Region, l.Size, int(l.Size));
      run.send(kProgressVpd);
      rc = UpdateAndRestoreR4VVPD(run.device, run.index, run.deviceID, &versions, l.Size);
      failure = WZFU_STATUS_VPD_UPDATE_FAILURE;
      if (rc != 0) wzfuLog(WZFU_LOG_TRACE, "%s: Unable to UpdateAndRestoreR4VVPD (error=%d)", name, int(rc));
      else if (run.f.family == Family::Brisa)
        wzfuLog(WZFU_LOG_TRACE, "%s: Region 0x%x successfully updated.", name, l.Region);
    } else if (run.f.family == Family::Corla && (l.Region == 0x14 || l.Region == 0x16)) {
      const bool port0 = l.Region == 0x14;
      run.send(port0 ? kProgressFcVpd0 : kProgressFcVpd1);
      rc = UpdateAndRestoreCorlaVPD(run.device, run.index, run.deviceID, &versions, l.Region, l.Size);
      failure = port0 ? 40 : 41;
      if (rc != 0)
        wzfuLog(WZFU_LOG_TRACE, "%s: Unable to UpdateAndRestoreCorlaVPD(FC_%d) (error=%d)", name, port0 ? 0 : 1,
                int(rc));
    } else {
      continue;
    }
    if (rc != 0 && vpdStatus == WZFU_STATUS_SUCCESS) vpdStatus = failure;
    // The R4V engine updates the first VPD region only.
    if (run.f.family == Family::R4V) break;
  }
  if (!found && run.f.family == Family::R4V) {
    wzfuLog(WZFU_LOG_TRACE, "%s: VPD Region not found", name);
    return WZFU_STATUS_FLT_READ_FAILURE;
  }
  return vpdStatus;
}

WZFU_STATUS runEngine(const EngineFamily& f, void* device, int32_t index, uint32_t deviceID, uint32_t ssdid,
                      uint32_t ssvid, uint16_t chipRevision, const char* model, int32_t size, const uint8_t* image,
                      wzfuProgressCallback progress) {
  const char* name = f.name;
  const bool brisa = f.family == Family::Brisa;
  wzfuLog(WZFU_LOG_TRACE, "%s: Enter...", name);
  if (!entryIndexOk(index)) return WZFU_STATUS_UNSUPPORTED_DEVICE;
  // An empty image is nothing to write.
  if (image == nullptr || size <= 0) return WZFU_STATUS_FAILURE;
  const Sequence sequence = sequenceOf(f.family, chipRevision, 0);
  const wzfuHbaInfo info = wzfuMakeHbaInfo(ssvid, ssdid, uint16_t(deviceID), chipRevision, model);
  const wzfuDeviceEntry& entry = wzfuDeviceTable.entries[index];

  std::unique_ptr<uint8_t[]> updateBuffer = tryAlloc(size_t(size));
  if (!updateBuffer) {
    wzfuLog(WZFU_LOG_TRACE, "%s: ERROR_MEMORY_ALLOC_FAILURE", name);
    return WZFU_STATUS_MEMORY_ALLOC_FAILURE;
  }
  Run run{f, device, index, entry, deviceID, chipRevision, progress, {updateBuffer.get(), size_t(size)}, {}, {}};

  const Layout layout = readLayout(entry, device);
  const auto regions = layout.regions();
  if (brisa) {
    if (layout.rc != 0) {
      wzfuLog(WZFU_LOG_ERROR, "%s: FAIL - wzfuGetFlashLayoutTable() failed", name);
      return WZFU_STATUS_FAILURE;
    }
    if (!layout.list || layout.bytes == 0) {
      wzfuLog(WZFU_LOG_ERROR, "%s: FAIL - wzfuGetFlashLayoutTable() failed with empty response", name);
      return WZFU_STATUS_FAILURE;
    }
    if (regions.empty()) {
      wzfuLog(WZFU_LOG_ERROR, "%s: No valid region", name);
      return WZFU_STATUS_FAILURE;
    }
    wzfuLog(WZFU_LOG_TRACE, "%s: wzfuGetFlashLayoutTable() returned Region Count=%d", name, int(regions.size()));
  } else if (layout.rc != 0 || !layout.list || layout.bytes == 0) {
    wzfuLog(WZFU_LOG_TRACE, "%s: wzfuGetFlashLayoutTable() failed", name);
    return WZFU_STATUS_FAILURE;
  }

  WZFU_STATUS status = WZFU_STATUS_SUCCESS;
  WZFU_STATUS vpdStatus = WZFU_STATUS_SUCCESS;
  wzfuImageVersions versions{};
  if (f.family == Family::R4V) wzfuLog(WZFU_LOG_TRACE, "%s: Region Count=%d", name, int(regions.size()));
  for (const wzfuFlashLayoutRegion& l : regions) {
    wzfuLog(brisa ? WZFU_LOG_ERROR : WZFU_LOG_TRACE, "%s: Region No=0x%02x Size=0x%x (%d)", name, l.Region, l.Size,
            int(l.Size));
    if (l.Region == 0xFF && f.family == Family::R4V) break;
  }
  if (f.family == Family::Corla) wzfuLog(WZFU_LOG_TRACE, "%s: Region Count=%d", name, int(regions.size()));

  if (regions.empty()) {
    status = WZFU_STATUS_FLASH_READ_FAILURE;
    wzfuLog(WZFU_LOG_TRACE, "%s: No valid region", name);
  } else {
    run.send(kProgressStarted);
    const ImageSpan img(image, size_t(size));
    uint16_t cardType = 0xFFFF;
    status = wzfuValidateFlash(deviceID, ssdid, ssvid, chipRevision, uint32_t(size), image, &versions, &cardType,
                               layout.list.get());
    if (brisa && status != 0)
      wzfuLog(WZFU_LOG_TRACE, "%s: FAIL - wzfuValidateFlash returns %d", name, int(status));
    else
      wzfuLog(WZFU_LOG_TRACE, "%s: wzfuValidateFlash returns %d", name, int(status));
    if (status == WZFU_STATUS_SUCCESS) {
      const int8_t expected = HowManyImagesForCardType(img, int16_t(cardType), chipRevision);
      const int16_t merged = f.combine(run.update, img, cardType, &info);
      if (merged != expected) {
        wzfuLog(WZFU_LOG_TRACE, "%s: Failed to modify all images!", name);
        status = WZFU_STATUS_IMAGE_COMBINE_FAILURE;
      }
    }
    if (status == WZFU_STATUS_SUCCESS) {
      uint32_t failedCode = 0;
      status = forEachApplyingRecord(
          name, sequence.view(), ImageSpan(run.update.data(), run.update.size()), chipRevision, cardType, true,
          [&](const ILT_Region_t& r) -> WZFU_STATUS {
            wzfuLog(WZFU_LOG_TRACE, "%s: Updating Region 0x%x...  ChipRevision 0x%x", name, r.regionType,
                    r.chipRevision);
            wzfuLog(WZFU_LOG_TRACE, "%s: sizeLow 0x%x sizeHigh 0x%x", name, r.sizeLow, r.sizeHigh);
            for (const wzfuFlashLayoutRegion& l : regions) {
              if (l.Region != r.regionType) continue;
              const RegionRow* row = rowOf(f, l.Region);
              if (row == nullptr) continue;
              if (const WZFU_STATUS rc = writeRegion(run, *row, r, l.Size); rc != 0) {
                failedCode = l.Region;
                return rc;
              }
            }
            return WZFU_STATUS_SUCCESS;
          });
      wzfuSleepSeconds(1);
      if (status != WZFU_STATUS_SUCCESS) {
        // What already reached the flash stays there; say what it is.
        wzfuLog(WZFU_LOG_ERROR, "%s: update stopped at region 0x%x with status %u; regions written:%s", name,
                failedCode, status, run.written.empty() ? " none" : run.written.c_str());
      } else {
        vpdStatus = updateVpdRegions(run, regions, versions);
        // A failed VPD update is a failed update; a layout without VPD is not.
        if (vpdStatus != WZFU_STATUS_SUCCESS && vpdStatus != WZFU_STATUS_FLT_READ_FAILURE) status = vpdStatus;
        if (brisa) wzfuSleepSeconds(1);
      }
    }
  }
  run.send(kProgressFinished);
  if (brisa)
    wzfuLog(WZFU_LOG_TRACE, "%s: exit response=%d", name, int(status));
  else
    wzfuLog(WZFU_LOG_TRACE, "%s: exit (FlashUpdStat=%d, VpdUpdStat=%d)", name, int(status), int(vpdStatus));
  return status;
}

// ---- post-validation ----------------------------------------------------------------

// Compares one layout region with what the engine wrote there: 0, 4, 36, 37
// or the carry-over failure.
WZFU_STATUS compareRegion(const Run& run, uint32_t code, uint32_t regionSize, const ILT_Region_t& record) {
  const char* name = "wzfuPostValidateFlash";
  if (code == 0x81) return WZFU_STATUS_SUCCESS;
  std::unique_ptr<uint8_t[]> flash = tryAlloc(regionSize);
  if (!flash) {
    wzfuLog(WZFU_LOG_ERROR, "%s: romRegionBuf ERROR_MEMORY_ALLOC_FAILURE", name);
    return WZFU_STATUS_MEMORY_ALLOC_FAILURE;
  }
  std::unique_ptr<uint8_t[]> expected = tryAlloc(regionSize);
  if (!expected) {
    wzfuLog(WZFU_LOG_ERROR, "%s: pFlashImageFileBuffer ERROR_MEMORY_ALLOC_FAILURE", name);
    return WZFU_STATUS_MEMORY_ALLOC_FAILURE;
  }
  std::memset(flash.get(), 0, regionSize);
  if (const uint32_t rc = run.entry.wzfuReadFlashRegion(run.device, code, regionSize, flash.get()); rc != 0) {
    wzfuLog(WZFU_LOG_TRACE, "%s: Region 0x%x read failed with error %u", name, code, rc);
    return WZFU_STATUS_FLASH_READ_FAILURE;
  }
  const ImageSpan update(run.update.data(), run.update.size());
  const uint32_t offset = ILT_RegionOffset(record);
  const uint32_t length = ILT_RegionSize(record);
  const auto component = wzfuimg::sub(update, offset, length);
  if (!component || length > regionSize) {
    wzfuLog(WZFU_LOG_TRACE, "%s: Region 0x%x validation failed.", name, code);
    return WZFU_STATUS_POST_VALIDATION_FAILURE;
  }
  WZFU_STATUS status = WZFU_STATUS_SUCCESS;
  // The component, then erased flash to the end of the region.
  std::memcpy(expected.get(), component->data(), length);
  std::memset(expected.get() + length, 0xFF, regionSize - length);
  if ((code == 0x07 || code == 0x4F || code == 0xA2) &&
      wzfuPreserveKTPDefaults(flash.get(), expected.get(), regionSize) != 0) {
    wzfuLog(WZFU_LOG_TRACE, "%s: Region No=0x%02x wzfuPreserveKTPDefaults() failed", name, code);
    status = kPostValidateDefaultsFailure;
  }
  // The table behind boot code carries the time stamp of its own run: taken
  // from the flash, never compared. A table that fills the region exactly is
  // still the table.
  const uint32_t tableLength = ILT_GetTableLength(update);
  if (wzfuRegionCarriesTable(code) && tableLength != 0 && uint64_t(length) + tableLength <= regionSize)
    std::memcpy(expected.get() + length, flash.get() + length, tableLength);
  if (std::memcmp(flash.get(), expected.get(), regionSize) != 0) {
    wzfuLog(WZFU_LOG_TRACE, "%s: Region 0x%x validation failed.", name, code);
    return WZFU_STATUS_POST_VALIDATION_FAILURE;
  }
  wzfuLog(WZFU_LOG_TRACE, "%s: Region 0x%x validation success.", name, code);
  return status;
}

}  // namespace

WZFU_STATUS wzfuRegionWriteStatus(uint32_t regionCode, uint32_t deviceID) {
  switch (regionCode) {
    case 0x01: return 30;
    case 0x14: case 0x16: case 0x81: return 33;
    case 0x2E: return WZFU_STATUS_NIC_BOOT_CODE_WRITE_FAILURE;
    case 0x4F: return WZFU_STATUS_ISCSI_BOOT_CODE_WRITE_FAILURE;
    case 0x70: return WZFU_STATUS_CRBINIT_WRITE_FAILURE;
    case 0x72: return WZFU_STATUS_BOOT_LOADER_WRITE_FAILURE;
    case 0x73: return WZFU_STATUS_LUMTUNE_WRITE_FAILURE;
    case 0x74: case 0x97: return WZFU_STATUS_FIRMWARE_WRITE_FAILURE;
    case 0x07: case 0xA2: return WZFU_STATUS_FCOE_BOOT_CODE_WRITE_FAILURE;
    case 0xA3: return WZFU_STATUS_MINIDUMP_TEMPLATE_WRITE_FAILURE;
    case 0xA4: return 31;
    case 0xB1: return WZFU_STATUS_RESET_SEQUENCE_WRITE_FAILURE;
    default: return WZFU_STATUS_FAILURE;
  }
}

WZFU_STATUS FCUpdateR4VOptionRom(void* device, int32_t index, uint16_t chipRevision, const uint8_t* buffer,
                                 uint32_t regionCode, uint32_t size) {
  const uint32_t firmware = chipRevision == 0x54 ? 0x74 : 0x97;
  const bool known = regionCode == 0x72 || regionCode == 0x70 || regionCode == firmware || regionCode == 0x73 ||
                     regionCode == 0x07 || regionCode == 0x4F || regionCode == 0x81;
  if (buffer == nullptr || !known || !entryIndexOk(index)) return WZFU_STATUS_FAILURE;
  wzfuLog(WZFU_LOG_TRACE, "FCUpdateR4VOptionRom: Updating Region=%x Size=0x%x to HBA port...", regionCode, size);
  return wzfuDeviceTable.entries[index].wzfuWriteFlashRegion(device, regionCode, size, buffer);
}

WZFU_STATUS EthernetUpdateR4VOptionRom(void* device, int32_t index, const uint8_t* buffer, uint32_t regionCode,
                                       uint32_t size) {
  if (buffer == nullptr || !(regionCode == 0x2E || regionCode == 0x7A || regionCode == 0x7B)) return 0;
  if (!entryIndexOk(index)) return WZFU_STATUS_FAILURE;
  wzfuLog(WZFU_LOG_TRACE, "EthernetUpdateR4VOptionRom: Updating Region=%x Size=0x%x...", regionCode, size);
  return wzfuDeviceTable.entries[index].wzfuWriteFlashRegion(device, regionCode, size, buffer);
}

WZFU_STATUS wzfuFlashUpdateR4V(void* device, int32_t index, uint32_t deviceID, uint32_t ssdid, uint32_t ssvid,
                               uint16_t chipRevision, const char* model, int32_t size, const uint8_t* image,
                               wzfuProgressCallback progress) {
  return runEngine(kR4VEngine, device, index, deviceID, ssdid, ssvid, chipRevision, model, size, image, progress);
}
WZFU_STATUS wzfuFlashUpdateCorla(void* device, int32_t index, uint32_t deviceID, uint32_t ssdid, uint32_t ssvid,
                                 uint16_t chipRevision, const char* model, int32_t size, const uint8_t* image,
                                 wzfuProgressCallback progress) {
  return runEngine(kCorlaEngine, device, index, deviceID, ssdid, ssvid, chipRevision, model, size, image, progress);
}
WZFU_STATUS wzfuFlashUpdateBrisa(void* device, int32_t index, uint32_t deviceID, uint32_t ssdid, uint32_t ssvid,
                                 uint16_t chipRevision, const char* model, int32_t size, const uint8_t* image,
                                 wzfuProgressCallback progress) {
  return runEngine(kBrisaEngine, device, index, deviceID, ssdid, ssvid, chipRevision, model, size, image, progress);
}

WZFU_STATUS wzfuPostValidateFlash(void* device, int32_t index, uint32_t deviceID, uint32_t ssdid, uint32_t ssvid,
                                  uint16_t chipRevision, const char* model, int32_t size, const uint8_t* image) {
  const char* name = "wzfuPostValidateFlash";
  wzfuLog(WZFU_LOG_TRACE, "%s: Enter...", name);
  const EngineFamily* f = engineOf(deviceID);
  if (f == nullptr || !entryIndexOk(index)) return WZFU_STATUS_UNSUPPORTED_DEVICE;
  if (image == nullptr || size <= 0) return WZFU_STATUS_FAILURE;
  const Sequence sequence = sequenceOf(f->family, chipRevision, 1);
  const wzfuHbaInfo info = wzfuMakeHbaInfo(ssvid, ssdid, uint16_t(deviceID), chipRevision, model);
  const wzfuDeviceEntry& entry = wzfuDeviceTable.entries[index];
  std::unique_ptr<uint8_t[]> updateBuffer = tryAlloc(size_t(size));
  if (!updateBuffer) {
    wzfuLog(WZFU_LOG_ERROR, "%s: ERROR_MEMORY_ALLOC_FAILURE", name);
    return WZFU_STATUS_MEMORY_ALLOC_FAILURE;
  }
  const Run run{*f, device, index, entry, deviceID, chipRevision, nullptr, {updateBuffer.get(), size_t(size)}, {}, {}};
  const Layout layout = readLayout(entry, device);
  if (layout.rc != 0) {
    wzfuLog(WZFU_LOG_ERROR, "%s: FAIL - wzfuGetFlashLayoutTable() failed", name);
    return WZFU_STATUS_FAILURE;
  }
  if (!layout.list || layout.bytes == 0) {
    wzfuLog(WZFU_LOG_ERROR, "%s: FAIL - wzfuGetFlashLayoutTable() failed with empty response", name);
    return WZFU_STATUS_FAILURE;
  }
  const auto regions = layout.regions();
  if (regions.empty()) {
    wzfuLog(WZFU_LOG_ERROR, "%s: No valid region", name);
    return WZFU_STATUS_FAILURE;
  }
  uint16_t cardType = 0xFFFF;
  WZFU_STATUS status = wzfuValidateFlash(deviceID, ssdid, ssvid, chipRevision, uint32_t(size), image, nullptr,
                                         &cardType, layout.list.get());
  if (status != WZFU_STATUS_SUCCESS) {
    wzfuLog(WZFU_LOG_TRACE, "%s: FAIL - wzfuValidateFlash returns %d", name, int(status));
    return status;
  }
  const ImageSpan img(image, size_t(size));
  const int8_t expected = HowManyImagesForCardType(img, int16_t(cardType), chipRevision);
  if (f->combine(run.update, img, cardType, &info) != expected) {
    wzfuLog(WZFU_LOG_TRACE, "%s: Failed to modify all images!", name);
    return WZFU_STATUS_IMAGE_COMBINE_FAILURE;
  }
  status = forEachApplyingRecord(name, sequence.view(), ImageSpan(run.update.data(), run.update.size()),
                                 chipRevision, cardType, false, [&](const ILT_Region_t& r) {
                                   WZFU_STATUS st = WZFU_STATUS_SUCCESS;
                                   for (const wzfuFlashLayoutRegion& l : regions) {
                                     if (st != WZFU_STATUS_SUCCESS) break;
                                     if (l.Region == r.regionType) st = compareRegion(run, l.Region, l.Size, r);
                                   }
                                   return st;
                                 });
  wzfuLog(WZFU_LOG_TRACE, "%s: exit response=%d", name, int(status));
  return status;
}

WZFU_STATUS wzfuValidateFirmwareImage(uint32_t deviceID, uint32_t ssdid, uint32_t ssvid, uint16_t chipRevision,
                                      uint32_t size, const uint8_t* image) {
  if (image == nullptr) return WZFU_STATUS_FAILURE;
  wzfuFindDevice(deviceID);  // a miss is no failure: it only picks the log
  if (!wzfuIsDraventDevice(deviceID) && engineOf(deviceID) == nullptr) return WZFU_STATUS_UNSUPPORTED_DEVICE;
  wzfuImageVersions versions{};
  uint16_t cardType = 0xFFFF;
  return wzfuValidateFlash(deviceID, ssdid, ssvid, chipRevision, size, image, &versions, &cardType, nullptr);
}

WZFU_STATUS wzfuPostValidateFirmwareImage(void* device, uint32_t deviceID, uint32_t ssdid, uint32_t ssvid,
                                          uint16_t chipRevision, const char* model, uint32_t size,
                                          const uint8_t* image) {
  if (image == nullptr) return WZFU_STATUS_FAILURE;
  const int32_t index = wzfuFindDevice(deviceID);
  if (index < 0 || engineOf(deviceID) == nullptr) return WZFU_STATUS_UNSUPPORTED_DEVICE;
  if (size == 0 || size > uint32_t(INT32_MAX)) return WZFU_STATUS_FAILURE;
  return wzfuPostValidateFlash(device, index, deviceID, ssdid, ssvid, chipRevision, model, int32_t(size), image);
}

WZFU_STATUS wzfuUpdateFirmwareImage2(void* device, uint32_t deviceID, uint16_t chipRevision, uint32_t ssdid,
                                     uint32_t ssvid, const char* model, uint32_t size, const uint8_t* image,
                                     wzfuProgressCallback progress) {
  const int32_t index = wzfuFindDevice(deviceID);
  if (index < 0) {
    wzfuLog(WZFU_LOG_ERROR, "wzfuUpdateFirmwareImage2: deviceID %4.4x not found in WZFU", deviceID);
    return WZFU_STATUS_UNSUPPORTED_DEVICE;
  }
  if (const WZFU_STATUS st = wzfuValidateChipRevision(deviceID, chipRevision); st != WZFU_STATUS_SUCCESS) return st;
  if (image == nullptr || size == 0 || size > uint32_t(INT32_MAX)) return WZFU_STATUS_FAILURE;
  if (const WZFU_STATUS st = wzfuValidateILTChipVersion(chipRevision, ImageSpan(image, size));
      st != WZFU_STATUS_SUCCESS)
    return st;
  const EngineFamily* f = engineOf(deviceID);
  if (f == nullptr) return WZFU_STATUS_UNSUPPORTED_DEVICE;
  return runEngine(*f, device, index, deviceID, ssdid, ssvid, chipRevision, model, int32_t(size), image, progress);
}
