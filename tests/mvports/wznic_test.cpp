// Driver parameters of Dravent ports read and written through wznic.exe.
#include "DraventPortFixture.h"
#include "cnaMVWznic.h"
#include "plat/clock.h"

namespace {

// Calls the driver-parameter getters and setters on open Dravent ports and compares them with the
// parameter texts the simulated host holds for each port. Setters are checked through those texts,
// and several are read back through the matching getter as well, so that both directions agree on
// the encoding. Elapsed ticks tell whether a setter went through its pauses or refused its input
// beforehand.
TEST_F(DraventPortTest, GettersReadTheUtilitysParameters) {
  const uint32_t h = openA(0);
  cnaJumboFramesConfig j{};
  ASSERT_EQ(mvGetJumboFramesConfig(h, &j), 0u);
  EXPECT_EQ(j.rxMaxFrameSize, 1514u);
  EXPECT_EQ(j.rxEnabled, 0);
  // vlan starts at 7 so that the 0 expected below has to come from the getter.
  uint32_t lso = 0, gso = 0, vlan = 7;
  ASSERT_EQ(mvGetLargeSendOffloadEnabled(h, &lso), 0u);
  EXPECT_EQ(lso, 0xFu);
  ASSERT_EQ(mvGetGiantSendOffloadEnabledV2(h, &gso, 1), 0u);
  EXPECT_EQ(gso, 0x3u);
  ASSERT_EQ(mvGetPortVLANID(h, &vlan), 0u);
  EXPECT_EQ(vlan, 0u);
  cnaChecksumOffloadConfig c{};
  ASSERT_EQ(mvGetChecksumOffloadConfig(h, &c, nullptr), 0u);
  EXPECT_EQ(c.checksumOffload, 5u);
  EXPECT_EQ(c.UDPv6Offload, 5u);
  uint8_t rss = 0;
  ASSERT_EQ(mvGetRSSModeEnabledV2(h, &rss), 0u);
  EXPECT_EQ(rss, 1);
  MACADDR laa{};
  ASSERT_EQ(mvGetConfigLocalAdminAddress(h, &laa), 0u);
  EXPECT_EQ(laa.addr[0], 0);
}

TEST_F(DraventPortTest, SettersWriteTheUtilitysParametersAndWaitTheirFullPauses) {
  const uint32_t h = openA(1);
  const uint32_t before = plat::tickCount();
  cnaJumboFramesConfig j{};
  // Only the receive flag is set and the sizes stay 0, yet JumboPacket becomes 9014 and the
  // read-back shows the transmit side enabled too: one parameter serves both directions.
  j.rxEnabled = 1;
  ASSERT_EQ(mvSetJumboFramesConfig(h, &j), 0u);
  EXPECT_EQ(param(1, "JumboPacket"), "9014");
  EXPECT_EQ(param(0, "JumboPacket"), "1514");  // the other port keeps its value
  // 3 s before the utility runs and 7 s after the port is back.
  EXPECT_GE(plat::tickCount() - before, 10000u);

  cnaJumboFramesConfig back{};
  ASSERT_EQ(mvGetJumboFramesConfig(h, &back), 0u);
  EXPECT_EQ(back.txMaxFrameSize, 9014u);
  EXPECT_EQ(back.txEnabled, 1);

  ASSERT_EQ(mvSetPortVLANID(h, 100), 0u);
  EXPECT_EQ(param(1, "VlanID"), "100");
  ASSERT_EQ(mvSetConfigLocalAdminAddress(h, MACADDR{{0x02, 0xAB, 0xCD, 0x00, 0x11, 0x22}, {}}), 0u);
  EXPECT_EQ(param(1, "LocallyAdministeredAddress"), "02abcd001122");
  // Mask 0x5 leaves only TCPSegmentOffloadV2IPv4 at "1"; the two parameters whose bits are clear
  // are written as "0".
  ASSERT_EQ(mvSetLargeSendOffloadEnabled(h, 0x1 | 0x4), 0u);
  EXPECT_EQ(param(1, "LargeSendOffloadSupport"), "ENABLE");
  EXPECT_EQ(param(1, "TCPSegmentOffloadV1IPv4"), "0");
  EXPECT_EQ(param(1, "TCPSegmentOffloadV2IPv4"), "1");
  EXPECT_EQ(param(1, "TCPSegmentOffloadV2IPv6"), "0");
  // This setter works on the same V2 parameters as the large-send one above: mask 0x2 turns the
  // IPv4 one off again and the IPv6 one on.
  ASSERT_EQ(mvSetGiantSendOffloadEnabled(h, 0x2), 0u);
  EXPECT_EQ(param(1, "TCPSegmentOffloadV2IPv4"), "0");
  EXPECT_EQ(param(1, "TCPSegmentOffloadV2IPv6"), "1");
  uint32_t gso = 0;
  ASSERT_EQ(mvGetGiantSendOffloadEnabledV2(h, &gso, 1), 0u);
  EXPECT_EQ(gso, 0x2u);  // the setter takes the getter's bits
}

TEST_F(DraventPortTest, RefusedValuesRunNothing) {
  const uint32_t h = openA(0);
  const uint32_t before = plat::tickCount();
  // A VLAN ID has 12 bits, so 4096 is the first value that does not fit.
  EXPECT_EQ(mvSetPortVLANID(h, 4096), CNA_STATUS_INVALID_PARAMETER);
  // 9000 is refused while 9014 is accepted at the end of the test, so the value has to be one the
  // parameter knows, not just one below the maximum.
  EXPECT_EQ(mvSetMTU(h, 9000, 1), CNA_STATUS_OUT_OF_RANGE);
  EXPECT_EQ(param(0, "VlanID"), "0");
  EXPECT_EQ(param(0, "JumboPacket"), "1514");
  // Less than the 3 s pause that comes before the utility's run, so both refusals came ahead of
  // it.
  EXPECT_LT(plat::tickCount() - before, 3000u);
  ASSERT_EQ(mvSetMTU(h, 9014, 1), 0u);
  EXPECT_EQ(param(0, "JumboPacket"), "9014");
}

TEST_F(DraventPortTest, WakeOnLanHonoursTheEnabledByte) {
  const uint32_t h = openA(0);
  cnaWOLConfig off{};
  off.enabled = 0;
  // Options are given although the feature is disabled; the enabled byte outranks them and "0" is
  // written.
  off.wakeUpOptions = 3;
  ASSERT_EQ(mvSetWOLConfig(h, &off), 0u);
  EXPECT_EQ(param(0, "WOLOPTION"), "0");
  cnaWOLConfig on{};
  on.enabled = 1;
  // Enabled with no options falls back to option 1, and the setter also stores that 1 in the
  // caller's structure.
  ASSERT_EQ(mvSetWOLConfig(h, &on), 0u);
  EXPECT_EQ(param(0, "WOLOPTION"), "1");
  EXPECT_EQ(on.wakeUpOptions, 1u);
  on.wakeUpOptions = 5;
  ASSERT_EQ(mvSetWOLConfig(h, &on), 0u);
  EXPECT_EQ(param(0, "WOLOPTION"), "1");
  cnaWOLConfig back{};
  ASSERT_EQ(mvGetWOLConfig(h, &back), 0u);
  EXPECT_EQ(back.enabled, 1);
  EXPECT_EQ(back.wakeUpOptions, 1u);
}

TEST_F(DraventPortTest, ChecksumSetterMapsEachFieldToTheDriversCode) {
  const uint32_t h = openA(0);
  cnaChecksumOffloadConfig c{};
  // The driver's codes do not follow the order of the interface's values: 5 becomes 3, 4 becomes
  // 1, 3 becomes 2 and 1 becomes 0. The general field becomes ENABLE instead of a number.
  c.checksumOffload = 5;
  c.IPv4Offload = 5;
  c.TCPv4Offload = 1;
  c.TCPv6Offload = 3;
  c.UDPv4Offload = 4;
  c.UDPv6Offload = 5;
  ASSERT_EQ(mvSetChecksumOffloadConfig(h, &c), 0u);
  EXPECT_EQ(param(0, "CheckSumOffloadSupport"), "ENABLE");
  EXPECT_EQ(param(0, "IPv4ChecksumOffload"), "3");
  EXPECT_EQ(param(0, "TCPChecksumOffloadIPv4"), "0");
  EXPECT_EQ(param(0, "TCPChecksumOffloadIPv6"), "2");
  EXPECT_EQ(param(0, "UDPChecksumOffloadIPv4"), "1");
  EXPECT_EQ(param(0, "UDPChecksumOffloadIPv6"), "3");
}

TEST_F(DraventPortTest, AWriteTheUtilityRefusesStopsTheSetter) {
  const uint32_t h = openA(0);
  // Makes writes on eth0 fail. Mask 0 would otherwise switch everything off, so the unchanged
  // values below show that nothing was written before or after the refusal.
  sim::update([](sim::Node& root) {
    root.ensure("wznicFaults").add("fault").set("command", "write").set("mode", "error").set("nic", "eth0").set("text", "");
  });
  EXPECT_EQ(mvSetLargeSendOffloadEnabled(h, 0), CNA_STATUS_WZNIC_WRITE_PARAM);
  EXPECT_EQ(param(0, "LargeSendOffloadSupport"), "ENABLE");
  EXPECT_EQ(param(0, "TCPSegmentOffloadV1IPv4"), "1");
}

}  // namespace
