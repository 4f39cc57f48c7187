// The wznic.exe dump parsers of Dravent ports, on dumps written by hand.
#include "TestHost.h"
#include "cnaMVCacheEnrich.h"
#include "cnaMVWznic.h"
#include "netMIVOAPI.h"
#include "sim/SimHost.h"

#include <gtest/gtest.h>

#include <cstring>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

using Params = std::vector<std::pair<std::string, std::string>>;

// Builds a dump with a heading that is no parameter, then one line for each pair, such as "VlanID
// [42]  some text". A parser has to find the name, take the text between the brackets and ignore
// the rest. The pairs stay in the order given, and a parameter is missing from the dump when its
// pair is left out.
std::stringstream dumpOf(const Params& params) {
  std::stringstream s;
  s << "wznic utility\r\n";
  for (const auto& [name, value] : params) s << name << "  [" << value << "]  some text\r\n";
  return s;
}

// Parsers read the OS version of the host: one host per OS.
class ParserTest : public TestHost {
 protected:
  uint32_t major_ = 6;
  sim::SimHost buildHost(const std::string& folder) override {
    sim::SimHost h = sim::SimHost::create(folder);
    h.setTimeScale(0);
    h.setOsVersion(major_, 1, 7601, 3);
    return h;
  }
};
class ParserOn5x : public ParserTest {
 protected:
  void SetUp() override {
    // The version must be set before the base SetUp runs, because buildHost copies major_ into the
    // simulated host.
    major_ = 5;
    ParserTest::SetUp();
  }
};

TEST_F(ParserTest, JumboFramesFollowThePacketSize) {
  // 1514 is a 1500-byte payload plus the 14-byte Ethernet header, the largest size that still
  // counts as standard. One byte more, 1515, turns both enable flags on.
  const struct {
    const char* size;
    uint32_t parsed;
    uint8_t on;
  } cases[] = {{"1514", 1514, 0}, {"1515", 1515, 1}, {"9014", 9014, 1}};
  for (const auto& c : cases) {
    auto d = dumpOf({{"JumboPacket", c.size}});
    cnaJumboFramesConfig j{};
    ASSERT_EQ(wznicParseJumboFramesConfig(d, &j), 0u) << c.size;
    EXPECT_EQ(j.rxMaxFrameSize, c.parsed);
    EXPECT_EQ(j.txMaxFrameSize, c.parsed);
    EXPECT_EQ(j.rxEnabled, c.on) << c.size;
    EXPECT_EQ(j.txEnabled, c.on) << c.size;
    EXPECT_EQ(j.valid, 1);
  }
  auto none = dumpOf({{"VlanID", "3"}});
  cnaJumboFramesConfig j{};
  EXPECT_EQ(wznicParseJumboFramesConfig(none, &j), CNA_STATUS_WZNIC_READ_PARAM);
  EXPECT_EQ(j.valid, 0);
}

TEST_F(ParserTest, WakeOnLanOptionsAboveThreeReadAsOff) {
  const struct {
    const char* option;
    uint64_t options;
    uint8_t enabled;
  } cases[] = {{"0", 0, 0}, {"1", 1, 1}, {"3", 3, 1}, {"4", 0, 0}};
  for (const auto& c : cases) {
    auto d = dumpOf({{"WOLOPTION", c.option}});
    cnaWOLConfig w{};
    // The 77 is there to be overwritten: options "0" and "4" must store a 0 and not just leave the
    // field alone.
    w.wakeUpOptions = 77;
    ASSERT_EQ(wznicParseWOLConfig(d, &w), 0u);
    EXPECT_EQ(w.wakeUpOptions, c.options) << c.option;
    EXPECT_EQ(w.enabled, c.enabled) << c.option;
  }
}

TEST_F(ParserTest, VlanIdSetsTheFoundFlagEachTime) {
  auto d = dumpOf({{"VlanID", "42"}});
  uint32_t v = 0;
  ASSERT_EQ(wznicParsePortVLANID(d, &v), 0u);
  EXPECT_EQ(v, 42u);
  EXPECT_EQ(getCacheGlobals()->vlanIdParamFound, 1);
  auto none = dumpOf({{"JumboPacket", "1514"}});
  // With the parameter missing, the caller's 9 stays as it was, but the global flag goes back to
  // 0. A flag left at 1 by the dump before would claim a parameter that this port does not have.
  v = 9;
  EXPECT_EQ(wznicParsePortVLANID(none, &v), CNA_STATUS_WZNIC_READ_PARAM);
  EXPECT_EQ(v, 9u);
  EXPECT_EQ(getCacheGlobals()->vlanIdParamFound, 0);
}

