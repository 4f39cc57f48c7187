// Host network interfaces (what IP Helper lists) and network-class devices
// (what SetupAPI and the Configuration Manager list) of the simulated host,
// with their network-class driver keys and connection keys in the registry.
// The tree:
//   host / netif / interface [guid, description, alias, ifIndex, ipv6IfIndex,
//                             ifType, operStatus, mtu, flags, mac, listed]
//            addr [ip, prefix, origin]   gateway [ip]   dns [ip]   dhcpServer [ip]
//   host / devices / device [devInst, instanceId, classGuid, guid, description,
//                            friendlyName, location, driverKey, bus, address,
//                            configFlags, present, irq, memStart, memEnd,
//                            ioStart, ioEnd, drvDesc, drvProvider, drvVersion,
//                            drvDate]   hardwareId [v]
// Every port of the maker's R4V-generation adapters gets one of each when its
// adapter is added, named by the port's device name.
#pragma once

#include "sim/state.h"

#include <cstdint>
#include <string>
#include <vector>

namespace sim {

constexpr char kClassRootKey[] = "HKEY_LOCAL_MACHINE\\SYSTEM\\CurrentControlSet\\Control\\Class";
constexpr char kNetClassKey[] =
    "HKEY_LOCAL_MACHINE\\SYSTEM\\CurrentControlSet\\Control\\Class\\{4D36E972-E325-11CE-BFC1-08002BE10318}";
constexpr char kNetworkKey[] =
    "HKEY_LOCAL_MACHINE\\SYSTEM\\CurrentControlSet\\Control\\Network\\{4D36E972-E325-11CE-BFC1-08002BE10318}";

struct IpSpec {
  std::string address;   // dotted IPv4 or IPv6 text
  uint8_t prefix = 24;
  uint32_t origin = 1;   // 1 manual, 3 DHCP, 4 router advertisement
};

struct InterfaceSpec {
  std::string guid;          // the adapter name: "{...}"
  std::string description;
  std::string alias;         // friendly name of the connection
  uint32_t ifIndex = 0;      // 0: the next free index
  uint32_t ipv6IfIndex = 0;  // 0: the same as ifIndex
  uint32_t ifType = 6;
  uint32_t operStatus = 1;
  uint32_t mtu = 1500;
  uint32_t flags = 0x180;    // IPv4 and IPv6 enabled
  std::vector<uint8_t> mac;  // the physical address, any length
  bool listed = true;        // false: Windows does not list it
  bool dhcp = false;
  std::vector<IpSpec> addresses;
  std::vector<std::string> gateways;
  std::vector<std::string> dnsServers;
  std::vector<std::string> dhcpServers;
  std::string pnpInstanceId;  // the connection key's PnpInstanceID; empty: none
};

constexpr char kNetClassGuidText[] = "{4D36E972-E325-11CE-BFC1-08002BE10318}";
constexpr char kScsiAdapterClassGuidText[] = "{4D36E97B-E325-11CE-BFC1-08002BE10318}";

struct NetDeviceSpec {
  std::string classGuid = kNetClassGuidText;  // the SCSI-adapter class for a storage function
  std::string instanceId;    // "PCI\\VEN_1D5A&DEV_8020&SUBSYS_...&REV_54\\..."
  std::string guid;          // NetCfgInstanceId of its driver key
  std::string description;
  std::string friendlyName;  // empty: none
  std::string location;      // empty: none
  std::string componentId;   // empty: the instance ID's first part in lower case
  std::vector<std::string> hardwareIds;
  uint32_t bus = 0, device = 0, function = 0;
  uint32_t irq = 0;
  uint64_t memStart = 0, memEnd = 0, ioStart = 0, ioEnd = 0;
  int32_t configFlags = 0;
  bool present = true;
  bool classKey = true;      // false: no class driver key
  bool rebootOnChange = false;  // a state change asks for a reboot
  std::string provider = "Tarvex";
  std::string driverVersion = "5.0.13.0";
  std::string driverDate = "1-31-2014";
  std::string infPath = "oem3.inf";
  std::string infSection = "wzge.ndi";
};

// A PCI network function: instance ID, hardware IDs, location text
// "PCI bus %u, device %u, function %u" and resources made from the numbers.
NetDeviceSpec pciNetDevice(uint16_t vendorId, uint16_t deviceId, uint16_t subsysVendorId, uint16_t subsysId,
                           uint8_t revision, uint32_t bus, uint32_t device, uint32_t function, std::string guid,
                           std::string description);

// Both answer the key of what they made: the interface index, or the
// class instance number ("0007") of the device's driver key. A device of
// another class than the network class has no NetCfgInstanceId.
uint32_t addInterface(Node& root, const InterfaceSpec& desc);
std::string addNetDevice(Node& root, const NetDeviceSpec& desc);
// The interface and PCI device of every port of an adapter of the maker.
void addAdapterInterfaces(Node& root, const Node& adapter);

// A Win32_NetworkAdapter object for every present network-class device,
// replacing one of the same DeviceID (DeviceID and Index its class instance number, the MAC of its
// interface, enabled while it has an interface), as Windows keeps one per
// network function.
void addNetworkAdapterObjects(Node& root);

// A fresh braced GUID text, unique within the host.
std::string newGuidText(Node& root);

Node* findInterface(Node& root, std::string_view guid);

// The Win32_NetworkAdapterConfiguration instance of a listed interface
// (Index = ifIndex, SettingID = guid) rewritten from the interface's IPv4
// settings; addInterface makes it, and every change of those settings
// (builder or WMI method) calls this again, so the interface stays the one
// source of its IP settings. The methods of the class change the interface
// (platform/sim/host/wmiServices.cpp).
void syncAdapterConfiguration(Node& root, const Node& iface);

Node* findNetDevice(Node& root, std::string_view guid);

}  // namespace sim
