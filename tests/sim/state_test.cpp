/*
 * Tests the host state as a tree that sim::update changes and sim::read looks at, with store::load
 * reading the same state back from the folder. A helper program run as a child process shows that
 * two processes share one host and see each other's changes through the generation number. With
 * NETMIVO_SIM_HOST unset, the helper builds a default host of its own, whose folder's lifetime is
 * tested too. The remaining tests cover the content of the default host, injected faults, MAC text
 * and the time scale.
 */
#include "TestHost.h"

#include "sim/model.h"
#include "sim/state.h"
#include "wzhw.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <set>
#include <string>

namespace {

// Runs the helper in a child process and answers its standard output.
std::string runTool(const std::string& args, const char* envPrefix = "") {
  // The prefix is joined straight to the program's path, so it has to end with a space. The whole
  // line goes through the shell.
  std::string cmd = std::string(envPrefix) + TestHost::buildBin("sim_state_tool") + " " + args;
  FILE* p = ::popen(cmd.c_str(), "r");
  if (!p) return "<no child>";
  std::string out;
  char buf[256];
  while (std::fgets(buf, sizeof buf, p)) out += buf;
  int rc = ::pclose(p);
  // Failure is reported inside the text, so a test that expects exact output also checks for
  // success. The number is the raw wait status, not the exit code: an exit code of 1 reads "<exit
  // 256>".
  if (rc != 0) out += "<exit " + std::to_string(rc) + ">";
  return out;
}

class StateTest : public TestHost {};

TEST_F(StateTest, ChangesPersistAndRaiseTheGeneration) {
  uint64_t g0 = sim::generation();
  sim::update([](sim::Node& r) { r.ensure("pci").add("device").set("id", "8020"); });
  EXPECT_EQ(sim::generation(), g0 + 1);
  // Loads from the folder instead of asking this process's tree, so the change must really have
  // been stored.
  auto loaded = sim::store::load(hostDir());
  ASSERT_TRUE(loaded);
  const sim::Node* pci = loaded->child("pci");
  ASSERT_NE(pci, nullptr);
  EXPECT_NE(pci->find("device", "id", "8020"), nullptr);
  EXPECT_EQ(loaded->getU("generation"), g0 + 1);
}

TEST_F(StateTest, NestedAccessWritesOnceAtTheEnd) {
  uint64_t g0 = sim::generation();
  sim::update([](sim::Node& r) {
    r.set("a", "1");
    // The inner update joins the outer change: its value is visible at once to the nested read,
    // yet the generation rises by one for both together.
    sim::update([](sim::Node& r2) { r2.set("b", "2"); });
    sim::read([](const sim::Node& r3) { EXPECT_EQ(r3.get("b"), "2"); });
  });
  EXPECT_EQ(sim::generation(), g0 + 1);
  EXPECT_EQ(sim::readValue<std::string>([](const sim::Node& r) { return r.get("a") + r.get("b"); }), "12");
}

TEST_F(StateTest, AFailedChangeIsDropped) {
  // The exception reaches the caller, and the attribute set before it was thrown is gone from the
  // tree.
  EXPECT_THROW(sim::update([](sim::Node& r) {
                 r.set("half", "done");
                 throw std::runtime_error("stop");
               }),
               std::runtime_error);
  EXPECT_FALSE(sim::readValue<bool>([](const sim::Node& r) { return r.has("half"); }));
}

TEST_F(StateTest, ChildAndParentSeeEachOthersChanges) {
  sim::update([](sim::Node& r) { r.set("mark", "from parent"); });
  EXPECT_EQ(runTool("get mark"), "from parent\n");

  // Taken after the parent's own change, so the rise of one checked below belongs to the child
  // alone.
  uint64_t before = sim::generation();
  EXPECT_EQ(runTool("set mark child"), "");
  EXPECT_EQ(sim::readValue<std::string>([](const sim::Node& r) { return r.get("mark"); }), "child");
  EXPECT_EQ(sim::generation(), before + 1);
  EXPECT_EQ(runTool("gen"), std::to_string(before + 1) + "\n");
}

TEST_F(StateTest, WithoutANamedHostTheDefaultHostIsBuilt) {
  // The fixture's host name is removed from the child's environment so that it builds its own
  // host. The keep flag leaves the folder in place after the child ends, for the checks that
  // follow.
  std::string out = runTool("info", "env -u NETMIVO_SIM_HOST NETMIVO_SIM_KEEP_HOST=1 ");
  size_t nl = out.find('\n');
  ASSERT_NE(nl, std::string::npos) << out;
  std::string folder = out.substr(0, nl);
  EXPECT_NE(folder, hostDir());
  EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(folder) / sim::store::kStateFile));
  EXPECT_EQ(out.substr(nl + 1), "8\n");
  // The kept folder lies outside the fixture's host, so the test removes it itself; with the error
  // code, a failed removal does not throw.
  std::error_code ec;
  std::filesystem::remove_all(folder, ec);
}

