// The simulated host's state: one tree of named nodes with attributes, kept
// in a SQLite database in the host folder (one row a node, WAL mode) and
// shared by every process that names the same folder (NETMIVO_SIM_HOST).
// Each process keeps the part of the tree it has looked at; a change counter
// in shared memory tells it, without a system call, whether another process
// changed the state since. Every change is one transaction and writes only
// the nodes it changed.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace sim {

// Case-insensitive (ASCII) comparison, as Windows compares names.
bool iequals(std::string_view a, std::string_view b);
// text in ASCII lower case, the form iequals compares.
std::string lowered(std::string_view text);

struct Node;

// The children of a node. Elements keep their address while they stay in the
// list; a node of the stored tree loads its children on first use.
class NodeList {
  using Items = std::vector<std::unique_ptr<Node>>;

  template <class N, class It>
  class Iter {
   public:
    using iterator_category = std::random_access_iterator_tag;
    using value_type = Node;
    using difference_type = std::ptrdiff_t;
    using pointer = N*;
    using reference = N&;
    Iter() = default;
    explicit Iter(It it) : it_(it) {}
    template <class M, class J>
    Iter(const Iter<M, J>& o) : it_(o.it_) {}
    N& operator*() const { return **it_; }
    N* operator->() const { return it_->get(); }
    Iter& operator++() { ++it_; return *this; }
    Iter operator++(int) { Iter t = *this; ++it_; return t; }
    Iter& operator--() { --it_; return *this; }
    Iter operator+(difference_type n) const { return Iter(it_ + n); }
    Iter operator-(difference_type n) const { return Iter(it_ - n); }
    difference_type operator-(const Iter& o) const { return it_ - o.it_; }
    bool operator==(const Iter& o) const { return it_ == o.it_; }
    bool operator!=(const Iter& o) const { return it_ != o.it_; }

   private:
    template <class M, class J>
    friend class Iter;
    friend class NodeList;
    It it_{};
  };

 public:
  using iterator = Iter<Node, Items::iterator>;
  using const_iterator = Iter<const Node, Items::const_iterator>;

  iterator begin() { return iterator(items().begin()); }
  iterator end() { return iterator(items().end()); }
  const_iterator begin() const { return const_iterator(items().begin()); }
  const_iterator end() const { return const_iterator(items().end()); }
  size_t size() const { return items().size(); }
  bool empty() const { return items().empty(); }
  Node& operator[](size_t i) { return *items()[i]; }
  const Node& operator[](size_t i) const { return *items()[i]; }
  Node& front() { return *items().front(); }
  Node& back() { return *items().back(); }
  const Node& front() const { return *items().front(); }
  const Node& back() const { return *items().back(); }

  Node& push_back(Node n);
  template <class... A>
  Node& emplace_back(A&&... args);
  iterator insert(const_iterator at, Node n);
  iterator erase(const_iterator at);
  void clear();

 private:
  friend struct Node;
  friend class StoreOps;
  explicit NodeList(Node* owner) : owner_(owner) {}
  NodeList(NodeList&&) = delete;
  Items& items();
  const Items& items() const { return const_cast<NodeList*>(this)->items(); }
  Node& adopt(std::unique_ptr<Node> n, Items::iterator at);
  Node* owner_;
  Items items_;
};

struct Node {
  std::string name;
  // Changes go through set, setU, setD and unset, so the store sees them.
  std::vector<std::pair<std::string, std::string>> attrs;
  NodeList children{this};

  Node() = default;
  explicit Node(std::string n) : name(std::move(n)) {}
  // A copy is a new node, not a part of any stored tree.
  Node(const Node& o);
  Node(Node&& o);
  Node& operator=(const Node& o);
  Node& operator=(Node&& o);
  ~Node() = default;

  // Attributes.
  const std::string* attr(std::string_view key) const;
  bool has(std::string_view key) const { return attr(key) != nullptr; }
  std::string get(std::string_view key, std::string_view def = {}) const;
  uint64_t getU(std::string_view key, uint64_t def = 0) const;  // decimal or 0x hexadecimal
  double getD(std::string_view key, double def = 0) const;
  Node& set(std::string_view key, std::string_view value);
  Node& setU(std::string_view key, uint64_t value);
  Node& setD(std::string_view key, double value);
  bool unset(std::string_view key);

  // Children.
  Node* child(std::string_view childName);
  const Node* child(std::string_view childName) const;
  Node& ensure(std::string_view childName);  // first child of that name, made when missing
  Node& add(std::string_view childName);     // always a new child at the end
  // First child named childName whose attribute key equals value (case-insensitively when icase).
  Node* find(std::string_view childName, std::string_view key, std::string_view value, bool icase = false);
  const Node* find(std::string_view childName, std::string_view key, std::string_view value,
                   bool icase = false) const;
  std::vector<Node*> all(std::string_view childName);
  std::vector<const Node*> all(std::string_view childName) const;
  // Removes the children for which pred is true; answers how many.
  size_t removeIf(const std::function<bool(const Node&)>& pred);

  // Changes whenever this node or any node below it changes (here or by
  // catching up with another process), and differs from the stamp any other
  // node had: a lookup kept beside a subtree is current while the stamp is.
  uint64_t stamp() const { return stamp_; }

