// The maker's device-management library (wzmivo.dll): its entry points, the
// records they fill and its status values. The library is loaded at run time
// by name and never linked: the prototypes below serve only to give the
// function-pointer types (decltype) and to let the stand-in define them.
#pragma once

#include <cstddef>
#include <cstdint>

namespace wzmivo {

// ---- status values ------------------------------------------------------------
constexpr uint32_t kSuccess = 0;
constexpr uint32_t kNoDevice = 0x20000065;        // no device at this instance
constexpr uint32_t kLibraryNotOpen = 0x20000066;  // answered by the binding, not the library
constexpr uint32_t kAdapterResetting = 0x20000067;
constexpr uint32_t kInvalidHandle = 0x20000068;
constexpr uint32_t kInvalidParameter = 0x20000069;
constexpr uint32_t kNotFound = 0x2000006A;        // no such port or region
constexpr uint32_t kBufferTooSmall = 0x2000006B;
constexpr uint32_t kDeviceNotReady = 0x2000006D;  // present, but cannot be opened now

// ---- records --------------------------------------------------------------------
// Only the fields named here carry meaning for the callers; the rest is the
// library's.
struct ChipProperty {
  uint16_t vendorId;
  uint16_t deviceId;
  uint16_t subsysVendorId;
  uint16_t subsysId;
  uint16_t pciBus;
  uint16_t pciSlot;
  uint16_t pciFunction;
  uint8_t reserved1[14];
  uint16_t chipRevision;  // 1 "A0", 2 "A1"
  uint8_t reserved2[50];
};
static_assert(sizeof(ChipProperty) == 80);
static_assert(offsetof(ChipProperty, vendorId) == 0);
static_assert(offsetof(ChipProperty, deviceId) == 2);
static_assert(offsetof(ChipProperty, subsysVendorId) == 4);
static_assert(offsetof(ChipProperty, subsysId) == 6);
static_assert(offsetof(ChipProperty, pciBus) == 8);
static_assert(offsetof(ChipProperty, pciSlot) == 10);
static_assert(offsetof(ChipProperty, chipRevision) == 28);

struct NodeProperty {
  uint8_t nodeWwn[8];
  char manufacturer[64];
  uint8_t reserved0[16];
  char model[32];
  char serialNumber[32];
  char version[32];
  char firmwareVersion[32];
  char optionRomVersion[32];
  uint16_t portCount;
  uint16_t nodeState;  // kNodeStateVirtualPort, kNodeStateNoFlashUpdate
  uint8_t reserved1[8];
  uint32_t flags;  // which version bytes below are valid
  uint8_t firmwareMajor;
  uint8_t firmwareMinor;
  uint8_t firmwareSubMinor;
  uint8_t efiVersion[2];    // major, minor
  uint8_t fcodeVersion[3];  // major, minor, sub-minor
  uint8_t reserved2[116];
};
constexpr uint32_t kNodeFirmwareBytesValid = 0x1;
constexpr uint32_t kNodeEfiBytesValid = 0x2;
constexpr uint32_t kNodeFcodeBytesValid = 0x4;
constexpr uint16_t kNodeStateVirtualPort = 3;
constexpr uint16_t kNodeStateNoFlashUpdate = 4;
static_assert(sizeof(NodeProperty) == 388);
static_assert(offsetof(NodeProperty, nodeWwn) == 0);
static_assert(offsetof(NodeProperty, manufacturer) == 8);
static_assert(offsetof(NodeProperty, model) == 88);
static_assert(offsetof(NodeProperty, serialNumber) == 120);
static_assert(offsetof(NodeProperty, version) == 152);
static_assert(offsetof(NodeProperty, firmwareVersion) == 184);
static_assert(offsetof(NodeProperty, optionRomVersion) == 216);
static_assert(offsetof(NodeProperty, portCount) == 248);
static_assert(offsetof(NodeProperty, nodeState) == 250);
static_assert(offsetof(NodeProperty, flags) == 260);
static_assert(offsetof(NodeProperty, firmwareMajor) == 264);
static_assert(offsetof(NodeProperty, firmwareMinor) == 265);
static_assert(offsetof(NodeProperty, firmwareSubMinor) == 266);
static_assert(offsetof(NodeProperty, efiVersion) == 267);
static_assert(offsetof(NodeProperty, fcodeVersion) == 269);

struct PortProperty {
  uint8_t portWwn[8];
  uint8_t portAddress[3];
  uint8_t reserved[135];
};
static_assert(sizeof(PortProperty) == 146);
static_assert(offsetof(PortProperty, portAddress) == 8);

struct DriverProperty {
  char driverName[32];
  char driverVersion[32];
  uint8_t reserved[38];
};
static_assert(sizeof(DriverProperty) == 102);

struct Statistics {
  uint64_t counters[22];  // frames and bytes in and out, errors: the library's
};
static_assert(sizeof(Statistics) == 176);

// Option-ROM layout: a header and then count entries.
struct OptionRomLayoutEntry {
  uint32_t region;
  uint32_t length;
};
struct OptionRomLayout {
  uint32_t reserved;
  uint32_t count;
  OptionRomLayoutEntry entries[1];  // as many as count says the buffer has room for
};
static_assert(sizeof(OptionRomLayoutEntry) == 8);
static_assert(offsetof(OptionRomLayout, count) == 4);
static_assert(offsetof(OptionRomLayout, entries) == 8);

constexpr uint32_t kNvramSize = 512;
constexpr uint32_t kVpdSize = 1024;
constexpr uint32_t kSfpDataSize = 512;
constexpr uint32_t kVersionTextSize = 32;
// Variables of the NVRAM area-1 image.
constexpr uint32_t kVarSubsysVendorId = 127;
constexpr uint32_t kVarSubsysId = 128;

}  // namespace wzmivo

