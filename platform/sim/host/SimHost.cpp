// The builder of simulated hosts and the embedded default host.
#include "sim/SimHost.h"
#include "sim/teaming.h"
#include "sim/nicfeatures.h"

#include "sim/libraries.h"
#include "sim/install.h"
#include "sim/nicdriver.h"
#include "sim/registry.h"
#include "wzhw.h"

#include <filesystem>
#include <stdexcept>

namespace sim {

SimHost::SimHost(std::string folder) : folder_(std::move(folder)), root_("host") {
  root_.setD("timeScale", 1.0);
  root_.ensure("os").setU("major", 6).setU("minor", 1).setU("build", 7601).setU("productType", 3);
  root_.ensure("registry");
  // Every Windows host has the network class and its connections.
  reg::createKey(root_, kNetClassKey);
  reg::createKey(root_, kNetworkKey);
  root_.ensure("adapters");
  root_.ensure("wztools").setU("features", 0);
}

SimHost SimHost::create(std::string folder) { return SimHost(std::move(folder)); }

SimHost SimHost::defaultHost(std::string folder) {
  SimHost h(std::move(folder));
  AdapterSpec r4v = makeAdapter(wzhw::kR4VIds[0], "RFE1118A0041", 2);
  r4v.chipRevision = 84;
  r4v.activeFw = "4.8.12";
  r4v.flashFw = "4.8.12";
  r4v.driverVersion = "5.0.13.0";
  AdapterSpec corla = makeAdapter(wzhw::kCorlaIds[1], "RFE1220B0107", 2);
  corla.chipRevision = 88;
  corla.activeFw = "4.12.3";
  corla.flashFw = "4.12.3";
  corla.driverVersion = "5.2.6.1";
  AdapterSpec brisa = makeAdapter(wzhw::kBrisaIds[0], "RFE1331C0233", 4);
  brisa.chipRevision = 92;
  brisa.activeFw = "5.1.7";
  brisa.flashFw = "5.1.9";
  brisa.driverVersion = "5.3.1.4";
  h.addR4VAdapter(r4v).addCorlaAdapter(corla).addBrisaAdapter(brisa);
  // Their NIC driver's full list of advanced parameters.
  for (const AdapterSpec* a : {&r4v, &corla, &brisa})
    for (const PortSpec& p : a->ports) useDriverParams(h, p.name);
  // Beside them a plain NIC of another maker and the loopback interface.
  std::string other = "{8F3C2B6E-61D4-4A0B-9E27-3C51A0D4E1F2}";
  InterfaceSpec nic;
  nic.guid = other;
  nic.description = "Gigabit PCIe Network Controller";
  nic.alias = "Local Area Connection";
  nic.mac = {0x02, 0x7a, 0x1e, 0x68, 0x12, 0x34};
  nic.addresses = {{"192.168.10.20", 24, 1}, {"fe80::7a:1eff:fe68:1234", 64, 4}};
  nic.gateways = {"192.168.10.1"};
  nic.dnsServers = {"192.168.10.1"};
  NetDeviceSpec nicDev =
      pciNetDevice(wzhw::kOtherVendorId, 0x0A21, wzhw::kOtherVendorId, 0x0123, 0x0C, 2, 0, 0, other, nic.description);
  nicDev.provider = "Orlin Networks";
  nicDev.driverVersion = "7.52.1.0";
  nic.pnpInstanceId = nicDev.instanceId;
  InterfaceSpec lo;
  lo.guid = "{6A2F0C1D-9B3E-11E3-80B2-806E6F6E6963}";
  lo.description = "Software Loopback Interface 1";
  lo.alias = "Loopback Pseudo-Interface 1";
  lo.ifIndex = 1;
  lo.ifType = 24;
  lo.mtu = 0xFFFFFFFF;
  lo.addresses = {{"127.0.0.1", 8, 2}, {"::1", 128, 2}};
  h.addInterface(nic).addNetDevice(nicDev).addInterface(lo);
  // A Dravent adapter with the maker's NIC driver on its network functions.
  DraventAdapterSpec dravent = makeDraventAdapter("DRV1402E0311", 2);
  dravent.model = "Dravent 10GbE CNA";
  h.addDraventAdapter(dravent);
  addDraventNicFunctions(h, dravent);
  // The teaming driver, with the R4V adapter's two ports in a failsafe team
  // that carries one tagged VLAN.
  installTeaming(h);
  h.edit([&](Node& root) {
    TeamSpec team;
    team.name = "Team - 1";
    team.type = 1;
    team.members = {r4v.ports[0].name, r4v.ports[1].name};
    team.mac = macToText(r4v.ports[0].permanentMac.data());
    team.vlans = {{"Vlan100", 100, true}};
    addTeam(root, team);
  });
  // What Windows keeps of every port: its NDIS objects (named like the
  // interface) and a network adapter object for every network function.
  h.edit([&](Node& root) {
    for (const AdapterSpec* a : {&r4v, &corla, &brisa})
      for (const PortSpec& p : a->ports) {
        const Node* iface = findInterface(root, p.name);
        NdisAdapterSpec ndis;
        ndis.instanceName = iface ? iface->get("description") : p.name;
        ndis.guid = p.name;
        ndis.permanentMac = p.permanentMac;
        ndis.currentMac = p.currentMac;
        ndis.connected = p.linkUp;
        sim::addNdisAdapter(root, ndis);
      }
    addNetworkAdapterObjects(root);
  });
  return h;
}

SimHost& SimHost::setOsVersion(uint32_t major, uint32_t minor, uint32_t build, uint8_t productType) {
  root_.ensure("os").setU("major", major).setU("minor", minor).setU("build", build).setU("productType", productType);
  return *this;
}

SimHost& SimHost::setFileVersion(const std::string& windowsPath, const std::string& version) {
  Node& files = root_.ensure("fileVersions");
  files.removeIf([&](const Node& n) { return n.name == "file" && n.get("path") == windowsPath; });
  if (!version.empty()) files.add("file").set("path", windowsPath).set("version", version);
  return *this;
}

SimHost& SimHost::setTimeScale(double scale) {
  root_.setD("timeScale", scale);
  return *this;
}

SimHost& SimHost::addAdapter(const AdapterSpec& desc, const char* family) {
  Node& a = root_.ensure("adapters").add("adapter");
  a.set("family", family)
      .setU("deviceId", desc.deviceId)
      .setU("subsysVendorId", desc.subsysVendorId)
      .setU("subsysDeviceId", desc.subsysDeviceId)
      .set("serial", desc.serial)
      .set("model", desc.model)
      .setU("chipRevision", desc.chipRevision)
      .set("driverVersion", desc.driverVersion)
      .set("activeFw", desc.activeFw)
      .set("flashFw", desc.flashFw)
      .setU("windows5xDriver", desc.windows5xDriver ? 1 : 0)
      .setU("temperature", desc.temperature);
  for (const PortSpec& p : desc.ports) {
    Node& n = a.add("port");
    n.set("name", p.name)
        .setU("portNumber", p.portNumber)
        .setU("pciFunction", p.pciFunction)
        .setU("functionKind", p.functionKind)
        .set("permanentMac", macToText(p.permanentMac.data()))
        .set("currentMac", macToText(p.currentMac.data()))
        .set("camramMac", macToText(p.camramMac.data()))
        .setU("linkUp", p.linkUp ? 1 : 0)
        .setU("linkSpeedMbps", p.linkSpeedMbps)
        .setU("fullDuplex", p.fullDuplex ? 1 : 0);
    for (const auto& [k, v] : p.params) n.add("param").set("name", k).set("value", v).set("active", v);
  }
  // Each port is a network function of the host too.
  // (a copy: the builder grows the tree that holds a).
  const Node adapter = a;
  addAdapterInterfaces(root_, adapter);
  return *this;
}

SimHost& SimHost::addR4VAdapter(const AdapterSpec& desc) {
  if (wzhw::isCorla(desc.deviceId)) return addAdapter(desc, "Corla");
  if (wzhw::isBrisa(desc.deviceId)) return addAdapter(desc, "Brisa");
  return addAdapter(desc, "R4V");
}

SimHost& SimHost::addCorlaAdapter(const AdapterSpec& desc) {
  if (!wzhw::isCorla(desc.deviceId)) throw std::invalid_argument("not a Corla device ID");
  return addAdapter(desc, "Corla");
}

SimHost& SimHost::addBrisaAdapter(const AdapterSpec& desc) {
  if (!wzhw::isBrisa(desc.deviceId)) throw std::invalid_argument("not a Brisa device ID");
  return addAdapter(desc, "Brisa");
}

SimHost& SimHost::addInterface(const InterfaceSpec& desc) {
  sim::addInterface(root_, desc);
  return *this;
}

SimHost& SimHost::addNetDevice(const NetDeviceSpec& desc) {
  sim::addNetDevice(root_, desc);
  return *this;
}

SimHost& SimHost::setRegValue(const std::string& key, const std::string& name, const plat::RegValue& value) {
  reg::setValue(root_, key, name, value);
  return *this;
}

SimHost& SimHost::createRegKey(const std::string& key) {
  reg::createKey(root_, key);
  return *this;
}

SimHost& SimHost::fail(const std::string& entry, uint32_t status, const std::string& device) {
  setFault(root_, entry, status, device);
  return *this;
}

SimHost& SimHost::edit(const std::function<void(Node& root)>& fn) {
  fn(root_);
  return *this;
}

SimHost& SimHost::install() {
  namespace fs = std::filesystem;
  fs::create_directories(fs::path(folder_) / "c" / "Windows" / "system32");
  installSystemLibraries(folder_);
  store::save(folder_, root_);
  removeOmittedSystemFiles(folder_, root_);
  useHost(folder_);
  // Entering the host applies its time scale now, not at the first access,
  // so that a sleep before it is already scaled.
  read([](const Node&) {});
  return *this;
}

}  // namespace sim
