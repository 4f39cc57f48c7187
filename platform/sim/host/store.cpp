// The host state in SQLite: one row a node (parent, place among its siblings,
// name, attributes as one BLOB), one transaction a change, and a change
// counter in shared memory so an unchanged host costs no system call.
//
// Every row carries the generation of its last change and the ids of removed
// subtrees are kept with theirs ("gone"), so a process that looked at
// generation g catches up by reading only what changed after g.
#include "store.h"

#include "owner.h"

#include "plat/clock.h"
#include "sim/SimHost.h"

#include <sqlite3.h>

#include <cerrno>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <stdexcept>
#include <tuple>
#include <unordered_map>
#include <unordered_set>

namespace sim {

namespace fs = std::filesystem;

namespace {

constexpr int64_t kPosStep = 1024;
// Lists at least this long are read child by child when looked up by name.
constexpr uint32_t kKeyedList = 32;
// Removed ids are kept this many generations; a process further behind reads
// the tree again.
constexpr uint64_t kGoneKept = 4096;

// A node's "name" attribute in lower case is also its row's key, so that one
// child of a long list is read by name without the others.
//
// Ids are handed out from meta (never reused, as removed ids stay in "gone")
// rather than by AUTOINCREMENT, and removed ids are keyed by generation: a
// small change then writes no page of sqlite_sequence or of a second index.

constexpr const char* kSchema =
    "PRAGMA page_size=16384; PRAGMA journal_mode=WAL;"
    "CREATE TABLE IF NOT EXISTS meta(generation INTEGER NOT NULL, epoch INTEGER NOT NULL,"
    " goneFloor INTEGER NOT NULL, root INTEGER NOT NULL, nextId INTEGER NOT NULL);"
    "CREATE TABLE IF NOT EXISTS nodes(id INTEGER PRIMARY KEY,"
    " parent INTEGER REFERENCES nodes(id) ON DELETE CASCADE, pos INTEGER NOT NULL,"
    " name TEXT NOT NULL, attrs BLOB NOT NULL, kids INTEGER NOT NULL, ver INTEGER NOT NULL, key TEXT);"
    "CREATE INDEX IF NOT EXISTS nodes_parent ON nodes(parent, pos);"
    "CREATE INDEX IF NOT EXISTS nodes_key ON nodes(parent, key) WHERE key IS NOT NULL;"
    "CREATE INDEX IF NOT EXISTS nodes_ver ON nodes(ver);"
    "CREATE TABLE IF NOT EXISTS gone(ver INTEGER NOT NULL, id INTEGER NOT NULL, PRIMARY KEY(ver, id))"
    " WITHOUT ROWID;"
    "CREATE TABLE IF NOT EXISTS wer(name TEXT NOT NULL PRIMARY KEY COLLATE NOCASE, allUsers INTEGER NOT NULL)"
    " WITHOUT ROWID;";

// The log is folded into the store once it holds 64 pages (1 MiB) and cut
// back to that size, so it never grows far past the store it logs.
constexpr const char* kConnectionSettings =
    "PRAGMA foreign_keys=ON; PRAGMA synchronous=OFF; PRAGMA mmap_size=1073741824;"
    " PRAGMA wal_autocheckpoint=64; PRAGMA journal_size_limit=1048576;";

using Attrs = std::vector<std::pair<std::string, std::string>>;

// The row key of a node with these attributes; false when it has no name.
bool rowKey(const Attrs& attrs, std::string& out) {
  for (const auto& [k, v] : attrs)
    if (k == "name") {
      out = lowered(v);
      return true;
    }
  return false;
}

// ---- attributes as one BLOB: (length, key, length, value) ... -----------------

void putLength(std::string& out, uint64_t v) {
  while (v >= 0x80) {
    out.push_back(static_cast<char>(v | 0x80));
    v >>= 7;
  }
  out.push_back(static_cast<char>(v));
}

bool getLength(const unsigned char*& p, const unsigned char* end, uint64_t& v) {
  v = 0;
  for (int shift = 0; p < end && shift < 64; shift += 7) {
    unsigned char b = *p++;
    v |= uint64_t(b & 0x7F) << shift;
    if (!(b & 0x80)) return true;
  }
  return false;
}

// Into out, whose capacity is kept: a node with a large value (a flash
// region) is encoded into the same memory at every change.
void encodeAttrs(const Attrs& attrs, std::string& out) {
  size_t total = 0;
  for (const auto& [k, v] : attrs) total += k.size() + v.size() + 20;
  out.clear();
  out.reserve(total);
  for (const auto& [k, v] : attrs) {
    putLength(out, k.size());
    out += k;
    putLength(out, v.size());
    out += v;
  }
}

std::string encodeAttrs(const Attrs& attrs) {
  std::string out;
  encodeAttrs(attrs, out);
  return out;
}

// The entries of an encoding, or -1 when it is damaged.
int64_t countAttrs(const unsigned char* p, const unsigned char* end) {
  int64_t n = 0;
  for (; p < end; ++n) {
    uint64_t kn = 0, vn = 0;
    if (!getLength(p, end, kn) || kn > uint64_t(end - p)) return -1;
    p += kn;
    if (!getLength(p, end, vn) || vn > uint64_t(end - p)) return -1;
    p += vn;
  }
  return n;
}

// Counted first, so a node read costs one allocation for its attributes
// (loading a list of nodes is most of a stand-in's run).
bool decodeAttrs(const void* data, int size, Attrs& out) {
  out.clear();
  auto* p = static_cast<const unsigned char*>(data);
  const unsigned char* end = p + (size > 0 ? size : 0);
  const int64_t count = countAttrs(p, end);
  if (count < 0) return false;
  out.reserve(size_t(count));
  while (p < end) {
    uint64_t kn = 0, vn = 0;
    getLength(p, end, kn);
    const char* k = reinterpret_cast<const char*>(p);
    p += kn;
    getLength(p, end, vn);
    out.emplace_back(std::piecewise_construct, std::forward_as_tuple(k, kn),
                     std::forward_as_tuple(reinterpret_cast<const char*>(p), vn));
    p += vn;
  }
  return true;
}

// ---- SQLite -----------------------------------------------------------------------

}  // namespace

// A store that cannot be had: the access that meets it answers as on a host
// without state, and the message (naming the folder) goes to standard error.
class StoreFailure : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

namespace {

// No room left for a write in folder: its file system is full, or this
// process may not make files larger.
bool noRoom(const std::string& folder) {
  struct statvfs fsInfo {};
  if (::statvfs(folder.c_str(), &fsInfo) == 0 && fsInfo.f_bavail == 0) return true;
  rlimit lim{};
  return ::getrlimit(RLIMIT_FSIZE, &lim) == 0 && lim.rlim_cur != RLIM_INFINITY;
}

// The cause of a failed SQLite call, in the words the failure is reported in.
std::string storeCause(sqlite3* db, const std::string& folder) {
  if (!db) return "out of memory";
  const int code = sqlite3_extended_errcode(db);
  const int sys = sqlite3_system_errno(db);
  const bool writeFailed = code == SQLITE_IOERR_WRITE || code == SQLITE_IOERR_TRUNCATE ||
                           code == SQLITE_IOERR_SHMSIZE || code == SQLITE_IOERR_FSTAT;
  if ((code & 0xFF) == SQLITE_FULL || sys == ENOSPC || sys == EFBIG || sys == EDQUOT ||
      (writeFailed && noRoom(folder)))
    return "the disk is full";
  if ((code & 0xFF) == SQLITE_READONLY || sys == EACCES || sys == EROFS || sys == EPERM)
    return std::string("it is read-only (") + sqlite3_errmsg(db) + ")";
  if ((code & 0xFF) == SQLITE_CORRUPT || (code & 0xFF) == SQLITE_NOTADB || (code & 0xFF) == SQLITE_ERROR)
    return std::string("it is damaged or not a host state (") + sqlite3_errmsg(db) + ")";
  return sqlite3_errmsg(db);
}

[[noreturn]] void storeError(const std::string& folder, const std::string& what, sqlite3* db) {
  throw StoreFailure("sim host: " + what + " the state store in " + folder + ": " + storeCause(db, folder));
}

class Stmt {
 public:
  Stmt(sqlite3* db, const std::string& folder, const char* sql) : db_(db), folder_(&folder) {
    if (sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &s_, nullptr) != SQLITE_OK)
      storeError(folder, "cannot read", db);
  }
  ~Stmt() { sqlite3_finalize(s_); }
  Stmt(const Stmt&) = delete;
  Stmt& operator=(const Stmt&) = delete;

