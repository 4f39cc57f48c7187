// Flash versions, the mini-dump switch, boot information, firmware dumps and
// MAC aliases of an R4V adapter held in the cache.
#include "CacheModeHost.h"
#include "cnaHandles.h"
#include "EventLogCapture.h"
#include "FlashUpdateFixtures.h"
#include "netMIVOAPI.h"
#include "netMIVOAPIMain.h"
#include "plat/host.h"
#include "sim/SimFlash.h"
#include "sim/nicfeatures.h"
#include "sim/npar.h"
#include "wzhw.h"
#include "wztools.h"

#include <cstring>
#include <fstream>
#include <string>

namespace {

constexpr const char* kSerial = "R4VVER0001";

class AdapterVersionsTest : public CacheModeHost {
 protected:
  sim::SimHost buildHost(const std::string& folder) override {
    sim::SimHost h = sim::SimHost::create(folder);
    sim::AdapterSpec a = sim::makeAdapter(wzhw::kR4VIds[0], kSerial, 2);
    a.chipRevision = 0x54;
    ports_ = {a.ports[0].name, a.ports[1].name};
    macs_ = {a.ports[0].permanentMac, a.ports[1].permanentMac};
    h.addR4VAdapter(a);
    auto regions = fixtures::flashHolding(fixtures::familyImage({wzhw::kR4VIds[0], 0x54, 4, 8, 12}), "040812");
    // iSCSI parameters: port 0 flags 0x0205 (boot mode 2), port 1 boot mode unknown (255).
    fixtures::Bytes iscsi(4096, 0);
    iscsi[944] = 0x05;
    iscsi[945] = 0x02;
    iscsi[944 + 1024] = 0x07;
    iscsi[945 + 1024] = 0xFF;
    regions[0x65] = iscsi;
    regions[0x15] = fixtures::Bytes(4096, 0);  // the FCoE parameters
    fixtures::addFlash(h, kSerial, regions);
    if (more_) more_(h);
    return h;
  }
  void SetUp() override {
    CacheModeHost::SetUp();
    ASSERT_EQ(cnaRefreshCacheData(), 0u);
    adapter_ = openAdapterBySerial(kSerial);
    ASSERT_NE(adapter_, 0u);
  }
  void rebuild(std::function<void(sim::SimHost&)> more) {
    more_ = std::move(more);
    sim::SimHost h = buildHost(hostDir());
    reinstall(h);
    ASSERT_EQ(cnaRefreshCacheData(), 0u);
    adapter_ = openAdapterBySerial(kSerial);
    ASSERT_NE(adapter_, 0u);
  }
  MACADDR mac(int port) {
    MACADDR m{};
    std::memcpy(m.addr, macs_[port].data(), 6);
    return m;
  }

