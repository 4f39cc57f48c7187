// The store under the host state: several processes at once, a process killed
// inside a change, binary values, damaged stores.
#include "TestHost.h"

#include "plat/host.h"
#include "plat/iphlp.h"
#include "sim/SimFlash.h"
#include "sim/dravent.h"
#include "sim/model.h"
#include "sim/state.h"

#include <sqlite3.h>
#include <sys/wait.h>

#include <csignal>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Runs the state tool with args; answers its exit status (-signal when killed).
int runTool(const std::string& args) {
  std::string cmd = TestHost::buildBin("sim_state_tool") + " " + args;
  int rc = std::system(cmd.c_str());
  if (rc == -1) return -1000;
  if (WIFSIGNALED(rc)) return -WTERMSIG(rc);
  if (WIFEXITED(rc) && WEXITSTATUS(rc) >= 128) return -(WEXITSTATUS(rc) - 128);  // the shell's report of a signal
  return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1000;
}

FILE* startTool(const std::string& args) {
  return ::popen((TestHost::buildBin("sim_state_tool") + " " + args).c_str(), "r");
}

std::string rootAttr(const char* key) {
  return sim::readValue<std::string>([&](const sim::Node& r) { return r.get(key); });
}

std::vector<std::string> childNames() {
  return sim::readValue<std::vector<std::string>>([](const sim::Node& r) {
    std::vector<std::string> out;
    for (const sim::Node& c : r.children) out.push_back(c.name);
    return out;
  });
}

class StoreTest : public TestHost {};

TEST_F(StoreTest, ProcessesChangingDifferentPartsAtOnceKeepEveryChange) {
  constexpr int kSteps = 400;
  FILE* a = startTool("bump fromA " + std::to_string(kSteps));
  FILE* b = startTool("bump fromB " + std::to_string(kSteps));
  ASSERT_TRUE(a && b);
  for (int i = 0; i < kSteps; ++i) sim::update([](sim::Node& r) { r.setU("fromParent", r.getU("fromParent") + 1); });
  EXPECT_EQ(::pclose(a), 0);
  EXPECT_EQ(::pclose(b), 0);
  EXPECT_EQ(rootAttr("fromA"), std::to_string(kSteps));
  EXPECT_EQ(rootAttr("fromB"), std::to_string(kSteps));
  EXPECT_EQ(rootAttr("fromParent"), std::to_string(kSteps));
  auto stored = sim::store::load(hostDir());
  ASSERT_TRUE(stored);
  EXPECT_EQ(stored->get("fromA"), std::to_string(kSteps));
  EXPECT_EQ(stored->get("fromParent"), std::to_string(kSteps));
}

TEST_F(StoreTest, AProcessKilledInsideAChangeLosesOnlyThatChange) {
  sim::update([](sim::Node& r) { r.set("kept", "before"); });
  const uint64_t before = sim::generation();
  EXPECT_EQ(runTool("die-in-change kept"), -9);
  // The state is whole: the unfinished change left nothing, in this process
  // and in a fresh one.
  EXPECT_EQ(rootAttr("kept"), "before");
  auto names = childNames();
  EXPECT_EQ(std::count(names.begin(), names.end(), "unfinished"), 0);
  auto stored = sim::store::load(hostDir());
  ASSERT_TRUE(stored);
  EXPECT_EQ(stored->get("kept"), "before");
  EXPECT_EQ(stored->child("unfinished"), nullptr);
  // Every process goes on: the lock of the dead one is gone.
  EXPECT_EQ(runTool("set kept child"), 0);
  EXPECT_EQ(rootAttr("kept"), "child");
  sim::update([](sim::Node& r) { r.set("after", "parent"); });
  EXPECT_EQ(sim::generation(), before + 2);
}

TEST_F(StoreTest, NodesAddedAndRemovedElsewhereAreSeenInTheirPlace) {
  auto names = childNames();  // this process has the top of the tree now
  ASSERT_EQ(runTool("add zz1"), 0);
  ASSERT_EQ(runTool("add zz2"), 0);
  auto grown = names;
  grown.push_back("zz1");
  grown.push_back("zz2");
  EXPECT_EQ(childNames(), grown);
  EXPECT_EQ(sim::readValue<std::string>([](const sim::Node& r) { return r.child("zz2")->child("leaf")->get("of"); }),
            "zz2");
  ASSERT_EQ(runTool("drop zz1"), 0);
  grown.erase(grown.end() - 2);
  EXPECT_EQ(childNames(), grown);
  // A node inserted before the others by this process keeps its place for
  // a fresh reader.
  sim::update([](sim::Node& r) { r.children.insert(r.children.begin(), sim::Node("first")); });
  auto stored = sim::store::load(hostDir());
  ASSERT_TRUE(stored);
  ASSERT_FALSE(stored->children.empty());
  EXPECT_EQ(stored->children.front().name, "first");
  EXPECT_EQ(stored->children.back().name, "zz2");
}

