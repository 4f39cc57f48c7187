// The maker's libraries that Windows would find in its system directory. The
// build puts the stand-ins that are loaded by name into bin/system32 (not into
// bin, where the executables are, so that a test can take one away); every
// install links them into the host's C:\Windows\system32.
#pragma once

#include <string>

namespace sim {

// The build's folder of system-directory stand-ins: $NETMIVO_BUILD_BIN/system32,
// else system32 beside the platform library itself.
std::string systemLibrariesSource();
// Links every file of that folder into the host's system directory, replacing
// what is there under the same name.
void installSystemLibraries(const std::string& hostFolder);
// The native path of a file in the host's system directory.
std::string systemDirectoryFile(const std::string& hostFolder, const std::string& fileName);

}  // namespace sim

namespace sim {
// Asked by the loader's getProcAddress (through the host's registration with
// the kernel services): true when the current host hides the symbol of the
// module of that file name (SimHost::hideEntryPoint).
bool hostHidesEntryPoint(const std::string& moduleFileName, const char* symbol);
}  // namespace sim
