// Stand-ins that a host leaves out of its system directory
// (SimHost::omitSystemFile), kept in the state as "install / omit [name]".
#pragma once

#include "sim/state.h"

#include <string>

namespace sim {

// Removes the omitted files from folder's system directory, after the
// build's stand-ins have been linked into it (sim/libraries.h).
void removeOmittedSystemFiles(const std::string& folder, const Node& root);

}  // namespace sim