// Ports are found through an index kept beside the tree: every way the ports
// can change, here or in another process, shows in the next lookup.
TEST_F(StoreTest, PortsFoundByNameFollowEveryChangeOfThePorts) {
  const auto names = sim::readValue<std::vector<std::string>>([](const sim::Node& r) { return sim::portNames(r); });
  ASSERT_GE(names.size(), 4u);
  const std::string renamed = "{0BAD0000-PORT-NAME-0000-000000000001}";
  auto adapterSerialOf = [](const std::string& port) {
    return sim::readValue<std::string>([&](const sim::Node& r) {
      auto ref = sim::findPort(r, port);
      return ref ? ref->adapter->get("serial") : std::string();
    });
  };
  auto dropHere = [](const std::string& port) {
    sim::update([&](sim::Node& r) {
      auto ref = sim::findPort(r, port);
      ASSERT_TRUE(ref);
      ref->adapter->removeIf([&](const sim::Node& n) { return &n == ref->port; });
    });
  };
  struct Case {
    const char* what;
    std::function<void()> change;
    std::vector<std::string> gone, present;
  };
  const std::string serial2 = adapterSerialOf(names[2]);
  const Case cases[] = {
      {"renamed here",
       [&] { sim::update([&](sim::Node& r) { sim::findPort(r, names[0])->port->set("name", renamed); }); },
       {names[0]},
       {renamed, names[1]}},
      {"renamed back by another process", [&] { ASSERT_EQ(runTool("rename-port " + renamed + " " + names[0]), 0); },
       {renamed},
       {names[0]}},
      {"removed here", [&] { dropHere(names[1]); }, {names[1]}, {names[0], names[2]}},
      {"removed by another process", [&] { ASSERT_EQ(runTool("drop-port " + names[2]), 0); }, {names[2]}, {names[3]}},
      {"added here",
       [&] {
         sim::update([&](sim::Node& r) { sim::findAdapterBySerial(r, serial2)->add("port").set("name", names[2]); });
       },
       {},
       {names[2], names[3]}},
      {"a change that failed is undone",
       [&] {
         EXPECT_THROW(sim::update([&](sim::Node& r) {
                        sim::findPort(r, names[3])->port->set("name", renamed);
                        throw std::runtime_error("stop");
                      }),
                      std::runtime_error);
       },
       {renamed},
       {names[3]}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Every lookup before the change, so the index is built on the old ports.
    for (const auto& n : names) (void)adapterSerialOf(n);
    c.change();
    for (const auto& n : c.gone) EXPECT_EQ(adapterSerialOf(n), "") << n;
    for (const auto& n : c.present) {
      EXPECT_NE(adapterSerialOf(n), "") << n;
      // The same port in other letter case, as Windows names compare.
      std::string lower = n;
      for (char& ch : lower) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
      EXPECT_EQ(adapterSerialOf(lower), adapterSerialOf(n)) << n;
    }
  }
}

// A long list of children is searched through an index of the attribute
// asked for; every change of the list, here or by another process, shows.
TEST_F(StoreTest, ChildrenFoundByAnAttributeFollowEveryChangeOfTheirList) {
  sim::update([](sim::Node& r) {
    sim::Node& list = r.ensure("list");
    list.add("other").set("name", "Item-3").set("n", "other");  // another kind of child, same name
    for (int i = 0; i < 40; ++i) list.add("item").set("name", "Item-" + std::to_string(i)).setU("n", uint64_t(i));
    list.add("item").set("name", "item-5").set("n", "dup");  // differs from Item-5 only in case
  });
  auto found = [](const std::string& name, bool icase) {
    return sim::readValue<std::string>([&](const sim::Node& r) {
      const sim::Node* item = r.child("list")->find("item", "name", name, icase);
      return item ? item->get("n") : std::string("-");
    });
  };
  auto onList = [](const std::function<void(sim::Node&)>& fn) {
    sim::update([&](sim::Node& r) { fn(*r.child("list")); });
  };
  struct Lookup {
    std::string name;
    bool icase;
    std::string n;
  };
  struct Case {
    const char* what;
    std::function<void()> change;
    std::vector<Lookup> lookups;
  };
  const Case cases[] = {
      {"as built",
       [] {},
       {{"Item-3", false, "3"}, {"ITEM-3", true, "3"}, {"ITEM-3", false, "-"}, {"item-5", false, "dup"},
        {"ITEM-5", true, "5"}, {"Item-40", true, "-"}}},
      {"renamed here", [&] { onList([](sim::Node& l) { l.find("item", "name", "Item-7")->set("name", "Moved"); }); },
       {{"Item-7", true, "-"}, {"moved", true, "7"}}},
      {"renamed back by another process", [] { ASSERT_EQ(runTool("rename-item list Moved Item-7"), 0); },
       {{"Item-7", false, "7"}, {"Moved", true, "-"}}},
      {"removed here",
       [&] {
         onList([](sim::Node& l) {
           l.removeIf([](const sim::Node& n) { return n.name == "item" && n.get("name") == "Item-3"; });
         });
       },
       {{"Item-3", true, "-"}, {"Item-4", true, "4"}}},
      {"added here", [&] { onList([](sim::Node& l) { l.add("item").set("name", "Item-3").set("n", "new"); }); },
       {{"item-3", true, "new"}}},
      {"a change that failed is undone",
       [&] {
         EXPECT_THROW(onList([](sim::Node& l) {
                        l.find("item", "name", "Item-9")->set("name", "Gone");
                        throw std::runtime_error("stop");
                      }),
                      std::runtime_error);
       },
       {{"Item-9", false, "9"}, {"Gone", true, "-"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    (void)found("Item-0", true);  // the index is built before the change
    c.change();
    for (const Lookup& l : c.lookups) EXPECT_EQ(found(l.name, l.icase), l.n) << l.name;
  }
}

// A process that has not read a list yet reads one child of it by name; the
// list read whole later keeps that node and shows every child once, in order,
// with what another process changed in between.
TEST_F(StoreTest, AChildReadByNameJoinsItsListWhenTheListIsReadWhole) {
  if (sim::cachesOff()) GTEST_SKIP() << "without caches no node outlives its access";
  sim::update([](sim::Node& r) {
    sim::Node& list = r.ensure("list");
    for (int i = 0; i < 40; ++i) list.add("item").set("name", "Item-" + std::to_string(i)).setU("n", uint64_t(i));
  });
  sim::useHost(hostDir());  // this process forgets what it read
  const sim::Node* early = nullptr;
  const sim::Node* late = nullptr;
  sim::read([&](const sim::Node& r) {
    early = r.child("list")->find("item", "name", "ITEM-20", true);
    late = r.child("list")->find("item", "name", "Item-30");
  });
  ASSERT_NE(early, nullptr);
  ASSERT_NE(late, nullptr);
  EXPECT_EQ(early->get("n"), "20");
  ASSERT_EQ(runTool("rename-item list Item-30 Item-30b"), 0);
  ASSERT_EQ(runTool("rename-item list Item-5 Item-5b"), 0);
  sim::read([&](const sim::Node& r) {
    std::vector<std::string> names;
    const sim::Node* twenty = nullptr;
    for (const sim::Node& c : r.child("list")->children) {
      names.push_back(c.get("name"));
      if (c.get("n") == "20") twenty = &c;
    }
    std::vector<std::string> want;
    for (int i = 0; i < 40; ++i) want.push_back("Item-" + std::to_string(i) + (i == 5 || i == 30 ? "b" : ""));
    EXPECT_EQ(names, want);
    EXPECT_EQ(twenty, early);
    EXPECT_EQ(r.child("list")->find("item", "name", "Item-30b"), late);
  });
}

// Registry keys found by path follow every change of the registry, made here
// or by another process, whichever letter case names them.
TEST_F(StoreTest, RegistryKeysFollowEveryChangeOfTheRegistry) {
  const std::string key = "HKEY_LOCAL_MACHINE\\SOFTWARE\\WzKept\\Sub";
  const std::string other = "hkey_local_machine\\software\\wzkept\\SUB";
  struct Case {
    const char* what;
    std::function<void()> change;
    bool exists;
  };
  const Case cases[] = {
      {"created here", [&] { ASSERT_EQ(plat::regCreateKey(key), plat::kRegOk); }, true},
      {"deleted by another process", [&] { ASSERT_EQ(runTool("reg-delete '" + key + "'"), 0); }, false},
      {"created by another process", [&] { ASSERT_EQ(runTool("reg-create '" + key + "'"), 0); }, true},
      {"deleted here", [&] { ASSERT_EQ(plat::regDeleteKey(other), plat::kRegOk); }, false},
      {"a creation that failed is undone",
       [&] {
         EXPECT_THROW(sim::update([&](sim::Node&) {
                        plat::regCreateKey(key);
                        throw std::runtime_error("stop");
                      }),
                      std::runtime_error);
       },
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    (void)plat::regKeyExists(key);  // looked up before the change
    (void)plat::regKeyExists(other);
    c.change();
    EXPECT_EQ(plat::regKeyExists(key), c.exists);
    EXPECT_EQ(plat::regKeyExists(other), c.exists);
  }
}

// Registry values read again and again follow every change, made here or by
// another process, whichever letter case names them.
TEST_F(StoreTest, RegistryValuesFollowEveryChangeOfTheRegistry) {
  const std::string key = "HKEY_LOCAL_MACHINE\\SOFTWARE\\WzKept";
  const std::string other = "hkey_local_machine\\software\\WZKEPT";
  ASSERT_EQ(plat::regCreateKey(key), plat::kRegOk);
  struct Case {
    const char* what;
    std::function<void()> change;
    const char* value;  // null: no value
  };
  const Case cases[] = {
      {"set here", [&] { ASSERT_EQ(plat::regSetValue(key, "Mode", plat::RegValue::ofString("a")), plat::kRegOk); },
       "a"},
      {"set by another process", [&] { ASSERT_EQ(runTool("reg-set '" + key + "' mode b"), 0); }, "b"},
      {"key deleted by another process", [&] { ASSERT_EQ(runTool("reg-delete '" + key + "'"), 0); }, nullptr},
      {"set again here",
       [&] {
         ASSERT_EQ(plat::regCreateKey(other), plat::kRegOk);
         ASSERT_EQ(plat::regSetValue(other, "MODE", plat::RegValue::ofString("c")), plat::kRegOk);
       },
       "c"},
      {"a change that failed is undone",
       [&] {
         EXPECT_THROW(sim::update([&](sim::Node&) {
                        plat::regSetValue(key, "Mode", plat::RegValue::ofString("d"));
                        throw std::runtime_error("stop");
                      }),
                      std::runtime_error);
       },
       "c"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    (void)plat::regGetValue(key, "Mode");  // read before the change
    (void)plat::regGetValue(other, "mode");
    c.change();
    for (const std::string& k : {key, other}) {
      auto v = plat::regGetValue(k, "Mode");
      ASSERT_EQ(v.has_value(), c.value != nullptr) << k;
      if (v) {
        EXPECT_EQ(v->str, c.value) << k;
      }
    }
  }
}

// The IP Helper's answers follow every change of the interfaces, made here
// or by another process.
TEST_F(StoreTest, AdapterListsFollowEveryChangeOfTheInterfaces) {
  std::vector<plat::AdapterInfo> info;
  ASSERT_EQ(plat::getAdaptersInfo(&info), plat::kIpOk);
  ASSERT_FALSE(info.empty());
  const std::string guid = info[0].adapterName;
  auto seen = [&] {
    std::vector<plat::AdapterAddresses> all;
    std::vector<plat::AdapterInfo> v4;
    plat::getAdaptersAddresses(plat::kAfUnspec, 0, &all);
    plat::getAdaptersInfo(&v4);
    std::string out = "-";
    for (const auto& a : all)
      if (a.adapterName == guid) out = std::to_string(a.mtu);
    for (const auto& a : v4)
      if (a.adapterName == guid) out += "/" + a.description;
    return out;
  };
  auto setHere = [&](const char* attr, const char* value) {
    sim::update([&](sim::Node& r) { r.child("netif")->find("interface", "guid", guid, true)->set(attr, value); });
  };
  struct Case {
    const char* what;
    std::function<void()> change;
    std::string want;
  };
  const Case cases[] = {
      {"changed here", [&] { setHere("mtu", "1234"); setHere("description", "here"); }, "1234/here"},
      {"changed by another process",
       [&] {
         ASSERT_EQ(runTool("set-netif " + guid + " mtu 4321"), 0);
         ASSERT_EQ(runTool("set-netif " + guid + " description there"), 0);
       },
       "4321/there"},
      {"a change that failed is undone",
       [&] {
         EXPECT_THROW(sim::update([&](sim::Node& r) {
                        r.child("netif")->find("interface", "guid", guid, true)->set("mtu", "1");
                        throw std::runtime_error("stop");
                      }),
                      std::runtime_error);
       },
       "4321/there"},
      {"no longer listed", [&] { setHere("listed", "0"); }, "-"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    (void)seen();  // answered before the change
    c.change();
    EXPECT_EQ(seen(), c.want);
  }
}

// Dravent ports are found by instance through an index kept beside the tree.
TEST_F(StoreTest, DraventPortsFoundByInstanceFollowEveryChange) {
  auto instances = sim::readValue<std::vector<uint64_t>>([](const sim::Node& r) {
    std::vector<uint64_t> out;
    if (const sim::Node* d = r.child("dravent"))
      for (const sim::Node* a : d->all("adapter"))
        for (const sim::Node* p : a->all("port"))
          if (p->has("instance")) out.push_back(p->getU("instance"));
    return out;
  });
  ASSERT_GE(instances.size(), 2u);
  const uint32_t first = uint32_t(instances[0]), second = uint32_t(instances[1]);
  const uint32_t moved = 0x7777, gone = 0x7778;
  auto has = [](uint32_t instance) {
    return sim::readValue<bool>([&](const sim::Node& r) { return sim::findDraventDevice(r, instance).has_value(); });
  };
  struct Case {
    const char* what;
    std::function<void()> change;
    std::vector<uint32_t> present, absent;
  };
  const Case cases[] = {
      {"moved here",
       [&] { sim::update([&](sim::Node& r) { sim::findDraventDevice(r, first)->port->setU("instance", moved); }); },
       {moved, second},
       {first}},
      {"moved back by another process",
       [&] { ASSERT_EQ(runTool("set-instance " + std::to_string(moved) + " " + std::to_string(first)), 0); },
       {first},
       {moved}},
      {"removed here",
       [&] {
         sim::update([&](sim::Node& r) {
           auto d = sim::findDraventDevice(r, second);
           d->adapter->removeIf([&](const sim::Node& n) { return &n == d->port; });
         });
       },
       {first},
       {second}},
      {"a change that failed is undone",
       [&] {
         EXPECT_THROW(sim::update([&](sim::Node& r) {
                        sim::findDraventDevice(r, first)->port->setU("instance", gone);
                        throw std::runtime_error("stop");
                      }),
                      std::runtime_error);
       },
       {first},
       {gone}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    (void)has(first);  // the index is built before the change
    c.change();
    for (uint32_t i : c.present) EXPECT_TRUE(has(i)) << i;
    for (uint32_t i : c.absent) EXPECT_FALSE(has(i)) << i;
  }
}

// A node's stamp moves with every change at or below it, made here or by
// another process, and stays while only other parts of the host change.
TEST_F(StoreTest, AStampMovesWithEveryChangeBelowItsNode) {
  if (sim::cachesOff()) GTEST_SKIP() << "without caches no node outlives its access";
  ASSERT_EQ(runTool("add watched"), 0);
  sim::update([](sim::Node& r) { r.ensure("other"); });
  auto stamps = [] {
    return sim::readValue<std::pair<uint64_t, uint64_t>>([](const sim::Node& r) {
      return std::pair{r.child("watched")->stamp(), r.child("other")->stamp()};
    });
  };
  auto onLeaf = [](const std::function<void(sim::Node&)>& fn) {
    sim::update([&](sim::Node& r) { fn(*r.child("watched")->child("leaf")); });
  };
  struct Case {
    const char* what;
    std::function<void()> change;
    bool watchedMoves, otherMoves;
  };
  const Case cases[] = {
      {"a value far below, here", [&] { onLeaf([](sim::Node& l) { l.set("v", "1"); }); }, true, false},
      {"a value far below, by another process", [] { ASSERT_EQ(runTool("set-leaf watched v 2"), 0); }, true, false},
      {"a child added here", [&] { onLeaf([](sim::Node& l) { l.add("more"); }); }, true, false},
      {"a child removed here",
       [&] { onLeaf([](sim::Node& l) { l.removeIf([](const sim::Node& n) { return n.name == "more"; }); }); }, true,
       false},
      {"a change that failed is undone",
       [&] {
         EXPECT_THROW(onLeaf([](sim::Node& l) {
                        l.set("v", "3");
                        throw std::runtime_error("stop");
                      }),
                      std::runtime_error);
       },
       true, false},
      {"the other node, here", [] { sim::update([](sim::Node& r) { r.child("other")->set("x", "1"); }); }, false,
       true},
      {"the root, by another process", [] { ASSERT_EQ(runTool("set elsewhere 1"), 0); }, false, false},
      {"a sibling added by another process", [] { ASSERT_EQ(runTool("add zz9"), 0); }, false, false},
      // The node read again is another node: its stamp is none of the old one's.
      {"replaced by another process",
       [] {
         ASSERT_EQ(runTool("drop watched"), 0);
         ASSERT_EQ(runTool("add watched"), 0);
       },
       true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto before = stamps();
    c.change();
    const auto after = stamps();
    EXPECT_EQ(after.first != before.first, c.watchedMoves);
    EXPECT_EQ(after.second != before.second, c.otherMoves);
  }
  EXPECT_EQ(sim::readValue<std::string>([](const sim::Node& r) { return r.child("watched")->child("leaf")->get("v"); }),
            "");
}

TEST_F(StoreTest, AFailedChangeLeavesTheTreeAsStored) {
  sim::update([](sim::Node& r) { r.ensure("box").add("keep").set("v", "1"); });
  EXPECT_THROW(sim::update([](sim::Node& r) {
                 sim::Node& box = *r.child("box");
                 box.child("keep")->set("v", "2");
                 box.add("extra");
                 r.removeIf([](const sim::Node& n) { return n.name == "os"; });
                 throw std::runtime_error("stop");
               }),
               std::runtime_error);
  sim::read([](const sim::Node& r) {
    ASSERT_NE(r.child("box"), nullptr);
    EXPECT_EQ(r.child("box")->children.size(), 1u);
    EXPECT_EQ(r.child("box")->child("keep")->get("v"), "1");
    EXPECT_NE(r.child("os"), nullptr);
  });
}

TEST_F(StoreTest, BinaryValuesKeepEveryByte) {
  sim::Bytes bytes(70000);
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<uint8_t>(i * 7);
  bytes[0] = 0;
  sim::update([&](sim::Node& r) { r.ensure("blob").set("data", sim::asText(bytes)); });
  auto stored = sim::store::load(hostDir());
  ASSERT_TRUE(stored);
  EXPECT_EQ(sim::asBytes(stored->child("blob")->get("data")), bytes);
}

// A store that cannot be read is a host without state: reads see nothing,
// changes are not kept, the problem names the folder and nothing is thrown.
TEST_F(StoreTest, ADamagedOrMissingStoreIsAnEmptyHostNamingItsFolder) {
  const std::string bad = hostDir() + "/broken-host";
  fs::create_directories(bad);
  {
    std::ofstream f(fs::path(bad) / sim::store::kStateFile);
    f << "this is not a database, only some text that fills a page or more " << std::string(5000, 'x');
  }
  const std::string missing = hostDir() + "/no-host";
  fs::create_directories(missing);
  for (const std::string& folder : {bad, missing}) {
    SCOPED_TRACE(folder);
    sim::useHost(folder);
    bool sawOs = true;
    EXPECT_FALSE(sim::read([&](const sim::Node& r) { sawOs = r.child("os") != nullptr; }));
    EXPECT_FALSE(sawOs);
    EXPECT_FALSE(sim::update([](sim::Node& r) { r.set("kept", "no"); }));
    EXPECT_EQ(rootAttr("kept"), "");
    EXPECT_NE(sim::hostProblem().find(folder), std::string::npos) << sim::hostProblem();
  }
  EXPECT_THROW(sim::store::load(bad), std::runtime_error);
  EXPECT_FALSE(sim::store::load(missing));
  EXPECT_EQ(std::distance(fs::directory_iterator(missing), fs::directory_iterator()), 0);
  sim::useHost(hostDir());
  EXPECT_EQ(sim::hostProblem(), "");
  EXPECT_TRUE(sim::read([](const sim::Node& r) { EXPECT_NE(r.child("os"), nullptr); }));
}

// A store whose rows go bad while a process reads them: the access that meets
// them answers false on an empty host; the store is read again afterwards.
TEST_F(StoreTest, AStoreDamagedUnderAReaderFailsThatAccessOnly) {
  sim::update([](sim::Node& r) {
    sim::Node& list = r.ensure("list");
    for (int i = 0; i < 50; ++i) list.add("item").setU("n", i);
  });
  sim::useHost(hostDir());  // nothing of the tree read yet
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open((fs::path(hostDir()) / sim::store::kStateFile).c_str(), &db), SQLITE_OK);
  EXPECT_EQ(sqlite3_exec(db, "UPDATE nodes SET attrs = X'05' WHERE name = 'item'", nullptr, nullptr, nullptr),
            SQLITE_OK);
  size_t items = 99;
  EXPECT_FALSE(sim::read([&](const sim::Node& r) {
    const sim::Node* list = r.child("list");
    items = list ? list->all("item").size() : 0;
  }));
  EXPECT_EQ(items, 0u);
  EXPECT_NE(sim::hostProblem().find("damaged"), std::string::npos) << sim::hostProblem();
  EXPECT_EQ(sqlite3_exec(db, "UPDATE nodes SET attrs = X'' WHERE name = 'item'", nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(db);
  EXPECT_TRUE(sim::read([&](const sim::Node& r) { items = r.child("list")->all("item").size(); }));
  EXPECT_EQ(items, 50u);
}

TEST_F(StoreTest, TheErrorReportingListChangesBesideTheTree) {
  struct Step {
    const char* what;
    std::function<bool()> change;
    bool answer;
    std::vector<std::string> after;  // "name/allUsers", by name
  };
  auto add = [](const char* n, bool all) { return [=] { sim::addWerExclusion(n, all); return true; }; };
  auto remove = [](const char* n, bool all) { return [=] { return sim::removeWerExclusion(n, all); }; };
  const Step steps[] = {
      {"first entry", add("wznic.exe", false), true, {"wznic.exe/0"}},
      {"second entry", add("wzvt.exe", true), true, {"wznic.exe/0", "wzvt.exe/1"}},
      {"same name in other case sets allUsers", add("WZNIC.EXE", true), true, {"wznic.exe/1", "wzvt.exe/1"}},
      {"remove with the other allUsers", remove("wznic.exe", false), false, {"wznic.exe/1", "wzvt.exe/1"}},
      {"remove in other case", remove("Wznic.Exe", true), true, {"wzvt.exe/1"}},
      {"remove again", remove("wznic.exe", true), false, {"wzvt.exe/1"}},
  };
  const uint64_t generation = sim::generation();
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    EXPECT_EQ(s.change(), s.answer);
    std::vector<std::string> now;
    for (const sim::WerExclusion& e : sim::werExclusions()) now.push_back(e.name + "/" + (e.allUsers ? "1" : "0"));
    EXPECT_EQ(now, s.after);
  }
  EXPECT_EQ(sim::generation(), generation);

  // Read from a connection of its own, as another process reads it.
  auto stored = sim::store::load(hostDir());
  ASSERT_TRUE(stored && stored->child("wer"));
  const sim::Node* entry = stored->child("wer")->find("excluded", "name", "wzvt.exe");
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(entry->getU("allUsers"), 1u);

  // Inside a change that fails, an entry goes with the change.
  EXPECT_THROW(sim::update([](sim::Node&) {
                 sim::addWerExclusion("dropped.exe", false);
                 throw std::runtime_error("fails");
               }),
               std::runtime_error);
  EXPECT_EQ(sim::werExclusions().size(), 1u);
}

TEST_F(StoreTest, TheDumpToolPrintsTheHostAsText) {
  sim::update([](sim::Node& r) { r.ensure("dumped").set("text", "a<b").set("bytes", std::string("\x00\x01\xff", 3)); });
  FILE* p = ::popen((TestHost::buildBin("sim_host_dump") + " " + hostDir()).c_str(), "r");
  ASSERT_NE(p, nullptr);
  std::string out;
  char buf[4096];
  while (size_t n = std::fread(buf, 1, sizeof buf, p)) out.append(buf, n);
  EXPECT_EQ(::pclose(p), 0);
  EXPECT_EQ(out.rfind("<host ", 0), 0u) << out.substr(0, 200);
  EXPECT_NE(out.find("<dumped text=\"a&lt;b\" bytes=\"hex:0001ff\"/>"), std::string::npos);
  EXPECT_NE(std::system((TestHost::buildBin("sim_host_dump") + " " + hostDir() + "/none 2>/dev/null").c_str()), 0);
}

}  // namespace

// The children of one node sit on consecutive rows, so that a list is read
// from a few pages: in a saved host, and when a change adds them.
TEST_F(StoreTest, AListsChildrenSitTogether) {
  auto scattered = [](const std::string& folder, const std::string& below) {
    sqlite3* db = nullptr;
    EXPECT_EQ(sqlite3_open((fs::path(folder) / sim::store::kStateFile).c_str(), &db), SQLITE_OK);
    // Every parent at or under the node named `below` whose children's ids leave gaps.
    const std::string sql =
        "WITH RECURSIVE sub(id) AS (SELECT id FROM nodes WHERE name = ?"
        " UNION ALL SELECT n.id FROM nodes n JOIN sub ON n.parent = sub.id)"
        " SELECT COUNT(*) FROM (SELECT parent FROM nodes WHERE parent IN (SELECT id FROM sub)"
        " GROUP BY parent HAVING MAX(id) - MIN(id) + 1 != COUNT(*))";
    sqlite3_stmt* st = nullptr;
    EXPECT_EQ(sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr), SQLITE_OK);
    sqlite3_bind_text(st, 1, below.c_str(), -1, SQLITE_TRANSIENT);
    int64_t gaps = -1;
    if (sqlite3_step(st) == SQLITE_ROW) gaps = sqlite3_column_int64(st, 0);
    sqlite3_finalize(st);
    sqlite3_close(db);
    return gaps;
  };
  auto fill = [](sim::Node& list, int items) {
    for (int i = 0; i < items; ++i) {
      sim::Node& item = list.add("nic").set("name", "eth" + std::to_string(i));
      for (int k = 0; k < 4; ++k) item.add("param").set("name", "p" + std::to_string(k));
    }
  };

  const std::string folder = hostDir() + "/rows-host";
  fs::remove_all(folder);
  sim::Node root("host");
  fill(root.ensure("savedList"), 40);
  sim::store::save(folder, root);
  EXPECT_EQ(scattered(folder, "savedList"), 0);

  // A new list with its items, then items added to a node that is already stored.
  sim::update([&](sim::Node& r) {
    fill(r.ensure("addedList"), 12);
    r.ensure("grownList");
  });
  EXPECT_EQ(scattered(sim::hostFolder(), "addedList"), 0);
  sim::update([&](sim::Node& r) { fill(*r.child("grownList"), 5); });
  EXPECT_EQ(scattered(sim::hostFolder(), "grownList"), 0);
  const size_t params = sim::readValue<size_t>([](const sim::Node& r) {
    size_t n = 0;
    for (const char* list : {"addedList", "grownList"})
      for (const sim::Node* nic : r.child(list)->all("nic")) n += nic->all("param").size();
    return n;
  });
  EXPECT_EQ(params, 17u * 4u);
}

// Attributes whose encoding ends inside an entry: the read fails naming the
// folder instead of answering a part of the node.
TEST_F(StoreTest, ANodeWithCutAttributesNamesTheHostFolder) {
  struct Case {
    const char* what;
    const char* attrs;  // SQL giving the damaged value from the stored one
  } cases[] = {
      {"the last value cut short", "substr(attrs, 1, length(attrs) - 1)"},
      {"a length that never ends", "attrs || X'80'"},
      {"a key longer than the rest", "attrs || X'05616263'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string folder = hostDir() + "/cut-host";
    fs::remove_all(folder);
    sim::Node root("host");
    root.ensure("os").set("name", "simulated").set("build", "9200");
    sim::store::save(folder, root);
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((fs::path(folder) / sim::store::kStateFile).c_str(), &db), SQLITE_OK);
    const std::string sql = std::string("UPDATE nodes SET attrs = ") + c.attrs + " WHERE name = 'os'";
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
    EXPECT_EQ(sqlite3_changes(db), 1);
    sqlite3_close(db);
    try {
      sim::store::load(folder);
      ADD_FAILURE() << "no error";
    } catch (const std::runtime_error& e) {
      EXPECT_NE(std::string(e.what()).find(folder), std::string::npos) << e.what();
      EXPECT_NE(std::string(e.what()).find("damaged"), std::string::npos) << e.what();
    }
  }
}

// A default host's folder lives as long as its process: one left by a killed
// process goes when the next process makes a default host; the folder of a
// live process and one kept on request stay.
TEST_F(StoreTest, TheNextDefaultHostRemovesTheFolderOfAKilledProcess) {
  const std::string tmp = hostDir() + "/tmp";
  fs::create_directories(tmp);
  const std::string env = "env -u NETMIVO_SIM_HOST TMPDIR=" + tmp + " ";
  auto hosts = [&] {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(tmp))
      if (e.path().filename().string().rfind("netmivo-host-", 0) == 0) names.push_back(e.path().string());
    return names;
  };
  struct Holder {
    FILE* pipe = nullptr;
    int pid = 0;
    std::string folder;
  };
  auto hold = [&] {
    Holder h;
    h.pipe = ::popen((env + TestHost::buildBin("sim_state_tool") + " hold").c_str(), "r");
    char folder[4096] = {};
    EXPECT_EQ(std::fscanf(h.pipe, "%d %4095s", &h.pid, folder), 2);
    h.folder = folder;
    return h;
  };
  Holder killed = hold();
  Holder alive = hold();
  ASSERT_TRUE(fs::exists(fs::path(killed.folder) / sim::store::kStateFile));
  ASSERT_EQ(::kill(killed.pid, SIGKILL), 0);
  ::pclose(killed.pipe);
  EXPECT_TRUE(fs::exists(killed.folder));  // nothing removed it yet
  const std::string tool = TestHost::buildBin("sim_state_tool");
  ASSERT_EQ(std::system(("NETMIVO_SIM_KEEP_HOST=1 " + env + tool + " info >/dev/null 2>&1").c_str()), 0);
  EXPECT_FALSE(fs::exists(killed.folder));
  ASSERT_EQ(hosts().size(), 2u);  // the live one and the kept one
  ASSERT_EQ(::kill(alive.pid, SIGKILL), 0);
  ::pclose(alive.pipe);
  ASSERT_EQ(std::system((env + tool + " info >/dev/null").c_str()), 0);
  const auto left = hosts();
  ASSERT_EQ(left.size(), 1u);
  EXPECT_NE(left[0], alive.folder);  // the kept one
}

// The write-ahead log is folded back into the store long before it is many
// times the store's size, and a change that changes nothing writes nothing.
TEST_F(StoreTest, TheLogStaysBoundedAndAChangeOfNothingWritesNothing) {
  const fs::path wal = fs::path(hostDir()) / (std::string(sim::store::kStateFile) + "-wal");
  sim::update([](sim::Node& r) { r.set("warm", "1"); });
  const uint64_t gen = sim::generation();
  const auto walBefore = fs::file_size(wal);
  for (int i = 0; i < 100; ++i) sim::update([](sim::Node& r) { r.set("warm", "1"); });
  EXPECT_EQ(sim::generation(), gen);
  EXPECT_EQ(fs::file_size(wal), walBefore);
  uintmax_t largest = 0;
  for (int i = 0; i < 400; ++i) {
    sim::update([&](sim::Node& r) { r.ensure("bulk").set("data", std::string(20000, char('a' + i % 26))); });
    largest = std::max(largest, fs::file_size(wal));
  }
  EXPECT_EQ(sim::generation(), gen + 400);
  EXPECT_LE(largest, uintmax_t(2) << 20);
}

// With the caches off every access reads the store: a change made behind the
// host's back (no change counter raised) is seen at the next read.
TEST_F(StoreTest, WithoutCachesEveryReadGoesToTheStore) {
  const std::string tool = TestHost::buildBin("sim_state_tool");
  const std::string sql = " child-after-sql os \"UPDATE nodes SET name = 'renamed' WHERE name = 'os'\"";
  struct Case {
    const char* env;
    const char* seen;  // the child before and after
  } cases[] = {{"NETMIVO_SIM_NO_CACHE=0", "1 1\n"}, {"NETMIVO_SIM_NO_CACHE=1", "1 0\n"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.env);
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((fs::path(hostDir()) / sim::store::kStateFile).c_str(), &db), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, "UPDATE nodes SET name = 'os' WHERE name = 'renamed'", nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
    FILE* p = ::popen(("env " + std::string(c.env) + " " + tool + sql).c_str(), "r");
    ASSERT_NE(p, nullptr);
    char line[64] = {};
    ASSERT_NE(std::fgets(line, sizeof line, p), nullptr);
    EXPECT_EQ(::pclose(p), 0);
    EXPECT_STREQ(line, c.seen);
  }
}

// A registry change that finds no room on the disk fails with the registry's
// I/O error and leaves the value as it was; the same change with room lands.
TEST_F(StoreTest, ARegistryChangeWithoutRoomFailsAndLeavesTheValue) {
  const std::string key = "HKEY_LOCAL_MACHINE\\SOFTWARE\\Probe";
  ASSERT_EQ(plat::regCreateKey(key), plat::kRegOk);
  struct Case {
    const char* what;
    const char* limit;  // the shell's file size limit, in blocks of 512 bytes
    const char* status;
    const char* value;
  } cases[] = {{"no room", "1", "1016\n", nullptr}, {"room", "unlimited", "0\n", "set"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string cmd = "trap '' XFSZ; ulimit -f " + std::string(c.limit) + "; " +
                            TestHost::buildBin("sim_state_tool") + " reg-set-status '" + key + "' probe set 2>&1";
    FILE* p = ::popen(("sh -c \"" + cmd + "\"").c_str(), "r");
    ASSERT_NE(p, nullptr);
    std::string out;
    char buf[512];
    for (size_t n; (n = std::fread(buf, 1, sizeof buf, p)) > 0;) out.append(buf, n);
    EXPECT_EQ(::pclose(p), 0);
    EXPECT_NE(out.find(c.status), std::string::npos) << out;
    if (!c.value) {
      EXPECT_NE(out.find("the disk is full"), std::string::npos) << out;
    }
    auto v = plat::regGetValue(key, "probe");
    EXPECT_EQ(v.has_value(), c.value != nullptr);
  }
}