 private:
  friend class NodeList;
  friend class StoreOps;
  static uint64_t freshStamp();
  static const Node* parentOf(const Node* n);
  void touch(uint8_t what);
  uint64_t stamp_ = freshStamp();
  Node* parent_ = nullptr;
  int64_t id_ = 0;   // its row in the store; 0 while not stored
  int64_t pos_ = 0;  // its stored place among its siblings
  uint8_t flags_ = 0;
  uint8_t keyedReads_ = 0;  // children read by name before all were read
  uint32_t storedKids_ = 0;  // children in the store when it was read
};

template <class... A>
Node& NodeList::emplace_back(A&&... args) {
  return push_back(Node(std::forward<A>(args)...));
}

// ---- the current host of this process -------------------------------------
// The host folder. When NETMIVO_SIM_HOST is unset the embedded default host is
// built into a fresh temporary folder at first use and the variable is set, so
// child processes find the same host.
std::string hostFolder();
// Makes folder (already holding a host) the current host of this process and
// sets NETMIVO_SIM_HOST.
void useHost(const std::string& folder);

// Runs fn on the state under the host lock, re-reading it first when another
// process changed it. Calls may nest within one thread. When the store
// cannot be opened or read (no host in the folder, a damaged store, no
// temporary folder for the default host), one line naming the folder goes
// to standard error, fn runs on an empty host and the answer is false.
bool read(const std::function<void(const Node& root)>& fn);
// As read, but fn may change the state; it is written back (and the
// generation counter raised, when it changed anything) when the outermost
// call ends. False when the change could not be written (a full disk, a
// read-only store): it is dropped.
bool update(const std::function<void(Node& root)>& fn);
// The last failure of the store this process met, or empty.
std::string hostProblem();
// NETMIVO_SIM_NO_CACHE (not "0"), read once: every access reads the tree
// from the store again, and nothing is kept beside it between accesses.
bool cachesOff();

template <class T>
T readValue(const std::function<T(const Node& root)>& fn) {
  std::optional<T> out;
  read([&](const Node& r) { out.emplace(fn(r)); });
  return std::move(*out);
}

// The generation counter of the current host: grows with every change.
uint64_t generation();

// A mark of the host as the calling state access sees it, so an answer found
// there can be kept: unchangedSince tells, without the host lock or a system
// call, that no change here or in another process came since. An access with
// an open change or a fault set gives a mark that is never unchanged.
struct AccessMark {
  uint64_t session = 0;
  uint64_t generation = 0;
  uint64_t shape = 0;
};
AccessMark accessMark();
bool unchangedSince(const AccessMark& mark);

// ---- the error-reporting exclusion list ------------------------------------------
// Kept in the store beside the tree: it changes around every child run, so its
// changes raise no generation and make no process read the tree again. Names
// compare case-insensitively (ASCII).
struct WerExclusion {
  std::string name;
  bool allUsers = false;
};
// Adds name, or sets allUsers of the entry of that name.
void addWerExclusion(std::string_view name, bool allUsers);
// Removes the entry of name with that allUsers; false when there is none.
bool removeWerExclusion(std::string_view name, bool allUsers);
// The list, by name.
std::vector<WerExclusion> werExclusions();

// Persistence of a host folder, used by the builder and the dump tool.
namespace store {
constexpr const char* kStateFile = "host.db";
// The shared change counter (memory-mapped).
constexpr const char* kGenerationFile = "host.gen";
// Writes root as the whole state of folder in one transaction, raising its
// generation (the exclusion list starts empty).
void save(const std::string& folder, const Node& root);
// The whole state of folder with its generation as the root's attribute
// "generation" and the exclusion list as "wer / excluded [name, allUsers]";
// nothing when the folder has no store. A store that cannot be
// opened or is damaged throws, naming the folder.
std::optional<Node> load(const std::string& folder);
// Runs fn inside every later change of this process, after its rows are
// written and before it is committed (for tests that end a process there).
void setCommitHook(std::function<void()> fn);
}  // namespace store

// ---- faults on demand -------------------------------------------------------
// A fault makes an entry point of a stand-in answer status (for one device
// name, or for every device when device is empty).
// The faults node of root, or null when no fault is set (looked up cheaply on
// the current host: every entry point of a stand-in asks).
const Node* faultsNode(const Node& root);
std::optional<uint32_t> faultIn(const Node& faults, std::string_view entry, std::string_view device);
inline std::optional<uint32_t> faultFor(const Node& root, std::string_view entry, std::string_view device = {}) {
  const Node* faults = faultsNode(root);
  if (!faults) return std::nullopt;
  return faultIn(*faults, entry, device);
}
void setFault(Node& root, std::string_view entry, uint32_t status, std::string_view device = {});
void clearFaults(Node& root);
// The same on the current host.
std::optional<uint32_t> currentFault(std::string_view entry, std::string_view device = {});

// ---- small helpers of the typed accessors --------------------------------------
// Binary data lives in attribute values as raw bytes.
inline std::string asText(const std::vector<uint8_t>& bytes) {
  return std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}
inline std::vector<uint8_t> asBytes(std::string_view text) {
  const auto* p = reinterpret_cast<const uint8_t*>(text.data());
  return std::vector<uint8_t>(p, p + text.size());
}
using Mac = std::array<uint8_t, 6>;
std::string macToText(const uint8_t* mac);              // "02:5a:1d:aa:bb:cc"
std::optional<std::array<uint8_t, 6>> macFromText(std::string_view text);

}  // namespace sim
