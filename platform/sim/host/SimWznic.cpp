// Builder calls and accessors of the wznic.exe NIC instances.
#include "sim/wznic.h"

namespace sim {

// Keeps the simulated NICs in the host state under "wznic" and the faults of their commands under
// "wznicFaults". The builder calls change the tree through SimHost::edit and return the host for
// chaining, while the finders and parameter accessors work on a root the caller already holds. NIC
// and parameter names match in any letter case. Faults are stored by command name and NIC, and
// wznicFaultFor picks the one that applies.
WznicParams wznicDefaultParams() {
  return {
      {"CheckSumOffloadSupport", "ENABLE"},
      {"HeaderdataSplit", "0"},
      {"IPv4ChecksumOffload", "3"},
      {"JumboPacket", "1514"},
      {"LargeSendOffloadSupport", "ENABLE"},
      {"LocallyAdministeredAddress", "Not Present"},
      {"ReceiveSideScaling", "1"},
      {"TCPChecksumOffloadIPv4", "3"},
      {"TCPChecksumOffloadIPv6", "3"},
      {"TCPSegmentOffloadV1IPv4", "1"},
      {"TCPSegmentOffloadV2IPv4", "1"},
      {"TCPSegmentOffloadV2IPv6", "1"},
      {"UDPChecksumOffloadIPv4", "3"},
      {"UDPChecksumOffloadIPv6", "3"},
      {"VlanID", "0"},
      {"WOLOPTION", "0"},
  };
}

const char* wznicCommandName(WznicCommand command) {
  switch (command) {
    case WznicCommand::List: return "list";
    case WznicCommand::Show: return "show";
    case WznicCommand::Write: return "write";
    case WznicCommand::Loopback: return "loopback";
    case WznicCommand::Blink: return "blink";
  }
  return "";
}

SimHost& addWznicNic(SimHost& host, const WznicNicSpec& desc) {
  return host.edit([&](Node& root) {
    Node& wz = root.ensure("wznic");
    // Removed first, so that adding a NIC under a name already present, in any letter case,
    // replaces the old one together with its parameters instead of leaving two nodes for one name.
    wz.removeIf([&](const Node& n) { return n.name == "nic" && iequals(n.get("name"), desc.name); });
    Node& nic = wz.add("nic");
    nic.set("name", desc.name)
        .set("mac", macToText(desc.mac.data()))
        .setU("disabled", desc.disabled ? 1 : 0)
        .set("loopback", desc.loopbackPasses ? "pass" : "fail")
        .setU("beacon", 0);
    for (const auto& [k, v] : desc.params) nic.add("param").set("name", k).set("value", v);
  });
}

namespace {

SimHost& addFault(SimHost& host, WznicCommand command, const char* mode, const std::string& text,
                  const std::string& nic) {
  return host.edit([&](Node& root) {
    Node& faults = root.ensure("wznicFaults");
    const char* name = wznicCommandName(command);
    // A command and NIC pair has one fault at a time: failWznic and setWznicOutput both end here,
    // so the later call replaces the earlier. An empty nic is an entry of its own that stands for
    // any NIC.
    faults.removeIf([&](const Node& n) {
      return n.name == "fault" && n.get("command") == name && iequals(n.get("nic"), nic);
    });
    faults.add("fault").set("command", name).set("mode", mode).set("nic", nic).set("text", text);
  });
}

}  // namespace

SimHost& failWznic(SimHost& host, WznicCommand command, WznicFault fault, const std::string& nic) {
  const char* mode = fault == WznicFault::ErrorLine  ? "error"
                     : fault == WznicFault::NoOutput ? "silent"
                     : fault == WznicFault::Hang     ? "hang"
                                                     : "vanish";
  return addFault(host, command, mode, {}, nic);
}

SimHost& setWznicOutput(SimHost& host, WznicCommand command, const std::string& text, const std::string& nic) {
  return addFault(host, command, "text", text, nic);
}

Node* findWznicNic(Node& root, std::string_view name) {
  Node* wz = root.child("wznic");
  return wz ? wz->find("nic", "name", name, true) : nullptr;
}

const Node* findWznicNic(const Node& root, std::string_view name) {
  const Node* wz = root.child("wznic");
  return wz ? wz->find("nic", "name", name, true) : nullptr;
}

std::optional<std::string> wznicParam(const Node& root, std::string_view nic, std::string_view param) {
  const Node* n = findWznicNic(root, nic);
  if (!n) return std::nullopt;
  const Node* p = n->find("param", "name", param, true);
  if (!p) return std::nullopt;
  return p->get("value");
}

// Changes a parameter the NIC already has and never adds one: false means that the NIC or the
// parameter is unknown and nothing changed.
bool setWznicParam(Node& root, std::string_view nic, std::string_view param, std::string_view value) {
  Node* n = findWznicNic(root, nic);
  if (!n) return false;
  Node* p = n->find("param", "name", param, true);
  if (!p) return false;
  p->set("value", value);
  return true;
}

// A fault stored for the named NIC wins over one with an empty nic, whatever their order. With
// "error" stored for "" and "hang" for "A", asking for "a" gives "hang", asking for "B" or for no
// name gives "error".
std::optional<WznicFaultEntry> wznicFaultFor(const Node& root, std::string_view command, std::string_view nic) {
  const Node* faults = root.child("wznicFaults");
  if (!faults) return std::nullopt;
  const Node* any = nullptr;
  for (const Node* f : faults->all("fault")) {
    if (f->get("command") != command) continue;
    if (!nic.empty() && iequals(f->get("nic"), nic)) return WznicFaultEntry{f->get("mode"), f->get("text")};
    if (f->get("nic").empty() && !any) any = f;
  }
  if (any) return WznicFaultEntry{any->get("mode"), any->get("text")};
  return std::nullopt;
}

}  // namespace sim
