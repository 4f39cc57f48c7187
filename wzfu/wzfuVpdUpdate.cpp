// Version keywords of the adapter's VPD after a flash update.
#include "wzfuVpdUpdate.h"

#include "wzfuVpd.h"
#include "wzhw.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

struct FreeDeleter {
  void operator()(void* p) const { std::free(p); }
};
using LayoutPtr = std::unique_ptr<wzfuFlashLayoutList, FreeDeleter>;

bool isVpdRegion(uint32_t code) { return code == 0x81 || code == 0x14 || code == 0x16; }

// One keyword update; 16 (missing or of another length) counts as done.
struct VersionKeyword {
  const char* keyword;
  const char* newText;     // "New ... Version=%s"
  const char* missingText;
  const char* failedText;  // with the status
};
constexpr VersionKeyword kVersionKeywords[] = {
    {"V1", "UpdateR4VVpdRegion: New FCoE EFI Version=%s",
     "UpdateR4VVpdRegion: FC EFI Version field does not exist and not updated",
     "UpdateR4VVpdRegion: Failed to update FC EFI Version, status=%d"},
    {"V3", "UpdateR4VVpdRegion: New FCoE Firmware Version=%s",
     "UpdateR4VVpdRegion: FCoE Firmware Version field does not exist and not updated",
     "UpdateR4VVpdRegion: Failed to update FC Firmware Version, status=%d"},
    {"V4", "UpdateR4VVpdRegion: New FC BIOS Version=%s",
     "UpdateR4VVpdRegion: FC BIOS Version field does not exist and not updated",
     "UpdateR4VVpdRegion: Failed to update FC BIOS Version, status=%d"},
    {"V5", "UpdateR4VVpdRegion: New FC FCODE Version=%s",
     "UpdateR4VVpdRegion: FC FCODE Version field does not exist and not updated",
     "UpdateR4VVpdRegion: Failed to update FC FCODE Version, status=%d"},
};

struct KeywordText {
  char text[32];
  uint32_t length() const { return uint32_t(std::strlen(text)); }
};

// The four texts of V1, V3, V4 and V5, in that order.
void versionTexts(uint32_t deviceID, const wzfuImageVersions& v, KeywordText (&out)[4]) {
  std::memset(out, 0, sizeof out);
  const bool fc = deviceID == wzhw::kCorlaFcId;
  std::snprintf(out[0].text, sizeof out[0].text, "%02d.%02d", v.fcEfi.major, v.fcEfi.minor);
  const wzfuFwVersion_t& risc = v.fcRiscFw;
  std::snprintf(out[1].text, sizeof out[1].text, risc.major > 99 ? "%03d.%03d.%03d" : "%02d.%02d.%02d", risc.major,
                risc.minor, risc.subMinor);
  const wzfuBootVersion_t& bios = fc ? v.fcBios : v.fcoeBios;
  const wzfuBootVersion_t& fcode = fc ? v.fcFcode : v.fcoeFcode;
  std::snprintf(out[2].text, sizeof out[2].text, "%02d.%02d", bios.major, bios.minor);
  std::snprintf(out[3].text, sizeof out[3].text, "%02d.%02d", fcode.major, fcode.minor);
}

uint32_t updateField(uint8_t* vpd, uint32_t size, const char* keyword, const KeywordText& t) {
  return UpdateVpdField(vpd, size, keyword, reinterpret_cast<const uint8_t*>(t.text), t.length());
}

// The flash image version: "RM", then "V9" (Corla, Brisa), then a vendor
// keyword holding "FFV".
uint32_t updateImageVersion(uint8_t* vpd, uint32_t size, uint32_t deviceID, const wzfuFwVersion_t& mbv) {
  KeywordText digits{};
  std::snprintf(digits.text, sizeof digits.text, "%02d%02d%02d", mbv.major, mbv.minor, mbv.subMinor);
  wzfuLog(WZFU_LOG_TRACE, "UpdateR4VVpdRegion: New Flash Image Version=%s", digits.text);
  uint32_t status = updateField(vpd, size, "RM", digits);
  if (status != 0 && (wzfuIsCorlaDevice(deviceID) || wzfuIsBrisaDevice(deviceID)))
    status = updateField(vpd, size, "V9", digits);
  if (status == 0) return 0;
  char keyword[3] = {};
  status = wzfuFindEmbeddedFFVTag(vpd, size, keyword);
  if (status != 0) {
    wzfuLog(WZFU_LOG_TRACE, "UpdateR4VVpdRegion: No Flash Image Version tag found (both checked)");
    return status;
  }
  KeywordText embedded{};
  std::snprintf(embedded.text, sizeof embedded.text, "FFV%02d.%02d.%02d", mbv.major, mbv.minor, mbv.subMinor);
  wzfuLog(WZFU_LOG_TRACE, "UpdateR4VVpdRegion: Use alternage Flash Image Version tag %s=%s", keyword, embedded.text);
  status = updateField(vpd, size, keyword, embedded);
  if (status != 0) wzfuLog(WZFU_LOG_TRACE, "UpdateR4VVpdRegion: Failed to update Flash Image Version, status=%d", int(status));
  return status;
}

