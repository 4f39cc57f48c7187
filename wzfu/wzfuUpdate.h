// Writing a combined image into an adapter of the R4V generation: the region
// sequences of the families, the check of an image against the adapter, the
// three family engines, the read-back comparison after an update and the
// library's three entry points that validate, update and post-validate.
#pragma once

#include "wzfu.h"
#include "wzfuIlt.h"
#include "wzfuImageVersions.h"

#include <cstdint>
#include <span>

// Progress codes an engine sends (the interface adds 101 to 103).
enum : uint32_t {
  kProgressStarted = 1,
  kProgressFcoeBoot = 2,
  kProgressIscsiBoot = 3,
  kProgressNicBoot = 4,
  kProgressCrbinit = 5,
  kProgressBootLoader = 6,
  kProgressLumtune = 7,
  kProgressFirmware = 8,
  kProgressVpd = 9,
  kProgressFinished = 10,
  kProgressFcBoot = 11,
  kProgressFcoeFirmware = 12,
  kProgressFcFirmware = 13,
  kProgressFcVpd0 = 14,
  kProgressFcVpd1 = 15,
  kProgressMinidump = 16,
  kProgressResetSequence = 17,
};

using wzfuProgressCallback = void (*)(uint32_t code);

// The size of the read-back buffer of boot-code regions; larger regions get
// a buffer of their own size.
constexpr uint32_t kReadBackBufferSize = 0x40000;

// Region sequences: at most 16 codes.
constexpr uint32_t kMaxRegionSequence = 16;
void GetR4VRegionSequence(uint32_t* codes, uint32_t* count, uint16_t chipRevision, uint32_t skipVpd);
void GetCorlaRegionSequence(uint32_t* codes, uint32_t* count, uint32_t skipVpd);
void GetBrisaRegionSequence(uint32_t* codes, uint32_t* count);

// Boot-code regions that carry the layout table behind their component.
bool wzfuRegionCarriesTable(uint32_t code);

// The status of a failed write of a region (the Brisa engine's table).
WZFU_STATUS wzfuRegionWriteStatus(uint32_t regionCode, uint32_t deviceID);

// R4V writers: 1 for a code the writer does not take (FC) or 0 without
// writing (Ethernet), else the write callback's result.
WZFU_STATUS FCUpdateR4VOptionRom(void* device, int32_t index, uint16_t chipRevision, const uint8_t* buffer,
                                 uint32_t regionCode, uint32_t size);
WZFU_STATUS EthernetUpdateR4VOptionRom(void* device, int32_t index, const uint8_t* buffer, uint32_t regionCode,
                                       uint32_t size);

// The check of a whole image against the adapter (layout may be null: no
// device). The out values are written only on success.
WZFU_STATUS wzfuValidateFlash(uint32_t deviceID, uint32_t ssdid, uint32_t ssvid, uint16_t chipRevision,
                              uint32_t size, const uint8_t* image, wzfuImageVersions* versions, uint16_t* cardType,
                              const wzfuFlashLayoutList* layout);
WZFU_STATUS wzfuValidateFlashUpdateSequence(uint32_t deviceID, uint16_t chipRevision, uint32_t size,
                                            const uint8_t* image, const wzfuFlashLayoutList* layout);

// The family engines: called by wzfuUpdateFirmwareImage2 with the index of
// the device's table entry.
WZFU_STATUS wzfuFlashUpdateR4V(void* device, int32_t index, uint32_t deviceID, uint32_t ssdid, uint32_t ssvid,
                               uint16_t chipRevision, const char* model, int32_t size, const uint8_t* image,
                               wzfuProgressCallback progress);
WZFU_STATUS wzfuFlashUpdateCorla(void* device, int32_t index, uint32_t deviceID, uint32_t ssdid, uint32_t ssvid,
                                 uint16_t chipRevision, const char* model, int32_t size, const uint8_t* image,
                                 wzfuProgressCallback progress);
WZFU_STATUS wzfuFlashUpdateBrisa(void* device, int32_t index, uint32_t deviceID, uint32_t ssdid, uint32_t ssvid,
                                 uint16_t chipRevision, const char* model, int32_t size, const uint8_t* image,
                                 wzfuProgressCallback progress);

// Reads back every region an engine writes and compares it with what the
// image puts there: 0, 1, 2, 4, 8, 36, 37, a status of the image check, or
// 0xFFFFFFFF (chip defaults could not be carried over).
constexpr WZFU_STATUS kPostValidateDefaultsFailure = 0xFFFFFFFFu;
WZFU_STATUS wzfuPostValidateFlash(void* device, int32_t index, uint32_t deviceID, uint32_t ssdid, uint32_t ssvid,
                                  uint16_t chipRevision, const char* model, int32_t size, const uint8_t* image);

// Entry points.
WZFU_STATUS wzfuValidateFirmwareImage(uint32_t deviceID, uint32_t ssdid, uint32_t ssvid, uint16_t chipRevision,
                                      uint32_t size, const uint8_t* image);
WZFU_STATUS wzfuPostValidateFirmwareImage(void* device, uint32_t deviceID, uint32_t ssdid, uint32_t ssvid,
                                          uint16_t chipRevision, const char* model, uint32_t size,
                                          const uint8_t* image);
WZFU_STATUS wzfuUpdateFirmwareImage2(void* device, uint32_t deviceID, uint16_t chipRevision, uint32_t ssdid,
                                     uint32_t ssvid, const char* model, uint32_t size, const uint8_t* image,
                                     wzfuProgressCallback progress);