TEST_F(ParserTest, BooleanParametersAndTheirSpellings) {
  uint8_t rss = 7, hds = 7;
  // The two parameters follow different rules. For receive side scaling the word "ENABLE" reads as
  // off, while for header data split the value "2" reads as on.
  auto a = dumpOf({{"ReceiveSideScaling", "ENABLE"}, {"HeaderdataSplit", "2"}});
  ASSERT_EQ(wznicParseRSSModeEnabled(a, &rss), 0u);
  EXPECT_EQ(rss, 0);  // only "1" is on
  ASSERT_EQ(wznicParseHeaderDataSplitEnabled(a, &hds), 0u);
  EXPECT_EQ(hds, 1);
  auto b = dumpOf({{"ReceiveSideScaling", "1"}, {"HeaderdataSplit", "0"}});
  ASSERT_EQ(wznicParseRSSModeEnabled(b, &rss), 0u);
  EXPECT_EQ(rss, 1);
  ASSERT_EQ(wznicParseHeaderDataSplitEnabled(b, &hds), 0u);
  EXPECT_EQ(hds, 0);
}

TEST_F(ParserTest, LocalAdminAddressThatIsNoMacReadsAsZero) {
  MACADDR m{};
  // The 0xAA fill makes sure that the zeros are written by the parser. The call also returns 0, so
  // text that is no address counts as no address set and not as an error.
  std::memset(&m, 0xAA, sizeof m);
  auto text = dumpOf({{"LocallyAdministeredAddress", "Not Present"}});
  ASSERT_EQ(wznicParseConfigLocalAdminAddress(text, &m), 0u);
  EXPECT_EQ(m.addr[0], 0);
  EXPECT_EQ(m.addr[5], 0);
  auto mac = dumpOf({{"LocallyAdministeredAddress", "02AABBCCDDEE"}});
  ASSERT_EQ(wznicParseConfigLocalAdminAddress(mac, &m), 0u);
  EXPECT_EQ(m.addr[0], 0x02);
  EXPECT_EQ(m.addr[5], 0xEE);
}

TEST_F(ParserTest, LargeSendMaskOnWindows6) {
  auto d = dumpOf({{"LargeSendOffloadSupport", "ENABLE"},
                   {"TCPSegmentOffloadV1IPv4", "1"},
                   {"TCPSegmentOffloadV2IPv4", "0"},
                   {"TCPSegmentOffloadV2IPv6", "1"}});
  uint32_t mask = 0;
  ASSERT_EQ(wznicParseLargeSendOffloadEnabled(d, &mask), 0u);
  // The overall switch gives 0x1, V1IPv4 gives 0x2 and V2IPv6 gives 0x8, together 0xB. V2IPv4 is
  // "0" in this dump, and bit 0x4 stays clear.
  EXPECT_EQ(mask, 0x1u | 0x2u | 0x8u);
  // Case counts for the large-send switch.
  auto lower = dumpOf({{"LargeSendOffloadSupport", "enable"},
                       {"TCPSegmentOffloadV1IPv4", "0"},
                       {"TCPSegmentOffloadV2IPv4", "0"},
                       {"TCPSegmentOffloadV2IPv6", "0"}});
  mask = 0;
  ASSERT_EQ(wznicParseLargeSendOffloadEnabled(lower, &mask), 0u);
  EXPECT_EQ(mask, 0u);
  auto missing = dumpOf({{"LargeSendOffloadSupport", "ENABLE"}, {"TCPSegmentOffloadV1IPv4", "1"}});
  mask = 0;
  EXPECT_EQ(wznicParseLargeSendOffloadEnabled(missing, &mask), CNA_STATUS_WZNIC_READ_PARAM);
  // The bits found before the missing parameter stay in the mask, 0x1 + 0x2 = 0x3, so a caller
  // must look at the status before using it.
  EXPECT_EQ(mask, 0x3u);
}

