// The VMQ, mini-dump, SR-IOV, temperature and capability exports of
// NIC-driver ports: their checks, dispatch by kind and answers.
#include "EventLogCapture.h"
#include "VkPortFixture.h"
#include "cnaConversions.h"
#include "cnaMVPorts.h"
#include "netMIVOAPI.h"
#include "sim/dravent.h"
#include "plat/clock.h"
#include "wztools.h"

namespace {

// Beside the NIC-driver ports, a Dravent port whose device answers.
class VkExportsTest : public VkPortTest {
 protected:
  sim::SimHost buildHost(const std::string& folder) override {
    sim::SimHost h = VkPortTest::buildHost(folder);
    dravent_ = sim::makeDraventAdapter("DRVVK00001", 2);
    h.addDraventAdapter(dravent_);
    return h;
  }
  void SetUp() override {
    VkPortTest::SetUp();
    ASSERT_EQ(cnaLoadLibrary(), 0u);
    nic_ = openPort(CORLA);
    MACADDR mac{};
    std::memcpy(mac.addr, dravent_.ports[1].mac.data(), 6);
    ASSERT_EQ(mvOpenPortByPhysMACAddr(mac, &mv_), 0u);
    demo_ = openPort(CORLA, 1, CNA_BACKEND_DEMO);
  }
  void TearDown() override {
    mvClosePort(mv_);
    cnaFreeLibrary();
    VkPortTest::TearDown();
  }
  sim::DraventAdapterSpec dravent_;
  uint32_t nic_ = 0, mv_ = 0, demo_ = 0;
};

TEST_F(VkExportsTest, LoadedFlagNullArgumentsAndBadHandles) {
  uint32_t v = 0;
  cnaSRIOVVfInfo vf{};
  EXPECT_EQ(cnaGetFwMiniDumpState(nic_, nullptr), CNA_STATUS_INVALID_PARAMETER);
  EXPECT_EQ(cnaGetFwMiniDumpCaptureMask(nic_, nullptr), CNA_STATUS_INVALID_PARAMETER);
  EXPECT_EQ(cnaSRIOVGetVfInfo(nic_, 0, nullptr, 0), CNA_STATUS_INVALID_PARAMETER);
  EXPECT_EQ(cnaGetBoardTemperature(nic_, nullptr, 0), CNA_STATUS_INVALID_PARAMETER);
  EXPECT_EQ(cnaGetVMQInfo(nic_, nullptr, 16), CNA_STATUS_INVALID_PARAMETER);
  EXPECT_EQ(cnaGetSRIOVStatus_v2(nic_, &v, nullptr, &v, 0), CNA_STATUS_INVALID_PARAMETER);
  {
    EventLogCapture log;
    EXPECT_EQ(cnaGetFwMiniDumpState(4242, &v), CNA_STATUS_INVALID_HANDLE);
    EXPECT_EQ(cnaSRIOVGetVfInfo(4242, 0, &vf, 0), CNA_STATUS_INVALID_HANDLE);
    EXPECT_TRUE(log.contains("cnaGetFwMiniDumpState() invalid port handle - error 10:"));
    EXPECT_TRUE(log.contains("cnaSRIOVGetVfInfo() invalid port handle - error 10:"));
  }
  // A port whose device does not open is refused under the export's name.
  fail("wz_open_handle", WZ_STATUS_NOT_FOUND, dev(CORLA));
  EventLogCapture log;
  EXPECT_EQ(cnaGetBoardTemperature(nic_, &v, 0), CNA_STATUS_NOT_FOUND);
  EXPECT_TRUE(log.contains("getPortVKDeviceHandle() failed with error 5:"));
  EXPECT_TRUE(log.contains("cnaGetBoardTemperature() invalid port handle - error 5:"));

  cnaFreeLibrary();
  EXPECT_EQ(cnaGetFwMiniDumpState(nic_, &v), CNA_STATUS_LIBRARY_NOT_LOADED);
  EXPECT_EQ(cnaSRIOVCreateVfs(nic_, 1, 0), CNA_STATUS_LIBRARY_NOT_LOADED);
  EXPECT_EQ(cnaGetMTUCaps(nic_, nullptr), CNA_STATUS_LIBRARY_NOT_LOADED);
}

TEST_F(VkExportsTest, DispatchByKind) {
  uint8_t buf[8];
  std::memset(buf, 0x5A, sizeof buf);
  uint32_t v = 0;
  struct Case {
    const char* name;
    std::function<CNA_STATUS(uint32_t)> call;
    CNA_STATUS demo;
  };
  const Case cases[] = {
      {"vmq info", [&](uint32_t h) { return cnaGetVMQInfo(h, buf, sizeof buf); }, 0},
      {"dump state", [&](uint32_t h) { return cnaSetFwMiniDumpState(h, 1); }, 0},
      {"capture mask", [&](uint32_t h) { return cnaGetFwMiniDumpCaptureMask(h, &v); }, 0},
      {"create vfs", [&](uint32_t h) { return cnaSRIOVCreateVfs(h, 1, 0); }, CNA_STATUS_NOT_SUPPORTED},
      {"vf vlan", [&](uint32_t h) { return cnaSRIOVSetVfPortVlanId(h, 0, 5, 0); }, CNA_STATUS_NOT_SUPPORTED},
      {"temperature", [&](uint32_t h) { return cnaGetBoardTemperature(h, &v, 0); }, CNA_STATUS_NOT_SUPPORTED},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.call(mv_), CNA_STATUS_NOT_SUPPORTED);
    EXPECT_EQ(c.call(demo_), c.demo);
  }
  for (uint8_t b : buf) EXPECT_EQ(b, 0x5A);  // the demo port's VMQ buffer is left alone
  v = 77;
  EXPECT_EQ(cnaGetBoardTemperature(demo_, &v, 0), CNA_STATUS_NOT_SUPPORTED);
  EXPECT_EQ(v, 0u);
}

