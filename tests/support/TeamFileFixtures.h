// Team files for the tests and the fuzz target: one team of each mode
// family with everything the file carries, and a plain adapter's VLAN.
#pragma once

#include "cnaTeamFile.h"
#include "sim/SimHost.h"

#include <string>

namespace fixtures {

cnaIPAddr ip(const char* text, uint8_t prefix = 0);
TeamFile sampleTeamFile();
// Gives every port of the maker's adapters its NDIS objects with its
// permanent MAC, by which the team file knows ports.
void addPortMacs(sim::SimHost& host);
// Saved files (written by the writer) into the folder; their number.
size_t writeTeamFileCorpus(const std::string& directory);

}  // namespace fixtures
