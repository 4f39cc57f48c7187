// Stand-in libraries in the simulated system directory, and entry points that
// a host makes the loader miss.
#include "sim/libraries.h"

#include "sim/SimHost.h"
#include "sim/state.h"

#include <dlfcn.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace sim {

namespace {
constexpr const char* kHiddenEntry = "GetProcAddress:";
}

std::string systemLibrariesSource() {
  const char* env = std::getenv("NETMIVO_BUILD_BIN");
  if (env && *env) return (fs::path(env) / "system32").string();
  Dl_info info{};
  // dladdr names the module that holds this very function, so system32 is looked for next to it.
  if (dladdr(reinterpret_cast<void*>(&systemLibrariesSource), &info) && info.dli_fname)
    return (fs::absolute(fs::path(info.dli_fname)).parent_path() / "system32").string();
  return {};
}

std::string systemDirectoryFile(const std::string& hostFolder, const std::string& fileName) {
  return (fs::path(hostFolder) / "c" / "Windows" / "system32" / fileName).string();
}

void installSystemLibraries(const std::string& hostFolder) {
  std::string source = systemLibrariesSource();
  std::error_code ec;
  if (source.empty() || !fs::is_directory(source, ec)) return;
  fs::path target = fs::path(hostFolder) / "c" / "Windows" / "system32";
  fs::create_directories(target, ec);
  for (const auto& entry : fs::directory_iterator(source, ec)) {
    if (!entry.is_regular_file(ec)) continue;
    fs::path link = target / entry.path().filename();
    // create_symlink fails on an existing name, so an earlier link goes first.
    fs::remove(link, ec);
    fs::create_symlink(fs::absolute(entry.path()), link, ec);
  }
}

SimHost& SimHost::hideEntryPoint(const std::string& module, const std::string& symbol) {
  setFault(root_, std::string(kHiddenEntry) + symbol, 0, module);
  return *this;
}

}  // namespace sim

namespace sim {

bool hostHidesEntryPoint(const std::string& moduleFileName, const char* symbol) {
  if (!symbol) return false;
  std::string entry = std::string(kHiddenEntry) + symbol;
  std::string name = fs::path(moduleFileName).filename().string();
  // The fault is stored with value 0, so its presence counts, not its value.
  return currentFault(entry, name).has_value();
}

}  // namespace sim
