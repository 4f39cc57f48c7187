// Binary components of a combined image and their checks: MPI configuration
// parameters, MPI and EDC PHY firmware, FC RISC firmware, R4V-generation
// firmware and the trailer components (CRBINIT, boot loader, Lumtune).
// Each check answers 1 when the component its region record points at is
// valid, else 0; a component that reaches past the image is invalid.
#pragma once

#include "wzfuIlt.h"
#include "wzfuImageVersions.h"

#pragma pack(push, 1)
struct MPI_CfgParamsHeader_t {
  uint32_t signature;  // 0x5555AAAA
  uint32_t checksum;
  uint32_t headerSize;
  uint32_t dataSize;
  uint32_t port0Offset;
  uint32_t port1Offset;
  uint16_t ssvid;
  uint16_t ssdid;
  uint32_t version;  // bits 16..23 major, 8..15 minor, 0..7 sub-minor
};
struct MPI_FirmwareHeader_t {  // MPI and EDC PHY firmware
  uint32_t cookie;             // EDC PHY only: 0x5555BBBB
  uint8_t reserved0[12];
  uint8_t reserved1;
  uint8_t verMajor;
  uint8_t verMinor;
  uint8_t verSubMinor;
  uint8_t reserved2[12];
  uint8_t supportedImage[4];  // big-endian
};
struct FC_FirmwareHeader_t {  // words big-endian
  uint8_t reserved0[16];
  uint8_t verMajor[4];
  uint8_t verMinor[4];
  uint8_t verSubMinor[4];
  uint8_t reserved1[4];
  uint8_t attributes[4];
  uint8_t reserved2[84];
};
struct R4V_FirmwareHeader_t {
  uint32_t signature;  // generation << 16 | 3
  uint8_t verMajor;
  uint8_t verMinor;
  uint8_t verSubMinor;
  uint8_t reserved0[5];
  uint32_t length;
};
struct R4V_ComponentTrailer_t {  // last 32 bytes of CRBINIT, boot loader, Lumtune
  uint32_t signature;            // generation << 16 | component code
  uint8_t verMajor;
  uint8_t verMinor;
  uint8_t verSubMinor;
  uint8_t reserved[25];
};
#pragma pack(pop)

static_assert(sizeof(MPI_CfgParamsHeader_t) == 32);
static_assert(offsetof(MPI_CfgParamsHeader_t, checksum) == 4);
static_assert(offsetof(MPI_CfgParamsHeader_t, headerSize) == 8);
static_assert(offsetof(MPI_CfgParamsHeader_t, dataSize) == 12);
static_assert(offsetof(MPI_CfgParamsHeader_t, port0Offset) == 16);
static_assert(offsetof(MPI_CfgParamsHeader_t, port1Offset) == 20);
static_assert(offsetof(MPI_CfgParamsHeader_t, ssvid) == 24);
static_assert(offsetof(MPI_CfgParamsHeader_t, ssdid) == 26);
static_assert(offsetof(MPI_CfgParamsHeader_t, version) == 28);
static_assert(sizeof(MPI_FirmwareHeader_t) == 36);
static_assert(offsetof(MPI_FirmwareHeader_t, verMajor) == 17);
static_assert(offsetof(MPI_FirmwareHeader_t, verSubMinor) == 19);
static_assert(offsetof(MPI_FirmwareHeader_t, supportedImage) == 32);
static_assert(sizeof(FC_FirmwareHeader_t) == 120);
static_assert(offsetof(FC_FirmwareHeader_t, verMajor) == 16);
static_assert(offsetof(FC_FirmwareHeader_t, verMinor) == 20);
static_assert(offsetof(FC_FirmwareHeader_t, verSubMinor) == 24);
static_assert(offsetof(FC_FirmwareHeader_t, attributes) == 32);
static_assert(offsetof(R4V_FirmwareHeader_t, verMajor) == 4);
static_assert(offsetof(R4V_FirmwareHeader_t, verSubMinor) == 6);
static_assert(offsetof(R4V_FirmwareHeader_t, length) == 12);
static_assert(sizeof(R4V_FirmwareHeader_t) == 16);
static_assert(sizeof(R4V_ComponentTrailer_t) == 32);
static_assert(offsetof(R4V_ComponentTrailer_t, verMajor) == 4);

constexpr uint32_t kMpiCfgSignature = 0x5555AAAA;
constexpr uint32_t kEdcCookie = 0x5555BBBB;
constexpr uint32_t kMpiFwSupported = 0x10000008;
constexpr uint32_t kEdcFwSupported = 0x20000008;
constexpr uint32_t kMpiCfgChecksumBytes = 1280;
constexpr uint32_t kMpiCfgWorkArea = 64 * 1024;
// Generation value in the signatures of the R4V-generation components.
constexpr uint16_t kR4VGeneration = 0x5A47;
enum : uint16_t { kR4VCodeCrbinit = 0, kR4VCodeLumtune = 1, kR4VCodeBootloader = 2, kR4VCodeFirmware = 3 };
constexpr uint32_t R4VSignature(uint16_t code) { return (uint32_t(kR4VGeneration) << 16) | code; }
// FC RISC firmware attribute words.
constexpr uint32_t kFcAttrDravent = 8, kFcAttrCorlaFcoe = 16, kFcAttrCorlaFc = 32;

// The MPI configuration checksum of a component (first 1280 bytes, zero
// padded, checksum field taken as 0).
uint32_t wzfuMpiCfgChecksum(ImageSpan component);

int ValidateMpiConfigParamImage(ImageSpan image, const ILT_Region_t* region, wzfuFwVersionSlots versions,
                                WzfuCopy copy);
int ValidateMpiFirmwareImage(ImageSpan image, const ILT_Region_t* region, wzfuFwVersionSlots versions,
                             WzfuCopy copy);
int ValidateEdcFirmwareImage(ImageSpan image, const ILT_Region_t* region, wzfuFwVersionSlots versions,
                             WzfuCopy copy);
// The update path always expects attribute word 8.
int ValidateFCFirmwareImage(ImageSpan image, const ILT_Region_t* region, wzfuFwVersionSlots versions,
                            WzfuCopy copy, uint32_t expectedAttributes = kFcAttrDravent);
int ValidateR4VFirmwareImage(ImageSpan image, const ILT_Region_t* region, wzfuImageVersions* versions);
int ValidateCRBinitImage(ImageSpan image, const ILT_Region_t* region, wzfuImageVersions* versions);
int ValidateBootloaderImage(ImageSpan image, const ILT_Region_t* region, wzfuImageVersions* versions);
int ValidateLumtuneImage(ImageSpan image, const ILT_Region_t* region, wzfuImageVersions* versions);

// Copies the component into `destination`: 0 done; -1 for a null region, a
// component outside the image or a destination too small for it.
int wzfuGetSpecificImageComponentInBuffer(std::span<uint8_t> destination, ImageSpan image,
                                          const ILT_Region_t* region, WzfuCopy copy = WzfuCopy::Library);