TEST_F(ParserTest, GiantSendAddsItsTwoBits) {
  auto d = dumpOf({{"TCPSegmentOffloadV2IPv4", "1"}, {"TCPSegmentOffloadV2IPv6", "1"}});
  // The parser adds its bits to what is there: 0x100 with 0x1 and 0x2 gives 0x103. The caller has
  // to clear the mask first if it wants these two bits alone.
  uint32_t mask = 0x100;
  ASSERT_EQ(wznicParseGiantSendOffloadEnabled(d, &mask), 0u);
  EXPECT_EQ(mask, 0x103u);
}

TEST_F(ParserTest, ChecksumValuesMapToTheInterfaceCodes) {
  auto d = dumpOf({{"CheckSumOffloadSupport", "enable"},
                   {"IPv4ChecksumOffload", "0"},
                   {"TCPChecksumOffloadIPv4", "1"},
                   {"TCPChecksumOffloadIPv6", "2"},
                   {"UDPChecksumOffloadIPv4", "3"},
                   {"UDPChecksumOffloadIPv6", "7"}});
  cnaChecksumOffloadConfig c{}, second{};
  ASSERT_EQ(wznicParseChecksumOffloadConfig(d, &c, &second), 0u);
  EXPECT_EQ(c.checksumOffload, 5u);  // case does not count here
  EXPECT_EQ(second.checksumOffload, 5u);
  // The dump's numbers are translated and not copied: 0 becomes 1, 1 becomes 4, 2 becomes 3 and 3
  // becomes 5. The 7 is not in the list and becomes 1, the same as 0.
  EXPECT_EQ(c.IPv4Offload, 1u);
  EXPECT_EQ(c.TCPv4Offload, 4u);
  EXPECT_EQ(c.TCPv6Offload, 3u);
  EXPECT_EQ(c.UDPv4Offload, 5u);
  EXPECT_EQ(c.UDPv6Offload, 1u);
  // Every field is read; the answer is the last lookup's.
  auto gap = dumpOf({{"CheckSumOffloadSupport", "DISABLE"}, {"TCPChecksumOffloadIPv4", "3"}});
  cnaChecksumOffloadConfig g{};
  // The last parameter looked up is missing, so the status is an error although the TCPv4 value
  // was found and stored. Null is accepted for the second record.
  EXPECT_EQ(wznicParseChecksumOffloadConfig(gap, &g, nullptr), CNA_STATUS_WZNIC_READ_PARAM);
  EXPECT_EQ(g.checksumOffload, 1u);
  EXPECT_EQ(g.TCPv4Offload, 5u);
}

TEST_F(ParserTest, TxRxValuesOutsideTheListReadAsDisabled) {
  // An unlisted value such as "9" is a successful read with code 1. A missing parameter, tested
  // below, is an error that leaves the output alone.
  const struct {
    const char* text;
    uint32_t code;
  } cases[] = {{"1", 4}, {"2", 3}, {"3", 5}, {"0", 1}, {"9", 1}};
  for (const auto& c : cases) {
    auto d = dumpOf({{"X", c.text}});
    uint32_t v = 0;
    ASSERT_EQ(readTxRXParamValue(d, "X", &v), 0u);
    EXPECT_EQ(v, c.code) << c.text;
  }
  auto d = dumpOf({});
  uint32_t v = 42;
  EXPECT_EQ(readTxRXParamValue(d, "X", &v), CNA_STATUS_WZNIC_READ_PARAM);
  EXPECT_EQ(v, 42u);
}

TEST_F(ParserOn5x, BeforeWindows6OnlyTheOverallSwitchesCount) {
  // The dump holds the two overall switches and none of the per-protocol parameters. Both parsers
  // still return 0, so on this version they do not ask for the others.
  auto d = dumpOf({{"LargeSendOffloadSupport", "ENABLE"}, {"CheckSumOffloadSupport", "ENABLE"}});
  uint32_t mask = 0;
  ASSERT_EQ(wznicParseLargeSendOffloadEnabled(d, &mask), 0u);
  EXPECT_EQ(mask, 1u);
  cnaChecksumOffloadConfig c{};
  ASSERT_EQ(wznicParseChecksumOffloadConfig(d, &c, nullptr), 0u);
  // The switch's code 5 is copied into all six fields, so callers find the per-protocol fields
  // filled on the older system too.
  for (uint32_t v : {c.checksumOffload, c.IPv4Offload, c.TCPv4Offload, c.TCPv6Offload, c.UDPv4Offload,
                     c.UDPv6Offload})
    EXPECT_EQ(v, 5u);
}

}  // namespace