  uint32_t adapter_ = 0;
  std::vector<std::string> ports_;
  std::vector<sim::Mac> macs_;
  std::function<void(sim::SimHost&)> more_;
};

TEST_F(AdapterVersionsTest, FlashVersionsAreReadThroughTheFirstPort) {
  wzfuVersions v;
  std::memset(&v, 0x55, sizeof v);
  ASSERT_EQ(cnaGetAdapterVersions(adapter_, &v), 0u);
  EXPECT_STRNE(v.NICFirmwareVersion, "");
  EXPECT_EQ(cnaGetAdapterVersions(adapter_, nullptr), 1u);
  EXPECT_EQ(cnaGetAdapterVersions(0x7777, &v), 10u);
}

TEST_F(AdapterVersionsTest, AFailingStepOfTheVersionsIsReported) {
  rebuild([this](sim::SimHost& h) { h.fail("wz_get_chip_revision_bin", WZ_STATUS_SYSTEM_ERROR, ports_[0]); });
  wzfuVersions v;
  EXPECT_NE(cnaGetAdapterVersions(adapter_, &v), 0u);
  EXPECT_TRUE(fixtures::Bytes(reinterpret_cast<uint8_t*>(&v), reinterpret_cast<uint8_t*>(&v) + sizeof v) ==
              fixtures::Bytes(sizeof v, 0));
}

// A blank boot region holds no chain the parser can read: that is a damaged
// boot image, not a chip the library does not know.
TEST_F(AdapterVersionsTest, AnErasedBootRegionIsReportedAsACorruptBootImage) {
  for (uint32_t code : {0x2Eu, 0x4Fu}) {
    const auto held = sim::currentFlashRegion(kSerial, code);
    ASSERT_TRUE(held.has_value()) << code;
    const size_t size = held->size();
    rebuild([&](sim::SimHost& h) { sim::addFlashRegion(h, kSerial, code, fixtures::Bytes(size, 0xFF)); });
    EventLogCapture log;
    wzfuVersions v{};
    EXPECT_EQ(cnaGetAdapterVersions(adapter_, &v), CNA_STATUS_IMAGE_BIOS_SIGNATURE) << code;
    EXPECT_TRUE(log.contains("wzfuGetImageBootVersions(")) << code;
  }
}

TEST_F(AdapterVersionsTest, MiniDumpStateOfEveryPortAndTheFirstSetBackWhenTheSecondFails) {
  ASSERT_EQ(cnaSetAdapterFwMiniDumpState(adapter_, 1), 0u);
  uint32_t state = 0;
  uint32_t port = 0;
  for (uint32_t p = 0; p < 2; ++p) {
    ASSERT_EQ(cnaOpenPortByAdapter(adapter_, p, &port), 0u);
    EXPECT_EQ(cnaGetFwMiniDumpState(port, &state), 0u);
    EXPECT_EQ(state, 1u) << p;
    cnaClosePort(port);
  }

  // Port 1 cannot be written: port 0 goes back to its former state.
  sim::update([this](sim::Node& root) { sim::setFault(root, "wz_write_nic_param", WZ_STATUS_SYSTEM_ERROR, ports_[1]); });
  EXPECT_NE(cnaSetAdapterFwMiniDumpState(adapter_, 0), 0u);
  ASSERT_EQ(cnaOpenPortByAdapter(adapter_, 0, &port), 0u);
  EXPECT_EQ(cnaGetFwMiniDumpState(port, &state), 0u);
  EXPECT_EQ(state, 1u);
  cnaClosePort(port);
}

// A kind without the switch (a demo record outside demo mode) has nothing to
// set and answers 0.
TEST_F(AdapterVersionsTest, MiniDumpStateOfAKindWithoutTheSwitchIsNothingToSet) {
  adapterData rec{};
  rec.backEnd = CNA_BACKEND_DEMO;
  std::strcpy(rec.serialNumber, "OTHERKIND1");
  uint32_t h = 0;
  ASSERT_EQ(cnaCreateAdapterHandle(&h, &rec), 0u);
  EXPECT_EQ(cnaSetAdapterFwMiniDumpState(h, 1), 0u);
  cnaDeleteHandle(h);
}

TEST_F(AdapterVersionsTest, BootInfoReadsPortsZeroAndOneWithoutPartitioning) {
  cnaAdapterBootInfo info;
  std::memset(&info, 0xAB, sizeof info);
  ASSERT_EQ(cnaGetAdapterBootInfo(adapter_, &info), 0u);
  // Port 1's unknown boot mode leaves what port 0 gave.
  EXPECT_EQ(info.iscsiFlags, 0x0205);
  EXPECT_EQ(info.bootMode, 2);
  EXPECT_EQ(cnaGetAdapterBootInfo(adapter_, nullptr), 1u);
  EXPECT_EQ(cnaGetAdapterBootInfo(0x7777, &info), 10u);
}

TEST_F(AdapterVersionsTest, BootInfoReportsADeviceThatCannotBeOpened) {
  sim::update([this](sim::Node& root) {
    for (const std::string& p : ports_) sim::setFault(root, "wz_open_handle", WZ_STATUS_NOT_FOUND, p);
  });
  cnaAdapterBootInfo info{};
  EXPECT_EQ(cnaGetAdapterBootInfo(adapter_, &info), 5u);
}

TEST_F(AdapterVersionsTest, FirmwareDumpChecksItsBufferAgainstItsSize) {
  uint32_t port = 0;
  ASSERT_EQ(cnaOpenPortByAdapter(adapter_, 0, &port), 0u);
  uint32_t written = 0;
  EXPECT_EQ(cnaGetFirmwareDump(port, nullptr, 4096, &written, 0), 1u);
  EXPECT_EQ(cnaGetFirmwareDump(port, nullptr, 0, nullptr, 0), 1u);
  std::vector<uint8_t> buf(1 << 16);
  // The buffer and size reach the NIC library, which answers for itself.
  EXPECT_NE(cnaGetFirmwareDump(port, buf.data(), static_cast<uint32_t>(buf.size()), &written, 0), 1u);
  EXPECT_EQ(cnaGetFirmwareDump(0x7777, buf.data(), 16, &written, 0), 10u);
  cnaClosePort(port);
}

TEST_F(AdapterVersionsTest, AliasesByMacTypeAndLength) {
  std::ofstream(hostDir() + "/agent.properties", std::ios::binary | std::ios::trunc) << "host.demomode=0\n";
  // The shared property file lives beside the test's host.
  std::snprintf(gModuleDirectory, sizeof gModuleDirectory, "%s", plat::toWindowsPath(hostDir()).c_str());
  struct Case {
    uint32_t type;
    const char* alias;
    uint32_t status;
  };
  const std::string max(31, 'a');
  const std::string tooLong(32, 'b');
  const Case cases[] = {{0, "uplink A", 0}, {1, max.c_str(), 0}, {2, "laa one", 0}, {0, tooLong.c_str(), 9},
                        {0, "two\nlines", 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.alias);
    EXPECT_EQ(cnaSetAliasByMACAddr(adapter_, c.type, mac(0), c.alias), c.status);
    if (c.status) continue;
    char out[32] = {};
    ASSERT_EQ(cnaGetAliasByMACAddr(adapter_, c.type, mac(0), out, sizeof out), 0u);
    EXPECT_STREQ(out, c.alias);
  }
  // Types 0 and 1 share the burnt-in MAC's alias; type 2 has its own.
  char out[32] = {};
  ASSERT_EQ(cnaGetAliasByMACAddr(adapter_, 0, mac(0), out, sizeof out), 0u);
  EXPECT_STREQ(out, max.c_str());
  ASSERT_EQ(cnaGetAliasByMACAddr(adapter_, 2, mac(0), out, sizeof out), 0u);
  EXPECT_STREQ(out, "laa one");
  // Never set: an empty text.
  std::strcpy(out, "x");
  ASSERT_EQ(cnaGetAliasByMACAddr(adapter_, 0, mac(1), out, sizeof out), 0u);
  EXPECT_STREQ(out, "");
  EXPECT_EQ(cnaGetAliasByMACAddr(adapter_, 0, mac(1), out, 0), 2u);
}


// With partitioning, only the physical ports that carry an iSCSI or FCoE
// function are read, each once, the later one winning; ports 4 and above are
// passed over. Boot parameters that cannot be read leave the output, and when
// no port could be read that failure is the answer.
TEST_F(AdapterVersionsTest, BootInfoWithPartitioningReadsTheStoragePortsOnly) {
  struct Fn {
    uint32_t type, port;
  };
  struct Case {
    const char* name;
    std::vector<Fn> functions;
    bool iscsiRegion;  // the region of the iSCSI parameters is there
    uint16_t flags;
    uint8_t mode;
    bool fails = false;
  };
  const Case cases[] = {
      {"iSCSI on port 1 only", {{1, 0}, {3, 1}, {1, 0}, {1, 1}}, true, 0x0307, 3},
      {"FCoE on port 0 only", {{2, 0}, {1, 1}}, true, 0x0205, 2},
      {"storage on both ports, port 1 last", {{3, 0}, {3, 1}}, true, 0x0307, 3},
      {"port 1 before port 0: port 0 last", {{3, 1}, {2, 0}}, true, 0x0205, 2},
      {"a second function of port 0 and a port 5 are skipped", {{3, 1}, {3, 5}, {1, 0}, {3, 1}}, true, 0x0307, 3},
      {"NIC functions only", {{1, 0}, {1, 1}}, true, 0xABAB, 0xAB},
      {"boot parameters that cannot be read", {{3, 0}, {3, 1}}, false, 0xABAB, 0xAB, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    rebuild([&](sim::SimHost& h) {
      sim::NparSpec npar = sim::defaultNpar();
      npar.functions.clear();
      for (const Fn& f : c.functions) {
        sim::NparFunctionSpec fn;
        fn.type = f.type;
        fn.physicalPort = f.port;
        npar.functions.push_back(fn);
      }
      sim::addNpar(h, kSerial, npar);
      fixtures::Bytes iscsi(4096, 0);
      iscsi[944] = 0x05;
      iscsi[945] = 0x02;
      iscsi[944 + 1024] = 0x07;
      iscsi[945 + 1024] = 0x03;
      sim::addFlashRegion(h, kSerial, 0x17, fixtures::Bytes(4096, 0));  // port 1's FCoE parameters
      if (c.iscsiRegion) {
        sim::addFlashRegion(h, kSerial, 0x65, iscsi);
      } else {
        h.edit([](sim::Node& root) {
          sim::Node* a = sim::findAdapterBySerial(root, kSerial);
          if (sim::Node* flash = a ? a->child("flash") : nullptr)
            flash->removeIf([](const sim::Node& r) { return r.name == "region" && r.getU("code") == 0x65; });
        });
      }
    });
    cnaAdapterBootInfo info;
    std::memset(&info, 0xAB, sizeof info);
    const CNA_STATUS st = cnaGetAdapterBootInfo(adapter_, &info);
    EXPECT_EQ(st != 0, c.fails) << st;
    EXPECT_EQ(info.iscsiFlags, c.flags);
    EXPECT_EQ(info.bootMode, c.mode);
  }
}

}  // namespace
