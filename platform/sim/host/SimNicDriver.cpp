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

// Builds the NIC driver's side of a Dravent adapter in a simulated host: service, network devices,
// interfaces, NDIS and WMI data. addDraventNicFunctions does the main work: flashPorts takes the
// ports' addresses from flash regions, and each port found is paired with one NicFunctionSpec
// whose flags choose what is added. Guid and instance name tie a function's records together, so
// they are settled before its records are written. The buffer builders supply the answers of the
// WMI methods.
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

// A function's NDIS instance name: "<description> #<port>", or, when another
// device of the host already has it, the next free " #n" of the description,
// as Windows numbers devices that share a description.
std::string uniqueInstanceName(const Node& root, const std::string& description, uint32_t portNumber) {
  auto taken = [&](const std::string& name) {
    if (const Node* devices = root.child("devices"))
      for (const Node* d : devices->all("device"))
        if (d->get("description") == name) return true;
    return false;
  };
  std::string name = description + " #" + std::to_string(portNumber + 1);
  // Port 0 asks for "X #1"; if that is taken, the search starts at "X #2" and goes up, whatever
  // the port number. Names are compared with case.
  for (uint32_t n = 2; taken(name); ++n) name = description + " #" + std::to_string(n);
  return name;
}

bool validMac(const Mac& m) {
  bool zero = std::all_of(m.begin(), m.end(), [](uint8_t b) { return b == 0; });
  bool ones = std::all_of(m.begin(), m.end(), [](uint8_t b) { return b == 0xFF; });
  return !zero && !ones;
}

// MAC and CLP MAC of a flash MAC block; nullopt when it carries no valid MAC.
std::optional<FlashPort> parseMacBlock(const std::vector<uint8_t>& r, uint32_t portNumber) {
  constexpr size_t b = 16;
  // The last byte read below is r[b + 15], so 32 bytes are enough. The MAC sits at 18 to 23 and
  // the CLP MAC at 26 to 31, each after the bytes 1 and 6.
  if (r.size() < b + 16 || r[b] != 1 || r[b + 1] != 6) return std::nullopt;
  FlashPort fp;
  fp.portNumber = portNumber;
  std::copy_n(r.begin() + b + 2, 6, fp.mac.begin());
  if (r[b + 8] == 1 && r[b + 9] == 6) std::copy_n(r.begin() + b + 10, 6, fp.clpMac.begin());
  // A CLP MAC is not checked here: it may still be all zero, so users must pass it through
  // validMac first.
  if (!validMac(fp.mac)) return std::nullopt;
  return fp;
}

// The physical ports of the adapter as its flash MAC blocks name them: the
// host's copy of the regions when the adapter is installed, else the desc's.
std::vector<FlashPort> flashPorts(const Node& root, const DraventAdapterSpec& desc) {
  // Stays null when no installed adapter has the serial; with several, the last one wins.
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
    // An installed adapter is the sole source: if it lacks the MAC region, the port drops out even
    // when desc has one. Otherwise desc.regions comes before a block generated from the port's
    // spec.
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
    // The WWN is bytes 20 to 27, hence the 28. Without them it stays zero and the port is still
    // kept.
    if (fcoe && fcoe->size() >= 28) std::copy_n(fcoe->begin() + 20, 8, fp->wwn.begin());
    out.push_back(*fp);
  }
  return out;
}

}  // namespace

// Two lists of three entries, each after a 16-bit length, lowest byte first: 48 = 3 * 16 bytes
// from offset 2, and 12 = 3 * 4 bytes from offset 52. Together they fill the 64 bytes exactly, so
// another entry needs a larger buffer and new offsets.
std::vector<uint8_t> draventDcbxBuffer() {
  std::vector<uint8_t> b(64, 0);
  auto put16 = [&](size_t at, uint16_t v) {
    b[at] = uint8_t(v);
    b[at + 1] = uint8_t(v >> 8);
  };
  put16(0, 48);
  for (uint16_t type = 0; type < 3; ++type) {
    const size_t e = 2 + 16 * type;
    put16(e, uint16_t(type | 1u << 3));  // valid
    b[e + 3] = 0x01;                      // priority 3 in group 1
    b[e + 6] = 60;                        // group 0
    b[e + 7] = 40;                        // group 1
    b[e + 14] = 8;                        // traffic classes
    const size_t f = 52 + 4 * type;
    put16(f, uint16_t(type | 1u << 3));
    b[f + 2] = 0x08;  // flow control on priority 3
    b[f + 3] = 8;
  }
  put16(50, 12);
  return b;
}