// Everything between the read and the write; 0 when the buffer is ready.
uint32_t patchVersions(uint8_t* vpd, uint32_t size, uint32_t deviceID, const wzfuImageVersions& v) {
  if (IsBlankVpd(vpd, size)) {
    wzfuLog(WZFU_LOG_TRACE, "UpdateR4VVpdRegion: Detected a blank VPD!");
    return WZFU_STATUS_BLANK_VPD;
  }
  if (vpdFindStartTag(WzfuCopy::Library, vpd, size) != 0) {
    wzfuLog(WZFU_LOG_TRACE, "UpdateR4VVpdRegion: No start tag found");
    return WZFU_STATUS_VPD_PARSE_ERROR;
  }
  if (vpdFindEndTag(WzfuCopy::Library, vpd, nullptr, size) != 0) {
    wzfuLog(WZFU_LOG_TRACE, "UpdateR4VVpdRegion: No end tag found");
    return WZFU_STATUS_VPD_PARSE_ERROR;
  }
  KeywordText texts[4];
  versionTexts(deviceID, v, texts);
  for (size_t i = 0; i < std::size(kVersionKeywords); ++i) {
    const VersionKeyword& k = kVersionKeywords[i];
    wzfuLog(WZFU_LOG_TRACE, k.newText, texts[i].text);
    const uint32_t rc = updateField(vpd, size, k.keyword, texts[i]);
    if (rc == WZFU_STATUS_VPD_CODE_NOT_FOUND) {
      wzfuLog(WZFU_LOG_TRACE, "%s", k.missingText);
    } else if (rc != 0) {
      wzfuLog(WZFU_LOG_TRACE, k.failedText, int(rc));
      return rc;
    }
  }
  return updateImageVersion(vpd, size, deviceID, v.multiBoot);
}

}  // namespace

WZFU_STATUS getHBAOptionROMInfos(void* device, int32_t index, uint8_t* buffer, uint32_t bufferSize,
                                 uint32_t regionCode) {
  if (index < 0 || index >= wzfuDeviceTable.count || buffer == nullptr) return WZFU_STATUS_FAILURE;
  const wzfuDeviceEntry& entry = wzfuDeviceTable.entries[index];
  wzfuFlashLayoutList* raw = nullptr;
  uint32_t bytes = 0;
  const uint32_t rc = entry.wzfuGetFlashLayoutTable ? entry.wzfuGetFlashLayoutTable(device, &raw, &bytes) : 1;
  LayoutPtr list(raw);
  if (rc != 0 || !list || bytes == 0) {
    wzfuLog(WZFU_LOG_TRACE, "getHBAOptionROMInfos: wzfuGetFlashLayoutTable() failed");
    return WZFU_STATUS_FAILURE;
  }
  const auto regions = wzfuFlashLayoutRegions(list.get(), bytes);
  if (regions.empty()) {
    wzfuLog(WZFU_LOG_TRACE, "getHBAOptionROMInfos: No OptionROM Regions!");
    return WZFU_STATUS_FLASH_READ_FAILURE;
  }
  wzfuLog(WZFU_LOG_TRACE, "getHBAOptionROMInfos: Number of Region Count: %d.", int(regions.size()));
  for (size_t i = 0; i < regions.size(); ++i) {
    const wzfuFlashLayoutRegion& r = regions[i];
    if (r.Region == regionCode) {
      wzfuLog(WZFU_LOG_TRACE, "getHBAOptionROMInfos: Found Region=0x%x Size=0x%x (%d)", r.Region, r.Size, int(r.Size));
      break;
    }
    wzfuLog(WZFU_LOG_TRACE, "getHBAOptionROMInfos: Index=%d Region=0x%x Size=0x%x (%d)", int(i), r.Region, r.Size,
            int(r.Size));
  }
  for (const wzfuFlashLayoutRegion& r : regions) {
    if (r.Region != regionCode) continue;
    // The region is read whole; it must fit the caller's buffer.
    if (r.Size > bufferSize || entry.wzfuReadFlashRegion(device, r.Region, r.Size, buffer) != 0) {
      wzfuLog(WZFU_LOG_TRACE, "getHBAOptionROMInfos: Unable to get Region Data!");
      return WZFU_STATUS_FAILURE;
    }
    wzfuLog(WZFU_LOG_TRACE, "getHBAOptionROMInfos: Retrieve data completed successfully.");
  }
  return WZFU_STATUS_SUCCESS;
}

