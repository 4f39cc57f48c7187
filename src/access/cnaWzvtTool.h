// The legacy teaming back-end: the maker's teaming utility wzvt.exe, run
// once per command with its output in the process's own "wzvt.out".
#pragma once

#include "netMIVOAPI.h"

#include <cstdint>
#include <mutex>
#include <string>

// Every run of the utility writes, reads and deletes the process's one output
// file (wzvtOutputFile, in the current directory); a run holds this lock from
// its start to the deletion of the file.
std::unique_lock<std::mutex> wzvtLockOutputFile();
// "wzvt.out" made the process's own (cnaToolOutputFile).
std::string wzvtOutputFile();

// One adapter of "-l -n".
struct wzvtAdapterEntry {
  char name[128];  // the utility's adapter name ("eth0", ...)
  uint8_t mac[6];
};

// One team of "-l -t".
struct wzvtTeamEntry {
  uint32_t number;
  uint16_t mode;    // CNA_TEAM_MODE: 1 or 8
  uint16_t size;    // as the utility prints it
  char name[15];    // a 15-character name fills the field without a terminator
  char members[128][64];
};

// Interface statuses: 0; 1 a null or unusable argument; 2 or 5 the utility
// cannot be located; 14 it cannot be run, it reported an error or gave no
// result; 12 its output cannot be read.
CNA_STATUS wzvtCreateTeam(uint32_t team, uint32_t type, const char* adapter);
CNA_STATUS wzvtAppendTeamMember(uint32_t team, uint32_t type, const char* adapter);
CNA_STATUS wzvtDeleteTeam(uint32_t team, uint32_t type);
CNA_STATUS wzvtAddVLANIDToTeam(uint32_t team, uint32_t type, uint32_t vlanId);
CNA_STATUS wzvtRemoveVLANIDFromTeam(uint32_t team, uint32_t type, uint32_t vlanId);
CNA_STATUS wzvtAddVLANIDToAdapter(const char* adapter, uint32_t vlanId);
CNA_STATUS wzvtRemoveVLANIDFromAdapter(const char* adapter, uint32_t vlanId);
// Blocks from the standard heap, released with free.
CNA_STATUS wzvtGetAllAdapters(wzvtAdapterEntry** entries, uint32_t* count);
CNA_STATUS wzvtGetAllTeams(wzvtTeamEntry** entries, uint32_t* count);
