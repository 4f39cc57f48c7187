// Isolation of the maker's NICs before a flash update and their restore:
// the network functions carry "LoadFirmware" while isolated, the storage
// functions are stopped. Only the class driver keys and the device
// installation services are used, never the adapters.
#pragma once

#include "cnaCommon.h"
#include "plat/setupapi.h"

#include <cstdint>
#include <string>
#include <vector>

struct DeviceData {
  char NetCfgInstanceId[64];  // network-class devices only
  char DriverKey[256];        // "<class GUID>\<subkey>" below the Class key
  std::string ClassGUID;      // empty until the device-list pass saw the device
  uint32_t PCIBus;
  uint32_t PCIDevice;
  uint32_t InitEnabled;       // 1 when not disabled in its configuration flags
  uint32_t rebootNeeded;      // a state change asked for a restart or reboot
};

constexpr char kGuidDevClassNet[] = "{4D36E972-E325-11CE-BFC1-08002BE10318}";
constexpr char kGuidDevClassScsiAdapter[] = "{4D36E97B-E325-11CE-BFC1-08002BE10318}";
constexpr uint32_t kAnyPciLocation = 0xFFFFFFFFu;

// Appends the maker's devices of the class found in the registry; 39 when
// the class key cannot be opened or walked.
CNA_STATUS wzwinGetTarvexDevices(const char* classGuid, std::vector<DeviceData>* devices);
// Fills location, state and class of the entries present in the class; 14
// when the device list or a property cannot be had.
CNA_STATUS wzwinGetTarvexDiDeviceInfo(const char* classGuid, std::vector<DeviceData>* devices);
// Enables (1) or disables (0) the present devices of the class that the
// array names (bus and device kAnyPciLocation: wherever they sit).
CNA_STATUS wzwinEnableTarvexNICDevices(const char* classGuid, uint32_t enable, uint32_t bus, uint32_t device,
                                       std::vector<DeviceData>* devices);
// One property change of one device; 0 or 14.
CNA_STATUS wzwinEnableTarvexDevice(uint32_t enable, uint32_t* rebootNeeded, plat::DevInfoSet* set,
                                   const plat::DevInfoData& data);
// Writes (set 1) or deletes (set 0) "LoadFirmware" in the network-class key
// of every NIC in the list. 1 done, 0 failed. A failing write removes the
// marks this call made; a NIC without the value is passed over when
// deleting. *changed (when given) receives the NICs whose key changed.
uint32_t Read_Write_Registry(const std::vector<std::string>& nics, uint32_t set,
                             std::vector<std::string>* changed = nullptr);
