// The maker's NIC driver on the simulated host, as the adapter functions find
// it beside a Dravent adapter: the driver's service key, the PCI enumeration
// keys of its network functions, their network-class driver keys and host
// devices, their NDIS objects and vendor description, and the adapter
// driver's FCoE port objects with the management firmware version. The
// device-management view of the adapter (sim/dravent.h) is not touched.
#pragma once

#include "sim/SimHost.h"
#include "sim/dravent.h"

#include <cstdint>
#include <string>
#include <vector>

namespace sim {

constexpr char kNicDriverServiceKey[] = "HKEY_LOCAL_MACHINE\\SYSTEM\\CurrentControlSet\\Services\\WZGENet";
constexpr char kPciEnumKey[] = "HKEY_LOCAL_MACHINE\\SYSTEM\\CurrentControlSet\\Enum\\PCI";

// One network function of the driver, for the port of the same place in the
// adapter's port list.
struct NicFunctionSpec {
  std::string guid;              // empty: a fresh GUID
  std::string ndisInstanceName;  // empty: "<model> #<n>"
  std::string vendorDescription = "Tarvex 10GbE Converged Network Adapter";
  std::string driverVersion = "7.2.14.0";
  std::vector<int32_t> mpiFirmwareVersion = {4, 0x0C03};  // "4.12.3"
  bool ndis = true;  // the NDIS objects of the function
  bool npiv = true;  // the adapter driver's FCoE port object
};

// The service key alone (the driver installed, whatever its devices).
SimHost& addNicDriverService(SimHost& host);
// The service key and one network function per port of the adapter; a
// function list shorter than the port list is filled with defaults.
SimHost& addDraventNicFunctions(SimHost& host, const DraventAdapterSpec& adapter,
                                std::vector<NicFunctionSpec> functions = {});

}  // namespace sim
