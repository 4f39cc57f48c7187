// The device records behind one host interface: the SetupAPI record, the
// identity of the maker's devices, the network-class key and the attribute
// record (team, VLAN, virtual) of an interface GUID.
#include "cnaDeviceAttr.h"

#include "cnaCommon.h"
#include "cnaConversions.h"
#include "cnaHostSnapshot.h"
#include "cnaTeams.h"
#include "cnaUtil.h"
#include "netMIVOAPIMain.h"
#include "plat/host.h"
#include "wzhw.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <memory>

#define CNA_LOG_UNIT "cnaInterfacesWindows"
#include "cnaLog.h"

namespace {

// The PCI vendor of the NIC line the maker took over, and the device ID of
// the maker's teaming virtual function.
constexpr uint16_t kAcquiredVendorId = 0x1B3F;
constexpr char kTeamingVirtualDeviceId[] = "80FF";

bool startsNoCase(const char* text, const char* prefix) {
  size_t n = std::strlen(prefix);
  for (size_t i = 0; i < n; ++i) {
    if (text[i] == '\0') return false;
    if (std::tolower(static_cast<unsigned char>(text[i])) != std::tolower(static_cast<unsigned char>(prefix[i])))
      return false;
  }
  return true;
}

bool vendorPrefix(const char* text, uint16_t vendor) {
  char prefix[16];
  std::snprintf(prefix, sizeof prefix, "PCI\\VEN_%4.4X", vendor);
  return startsNoCase(text, prefix);
}

}  // namespace

// ---- identity helpers ---------------------------------------------------------

bool isTarvexPnpId(const char* id) {
  if (id == nullptr) return false;
  return vendorPrefix(id, wzhw::kVendorId) || vendorPrefix(id, kAcquiredVendorId) ||
         startsNoCase(id, "ROOT\\VK_TEAM_MP") || startsNoCase(id, "WZVTIDP") || startsNoCase(id, "wz_vtidmp");
}

bool isTeamingVirtualPnpId(const char* id) {
  if (id == nullptr) return false;
  if (vendorPrefix(id, wzhw::kVendorId))
    return std::strlen(id) >= 21 && std::strncmp(id + 17, kTeamingVirtualDeviceId, 4) == 0;
  return startsNoCase(id, "WZVTIDP") || startsNoCase(id, "wz_vtidmp");
}

std::optional<std::string> getDeviceStringProperty(const plat::DevInfoSet& set, const plat::DevInfoData& data,
                                                   uint32_t property) {
  std::vector<uint8_t> buf(1025);
  uint32_t type = 0, required = 0;
  uint32_t err = plat::setupDiGetDeviceRegistryProperty(set, data, property, &type, buf.data(),
                                                        static_cast<uint32_t>(buf.size()), &required);
  if (err == plat::kErrorInsufficientBuffer && type == plat::kRegSz) {
    buf.assign(required + 1, 0);
    err = plat::setupDiGetDeviceRegistryProperty(set, data, property, &type, buf.data(),
                                                 static_cast<uint32_t>(buf.size()), &required);
  }
  if (err != plat::kErrorSuccess) return std::nullopt;
  buf.back() = 0;  // terminated whatever the device gave
  return std::string(reinterpret_cast<const char*>(buf.data()));
}

namespace {

HostSnapshot::NetClassKeys listNetClassKeys() {
  HostSnapshot::NetClassKeys keys;
  keys.exists = plat::regKeyExists(kNetClassKeyPath);
  if (keys.exists)
    for (const std::string& sub : plat::regSubkeys(kNetClassKeyPath))
      keys.paths.push_back(std::string(kNetClassKeyPath) + "\\" + sub);
  return keys;
}

}  // namespace

uint32_t openNetClassKeyByGUID(const char* guid, std::string* key) {
  if (guid == nullptr || key == nullptr) return CNA_STATUS_INVALID_PARAMETER;
  // Within a snapshot the subkeys are listed once and their values read once.
  HostSnapshot* snap = cnaHostSnapshot();
  std::shared_ptr<HostSnapshot::NetClassKeys> keys;
  if (snap != nullptr) {
    if (!snap->netClassKeys) snap->netClassKeys = std::make_shared<HostSnapshot::NetClassKeys>(listNetClassKeys());
    keys = snap->netClassKeys;
  } else {
    keys = std::make_shared<HostSnapshot::NetClassKeys>(listNetClassKeys());
  }
  if (!keys->exists) return CNA_STATUS_SYSTEM_CALL_FAILED;
  for (size_t i = 0; i < keys->paths.size(); ++i) {
    if (i == keys->netCfgInstanceIds.size())
      keys->netCfgInstanceIds.push_back(plat::regGetValue(keys->paths[i], "NetCfgInstanceId"));
    const auto& v = keys->netCfgInstanceIds[i];
    if (v && v->type == plat::RegType::String && v->str == guid) {
      *key = keys->paths[i];
      return CNA_STATUS_SUCCESS;
    }
  }
  return CNA_STATUS_NOT_FOUND;
}

