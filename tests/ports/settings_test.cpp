// The per-port settings exports over NIC-driver ports: every family's getter
// and setter reach the host's driver parameters, unserved kinds answer 29,
// the checks come in their order, and cached reads leave the port alone.
#include "EventLogCapture.h"
#include "PortFixture.h"

#include <functional>
#include <string>

namespace {

using Set = std::function<CNA_STATUS(uint32_t port, uint32_t value)>;
using Get = std::function<CNA_STATUS(uint32_t port, uint32_t* value)>;

// Wraps a setter with a narrower argument so that it fits the table's common type. The cast drops
// high bits: with an 8-bit T, 300 would arrive as 44, so table values must fit T.
template <class T>
Set u8Set(CNA_STATUS (*fn)(CNA_HANDLE, T)) {
  return [fn](uint32_t p, uint32_t v) { return fn(p, static_cast<T>(v)); };
}
// Wraps a getter with a narrow output. The final argument 1 asks the port and not the cache, and
// the 0xEE start value exposes a getter that reports success without writing: 238 would come back
// where 0 is expected.
template <class T>
Get u8Get(CNA_STATUS (*fn)(CNA_HANDLE, T*, uint8_t)) {
  return [fn](uint32_t p, uint32_t* v) {
    T t = 0xEE;
    CNA_STATUS st = fn(p, &t, 1);
    *v = t;
    return st;
  };
}
// The caller's own variable goes straight to the getter, so the caller chooses the start value
// that reveals a missing write.
Get u32Get(CNA_STATUS (*fn)(CNA_HANDLE, uint32_t*, uint8_t)) {
  return [fn](uint32_t p, uint32_t* v) { return fn(p, v, 1); };
}
// For getters that have no argument to choose between cache and port. With cache mode off they
// read the port, so the result can be compared like the others.
Get u8GetPlain(CNA_STATUS (*fn)(CNA_HANDLE, uint8_t*)) {
  return [fn](uint32_t p, uint32_t* v) {
    uint8_t t = 0xEE;
    CNA_STATUS st = fn(p, &t);
    *v = t;
    return st;
  };
}

// One row ties an export pair to what the driver should hold. A row is set, compared with the
// host's text and read back, so a new setting needs only a new row.
struct Family {
  const char* label;
  // The name is the lookup key and must match the host's spelling exactly. Some names end in a
  // blank that belongs to the key.
  const char* param;  // the driver parameter in the host
  Set set;            // the plain setter
  Get get;            // the live getter
  uint32_t value;
  // This is often a code and not the number itself: 4096 transmit buffers are stored as 2, while
  // VLAN 100 is stored as 100.
  const char* text;   // the parameter's value in the host
  const char* resetText;  // the reset text of the plain setter
};

// Getters with another shape are wrapped in lambdas. Flow control has a second output, passed as
// null here, which the getter accepts.
std::vector<Family> families() {
  return {
      {"vlan id", "VlanID", cnaSetPortVLANID, u32Get(cnaGetPortVLANIDV2), 100, "100", "Reset"},
      {"optimization", "Optimization", cnaSetPortOptimizationMode, u32Get(cnaGetPortOptimizationMode), 2, "1",
       "Reset"},
      {"tx buffers", "Number of Transmit Buffers", cnaSetTransmitBufferCount, u32Get(cnaGetTransmitBufferCount),
       4096, "2", "Reset"},
      {"rx buffers", "Number of Receive Buffers ", cnaSetReceiveBufferCount, u32Get(cnaGetReceiveBufferCount), 16384,
       "4", "Reset"},
      {"jumbo buffers", "Max Jumbo Buffers", cnaSetMaxJumboBuffers, u32Get(cnaGetMaxJumboBuffers), 8192, "3",
       "Reset"},
      {"health", "Health Monitoring", u8Set(cnaSetHealthMonitoringEnabled), u8Get(cnaGetHealthMonitoringEnabled), 0,
       "0", "Reset"},
      {"chimney", "Chimney Mode", cnaSetChimneyMode, u32Get(cnaGetChimneyMode), 2, "1", "Reset"},
      {"completion queue", "CompletionQueueSize", cnaSetRxCompletionQueueSize,
       [](uint32_t p, uint32_t* v) { return cnaGetRxCompletionQueueSize(p, v); }, 32768, "5", "Reset"},
      {"interrupt moderation", "Interrupt Moderation", u8Set(cnaSetInterruptModerationEnabled),
       u8GetPlain(cnaGetInterruptModerationEnabled), 0, "0", "Reset"},
      {"rss rings", "Receive Side Scaling Rings", cnaSetRSSRingCount, u32Get(cnaGetRSSRingCount), 8, "8", "NoReset"},
      {"rss", "ReceiveSideScaling", u8Set(cnaSetRSSModeEnabled), u8Get(cnaGetRSSModeEnabledV2), 0, "0", "NoReset"},
      {"flow control", "FlowControl", cnaSetFlowControl,
       [](uint32_t p, uint32_t* v) { return cnaGetFlowControl(p, v, nullptr); }, 4, "1", "Reset"},
      {"tcp offload", "TCPConnectionOffloadIPv4 ", u8Set(cnaSetTCPConnectionOffloadIPv4Enabled),
       u8Get(cnaGetTCPConnectionOffloadIPv4Enabled), 0, "0", "Reset"},
      {"large receive", "Large Receive Offload", u8Set(cnaSetLargeReceiveOffloadEnabled),
       u8Get(cnaGetLargeReceiveOffloadEnabled), 0, "0", "NoReset"},
  };
}

TEST_F(PortTest, EveryFamilyReachesTheDriverParameterAndReadsBack) {
  for (Fam f : {R4V, CORLA, BRISA}) {
    const uint32_t port = openPort(f);
    for (const auto& c : families()) {
      SCOPED_TRACE(std::string(c.label) + " family " + std::to_string(f));
      ASSERT_EQ(c.set(port, c.value), 0u);
      // The host's text is checked apart from the read-back, because a setter and a getter that
      // shared the same wrong code would still agree with each other.
      EXPECT_EQ(param(f, c.param), c.text);
      // back() needs at least one element, so the test stops here if the setter wrote nothing.
      ASSERT_FALSE(writes(f).empty());
      EXPECT_EQ(writes(f).back().reset, c.resetText);
      uint32_t back = 0xDEAD;
      ASSERT_EQ(c.get(port, &back), 0u);
      EXPECT_EQ(back, c.value);
    }
  }
}

// The last argument decides the reset text: 0 gives NoReset and 1 gives Reset. It overrides the
// habit of the plain setter, since plain VLAN writes use Reset and plain ring-count writes
// NoReset.
TEST_F(PortTest, TheResetByteOfTheV2SettersReachesTheDriver) {
  const uint32_t port = openPort(CORLA);
  ASSERT_EQ(cnaSetPortVLANID_V2(port, 12, 0), 0u);
  EXPECT_EQ(writes(CORLA).back().reset, "NoReset");
  ASSERT_EQ(cnaSetRSSRingCount_V2(port, 4, 1), 0u);
  EXPECT_EQ(writes(CORLA).back().reset, "Reset");
  // After a write with a reset, the value in use is checked as well as the write itself.
  EXPECT_EQ(active(CORLA, "Receive Side Scaling Rings"), "4");
  ASSERT_EQ(cnaSetMTU(port, 4000, 0), 0u);
  // The MTU is passed on unchanged: 4000 is stored as 4000, with nothing added for headers.
  EXPECT_EQ(param(CORLA, "Max Ethernet Frame Size"), "4000");
  EXPECT_EQ(writes(CORLA).back().reset, "NoReset");
}

TEST_F(PortTest, RecordSettingsRoundTrip) {
  const uint32_t port = openPort(R4V);
  cnaJumboFramesConfig j{};
  j.txEnabled = 1;
  ASSERT_EQ(cnaSetJumboFramesConfig(port, &j), 0u);
  // Only txEnabled was set and the size was left at 0, so the setter supplies 9614 itself. The
  // read-back then reports that size as the receive limit.
  EXPECT_EQ(param(R4V, "Max Ethernet Frame Size"), "9614");
  cnaJumboFramesConfig back{};
  ASSERT_EQ(cnaGetJumboFramesConfig(port, &back), 0u);
  EXPECT_EQ(back.rxMaxFrameSize, 9614u);
  EXPECT_EQ(back.txEnabled, 1);

  MACADDR mac{{0x02, 0x11, 0x22, 0x33, 0x44, 0x55}, {0, 0}};
  ASSERT_EQ(cnaSetConfigLocalAdminAddress(port, mac), 0u);
  // The driver keeps the address as twelve hex digits without separators, so the getter has to
  // turn the text back into six octets.
  EXPECT_EQ(param(R4V, "LocallyAdministeredAddress"), "021122334455");
  MACADDR got{};
  ASSERT_EQ(cnaGetConfigLocalAdminAddress(port, &got, 1), 0u);
  EXPECT_EQ(std::memcmp(got.addr, mac.addr, 6), 0);

  uint32_t pfc = 0, second = 0;
  ASSERT_EQ(cnaSetPriorityFlowControl(port, CNA_PFC_ENABLE), 0u);
  ASSERT_EQ(cnaGetPriorityFlowControl(port, &pfc, &second), 0u);
  EXPECT_EQ(pfc, CNA_PFC_ENABLE);
  EXPECT_EQ(second, pfc);  // a NIC-driver port copies the first output
}

// The lowest bit of the first octet marks a group address, and 0x01 has it set. No port has handle
// 999, so the answer about the address shows that it is checked first.
TEST_F(PortTest, GroupAddressIsRefusedBeforeTheHandle) {
  MACADDR group{{0x01, 0x00, 0x5E, 0x00, 0x00, 0x01}, {0, 0}};
  EXPECT_EQ(cnaSetConfigLocalAdminAddress(999, group), CNA_STATUS_INVALID_MAC);
  EXPECT_EQ(cnaSetConfigLocalAdminAddress_V2(999, group, 1), CNA_STATUS_INVALID_MAC);
}

TEST_F(PortTest, AVlanIdAbove4095IsRefusedOnEveryKindBeforeTheHandle) {
  // The two ports tell an early refusal from a late one: a valid ID changes the NIC port but fails
  // at the demo port's property file, so the demo port shows whether a bad ID got that far.
  const uint32_t nic = openPort(CORLA);
  const uint32_t demo = openPort(R4V, 0, CNA_BACKEND_DEMO);  // no property file: a valid ID reaches it and fails 12
  struct Case {
    const char* label;
    uint32_t port;
    uint32_t vlan;
    CNA_STATUS want;
  };
  const Case cases[] = {
      {"nic top of range", nic, 4095, CNA_STATUS_SUCCESS},
      {"nic 4096", nic, 4096, CNA_STATUS_INVALID_PARAMETER},
      {"nic huge", nic, 0xFFFFFFFFu, CNA_STATUS_INVALID_PARAMETER},
      {"demo top of range", demo, 4095, CNA_STATUS_FILE_ACCESS},
      {"demo 4096", demo, 4096, CNA_STATUS_INVALID_PARAMETER},
      {"no such port", 4242, 4096, CNA_STATUS_INVALID_PARAMETER},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(cnaSetPortVLANID(c.port, c.vlan), c.want);
    // The V2 setter must give the same status as the plain one in every row, so the range check
    // cannot sit in only one of them.
    EXPECT_EQ(cnaSetPortVLANID_V2(c.port, c.vlan, 0), c.want);
  }
  // The accepted 4095 comes first in the table, so a later write would replace it. Had 4096 been
  // cut to 12 bits, for instance, the driver would now hold 0.
  EXPECT_EQ(param(CORLA, "VlanID"), "4095");  // the refused IDs wrote nothing
}

TEST_F(PortTest, KindsWithoutABackEndAnswerNotSupported) {
  const uint32_t demo = openPort(R4V, 0, CNA_BACKEND_DEMO);
  // 7 stands for a back end that no dispatch serves, so the VLAN getter answers not supported,
  // where a demo port gets as far as its file.
  const uint32_t unknown = openPort(R4V, 1, 7);
  uint32_t v = 0;
  uint8_t b = 0;
  cnaJumboFramesConfig j{};
  // A demo port answers from the property file, which this host has not.
  EXPECT_EQ(cnaGetPortVLANIDV2(demo, &v, 1), CNA_STATUS_FILE_ACCESS);
  EXPECT_EQ(cnaSetPortVLANID(demo, 5), CNA_STATUS_FILE_ACCESS);
  EXPECT_EQ(cnaGetJumboFramesConfigV2(demo, &j, 1), CNA_STATUS_FILE_ACCESS);
  EXPECT_EQ(cnaGetRSSModeEnabled(demo, &b), CNA_STATUS_FILE_ACCESS);
  // A demo port serves only some settings. The transmit buffer count is not among them, so the
  // answer is not supported and the property file is not reached.
  EXPECT_EQ(cnaGetTransmitBufferCount(demo, &v, 1), CNA_STATUS_NOT_SUPPORTED);
  EXPECT_EQ(cnaGetPortVLANIDV2(unknown, &v, 1), CNA_STATUS_NOT_SUPPORTED);
  // Served by no kind.
  EXPECT_EQ(cnaGetMaxOffloadConnections(openPort(CORLA), &v, 1), CNA_STATUS_NOT_SUPPORTED);
  // Both handles were opened on R4V ports, so this family's write log is where a set that reached
  // the driver by mistake would appear.
  EXPECT_TRUE(writes(R4V).empty());
}

// Callers cannot tell an unserved kind by the status, which is 0. They have to look at the record,
// where a count of 0 means that there is nothing to offer.
TEST_F(PortTest, CapabilitiesOfUnservedKindsAreClearAndSucceed) {
  const uint32_t demo = openPort(R4V, 0, CNA_BACKEND_DEMO);
  cnaCapsRecord caps;
  std::memset(&caps, 0xAA, sizeof caps);
  EXPECT_EQ(cnaGetTransmitBufferCountCaps(demo, &caps), 0u);
  const cnaCapsRecord zero{};
  // The whole record is compared, so any 0xAA left over from the fill would show that the call
  // cleared only part of it.
  EXPECT_EQ(std::memcmp(&caps, &zero, sizeof caps), 0);
  cnaFlowControlCapabilities fc;
  std::memset(&fc, 0xAA, sizeof fc);
  EXPECT_EQ(cnaGetFlowControlCapabilities(demo, &fc), 0u);
  EXPECT_EQ(fc.flowControl.count, 0u);
  EXPECT_EQ(fc.reserved, 0u);

  const uint32_t nic = openPort(BRISA);
  ASSERT_EQ(cnaGetReceiveBufferCountCaps(nic, &caps), 0u);
  EXPECT_EQ(caps.kind, CNA_CAPS_LIST);
  // The count is asserted before the index below, because values[5] is meaningful only when six
  // entries were filled.
  ASSERT_EQ(caps.count, 6u);
  EXPECT_EQ(caps.values[5], 32768u);
  cnaDCBXCapabilities flags{};
  EXPECT_EQ(cnaGetDCBXCapabilities(demo, &flags), 0u);
  const uint8_t preset[10] = {1, 1, 1, 1, 1, 0, 0, 0, 0, 0};
  // DCBX is the exception among the unserved kinds: the record started as zeros, so the five
  // leading ones were written by the call.
  EXPECT_EQ(std::memcmp(flags.flags, preset, 10), 0);
  uint32_t mbits = 0;
  EXPECT_EQ(cnaGetPortBandwidth(nic, &mbits), 0u);
  // The figure is in megabits per second, so 10000 means a 10 Gb/s port.
  EXPECT_EQ(mbits, 10000u);
}

// Each call is given more than one thing wrong, and the status tells which check ran first: a bad
// handle with a null pointer reports the pointer, and with the library freed the loaded flag wins
// over both.
TEST_F(PortTest, ChecksOfLoadedFlagPointerAndHandleComeInOrder) {
  const uint32_t good = openPort(R4V);
  const uint32_t bad = good + 100;
  struct Case {
    const char* label;
    // The flag makes the lambda pass a null pointer in place of its local record, so one row
    // covers both situations.
    std::function<CNA_STATUS(uint32_t port, bool null)> call;
  };
  const Case cases[] = {
      {"jumbo", [](uint32_t p, bool n) {
         cnaJumboFramesConfig j{};
         return cnaGetJumboFramesConfigV2(p, n ? nullptr : &j, 1);
       }},
      {"vlan", [](uint32_t p, bool n) {
         uint32_t v;
         return cnaGetPortVLANID(p, n ? nullptr : &v);
       }},
      {"tx caps", [](uint32_t p, bool n) {
         cnaCapsRecord c;
         return cnaGetTransmitBufferCountCaps(p, n ? nullptr : &c);
       }},
      {"wol set", [](uint32_t p, bool n) {
         cnaWOLConfig w{};
         return cnaSetWOLConfig(p, n ? nullptr : &w);
       }},
      {"flow control", [](uint32_t p, bool n) {
         uint32_t v;
         return cnaGetFlowControl(p, n ? nullptr : &v, nullptr);
       }},
      {"link", [](uint32_t p, bool n) {
         cnaLinkProperties l;
         return cnaGetLinkProperties(p, n ? nullptr : &l);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(c.call(bad, false), CNA_STATUS_INVALID_HANDLE);
    EXPECT_EQ(c.call(bad, true), CNA_STATUS_INVALID_PARAMETER);
  }
  // The library is freed only after the first loop, since the pointer and handle answers can be
  // seen only while it is loaded.
  cnaFreeLibrary();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(c.call(bad, true), CNA_STATUS_LIBRARY_NOT_LOADED);
  }
}

TEST_F(PortTest, AHandleFailureIsLoggedUnderTheExportsName) {
  EventLogCapture log;
  cnaJumboFramesConfig j{};
  EXPECT_EQ(cnaGetJumboFramesConfig(4242, &j), CNA_STATUS_INVALID_HANDLE);
  EXPECT_EQ(cnaSetPortVLANID_V2(4242, 1, 1), CNA_STATUS_INVALID_HANDLE);
  uint32_t v;
  EXPECT_EQ(cnaGetFlowControl(4242, &v, nullptr), CNA_STATUS_INVALID_HANDLE);  // parsing: no log
  // The logged name is that of the function that parses the handle, not always the one called. The
  // plain jumbo getter is logged under its V2 name, while the V2 VLAN setter is logged under its
  // plain name.
  EXPECT_TRUE(log.contains("cnaGetJumboFramesConfigV2() invalid port handle - error 10:"));
  EXPECT_TRUE(log.contains("cnaSetPortVLANID() invalid port handle - error 10:"));
  EXPECT_FALSE(log.contains("cnaGetFlowControl"));
}

TEST_F(PortTest, LinkPropertiesKeepTheirPresetByte) {
  cnaLinkProperties link;
  std::memset(&link, 0x55, sizeof link);
  // The 0x55 fill shows which bytes the call sets itself: byte40 becomes 224 and the first
  // reserved byte becomes 0. The port-properties record gets no such preset.
  ASSERT_EQ(cnaGetLinkProperties(openPort(R4V), &link), 0u);
  EXPECT_EQ(link.byte40, 224);
  EXPECT_EQ(link.reserved2[0], 0);
}

// A zero field in the caller's record means leave as it is. The setter reads the port's current
// settings to fill such fields before it writes, so a change to one protocol must not disturb the
// others.
TEST_F(PortTest, ChecksumSetterFillsZerosFromTheLiveValues) {
  const uint32_t port = openPort(R4V);
  cnaChecksumOffloadConfig before{};
  ASSERT_EQ(cnaGetChecksumOffloadConfigV2(port, &before, nullptr, 1), 0u);
  cnaChecksumOffloadConfig change{};
  change.TCPv4Offload = CNA_TOE_TX_ENABLE;
  // The copy is what gets passed, so change stays an untouched reference for the comparison and
  // can be used again for the V2 call.
  cnaChecksumOffloadConfig kept = change;
  ASSERT_EQ(cnaSetChecksumOffloadConfig(port, &kept), 0u);
  EXPECT_EQ(std::memcmp(&kept, &change, sizeof kept), 0);  // the plain setter works on a copy
  cnaChecksumOffloadConfig after{};
  ASSERT_EQ(cnaGetChecksumOffloadConfigV2(port, &after, nullptr, 1), 0u);
  EXPECT_EQ(after.TCPv4Offload, CNA_TOE_TX_ENABLE);
  EXPECT_EQ(after.UDPv4Offload, before.UDPv4Offload);
  EXPECT_EQ(after.TCPv6Offload, before.TCPv6Offload);

  ASSERT_EQ(cnaSetChecksumOffloadConfig_V2(port, &change, 0), 0u);
  // A record passed to the V2 setter is no longer a partial change afterwards. Reusing it would
  // also write back the values that were filled in.
  EXPECT_EQ(change.UDPv4Offload, before.UDPv4Offload);  // the V2 setter fills the caller's record

  cnaChecksumOffloadConfig wrong{};
  wrong.TCPv4Offload = 2;  // in no list
  // The number of writes is noted first, so that both failing calls below can be shown to add
  // none, not even for a field written before the failure.
  const size_t n = writes(R4V).size();
  EXPECT_EQ(cnaSetChecksumOffloadConfig(port, &wrong), CNA_STATUS_OUT_OF_RANGE);
  EXPECT_EQ(writes(R4V).size(), n);

  // The current values cannot be read: the failure is reported and nothing written.
  fail("wz_read_nic_param", 5, dev(R4V));
  cnaChecksumOffloadConfig partial{};
  partial.TCPv4Offload = CNA_TOE_RX_ENABLE;
  // The zero fields cannot be filled without a read. The setter gives up at that point, so the one
  // field that was given is not written either.
  EXPECT_NE(cnaSetChecksumOffloadConfig(port, &partial), 0u);
  EXPECT_EQ(writes(R4V).size(), n);
}

TEST_F(PortTest, PlainSettersChooseTheirResetText) {
  // The last driver write of each plain setter: most apply at once, the
  // checksum setter (like the RSS and large-receive ones) only stores.
  const uint32_t port = openPort(CORLA);
  cnaChecksumOffloadConfig csum{};
  csum.checksumOffload = 1;
  csum.IPv4Offload = CNA_TOE_RX_TX_ENABLE;
  csum.TCPv4Offload = CNA_TOE_TX_ENABLE;
  csum.TCPv6Offload = CNA_TOE_RX_ENABLE;
  csum.UDPv4Offload = CNA_TOE_DISABLE;
  csum.UDPv6Offload = CNA_TOE_RX_TX_ENABLE;
  cnaJumboFramesConfig jumbo{};
  jumbo.rxEnabled = 1;
  const MACADDR laa{{0x02, 0xAA, 0xBB, 0xCC, 0xDD, 0xEE}, {0, 0}};
  struct Case {
    const char* label;
    // The rows capture the port and the records by reference, so these locals must live until the
    // loop has run every row.
    std::function<CNA_STATUS()> set;
    const char* param;
    const char* reset;
  };
  // Some setters write several parameters, and each row names the one written last. Large send
  // ends with the IPv6 entry even when only IPv4 was asked for, and both VLAN tagging and priority
  // flow control end with PriorityVLANTag.
  const Case cases[] = {
      {"checksum", [&] { return cnaSetChecksumOffloadConfig(port, &csum); }, "UDPChecksumOffloadIPv6", "NoReset"},
      {"checksum V2 reset 1", [&] { return cnaSetChecksumOffloadConfig_V2(port, &csum, 1); },
       "UDPChecksumOffloadIPv6", "Reset"},
      {"vlan tagging", [&] { return cnaSetVLANTaggingEnabled(port, 1); }, "PriorityVLANTag", "Reset"},
      {"priority flow control", [&] { return cnaSetPriorityFlowControl(port, CNA_PFC_ENABLE); }, "PriorityVLANTag",
       "Reset"},
      {"large send", [&] { return cnaSetLargeSendOffloadEnabled(port, CNA_LSO_V2_IPV4); },
       "Large Send Offload V2 IPv6", "Reset"},
      {"jumbo frames", [&] { return cnaSetJumboFramesConfig(port, &jumbo); }, "Max Ethernet Frame Size", "Reset"},
      {"local admin address", [&] { return cnaSetConfigLocalAdminAddress(port, laa); }, "LocallyAdministeredAddress",
       "Reset"},
      {"rss ring count V2 reset 0", [&] { return cnaSetRSSRingCount_V2(port, 2, 0); }, "Receive Side Scaling Rings",
       "NoReset"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    ASSERT_EQ(c.set(), 0u);
    ASSERT_FALSE(writes(CORLA).empty());
    // Checking the name along with the reset text ties the row to the order of writes: a setter
    // that wrote its parameters in another order would fail here.
    EXPECT_EQ(writes(CORLA).back().name, c.param);
    EXPECT_EQ(writes(CORLA).back().reset, c.reset);
  }
}

// ---- cache-data mode ----------------------------------------------------------------

TEST_F(PortTest, CachedReadsAnswerFromTheCacheAndLiveReadsAskThePort) {
  refreshCache();
  const uint32_t port = openPort(R4V);
  CacheCNAPort* rec = FindCacheCNAPortByCNAPortHandle(port);
  ASSERT_NE(rec, nullptr);
  // The planted numbers differ from those set on the port below: 1234 against 4096 for the
  // transmit buffers and 42 against 100 for the VLAN. Each answer therefore reveals its source.
  rec->PortProperties.txBufferCount = 1234;
  rec->PortProperties.optimizationMode = 77;
  rec->PortProperties.jumboFramesConfig.rxMaxFrameSize = 5555;
  rec->PortProperties.portVLANID = 42;
  // The setters run after the planting and leave the cached record alone, so cached reads go on
  // giving the old number until the record itself is changed.
  ASSERT_EQ(cnaSetTransmitBufferCount(port, 4096), 0u);
  ASSERT_EQ(cnaSetPortVLANID(port, 100), 0u);

  // The port's parameters cannot be read: only a read that asks the port can fail.
  fail("wz_read_nic_param", 5, dev(R4V));
  uint32_t v = 0;
  // A final argument of 0 lets the cache answer, which is why this succeeds although the port
  // cannot be read.
  EXPECT_EQ(cnaGetTransmitBufferCount(port, &v, 0), 0u);
  EXPECT_EQ(v, 1234u);
  EXPECT_EQ(cnaGetPortOptimizationMode(port, &v, 0), 0u);
  EXPECT_EQ(v, 77u);  // its own field, not the neighbour's
  cnaJumboFramesConfig j{};
  EXPECT_EQ(cnaGetJumboFramesConfig(port, &j), 0u);
  EXPECT_EQ(j.rxMaxFrameSize, 5555u);
  // The same getter with 1 fails, which proves that the fault is in force and that the reads above
  // did not touch the port.
  EXPECT_NE(cnaGetTransmitBufferCount(port, &v, 1), 0u);
  // The fault has to go before the live reads below, which are expected to succeed.
  sim::update([](sim::Node& r) { sim::clearFaults(r); });

  EXPECT_EQ(cnaGetTransmitBufferCount(port, &v, 1), 0u);
  EXPECT_EQ(v, 4096u);
  EXPECT_EQ(cnaGetPortVLANIDV2(port, &v, 1), 0u);
  EXPECT_EQ(v, 100u);
  // The plain VLAN getter offers no choice of source and follows the cache mode, so it still gives
  // 42 where the live read has just given 100.
  EXPECT_EQ(cnaGetPortVLANID(port, &v), 0u);
  EXPECT_EQ(v, 42u);
}

// A getter that read a neighbouring field would still succeed, so the status proves little. Every
// field gets its own number, and the port is made unreadable so that no answer can come from
// there.
TEST_F(PortTest, EveryCachedGetterAnswersItsOwnField) {
  refreshCache();
  const uint32_t port = openPort(BRISA);
  CacheCNAPort* rec = FindCacheCNAPortByCNAPortHandle(port);
  ASSERT_NE(rec, nullptr);
  cnaPortProperties& pp = rec->PortProperties;
  // Distinct values no port reports, so each getter shows which field it read.
  pp.jumboFramesConfig.rxMaxFrameSize = 7001;
  // The numbers count the fields. Wide fields hold 7000 plus the position, or 0x7000 plus it in
  // hex, and byte fields hold the position alone: the sixth is 7006 and the thirteenth 0x0D.
  pp.largeSendMask = 0x7002;
  pp.rssEnabled = 0x03;
  pp.rssRingCount = 7004;
  pp.portVLANID = 7005;
  pp.wolConfig.wakeUpOptions = 7006;
  // An address cannot hold 7007 as a number, so its second and third octets carry 0x70 and 0x07.
  // The row joins them again as 0x70 << 8 | 0x07, which is 0x7007.
  pp.localAddr = MACADDR{{0x02, 0x70, 0x07, 0, 0, 0}, {0, 0}};
  pp.pxeEnabled = 0x08;
  pp.optimizationMode = 7009;
  pp.txBufferCount = 7010;
  pp.rxBufferCount = 7011;
  pp.maxJumboBuffers = 7012;
  pp.healthMonitoringEnabled = 0x0D;
  pp.chimneyMode = 7014;
  pp.vlanTaggingEnabled = 0x0F;
  pp.tcpOffloadEnabled = 0x10;
  pp.largeReceiveOffloadEnabled = 0x11;
  // The marker sits in a reserved word, so it comes back only if the getter copies that part of
  // the record too.
  pp.checksumOffloadConfig.reserved[0] = 7018;
  // Nothing can be read from the port: only the cache can answer.
  for (const char* entry : {"wz_read_nic_param", "wz_check_pxe_status", "wz_check_wol_status"})
    fail(entry, 5, dev(BRISA));
  struct Case {
    const char* label;
    // All rows report through one 64-bit output, whatever the type of the getter, so a single loop
    // can compare them.
    std::function<CNA_STATUS(uint64_t*)> get;
    uint64_t cached;
  };
  // The returned lambda keeps its own copies of the function pointer and the port. A reference to
  // fn would dangle as soon as this helper returned.
  auto u32 = [&](CNA_STATUS (*fn)(CNA_HANDLE, uint32_t*, uint8_t)) {
    return [fn, port](uint64_t* v) {
      uint32_t t = 0;
      CNA_STATUS st = fn(port, &t, 0);
      *v = t;
      return st;
    };
  };
  // The byte getters write a single byte, so they need a byte of their own. It is then widened
  // into the 64-bit output, which sets the upper bytes too.
  auto u8 = [&](CNA_STATUS (*fn)(CNA_HANDLE, uint8_t*, uint8_t)) {
    return [fn, port](uint64_t* v) {
      uint8_t t = 0;
      CNA_STATUS st = fn(port, &t, 0);
      *v = t;
      return st;
    };
  };
  const Case cases[] = {
      {"jumbo frames",
       [&](uint64_t* v) {
         cnaJumboFramesConfig j{};
         CNA_STATUS st = cnaGetJumboFramesConfig(port, &j);
         *v = j.rxMaxFrameSize;
         return st;
       },
       7001},
      {"large send", u32(cnaGetLargeSendOffloadEnabledV2), 0x7002},
      {"rss", u8(cnaGetRSSModeEnabledV2), 0x03},
      {"rss rings", u32(cnaGetRSSRingCount), 7004},
      {"vlan id", u32(cnaGetPortVLANIDV2), 7005},
      {"wake on lan",
       [&](uint64_t* v) {
         cnaWOLConfig w{};
         CNA_STATUS st = cnaGetWOLConfig(port, &w);
         *v = w.wakeUpOptions;
         return st;
       },
       7006},
      {"local admin address",
       [&](uint64_t* v) {
         MACADDR m{};
         CNA_STATUS st = cnaGetConfigLocalAdminAddress(port, &m, 0);
         *v = m.addr[1] << 8 | m.addr[2];
         return st;
       },
       0x7007},
      {"pxe", u8(cnaGetPXEEnabled), 0x08},
      {"optimization", u32(cnaGetPortOptimizationMode), 7009},
      {"tx buffers", u32(cnaGetTransmitBufferCount), 7010},
      {"rx buffers", u32(cnaGetReceiveBufferCount), 7011},
      {"jumbo buffers", u32(cnaGetMaxJumboBuffers), 7012},
      {"health", u8(cnaGetHealthMonitoringEnabled), 0x0D},
      {"chimney", u32(cnaGetChimneyMode), 7014},
      {"vlan tagging", u8(cnaGetVLANTaggingEnabled), 0x0F},
      {"tcp offload", u8(cnaGetTCPConnectionOffloadIPv4Enabled), 0x10},
      {"large receive", u8(cnaGetLargeReceiveOffloadEnabled), 0x11},
      {"checksum",
       [&](uint64_t* v) {
         cnaChecksumOffloadConfig c{};
         CNA_STATUS st = cnaGetChecksumOffloadConfig(port, &c, nullptr);
         *v = c.reserved[0];
         return st;
       },
       7018},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    // A fresh zero for each row keeps the previous row's answer from passing for this one.
    uint64_t v = 0;
    EXPECT_EQ(c.get(&v), 0u);
    EXPECT_EQ(v, c.cached);
  }
}

// A miss does not reach the caller as a special status, so the log is the only sign of it, and its
// level differs from getter to getter.
TEST_F(PortTest, CacheMissesAreLoggedAtTheirOwnLevel) {
  cnaSetCacheDataMode(1);  // no refresh: the cache is empty
  const uint32_t port = openPort(R4V);
  // The numbers match the filter's own scale, so a row's level can be compared with the filter
  // directly.
  enum Level : uint32_t { None = 0, Warning = 2, Error = 3 };
  struct Case {
    const char* name;
    std::function<void()> get;
    Level level;
  };
  uint32_t v = 0;
  uint8_t b = 0;
  MACADDR m{};
  cnaJumboFramesConfig j{};
  cnaWOLConfig w{};
  cnaChecksumOffloadConfig c{};
  const Case cases[] = {
      {"cnaGetJumboFramesConfigV2", [&] { cnaGetJumboFramesConfig(port, &j); }, Error},
      {"cnaGetRSSModeEnabledV2", [&] { cnaGetRSSModeEnabled(port, &b); }, Error},
      {"cnaGetRSSRingCount", [&] { cnaGetRSSRingCount(port, &v, 0); }, Error},
      {"cnaGetConfigLocalAdminAddress", [&] { cnaGetConfigLocalAdminAddress(port, &m, 0); }, Error},
      {"cnaGetVLANTaggingEnabled", [&] { cnaGetVLANTaggingEnabled(port, &b, 0); }, Error},
      {"cnaGetPortVLANIDV2", [&] { cnaGetPortVLANID(port, &v); }, Warning},
      {"cnaGetWOLConfigV2", [&] { cnaGetWOLConfig(port, &w); }, Warning},
      {"cnaGetPXEEnabled", [&] { cnaGetPXEEnabled(port, &b, 0); }, Warning},
      {"cnaGetLargeReceiveOffloadEnabled", [&] { cnaGetLargeReceiveOffloadEnabled(port, &b, 0); }, Warning},
      {"cnaGetTCPConnectionOffloadIPv4Enabled", [&] { cnaGetTCPConnectionOffloadIPv4Enabled(port, &b, 0); }, None},
      {"cnaGetChecksumOffloadConfigV2", [&] { cnaGetChecksumOffloadConfig(port, &c, nullptr); }, None},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    // The name in the line is that of the function doing the lookup, so several rows call a plain
    // getter and expect its V2 name.
    const std::string line = std::string(k.name) + ": FindCacheCNAPortByCNAPortHandle() failed";
    // A filter at warning level shows every logged miss; one at error level
    // hides the warnings.
    for (uint32_t filter : {2u, 3u}) {
      // The capture is made anew for each filter. Otherwise a warning caught at level 2 would
      // still be found when level 3 is tested.
      EventLogCapture log;
      ASSERT_EQ(cnaSetEventLogFilter(filter), 0u);
      k.get();
      // A warning has level 2, so it appears with filter 2 and not with 3. An error has level 3
      // and appears with both, and a row marked None must stay silent in both rounds.
      EXPECT_EQ(log.contains(line), k.level != None && k.level >= filter) << "filter " << filter;
    }
  }
}

// An empty cache must not make a cached read fail. The getter logs the miss and goes on to the
// port, so the caller gets status 0 and the 2048 just written.
TEST_F(PortTest, ACacheMissIsLoggedAndTheBackEndAsked) {
  cnaSetCacheDataMode(1);  // no refresh: the cache is empty
  EventLogCapture log;
  const uint32_t port = openPort(R4V);
  ASSERT_EQ(cnaSetTransmitBufferCount(port, 2048), 0u);
  uint32_t v = 0;
  // The 0 asks for a cached answer, so the port is read only because the lookup found no record.
  EXPECT_EQ(cnaGetTransmitBufferCount(port, &v, 0), 0u);
  EXPECT_EQ(v, 2048u);
  EXPECT_TRUE(log.contains("cnaGetTransmitBufferCount: FindCacheCNAPortByCNAPortHandle() failed"));
}

}  // namespace
