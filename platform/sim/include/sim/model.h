// Typed view of the host state for the maker's adapters. The tree:
//   host [generation, timeScale]
//     os [major, minor, build, productType]
//     registry / key [name] ... / value [name, type, data] (MultiString: s [v])
//     adapters / adapter [family, deviceId, subsysVendorId, subsysDeviceId,
//                         serial, model, chipRevision, driverVersion,
//                         activeFw, flashFw, windows5xDriver, temperature]
//       port [name, portNumber, pciFunction, functionKind, permanentMac,
//             currentMac, camramMac, linkUp, linkSpeedMbps, fullDuplex,
//             parity, paritySecond, pxe, wol, beacon, dumpMask]
//         param [name, value, active]
//     wztools [features]
//     wmi ...  (namespaces, classes, instances, method calls: see sim/wmi.h)
//     faults / fault [entry, device, status]
//     wznic ...                  NIC instances of wznic.exe (sim/wznic.h)
//     wer / excluded [name, allUsers]   the error-reporting exclusion list
//     install / omit [name]      stand-ins left out of the system directory
#pragma once

#include "sim/state.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace sim {

struct PortSpec {
  std::string name;            // the NIC library's device name (an interface GUID text)
  uint32_t portNumber = 0;
  uint32_t pciFunction = 0;
  uint32_t functionKind = 0;   // wzhw::kFunctionNic, ...
  Mac permanentMac{};
  Mac currentMac{};
  Mac camramMac{};             // all zero: the permanent MAC stands
  bool linkUp = true;
  uint32_t linkSpeedMbps = 10000;
  bool fullDuplex = true;
  std::map<std::string, std::string> params;  // driver parameters
};

struct AdapterSpec {
  uint16_t deviceId = 0;
  uint16_t subsysVendorId = 0;
  uint16_t subsysDeviceId = 0;
  std::string serial;
  std::string model;
  uint32_t chipRevision = 84;
  std::string driverVersion = "5.0.13.0";
  std::string activeFw = "4.8.12";
  std::string flashFw = "4.8.12";
  bool windows5xDriver = false;
  uint32_t temperature = 45;
  std::vector<PortSpec> ports;
};

// An adapter with portCount NIC ports named "{GUID}" texts made from the
// serial, port numbers 0.., PCI functions 0.., MAC addresses 02:5a:1d:xx:yy:zz
// made from the device ID and serial, and the usual driver parameters.
AdapterSpec makeAdapter(uint16_t deviceId, const std::string& serial, uint32_t portCount);
// The driver parameters every made port starts with.
std::map<std::string, std::string> defaultNicParams();

// A port of the maker's adapters, found by its device name (case-insensitive).
template <class N>
struct PortRefT {
  N* adapter = nullptr;
  N* port = nullptr;
};
using PortRef = PortRefT<Node>;
using ConstPortRef = PortRefT<const Node>;
std::optional<PortRef> findPort(Node& root, std::string_view deviceName);
std::optional<ConstPortRef> findPort(const Node& root, std::string_view deviceName);
// Device names of all ports, adapter by adapter.
std::vector<std::string> portNames(const Node& root);

// Driver parameters of a port.
std::optional<std::string> portParam(const Node& port, std::string_view name);
void setPortParam(Node& port, std::string_view name, std::string_view value, bool reset);

}  // namespace sim
