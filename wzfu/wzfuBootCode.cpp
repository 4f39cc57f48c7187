// Boot-code checks of a combined image and the flash layout table locator.
#include "wzfuBootCode.h"

#include <cctype>
#include <cstdarg>
#include <cstdio>

namespace {

using namespace wzfuimg;



}  // namespace

int ValidateFLTLocator(ImageSpan locator, WzfuCopy copy) {
  const bool lib = copy == WzfuCopy::Library;
  wzfuImageLog(copy, kTrace, "ValidateFLTLocator: Enter..");
  if (locator.size() < sizeof(FLTDS_t)) {
    wzfuImageLog(copy, kTrace, "ValidateFLTLocator: Signature Match Failed!");
    return 0;
  }
  const uint8_t* p = locator.data();
  bool signature;
  if (lib) {
    char text[5] = {char(p[0]), char(p[1]), char(p[2]), char(p[3]), 0};
    wzfuImageLog(copy, kTrace, "ValidateFLTLocator: fltds->signature=%s", text);
    signature = std::memcmp(p, "WFLT", 4) == 0;
  } else {
    wzfuImageLog(copy, kTrace, "ValidateFLTLocator: fltds->signature=%x", unsigned(reinterpret_cast<uintptr_t>(p)));
    // A text compare without regard to case: byte 4 must end the text.
    signature = p[4] == 0;
    for (int i = 0; i < 4 && signature; ++i) signature = std::toupper(p[i]) == "WFLT"[i];
  }
  if (!signature) {
    wzfuImageLog(copy, kTrace, "ValidateFLTLocator: Signature Match Failed!");
    return 0;
  }
  if (HLPR_Sum16(p, 8, copy) != 0) {
    wzfuImageLog(copy, kTrace, "ValidateFLTLocator: Checksum Failed!");
    return 0;
  }
  if (!lib && HLPR_MakeU32(rd16(p + 4), rd16(p + 6)) == 0x360000) {
    wzfuImageLog(copy, kTrace, "ValidateFLTLocator: Invalid FLT offset!");
    return 0;
  }
  wzfuImageLog(copy, kTrace, "ValidateFLTLocator: FLTDS OK!");
  return 1;
}

namespace {

struct BootSlotTexts {
  const char* versionText;  // followed by "%02d.%02d"; null: no trace
  const char* label;
};
// [code type 0..3][boot-type group NIC, FCoE, iSCSI, FC]
constexpr BootSlotTexts kBootTexts[4][4] = {
    {{"NIC PXE Boot Version : ", "NIC PXE Boot"},
     {"FCoE Bios Version : ", "FCoE Bios Boot"},
     {"ISCSI Bios Version : ", "ISCSI Bios Boot"},
     {"FC Bios Version : ", "FC Bios Boot"}},
    {{"NIC Fcode Version : ", "NIC FCode Boot"},
     {"FCoE Fcode Version : ", "FCoE Fcode Boot"},
     {"iSCSI Fcode Version : ", "iSCSI Fcode Boot"},
     {"FC FCode Version : ", "FC FCode Boot"}},
    {{"PxeBoot Version : ", "NIC PXE Boot"},
     {"FCoE Bios Version : ", "FCoE Bios Boot"},
     {nullptr, nullptr},
     {"FC Bios Version : ", "FC Bios Boot"}},
    {{"NIC EFI Version : ", "NIC EFI Boot"},
     {"FCoE EFI Version : ", "FCoE EFI Boot"},
     {"iSCSI EFI Version : ", "iSCSI EFI Boot"},
     {nullptr, nullptr}},
};

wzfuBootVersion_t* bootSlot(wzfuImageVersions* v, int group, uint8_t codeType) {
  if (!v) return nullptr;
  // BIOS, FCode, EFI of each group, in the record's order.
  wzfuBootVersion_t* groups[4][3] = {{&v->nicBios, &v->nicFcode, &v->nicEfi},
                                     {&v->fcoeBios, &v->fcoeFcode, &v->fcoeEfi},
                                     {&v->iscsiBios, &v->iscsiFcode, &v->iscsiEfi},
                                     {&v->fcBios, &v->fcFcode, &v->fcEfi}};
  const int kind = codeType == 1 ? 1 : codeType == 3 ? 2 : 0;
  return groups[group][kind];
}

}  // namespace