uint32_t findHWIDFromAdapterName(const char* guid, char* out, uint32_t size) {
  if (guid == nullptr || out == nullptr) return CNA_STATUS_INVALID_PARAMETER;
  if (!plat::regKeyExists(kNetworkKeyPath)) return CNA_STATUS_SYSTEM_CALL_FAILED;
  auto copyIfFits = [&](const std::string& s) {
    if (s.size() + 1 > size) return CNA_STATUS_BUFFER_TOO_SMALL;
    std::memcpy(out, s.c_str(), s.size() + 1);
    return CNA_STATUS_SUCCESS;
  };
  for (const std::string& sub : plat::regSubkeys(kNetworkKeyPath)) {
    if (sub != guid) continue;
    std::string conn = std::string(kNetworkKeyPath) + "\\" + sub + "\\Connection";
    if (!plat::regKeyExists(conn)) return CNA_STATUS_SYSTEM_CALL_FAILED;
    auto v = plat::regGetValue(conn, "PnpInstanceID");
    if (v) {
      if (v->type != plat::RegType::String) return CNA_STATUS_SYSTEM_CALL_FAILED;
      return copyIfFits(v->str);
    }
    std::string classKey;
    if (uint32_t st = openNetClassKeyByGUID(guid, &classKey)) return st;
    auto d = plat::regGetValue(classKey, "DeviceInstanceID");
    if (d && d->type == plat::RegType::String) return copyIfFits(d->str);
    return CNA_STATUS_SUCCESS;
  }
  return CNA_STATUS_NOT_FOUND;
}

void freeNicInfo(nicInfo* info) { delete info; }


// ---- attribute lookup -----------------------------------------------------------

uint32_t getDeviceAttrFromGUID(const char* guid, deviceAttr* out) {
  if (guid == nullptr || out == nullptr) return CNA_STATUS_INVALID_PARAMETER;
  std::memset(out, 0, sizeof *out);
  nicInfo* raw = nullptr;
  if (uint32_t st = cnaGetSetupAPIInfo(guid, &raw)) return st;
  nicInfoPtr info(raw);
  const std::string d = info->deviceInstanceId.value_or(std::string());
  if (!gTeamingLibraryAvailable) {
    if (d.compare(0, 12, "COMPOSITEBUS") == 0) {
      out->isVirtual = 1;
      out->teamId = 1;
      out->teamMode = 1;
      return CNA_STATUS_SUCCESS;
    }
    if (d.compare(0, 7, "WZVTIDP") == 0 || d.compare(0, 9, "wz_vtidmp") == 0) {
      std::string key;
      if (uint32_t st = openNetClassKeyByGUID(guid, &key)) return st;
      return getDeviceAttrFromRegistry(key, guid, out);
    }
  } else if (d.find("VK_TEAM_MP") != std::string::npos) {
    out->isTarvex = 1;
    GUID g{};
    cnaStrToGUID(guid, &g);
    auto team = std::make_unique<vkTeam>();
    auto copyMembers = [&](const vkTeam& t) {
      out->memberCount = std::min(t.MemberCount, kVkMaxMembers);
      for (uint32_t i = 0; i < out->memberCount; ++i) cnaCopyField(out->members[i], cnaGUIDToStr(&t.Members[i].AdapterGUID));
    };
    if (vkGetTeamFromGUID(&g, team.get()) == CNA_STATUS_SUCCESS) {
      out->isVirtual = 1;
      if (team->TeamType != 0 && team->TeamType != kVkTeamVlanCarrier) {
        out->teamMode = team->TeamType == 2 ? 7 : team->TeamType == 3 ? 4 : 1;
        copyMembers(*team);
        cnaCopyField(out->teamName, cnaWideFieldText(team->TeamName));
        // A team's own GUID is no VLAN's: the team is the answer.
        return CNA_STATUS_SUCCESS;
      }
    }
    vkVirtual vlan{};
    if (uint32_t st = vkGetTeamFromVirtGUID(&g, team.get(), &vlan)) {
      out->isVirtual = 0;
      LOG_ERROR("vkGetTeamFromVirtGUID() failed with error %u", st);
      return st;
    }
    out->isVirtual = 1;
    out->teamMode = 0;
    out->isVLAN = 1;
    out->vlanId = vlan.bTagged == 1 ? vlan.VlanId : 0;
    if (team->TeamType == kVkTeamVlanCarrier) {
      copyMembers(*team);
    } else {
      out->memberCount = 1;
      cnaCopyField(out->members[0], cnaGUIDToStr(&team->TeamGuid));
    }
    cnaCopyField(out->vlanName, cnaWideFieldText(vlan.VirtualName));
    return CNA_STATUS_SUCCESS;
  }
  out->isTarvex = isTarvexPnpId(d.c_str()) ? 1 : 0;
  return CNA_STATUS_SUCCESS;
}

