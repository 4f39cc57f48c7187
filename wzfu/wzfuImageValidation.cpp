// Per-family region checks and the walks over an image's regions.
#include "wzfuImageValidation.h"

#include "wzfuBootCode.h"
#include "wzfuCardType.h"
#include "wzfuFirmware.h"

namespace {

using namespace wzfuimg;

// What a region check runs for one region type.
enum class Check : uint8_t {
  None,     // traces only
  Silent,   // no trace
  Boot,     // boot-code check
  MpiCfg,
  Mpi,
  Edc,
  FcFw,
  R4VFw,
  Crbinit,
  Bootloader,
  Lumtune,
};

struct Row {
  uint16_t type;
  const char* name;  // with the dots of the validating trace
  const char* okName;
  Check check;
  int8_t failure;
  BootCodeCheck boot = BootCodeCheck::Nic;
  uint16_t function = 0;
  uint32_t attributes = 0;
};

struct Family {
  const char* prefix;
  const Row* rows;
  size_t count;
  bool refuseUnknown;  // Dravent: unknown types fail
};

using BC = BootCodeCheck;
using namespace wzfuids;

constexpr Row kBrisa[] = {
    {0x2E, "OPT_ROM_REGION_BRISA_BOOT_CODE_NIC", "OPT_ROM_REGION_BRISA_BOOT_CODE_NIC", Check::Boot, kRegionNicBoot,
     BC::NicNoFlt, kBrisaNic},
    {0x4F, "OPT_ROM_REGION_BRISA_BOOT_CODE_ISCSI", "OPT_ROM_REGION_BRISA_BOOT_CODE_ISCSI", Check::Boot,
     kRegionStorageBoot, BC::IscsiNoFlt, kBrisaIscsi},
    {0x70, "OPT_ROM_REGION_BRISA_CRBINIT...", "OPT_ROM_REGION_BRISA_CRBINIT", Check::Crbinit, kRegionCrbinit},
    {0x71, "OPT_ROM_REGION_BRISA_BOARD_CONFIG...", "OPT_ROM_REGION_BRISA_BOARD_CONFIG", Check::None, 0},
    {0x72, "OPT_ROM_REGION_BRISA_BOOTLOADER...", "OPT_ROM_REGION_BRISA_BOOTLOADER", Check::Bootloader,
     kRegionBootloader},
    {0x73, "OPT_ROM_REGION_BRISA_LUMTUNE...", "OPT_ROM_REGION_BRISA_LUMTUNE", Check::Lumtune, kRegionLumtune},
    {0x97, "OPT_ROM_REGION_BRISA_FW_IMAGE", "OPT_ROM_REGION_BRISA_FW_IMAGE", Check::R4VFw, kRegionFirmware},
    {0xA2, "OPT_ROM_REGION_BRISA_BOOT_CODE_FCOE", "OPT_ROM_REGION_BRISA_BOOT_CODE_FCOE", Check::Boot,
     kRegionStorageBoot, BC::FcoeNoFlt, kBrisaFcoe},
    {0x81, "", "", Check::Silent, 0},
    {0xA3, "", "", Check::Silent, 0},
    {0xB1, "", "", Check::Silent, 0},
};

constexpr Row kCorla[] = {
    {0x01, "OPT_ROM_REGION_CORLA_FW_IMAGE_FC...", "OPT_ROM_REGION_CORLA_FW_IMAGE_FC", Check::FcFw, kRegionFirmware,
     BC::Nic, 0, kFcAttrCorlaFc},
    {0x07, "OPT_ROM_REGION_CORLA_BOOT_CODE_FC", "OPT_ROM_REGION_CORLA_BOOT_CODE_FC", Check::Boot, kRegionStorageBoot,
     BC::FcNoFlt, kCorlaFc},
    {0x2E, "OPT_ROM_REGION_CORLA_BOOT_CODE_NIC", "OPT_ROM_REGION_CORLA_BOOT_CODE_NIC", Check::Boot, kRegionNicBoot,
     BC::NicNoFlt, kCorlaNic},
    {0x4F, "OPT_ROM_REGION_CORLA_BOOT_CODE_ISCSI", "OPT_ROM_REGION_CORLA_BOOT_CODE_ISCSI", Check::Boot,
     kRegionStorageBoot, BC::IscsiNoFlt, kCorlaIscsi},
    {0x70, "OPT_ROM_REGION_CORLA_CRBINIT...", "OPT_ROM_REGION_CORLA_CRBINIT", Check::Crbinit, kRegionCrbinit},
    {0x72, "OPT_ROM_REGION_CORLA_BOOTLOADER", "OPT_ROM_REGION_CORLA_BOOTLOADER", Check::Bootloader,
     kRegionBootloader},
    {0x73, "OPT_ROM_REGION_CORLA_LUMTUNE...", "OPT_ROM_REGION_CORLA_LUMTUNE", Check::Lumtune, kRegionLumtune},
    {0x97, "OPT_ROM_REGION_CORLA_FW_IMAGE...", "OPT_ROM_REGION_CORLA_FW_IMAGE", Check::R4VFw, kRegionFirmware},
    {0xA2, "OPT_ROM_REGION_CORLA_BOOT_CODE_FCOE", "OPT_ROM_REGION_CORLA_BOOT_CODE_FCOE", Check::Boot,
     kRegionStorageBoot, BC::FcoeNoFlt, kCorlaFcoe},
    {0xA4, "OPT_ROM_REGION_CORLA_FW_IMAGE_FCOE...", "OPT_ROM_REGION_CORLA_FW_IMAGE_FCOE", Check::FcFw,
     kRegionFirmware, BC::Nic, 0, kFcAttrCorlaFcoe},
    {0x14, "", "", Check::Silent, 0},
    {0x16, "", "", Check::Silent, 0},
    {0x81, "", "", Check::Silent, 0},
};

constexpr Row kR4V[] = {
    {0x07, "R4V_BOOT_CODE_FCOE", "R4V_BOOT_CODE_FCOE", Check::Boot, kRegionStorageBoot, BC::R4VFcoe, kR4VFcoe},
    {0x2E, "R4V_BOOT_CODE_NIC", "R4V_BOOT_CODE_NIC", Check::Boot, kRegionNicBoot, BC::R4VNic, kR4VNic},
    {0x4F, "R4V_BOOT_CODE_ISCSI", "R4V_BOOT_CODE_ISCSI", Check::Boot, kRegionStorageBoot, BC::R4VIscsi, kR4VIscsi},
    {0x70, "REGION_R4V_CRBINIT...", "REGION_R4V_CRBINIT", Check::Crbinit, kRegionCrbinit},
    {0x71, "R4V_BOARD_CONFIG...", "R4V_BOARD_CONFIG", Check::None, 0},
    {0x72, "R4V_BOOTLOADER...", "R4V_BOOTLOADER", Check::Bootloader, kRegionBootloader},
    {0x73, "R4V_LUMTUNE...", "R4V_LUMTUNE", Check::Lumtune, kRegionLumtune},
    {0x74, "R4V_FW_IMAGE", "R4V_FW_IMAGE", Check::R4VFw, kRegionFirmware},
    {0x97, "R4V B1 FW image...", "R4V_C0_FW_IMAGE", Check::R4VFw, kRegionFirmware},
    {0x81, "", "", Check::Silent, 0},
};

constexpr Row kDravent[] = {
    {0x01, "UNCPMPRESSED_FW_FCOE", "UNCPMPRESSED_FW_FCOE", Check::FcFw, kRegionFcRisc, BC::Nic, 0, kFcAttrDravent},
    {0x07, "BOOT_CODE_FCOE", "BOOT_CODE_FCOE", Check::Boot, kRegionStorageBoot, BC::Fcoe, kDraventFcoe},
    {0x2E, "NIC_BOOT_CODE_FCOE", "NIC_BOOT_CODE_FCOE", Check::Boot, kRegionNicBoot, BC::Nic, kDraventNic},
    {0x40, "MPI_RISC_FW_FCOE", "MPI_RISC_FW_FCOE", Check::Mpi, kRegionMpi},
    {0x41, "MPI_CONFIG_PARAMS", "MPI_CONFIG_PARAMS", Check::MpiCfg, kRegionMpi},
    {0x45, "EDC_PHY_FW_FCOE", "EDC_PHY_FW_FCOE", Check::Edc, kRegionEdc},
};

constexpr Family kBrisaFamily{"wzfuValidateBrisaImages: ", kBrisa, std::size(kBrisa), false};
constexpr Family kCorlaFamily{"wzfuValidateCorlaImages: ", kCorla, std::size(kCorla), false};
constexpr Family kR4VFamily{"ValidateR4VImages: ", kR4V, std::size(kR4V), false};
constexpr Family kDraventFamily{"ValidateImages: ", kDravent, std::size(kDravent), true};

// Either caller's version record.
struct Versions {
  wzfuImageVersions* library = nullptr;
  romUpdateImageVersions* romUpdate = nullptr;
  wzfuFwVersionSlots slots() const { return library ? wzfuSlotsOf(library) : wzfuSlotsOf(romUpdate); }
};

bool runCheck(const Row& row, const ILT_Region_t* region, ImageSpan image, const Versions& v, WzfuCopy copy) {
  switch (row.check) {
    case Check::None:
    case Check::Silent: return true;
    case Check::Boot:
      if (copy == WzfuCopy::RomUpdate)
        return ValidateBootCodeRomUpdate(row.boot == BC::Nic, image, region, row.function, v.romUpdate);
      return wzfuValidateBootCodeRegion(row.boot, image, region, row.function, v.library);
    case Check::MpiCfg: return ValidateMpiConfigParamImage(image, region, v.slots(), copy) != 0;
    case Check::Mpi: return ValidateMpiFirmwareImage(image, region, v.slots(), copy) != 0;
    case Check::Edc: return ValidateEdcFirmwareImage(image, region, v.slots(), copy) != 0;
    case Check::FcFw: return ValidateFCFirmwareImage(image, region, v.slots(), copy, row.attributes) != 0;
    case Check::R4VFw: return ValidateR4VFirmwareImage(image, region, v.library) != 0;
    case Check::Crbinit: return ValidateCRBinitImage(image, region, v.library) != 0;
    case Check::Bootloader: return ValidateBootloaderImage(image, region, v.library) != 0;
    case Check::Lumtune: return ValidateLumtuneImage(image, region, v.library) != 0;
  }
  return false;
}

int8_t checkRegion(const Family& family, const ILT_Region_t* region, ImageSpan image, const Versions& v,
                   WzfuCopy copy) {
  if (!region) return kRegionUnknownType;
  for (size_t i = 0; i < family.count; ++i) {
    const Row& row = family.rows[i];
    if (row.type != region->regionType) continue;
    if (row.check == Check::Silent) return 0;
    wzfuImageLog(copy, kTrace, "%svalidating %s", family.prefix, row.name);
    if (!runCheck(row, region, image, v, copy)) return row.failure;
    wzfuImageLog(copy, kTrace, "%s%s OK", family.prefix, row.okName);
    return 0;
  }
  if (family.refuseUnknown) {
    wzfuImageLog(copy, kTrace, "%sUnrecognized Image Type...", family.prefix);
    return kRegionUnknownType;
  }
  wzfuImageLog(copy, kWarning, "%sUnrecognized Image Region Type... 0x%x", family.prefix, region->regionType);
  return 0;
}

const Family* familyOf(uint32_t deviceID) {
  if (isDravent(deviceID)) return &kDraventFamily;
  if (isR4V(deviceID)) return &kR4VFamily;
  if (isCorla(deviceID)) return &kCorlaFamily;
  if (isBrisa(deviceID)) return &kBrisaFamily;
  return nullptr;
}

void storeMultiBoot(ImageSpan image, wzfuFwVersion_t* slot) {
  if (const ILT_Header_t* h = ILT_GetHeader(image))
    wzfuSetVersion(slot, h->imageVerMajor, h->imageVerMinor, h->imageVerSubMinor);
}

}  // namespace

