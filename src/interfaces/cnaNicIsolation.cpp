// Isolation and restore of the maker's NICs around a flash update.
#include "cnaNicIsolation.h"

#include "cnaAdapters.h"
#include "cnaNicDriver.h"
#include "cnaUtil.h"
#include "plat/host.h"

#define CNA_LOG_UNIT "cnaInterfacesWindows"
#include "cnaLog.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <strings.h>

namespace {

constexpr char kClassRoot[] = "HKEY_LOCAL_MACHINE\\SYSTEM\\CurrentControlSet\\Control\\Class\\";
constexpr char kLoadFirmware[] = "LoadFirmware";

std::optional<std::string> regText(const std::string& key, const char* name, size_t limit) {
  auto v = plat::regGetValue(key, name);
  if (!v || (v->type != plat::RegType::String && v->type != plat::RegType::ExpandString)) return std::nullopt;
  return v->str.substr(0, limit - 1);
}

// A text property of the device; the SetupAPI error otherwise.
uint32_t deviceText(const plat::DevInfoSet& set, const plat::DevInfoData& data, uint32_t property, char* out,
                    uint32_t size) {
  std::memset(out, 0, size);
  uint32_t type = 0, required = 0;
  return plat::setupDiGetDeviceRegistryProperty(set, data, property, &type, reinterpret_cast<uint8_t*>(out), size - 1,
                                                &required);
}

DeviceData* entryOfDriverKey(std::vector<DeviceData>* devices, const char* driverKey) {
  for (DeviceData& d : *devices)
    if (strcasecmp(d.DriverKey, driverKey) == 0) return &d;
  return nullptr;
}

std::vector<std::string> nicList(const std::vector<DeviceData>& devices) {
  std::vector<std::string> nics;
  for (const DeviceData& d : devices)
    if (d.NetCfgInstanceId[0]) nics.emplace_back(d.NetCfgInstanceId);
  return nics;
}

bool rebootAsked(const std::vector<DeviceData>& devices) {
  return std::any_of(devices.begin(), devices.end(), [](const DeviceData& d) { return d.rebootNeeded != 0; });
}

// The maker's devices of one class with their device data ("NET" or
// "SCSIADAPTER" in the log); for the network class 5 when there is none.
CNA_STATUS collectClass(const char* prefix, const char* classGuid, const char* label,
                        std::vector<DeviceData>* devices) {
  if (CNA_STATUS st = wzwinGetTarvexDevices(classGuid, devices)) {
    LOG_ERROR("%swzwinGetTarvexDevices(GUID_DEVCLASS_%s) returned error %u", prefix, label, st);
    return st;
  }
  if (classGuid == kGuidDevClassNet && devices->empty()) {
    LOG_ERROR("%snic driver must be installed for this to run() returned error %u", prefix, CNA_STATUS_NOT_FOUND);
    return CNA_STATUS_NOT_FOUND;
  }
  if (CNA_STATUS st = wzwinGetTarvexDiDeviceInfo(classGuid, devices)) {
    LOG_ERROR("%swzwinGetTarvexDiDeviceInfo(GUID_DEVCLASS_%s) returned error %u", prefix, label, st);
    return st;
  }
  return CNA_STATUS_SUCCESS;
}
CNA_STATUS collectDevices(const char* prefix, std::vector<DeviceData>* devices) {
  return collectClass(prefix, kGuidDevClassNet, "NET", devices);
}
CNA_STATUS collectStorageDevices(const char* prefix, std::vector<DeviceData>* devices) {
  return collectClass(prefix, kGuidDevClassScsiAdapter, "SCSIADAPTER", devices);
}

CNA_STATUS enableClass(const char* classGuid, uint32_t enable, std::vector<DeviceData>* devices) {
  return wzwinEnableTarvexNICDevices(classGuid, enable, kAnyPciLocation, kAnyPciLocation, devices);
}

}  // namespace

