// The families' region sequences and the check of a whole image against an
// adapter and its flash layout.
#include "wzfuCardType.h"
#include "wzfuImageValidation.h"
#include "wzfuUpdate.h"

#include <cstring>

namespace {

void fill(uint32_t* codes, uint32_t* count, std::initializer_list<uint32_t> list) {
  if (codes == nullptr || count == nullptr) return;
  *count = 0;
  for (uint32_t c : list)
    if (*count < kMaxRegionSequence) codes[(*count)++] = c;
}

uint32_t r4vFirmwareCode(uint16_t chipRevision) {
  if (chipRevision == 0x54) return 0x74;
  if (chipRevision == 0x58 || chipRevision >= 0x5C) return 0x97;
  return 0;
}

// The layout regions of a list that describes itself.
std::span<const wzfuFlashLayoutRegion> regionsOf(const wzfuFlashLayoutList* layout) {
  if (layout == nullptr) return {};
  return wzfuFlashLayoutRegions(const_cast<wzfuFlashLayoutList*>(layout), layout->byteSize);
}

}  // namespace

void GetR4VRegionSequence(uint32_t* codes, uint32_t* count, uint16_t chipRevision, uint32_t skipVpd) {
  const uint32_t fw = r4vFirmwareCode(chipRevision);
  if (skipVpd)
    fill(codes, count, {0x07, 0x4F, 0x2E, 0x70, 0x72, 0x73, fw});
  else
    fill(codes, count, {0x07, 0x4F, 0x2E, 0x70, 0x72, 0x73, fw, 0x81});
}

void GetCorlaRegionSequence(uint32_t* codes, uint32_t* count, uint32_t skipVpd) {
  if (skipVpd)
    fill(codes, count, {0x07, 0x2E, 0xA2, 0x4F, 0x70, 0x72, 0x73, 0xA4, 0x01, 0x97});
  else
    fill(codes, count, {0x07, 0x2E, 0xA2, 0x4F, 0x70, 0x72, 0x73, 0xA4, 0x01, 0x97, 0x81, 0x14, 0x16});
}

void GetBrisaRegionSequence(uint32_t* codes, uint32_t* count) {
  fill(codes, count, {0x2E, 0xA2, 0x4F, 0x70, 0x72, 0x73, 0x97, 0xA3, 0xB1, 0x81});
}

bool wzfuRegionCarriesTable(uint32_t code) { return code == 0x07 || code == 0x2E || code == 0x4F || code == 0xA2; }

WZFU_STATUS wzfuValidateFlashUpdateSequence(uint32_t deviceID, uint16_t chipRevision, uint32_t size,
                                            const uint8_t* image, const wzfuFlashLayoutList* layout) {
  wzfuLog(WZFU_LOG_TRACE, "wzfuValidateFlashUpdateSequence()");
  uint32_t seq[kMaxRegionSequence] = {};
  uint32_t count = 0;
  if (wzfuIsR4VDevice(deviceID))
    GetR4VRegionSequence(seq, &count, chipRevision, 1);
  else if (wzfuIsCorlaDevice(deviceID))
    GetCorlaRegionSequence(seq, &count, 1);
  else if (wzfuIsBrisaDevice(deviceID))
    GetBrisaRegionSequence(seq, &count);
  else
    return WZFU_STATUS_UNSUPPORTED_DEVICE;
  const ImageSpan img(image, image ? size : 0);
  const uint16_t regionCount = ILT_GetRegionCount(img);
  if (regionCount == 0) return WZFU_STATUS_ILT_CORRUPT;
  const uint32_t tableLength = ILT_GetTableLength(img);
  WZFU_STATUS status = WZFU_STATUS_SUCCESS;
  bool anyPresent = false;
  for (uint32_t s = 0; s < count; ++s) {
    const ILT_Region_t* found = nullptr;
    for (uint16_t i = 0; i + 2 <= regionCount && !found; ++i) {
      const ILT_Region_t* r = wzfuILT_Region_GetRegionByIndex(img, i);
      if (r && r->regionType == seq[s]) found = r;
    }
    if (!found) {
      wzfuLog(WZFU_LOG_WARNING, "wzfuValidateFlashUpdateSequence() expected region %2.2x not found in flash ILT",
              seq[s]);
      continue;
    }
    anyPresent = true;
    for (const wzfuFlashLayoutRegion& l : regionsOf(layout)) {
      if (l.Region != seq[s]) continue;
      // Boot code goes to flash with the layout table behind it: both must fit.
      uint64_t needed = ILT_RegionSize(*found);
      if (wzfuRegionCarriesTable(seq[s])) needed += tableLength;
      if (l.Size < needed) {
        wzfuLog(WZFU_LOG_WARNING,
                "wzfuValidateFlashUpdateSequence() Region (0x%x) ILT Regions Size [%u] may not be greater than FLT "
                "region size [%u]",
                seq[s], uint32_t(needed), l.Size);
        status = WZFU_STATUS_IMAGE_MISMATCH;
      }
      break;
    }
  }
  if (!anyPresent) {
    wzfuLog(WZFU_LOG_WARNING, "wzfuValidateFlashUpdateSequence() At least ONE expected region must be found in flash ILT");
    return WZFU_STATUS_REGION_NOT_FOUND;
  }
  return status;
}

