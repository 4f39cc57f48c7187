// What the library expects of the device-installation services (the SetupAPI
// device lists and properties, the Configuration Manager's device IDs and
// resource lists). Our own shape of those services: a device list is a value
// holding the devices present when it was taken; properties are read with the
// caller's buffer and answer Windows error values.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace plat {

constexpr char kNetClassGuid[] = "{4D36E972-E325-11CE-BFC1-08002BE10318}";

// Flags of setupDiGetClassDevs.
constexpr uint32_t kDigcfPresent = 0x2;

// Windows error values of the SetupAPI calls.
constexpr uint32_t kErrorSuccess = 0;
constexpr uint32_t kErrorInvalidData = 13;
constexpr uint32_t kErrorInvalidParameter = 87;
constexpr uint32_t kErrorInsufficientBuffer = 122;
constexpr uint32_t kErrorNoMoreItems = 259;
constexpr uint32_t kErrorNoSuchDevinst = 0xE000020B;

// Configuration Manager results.
constexpr uint32_t kCrSuccess = 0;
constexpr uint32_t kCrInvalidPointer = 0x03;
constexpr uint32_t kCrNoSuchDevnode = 0x0D;
constexpr uint32_t kCrNoMoreLogConf = 0x14;
constexpr uint32_t kCrNoMoreResDes = 0x16;
constexpr uint32_t kCrBufferSmall = 0x1A;

// Device registry properties (the SPDRP_ codes).
constexpr uint32_t kSpdrpDeviceDesc = 0;
constexpr uint32_t kSpdrpHardwareId = 1;
constexpr uint32_t kSpdrpDriver = 9;
constexpr uint32_t kSpdrpConfigFlags = 10;
constexpr uint32_t kSpdrpFriendlyName = 12;
constexpr uint32_t kSpdrpLocationInformation = 13;
constexpr uint32_t kSpdrpBusNumber = 21;
constexpr uint32_t kSpdrpAddress = 28;

// Registry types of property data (as RegType of plat/host.h).
constexpr uint32_t kRegSz = 1;
constexpr uint32_t kRegDword = 4;
constexpr uint32_t kRegMultiSz = 7;

using DevInst = uint32_t;

struct DevInfoData {
  std::string classGuid;
  DevInst devInst = 0;
};

// A property-change request (the class install parameters of
// DIF_PROPERTYCHANGE).
constexpr uint32_t kDifPropertyChange = 0x12;
constexpr uint32_t kDicsEnable = 1;
constexpr uint32_t kDicsDisable = 2;
constexpr uint32_t kDicsFlagGlobal = 1;
constexpr uint32_t kDicsFlagConfigSpecific = 2;
// Flags of the device install parameters.
constexpr uint32_t kDiNeedRestart = 0x80;
constexpr uint32_t kDiNeedReboot = 0x100;

struct PropChangeParams {
  uint32_t installFunction = kDifPropertyChange;
  uint32_t stateChange = 0;
  uint32_t scope = 0;
  uint32_t hwProfile = 0;
};

// The devices of one class, in the host's order, with the class install
// parameters set on them and their install flags.
struct DriverInfo {
  std::string description;
  std::string provider;
  uint16_t year = 0, month = 0, day = 0;
  uint64_t version = 0;  // four 16-bit parts, high to low
};

struct DevInfoSet {
  std::string classGuid;
  std::vector<DevInst> devices;
  uint32_t machine = 0;  // the local machine
  std::map<DevInst, PropChangeParams> classInstallParams;
  std::map<DevInst, uint32_t> installFlags;
  // A device's driver list as it was built, read from then on (Windows).
  mutable std::map<DevInst, std::vector<DriverInfo>> driverLists;
};

// false with *error set when the list cannot be had.
bool setupDiGetClassDevs(const std::string& classGuid, uint32_t flags, DevInfoSet* out, uint32_t* error);
// The same, only devices whose instance ID begins with the enumerator ("PCI").
bool setupDiGetClassDevs(const std::string& classGuid, const std::string& enumerator, uint32_t flags,
                         DevInfoSet* out, uint32_t* error);
// false (kErrorNoMoreItems) past the last device.
bool setupDiEnumDeviceInfo(const DevInfoSet& set, uint32_t index, DevInfoData* out);
// Copies the property into buffer (size bytes; texts with their terminator,
// multi-texts with the double terminator). *required gets the size needed.
// kErrorInsufficientBuffer when it does not fit (type and size still given),
// kErrorInvalidData when the device has no such property.
uint32_t setupDiGetDeviceRegistryProperty(const DevInfoSet& set, const DevInfoData& data, uint32_t property,
                                          uint32_t* regType, uint8_t* buffer, uint32_t size, uint32_t* required);
uint32_t setupDiGetDeviceInstanceId(const DevInfoSet& set, const DevInfoData& data, char* buffer, uint32_t size,
                                    uint32_t* required);

// Sets the property-change request of one device of the set.
bool setupDiSetClassInstallParams(DevInfoSet* set, const DevInfoData& data, const PropChangeParams& params,
                                  uint32_t* error);
// Runs the install function with the parameters set for the device: a
// property change enables or disables it. false with *error when the class
// installer fails or no parameters were set.
bool setupDiCallClassInstaller(uint32_t installFunction, DevInfoSet* set, const DevInfoData& data, uint32_t* error);
// The device's install flags (kDiNeedRestart, kDiNeedReboot) after a call.
bool setupDiGetDeviceInstallParams(const DevInfoSet& set, const DevInfoData& data, uint32_t* flags, uint32_t* error);

// The device instance ID (kCrBufferSmall when it does not fit with its terminator).
uint32_t cmGetDeviceIdEx(DevInst dev, char* buffer, uint32_t size, uint32_t machine);

// ---- resources ----------------------------------------------------------------
constexpr uint32_t kAllocLogConf = 2;
constexpr uint32_t kBootLogConf = 3;
constexpr uint32_t kResTypeMem = 1;
constexpr uint32_t kResTypeIo = 2;
constexpr uint32_t kResTypeIrq = 4;

struct LogConf {
  DevInst dev = 0;
  uint32_t kind = 0;
};
// A resource descriptor: the position of one resource in its configuration.
struct ResDes {
  LogConf conf;
  uint32_t type = 0;
  uint32_t index = 0;
};
struct ResData {
  uint32_t type = 0;
  uint64_t base = 0;  // memory and I/O: allocated range
  uint64_t end = 0;
  uint32_t irq = 0;   // IRQ: allocated number
};

uint32_t cmGetFirstLogConf(DevInst dev, uint32_t kind, LogConf* out);
// The first descriptor of the type in the configuration, or the next one after current.
uint32_t cmGetNextResDes(const LogConf& conf, uint32_t type, ResDes* out);
uint32_t cmGetNextResDes(const ResDes& current, uint32_t type, ResDes* out);
uint32_t cmGetResDesData(const ResDes& des, ResData* out);

// ---- drivers ----------------------------------------------------------------------
uint32_t setupDiBuildDriverInfoList(const DevInfoSet& set, const DevInfoData& data);
// kErrorNoMoreItems past the last driver.
uint32_t setupDiEnumDriverInfo(const DevInfoSet& set, const DevInfoData& data, uint32_t index, DriverInfo* out);

}  // namespace plat