CNA_STATUS wzwinGetTarvexDevices(const char* classGuid, std::vector<DeviceData>* devices) {
  if (!classGuid || !devices) return CNA_STATUS_INVALID_PARAMETER;
  const std::string classKey = std::string(kClassRoot) + classGuid;
  const std::string shortKey = classKey.substr(std::strlen("HKEY_LOCAL_MACHINE\\"));
  if (plat::regCreateKey(classKey) != plat::kRegOk) {
    LOG_ERROR("wzwinGetTarvexDevices() RegCreateKeyEx( HKLM\\%s ) FAILED", shortKey.c_str());
    return CNA_STATUS_REGISTRY;
  }
  const bool net = strcasecmp(classGuid, kGuidDevClassNet) == 0;
  for (const std::string& rawSub : plat::regSubkeys(classKey)) {
    const std::string sub = rawSub.substr(0, 255);
    if (strcasecmp(sub.c_str(), "Properties") == 0) continue;
    const std::string key = classKey + "\\" + sub;
    if (!plat::regKeyExists(key)) {
      LOG_WARNING("wzwinGetTarvexDevices() RegOpenKeyEx( HKLM\\%s\\%s ) ERROR_FILE_NOT_FOUND skipping", shortKey.c_str(),
                  sub.c_str());
      continue;
    }
    auto matching = regText(key, "MatchingDeviceID", 256);
    if (!matching) {
      LOG_TRACE("wzwinGetTarvexDevices() %s has no MatchingDeviceID", sub.c_str());
      continue;
    }
    std::optional<std::string> id;
    if (net && !(id = regText(key, "NetCfgInstanceId", 256))) continue;
    if (!isTarvexMatchingDeviceId(*matching)) continue;
    LOG_TRACE("wzwinGetTarvexDevices() Adding device [%s] to response list", matching->c_str());
    DeviceData d{};
    std::snprintf(d.DriverKey, sizeof d.DriverKey, "%.40s\\%.210s", classGuid, sub.c_str());
    if (id) safeStrCopy(d.NetCfgInstanceId, id->c_str(), sizeof d.NetCfgInstanceId);
    devices->push_back(std::move(d));
  }
  for (size_t i = 0; i < devices->size(); ++i) {
    LOG_TRACE("wzwinGetTarvexDevices() DeviceData[%u].DriverKey        = %s", static_cast<uint32_t>(i),
              (*devices)[i].DriverKey);
    LOG_TRACE("wzwinGetTarvexDevices() DeviceData[%u].NetCfgInstanceId = %s", static_cast<uint32_t>(i),
              (*devices)[i].NetCfgInstanceId);
  }
  return CNA_STATUS_SUCCESS;
}

