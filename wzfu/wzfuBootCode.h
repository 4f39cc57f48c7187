// Boot-code region checks of a combined image and the flash layout table
// locator (FLTDS) that may follow a boot-code chain.
#pragma once

#include "wzfuIlt.h"
#include "wzfuImageVersions.h"
#include "wzfuOptionRom.h"

#pragma pack(push, 1)
struct FLTDS_t {
  char signature[4];  // "WFLT"
  uint16_t offsetLow;
  uint16_t offsetHigh;
  uint16_t words[4];  // one of them a checksum word
};
#pragma pack(pop)
static_assert(sizeof(FLTDS_t) == 16);
static_assert(offsetof(FLTDS_t, offsetLow) == 4);
static_assert(offsetof(FLTDS_t, offsetHigh) == 6);

enum : uint16_t { kBootTypeNic = 0, kBootTypeFcoe = 1, kBootTypeIscsi = 2, kBootTypeFc = 4 };

// 1 valid, 0 invalid; `locator` must hold the 16 bytes of the record.
int ValidateFLTLocator(ImageSpan locator, WzfuCopy copy = WzfuCopy::Library);
// The locator behind the chain's last image is valid, or the chain has no
// locator position.
bool wzfuChainLocatorOk(ImageSpan chain, WzfuCopy copy = WzfuCopy::Library);
// 0 done; 2 unknown code type; 3 unreadable headers; 4 invalid boot type.
uint32_t wzfuGetImageBootVersions(ImageSpan chain, wzfuImageVersions* versions, uint16_t bootType);

// The boot-code region checks; true when the region's chain is valid.
enum class BootCodeCheck : uint8_t {
  R4VNic,
  R4VFcoe,
  R4VIscsi,
  Nic,         // library and update path
  Fcoe,        // "ValidateBootCode": library and update path
  NicNoFlt,
  FcoeNoFlt,   // "ValidateFCoEBootCode"
  IscsiNoFlt,  // "ValidateiSCSIBootCode"
  FcNoFlt,     // "ValidateFCBootCode"
};
bool wzfuValidateBootCodeRegion(BootCodeCheck check, ImageSpan image, const ILT_Region_t* region,
                                uint16_t expectedDeviceId, wzfuImageVersions* versions);
// The update path's two checks (NIC and FCoE boot code of the Dravent family).
bool ValidateBootCodeRomUpdate(bool nic, ImageSpan image, const ILT_Region_t* region, uint16_t expectedDeviceId,
                               romUpdateImageVersions* versions);
