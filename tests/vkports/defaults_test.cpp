// Default port settings from the shared property file applied to ports.
#include "EventLogCapture.h"
#include "VkPortFixture.h"
#include "netMIVOAPI.h"
#include "netMIVOAPIMain.h"
#include "cnaPorts.h"
#include "plat/host.h"

#include <cstdio>
#include <fstream>
#include <map>
#include <string>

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


// Without a property file's keys every step takes its built-in value; on a
// Windows server 6.1 the large-send V2 keys and the IPv6 checksums default on.
TEST_F(PortDefaultsTest, AnEmptyFileAppliesTheBuiltInListAndActivatesIt) {
  properties("");
  const uint32_t port = openPort(R4V);
  setParam(R4V, "Receive Side Scaling Rings", "4");
  setParam(R4V, "VlanID", "9");
  ASSERT_EQ(cnaSetPortDefaultConfigParameters(port), 0u);
  const auto w = writes(R4V);
  std::map<std::string, std::string> value;
  for (size_t i = 0; i + 1 < w.size(); ++i) {
    EXPECT_EQ(w[i].reset, "NoReset") << w[i].name;
    value[w[i].name] = w[i].value;
  }
  ASSERT_FALSE(w.empty());
  EXPECT_EQ(w.back().reset, "Reset");  // the activation applies the set once
  const std::pair<const char*, const char*> expected[] = {
      {"FlowControl", "3"},  // mode 5, both directions
      {"ReceiveSideScaling", "1"},
      {"Large Send Offload V1 IPv4", "1"},
      {"Large Send Offload V2 IPv4", "1"},
      {"Large Send Offload V2 IPv6", "1"},
      {"Interrupt Moderation", "0"},
      {"Large Receive Offload", "1"},
      {"LocallyAdministeredAddress", "000000000000"},
      {"Max Ethernet Frame Size", "1514"},
      {"IPv4ChecksumOffload", "3"},
      {"TCPChecksumOffloadIPv4", "3"},
      {"TCPChecksumOffloadIPv6", "3"},
      {"UDPChecksumOffloadIPv4", "3"},
      {"UDPChecksumOffloadIPv6", "3"},
      {"Receive Side Scaling Rings", "2"},
      {"VlanID", "0"},
      {"Health Monitoring", "1"},
  };
  for (const auto& [name, v] : expected) EXPECT_EQ(value[name], v) << name;
  EXPECT_EQ(param(R4V, "Receive Side Scaling Rings"), "2");
  EXPECT_EQ(param(R4V, "VlanID"), "0");
  uint8_t pxe = 0;
  ASSERT_EQ(cnaGetPXEEnabled(port, &pxe, 1), 0u);
  EXPECT_EQ(pxe, 1);
}

}  // namespace