CNA_STATUS wzwinGetTarvexDiDeviceInfo(const char* classGuid, std::vector<DeviceData>* devices) {
  if (!classGuid || !devices) return CNA_STATUS_INVALID_PARAMETER;
  if (devices->empty()) return CNA_STATUS_SUCCESS;
  plat::DevInfoSet set;
  uint32_t err = 0;
  if (!plat::setupDiGetClassDevs(classGuid, "PCI", plat::kDigcfPresent, &set, &err)) {
    LOG_ERROR("wzwinGetTarvexDiDeviceInfo() SetupDiGetClassDevs() failed with %d", static_cast<int>(err));
    return CNA_STATUS_SYSTEM_CALL_FAILED;
  }
  plat::DevInfoData data;
  for (uint32_t i = 0; plat::setupDiEnumDeviceInfo(set, i, &data); ++i) {
    char driverKey[256], location[256];
    uint32_t flags = 0, type = 0, required = 0;
    if ((err = deviceText(set, data, plat::kSpdrpDriver, driverKey, sizeof driverKey))) {
      LOG_ERROR("wzwinGetTarvexDiDeviceInfo() SetupDiGetDeviceRegistryProperty(SPDRP_DRIVER) failed with %d",
                static_cast<int>(err));
      return CNA_STATUS_SYSTEM_CALL_FAILED;
    }
    if ((err = deviceText(set, data, plat::kSpdrpLocationInformation, location, sizeof location))) {
      LOG_ERROR("wzwinGetTarvexDiDeviceInfo() SetupDiGetDeviceRegistryProperty(SPDRP_LOCATION_INFORMATION) failed "
                "with %d",
                static_cast<int>(err));
      return CNA_STATUS_SYSTEM_CALL_FAILED;
    }
    if ((err = plat::setupDiGetDeviceRegistryProperty(set, data, plat::kSpdrpConfigFlags, &type,
                                                      reinterpret_cast<uint8_t*>(&flags), sizeof flags, &required))) {
      LOG_ERROR("wzwinGetTarvexDiDeviceInfo() SetupDiGetDeviceRegistryProperty(SPDRP_CONFIGFLAGS) failed with %d",
                static_cast<int>(err));
      return CNA_STATUS_SYSTEM_CALL_FAILED;
    }
    int bus = 0, dev = 0;
    uint32_t ubus = 0, udev = 0, ufn = 0;
    if (std::sscanf(location, "PCI bus %d, device %d", &bus, &dev) == 2) {
      ubus = static_cast<uint32_t>(bus);
      udev = static_cast<uint32_t>(dev);
    } else if (!parsePciBusDevFunc(location, &ubus, &udev, &ufn)) {
      LOG_ERROR("wzwinGetTarvexDiDeviceInfo() sscanf(%s) failed", location);
      return CNA_STATUS_SYSTEM_CALL_FAILED;
    }
    LOG_TRACE("wzwinGetTarvexDiDeviceInfo() found pcibus=%d, pcidevice=%d", static_cast<int>(ubus),
              static_cast<int>(udev));
    if (DeviceData* d = entryOfDriverKey(devices, driverKey)) {
      d->PCIBus = ubus;
      d->PCIDevice = udev;
      d->InitEnabled = (flags & 1u) ? 0 : 1;
      d->ClassGUID = classGuid;
    }
  }
  for (const DeviceData& d : *devices)
    LOG_TRACE("wzwinGetTarvexDiDeviceInfo() DriverKey=%s, NetCfgInstanceId=%s, ClassGUID=%s, InitEnabled=%u, "
              "PCIBus=%u, PCIDevice=%u",
              d.DriverKey, d.NetCfgInstanceId, d.ClassGUID.c_str(), d.InitEnabled, d.PCIBus, d.PCIDevice);
  return CNA_STATUS_SUCCESS;
}

CNA_STATUS wzwinEnableTarvexDevice(uint32_t enable, uint32_t* rebootNeeded, plat::DevInfoSet* set,
                                   const plat::DevInfoData& data) {
  if (!rebootNeeded || !set) return CNA_STATUS_INVALID_PARAMETER;
  *rebootNeeded = 0;
  uint32_t err = 0;
  if (enable) {
    // The global state first; a device enabled there already answers as it may.
    plat::PropChangeParams global{plat::kDifPropertyChange, plat::kDicsEnable, plat::kDicsFlagGlobal, 0};
    if (plat::setupDiSetClassInstallParams(set, data, global, &err))
      plat::setupDiCallClassInstaller(plat::kDifPropertyChange, set, data, &err);
  }
  plat::PropChangeParams p{plat::kDifPropertyChange, enable ? plat::kDicsEnable : plat::kDicsDisable,
                           plat::kDicsFlagConfigSpecific, 0};
  if (!plat::setupDiSetClassInstallParams(set, data, p, &err) ||
      !plat::setupDiCallClassInstaller(plat::kDifPropertyChange, set, data, &err)) {
    LOG_ERROR("wzwinEnableTarvexDevice() failed to invoke DIF_PROPERTYCHANGE");
    return CNA_STATUS_SYSTEM_CALL_FAILED;
  }
  uint32_t flags = 0;
  if (plat::setupDiGetDeviceInstallParams(*set, data, &flags, &err) &&
      (flags & (plat::kDiNeedRestart | plat::kDiNeedReboot)))
    *rebootNeeded = 1;
  return CNA_STATUS_SUCCESS;
}

