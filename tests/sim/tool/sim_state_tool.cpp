// Reads or changes the current simulated host from another process:
//   sim_state_tool get <attr> | set <attr> <value> | gen | info
//   sim_state_tool bump <attr> <times>    one change a step, each adding 1
//   sim_state_tool add <child> | drop <child>
//   sim_state_tool set-leaf <child> <attr> <value>   on the "leaf" below child
//   sim_state_tool rename-port <name> <new name> | drop-port <name>
//   sim_state_tool rename-item <child> <name> <new name>   an "item" below child
//   sim_state_tool set-instance <instance> <new instance>  of a Dravent port
//   sim_state_tool reg-create <key> | reg-delete <key>
//   sim_state_tool reg-set <key> <name> <text>             a string value
//   sim_state_tool reg-set-status <key> <name> <text>      the same, printing
//                                         the call's status
//   sim_state_tool set-netif <guid> <attr> <value>          of a network interface
//   sim_state_tool set-wmi <class> <InstanceName> <property> <number>
//                                         an I4 value of a root\wmi instance
//   sim_state_tool drop-wmi <class> <InstanceName>
//   sim_state_tool hold                    prints its pid and host folder, then
//                                         waits to be killed
//   sim_state_tool hold-netcfg-lock <client>  takes the network-configuration
//                                         write lock, prints its pid, waits
//   sim_state_tool child-after-sql <child> <sql>  whether the root has that
//                                         child, before and after the SQL
//                                         changed the store behind the host
//   sim_state_tool die-in-change <attr>   killed inside a change that sets
//                                         attr and adds a large subtree, after
//                                         its rows are written, before commit
#include "plat/host.h"
#include "plat/netcfg.h"
#include "sim/dravent.h"
#include "sim/model.h"
#include "sim/state.h"
#include "sim/wmi.h"

