#include "wzfuOptionRom.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "wzfuBootPatch.h"
#include "wzhw.h"

namespace {

constexpr size_t kNone = static_cast<size_t>(-1);

const char* codeTypeLabel(uint8_t type) {
  switch (type) {
    case 0: return "(Intel X86 PC compatible)";
    case 1: return "(PCI Open firmware)";
    case 2: return "(PZ PA RISC)";
    case 3: return "(EFI driver)";
    default: return "";
  }
}

const char* deviceIdLabel(uint16_t id) {
  switch (id) {
    case 1: return "(VPD data)";
    case 2: return "(6920 firmware)";
    case 3: return "(6930 firmware)";
    default: return "";
  }
}

bool isUpdatePath(WzfuCopy copy) { return copy == WzfuCopy::RomUpdate; }

// Walks the chain from `chain`, handing each valid image to `visit`, which
// answers whether the walk goes on. Answers the image that ended the walk
// (kNone for an invalid image, the offset of the image `visit` stopped at or
// the last image otherwise) and whether that was the last image.
struct WalkResult {
  bool reachedLast = false;
  bool invalid = false;
};
template <class Visit>
WalkResult walkChain(std::span<const uint8_t> buf, size_t chain, WzfuCopy copy, Visit&& visit) {
  WalkResult result;
  size_t pos = chain;
  for (;;) {
    RomImage image;
    if (!IsChainImage(buf, pos, copy, image)) {
      result.invalid = true;
      return result;
    }
    if (!visit(image)) return result;
    if (image.isLast()) {
      result.reachedLast = true;
      return result;
    }
    // A valid image that is not the last has a nonzero length inside the buffer.
    pos += image.lengthBytes();
  }
}

}  // namespace

bool GetHeaderAndData(std::span<const uint8_t> buf, size_t offset, RomImage& image) {
  image = RomImage{};
  image.start = offset;
  if (!inBuffer(buf, offset, sizeof(PciRomHeader))) return false;
  std::memcpy(&image.header, buf.data() + offset, sizeof(PciRomHeader));
  image.hasRomSignature = image.header.signature[0] == 0x55 && image.header.signature[1] == 0xAA;
  if (!image.hasRomSignature) return false;
  image.pcir = offset + image.header.pcirOffset;
  if (!inBuffer(buf, image.pcir, sizeof(PciDataStructure))) return false;
  std::memcpy(&image.data, buf.data() + image.pcir, sizeof(PciDataStructure));
  image.hasPcir = std::memcmp(image.data.signature, "PCIR", 4) == 0;
  if (!image.hasPcir) return false;
  if (image.data.deviceId >= 1 && image.data.deviceId <= 3) return false;
  if (image.data.codeType > kCodeTypeEfi) return false;
  if (!inBuffer(buf, offset, image.lengthBytes())) return false;
  if (image.lengthBytes() == 0 && !image.isLast()) return false;  // the walk would not advance
  return true;
}

bool IsChainImage(std::span<const uint8_t> buf, size_t offset, WzfuCopy copy, RomImage& image) {
  if (!GetHeaderAndData(buf, offset, image)) return false;
  return !(isUpdatePath(copy) && image.data.codeType == kCodeTypePxe);
}

void PrintImageHeader(WzfuCopy copy, const RomImage& image, uint32_t index) {
  const PciDataStructure& d = image.data;
  romLog(copy, RomLevel::CoreTrace, "Image %d  %s", int(index), image.isLast() ? "(Last)" : "(More)");
  romLog(copy, RomLevel::CoreTrace, "Signature %.4s", d.signature);
  romLog(copy, RomLevel::CoreTrace, "Vendor Id %04X", unsigned(d.vendorId));
  romLog(copy, RomLevel::CoreTrace, "Device Id %04X %s", unsigned(d.deviceId), deviceIdLabel(d.deviceId));
  romLog(copy, RomLevel::CoreTrace, "Revision  %02d.%02d", int(d.revisionMajor), int(d.revisionMinor));
  romLog(copy, RomLevel::CoreTrace, "Length    %ld bytes", long(image.lengthBytes()));
  romLog(copy, RomLevel::CoreTrace, "Code Type %02X  %s", unsigned(d.codeType), codeTypeLabel(d.codeType));
}