  Stmt& bind(int i, int64_t v) {
    sqlite3_bind_int64(s_, i, v);
    return *this;
  }
  Stmt& bindNull(int i) {
    sqlite3_bind_null(s_, i);
    return *this;
  }
  Stmt& bindText(int i, const std::string& v) {
    sqlite3_bind_text(s_, i, v.data(), static_cast<int>(v.size()), SQLITE_STATIC);
    return *this;
  }
  // The key of attrs, or null.
  Stmt& bindKey(int i, const Attrs& attrs) {
    if (!rowKey(attrs, key_)) return bindNull(i);
    sqlite3_bind_text(s_, i, key_.data(), static_cast<int>(key_.size()), SQLITE_STATIC);
    return *this;
  }
  Stmt& bindBlob(int i, const std::string& v) {
    sqlite3_bind_blob(s_, i, v.data(), static_cast<int>(v.size()), SQLITE_STATIC);
    return *this;
  }
  // true while there is a row; throws on errors.
  bool step() {
    int rc = sqlite3_step(s_);
    if (rc == SQLITE_ROW) return true;
    // The cause is read before the reset clears the system's error.
    const std::string cause = rc == SQLITE_DONE ? std::string() : storeCause(db_, *folder_);
    sqlite3_reset(s_);
    sqlite3_clear_bindings(s_);
    if (rc != SQLITE_DONE)
      throw StoreFailure("sim host: cannot " + std::string(sqlite3_stmt_readonly(s_) ? "read" : "write") +
                         " the state store in " + *folder_ + ": " + cause);
    return false;
  }
  void run() {
    while (step()) {
    }
  }
  void done() {
    sqlite3_reset(s_);
    sqlite3_clear_bindings(s_);
  }
  int64_t i64(int c) const { return sqlite3_column_int64(s_, c); }
  std::string text(int c) const {
    auto* t = reinterpret_cast<const char*>(sqlite3_column_text(s_, c));
    return t ? std::string(t, size_t(sqlite3_column_bytes(s_, c))) : std::string();
  }
  void attrs(int c, Attrs& out) const {
    const void* b = sqlite3_column_blob(s_, c);
    if (!decodeAttrs(b, sqlite3_column_bytes(s_, c), out))
      throw StoreFailure("sim host: the state store in " + *folder_ + " is damaged: a node's attributes are cut");
  }

 private:
  sqlite3* db_;
  const std::string* folder_;
  sqlite3_stmt* s_ = nullptr;
  std::string key_;  // bound until the next bindKey
};

struct Meta {
  uint64_t generation = 0, epoch = 0, goneFloor = 0;
  int64_t root = 0, nextId = 1;
};

// One connection to the store of a folder with its statements.
class Conn {
 public:
  Conn(const std::string& folder, bool create) : folder_(folder) {
    std::string path = (fs::path(folder) / store::kStateFile).string();
    int flags = SQLITE_OPEN_READWRITE | (create ? SQLITE_OPEN_CREATE : 0);
    if (!create && !fs::exists(path))
      throw StoreFailure("sim host: no state store in " + folder + " (" + store::kStateFile + " is missing)");
    if (sqlite3_open_v2(path.c_str(), &db_, flags, nullptr) != SQLITE_OK) {
      std::string msg = storeCause(db_, folder);
      sqlite3_close(db_);
      db_ = nullptr;
      throw StoreFailure("sim host: cannot open the state store in " + folder + ": " + msg);
    }
    sqlite3_busy_timeout(db_, 60000);
    try {
      if (create) exec(kSchema, "cannot create");
      exec(kConnectionSettings, "cannot open");
      meta_.emplace(db_, folder_, "SELECT generation, epoch, goneFloor, root, nextId FROM meta");
    } catch (const StoreFailure& e) {
      meta_.reset();
      sqlite3_close(db_);
      db_ = nullptr;
      throw;
    }
  }
  ~Conn() {
    stmts_.clear();
    meta_.reset();
    sqlite3_close(db_);
  }
  Conn(const Conn&) = delete;
  Conn& operator=(const Conn&) = delete;

