// Team and VLAN functions not built yet.
#include "cnaTeamsPending.h"

#include "cnaCommon.h"

extern "C" {
CNA_STATUS cnaCreateTeam(const CNA_TEAM_CONFIG*, char*, uint32_t) { return kCnaNotBuiltYet; }
CNA_STATUS cnaDeleteTeam(const char*) { return kCnaNotBuiltYet; }
CNA_STATUS cnaGetTeamConfig(const char*, CNA_TEAM_CONFIG*) { return kCnaNotBuiltYet; }
CNA_STATUS cnaSetTeamConfig(const char*, const CNA_TEAM_CONFIG*) { return kCnaNotBuiltYet; }
CNA_STATUS cnaGetVLANIDList(const char*, CNA_VLAN_ID_ENTRY** list, uint32_t* count) {
  if (list) *list = nullptr;
  if (count) *count = 0;
  return kCnaNotBuiltYet;
}
CNA_STATUS cnaSetVLANIDList(const char*, const CNA_VLAN_ID_ENTRY*, uint32_t, uint32_t*) { return kCnaNotBuiltYet; }
}