// The process that made the default host removes its folder when it ends,
// unless asked to keep it; a process given the host by name leaves it alone.
TEST_F(StateTest, TheDefaultHostFolderGoesWithTheProcessThatMadeIt) {
  struct Case {
    const char* keep;  // NETMIVO_SIM_KEEP_HOST, nullptr: unset
    // Of the settings tried, only "1" keeps the folder; "0" and an empty value act like an unset
    // variable.
    bool kept;
  } cases[] = {{nullptr, false}, {"0", false}, {"", false}, {"1", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keep ? c.keep : "(unset)");
    std::filesystem::path tmp = std::filesystem::path(hostDir()) / "tmp";
    std::filesystem::create_directories(tmp);
    // env takes its -u options before the assignments.
    std::string env = "env -u NETMIVO_SIM_HOST ";
    // The unset case removes the variable explicitly, as the child would otherwise inherit one set
    // for the test run.
    env += c.keep ? std::string("NETMIVO_SIM_KEEP_HOST=") + c.keep + " " : "-u NETMIVO_SIM_KEEP_HOST ";
    // Puts the child's temporary folder below the test's own, so the parent path check proves
    // where the default host was made.
    env += "TMPDIR=" + tmp.string() + " ";
    std::string out = runTool("info", env.c_str());
    std::string folder = out.substr(0, out.find('\n'));
    EXPECT_EQ(std::filesystem::path(folder).parent_path(), tmp) << out;
    EXPECT_EQ(std::filesystem::exists(folder), c.kept);
    if (c.kept) {
      // A second process on the kept host does not take it away.
      EXPECT_EQ(runTool("gen", ("env NETMIVO_SIM_HOST=" + folder + " ").c_str()).find("<exit"), std::string::npos);
      EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(folder) / sim::store::kStateFile));
    }
    // The kept host goes with its parent, and the next case starts from a fresh tmp.
    std::filesystem::remove_all(tmp);
  }
}

TEST_F(StateTest, DefaultHostHasEveryR4VGenerationFamily) {
  std::set<std::string> families, macs, names;
  sim::read([&](const sim::Node& r) {
    const sim::Node* os = r.child("os");
    // A failed ASSERT leaves only this lambda; the test goes on, and the comparisons after it then
    // fail on the empty sets.
    ASSERT_NE(os, nullptr);
    EXPECT_EQ(os->getU("major"), 6u);
    EXPECT_EQ(os->getU("productType"), 3u);
    for (const sim::Node* a : r.child("adapters")->all("adapter")) {
      uint16_t id = static_cast<uint16_t>(a->getU("deviceId"));
      std::string fam = a->get("family");
      families.insert(fam);
      // The stored family name and the device id have to agree: a Corla adapter carrying an R4V id
      // fails here.
      EXPECT_TRUE((fam == "R4V" && wzhw::isR4V(id)) || (fam == "Corla" && wzhw::isCorla(id)) ||
                  (fam == "Brisa" && wzhw::isBrisa(id)))
          << fam << " " << id;
      EXPECT_FALSE(a->get("serial").empty());
      EXPECT_FALSE(a->get("model").empty());
      EXPECT_GE(a->all("port").size(), 2u);
      for (const sim::Node* p : a->all("port")) {
        macs.insert(p->get("permanentMac"));
        names.insert(p->get("name"));
        EXPECT_TRUE(sim::macFromText(p->get("currentMac")));
      }
    }
  });
  EXPECT_EQ(families, (std::set<std::string>{"R4V", "Corla", "Brisa"}));
  // Sets drop duplicates, so on eight ports a permanent MAC or a name used twice would bring the
  // size below 8.
  EXPECT_EQ(macs.size(), 8u);
  EXPECT_EQ(names.size(), 8u);
}

TEST_F(StateTest, FaultsMatchEveryDeviceOrOne) {
  sim::update([](sim::Node& r) {
    sim::setFault(r, "wz_get_serial_id", 46);
    sim::setFault(r, "wz_get_port_number", 5, "{DEV-A}");
  });
  // A fault set without a device answers for any device name. One set with a name answers for that
  // device alone, in any letter case, so {DEV-B} gets none.
  EXPECT_EQ(sim::currentFault("wz_get_serial_id", "anything"), 46u);
  EXPECT_EQ(sim::currentFault("wz_get_port_number", "{dev-a}"), 5u);
  EXPECT_FALSE(sim::currentFault("wz_get_port_number", "{DEV-B}"));
  sim::update([](sim::Node& r) { sim::clearFaults(r); });
  EXPECT_FALSE(sim::currentFault("wz_get_serial_id"));
}

TEST(MacText, RoundTripAndRejects) {
  const uint8_t mac[6] = {0x02, 0x5a, 0x1d, 0xaa, 0xbb, 0xcc};
  EXPECT_EQ(sim::macToText(mac), "02:5a:1d:aa:bb:cc");
  auto back = sim::macFromText("02:5A:1d:aa:bb:cc");
  ASSERT_TRUE(back);
  EXPECT_EQ(std::memcmp(back->data(), mac, 6), 0);
  // The rejected texts are an empty one, one with five groups, one with dashes, and one whose last
  // digit is not hexadecimal. Capitals are accepted above, though macToText writes lower case.
  for (const char* bad : {"", "02:5a:1d:aa:bb", "02-5a-1d-aa-bb-cc", "02:5a:1d:aa:bb:cg"})
    EXPECT_FALSE(sim::macFromText(bad)) << bad;
}

}  // namespace

namespace {
TEST_F(StateTest, FixtureHostRunsAtTimeScaleZero) {
  // The fallback of -1 tells a missing attribute from a stored 0. The fixture's host has 0, while
  // a newly created one, read here without being installed, has 1.
  EXPECT_EQ(sim::readValue<double>([](const sim::Node& r) { return r.getD("timeScale", -1); }), 0.0);
  auto fresh = sim::SimHost::create("/unused");
  EXPECT_EQ(fresh.root().getD("timeScale", -1), 1.0);
}
}  // namespace
