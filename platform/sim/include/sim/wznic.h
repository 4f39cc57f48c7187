// The NIC instances that the maker's utility wznic.exe manages ("eth0", ...),
// with their driver's advanced parameters, in a subtree of the host state of
// their own (until the adapters that own them are modelled):
//   wznic
//     nic [name, mac, disabled, loopback ("pass" or "fail"), beacon (0 or 1)]
//       param [name, value]            in the order the utility prints them
//   wznicFaults                        apart, so a run reads only its own NIC
//     fault [command, mode, nic, text] command: list, show, write, loopback, blink
//                                      mode: error, silent, vanish, hang, text
// The utility (platform/sim/wznic) reads and changes these subtrees.
#pragma once

#include "sim/SimHost.h"
#include "sim/state.h"

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace sim {

using WznicParams = std::vector<std::pair<std::string, std::string>>;

// The advanced parameters every NIC starts with.
WznicParams wznicDefaultParams();

struct WznicNicSpec {
  std::string name;  // "eth0"
  Mac mac{};
  bool disabled = false;
  bool loopbackPasses = true;
  WznicParams params = wznicDefaultParams();
};

enum class WznicCommand { List, Show, Write, Loopback, Blink };
enum class WznicFault {
  ErrorLine,  // prints a line beginning with "Error" and changes nothing
  NoOutput,   // exits at once without printing anything
  Vanish,     // prints its banner, then ends abruptly (killed by a signal)
  Hang,       // prints its banner, then never ends by itself
};

const char* wznicCommandName(WznicCommand command);

// Builder calls.
SimHost& addWznicNic(SimHost& host, const WznicNicSpec& desc);
// The command fails as given (for one NIC instance, or for every one).
SimHost& failWznic(SimHost& host, WznicCommand command, WznicFault fault, const std::string& nic = {});
// The command prints text exactly instead of its own output.
SimHost& setWznicOutput(SimHost& host, WznicCommand command, const std::string& text, const std::string& nic = {});

// Typed accessors on a state tree; names compare without regard to case.
Node* findWznicNic(Node& root, std::string_view name);
const Node* findWznicNic(const Node& root, std::string_view name);
std::optional<std::string> wznicParam(const Node& root, std::string_view nic, std::string_view param);
// false when the NIC or the parameter does not exist.
bool setWznicParam(Node& root, std::string_view nic, std::string_view param, std::string_view value);

struct WznicFaultEntry {
  std::string mode;  // "error", "silent", "vanish", "hang" or "text"
  std::string text;  // the output of mode "text"
};
// The fault of a command for a NIC (a fault for every NIC counts too).
std::optional<WznicFaultEntry> wznicFaultFor(const Node& root, std::string_view command, std::string_view nic);

}  // namespace sim
