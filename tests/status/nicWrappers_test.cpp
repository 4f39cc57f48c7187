// The wrappers through which the library reads MAC addresses from the NIC
// management library: the permanent MAC stands unless the port's PCI
// function has an address of its own in CAM-RAM.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <fstream>
#include <iterator>

#include "TestHost.h"
#include "cnaConversions.h"
#include "wzhw.h"

namespace {

using Mac6 = std::array<uint8_t, 6>;

class NicWrappers : public TestHost {
 protected:
  sim::SimHost buildHost(const std::string& folder) override {
    sim::AdapterSpec a = sim::makeAdapter(wzhw::kR4VIds[0], "R4V-WRAP-0001", 3);
    a.ports[1].camramMac = {0x02, 0x5a, 0x1d, 0x99, 0x88, 0x77};  // overrides
    a.ports[2].pciFunction = 9;                                     // outside CAM-RAM
    a.ports[2].camramMac = {0x02, 0x5a, 0x1d, 0x11, 0x22, 0x33};
    for (auto& p : a.ports) names.push_back(p.name), perms.push_back(toArray(p.permanentMac));
    a.ports[0].currentMac = {0x02, 0, 0, 0, 0, 0x42};
    auto h = sim::SimHost::create(folder);
    h.addR4VAdapter(a);
    return h;
  }
  template <class M>
  static Mac6 toArray(const M& m) {
    Mac6 out{};
    std::memcpy(out.data(), &m[0], 6);
    return out;
  }
  WZ_HANDLE open(size_t i) {
    WZ_HANDLE h = nullptr;
    EXPECT_EQ(cna_open_handle(names[i].c_str(), &h), 0u);
    return h;
  }
  std::vector<std::string> names;
  std::vector<Mac6> perms;
};

TEST_F(NicWrappers, PermanentMacStandsOrIsOverriddenByCamRam) {
  struct Case {
    size_t port;
    Mac6 expected;
  } cases[] = {
      {0, {}},                                   // no CAM-RAM address: permanent
      {1, {0x02, 0x5a, 0x1d, 0x99, 0x88, 0x77}},  // CAM-RAM address of function 1
      {2, {}},                                   // function 9 is not looked up
  };
  cases[0].expected = perms[0];
  cases[2].expected = perms[2];
  for (const auto& c : cases) {
    WZ_HANDLE h = open(c.port);
    uint8_t buffer[8];
    std::memset(buffer, 0xee, sizeof buffer);
    EXPECT_EQ(cna_get_permanent_mac(h, buffer, 8), 0u) << c.port;
    EXPECT_EQ(0, std::memcmp(buffer, c.expected.data(), 6)) << c.port;
    EXPECT_EQ(buffer[6], 0) << "the whole buffer is cleared";
    EXPECT_EQ(cna_close_handle(h), 0u);
  }
}

TEST_F(NicWrappers, ShortBuffersAnswerTwo) {
  WZ_HANDLE h = open(0);
  uint8_t buffer[5] = {1, 2, 3, 4, 5};
  EXPECT_EQ(cna_get_permanent_mac(h, buffer, 5), 2u);
  EXPECT_EQ(cna_get_current_mac(h, buffer, 5), 2u);
  EXPECT_EQ(buffer[0], 1) << "nothing written";
  cna_close_handle(h);
}

TEST_F(NicWrappers, CurrentMacIsCopied) {
  WZ_HANDLE h = open(0);
  uint8_t buffer[6] = {};
  EXPECT_EQ(cna_get_current_mac(h, buffer, 6), 0u);
  const uint8_t expected[6] = {0x02, 0, 0, 0, 0, 0x42};
  EXPECT_EQ(0, std::memcmp(buffer, expected, 6));
  cna_close_handle(h);
}

class NicWrapperFailures : public NicWrappers {
 protected:
  sim::SimHost buildHost(const std::string& folder) override {
    auto h = NicWrappers::buildHost(folder);
    h.fail("wz_get_functn_id", 40, names[0]).fail("wz_get_camram_macaddr", 41, names[1]);
    return h;
  }
};

TEST_F(NicWrapperFailures, TheLastCallsStatusIsAnsweredAndTheFailureLogged) {
  std::string log = hostDir() + "/wrap.log";
  ASSERT_EQ(cnaSetEventLogFile(log.c_str()), 0u);
  ASSERT_EQ(cnaSetEventLogFilter(0), 0u);
  uint8_t buffer[6];
  WZ_HANDLE h0 = open(0);
  EXPECT_EQ(cna_get_permanent_mac(h0, buffer, 6), 40u);
  EXPECT_EQ(0, std::memcmp(buffer, perms[0].data(), 6)) << "the permanent MAC was read first";
  WZ_HANDLE h1 = open(1);
  EXPECT_EQ(cna_get_permanent_mac(h1, buffer, 6), 41u);
  cna_close_handle(h0);
  cna_close_handle(h1);
  std::ifstream in(log);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_NE(text.find("wz_get_functn_id(), failed with error 40"), std::string::npos) << text;
  EXPECT_NE(text.find("wz_get_camram_macaddr() failed with error 41"), std::string::npos) << text;
}

}  // namespace