std::optional<size_t> FindChainEnd(std::span<const uint8_t> buf, size_t chain, WzfuCopy copy) {
  size_t end = kNone;
  WalkResult r = walkChain(buf, chain, copy, [&](const RomImage& image) {
    if (image.isLast()) end = image.start + image.lengthBytes();
    return true;
  });
  if (!r.reachedLast) return std::nullopt;
  return end;
}

uint32_t ValidateImageDeviceId(std::span<const uint8_t> buf, size_t image, uint16_t expected) {
  RomImage img;
  GetHeaderAndData(buf, image, img);
  if (!img.hasRomSignature || !img.hasPcir) return 31;
  return img.data.deviceId == expected ? 0 : 10;
}

uint32_t ValidateNicFCode(std::span<const uint8_t> buf, size_t image, uint16_t expected, WzfuCopy copy) {
  char want[8];
  std::snprintf(want, sizeof want, "%04x", unsigned(expected));
  romLog(copy, RomLevel::Trace, "ValidateNicFCode: HBA KTP[0]=%x KTP[1]=%x KTP[2]=%x KTP[3]=%x", want[0],
         want[1], want[2], want[3]);
  if (!(bytesEqual(buf, image, "\x55\xAA"))) return 0;
  auto dataOffset = readU16(buf, image + 0x18);
  if (!dataOffset || !inBuffer(buf, image + *dataOffset, 8)) return 11;
  size_t mso = size_t(*dataOffset) + 7, lso = size_t(*dataOffset) + 6;
  romLog(copy, RomLevel::Trace, "ValidateNicFCode: data_offset=0x%02x (%d)\n", unsigned(*dataOffset), int(*dataOffset));
  romLog(copy, RomLevel::Trace, "ValidateNicFCode:ktp_mso=0x%x (%d)\n", unsigned(mso), int(mso));
  romLog(copy, RomLevel::Trace, "ValidateNicFCode: ktp_lso=0x%x (%d)\n", unsigned(lso), int(lso));
  char hi[4], lo[4];
  std::snprintf(hi, sizeof hi, "%02x", unsigned(buf[image + mso]));
  std::snprintf(lo, sizeof lo, "%02x", unsigned(buf[image + lso]));
  romLog(copy, RomLevel::Trace, "ValidateNicFCode: KTP=0x%x mString=%s lString=%s", unsigned(expected), hi, lo);
  const char got[4] = {hi[0], hi[1], lo[0], lo[1]};
  romLog(copy, RomLevel::Trace, "ValidateNicFCode: Buffer KTP[0]=%x KTP[1]=%x KTP[2]=%x KTP[3]= %x", got[0], got[1],
         got[2], got[3]);
  for (int i = 0; i < 4; ++i)
    if (std::tolower(static_cast<unsigned char>(got[i])) != std::tolower(static_cast<unsigned char>(want[i])))
      return 11;
  return 0;
}