CNA_STATUS wzwinEnableTarvexNICDevices(const char* classGuid, uint32_t enable, uint32_t bus, uint32_t device,
                                       std::vector<DeviceData>* devices) {
  if (!classGuid || !devices) return CNA_STATUS_INVALID_PARAMETER;
  if (devices->empty()) return CNA_STATUS_SUCCESS;
  plat::DevInfoSet set;
  uint32_t err = 0;
  if (!plat::setupDiGetClassDevs(classGuid, "PCI", plat::kDigcfPresent, &set, &err)) {
    LOG_ERROR("wzwinEnableTarvexNICDevices() SetupDiGetClassDevs() failed");
    return CNA_STATUS_SYSTEM_CALL_FAILED;
  }
  CNA_STATUS result = CNA_STATUS_SUCCESS;
  plat::DevInfoData data;
  for (uint32_t i = 0; plat::setupDiEnumDeviceInfo(set, i, &data); ++i) {
    char driverKey[256];
    if ((err = deviceText(set, data, plat::kSpdrpDriver, driverKey, sizeof driverKey))) {
      LOG_ERROR("wzwinEnableTarvexNICDevices() SetupDiGetDeviceRegistryProperty(SPDRP_DRIVER) failed with %d",
                static_cast<int>(err));
      return CNA_STATUS_SYSTEM_CALL_FAILED;
    }
    LOG_ERROR("wzwinEnableTarvexNICDevices() driverKey=%s", driverKey);
    for (DeviceData& d : *devices) {
      if (d.ClassGUID.empty()) {
        LOG_ERROR("wzwinEnableTarvexNICDevices() driverKey=%s, skipping null classid", d.DriverKey);
        continue;
      }
      if (strcasecmp(d.DriverKey, driverKey) != 0) continue;
      if (bus != kAnyPciLocation && device != kAnyPciLocation && (bus != d.PCIBus || device != d.PCIDevice)) {
        LOG_TRACE("wzwinEnableTarvexNICDevices() mismatch PCIBus=%u, PCUDevice=%u", d.PCIBus, d.PCIDevice);
        break;
      }
      result = wzwinEnableTarvexDevice(enable, &d.rebootNeeded, &set, data);
      if (result)
        LOG_ERROR("wzwinEnableTarvexNICDevices() wzwinEnableTarvexNICDevice(%s) failed with %u", d.DriverKey, result);
      else
        LOG_TRACE("wzwinEnableTarvexNICDevices() wzwinEnableTarvexNICDevice(%s, %s) SUCCESS", d.DriverKey,
                  enable ? "ENABLE" : "DISABLE");
    }
  }
  return result;
}

uint32_t Read_Write_Registry(const std::vector<std::string>& nics, uint32_t set, std::vector<std::string>* changed) {
  const std::string classKey = std::string(kClassRoot) + kGuidDevClassNet;
  if (plat::regCreateKey(classKey) != plat::kRegOk) {
    LOG_ERROR(": Creating Registry Key Failed");
    return 0;
  }
  std::vector<std::string> done;  // the keys this call changed
  uint32_t ok = 1;
  for (const std::string& sub : plat::regSubkeys(classKey)) {
    if (strcasecmp(sub.c_str(), "Properties") == 0) continue;
    const std::string key = classKey + "\\" + sub;
    auto id = regText(key, "NetCfgInstanceId", 256);
    if (!id) continue;
    const bool listed = std::any_of(nics.begin(), nics.end(),
                                    [&](const std::string& n) { return strcasecmp(n.c_str(), id->c_str()) == 0; });
    if (!listed) continue;
    if (set) {
      if (plat::regSetValue(key, kLoadFirmware, plat::RegValue::ofString("3")) != plat::kRegOk) {
        LOG_ERROR("RegSetValueEx failed");
        // A half-marked set of NICs would come up in two modes: take the marks back.
        for (const std::string& k : done) plat::regDeleteValue(k, kLoadFirmware);
        done.clear();
        ok = 0;
        break;
      }
      LOG_TRACE("Read_Write_Registry: Set LoadFirmware=3 for NetCfgInstanceID=%s", id->c_str());
    } else {
      if (!plat::regGetValue(key, kLoadFirmware)) {
        LOG_TRACE("Read_Write_Registry: no LoadFirmware for NetCfgInstanceID=%s", id->c_str());
        continue;
      }
      if (plat::regDeleteValue(key, kLoadFirmware) != plat::kRegOk) {
        LOG_ERROR("RegDeleteValue failed");
        ok = 0;
        continue;
      }
      LOG_TRACE("Read_Write_Registry: Remove LoadFirmware=3 for NetCfgInstanceID=%s", id->c_str());
    }
    done.push_back(key);
    if (changed) changed->push_back(*id);
  }
  if (!ok && set && changed) changed->clear();
  return ok;
}

