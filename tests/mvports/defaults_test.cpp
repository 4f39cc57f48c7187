// Default port settings from the shared property file on a Dravent port.
#include "DraventPortFixture.h"
#include "EventLogCapture.h"

#include <cstring>

namespace {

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
  for (const std::string& l : log.lines())
    if (l.find("returned error") != std::string::npos) ADD_FAILURE() << l;
  EXPECT_EQ(st, 0u);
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
  const MACADDR fromFile{{0x02, 0xAA, 0xBB, 0xCC, 0xDD, 0xEE}, {}};
  EXPECT_EQ(std::memcmp(laa.addr, fromFile.addr, 6), 0);
  EXPECT_EQ(cnaClosePort(h), 0u);
}

}  // namespace