namespace {

enum class ChainKind { Nic, Iscsi, Fcoe };

int validateNic(std::span<const uint8_t> buf, size_t chain, uint16_t expected, WzfuCopy copy) {
  const bool upd = isUpdatePath(copy);
  char dev[8];
  std::snprintf(dev, sizeof dev, "%04X", unsigned(expected));
  romLog(copy, RomLevel::Trace, "ValidateNICPciHeaders: Entry for %s!", dev);
  WalkResult r = walkChain(buf, chain, copy, [&](const RomImage& image) {
    switch (image.data.codeType) {
      case kCodeTypeX86:
      case kCodeTypePxe: {
        const bool x86 = image.data.codeType == kCodeTypeX86;
        if (x86)
          romLog(copy, RomLevel::Trace, upd ? "ValidateNICPciHeaders: Validate NIC/BIOS Image"
                                            : "ValidateNICPciHeaders: Validate NIC/BIOS Image...");
        else
          romLog(copy, RomLevel::Trace, "ValidateNICPciHeaders: Validating NIC/PXE Image...");
        uint32_t s = ValidateImageDeviceId(buf, image.start, expected);
        if (s == 31) {
          romLog(copy, RomLevel::Trace, "ValidateNICPciHeaders: Invalid BIOS Boot code");
          return false;
        }
        if (s != 0) {
          romLog(copy, RomLevel::Trace, "ValidateNICPciHeaders: Invalid SSID");
          return false;
        }
        romLog(copy, RomLevel::Trace, x86 ? "ValidateNICPciHeaders: NIC/BIOS Image OK"
                                          : "ValidateNICPciHeaders: NIC/PXE Image OK");
        return true;
      }
      case kCodeTypeEfi:
        romLog(copy, RomLevel::Trace, upd ? "ValidateNICPciHeaders: Validate NIC/EFI Image"
                                          : "ValidateNICPciHeaders: Validate NIC/EFI Image...");
        if (ValidateEFIOf(copy, buf, dev, uint32_t(image.start)) != 0) {
          romLog(copy, RomLevel::Trace, "ValidateNICPciHeaders: Invalid SSID");
          return false;
        }
        romLog(copy, RomLevel::Trace, "ValidateNICPciHeaders: NIC/EFI Image OK");
        return true;
      default:  // FCode
        romLog(copy, RomLevel::Trace, upd ? "ValidateNICPciHeaders: Validate NIC/FCODE Image"
                                          : "ValidateNICPciHeaders: Validate NIC/FCODE Image...");
        if (ValidateNicFCode(buf, image.start, expected, copy) != 0) {
          romLog(copy, RomLevel::Trace, "ValidateNICPciHeaders: Invalid SSID");
          return false;
        }
        romLog(copy, RomLevel::Trace, "ValidateNICPciHeaders: NIC/FCODE Image OK");
        return true;
    }
  });
  if (!r.reachedLast) {
    romLog(copy, RomLevel::Trace, "ValidateNICPciHeaders: Last Image not found\n");
    return 0;
  }
  return 1;
}

int validateStorage(ChainKind kind, std::span<const uint8_t> buf, size_t chain, uint16_t expected,
                    WzfuCopy copy) {
  const char* name = kind == ChainKind::Iscsi ? "ValidateiSCSIPciHeaders" : "ValidateFCoEPciHeaders";
  char dev[8];
  std::snprintf(dev, sizeof dev, "%04X", unsigned(expected));
  romLog(copy, RomLevel::Trace, "%s: Entry for %s!", name, dev);
  WalkResult r = walkChain(buf, chain, copy, [&](const RomImage& image) {
    const uint32_t at = uint32_t(image.start);
    switch (image.data.codeType) {
      case kCodeTypeX86:
        romLog(copy, RomLevel::Trace, "%s: Validate BIOS Image Done", name);
        return true;
      case kCodeTypeEfi: {
        romLog(copy, RomLevel::Trace, "%s: Validate EFI Image", name);
        uint32_t s = ValidateEFIOf(copy, buf, dev, at);
        if (s == 11) {
          romLog(copy, RomLevel::Trace, "%s: [ERROR] ERROR_INVALID_SSID", name);
          return false;
        }
        if (s == 0) romLog(copy, RomLevel::Trace, "%s: Validate EFI Image Done", name);
        return true;
      }
      case kCodeTypeFCode: {
        romLog(copy, RomLevel::Trace, "%s: Validate FCODE Image", name);
        uint32_t s = ValidateFCodeOf(copy, buf, dev, 0, at);
        if (s == 11) {
          romLog(copy, RomLevel::Trace, "%s: [ERROR] ERROR_INVALID_SSID", name);
          return false;
        }
        if (s == 0 && kind == ChainKind::Iscsi)
          romLog(copy, RomLevel::Trace, "%s: Validate FCODE Image Done", name);
        return true;
      }
      default:  // PXE: passed over
        return true;
    }
  });
  if (!r.reachedLast) {
    romLog(copy, RomLevel::Trace, "%s: Last Image not found\n", name);
    return 0;
  }
  return 1;
}

// Checksum step that cannot be made: only an x86 image whose length byte is 0
// or reaches past the buffer.
constexpr uint8_t kChecksumFailed = 12;
constexpr uint8_t kInvalidImage = 22;

}  // namespace

