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
constexpr char kNicDriverFile[] = "C:\\Windows\\system32\\drivers\\wzge.sys";
constexpr char kPciEnumKey[] = "HKEY_LOCAL_MACHINE\\SYSTEM\\CurrentControlSet\\Enum\\PCI";

// One network function of the driver, for the physical port of the same
// place among those whose flash MAC block (regions 0x46/0x47) is valid.
struct NicFunctionSpec {
  std::string guid;              // empty: a fresh GUID
  std::string ndisInstanceName;  // empty: "<model> #<port>", or the model's next free " #<n>"
  std::string vendorDescription = "Tarvex 10GbE Converged Network Adapter";
  std::string driverVersion = "7.2.14.0";  // of the NIC driver
  std::vector<int32_t> mpiFirmwareVersion = {4, 0x0C03};  // "4.12.3"
  bool ndis = true;  // the NDIS objects of the function
  bool npiv = true;  // the adapter driver's FCoE port objects (attributes, methods)
  int32_t fcoeVlan = 1002;  // "VLANID" of the port's second attributes object
  bool interface = true;  // the host interface of the function
  bool wznic = true;      // the NIC utility's instance ("ethN", next free number)
};

// What the adapter driver's methods answer by default: DCBX parameters with
// an operational and a current entry of each kind (priority 3 alone in group
// 1 at 40 percent, the rest in group 0 at 60, flow control on priority 3),
// and XGMAC counters i = 100 + i in the driver's 32-bit form (356 bytes) or
// its 64-bit form (712 bytes).
std::vector<uint8_t> draventDcbxBuffer();
std::vector<uint8_t> draventXgmacBuffer(bool wide = false);

// The service key alone (the driver installed, whatever its devices), with
// the driver file's version 7.2.14.0.
SimHost& addNicDriverService(SimHost& host);
// The NIC functions of a Dravent adapter as Windows sees them, the one
// builder of them: the service key and, per physical port that the adapter's
// flash MAC blocks name (a port kept in flash only included), a network-class
// device whose driver reports the version, its PCI enumeration key, a host
// interface, the NDIS objects, the FCoE port object and a wznic.exe
// instance, all with the flash MAC (the CLP MAC, when set, as current
// address). Call it after SimHost::addDraventAdapter. A function list shorter
// than the port list is filled with defaults.
SimHost& addDraventNicFunctions(SimHost& host, const DraventAdapterSpec& adapter,
                                std::vector<NicFunctionSpec> functions = {});
// count two-port Dravent adapters of serials DRV00000, DRV00001, ..., each
// with its NIC functions: the large hosts the refresh is measured on.
SimHost& addNumberedDraventAdapters(SimHost& host, uint32_t count);

}  // namespace sim
