// The flash-update library's frame: its table of devices with the callbacks
// through which it reaches the adapter and the log, the family tests, the
// library's logger and the region-buffer and chip-revision helpers.
// The library never looks into a device handle; it hands the caller's pointer
// to the callbacks unchanged.
#pragma once

#include "netMIVOAPI.h"
#include "wzfuStatus.h"

#include <cstddef>
#include <cstdint>
#include <span>

#define WZFU_PRINTF(fmt, args) __attribute__((format(printf, fmt, args)))

// The flash layout list (wzfuFlashLayoutList, wzfuFlashLayoutRegion) is a
// record of the interface: a head, then count regions directly behind it,
// allocated with malloc by the layout callback and freed by the library.

constexpr uint32_t wzfuFlashLayoutListSize(uint32_t count) { return 8u + 8u * count; }

// The regions of a list whose allocation holds listBytes bytes; empty when
// the list claims more regions than the allocation holds.
std::span<wzfuFlashLayoutRegion> wzfuFlashLayoutRegions(wzfuFlashLayoutList* list, size_t listBytes);

// Log levels of wzfuLog and the log callback.
constexpr uint32_t WZFU_LOG_TRACE = 0;
constexpr uint32_t WZFU_LOG_INFO = 1;
constexpr uint32_t WZFU_LOG_WARNING = 2;
constexpr uint32_t WZFU_LOG_ERROR = 3;
constexpr uint32_t WZFU_LOG_OFF = 5;

// Callbacks: read and write answer 0 on success and 1 on failure.
using wzfuReadFlashRegionFn = uint32_t (*)(void* device, uint32_t region, uint32_t size, uint8_t* buffer);
using wzfuWriteFlashRegionFn = uint32_t (*)(void* device, uint32_t region, uint32_t size, const uint8_t* buffer);
using wzfuGetFlashLayoutTableFn = uint32_t (*)(void* device, wzfuFlashLayoutList** list, uint32_t* byteSize);
using wzfuLogFn = void (*)(uint32_t level, const char* text);
using wzfuGetActiveFWVersionFn = uint32_t (*)(void* device, uint32_t* major, uint32_t* minor, uint32_t* sub);

struct wzfuDeviceEntry {
  uint32_t deviceID;  // PCI device ID, matched exactly
  wzfuReadFlashRegionFn wzfuReadFlashRegion;
  wzfuWriteFlashRegionFn wzfuWriteFlashRegion;
  wzfuGetFlashLayoutTableFn wzfuGetFlashLayoutTable;
  wzfuLogFn log;
  wzfuGetActiveFWVersionFn getActiveFWVersion;
};

constexpr int32_t WZFU_MAX_DEVICES = 100;

struct wzfuDeviceTableT {
  int32_t count;
  wzfuDeviceEntry entries[WZFU_MAX_DEVICES];
};

// Process global, filled from index 0 upward and never emptied.
extern wzfuDeviceTableT wzfuDeviceTable;

// Index of the first entry carrying deviceID, or -1. A hit makes that entry's
// log slot the current log callback.
int32_t wzfuFindDevice(uint32_t deviceID);
// Appends an entry unless one carries its device ID already. False only when
// the table is full.
bool wzfuAddDevice(const wzfuDeviceEntry& entry);

// Family tests on a PCI device ID: 1 when it belongs to the family, else 0.
uint32_t wzfuIsDraventDevice(uint32_t deviceID);
uint32_t wzfuIsBrisaDevice(uint32_t deviceID);
uint32_t wzfuIsCorlaDevice(uint32_t deviceID);
uint32_t wzfuIsR4VDevice(uint32_t deviceID);

// Adapter record handed to the component writers.
struct wzfuHbaInfo {
  uint32_t subsystemVendorID;
  uint32_t subsystemDeviceID;
  uint32_t regionSelector;  // always 255: all regions
  uint16_t deviceID;
  uint16_t chipRevision;
  char model[256];
};
static_assert(offsetof(wzfuHbaInfo, regionSelector) == 8);
static_assert(offsetof(wzfuHbaInfo, deviceID) == 12);
static_assert(offsetof(wzfuHbaInfo, chipRevision) == 14);
static_assert(offsetof(wzfuHbaInfo, model) == 16);

// Builds the zero-filled record of an engine's arguments.
wzfuHbaInfo wzfuMakeHbaInfo(uint32_t subsystemVendorID, uint32_t subsystemDeviceID, uint16_t deviceID,
                            uint16_t chipRevision, const char* model);

// Makes the last entry's log slot current when none is yet (queries that
// take no device).
void wzfuUseLastLogIfNone();

// Formats one line (at most 255 characters, longer text is cut) and hands it
// to the current log callback; dropped while none is set or for level 5.
void wzfuLog(uint32_t level, const char* format, ...) WZFU_PRINTF(2, 3);

// Sleeps that many seconds of host time; always 0.
WZFU_STATUS wzfuSleepSeconds(uint32_t seconds);

// Finds the region in the device's flash layout and allocates a zero-filled
// buffer of its size (calloc; the caller frees it with free()).
WZFU_STATUS wzfuMakeFlashRegionBuffer(void* device, uint32_t deviceID, uint32_t region, uint32_t* size,
                                      uint8_t** buffer);

// Whether the family of deviceID takes chips of this revision.
WZFU_STATUS wzfuValidateChipRevision(uint32_t deviceID, uint16_t chipRevision);
