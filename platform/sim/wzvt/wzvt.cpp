// wzvt.exe: reports the teaming and VLAN driver and lists the NIC instances.
//   wzvt.exe -v
//   wzvt.exe -l -n
#include "sim/state.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace {

void out(const std::string& text) { std::fwrite(text.data(), 1, text.size(), stdout); }

int version() {
  std::string text = "Tarvex Teaming Utility (simulated host)\n";
  sim::read([&](const sim::Node& root) {
    const sim::Node* d = root.child("vtdriver");
    if (!d) return;
    text += "Driver Name: " + d->get("name") + "\n";
    text += "Driver Date: " + d->get("date") + "\n";
    text += "Driver Version: " + d->get("version") + "\n";
  });
  out(text);
  return 0;
}

int listNics() {
  std::string text;
  sim::read([&](const sim::Node& root) {
    const sim::Node* wz = root.child("wznic");
    if (!wz) return;
    for (const sim::Node* nic : wz->all("nic")) {
      auto mac = sim::macFromText(nic->get("mac"));
      if (!mac) continue;
      char line[160];
      std::snprintf(line, sizeof line, "%s Tarvex NIC Mac Addr: %02x:%02x:%02x:%02x:%02x:%02x\n",
                    nic->get("name").c_str(), (*mac)[0], (*mac)[1], (*mac)[2], (*mac)[3], (*mac)[4], (*mac)[5]);
      text += line;
    }
  });
  out(text);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && std::strcmp(argv[1], "-v") == 0) return version();
  if (argc == 3 && std::strcmp(argv[1], "-l") == 0 && std::strcmp(argv[2], "-n") == 0) return listNics();
  out("usage: wzvt.exe -v | -l -n\n");
  return 1;
}
