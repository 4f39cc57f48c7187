// Builder calls of the maker's NIC driver beside Dravent adapters.
#include "sim/nicdriver.h"

#include "sim/interfaces.h"
#include "sim/registry.h"
#include "sim/wmi.h"
#include "wzhw.h"

#include <cstdio>

namespace sim {

SimHost& addNicDriverService(SimHost& host) {
  reg::setValue(host.root(), kNicDriverServiceKey, "ImagePath",
                plat::RegValue::ofString("\\SystemRoot\\system32\\DRIVERS\\wzge.sys", true));
  return host;
}

SimHost& addDraventNicFunctions(SimHost& host, const DraventAdapterSpec& adapter,
                                std::vector<NicFunctionSpec> functions) {
  addNicDriverService(host);
  Node& root = host.root();
  if (functions.size() < adapter.ports.size()) functions.resize(adapter.ports.size());
  const uint16_t deviceId = wzhw::kDraventAdapterId;
  const uint8_t revision = static_cast<uint8_t>(adapter.chipRevision);
  for (size_t i = 0; i < adapter.ports.size(); ++i) {
    const DraventPortSpec& port = adapter.ports[i];
    NicFunctionSpec& fn = functions[i];
    if (fn.guid.empty()) fn.guid = newGuidText(root);
    if (fn.ndisInstanceName.empty())
      fn.ndisInstanceName = (adapter.model.empty() ? std::string("Dravent CNA") : adapter.model) + " #" +
                            std::to_string(i + 1);
    const uint32_t function = static_cast<uint32_t>(i);

    NetDeviceSpec dev = pciNetDevice(wzhw::kVendorId, deviceId, adapter.subsysVendorId, adapter.subsysId, revision,
                                     adapter.pciBus, adapter.pciSlot, function, fn.guid, fn.ndisInstanceName);
    dev.driverVersion = fn.driverVersion;
    addNetDevice(root, dev);
    // The PCI enumeration key of the function, as the driver's installer left it.
    std::string enumKey = std::string("HKEY_LOCAL_MACHINE\\SYSTEM\\CurrentControlSet\\Enum\\") + dev.instanceId;
    reg::setValue(root, enumKey, "Class", plat::RegValue::ofString("Net"));
    reg::setValue(root, enumKey, "Driver", plat::RegValue::ofString(dev.guid));

    if (fn.ndis) {
      NdisAdapterSpec ndis;
      ndis.instanceName = fn.ndisInstanceName;
      ndis.guid = fn.guid;
      ndis.permanentMac = port.mac;
      ndis.currentMac = port.mac;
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
  }
  return host;
}

}  // namespace sim
