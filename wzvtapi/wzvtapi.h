// The teaming client library: its status space, the records it takes and
// gives, and its operations. Each operation opens its own connection to the
// network configuration and the teaming notify object and closes it again;
// the caller has COM initialised on the thread.
#pragma once

#include "vknotify.h"

#include <cstddef>
#include <cstdint>

typedef uint32_t WZVT_STATUS;

constexpr WZVT_STATUS WZVT_STATUS_SUCCESS = 50000;
constexpr WZVT_STATUS WZVT_STATUS_NO_MEMORY = 50001;
constexpr WZVT_STATUS WZVT_STATUS_ADAPTER_LIST_FAILED = 50003;
constexpr WZVT_STATUS WZVT_STATUS_INVALID_TEAM_TYPE = 50004;
constexpr WZVT_STATUS WZVT_STATUS_INVALID_FAILBACK = 50005;
constexpr WZVT_STATUS WZVT_STATUS_INVALID_DISTRIBUTION = 50006;
constexpr WZVT_STATUS WZVT_STATUS_NO_DIRECT_BIND = 50007;
constexpr WZVT_STATUS WZVT_STATUS_INVALID_PRIMARY = 50008;
constexpr WZVT_STATUS WZVT_STATUS_TEAM_LIST_FAILED = 50009;
constexpr WZVT_STATUS WZVT_STATUS_TEAM_NAME_EXISTS = 50010;
constexpr WZVT_STATUS WZVT_STATUS_INVALID_MAC = 50011;
constexpr WZVT_STATUS WZVT_STATUS_PROPERTIES_FAILED = 50012;
constexpr WZVT_STATUS WZVT_STATUS_CREATE_FAILED = 50013;
constexpr WZVT_STATUS WZVT_STATUS_COM_FAILURE = 50014;
constexpr WZVT_STATUS WZVT_STATUS_INVALID_TEAM = 50015;
constexpr WZVT_STATUS WZVT_STATUS_ADAPTER_OP_FAILED = 50016;
constexpr WZVT_STATUS WZVT_STATUS_ADAPTER_IN_TEAM = 50017;
constexpr WZVT_STATUS WZVT_STATUS_ADAPTER_NOT_FOUND = 50018;
constexpr WZVT_STATUS WZVT_STATUS_OID_QUERY_FAILED = 50019;
constexpr WZVT_STATUS WZVT_STATUS_VIRTUAL_NOT_FOUND = 50020;
constexpr WZVT_STATUS WZVT_STATUS_VIRTUAL_OP_FAILED = 50021;
constexpr WZVT_STATUS WZVT_STATUS_INVALID_VLAN_ID = 50022;
constexpr WZVT_STATUS WZVT_STATUS_VLAN_NOT_SUPPORTED = 50023;
constexpr WZVT_STATUS WZVT_STATUS_VLAN_ID_EXISTS = 50024;
constexpr WZVT_STATUS WZVT_STATUS_VLAN_NAME_EXISTS = 50025;
constexpr WZVT_STATUS WZVT_STATUS_UNTAGGED_EXISTS = 50026;
constexpr WZVT_STATUS WZVT_STATUS_MODIFY_FAILED = 50028;
constexpr WZVT_STATUS WZVT_STATUS_MAX_VLANS = 50031;
constexpr WZVT_STATUS WZVT_STATUS_DELETE_FAILED = 50036;
constexpr WZVT_STATUS WZVT_STATUS_INVALID_PROPERTY = 50037;
constexpr WZVT_STATUS WZVT_STATUS_DRAVENT_NOT_SUPPORTED = 50038;
constexpr WZVT_STATUS WZVT_STATUS_LOCK_NOT_AVAILABLE = 50039;
constexpr WZVT_STATUS WZVT_STATUS_NOT_INSTALLED = 50043;
constexpr WZVT_STATUS WZVT_STATUS_REBOOT_REQUIRED = 50044;
constexpr WZVT_STATUS WZVT_STATUS_INVALID_LACP = 50045;
constexpr WZVT_STATUS WZVT_STATUS_ADAPTER_CNA_ENABLED = 50046;
constexpr WZVT_STATUS WZVT_STATUS_SAME_NIC_PARTITIONS = 50047;
constexpr WZVT_STATUS WZVT_STATUS_INVALID_FAILBACK_DELAY = 50048;
constexpr WZVT_STATUS WZVT_STATUS_TEAM_FULL = 50057;
constexpr WZVT_STATUS WZVT_STATUS_MAC_BAD_CHARACTER = 50059;
constexpr WZVT_STATUS WZVT_STATUS_MAC_MULTICAST = 50060;
constexpr WZVT_STATUS WZVT_STATUS_MAC_BROADCAST = 50061;
constexpr WZVT_STATUS WZVT_STATUS_SETTINGS_FAILED = 50062;
constexpr WZVT_STATUS WZVT_STATUS_8023AD_TEAM_EXISTS = 50063;
constexpr WZVT_STATUS WZVT_STATUS_LAST = 50123;

struct wzvtVersion {
  uint32_t major;
  uint32_t minor;
  uint32_t build;
};