WZFU_STATUS wzfuValidateFlash(uint32_t deviceID, uint32_t ssdid, uint32_t ssvid, uint16_t chipRevision,
                              uint32_t size, const uint8_t* image, wzfuImageVersions* versions, uint16_t* cardType,
                              const wzfuFlashLayoutList* layout) {
  wzfuImageVersions found{};
  int16_t myCardType = -1;
  const ImageSpan img(image, image ? size : 0);
  wzfuLog(WZFU_LOG_TRACE, "wzfuValidateFlash: call wzfuValidateILTImageHeader");
  WZFU_STATUS status = wzfuValidateILTImageHeader(deviceID, ssdid, ssvid, img);
  wzfuLog(WZFU_LOG_TRACE, "wzfuValidateFlash: wzfuValidateILTImageHeader returns %d", int(status));
  if (status != WZFU_STATUS_SUCCESS) return status;
  myCardType = ILT_R4VCardTypeList_GetMyCardTypeFromCardList(img, deviceID, ssdid, ssvid);
  wzfuLog(WZFU_LOG_TRACE, "wzfuValidateFlash: Adapter CardType=%d", myCardType);
  if (myCardType == -1) {
    wzfuLog(WZFU_LOG_TRACE,
            "wzfuValidateFlash: Unable to find card type that matches current adapter (ssdid=0x%x ssvid=0x%x)!", ssdid,
            ssvid);
    return WZFU_STATUS_IMAGE_MISMATCH;
  }
  const int8_t expected = HowManyImagesForCardType(img, myCardType, chipRevision);
  wzfuLog(WZFU_LOG_TRACE, "wzfuValidateFlash: numberOfImagesForCardType=%d", expected);
  const int8_t validated =
      ValidateImageComponents(deviceID, chipRevision, img, uint16_t(expected), myCardType, &found);
  if (validated != expected) {
    wzfuLog(WZFU_LOG_TRACE, "wzfuValidateFlash: Failed to verify all images!");
    return WZFU_STATUS_CARD_TYPE_LIST_MISSING;
  }
  status = wzfuValidateFlashUpdateSequence(deviceID, chipRevision, size, image, layout);
  if (status != WZFU_STATUS_SUCCESS) {
    wzfuLog(WZFU_LOG_ERROR, "wzfuValidateFlash: wzfuValidateFlashUpdateSequence() return error %u", status);
    return status;
  }
  if (cardType) *cardType = uint16_t(myCardType);
  if (versions) std::memcpy(versions, &found, sizeof found);
  return WZFU_STATUS_SUCCESS;
}