int8_t wzfuValidateBrisaImages(const ILT_Region_t* region, ImageSpan image, wzfuImageVersions* versions) {
  return checkRegion(kBrisaFamily, region, image, {versions, nullptr}, WzfuCopy::Library);
}
int8_t wzfuValidateCorlaImages(const ILT_Region_t* region, ImageSpan image, wzfuImageVersions* versions) {
  return checkRegion(kCorlaFamily, region, image, {versions, nullptr}, WzfuCopy::Library);
}
int8_t ValidateR4VImages(const ILT_Region_t* region, ImageSpan image, wzfuImageVersions* versions) {
  return checkRegion(kR4VFamily, region, image, {versions, nullptr}, WzfuCopy::Library);
}
int8_t ValidateImages(const ILT_Region_t* region, ImageSpan image, wzfuImageVersions* versions) {
  return checkRegion(kDraventFamily, region, image, {versions, nullptr}, WzfuCopy::Library);
}
int8_t ValidateImages(const ILT_Region_t* region, ImageSpan image, romUpdateImageVersions* versions) {
  return checkRegion(kDraventFamily, region, image, {nullptr, versions}, WzfuCopy::RomUpdate);
}

int8_t ValidateImageComponents(uint32_t deviceID, uint16_t chipRevision, ImageSpan image, uint16_t expectedCount,
                               int16_t cardType, wzfuImageVersions* versions) {
  const ILT_Header_t* h = ILT_GetHeader(image);
  storeMultiBoot(image, versions ? &versions->multiBoot : nullptr);
  wzfuLog(kTrace, "ValidateImageComponents: for cardtype %d, mbi version=%2.2x.%2.2x.%2.2x", cardType,
          h ? h->imageVerMajor : 0, h ? h->imageVerMinor : 0, h ? h->imageVerSubMinor : 0);
  const Family* family = familyOf(deviceID);
  const uint16_t regions = ILT_GetRegionCount(image);
  int8_t validated = 0;
  for (uint16_t i = 0; i + 2 <= regions; ++i) {
    const ILT_Region_t* r = wzfuILT_Region_GetRegionByIndex(image, i);
    // A region record past the end of the buffer fails the walk.
    int8_t code = r ? 0 : kRegionUnknownType;
    if (r) {
      if (r->chipRevision != 0 && r->chipRevision != chipRevision) continue;
      if (!CardTypeCompare(r->cardTypeMask, uint16_t(cardType))) continue;
      code = family ? checkRegion(*family, r, image, {versions, nullptr}, WzfuCopy::Library) : 2;
    }
    if (code != 0) {
      // The signed code widens as a vararg would: -6 reads 4294967290.
      wzfuLog(kTrace, "ValidateImageComponents: Validated failed with error %u", unsigned(int(code)));
      return -1;
    }
    validated = int8_t(validated + 1);
  }
  wzfuLog(kTrace, "ValidateImageComponents: Validated %d images for cardtype %d", validated, cardType);
  return validated;
}

