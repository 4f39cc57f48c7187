// Stand-ins left out of a host's system directory. The omitted names are kept
// in the state, so a reinstall of the same host leaves out the same files.
#include "sim/SimHost.h"
#include "sim/install.h"
#include "sim/libraries.h"

#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace sim {

void removeOmittedSystemFiles(const std::string& folder, const Node& root) {
  const Node* install = root.child("install");
  if (!install) return;
  std::error_code ec;
  for (const Node* omit : install->all("omit")) fs::remove(systemDirectoryFile(folder, omit->get("name")), ec);
}

SimHost& SimHost::omitSystemFile(const std::string& fileName) {
  Node& install = root_.ensure("install");
  if (!install.find("omit", "name", fileName, true)) install.add("omit").set("name", fileName);
  return *this;
}

}  // namespace sim
