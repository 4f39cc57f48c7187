// Dynamic loading of shared libraries by Windows-style name.
#include "kobject.h"

#include <dlfcn.h>
#include <elf.h>
#include <link.h>
#include <sys/stat.h>

#include <cctype>
#include <mutex>
#include <unordered_map>
#include <vector>

#include <unistd.h>

// Bare names are looked for in the registered host's system directory and
// beside its executable; without a host, beside the running executable only.
namespace plat {
namespace {

thread_local std::string tLoadError;

// Whether the loaded object was linked to stay mapped once loaded, as the
// system's own libraries are.
bool staysMapped(void* dl) {
  link_map* map = nullptr;
  if (dlinfo(dl, RTLD_DI_LINKMAP, &map) != 0 || !map || !map->l_ld) return false;
  for (const ElfW(Dyn)* d = map->l_ld; d->d_tag != DT_NULL; ++d)
    if (d->d_tag == DT_FLAGS_1) return (d->d_un.d_val & DF_1_NODELETE) != 0;
  return false;
}

// The libraries that stay mapped, by the path they were loaded from, each
// with a reference kept for good: a load of that path again gets what the
// dynamic loader would hand back, without asking it (callers load and free
// such a library around every call).
class Resident {
 public:
  void* find(const std::string& path) {
    std::lock_guard lock(mutex_);
    auto it = byPath_.find(path);
    return it == byPath_.end() ? nullptr : it->second;
  }
  // The reference kept for path: dl, or the one another thread kept first.
  void* keep(const std::string& path, void* dl) {
    std::lock_guard lock(mutex_);
    auto [it, added] = byPath_.emplace(path, dl);
    if (!added) dlclose(dl);
    return it->second;
  }

 private:
  std::mutex mutex_;
  std::unordered_map<std::string, void*> byPath_;
};

Resident& resident() {
  static Resident* r = new Resident;  // modules may be freed during exit
  return *r;
}

class ModuleObject : public detail::Object {
 public:
  ModuleObject(void* dl, std::string path, bool resident) : dl_(dl), path_(std::move(path)), resident_(resident) {}
  ~ModuleObject() override {
    if (!resident_) dlclose(dl_);
  }
  void* symbol(const char* name) const {
    // A simulated host may make a library lack an entry point.
    if (detail::hostHidesEntryPoint(path_, name)) return nullptr;
    return dlsym(dl_, name);
  }

 private:
  void* dl_;
  std::string path_;
  bool resident_;
};

bool isFile(const std::string& path) {
  struct stat st{};
  return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::string folderOf(const std::string& path) {
  auto slash = path.find_last_of('/');
  return slash == std::string::npos ? std::string(".") : path.substr(0, slash);
}

std::string nativeExecutableFolder() {
  if (auto exe = detail::hostExecutable()) return folderOf(*exe);
  std::vector<char> buf(4096);
  ssize_t n = readlink("/proc/self/exe", buf.data(), buf.size() - 1);
  if (n <= 0) return ".";
  return folderOf(std::string(buf.data(), static_cast<size_t>(n)));
}

// A library "x.dll" is built here as "x.dll", "x.so" or "libx.so".
std::vector<std::string> fileNamesFor(const std::string& name) {
  std::vector<std::string> names{name};
  if (name.size() > 4) {
    std::string ext = name.substr(name.size() - 4);
    for (auto& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (ext == ".dll") {
      std::string stem = name.substr(0, name.size() - 4);
      names.push_back(stem + ".so");
      names.push_back("lib" + stem + ".so");
    }
  }
  return names;
}

std::string resolve(const std::string& name) {
  if (name.find('/') != std::string::npos) return name;
  if (name.find('\\') != std::string::npos || name.find(':') != std::string::npos)
    return detail::hostNativePath(name);
  const std::vector<std::string> files = fileNamesFor(name);
  auto in = [&](const std::string& folder) -> std::string {
    for (const auto& file : files) {
      std::string path = folder + "/" + file;
      if (isFile(path)) return path;
    }
    return {};
  };
  // The executable's folder is looked up only when the system folder lacks it.
  if (auto system = detail::hostSystemFolder())
    if (std::string path = in(*system); !path.empty()) return path;
  return in(nativeExecutableFolder());
}

}  // namespace

Handle loadLibrary(const std::string& name) {
  tLoadError.clear();
  std::string path = resolve(name);
  if (path.empty()) {
    tLoadError = "not found: " + name;
    return nullptr;
  }
  void* dl = resident().find(path);
  bool stays = dl != nullptr;
  if (!dl) {
    dl = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!dl) {
      const char* why = dlerror();
      tLoadError = why ? why : "cannot load " + path;
      return nullptr;
    }
    stays = staysMapped(dl);
    if (stays) dl = resident().keep(path, dl);
  }
  return detail::insert(std::make_shared<ModuleObject>(dl, path, stays));
}

void* getProcAddress(Handle module, const char* symbol) {
  if (!symbol) return nullptr;
  auto object = detail::lookupAs<ModuleObject>(module);
  return object ? object->symbol(symbol) : nullptr;
}

bool freeLibrary(Handle module) {
  if (!detail::lookupAs<ModuleObject>(module)) return false;
  return closeHandle(module);
}

std::string lastLoadError() { return tLoadError; }

}  // namespace plat