  void exec(const char* sql, const char* what) {
    char* err = nullptr;
    if (sqlite3_exec(db_, sql, nullptr, nullptr, &err) != SQLITE_OK) {
      sqlite3_free(err);
      storeError(folder_, what, db_);
    }
  }

  Meta meta() {
    Meta m;
    if (!meta_->step()) throw StoreFailure("sim host: the state store in " + folder_ + " is damaged: no generation");
    m.generation = uint64_t(meta_->i64(0));
    m.epoch = uint64_t(meta_->i64(1));
    m.goneFloor = uint64_t(meta_->i64(2));
    m.root = meta_->i64(3);
    m.nextId = meta_->i64(4);
    meta_->done();
    return m;
  }

  // The statement of that text, prepared once.
  Stmt& sql(const char* text) {
    auto it = stmts_.find(text);
    if (it != stmts_.end()) return *it->second;
    return *stmts_.emplace(text, std::make_unique<Stmt>(db_, folder_, text)).first->second;
  }

  const std::string& folder() const { return folder_; }
  sqlite3* handle() const { return db_; }

 private:
  std::string folder_;
  sqlite3* db_ = nullptr;
  std::optional<Stmt> meta_;
  std::unordered_map<const char*, std::unique_ptr<Stmt>> stmts_;
};

constexpr const char* kInsertRow =
    "INSERT INTO nodes(id, parent, pos, name, attrs, kids, ver, key) VALUES(?, ?, ?, ?, ?, ?, ?, ?)";

// One row for n with the next id; calls placed(node, id, pos).
template <class N, class F>
int64_t insertRow(Conn& db, N& n, int64_t parent, int64_t pos, uint64_t ver, int64_t& nextId, const F& placed) {
  std::string blob = encodeAttrs(n.attrs);
  Stmt& ins = db.sql(kInsertRow);
  const int64_t id = nextId++;
  ins.bind(1, id);
  if (parent)
    ins.bind(2, parent);
  else
    ins.bindNull(2);
  ins.bind(3, pos).bindText(4, n.name).bindBlob(5, blob).bind(6, int64_t(n.children.size())).bind(7, int64_t(ver));
  ins.bindKey(8, n.attrs);
  ins.run();
  placed(n, id, pos);
  return id;
}

// The children of n (row id) and everything below them. The children of one
// node take consecutive ids, so their rows share pages and a list is read
// from a few pages rather than one page per child.
template <class N, class F>
void insertBelow(Conn& db, N& n, int64_t id, uint64_t ver, int64_t& nextId, const F& placed) {
  if (n.children.empty()) return;
  std::vector<int64_t> ids;
  ids.reserve(n.children.size());
  int64_t p = 0;
  for (auto& c : n.children) ids.push_back(insertRow(db, c, id, p += kPosStep, ver, nextId, placed));
  size_t i = 0;
  for (auto& c : n.children) insertBelow(db, c, ids[i++], ver, nextId, placed);
}

// Inserts n and everything below it with ids from nextId on; calls
// placed(node, id, pos) for each.
template <class N, class F>
int64_t insertTree(Conn& db, N& n, int64_t parent, int64_t pos, uint64_t ver, int64_t& nextId, const F& placed) {
  const int64_t id = insertRow(db, n, parent, pos, ver, nextId, placed);
  insertBelow(db, n, id, ver, nextId, placed);
  return id;
}

// The shared change counter of a folder.
struct Counter {
  std::atomic<uint64_t> generation;
};

// At `at` (MAP_FIXED over the page kept there) when given.
Counter* mapCounter(const std::string& folder, void* at = nullptr) {
  std::string path = (fs::path(folder) / store::kGenerationFile).string();
  int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) throw StoreFailure("sim host: cannot open the change counter in " + folder + ": " + std::strerror(errno));
  struct stat st {};
  if (::fstat(fd, &st) != 0 || (st.st_size < 4096 && ::ftruncate(fd, 4096) != 0)) {
    const int err = errno;
    ::close(fd);
    throw StoreFailure("sim host: cannot size the change counter in " + folder + ": " +
                       (err == EFBIG || err == ENOSPC ? "the disk is full" : std::strerror(err)));
  }
  void* p = ::mmap(at, 4096, PROT_READ | PROT_WRITE, MAP_SHARED | (at ? MAP_FIXED : 0), fd, 0);
  ::close(fd);
  if (p == MAP_FAILED) throw StoreFailure("sim host: cannot map the change counter in " + folder);
  return static_cast<Counter*>(p);
}

void unmapCounter(Counter* c) {
  if (c) ::munmap(c, 4096);
}

// The current host's counter is always mapped at one address, read without the
// host lock by unchangedSince: a closed store leaves a zeroed private page
// there (the file is let go), the next store maps its counter over it. The
// session grows at every open and close, so a mark never outlives its store.
std::atomic<Counter*> gCounterPage{nullptr};
std::atomic<uint64_t> gSession{0};

void parkCounter(Counter* c) {
  // When that fails the old mapping stays (a late reader still finds memory
  // there) and the next store maps its counter elsewhere.
  if (c && ::mmap(c, 4096, PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED, -1, 0) == MAP_FAILED)
    gCounterPage.store(nullptr, std::memory_order_release);
}

}  // namespace

// ---- the process's view of its host ---------------------------------------

