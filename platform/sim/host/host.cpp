// The Windows host services of the simulated host: directories, version,
// Windows path texts and the registry, all answered from the host state.
#include "plat/host.h"

#include "sim/hostCalls.h"
#include "sim/registry.h"
#include "sim/state.h"
#include "store.h"

#include <cstdio>
#include <unistd.h>

#include <cctype>
#include <filesystem>
#include <mutex>
#include <system_error>
#include <unordered_map>

namespace fs = std::filesystem;

namespace sim::reg {

namespace {

std::vector<std::string> splitKey(const std::string& key) {
  std::vector<std::string> parts;
  std::string cur;
  for (char ch : key) {
    if (ch == '\\') {
      if (!cur.empty()) parts.push_back(std::move(cur));
      cur.clear();
    } else {
      cur += ch;
    }
  }
  if (!cur.empty()) parts.push_back(std::move(cur));
  return parts;
}

std::string toHex(const std::vector<uint8_t>& bytes) {
  static const char* digits = "0123456789abcdef";
  std::string s;
  for (uint8_t b : bytes) {
    s += digits[b >> 4];
    s += digits[b & 15];
  }
  return s;
}

std::vector<uint8_t> fromHex(const std::string& s) {
  auto nib = [](char ch) -> int {
    if (ch >= '0' && ch <= '9') return ch - '0';
    if (ch >= 'a' && ch <= 'f') return ch - 'a' + 10;
    if (ch >= 'A' && ch <= 'F') return ch - 'A' + 10;
    return -1;
  };
  std::vector<uint8_t> out;
  for (size_t i = 0; i + 1 < s.size(); i += 2) {
    int hi = nib(s[i]), lo = nib(s[i + 1]);
    if (hi < 0 || lo < 0) break;
    out.push_back(static_cast<uint8_t>(hi * 16 + lo));
  }
  return out;
}

}  // namespace

namespace {

Node* walkKey(Node* n, const std::string& key) {
  std::vector<std::string> parts = splitKey(key);
  if (parts.empty()) return nullptr;
  for (const std::string& p : parts) {
    if (!n) return nullptr;
    n = n->find("key", "name", p, true);
  }
  return n;
}

// Keys of the current host by path, kept while the registry's stamp stays
// (every change of a key or value moves it): the same keys are asked for
// again and again. Used under the host lock, as the current tree is.
struct KeysByPath {
  const Node* registry = nullptr;
  uint64_t stamp = 0;
  std::unordered_map<std::string, Node*> at;  // lowered path -> key, or null
};
constexpr size_t kPathsKept = 4096;

}  // namespace

Node* findKey(Node& root, const std::string& key) {
  Node* registry = root.child("registry");
  if (!registry || !Store::isCurrentRoot(root)) return walkKey(registry, key);
  static auto* kept = new KeysByPath;
  if (kept->registry != registry || kept->stamp != registry->stamp() || kept->at.size() >= kPathsKept) {
    kept->at.clear();
    kept->registry = registry;
    kept->stamp = registry->stamp();
  }
  std::string path = lowered(key);
  auto it = kept->at.find(path);
  if (it != kept->at.end()) return it->second;
  Node* found = walkKey(registry, key);
  kept->at.emplace(std::move(path), found);
  return found;
}

const Node* findKey(const Node& root, const std::string& key) { return findKey(const_cast<Node&>(root), key); }

Node& createKey(Node& root, const std::string& key) {
  Node* n = &root.ensure("registry");
  for (const std::string& p : splitKey(key)) {
    Node* next = n->find("key", "name", p, true);
    n = next ? next : &n->add("key").set("name", p);
  }
  return *n;
}

bool deleteKey(Node& root, const std::string& key) {
  std::vector<std::string> parts = splitKey(key);
  if (parts.size() < 2) return false;  // hives stay
  std::string last = parts.back();
  parts.pop_back();
  std::string parentPath;
  for (const std::string& p : parts) parentPath += p + "\\";
  Node* parent = findKey(root, parentPath);
  if (!parent) return false;
  return parent->removeIf([&](const Node& n) { return n.name == "key" && iequals(n.get("name"), last); }) > 0;
}

std::optional<plat::RegValue> getValue(const Node& root, const std::string& key, const std::string& name) {
  const Node* k = findKey(root, key);
  if (!k) return std::nullopt;
  const Node* v = k->find("value", "name", name, true);
  if (!v) return std::nullopt;
  plat::RegValue out;
  out.type = static_cast<plat::RegType>(v->getU("type", 1));
  switch (out.type) {
    case plat::RegType::String:
    case plat::RegType::ExpandString:
      out.str = v->get("data");
      break;
    case plat::RegType::Dword:
      out.dword = static_cast<uint32_t>(v->getU("data"));
      break;
    case plat::RegType::MultiString:
      for (const Node* s : v->all("s")) out.multi.push_back(s->get("v"));
      break;
    case plat::RegType::Binary:
      out.bin = fromHex(v->get("data"));
      break;
  }
  return out;
}

void setValue(Node& root, const std::string& key, const std::string& name, const plat::RegValue& value) {
  Node& k = createKey(root, key);
  k.removeIf([&](const Node& n) { return n.name == "value" && iequals(n.get("name"), name); });
  Node& v = k.add("value").set("name", name).setU("type", static_cast<uint32_t>(value.type));
  switch (value.type) {
    case plat::RegType::String:
    case plat::RegType::ExpandString:
      v.set("data", value.str);
      break;
    case plat::RegType::Dword:
      v.setU("data", value.dword);
      break;
    case plat::RegType::MultiString:
      for (const std::string& s : value.multi) v.add("s").set("v", s);
      break;
    case plat::RegType::Binary:
      v.set("data", toHex(value.bin));
      break;
  }
}

bool deleteValue(Node& root, const std::string& key, const std::string& name) {
  Node* k = findKey(root, key);
  if (!k) return false;
  return k->removeIf([&](const Node& n) { return n.name == "value" && iequals(n.get("name"), name); }) > 0;
}

}  // namespace sim::reg