uint32_t wzfuGetImageBootVersions(ImageSpan chain, wzfuImageVersions* versions, uint16_t bootType) {
  const WzfuCopy copy = WzfuCopy::Library;
  const char* p = "wzfuGetImageBootVersions: ";
  wzfuImageLog(copy, kTrace, "%sEnter", p);
  uint32_t status = 0;
  size_t offset = 0;
  for (uint32_t index = 0;; ++index) {
    RomImage image;
    if (!GetHeaderAndData(chain, offset, image)) {
      // An image refused only for its code type is an unknown image.
      const bool onlyCodeType = image.hasPcir && (image.data.deviceId < 1 || image.data.deviceId > 3) &&
                                image.data.codeType > kCodeTypeEfi;
      if (onlyCodeType) {
        wzfuImageLog(copy, kTrace, "%sUnknown Image", p);
        status = 2;
      } else {
        wzfuImageLog(copy, kTrace, "%sGetHeaderAndData failed!", p);
        status = 3;
      }
      break;
    }
    const uint8_t codeType = image.data.codeType;
    if (bootType == 3 || bootType > 4) {
      wzfuImageLog(copy, kTrace, "%sInvalid BOOTCODE Type %u", p, unsigned(bootType));
      status = 4;
      break;
    }
    const int group = bootType == 4 ? 3 : bootType;
    const uint8_t major = image.data.revisionMajor, minor = image.data.revisionMinor;
    if (wzfuBootVersion_t* slot = bootSlot(versions, group, codeType)) {
      slot->major = major;
      slot->minor = minor;
    }
    const BootSlotTexts& texts = kBootTexts[codeType][group];
    if (texts.versionText) {
      wzfuImageLog(copy, kTrace, "%s%s%02d.%02d", p, texts.versionText, major, minor);
      wzfuImageLog(copy, kTrace, "%s%s", p, texts.label);
    }
    PrintImageHeader(copy, image, index);
    if (image.isLast()) {
      wzfuImageLog(copy, kTrace, "%sIsThisLastImage TRUE. LAST IMAGE.", p);
      break;
    }
    // A valid image that is not the last has a length inside the chain.
    offset += image.lengthBytes();
  }
  wzfuImageLog(copy, kTrace, "%swzfuGetImageBootVersions OK.", p);
  return status;
}

namespace {

struct BootCheckRow {
  const char* name;
  int (*validate)(ImageSpan, uint16_t);
  const char* validatorFailure;
  uint16_t bootType;
  bool locator;
  const char* versionsFailure;
};

int nicHeaders(ImageSpan c, uint16_t id) { return ValidateNICPciHeaders(c, 0, id); }
int fcoeHeaders(ImageSpan c, uint16_t id) { return ValidateFCoEPciHeaders(c, 0, id); }
int iscsiHeaders(ImageSpan c, uint16_t id) { return ValidateiSCSIPciHeaders(c, 0, id); }

const BootCheckRow& rowOf(BootCodeCheck check) {
  static const BootCheckRow rows[] = {
      {"ValidateR4VNICBootCode", nicHeaders, "ValidateNICPciHeaders", kBootTypeNic, true, "wzfuGetImageBootVersions"},
      {"ValidateR4VFCoEBootCode", fcoeHeaders, "ValidateFCoEPciHeaders", kBootTypeFcoe, true,
       "wzfuGetImageBootVersions"},
      {"ValidateR4ViSCSIBootCode", iscsiHeaders, "ValidateAllPciHeaders", kBootTypeIscsi, true,
       "wzfuGetImageBootVersions"},
      {"ValidateNICBootCode", nicHeaders, "ValidateNICPciHeaders", kBootTypeNic, true, "GetImageBootVersions"},
      {"ValidateBootCode", fcoeHeaders, "ValidateAllPciHeaders", kBootTypeFcoe, true, "GetImageBootVersions"},
      {"ValidateNICBootCodeNoFlt", nicHeaders, "ValidateNICPciHeaders", kBootTypeNic, false, "GetImageBootVersions"},
      {"ValidateFCoEBootCode", fcoeHeaders, "ValidateFCoEPciHeaders", kBootTypeFcoe, false, "GetImageBootVersions"},
      {"ValidateiSCSIBootCode", iscsiHeaders, "ValidateiSCSIPciHeaders", kBootTypeIscsi, false,
       "GetImageBootVersions"},
      {"ValidateFCBootCode", nicHeaders, "ValidateNICPciHeaders", kBootTypeFc, false, "GetImageBootVersions"},
  };
  return rows[static_cast<int>(check)];
}

// A region's chain and its locator lie inside the region.
std::optional<ImageSpan> chainOf(ImageSpan image, const ILT_Region_t* region) {
  if (!region) return std::nullopt;
  return ILT_RegionData(image, *region);
}

}  // namespace