TEST_F(VkExportsTest, CaptureMask) {
  EXPECT_EQ(cnaSetFwMiniDumpCaptureMask(nic_, 15), 0u);
  EXPECT_EQ(sim::currentPortValue(dev(CORLA), "dumpMask"), 15u);
  EXPECT_EQ(cnaSetFwMiniDumpCaptureMask(nic_, 16), CNA_STATUS_OUT_OF_RANGE);
  EXPECT_EQ(sim::currentPortValue(dev(CORLA), "dumpMask"), 15u);
  uint32_t mask = 0;
  ASSERT_EQ(cnaGetFwMiniDumpCaptureMask(nic_, &mask), 0u);
  EXPECT_EQ(mask, 15u);
  editPort(CORLA, [](sim::Node&, sim::Node& p) { p.setU("dumpMask", 5); });
  ASSERT_EQ(cnaGetFwMiniDumpCaptureMask(nic_, &mask), 0u);
  EXPECT_EQ(mask, CNA_MINIDUMP_MASK_ALL);
  fail("wz_get_fw_mini_dump_capture_mask", WZ_STATUS_FIRMWARE_ERROR, dev(CORLA));
  mask = 9;
  EXPECT_EQ(cnaGetFwMiniDumpCaptureMask(nic_, &mask), CNA_STATUS_WZTOOLS_ERROR);
  EXPECT_EQ(mask, 9u);
}