// Counter i holds 100 + i, so 100 to 188, and a value tells which slot it came from. The 89
// counters take 712 bytes when wide and 356 otherwise, lowest byte first.
std::vector<uint8_t> draventXgmacBuffer(bool wide) {
  const size_t width = wide ? 8 : 4;
  std::vector<uint8_t> b(89 * width, 0);
  for (size_t i = 0; i < 89; ++i) {
    const uint64_t v = 100 + i;
    for (size_t k = 0; k < width; ++k) b[i * width + k] = uint8_t(v >> (8 * k));
  }
  return b;
}

SimHost& addDraventNicFunctions(SimHost& host, const DraventAdapterSpec& adapter,
                                std::vector<NicFunctionSpec> functions) {
  addNicDriverService(host);
  Node& root = host.root();
  const std::vector<FlashPort> ports = flashPorts(root, adapter);
  // Only grows the list: missing entries get default settings, and entries beyond the ports found
  // go unused. functions is a copy, so guids and names generated below do not reach the caller.
  if (functions.size() < ports.size()) functions.resize(ports.size());
  const uint16_t deviceId = wzhw::kDraventAdapterId;
  const uint16_t subsysVendor = adapter.subsysVendorId ? adapter.subsysVendorId : wzhw::kVendorId;
  const uint8_t revision = static_cast<uint8_t>(adapter.chipRevision);
  size_t nextNic = 0;
  // Numbering goes on after the host's existing entries: with two there, the next are eth2 and
  // eth3.
  if (const Node* wz = root.child("wznic")) nextNic = wz->all("nic").size();
  for (size_t i = 0; i < ports.size(); ++i) {
    // i counts the ports found, not port numbers: if port 0 has no valid MAC, functions[0]
    // describes port 1.
    const FlashPort& port = ports[i];
    NicFunctionSpec& fn = functions[i];
    if (fn.guid.empty()) fn.guid = newGuidText(root);
    // Picked inside the loop, after the previous port's device was added, so that its name counts
    // as taken.
    if (fn.ndisInstanceName.empty())
      fn.ndisInstanceName = uniqueInstanceName(
          root, adapter.model.empty() ? std::string("Dravent CNA") : adapter.model, port.portNumber);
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
      // In a braced GUID these are the first four digits of the last group. substr throws when a
      // given guid has fewer than 25 characters.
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
      // The method results below are attached to the instance with this name, so instance and
      // results must use the same text.
      const std::string npivName = fn.ndisInstanceName + " FCoE_0";
      const auto name = [&] { return plat::Variant::ofStr(toU16(npivName)); };
      addWmiInstance(root, kNsWmi, "WZ_FibrePortNPIVAttributes",
                     {{"InstanceName", name()},
                      {"Active", plat::Variant::ofBool(true)},
                      {"WWPN", plat::Variant::ofBytes(port.wwn)},
                      {"MPIFirmwareVersion", plat::Variant::ofI4Array(fn.mpiFirmwareVersion)}});
      addWmiInstance(root, kNsWmi, "WZ_FibrePortNPIVAttributesV2",
                     {{"InstanceName", name()}, {"Active", plat::Variant::ofBool(true)},
                      {"VLANID", plat::Variant::ofI4(fn.fcoeVlan)}});
      addWmiInstance(root, kNsWmi, "WZ_FibrePortNPIVMethods",
                     {{"InstanceName", name()}, {"Active", plat::Variant::ofBool(true)}});
      const std::vector<uint8_t> dcbx = draventDcbxBuffer();
      setWmiMethodResult(root, kNsWmi, "WZ_FibrePortNPIVMethods", "InstanceName", npivName, "WZGetDCBXParameters",
                         {{"Status", plat::Variant::ofI4(0)},
                          {"DCBXDataLength", plat::Variant::ofI4(int32_t(dcbx.size()))},
                          {"DCBXDataBuffer", plat::Variant::ofBytes(dcbx)}});
      const std::vector<uint8_t> xgmac = draventXgmacBuffer();
      setWmiMethodResult(root, kNsWmi, "WZ_FibrePortNPIVMethods", "InstanceName", npivName, "WZGetXGMACStatistics",
                         {{"Status", plat::Variant::ofI4(0)},
                          {"XGMACDataLength", plat::Variant::ofI4(int32_t(xgmac.size()))},
                          {"XGMACDataBuffer", plat::Variant::ofBytes(xgmac)}});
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

SimHost& addNumberedDraventAdapters(SimHost& host, uint32_t count) {
  for (uint32_t i = 0; i < count; ++i) {
    char serial[16];
    // Index 7 gives DRV00007. The largest 32-bit index needs 13 characters and the terminator,
    // which fit in 16. Each call starts again at 0.
    std::snprintf(serial, sizeof serial, "DRV%05u", i);
    const DraventAdapterSpec adapter = makeDraventAdapter(serial, 2);
    // Installed before its functions, so that flashPorts can read the regions the host holds.
    host.addDraventAdapter(adapter);
    addDraventNicFunctions(host, adapter);
  }
  return host;
}

}  // namespace sim
