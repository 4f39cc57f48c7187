// The teaming client library's lists as the rest of the library reads them:
// the teams list with its teams and VLANs, and the adapters list. Only the
// fields named here are read outside the teaming code; the rest is kept as
// reserved bytes so the records keep their sizes.
#pragma once

#include "netMIVOAPI.h"

#include <cstddef>
#include <cstdint>

struct vkAdapter {
  GUID guid;                    // 0
  char16_t name[80];            // 16
  char16_t hardwareId[261];     // 176
  char16_t location[261];       // 698: "PCI bus %hu, device %hu, function %hu"
  uint32_t directBind;          // 1220
  uint8_t reserved1[20];
  uint32_t cnaEnabled;          // 1244
  uint32_t npar;                // 1248
};
static_assert(sizeof(vkAdapter) == 1252, "vkAdapter is 1252 bytes");
static_assert(offsetof(vkAdapter, name) == 16);
static_assert(offsetof(vkAdapter, hardwareId) == 176);
static_assert(offsetof(vkAdapter, location) == 698);
static_assert(offsetof(vkAdapter, directBind) == 1220);
static_assert(offsetof(vkAdapter, cnaEnabled) == 1244);
static_assert(offsetof(vkAdapter, npar) == 1248);

constexpr uint32_t kVkVlanUntagged = 1;  // the VLAN record's flag word: untagged, VLAN ID 0

struct vkVlan {
  GUID guid;                    // 0
  char16_t name[262];           // 16
  uint32_t flags;               // 540
  uint32_t vlanId;              // 544
};
static_assert(sizeof(vkVlan) == 548, "vkVlan is 548 bytes");
static_assert(offsetof(vkVlan, name) == 16);
static_assert(offsetof(vkVlan, flags) == 540);
static_assert(offsetof(vkVlan, vlanId) == 544);

constexpr uint32_t kVkMaxTeams = 16;
constexpr uint32_t kVkMaxMembers = 16;
constexpr uint32_t kVkMaxVlans = 64;
constexpr uint32_t kVkMaxAdapters = 64;
constexpr uint32_t kVkTeamTypeVlanCarrier = 4;  // hidden team carrying one adapter's VLANs

struct vkTeam {
  GUID guid;                    // 0
  uint32_t type;                // 16
  char16_t name[276];           // 20
  uint8_t mac[6];               // 572
  uint8_t reserved1[1254];
  uint32_t memberCount;         // 1832
  vkAdapter members[kVkMaxMembers];  // 1836
  uint32_t vlanCount;           // 21868
  vkVlan vlans[kVkMaxVlans];    // 21872
  uint8_t reserved2[62836 - 21872 - kVkMaxVlans * sizeof(vkVlan)];
};
static_assert(sizeof(vkTeam) == 62836, "vkTeam is 62836 bytes");
static_assert(offsetof(vkTeam, type) == 16);
static_assert(offsetof(vkTeam, name) == 20);
static_assert(offsetof(vkTeam, mac) == 572);
static_assert(offsetof(vkTeam, memberCount) == 1832);
static_assert(offsetof(vkTeam, members) == 1836);
static_assert(offsetof(vkTeam, vlanCount) == 21868);
static_assert(offsetof(vkTeam, vlans) == 21872);

struct vkTeamsList {
  uint32_t count;
  vkTeam teams[kVkMaxTeams];
};
static_assert(sizeof(vkTeamsList) == 1005380, "vkTeamsList is 1005380 bytes");
static_assert(offsetof(vkTeamsList, teams) == 4);

struct vkAdaptersList {
  uint32_t count;
  vkAdapter adapters[kVkMaxAdapters];
};
static_assert(sizeof(vkAdaptersList) == 80132, "vkAdaptersList is 80132 bytes");
