// Default port settings from the shared property file applied to ports.
#include "EventLogCapture.h"
#include "VkPortFixture.h"
#include "netMIVOAPI.h"
#include "netMIVOAPIMain.h"
#include "cnaPorts.h"
#include "plat/host.h"

#include <cstdio>
#include <fstream>

namespace {

class PortDefaultsTest : public VkPortTest {
 protected:
  void SetUp() override {
    VkPortTest::SetUp();
    ASSERT_EQ(cnaLoadLibrary(), 0u);
    // The shared property file lives beside the test's host.
    std::snprintf(gModuleDirectory, sizeof gModuleDirectory, "%s", plat::toWindowsPath(hostDir()).c_str());
  }
  void TearDown() override {
    cnaFreeLibrary();
    VkPortTest::TearDown();
  }
  void properties(const std::string& text) {
    std::ofstream(hostDir() + "/agent.properties", std::ios::binary | std::ios::trunc) << text;
  }
};

TEST_F(PortDefaultsTest, AnR4VPortTakesTheFileAndBuiltInDefaultsDeferredThenActivated) {
  // A Windows server 6.1: the keys carry "win2k8.".
  properties("host.demomode=0\n"
             "host.cna.ethernet.default.win2k8.iVlanID=12\n"
             "host.cna.ethernet.default.win2k8.bRSSEnabled=false\n"
             "host.cna.ethernet.default.win2k3.iRSSRings=3\n");
  const uint32_t port = openPort(R4V);
  ASSERT_EQ(cnaSetPortDefaultConfigParameters(port), 0u);
  uint32_t vlan = 0, rings = 0;
  uint8_t rss = 1, pxe = 0;
  ASSERT_EQ(cnaGetPortVLANID(port, &vlan), 0u);
  EXPECT_EQ(vlan, 12u);
  ASSERT_EQ(cnaGetRSSModeEnabled(port, &rss), 0u);
  EXPECT_EQ(rss, 0);
  ASSERT_EQ(cnaGetRSSRingCount(port, &rings, 1), 0u);
  EXPECT_EQ(rings, 2u);  // the other tag's key is not read
  ASSERT_EQ(cnaGetPXEEnabled(port, &pxe, 1), 0u);
  EXPECT_EQ(pxe, 1);
  // Every setter before the activation writes without applying.
  const auto w = writes(R4V);
  ASSERT_FALSE(w.empty());
  size_t deferred = 0;
  for (const auto& x : w) deferred += x.reset == "NoReset";
  EXPECT_GE(deferred, 10u);
}

TEST_F(PortDefaultsTest, TheLocallyAdministeredAddressOfTheFileIsWrittenAndAnyOtherTextWritesZero) {
  struct Case {
    const char* line;
    const char* written;
  };
  const Case cases[] = {
      {"host.cna.ethernet.default.win2k8.LAA=02aabbccddee\n", "02aabbccddee"},
      {"host.cna.ethernet.default.win2k8.LAA=02-11-22-33-44-55\n", "021122334455"},
      {"host.cna.ethernet.default.win2k8.LAA=02aabbccdd\n", "000000000000"},
      {"", "000000000000"},  // the built-in "<Same as MAC address>"
  };
  const uint32_t port = openPort(R4V);
  for (const Case& c : cases) {
    properties(std::string("host.demomode=0\n") + c.line);
    ASSERT_EQ(cnaSetPortDefaultConfigParameters(port), 0u) << c.line;
    EXPECT_EQ(param(R4V, "LocallyAdministeredAddress"), c.written) << c.line;
  }
}

TEST_F(PortDefaultsTest, AFailingSetterIsReportedAndTheOthersStillApply) {
  properties("host.demomode=0\n"
             "host.cna.ethernet.default.win2k8.iRSSRings=99\n"
             "host.cna.ethernet.default.win2k8.iVlanID=7\n");
  const uint32_t port = openPort(R4V);
  EventLogCapture log;
  EXPECT_NE(cnaSetPortDefaultConfigParameters(port), 0u);
  EXPECT_TRUE(log.contains("vkSetRSSRingCount() returned error"));
  uint32_t vlan = 0;
  ASSERT_EQ(cnaGetPortVLANID(port, &vlan), 0u);
  EXPECT_EQ(vlan, 7u);
}

TEST_F(PortDefaultsTest, HandlesAndKindsThatAreNotServed) {
  EXPECT_EQ(cnaSetPortDefaultConfigParameters(4242), 10u);
  EXPECT_EQ(cnaSetPortDefaultConfigParameters(openPort(R4V, 1, CNA_BACKEND_DEMO)), 29u);
  portData pd = record(R4V);
  char key[256];
  EXPECT_EQ(getDefaultConfigPropertyKey(&pd, key, sizeof key, "iVlanID"), 0u);
  EXPECT_STREQ(key, "host.cna.ethernet.default.win2k8.iVlanID");
  EXPECT_EQ(getDefaultConfigPropertyKey(&pd, key, 40, "iVlanID"), 2u);
  setOs(10, 0);
  EXPECT_EQ(getDefaultConfigPropertyKey(&pd, key, sizeof key, "iVlanID"), 0u);
  EXPECT_STREQ(key, "host.cna.ethernet.default.win2k3.iVlanID");
  pd.portBackEnd = CNA_BACKEND_DEMO;
  EXPECT_EQ(getDefaultConfigPropertyKey(&pd, key, sizeof key, "iVlanID"), 29u);
  cnaFreeLibrary();
  EXPECT_EQ(cnaSetPortDefaultConfigParameters(4242), 11u);
}

}  // namespace
