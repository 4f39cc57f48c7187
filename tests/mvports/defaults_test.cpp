// Default port settings from the shared property file on a Dravent port.
#include "DraventPortFixture.h"
#include "EventLogCapture.h"

#include <cstring>

namespace {

// Applies the default settings to port 0 of adapter A and reads each one back, with values from
// the property file or, where it has no entry, built-in ones. The file is written in beforeLoad,
// so it is in place before the library loads, and a derived fixture swaps in an empty one. The
// last test takes the utility's instances away to see how failing steps are handled. Ports opened
// here are not on the base fixture's list, so each test closes its own handle.
class DraventDefaults : public DraventPortTest {
 protected:
  void beforeLoad() override {
    writeProperties("host.demomode=0\n"
                    "host.cna.ethernet.default.win2k8.iVlanID=21\n"
                    "host.cna.ethernet.default.win2k8.bRSSEnabled=false\n"
                    "host.cna.ethernet.default.win2k8.bEnableJumboRX=true\n"
                    "host.cna.ethernet.default.win2k8.bEnableJumboTX=true\n"
                    "host.cna.ethernet.default.win2k8.LAA=02aabbccddee\n");
  }
  uint32_t open(size_t port) {
    uint32_t h = 0;
    EXPECT_EQ(cnaOpenPortByPhysMACAddr(macOf(a_, port), &h), 0u);
    return h;
  }
};

TEST_F(DraventDefaults, TheFileAndBuiltInDefaultsAreAppliedAndReadBack) {
  const uint32_t h = open(0);
  EventLogCapture log;
  const CNA_STATUS st = cnaSetPortDefaultConfigParameters(h);
  // Each logged error becomes a test failure of its own, so a bad run names the step that failed
  // and not just the combined status.
  for (const std::string& l : log.lines())
    if (l.find("returned error") != std::string::npos) ADD_FAILURE() << l;
  EXPECT_EQ(st, 0u);
  // The variables start off the expected values (0 against 21, and 1 against 0 for RSS), so a
  // getter that writes nothing is caught.
  uint32_t vlan = 0;
  ASSERT_EQ(cnaGetPortVLANIDV2(h, &vlan, 1), 0u);
  EXPECT_EQ(vlan, 21u);
  uint8_t rss = 1;
  ASSERT_EQ(cnaGetRSSModeEnabledV2(h, &rss, 1), 0u);
  EXPECT_EQ(rss, 0);
  cnaJumboFramesConfig j{};
  ASSERT_EQ(cnaGetJumboFramesConfigV2(h, &j, 1), 0u);
  EXPECT_EQ(j.rxEnabled, 1);
  MACADDR laa{};
  ASSERT_EQ(cnaGetConfigLocalAdminAddress(h, &laa, 1), 0u);
  // The file gives the address as 12 hex digits without separators, two per byte: 02 becomes 0x02
  // and aa becomes 0xAA.
  const MACADDR fromFile{{0x02, 0xAA, 0xBB, 0xCC, 0xDD, 0xEE}, {}};
  EXPECT_EQ(std::memcmp(laa.addr, fromFile.addr, 6), 0);
  EXPECT_EQ(cnaClosePort(h), 0u);
}


// An empty property file: each step takes its built-in value (a Windows
// server 6.1 turns the large-send V2 keys on).
class DraventBuiltInDefaults : public DraventDefaults {
 protected:
  void beforeLoad() override { writeProperties(""); }
};

TEST_F(DraventBuiltInDefaults, AnEmptyFileAppliesTheBuiltInList) {
  const uint32_t h = open(0);
  // Values off the built-in ones first, so the defaults show.
  ASSERT_EQ(cnaSetPortVLANID(h, 33), 0u);
  ASSERT_EQ(cnaSetRSSModeEnabled(h, 0), 0u);
  cnaJumboFramesConfig on{};
  on.rxEnabled = on.txEnabled = 1;
  ASSERT_EQ(cnaSetJumboFramesConfig(h, &on), 0u);
  const MACADDR someLaa{{0x02, 0x11, 0x22, 0x33, 0x44, 0x55}, {}};
  ASSERT_EQ(cnaSetConfigLocalAdminAddress(h, someLaa), 0u);

  ASSERT_EQ(cnaSetPortDefaultConfigParameters(h), 0u);
  uint32_t vlan = 7;
  ASSERT_EQ(cnaGetPortVLANIDV2(h, &vlan, 1), 0u);
  EXPECT_EQ(vlan, 0u);
  uint8_t rss = 0;
  ASSERT_EQ(cnaGetRSSModeEnabledV2(h, &rss, 1), 0u);
  EXPECT_EQ(rss, 1);
  cnaJumboFramesConfig j{};
  ASSERT_EQ(cnaGetJumboFramesConfigV2(h, &j, 1), 0u);
  EXPECT_EQ(j.rxEnabled, 0);
  EXPECT_EQ(j.txEnabled, 0);
  // A nonzero first byte makes sure that the zero address found below was written by the getter.
  MACADDR laa{{0xFF}, {}};
  ASSERT_EQ(cnaGetConfigLocalAdminAddress(h, &laa, 1), 0u);
  const MACADDR zero{};
  EXPECT_EQ(std::memcmp(laa.addr, zero.addr, 6), 0);
  uint32_t mask = 0;
  ASSERT_EQ(cnaGetLargeSendOffloadEnabledV2(h, &mask, 1), 0u);
  // Bits 1 to 3 must be set, while bit 0 is masked out and may have either value: both 0xE and 0xF
  // pass.
  EXPECT_EQ(mask & 0xE, 0xEu);
  EXPECT_EQ(cnaClosePort(h), 0u);
}

// Without the utility's NIC instances every parameter setter fails: each
// failure is logged, every step still runs and the first failure answers.
TEST_F(DraventBuiltInDefaults, EveryStepRunsWhenTheSettersFail) {
  const uint32_t h = open(0);
  // The port is opened before the utility's node is removed, so it is the setters that meet the
  // missing instances and not the open.
  sim::update([](sim::Node& r) { r.removeIf([](const sim::Node& n) { return n.name == "wznic"; }); });
  EventLogCapture log;
  EXPECT_NE(cnaSetPortDefaultConfigParameters(h), 0u);
  // These messages come from three different steps. Finding all of them shows that a failure does
  // not end the run.
  EXPECT_TRUE(log.contains("mvSetHeaderDataSplitEnabled() returned error"));
  EXPECT_TRUE(log.contains("mvSetRSSModeEnabled() returned error"));
  EXPECT_TRUE(log.contains("mvSetPortVLANID() returned error"));
  EXPECT_EQ(cnaClosePort(h), 0u);
}

}  // namespace
