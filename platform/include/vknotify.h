// The maker's teaming notify object (CLSID_CVkNotify of the teaming protocol
// component "vk_team_p"): its private COM interface and the fixed-layout
// records that cross it. Little-endian, no padding but the fields shown; wide
// text is UTF-16, terminated by a zero character.
#pragma once

#include "plat/wmi.h"

#include <cstddef>
#include <cstdint>
#include <memory>

// The Windows 16-byte GUID, shared with include/netMIVOAPI.h under one guard.
#ifndef GUID_DEFINED
#define GUID_DEFINED
typedef struct _GUID {
  uint32_t Data1;
  uint16_t Data2;
  uint16_t Data3;
  uint8_t Data4[8];
} GUID;
#endif

// The teaming protocol component the notify object belongs to.
constexpr char16_t kVkTeamComponentId[] = u"vk_team_p";

constexpr uint32_t kVkMaxTeams = 16;
constexpr uint32_t kVkMaxMembers = 16;
constexpr uint32_t kVkMaxVirtuals = 64;
constexpr uint32_t kVkMaxAdapters = 64;
constexpr uint32_t kVkMaxRequestAdapters = 16;
constexpr uint32_t kVkMaxProperties = 64;

// Team types.
constexpr uint32_t kVkTeamFailsafe = 1;
constexpr uint32_t kVkTeamStatic8023ad = 2;
constexpr uint32_t kVkTeamDynamic8023ad = 3;
constexpr uint32_t kVkTeamVlanCarrier = 4;  // hidden team carrying one adapter's VLANs
constexpr uint32_t kVkTeamLoadBalance = 5;

struct vkAdapter {
  GUID AdapterGUID;             // 0
  char16_t AdapterName[80];     // 16
  char16_t HardwareId[261];     // 176: PCI\VEN_vvvv&DEV_dddd&SUBSYS_ssssvvvv&REV_rr
  char16_t LocationId[261];     // 698: "PCI bus %hu, device %hu, function %hu"
  uint32_t bDirectBind;         // 1220
  uint8_t Reserved[20];         // 1224
  uint32_t bIsCNA;              // 1244
  uint32_t bIsNPAR;             // 1248
};
static_assert(sizeof(vkAdapter) == 1252);
static_assert(offsetof(vkAdapter, AdapterName) == 16 && offsetof(vkAdapter, HardwareId) == 176);
static_assert(offsetof(vkAdapter, LocationId) == 698 && offsetof(vkAdapter, bDirectBind) == 1220);
static_assert(offsetof(vkAdapter, bIsCNA) == 1244 && offsetof(vkAdapter, bIsNPAR) == 1248);

template <uint32_t N>
struct vkAdapterListOf {
  uint32_t Count;
  vkAdapter Adapters[N];
};
using vkAdapterList = vkAdapterListOf<kVkMaxAdapters>;
// The list of an add or remove request: room for 16, one used.
using vkRequestAdapterList = vkAdapterListOf<kVkMaxRequestAdapters>;
static_assert(sizeof(vkAdapterList) == 80132 && offsetof(vkAdapterList, Adapters) == 4);
static_assert(sizeof(vkRequestAdapterList) == 20036);

struct vkVirtual {
  GUID VirtualGuid;             // 0: assigned by the notify object, zero in an add request
  char16_t VirtualName[260];    // 16
  uint32_t Reserved;            // 536
  uint32_t bTagged;             // 540: 1 tagged, 0 untagged
  uint32_t VlanId;              // 544
};
static_assert(sizeof(vkVirtual) == 548);
static_assert(offsetof(vkVirtual, bTagged) == 540 && offsetof(vkVirtual, VlanId) == 544);

struct vkVirtualList {
  uint32_t VirtualsCount;
  vkVirtual Virtuals[kVkMaxVirtuals];
};
static_assert(sizeof(vkVirtualList) == 35076);

// One team property: the notify object's property identifier, its name and
// value; Word is kept unchanged from the team's entry into a change entry.
struct vkTeamProperty {
  uint32_t PropertyId;          // 0
  char16_t PropertyName[40];    // 4
  uint32_t Value;               // 84
  uint32_t Word;                // 88
};
static_assert(sizeof(vkTeamProperty) == 92 && offsetof(vkTeamProperty, Value) == 84);

// A team's properties; also the property-change block of VkUiModifyProperties.
struct vkTeamPropertyList {
  uint32_t PropertyCount;
  vkTeamProperty Properties[kVkMaxProperties];
};
static_assert(sizeof(vkTeamPropertyList) == 5892);

