// Builder side of the host's network interfaces and network-class devices.
#include "sim/interfaces.h"

#include "sim/registry.h"
#include "sim/wmi.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>

namespace sim {

namespace {

std::string hex(const std::vector<uint8_t>& bytes) {
  std::string s;
  char b[3];
  for (uint8_t v : bytes) {
    std::snprintf(b, sizeof b, "%2.2x", v);
    s += b;
  }
  return s;
}

uint32_t nextCounter(Node& root, std::string_view name, uint32_t first) {
  Node& c = root.ensure("counters");
  uint32_t v = static_cast<uint32_t>(c.getU(name, first));
  c.setU(name, v + 1);
  return v;
}

std::string lower(std::string s) {
  for (char& ch : s) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  return s;
}

bool isIPv4Text(const std::string& ip) { return ip.find(':') == std::string::npos; }

std::string maskText(uint64_t prefix) {
  uint32_t m = prefix == 0 ? 0 : prefix >= 32 ? 0xFFFFFFFFu : ~((1u << (32 - prefix)) - 1);
  char b[16];
  std::snprintf(b, sizeof b, "%u.%u.%u.%u", m >> 24, (m >> 16) & 0xFF, (m >> 8) & 0xFF, m & 0xFF);
  return b;
}

std::string macWithColons(const std::string& hexText) {
  std::string out;
  for (size_t i = 0; i + 1 < hexText.size(); i += 2) {
    if (!out.empty()) out += ':';
    out += static_cast<char>(std::toupper(static_cast<unsigned char>(hexText[i])));
    out += static_cast<char>(std::toupper(static_cast<unsigned char>(hexText[i + 1])));
  }
  return out;
}

plat::Variant texts(const std::vector<std::string>& v) {
  if (v.empty()) return plat::Variant::null();
  std::vector<std::u16string> w;
  for (const auto& t : v) w.push_back(toU16(t));
  return plat::Variant::ofStrArray(w);
}

}  // namespace

void syncAdapterConfiguration(Node& root, const Node& iface) {
  const std::string guid = iface.get("guid");
  // Windows keeps no such configuration for the loopback or hidden interfaces.
  if (iface.getU("ifType") == 24 || !iface.getU("listed", 1)) {
    removeWmiInstances(root, kNsCimv2, "Win32_NetworkAdapterConfiguration", "SettingID", guid);
    return;
  }
  std::vector<std::string> ips, masks, gateways, dns;
  std::vector<plat::Variant> metrics;
  for (const Node* a : iface.all("addr"))
    if (isIPv4Text(a->get("ip"))) {
      ips.push_back(a->get("ip"));
      masks.push_back(maskText(a->getU("prefix")));
    }
  for (const Node* g : iface.all("gateway"))
    if (isIPv4Text(g->get("ip"))) {
      gateways.push_back(g->get("ip"));
      metrics.push_back(plat::Variant::ofUI2(static_cast<uint16_t>(g->getU("metric", 1))));
    }
  for (const Node* d : iface.all("dns"))
    if (isIPv4Text(d->get("ip"))) dns.push_back(d->get("ip"));
  const uint64_t flags = iface.getU("flags");
  const WmiProps props{
      {"Index", plat::Variant::ofI4(static_cast<int32_t>(iface.getU("ifIndex")))},
      {"SettingID", plat::Variant::ofStr(toU16(guid))},
      {"Description", plat::Variant::ofStr(toU16(iface.get("description")))},
      {"MACAddress", plat::Variant::ofStr(toU16(macWithColons(iface.get("mac"))))},
      {"DHCPEnabled", plat::Variant::ofBool((flags & 0x4u) != 0)},
      {"IPEnabled", plat::Variant::ofBool((flags & 0x80u) != 0)},
      {"IPAddress", texts(ips)},
      {"IPSubnet", texts(masks)},
      {"DefaultIPGateway", texts(gateways)},
      {"GatewayCostMetric", metrics.empty() ? plat::Variant::null() : plat::Variant::ofArray(plat::VT_UI2, metrics)},
      {"DNSServerSearchOrder", texts(dns)}};
  // Rewritten in place, so answers a test set on the instance stay.
  Node& ns = root.ensure("wmi");
  Node* cimv2 = ns.find("namespace", "name", kNsCimv2, true);
  if (cimv2)
    for (Node* inst : cimv2->all("instance")) {
      if (!iequals(inst->get("class"), "Win32_NetworkAdapterConfiguration")) continue;
      const Node* id = inst->find("prop", "name", "SettingID", true);
      if (!id || !iequals(toUtf8(readVariant(*id).s), guid)) continue;
      for (const auto& [name, value] : props) {
        Node* p = inst->find("prop", "name", name, true);
        writeVariant(p ? *p : inst->add("prop").set("name", name), value);
      }
      return;
    }
  addWmiInstance(root, kNsCimv2, "Win32_NetworkAdapterConfiguration", props);
}

void addNetworkAdapterObjects(Node& root) {
  const Node* devices = root.child("devices");
  if (!devices) return;
  std::vector<WmiProps> made;
  for (const Node* d : devices->all("device")) {
    if (!iequals(d->get("classGuid"), kNetClassGuidText) || !d->getU("present", 1) || !d->has("driverKey")) continue;
    const std::string guid = d->get("guid");
    // The object's DeviceID and Index are the class instance number.
    const std::string key = d->get("driverKey");
    const uint32_t index = static_cast<uint32_t>(std::strtoul(key.substr(key.rfind('\\') + 1).c_str(), nullptr, 10));
    const Node* iface = root.child("netif") ? root.child("netif")->find("interface", "guid", guid, true) : nullptr;
    const std::string mac = iface ? macWithColons(iface->get("mac")) : std::string();
    made.push_back({{"DeviceID", plat::Variant::ofStr(toU16(std::to_string(index)))},
                    {"CreationClassName", plat::Variant::ofStr(u"Win32_NetworkAdapter")},
                    {"Name", plat::Variant::ofStr(toU16(d->get("description")))},
                    {"Description", plat::Variant::ofStr(toU16(d->get("description")))},
                    {"GUID", plat::Variant::ofStr(toU16(guid))},
                    {"MACAddress", mac.empty() ? plat::Variant::null() : plat::Variant::ofStr(toU16(mac))},
                    {"NetConnectionID", iface ? plat::Variant::ofStr(toU16(iface->get("alias"))) : plat::Variant::null()},
                    {"PNPDeviceID", plat::Variant::ofStr(toU16(d->get("instanceId")))},
                    {"Index", plat::Variant::ofI4(static_cast<int32_t>(index))},
                    {"NetEnabled", plat::Variant::ofBool(iface != nullptr)},
                    {"StatusInfo", plat::Variant::ofUI2(iface ? 3 : 4)}});
  }
  for (const WmiProps& props : made) {
    removeWmiInstances(root, kNsCimv2, "Win32_NetworkAdapter", "DeviceID", toUtf8(props[0].second.s));
    addWmiInstance(root, kNsCimv2, "Win32_NetworkAdapter", props);
  }
}

std::string newGuidText(Node& root) {
  uint32_t n = nextCounter(root, "guid", 1);
  char g[64];
  std::snprintf(g, sizeof g, "{5A1D0000-%4.4X-4E11-9C3D-%12.12X}", n & 0xFFFF, n);
  return g;
}

NetDeviceSpec pciNetDevice(uint16_t vendorId, uint16_t deviceId, uint16_t subsysVendorId, uint16_t subsysId,
                           uint8_t revision, uint32_t bus, uint32_t device, uint32_t function, std::string guid,
                           std::string description) {
  NetDeviceSpec d;
  char id[160];
  std::snprintf(id, sizeof id, "PCI\\VEN_%4.4X&DEV_%4.4X&SUBSYS_%4.4X%4.4X&REV_%2.2X\\4&%8.8X&0&00%2.2X", vendorId,
                deviceId, subsysId, subsysVendorId, revision, 0x1A2B0000u + bus, device * 8 + function);
  d.instanceId = id;
  std::snprintf(id, sizeof id, "PCI\\VEN_%4.4X&DEV_%4.4X&SUBSYS_%4.4X%4.4X&REV_%2.2X", vendorId, deviceId, subsysId,
                subsysVendorId, revision);
  d.hardwareIds.push_back(id);
  std::snprintf(id, sizeof id, "PCI\\VEN_%4.4X&DEV_%4.4X", vendorId, deviceId);
  d.hardwareIds.push_back(id);
  d.componentId = lower(d.hardwareIds.back());
  std::snprintf(id, sizeof id, "PCI bus %u, device %u, function %u", bus, device, function);
  d.location = id;
  d.guid = std::move(guid);
  d.description = std::move(description);
  d.bus = bus;
  d.device = device;
  d.function = function;
  d.irq = 32 + bus * 4 + function;
  d.memStart = 0xF0000000ull + (static_cast<uint64_t>(bus) << 20) + (static_cast<uint64_t>(function) << 16);
  d.memEnd = d.memStart + 0xFFFF;
  d.ioStart = 0xE000 + bus * 0x100 + function * 0x20;
  d.ioEnd = d.ioStart + 0x1F;
  return d;
}

Node* findInterface(Node& root, std::string_view guid) {
  Node* n = root.child("netif");
  return n ? n->find("interface", "guid", guid, true) : nullptr;
}

Node* findNetDevice(Node& root, std::string_view guid) {
  Node* n = root.child("devices");
  return n ? n->find("device", "guid", guid, true) : nullptr;
}

uint32_t addInterface(Node& root, const InterfaceSpec& s) {
  uint32_t index = s.ifIndex ? s.ifIndex : nextCounter(root, "ifIndex", 11);
  Node& n = root.ensure("netif").add("interface");
  n.set("guid", s.guid)
      .set("description", s.description)
      .set("alias", s.alias)
      .setU("ifIndex", index)
      .setU("ipv6IfIndex", s.ipv6IfIndex ? s.ipv6IfIndex : index)
      .setU("ifType", s.ifType)
      .setU("operStatus", s.operStatus)
      .setU("mtu", s.mtu)
      .setU("flags", s.flags | (s.dhcp ? 0x4u : 0u))
      .set("mac", hex(s.mac))
      .setU("listed", s.listed ? 1 : 0);
  for (const IpSpec& a : s.addresses) n.add("addr").set("ip", a.address).setU("prefix", a.prefix).setU("origin", a.origin);
  for (const std::string& g : s.gateways) n.add("gateway").set("ip", g);
  for (const std::string& d : s.dnsServers) n.add("dns").set("ip", d);
  for (const std::string& d : s.dhcpServers) n.add("dhcpServer").set("ip", d);
  std::string conn = std::string(kNetworkKey) + "\\" + s.guid + "\\Connection";
  reg::setValue(root, conn, "Name", plat::RegValue::ofString(s.alias));
  if (!s.pnpInstanceId.empty()) reg::setValue(root, conn, "PnpInstanceID", plat::RegValue::ofString(s.pnpInstanceId));
  syncAdapterConfiguration(root, n);
  return index;
}

std::string addNetDevice(Node& root, const NetDeviceSpec& s) {
  uint32_t devInst = nextCounter(root, "devInst", 1);
  const bool net = iequals(s.classGuid, kNetClassGuidText);
  // One instance counter per class, named by the GUID's letters and digits.
  std::string counter = "netClassInstance";
  if (!net) {
    counter = "classInstance";
    for (char c : s.classGuid)
      if (std::isalnum(static_cast<unsigned char>(c))) counter += c;
  }
  char inst[8];
  std::snprintf(inst, sizeof inst, "%4.4u", static_cast<uint32_t>(nextCounter(root, counter, 0) % 10000));
  std::string driverKey = s.classGuid + "\\" + inst;
  Node& d = root.ensure("devices").add("device");
  d.setU("devInst", devInst)
      .set("instanceId", s.instanceId)
      .set("classGuid", s.classGuid)
      .set("guid", s.guid)
      .set("description", s.description)
      .setU("bus", s.bus)
      .setU("address", (s.device << 16) | s.function)
      .setU("configFlags", static_cast<uint32_t>(s.configFlags))
      .setU("present", s.present ? 1 : 0)
      .setU("irq", s.irq)
      .setU("memStart", s.memStart)
      .setU("memEnd", s.memEnd)
      .setU("ioStart", s.ioStart)
      .setU("ioEnd", s.ioEnd)
      .set("drvDesc", s.description)
      .set("drvProvider", s.provider)
      .set("drvVersion", s.driverVersion)
      .set("drvDate", s.driverDate);
  if (!s.friendlyName.empty()) d.set("friendlyName", s.friendlyName);
  if (!s.location.empty()) d.set("location", s.location);
  if (s.rebootOnChange) d.setU("rebootOnChange", 1);
  for (const std::string& h : s.hardwareIds) d.add("hardwareId").set("v", h);
  if (s.classKey) {
    d.set("driverKey", driverKey);
    std::string key = std::string(kClassRootKey) + "\\" + driverKey;
    std::string component = s.componentId;
    if (component.empty()) component = lower(s.instanceId.substr(0, s.instanceId.rfind('\\')));
    if (net) reg::setValue(root, key, "NetCfgInstanceId", plat::RegValue::ofString(s.guid));
    reg::setValue(root, key, "ComponentID", plat::RegValue::ofString(component));
    reg::setValue(root, key, "MatchingDeviceID", plat::RegValue::ofString(component));
    reg::setValue(root, key, "DeviceInstanceID", plat::RegValue::ofString(s.instanceId));
    reg::setValue(root, key, "DriverDesc", plat::RegValue::ofString(s.description));
    reg::setValue(root, key, "ProviderName", plat::RegValue::ofString(s.provider));
    reg::setValue(root, key, "DriverVersion", plat::RegValue::ofString(s.driverVersion));
    reg::setValue(root, key, "DriverDate", plat::RegValue::ofString(s.driverDate));
    reg::setValue(root, key, "InfPath", plat::RegValue::ofString(s.infPath));
    reg::setValue(root, key, "InfSection", plat::RegValue::ofString(s.infSection));
  }
  return inst;
}

void addAdapterInterfaces(Node& root, const Node& adapter) {
  uint32_t bus = nextCounter(root, "pciBus", 4);
  auto deviceId = static_cast<uint16_t>(adapter.getU("deviceId"));
  for (const Node* p : adapter.all("port")) {
    std::string guid = p->get("name");
    if (findInterface(root, guid)) continue;
    auto mac = macFromText(p->get("currentMac"));
    InterfaceSpec i;
    i.guid = guid;
    std::string model = adapter.get("model");
    uint32_t fn = static_cast<uint32_t>(p->getU("pciFunction"));
    i.description = fn ? model + " #" + std::to_string(fn + 1) : model;
    i.operStatus = p->getU("linkUp", 1) ? 1 : 2;
    if (mac) i.mac.assign(mac->begin(), mac->end());
    NetDeviceSpec d = pciNetDevice(0x1D5A, deviceId, static_cast<uint16_t>(adapter.getU("subsysVendorId")),
                                   static_cast<uint16_t>(adapter.getU("subsysDeviceId")),
                                   static_cast<uint8_t>(adapter.getU("chipRevision")), bus, 0, fn, guid, i.description);
    d.driverVersion = adapter.get("driverVersion");
    i.pnpInstanceId = d.instanceId;
    i.alias = "Ethernet " + std::to_string(nextCounter(root, "alias", 1));
    addInterface(root, i);
    addNetDevice(root, d);
  }
}

}  // namespace sim
