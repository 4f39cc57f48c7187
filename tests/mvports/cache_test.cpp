// The cache's Dravent records carry the driver parameters wznic.exe reports.
#include "DraventPortFixture.h"
#include "cnaMVCache.h"

namespace {

// Checks that refreshing the cache carries adapter A's driver parameters into its port records,
// and that a live read of the adapter's ports fills the same kind of record. The cache tests
// change the simulated utility's parameters first, then turn cache mode on and refresh, because a
// record shows the values found at that refresh. The records are then looked up by flash MAC.
// Teardown drops the cached data and turns the mode off before the base fixture closes ports and
// frees the library.
class DraventCache : public DraventPortTest {
 protected:
  void TearDown() override {
    cnaDeleteCacheData();
    cnaSetCacheDataMode(0);
    DraventPortTest::TearDown();
  }
  // Answers null when no record has the port's MAC. The result points into the cache's own record,
  // so don't hold it past a refresh or a delete.
  const cnaPortProperties* cached(size_t port) {
    const CacheCNAPort* rec = FindCacheCNAPortByMacAddr(a_.ports[port].mac.data());
    return rec ? &rec->PortProperties : nullptr;
  }
};

TEST_F(DraventCache, RecordsCarryTheDriversParameters) {
  setParam(1, "VlanID", "33");
  setParam(1, "JumboPacket", "9014");
  setParam(1, "WOLOPTION", "2");
  ASSERT_EQ(cnaSetCacheDataMode(1), 0u);
  cnaRefreshCacheData();
  const cnaPortProperties* p = cached(1);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->portVLANID, 33u);
  EXPECT_EQ(p->jumboFramesConfig.rxMaxFrameSize, 9014u);
  EXPECT_EQ(p->jumboFramesConfig.valid, 1);
  // From here the values are ones this test did not set, apart from the wake-up option: they are
  // what the simulated driver starts with.
  EXPECT_EQ(p->largeSendMask, 0xFu);
  EXPECT_EQ(p->giantSendMask, 0x3u);
  EXPECT_EQ(p->checksumOffloadConfig.checksumOffload, 5u);
  EXPECT_EQ(p->checksumOffloadConfig.TCPv4Offload, 5u);
  EXPECT_EQ(p->wolConfig.wakeUpOptions, 2u);
  EXPECT_EQ(p->wolConfig.enabled, 1);
  EXPECT_EQ(p->rssEnabled, 1);
  // A cached read answers the record.
  uint32_t h = 0;
  ASSERT_EQ(cnaOpenPortByPhysMACAddr(macOf(a_, 1), &h), 0u);
  uint32_t vlan = 0;
  ASSERT_EQ(cnaGetPortVLANID(h, &vlan), 0u);
  EXPECT_EQ(vlan, 33u);
}

TEST_F(DraventCache, AParameterTheDumpLacksIsNotPresentedAsASetting) {
  sim::update([](sim::Node& root) {
    sim::Node* nic = sim::findWznicNic(root, "eth0");
    // The entry is removed rather than set to 0, since a missing parameter and a value of 0 must
    // stay distinguishable.
    nic->removeIf([](const sim::Node& n) { return n.name == "param" && n.get("name") == "JumboPacket"; });
  });
  ASSERT_EQ(cnaSetCacheDataMode(1), 0u);
  cnaRefreshCacheData();
  const cnaPortProperties* p = cached(0);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->jumboFramesConfig.valid, 0);  // marked unread, not a frame size of 0 in force
  EXPECT_EQ(p->jumboFramesConfig.rxMaxFrameSize, 0u);
  EXPECT_EQ(p->largeSendMask, 0xFu);  // the other parameters still read
}

}  // namespace

namespace {

// Live: the adapter's ports come from the device-management back-end.
TEST_F(DraventPortTest, AdapterPortsOfALiveDraventAdapter) {
  uint32_t count = 0;
  ASSERT_EQ(cnaGetNumberOfAdapters(&count), 0u);
  ASSERT_EQ(count, 2u);
  uint32_t adapter = 0;
  // The nonzero handle doubles as the found flag and ends the loop. A's handle stays open for the
  // port read below; a handle of another adapter is closed at once.
  for (uint32_t i = 0; i < count && !adapter; ++i) {
    uint32_t h = 0;
    ASSERT_EQ(cnaOpenAdapter(i, &h), 0u);
    adapterProperties props{};
    ASSERT_EQ(cnaGetAdapterProperties(h, &props), 0u);
    if (std::string(props.serialNumber) == kSerialA)
      adapter = h;
    else
      cnaCloseAdapter(h);
  }
  ASSERT_NE(adapter, 0u);
  cnaPortProperties* ports = nullptr;
  uint32_t n = 0;
  ASSERT_EQ(cnaGetAdapterPorts(adapter, &ports, &n), 0u);
  ASSERT_EQ(n, 2u);
  for (uint32_t i = 0; i < n; ++i) {
    EXPECT_EQ(std::memcmp(ports[i].permanentAddr.addr, a_.ports[i].mac.data(), 6), 0) << i;
    EXPECT_EQ(ports[i].jumboFramesConfig.rxMaxFrameSize, 1514u) << i;
    EXPECT_EQ(ports[i].largeSendMask, 0xFu) << i;
    EXPECT_EQ(ports[i].priorityFlowControl, 5u) << i;
  }
  // The library allocated the array, so it goes back through the library's own free.
  cnaFreeMem(ports);
  cnaCloseAdapter(adapter);
}

}  // namespace
