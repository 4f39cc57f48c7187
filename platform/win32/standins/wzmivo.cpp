// The maker's device-management library (loaded by name from the system
// directory) on a host without any of the maker's adapters: it opens, tells
// its version, and finds no device at any instance.
#include "wzmivo.h"

#include <cstdio>
#include <cstring>

#define MV_EXPORT extern "C" __declspec(dllexport)

using namespace wzmivo;

namespace {
constexpr char kLibraryVersion[] = "3.4.2.0";
}

MV_EXPORT uint32_t MVGetVersion(char* text, uint32_t size) {
  if (!text || size == 0) return kInvalidParameter;
  std::snprintf(text, size, "%s", kLibraryVersion);
  return kSuccess;
}

MV_EXPORT const char* MVGetErrorString(uint32_t status) {
  switch (status) {
    case kSuccess: return "Success";
    case kNoDevice: return "No device at this instance";
    case kInvalidHandle: return "Invalid device handle";
    case kInvalidParameter: return "Invalid parameter";
    default: break;
  }
  static thread_local char unknown[40];
  std::snprintf(unknown, sizeof unknown, "Unknown status 0x%08X", status);
  return unknown;
}

MV_EXPORT uint32_t MVOpenDevice(uint32_t, uint32_t* deviceHandle) {
  if (!deviceHandle) return kInvalidParameter;
  return kNoDevice;
}

MV_EXPORT uint32_t MVCloseDevice(uint32_t) { return kInvalidHandle; }
MV_EXPORT uint32_t MVGetHbaDeviceNodeProperty(uint32_t, NodeProperty*) { return kInvalidHandle; }
MV_EXPORT uint32_t MVGetHbaDevicePortProperty(uint32_t, uint16_t, PortProperty*) { return kInvalidHandle; }
MV_EXPORT uint32_t MVGetHbaDeviceChipProperty(uint32_t, ChipProperty*) { return kInvalidHandle; }
MV_EXPORT uint32_t MVGetHbaDeviceDriverProperty(uint32_t, DriverProperty*) { return kInvalidHandle; }
MV_EXPORT uint32_t MVGetNVRam(uint32_t, uint16_t, uint32_t, void*, uint32_t) { return kInvalidHandle; }
MV_EXPORT uint32_t MVGetVariableValue(uint32_t, const void*, uint32_t) { return 0; }
MV_EXPORT uint32_t MVGetVpd(uint32_t, uint16_t, void*, uint32_t*) { return kInvalidHandle; }
MV_EXPORT uint32_t MVGetBeaconControl(uint32_t, uint32_t*) { return kInvalidHandle; }
MV_EXPORT uint32_t MVUpdateOptionRomEx(uint32_t, uint16_t, const void*, uint32_t, uint32_t) { return kInvalidHandle; }
MV_EXPORT uint32_t MVUpdateOptionRomEx2(uint32_t, uint16_t, const void*, uint32_t, uint32_t) { return kInvalidHandle; }
MV_EXPORT uint32_t MVAppUpdateOptionRomEx(uint32_t, uint16_t, const void*, uint32_t, uint32_t) { return kInvalidHandle; }
MV_EXPORT uint32_t MVGetOptionRomEx(uint32_t, uint16_t, void*, uint32_t, uint32_t) { return kInvalidHandle; }
MV_EXPORT uint32_t MVGetOptionRomLayout(uint32_t, uint16_t, OptionRomLayout*) { return kInvalidHandle; }
MV_EXPORT uint32_t MVGetOptionRomOffset(uint32_t, uint16_t, uint32_t, uint32_t*) { return kInvalidHandle; }
MV_EXPORT uint32_t MVGetSFPData(uint32_t, uint16_t, void*, uint32_t) { return kInvalidHandle; }
MV_EXPORT uint32_t MVGetStatistics(uint32_t, uint16_t, Statistics*) { return kInvalidHandle; }