TEST_F(VkExportsTest, MiniDumpStatePausesOnlyAfterASuccessfulWrite) {
  uint32_t t0 = plat::tickCount();
  ASSERT_EQ(cnaSetFwMiniDumpState(nic_, 1), 0u);
  EXPECT_GE(plat::tickCount() - t0, 3000u);
  EXPECT_EQ(param(CORLA, "FWDUMP"), "1");
  uint32_t state = 0;
  ASSERT_EQ(cnaGetFwMiniDumpState(nic_, &state), 0u);
  EXPECT_EQ(state, 1u);

  fail("wz_write_nic_param", WZ_STATUS_DRIVER_TIMEOUT, dev(CORLA));
  t0 = plat::tickCount();
  EXPECT_EQ(cnaSetFwMiniDumpState(nic_, 0), CNA_STATUS_WZTOOLS_ERROR);
  EXPECT_LT(plat::tickCount() - t0, 3000u);
}

TEST_F(VkExportsTest, PhaseTwoCapabilities) {
  struct Case {
    Fam fam;
    std::vector<uint8_t> dump;
    std::vector<uint8_t> sriov;
  };
  const Case cases[] = {
      {R4V, std::vector<uint8_t>(8, 0), std::vector<uint8_t>(18, 0)},
      {CORLA, std::vector<uint8_t>(8, 0), {1, 1, 1, 0, 0, 0, 0, 0, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0}},
      {BRISA, {1, 1, 1, 1, 0, 0, 0, 0}, {1, 1, 1, 0, 0, 0, 0, 0, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0}},
  };
  for (const auto& c : cases) {
    const uint32_t h = openPort(c.fam);
    cnaMiniDumpPhase2Caps d;
    cnaSriovPhase2Caps s;
    std::memset(&d, 0xAA, sizeof d);
    std::memset(&s, 0xAA, sizeof s);
    ASSERT_EQ(cnaGetMiniDumpPhase2Caps(h, &d), 0u);
    ASSERT_EQ(cnaGetSriovPhase2Caps(h, &s), 0u);
    EXPECT_EQ(std::vector<uint8_t>(d.bytes, d.bytes + 8), c.dump) << c.fam;
    EXPECT_EQ(std::vector<uint8_t>(s.bytes, s.bytes + 18), c.sriov) << c.fam;
  }
  EXPECT_EQ(cnaGetMiniDumpPhase2Caps(nic_, nullptr), CNA_STATUS_INVALID_PARAMETER);
}

TEST_F(VkExportsTest, SriovPassThrough) {
  editPort(CORLA, [](sim::Node&, sim::Node& p) { p.ensure("sriov").setU("enabled", 0).setU("maxVfs", 8); });
  uint32_t enable = 1, wanted = 4, now = 0;
  ASSERT_EQ(cnaSetSRIOVStatus(nic_, &enable, &wanted, &now, 0), 0u);
  EXPECT_EQ(now, 4u);
  uint32_t a = 9, b = 9, c = 9;
  ASSERT_EQ(cnaGetSRIOVStatus_v2(nic_, &a, &b, &c, 0), 0u);
  EXPECT_EQ(a, 1u);
  EXPECT_EQ(b, 4u);
  EXPECT_EQ(c, 8u);

  ASSERT_EQ(cnaSRIOVSetVfPortVlanId(nic_, 2, 300, 0), 0u);
  ASSERT_EQ(cnaSRIOVSetVfBandwidth(nic_, 2, 40, 60, 0), 0u);
  ASSERT_EQ(cnaSRIOVSetVfAntiMacSpoofChk(nic_, 2, 1, 0), 0u);
  MACADDR mac{{0x02, 0xAA, 0xBB, 0xCC, 0xDD, 0x02}, {0, 0}};
  ASSERT_EQ(cnaSRIOVSetVfMacAddress(nic_, 2, mac, 0), 0u);
  EXPECT_EQ(sim::currentSriovValue(dev(CORLA), "vlan", 2), 300u);
  EXPECT_EQ(sim::currentSriovValue(dev(CORLA), "antiSpoof", 2), 1u);
  EXPECT_EQ(cnaSRIOVSetVfPortVlanId(nic_, 9, 300, 0), CNA_STATUS_NOT_FOUND);
  EXPECT_EQ(cnaSRIOVSetVfPortVlanId(nic_, 2, 5000, 0), CNA_STATUS_OUT_OF_RANGE);

  auto vf = std::make_unique<cnaSRIOVVfInfo>();
  ASSERT_EQ(cnaSRIOVGetVfInfo(nic_, 2, vf.get(), 0), 0u);
  EXPECT_EQ(vf->data[0], 2);
  EXPECT_EQ(std::memcmp(vf->data + 4, mac.addr, 6), 0);
  EXPECT_EQ(vf->data[10] | vf->data[11] << 8, 300);
  cnaSRIOVPfInfo pf{};
  ASSERT_EQ(cnaSRIOVGetPfInfo(nic_, &pf, 0), 0u);
  EXPECT_EQ(pf.data[4], 4);
  cnaSRIOVVPortInfo vp{};
  vp.vport = 3;  // function 2
  ASSERT_EQ(cnaSRIOVGetVPortInfo(nic_, &vp, 0), 0u);
  EXPECT_EQ(vp.vport, 3u);
  EXPECT_EQ(vp.data[24 - 20], 300 & 0xFF);

  ASSERT_EQ(cnaSRIOVCreateVfs(nic_, 2, 0), 0u);
  EXPECT_EQ(sim::currentSriovValue(dev(CORLA), "numVfs"), 2u);
  EXPECT_EQ(cnaSRIOVCreateVfs(nic_, 9, 0), CNA_STATUS_OUT_OF_RANGE);

  // A failed read leaves the caller's record as it was.
  fail("wz_get_sriov_vf_info", WZ_STATUS_FIRMWARE_ERROR, dev(CORLA));
  std::memset(vf.get(), 0x3C, sizeof *vf);
  EXPECT_EQ(cnaSRIOVGetVfInfo(nic_, 0, vf.get(), 0), CNA_STATUS_WZTOOLS_ERROR);
  for (uint8_t byte : vf->data) ASSERT_EQ(byte, 0x3C);
}

