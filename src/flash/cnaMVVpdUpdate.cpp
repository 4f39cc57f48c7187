// The version keywords of a Dravent adapter's four VPD regions (FC and NIC,
// one of each per port) after a multi-boot update, and the restore of a
// blank or damaged port VPD from the other port.
#include "cnaOptionRomUpdate.h"

#include "cnaUtil.h"
#include "cnaWZMIVO.h"
#include "wzfuIlt.h"
#include "wzfuVpd.h"

#include <cstdio>
#include <cstring>
#include <new>
#include <vector>

namespace {

constexpr WzfuCopy kCopy = WzfuCopy::RomUpdate;
constexpr uint32_t kFcPort0 = 0x14, kFcPort1 = 0x16, kNicPort0 = 0x2C, kNicPort1 = 0x2D;

using Bytes = std::vector<uint8_t>;

// 0 a buffer of size bytes cleared to zero, else 115.
uint32_t cleared(Bytes& buffer, uint32_t size) {
  try {
    buffer.assign(size, 0);
  } catch (const std::bad_alloc&) {
    return kRomNoMemory;
  }
  return 0;
}

// One keyword of the FC VPD: how its text is made, whether it may be missing.
struct FcKeyword {
  const char* keyword;
  const char* name;  // in the traces
  bool tolerated;
};
constexpr FcKeyword kFcKeywords[] = {
    {"V1", "FC EFI", true},       {"V3", "FC Firmware", true}, {"V4", "FC BIOS", true},
    {"V5", "FC FCODE", true},     {"RM", "Flash Image", false},
};

void fcKeywordText(size_t index, const romUpdateImageVersions& v, char (&text)[32]) {
  std::memset(text, 0, sizeof text);
  switch (index) {
    case 0: std::snprintf(text, sizeof text, "%02d.%02d", v.fcEfi.major, v.fcEfi.minor); break;
    case 1:
      std::snprintf(text, sizeof text, v.fcRiscFw.major > 99 ? "%03d.%03d.%03d" : "%02d.%02d.%02d", v.fcRiscFw.major,
                    v.fcRiscFw.minor, v.fcRiscFw.subMinor);
      break;
    case 2: std::snprintf(text, sizeof text, "%02d.%02d", v.fcBios.major, v.fcBios.minor); break;
    case 3: std::snprintf(text, sizeof text, "%02d.%02d", v.fcFcode.major, v.fcFcode.minor); break;
    default:
      std::snprintf(text, sizeof text, "%02d%02d%02d", v.multiBoot.major, v.multiBoot.minor, v.multiBoot.subMinor);
      break;
  }
}

// The tags a VPD needs before a keyword is changed: 0, 166 or 161.
uint32_t checkTags(const char* who, const Bytes& vpd) {
  const auto size = uint32_t(vpd.size());
  if (IsBlankVpd(vpd.data(), size, kCopy)) {
    VOLILogMessage(kRomTrace, "%s: Detected a blank VPD!", who);
    return kVpdBlank;
  }
  if (vpdFindStartTag(kCopy, vpd.data(), size) != 0) {
    VOLILogMessage(kRomTrace, "%s: No start tag found", who);
    return kVpdNoTags;
  }
  if (vpdFindEndTag(kCopy, vpd.data(), nullptr, size) != 0) {
    VOLILogMessage(kRomTrace, "%s: No end tag found", who);
    return kVpdNoTags;
  }
  return 0;
}

// The region into a cleared buffer of the VPD size, with its tags checked: 0
// or the failing step's status.
uint32_t readVpd(const char* who, MIVODevice* device, uint32_t region, uint32_t vpdSize, Bytes& vpd) {
  if (cleared(vpd, vpdSize) != 0) {
    VOLILogMessage(kRomTrace, "%s:: Unable to allocate memory for VPD!", who);
    return kRomNoMemory;
  }
  if (uint32_t st = getHBAOptionROMInfos(device, vpd.data(), vpdSize, region); st != 0) {
    VOLILogMessage(kRomTrace, "%s: getHBAOptionROMInfos failed, returns %d", who, int(st));
    return st;
  }
  return checkTags(who, vpd);
}

// Writes the updated VPD and keeps a copy for the restore; 0 or the library's status.
uint32_t writeVpd(const char* who, MIVODevice* device, uint32_t region, const Bytes& vpd, uint8_t* save) {
  VOLILogMessage(kRomTrace, "%s: Updating Region=0x%X to HBA port %d...", who, region, int(device->DeviceNumber));
  const uint32_t st = AppUpdateOptionRomEx2(device, vpd.data(), region, uint32_t(vpd.size()));
  if (st != 0) {
    VOLILogMessage(kRomTrace, "%s: Unable to flash VPD (0x%X - %s).\n", who, st, mvMVGetErrorString(st));
    return st;
  }
  VOLILogMessage(kRomTrace, "%s: Flash VPD completes successfully!", who);
  if (save != nullptr) {
    std::memcpy(save, vpd.data(), vpd.size());
    VOLILogMessage(kRomTrace, "%s: VPD data was saved for restore!", who);
  }
  return MV_STATUS_SUCCESS;
}

// The FC or the NIC side of the update and restore of both ports.
struct VpdKind {
  const char* fn;     // "UpdateAndRestoreFCVpds"
  const char* label;  // "FC"
  uint32_t port0, port1;
};

template <class UpdateOne>
uint32_t updateAndRestore(const VpdKind& k, MIVODevice* device, uint32_t vpdSize, UpdateOne&& updateOne) {
  VOLILogMessage(kRomTrace, "%s: Enter", k.fn);
  Bytes save;
  if (cleared(save, vpdSize) != 0) return kRomNoMemory;
  uint32_t result = updateOne(k.port0, save.data());
  if (result == 0) {
    const uint32_t st = updateOne(k.port1, nullptr);
    if (st == 0) {
      VOLILogMessage(kRomTrace, "%s: Successfully update and flash %s VPD 1!", k.fn, k.label);
    } else if (st == kVpdBlank) {
      VOLILogMessage(kRomTrace, "%s: %s VPD 1 is blank and will not be updated.  This is a single port CNA!", k.fn,
                     k.label);
    } else if (st == kVpdNoTags) {
      VOLILogMessage(kRomTrace, "%s: %s VPD 1 appears to be corrupted. Now try to restore from %s VPD 0...", k.fn,
                     k.label, k.label);
      const uint32_t w = AppUpdateOptionRomEx2(device, save.data(), k.port1, vpdSize);
      if (w == 0) {
        VOLILogMessage(kRomTrace, "%s: Restore %s VPD 1 completes successfully!", k.fn, k.label);
      } else {
        VOLILogMessage(kRomTrace, "%s: Unable to flash %s VPD 1 (0x%X - %s).\n", k.fn, k.label, w, mvMVGetErrorString(w));
        result = kVpdNoTags;
      }
    } else {
      result = st;
    }
  } else if (result == kVpdNoTags || result == kVpdBlank) {
    VOLILogMessage(kRomTrace, "%s: Detected corrupted or blank %s VPD 0. Now try to restore from %s VPD 1...", k.fn,
                   k.label, k.label);
    std::memset(save.data(), 0, save.size());
    if (updateOne(k.port1, save.data()) == 0) {
      VOLILogMessage(kRomTrace, "%s: Successfully update and flash %s VPD 1.  Now trying to restore %s VPD 0...", k.fn,
                     k.label, k.label);
      if (AppUpdateOptionRomEx2(device, save.data(), k.port0, vpdSize) == 0) {
        VOLILogMessage(kRomTrace, "%s: Restore %s VPD 0 completes successfully!", k.fn, k.label);
        result = 0;
      }
    } else {
      VOLILogMessage(kRomTrace, "%s: Unable to restore %s VPD 0...", k.fn, k.label);
    }
  }
  VOLILogMessage(kRomTrace, "%s: Exit, status=%d", k.fn, int(result));
  return result;
}

}  // namespace

