// Dravent adapters in the host state: the builder and the typed accessors the
// device-management library stand-in answers from.
#include "sim/dravent.h"
#include "sim/wznic.h"

#include "sim/SimHost.h"
#include "store.h"
#include "wzhw.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <unordered_map>
#include <utility>

namespace sim {

namespace {

constexpr uint32_t kRegionFcoePort0 = 0x15;
constexpr uint32_t kRegionFcoePort1 = 0x17;
constexpr uint32_t kRegionPortConfig = 0x41;
constexpr uint32_t kRegionFlashMacPort0 = 0x46;
constexpr uint32_t kRegionFlashMacPort1 = 0x47;
constexpr uint32_t kRegionVpd = 0x81;
constexpr size_t kPortConfigBlock0 = 1280;
constexpr size_t kPortConfigStride = 1536;
constexpr size_t kPortConfigSize = kPortConfigBlock0 + 2 * kPortConfigStride;
constexpr size_t kNvramSize = 512;

uint32_t hashOf(const std::string& text) {
  uint32_t h = 0;
  for (char ch : text) h = h * 31 + static_cast<unsigned char>(ch);
  return h;
}

void putLE16(std::vector<uint8_t>& out, size_t at, uint16_t v) {
  out[at] = static_cast<uint8_t>(v);
  out[at + 1] = static_cast<uint8_t>(v >> 8);
}

void appendKeyword(std::vector<uint8_t>& out, const char* key, const std::string& value) {
  size_t n = std::min<size_t>(value.size(), 255);
  out.push_back(static_cast<uint8_t>(key[0]));
  out.push_back(static_cast<uint8_t>(key[1]));
  out.push_back(static_cast<uint8_t>(n));
  out.insert(out.end(), value.begin(), value.begin() + static_cast<std::ptrdiff_t>(n));
}

void putBE16(std::vector<uint8_t>& out, size_t at, uint16_t v) {
  out[at] = static_cast<uint8_t>(v >> 8);
  out[at + 1] = static_cast<uint8_t>(v);
}

void putBlankPadded(std::vector<uint8_t>& out, size_t at, const std::string& text, size_t width) {
  std::memset(out.data() + at, ' ', width);
  std::memcpy(out.data() + at, text.data(), std::min(width, text.size()));
}

}  // namespace

std::vector<uint8_t> transceiverPages(const TransceiverModuleSpec& m) {
  std::vector<uint8_t> pages(kModulePagesSize, 0);
  constexpr size_t a2 = 256;
  pages[0] = 0x03;  // SFP or SFP+
  pages[1] = 0x04;
  pages[2] = 0x07;  // LC connector
  pages[3] = m.compliance;
  putBlankPadded(pages, 20, m.vendor, 16);
  std::copy(m.oui.begin(), m.oui.end(), pages.begin() + 37);
  putBlankPadded(pages, 40, m.partNumber, 16);
  putBlankPadded(pages, 56, m.revision, 4);
  putBlankPadded(pages, 68, m.serial, 16);
  pages[92] = m.diagnostics;
  pages[93] = m.options;
  if (m.makersModule) std::memcpy(pages.data() + 96, "Tarvex", 6);
  // Thresholds: high alarm, low alarm, high warning, low warning per sensor.
  const uint16_t limits[5][4] = {{80 * 256, uint16_t(-5 * 256), 75 * 256, 0},
                                 {36000, 29000, 35000, 30000},
                                 {6000, 500, 5000, 1000},
                                 {10000, 1000, 8000, 2000},
                                 {10000, 100, 8000, 200}};
  for (size_t s = 0; s < 5; ++s)
    for (size_t i = 0; i < 4; ++i) putBE16(pages, a2 + 8 * s + 2 * i, limits[s][i]);
  // Unit slopes for an externally calibrated module.
  for (size_t at : {76u, 80u, 84u, 88u}) putBE16(pages, a2 + at, 256);
  putBE16(pages, a2 + 96, static_cast<uint16_t>(m.temperature));
  putBE16(pages, a2 + 98, m.voltage);
  putBE16(pages, a2 + 100, m.bias);
  putBE16(pages, a2 + 102, m.txPower);
  putBE16(pages, a2 + 104, m.rxPower);
  return pages;
}

void setTransceiverModule(Node& root, std::string_view serial, uint32_t portNumber,
                          const std::optional<std::vector<uint8_t>>& pages) {
  if (pages && pages->size() != kModulePagesSize) throw std::invalid_argument("module pages are 512 bytes");
  Node* dravent = root.child("dravent");
  Node* adapter = dravent ? dravent->find("adapter", "serial", serial) : nullptr;
  Node* port = adapter ? adapter->find("port", "portNumber", std::to_string(portNumber)) : nullptr;
  if (!port) throw std::invalid_argument("no Dravent port " + std::to_string(portNumber) + " of " + std::string(serial));
  if (pages)
    port->set("module", hexEncode(*pages));
  else
    port->unset("module");
}

std::string hexEncode(const std::vector<uint8_t>& bytes) {
  static const char* digits = "0123456789abcdef";
  std::string s;
  s.reserve(bytes.size() * 2);
  for (uint8_t b : bytes) {
    s += digits[b >> 4];
    s += digits[b & 15];
  }
  return s;
}

std::vector<uint8_t> hexDecode(std::string_view text) {
  auto nib = [](char ch) -> int {
    if (ch >= '0' && ch <= '9') return ch - '0';
    if (ch >= 'a' && ch <= 'f') return ch - 'a' + 10;
    if (ch >= 'A' && ch <= 'F') return ch - 'A' + 10;
    return -1;
  };
  std::vector<uint8_t> out;
  out.reserve(text.size() / 2);
  for (size_t i = 0; i + 1 < text.size(); i += 2) {
    int hi = nib(text[i]), lo = nib(text[i + 1]);
    if (hi < 0 || lo < 0) break;
    out.push_back(static_cast<uint8_t>(hi * 16 + lo));
  }
  return out;
}

DraventAdapterSpec makeDraventAdapter(const std::string& serial, uint32_t portCount) {
  if (portCount > 2) throw std::invalid_argument("a Dravent adapter has at most 2 ports");
  DraventAdapterSpec a;
  a.serial = serial;
  a.deviceId = wzhw::kDraventConvergedId;
  a.subsysVendorId = wzhw::kVendorId;
  a.subsysId = 0x0A10;
  uint32_t h = hashOf(serial);
  char model[64];
  std::snprintf(model, sizeof model, "DRV%u-E%02u", portCount, h % 100);
  a.model = model;
  a.pciBus = static_cast<uint16_t>(0x40 + (h % 0x40));
  a.pciSlot = 0;
  a.nodeWwn = {0x20, 0x00, 0x02, 0x5a, 0x1d, static_cast<uint8_t>(h >> 16), static_cast<uint8_t>(h >> 8),
               static_cast<uint8_t>(h)};
  for (uint32_t p = 0; p < portCount; ++p) {
    DraventPortSpec port;
    port.portNumber = p;
    // Every low bit of the hash is kept, so serials that differ only in their
    // last characters still give adapters MACs of their own; the two lowest
    // bits tell the port and its FCoE MAC apart.
    port.mac = {0x02, 0x5a, 0x1d, static_cast<uint8_t>(0x80 | ((h >> 14) & 0x7F)), static_cast<uint8_t>(h >> 6),
                static_cast<uint8_t>(((h & 0x3F) << 2) | (p * 2))};
    port.fcoeMac = port.mac;
    port.fcoeMac[5] = static_cast<uint8_t>(port.fcoeMac[5] + 1);
    port.wwn = {0x21, static_cast<uint8_t>(p), 0x02, 0x5a, 0x1d, static_cast<uint8_t>(h >> 16),
                static_cast<uint8_t>(h >> 8), static_cast<uint8_t>(h)};
    port.address = {0x01, static_cast<uint8_t>(h), static_cast<uint8_t>(p + 1)};
    a.ports.push_back(port);
  }
  return a;
}

std::vector<uint8_t> draventVpdImage(const DraventAdapterSpec& desc) {
  // PCI VPD: identifier string, read-only keywords with their checksum, end.
  std::vector<uint8_t> out;
  std::string id = desc.model.empty() ? "Dravent CNA" : desc.model;
  out.push_back(0x82);
  out.push_back(static_cast<uint8_t>(id.size()));
  out.push_back(static_cast<uint8_t>(id.size() >> 8));
  out.insert(out.end(), id.begin(), id.end());
  std::vector<uint8_t> ro;
  appendKeyword(ro, "PN", desc.model);
  appendKeyword(ro, "EC", "A1");
  appendKeyword(ro, "SN", desc.serial);
  appendKeyword(ro, "MN", "1D5A");
  // RV: checksum byte and one reserved byte.
  ro.push_back('R');
  ro.push_back('V');
  ro.push_back(2);
  size_t rvAt = out.size() + 3 + ro.size();
  ro.push_back(0);
  ro.push_back(0);
  out.push_back(0x90);
  out.push_back(static_cast<uint8_t>(ro.size()));
  out.push_back(static_cast<uint8_t>(ro.size() >> 8));
  out.insert(out.end(), ro.begin(), ro.end());
  uint8_t sum = 0;
  for (size_t i = 0; i < rvAt; ++i) sum = static_cast<uint8_t>(sum + out[i]);
  out[rvAt] = static_cast<uint8_t>(0x100 - sum);
  out.push_back(0x78);
  return out;
}

std::vector<uint8_t> draventFlashMacRegion(const DraventPortSpec& port) {
  std::vector<uint8_t> out(64, 0);
  const size_t b = 16;
  out[b + 0] = 1;
  out[b + 1] = 6;
  std::copy(port.mac.begin(), port.mac.end(), out.begin() + b + 2);
  bool hasClp = std::any_of(port.clpMac.begin(), port.clpMac.end(), [](uint8_t v) { return v != 0; });
  out[b + 8] = hasClp ? 1 : 0;
  out[b + 9] = hasClp ? 6 : 0;
  std::copy(port.clpMac.begin(), port.clpMac.end(), out.begin() + b + 10);
  out[b + 16] = 2;
  out[b + 17] = 2;
  putLE16(out, b + 18, port.vlan);
  out[b + 20] = 0xFF;
  out[b + 21] = 0;
  putLE16(out, b + 22, 0);
  return out;
}

std::vector<uint8_t> draventFcoeRegion(const DraventPortSpec& port) {
  std::vector<uint8_t> out(128, 0);
  std::copy(port.wwn.begin(), port.wwn.end(), out.begin() + 20);
  std::copy(port.fcoeMac.begin(), port.fcoeMac.end(), out.begin() + 64);
  return out;
}

namespace {

uint32_t getLE32(const std::vector<uint8_t>& b, size_t at) {
  return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 | uint32_t(b[at + 3]) << 24;
}
void putLE32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = uint8_t(v >> (8 * i));
}
// The word that makes `words` words from `at` sum to 0 (with itself in them).
void sealRange(std::vector<uint8_t>& b, size_t at, size_t checksumAt, uint32_t words) {
  putLE32(b, checksumAt, 0);
  uint32_t sum = 0;
  for (uint32_t i = 0; i < words; ++i) sum += getLE32(b, at + 4 * i);
  putLE32(b, checksumAt, 0u - sum);
}

}  // namespace

