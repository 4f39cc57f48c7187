// PCI expansion-ROM image chains of the boot-code regions: reading an image,
// walking the chain, header traces, validation for a PCI function, patching
// every image for an adapter and collecting code revisions.
//
// Every operation takes the whole buffer the chain lies in and the offset of
// the chain (or image) in it; nothing is read or written outside the buffer.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "wzfuRomCommon.h"

#pragma pack(push, 1)
struct PciRomHeader {
  uint8_t signature[2];  // 0x55 0xAA
  uint8_t x86Blocks;     // x86 image length in 512-byte blocks
  uint8_t reserved[0x15];
  uint16_t pcirOffset;   // offset of the PCI data structure from the image start
};
struct PciDataStructure {
  char signature[4];  // "PCIR"
  uint16_t vendorId;
  uint16_t deviceId;
  uint8_t notRead[8];
  uint16_t imageLength;  // in 512-byte units
  uint8_t revisionMinor;
  uint8_t revisionMajor;
  uint8_t codeType;
  uint8_t indicator;  // bit 7: last image
};
#pragma pack(pop)
static_assert(sizeof(PciRomHeader) == 0x1A);
static_assert(offsetof(PciRomHeader, x86Blocks) == 2);
static_assert(offsetof(PciRomHeader, pcirOffset) == 0x18);
static_assert(sizeof(PciDataStructure) == 0x16);
static_assert(offsetof(PciDataStructure, vendorId) == 4);
static_assert(offsetof(PciDataStructure, deviceId) == 6);
static_assert(offsetof(PciDataStructure, imageLength) == 0x10);
static_assert(offsetof(PciDataStructure, revisionMinor) == 0x12);
static_assert(offsetof(PciDataStructure, revisionMajor) == 0x13);
static_assert(offsetof(PciDataStructure, codeType) == 0x14);
static_assert(offsetof(PciDataStructure, indicator) == 0x15);

constexpr uint8_t kCodeTypeX86 = 0;
constexpr uint8_t kCodeTypeFCode = 1;
constexpr uint8_t kCodeTypePxe = 2;
constexpr uint8_t kCodeTypeEfi = 3;

// One image of a chain as read from the buffer.
struct RomImage {
  size_t start = 0;          // offset of the image in the buffer
  size_t pcir = 0;           // offset of its PCI data structure in the buffer
  bool hasRomSignature = false;
  bool hasPcir = false;      // the structure lies in the buffer and reads "PCIR"
  PciRomHeader header{};
  PciDataStructure data{};
  uint32_t lengthBytes() const { return uint32_t(data.imageLength) * 512u; }
  bool isLast() const { return (data.indicator & 0x80) != 0; }
  uint16_t revision() const { return uint16_t(data.revisionMajor << 8 | data.revisionMinor); }
};

// Reads the image at `offset`. True when it is a valid chain image: ROM and
// PCIR signatures, a device ID other than 1 to 3, code type 0 to 3, and an
// image that lies in the buffer and has a length unless it is the last one.
bool GetHeaderAndData(std::span<const uint8_t> buf, size_t offset, RomImage& image);

// The walk test of a copy: the update path also refuses code type 2.
bool IsChainImage(std::span<const uint8_t> buf, size_t offset, WzfuCopy copy, RomImage& image);

void PrintImageHeader(WzfuCopy copy, const RomImage& image, uint32_t index);

// Offset of the byte after the last image; none when an invalid image comes first.
std::optional<size_t> FindChainEnd(std::span<const uint8_t> buf, size_t chain,
                                   WzfuCopy copy = WzfuCopy::Library);

// 0 equal, 10 a different device ID, 31 no ROM signature or no "PCIR".
uint32_t ValidateImageDeviceId(std::span<const uint8_t> buf, size_t image, uint16_t expected);
// 0 equal (or no ROM signature), 11 a different device ID.
uint32_t ValidateNicFCode(std::span<const uint8_t> buf, size_t image, uint16_t expected,
                          WzfuCopy copy = WzfuCopy::Library);

// Chain validations for the PCI function of a region: 1 valid, 0 invalid.
int ValidateNICPciHeaders(std::span<const uint8_t> buf, size_t chain, uint16_t expected,
                          WzfuCopy copy = WzfuCopy::Library);
int ValidateiSCSIPciHeaders(std::span<const uint8_t> buf, size_t chain, uint16_t expected);
int ValidateFCoEPciHeaders(std::span<const uint8_t> buf, size_t chain, uint16_t expected,
                           WzfuCopy copy = WzfuCopy::Library);

// Patches every image of the chain for the adapter: 0 done, 22 an invalid
// image, 12 an x86 checksum that cannot be made, else the failing patch status.
uint8_t UpdateAllPciHeaders(std::span<uint8_t> buf, size_t chain, uint32_t subsystemVendorId,
                            uint32_t subsystemDeviceId, uint16_t deviceId, const char* model,
                            WzfuCopy copy = WzfuCopy::Library);
uint8_t UpdateiSCSIPciHeaders(std::span<uint8_t> buf, size_t chain, uint32_t subsystemVendorId,
                              uint32_t subsystemDeviceId, uint16_t deviceId, const char* model);

// Update path: code revisions into the six boot-code slots (bytes 0 to 23) of
// its image-version record. 0 done, 2 a PXE image, 3 an invalid image, 4 a
// function ID that the code type does not serve.
uint8_t GetImageVersions(std::span<const uint8_t> buf, size_t chain, std::span<uint8_t> versions,
                         uint16_t functionId);
constexpr size_t kRomBootSlotsSize = 24;

// Zero-filled block released with free(); null when memory runs out.
void* wzfuAllocZeroed(uint64_t size);