struct Current {
  std::recursive_mutex mutex;
  std::string folder;
  Node root{"host"};
  std::unique_ptr<Conn> db;
  Counter* counter = nullptr;
  uint64_t generation = 0;  // of the tree
  uint64_t epoch = 0;
  int64_t nextId = 1;  // read with the meta of a write
  bool loaded = false;
  int depth = 0;
  bool writing = false;  // a write transaction is open
  bool failed = false;   // a change inside it failed
  std::unordered_map<int64_t, Node*> byId;
  std::vector<int64_t> removed;
  double appliedScale = -1;
  std::function<void()> commitHook;
  std::string encoded;  // the attributes of the node being written
  int unavailable = 0;  // accesses running on an empty host as the store failed
  std::string problem;  // the last failure met
  std::unordered_set<std::string> reported;  // folders whose failure was told
};

namespace {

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

}  // namespace

// The store's work on the tree; a friend of Node.
class StoreOps {
 public:
  static void forgetIds(Current& c, Node& n) {
    if (n.id_) c.byId.erase(n.id_);
    for (auto& ch : n.children.items_) forgetIds(c, *ch);
  }

  // n and the nodes above it changed without a touch.
  static void stampUp(Node& n) {
    const uint64_t s = Node::freshStamp();
    for (Node* p = &n; p; p = p->parent_) p->stamp_ = s;
  }

  static void dropTree(Current& c) {
    Store::shapeChanged();
    stampUp(c.root);
    c.root.children.items_.clear();
    c.root.attrs.clear();
    c.root.flags_ = 0;
    c.root.id_ = 0;
    c.byId.clear();
    c.removed.clear();
    c.loaded = false;
  }

  static std::unique_ptr<Node> rowNode(Stmt& s, int idCol, int posCol, int nameCol, int attrsCol, int kidsCol) {
    auto n = std::make_unique<Node>(s.text(nameCol));
    n->id_ = s.i64(idCol);
    n->pos_ = s.i64(posCol);
    s.attrs(attrsCol, n->attrs);
    if (s.i64(kidsCol) > 0) n->flags_ = kChildrenUnloaded;
    n->storedKids_ = uint32_t(std::min<int64_t>(s.i64(kidsCol), UINT32_MAX));
    return n;
  }

  static void loadRoot(Current& c, const Meta& m) {
    dropTree(c);
    Stmt& s = c.db->sql("SELECT name, attrs, kids FROM nodes WHERE id = ?");
    s.bind(1, m.root);
    if (!s.step()) throw StoreFailure("sim host: the state store in " + c.folder + " is damaged: no root node");
    c.root.name = s.text(0);
    s.attrs(1, c.root.attrs);
    c.root.flags_ = s.i64(2) > 0 ? kChildrenUnloaded : 0;
    s.done();
    c.root.id_ = m.root;
    c.byId[m.root] = &c.root;
    c.loaded = true;
  }

  // All children of n; those already read by key keep their nodes.
  static void loadChildren(Current& c, Node& n) {
    n.flags_ &= uint8_t(~kChildrenUnloaded);
    if (!c.db || n.id_ == 0) return;
    Stmt& s = c.db->sql("SELECT id, pos, name, attrs, kids FROM nodes WHERE parent = ? ORDER BY pos");
    s.bind(1, n.id_);
    auto& items = n.children.items_;
    std::unordered_map<int64_t, std::unique_ptr<Node>> read;
    for (auto& ch : items) read.emplace(ch->id_, std::move(ch));
    items.clear();
    while (s.step()) {
      if (!read.empty()) {
        auto it = read.find(s.i64(0));
        if (it != read.end()) {
          items.push_back(std::move(it->second));
          read.erase(it);
          continue;
        }
      }
      auto child = rowNode(s, 0, 1, 2, 3, 4);
      child->parent_ = &n;
      c.byId[child->id_] = child.get();
      items.push_back(std::move(child));
    }
    for (auto& [id, gone] : read) forgetIds(c, *gone);  // no longer stored
  }

  // Reads the children of n (whose others are not read yet) whose key is
  // key, into their places by pos; false when n is not a stored node.
  static bool loadKeyed(Current& c, Node& n, const std::string& key) {
    // A short list is read whole at once.
    if (!c.db || n.id_ == 0 || !(n.flags_ & kChildrenUnloaded) || n.storedKids_ < kKeyedList) return false;
    Stmt& s = c.db->sql("SELECT id, pos, name, attrs, kids FROM nodes WHERE parent = ? AND key = ? ORDER BY pos");
    s.bind(1, n.id_).bindText(2, key);
    auto& items = n.children.items_;
    while (s.step()) {
      if (c.byId.count(s.i64(0))) continue;
      auto child = rowNode(s, 0, 1, 2, 3, 4);
      child->parent_ = &n;
      c.byId[child->id_] = child.get();
      auto at = std::upper_bound(items.begin(), items.end(), child->pos_,
                                 [](int64_t pos, const std::unique_ptr<Node>& e) { return pos < e->pos_; });
      items.insert(at, std::move(child));
    }
    return true;
  }