std::vector<uint8_t> draventPortConfigRegion(const DraventPortConfigSpec& cfg) {
  std::vector<uint8_t> out(kPortConfigSize, 0);
  constexpr uint32_t kHeaderWords = 320;  // the 1280-byte header
  putLE32(out, 0, 0x5555AAAA);
  putLE32(out, 8, uint32_t(kPortConfigSize) - kHeaderWords);
  putLE32(out, 12, kHeaderWords);
  putLE32(out, 16, kPortConfigBlock0);
  putLE32(out, 20, kPortConfigBlock0 + kPortConfigStride);
  for (uint32_t p = 0; p < 2; ++p) {
    const size_t block = kPortConfigBlock0 + kPortConfigStride * p;
    const size_t params = block + 32;
    putLE32(out, block + 12, kPortConfigStride / 2);  // covers the whole block
    const DraventPortConfigSpec::Port& port = cfg.ports[p];
    putLE32(out, params + 4, (port.dcbxEnabled ? 0x10u : 0u) | (port.flowControlMode & 3u) << 5);
    putLE32(out, params + 28, port.fcPriorityMask);
    putLE32(out, params + 36, port.bandwidthWord);
    putLE32(out, block + 752, port.dcbxParamsWord0);
    sealRange(out, block, block + 4, kPortConfigStride / 4);
  }
  sealRange(out, 0, 4, kHeaderWords);
  return out;
}