// The two settings of the teaming service.
struct wzvtCustomerSettings {
  uint32_t NetConfLockWait;  // retries, about seconds
  uint32_t b8023adOverCNA;   // 0 or 1
};

// The input of team creation.
struct vkCreateTeamRequest {
  char16_t TeamName[261];       // 0: empty, the library chooses a name
  uint16_t Reserved;            // 522
  uint32_t TeamType;            // 524
  uint32_t FailbackType;        // 528
  uint32_t DistributionType;    // 532
  uint32_t LacpMode;            // 536
  uint32_t FailbackDelay;       // 540: seconds, type 1 only
  GUID PrimaryGuid;             // 544: all zero, no primary
  char16_t TeamMac[64];         // 560: empty, no MAC
  GUID Members[kVkMaxMembers];  // 688
  uint32_t MemberCount;         // 944
  uint32_t PropertyCount;       // 948: 0, the notify object's list
  vkTeamProperty Properties[kVkMaxProperties];  // 952
};
static_assert(sizeof(vkCreateTeamRequest) == 6840);
static_assert(offsetof(vkCreateTeamRequest, TeamType) == 524 && offsetof(vkCreateTeamRequest, PrimaryGuid) == 544);
static_assert(offsetof(vkCreateTeamRequest, TeamMac) == 560 && offsetof(vkCreateTeamRequest, Members) == 688);
static_assert(offsetof(vkCreateTeamRequest, MemberCount) == 944 && offsetof(vkCreateTeamRequest, Properties) == 952);

// The input of team modification.
struct vkModifyTeamRequest {
  uint32_t TeamType;            // 0
  uint32_t LacpMode;            // 4
  GUID TeamGuid;                // 8
  char16_t TeamName[261];       // 24: empty, keep the name
  uint16_t Reserved;            // 546
  uint32_t FailbackType;        // 548
  uint32_t DistributionType;    // 552
  uint32_t FailbackDelay;       // 556
  GUID PrimaryGuid;             // 560
  uint32_t bMacGiven;           // 576
  char16_t TeamMac[64];         // 580
};
static_assert(sizeof(vkModifyTeamRequest) == 708);
static_assert(offsetof(vkModifyTeamRequest, TeamName) == 24 && offsetof(vkModifyTeamRequest, FailbackType) == 548);
static_assert(offsetof(vkModifyTeamRequest, PrimaryGuid) == 560 && offsetof(vkModifyTeamRequest, TeamMac) == 580);

// ---- start-up and reads ---------------------------------------------------------
WZVT_STATUS wzvt_library_init();
WZVT_STATUS wzvt_library_cleanup();
// Initialises COM itself: 50000 when the teaming component is there, else 50043.
WZVT_STATUS wzvt_is_teaming_installed();
WZVT_STATUS wzvt_get_version(wzvtVersion* version);

WZVT_STATUS wzvt_get_all_adapters_list(vkAdapterList* list);
WZVT_STATUS wzvt_get_unteamed_adapters_list(vkAdapterList* list);
WZVT_STATUS wzvt_get_teams_list(vkTeamsList* list);
WZVT_STATUS wzvt_get_team(const GUID* team, vkTeam* out);
// The GUID of the team of that name; the nil GUID when the lookup fails, with
// the reason in status.
GUID wzvt_get_team_guid(GUID* out, const char16_t* teamName, WZVT_STATUS* status);
WZVT_STATUS wzvt_get_property_entry(uint32_t propertyId, vkPropertyEntry* out);
// 50046 CNA-enabled, 50000 not, 50018 not among all adapters.
WZVT_STATUS wzvt_is_adapter_cna_enabled(const GUID* adapter);

WZVT_STATUS wzvt_get_customer_settings(wzvtCustomerSettings* settings);
WZVT_STATUS wzvt_set_customer_settings(const wzvtCustomerSettings* settings);

// ---- changes ------------------------------------------------------------------------
WZVT_STATUS wzvt_create_team(const vkCreateTeamRequest* request);
WZVT_STATUS wzvt_modify_team(const vkModifyTeamRequest* request);
WZVT_STATUS wzvt_delete_team(const GUID* teams, uint32_t count);
WZVT_STATUS wzvt_team_add_adapter(const GUID* team, const GUID* adapter);
WZVT_STATUS wzvt_team_remove_adapter(const GUID* team, const GUID* adapter);
WZVT_STATUS wzvt_team_add_virtual(const GUID* target, uint32_t isAdapter, uint32_t vlanId, const char16_t* name,
                                  uint32_t untagged);
WZVT_STATUS wzvt_team_remove_virtual(const GUID* team, const GUID* vlan);
WZVT_STATUS wzvt_modify_team_properties(const vkTeam* team, const vkTeamPropertyList* changes);

// ---- adapter capabilities -----------------------------------------------------------
// 1 when the maker's NIC driver file is newer than 1.0.0.x.
uint32_t is_dravent_supported();

// The text of a team property's value (size wide characters, 30 in use):
// 50000, or 50037 with an empty text for a property without texts.
WZVT_STATUS wzvt_get_property_option_text(uint32_t propertyId, uint32_t value, char16_t* text, size_t size);

// The English text of a status; "Unknown Error" outside 50000 to 50123.
const char16_t* wzvt_get_error_string(WZVT_STATUS status);
