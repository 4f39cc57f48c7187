// Driver parameters of NIC-driver ports: conversions both ways, reset texts,
// multi-parameter sequences and library failures.
#include "VkPortFixture.h"
#include "cnaConversions.h"
#include "cnaVkParams.h"
#include "cnaVkPorts.h"
#include "plat/clock.h"

#include <functional>

namespace {

using Getter = std::function<CNA_STATUS(const portData*, uint32_t*)>;
using Setter = std::function<CNA_STATUS(const portData*, uint32_t, uint8_t)>;

// A parameter's generic accessors as the case tables call them.
Getter get32(const vkDriverParam& d) {
  // The returned function keeps a reference to the descriptor, so the descriptor must outlive it.
  // The kVk objects used in the tables live at namespace scope and do.
  return [&d](const portData* p, uint32_t* out) { return vkGetParam(d, p, out); };
}
Getter getU8(const vkDriverParam& d) {
  return [&d](const portData* p, uint32_t* out) {
    uint8_t v = 0;
    // The 8-bit variable makes the call use the parameter's byte form. It is widened into the
    // output even when the call fails, so a test can see the preset the getter left behind.
    CNA_STATUS st = vkGetParam(d, p, &v);
    *out = v;
    return st;
  };
}
Setter set(const vkDriverParam& d) {
  return [&d](const portData* p, uint32_t v, uint8_t r) { return vkSetParam(d, p, v, r); };
}
Setter setU8(const vkDriverParam& d) {
  // The cast selects the byte form of the setter and keeps just the low eight bits, so the tables
  // pass small values here.
  return [&d](const portData* p, uint32_t v, uint8_t r) { return vkSetParam(d, p, static_cast<uint8_t>(v), r); };
}

// Ties both sides of a conversion together: the number callers use and the text the driver stores.
// They often differ, as with 4096 transmit buffers stored as "2".
struct ParamCase {
  const char* label;
  // The exact key of the driver parameter. Some names end in a space, which belongs to the key, so
  // trimming it would address a different parameter.
  const char* param;
  Setter set;
  Getter get;
  uint32_t value;
  // Either an index into the parameter's table, as "4" for 16384 receive buffers, or the plain
  // number, as "100" for the VLAN.
  const char* text;
};

std::vector<ParamCase> paramCases() {
  return {
      {"vlan", "VlanID", set(kVkPortVLANID), get32(kVkPortVLANID), 100, "100"},
      {"optimization", "Optimization", set(kVkPortOptimizationMode), get32(kVkPortOptimizationMode), 2, "1"},
      {"tx buffers", "Number of Transmit Buffers", set(kVkTransmitBufferCount), get32(kVkTransmitBufferCount), 4096, "2"},
      {"rx buffers", "Number of Receive Buffers ", set(kVkReceiveBufferCount), get32(kVkReceiveBufferCount), 16384, "4"},
      {"jumbo buffers", "Max Jumbo Buffers", set(kVkMaxJumboBuffers), get32(kVkMaxJumboBuffers), 8192, "3"},
      {"health", "Health Monitoring", setU8(kVkHealthMonitoringEnabled), getU8(kVkHealthMonitoringEnabled),
       0, "0"},
      {"chimney", "Chimney Mode", set(kVkChimneyMode), get32(kVkChimneyMode), 2, "1"},
      {"completion queue", "CompletionQueueSize", set(kVkRxCompletionQueueSize), get32(kVkRxCompletionQueueSize), 32768,
       "5"},
      {"interrupt moderation", "Interrupt Moderation", setU8(kVkInterruptModerationEnabled),
       getU8(kVkInterruptModerationEnabled), 0, "0"},
      {"rss rings", "Receive Side Scaling Rings", set(kVkRSSRingCount), get32(kVkRSSRingCount), 8, "8"},
      {"rss", "ReceiveSideScaling", setU8(kVkRSSModeEnabled), getU8(kVkRSSModeEnabled), 0, "0"},
      {"flow control", "FlowControl", set(kVkFlowControl),
       [](const portData* p, uint32_t* o) { return vkGetFlowControl(p, o, nullptr); }, 4, "1"},
      {"tcp offload", "TCPConnectionOffloadIPv4 ", setU8(kVkTCPConnectionOffloadIPv4Enabled),
       getU8(kVkTCPConnectionOffloadIPv4Enabled), 0, "0"},
      {"large receive", "Large Receive Offload", setU8(kVkLargeReceiveOffloadEnabled),
       getU8(kVkLargeReceiveOffloadEnabled), 0, "0"},
  };
}

// For each family, the value is written with a reset, then checked as stored text, as active text
// and through the getter. Checking the text as well catches a setter and getter that are wrong in
// the same way.
TEST_F(VkPortTest, EveryParameterRoundTripsOnEveryFamily) {
  for (Fam f : {R4V, CORLA, BRISA}) {
    const portData pd = record(f);
    for (const auto& c : paramCases()) {
      SCOPED_TRACE(std::string(c.label) + " family " + std::to_string(f));
      ASSERT_EQ(c.set(&pd, c.value, 1), 0u);
      EXPECT_EQ(param(f, c.param), c.text);
      EXPECT_EQ(active(f, c.param), c.text);  // "Reset" applied it
      // A value that no case expects, so a getter that returns success without writing its output
      // fails the comparison.
      uint32_t back = 0xDEAD;
      ASSERT_EQ(c.get(&pd, &back), 0u);
      EXPECT_EQ(back, c.value);
    }
  }
}

// Only 1 asks for a reset; 2 is treated like 0. The rounds write 7, 8 and 9, so at the end 9 is
// stored but 8, written with the reset, is still the active value.
TEST_F(VkPortTest, ResetByteChoosesResetText) {
  const portData pd = record(CORLA);
  for (uint8_t reset : {0, 1, 2}) {
    ASSERT_EQ(vkSetParam(kVkPortVLANID, &pd, 7 + reset, reset), 0u);
    EXPECT_EQ(writes(CORLA).back().reset, reset == 1 ? "Reset" : "NoReset");
  }
  EXPECT_EQ(active(CORLA, "VlanID"), "8");  // the one write with "Reset"
}

TEST_F(VkPortTest, OutOfTableValuesAreRefusedOrReported) {
  const portData pd = record(R4V);
  // 3000 is not an entry of the buffer table. It is refused, not rounded to a neighbour, and the
  // empty write list shows that the check comes before the driver is touched.
  EXPECT_EQ(vkSetParam(kVkReceiveBufferCount, &pd, 3000, 1), CNA_STATUS_OUT_OF_RANGE);
  EXPECT_EQ(vkSetParam(kVkFlowControl, &pd, 2, 1), CNA_STATUS_OUT_OF_RANGE);
  EXPECT_EQ(vkSetParam(kVkPortOptimizationMode, &pd, 0, 1), CNA_STATUS_OUT_OF_RANGE);
  EXPECT_TRUE(writes(R4V).empty());

  struct Case {
    const char* param;
    const char* text;
    Getter get;
    uint32_t expected;
  };
  // Here the driver already holds a text that the table does not know. The getter reports it and
  // still sets its output: 0 for the two 32-bit parameters and 1 for the two switches.
  const Case cases[] = {
      {"Number of Transmit Buffers", "3", get32(kVkTransmitBufferCount), 0},
      {"CompletionQueueSize", "9", get32(kVkRxCompletionQueueSize), 0},
      {"TCPConnectionOffloadIPv4 ", "4", getU8(kVkTCPConnectionOffloadIPv4Enabled), 1},  // keeps its preset
      {"Large Receive Offload", "-1", getU8(kVkLargeReceiveOffloadEnabled), 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.param);
    setParam(R4V, c.param, c.text);
    uint32_t out = 0xBEEF;
    EXPECT_EQ(c.get(&pd, &out), CNA_STATUS_OUT_OF_RANGE);
    EXPECT_EQ(out, c.expected);
  }
}

// The text runs from the first opening bracket to the first closing one, or to the end if none
// follows. In "x] then [3]" the closing bracket comes first, so the result is empty and not "3".
TEST_F(VkPortTest, ParseParamValueTakesTheFirstBracketedText) {
  struct Case {
    const char* in;
    const char* out;
  };
  const Case cases[] = {
      {"Receive buffers [4] (0=1024)", "4"}, {"[12]", "12"},  {"open [7 and more", "7 and more"},
      {"no brackets", ""},                   {"x] then [3]", ""}, {"", ""},
      {"[", ""},                             {"a[]", ""},
  };
  for (const auto& c : cases) {
    // The parser gets a writable copy, since string literals must not be modified, and the result
    // is compared while that copy still exists.
    char buf[64];
    std::snprintf(buf, sizeof buf, "%s", c.in);
    EXPECT_STREQ(vkParseParamValue(buf), c.out) << c.in;
  }
}

// Both outputs receive the same value. The second one is optional: the parameter table above
// passes null for it.
TEST_F(VkPortTest, FlowControlGetterFillsTheSecondOutput) {
  const portData pd = record(BRISA);
  setParam(BRISA, "FlowControl", "1");
  uint32_t a = 0, b = 0;
  ASSERT_EQ(vkGetFlowControl(&pd, &a, &b), 0u);
  EXPECT_EQ(a, CNA_TOE_TX_ENABLE);
  EXPECT_EQ(b, CNA_TOE_TX_ENABLE);
}

// The descriptor is the same, but the name written depends on the host version at the time of the
// call, so the choice must not be cached when the host is set differently.
TEST_F(VkPortTest, RssRingsParameterFollowsTheHostVersion) {
  const portData pd = record(R4V);
  setOs(6, 2);
  ASSERT_EQ(vkSetParam(kVkRSSRingCount, &pd, 2, 1), 0u);
  EXPECT_EQ(writes(R4V).back().name, "Receive Side Scaling Rings V2");
  setOs(5, 2);
  ASSERT_EQ(vkSetParam(kVkRSSRingCount, &pd, 2, 1), 0u);
  EXPECT_EQ(writes(R4V).back().name, "Receive Side Scaling Rings");
}

// One stored number carries two switches: bit 0 for priority and bit 1 for VLAN tagging. Each
// setter must read the number, change its own bit and write it back: from 1, turning tagging on
// gives 3, and turning priority off then gives 2.
TEST_F(VkPortTest, PriorityAndVlanTaggingShareOneParameter) {
  const portData pd = record(CORLA);
  setParam(CORLA, "PriorityVLANTag", "1");
  ASSERT_EQ(vkSetVLANTaggingEnabled(&pd, 1, 1), 0u);
  EXPECT_EQ(param(CORLA, "PriorityVLANTag"), "3");
  uint8_t vlan = 0;
  uint32_t pfc = 0;
  ASSERT_EQ(vkGetVLANTaggingEnabled(&pd, &vlan), 0u);
  ASSERT_EQ(vkGetPriorityFlowControl(&pd, &pfc), 0u);
  EXPECT_EQ(vlan, 1);
  EXPECT_EQ(pfc, CNA_PFC_ENABLE);
  ASSERT_EQ(vkSetPriorityFlowControl(&pd, 1, 1), 0u);
  EXPECT_EQ(param(CORLA, "PriorityVLANTag"), "2");
  ASSERT_EQ(vkSetPriorityFlowControl(&pd, 5, 1), 0u);
  EXPECT_EQ(param(CORLA, "PriorityVLANTag"), "3");

  // A value outside 0..3 stops both setters before any write.
  setParam(CORLA, "PriorityVLANTag", "7");
  // With a stored 7 the other switch cannot be told, so a setter has nothing valid to merge into.
  // The unchanged write count shows that the stored text is left as it was.
  const size_t before = writes(CORLA).size();
  EXPECT_EQ(vkSetVLANTaggingEnabled(&pd, 0, 1), CNA_STATUS_OUT_OF_RANGE);
  EXPECT_EQ(vkSetPriorityFlowControl(&pd, 5, 1), CNA_STATUS_OUT_OF_RANGE);
  EXPECT_EQ(writes(CORLA).size(), before);
}

// Turns the recorded writes into texts such as "name=value/reset", so one comparison covers names,
// values, reset texts and their order.
class ChecksumSequence : public VkPortTest {
 protected:
  std::vector<std::string> sequence(Fam f) {
    std::vector<std::string> out;
    for (auto& w : writes(f)) out.push_back(w.name + "=" + w.value + "/" + w.reset);
    return out;
  }
};

// The driver numbers differ from the callers' values: 5 becomes 3, 4 becomes 1, 3 becomes 2 and 1
// becomes 0. Just the last of the five writes carries the reset, so the port restarts once and not
// after each field.
TEST_F(ChecksumSequence, LastWriteResetsOnNewerHosts) {
  const portData pd = record(R4V);
  cnaChecksumOffloadConfig cfg{};
  // This field has no driver parameter of its own here: it causes no write, and it reads back as
  // 0.
  cfg.checksumOffload = 9;
  cfg.IPv4Offload = 5;
  cfg.TCPv4Offload = 4;
  cfg.TCPv6Offload = 3;
  cfg.UDPv4Offload = 1;
  cfg.UDPv6Offload = 5;
  ASSERT_EQ(vkSetChecksumOffloadConfig(&pd, &cfg, 1), 0u);
  EXPECT_EQ(sequence(R4V), (std::vector<std::string>{
                               "IPv4ChecksumOffload=3/NoReset", "TCPChecksumOffloadIPv4=1/NoReset",
                               "TCPChecksumOffloadIPv6=2/NoReset", "UDPChecksumOffloadIPv4=0/NoReset",
                               "UDPChecksumOffloadIPv6=3/Reset"}));
  cnaChecksumOffloadConfig back{};
  ASSERT_EQ(vkGetChecksumOffloadConfig(&pd, &back, nullptr), 0u);
  EXPECT_EQ(back.checksumOffload, 0u);
  EXPECT_EQ(back.IPv4Offload, 5u);
  EXPECT_EQ(back.TCPv4Offload, 4u);
  EXPECT_EQ(back.TCPv6Offload, 3u);
  EXPECT_EQ(back.UDPv4Offload, 1u);
  EXPECT_EQ(back.UDPv6Offload, 5u);
}

// On host 5.2 the two IPv6 fields are dropped even though the caller filled them in. The reset
// then has to move to UDP over IPv4, the last field still written.
TEST_F(ChecksumSequence, OlderHostsWriteOnlyIPv4AndResetOnUdp) {
  setOs(5, 2);
  const portData pd = record(CORLA);
  cnaChecksumOffloadConfig cfg{};
  cfg.IPv4Offload = 5;
  cfg.TCPv4Offload = 4;
  cfg.TCPv6Offload = 3;
  cfg.UDPv4Offload = 1;
  cfg.UDPv6Offload = 5;
  ASSERT_EQ(vkSetChecksumOffloadConfig(&pd, &cfg, 1), 0u);
  EXPECT_EQ(sequence(CORLA), (std::vector<std::string>{"IPv4ChecksumOffload=3/NoReset",
                                                        "TCPChecksumOffloadIPv4=1/NoReset",
                                                        "UDPChecksumOffloadIPv4=0/Reset"}));
}

// A field of 0 means leave as is and causes no write. The reset belongs to the last write that
// really happens, not to a fixed field. Otherwise this call would store its values and never apply
// them.
TEST_F(ChecksumSequence, SkippedLastFieldStillEndsWithReset) {
  const portData pd = record(BRISA);
  cnaChecksumOffloadConfig cfg{};
  cfg.IPv4Offload = 4;
  cfg.UDPv4Offload = 3;  // TCP fields and UDP over IPv6 are left as they are
  ASSERT_EQ(vkSetChecksumOffloadConfig(&pd, &cfg, 1), 0u);
  EXPECT_EQ(sequence(BRISA),
            (std::vector<std::string>{"IPv4ChecksumOffload=1/NoReset", "UDPChecksumOffloadIPv4=2/Reset"}));
  // This parameter was written with "NoReset", yet it is active now: the reset of the later write
  // applies the pending ones too.
  EXPECT_EQ(active(BRISA, "IPv4ChecksumOffload"), "1");
  EXPECT_EQ(active(BRISA, "UDPChecksumOffloadIPv4"), "2");
}

// The failure is bound to one device name. The first port returns the mapped library status, and
// the second port of the same adapter takes the same configuration without error.
TEST_F(ChecksumSequence, FailedWritesAreReportedAndTheSequenceGoesOn) {
  const portData pd = record(R4V);
  fail("wz_write_nic_param", WZ_STATUS_DRIVER_TIMEOUT, dev(R4V));
  cnaChecksumOffloadConfig cfg{};
  cfg.IPv4Offload = cfg.TCPv4Offload = cfg.UDPv4Offload = 5;
  EXPECT_EQ(vkSetChecksumOffloadConfig(&pd, &cfg, 1), cnaMapWZToolsStatus(WZ_STATUS_DRIVER_TIMEOUT));
  // Another port is not touched by the fault.
  const portData other = record(R4V, 1);
  EXPECT_EQ(vkSetChecksumOffloadConfig(&other, &cfg, 1), 0u);
}

// The mask has one bit for each parameter: 0x6 is bit 1 for V1 over IPv4 plus bit 2 for V2 over
// IPv4. A clear bit is written as 0 and not skipped, so the call always sets the full state.
TEST_F(ChecksumSequence, LargeSendSequenceEndsWithReset) {
  const portData pd = record(CORLA);
  ASSERT_EQ(vkSetLargeSendOffloadEnabled(&pd, 0x6, 1), 0u);
  EXPECT_EQ(sequence(CORLA), (std::vector<std::string>{"Large Send Offload V1 IPv4=1/NoReset",
                                                        "Large Send Offload V2 IPv4=1/NoReset",
                                                        "Large Send Offload V2 IPv6=0/Reset"}));
  uint32_t mask = 0;
  ASSERT_EQ(vkGetLargeSendOffloadEnabled(&pd, &mask), 0u);
  EXPECT_EQ(mask, 0x6u);

  setOs(5, 2);
  ASSERT_EQ(vkSetLargeSendOffloadEnabled(&pd, 0x2, 1), 0u);
  EXPECT_EQ(sequence(CORLA).back(), "Large Send Offload V1 IPv4=1/Reset");
  ASSERT_EQ(vkGetLargeSendOffloadEnabled(&pd, &mask), 0u);
  // V2 over IPv4 is still stored as 1 from the first call. The older host's getter leaves it out,
  // so the mask is 0x2 and not 0x6.
  EXPECT_EQ(mask, 0x2u);
}

TEST_F(VkPortTest, JumboFramesAndMtu) {
  const portData pd = record(R4V);
  struct Case {
    const char* text;
    uint32_t size;
    uint8_t enabled;
  };
  // 1514 is the largest frame size that still counts as normal, and 1515 is the first that reads
  // as jumbo. Both directions come from the one stored number, so their sizes and flags agree.
  for (const Case& c : {Case{"1514", 1514, 0}, Case{"1515", 1515, 1}, Case{"9614", 9614, 1}}) {
    setParam(R4V, "Max Ethernet Frame Size", c.text);
    cnaJumboFramesConfig j;
    std::memset(&j, 0xAA, sizeof j);
    // This getter takes the instance name and not the port record, unlike the setter below.
    ASSERT_EQ(vkGetJumboFramesConfig(pd.nicInstanceName, &j), 0u);
    EXPECT_EQ(j.rxMaxFrameSize, c.size);
    EXPECT_EQ(j.txMaxFrameSize, c.size);
    EXPECT_EQ(j.rxEnabled, c.enabled);
    EXPECT_EQ(j.txEnabled, c.enabled);
    EXPECT_EQ(j.valid, 1);
    EXPECT_EQ(j.reserved[0], 0);
  }
  // The sizes are left 0 and play no part in this call: switching on stores the largest size,
  // 9614, and switching off stores 1514.
  cnaJumboFramesConfig set{};
  set.txEnabled = 1;
  ASSERT_EQ(vkSetJumboFramesConfig(&pd, &set, 1), 0u);
  EXPECT_EQ(param(R4V, "Max Ethernet Frame Size"), "9614");
  set.txEnabled = 0;
  ASSERT_EQ(vkSetJumboFramesConfig(&pd, &set, 1), 0u);
  EXPECT_EQ(param(R4V, "Max Ethernet Frame Size"), "1514");
  // The MTU goes into the same parameter as the jumbo setting, so each of the two setters replaces
  // what the other one stored.
  ASSERT_EQ(vkSetMTU(&pd, 4000, 0), 0u);
  EXPECT_EQ(param(R4V, "Max Ethernet Frame Size"), "4000");
  EXPECT_EQ(writes(R4V).back().reset, "NoReset");
}

TEST_F(VkPortTest, LocallyAdministeredAddress) {
  const portData pd = record(BRISA);
  // The address is stored as twelve hex digits without separators. The comparisons cover all eight
  // bytes, so the two reserved ones must be zeroed by the getter as well.
  MACADDR mac{{0x02, 0x11, 0x22, 0x33, 0x44, 0x55}, {0, 0}};
  ASSERT_EQ(vkSetConfigLocalAdminAddress(&pd, mac, 1), 0u);
  EXPECT_EQ(param(BRISA, "LocallyAdministeredAddress"), "021122334455");
  MACADDR back;
  std::memset(&back, 0xEE, sizeof back);
  ASSERT_EQ(vkGetConfigLocalAdminAddress(&pd, &back), 0u);
  EXPECT_EQ(std::memcmp(&back, &mac, 8), 0);

  // A text that is no address is not an error: the getter succeeds with an all-zero address, which
  // callers have to take as none set.
  setParam(BRISA, "LocallyAdministeredAddress", "not-a-mac");
  std::memset(&back, 0xEE, sizeof back);
  EXPECT_EQ(vkGetConfigLocalAdminAddress(&pd, &back), 0u);
  const MACADDR zero{};
  EXPECT_EQ(std::memcmp(&back, &zero, 8), 0);
}

// Any nonzero state is stored as "1". On the default host a requested reset is ignored and
// "NoReset" is written, while on 5.2 the caller's choice counts.
TEST_F(VkPortTest, MiniDumpSwitchResetTextDependsOnHost) {
  const portData pd = record(CORLA);
  ASSERT_EQ(vkSetFwMiniDumpStateParam(&pd, 7, 1), 0u);
  EXPECT_EQ(param(CORLA, "FWDUMP"), "1");
  EXPECT_EQ(writes(CORLA).back().reset, "NoReset");
  setOs(5, 2);
  ASSERT_EQ(vkSetFwMiniDumpStateParam(&pd, 0, 1), 0u);
  EXPECT_EQ(writes(CORLA).back().reset, "Reset");
  ASSERT_EQ(vkSetFwMiniDumpStateParam(&pd, 1, 0), 0u);
  EXPECT_EQ(writes(CORLA).back().reset, "NoReset");
  uint32_t state = 5;
  ASSERT_EQ(vkGetFwMiniDumpStateParam(&pd, &state), 0u);
  EXPECT_EQ(state, 1u);
}

TEST_F(VkPortTest, ActivateWritesJumboBuffersBackWithResetAndWaits) {
  const portData pd = record(R4V);
  // Stored without a reset, 4096 becomes the pending text "2" while the active one is still "1".
  // This gives the activation something to apply.
  ASSERT_EQ(vkSetParam(kVkMaxJumboBuffers, &pd, 4096, 0), 0u);
  EXPECT_EQ(active(R4V, "Max Jumbo Buffers"), "1");
  const uint32_t t0 = plat::tickCount();
  ASSERT_EQ(vkActivateConfigParameters(&pd), 0u);
  // The call does not return until at least 10000 ticks have passed. The unsigned difference stays
  // right even if the tick counter wraps in between.
  EXPECT_GE(plat::tickCount() - t0, 10000u);
  EXPECT_EQ(writes(R4V).back().name, "Max Jumbo Buffers");
  // The value written is the one already stored. The write exists for its reset text, which makes
  // the pending parameters active without changing any setting.
  EXPECT_EQ(writes(R4V).back().value, "2");
  EXPECT_EQ(writes(R4V).back().reset, "Reset");
  EXPECT_EQ(active(R4V, "Max Jumbo Buffers"), "2");
}

TEST_F(VkPortTest, LibraryFailuresAreMappedAndOutputsKeepPresets) {
  const portData pd = record(BRISA);
  fail("wz_read_nic_param", WZ_STATUS_DRIVER_IOCTL_ERROR, dev(BRISA));
  uint8_t tcp = 0;
  EXPECT_EQ(vkGetParam(kVkTCPConnectionOffloadIPv4Enabled, &pd, &tcp), CNA_STATUS_WZTOOLS_ERROR);
  // The outputs get their presets before the library is asked, so after a failure they hold 1 and
  // 2 here and not the caller's 0. The status must be checked before the value is used.
  EXPECT_EQ(tcp, 1);
  uint32_t pfc = 0;
  EXPECT_EQ(vkGetPriorityFlowControl(&pd, &pfc), CNA_STATUS_WZTOOLS_ERROR);
  EXPECT_EQ(pfc, 2u);
  // This setter and the activation both start with a read, so a failing read stops them although
  // writing still works at this point.
  EXPECT_EQ(vkSetVLANTaggingEnabled(&pd, 1, 1), CNA_STATUS_WZTOOLS_ERROR);
  EXPECT_EQ(vkActivateConfigParameters(&pd), CNA_STATUS_WZTOOLS_ERROR);

  fail("wz_write_nic_param", WZ_STATUS_NOT_FOUND, dev(BRISA));
  EXPECT_EQ(vkSetParam(kVkPortVLANID, &pd, 5, 1), CNA_STATUS_NOT_FOUND);
  // The driver refuses a value outside its own list.
  const portData r4v = record(R4V);
  // 5000 is beyond the VLAN range, but the conversion passes it on as a plain number, and the
  // refusal comes back as a library error instead of out of range. R4V is used because no failure
  // is set for it.
  EXPECT_EQ(vkSetParam(kVkPortVLANID, &r4v, 5000, 1), CNA_STATUS_WZTOOLS_ERROR);
}

TEST_F(VkPortTest, IdentityGetters) {
  portData pd = record(CORLA, 1);
  char name[128];
  ASSERT_EQ(vkGetIfName(&pd, name, sizeof name), 0u);
  EXPECT_EQ(name, dev(CORLA, 1));
  // A short buffer is not an error: five bytes receive four characters and the terminator, with no
  // sign that the name was cut. A size of 0 is refused, as not even the terminator would fit.
  char small[5];
  ASSERT_EQ(vkGetIfName(&pd, small, sizeof small), 0u);
  EXPECT_EQ(std::string(small), dev(CORLA, 1).substr(0, 4));
  EXPECT_EQ(vkGetIfName(&pd, small, 0), CNA_STATUS_INVALID_PARAMETER);

  MACADDR mac;
  std::memset(&mac, 0xEE, sizeof mac);
  ASSERT_EQ(vkGetCurrentAddress(&pd, &mac), 0u);
  EXPECT_EQ(std::memcmp(mac.addr, specs_[CORLA].ports[1].currentMac.data(), 6), 0);
  EXPECT_EQ(mac.reserved[0], 0);

  // An all-zero permanent MAC from the library falls back on the record's.
  editPort(CORLA, [](sim::Node&, sim::Node& p) { p.set("permanentMac", "00:00:00:00:00:00"); }, 1);
  std::memset(&mac, 0xEE, sizeof mac);
  ASSERT_EQ(vkGetPhysicalMACAddress(&pd, &mac), 0u);
  EXPECT_EQ(std::memcmp(mac.addr, pd.MAC, 6), 0);
  // With the record's address cleared as well and both library sources failing, no fallback is
  // left, so the library error finally reaches the caller.
  std::memset(pd.MAC, 0, sizeof pd.MAC);
  fail("wz_get_permanent_mac", WZ_STATUS_FIRMWARE_ERROR);
  fail("wz_get_camram_macaddr", WZ_STATUS_FIRMWARE_ERROR);
  EXPECT_EQ(vkGetPhysicalMACAddress(&pd, &mac), CNA_STATUS_WZTOOLS_ERROR);

  fail("wz_open_handle", WZ_STATUS_NOT_FOUND, dev(CORLA, 1));
  EXPECT_EQ(vkGetCurrentAddress(&pd, &mac), CNA_STATUS_NOT_FOUND);
}

TEST_F(VkPortTest, PortDeviceHandleChecksTheKind) {
  const uint32_t nic = openPort(R4V);
  const uint32_t mv = openPort(R4V, 0, CNA_BACKEND_MVLIB);
  WZ_HANDLE h = nullptr;
  ASSERT_EQ(vkGetPortDeviceHandle(nic, &h), 0u);
  ASSERT_NE(h, nullptr);
  // The caller owns the device handle it was given and has to close it.
  EXPECT_EQ(cna_close_handle(h), 0u);
  EXPECT_EQ(vkGetPortDeviceHandle(mv, &h), CNA_STATUS_INVALID_HANDLE);
  // A number that was never given out gets the same answer as a port of the other backend, so
  // callers cannot tell the two apart by status.
  EXPECT_EQ(vkGetPortDeviceHandle(9999, &h), CNA_STATUS_INVALID_HANDLE);
  fail("wz_open_handle", WZ_STATUS_DRIVER_NOT_INSTALLED);
  EXPECT_EQ(vkGetPortDeviceHandle(nic, &h), CNA_STATUS_DRIVER_NOT_INSTALLED);
  // A failed call leaves null in the output and not the handle closed above, so it cannot be
  // closed twice by accident.
  EXPECT_EQ(h, nullptr);
}

// Both ways of opening check the mode first. The made-up adapter number and the zero address are
// therefore answered with the conflict and not as unknown.
TEST_F(VkPortTest, OpensNeedCacheDataMode) {
  uint32_t handle = 0;
  MACADDR mac{};
  EXPECT_EQ(vkOpenPortByAdapter(12345, 0, &handle), CNA_STATUS_CONFIG_CONFLICT);
  EXPECT_EQ(vkOpenPortByPhysMACAddr(mac, &handle), CNA_STATUS_CONFIG_CONFLICT);
}

}  // namespace