int ValidateNICPciHeaders(std::span<const uint8_t> buf, size_t chain, uint16_t expected, WzfuCopy copy) {
  return validateNic(buf, chain, expected, copy);
}
int ValidateiSCSIPciHeaders(std::span<const uint8_t> buf, size_t chain, uint16_t expected) {
  return validateStorage(ChainKind::Iscsi, buf, chain, expected, WzfuCopy::Library);
}
int ValidateFCoEPciHeaders(std::span<const uint8_t> buf, size_t chain, uint16_t expected, WzfuCopy copy) {
  return validateStorage(ChainKind::Fcoe, buf, chain, expected, copy);
}

uint8_t UpdateAllPciHeaders(std::span<uint8_t> buf, size_t chain, uint32_t subsystemVendorId,
                            uint32_t subsystemDeviceId, uint16_t deviceId, const char* model, WzfuCopy copy) {
  const bool upd = isUpdatePath(copy);
  char hw[16], dev[8];
  std::snprintf(hw, sizeof hw, "KTP%04X", unsigned(deviceId));
  std::snprintf(dev, sizeof dev, "%04X", unsigned(deviceId));
  romLog(copy, RomLevel::Trace, "UpdateAllPciHeaders: Entry for %s!", hw);
  uint8_t status = 0;
  WalkResult r = walkChain(buf, chain, copy, [&](const RomImage& image) {
    const uint32_t at = uint32_t(image.start);
    romLog(copy, RomLevel::Trace, "UpdateAllPciHeaders: iOffset=0x%x (%d)", 0u, 0);
    switch (image.data.codeType) {
      case kCodeTypeX86: {
        romLog(copy, RomLevel::Trace, "UpdateAllPciHeaders: Updating BIOS Image");
        uint32_t s = UpdateBiosImage(copy, subsystemDeviceId, subsystemVendorId, buf, model, hw, at);
        if (s != 0) {
          romLog(copy, RomLevel::Trace, "UpdateAllPciHeaders: Unable to update BIOS boot code");
          status = uint8_t(s);
          return false;
        }
        if (ComputeChecksumOf(copy, 1, buf, at) == 0) {
          romLog(copy, RomLevel::Trace, "UpdateAllPciHeaders: Unable to Compute Checksum for BIOS");
          status = kChecksumFailed;
          return false;
        }
        s = Validate(buf, dev, at, copy);
        if (s != 0) {
          romLog(copy, RomLevel::Trace, "UpdateAllPciHeaders: Unable to Validate for BIOS");
          status = uint8_t(s);
          return false;
        }
        romLog(copy, RomLevel::Trace, "UpdateAllPciHeaders: BIOS image header/data updated successfully.");
        break;
      }
      case kCodeTypePxe:
        romLog(copy, RomLevel::Trace, "UpdateAllPciHeaders: Not Updating PXE Image");
        break;
      case kCodeTypeEfi: {
        romLog(copy, RomLevel::Trace, "UpdateAllPciHeaders: Updating EFI Image");
        uint32_t s = UpdateImageEFIOf(copy, buf, hw, at);
        if (s != 0) {
          romLog(copy, RomLevel::Trace, upd ? "UpdateAllPciHeaders: Unable to update EFI boot code"
                                            : "UUpdateAllPciHeaders: Unable to update EFI boot code");
          status = uint8_t(s);
          return false;
        }
        romLog(copy, RomLevel::Trace, "UpdateAllPciHeaders: EFI image header updated successfully.");
        break;
      }
      default: {
        romLog(copy, RomLevel::Trace,
               upd ? "UpdateAllPciHeaders: Updating FCode" : "UpdateAllPciHeaders: Updating FCODE Image");
        uint32_t s = UpdateImageFCodeOf(copy, buf, hw, at);
        if (s != 0) {
          romLog(copy, RomLevel::Trace, "UpdateAllPciHeaders: Unable to update FCode boot code");
          status = uint8_t(s);
          return false;
        }
        romLog(copy, RomLevel::Trace, "UpdateAllPciHeaders: FCode image header updated successfully.");
        break;
      }
    }
    if (image.isLast())
      romLog(copy, RomLevel::Trace,
             upd ? "UpdateAllPciHeaders: Last Image Updated" : "UpdateAllPciHeaders: Last Image Udpated");
    return true;
  });
  if (r.invalid) status = kInvalidImage;
  if (upd)
    romLog(copy, RomLevel::Trace, "UpdateAllPciHeaders: return %d", int(status));
  else
    romLog(copy, RomLevel::Trace, "UpdateAllPciHeaders:.......Exit!");
  return status;
}