#include <sqlite3.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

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
  if (argc >= 4 && std::strcmp(argv[1], "bump") == 0) {
    for (long i = std::atol(argv[3]); i > 0; --i)
      sim::update([&](sim::Node& r) { r.setU(argv[2], r.getU(argv[2]) + 1); });
    return 0;
  }
  if (argc >= 3 && std::strcmp(argv[1], "add") == 0) {
    sim::update([&](sim::Node& r) { r.add(argv[2]).add("leaf").set("of", argv[2]); });
    return 0;
  }
  if (argc >= 3 && std::strcmp(argv[1], "drop") == 0) {
    sim::update([&](sim::Node& r) { r.removeIf([&](const sim::Node& n) { return n.name == argv[2]; }); });
    return 0;
  }
  if (argc >= 5 && std::strcmp(argv[1], "set-leaf") == 0) {
    bool found = false;
    sim::update([&](sim::Node& r) {
      sim::Node* c = r.child(argv[2]);
      if (sim::Node* leaf = c ? c->child("leaf") : nullptr) found = (leaf->set(argv[3], argv[4]), true);
    });
    return found ? 0 : 1;
  }
  if (argc >= 4 && std::strcmp(argv[1], "rename-port") == 0) {
    bool found = false;
    sim::update([&](sim::Node& r) {
      if (auto ref = sim::findPort(r, argv[2])) found = (ref->port->set("name", argv[3]), true);
    });
    return found ? 0 : 1;
  }
  if (argc >= 3 && std::strcmp(argv[1], "drop-port") == 0) {
    size_t dropped = 0;
    sim::update([&](sim::Node& r) {
      if (auto ref = sim::findPort(r, argv[2]))
        dropped = ref->adapter->removeIf([&](const sim::Node& n) { return &n == ref->port; });
    });
    return dropped == 1 ? 0 : 1;
  }
  if (argc >= 5 && std::strcmp(argv[1], "rename-item") == 0) {
    bool found = false;
    sim::update([&](sim::Node& r) {
      sim::Node* list = r.child(argv[2]);
      if (sim::Node* item = list ? list->find("item", "name", argv[3]) : nullptr) found = (item->set("name", argv[4]), true);
    });
    return found ? 0 : 1;
  }
  if (argc >= 4 && std::strcmp(argv[1], "set-instance") == 0) {
    bool found = false;
    sim::update([&](sim::Node& r) {
      if (auto d = sim::findDraventDevice(r, static_cast<uint32_t>(std::strtoul(argv[2], nullptr, 0))))
        found = (d->port->setU("instance", std::strtoul(argv[3], nullptr, 0)), true);
    });
    return found ? 0 : 1;
  }
  if (argc >= 5 && std::strcmp(argv[1], "set-netif") == 0) {
    bool found = false;
    sim::update([&](sim::Node& r) {
      sim::Node* netif = r.child("netif");
      if (sim::Node* n = netif ? netif->find("interface", "guid", argv[2], true) : nullptr) found = (n->set(argv[3], argv[4]), true);
    });
    return found ? 0 : 1;
  }
  if (argc >= 3 && std::strcmp(argv[1], "reg-create") == 0) return plat::regCreateKey(argv[2]) == plat::kRegOk ? 0 : 1;
  if (argc >= 3 && std::strcmp(argv[1], "reg-delete") == 0) return plat::regDeleteKey(argv[2]) == plat::kRegOk ? 0 : 1;
  if (argc >= 5 && std::strcmp(argv[1], "reg-set-status") == 0) {
    std::printf("%d\n", static_cast<int>(plat::regSetValue(argv[2], argv[3], plat::RegValue::ofString(argv[4]))));
    return 0;
  }
  if (argc >= 5 && std::strcmp(argv[1], "reg-set") == 0)
    return plat::regSetValue(argv[2], argv[3], plat::RegValue::ofString(argv[4])) == plat::kRegOk ? 0 : 1;
  if (argc >= 6 && std::strcmp(argv[1], "set-wmi") == 0) {
    bool found = false;
    sim::update([&](sim::Node& r) {
      sim::Node* w = r.child("wmi");
      sim::Node* ns = w ? w->find("namespace", "name", sim::kNsWmi, true) : nullptr;
      if (!ns) return;
      for (sim::Node& inst : ns->children) {
        const sim::Node* name = inst.find("prop", "name", "InstanceName");
        if (inst.get("class") != argv[2] || !name || name->get("value") != argv[3]) continue;
        sim::Node* p = inst.find("prop", "name", argv[4]);
        if (!p) p = &inst.add("prop").set("name", argv[4]);
        sim::writeVariant(*p, plat::Variant::ofI4(std::atoi(argv[5])));
        found = true;
      }
    });
    return found ? 0 : 1;
  }
  if (argc >= 4 && std::strcmp(argv[1], "drop-wmi") == 0) {
    size_t dropped = 0;
    sim::update([&](sim::Node& r) { dropped = sim::removeWmiInstances(r, sim::kNsWmi, argv[2], "InstanceName", argv[3]); });
    return dropped > 0 ? 0 : 1;
  }
  if (argc >= 3 && std::strcmp(argv[1], "die-in-change") == 0) {
    sim::store::setCommitHook([] { std::raise(SIGKILL); });
    sim::update([&](sim::Node& r) {
      r.set(argv[2], "half");
      sim::Node& big = r.add("unfinished");
      for (int i = 0; i < 2000; ++i) big.add("item").setU("n", i);
      // More than the page cache holds, so part of the change is already in
      // the write-ahead log when the process dies.
      big.set("data", std::string(8u << 20, 'x'));
    });
    return 0;
  }
  if (argc >= 2 && std::strcmp(argv[1], "hold") == 0) {
    std::string folder = sim::hostFolder();
    std::printf("%d %s\n", static_cast<int>(::getpid()), folder.c_str());
    std::fflush(stdout);
    for (;;) ::pause();
  }
  if (argc >= 3 && std::strcmp(argv[1], "hold-netcfg-lock") == 0) {
    plat::coInitializeEx(plat::kCoInitMultithreaded);
    std::unique_ptr<plat::NetCfg> cfg;
    std::unique_ptr<plat::NetCfgLock> lock;
    if (plat::createNetCfg(cfg) != plat::kS_OK || cfg->queryLock(lock) != plat::kS_OK) return 1;
    std::u16string client(argv[2], argv[2] + std::strlen(argv[2]));
    if (lock->acquireWriteLock(0, client, nullptr) != plat::kS_OK) return 1;
    std::printf("%d\n", static_cast<int>(::getpid()));
    std::fflush(stdout);
    for (;;) ::pause();
  }
  if (argc >= 4 && std::strcmp(argv[1], "child-after-sql") == 0) {
    auto has = [&] { return sim::readValue<bool>([&](const sim::Node& r) { return r.child(argv[2]) != nullptr; }); };
    const bool before = has();
    sqlite3* db = nullptr;
    const std::string path = sim::hostFolder() + "/" + sim::store::kStateFile;
    if (sqlite3_open(path.c_str(), &db) != SQLITE_OK || sqlite3_exec(db, argv[3], nullptr, nullptr, nullptr) != SQLITE_OK)
      return 1;
    sqlite3_close(db);
    std::printf("%d %d\n", before ? 1 : 0, has() ? 1 : 0);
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