TEST_F(VkExportsTest, SriovCapabilities) {
  cnaSRIOVCaps a, b;
  // No SR-IOV at the port: the status query answers 29 and the records stay zero.
  std::memset(&a, 0xAA, sizeof a);
  std::memset(&b, 0xAA, sizeof b);
  {
    EventLogCapture log;
    ASSERT_EQ(cnaGetSRIOVCapabilities(nic_, &a, &b), 0u);
    EXPECT_TRUE(log.contains("cnaGetSRIOVCapabilities() cnaGetSRIOVStatus_v2() returns CNA_STATUS_NOT_SUPPORTED"));
  }
  EXPECT_EQ(a.capable[0], 0);
  EXPECT_EQ(b.numVirtualFunctions, 0u);
  // A failed query shows no capabilities and is reported.
  fail("wz_get_sriov_status", WZ_STATUS_SYSTEM_ERROR, dev(CORLA));
  std::memset(&a, 0xAA, sizeof a);
  EXPECT_EQ(cnaGetSRIOVCapabilities(nic_, &a, &b), cnaMapWZToolsStatus(WZ_STATUS_SYSTEM_ERROR));
  EXPECT_EQ(a.capable[0], 0);
  EXPECT_EQ(b.numVirtualFunctions, 0u);
  // A port that answers the query is capable.
  sim::update([](sim::Node& r) { sim::clearFaults(r); });
  editPort(CORLA, [](sim::Node&, sim::Node& p) { p.ensure("sriov").setU("enabled", 0).setU("maxVfs", 8); });
  ASSERT_EQ(cnaGetSRIOVCapabilities(nic_, &a, &b), 0u);
  for (const cnaSRIOVCaps* c : {&a, &b}) {
    EXPECT_EQ(c->capable[0], 1);
    EXPECT_EQ(c->capable[1], 1);
    EXPECT_EQ(c->numVirtualFunctions, 64u);
    EXPECT_EQ(c->reserved12[0], 0);
  }
  std::memset(&a, 0xAA, sizeof a);
  ASSERT_EQ(cnaGetSRIOVCapabilities(mv_, &a, &b), 0u);
  EXPECT_EQ(a.numVirtualFunctions, 0u);
  EXPECT_EQ(cnaGetSRIOVCapabilities(nic_, &a, nullptr), CNA_STATUS_INVALID_PARAMETER);
}

