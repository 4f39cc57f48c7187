// The team configuration record and its translation to and from the teaming
// client library's records.
#pragma once

#include "netMIVOAPI.h"
#include "wzvtapi.h"

// Team mode <-> library team type; 0 for what has no counterpart (the
// one-adapter VLAN carrier is no team).
uint32_t cnaTeamModeToVkTeamType(uint32_t mode);
uint32_t cnaVkTeamTypeToTeamMode(uint32_t type);
// The library's failback, distribution and LACP codes of a record; an
// untranslatable value is logged in the words of the calling function.
uint32_t cnaTeamFailbackToVk(uint32_t failbackMode, bool creating);
uint32_t cnaTeamFailbackFromVk(uint32_t code);
uint32_t cnaTeamDistributionToVk(uint32_t mode, uint32_t distribution, bool creating);
uint32_t cnaTeamDistributionFromVk(uint32_t mode, uint32_t code);

// The create and modify requests of a record (members by their GUID texts).
void cnaTeamConfigToCreateRequest(const CNA_TEAM_CONFIG& config, vkCreateTeamRequest& request);
void cnaTeamConfigToModifyRequest(const CNA_TEAM_CONFIG& config, const GUID& team, vkModifyTeamRequest& request);
// A team read back as a record; false for a team of no mode (the carrier).
bool cnaTeamConfigFromTeam(const vkTeam& team, CNA_TEAM_CONFIG& config);

// The name a team of that mode has when its record names none.
const char* cnaTeamDefaultName(uint32_t mode);

// 8-bit text as wide text in a field of size characters, terminated.
void cnaTextToWide(char16_t* dst, size_t size, const char* src);
