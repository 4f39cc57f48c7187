// Typed accessors of the maker's adapters in the host state.
#include "sim/model.h"

#include "store.h"

#include <cstdio>
#include <cstring>
#include <unordered_map>

namespace sim {

std::map<std::string, std::string> defaultNicParams() {
  return {
      {"Max Ethernet Frame Size", "1514"},
      {"MTU", "1500"},
      {"VlanID", "0"},
      {"PriorityVLANTag", "0"},
      {"Optimization", "0"},
      {"Number of Transmit Buffers", "1"},
      {"Number of Receive Buffers ", "1"},
      {"Max Jumbo Buffers", "1"},
      {"Health Monitoring", "1"},
      {"Chimney Mode", "0"},
      {"CompletionQueueSize", "1"},
      {"FWDUMP", "0"},
  };
}

AdapterSpec makeAdapter(uint16_t deviceId, const std::string& serial, uint32_t portCount) {
  AdapterSpec a;
  a.deviceId = deviceId;
  a.subsysVendorId = 0x1D5A;
  a.subsysDeviceId = static_cast<uint16_t>(deviceId + 0x100);
  a.serial = serial;
  char model[64];
  std::snprintf(model, sizeof model, "Tarvex %u-port 10GbE CNA %4.4X", portCount, deviceId);
  a.model = model;
  uint32_t h = 0;
  for (char ch : serial) h = h * 31 + static_cast<unsigned char>(ch);
  for (uint32_t p = 0; p < portCount; ++p) {
    PortSpec port;
    char name[64];
    std::snprintf(name, sizeof name, "{%8.8X-%4.4X-%4.4X-0000-%12.12X}", h, deviceId, p, p + 1);
    port.name = name;
    port.portNumber = p;
    port.pciFunction = p;
    port.permanentMac = {0x02, 0x5a, 0x1d, static_cast<uint8_t>(h >> 8), static_cast<uint8_t>(h),
                         static_cast<uint8_t>(p * 2)};
    port.currentMac = port.permanentMac;
    port.params = defaultNicParams();
    a.ports.push_back(std::move(port));
  }
  return a;
}

namespace {

std::optional<PortRef> walkForPort(Node& root, std::string_view deviceName) {
  auto* adapters = root.child("adapters");
  if (!adapters) return std::nullopt;
  for (auto& a : adapters->children) {
    if (a.name != "adapter") continue;
    if (auto* p = a.find("port", "name", deviceName, true)) return PortRef{&a, p};
  }
  return std::nullopt;
}

// Eight bytes a step (the last step overlaps the one before), each byte with
// bit 0x20 set: names that differ only in the case of ASCII letters hash
// alike; the few other bytes it folds together are told apart by NoCaseEq.
struct NoCaseHash {
  using is_transparent = void;
  size_t operator()(std::string_view s) const noexcept {
    constexpr uint64_t kFold = 0x2020202020202020ull, kMul = 0x9E3779B97F4A7C15ull;
    uint64_t h = (s.size() + 1) * kMul;
    auto mix = [&](uint64_t w) {
      h = (h ^ (w | kFold)) * kMul;
      h ^= h >> 29;
    };
    if (s.size() < 8) {
      uint64_t w = 0;
      for (size_t i = 0; i < s.size(); ++i) w |= uint64_t(uint8_t(s[i])) << (8 * i);
      mix(w);
    } else {
      uint64_t w;
      for (size_t i = 0; i + 8 < s.size(); i += 8) {
        std::memcpy(&w, s.data() + i, 8);
        mix(w);
      }
      std::memcpy(&w, s.data() + s.size() - 8, 8);
      mix(w);
    }
    return size_t(h ^ (h >> 32));
  }
};
struct NoCaseEq {
  using is_transparent = void;
  bool operator()(std::string_view a, std::string_view b) const noexcept { return iequals(a, b); }
};

// The ports of the current host by device name, built again after the tree's
// shape changed. Used under the host lock only (the current root is reached
// through a state access alone).
struct PortIndex {
  bool built = false;
  uint64_t shape = 0;
  std::unordered_map<std::string, PortRef, NoCaseHash, NoCaseEq> byName;

  // The last name found: a port's exports ask for the same port in a row.
  const std::string* lastName = nullptr;
  PortRef last;

  std::optional<PortRef> find(Node& root, std::string_view deviceName) {
    if (!built || shape != Store::shapeVersion()) rebuild(root);
    if (lastName && iequals(*lastName, deviceName)) return last;
    auto it = byName.find(deviceName);
    if (it == byName.end()) return std::nullopt;
    lastName = &it->first;
    last = it->second;
    return last;
  }

  void rebuild(Node& root) {
    byName.clear();
    lastName = nullptr;
    if (Node* adapters = root.child("adapters"))
      for (auto& a : adapters->children) {
        if (a.name != "adapter") continue;
        for (auto& p : a.children)
          if (p.name == "port")
            if (const std::string* name = p.attr("name")) byName.try_emplace(*name, PortRef{&a, &p});
      }
    // Read after the walk: children it loaded from the store are in the index.
    shape = Store::shapeVersion();
    built = true;
  }
};

std::optional<PortRef> findPortIn(Node& root, std::string_view deviceName) {
  if (!Store::isCurrentRoot(root)) return walkForPort(root, deviceName);
  static auto* index = new PortIndex;  // lives as long as the current root
  return index->find(root, deviceName);
}

}  // namespace

std::optional<PortRef> findPort(Node& root, std::string_view deviceName) { return findPortIn(root, deviceName); }

std::optional<ConstPortRef> findPort(const Node& root, std::string_view deviceName) {
  // The same nodes, handed out read-only.
  auto ref = findPortIn(const_cast<Node&>(root), deviceName);
  if (!ref) return std::nullopt;
  return ConstPortRef{ref->adapter, ref->port};
}

std::vector<std::string> portNames(const Node& root) {
  std::vector<std::string> out;
  if (const Node* adapters = root.child("adapters"))
    for (const Node* a : adapters->all("adapter"))
      for (const Node* p : a->all("port")) out.push_back(p->get("name"));
  return out;
}

std::optional<std::string> portParam(const Node& port, std::string_view name) {
  if (const Node* p = port.find("param", "name", name, true)) return p->get("value");
  return std::nullopt;
}

void setPortParam(Node& port, std::string_view name, std::string_view value, bool reset) {
  Node* p = port.find("param", "name", name, true);
  if (!p) p = &port.add("param").set("name", name);
  p->set("value", value);
  if (reset) {
    // A reset makes the driver take every configured value.
    for (Node* q : port.all("param")) q->set("active", q->get("value"));
  }
}

}  // namespace sim
