// Typed accessors of the maker's adapters in the host state.
#include "sim/model.h"

#include <cstdio>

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
template <class R, class N>
std::optional<R> findPortT(N& root, std::string_view deviceName) {
  auto* adapters = root.child("adapters");
  if (!adapters) return std::nullopt;
  for (auto& a : adapters->children) {
    if (a.name != "adapter") continue;
    if (auto* p = a.find("port", "name", deviceName, true)) return R{&a, p};
  }
  return std::nullopt;
}
}  // namespace

std::optional<PortRef> findPort(Node& root, std::string_view deviceName) {
  return findPortT<PortRef>(root, deviceName);
}

std::optional<ConstPortRef> findPort(const Node& root, std::string_view deviceName) {
  return findPortT<ConstPortRef>(root, deviceName);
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
