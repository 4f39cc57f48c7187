// The library's wrappers of the teaming client library and the team
// look-ups over them.
#pragma once

#include "netMIVOAPI.h"
#include "wzvtapi.h"

#include <cstring>
#include <memory>
#include <new>

// afterInit (may be null) runs once the library is initialised, inside the
// same COM bracket.
WZVT_STATUS cna_wzvt_library_init(void (*afterInit)() = nullptr);
WZVT_STATUS cna_wzvt_library_cleanup();
WZVT_STATUS cna_wzvt_is_teaming_installed();
WZVT_STATUS cna_wzvt_get_all_adapters_list(vkAdapterList* list);
WZVT_STATUS cna_wzvt_get_unteamed_adapters_list(vkAdapterList* list);
WZVT_STATUS cna_wzvt_get_teams_list(vkTeamsList* list);
WZVT_STATUS cna_wzvt_get_team(const GUID* team, vkTeam* out);
WZVT_STATUS cna_wzvt_create_team(const vkCreateTeamRequest* request);
WZVT_STATUS cna_wzvt_modify_team(const vkModifyTeamRequest* request);
WZVT_STATUS cna_wzvt_delete_team(const GUID* teams, uint32_t count);
WZVT_STATUS cna_wzvt_team_add_adapter(const GUID* team, const GUID* adapter);
WZVT_STATUS cna_wzvt_team_remove_adapter(const GUID* team, const GUID* adapter);
WZVT_STATUS cna_wzvt_team_add_virtual(const GUID* target, uint32_t isAdapter, uint32_t vlanId, const char16_t* name,
                                      uint32_t untagged);
WZVT_STATUS cna_wzvt_team_remove_virtual(const GUID* team, const GUID* vlan);
WZVT_STATUS cna_wzvt_modify_team_properties(const vkTeam* team, const vkTeamPropertyList* changes);
// 50046 found and CNA-enabled, 50000 found, 50018 not in the all-adapters list.
WZVT_STATUS cna_wzvt_is_adapter_cna_enabled(const GUID* adapter);
WZVT_STATUS cna_wzvt_set_customer_settings(const wzvtCustomerSettings* settings);
WZVT_STATUS cna_wzvt_get_customer_settings(wzvtCustomerSettings* settings);
WZVT_STATUS cna_wzvt_get_property_entry(uint32_t propertyId, vkPropertyEntry* out);
// The GUID of the team of that name (nil when status is not 50000); the
// status is left unwritten when COM cannot be set up.
GUID cna_wzvt_get_team_guid(GUID* out, const char16_t* teamName, WZVT_STATUS* status);
// 1 when the maker's NIC driver file in the drivers folder is newer than
// 1.0.0.x, else 0 (also when its version cannot be read).
uint32_t cna_is_dravent_supported();
const char16_t* cna_wzvt_get_error_string(WZVT_STATUS status);

// 0 found (copied when out is given), 5 not found, 42 the list cannot be read.
CNA_STATUS vkGetTeamFromGUID(const GUID* team, vkTeam* out);
CNA_STATUS vkGetTeamFromVirtGUID(const GUID* vlan, vkTeam* team, vkVirtual* vlanOut);
// The legacy teaming tool's team type as a team mode, and back.
uint32_t wzvtTeamTypeToTeamMode(uint32_t type);
uint32_t wzvtTeamModeToTeamType(uint32_t mode);

// Host-version tests.
bool isWindows6x();
bool isWindows62();
uint32_t TeamingSuppportOnWindows2012OrLater();

// ---- helpers of the team and VLAN functions ----------------------------------------
inline bool cnaSameGuid(const GUID& a, const GUID& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// The teaming records are large: zeroed heap copies, empty when memory runs out.
template <typename T>
std::unique_ptr<T> cnaNewTeamRecord() {
  return std::unique_ptr<T>(new (std::nothrow) T{});
}

