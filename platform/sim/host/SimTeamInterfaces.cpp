// The virtual miniports of the teaming drivers as Windows keeps them: an
// interface with its IP configuration, a network-class device and NDIS
// objects for every VLAN, on the legacy driver for every team too, and the
// legacy driver's own parameters in the registry. Rebuilt from the teams
// after every change of the drivers' teams.
#include "sim/teaming.h"

#include "sim/interfaces.h"
#include "sim/registry.h"
#include "sim/wmi.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <set>

namespace sim {

namespace {

constexpr char kVirtualTag[] = "teamingVirtual";
constexpr char kMiniportDescription[] = "Tarvex Teaming Virtual Adapter";

struct Virtual {
  std::string guid;
  Mac mac{};
  uint32_t vlanId = 0;
};

// The team's MAC, else its first member's.
Mac teamMac(const Node& t, const Node& team) {
  if (auto m = macFromText(team.get("mac"))) return *m;
  for (const Node* member : team.all("member"))
    if (const Node* a = t.find("adapter", "guid", member->get("guid"), true))
      if (auto m = macFromText(a->get("mac"))) return *m;
  return {};
}

std::vector<Virtual> wantedVirtuals(const Node* t, bool legacy) {
  std::vector<Virtual> out;
  if (!t) return out;
  for (const Node* team : t->all("team")) {
    const Mac mac = teamMac(*t, *team);
    if (legacy && legacyTeamType(team->getU("type"))) out.push_back({team->get("guid"), mac, 0});
    for (const Node* v : team->all("vlan")) out.push_back({v->get("guid"), mac, uint32_t(v->getU("vlanId"))});
  }
  return out;
}

uint32_t bump(Node& root, const char* counter) {
  Node& c = root.ensure("counters");
  const uint32_t v = uint32_t(c.getU(counter, 1));
  c.setU(counter, v + 1);
  return v;
}

void addVirtual(Node& root, const Virtual& v, bool legacy) {
  // Windows numbers miniports that share a description.
  const uint32_t n = bump(root, legacy ? "legacyMiniport" : "teamMiniport");
  const std::string description = n == 1 ? kMiniportDescription : std::string(kMiniportDescription) + " #" + std::to_string(n);
  char instance[96];
  if (legacy)
    std::snprintf(instance, sizeof instance, "WZVTIDP\\%s", v.guid.c_str());
  else
    std::snprintf(instance, sizeof instance, "ROOT\\VK_TEAM_MP\\%4.4u", n - 1);
  NetDeviceSpec dev;
  dev.instanceId = instance;
  dev.componentId = legacy ? "wz_vtidmp" : "vk_team_mp";
  dev.hardwareIds = {dev.componentId};
  dev.guid = v.guid;
  dev.description = description;
  addNetDevice(root, dev);
  findNetDevice(root, v.guid)->setU(kVirtualTag, 1);

  InterfaceSpec itf;
  itf.guid = v.guid;
  itf.description = description;
  itf.alias = "Ethernet " + std::to_string(100 + n);
  itf.mac.assign(v.mac.begin(), v.mac.end());
  itf.pnpInstanceId = dev.instanceId;
  itf.dhcp = true;  // as Windows sets up a new connection
  addInterface(root, itf);
  findInterface(root, v.guid)->setU(kVirtualTag, 1);

  NdisAdapterSpec ndis;
  ndis.instanceName = description;
  ndis.guid = v.guid;
  ndis.permanentMac = v.mac;
  ndis.currentMac = v.mac;
  ndis.vlanId = v.vlanId;
  addNdisAdapter(root, ndis);
}

void removeVirtual(Node& root, const std::string& guid) {
  removeWmiInstances(root, kNsCimv2, "Win32_NetworkAdapterConfiguration", "SettingID", guid);
  removeNdisAdapter(root, guid);
  reg::deleteKey(root, std::string(kNetworkKey) + "\\" + guid);
  if (Node* d = findNetDevice(root, guid)) {
    if (d->has("driverKey")) reg::deleteKey(root, std::string(kClassRootKey) + "\\" + d->get("driverKey"));
    root.child("devices")->removeIf([&](const Node& n) { return n.name == "device" && iequals(n.get("guid"), guid); });
  }
  if (Node* netif = root.child("netif"))
    netif->removeIf([&](const Node& n) { return n.name == "interface" && iequals(n.get("guid"), guid); });
}

// The legacy driver's parameters: one Adapters subkey per adapter in a team
// or carrying VLANs, with its team number and the miniports it is bound to,
// one Teams subkey per team or VLAN interface.
void writeLegacyParameters(Node& root, const Node& t) {
  const std::string adaptersKey = std::string(kLegacyTeamingKey) + "\\Adapters";
  const std::string teamsKey = std::string(kLegacyTeamingKey) + "\\Teams";
  reg::deleteKey(root, adaptersKey);
  reg::deleteKey(root, teamsKey);
  reg::createKey(root, adaptersKey);
  reg::createKey(root, teamsKey);
  auto dword = [&](const std::string& key, const char* name, uint32_t v) {
    reg::setValue(root, key, name, plat::RegValue::ofDword(v));
  };
  for (const Node* a : t.all("adapter")) {
    const std::string guid = a->get("guid");
    uint32_t teamId = 0;
    std::vector<std::string> bindings;
    for (const Node* team : t.all("team")) {
      if (!team->find("member", "guid", guid, true)) continue;
      if (legacyTeamType(team->getU("type"))) {
        teamId = legacyTeamNumber(t, *team);
        bindings = {team->get("guid")};
      } else {
        // VLANs straight on the adapter.
        for (const Node* v : team->all("vlan")) bindings.push_back(v->get("guid"));
      }
    }
    // The driver keeps only the adapters bound to one of its miniports.
    if (bindings.empty()) continue;
    const std::string key = adaptersKey + "\\" + guid;
    dword(key, "TeamId", teamId);
    reg::setValue(root, key, "MiniportBindingList", plat::RegValue::ofMulti(bindings));
  }
  for (const Node* team : t.all("team")) {
    const uint32_t type = legacyTeamType(team->getU("type"));
    const uint32_t number = type ? legacyTeamNumber(t, *team) : 0;
    if (type) {
      const std::string key = teamsKey + "\\" + team->get("guid");
      dword(key, "TeamId", number);
      dword(key, "VlanId", 0);
      dword(key, "TeamType", type);
    }
    for (const Node* v : team->all("vlan")) {
      const std::string key = teamsKey + "\\" + v->get("guid");
      dword(key, "TeamId", number);
      dword(key, "VlanId", uint32_t(v->getU("vlanId")));
      dword(key, "TeamType", type);
    }
  }
}

}  // namespace

uint32_t legacyTeamType(uint64_t driverType) {
  switch (driverType) {
    case 1: return 3;
    case 5: return 2;
    case 2: return 4;
    default: return 0;
  }
}

uint32_t legacyTeamNumber(const Node& teaming, const Node& team) {
  if (team.has("toolNumber")) return static_cast<uint32_t>(team.getU("toolNumber"));
  uint32_t n = 0;
  for (const Node* t : teaming.all("team")) {
    ++n;
    if (t == &team) break;
  }
  return n;
}

void syncTeamingInterfaces(Node& root) {
  const Node* t = root.child("teaming");
  const bool legacy = t && t->getU("legacy");
  const std::vector<Virtual> wanted = wantedVirtuals(t, legacy);
  std::set<std::string> keep;
  for (const Virtual& v : wanted) keep.insert(lowered(v.guid));
  std::vector<std::string> stale;
  if (const Node* netif = root.child("netif"))
    for (const Node* i : netif->all("interface"))
      if (i->getU(kVirtualTag) && !keep.count(lowered(i->get("guid")))) stale.push_back(i->get("guid"));
  for (const std::string& guid : stale) removeVirtual(root, guid);
  for (const Virtual& v : wanted)
    if (!findInterface(root, v.guid)) addVirtual(root, v, legacy);
  if (legacy)
    writeLegacyParameters(root, *t);
  else
    reg::deleteKey(root, kLegacyTeamingKey);
}

SimHost& useLegacyTeaming(SimHost& host) {
  host.edit([](Node& root) {
    Node& t = root.ensure("teaming");
    // The teaming library's driver is not there: only the utility's.
    t.setU("installed", 0).setU("legacy", 1);
    reg::deleteKey(root, "HKEY_LOCAL_MACHINE\\SYSTEM\\CurrentControlSet\\Services\\VkAncs");
    // Its miniports are the legacy driver's from now on.
    std::vector<std::string> made;
    if (const Node* netif = root.child("netif"))
      for (const Node* i : netif->all("interface"))
        if (i->getU(kVirtualTag)) made.push_back(i->get("guid"));
    for (const std::string& guid : made) removeVirtual(root, guid);
    syncTeamingInterfaces(root);
  });
  return host;
}

}  // namespace sim
