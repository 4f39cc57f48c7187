// The nodes of the simulated host's state: every change marks the node (and
// the path above it) so the store writes only what changed.
#include "sim/state.h"

#include "store.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unordered_map>

namespace sim {

bool iequals(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  if (a == b) return true;  // the common case, one block compare
  for (size_t i = 0; i < a.size(); ++i) {
    unsigned char x = a[i], y = b[i];
    if (x >= 'A' && x <= 'Z') x += 32;
    if (y >= 'A' && y <= 'Z') y += 32;
    if (x != y) return false;
  }
  return true;
}

std::string lowered(std::string_view text) {
  std::string out(text);
  for (char& ch : out)
    if (ch >= 'A' && ch <= 'Z') ch = static_cast<char>(ch + 32);
  return out;
}

namespace {
std::atomic<uint64_t> gShape{0};
std::atomic<uint64_t> gStamp{0};
}  // namespace

uint64_t Node::freshStamp() { return gStamp.fetch_add(1, std::memory_order_relaxed) + 1; }

// Without caches every lookup kept by shape finds it moved.
uint64_t Store::shapeVersion() {
  return cachesOff() ? gShape.fetch_add(1, std::memory_order_relaxed) + 1 : gShape.load(std::memory_order_relaxed);
}
void Store::shapeChanged() { gShape.fetch_add(1, std::memory_order_relaxed); }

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
      if (v != value) {
        v = value;
        touch(kTouchedAttrs);
        if (key == "name") Store::shapeChanged();
      }
      return *this;
    }
  attrs.emplace_back(std::string(key), std::string(value));
  touch(kTouchedAttrs);
  if (key == "name") Store::shapeChanged();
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
      touch(kTouchedAttrs);
      if (key == "name") Store::shapeChanged();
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

Node& Node::add(std::string_view childName) {
  return children.adopt(std::make_unique<Node>(std::string(childName)), children.items().end());
}

namespace {

// Lists of many children in the current host's tree (registry keys with a
// subkey per device, instances of a class) are searched through an index of
// one attribute's values, kept while the node's stamp stays: any change of a
// child or below moves it. Used under the host lock, as that tree is.
constexpr size_t kIndexedChildren = 32;
constexpr size_t kIndexesKept = 512;
constexpr uint8_t kKeyedReads = 4;

struct ChildIndex {
  uint64_t stamp = 0;
  std::string key;
  bool built = false;  // made at the second lookup of a stamp: a list changed between lookups is only walked
  std::unordered_map<std::string, std::vector<uint32_t>> places;  // lowered value -> children, in order
};

std::unordered_map<const Node*, ChildIndex>& childIndexes() {
  static auto* indexes = new std::unordered_map<const Node*, ChildIndex>;
  return *indexes;
}

bool inCurrentTree(const Node* n, const Node* (*parentOf)(const Node*)) {
  while (const Node* p = parentOf(n)) n = p;
  return Store::isCurrentRoot(*n);
}

}  // namespace

const Node* Node::parentOf(const Node* n) { return n->parent_; }

Node* Node::find(std::string_view childName, std::string_view key, std::string_view value, bool icase) {
  auto matches = [&](const Node& c) {
    if (c.name != childName) return false;
    const std::string* v = c.attr(key);
    return v && (icase ? iequals(*v, value) : *v == value);
  };
  // A one-off lookup in a list not read yet (a child tool's run) reads only
  // the rows of that name; a list looked up again and again is read whole.
  if ((flags_ & kChildrenUnloaded) && key == "name" && keyedReads_ < kKeyedReads &&
      Store::loadKeyed(*this, lowered(value))) {
    ++keyedReads_;
    for (auto& c : children.items_)
      if (matches(*c)) return c.get();
    return nullptr;
  }
  auto& items = children.items();
  if (items.size() < kIndexedChildren || !inCurrentTree(this, &Node::parentOf)) {
    for (auto& c : items)
      if (matches(*c)) return c.get();
    return nullptr;
  }
  auto& indexes = childIndexes();
  auto it = indexes.find(this);
  if (it == indexes.end() || it->second.stamp != stamp_ || it->second.key != key) {
    if (it == indexes.end() && indexes.size() >= kIndexesKept) indexes.clear();  // entries of nodes gone
    ChildIndex& index = indexes[this];
    index.stamp = stamp_;
    index.key = std::string(key);
    index.built = false;
    index.places.clear();
    for (auto& c : items)
      if (matches(*c)) return c.get();
    return nullptr;
  }
  if (!it->second.built) {
    for (uint32_t i = 0; i < items.size(); ++i)
      if (const std::string* v = items[i]->attr(key)) it->second.places[lowered(*v)].push_back(i);
    it->second.built = true;
  }
  auto found = it->second.places.find(lowered(value));
  if (found == it->second.places.end()) return nullptr;
  for (uint32_t i : found->second)
    if (matches(*items[i])) return items[i].get();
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
  auto& items = children.items();
  size_t before = items.size();
  std::erase_if(items, [&](const std::unique_ptr<Node>& c) {
    if (!pred(*c)) return false;
    Store::forget(*c);
    return true;
  });
  size_t removed = before - items.size();
  if (removed) touch(kTouchedChildren);
  return removed;
}

