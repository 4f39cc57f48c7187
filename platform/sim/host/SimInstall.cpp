// Placement of the built stand-ins into the simulated system directory. The
// omitted names are kept in the state ("install / omit [name]"), so a
// reinstall of the same host places the same files.
#include "sim/SimHost.h"
#include "sim/install.h"

#include <dlfcn.h>

#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace sim {

const std::vector<std::string>& systemFileNames() {
  static const std::vector<std::string> names{"wer.dll", "wznic.exe"};
  return names;
}

std::string standinFolder() {
  Dl_info info{};
  if (dladdr(reinterpret_cast<void*>(&placeSystemFiles), &info) == 0 || !info.dli_fname) return {};
  std::error_code ec;
  fs::path lib = fs::canonical(info.dli_fname, ec);
  return ec ? std::string() : (lib.parent_path() / "system32").string();
}

void placeSystemFiles(const std::string& folder, const Node& root) {
  fs::path system32 = fs::path(folder) / "c" / "Windows" / "system32";
  fs::path source = standinFolder();
  std::error_code ec;
  fs::create_directories(system32, ec);
  const Node* install = root.child("install");
  for (const std::string& name : systemFileNames()) {
    fs::path target = system32 / name;
    fs::remove(target, ec);
    if (install && install->find("omit", "name", name, true)) continue;
    fs::path built = source / name;
    if (source.empty() || !fs::exists(built, ec)) continue;
    // A link is enough: a test that removes the file removes only the link.
    fs::create_symlink(built, target, ec);
    if (ec) fs::copy_file(built, target, fs::copy_options::overwrite_existing, ec);
  }
}

SimHost& SimHost::omitSystemFile(const std::string& fileName) {
  Node& install = root_.ensure("install");
  if (!install.find("omit", "name", fileName, true)) install.add("omit").set("name", fileName);
  return *this;
}

}  // namespace sim
