// NIC-driver ports of the R4V-generation host whose first R4V port has the
// address 127.0.0.1, a wznic.exe NIC "eth0", the library loaded, and a sink
// that the event callbacks fill.
#pragma once

#include "../vkports/VkPortFixture.h"
#include "cnaPortTests.h"
#include "netMIVOAPI.h"
#include "sim/ipconfig.h"
#include "sim/wznic.h"

#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

// What the callbacks saw; written on the workers, read by the test.
struct EventSink {
  std::mutex m;
  std::vector<cnaEventRecord> first, second;
  void clear() {
    std::lock_guard<std::mutex> l(m);
    first.clear();
    second.clear();
  }
  std::vector<cnaEventRecord> copy(bool ofFirst) {
    std::lock_guard<std::mutex> l(m);
    return ofFirst ? first : second;
  }
  // A worker posts a test's last status or ping reply after it has set the
  // state a caller sees, so what it posts may come a little later: waits (at
  // most 10 s) for n events of the first (or the second) callback, then gives
  // what came.
  std::vector<cnaEventRecord> after(size_t n, bool ofFirst) {
    for (int i = 0; i < 2000; ++i) {
      {
        std::lock_guard<std::mutex> l(m);
        if ((ofFirst ? first : second).size() >= n) break;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return copy(ofFirst);
  }
  std::vector<cnaEventRecord> firstAfter(size_t n) { return after(n, true); }
};
inline EventSink gSink;
inline void firstCallback(cnaEventRecord* e) {
  std::lock_guard<std::mutex> l(gSink.m);
  gSink.first.push_back(*e);
}
inline void secondCallback(cnaEventRecord* e) {
  std::lock_guard<std::mutex> l(gSink.m);
  gSink.second.push_back(*e);
}

class PortTestTest : public LoadedVkPortTest {
 protected:
  sim::SimHost buildHost(const std::string& folder) override {
    sim::SimHost h = VkPortTest::buildHost(folder);
    h.setTimeScale(0);
    sim::IpConfigSpec ip;
    ip.addresses.push_back({"127.0.0.1", 8, 1});
    sim::setInterfaceIpConfig(h, dev(R4V), ip);
    sim::WznicNicSpec nic;
    nic.name = "eth0";
    nic.mac = {0x02, 0x5a, 0x1d, 0x00, 0x00, 0x01};
    sim::addWznicNic(h, nic);
    more(h);
    return h;
  }
  virtual void more(sim::SimHost&) {}

 public:
  static testCfg loopback(uint32_t id, uint32_t count, bool continuous = false, bool stopOnError = false) {
    testCfg c{};
    c.TestID = id;
    c.LoopBack.LoopCount = count;
    c.LoopBack.loopContinuously = continuous;
    c.LoopBack.stopOnError = stopOnError;
    return c;
  }

 protected:
  void SetUp() override {
    gSink.clear();
    LoadedVkPortTest::SetUp();
  }
  void TearDown() override {
    cnaUnRegisterForEvent(CNA_EVENT_TEST_STATUS, firstCallback);
    cnaUnRegisterForEvent(CNA_EVENT_PING_REPLY, firstCallback);
    cnaUnRegisterForEvent(CNA_EVENT_TEST_STATUS, secondCallback);
    cnaUnRegisterForEvent(CNA_EVENT_PING_REPLY, secondCallback);
    LoadedVkPortTest::TearDown();
  }

  static testCfg ping(uint32_t count, uint32_t size = 64, uint32_t timeoutMs = 1000, uint16_t ttl = 64) {
    testCfg c{};
    c.TestID = CNA_PORT_TEST_IPV4_PING;
    c.Ping.PingCount = count;
    c.Ping.PacketSize = size;
    c.Ping.Timeout = timeoutMs;
    c.Ping.TTL = ttl;
    c.Ping.TargetAddress.kind = CNA_IPADDR_IPV4;
    const uint8_t lo[4] = {127, 0, 0, 1};
    std::memcpy(c.Ping.TargetAddress.address, lo, 4);
    return c;
  }
  // Polls until the test has left the running state (real time, bounded).
  static cnaPortTestStatus waitDone(CNA_HANDLE test) {
    cnaPortTestStatus s{};
    for (int i = 0; i < 2000; ++i) {
      EXPECT_EQ(cnaGetPortTestStatus(test, &s), 0u);
      if (s.state != CNA_PORT_TEST_RUNNING) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return s;
  }
  void setResult(Fam f, const std::string& entry, uint32_t value) {
    editPort(f, [&](sim::Node&, sim::Node& p) { p.setU(entry + "Result", value); });
  }
};
