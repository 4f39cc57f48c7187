// Team files for the tests and the fuzz target: one team of each mode
// family with everything the file carries, and a plain adapter's VLAN.
#pragma once

#include "cnaTeamFile.h"

#include <string>

namespace fixtures {

cnaIPAddr ip(const char* text, uint8_t prefix = 0);
TeamFile sampleTeamFile();
// Saved files (written by the writer) into the folder; their number.
size_t writeTeamFileCorpus(const std::string& directory);

}  // namespace fixtures
