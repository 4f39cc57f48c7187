// Version texts of an image file and of an adapter's flash.
#include "wzfuVersions.h"

#include "wzfu.h"
#include "wzfuIlt.h"
#include "wzfuImageValidation.h"

#include <cstdio>
#include <cstring>

namespace {

constexpr size_t kLen = CNA_FLASH_VERSION_LEN;

bool any(const wzfuFwVersion_t& v) { return v.major || v.minor || v.subMinor; }

void firmwareText(const wzfuFwVersion_t& v, char* out) {
  std::snprintf(out, kLen, "%u.%.2u.%.2u", unsigned(v.major), unsigned(v.minor), unsigned(v.subMinor));
}
void dottedText(const wzfuFwVersion_t& v, char* out) {
  if (any(v)) std::snprintf(out, kLen, "%u.%u.%u", unsigned(v.major), unsigned(v.minor), unsigned(v.subMinor));
}
using Field = char (wzfuVersions::*)[CNA_FLASH_VERSION_LEN];
using Slot = wzfuBootVersion_t wzfuImageVersions::*;

// The three boot-code slots of each boot type, the fields they fill, and
// the texts they are written as.
struct BootRow {
  uint16_t bootType;
  const char* prefix;  // of the fields in trace lines
  Slot slots[3];       // BIOS, FCode, EFI
  Field fields[3];
  BootText kinds[3];
};
constexpr BootRow kBootRows[] = {
    {0, "Nic", {&wzfuImageVersions::nicBios, &wzfuImageVersions::nicFcode, &wzfuImageVersions::nicEfi},
     {&wzfuVersions::NicBiosBoot, &wzfuVersions::NicFCodeBoot, &wzfuVersions::NicEFIBoot},
     {BootText::Nic, BootText::Nic, BootText::Nic}},
    {4, "FC", {&wzfuImageVersions::fcBios, &wzfuImageVersions::fcFcode, &wzfuImageVersions::fcEfi},
     {&wzfuVersions::FCBiosBoot, &wzfuVersions::FCFCodeBoot, &wzfuVersions::FCEFIBoot},
     {BootText::Plain, BootText::Plain, BootText::Plain}},
    {1, "FCoE", {&wzfuImageVersions::fcoeBios, &wzfuImageVersions::fcoeFcode, &wzfuImageVersions::fcoeEfi},
     {&wzfuVersions::FCoEBiosBoot, &wzfuVersions::FCoEFCodeBoot, &wzfuVersions::FCoEEFIBoot},
     {BootText::Plain, BootText::Plain, BootText::Plain}},
    {2, "iSCSI", {&wzfuImageVersions::iscsiBios, &wzfuImageVersions::iscsiFcode, &wzfuImageVersions::iscsiEfi},
     {&wzfuVersions::iSCSIBiosBoot, &wzfuVersions::iSCSIFCodeBoot, &wzfuVersions::iSCSIEFIBoot},
     {BootText::Plain, BootText::Plain, BootText::IscsiEfi}},
};

void fillBootRow(const BootRow& row, const wzfuImageVersions& v, wzfuVersions* out, bool trace) {
  static const char* const kSlotNames[] = {"Bios", "FCode", "EFI"};
  for (int i = 0; i < 3; ++i) {
    const wzfuBootVersion_t& slot = v.*row.slots[i];
    if (!slot.major && !slot.minor) continue;
    char* field = out->*row.fields[i];
    wzfuBootVersionText(row.kinds[i], slot.major, slot.minor, field);
    if (trace) wzfuLog(WZFU_LOG_TRACE, "wzfuGetFlashVersions: %s%sBoot=%s", row.prefix, kSlotNames[i], field);
  }
}

}  // namespace

void wzfuFillBootVersionTexts(uint16_t bootType, const wzfuImageVersions& v, wzfuVersions* out) {
  for (const BootRow& row : kBootRows)
    if (row.bootType == bootType) fillBootRow(row, v, out, true);
}

