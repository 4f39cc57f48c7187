// Reads or changes the current simulated host from another process:
//   sim_state_tool get <attr> | set <attr> <value> | gen | info
#include "sim/model.h"
#include "sim/state.h"

#include <cstdio>
#include <cstring>
#include <string>

int main(int argc, char** argv) {
  if (argc >= 3 && std::strcmp(argv[1], "get") == 0) {
    std::string v;
    sim::read([&](const sim::Node& r) { v = r.get(argv[2]); });
    std::printf("%s\n", v.c_str());
    return 0;
  }
  if (argc >= 4 && std::strcmp(argv[1], "set") == 0) {
    sim::update([&](sim::Node& r) { r.set(argv[2], argv[3]); });
    return 0;
  }
  if (argc >= 2 && std::strcmp(argv[1], "gen") == 0) {
    std::printf("%llu\n", static_cast<unsigned long long>(sim::generation()));
    return 0;
  }
  if (argc >= 2 && std::strcmp(argv[1], "info") == 0) {
    std::string folder = sim::hostFolder();
    size_t ports = 0;
    sim::read([&](const sim::Node& r) { ports = sim::portNames(r).size(); });
    std::printf("%s\n%zu\n", folder.c_str(), ports);
    return 0;
  }
  return 2;
}
