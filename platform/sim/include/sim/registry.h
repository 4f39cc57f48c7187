// The registry of the simulated host, on a state tree (plat/host.h answers
// the same on the current host). Key paths start at the hive name.
#pragma once

#include "plat/host.h"
#include "sim/state.h"

namespace sim::reg {

Node* findKey(Node& root, const std::string& key);
const Node* findKey(const Node& root, const std::string& key);
Node& createKey(Node& root, const std::string& key);
bool deleteKey(Node& root, const std::string& key);
std::optional<plat::RegValue> getValue(const Node& root, const std::string& key, const std::string& name);
void setValue(Node& root, const std::string& key, const std::string& name, const plat::RegValue& value);
bool deleteValue(Node& root, const std::string& key, const std::string& name);

}  // namespace sim::reg
