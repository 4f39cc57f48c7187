// Event callbacks and the ping: registrations, dispatch, the echo request on
// the wire, replies and time-outs, and a real ping of 127.0.0.1.
#include "EventLogCapture.h"
#include "PortTestFixture.h"

#include <cstdio>
#include <cstring>
#include <cstdlib>
#include <unistd.h>

namespace {

// The record comes zeroed from calloc, so a field a test does not set reads as 0. The tests pass
// it straight to cnaPostEvent and neither free it nor touch it afterwards.
cnaEventRecord* newEvent(uint32_t type, uint32_t test) {
  auto* e = static_cast<cnaEventRecord*>(std::calloc(1, sizeof(cnaEventRecord)));
  e->type = type;
  e->testHandle = test;
  return e;
}

// A registration is the pair of event type and callback. Registering the same pair twice succeeds
// both times but leaves one entry, so event 7 reaches firstCallback once. The sink is read without
// waiting, so the test relies on cnaPostEvent having run the callbacks before it returns.
TEST_F(PortTestTest, RegistrationsAreKeptOnceInOrderAndFilteredByType) {
  EXPECT_EQ(cnaRegisterForEvent(CNA_EVENT_TEST_STATUS, nullptr), CNA_STATUS_INVALID_PARAMETER);
  ASSERT_EQ(cnaRegisterForEvent(CNA_EVENT_TEST_STATUS, firstCallback), 0u);
  ASSERT_EQ(cnaRegisterForEvent(CNA_EVENT_TEST_STATUS, firstCallback), 0u);
  ASSERT_EQ(cnaRegisterForEvent(CNA_EVENT_PING_REPLY, secondCallback), 0u);
  ASSERT_EQ(cnaPostEvent(newEvent(CNA_EVENT_TEST_STATUS, 7)), 0u);
  ASSERT_EQ(cnaPostEvent(newEvent(CNA_EVENT_PING_REPLY, 8)), 0u);
  EXPECT_EQ(cnaPostEvent(nullptr), CNA_STATUS_INVALID_PARAMETER);
  auto first = gSink.copy(true), second = gSink.copy(false);
  ASSERT_EQ(first.size(), 1u);  // one registration of the pair
  EXPECT_EQ(first[0].testHandle, 7u);
  ASSERT_EQ(second.size(), 1u);
  EXPECT_EQ(second[0].type, CNA_EVENT_PING_REPLY);
  // Both halves of the pair must match: firstCallback is registered for status events only, so
  // removing it from ping replies finds nothing.
  EXPECT_EQ(cnaUnRegisterForEvent(CNA_EVENT_PING_REPLY, firstCallback), CNA_STATUS_NOT_FOUND);
  EXPECT_EQ(cnaUnRegisterForEvent(CNA_EVENT_TEST_STATUS, firstCallback), 0u);
  // One removal was enough although the pair was registered twice; no count of registrations is
  // kept. Event 9 below then reaches nobody and the sink stays at one record.
  EXPECT_EQ(cnaUnRegisterForEvent(CNA_EVENT_TEST_STATUS, firstCallback), CNA_STATUS_NOT_FOUND);
  cnaPostEvent(newEvent(CNA_EVENT_TEST_STATUS, 9));
  EXPECT_EQ(gSink.copy(true).size(), 1u);
}

// Filled inside refusingCallback and read by the test once the post has returned.
std::vector<CNA_STATUS> gFromCallback;
void refusingCallback(cnaEventRecord* e) {
  // The braces evaluate from left to right, so the calls run as stop, destroy, register,
  // unregister, and their answers keep that order.
  gFromCallback = {cnaStopPortTest(e->testHandle), cnaDestroyPortTest(e->testHandle),
                   cnaRegisterForEvent(CNA_EVENT_TEST_STATUS, firstCallback),
                   cnaUnRegisterForEvent(CNA_EVENT_TEST_STATUS, refusingCallback)};
}

// All four calls must answer CNA_STATUS_BUSY while a callback runs. The event carries handle 1
// although no test was started here, so the refusal comes before the handle is looked up.
TEST_F(PortTestTest, ACallbackCannotWaitForWorkersNorChangeTheList) {
  ASSERT_EQ(cnaRegisterForEvent(CNA_EVENT_TEST_STATUS, refusingCallback), 0u);
  cnaPostEvent(newEvent(CNA_EVENT_TEST_STATUS, 1));
  EXPECT_EQ(gFromCallback, (std::vector<CNA_STATUS>(4, CNA_STATUS_BUSY)));
  // Outside the callback the same removal works. It has to be done here because TearDown only
  // removes firstCallback and secondCallback.
  EXPECT_EQ(cnaUnRegisterForEvent(CNA_EVENT_TEST_STATUS, refusingCallback), 0u);
}

// The 23 bytes are a 12-byte header and 11 bytes of pattern, which ends in the middle of a 4-byte
// group and gives the checksum an odd length. Identifier and sequence are stored low byte first:
// 0x0102 becomes 02 01.
TEST(IcmpEcho, RequestOnTheWire) {
  uint8_t b[23];
  cnaBuildICMPEchoRequest(b, sizeof b, 0x0102);
  EXPECT_EQ(b[0], 8);
  EXPECT_EQ(b[1], 0);
  EXPECT_EQ(b[4] | b[5] << 8, getpid() & 0xFFFF);  // identifier, host order
  EXPECT_EQ(b[6], 0x02);
  EXPECT_EQ(b[7], 0x01);
  const uint8_t pattern[11] = {0xEF, 0xBE, 0xAD, 0xDE, 0xEF, 0xBE, 0xAD, 0xDE, 0xEF, 0xBE, 0xAD};
  EXPECT_EQ(std::memcmp(b + 12, pattern, sizeof pattern), 0);
  // The whole message with its checksum adds up to 0xFFFF (one's complement).
  EXPECT_EQ(cnaICMPChecksum(b, sizeof b), 0);
  // 12 bytes is the smallest request, a header with no pattern, and also the lower limit that the
  // ping settings accept.
  uint8_t header[12];
  cnaBuildICMPEchoRequest(header, sizeof header, 1);
  EXPECT_EQ(cnaICMPChecksum(header, sizeof header), 0);
  // An odd last byte counts as the low byte.
  const uint8_t odd[3] = {0x01, 0x00, 0x02};
  // Read low byte first, the words are 0x0001 and 0x0002; they add up to 0x0003, and the checksum
  // is the complement, 0xFFFC.
  EXPECT_EQ(cnaICMPChecksum(odd, 3), uint16_t(~0x0003));
  // 0xFFFF + 0x0002 is 0x10001; the carry is added back in, giving 0x0002, and the complement is
  // 0xFFFD.
  const uint8_t carry[4] = {0xFF, 0xFF, 0x02, 0x00};
  EXPECT_EQ(cnaICMPChecksum(carry, 4), uint16_t(~0x0002));
}

// These are exact answers that no single subtraction gives: 120 and 255 answer 256 minus the TTL,
// while 64 answers 1 and 128 answers 0. The real ping further down relies on the answer for 64.
TEST(IcmpEcho, HopsFromTheReplysTTL) {
  EXPECT_EQ(cnaPingHops(64), 1u);
  EXPECT_EQ(cnaPingHops(128), 0u);
  EXPECT_EQ(cnaPingHops(120), 136u);
  EXPECT_EQ(cnaPingHops(255), 1u);
}

// A datagram as a raw socket hands it over: a 20-byte IP header, then ICMP.
std::vector<uint8_t> datagram(uint8_t type, uint16_t id, uint16_t seq, bool quoted, size_t cut = 0) {
  // Only the fields needed for matching are filled in; checksums stay 0. 0x45 means IP version 4
  // with a header of 5 words, 20 bytes, and byte 8 is the TTL.
  std::vector<uint8_t> d(20, 0);
  d[0] = 0x45;
  d[8] = 64;
  std::vector<uint8_t> echo = {8, 0, 0, 0, uint8_t(id), uint8_t(id >> 8), uint8_t(seq), uint8_t(seq >> 8),
                               1, 2, 3, 4};
  // An unquoted datagram is the echo message itself with its type replaced: 20 + 12 = 32 bytes.
  if (!quoted) {
    echo[0] = type;
    d.insert(d.end(), echo.begin(), echo.end());
  } else {
    // An ICMP error has its own 8-byte header, then the IP header of the request and the first 8
    // bytes of its ICMP part: 20 + 8 + 20 + 8 = 56 bytes. The quoted echo keeps type 8.
    std::vector<uint8_t> icmp = {type, 0, 0, 0, 0, 0, 0, 0};
    std::vector<uint8_t> inner(20, 0);
    inner[0] = 0x45;
    d.insert(d.end(), icmp.begin(), icmp.end());
    d.insert(d.end(), inner.begin(), inner.end());
    d.insert(d.end(), echo.begin(), echo.begin() + 8);
  }
  // cut takes bytes off the end, so a cut of 1 leaves a quote of 7 bytes or an echo reply of 11,
  // each one short of what is needed.
  d.resize(d.size() - cut);
  return d;
}

TEST(IcmpEcho, ErrorRepliesAreMatchedByTheRequestTheyQuote) {
  const uint16_t id = 0x1234, seq = 7;
  struct Case {
    const char* name;
    std::vector<uint8_t> d;
    bool found;
  };
  const Case cases[] = {
      {"echo reply", datagram(0, id, seq, false), true},
      {"time exceeded", datagram(11, id, seq, true), true},
      {"unreachable", datagram(3, id, seq, true), true},
      {"quote cut short", datagram(11, id, seq, true, 1), false},
      {"reply too short", datagram(0, id, seq, false, 1), false},
  };
  for (const Case& c : cases) {
    uint32_t needed = 0;
    // The pointer returned leads to the echo header, whether it lies directly behind the IP header
    // or inside the quote, so identifier and sequence are read at the same offsets in both cases.
    const uint8_t* echo = cnaPingAnsweredEcho(c.d.data(), uint32_t(c.d.size()), &needed);
    ASSERT_EQ(echo != nullptr, c.found) << c.name;
    if (!echo) continue;
    EXPECT_EQ(echo[4] | echo[5] << 8, id) << c.name;
    EXPECT_EQ(echo[6] | echo[7] << 8, seq) << c.name;
  }
}

struct ConfigCase {
  const char* name;
  testCfg cfg;
  CNA_STATUS expected;
};

// The configuration is taken by value, so each case changes its own copy and base stays valid for
// the next one.
testCfg with(testCfg c, const std::function<void(testCfg&)>& f) {
  f(c);
  return c;
}

TEST_F(PortTestTest, StartRefusesTestsAndPingSettingsOutOfRange) {
  const testCfg base = ping(1);
  // Test IDs are single bits: 0x204 asks for two tests at once and 0 for none, and both are
  // refused just like the unsupported 2. The ping limits are tried one step outside.
  const ConfigCase cases[] = {
      {"test 2", with(base, [](testCfg& c) { c.TestID = 2; }), CNA_STATUS_NOT_SUPPORTED},
      {"two tests", with(base, [](testCfg& c) { c.TestID = 0x204; }), CNA_STATUS_NOT_SUPPORTED},
      {"no test", with(base, [](testCfg& c) { c.TestID = 0; }), CNA_STATUS_NOT_SUPPORTED},
      {"size 11", with(base, [](testCfg& c) { c.Ping.PacketSize = 11; }), CNA_STATUS_OUT_OF_RANGE},
      {"size 2049", with(base, [](testCfg& c) { c.Ping.PacketSize = 2049; }), CNA_STATUS_OUT_OF_RANGE},
      {"count 0", with(base, [](testCfg& c) { c.Ping.PingCount = 0; }), CNA_STATUS_OUT_OF_RANGE},
      {"count 1001", with(base, [](testCfg& c) { c.Ping.PingCount = 1001; }), CNA_STATUS_OUT_OF_RANGE},
      {"ttl 256", with(base, [](testCfg& c) { c.Ping.TTL = 256; }), CNA_STATUS_OUT_OF_RANGE},
      {"ipv6 target", with(base, [](testCfg& c) { c.Ping.TargetAddress.kind = CNA_IPADDR_IPV6; }),
       CNA_STATUS_OUT_OF_RANGE},
      {"loop count 0", loopback(CNA_PORT_TEST_INTERNAL_LOOPBACK, 0), CNA_STATUS_CONFIG_CONFLICT},
  };
  const CNA_HANDLE port = openPort(R4V);
  for (const ConfigCase& c : cases) {
    // Starting from 99 shows that a refused start still writes 0 to the handle.
    CNA_HANDLE test = 99;
    EXPECT_EQ(cnaStartPortTest(port, &c.cfg, &test), c.expected) << c.name;
    EXPECT_EQ(test, 0u) << c.name;
  }
  // The limits themselves are accepted.
  for (auto f : std::vector<std::function<void(testCfg&)>>{[](testCfg& c) { c.Ping.PacketSize = 12; },
                                                            [](testCfg& c) { c.Ping.PacketSize = 2048; },
                                                            [](testCfg& c) { c.Ping.PingCount = 1000; },
                                                            [](testCfg& c) { c.Ping.TTL = 255; }}) {
    // Checked with the validator alone, so no raw socket is needed and no 1000 echoes are sent.
    const testCfg c = with(base, f);
    EXPECT_EQ(cnaValidateIPv4PingTestConfig(&c), 0u);
  }
  CNA_HANDLE test = 0;
  EXPECT_EQ(cnaStartPortTest(port, nullptr, &test), CNA_STATUS_INVALID_PARAMETER);
  EXPECT_EQ(cnaStartPortTest(0xABCDEF, &base, &test), CNA_STATUS_INVALID_HANDLE);
  // With the library freed, that answer comes first: the port handle from before and the null
  // status pointer are not what gets reported.
  cnaFreeLibrary();
  EXPECT_EQ(cnaStartPortTest(port, &base, &test), CNA_STATUS_LIBRARY_NOT_LOADED);
  EXPECT_EQ(cnaGetPortTestStatus(1, nullptr), CNA_STATUS_LIBRARY_NOT_LOADED);
  EXPECT_EQ(cnaStopPortTest(1), CNA_STATUS_LIBRARY_NOT_LOADED);
  EXPECT_EQ(cnaDestroyPortTest(1), CNA_STATUS_LIBRARY_NOT_LOADED);
}

// Starts a ping of 127.0.0.1; false (and a note in the output) when this
// process may not open a raw ICMP socket.
bool startPing(CNA_HANDLE port, const testCfg& cfg, CNA_HANDLE* test) {
  // Any failure other than the system call one is recorded as a test failure here before false
  // goes back to the caller.
  const CNA_STATUS st = cnaStartPortTest(port, &cfg, test);
  if (st == CNA_STATUS_SYSTEM_CALL_FAILED) {
    std::printf("NOTE: this process may not open a raw ICMP socket; 127.0.0.1 is not pinged for real\n");
    return false;
  }
  EXPECT_EQ(st, 0u);
  return st == 0;
}

TEST_F(PortTestTest, PingOf127001ReachesBothCallbacksThenStopsAndIsDestroyed) {
  // The callbacks are registered before the start so that the first reply cannot be missed.
  ASSERT_EQ(cnaRegisterForEvent(CNA_EVENT_PING_REPLY, firstCallback), 0u);
  ASSERT_EQ(cnaRegisterForEvent(CNA_EVENT_PING_REPLY, secondCallback), 0u);
  ASSERT_EQ(cnaRegisterForEvent(CNA_EVENT_TEST_STATUS, firstCallback), 0u);
  CNA_HANDLE test = 0;
  if (!startPing(openPort(R4V), ping(3, 100, 2000), &test)) GTEST_SKIP() << "no raw ICMP socket";
  const cnaPortTestStatus s = waitDone(test);
  EXPECT_EQ(s.TestID, CNA_PORT_TEST_IPV4_PING);
  EXPECT_EQ(s.state, CNA_PORT_TEST_PASSED);
  EXPECT_EQ(s.passed, 3u);
  EXPECT_EQ(s.failed, 0u);
  EXPECT_EQ(s.timeouts, 0u);
  for (bool which : {true, false}) {
    // The final state can be visible before the last reply is posted, hence the wait for three
    // events. Sequences count from 1.
    auto events = gSink.after(3, which);
    ASSERT_EQ(events.size(), 3u);  // the ping posts no status events
    for (uint32_t i = 0; i < 3; ++i) {
      EXPECT_EQ(events[i].type, CNA_EVENT_PING_REPLY);
      EXPECT_EQ(events[i].testHandle, test);
      EXPECT_EQ(events[i].data.ping.sequence, i + 1);
      EXPECT_EQ(events[i].data.ping.result, CNA_PING_ECHO_REPLY);
      EXPECT_EQ(events[i].data.ping.hops, 1u);  // a local reply keeps TTL 64
    }
  }
  // Stopping a finished ping succeeds and replaces PASSED with STOPPED, so the result has to be
  // read before the stop.
  EXPECT_EQ(cnaStopPortTest(test), 0u);
  cnaPortTestStatus stopped{};
  ASSERT_EQ(cnaGetPortTestStatus(test, &stopped), 0u);
  EXPECT_EQ(stopped.state, CNA_PORT_TEST_STOPPED);
  EXPECT_EQ(cnaDestroyPortTest(test), 0u);
  EXPECT_EQ(cnaGetPortTestStatus(test, &stopped), CNA_STATUS_INVALID_HANDLE);
}

TEST_F(PortTestTest, PingWithoutRepliesInTimeEndsFailedWithATimeOutPerEcho) {
  ASSERT_EQ(cnaRegisterForEvent(CNA_EVENT_PING_REPLY, firstCallback), 0u);
  CNA_HANDLE test = 0;
  // A time-out of 0 ms: no reply can be in time.
  if (!startPing(openPort(R4V), ping(4, 12, 0), &test)) GTEST_SKIP() << "no raw ICMP socket";
  const cnaPortTestStatus s = waitDone(test);
  EXPECT_EQ(s.state, CNA_PORT_TEST_FAILED);
  // An echo that times out counts in failed as well as in timeouts, so both show 4.
  EXPECT_EQ(s.failed, 4u);
  EXPECT_EQ(s.timeouts, 4u);
  EXPECT_EQ(s.passed, 0u);
  auto events = gSink.firstAfter(4);
  ASSERT_EQ(events.size(), 4u);
  for (const auto& e : events) {
    EXPECT_EQ(e.data.ping.result, CNA_PING_TIMEOUT);
    EXPECT_EQ(e.data.ping.hops, 0u);
    EXPECT_EQ(e.data.ping.roundTripMs, 0u);
  }
  EXPECT_EQ(cnaDestroyPortTest(test), 0u);
}

TEST_F(PortTestTest, StoppingARunningPingKeepsTheStoppedState) {
  CNA_HANDLE test = 0;
  // With 1000 echoes and no waiting time, the worker has plenty left to do when the stop arrives.
  if (!startPing(openPort(R4V), ping(1000, 64, 0), &test)) GTEST_SKIP() << "no raw ICMP socket";
  EXPECT_EQ(cnaStopPortTest(test), 0u);
  cnaPortTestStatus s{};
  ASSERT_EQ(cnaGetPortTestStatus(test, &s), 0u);
  EXPECT_EQ(s.state, CNA_PORT_TEST_STOPPED);
  // The stop must not return before the worker has ended; a worker still alive would raise this
  // count during the 20 ms. A count below 1000 shows that the ping was cut off.
  const uint32_t counted = s.failed;
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  ASSERT_EQ(cnaGetPortTestStatus(test, &s), 0u);
  EXPECT_EQ(s.state, CNA_PORT_TEST_STOPPED);
  EXPECT_EQ(s.failed, counted);  // the worker has ended
  EXPECT_LT(s.failed, 1000u);
  EXPECT_EQ(cnaDestroyPortTest(test), 0u);
}

TEST_F(PortTestTest, PingFromAnAddressThisHostDoesNotHaveIsRefused) {
  sim::IpConfigSpec ip;
  // This address comes from a block reserved for documentation, so no interface of the machine is
  // expected to have it and binding the socket to it fails.
  ip.addresses.push_back({"203.0.113.9", 24, 1});
  sim::SimHost h = buildHost(hostDir());
  sim::setInterfaceIpConfig(h, dev(R4V), ip);
  reinstall(h);
  CNA_HANDLE test = 5;
  EventLogCapture log;
  const testCfg cfg = ping(1);
  // startPing is not used because it takes CNA_STATUS_SYSTEM_CALL_FAILED as a reason to skip,
  // while here that is the expected answer. The log tells a failed bind from a socket that could
  // not be opened.
  const CNA_STATUS st = cnaStartPortTest(openPort(R4V), &cfg, &test);
  if (log.contains("Failed to create raw socket")) GTEST_SKIP() << "no raw ICMP socket";
  EXPECT_EQ(st, CNA_STATUS_SYSTEM_CALL_FAILED);
  EXPECT_TRUE(log.contains("startIPV4PingTest: bind() failed."));
  EXPECT_EQ(test, 0u);
}


// A request that cannot be sent counts as failed without a time-out and
// posts no reply event; the test still ends after its count.
TEST_F(PortTestTest, PingWhoseSendFailsCountsEachEchoFailedAndPostsNothing) {
  ASSERT_EQ(cnaRegisterForEvent(CNA_EVENT_PING_REPLY, firstCallback), 0u);
  testCfg cfg = ping(3, 64, 1000);
  // The limited broadcast: a raw socket without the broadcast option may not send there.
  const uint8_t broadcast[4] = {255, 255, 255, 255};
  std::memcpy(cfg.Ping.TargetAddress.address, broadcast, 4);
  EventLogCapture log;
  CNA_HANDLE test = 0;
  if (!startPing(openPort(R4V), cfg, &test)) GTEST_SKIP() << "no raw ICMP socket";
  const cnaPortTestStatus s = waitDone(test);
  EXPECT_EQ(s.state, CNA_PORT_TEST_FAILED);
  EXPECT_EQ(s.failed, 3u);
  EXPECT_EQ(s.passed, 0u);
  EXPECT_EQ(s.timeouts, 0u);
  EXPECT_TRUE(log.contains("IPv4PingThreadFunction: sendto() failed with error"));
  // No event is expected, so there is no count to wait for; the pause gives a wrongly posted one
  // time to arrive.
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_TRUE(gSink.copy(true).empty());
  EXPECT_EQ(cnaDestroyPortTest(test), 0u);
}

}  // namespace
