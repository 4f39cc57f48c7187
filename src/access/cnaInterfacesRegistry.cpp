// Lookups behind the host interface list: the SetupAPI record of an
// interface's device, values of its network-class driver key, PCI location
// numbers, and the legacy teaming driver's team and VLAN parameters.
#include "cnaDeviceAttr.h"

#include "cnaCommon.h"
#include "cnaHostSnapshot.h"
#include "cnaTeams.h"
#include "plat/host.h"
#include "cnaUtil.h"

#include <cctype>
#include <cstdio>
#include <cstring>

#define CNA_LOG_UNIT "cnaInterfacesWindows"
#include "cnaLog.h"

namespace {

constexpr char kClassRoot[] = "HKEY_LOCAL_MACHINE\\SYSTEM\\CurrentControlSet\\Control\\Class";
constexpr char kVtMiniportEnum[] = "HKEY_LOCAL_MACHINE\\SYSTEM\\CurrentControlSet\\Enum\\Root\\WZ_VTIDMP";
constexpr char kNetClassGuidText[] = "{4D36E972-E325-11CE-BFC1-08002bE10318}";

bool iequal(const std::string& a, const char* b) {
  size_t n = std::strlen(b);
  if (a.size() != n) return false;
  for (size_t i = 0; i < n; ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  return true;
}

// The subkey of parent named like name without regard to case.
std::optional<std::string> subkeyNoCase(const char* parent, const char* name) {
  for (const std::string& k : plat::regSubkeys(parent))
    if (iequal(k, name)) return std::string(parent) + "\\" + k;
  return std::nullopt;
}

enum class DwordRead { Ok, Missing, WrongType };

DwordRead readDword(const std::string& key, const char* name, uint32_t* out) {
  *out = 0;
  auto v = plat::regGetValue(key, name);
  if (!v) return DwordRead::Missing;
  if (v->type != plat::RegType::Dword) return DwordRead::WrongType;
  *out = v->dword;
  return DwordRead::Ok;
}

// Reads a DWORD and logs a missing or mistyped value at error level.
bool readDwordLogged(const std::string& key, const char* name, uint32_t* out) {
  switch (readDword(key, name, out)) {
    case DwordRead::Ok: return true;
    case DwordRead::Missing: LOG_ERROR("Expected Registry Entry %s was not found", name); return false;
    case DwordRead::WrongType: LOG_ERROR("Registry Entry %s type incorrect", name); return false;
  }
  return false;
}

bool multiContainsNoCase(const std::vector<std::string>& list, const char* text) {
  for (const std::string& s : list)
    if (iequal(s, text)) return true;
  return false;
}

// A string value into a caller's text: 0, 5 missing, 14 not a string or no
// key, 2 when it does not fit.
uint32_t readStringValue(const std::string& key, const char* name, char* out, uint32_t size) {
  if (!plat::regKeyExists(key)) return CNA_STATUS_SYSTEM_CALL_FAILED;
  auto v = plat::regGetValue(key, name);
  if (!v) return CNA_STATUS_NOT_FOUND;
  if (v->type != plat::RegType::String && v->type != plat::RegType::ExpandString) return CNA_STATUS_SYSTEM_CALL_FAILED;
  if (v->str.size() + 1 > size) return CNA_STATUS_BUFFER_TOO_SMALL;
  std::memcpy(out, v->str.c_str(), v->str.size() + 1);
  return CNA_STATUS_SUCCESS;
}

DriverKeyRead readDriverKey(const char* driverKey, const char* valueName) {
  DriverKeyRead r;
  if (!plat::regKeyExists(kClassRoot)) {
    r.fail = DriverKeyRead::Fail::NoClassRoot;
    return r;
  }
  std::string key = std::string(kClassRoot) + "\\" + driverKey;
  if (!plat::regKeyExists(key)) {
    r.fail = DriverKeyRead::Fail::NoKey;
    return r;
  }
  auto v = plat::regGetValue(key, valueName);
  // The value is read with room for 128 bytes, its terminator included.
  if (!v || ((v->type == plat::RegType::String || v->type == plat::RegType::ExpandString) && v->str.size() + 1 > 128)) {
    r.fail = DriverKeyRead::Fail::NoValue;
    r.error = v ? 234 : 2;
    return r;
  }
  if (v->type != plat::RegType::String) {
    r.fail = DriverKeyRead::Fail::WrongType;
    r.dataType = int(v->type);
    return r;
  }
  r.value = v->str;
  return r;
}

// Logs a failed read as the lookup does when it makes it.
std::optional<std::string> reportDriverKey(const DriverKeyRead& r, const char* driverKey, const char* valueName) {
  switch (r.fail) {
    case DriverKeyRead::Fail::None:
      return r.value;
    case DriverKeyRead::Fail::NoClassRoot:
      LOG_ERROR("getRegistryKey : error opening key [HKLM\\SYSTEM\\CurrentControlSet\\Control\\Class]");
      break;
    case DriverKeyRead::Fail::NoKey:
      LOG_ERROR("getRegistryKey : error opening key [HKLM\\SYSTEM\\CurrentControlSet\\Control\\Class\\%s]", driverKey);
      break;
    case DriverKeyRead::Fail::NoValue:
      LOG_ERROR("getRegistryKey : RegQueryValueEx() for key [HKLM\\SYSTEM\\CurrentControlSet\\Control\\Class\\%s\\%s] "
                "failed with %d",
                driverKey, valueName, r.error);
      break;
    case DriverKeyRead::Fail::WrongType:
      LOG_ERROR("getRegistryKey : unexpected dataType=%d for key [HKLM\\SYSTEM\\CurrentControlSet\\Control\\Class\\%s\\%s] "
                "failed",
                r.dataType, driverKey, valueName);
      break;
  }
  return std::nullopt;
}

// What the lookup by GUID reads of one present net-class device.
HostSnapshot::NetDevice readNetDevice(const plat::DevInfoSet& set, const plat::DevInfoData& data) {
  HostSnapshot::NetDevice d;
  d.data = data;
  char devId[201] = {};
  // The list's own machine: lookups on other threads each have their own list.
  if (plat::cmGetDeviceIdEx(data.devInst, devId, sizeof devId, set.machine) != plat::kCrSuccess) devId[0] = '\0';
  d.deviceId = devId;
  d.driverKey = getDeviceStringProperty(set, data, plat::kSpdrpDriver);
  if (d.driverKey) d.netCfgInstanceId = readDriverKey(d.driverKey->c_str(), "NetCfgInstanceId");
  return d;
}

// The present net-class devices one at a time: the snapshot's list (read
// further from the host as far as asked) or, without one, a list of its own.
class NetDeviceWalk {
 public:
  NetDeviceWalk() {
    if (HostSnapshot* snap = cnaHostSnapshot()) {
      if (!snap->netDevices) {
        snap->netDevices = std::make_shared<HostSnapshot::NetDevices>();
        list_ = snap->netDevices.get();
        list_->listed = plat::setupDiGetClassDevs(plat::kNetClassGuid, plat::kDigcfPresent, &list_->set, &list_->error);
      }
      keep_ = snap->netDevices;
      list_ = keep_.get();
    } else {
      own_.listed = plat::setupDiGetClassDevs(plat::kNetClassGuid, plat::kDigcfPresent, &own_.set, &own_.error);
      list_ = &own_;
    }
  }
  bool listed() const { return list_->listed; }
  uint32_t error() const { return list_->error; }
  const plat::DevInfoSet& set() const { return list_->set; }
  // The device at index i, or null past the end.
  const HostSnapshot::NetDevice* at(uint32_t i) {
    if (list_ != &own_ && i < list_->devices.size()) return &list_->devices[i];
    if (list_->complete) return nullptr;
    plat::DevInfoData data;
    if (!plat::setupDiEnumDeviceInfo(list_->set, i, &data)) {
      list_->complete = true;
      return nullptr;
    }
    if (list_ == &own_) {
      current_ = readNetDevice(list_->set, data);
      return &current_;
    }
    list_->devices.push_back(readNetDevice(list_->set, data));
    return &list_->devices.back();
  }

 private:
  HostSnapshot::NetDevices own_;
  std::shared_ptr<HostSnapshot::NetDevices> keep_;
  HostSnapshot::NetDevices* list_ = nullptr;
  HostSnapshot::NetDevice current_;
};

}  // namespace

uint32_t cnaGetSetupAPIInfo(const char* guid, nicInfo** out) {
  if (guid == nullptr || out == nullptr) return CNA_STATUS_INVALID_PARAMETER;
  NetDeviceWalk walk;
  if (!walk.listed()) {
    LOG_ERROR("cnaGetSetupAPIInfo: SetupDiGetClassDevs() failed with error %d", int(walk.error()));
    return CNA_STATUS_SYSTEM_CALL_FAILED;
  }
  const plat::DevInfoSet& set = walk.set();
  nicInfoPtr info;
  plat::DevInfoData data;
  for (uint32_t i = 0; const HostSnapshot::NetDevice* dev = walk.at(i); ++i) {
    data = dev->data;
    if (!dev->driverKey) {
      LOG_TRACE("cnaGetSetupAPIInfo: getDeviceStringProperty( driverpath ) failed");
      continue;
    }
    auto cfgId = reportDriverKey(dev->netCfgInstanceId, dev->driverKey->c_str(), "NetCfgInstanceId");
    if (!cfgId) {
      LOG_TRACE("cnaGetSetupAPIInfo: getRegistryKey(NetCfgInstanceId) failed");
      continue;
    }
    // The whole name: a prefix (an empty name above all) names no device.
    if (*cfgId != guid) continue;
    info.reset(new nicInfo{});
    info->devInfo = data;
    info->driverKey = *dev->driverKey;
    info->guid = *cfgId;
    info->deviceInstanceId = dev->deviceId;
    break;
  }
  if (!info) return CNA_STATUS_SYSTEM_CALL_FAILED;
  const std::string& id = *info->deviceInstanceId;
  if (id.empty()) {
    LOG_TRACE("cnaGetSetupAPIInfo: devID is empty");
    return CNA_STATUS_SYSTEM_CALL_FAILED;
  }
  const bool composite = id.compare(0, 12, "COMPOSITEBUS") == 0;
  if (!composite) {
    auto cut = [&](char(&dst)[5], size_t at) { cnaCopyField(dst, at < id.size() ? id.substr(at, 4) : std::string()); };
    cut(info->vendorId, 8);
    cut(info->deviceId, 17);
    cut(info->subsysId, 29);
    cut(info->subsysVendorId, 33);
  }
  info->description = getDeviceStringProperty(set, data, plat::kSpdrpDeviceDesc);
  info->friendlyName = getDeviceStringProperty(set, data, plat::kSpdrpFriendlyName);
  info->location = getDeviceStringProperty(set, data, plat::kSpdrpLocationInformation);
  if (composite) {
    LOG_TRACE("cnaGetSetupAPIInfo: Cannot parse location for team");
  } else if (info->location) {
    if (cnaFindGroupsOfDigits(info->location->c_str(), info.get()) != 0) {
      LOG_TRACE("cnaGetSetupAPIInfo: location parsing - busno/deviceNo/functionNo failed");
      return CNA_STATUS_SYSTEM_CALL_FAILED;
    }
  } else {
    LOG_TRACE("cnaGetSetupAPIInfo: getDeviceStringProperty(Location) failed");
  }
  uint8_t flags[4] = {};
  uint32_t type = 0, required = 0;
  if (plat::setupDiGetDeviceRegistryProperty(set, data, plat::kSpdrpConfigFlags, &type, flags, sizeof flags,
                                             &required) == plat::kErrorSuccess)
    info->configFlags = static_cast<int8_t>(flags[0]);
  *out = info.release();
  return CNA_STATUS_SUCCESS;
}

std::optional<std::string> getRegistryKey(const char* driverKey, const char* valueName) {
  if (driverKey == nullptr || valueName == nullptr) return std::nullopt;
  return reportDriverKey(readDriverKey(driverKey, valueName), driverKey, valueName);
}

uint32_t cnaFindGroupsOfDigits(const char* location, nicInfo* info) {
  if (location == nullptr || *location == '\0') {
    LOG_TRACE("cnaFindGroupsOfDigits: invalid params");
    return CNA_STATUS_INVALID_PARAMETER;
  }
  if (info == nullptr) {
    LOG_TRACE("cnaFindGroupsOfDigits: wrong params");
    return CNA_STATUS_INVALID_PARAMETER;
  }
  char* fields[3] = {info->busNo, info->deviceNo, info->functionNo};
  for (char* f : fields) std::memset(f, 0, 8);
  int groups = 0;
  size_t len = 0;
  bool inGroup = false;
  for (const char* p = location; *p; ++p) {
    bool digit = std::isdigit(static_cast<unsigned char>(*p)) != 0;
    if (digit && !inGroup) {
      if (++groups > 3) {
        LOG_TRACE("cnaFindGroupsOfDigits: too many groups of digits in [%s]", location);
        return CNA_STATUS_INVALID_PARAMETER;
      }
      len = 0;
    }
    inGroup = digit;
    if (digit && len < 7) fields[groups - 1][len++] = *p;
  }
  if (groups < 3) {
    LOG_TRACE("cnaFindGroupsOfDigits: incorrect number of groups of digits  Expected number of groups is 3");
    return CNA_STATUS_INVALID_PARAMETER;
  }
  LOG_TRACE("cnaFindGroupsOfDigits: nicInfo->busNo=%s nicInfo->deviceNo=%s nicInfo->functionNo=%s\n", info->busNo,
            info->deviceNo, info->functionNo);
  return CNA_STATUS_SUCCESS;
}

uint16_t getPciFunctionFromLocation(const char* location) {
  unsigned short bus = 0, device = 0, function = 0;
  if (location == nullptr ||
      std::sscanf(location, "PCI bus %hu, device %hu, function %hu", &bus, &device, &function) != 3) {
    LOG_WARNING("Unable to parse string [%s]", location ? location : "");
    return 0;
  }
  LOG_TRACE("PciBusNumber=%u", unsigned(bus));
  LOG_TRACE("deviceNo=%u", unsigned(device));
  LOG_TRACE("functionID=%u", unsigned(function));
  return function;
}

uint32_t getDeviceAttrFromRegistry(const std::string& classKey, const char* guid, deviceAttr* out) {
  if (guid == nullptr || out == nullptr) return CNA_STATUS_INVALID_PARAMETER;
  std::memset(out, 0, sizeof *out);
  auto comp = plat::regGetValue(classKey, "ComponentID");
  if (!comp) {
    LOG_ERROR("Expected Registry Entry ComponentID was not found");
    return CNA_STATUS_SYSTEM_CALL_FAILED;
  }
  if (comp->type != plat::RegType::String) {
    LOG_ERROR("Registry Entry ComponentID type incorrect");
    return CNA_STATUS_SYSTEM_CALL_FAILED;
  }
  out->isTarvex = isTarvexPnpId(comp->str.c_str()) ? 1 : 0;
  out->isVirtual = comp->str.compare(0, 3, "pci") != 0 ? 1 : 0;
  if (!out->isVirtual) return CNA_STATUS_SUCCESS;

  std::string teamKey = subkeyNoCase(kVtTeamsKeyPath, guid).value_or(std::string(kVtTeamsKeyPath) + "\\" + guid);
  readDwordLogged(teamKey, "TeamId", &out->teamId);
  uint32_t vlanId = 0;
  // A team's own key carries VlanId 0: only a VLAN ID marks a VLAN.
  if (readDwordLogged(teamKey, "VlanId", &vlanId) && vlanId != 0) {
    out->isVLAN = 1;
    out->vlanId = vlanId;
  }
  uint32_t teamType = 0;
  if (readDwordLogged(teamKey, "TeamType", &teamType)) out->teamMode = wzvtTeamTypeToTeamMode(teamType);

  auto addMember = [&](const std::string& name) {
    if (out->memberCount >= 32) return;
    cnaCopyField(out->members[out->memberCount++], name);
  };
  if (out->vlanId >= 1 && out->teamId >= 1) {
    // A VLAN on a team: the team key with the same ID and mode and no VLAN.
    for (const std::string& k : plat::regSubkeys(kVtTeamsKeyPath)) {
      std::string path = std::string(kVtTeamsKeyPath) + "\\" + k;
      uint32_t tid = 0, vid = 0, type = 0;
      readDword(path, "TeamId", &tid);
      readDword(path, "VlanId", &vid);
      readDword(path, "TeamType", &type);
      if (vid == 0 && tid == out->teamId && wzvtTeamTypeToTeamMode(type) == out->teamMode) {
        addMember(k);
        break;
      }
    }
    return CNA_STATUS_SUCCESS;
  }
  for (const std::string& k : plat::regSubkeys(kVtAdaptersKeyPath)) {
    std::string path = std::string(kVtAdaptersKeyPath) + "\\" + k;
    if (out->vlanId < 1) {
      uint32_t tid = 0;
      if (readDwordLogged(path, "TeamId", &tid) && tid == out->teamId) addMember(k);
    } else {
      auto list = plat::regGetValue(path, "MiniportBindingList");
      if (!list)
        LOG_ERROR("Expected Registry Entry MiniportBindingList was not found");
      else if (list->type != plat::RegType::MultiString)
        LOG_ERROR("Registry Entry MiniportBindingList type incorrect");
      else if (multiContainsNoCase(list->multi, guid))
        addMember(k);
    }
  }
  return CNA_STATUS_SUCCESS;
}

uint32_t cnaGetTeamVLANAdapterRegistryList(cnaTeamAdapterEntry* entries, uint32_t* count) {
  if (count == nullptr) return CNA_STATUS_BUFFER_TOO_SMALL;
  uint32_t capacity = *count;
  *count = 0;
  if (entries == nullptr || capacity == 0) return CNA_STATUS_BUFFER_TOO_SMALL;
  if (!plat::regKeyExists(kVtAdaptersKeyPath)) return CNA_STATUS_SUCCESS;
  uint32_t visited = 0;
  for (const std::string& k : plat::regSubkeys(kVtAdaptersKeyPath)) {
    if (visited >= capacity) break;
    std::string path = std::string(kVtAdaptersKeyPath) + "\\" + k;
    cnaTeamAdapterEntry& e = entries[visited++];
    if (!plat::regKeyExists(path)) continue;
    uint32_t teamId = 0;
    switch (readDword(path, "TeamId", &teamId)) {
      case DwordRead::Missing: LOG_TRACE("Expected Registry Entry TeamId was not found"); break;
      case DwordRead::WrongType: LOG_TRACE("Registry Entry TeamId type incorrect"); break;
      case DwordRead::Ok: break;
    }
    LOG_TRACE("Registry Entry Team GUID=%s; TeamId=%d", k.c_str(), int(teamId));
    cnaCopyField(e.guid, k);
    e.teamId = teamId;
  }
  *count = visited;
  return CNA_STATUS_SUCCESS;
}

uint32_t getVTInterfaceBindings(const char* guid, char* buffer, uint32_t size, uint32_t* count) {
  if (count) *count = 0;
  if (buffer && size) std::memset(buffer, 0, size);
  if (guid == nullptr || buffer == nullptr || count == nullptr) return CNA_STATUS_INVALID_PARAMETER;

  // Appends one name to the multi-text; false when it does not fit (the
  // final extra terminator counted).
  uint32_t used = 0;
  auto append = [&](const std::string& s) {
    if (used + s.size() + 2 > size) return false;
    std::memcpy(buffer + used, s.c_str(), s.size() + 1);
    used += static_cast<uint32_t>(s.size() + 1);
    buffer[used] = '\0';
    ++*count;
    return true;
  };
  auto fail2 = [&] {
    std::memset(buffer, 0, size);
    *count = 0;
    return CNA_STATUS_BUFFER_TOO_SMALL;
  };
  auto teamKeyOf = [&](uint32_t teamId) -> std::optional<std::string> {
    for (const std::string& k : plat::regSubkeys(kVtTeamsKeyPath)) {
      std::string path = std::string(kVtTeamsKeyPath) + "\\" + k;
      uint32_t tid = 0, vid = 0;
      readDword(path, "TeamId", &tid);
      readDword(path, "VlanId", &vid);
      if (tid == teamId && vid == 0) return k;
    }
    return std::nullopt;
  };
  auto listTeamVlans = [&](uint32_t teamId) {
    for (const std::string& k : plat::regSubkeys(kVtTeamsKeyPath)) {
      std::string path = std::string(kVtTeamsKeyPath) + "\\" + k;
      uint32_t tid = 0, vid = 0;
      readDword(path, "TeamId", &tid);
      readDword(path, "VlanId", &vid);
      if (tid == teamId && vid >= 1 && !append(k)) return fail2();
    }
    return CNA_STATUS_SUCCESS;
  };

  if (auto adapterKey = subkeyNoCase(kVtAdaptersKeyPath, guid)) {
    uint32_t teamId = 0;
    if (readDwordLogged(*adapterKey, "TeamId", &teamId)) {
      if (teamId == 0) {
        auto list = plat::regGetValue(*adapterKey, "MiniportBindingList");
        if (!list) {
          LOG_ERROR("Expected Registry Entry MiniportBindingList was not found");
        } else if (list->type != plat::RegType::MultiString) {
          LOG_ERROR("Registry Entry MiniportBindingList type incorrect");
        } else {
          for (const std::string& s : list->multi)
            if (!append(s)) return fail2();
          return CNA_STATUS_SUCCESS;
        }
      } else {
        auto team = teamKeyOf(teamId);
        if (!team) return CNA_STATUS_NOT_FOUND;
        return append(*team) ? CNA_STATUS_SUCCESS : fail2();
      }
    }
  }
  auto teamKey = subkeyNoCase(kVtTeamsKeyPath, guid);
  if (!teamKey) return CNA_STATUS_NOT_FOUND;
  uint32_t tid = 0, vid = 0;
  readDword(*teamKey, "TeamId", &tid);
  readDword(*teamKey, "VlanId", &vid);
  if (tid >= 1 && vid == 0) return listTeamVlans(tid);
  return CNA_STATUS_SUCCESS;  // a VLAN lists nothing
}

uint32_t getVirtualMiniportDescription(const char* instance, char* out, uint32_t size) {
  if (instance == nullptr || out == nullptr || size == 0) return CNA_STATUS_INVALID_PARAMETER;
  char expected[160];
  std::snprintf(expected, sizeof expected, "%s\\%s", kNetClassGuidText, instance);
  if (!plat::regKeyExists(kVtMiniportEnum)) {
    LOG_ERROR("getVirtualMiniportDescription: unable to open [%s]", kVtMiniportEnum);
    return CNA_STATUS_SYSTEM_CALL_FAILED;
  }
  for (const std::string& k : plat::regSubkeys(kVtMiniportEnum)) {
    std::string path = std::string(kVtMiniportEnum) + "\\" + k;
    auto drv = plat::regGetValue(path, "Driver");
    if (!drv || drv->type != plat::RegType::String || !iequal(drv->str, expected)) continue;
    uint32_t st = readStringValue(path, "FriendlyName", out, size);
    if (st == CNA_STATUS_NOT_FOUND) st = readStringValue(path, "DeviceDesc", out, size);
    return st;
  }
  return CNA_STATUS_NOT_FOUND;
}

uint32_t getEnetAdapterAddresses(std::vector<plat::AdapterAddresses>* out) {
  if (out == nullptr) return CNA_STATUS_INVALID_PARAMETER;
  constexpr uint32_t kFlags =
      plat::kGaaSkipAnycast | plat::kGaaSkipMulticast | plat::kGaaIncludePrefix | plat::kGaaIncludeGateways;
  static_assert(kFlags == 0x96);
  uint32_t st = plat::getAdaptersAddresses(plat::kAfUnspec, kFlags, out);
  if (st == plat::kIpNotEnoughMemory) return CNA_STATUS_MEMORY_ALLOCATION;
  if (st != plat::kIpOk) {
    LOG_ERROR("GetAdaptersAddresses() call failed with error %d", int(st));
    return CNA_STATUS_SYSTEM_CALL_FAILED;
  }
  return CNA_STATUS_SUCCESS;
}