std::vector<uint8_t> draventNvram(const DraventAdapterSpec& desc, uint32_t area) {
  std::vector<uint8_t> out(kNvramSize, 0);
  if (area == 1) {
    putLE16(out, 2 * 127, desc.subsysVendorId);
    putLE16(out, 2 * 128, desc.subsysId);
  }
  return out;
}

void addDraventAdapter(Node& root, const DraventAdapterSpec& desc) {
  if (desc.ports.size() > 2) throw std::invalid_argument("a Dravent adapter has at most 2 ports");
  Node& dravent = root.ensure("dravent");
  uint32_t next = 0;
  for (const Node* a : dravent.all("adapter"))
    for (const Node* p : a->all("port")) next = std::max(next, static_cast<uint32_t>(p->getU("instance")) + 1);
  uint32_t first = desc.firstInstance.value_or(next);
  for (size_t i = 0; i < desc.ports.size(); ++i)
    if (findDraventDevice(root, first + static_cast<uint32_t>(i)))
      throw std::invalid_argument("Dravent instance already taken");

  Node& a = dravent.add("adapter");
  uint16_t deviceId = desc.deviceId ? desc.deviceId : wzhw::kDraventConvergedId;
  a.set("serial", desc.serial)
      .set("model", desc.model)
      .set("manufacturer", desc.manufacturer)
      .setU("deviceId", deviceId)
      .setU("subsysVendorId", desc.subsysVendorId)
      .setU("subsysId", desc.subsysId)
      .setU("chipRevision", desc.chipRevision)
      .setU("pciBus", desc.pciBus)
      .setU("pciSlot", desc.pciSlot)
      .set("nodeWwn", hexEncode({desc.nodeWwn.begin(), desc.nodeWwn.end()}))
      .set("version", desc.version)
      .set("firmwareVersion", desc.firmwareVersion)
      .set("optionRomVersion", desc.optionRomVersion)
      .set("efiVersion", desc.efiVersion)
      .set("fcodeVersion", desc.fcodeVersion)
      .setU("nodeState", desc.nodeState)
      .set("driverName", desc.driverName)
      .set("driverVersion", desc.driverVersion)
      .setU("resetting", desc.resetting)
      .setU("beacon", desc.beacon);
  for (size_t i = 0; i < desc.ports.size(); ++i) {
    const DraventPortSpec& p = desc.ports[i];
    Node& port = a.add("port");
    port
        .setU("instance", first + i)
        .setU("portNumber", p.portNumber)
        .set("portWwn", hexEncode({p.wwn.begin(), p.wwn.end()}))
        .set("portAddress", hexEncode({p.address.begin(), p.address.end()}))
        .set("mac", macToText(p.mac.data()))
        .set("clpMac", macToText(p.clpMac.data()))
        .set("fcoeMac", macToText(p.fcoeMac.data()))
        .setU("vlan", p.vlan)
        .setU("notReady", p.notReady ? 1 : 0)
        .setU("txFrames", 0)
        .setU("rxFrames", 0);
    if (p.transceiver && !p.modulePages.empty()) {
      if (p.modulePages.size() != kModulePagesSize) throw std::invalid_argument("module pages are 512 bytes");
      port.set("module", hexEncode(p.modulePages));
    } else if (p.transceiver) {
      TransceiverModuleSpec module;
      module.serial = desc.serial + std::to_string(p.portNumber);
      port.set("module", hexEncode(transceiverPages(module)));
    }
  }

  std::map<uint32_t, std::vector<uint8_t>> regions;
  regions[kRegionPortConfig] = draventPortConfigRegion(desc.portConfig);
  regions[kRegionVpd] = draventVpdImage(desc);
  for (const DraventPortSpec& p : desc.ports) {
    if (p.portNumber > 1) continue;
    regions[p.portNumber == 0 ? kRegionFlashMacPort0 : kRegionFlashMacPort1] = draventFlashMacRegion(p);
    regions[p.portNumber == 0 ? kRegionFcoePort0 : kRegionFcoePort1] = draventFcoeRegion(p);
  }
  for (const auto& [code, bytes] : desc.regions) regions[code] = bytes;
  for (const auto& [code, bytes] : regions) setDraventRegion(a, code, bytes);
  for (uint32_t area : {1u, 2u}) a.add("nvram").setU("area", area).set("data", asText(draventNvram(desc, area)));
}