CNA_EXPORT CNA_STATUS cnaIsolateTarvexNics(void) {
  constexpr char kPrefix[] = "prepWinOSForFlashUpdate() - ";
  std::vector<DeviceData> devices;
  if (CNA_STATUS st = collectDevices(kPrefix, &devices)) return st;
  if (!Read_Write_Registry(nicList(devices), 1)) {
    LOG_ERROR("%sRead_Write_Registry() failed to set LoadFirmware", kPrefix);
    return CNA_STATUS_REGISTRY;
  }
  if (CNA_STATUS st = collectStorageDevices(kPrefix, &devices)) return st;
  if (CNA_STATUS st = enableClass(kGuidDevClassNet, 0, &devices)) {
    LOG_ERROR("%swzwinEnableTarvexDevices( GUID_DEVCLASS_NET, FALSE ) returned error %u", kPrefix, st);
    return st;
  }
  if (CNA_STATUS st = enableClass(kGuidDevClassScsiAdapter, 0, &devices)) {
    LOG_ERROR("%swzwinEnableTarvexDevices( GUID_DEVCLASS_SCSIADAPTER, FALSE ) returned error %u", kPrefix, st);
    enableClass(kGuidDevClassNet, 1, &devices);
    return st;
  }
  if (CNA_STATUS st = enableClass(kGuidDevClassNet, 1, &devices)) {
    LOG_ERROR("%swzwinEnableTarvexDevices( GUID_DEVCLASS_NET, TRUE ) returned error %u", kPrefix, st);
    return st;
  }
  return rebootAsked(devices) ? CNA_STATUS_REBOOT_AND_RETRY : CNA_STATUS_SUCCESS;
}

CNA_EXPORT CNA_STATUS cnaRestoreTarvexNics(void) {
  constexpr char kPrefix[] = "cnaRestoreTarvexNics() - ";
  std::vector<DeviceData> devices;
  if (CNA_STATUS st = collectDevices(kPrefix, &devices)) return st;
  const std::vector<std::string> nics = nicList(devices);
  if (CNA_STATUS st = collectStorageDevices(kPrefix, &devices)) return st;
  std::vector<std::string> restored;
  if (!Read_Write_Registry(nics, 0, &restored)) LOG_ERROR("cnaRestoreTarvexNics: Error Setting Registry");
  if (CNA_STATUS st = enableClass(kGuidDevClassScsiAdapter, 1, &devices)) {
    LOG_ERROR("%swzwinEnableTarvexDevices( GUID_DEVCLASS_SCSIADAPTER, TRUE ) returned error %u", kPrefix, st);
    enableClass(kGuidDevClassNet, 1, &devices);
    return st;
  }
  // The NICs whose mark went come up again, so their driver starts without it.
  std::vector<DeviceData> restart;
  for (const DeviceData& d : devices)
    for (const std::string& id : restored)
      if (strcasecmp(d.NetCfgInstanceId, id.c_str()) == 0) restart.push_back(d);
  CNA_STATUS st = enableClass(kGuidDevClassNet, 0, &restart);
  if (st) LOG_ERROR("%swzwinEnableTarvexDevices( GUID_DEVCLASS_NET, FALSE ) returned error %u", kPrefix, st);
  if (CNA_STATUS en = enableClass(kGuidDevClassNet, 1, &restart)) {
    LOG_ERROR("%swzwinEnableTarvexDevices( GUID_DEVCLASS_NET, TRUE ) returned error %u", kPrefix, en);
    if (!st) st = en;
  }
  if (st) return st;
  return rebootAsked(devices) || rebootAsked(restart) ? CNA_STATUS_REBOOT_REQUIRED : CNA_STATUS_SUCCESS;
}
