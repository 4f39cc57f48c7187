// Builder side of the host's network interfaces and network-class devices.
#include "sim/interfaces.h"

#include "sim/registry.h"

#include <cctype>
#include <cstdio>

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

}  // namespace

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
  return index;
}

std::string addNetDevice(Node& root, const NetDeviceSpec& s) {
  uint32_t devInst = nextCounter(root, "devInst", 1);
  char inst[8];
  std::snprintf(inst, sizeof inst, "%4.4u", nextCounter(root, "netClassInstance", 0) % 10000);
  std::string driverKey = std::string("{4D36E972-E325-11CE-BFC1-08002BE10318}\\") + inst;
  Node& d = root.ensure("devices").add("device");
  d.setU("devInst", devInst)
      .set("instanceId", s.instanceId)
      .set("classGuid", "{4D36E972-E325-11CE-BFC1-08002BE10318}")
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
  for (const std::string& h : s.hardwareIds) d.add("hardwareId").set("v", h);
  if (s.classKey) {
    d.set("driverKey", driverKey);
    std::string key = std::string(kNetClassKey) + "\\" + inst;
    std::string component = s.componentId;
    if (component.empty()) component = lower(s.instanceId.substr(0, s.instanceId.rfind('\\')));
    reg::setValue(root, key, "NetCfgInstanceId", plat::RegValue::ofString(s.guid));
    reg::setValue(root, key, "ComponentID", plat::RegValue::ofString(component));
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