void wzfuBootVersionText(BootText kind, uint8_t major, uint8_t minor, char out[CNA_FLASH_VERSION_LEN]) {
  char digits[3];
  std::snprintf(digits, sizeof digits, "%.2x", unsigned(major));
  switch (kind) {
    case BootText::Nic: std::snprintf(out, kLen, "%c.0.%c.%x", digits[0], digits[1], unsigned(minor)); break;
    case BootText::IscsiEfi: std::snprintf(out, kLen, "%c.%c.%x", digits[0], digits[1], unsigned(minor)); break;
    case BootText::Plain: std::snprintf(out, kLen, "%u.%u", unsigned(major), unsigned(minor)); break;
  }
}

void wzfuFillImageVersionTexts(const wzfuImageVersions& v, wzfuVersions* out) {
  if (any(v.fcRiscFw)) firmwareText(v.fcRiscFw, out->FCFirmwareVersion);
  if (any(v.fcoeFw)) firmwareText(v.fcoeFw, out->FCoEFirmwareVersion);
  if (any(v.mpiFw)) firmwareText(v.mpiFw, out->NICFirmwareVersion);
  if (any(v.firmware)) firmwareText(v.firmware, out->NICFirmwareVersion);  // the R4V-generation firmware wins
  for (const BootRow& row : kBootRows) fillBootRow(row, v, out, false);
  dottedText(v.crbinit, out->CRBInit);
  dottedText(v.lumtune, out->LumTune);
  dottedText(v.bootloader, out->BootLoader);
}

int wzfuValidateMBV(const uint8_t* image, uint32_t size) {
  if (image == nullptr || size < kMbvMinimumSize) {
    wzfuLog(WZFU_LOG_WARNING, "wzfuValidateMBV: Image too small");
    return 0;
  }
  if (std::memcmp(image + kMbvSignatureAt, "WMBV", 4) != 0) {
    wzfuLog(WZFU_LOG_WARNING, "wzfuValidateMBV: Invalid signature");
    return 0;
  }
  return 1;
}

WZFU_STATUS wzfuGetFirmwareImageVersion(wzfuVersions* versions, uint32_t size, const uint8_t* image) {
  if (versions == nullptr || image == nullptr) return WZFU_STATUS_FAILURE;
  std::memset(versions, 0, sizeof *versions);
  const ImageSpan img(image, size);
  if (wzfuILT_ValidateILTHeader(img)) {
    if (!ILT_CheckSignature(img)) {
      wzfuLog(WZFU_LOG_ERROR, "wzfuGetFirmwareImageVersion: Invalid ILTHeader signature");
      return WZFU_STATUS_ILT_CORRUPT;
    }
    const ILT_Header_t* h = ILT_GetHeader(img);
    std::snprintf(versions->MultiBootVersion, kLen, "%d.%.2d.%.2d", h->imageVerMajor, h->imageVerMinor,
                  h->imageVerSubMinor);
    std::snprintf(versions->MultiBootVersionF2, kLen, "%u.%u.%u", unsigned(h->imageVerMajor),
                  unsigned(h->imageVerMinor), unsigned(h->imageVerSubMinor));
    wzfuImageVersions v{};
    if (wzfuGetImageFWVersions(img, &v) == WZFU_STATUS_SUCCESS) wzfuFillImageVersionTexts(v, versions);
    return WZFU_STATUS_SUCCESS;
  }
  if (wzfuValidateMBV(image, size)) {
    const uint8_t* v = image + kMbvVersionAt;
    std::snprintf(versions->MultiBootVersion, kLen, "%d.%.2d.%.2d", v[0], v[1], v[2]);
    std::snprintf(versions->MultiBootVersionF2, kLen, "%d.%d.%d", v[0], v[1], v[2]);
    return WZFU_STATUS_SUCCESS;
  }
  wzfuLog(WZFU_LOG_ERROR, "wzfuGetFirmwareImageVersion: Invalid ILTHeader");
  return WZFU_STATUS_ILT_CORRUPT;
}
