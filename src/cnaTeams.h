// The library's wrappers of the teaming client library.
#pragma once

#include "netMIVOAPI.h"
#include "wzvtapi.h"

WZVT_STATUS cna_wzvt_library_init();
WZVT_STATUS cna_wzvt_library_cleanup();
WZVT_STATUS cna_wzvt_is_teaming_installed();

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