namespace {

// The ports of the current host by instance, kept while the "dravent" node's
// stamp stays (it moves with every change below it); every entry point of
// the device-management stand-in looks its device up. Used under the host
// lock, as the current tree is.
struct PortsByInstance {
  const Node* dravent = nullptr;
  uint64_t stamp = 0;
  std::unordered_map<uint64_t, std::pair<const Node*, const Node*>> at;  // first adapter and port
};

template <class R, class N>
std::optional<R> findDeviceT(N& root, uint32_t instance) {
  auto* dravent = root.child("dravent");
  if (!dravent) return std::nullopt;
  if (!Store::isCurrentRoot(root)) {
    for (auto& a : dravent->children) {
      if (a.name != "adapter") continue;
      for (auto& p : a.children)
        if (p.name == "port" && p.has("instance") && p.getU("instance") == instance) return R{&a, &p};
    }
    return std::nullopt;
  }
  static auto* index = new PortsByInstance;
  if (index->dravent != dravent || index->stamp != dravent->stamp()) {
    index->at.clear();
    for (auto& a : dravent->children) {
      if (a.name != "adapter") continue;
      for (auto& p : a.children)
        if (p.name == "port" && p.has("instance")) index->at.emplace(p.getU("instance"), std::pair<const Node*, const Node*>{&a, &p});
    }
    index->dravent = dravent;
    index->stamp = dravent->stamp();
  }
  auto it = index->at.find(instance);
  if (it == index->at.end()) return std::nullopt;
  // The tree is this process's own: the kept pointers are to its nodes.
  return R{const_cast<N*>(it->second.first), const_cast<N*>(it->second.second)};
}

}  // namespace

