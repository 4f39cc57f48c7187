// The files a simulated host's system directory holds: the built stand-ins of
// the system's libraries and of the maker's tools, taken from the build folder
// (the folder "system32" beside the platform library).
#pragma once

#include "sim/state.h"

#include <string>
#include <vector>

namespace sim {

// File names placed into C:\Windows\system32 at install, unless omitted.
const std::vector<std::string>& systemFileNames();
// The folder the stand-ins are built into.
std::string standinFolder();
// Places every stand-in that root does not omit into folder's system
// directory, and removes the omitted ones; a stand-in not built is skipped.
void placeSystemFiles(const std::string& folder, const Node& root);

}  // namespace sim
