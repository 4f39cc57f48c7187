// sim_host_dump [<host folder>]: prints the host state as indented XML.
// Values that are not printable text are shown as "hex:" and their bytes.
// Without a folder, the host named by NETMIVO_SIM_HOST.
#include "sim/dravent.h"
#include "sim/state.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <string>

namespace {

bool printable(const std::string& v) {
  for (unsigned char ch : v)
    if (ch < 0x20 || ch > 0x7E) return false;
  return true;
}

std::string shown(const std::string& v) {
  std::string out;
  if (!printable(v)) return "hex:" + sim::hexEncode(sim::asBytes(v));
  for (char ch : v) {
    switch (ch) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      default: out += ch;
    }
  }
  return out;
}

void dump(const sim::Node& n, int depth) {
  std::string line(size_t(depth) * 2, ' ');
  line += "<" + n.name;
  for (const auto& [k, v] : n.attrs) line += " " + k + "=\"" + shown(v) + "\"";
  line += n.children.empty() ? "/>\n" : ">\n";
  std::fputs(line.c_str(), stdout);
  if (n.children.empty()) return;
  for (const sim::Node& c : n.children) dump(c, depth + 1);
  std::printf("%s</%s>\n", std::string(size_t(depth) * 2, ' ').c_str(), n.name.c_str());
}

}  // namespace

constexpr const char* kUsage =
    "usage: sim_host_dump [<host folder>]\n"
    "Prints the state of a simulated host folder (registry, devices, adapters, the NIC\n"
    "driver's parameters, WMI objects, interfaces, flash) as indented XML on standard\n"
    "output. Values that are not printable text are shown as \"hex:\" and their bytes.\n"
    "Without a folder, the host named by NETMIVO_SIM_HOST.\n";

int main(int argc, char** argv) {
  if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
    std::fputs(kUsage, stdout);
    return 0;
  }
  const char* env = std::getenv("NETMIVO_SIM_HOST");
  std::string folder = argc > 1 ? argv[1] : env ? env : "";
  // An option is no folder: "-x" would otherwise be looked up as one.
  if (folder.empty() || argc > 2 || (argc == 2 && argv[1][0] == '-')) {
    std::fputs(kUsage, stderr);
    return 2;
  }
  try {
    auto root = sim::store::load(folder);
    if (!root) {
      std::fprintf(stderr, "sim_host_dump: no host state in %s\n", folder.c_str());
      return 1;
    }
    dump(*root, 0);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "sim_host_dump: %s\n", e.what());
    return 1;
  }
  return 0;
}
