// The legacy teaming back-end over the maker's teaming utility wzvt.exe.
#include "cnaTeams.h"

uint32_t wzvtTeamTypeToTeamMode(uint32_t type) {
  switch (type) {
    case 2: return CNA_TEAM_LOAD_BALANCE;
    case 3: return CNA_TEAM_ACTIVE_BACKUP;
    case 4: return CNA_TEAM_STATIC_802_3;
    default: return 0;
  }
}

uint32_t wzvtTeamModeToTeamType(uint32_t mode) {
  switch (mode) {
    case 2:
    case CNA_TEAM_LOAD_BALANCE: return 2;
    case CNA_TEAM_ACTIVE_BACKUP: return 3;
    case CNA_TEAM_STATIC_802_3: return 4;
    default: return 0;
  }
}