uint32_t getHBAOptionROMInfos(MIVODevice* device, uint8_t* buffer, uint32_t bufferSize, uint32_t region) {
  if (device == nullptr) {
    VOLILogMessage(kRomTrace, "getHBAOptionROMInfos: Adapter not found.\n");
    return kRomNoDevice;
  }
  std::vector<MVLayoutEntry> layout;
  uint32_t libraryStatus = 0;
  switch (readOptionRomLayout(device, layout, &libraryStatus)) {
    case 0: break;
    case kRomNoMemory: VOLILogMessage(kRomTrace, "getHBAOptionROMInfos: Unable to allocate memory !"); return kRomNoMemory;
    case kRomNoLayout:
      VOLILogMessage(kRomTrace, "getHBAOptionROMInfos: Unable to get OptionROM region layout!");
      return kRomNoLayout;
    default: VOLILogMessage(kRomTrace, "getHBAOptionROMInfos: No OptionROM Regions!"); return kRomNoRegion;
  }
  VOLILogMessage(kRomTrace, "getHBAOptionROMInfos: Number of Region Count: %d.", int(layout.size()));
  for (size_t i = 0; i < layout.size(); ++i) {
    const MVLayoutEntry& e = layout[i];
    VOLILogMessage(kRomTrace, "getHBAOptionROMInfos: Index=%d Region=0x%x Size=0x%x (%d)", int(i), e.region, e.size,
                   int(e.size));
    if (e.region == region) {
      VOLILogMessage(kRomTrace, "getHBAOptionROMInfos: Found Region=0x%x Size=0x%x (%d)", e.region, e.size, int(e.size));
      break;
    }
  }
  for (const MVLayoutEntry& e : layout) {
    if (e.region != region) continue;
    // A region larger than the caller's buffer is not read into it.
    if (e.size > bufferSize ||
        mvMVGetOptionRomEx(device->DeviceHandle, 0, buffer, e.size, region) != MV_STATUS_SUCCESS) {
      VOLILogMessage(kRomTrace, "getHBAOptionROMInfos: Unable to get Region Data!");
      return kRomNoRegion;
    }
    VOLILogMessage(kRomTrace, "getHBAOptionROMInfos: Retrieve data completed successfully.");
  }
  return MV_STATUS_SUCCESS;
}