TEST_F(VkExportsTest, DiagnosticAndMtuCapabilities) {
  cnaDMIDiagTestCaps d;
  std::memset(&d, 0xAA, sizeof d);
  ASSERT_EQ(cnaGetDMIDiagTestCaps(mv_, &d), 0u);
  EXPECT_EQ(d.transceiverData, 1u);
  ASSERT_EQ(cnaGetDMIDiagTestCaps(nic_, &d), 0u);
  EXPECT_EQ(d.transceiverData, 0u);
  EXPECT_EQ(d.reserved[11], 0);

  cnaCapsRecord caps;
  std::memset(&caps, 0xAA, sizeof caps);
  ASSERT_EQ(cnaGetMTUCaps(nic_, &caps), 0u);
  EXPECT_EQ(caps.kind, CNA_CAPS_RANGE);
  EXPECT_EQ(caps.minimum, 590u);
  EXPECT_EQ(caps.maximum, 9614u);
  EXPECT_EQ(caps.values[0], 0u);
  std::memset(&caps, 0xAA, sizeof caps);
  ASSERT_EQ(cnaGetMTUCaps(demo_, &caps), 0u);
  EXPECT_EQ(caps.kind, 0u);
}

TEST_F(VkExportsTest, VmqAndTemperature) {
  editPort(CORLA, [](sim::Node& a, sim::Node& p) {
    a.setU("temperature", 61);
    p.set("vmqInfo", sim::nicBytesToHex({1, 2, 3, 4})).set("vmqStatus", sim::nicBytesToHex({9}));
  });
  uint8_t buf[8] = {};
  ASSERT_EQ(cnaGetVMQInfo(nic_, buf, sizeof buf), 0u);
  EXPECT_EQ(buf[3], 4);
  EXPECT_EQ(cnaGetVMQInfo(nic_, buf, 2), CNA_STATUS_BUFFER_TOO_SMALL);
  EXPECT_EQ(cnaGetVMQInfo(nic_, buf, 0), CNA_STATUS_INVALID_PARAMETER);
  ASSERT_EQ(cnaGetVMQStatus(nic_, buf, sizeof buf), 0u);
  EXPECT_EQ(buf[0], 9);
  uint32_t t = 0;
  ASSERT_EQ(cnaGetBoardTemperature(nic_, &t, 0), 0u);
  EXPECT_EQ(t, 61u);
  fail("wz_get_temperature", WZ_STATUS_BUSY, dev(CORLA));
  t = 5;
  EXPECT_EQ(cnaGetBoardTemperature(nic_, &t, 0), CNA_STATUS_BUSY);
  EXPECT_EQ(t, 0u);  // zeroed once the handle resolved
}

}  // namespace

namespace {

// A device-management port is proved before these exports answer for it.
TEST_F(VkExportsTest, ADraventPortWhoseDeviceIsGoneFailsTheDeviceCheck) {
  uint8_t buf[16] = {};
  EXPECT_EQ(cnaGetVMQInfo(mv_, buf, sizeof buf), CNA_STATUS_NOT_SUPPORTED);
  sim::update([](sim::Node& root) { root.ensure("dravent").removeIf([](const sim::Node& n) { return n.name == "adapter"; }); });
  EXPECT_EQ(cnaGetVMQInfo(mv_, buf, sizeof buf), CNA_STATUS_SYSTEM_CALL_FAILED);
  uint32_t v = 0;
  EXPECT_EQ(cnaGetBoardTemperature(mv_, &v, 0), CNA_STATUS_SYSTEM_CALL_FAILED);
}

}  // namespace