namespace plat {

namespace {

std::string backslashed(std::string s) {
  for (char& ch : s)
    if (ch == '/') ch = '\\';
  return s;
}

// Joins the components of rest (separated by '\\' or '/') below base, taking
// an existing entry whose name differs only in case, as Windows would.
fs::path joinNoCase(fs::path base, const std::string& rest) {
  // Most paths name existing entries in their own letter case: one look at
  // the whole path answers them (each part would then match exactly).
  {
    fs::path whole = base;
    bool plain = true;
    size_t from = 0;
    while (plain && from <= rest.size()) {
      size_t to = rest.find_first_of("\\/", from);
      if (to == std::string::npos) to = rest.size();
      const std::string_view part(rest.data() + from, to - from);
      if (part == "." || part == "..") plain = false;
      else if (!part.empty()) whole /= part;
      from = to + 1;
    }
    std::error_code ec;
    if (plain && fs::exists(whole, ec)) return whole;
  }
  std::string part;
  auto step = [&](const std::string& p) {
    if (p.empty() || p == ".") return;
    if (p == "..") {
      base = base.parent_path();
      return;
    }
    fs::path exact = base / p;
    std::error_code ec;
    if (!fs::exists(exact, ec) && fs::is_directory(base, ec)) {
      // Stepped with an error code: a folder that vanishes while it is listed
      // ends the listing, never the caller.
      for (fs::directory_iterator it(base, ec), end; !ec && it != end; it.increment(ec))
        if (sim::iequals(it->path().filename().string(), p)) {
          base = it->path();
          return;
        }
    }
    base = exact;
  };
  for (char ch : rest) {
    if (ch == '\\' || ch == '/') {
      step(part);
      part.clear();
    } else {
      part += ch;
    }
  }
  step(part);
  return base;
}

// Without a host folder (none could be made) a drive maps to a folder that
// is never there.
fs::path driveFolder(char drive) {
  std::string folder = sim::hostFolder();
  if (folder.empty()) folder = "/nonexistent/netmivo-host";
  return fs::path(folder) / std::string(1, static_cast<char>(std::tolower(static_cast<unsigned char>(drive))));
}

// The Windows folders are made only in a folder that holds a host: a
// mistyped NETMIVO_SIM_HOST gains nothing.
void ensureWindowsFolder(const fs::path& folder) {
  std::error_code ec;
  if (fs::exists(fs::path(sim::hostFolder()) / sim::store::kStateFile, ec)) fs::create_directories(folder, ec);
}

}  // namespace

std::string systemDirectory() {
  ensureWindowsFolder(driveFolder('c') / "Windows" / "system32");
  return "C:\\Windows\\system32";
}

std::string windowsDirectory() {
  ensureWindowsFolder(driveFolder('c') / "Windows");
  return "C:\\Windows";
}

std::string moduleFileName() {
  std::error_code ec;
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (ec) return {};
  return "Z:" + backslashed(exe.string());
}

std::optional<FileVersion> fileVersion(const std::string& windowsPath) {
  std::optional<FileVersion> out;
  sim::read([&](const sim::Node& root) {
    const sim::Node* files = root.child("fileVersions");
    if (!files) return;
    for (const sim::Node* f : files->all("file")) {
      if (!sim::iequals(f->get("path"), windowsPath)) continue;
      FileVersion v;
      if (std::sscanf(f->get("version").c_str(), "%u.%u.%u.%u", &v.major, &v.minor, &v.build, &v.revision) == 4)
        out = v;
      return;
    }
  });
  return out;
}

OsVersion osVersion() {
  OsVersion v;
  sim::read([&](const sim::Node& root) {
    if (const sim::Node* os = root.child("os")) {
      v.major = static_cast<uint32_t>(os->getU("major"));
      v.minor = static_cast<uint32_t>(os->getU("minor"));
      v.build = static_cast<uint32_t>(os->getU("build"));
      v.productType = static_cast<uint8_t>(os->getU("productType", 1));
    }
  });
  return v;
}

std::string toNativePath(const std::string& windowsPath) {
  const std::string& w = windowsPath;
  if (w.size() >= 2 && std::isalpha(static_cast<unsigned char>(w[0])) && w[1] == ':') {
    std::string rest = w.substr(2);
    if (w[0] == 'z' || w[0] == 'Z') {
      std::string native = rest;
      for (char& ch : native)
        if (ch == '\\') ch = '/';
      native.erase(0, native.find_first_not_of('/') == std::string::npos ? native.size()
                                                                          : native.find_first_not_of('/'));
      return fs::path("/" + native).lexically_normal().string();
    }
    return joinNoCase(driveFolder(w[0]), rest).lexically_normal().string();
  }
  if (!w.empty() && (w[0] == '\\' || w[0] == '/')) return joinNoCase(driveFolder('c'), w).lexically_normal().string();
  std::string native = w;
  for (char& ch : native)
    if (ch == '\\') ch = '/';
  return native;
}

std::string toWindowsPath(const std::string& nativePath) {
  if (nativePath.empty() || nativePath[0] != '/') return backslashed(nativePath);
  fs::path p = fs::path(nativePath).lexically_normal();
  fs::path host = fs::path(sim::hostFolder()).lexically_normal();
  // Every drive folder of the host (one letter) maps back to its drive.
  fs::path rel = p.lexically_relative(host);
  if (!rel.empty() && *rel.begin() != ".." && rel.begin()->string().size() == 1 &&
      std::isalpha(static_cast<unsigned char>(rel.begin()->string()[0])) && rel.begin()->string() != "z") {
    std::string drive(1, static_cast<char>(std::toupper(static_cast<unsigned char>(rel.begin()->string()[0]))));
    std::string rest;
    for (auto it = std::next(rel.begin()); it != rel.end(); ++it) {
      if (it->empty()) continue;
      rest += "\\" + it->string();
    }
    return drive + ":" + (rest.empty() ? "\\" : rest);
  }
  std::string s = p.string();
  if (s.size() > 1 && s.back() == '/') s.pop_back();
  return "Z:" + backslashed(s);
}

namespace {

// Registry answers kept while the host stays unchanged: to find one adapter
// the library reads a value of every network adapter's key, and does so
// again for every port. Each answer is kept with the mark of the read that
// found it; a read inside a change or with a fault set keeps nothing.
struct KeptRegistry {
  std::mutex mutex;
  sim::AccessMark mark;
  std::unordered_map<std::string, bool> keys;                       // lowered key
  std::unordered_map<std::string, std::optional<RegValue>> values;  // lowered key, '\n', lowered name
};
constexpr size_t kAnswersKept = 4096;

KeptRegistry& keptRegistry() {
  static auto* kept = new KeptRegistry;  // read by stand-ins until the very end
  return *kept;
}

bool sameMark(const sim::AccessMark& a, const sim::AccessMark& b) {
  return a.session == b.session && a.generation == b.generation && a.shape == b.shape;
}

template <class T, class Read>
T keptAnswer(std::unordered_map<std::string, T> KeptRegistry::*answers, const std::string& id, const Read& read) {
  KeptRegistry& kept = keptRegistry();
  {
    std::lock_guard g(kept.mutex);
    if (sim::unchangedSince(kept.mark)) {
      auto it = (kept.*answers).find(id);
      if (it != (kept.*answers).end()) return it->second;
    }
  }
  T answer{};
  sim::AccessMark mark;
  sim::read([&](const sim::Node& root) {
    answer = read(root);
    mark = sim::accessMark();
  });
  if (mark.session == 0) return answer;
  std::lock_guard g(kept.mutex);
  if (!sameMark(kept.mark, mark)) {
    kept.keys.clear();
    kept.values.clear();
    kept.mark = mark;
  }
  auto& map = kept.*answers;
  if (map.size() >= kAnswersKept) map.clear();
  map.insert_or_assign(id, answer);
  return answer;
}

}  // namespace

bool regKeyExists(const std::string& key) {
  sim::countHostCall(sim::HostCall::RegistryRead);
  return keptAnswer(&KeptRegistry::keys, sim::lowered(key),
                    [&](const sim::Node& root) { return sim::reg::findKey(root, key) != nullptr; });
}

// A change of a registry whose store cannot be written (ERROR_REGISTRY_IO_FAILED).
constexpr int32_t kRegIoFailed = 1016;

int32_t regCreateKey(const std::string& key) {
  if (!sim::update([&](sim::Node& root) { sim::reg::createKey(root, key); })) return kRegIoFailed;
  return kRegOk;
}

int32_t regDeleteKey(const std::string& key) {
  bool done = false;
  if (!sim::update([&](sim::Node& root) { done = sim::reg::deleteKey(root, key); }) && done) return kRegIoFailed;
  return done ? kRegOk : kRegNotFound;
}

std::optional<RegValue> regGetValue(const std::string& key, const std::string& name) {
  sim::countHostCall(sim::HostCall::RegistryRead);
  return keptAnswer(&KeptRegistry::values, sim::lowered(key) + '\n' + sim::lowered(name),
                    [&](const sim::Node& root) { return sim::reg::getValue(root, key, name); });
}

int32_t regSetValue(const std::string& key, const std::string& name, const RegValue& value) {
  int32_t st = kRegOk;
  const bool written = sim::update([&](sim::Node& root) {
    // As in Windows, a value is set in an existing key only.
    if (!sim::reg::findKey(root, key))
      st = kRegNotFound;
    else if (auto f = sim::faultFor(root, "RegSetValueEx", key))
      st = static_cast<int32_t>(*f);
    else
      sim::reg::setValue(root, key, name, value);
  });
  return !written && st == kRegOk ? kRegIoFailed : st;
}

int32_t regDeleteValue(const std::string& key, const std::string& name) {
  bool done = false;
  const bool written = sim::update([&](sim::Node& root) { done = sim::reg::deleteValue(root, key, name); });
  if (!written && done) return kRegIoFailed;
  return done ? kRegOk : kRegNotFound;
}

std::vector<std::string> regSubkeys(const std::string& key) {
  sim::countHostCall(sim::HostCall::RegistryRead);
  std::vector<std::string> out;
  sim::read([&](const sim::Node& root) {
    if (const sim::Node* k = sim::reg::findKey(root, key))
      for (const sim::Node* c : k->all("key")) out.push_back(c->get("name"));
  });
  return out;
}

std::vector<std::string> regValueNames(const std::string& key) {
  sim::countHostCall(sim::HostCall::RegistryRead);
  std::vector<std::string> out;
  sim::read([&](const sim::Node& root) {
    if (const sim::Node* k = sim::reg::findKey(root, key))
      for (const sim::Node* c : k->all("value")) out.push_back(c->get("name"));
  });
  return out;
}

}  // namespace plat
