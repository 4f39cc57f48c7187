// Persistence and sharing of the simulated host's state.
#include "sim/state.h"

#include "plat/clock.h"
#include "sim/SimHost.h"

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <stdexcept>

namespace sim {

namespace fs = std::filesystem;

bool iequals(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    unsigned char x = a[i], y = b[i];
    if (x >= 'A' && x <= 'Z') x += 32;
    if (y >= 'A' && y <= 'Z') y += 32;
    if (x != y) return false;
  }
  return true;
}

// ---- Node ---------------------------------------------------------------------

const std::string* Node::attr(std::string_view key) const {
  for (const auto& [k, v] : attrs)
    if (k == key) return &v;
  return nullptr;
}

std::string Node::get(std::string_view key, std::string_view def) const {
  const std::string* v = attr(key);
  return v ? *v : std::string(def);
}

uint64_t Node::getU(std::string_view key, uint64_t def) const {
  const std::string* v = attr(key);
  if (!v || v->empty()) return def;
  errno = 0;
  char* end = nullptr;
  unsigned long long n = std::strtoull(v->c_str(), &end, 0);
  if (errno != 0 || end == v->c_str() || *end != '\0') return def;
  return n;
}

double Node::getD(std::string_view key, double def) const {
  const std::string* v = attr(key);
  if (!v || v->empty()) return def;
  char* end = nullptr;
  double d = std::strtod(v->c_str(), &end);
  return (end == v->c_str() || *end != '\0') ? def : d;
}

Node& Node::set(std::string_view key, std::string_view value) {
  for (auto& [k, v] : attrs)
    if (k == key) {
      v = value;
      return *this;
    }
  attrs.emplace_back(std::string(key), std::string(value));
  return *this;
}

Node& Node::setU(std::string_view key, uint64_t value) { return set(key, std::to_string(value)); }

Node& Node::setD(std::string_view key, double value) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.17g", value);
  return set(key, buf);
}

bool Node::unset(std::string_view key) {
  for (auto it = attrs.begin(); it != attrs.end(); ++it)
    if (it->first == key) {
      attrs.erase(it);
      return true;
    }
  return false;
}

Node* Node::child(std::string_view childName) {
  for (auto& c : children)
    if (c.name == childName) return &c;
  return nullptr;
}

const Node* Node::child(std::string_view childName) const {
  for (const auto& c : children)
    if (c.name == childName) return &c;
  return nullptr;
}

Node& Node::ensure(std::string_view childName) {
  if (Node* c = child(childName)) return *c;
  return add(childName);
}

Node& Node::add(std::string_view childName) { return children.emplace_back(std::string(childName)); }

Node* Node::find(std::string_view childName, std::string_view key, std::string_view value, bool icase) {
  for (auto& c : children) {
    if (c.name != childName) continue;
    const std::string* v = c.attr(key);
    if (v && (icase ? iequals(*v, value) : *v == value)) return &c;
  }
  return nullptr;
}

const Node* Node::find(std::string_view childName, std::string_view key, std::string_view value,
                       bool icase) const {
  return const_cast<Node*>(this)->find(childName, key, value, icase);
}

std::vector<Node*> Node::all(std::string_view childName) {
  std::vector<Node*> out;
  for (auto& c : children)
    if (c.name == childName) out.push_back(&c);
  return out;
}

std::vector<const Node*> Node::all(std::string_view childName) const {
  std::vector<const Node*> out;
  for (const auto& c : children)
    if (c.name == childName) out.push_back(&c);
  return out;
}

size_t Node::removeIf(const std::function<bool(const Node&)>& pred) {
  size_t before = children.size();
  std::erase_if(children, pred);
  return before - children.size();
}

// ---- XML ----------------------------------------------------------------------

