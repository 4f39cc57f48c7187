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
void bootText(BootText kind, const wzfuBootVersion_t& v, char* out) {
  if (v.major || v.minor) wzfuBootVersionText(kind, v.major, v.minor, out);
}

}  // namespace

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
  bootText(BootText::Nic, v.nicBios, out->NicBiosBoot);
  bootText(BootText::Nic, v.nicFcode, out->NicFCodeBoot);
  bootText(BootText::Nic, v.nicEfi, out->NicEFIBoot);
  bootText(BootText::Plain, v.fcBios, out->FCBiosBoot);
  bootText(BootText::Plain, v.fcFcode, out->FCFCodeBoot);
  bootText(BootText::Plain, v.fcEfi, out->FCEFIBoot);
  bootText(BootText::Plain, v.fcoeBios, out->FCoEBiosBoot);
  bootText(BootText::Plain, v.fcoeFcode, out->FCoEFCodeBoot);
  bootText(BootText::Plain, v.fcoeEfi, out->FCoEEFIBoot);
  bootText(BootText::Plain, v.iscsiBios, out->iSCSIBiosBoot);
  bootText(BootText::Plain, v.iscsiFcode, out->iSCSIFCodeBoot);
  bootText(BootText::IscsiEfi, v.iscsiEfi, out->iSCSIEFIBoot);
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