std::optional<DraventDeviceT<Node>> findDraventDevice(Node& root, uint32_t instance) {
  return findDeviceT<DraventDeviceT<Node>>(root, instance);
}

std::optional<DraventDeviceT<const Node>> findDraventDevice(const Node& root, uint32_t instance) {
  return findDeviceT<DraventDeviceT<const Node>>(root, instance);
}

std::optional<std::vector<uint8_t>> draventRegion(const Node& adapter, uint32_t code) {
  for (const Node* r : adapter.all("region"))
    if (r->getU("code") == code) return asBytes(r->get("data"));
  return std::nullopt;
}

void setDraventRegion(Node& adapter, uint32_t code, const std::vector<uint8_t>& bytes) {
  for (Node* r : adapter.all("region"))
    if (r->getU("code") == code) {
      r->set("data", asText(bytes));
      return;
    }
  adapter.add("region").setU("code", code).set("data", asText(bytes));
}

std::optional<std::vector<uint8_t>> draventNvramArea(const Node& adapter, uint32_t area) {
  for (const Node* n : adapter.all("nvram"))
    if (n->getU("area") == area) return asBytes(n->get("data"));
  return std::nullopt;
}

SimHost& SimHost::addDraventAdapter(const DraventAdapterSpec& desc) {
  sim::addDraventAdapter(root_, desc);
  return *this;
}

SimHost& SimHost::setTransceiverModule(const std::string& serial, uint32_t portNumber,
                                       const std::optional<std::vector<uint8_t>>& pages) {
  sim::setTransceiverModule(root_, serial, portNumber, pages);
  return *this;
}

}  // namespace sim