WZFU_STATUS UpdateR4VVpdRegion(void* device, int32_t index, uint32_t deviceID, const wzfuImageVersions* versions,
                               uint32_t regionCode, uint32_t regionSize) {
  wzfuLog(WZFU_LOG_TRACE, "UpdateR4VVpdRegion: Enter, iRegionNo=0x%X", regionCode);
  if (!isVpdRegion(regionCode)) {
    wzfuLog(WZFU_LOG_TRACE, "UpdateR4VVpdRegion: Detected invalid region number, iRegionNo=0x%X", regionCode);
    return WZFU_STATUS_POST_VALIDATION_FAILURE;
  }
  if (index < 0 || index >= wzfuDeviceTable.count) return WZFU_STATUS_UNSUPPORTED_DEVICE;
  std::unique_ptr<uint8_t, FreeDeleter> vpd(static_cast<uint8_t*>(std::calloc(regionSize ? regionSize : 1, 1)));
  if (!vpd) {
    wzfuLog(WZFU_LOG_TRACE, "UpdateR4VVpdRegion:: Unable to allocate memory for VPD!");
    return WZFU_STATUS_MEMORY_ALLOC_FAILURE;
  }
  uint32_t status = getHBAOptionROMInfos(device, index, vpd.get(), regionSize, regionCode);
  if (status != 0) {
    wzfuLog(WZFU_LOG_TRACE, "UpdateR4VVpdRegion: getHBAOptionROMInfos failed, returns %d", int(status));
    return status;
  }
  wzfuLog(WZFU_LOG_TRACE, "UpdateR4VVpdRegion: Get VPD completed successfully!");
  const wzfuImageVersions none{};
  status = patchVersions(vpd.get(), regionSize, deviceID, versions ? *versions : none);
  if (status != 0) {
    wzfuLog(WZFU_LOG_TRACE, "UpdateR4VVpdRegion: UpdateVpdField failed, returns %d", int(status));
  } else {
    wzfuLog(WZFU_LOG_TRACE, "UpdateR4VVpdRegion: Updating Region=0x%X to HBA...", regionCode);
    status = wzfuDeviceTable.entries[index].wzfuWriteFlashRegion(device, regionCode, regionSize, vpd.get());
    if (status != 0)
      wzfuLog(WZFU_LOG_TRACE, "UpdateR4VVpdRegion: Unable to flash VPD (0x%X).\n", regionCode);
    else
      wzfuLog(WZFU_LOG_TRACE, "UpdateR4VVpdRegion: VPD update completes successfully!");
  }
  wzfuLog(WZFU_LOG_TRACE, "UpdateR4VVpdRegion: Exit, status=%d", int(status));
  return status;
}

WZFU_STATUS UpdateAndRestoreR4VVPD(void* device, int32_t index, uint32_t deviceID,
                                   const wzfuImageVersions* versions, uint32_t regionSize) {
  wzfuLog(WZFU_LOG_TRACE, "UpdateAndRestoreR4VVPD: Enter");
  const WZFU_STATUS status = UpdateR4VVpdRegion(device, index, deviceID, versions, 0x81, regionSize);
  if (status == 0) wzfuLog(WZFU_LOG_TRACE, "UpdateAndRestoreR4VVPD: R4V VPD updated successfully");
  wzfuLog(WZFU_LOG_TRACE, "UpdateAndRestoreR4VVPD: Exit, status=%d", int(status));
  return status;
}

WZFU_STATUS UpdateAndRestoreCorlaVPD(void* device, int32_t index, uint32_t deviceID,
                                     const wzfuImageVersions* versions, uint32_t regionCode, uint32_t regionSize) {
  wzfuLog(WZFU_LOG_TRACE, "UpdateAndRestoreCorlaVPD: Enter");
  const WZFU_STATUS status = UpdateR4VVpdRegion(device, index, deviceID, versions, regionCode, regionSize);
  if (status == 0) wzfuLog(WZFU_LOG_TRACE, "UpdateAndRestoreCorlaVPD: Corla VPD updated successfully");
  wzfuLog(WZFU_LOG_TRACE, "UpdateAndRestoreCorlaVPD: Exit, status=%d", int(status));
  return status;
}