// ---- entry points -------------------------------------------------------------------
// The u16 selector of the option-ROM calls is 1 for the flash of a
// Dravent-family chip and 0 for the option ROM of older chips; the other
// calls take 0 (or the port number where they name a port).
extern "C" {
uint32_t MVGetVersion(char* text, uint32_t size);
const char* MVGetErrorString(uint32_t status);
uint32_t MVOpenDevice(uint32_t instance, uint32_t* deviceHandle);
uint32_t MVCloseDevice(uint32_t deviceHandle);
uint32_t MVGetHbaDeviceNodeProperty(uint32_t deviceHandle, wzmivo::NodeProperty* node);
uint32_t MVGetHbaDevicePortProperty(uint32_t deviceHandle, uint16_t port, wzmivo::PortProperty* record);
uint32_t MVGetHbaDeviceChipProperty(uint32_t deviceHandle, wzmivo::ChipProperty* chip);
uint32_t MVGetHbaDeviceDriverProperty(uint32_t deviceHandle, wzmivo::DriverProperty* driver);
uint32_t MVGetNVRam(uint32_t deviceHandle, uint16_t selector, uint32_t area, void* buffer, uint32_t length);
// A value, not a status.
uint32_t MVGetVariableValue(uint32_t deviceHandle, const void* nvramArea1, uint32_t variable);
uint32_t MVGetVpd(uint32_t deviceHandle, uint16_t selector, void* buffer, uint32_t* length);
uint32_t MVGetBeaconControl(uint32_t deviceHandle, uint32_t* state);
uint32_t MVUpdateOptionRomEx(uint32_t deviceHandle, uint16_t selector, const void* image, uint32_t length,
                             uint32_t region);
uint32_t MVUpdateOptionRomEx2(uint32_t deviceHandle, uint16_t selector, const void* image, uint32_t length,
                              uint32_t region);
// The newer library's FC-region writer; older libraries lack it, so callers
// look it up by name on every use.
uint32_t MVAppUpdateOptionRomEx(uint32_t deviceHandle, uint16_t selector, const void* image, uint32_t length,
                                uint32_t region);
uint32_t MVGetOptionRomEx(uint32_t deviceHandle, uint16_t selector, void* buffer, uint32_t length,
                          uint32_t region);
uint32_t MVGetOptionRomLayout(uint32_t deviceHandle, uint16_t selector, wzmivo::OptionRomLayout* layout);
uint32_t MVGetOptionRomOffset(uint32_t deviceHandle, uint16_t selector, uint32_t region, uint32_t* offset);
uint32_t MVGetSFPData(uint32_t deviceHandle, uint16_t selector, void* buffer, uint32_t length);
uint32_t MVGetStatistics(uint32_t deviceHandle, uint16_t port, wzmivo::Statistics* statistics);
}