namespace {

const char* xmlText(const xmlChar* s) { return reinterpret_cast<const char*>(s); }
const xmlChar* xmlStr(const std::string& s) { return reinterpret_cast<const xmlChar*>(s.c_str()); }

Node fromXml(xmlNodePtr x) {
  Node n(xmlText(x->name));
  for (xmlAttrPtr a = x->properties; a; a = a->next) {
    xmlChar* v = xmlNodeListGetString(x->doc, a->children, 1);
    n.attrs.emplace_back(xmlText(a->name), v ? xmlText(v) : "");
    xmlFree(v);
  }
  for (xmlNodePtr c = x->children; c; c = c->next)
    if (c->type == XML_ELEMENT_NODE) n.children.push_back(fromXml(c));
  return n;
}

void toXml(xmlNodePtr parent, const Node& n) {
  for (const auto& [k, v] : n.attrs) xmlSetProp(parent, xmlStr(k), xmlStr(v));
  for (const auto& c : n.children) toXml(xmlNewChild(parent, nullptr, xmlStr(c.name), nullptr), c);
}

std::optional<Node> parseFile(const std::string& path) {
  // Flash regions of several MiB are single attributes: no size limit on them.
  xmlDocPtr doc = xmlReadFile(path.c_str(), nullptr, XML_PARSE_NONET | XML_PARSE_NOBLANKS | XML_PARSE_HUGE);
  if (!doc) return std::nullopt;
  std::optional<Node> out;
  if (xmlNodePtr r = xmlDocGetRootElement(doc)) out = fromXml(r);
  xmlFreeDoc(doc);
  return out;
}

bool writeFile(const std::string& path, const Node& root) {
  xmlDocPtr doc = xmlNewDoc(reinterpret_cast<const xmlChar*>("1.0"));
  xmlNodePtr r = xmlNewDocNode(doc, nullptr, xmlStr(root.name), nullptr);
  xmlDocSetRootElement(doc, r);
  toXml(r, root);
  std::string tmp = path + ".tmp";
  bool ok = xmlSaveFormatFileEnc(tmp.c_str(), doc, "UTF-8", 1) >= 0;
  xmlFreeDoc(doc);
  if (ok) ok = std::rename(tmp.c_str(), path.c_str()) == 0;
  return ok;
}

std::string joinPath(const std::string& folder, const char* file) { return (fs::path(folder) / file).string(); }

// An flock held for the life of the object.
class FileLock {
 public:
  explicit FileLock(const std::string& folder) {
    fd_ = ::open(joinPath(folder, store::kLockFile).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd_ < 0) throw std::runtime_error("sim host: cannot open the lock file in " + folder);
    while (::flock(fd_, LOCK_EX) != 0)
      if (errno != EINTR) throw std::runtime_error("sim host: cannot lock " + folder);
  }
  ~FileLock() {
    if (fd_ >= 0) ::close(fd_);  // closing releases the lock
  }
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;

 private:
  int fd_ = -1;
};

uint64_t readGeneration(const std::string& folder) {
  FILE* f = std::fopen(joinPath(folder, store::kGenerationFile).c_str(), "r");
  if (!f) return 0;
  unsigned long long g = 0;
  if (std::fscanf(f, "%llu", &g) != 1) g = 0;
  std::fclose(f);
  return g;
}

void writeGeneration(const std::string& folder, uint64_t g) {
  std::string path = joinPath(folder, store::kGenerationFile);
  std::string tmp = path + ".tmp";
  FILE* f = std::fopen(tmp.c_str(), "w");
  if (!f) throw std::runtime_error("sim host: cannot write " + tmp);
  std::fprintf(f, "%llu\n", static_cast<unsigned long long>(g));
  std::fclose(f);
  if (std::rename(tmp.c_str(), path.c_str()) != 0) throw std::runtime_error("sim host: cannot write " + path);
}

// Writes under a lock already held; answers the new generation.
uint64_t saveLocked(const std::string& folder, Node& root) {
  uint64_t g = readGeneration(folder) + 1;
  root.name = "host";
  root.setU("generation", g);
  if (!writeFile(joinPath(folder, store::kStateFile), root))
    throw std::runtime_error("sim host: cannot write the state in " + folder);
  writeGeneration(folder, g);
  return g;
}

// ---- the process's view of its host ---------------------------------------

struct Current {
  std::recursive_mutex mutex;
  std::string folder;
  Node root;
  uint64_t generation = 0;  // of root; 0 when nothing is loaded
  bool dirty = false;
  int depth = 0;
  std::optional<FileLock> lock;
  double appliedScale = -1;
};

Current& current() {
  static Current* c = new Current;  // lives to the very end: stand-ins may call it from destructors
  return *c;
}

void applyTimeScale(Current& c) {
  double scale = c.root.getD("timeScale", 1.0);
  if (scale != c.appliedScale) {
    plat::setTimeScale(scale);
    c.appliedScale = scale;
  }
}

// The embedded default host's folder belongs to the process that made it
// (children inherit it through NETMIVO_SIM_HOST and leave it alone).
struct MadeFolder {
  std::string path;
  pid_t owner = 0;
};

MadeFolder& madeFolder() {
  static MadeFolder* m = new MadeFolder;  // read by the destructor below, after static destructors
  return *m;
}

// Runs after the libraries that use the platform have been finalised, so no
// stand-in reaches the host after it is gone. NETMIVO_SIM_KEEP_HOST (not "0")
// keeps the folder for a person who wants to look at it.
__attribute__((destructor)) void removeMadeFolder() {
  MadeFolder& m = madeFolder();
  if (m.path.empty() || m.owner != ::getpid()) return;
  const char* keep = std::getenv("NETMIVO_SIM_KEEP_HOST");
  if (keep && *keep && std::strcmp(keep, "0") != 0) {
    std::fprintf(stderr, "sim host: kept %s\n", m.path.c_str());
    return;
  }
  std::error_code ec;
  fs::remove_all(m.path, ec);
}

std::string ensureFolder(Current& c) {
  if (!c.folder.empty()) return c.folder;
  const char* env = std::getenv("NETMIVO_SIM_HOST");
  if (env && *env) {
    c.folder = env;
    return c.folder;
  }
  // No host named: the embedded default host in a fresh folder.
  std::string tmpl = (fs::temp_directory_path() / "netmivo-host-XXXXXX").string();
  std::vector<char> buf(tmpl.begin(), tmpl.end());
  buf.push_back('\0');
  if (!::mkdtemp(buf.data())) throw std::runtime_error("sim host: cannot make a temporary host folder");
  std::string folder = buf.data();
  madeFolder() = MadeFolder{folder, ::getpid()};
  SimHost::defaultHost(folder).install();
  return c.folder;
}

// Enters the host: lock and re-read when another process changed it.
void enter(Current& c) {
  if (c.depth > 0) {
    ++c.depth;
    return;
  }
  std::string folder = ensureFolder(c);
  ++c.depth;
  try {
    c.lock.emplace(folder);
    uint64_t g = readGeneration(folder);
    if (g == 0 || g != c.generation) {
      std::optional<Node> r = parseFile(joinPath(folder, store::kStateFile));
      c.root = r ? std::move(*r) : Node("host");
      c.generation = g;
      applyTimeScale(c);
    }
  } catch (...) {
    c.lock.reset();
    --c.depth;
    throw;
  }
}

void leave(Current& c) {
  if (--c.depth > 0) return;
  try {
    if (c.dirty) {
      c.dirty = false;
      c.generation = saveLocked(c.folder, c.root);
      applyTimeScale(c);
    }
  } catch (...) {
    c.lock.reset();
    throw;
  }
  c.lock.reset();
}

struct Scope {
  Current& c;
  std::unique_lock<std::recursive_mutex> guard;
  explicit Scope(Current& cur) : c(cur), guard(cur.mutex) { enter(c); }
  ~Scope() noexcept(false) { leave(c); }
};

}  // namespace