uint8_t UpdateiSCSIPciHeaders(std::span<uint8_t> buf, size_t chain, uint32_t subsystemVendorId,
                              uint32_t subsystemDeviceId, uint16_t deviceId, const char* model) {
  const WzfuCopy copy = WzfuCopy::Library;
  char hw[16], dev[8];
  std::snprintf(hw, sizeof hw, "KTP%04X", unsigned(deviceId));
  std::snprintf(dev, sizeof dev, "%04X", unsigned(deviceId));
  romLog(copy, RomLevel::Trace, "UpdateiSCSIPciHeaders: Entry for %s!", hw);
  uint8_t status = kInvalidImage;
  WalkResult r = walkChain(buf, chain, copy, [&](const RomImage& image) {
    const uint32_t at = uint32_t(image.start);
    uint32_t s = 0;
    switch (image.data.codeType) {
      case kCodeTypeX86:
        romLog(copy, RomLevel::Trace, "UpdateiSCSIPciHeaders: Updating BIOS Image");
        s = UpdateiSCSIImage(subsystemDeviceId, subsystemVendorId, buf, model, hw, at);
        if (s != 0) {
          romLog(copy, RomLevel::Trace, "UpdateiSCSIPciHeaders: [ERROR] ERROR_UNKNOWN_HBA");
          status = uint8_t(s);
          return false;
        }
        if (ComputeChecksumOf(copy, 1, buf, at) == 0) {
          romLog(copy, RomLevel::Trace, "UpdateiSCSIPciHeaders: Unable to Compute Checksum for BIOS");
          status = kChecksumFailed;
          return false;
        }
        s = Validate(buf, dev, at, copy);
        if (s != 0) {
          romLog(copy, RomLevel::Trace, "UpdateiSCSIPciHeaders: Unable to Validate for BIOS");
          status = uint8_t(s);
          return false;
        }
        status = 0;
        break;
      case kCodeTypeEfi:
      case kCodeTypeFCode: {
        const bool efi = image.data.codeType == kCodeTypeEfi;
        romLog(copy, RomLevel::Trace, efi ? "UpdateiSCSIPciHeaders: Updating EFI Image"
                                          : "UpdateiSCSIPciHeaders: Updating FCODE Image");
        s = efi ? UpdateImageEFIOf(copy, buf, hw, at) : UpdateImageFCodeOf(copy, buf, hw, at);
        status = uint8_t(s);
        if (s != 0) {
          romLog(copy, RomLevel::Trace, "UpdateiSCSIPciHeaders: [ERROR] ERROR_UNKNOWN_HBA");
          return false;
        }
        romLog(copy, RomLevel::Trace, efi ? "UpdateiSCSIPciHeaders: Updating EFI Image Done"
                                          : "UpdateiSCSIPciHeaders: Updating FCODE Image Done");
        break;
      }
      default:
        break;
    }
    if (image.isLast()) romLog(copy, RomLevel::Trace, "UpdateiSCSIPciHeaders: Last Image Udpated");
    return true;
  });
  if (r.invalid) romLog(copy, RomLevel::Trace, "UpdateiSCSIPciHeaders: Invalid PCI header!");
  romLog(copy, RomLevel::Trace, "UpdateiSCSIPciHeaders: return %d", int(status));
  return status;
}

