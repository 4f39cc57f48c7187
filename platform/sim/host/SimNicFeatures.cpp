// The NIC driver's parameters and the port features of the simulated host.
#include "sim/nicfeatures.h"

#include "sim/model.h"

#include <cstdio>
#include <cstdlib>

namespace sim {

namespace {
using Values = std::vector<std::pair<std::string, std::string>>;
// Uses each meaning's position as its value: {"1024", "2048"} gives 0=1024 and 1=2048, so
// reordering a list changes what stored values mean.
Values indexed(std::initializer_list<const char*> meanings) {
  Values v;
  int i = 0;
  for (const char* m : meanings) v.emplace_back(std::to_string(i++), m);
  return v;
}
const Values kOnOff = {{"0", "Disabled"}, {"1", "Enabled"}};
const Values kOffload = {{"0", "Disabled"}, {"1", "Tx Enabled"}, {"2", "Rx Enabled"}, {"3", "Rx & Tx Enabled"}};

bool isNumber(std::string_view s, int64_t& out) {
  if (s.empty()) return false;
  // strtoll needs a terminated string, which a view may lack. It stops at the first character that
  // does not belong to the number, so "1500x" fails; a number too large is clamped, and the
  // caller's range check turns it down.
  std::string t(s);
  char* end = nullptr;
  out = std::strtoll(t.c_str(), &end, 10);
  return end && *end == '\0';
}
}  // namespace

// An entry has a list of values, a minimum and maximum, or neither for free text. The table is
// built on the first call and kept, so pointers into it stay valid. It reads kOnOff and kOffload
// then, so a static initialiser elsewhere must not call it before those are set up. Trailing
// blanks in some names are part of the lookup key.
const std::vector<NicParamInfo>& nicParamCatalogue() {
  static const std::vector<NicParamInfo> kParams = {
      {"Max Ethernet Frame Size", "Maximum frame size", "1514", {}, 142, 9614},
      {"MTU", "MTU", "1500", {}, 68, 9600},
      {"VlanID", "VLAN ID", "0", {}, 0, 4095},
      {"PriorityVLANTag", "Priority and VLAN tagging", "0",
       {{"0", "Disabled"}, {"1", "Priority Enabled"}, {"2", "VLAN Enabled"}, {"3", "Priority & VLAN Enabled"}}},
      {"Optimization", "Optimization", "0", {{"0", "Throughput"}, {"1", "Latency"}}},
      {"Number of Transmit Buffers", "Number of transmit buffers", "1", indexed({"1024", "2048", "4096"})},
      {"Number of Receive Buffers ", "Number of receive buffers", "1",
       indexed({"1024", "2048", "4096", "8192", "16384", "32768"})},
      {"Max Jumbo Buffers", "Maximum jumbo buffers", "1", indexed({"1024", "2048", "4096", "8192"})},
      {"Health Monitoring", "Health monitoring", "1", kOnOff},
      {"Chimney Mode", "Chimney mode", "0", {{"0", "Compatible"}, {"1", "Full"}}},
      {"CompletionQueueSize", "Receive completion queue size", "1",
       indexed({"1024", "2048", "4096", "8192", "16384", "32768"})},
      {"Interrupt Moderation", "Interrupt moderation", "1", kOnOff},
      {"Receive Side Scaling Rings", "RSS rings", "4", {}, 1, 8},
      {"Receive Side Scaling Rings V2", "RSS rings", "4", {}, 1, 8},
      {"ReceiveSideScaling", "Receive side scaling", "1", kOnOff},
      {"FlowControl", "Flow control", "3", kOffload},
      {"TCPConnectionOffloadIPv4 ", "TCP connection offload (IPv4)", "1", kOnOff},
      {"IPv4ChecksumOffload", "IPv4 checksum offload", "3", kOffload},
      {"TCPChecksumOffloadIPv4", "TCP checksum offload (IPv4)", "3", kOffload},
      {"TCPChecksumOffloadIPv6", "TCP checksum offload (IPv6)", "3", kOffload},
      {"UDPChecksumOffloadIPv4", "UDP checksum offload (IPv4)", "3", kOffload},
      {"UDPChecksumOffloadIPv6", "UDP checksum offload (IPv6)", "3", kOffload},
      {"Large Receive Offload", "Large receive offload", "1", kOnOff},
      {"Large Send Offload V1 IPv4", "Large send offload V1 (IPv4)", "1", kOnOff},
      {"Large Send Offload V2 IPv4", "Large send offload V2 (IPv4)", "1", kOnOff},
      {"Large Send Offload V2 IPv6", "Large send offload V2 (IPv6)", "1", kOnOff},
      {"LocallyAdministeredAddress", "Locally administered address", "", {}},
      {"FWDUMP", "Firmware mini-dump", "0", kOnOff},
  };
  return kParams;
}

// Ignores case but nothing else: "mtu" finds MTU, while a name given without its trailing blank
// finds nothing.
const NicParamInfo* findNicParam(std::string_view name) {
  for (const auto& p : nicParamCatalogue())
    if (iequals(p.name, name)) return &p;
  return nullptr;
}

// An unknown name gets the value alone, as in "7 [7]". MTU with 1500 gives "1500 [1500] MTU
// (68..9600)", and an entry with a value list shows that list instead of the range.
std::string nicParamText(std::string_view name, std::string_view value) {
  std::string text = std::string(value) + " [" + std::string(value) + "]";
  const NicParamInfo* info = findNicParam(name);
  if (!info) return text;
  text += " " + info->description;
  if (!info->values.empty()) {
    text += " (";
    for (size_t i = 0; i < info->values.size(); ++i)
      text += (i ? "," : "") + info->values[i].first + "=" + info->values[i].second;
    text += ")";
  } else if (info->minimum || info->maximum) {
    text += " (" + std::to_string(info->minimum) + ".." + std::to_string(info->maximum) + ")";
  }
  return text;
}

// A name outside the catalogue takes any value, as does an entry with neither list nor range.
// Listed values are compared as text, so "01" is not "1". A range includes both ends: MTU takes 68
// and 9600 but not 67.
bool nicParamAccepts(std::string_view name, std::string_view value) {
  const NicParamInfo* info = findNicParam(name);
  if (!info) return true;
  if (!info->values.empty()) {
    for (const auto& v : info->values)
      if (v.first == value) return true;
    return false;
  }
  if (info->minimum || info->maximum) {
    int64_t n = 0;
    return isNumber(value, n) && n >= info->minimum && n <= info->maximum;
  }
  return true;
}

// Appends instead of overwriting, so repeated writes of one name stay apart by seq. The counter is
// kept on the port, so the order goes on across calls.
void recordNicParamWrite(Node& port, std::string_view name, std::string_view value, std::string_view reset) {
  uint64_t seq = port.getU("paramWriteSeq") + 1;
  port.setU("paramWriteSeq", seq);
  port.add("paramWrite").setU("seq", seq).set("name", name).set("value", value).set("reset", reset);
}

std::vector<NicParamWrite> nicParamWrites(const Node& port) {
  std::vector<NicParamWrite> out;
  for (const Node* w : port.all("paramWrite"))
    out.push_back({w->getU("seq"), w->get("name"), w->get("value"), w->get("reset")});
  return out;
}

// Three 64-byte sets at 4, 68 and 132, each with four 8-byte words and then eight 4-byte apps,
// lowest byte first. They end at 196; the rest of the 1960 bytes, the first four included, stays
// zero.
std::vector<uint8_t> dcbxTlvBytes(const DcbxRawSet& local, const DcbxRawSet& operational, const DcbxRawSet& remote) {
  std::vector<uint8_t> out(1960, 0);
  auto put = [&](size_t at, const DcbxRawSet& s) {
    for (int w = 0; w < 4; ++w)
      for (int b = 0; b < 8; ++b) out[at + 8 * w + b] = static_cast<uint8_t>(s.words[w] >> (8 * b));
    for (int a = 0; a < 8; ++a)
      for (int b = 0; b < 4; ++b) out[at + 32 + 4 * a + b] = static_cast<uint8_t>(s.apps[a] >> (8 * b));
  };
  put(4, local);
  put(68, operational);
  put(132, remote);
  return out;
}

// Two lowercase digits per byte, high half first: 0x0A, 0xFF gives "0aff". nicBytesFromHex
// reverses it.
std::string nicBytesToHex(const std::vector<uint8_t>& bytes) {
  static const char* kDigits = "0123456789abcdef";
  std::string s;
  s.reserve(bytes.size() * 2);
  for (uint8_t b : bytes) {
    s += kDigits[b >> 4];
    s += kDigits[b & 0xF];
  }
  return s;
}

// Takes both letter cases. An odd length or a foreign character gives nullopt, not a partial
// result; empty text gives an empty vector, which is not a failure.
std::optional<std::vector<uint8_t>> nicBytesFromHex(std::string_view text) {
  if (text.size() % 2) return std::nullopt;
  auto nibble = [](char c) -> int {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  };
  std::vector<uint8_t> out;
  out.reserve(text.size() / 2);
  for (size_t i = 0; i < text.size(); i += 2) {
    int hi = nibble(text[i]), lo = nibble(text[i + 1]);
    if (hi < 0 || lo < 0) return std::nullopt;
    out.push_back(static_cast<uint8_t>(hi << 4 | lo));
  }
  return out;
}

// ---- builder calls ------------------------------------------------------------------------

namespace {
// Hands fn the port and its adapter. An unknown device is skipped without an error, so a builder
// call with a misspelt name changes nothing; host is returned either way for chaining.
SimHost& onPortOf(SimHost& host, std::string_view device, const std::function<void(Node& adapter, Node& port)>& fn) {
  auto ref = findPort(host.root(), device);
  if (ref) fn(*ref->adapter, *ref->port);
  return host;
}
}  // namespace

SimHost& useDriverParams(SimHost& host, std::string_view device) {
  return onPortOf(host, device, [](Node&, Node& p) {
    // Fills gaps only: a parameter the port already has keeps its value.
    for (const auto& info : nicParamCatalogue())
      if (!portParam(p, info.name)) {
        setPortParam(p, info.name, info.defaultValue, false);
        // find is used without a null check because setPortParam has just stored the parameter, so
        // the two steps must stay in this order.
        p.find("param", "name", info.name, true)->set("active", info.defaultValue);
      }
  });
}

// Sets the stored and the active value together, as if the driver had already taken the setting
// up. It does not itself ask nicParamAccepts.
SimHost& setNicParam(SimHost& host, std::string_view device, std::string_view name, std::string_view value) {
  return onPortOf(host, device, [&](Node&, Node& p) {
    setPortParam(p, name, value, false);
    p.find("param", "name", name, true)->set("active", value);
  });
}

SimHost& setDcbxTlv(SimHost& host, std::string_view device, const std::vector<uint8_t>& answer) {
  return onPortOf(host, device, [&](Node&, Node& p) { p.set("dcbxTlv", nicBytesToHex(answer)); });
}

SimHost& setStatistics(SimHost& host, std::string_view device, const std::map<uint32_t, uint64_t>& slots) {
  return onPortOf(host, device, [&](Node&, Node& p) {
    // Slot 3 becomes "stat3", a key currentPortValue can read. Slots not in the map keep their
    // value.
    for (auto& [slot, value] : slots) p.setU("stat" + std::to_string(slot), value);
  });
}

SimHost& setLink(SimHost& host, std::string_view device, bool up, uint32_t speedMbps, bool fullDuplex) {
  return onPortOf(host, device, [&](Node&, Node& p) {
    p.setU("linkUp", up ? 1 : 0).setU("linkSpeedMbps", speedMbps).setU("fullDuplex", fullDuplex ? 1 : 0);
  });
}

SimHost& setVmq(SimHost& host, std::string_view device, const std::vector<uint8_t>& info,
                const std::vector<uint8_t>& status) {
  return onPortOf(host, device, [&](Node&, Node& p) {
    p.set("vmqInfo", nicBytesToHex(info)).set("vmqStatus", nicBytesToHex(status));
  });
}

SimHost& setSriov(SimHost& host, std::string_view device, bool enabled, uint32_t numVfs, uint32_t maxVfs) {
  return onPortOf(host, device, [&](Node&, Node& p) {
    Node& s = p.ensure("sriov");
    s.setU("enabled", enabled ? 1 : 0).setU("numVfs", numVfs).setU("maxVfs", maxVfs);
    // Dropped first so that a repeat call does not pile up children: going from four VFs to two
    // leaves indexes 0 and 1. Their number follows numVfs alone, whatever enabled and maxVfs say.
    s.removeIf([](const Node& n) { return n.name == "vf"; });
    for (uint32_t i = 0; i < numVfs; ++i) s.add("vf").setU("index", i);
  });
}

// Stored on the adapter and not the port, so its ports share one value.
SimHost& setBoardTemperature(SimHost& host, std::string_view device, uint32_t celsius) {
  return onPortOf(host, device, [&](Node& a, Node&) { a.setU("temperature", celsius); });
}

// ---- reads of the current host ---------------------------------------------------------------

namespace {
// fn sees the tree only inside read, so results leave as values and not as node pointers. nullopt
// covers an unknown device as well as a value fn did not find. T cannot be deduced from a lambda,
// hence the explicit type in the calls.
template <class T>
std::optional<T> onCurrentPort(std::string_view device, const std::function<std::optional<T>(const Node&)>& fn) {
  std::optional<T> out;
  read([&](const Node& root) {
    auto ref = findPort(root, device);
    if (ref) out = fn(*ref->port);
  });
  return out;
}
}  // namespace

std::optional<std::string> currentNicParam(std::string_view device, std::string_view name) {
  return onCurrentPort<std::string>(device, [&](const Node& p) { return portParam(p, name); });
}

// Reads the value in effect, which setNicParam and useDriverParams set beside the stored one;
// nullopt when the parameter has none.
std::optional<std::string> currentNicParamActive(std::string_view device, std::string_view name) {
  return onCurrentPort<std::string>(device, [&](const Node& p) -> std::optional<std::string> {
    const Node* n = p.find("param", "name", name, true);
    if (!n || !n->has("active")) return std::nullopt;
    return n->get("active");
  });
}

// An unknown device and a port without writes both give an empty list.
std::vector<NicParamWrite> currentNicParamWrites(std::string_view device) {
  auto w = onCurrentPort<std::vector<NicParamWrite>>(device, [](const Node& p) { return nicParamWrites(p); });
  return w ? *w : std::vector<NicParamWrite>{};
}

std::optional<uint64_t> currentPortValue(std::string_view device, std::string_view key) {
  return onCurrentPort<uint64_t>(device, [&](const Node& p) -> std::optional<uint64_t> {
    // Tells a missing key from a stored 0.
    if (!p.has(key)) return std::nullopt;
    return p.getU(key);
  });
}

std::optional<uint64_t> currentSriovValue(std::string_view device, std::string_view key, int vf) {
  return onCurrentPort<uint64_t>(device, [&](const Node& p) -> std::optional<uint64_t> {
    const Node* s = p.child("sriov");
    if (!s) return std::nullopt;
    // A negative vf reads the sriov node itself, for keys such as numVfs. Otherwise the child is
    // picked by index, so after setSriov with two VFs, vf 2 gives nullopt.
    if (vf >= 0) s = s->find("vf", "index", std::to_string(vf));
    if (!s || !s->has(key)) return std::nullopt;
    return s->getU(key);
  });
}

}  // namespace sim