  // Catches up from generation `from`: changed rows, then removed subtrees.
  static void applyChanges(Current& c, uint64_t from) {
    Store::shapeChanged();
    std::unordered_set<Node*> reorder;
    Stmt& s = c.db->sql("SELECT id, parent, pos, name, attrs, kids FROM nodes WHERE ver > ? ORDER BY id");
    s.bind(1, int64_t(from));
    while (s.step()) {
      int64_t id = s.i64(0);
      auto it = c.byId.find(id);
      if (it != c.byId.end()) {
        Node* n = it->second;
        n->name = s.text(3);
        s.attrs(4, n->attrs);
        stampUp(*n);
        int64_t pos = s.i64(2);
        if (pos != n->pos_ && n->parent_) {
          n->pos_ = pos;
          reorder.insert(n->parent_);
        }
        continue;
      }
      auto pit = c.byId.find(s.i64(1));
      if (pit == c.byId.end() || (pit->second->flags_ & kChildrenUnloaded)) continue;
      Node* parent = pit->second;
      auto child = rowNode(s, 0, 2, 3, 4, 5);
      child->parent_ = parent;
      c.byId[id] = child.get();
      parent->children.items_.push_back(std::move(child));
      reorder.insert(parent);
      stampUp(*parent);
    }
    for (Node* p : reorder)
      std::stable_sort(p->children.items_.begin(), p->children.items_.end(),
                       [](const auto& a, const auto& b) { return a->pos_ < b->pos_; });
    Stmt& g = c.db->sql("SELECT id FROM gone WHERE ver > ?");
    g.bind(1, int64_t(from));
    while (g.step()) {
      auto it = c.byId.find(g.i64(0));
      if (it == c.byId.end()) continue;
      Node* n = it->second;
      Node* parent = n->parent_;
      forgetIds(c, *n);
      if (parent) {
        std::erase_if(parent->children.items_, [n](const std::unique_ptr<Node>& p) { return p.get() == n; });
        stampUp(*parent);
      }
    }
  }

  // Positions for the children of n that have none or are out of order.
  static void placeChildren(Current& c, Node& n, uint64_t ver) {
    auto& items = n.children.items_;
    const size_t count = items.size();
    std::vector<bool> keep(count, false);
    int64_t last = 0;
    for (size_t i = 0; i < count; ++i)
      if (items[i]->id_ && items[i]->pos_ > last) {
        keep[i] = true;
        last = items[i]->pos_;
      }
    std::vector<int64_t> want(count);
    bool renumber = false;
    for (size_t i = 0; i < count && !renumber;) {
      if (keep[i]) {
        want[i] = items[i]->pos_;
        ++i;
        continue;
      }
      size_t j = i;
      while (j < count && !keep[j]) ++j;
      int64_t lo = i > 0 ? want[i - 1] : 0;
      int64_t gapCount = int64_t(j - i);
      int64_t hi = j < count ? items[j]->pos_ : lo + (gapCount + 1) * kPosStep;
      if (hi - lo <= gapCount) {
        renumber = true;
        break;
      }
      for (size_t k = i; k < j; ++k) want[k] = lo + (hi - lo) * int64_t(k - i + 1) / (gapCount + 1);
      i = j;
    }
    if (renumber)
      for (size_t i = 0; i < count; ++i) want[i] = int64_t(i + 1) * kPosStep;
    auto placed = [&](Node& node, int64_t id, int64_t pos) {
      node.id_ = id;
      node.pos_ = pos;
      node.flags_ = 0;
      c.byId[id] = &node;
    };
    // New children's rows first, then what lies below them, so that the
    // children added in one change sit together as a saved list does.
    std::vector<Node*> added;
    for (size_t i = 0; i < count; ++i) {
      Node& ch = *items[i];
      if (ch.id_ == 0) {
        insertRow(*c.db, ch, n.id_, want[i], ver, c.nextId, placed);
        added.push_back(&ch);
      } else if (ch.pos_ != want[i]) {
        c.db->sql("UPDATE nodes SET pos = ?, ver = ? WHERE id = ?").bind(1, want[i]).bind(2, int64_t(ver)).bind(3, ch.id_).run();
        ch.pos_ = want[i];
      }
    }
    for (Node* ch : added) insertBelow(*c.db, *ch, ch->id_, ver, c.nextId, placed);
  }

  static void flushNode(Current& c, Node& n, uint64_t ver) {
    const uint8_t f = n.flags_;
    if (f & kTouchedChildren) placeChildren(c, n, ver);
    if (f & kTouchedAttrs) {
      encodeAttrs(n.attrs, c.encoded);
      c.db->sql("UPDATE nodes SET name = ?, attrs = ?, ver = ?, key = ? WHERE id = ?")
          .bindText(1, n.name)
          .bindBlob(2, c.encoded)
          .bind(3, int64_t(ver))
          .bindKey(4, n.attrs)
          .bind(5, n.id_)
          .run();
    }
    if (f & kTouchedChildren)
      c.db->sql("UPDATE nodes SET kids = ?, ver = ? WHERE id = ?")
          .bind(1, int64_t(n.children.items_.size()))
          .bind(2, int64_t(ver))
          .bind(3, n.id_)
          .run();
    if (f & kTouchedBelow)
      for (auto& ch : n.children.items_)
        if (ch->id_ && (ch->flags_ & kTouched)) flushNode(c, *ch, ver);
    n.flags_ &= kChildrenUnloaded;
  }

  // Drops what a failed change did to the tree: touched children are read
  // again when used, touched attributes at once.
  static void revertNode(Current& c, Node& n) {
    Store::shapeChanged();
    stampUp(n);
    if (n.flags_ & kTouchedChildren) {
      for (auto& ch : n.children.items_) forgetIds(c, *ch);
      n.children.items_.clear();
      if (n.id_) n.flags_ |= kChildrenUnloaded;
    } else if (n.flags_ & kTouchedBelow) {
      for (auto& ch : n.children.items_)
        if (ch->flags_ & kTouched) revertNode(c, *ch);
    }
    if ((n.flags_ & kTouchedAttrs) && n.id_) {
      Stmt& s = c.db->sql("SELECT name, attrs FROM nodes WHERE id = ?");
      s.bind(1, n.id_);
      if (s.step()) {
        n.name = s.text(0);
        s.attrs(1, n.attrs);
        s.done();
      }
    }
    n.flags_ &= kChildrenUnloaded;
  }

  static int64_t id(const Node& n) { return n.id_; }
  static uint8_t flags(const Node& n) { return n.flags_; }
};

void Store::loadChildren(Node& n) { StoreOps::loadChildren(current(), n); }

bool Store::loadKeyed(Node& n, const std::string& key) { return StoreOps::loadKeyed(current(), n, key); }

bool Store::isCurrentRoot(const Node& n) { return &n == &current().root; }

