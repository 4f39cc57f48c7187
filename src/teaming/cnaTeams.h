// The library's wrappers of the teaming client library.
#pragma once

#include "netMIVOAPI.h"
#include "wzvtRecords.h"
#include "wzvtapi.h"

WZVT_STATUS cna_wzvt_library_init();
WZVT_STATUS cna_wzvt_library_cleanup();
WZVT_STATUS cna_wzvt_is_teaming_installed();
WZVT_STATUS cna_wzvt_get_teams_list(vkTeamsList* list);
WZVT_STATUS cna_wzvt_get_all_adapters_list(vkAdaptersList* list);
WZVT_STATUS cna_wzvt_get_unteamed_adapters_list(vkAdaptersList* list);
// 50046 found and CNA-enabled, 50000 found, 50018 not in the all-adapters list.
WZVT_STATUS cna_wzvt_is_adapter_cna_enabled(const GUID* adapter);
const char16_t* cna_wzvt_get_error_string(WZVT_STATUS status);

// 0 found (copied when out is given), 5 not found, 42 the list cannot be read.
CNA_STATUS vkGetTeamFromGUID(const GUID* team, vkTeam* out);
CNA_STATUS vkGetTeamFromVirtGUID(const GUID* vlan, vkTeam* team, vkVlan* vlanOut);
// The legacy teaming tool's team type as a team mode.
uint32_t wzvtTeamTypeToTeamMode(uint32_t type);
// 1 when the maker's NIC driver file in the drivers folder is newer than
// 1.0.0.x, else 0 (also when its version cannot be read).
uint32_t cna_is_dravent_supported();

// Host-version tests.
bool isWindows6x();
bool isWindows62();
uint32_t TeamingSuppportOnWindows2012OrLater();

// Team interface properties (the exports of the interface-property family
// pass through them). Texts live in the teaming unit.

CNA_STATUS cnaTeamGetDefaultIfPropertyList(CNA_IF_PROPERTY_LIST* list);
CNA_STATUS cnaTeamGetIfPropertyList(const char* ifName, CNA_IF_PROPERTY_LIST* list);
CNA_STATUS cnaTeamSetIfPropertyList(const char* ifName, const CNA_IF_PROPERTY_LIST* list);
const char* cnaTeamGetIfPropertyDescription(uint32_t propId);
const char* cnaTeamGetIfPropertyOptionDescription(uint32_t propId, uint8_t option);