struct vkTeam {
  GUID TeamGuid;                // 0
  uint32_t TeamType;            // 16
  char16_t TeamName[260];       // 20
  uint32_t Reserved1;           // 540
  uint32_t FailbackType;        // 544: type 1 only
  uint32_t DistributionType;    // 548: types 2, 3, 5
  uint32_t LacpMode;            // 552: type 3 only
  uint32_t FailbackDelay;       // 556: seconds
  uint32_t bPrimaryPresent;     // 560
  uint32_t bMacPresent;         // 564
  uint32_t Reserved2;           // 568
  uint8_t TeamMac[6];           // 572
  uint8_t Padding[2];
  vkAdapter PrimaryAdapter;     // 580
  uint32_t MemberCount;         // 1832
  vkAdapter Members[kVkMaxMembers];  // 1836
  vkVirtualList VirtualsList;   // 21868
  vkTeamPropertyList Properties;  // 56944
};
static_assert(sizeof(vkTeam) == 62836);
static_assert(offsetof(vkTeam, TeamName) == 20 && offsetof(vkTeam, FailbackType) == 544);
static_assert(offsetof(vkTeam, TeamMac) == 572 && offsetof(vkTeam, PrimaryAdapter) == 580);
static_assert(offsetof(vkTeam, MemberCount) == 1832 && offsetof(vkTeam, Members) == 1836);
static_assert(offsetof(vkTeam, VirtualsList) == 21868 && offsetof(vkTeam, Properties) == 56944);

struct vkTeamsList {
  uint32_t TeamCount;
  vkTeam Teams[kVkMaxTeams];
};
static_assert(sizeof(vkTeamsList) == 1005380 && offsetof(vkTeamsList, Teams) == 4);

// One entry of the notify object's property list; the name stays the
// notify object's.
struct vkPropertyEntry {
  uint32_t PropertyId;          // 0
  uint32_t Unused1;             // 4
  const char16_t* PropertyName; // 8
  uint8_t Unused2[8];           // 16
  uint32_t CurrentValue;        // 24
  uint32_t MinValue;            // 28
  uint32_t MaxValue;            // 32
  uint32_t Unused3;             // 36
};
static_assert(sizeof(vkPropertyEntry) == 40 && offsetof(vkPropertyEntry, CurrentValue) == 24);

struct vkPropertyList {
  uint32_t Count;
  uint32_t Unused;
  vkPropertyEntry Entries[kVkMaxProperties];
};
static_assert(sizeof(vkPropertyList) == 2568 && offsetof(vkPropertyList, Entries) == 8);

namespace plat {
class NetCfg;
class NetCfgComponent;
}  // namespace plat

// The private interface, its operations in slot order (slot 3 first; slots
// 11, 12, 16, 18 and 19 are not used by this system and not declared).
class IVkNotify {
 public:
  virtual ~IVkNotify() = default;
  virtual plat::HResult VkUiInitialize(plat::NetCfg* netCfg, plat::NetCfgComponent* component) = 0;  // 3
  virtual plat::HResult VkUiUninitialize() = 0;                                                       // 4
  virtual plat::HResult VkUiGetAllAdapters(vkAdapterList* list) = 0;                                  // 5
  virtual plat::HResult VkUiGetUnteamedAdapters(vkAdapterList* list) = 0;                             // 6
  virtual plat::HResult VkUiGetTeamsList(vkTeamsList* list) = 0;                                      // 7
  virtual plat::HResult VkUiCreateTeam(const vkTeam* team) = 0;                                       // 8
  virtual plat::HResult VkUiModifyTeam(const vkTeam* team) = 0;                                       // 9
  virtual plat::HResult VkUiDestroyTeam(const vkTeam* team) = 0;                                      // 10
  virtual plat::HResult VkUiAddAdapters(const GUID* team, const vkRequestAdapterList* list) = 0;      // 13
  virtual plat::HResult VkUiRemoveAdapters(const GUID* team, const vkRequestAdapterList* list) = 0;   // 14
  virtual plat::HResult VkUiAddVirtuals(const vkTeam* team, const vkVirtualList* list) = 0;           // 15
  virtual plat::HResult VkUiRemoveVirtuals(const GUID* team, const vkVirtualList* list) = 0;          // 17
  virtual plat::HResult VkUiGetPropertyList(vkPropertyList* list) = 0;                                // 20
  virtual plat::HResult VkUiModifyProperties(const vkTeam* team, const vkTeamPropertyList* changes) = 0;  // 21
};

// CoCreateInstance(CLSID_CVkNotify, in-process server, the private
// interface): CO_E_NOTINITIALIZED without COM on the thread,
// REGDB_E_CLASSNOTREG when the teaming driver is not installed.
plat::HResult vkCreateNotifyObject(std::unique_ptr<IVkNotify>& out);