uint8_t GetImageVersions(std::span<const uint8_t> buf, size_t chain, std::span<uint8_t> versions,
                         uint16_t functionId) {
  const WzfuCopy copy = WzfuCopy::RomUpdate;
  romLog(copy, RomLevel::Trace, "GetImageVersions: GetImageVersions ENTER");
  uint8_t status = 0;
  if (versions.size() < kRomBootSlotsSize) {
    status = 3;
  } else {
    const bool nic = functionId == wzhw::kDraventAdapterId;
    const bool storage = functionId == wzhw::kDraventConvergedId;
    size_t pos = chain;
    for (uint32_t index = 0;; ++index) {
      RomImage image;
      if (!GetHeaderAndData(buf, pos, image)) {
        romLog(copy, RomLevel::Trace, "GetImageVersions: GetHeaderAndData FALSE");
        status = 3;
        break;
      }
      const uint8_t type = image.data.codeType;
      if (type == kCodeTypePxe) {
        romLog(copy, RomLevel::Trace, "GetImageVersions: Unknown Image");
        status = 2;
        break;
      }
      if (!nic && !storage) {
        romLog(copy, RomLevel::Trace, "GetImageVersions: Invalid BOOTCODE Type %04X", unsigned(functionId));
        status = 4;
        break;
      }
      struct Slot {
        size_t offset;
        const char* version;
        const char* core;
      };
      static const Slot kSlots[2][4] = {
          {{0, "GetImageVersions: PxeBoot Version : %02d.%02d", "GetImageVersions: PXE NIC Boot"},
           {4, "GetImageVersions: NIC Fcode Version : %02d.%02d", "GetImageVersions: FCode NIC Boot"},
           {},
           {8, "GetImageVersions: PxeBoot Version : %02d.%02d", "GetImageVersions: EFI NIC Boot"}},
          {{12, "GetImageVersions: Bios Version : %02d.%02d", "GetImageVersions: BIOS FC Boot"},
           {16, "GetImageVersions: FC Fcode Version : %02d.%02d", "GetImageVersions: FCode FC Boot"},
           {},
           {20, "GetImageVersions: EFI Version : %02d.%02d", "GetImageVersions: EFI FC Boot"}},
      };
      const Slot& slot = kSlots[storage ? 1 : 0][type];
      versions[slot.offset + 2] = image.data.revisionMajor;
      versions[slot.offset + 3] = image.data.revisionMinor;
      romLog(copy, RomLevel::Trace, slot.version, int(image.data.revisionMajor), int(image.data.revisionMinor));
      romLog(copy, RomLevel::CoreTrace, "%s", slot.core);
      PrintImageHeader(copy, image, index);
      if (image.isLast()) break;
      pos += image.lengthBytes();
    }
  }
  romLog(copy, RomLevel::Trace, "GetImageVersions: GetImageVersions LEAVE Successful.");
  return status;
}

void* wzfuAllocZeroed(uint64_t size) {
  if (size > SIZE_MAX) return nullptr;
  return std::calloc(size_t(size) ? size_t(size) : 1, 1);
}