bool wzfuChainLocatorOk(ImageSpan chain, WzfuCopy copy) {
  const std::optional<size_t> end = FindChainEnd(chain, 0, copy);
  if (!end) return true;  // no locator position: nothing to check
  // A locator that does not fit the region is no valid locator.
  return *end <= chain.size() && ValidateFLTLocator(chain.subspan(*end), copy);
}

bool wzfuValidateBootCodeRegion(BootCodeCheck check, ImageSpan image, const ILT_Region_t* region,
                                uint16_t expectedDeviceId, wzfuImageVersions* versions) {
  const WzfuCopy copy = WzfuCopy::Library;
  const BootCheckRow& row = rowOf(check);
  const auto chain = chainOf(image, region);
  if (!chain || !row.validate(*chain, expectedDeviceId)) {
    wzfuImageLog(copy, kTrace, "%s: %s Failed!", row.name, row.validatorFailure);
    return false;
  }
  if (wzfuGetImageBootVersions(*chain, versions, row.bootType) != 0) {
    wzfuImageLog(copy, kTrace, "%s: %s Failed!", row.name, row.versionsFailure);
    return false;
  }
  if (row.locator && !wzfuChainLocatorOk(*chain, copy)) {
    wzfuImageLog(copy, kTrace, "%s: Unable to validate FLTDS.", row.name);
    return false;
  }
  return true;
}

bool ValidateBootCodeRomUpdate(bool nic, ImageSpan image, const ILT_Region_t* region, uint16_t expectedDeviceId,
                               romUpdateImageVersions* versions) {
  const WzfuCopy copy = WzfuCopy::RomUpdate;
  const char* name = nic ? "ValidateNICBootCode" : "ValidateBootCode";
  const auto chain = chainOf(image, region);
  const bool headers = chain && (nic ? ValidateNICPciHeaders(*chain, 0, expectedDeviceId, copy)
                                     : ValidateFCoEPciHeaders(*chain, 0, expectedDeviceId, copy));
  if (!headers) {
    wzfuImageLog(copy, kTrace, "%s: %s Failed!", name, nic ? "ValidateNICPciHeaders" : "ValidateAllPciHeaders");
    return false;
  }
  // The six boot-code slots lead the update path's record.
  romUpdateImageVersions scratch{};
  auto* record = versions ? versions : &scratch;
  const std::span<uint8_t> slots(reinterpret_cast<uint8_t*>(record), kRomBootSlotsSize);
  static_assert(offsetof(romUpdateImageVersions, fcRiscFw) == kRomBootSlotsSize);
  if (GetImageVersions(*chain, 0, slots, expectedDeviceId) != 0) {
    wzfuImageLog(copy, kTrace, "%s: GetImageVersions Failed!", name);
    return false;
  }
  if (!wzfuChainLocatorOk(*chain, copy)) {
    wzfuImageLog(copy, kTrace, "%s: Unable to validate FLTDS.", name);
    return false;
  }
  return true;
}