uint32_t UpdateFCVpdRegion(MIVODevice* device, const romUpdateImageVersions* versions, uint32_t region,
                           uint32_t vpdSize, uint8_t* save) {
  const char* who = "UpdateFCVpdRegion";
  VOLILogMessage(kRomTrace, "UpdateFCVpdRegion: Enter, iRegionNo=0x%X", region);
  if (device == nullptr || versions == nullptr) {
    VOLILogMessage(kRomTrace, "UpdateFCVpdRegion: pDevice is NULL");
    return kRomNoDevice;
  }
  if (region != kFcPort0 && region != kFcPort1) {
    VOLILogMessage(kRomTrace, "UpdateFCVpdRegion: Detected invalid region number, iRegionNo=0x%X", region);
    return kVpdNotFcRegion;
  }
  Bytes vpd;
  if (uint32_t st = readVpd(who, device, region, vpdSize, vpd); st != 0) return st;
  for (size_t i = 0; i < std::size(kFcKeywords); ++i) {
    const FcKeyword& kw = kFcKeywords[i];
    char text[32];
    fcKeywordText(i, *versions, text);
    if (i == 4)
      VOLILogMessage(kRomTrace, "UpdateFCVpdRegion: New Flash Image Version=%s", text);
    else
      VOLILogMessage(kRomTrace, "UpdateFCVpdRegion: New %s Version=%s", kw.name, text);
    const uint32_t st = UpdateVpdField(vpd.data(), vpdSize, kw.keyword, text);
    if (st == kVpdKeywordMissing && kw.tolerated) {
      VOLILogMessage(kRomTrace, "UpdateFCVpdRegion: %s Version field does not exist and not updated", kw.name);
      continue;
    }
    if (st != 0) {
      VOLILogMessage(kRomTrace, "UpdateFCVpdRegion: Failed to update %s Version, status=%d", kw.name, int(st));
      return st;
    }
  }
  if (uint32_t st = writeVpd(who, device, region, vpd, save); st != 0) return st;
  VOLILogMessage(kRomTrace, "UpdateFCVpdRegion: Exit, status=%d", 0);
  return MV_STATUS_SUCCESS;
}

uint32_t UpdateNicVpdRegion(MIVODevice* device, std::span<const uint8_t> combined, uint32_t region,
                            uint32_t vpdSize, uint8_t* save) {
  const char* who = "UpdateNicVpdRegion";
  VOLILogMessage(kRomTrace, "UpdateNicVpdRegion: Enter, iRegionNo=0x%X, iVpdSize=%d", region, int(vpdSize));
  if (device == nullptr) {
    VOLILogMessage(kRomTrace, "UpdateNicVpdRegion: pDevice is NULL");
    return kRomNoDevice;
  }
  if (region != kNicPort0 && region != kNicPort1) {
    VOLILogMessage(kRomTrace, "UpdateNicVpdRegion: Detected invalid region number, iRegionNo=0x%X", region);
    return kVpdNotNicRegion;
  }
  Bytes vpd;
  if (uint32_t st = readVpd(who, device, region, vpdSize, vpd); st != 0) return st;
  char text[32] = {};
  ILT_GetImageVersionDigits(combined, text);
  VOLILogMessage(kRomTrace, "UpdateNicVpdRegion: multibootImageVersion=%s", text);
  if (uint32_t st = UpdateVpdField(vpd.data(), vpdSize, "RM", text); st != 0) {
    VOLILogMessage(kRomTrace, "UpdateNicVpdRegion: UpdateVpdField failed, returns %d", int(st));
    return st;
  }
  if (uint32_t st = writeVpd(who, device, region, vpd, save); st != 0) return st;
  VOLILogMessage(kRomTrace, "UpdateNicVpdRegion: Exit, status=%d", 0);
  return MV_STATUS_SUCCESS;
}

uint32_t UpdateAndRestoreFCVpds(MIVODevice* device, const romUpdateImageVersions* versions, uint32_t vpdSize) {
  static constexpr VpdKind kFc{"UpdateAndRestoreFCVpds", "FC", kFcPort0, kFcPort1};
  return updateAndRestore(kFc, device, vpdSize, [&](uint32_t region, uint8_t* save) {
    return UpdateFCVpdRegion(device, versions, region, vpdSize, save);
  });
}

uint32_t UpdateAndRestoreNicVpds(MIVODevice* device, std::span<const uint8_t> combined, uint32_t vpdSize) {
  static constexpr VpdKind kNic{"UpdateAndRestoreNicVpds", "NIC", kNicPort0, kNicPort1};
  return updateAndRestore(kNic, device, vpdSize, [&](uint32_t region, uint8_t* save) {
    return UpdateNicVpdRegion(device, combined, region, vpdSize, save);
  });
}
