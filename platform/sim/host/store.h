// Inside of the host state: the marks a change leaves on a node and the
// store's hooks that the nodes call.
#pragma once

#include "sim/state.h"

namespace sim {

constexpr uint8_t kTouchedAttrs = 1;      // name or attributes changed
constexpr uint8_t kTouchedChildren = 2;   // children added or removed
constexpr uint8_t kTouchedBelow = 4;      // a node below changed
constexpr uint8_t kChildrenUnloaded = 8;  // children still only in the store
constexpr uint8_t kTouched = kTouchedAttrs | kTouchedChildren | kTouchedBelow;

class Store {
 public:
  // Grows whenever a node joins or leaves a tree or its "name" attribute
  // changes (here or by catching up with another process): a lookup by name
  // kept beside a tree is stale once it moved.
  static uint64_t shapeVersion();
  static void shapeChanged();
  // True for the tree of the current host, the only one such lookups follow.
  static bool isCurrentRoot(const Node& n);
  // Reads the children of a stored node from the store.
  static void loadChildren(Node& n);
  // Reads only the children whose "name" attribute in lower case is key, of
  // a stored node whose children are not read yet; false when it cannot.
  static bool loadKeyed(Node& n, const std::string& key);
  // A stored node leaves the tree: its row goes at the next write.
  static void forget(Node& n);
};

}  // namespace sim
