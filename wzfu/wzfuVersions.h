// Version texts of an adapter's flash and of an image file, the check of a
// multi-boot image without a layout table, and the boot settings of a port.
#pragma once

#include "netMIVOAPI.h"  // wzfuVersions
#include "wzfuImageVersions.h"
#include "wzfuStatus.h"

#include <cstdint>

// Multi-boot image: the signature and version bytes near its end.
constexpr uint32_t kMbvMinimumSize = 0xC0002;
constexpr uint32_t kMbvSignatureAt = 0xBFFC0;
constexpr uint32_t kMbvVersionAt = 0xBFFC4;

// 1 valid, 0 not.
int wzfuValidateMBV(const uint8_t* image, uint32_t size);
// The versions an image states: 0, 1 (null argument) or 25 (neither an
// image with a layout table nor a multi-boot image).
WZFU_STATUS wzfuGetFirmwareImageVersion(wzfuVersions* versions, uint32_t size, const uint8_t* image);
// The boot-code and firmware fields of an image-version record.
void wzfuFillImageVersionTexts(const wzfuImageVersions& v, wzfuVersions* out);
// The three fields of one boot type (0 NIC, 1 FCoE, 2 iSCSI, 4 FC) from the
// slots of that type, each traced.
void wzfuFillBootVersionTexts(uint16_t bootType, const wzfuImageVersions& v, wzfuVersions* out);
// Boot-code text of a major and minor byte: NIC (all three), iSCSI EFI, or
// any other kind.
enum class BootText : uint8_t { Nic, IscsiEfi, Plain };
void wzfuBootVersionText(BootText kind, uint8_t major, uint8_t minor, char out[CNA_FLASH_VERSION_LEN]);

// The versions in an adapter's flash, through the device's table entry.
WZFU_STATUS wzfuGetFlashVersions(void* device, uint32_t deviceID, uint32_t chipRevision, wzfuVersions* versions);

// Boot information of one physical port.
struct wzfuPortBootInfo {
  uint32_t ISCSIFlags;  // low 16 bits: the port's iSCSI flags word
  uint8_t bootMode;     // bits 8 to 15 of the flags, at most 4
  uint8_t fcoeBoot;     // 1: the FCoE host parameter block has bit 3 set (R4V)
  uint8_t reserved[130];
};
static_assert(sizeof(wzfuPortBootInfo) == 136);
WZFU_STATUS wzfuGetPortBootInfo(void* device, uint32_t deviceID, uint32_t physicalPort, wzfuPortBootInfo* info);
