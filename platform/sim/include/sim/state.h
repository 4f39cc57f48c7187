// The simulated host's state: one tree of named nodes with text attributes,
// persisted as XML in the host folder and shared by every process that names
// the same folder (NETMIVO_SIM_HOST). Every access runs under a file lock and
// re-reads the file when another process changed it (generation counter).
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace sim {

// Case-insensitive (ASCII) comparison, as Windows compares names.
bool iequals(std::string_view a, std::string_view b);

struct Node {
  std::string name;
  std::vector<std::pair<std::string, std::string>> attrs;
  std::vector<Node> children;

  Node() = default;
  explicit Node(std::string n) : name(std::move(n)) {}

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
};

// ---- the current host of this process -------------------------------------
// The host folder. When NETMIVO_SIM_HOST is unset the embedded default host is
// built into a fresh temporary folder at first use and the variable is set, so
// child processes find the same host.
std::string hostFolder();
// Makes folder (already holding a host) the current host of this process and
// sets NETMIVO_SIM_HOST.
void useHost(const std::string& folder);

// Runs fn on the state under the host lock, re-reading it first when another
// process changed it. Calls may nest within one thread.
void read(const std::function<void(const Node& root)>& fn);
// As read, but fn may change the state; it is written back (and the
// generation counter raised) when the outermost call ends.
void update(const std::function<void(Node& root)>& fn);

template <class T>
T readValue(const std::function<T(const Node& root)>& fn) {
  std::optional<T> out;
  read([&](const Node& r) { out.emplace(fn(r)); });
  return std::move(*out);
}

// The generation counter of the current host: grows with every change.
uint64_t generation();

// Persistence of a host folder, used by the builder.
namespace store {
constexpr const char* kStateFile = "host.xml";
constexpr const char* kLockFile = "host.lock";
constexpr const char* kGenerationFile = "host.gen";
// Writes root as the state of folder (under its lock), raising its generation.
void save(const std::string& folder, const Node& root);
std::optional<Node> load(const std::string& folder);
}  // namespace store

// ---- faults on demand -------------------------------------------------------
// A fault makes an entry point of a stand-in answer status (for one device
// name, or for every device when device is empty).
std::optional<uint32_t> faultFor(const Node& root, std::string_view entry, std::string_view device = {});
void setFault(Node& root, std::string_view entry, uint32_t status, std::string_view device = {});
void clearFaults(Node& root);
// The same on the current host.
std::optional<uint32_t> currentFault(std::string_view entry, std::string_view device = {});

// ---- small helpers of the typed accessors --------------------------------------
using Mac = std::array<uint8_t, 6>;
std::string macToText(const uint8_t* mac);              // "02:5a:1d:aa:bb:cc"
std::optional<std::array<uint8_t, 6>> macFromText(std::string_view text);

}  // namespace sim