void Store::forget(Node& n) {
  if (StoreOps::id(n) == 0) return;
  Current& c = current();
  c.removed.push_back(StoreOps::id(n));
  StoreOps::forgetIds(c, n);
}

bool cachesOff() {
  static const bool off = [] {
    const char* v = std::getenv("NETMIVO_SIM_NO_CACHE");
    return v && *v && std::strcmp(v, "0") != 0;
  }();
  return off;
}

namespace {

// The default host's folder and its file naming the process that made it.
constexpr const char* kDefaultPrefix = "netmivo-host-";
constexpr const char* kOwnerFile = "host.owner";

void closeStore(Current& c);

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
// keeps the folder for a person who wants to look at it (without its owner
// mark, so no later process takes it for a killed one's).
__attribute__((destructor)) void removeMadeFolder() {
  MadeFolder& m = madeFolder();
  if (m.path.empty() || m.owner != ::getpid()) return;
  std::error_code ec;
  const char* keep = std::getenv("NETMIVO_SIM_KEEP_HOST");
  if (keep && *keep && std::strcmp(keep, "0") != 0) {
    fs::remove(fs::path(m.path) / kOwnerFile, ec);
    std::fprintf(stderr, "sim host: kept %s\n", m.path.c_str());
    return;
  }
  fs::remove_all(m.path, ec);
}

// The default hosts in tmp whose owner is gone: a killed process leaves its
// folder behind. A folder without a mark is being made, or was kept.
void removeOrphanHosts(const fs::path& tmp) {
  std::error_code ec;
  for (fs::directory_iterator it(tmp, ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code fec;
    if (it->path().filename().string().rfind(kDefaultPrefix, 0) != 0 || !it->is_directory(fec)) continue;
    std::ifstream f(it->path() / kOwnerFile);
    std::string mark;
    // An empty mark is still being written.
    if (!f || !std::getline(f, mark) || mark.empty() || owner::alive(mark)) continue;
    f.close();
    fs::remove_all(it->path(), fec);
  }
}

std::string ensureFolder(Current& c) {
  if (!c.folder.empty()) return c.folder;
  const char* env = std::getenv("NETMIVO_SIM_HOST");
  if (env && *env) {
    c.folder = env;
    return c.folder;
  }
  // No host named: the embedded default host in a fresh folder.
  std::error_code ec;
  const fs::path tmp = fs::temp_directory_path(ec);
  if (ec) {
    const char* named = nullptr;
    for (const char* var : {"TMPDIR", "TMP", "TEMP", "TEMPDIR"})
      if ((named = std::getenv(var)) && *named) break;
    throw StoreFailure("sim host: no temporary folder for the default host in " +
                       std::string(named && *named ? named : "/tmp") + ": " + ec.message());
  }
  removeOrphanHosts(tmp);
  std::string tmpl = (tmp / (std::string(kDefaultPrefix) + "XXXXXX")).string();
  std::vector<char> buf(tmpl.begin(), tmpl.end());
  buf.push_back('\0');
  if (!::mkdtemp(buf.data()))
    throw StoreFailure("sim host: cannot make a host folder in " + tmp.string() + ": " + std::strerror(errno));
  std::string folder = buf.data();
  try {
    {
      std::ofstream mark(fs::path(folder) / kOwnerFile);
      mark << owner::self() << '\n';
      if (!mark.flush()) throw std::runtime_error("cannot write its owner mark");
    }
    madeFolder() = MadeFolder{folder, ::getpid()};
    SimHost::defaultHost(folder).install();
  } catch (const std::exception& e) {
    madeFolder() = MadeFolder{};
    closeStore(c);
    c.folder.clear();
    ::unsetenv("NETMIVO_SIM_HOST");
    fs::remove_all(folder, ec);
    throw StoreFailure("sim host: cannot make the default host in " + folder + ": " + e.what());
  }
  return c.folder;
}

void closeStore(Current& c) {
  StoreOps::dropTree(c);
  c.db.reset();
  gSession.fetch_add(1, std::memory_order_acq_rel);
  parkCounter(c.counter);
  c.counter = nullptr;
  c.generation = 0;
  c.epoch = 0;
}

void openStore(Current& c) {
  if (c.db) return;
  std::string folder = ensureFolder(c);
  auto db = std::make_unique<Conn>(folder, false);
  Counter* counter = mapCounter(folder, gCounterPage.load(std::memory_order_relaxed));
  gCounterPage.store(counter, std::memory_order_release);
  c.db = std::move(db);
  c.counter = counter;
  gSession.fetch_add(1, std::memory_order_acq_rel);
}

// Brings the tree to the store's generation (inside a transaction). Without
// caches the tree is read again at every access.
void catchUp(Current& c) {
  Meta m = c.db->meta();
  if (!c.loaded || m.epoch != c.epoch || c.generation < m.goneFloor || StoreOps::id(c.root) != m.root ||
      (cachesOff() && c.depth == 0)) {
    StoreOps::loadRoot(c, m);
    c.epoch = m.epoch;
  } else if (m.generation != c.generation) {
    StoreOps::applyChanges(c, c.generation);
  }
  c.generation = m.generation;
  c.nextId = m.nextId;
  applyTimeScale(c);
}

void beginWrite(Current& c) {
  c.db->sql("BEGIN IMMEDIATE").run();
  c.writing = true;
  try {
    catchUp(c);
  } catch (...) {
    c.writing = false;
    try {
      c.db->sql("ROLLBACK").run();
    } catch (...) {
    }
    throw;
  }
}

void enter(Current& c, bool write) {
  if (c.depth > 0) {
    // A change inside a read takes the write lock now.
    if (write && !c.writing) beginWrite(c);
    ++c.depth;
    return;
  }
  openStore(c);
  if (write) {
    beginWrite(c);
  } else if (!c.loaded || cachesOff() || c.counter->generation.load(std::memory_order_acquire) != c.generation) {
    c.db->sql("BEGIN").run();
    try {
      catchUp(c);
    } catch (...) {
      try {
        c.db->sql("ROLLBACK").run();
      } catch (...) {
      }
      throw;
    }
    c.db->sql("COMMIT").run();
  }
  ++c.depth;
}

void rollback(Current& c) noexcept {
  c.writing = false;
  c.failed = false;
  try {
    c.db->sql("ROLLBACK").run();
    StoreOps::revertNode(c, c.root);
    c.removed.clear();
  } catch (...) {
    StoreOps::dropTree(c);  // read again at the next access
  }
}

void commit(Current& c) {
  c.writing = false;
  // A change that touched nothing writes nothing and leaves the generation.
  if (!(StoreOps::flags(c.root) & kTouched) && c.removed.empty()) {
    c.db->sql("COMMIT").run();
    return;
  }
  const uint64_t next = c.generation + 1;
  try {
    Conn& db = *c.db;
    for (int64_t id : c.removed) {
      db.sql("DELETE FROM nodes WHERE id = ?").bind(1, id).run();
      db.sql("INSERT OR IGNORE INTO gone(ver, id) VALUES(?, ?)").bind(1, int64_t(next)).bind(2, id).run();
    }
    c.removed.clear();
    StoreOps::flushNode(c, c.root, next);
    if (next % kGoneKept == 0) {
      db.sql("DELETE FROM gone WHERE ver <= ?").bind(1, int64_t(next - kGoneKept)).run();
      db.sql("UPDATE meta SET goneFloor = ?").bind(1, int64_t(next - kGoneKept)).run();
    }
    db.sql("UPDATE meta SET generation = ?, nextId = ?").bind(1, int64_t(next)).bind(2, c.nextId).run();
    // Raised before the commit: a reader that looks in between reads the
    // store again, never misses the change.
    c.counter->generation.store(next, std::memory_order_release);
    if (c.commitHook) c.commitHook();
    db.sql("COMMIT").run();
  } catch (...) {
    try {
      c.db->sql("ROLLBACK").run();
    } catch (...) {
    }
    StoreOps::dropTree(c);
    throw;
  }
  c.generation = next;
  applyTimeScale(c);
}

// The first failure of each folder goes to standard error.
void reportFailure(Current& c, const StoreFailure& e) {
  c.problem = e.what();
  if (c.reported.insert(c.folder).second) std::fprintf(stderr, "%s\n", c.problem.c_str());
}

// The store failed under the outermost access: its connection and tree go
// (the next access opens it again).
void storeFailed(Current& c, const StoreFailure& e) {
  if (c.writing) rollback(c);
  c.writing = false;
  c.failed = false;
  c.depth = 0;
  closeStore(c);
  reportFailure(c, e);
}

// fn on a host without state, as a host whose store cannot be read answers:
// no keys, no devices, no namespaces. Nothing it changes is kept.
template <class Fn>
bool onEmptyHost(Current& c, const Fn& fn) {
  Node empty("host");
  ++c.unavailable;
  try {
    fn(empty);
  } catch (...) {
    --c.unavailable;
    throw;
  }
  --c.unavailable;
  return false;
}

}  // namespace

std::string hostFolder() {
  Current& c = current();
  std::lock_guard g(c.mutex);
  try {
    return ensureFolder(c);
  } catch (const StoreFailure& e) {
    reportFailure(c, e);
    return {};
  }
}

std::string hostProblem() {
  Current& c = current();
  std::lock_guard g(c.mutex);
  return c.problem;
}

void useHost(const std::string& folder) {
  Current& c = current();
  std::lock_guard g(c.mutex);
  if (c.depth > 0) throw std::logic_error("sim host: useHost inside a state access");
  ::setenv("NETMIVO_SIM_HOST", folder.c_str(), 1);
  closeStore(c);
  c.folder = folder;
  c.problem.clear();
}

namespace {

// Runs fn inside the host. A change that throws is dropped with all around
// it; a change made inside a read that throws still lands. A store that
// fails is met by the outermost access: fn then runs on an empty host (or,
// when the change was made and could not be written, is not run again) and
// the access answers false.
template <class Fn>
bool access(bool write, const Fn& fn) {
  Current& c = current();
  std::lock_guard g(c.mutex);
  if (c.unavailable > 0) return onEmptyHost(c, fn);
  try {
    enter(c, write);
  } catch (const StoreFailure& e) {
    if (c.depth > 0) {
      if (c.writing) c.failed = true;
      throw;
    }
    storeFailed(c, e);
    return onEmptyHost(c, fn);
  }
  try {
    fn(c.root);
  } catch (const StoreFailure& e) {
    if (c.depth > 1) {
      --c.depth;
      if (c.writing) c.failed = true;
      throw;
    }
    storeFailed(c, e);
    return onEmptyHost(c, fn);
  } catch (...) {
    if (write) c.failed = true;
    if (--c.depth == 0 && c.writing) {
      if (c.failed) {
        rollback(c);
      } else {
        try {
          commit(c);
        } catch (...) {
        }
      }
    }
    throw;
  }
  if (--c.depth > 0 || !c.writing) return true;
  if (c.failed) {
    rollback(c);
    return true;
  }
  try {
    commit(c);
  } catch (const StoreFailure& e) {
    storeFailed(c, e);
    return false;
  }
  return true;
}

}  // namespace

bool read(const std::function<void(const Node& root)>& fn) { return access(false, fn); }

bool update(const std::function<void(Node& root)>& fn) { return access(true, fn); }

uint64_t generation() {
  uint64_t gen = 0;
  access(false, [&](const Node&) { gen = current().generation; });
  return gen;
}

AccessMark accessMark() {
  Current& c = current();
  std::lock_guard g(c.mutex);
  // An open change may still be dropped; a fault changes what is answered.
  if (cachesOff() || c.depth == 0 || c.writing || !c.loaded || c.unavailable > 0 || faultsNode(c.root) != nullptr)
    return {};
  return {gSession.load(std::memory_order_acquire), c.generation, Store::shapeVersion()};
}

bool unchangedSince(const AccessMark& m) {
  const uint64_t session = gSession.load(std::memory_order_acquire);
  if (m.session == 0 || session != m.session) return false;
  const Counter* counter = gCounterPage.load(std::memory_order_acquire);
  if (counter == nullptr || counter->generation.load(std::memory_order_acquire) != m.generation) return false;
  if (Store::shapeVersion() != m.shape) return false;
  // Still the store the counter was read from.
  return gSession.load(std::memory_order_acquire) == session;
}

namespace {

// Runs fn on the current host's connection under the host lock. Inside a
// change its statements join that change's transaction; otherwise each is
// a transaction of its own. A store that fails answers fallback.
template <class T, class Fn>
T onStore(T fallback, const Fn& fn) {
  Current& c = current();
  std::lock_guard g(c.mutex);
  if (c.unavailable > 0) return fallback;
  try {
    openStore(c);
    return fn(*c.db);
  } catch (const StoreFailure& e) {
    if (c.depth > 0) {
      if (c.writing) c.failed = true;
      throw;
    }
    storeFailed(c, e);
    return fallback;
  }
}

}  // namespace

void addWerExclusion(std::string_view name, bool allUsers) {
  const std::string text(name);
  onStore(false, [&](Conn& db) {
    db.sql("INSERT INTO wer(name, allUsers) VALUES(?, ?) ON CONFLICT(name) DO UPDATE SET allUsers = excluded.allUsers")
        .bindText(1, text)
        .bind(2, allUsers ? 1 : 0)
        .run();
    return true;
  });
}

bool removeWerExclusion(std::string_view name, bool allUsers) {
  const std::string text(name);
  return onStore(false, [&](Conn& db) {
    db.sql("DELETE FROM wer WHERE name = ? AND allUsers = ?").bindText(1, text).bind(2, allUsers ? 1 : 0).run();
    return sqlite3_changes(db.handle()) > 0;
  });
}

std::vector<WerExclusion> werExclusions() {
  return onStore(std::vector<WerExclusion>{}, [&](Conn& db) {
    std::vector<WerExclusion> out;
    Stmt& s = db.sql("SELECT name, allUsers FROM wer ORDER BY name");
    while (s.step()) out.push_back({s.text(0), s.i64(1) != 0});
    return out;
  });
}

void store::setCommitHook(std::function<void()> fn) {
  Current& c = current();
  std::lock_guard g(c.mutex);
  c.commitHook = std::move(fn);
}

void store::save(const std::string& folder, const Node& root) {
  fs::create_directories(folder);
  std::unique_ptr<Conn> db;
  try {
    db = std::make_unique<Conn>(folder, true);
  } catch (const std::runtime_error&) {
    // A damaged store is replaced by the new host.
    for (const char* suffix : {"", "-wal", "-shm"})
      fs::remove(fs::path(folder) / (std::string(store::kStateFile) + suffix));
    db = std::make_unique<Conn>(folder, true);
  }
  db->sql("BEGIN IMMEDIATE").run();
  try {
    Stmt& rows = db->sql("SELECT count(*) FROM meta");
    rows.step();
    const int64_t metaRows = rows.i64(0);
    rows.done();
    if (metaRows == 0)
      db->sql("INSERT INTO meta(generation, epoch, goneFloor, root, nextId) VALUES(0, 0, 0, 0, 1)").run();
    Meta m = db->meta();
    const uint64_t next = m.generation + 1;
    db->sql("DELETE FROM gone").run();
    db->sql("DELETE FROM nodes").run();
    db->sql("DELETE FROM wer").run();
    Node copy = root;
    copy.name = "host";
    int64_t nextId = m.nextId;
    int64_t rootId =
        insertTree(*db, static_cast<const Node&>(copy), 0, 0, next, nextId, [](const Node&, int64_t, int64_t) {});
    db->sql("UPDATE meta SET generation = ?, epoch = ?, goneFloor = ?, root = ?, nextId = ?")
        .bind(1, int64_t(next))
        .bind(2, int64_t(m.epoch + 1))
        .bind(3, int64_t(next))
        .bind(4, rootId)
        .bind(5, nextId)
        .run();
    Counter* counter = mapCounter(folder);
    counter->generation.store(next, std::memory_order_release);
    unmapCounter(counter);
    db->sql("COMMIT").run();
  } catch (...) {
    db->sql("ROLLBACK").run();
    throw;
  }
}

namespace {
void readTree(Conn& db, int64_t id, Node& into) {
  Stmt& s = db.sql("SELECT id, name, attrs FROM nodes WHERE parent = ? ORDER BY pos");
  s.bind(1, id);
  std::vector<int64_t> ids;
  while (s.step()) {
    Node& ch = into.add(s.text(1));
    s.attrs(2, ch.attrs);
    ids.push_back(s.i64(0));
  }
  for (size_t i = 0; i < ids.size(); ++i) readTree(db, ids[i], into.children[i]);
}
}  // namespace

std::optional<Node> store::load(const std::string& folder) {
  if (!fs::exists(fs::path(folder) / kStateFile)) return std::nullopt;
  Conn db(folder, false);
  db.sql("BEGIN").run();
  Meta m = db.meta();
  Node root("host");
  Stmt& s = db.sql("SELECT name, attrs FROM nodes WHERE id = ?");
  s.bind(1, m.root);
  if (!s.step()) throw StoreFailure("sim host: the state store in " + folder + " is damaged: no root node");
  root.name = s.text(0);
  s.attrs(1, root.attrs);
  s.done();
  readTree(db, m.root, root);
  // The exclusion list is shown where a reader of a dump looks for it.
  Stmt& wer = db.sql("SELECT name, allUsers FROM wer ORDER BY name");
  Node* list = nullptr;
  while (wer.step()) {
    if (!list) list = &root.ensure("wer");
    list->add("excluded").set("name", wer.text(0)).setU("allUsers", uint64_t(wer.i64(1)));
  }
  db.sql("COMMIT").run();
  root.setU("generation", m.generation);
  return root;
}

}  // namespace sim
