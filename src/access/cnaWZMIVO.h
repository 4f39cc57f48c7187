// Binding of the device-management library (wzmivo.dll), loaded at run time
// by name. Callers go through the mvMV wrappers only: each answers
// MV_LIBRARY_NOT_OPEN when the library is not open or lacks the entry point.
#pragma once

#include <cstdint>

#include "plat/kernel.h"
#include "wzmivo.h"

constexpr uint32_t MV_STATUS_SUCCESS = wzmivo::kSuccess;
constexpr uint32_t MV_NO_DEVICE = wzmivo::kNoDevice;
constexpr uint32_t MV_LIBRARY_NOT_OPEN = wzmivo::kLibraryNotOpen;
constexpr uint32_t MV_ADAPTER_RESETTING = wzmivo::kAdapterResetting;
constexpr uint32_t MV_DEVICE_NOT_READY = wzmivo::kDeviceNotReady;

// What the device scans read 0xFFFFFFFF from mvMVGetDeviceCount as.
constexpr uint32_t MV_MAX_INSTANCES = 128;

// Open state of the table.
enum : uint32_t {
  MV_STATE_NOT_TRIED = 0,
  MV_STATE_OPEN = 1,
  MV_STATE_FAILED = 2,  // failed or switched off: final for the process
};

struct MVFunctionTable {
  decltype(&::MVGetVersion) MVGetVersion;
  decltype(&::MVGetErrorString) MVGetErrorString;
  decltype(&::MVOpenDevice) MVOpenDevice;
  decltype(&::MVCloseDevice) MVCloseDevice;
  decltype(&::MVGetHbaDeviceNodeProperty) MVGetHbaDeviceNodeProperty;
  decltype(&::MVGetHbaDevicePortProperty) MVGetHbaDevicePortProperty;
  decltype(&::MVGetHbaDeviceChipProperty) MVGetHbaDeviceChipProperty;
  decltype(&::MVGetHbaDeviceDriverProperty) MVGetHbaDeviceDriverProperty;
  decltype(&::MVGetNVRam) MVGetNVRam;
  decltype(&::MVGetVariableValue) MVGetVariableValue;
  decltype(&::MVGetVpd) MVGetVpd;
  decltype(&::MVGetBeaconControl) MVGetBeaconControl;
  decltype(&::MVUpdateOptionRomEx) MVUpdateOptionRomEx;
  decltype(&::MVUpdateOptionRomEx2) MVUpdateOptionRomEx2;
  decltype(&::MVGetOptionRomEx) MVGetOptionRomEx;
  decltype(&::MVGetOptionRomLayout) MVGetOptionRomLayout;
  decltype(&::MVGetOptionRomOffset) MVGetOptionRomOffset;
  decltype(&::MVGetSFPData) MVGetSFPData;
  decltype(&::MVGetStatistics) MVGetStatistics;
  uint32_t (*MVGetDeviceCount)();  // no name is resolved for it
  plat::Handle module;
  uint32_t state;
};
extern MVFunctionTable gMVFunctionTable;

uint32_t cnaOpenWZMIVOLibrary();
uint32_t cnaCloseWZMIVOLibrary();

uint32_t mvMVGetDeviceCount();
uint32_t mvMVScanPrepare();
// 1 when the chip record cannot be read or names no Dravent device.
uint32_t mvIsNotDraventDevice(uint32_t deviceHandle);

uint32_t mvMVGetVersion(char* text, uint32_t size);
const char* mvMVGetErrorString(uint32_t status);
uint32_t mvMVOpenDevice(uint32_t instance, uint32_t* deviceHandle);
uint32_t mvMVCloseDevice(uint32_t deviceHandle);
uint32_t mvMVGetHbaDeviceNodeProperty(uint32_t deviceHandle, wzmivo::NodeProperty* node);
uint32_t mvMVGetHbaDevicePortProperty(uint32_t deviceHandle, uint16_t port, wzmivo::PortProperty* record);
uint32_t mvMVGetHbaDeviceChipProperty(uint32_t deviceHandle, wzmivo::ChipProperty* chip);
uint32_t mvMVGetHbaDeviceDriverProperty(uint32_t deviceHandle, wzmivo::DriverProperty* driver);
uint32_t mvMVGetNVRam(uint32_t deviceHandle, uint16_t selector, uint32_t area, void* buffer, uint32_t length);
uint32_t mvMVGetVariableValue(uint32_t deviceHandle, const void* nvramArea1, uint32_t variable);
uint32_t mvMVGetVpd(uint32_t deviceHandle, uint16_t selector, void* buffer, uint32_t* length);
uint32_t mvMVGetBeaconControl(uint32_t deviceHandle, uint32_t* state);
// The three option-ROM wrappers pass selector 1 for a Dravent device.
uint32_t mvMVUpdateOptionRomEx(uint32_t deviceHandle, uint16_t selector, const void* image, uint32_t length,
                               uint32_t region);
uint32_t mvMVUpdateOptionRomEx2(uint32_t deviceHandle, uint16_t selector, const void* image, uint32_t length,
                                uint32_t region);
uint32_t mvMVGetOptionRomEx(uint32_t deviceHandle, uint16_t selector, void* buffer, uint32_t length,
                            uint32_t region);
uint32_t mvMVGetOptionRomLayout(uint32_t deviceHandle, uint16_t selector, wzmivo::OptionRomLayout* layout);
uint32_t mvMVGetSFPData(uint32_t deviceHandle, uint16_t selector, void* buffer, uint32_t length);
uint32_t mvMVGetStatistics(uint32_t deviceHandle, uint16_t port, wzmivo::Statistics* statistics);
