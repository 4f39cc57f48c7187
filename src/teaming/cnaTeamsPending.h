// Team and VLAN functions that the save and restore of the team file call and
// that are not built yet; each answers kCnaNotBuiltYet.
#pragma once

#include "netMIVOAPI.h"

typedef struct CNA_VLAN_ID_ENTRY {
  char IfName[128];  // the VLAN's own interface name; ignored when a list is set
  char Name[256];    // the VLAN's name; empty when set: a name is made
  uint16_t VLANId;   // 1 to 4095 tagged; 0 the untagged VLAN
  uint8_t Priority;
  uint8_t Tagged;  // 1 tagged, 0 untagged
  uint8_t reserved[276];
} CNA_VLAN_ID_ENTRY;
static_assert(sizeof(CNA_VLAN_ID_ENTRY) == 664, "CNA_VLAN_ID_ENTRY is 664 bytes");

extern "C" {
CNA_STATUS cnaCreateTeam(const CNA_TEAM_CONFIG* config, char* ifName, uint32_t ifNameSize);
CNA_STATUS cnaDeleteTeam(const char* teamIfName);
CNA_STATUS cnaGetTeamConfig(const char* teamIfName, CNA_TEAM_CONFIG* config);
CNA_STATUS cnaSetTeamConfig(const char* teamIfName, const CNA_TEAM_CONFIG* config);
CNA_STATUS cnaGetVLANIDList(const char* ifName, CNA_VLAN_ID_ENTRY** list, uint32_t* count);
CNA_STATUS cnaSetVLANIDList(const char* ifName, const CNA_VLAN_ID_ENTRY* entries, uint32_t count, uint32_t* problem);
}
