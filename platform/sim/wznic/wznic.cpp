// wznic.exe: lists the host's NIC instances, shows and writes their driver's
// advanced parameters, runs the loopback test and the beacon.
//   wznic.exe -list
//   wznic.exe <nic> -wparam --show
//   wznic.exe <nic> -wparam --write <name> <value>
//   wznic.exe <nic> -diag --loopback | --blinkOn | --blinkOff
#include "sim/state.h"
#include "sim/wznic.h"

#include <csignal>
#include <cstdint>
#include <unistd.h>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

namespace {

// Runs one command per process and prints its result to stdout, errors included. main probes the
// host's store, run picks the command from the arguments, and the command collects its text and
// any fault inside a single read or update. Output happens after that access has ended: first a
// fault is applied, then a store failure is reported, and otherwise the text is printed. Exit
// codes are 0 for success, 1 for a simulated or store failure and 2 for a wrong request.
constexpr const char* kBanner = "Tarvex Nic Utility v2.1.0 (simulated host)\n";

// Writes by length, so percent signs and zero bytes in a fault's text come out unchanged.
void out(const std::string& text) { std::fwrite(text.data(), 1, text.size(), stdout); }

// "02:5a:..." as "025A...", appended to out; twelve zeros for a malformed text.
void appendHexMac(std::string& out, const std::string& macText) {
  auto mac = sim::macFromText(macText);
  if (!mac) {
    out += "000000000000";
    return;
  }
  static constexpr char kDigits[] = "0123456789ABCDEF";
  for (uint8_t b : *mac) {
    // High half first: 0x5A becomes "5" and then "A".
    out += kDigits[b >> 4];
    out += kDigits[b & 15];
  }
}

// Applies a fault of the command; true when the run ends with it.
bool applyFault(const std::optional<sim::WznicFaultEntry>& fault, int* exitCode) {
  if (!fault) return false;
  if (fault->mode == "text") {
    out(fault->text);
    *exitCode = 0;
  } else if (fault->mode == "silent") {
    *exitCode = 1;
  } else if (fault->mode == "vanish") {
    out(kBanner);
    // SIGKILL ends the process without flushing stdio, so a banner still in the buffer would be
    // lost when stdout is a pipe.
    std::fflush(stdout);
    std::raise(SIGKILL);
  } else if (fault->mode == "hang") {
    out(kBanner);
    std::fflush(stdout);
    // Real time, whatever the host's time scale: only the caller ends it.
    for (;;) pause();
  } else {
    out(kBanner);
    out("Error: the utility failed (simulated)\n");
    *exitCode = 1;
  }
  return true;
}

// The host's store cannot be had: the run ends with the reason.
int hostFailed() {
  out(kBanner);
  out("Error: " + sim::hostProblem() + "\n");
  return 1;
}

// Without a "wznic" subtree the output is just the banner, and the run still succeeds.
int list() {
  int code = 0;
  std::string text;
  std::optional<sim::WznicFaultEntry> fault;
  sim::read([&](const sim::Node& root) {
    // The command concerns no single NIC, so the fault is asked for with an empty name.
    fault = sim::wznicFaultFor(root, "list", {});
    if (fault) return;
    text = kBanner;
    if (const sim::Node* wz = root.child("wznic")) {
      const auto nics = wz->all("nic");
      text.reserve(text.size() + nics.size() * 72);  // one line per NIC, written once
      for (const sim::Node* nic : nics) {
        text += nic->get("name");
        text += "  : ";
        text += nic->getU("disabled") ? "nic is disabled" : "Tarvex Dravent 10GbE NIC";
        text += "  mac addr: ";
        appendHexMac(text, nic->get("mac"));
        text += '\n';
      }
    }
  });
  if (applyFault(fault, &code)) return code;
  out(text);
  return 0;
}

int show(const std::string& nicName) {
  int code = 0;
  std::string text;
  std::optional<sim::WznicFaultEntry> fault;
  sim::read([&](const sim::Node& root) {
    fault = sim::wznicFaultFor(root, "show", nicName);
    if (fault) return;
    text = kBanner;
    const sim::Node* nic = sim::findWznicNic(root, nicName);
    if (!nic) {
      text += "Error: nic " + nicName + " not found\n";
      code = 2;
      return;
    }
    for (const sim::Node* p : nic->all("param")) {
      char line[512];
      // The name is padded to 32 columns and the value stands in brackets, so "Mtu" and "1500" end
      // in "[1500]" at column 34.
      std::snprintf(line, sizeof line, "%-32s [%s]\n", p->get("name").c_str(), p->get("value").c_str());
      text += line;
    }
  });
  if (applyFault(fault, &code)) return code;
  out(text);
  return code;
}

// args holds whatever followed --write. Its count is checked inside the update, after the fault,
// so an injected fault also answers a malformed call.
int write(const std::string& nicName, const std::vector<std::string>& args) {
  int code = 0;
  std::string text = kBanner;
  std::optional<sim::WznicFaultEntry> fault;
  const bool written = sim::update([&](sim::Node& root) {
    fault = sim::wznicFaultFor(root, "write", nicName);
    if (fault) return;
    if (args.size() != 2 || args[1].empty()) {
      text += "Error: --write needs a parameter name and a value\n";
      code = 2;
    } else if (!sim::findWznicNic(root, nicName)) {
      // Checked ahead of setWznicParam, which returns false for a missing NIC as well as a missing
      // parameter; here its false can only mean the parameter.
      text += "Error: nic " + nicName + " not found\n";
      code = 2;
    } else if (!sim::setWznicParam(root, nicName, args[0], args[1])) {
      text += "Error: parameter " + args[0] + " not found\n";
      code = 2;
    } else {
      text += "Parameter " + args[0] + " set to " + args[1] + "\n";
    }
  });
  if (applyFault(fault, &code)) return code;
  // The text may already claim success, so it is dropped when the store did not keep the change.
  if (!written) return hostFailed();
  out(text);
  return code;
}

int diag(const std::string& nicName, const std::string& what) {
  int code = 0;
  std::string text = kBanner;
  std::optional<sim::WznicFaultEntry> fault;
  // Everything except --loopback counts as "blink" for faults, an unknown option included.
  const char* command = what == "--loopback" ? "loopback" : "blink";
  const bool written = sim::update([&](sim::Node& root) {
    fault = sim::wznicFaultFor(root, command, nicName);
    if (fault) return;
    sim::Node* nic = sim::findWznicNic(root, nicName);
    if (!nic) {
      text += "Error: nic " + nicName + " not found\n";
      code = 2;
    } else if (what == "--loopback") {
      text += nic->get("loopback") == "fail" ? "Failed loopback test.\n" : "Passed loopback test.\n";
    } else if (what == "--blinkOn" || what == "--blinkOff") {
      // Stored in the host, so the beacon state outlives this process.
      nic->setU("beacon", what == "--blinkOn" ? 1 : 0);
      text += what == "--blinkOn" ? "Beacon on\n" : "Beacon off\n";
    } else {
      text += "Error: unknown option " + what + "\n";
      code = 2;
    }
  });
  if (applyFault(fault, &code)) return code;
  if (!written) return hostFailed();
  out(text);
  return code;
}

int usage() {
  out(kBanner);
  out("Error: usage: wznic.exe -list | <nic> -wparam --show | <nic> -wparam --write <name> <value> | "
      "<nic> -diag --loopback|--blinkOn|--blinkOff\n");
  return 2;
}

int run(const std::vector<std::string>& a) {
  if (a.size() == 1 && a[0] == "-list") return list();
  if (a.size() >= 3 && a[1] == "-wparam" && a[2] == "--show" && a.size() == 3) return show(a[0]);
  // Takes any number of further arguments, so that write reports a wrong count with its own
  // message instead of the general usage text.
  if (a.size() >= 3 && a[1] == "-wparam" && a[2] == "--write")
    return write(a[0], std::vector<std::string>(a.begin() + 3, a.end()));
  if (a.size() == 3 && a[1] == "-diag") return diag(a[0], a[2]);
  return usage();
}

}  // namespace

int main(int argc, char** argv) {
  // The empty read only tests whether the store can be reached, so a failure is reported before
  // any command runs.
  const int code = sim::read([](const sim::Node&) {}) ? run(std::vector<std::string>(argv + 1, argv + argc))
                                                      : hostFailed();
  // The output is whole: the caller stops reading now, not once this
  // process has been torn down.
  std::fclose(stdout);
  return code;
}
