// Dravent adapters of the simulated host, as the device-management library
// stand-in (wzmivo.dll) sees them. Every port of an adapter is one device of
// the library with an instance number 0..127; the adapter's flash regions,
// VPD and NVRAM are shared by its devices. The tree:
//   dravent [libraryVersion]
//     adapter [serial, model, manufacturer, deviceId, subsysVendorId, subsysId,
//              chipRevision, pciBus, pciSlot, nodeWwn, version, firmwareVersion,
//              optionRomVersion, efiVersion, fcodeVersion, nodeState, driverName,
//              driverVersion, resetting, beacon]
//       port [instance, portNumber, portWwn, portAddress, mac, clpMac, fcoeMac,
//             vlan, notReady, module, txFrames, rxFrames]
//         module: the transceiver module's pages, hex (A0h then A2h); no
//         attribute: the port has no module
//       region [code, data]     (raw bytes)
//       nvram [area, data]      (raw bytes, 512 each)
//       optionRomWrite [entry, region, length, status, data]
//                               (every option-ROM update call, in order; data raw)
#pragma once

#include "sim/state.h"

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sim {

using Wwn = std::array<uint8_t, 8>;

// A transceiver module as its two pages describe it (big-endian numbers, as
// the module keeps them). Sensor readings are raw: internally calibrated
// modules report them in their final units.
struct TransceiverModuleSpec {
  std::string vendor = "TARVEX OPTICS";
  std::string partNumber = "TXS-10G-SR";
  std::string revision = "A";
  std::string serial;
  std::array<uint8_t, 3> oui{0x00, 0x90, 0x65};
  uint8_t compliance = 0x10;        // A0h byte 3: 10G Base-SR
  uint8_t diagnostics = 0x60;       // A0h byte 92: implemented, internally calibrated
  uint8_t options = 0x00;           // A0h byte 93: bit 7 alarm and warning flags
  bool makersModule = true;         // "Tarvex" in the vendor-specific bytes
  int16_t temperature = 30 * 256;   // A2h 96, 1/256 degree
  uint16_t voltage = 33000, bias = 3000, txPower = 5000, rxPower = 4000;
};

// The 512 bytes the module gives: A0h at 0, A2h at 256.
constexpr size_t kModulePagesSize = 512;
std::vector<uint8_t> transceiverPages(const TransceiverModuleSpec& module);

struct DraventPortSpec {
  uint32_t portNumber = 0;
  Mac mac{};
  Mac clpMac{};              // all zero: no CLP MAC
  Mac fcoeMac{};
  Wwn wwn{};                 // the port WWN, also the FCoE port WWN in flash
  std::array<uint8_t, 3> address{};
  uint16_t vlan = 0;
  bool notReady = false;     // present, but the library cannot open it now
  // The module in the port's cage: empty, one made from the adapter's serial
  // and the port number; no module at all when transceiver is false.
  bool transceiver = true;
  std::vector<uint8_t> modulePages;
};

// The port settings in the port-configuration region (0x41): one block per
// port with its parameter words, and the header and block checksums sealed.
struct DraventPortConfigSpec {
  struct Port {
    bool dcbxEnabled = true;
    uint32_t flowControlMode = 2;     // 0 none, 1 pause, 2 priority flow control
    uint32_t fcPriorityMask = 0x08;   // FCoE on priority 3
    uint32_t bandwidthWord = 0x0332;  // priority 3, 50 percent
    uint32_t dcbxParamsWord0 = 0;
  };
  Port ports[2];
};

struct DraventAdapterSpec {
  std::string serial;
  std::string model;
  std::string manufacturer = "Tarvex Networks";
  uint16_t deviceId = 0;          // 0: the converged (FCoE) function's ID
  uint16_t subsysVendorId = 0;
  uint16_t subsysId = 0;
  uint16_t chipRevision = 2;      // 1 "A0", 2 "A1"
  uint16_t pciBus = 0;
  uint16_t pciSlot = 0;
  Wwn nodeWwn{};
  std::string version = "DRV-2";
  std::string firmwareVersion = "2.4.17";
  std::string optionRomVersion = "1.3.5";
  std::string efiVersion;    // "major.minor"; empty: the node reports no EFI version
  std::string fcodeVersion;  // "major.minor.sub"; empty: no FCode version
  uint16_t nodeState = 0;    // 3 a virtual port, 4 flash updates refused
  std::string driverName = "wzfcoe";
  std::string driverVersion = "2.4.17.0";
  std::optional<uint32_t> firstInstance;  // unset: the next free instance
  uint32_t resetting = 0;  // the next this many option-ROM updates find the adapter resetting (busy)
  uint32_t beacon = 0;
  std::vector<DraventPortSpec> ports;
  // Flash regions by code; they replace or add to the regions every adapter
  // gets (FCoE data 0x15/0x17, port configuration 0x41, flash MAC blocks
  // 0x46/0x47, VPD 0x81).
  std::map<uint32_t, std::vector<uint8_t>> regions;
  DraventPortConfigSpec portConfig;
};

// An adapter with portCount ports (at most 2), identities made from the serial.
DraventAdapterSpec makeDraventAdapter(const std::string& serial, uint32_t portCount);

// The flash and NVRAM contents every adapter is given.
std::vector<uint8_t> draventVpdImage(const DraventAdapterSpec& desc);
std::vector<uint8_t> draventFlashMacRegion(const DraventPortSpec& port);
std::vector<uint8_t> draventFcoeRegion(const DraventPortSpec& port);
std::vector<uint8_t> draventPortConfigRegion(const DraventPortConfigSpec& cfg);
// Area 1 holds the variables: variable n is the little-endian u16 at byte 2n.
std::vector<uint8_t> draventNvram(const DraventAdapterSpec& desc, uint32_t area);

// Adds the adapter under root (SimHost::addDraventAdapter does this).
void addDraventAdapter(Node& root, const DraventAdapterSpec& desc);

// A device of the library, found by instance.
template <class N>
struct DraventDeviceT {
  N* adapter = nullptr;
  N* port = nullptr;
};
std::optional<DraventDeviceT<Node>> findDraventDevice(Node& root, uint32_t instance);
std::optional<DraventDeviceT<const Node>> findDraventDevice(const Node& root, uint32_t instance);

// Puts a module with those pages (kModulePagesSize bytes) into the cage of
// the Dravent port with that serial and port number, or takes it out
// (nullopt). Throws when there is no such port.
void setTransceiverModule(Node& root, std::string_view serial, uint32_t portNumber,
                          const std::optional<std::vector<uint8_t>>& pages);

// Region and NVRAM bytes of an adapter node; nullopt when it has none of that code.
std::optional<std::vector<uint8_t>> draventRegion(const Node& adapter, uint32_t code);
void setDraventRegion(Node& adapter, uint32_t code, const std::vector<uint8_t>& bytes);
std::optional<std::vector<uint8_t>> draventNvramArea(const Node& adapter, uint32_t area);

std::string hexEncode(const std::vector<uint8_t>& bytes);
std::vector<uint8_t> hexDecode(std::string_view text);

}  // namespace sim
