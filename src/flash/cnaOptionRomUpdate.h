// The option-ROM update path of device-management (Dravent) adapters: the
// device descriptor, the board tests, the eligibility rules, the multi-boot
// region update and the VPD version update after it.
#pragma once

#include "cnaCommon.h"
#include "wzfuImageVersions.h"
#include "wzmivo.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

// The adapter's device as the update path describes it. Filled by
// loadMIVODevice; the layouts of the library's records are the library's.
struct MIVODevice {
  uint32_t DeviceHandle;  // device-management handle of the adapter
  uint32_t DeviceNumber;  // its device-management instance
  wzmivo::ChipProperty chip;
  wzmivo::DriverProperty driver;
  wzmivo::NodeProperty node;
  wzmivo::PortProperty port;  // of port 0
  wzmivo::Statistics statistics;
  uint32_t DeviceFlashSequenceNumber[2];
  uint8_t nvramRegion2[wzmivo::kNvramSize];
  uint8_t nvramRegion1[wzmivo::kNvramSize];  // holds the board's subsystem IDs
  uint32_t beaconControl;
  uint32_t PortCount;  // instances carrying the adapter's serial number
  uint32_t PortIndex;  // 1-based position of this device among them
};

// Levels of the update path's messages (VOLILogMessage): traced, or reported.
constexpr uint32_t kRomTrace = 100;
constexpr uint32_t kRomReport = 1;
// Chip indexes of the Dravent family's two functions.
constexpr int32_t kDraventNicChip = 14;
constexpr int32_t kDraventFcoeChip = 15;
constexpr uint32_t kAllRegions = 255;

// ---- statuses of the update path (mapFlashStatusToCnaStatus) ---------------------
constexpr int32_t kRomFileOpen = 1;
constexpr int32_t kRomNoDevice = 8;
constexpr int32_t kRomPortRefused = 16;
constexpr int32_t kRomAdapterRefused = 19;
constexpr int32_t kRomNotFcoe = 20;
constexpr int32_t kRomFileSize = 33;
constexpr int32_t kRomNoRegion = 37;
constexpr int32_t kRomNoLayout = 38;
constexpr int32_t kRomVpdFailed = 39;
constexpr int32_t kRomNoMemory = 115;
constexpr int32_t kRomInboxDriver = 120;
constexpr int32_t kRomVirtualPort = 286;
constexpr int32_t kRomImageSignature = 450;
constexpr int32_t kRomImageMismatch = 451;
constexpr int32_t kRomComponentCheck = 452;
constexpr int32_t kRomCombine = 453;
// VPD statuses.
constexpr uint32_t kVpdNotFcRegion = 36;
constexpr uint32_t kVpdNotNicRegion = 26;
constexpr uint32_t kVpdNoTags = 161;
constexpr uint32_t kVpdKeywordMissing = 164;
constexpr uint32_t kVpdBlank = 166;

// ---- device records (chip table, inbox driver, refreshed versions) -----------------
int32_t getHbaChipIndex(const MIVODevice* device);
int32_t getHbaFlashClass(const MIVODevice* device);
int32_t isInboxDriverChip(const MIVODevice* device);
uint32_t UpdateHBADeviceNodeProperty(MIVODevice* device);

// ---- board classification by subsystem IDs ------------------------------------------
int32_t getCardTypeFromSubsystemIds(const MIVODevice* device);
uint32_t getPortUpdateOption(const MIVODevice* device);
int32_t isEDCUpdateSupported(const MIVODevice* device);
int32_t isHalvorAdapter(const MIVODevice* device);
// The board's IDs from its NVRAM image (the library's answer stands in when it is not open).
uint32_t mvSubsystemDeviceId(const MIVODevice* device);
uint32_t mvSubsystemVendorId(const MIVODevice* device);

// ---- the descriptor and eligibility ----------------------------------------------------
int32_t isVirtualPortHBA(const MIVODevice* device);
int32_t isMultiPortHBA(const MIVODevice* device);
// 0, 10, 14, or the status of mvGetAdapterDeviceHandle.
CNA_STATUS loadMIVODevice(uint32_t adapterHandle, uint32_t deviceHandle, MIVODevice* device);
int32_t CheckAdapterFlashUpdateStatus(const MIVODevice* device);
int32_t CheckPortUpdateOption(const MIVODevice* device);
int32_t doKTPCheckForOptionROM(const MIVODevice* device);
// The model text the update names the device by: normalised, "-S" added for
// a HALVOR edition while it fits the 32-byte buffer.
void optionRomModelText(const MIVODevice* device, char (&model)[32]);
// Writes an image file (or, with a buffer, the buffer; path then only names
// it) into the device: a status of the update path.
int32_t updateOptionROMSingleHBA(MIVODevice* device, const char* path, uint16_t* devicesUpdated, uint32_t region,
                                 const uint8_t* buffer, uint32_t size);

// ---- multi-boot region update ----------------------------------------------------------
struct OptionROMRequest {
  uint32_t subsysVendorId;
  uint32_t subsysDeviceId;
  uint32_t instance;
  uint32_t region;
  char model[32];
};
constexpr size_t kRegionUpdateCount = 6;
void GetRegionUpdateSequence(uint32_t (&sequence)[kRegionUpdateCount]);
int32_t CNAOptionROMRegionUpdate(MIVODevice* device, const char* path, uint32_t region, const uint8_t* buffer,
                                 uint32_t size);
// The checks of CNAOptionROMRegionUpdate alone, nothing written: 0 or the
// status the update would end with before its first write.
int32_t CNAOptionROMImageCheck(MIVODevice* device, const char* path, const uint8_t* buffer, uint32_t size);
int16_t CombineImageComponentsInBuffer(std::span<uint8_t> combined, std::span<const uint8_t> image,
                                       uint16_t expected, uint16_t cardType, OptionROMRequest request);
void PrintHbaVersions(const MIVODevice* device);
uint32_t FCUpdateOptionRom(MIVODevice* device, const uint8_t* buffer, uint32_t region, uint32_t size,
                           int32_t regionArgument);
uint32_t EthernetUpdateOptionRom(MIVODevice* device, const uint8_t* buffer, uint32_t region, uint32_t size,
                                 int32_t regionArgument);
uint32_t AppUpdateOptionRomEx2(MIVODevice* device, const uint8_t* buffer, uint32_t region, uint32_t size);

// The adapter's flash layout: {region, size} entries, empty with the status
// (0, 37 no entries, 38 not readable, 115 no memory).
struct MVLayoutEntry {
  uint32_t region;
  uint32_t size;
};
int32_t readOptionRomLayout(const MIVODevice* device, std::vector<MVLayoutEntry>& out, uint32_t* libraryStatus);

// ---- VPD update and restore ----------------------------------------------------------------
uint32_t getHBAOptionROMInfos(MIVODevice* device, uint8_t* buffer, uint32_t bufferSize, uint32_t region);
uint32_t UpdateFCVpdRegion(MIVODevice* device, const romUpdateImageVersions* versions, uint32_t region,
                           uint32_t vpdSize, uint8_t* save);
uint32_t UpdateNicVpdRegion(MIVODevice* device, std::span<const uint8_t> combined, uint32_t region,
                            uint32_t vpdSize, uint8_t* save);
uint32_t UpdateAndRestoreFCVpds(MIVODevice* device, const romUpdateImageVersions* versions, uint32_t vpdSize);
uint32_t UpdateAndRestoreNicVpds(MIVODevice* device, std::span<const uint8_t> combined, uint32_t vpdSize);
