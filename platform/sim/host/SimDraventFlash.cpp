// Flash regions of Dravent adapters set by the tests' builders.
#include "sim/draventFlash.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace sim {

namespace {

Node& draventAdapterOrThrow(Node& root, std::string_view serial) {
  if (Node* d = root.child("dravent"))
    if (Node* a = d->find("adapter", "serial", serial)) return *a;
  throw std::invalid_argument("no Dravent adapter " + std::string(serial));
}

}  // namespace

void keepDraventPortInFlashOnly(DraventAdapterSpec& desc, uint32_t portNumber) {
  auto it = std::find_if(desc.ports.begin(), desc.ports.end(),
                         [&](const DraventPortSpec& p) { return p.portNumber == portNumber; });
  if (it == desc.ports.end() || portNumber > 1) throw std::invalid_argument("no such Dravent port");
  desc.regions[portNumber == 0 ? 0x46u : 0x47u] = draventFlashMacRegion(*it);
  desc.regions[portNumber == 0 ? 0x15u : 0x17u] = draventFcoeRegion(*it);
  desc.ports.erase(it);
}

SimHost& putDraventFlashRegion(SimHost& host, std::string_view serial, uint32_t code,
                               const std::vector<uint8_t>& data) {
  return host.edit([&](Node& root) { setDraventRegion(draventAdapterOrThrow(root, serial), code, data); });
}

SimHost& dropDraventFlashRegion(SimHost& host, std::string_view serial, uint32_t code) {
  return host.edit([&](Node& root) {
    draventAdapterOrThrow(root, serial).removeIf(
        [&](const Node& n) { return n.name == "region" && n.getU("code") == code; });
  });
}

std::optional<std::vector<uint8_t>> currentDraventFlashRegion(std::string_view serial, uint32_t code) {
  std::optional<std::vector<uint8_t>> out;
  read([&](const Node& root) {
    const Node* d = root.child("dravent");
    const Node* a = d ? d->find("adapter", "serial", serial) : nullptr;
    if (a) out = draventRegion(*a, code);
  });
  return out;
}

std::vector<DraventOptionRomWrite> currentDraventOptionRomWrites(std::string_view serial) {
  std::vector<DraventOptionRomWrite> out;
  read([&](const Node& root) {
    const Node* d = root.child("dravent");
    const Node* a = d ? d->find("adapter", "serial", serial) : nullptr;
    if (!a) return;
    for (const Node* w : a->all("optionRomWrite"))
      out.push_back({w->get("entry"), static_cast<uint32_t>(w->getU("region")),
                     static_cast<uint32_t>(w->getU("status")), asBytes(w->get("data"))});
  });
  return out;
}

void setDraventBusyCalls(std::string_view serial, uint32_t calls) {
  update([&](Node& root) {
    Node* d = root.child("dravent");
    Node* a = d ? d->find("adapter", "serial", serial) : nullptr;
    if (a) a->setU("resetting", calls);
  });
}

}  // namespace sim
