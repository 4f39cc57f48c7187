// The maker's teaming driver on the simulated host: its adapters, teams,
// VLANs and team properties, the network-configuration write lock, and what
// the notify object, the network-configuration interface and the NIC driver's
// capability queries answer from them. The tree:
//   teaming [installed, lockHolder, lockOwner, applied, lockAttempts,
//            freeLockAfter (the holder lets go at that attempt),
//            reportCount (a broken notify object: the count its lists report)]
//     adapter [guid, name, hardwareId, location, mac, directBind, cna, npar,
//              partitions, nicIdA, nicIdB, reportedCna, reportedNpar, toolName]
//     team [guid, type, name, failback, distribution, lacp, failbackDelay,
//           primary, mac, toolNumber]
//       member [guid]   vlan [guid, name, tagged, vlanId]
//       property [id, name, value, word]
//     property [id, name, value, min, max]       the notify object's list
// Faults (SimHost::fail): "vk.<operation>" (VkUiGetTeamsList, ...; a success
// code such as 0x4A020 is answered after the change is made; VkUiDestroyTeam
// also by team GUID), "vk.create", "vk.dropMembers" (a created team keeps
// no members),
// "netcfg.create", "netcfg.QueryLock", "netcfg.Initialize",
// "netcfg.FindComponent", and "ndis.open" / "ndis.query" by adapter GUID.
// wzvt.exe (platform/sim/wzvt) answers from the same teams. Every VLAN, and on
// the legacy driver every team, has a virtual miniport: an interface with its
// IP configuration, a network-class device and NDIS objects, tagged
// teamingVirtual (SimTeamInterfaces.cpp).
#pragma once

#include "sim/SimHost.h"
#include "sim/state.h"

#include <cstdint>
#include <string>
#include <vector>

namespace sim {

struct TeamingAdapterSpec {
  std::string guid;          // the adapter's interface GUID text
  std::string name;
  std::string hardwareId;    // PCI\VEN_..&DEV_..&SUBSYS_..&REV_..
  std::string location = "PCI bus 4, device 0, function 0";
  std::string mac{};         // "02:5a:1d:.."; the tool lists it
  bool directBind = true;
  bool cna = false;          // what the NIC driver answers
  bool npar = false;
  uint32_t nicIdA = 0;       // the physical NIC's identity (both parts)
  uint64_t nicIdB = 0;
  std::string toolName{};    // wzvt.exe's adapter name; empty: the next "ethN"
};

struct VlanSpec {
  std::string name;
  uint32_t vlanId = 0;
  bool tagged = true;
};

struct TeamSpec {
  std::string name;
  uint32_t type = 1;                 // the teaming library's team type
  std::vector<std::string> members;  // adapter GUID texts
  std::vector<VlanSpec> vlans;
  std::string mac;                   // empty: none
  uint32_t failback = 0, distribution = 0, lacp = 0, failbackDelay = 0;
  std::string primary;               // adapter GUID text; empty: none
};

// Installs the teaming driver: its service key, the component vk_team_p, the
// notify object's team properties, and one adapter for every network device
// of the maker that the host has (by its interface GUID, description, first
// hardware ID and location).
SimHost& installTeaming(SimHost& host);
void installTeaming(Node& root);
// Takes the teaming driver away again (the default host has it).
SimHost& removeTeaming(SimHost& host);
std::string addTeamingAdapter(Node& root, const TeamingAdapterSpec& desc);
// Answers the team's GUID text; its VLANs get GUIDs of their own.
std::string addTeam(Node& root, const TeamSpec& desc);
Node* findTeam(Node& root, std::string_view guid);

// The whole text of one team's GUID made by the host.
std::string teamGuid(const Node& root, std::string_view name);

// The legacy driver's parameters: Adapters\<guid> [TeamId, MiniportBindingList]
// for the adapters bound to its miniports
// and Teams\<guid> [TeamId, VlanId, TeamType] for its teams and VLANs.
constexpr char kLegacyTeamingKey[] = "HKEY_LOCAL_MACHINE\\SYSTEM\\CurrentControlSet\\Services\\WZVTIDP\\Parameters";
// The utility's team type of a driver team type (0: none, as for VLANs
// straight on an adapter), and the utility's number of a team.
uint32_t legacyTeamType(uint64_t driverType);
uint32_t legacyTeamNumber(const Node& teaming, const Node& team);
// Makes the virtual miniports and the legacy driver's parameters match the
// teams; every change of the teams calls it.
void syncTeamingInterfaces(Node& root);
// The host's teams belong to the legacy teaming driver that wzvt.exe drives;
// the teaming library's driver is not installed.
SimHost& useLegacyTeaming(SimHost& host);

// Messages the library wrote to the debug output in this process.
std::vector<std::string> debugOutput();
void clearDebugOutput();
// How many times this process applied a network-configuration connection
// (a read connection is applied at its close too). Counted here, not in the
// host: an apply changes nothing of the host state.
uint64_t netCfgApplies();

}  // namespace sim