std::string hostFolder() {
  Current& c = current();
  std::lock_guard g(c.mutex);
  return ensureFolder(c);
}

void useHost(const std::string& folder) {
  Current& c = current();
  std::lock_guard g(c.mutex);
  if (c.depth > 0) throw std::logic_error("sim host: useHost inside a state access");
  ::setenv("NETMIVO_SIM_HOST", folder.c_str(), 1);
  c.folder = folder;
  c.root = Node("host");
  c.generation = 0;
  c.dirty = false;
}

void read(const std::function<void(const Node& root)>& fn) {
  Scope s(current());
  fn(s.c.root);
}

void update(const std::function<void(Node& root)>& fn) {
  Scope s(current());
  try {
    fn(s.c.root);
    s.c.dirty = true;
  } catch (...) {
    // A change that failed half-way is dropped: the next access re-reads.
    s.c.generation = 0;
    throw;
  }
}

uint64_t generation() {
  Scope s(current());
  return s.c.generation;
}

void store::save(const std::string& folder, const Node& root) {
  fs::create_directories(folder);
  FileLock lock(folder);
  Node copy = root;
  saveLocked(folder, copy);
}

std::optional<Node> store::load(const std::string& folder) {
  FileLock lock(folder);
  return parseFile(joinPath(folder, kStateFile));
}

// ---- faults ---------------------------------------------------------------------

std::optional<uint32_t> faultFor(const Node& root, std::string_view entry, std::string_view device) {
  const Node* faults = root.child("faults");
  if (!faults) return std::nullopt;
  for (const Node* f : faults->all("fault")) {
    if (f->get("entry") != entry) continue;
    std::string dev = f->get("device");
    if (dev.empty() || iequals(dev, device)) return static_cast<uint32_t>(f->getU("status", 14));
  }
  return std::nullopt;
}

void setFault(Node& root, std::string_view entry, uint32_t status, std::string_view device) {
  Node& faults = root.ensure("faults");
  faults.removeIf([&](const Node& f) { return f.get("entry") == entry && iequals(f.get("device"), device); });
  faults.add("fault").set("entry", entry).set("device", device).setU("status", status);
}

void clearFaults(Node& root) {
  root.removeIf([](const Node& n) { return n.name == "faults"; });
}

std::optional<uint32_t> currentFault(std::string_view entry, std::string_view device) {
  std::optional<uint32_t> out;
  read([&](const Node& r) { out = faultFor(r, entry, device); });
  return out;
}

// ---- MAC texts --------------------------------------------------------------

std::string macToText(const uint8_t* mac) {
  char buf[18];
  std::snprintf(buf, sizeof buf, "%2.2x:%2.2x:%2.2x:%2.2x:%2.2x:%2.2x", mac[0], mac[1], mac[2], mac[3], mac[4],
                mac[5]);
  return buf;
}

std::optional<std::array<uint8_t, 6>> macFromText(std::string_view text) {
  if (text.size() != 17) return std::nullopt;
  std::array<uint8_t, 6> mac{};
  auto hex = [](char ch) -> int {
    if (ch >= '0' && ch <= '9') return ch - '0';
    if (ch >= 'a' && ch <= 'f') return ch - 'a' + 10;
    if (ch >= 'A' && ch <= 'F') return ch - 'A' + 10;
    return -1;
  };
  for (size_t i = 0; i < 6; ++i) {
    int hi = hex(text[i * 3]), lo = hex(text[i * 3 + 1]);
    if (hi < 0 || lo < 0 || (i < 5 && text[i * 3 + 2] != ':')) return std::nullopt;
    mac[i] = static_cast<uint8_t>(hi * 16 + lo);
  }
  return mac;
}

}  // namespace sim