void Node::touch(uint8_t what) {
  if (what & kTouchedChildren) Store::shapeChanged();
  flags_ |= what;
  const uint64_t s = freshStamp();
  stamp_ = s;
  for (Node* p = parent_; p; p = p->parent_) {
    p->flags_ |= kTouchedBelow;
    p->stamp_ = s;
  }
}

// A copy (or a move out of a stored tree) is a fresh tree of new nodes.
Node::Node(const Node& o) : name(o.name), attrs(o.attrs) {
  auto& mine = children.items_;
  const auto& theirs = o.children.items();
  mine.reserve(theirs.size());
  for (const auto& c : theirs) {
    mine.push_back(std::make_unique<Node>(*c));
    mine.back()->parent_ = this;
  }
}

Node::Node(Node&& o) {
  if (o.id_ != 0) {
    *this = static_cast<const Node&>(o);
    return;
  }
  name = std::move(o.name);
  attrs = std::move(o.attrs);
  children.items_ = std::move(o.children.items_);
  o.children.items_.clear();
  for (auto& c : children.items_) c->parent_ = this;
}

Node& Node::operator=(const Node& o) {
  if (this == &o) return *this;
  Node copy(o);
  return *this = std::move(copy);
}

Node& Node::operator=(Node&& o) {
  if (this == &o) return *this;
  if (o.id_ != 0) return *this = Node(static_cast<const Node&>(o));
  name = std::move(o.name);
  attrs = std::move(o.attrs);
  touch(kTouchedAttrs);
  children.clear();
  auto& mine = children.items_;
  for (auto& c : o.children.items_) {
    c->parent_ = this;
    mine.push_back(std::move(c));
  }
  o.children.items_.clear();
  touch(kTouchedChildren);
  return *this;
}

// ---- NodeList -------------------------------------------------------------

NodeList::Items& NodeList::items() {
  if (owner_->flags_ & kChildrenUnloaded) Store::loadChildren(*owner_);
  return items_;
}

Node& NodeList::adopt(std::unique_ptr<Node> n, Items::iterator at) {
  n->parent_ = owner_;
  Node& ref = **items_.insert(at, std::move(n));
  owner_->touch(kTouchedChildren);
  return ref;
}

Node& NodeList::push_back(Node n) { return adopt(std::make_unique<Node>(std::move(n)), items().end()); }

NodeList::iterator NodeList::insert(const_iterator at, Node n) {
  auto& list = items();
  auto index = at.it_ - list.cbegin();
  adopt(std::make_unique<Node>(std::move(n)), list.begin() + index);
  return iterator(list.begin() + index);
}

NodeList::iterator NodeList::erase(const_iterator at) {
  auto& list = items();
  auto index = at.it_ - list.cbegin();
  Store::forget(**at.it_);
  auto next = list.erase(list.begin() + index);
  owner_->touch(kTouchedChildren);
  return iterator(next);
}

void NodeList::clear() {
  auto& list = items();
  if (list.empty()) return;
  for (auto& c : list) Store::forget(*c);
  list.clear();
  owner_->touch(kTouchedChildren);
}

// ---- faults ---------------------------------------------------------------------

// On the current host the node is looked for again only after the tree's
// shape changed (read under the host lock, as the current root is).
const Node* faultsNode(const Node& root) {
  if (!Store::isCurrentRoot(root)) return root.child("faults");
  static uint64_t shape = 0;
  static bool known = false;
  static const Node* faults = nullptr;
  if (!known || shape != Store::shapeVersion()) {
    faults = root.child("faults");
    shape = Store::shapeVersion();
    known = true;
  }
  return faults;
}

std::optional<uint32_t> faultIn(const Node& faults, std::string_view entry, std::string_view device) {
  // Asked on every entry point: walked without copies.
  for (const Node& f : faults.children) {
    if (f.name != "fault") continue;
    const std::string* e = f.attr("entry");
    if (!e || *e != entry) continue;
    const std::string* dev = f.attr("device");
    if (!dev || dev->empty() || iequals(*dev, device)) return static_cast<uint32_t>(f.getU("status", 14));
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
