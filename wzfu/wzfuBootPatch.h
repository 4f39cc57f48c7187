// Patching the boot images of a chain for one adapter (model text, subsystem
// vendor ID, model number, adapter-type code, device ID) and the checks that
// follow. `image` is the buffer and `offset` the image's position in it.
#pragma once

#include <cstdint>
#include <span>

#include "wzfuRomCommon.h"

// x86 vendor fields of this system's BIOS images.
namespace x86field {
constexpr size_t kBlocks = 2;
constexpr size_t kHardwareType = 9;  // 4 characters
constexpr size_t kAdapterType = 20;
constexpr size_t kSvidMarker = 28;   // "SVID"
constexpr size_t kSubsystemVendor = 32;
constexpr size_t kDeviceId = 42;
constexpr size_t kCommonMarker = 64;  // "MODL"
constexpr size_t kModel = 68;         // to 86
constexpr size_t kModelEnd = 87;
}  // namespace x86field

uint32_t UpdateBiosImage(WzfuCopy copy, uint32_t subsystemDeviceId, uint32_t subsystemVendorId,
                         std::span<uint8_t> image, const char* model, const char* hardwareType,
                         uint32_t offset);
uint32_t UpdateiSCSIImage(uint32_t subsystemDeviceId, uint32_t subsystemVendorId,
                          std::span<uint8_t> image, const char* model, const char* hardwareType,
                          uint32_t offset);
uint32_t UpdateImageFCodeOf(WzfuCopy copy, std::span<uint8_t> image, const char* hardwareType,
                            uint32_t offset);
uint32_t UpdateImageEFIOf(WzfuCopy copy, std::span<uint8_t> image, const char* hardwareType,
                          uint32_t offset);
uint32_t ComputeChecksumOf(WzfuCopy copy, uint32_t update, std::span<uint8_t> image, uint32_t offset);
bool IsCommonBIOSImageOf(WzfuCopy copy, std::span<const uint8_t> image, uint32_t offset);
uint32_t Validate(std::span<uint8_t> image, const char* deviceText, uint32_t offset,
                  WzfuCopy copy = WzfuCopy::Library);
uint32_t ValidateFCodeOf(WzfuCopy copy, std::span<const uint8_t> image, const char* deviceText,
                         uint32_t form, uint32_t offset);
uint32_t ValidateEFIOf(WzfuCopy copy, std::span<const uint8_t> image, const char* deviceText,
                       uint32_t offset);

// The library's names.
inline uint32_t wzfuUpdateImage(uint32_t ssdid, uint32_t ssvid, std::span<uint8_t> image,
                                const char* model, const char* hw, uint32_t offset) {
  return UpdateBiosImage(WzfuCopy::Library, ssdid, ssvid, image, model, hw, offset);
}
inline uint32_t wzfuUpdateImageFCode(uint32_t, uint32_t, std::span<uint8_t> image, const char* hw,
                                     uint32_t offset) {
  return UpdateImageFCodeOf(WzfuCopy::Library, image, hw, offset);
}
inline uint32_t wzfuUpdateImageEFI(uint32_t, uint32_t, std::span<uint8_t> image, const char* hw,
                                   uint32_t offset) {
  return UpdateImageEFIOf(WzfuCopy::Library, image, hw, offset);
}
inline uint32_t wzfuComputeChecksum(uint32_t update, std::span<uint8_t> image, uint32_t offset) {
  return ComputeChecksumOf(WzfuCopy::Library, update, image, offset);
}
inline bool wzfuIsCommonBIOSImage(std::span<const uint8_t> image, uint32_t offset) {
  return IsCommonBIOSImageOf(WzfuCopy::Library, image, offset);
}
inline uint32_t wzfuValidateFCode(std::span<const uint8_t> image, const char* dev, uint32_t form,
                                  uint32_t offset) {
  return ValidateFCodeOf(WzfuCopy::Library, image, dev, form, offset);
}
inline uint32_t wzfuValidateEFI(std::span<const uint8_t> image, const char* dev, uint32_t offset) {
  return ValidateEFIOf(WzfuCopy::Library, image, dev, offset);
}

// The option-ROM update path's names.
inline uint32_t UpdateImage(uint32_t ssdid, uint32_t ssvid, std::span<uint8_t> image,
                            const char* model, const char* hw, uint32_t offset) {
  return UpdateBiosImage(WzfuCopy::RomUpdate, ssdid, ssvid, image, model, hw, offset);
}
inline uint32_t updateImageFCode(uint32_t, uint32_t, std::span<uint8_t> image, const char* hw,
                                 uint32_t offset) {
  return UpdateImageFCodeOf(WzfuCopy::RomUpdate, image, hw, offset);
}
inline uint32_t UpdateImageEFI(uint32_t, uint32_t, std::span<uint8_t> image, const char* hw,
                               uint32_t offset) {
  return UpdateImageEFIOf(WzfuCopy::RomUpdate, image, hw, offset);
}
inline uint32_t ComputeChecksum(uint32_t update, std::span<uint8_t> image, uint32_t offset) {
  return ComputeChecksumOf(WzfuCopy::RomUpdate, update, image, offset);
}
inline bool isCommonBIOSImage(std::span<const uint8_t> image, uint32_t offset) {
  return IsCommonBIOSImageOf(WzfuCopy::RomUpdate, image, offset);
}
inline uint32_t validateFCode(std::span<const uint8_t> image, const char* dev, uint32_t form,
                              uint32_t offset) {
  return ValidateFCodeOf(WzfuCopy::RomUpdate, image, dev, form, offset);
}
inline uint32_t validateEFI(std::span<const uint8_t> image, const char* dev, uint32_t offset) {
  return ValidateEFIOf(WzfuCopy::RomUpdate, image, dev, offset);
}
