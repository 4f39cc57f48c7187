// What the team and VLAN exports share: the interface lookups of a team or
// VLAN, the team interface properties and the host's live interface list.
#pragma once

#include "cnaInterfacesCache.h"
#include "cnaCommon.h"
#include "cnaTeams.h"
#include "netMIVOAPI.h"
#include "netMIVOAPIMain.h"

#include <cstdint>

// The legacy route's team interface of a new team number, looked for up to
// four times 30 seconds apart; name holds 128 bytes. 0, 5 or the interface
// list's failure.
CNA_STATUS findTeamIfName(const char* portReadyKey, uint32_t number, uint32_t type, char* name);
// The library route's VLANs of a team, adapter or VLAN interface.
CNA_STATUS vkGetVLANIDList(const char* ifName, CNA_VLAN_ID_ENTRY** list, uint32_t* count);
// Team interface properties (the exports of the interface-property family
// pass through them). Texts live in the teaming unit.

CNA_STATUS cnaTeamGetDefaultIfPropertyList(CNA_IF_PROPERTY_LIST* list);
CNA_STATUS cnaTeamGetIfPropertyList(const char* ifName, CNA_IF_PROPERTY_LIST* list);
CNA_STATUS cnaTeamSetIfPropertyList(const char* ifName, const CNA_IF_PROPERTY_LIST* list);
const char* cnaTeamGetIfPropertyDescription(uint32_t propId);
const char* cnaTeamGetIfPropertyOptionDescription(uint32_t propId, uint8_t option);
// Fills the property table's current values and ranges from the notify object.
void refreshIFPDescriptions();

// The host's interfaces read live (cnaGetInterfacesV2 with refresh 1),
// released with the holder.
struct cnaLiveInterfaces {
  cnaInterface* items = nullptr;
  uint32_t count = 0;
  CNA_STATUS status;
  cnaLiveInterfaces() : status(cnaGetInterfacesV2(&items, &count, 1)) {}
  ~cnaLiveInterfaces() {
    if (items) cnaFreeMem(items);
  }
  cnaLiveInterfaces(const cnaLiveInterfaces&) = delete;
  cnaLiveInterfaces& operator=(const cnaLiveInterfaces&) = delete;
};