int8_t ValidateImageComponents(ImageSpan image, uint16_t expectedCount, uint16_t cardType,
                               romUpdateImageVersions* versions) {
  const WzfuCopy copy = WzfuCopy::RomUpdate;
  storeMultiBoot(image, versions ? &versions->multiBoot : nullptr);
  wzfuImageLog(copy, kTrace, "ValidateImageComponents: for cardtype %d", cardType);
  const uint16_t regions = ILT_GetRegionCount(image);
  int8_t validated = 0;
  for (uint16_t i = 0; i + 2 <= regions; ++i) {
    const ILT_Region_t* r = wzfuILT_Region_GetRegionByIndex(image, i, copy);
    int8_t code = r ? 0 : kRegionUnknownType;
    if (r) {
      if (!CardTypeCompare(r->cardTypeMask, cardType, copy)) continue;
      code = checkRegion(kDraventFamily, r, image, {nullptr, versions}, copy);
    }
    if (code != 0) {
      wzfuImageLog(copy, kTrace, "ValidateImageComponents: Validated failed!");
      return code;
    }
    validated = int8_t(validated + 1);
  }
  wzfuImageLog(copy, kTrace, "ValidateImageComponents: Validated %d images for cardtype %d", validated, cardType);
  return validated;
}

WZFU_STATUS wzfuGetImageFWVersions(ImageSpan image, wzfuImageVersions* versions) {
  // The family of the file: the first whose device ID its default list holds.
  const uint32_t probes[] = {wzhw::kR4VIds[0], wzhw::kCorlaIds[0], wzhw::kBrisaIds[0]};
  uint32_t deviceID = wzhw::kDraventAdapterId;
  for (uint32_t probe : probes) {
    if (SearchSignatureInDefaultCardList(image, probe, 0xFFFF, 0xFFFF)) {
      deviceID = probe;
      break;
    }
  }
  const Family* family = familyOf(deviceID);
  storeMultiBoot(image, versions ? &versions->multiBoot : nullptr);
  WZFU_STATUS status = WZFU_STATUS_SUCCESS;
  const uint16_t regions = ILT_GetRegionCount(image);
  for (uint16_t i = 0; i + 2 <= regions; ++i) {
    const ILT_Region_t* r = wzfuILT_Region_GetRegionByIndex(image, i);
    if (!r) {  // the remaining records lie outside the buffer
      status = WZFU_STATUS_CARD_TYPE_LIST_MISSING;
      break;
    }
    if (family != &kDraventFamily) {
      if (checkRegion(*family, r, image, {versions, nullptr}, WzfuCopy::Library) != 0)
        status = WZFU_STATUS_CARD_TYPE_LIST_MISSING;
    } else if (r->regionType == 0x40) {
      if (versions) wzfuSetVersion(&versions->mpiFw, r->regionVerMajor, r->regionVerMinor, r->regionVerSubMinor);
      wzfuLog(kTrace, "wzfuGetImageFWVersions() NewMpiFwVersion=[%u.%u.%u]", r->regionVerMajor, r->regionVerMinor,
              r->regionVerSubMinor);
    } else {
      wzfuLog(kTrace, "wzfuGetImageFWVersions: Unknown DeviceID %x", deviceID);
      status = WZFU_STATUS_UNSUPPORTED_DEVICE;
    }
  }
  wzfuLog(kTrace, "wzfuGetImageFWVersions: complete with status=%u", status);
  return status;
}
