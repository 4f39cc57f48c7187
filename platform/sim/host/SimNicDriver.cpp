// Builder calls of the maker's NIC driver beside Dravent adapters.
#include "sim/nicdriver.h"

#include "sim/interfaces.h"
#include "sim/registry.h"
#include "sim/wmi.h"
#include "sim/wznic.h"
#include "wzhw.h"

#include <algorithm>
#include <cstdio>
#include <optional>

namespace sim {

SimHost& addNicDriverService(SimHost& host) {
  reg::setValue(host.root(), kNicDriverServiceKey, "ImagePath",
                plat::RegValue::ofString("\\SystemRoot\\system32\\DRIVERS\\wzge.sys", true));
  host.setFileVersion(kNicDriverFile, "7.2.14.0");
  return host;
}

namespace {

struct FlashPort {
  uint32_t portNumber = 0;
  Mac mac{};
  Mac clpMac{};
  Wwn wwn{};
};

bool validMac(const Mac& m) {
  bool zero = std::all_of(m.begin(), m.end(), [](uint8_t b) { return b == 0; });
  bool ones = std::all_of(m.begin(), m.end(), [](uint8_t b) { return b == 0xFF; });
  return !zero && !ones;
}

// MAC and CLP MAC of a flash MAC block; nullopt when it carries no valid MAC.
std::optional<FlashPort> parseMacBlock(const std::vector<uint8_t>& r, uint32_t portNumber) {
  constexpr size_t b = 16;
  if (r.size() < b + 16 || r[b] != 1 || r[b + 1] != 6) return std::nullopt;
  FlashPort fp;
  fp.portNumber = portNumber;
  std::copy_n(r.begin() + b + 2, 6, fp.mac.begin());
  if (r[b + 8] == 1 && r[b + 9] == 6) std::copy_n(r.begin() + b + 10, 6, fp.clpMac.begin());
  if (!validMac(fp.mac)) return std::nullopt;
  return fp;
}

// The physical ports of the adapter as its flash MAC blocks name them: the
// host's copy of the regions when the adapter is installed, else the desc's.
std::vector<FlashPort> flashPorts(const Node& root, const DraventAdapterSpec& desc) {
  const Node* adapter = nullptr;
  if (const Node* d = root.child("dravent"))
    for (const Node* a : d->all("adapter"))
      if (a->get("serial") == desc.serial) adapter = a;
  std::vector<FlashPort> out;
  for (uint32_t n = 0; n < 2; ++n) {
    const uint32_t macCode = n == 0 ? 0x46 : 0x47, fcoeCode = n == 0 ? 0x15 : 0x17;
    auto specPort = std::find_if(desc.ports.begin(), desc.ports.end(),
                                 [&](const DraventPortSpec& p) { return p.portNumber == n; });
    std::optional<std::vector<uint8_t>> block, fcoe;
    if (adapter) {
      block = draventRegion(*adapter, macCode);
      fcoe = draventRegion(*adapter, fcoeCode);
    } else {
      if (auto it = desc.regions.find(macCode); it != desc.regions.end()) block = it->second;
      else if (specPort != desc.ports.end()) block = draventFlashMacRegion(*specPort);
      if (auto it = desc.regions.find(fcoeCode); it != desc.regions.end()) fcoe = it->second;
      else if (specPort != desc.ports.end()) fcoe = draventFcoeRegion(*specPort);
    }
    std::optional<FlashPort> fp = block ? parseMacBlock(*block, n) : std::nullopt;
    if (!fp) continue;
    if (fcoe && fcoe->size() >= 28) std::copy_n(fcoe->begin() + 20, 8, fp->wwn.begin());
    out.push_back(*fp);
  }
  return out;
}

}  // namespace

SimHost& addDraventNicFunctions(SimHost& host, const DraventAdapterSpec& adapter,
                                std::vector<NicFunctionSpec> functions) {
  addNicDriverService(host);
  Node& root = host.root();
  const std::vector<FlashPort> ports = flashPorts(root, adapter);
  if (functions.size() < ports.size()) functions.resize(ports.size());
  const uint16_t deviceId = wzhw::kDraventAdapterId;
  const uint16_t subsysVendor = adapter.subsysVendorId ? adapter.subsysVendorId : wzhw::kVendorId;
  const uint8_t revision = static_cast<uint8_t>(adapter.chipRevision);
  size_t nextNic = 0;
  if (const Node* wz = root.child("wznic")) nextNic = wz->all("nic").size();
  for (size_t i = 0; i < ports.size(); ++i) {
    const FlashPort& port = ports[i];
    NicFunctionSpec& fn = functions[i];
    if (fn.guid.empty()) fn.guid = newGuidText(root);
    if (fn.ndisInstanceName.empty())
      fn.ndisInstanceName = (adapter.model.empty() ? std::string("Dravent CNA") : adapter.model) + " #" +
                            std::to_string(port.portNumber + 1);
    // The alternate MAC, when flash has one, is the address the function uses.
    const Mac current = validMac(port.clpMac) ? port.clpMac : port.mac;

    NetDeviceSpec dev = pciNetDevice(wzhw::kVendorId, deviceId, subsysVendor, adapter.subsysId, revision,
                                     adapter.pciBus, adapter.pciSlot, port.portNumber, fn.guid,
                                     fn.ndisInstanceName);
    dev.driverVersion = fn.driverVersion;
    addNetDevice(root, dev);
    // The PCI enumeration key of the function, as the driver's installer left it.
    std::string enumKey = std::string("HKEY_LOCAL_MACHINE\\SYSTEM\\CurrentControlSet\\Enum\\") + dev.instanceId;
    reg::setValue(root, enumKey, "Class", plat::RegValue::ofString("Net"));
    reg::setValue(root, enumKey, "Driver", plat::RegValue::ofString(dev.guid));

    if (fn.interface) {
      InterfaceSpec itf;
      itf.guid = fn.guid;
      itf.description = fn.ndisInstanceName;
      itf.alias = "Ethernet " + fn.guid.substr(25, 4);
      itf.mac.assign(current.begin(), current.end());
      itf.pnpInstanceId = dev.instanceId;
      addInterface(root, itf);
    }
    if (fn.ndis) {
      NdisAdapterSpec ndis;
      ndis.instanceName = fn.ndisInstanceName;
      ndis.guid = fn.guid;
      ndis.permanentMac = port.mac;
      ndis.currentMac = current;
      addNdisAdapter(root, ndis);
      addWmiInstance(root, kNsWmi, "MSNdis_VendorDescription",
                     {{"InstanceName", plat::Variant::ofStr(toU16(fn.ndisInstanceName))},
                      {"Active", plat::Variant::ofBool(true)},
                      {"NdisVendorDescription", plat::Variant::ofStr(toU16(fn.vendorDescription))}});
    }
    if (fn.npiv) {
      addWmiInstance(root, kNsWmi, "WZ_FibrePortNPIVAttributes",
                     {{"InstanceName", plat::Variant::ofStr(toU16(fn.ndisInstanceName + " FCoE_0"))},
                      {"Active", plat::Variant::ofBool(true)},
                      {"WWPN", plat::Variant::ofBytes(port.wwn)},
                      {"MPIFirmwareVersion", plat::Variant::ofI4Array(fn.mpiFirmwareVersion)}});
    }
    if (fn.wznic) {
      WznicNicSpec nic;
      nic.name = "eth" + std::to_string(nextNic++);
      nic.mac = port.mac;
      addWznicNic(host, nic);
    }
  }
  return host;
}

}  // namespace sim
