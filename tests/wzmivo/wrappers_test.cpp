// The wrappers over a host with Dravent adapters: instances, records, flash
// regions, a resetting adapter, faults and the option-ROM selector rule.
#include "TestHost.h"
#include "cnaWZMIVO.h"
#include "netMIVOAPI.h"
#include "sim/dravent.h"
#include "wzhw.h"

#include <algorithm>
#include <cstring>
#include <set>
#include <string>
#include <vector>

namespace {

// Drives the mvMV wrappers against a simulated host with a two-port Dravent adapter at instances 0
// and 1, a resetting one at 5 and an older chip at 9. WrappersTest sets up that host, then loads
// the library; teardown runs the other way round, closing the handles that open() recorded before
// the library is freed. Derived fixtures inject faults or add an adapter through customize().
// Expected values come from the specs kept in the fixture, so a test can compare what a wrapper
// reports with what was put into the host.
constexpr uint32_t kResetting = 3;

class WrappersTest : public TestHost {
 protected:
  sim::SimHost buildHost(const std::string& folder) override {
    sim::SimHost h = sim::SimHost::create(folder);
    a_ = sim::makeDraventAdapter("DRVA0001", 2);
    // Port 0 keeps its default, so the MAC block test can expect the flag byte at offset 8 to be 1
    // for port 1 and 0 for port 0.
    a_.ports[1].clpMac = {0x02, 0x11, 0x22, 0x33, 0x44, 0x55};
    h.addDraventAdapter(a_);  // instances 0 and 1
    b_ = sim::makeDraventAdapter("DRVB0002", 1);
    // Leaves a gap at 2 to 4, so the instance sweep also meets empty instances between present
    // ones.
    b_.firstInstance = 5;
    b_.resetting = kResetting;
    b_.subsysId = 0x0B22;
    h.addDraventAdapter(b_);
    other_ = sim::makeDraventAdapter("OLDC0003", 1);
    other_.deviceId = 0x0705;  // an older chip of the maker, not Dravent
    other_.firstInstance = 9;
    h.addDraventAdapter(other_);
    customize(h);
    return h;
  }
  // Runs last in buildHost, so an override finds the three adapters already in the host.
  virtual void customize(sim::SimHost&) {}

  void SetUp() override {
    TestHost::SetUp();
    ASSERT_EQ(cnaLoadLibrary(), 0u);
    ASSERT_EQ(gMVFunctionTable.state, MV_STATE_OPEN);
  }
  void TearDown() override {
    // Results are not checked, because a test may leave a handle whose device it has removed from
    // the host.
    for (uint32_t h : open_) mvMVCloseDevice(h);
    cnaFreeLibrary();
    TestHost::TearDown();
  }

  // Opens a device that TearDown will close. A failed open is recorded as a test failure but does
  // not stop the test, since gtest's ASSERT macros cannot be used in a function that returns a
  // value.
  uint32_t open(uint32_t instance) {
    uint32_t h = 0;
    EXPECT_EQ(mvMVOpenDevice(instance, &h), MV_STATUS_SUCCESS) << "instance " << instance;
    open_.push_back(h);
    return h;
  }

  sim::DraventAdapterSpec a_, b_, other_;
  std::vector<uint32_t> open_;
};

TEST_F(WrappersTest, OnlyInstancesWithADeviceOpen) {
  const std::set<uint32_t> present = {0, 1, 5, 9};
  for (uint32_t i = 0; i < 256; ++i) {
    uint32_t h = 0xDEAD;
    uint32_t st = mvMVOpenDevice(i, &h);
    if (present.count(i)) {
      EXPECT_EQ(st, MV_STATUS_SUCCESS) << i;
      EXPECT_NE(h, 0u);
      EXPECT_EQ(mvMVCloseDevice(h), MV_STATUS_SUCCESS);
    } else {
      EXPECT_EQ(st, MV_NO_DEVICE) << i;
    }
  }
}

TEST_F(WrappersTest, ClosedOrUnknownHandlesAreRefused) {
  uint32_t h = 0;
  // Opened directly rather than through open(), so TearDown does not close the handle once more.
  ASSERT_EQ(mvMVOpenDevice(0, &h), MV_STATUS_SUCCESS);
  ASSERT_EQ(mvMVCloseDevice(h), MV_STATUS_SUCCESS);
  wzmivo::ChipProperty chip{};
  EXPECT_EQ(mvMVGetHbaDeviceChipProperty(h, &chip), wzmivo::kInvalidHandle);
  EXPECT_EQ(mvMVCloseDevice(h), wzmivo::kInvalidHandle);
  EXPECT_STRNE(mvMVGetErrorString(wzmivo::kInvalidHandle), "Unable to Resolve Error String");
}

TEST_F(WrappersTest, ChipNodeAndPortRecords) {
  uint32_t h0 = open(0), h1 = open(1);
  // Read through the second port's handle: chip and node data belong to the adapter, so they must
  // match the spec that both ports share.
  wzmivo::ChipProperty chip{};
  ASSERT_EQ(mvMVGetHbaDeviceChipProperty(h1, &chip), MV_STATUS_SUCCESS);
  EXPECT_EQ(chip.vendorId, wzhw::kVendorId);
  EXPECT_EQ(chip.deviceId, wzhw::kDraventConvergedId);
  EXPECT_EQ(chip.subsysVendorId, a_.subsysVendorId);
  EXPECT_EQ(chip.subsysId, a_.subsysId);
  EXPECT_EQ(chip.pciBus, a_.pciBus);
  EXPECT_EQ(chip.chipRevision, 2);

  wzmivo::NodeProperty node{};
  ASSERT_EQ(mvMVGetHbaDeviceNodeProperty(h1, &node), MV_STATUS_SUCCESS);
  EXPECT_EQ(0, std::memcmp(node.nodeWwn, a_.nodeWwn.data(), 8));
  EXPECT_STREQ(node.serialNumber, "DRVA0001");
  EXPECT_EQ(std::string(node.model), a_.model);
  EXPECT_STREQ(node.firmwareVersion, "2.4.17");
  EXPECT_EQ(node.portCount, 2);
  // The flag says that the numeric version fields can be used; they must then agree with the
  // string, 2.4.17 giving 2, 4 and 17.
  EXPECT_EQ(node.flags & wzmivo::kNodeFirmwareBytesValid, wzmivo::kNodeFirmwareBytesValid);
  EXPECT_EQ(node.firmwareMajor, 2);
  EXPECT_EQ(node.firmwareMinor, 4);
  EXPECT_EQ(node.firmwareSubMinor, 17);

  // Each device is one port: its port record is port 0 and carries its WWN.
  for (auto [h, p] : {std::pair{h0, 0}, std::pair{h1, 1}}) {
    wzmivo::PortProperty port{};
    ASSERT_EQ(mvMVGetHbaDevicePortProperty(h, 0, &port), MV_STATUS_SUCCESS);
    EXPECT_EQ(0, std::memcmp(port.portWwn, a_.ports[p].wwn.data(), 8)) << p;
    EXPECT_EQ(0, std::memcmp(port.portAddress, a_.ports[p].address.data(), 3)) << p;
    EXPECT_NE(mvMVGetHbaDevicePortProperty(h, 1, &port), MV_STATUS_SUCCESS);
  }

  wzmivo::DriverProperty driver{};
  EXPECT_EQ(mvMVGetHbaDeviceDriverProperty(h0, &driver), MV_STATUS_SUCCESS);
  wzmivo::Statistics stats{};
  EXPECT_EQ(mvMVGetStatistics(h0, 0, &stats), MV_STATUS_SUCCESS);
  // Starts at 0xFF so that reading 0 afterwards proves the call wrote the value.
  uint32_t beacon = 0xFF;
  EXPECT_EQ(mvMVGetBeaconControl(h0, &beacon), MV_STATUS_SUCCESS);
  EXPECT_EQ(beacon, 0u);
}

TEST_F(WrappersTest, NvramAndItsVariables) {
  uint32_t h = open(5);
  uint8_t area1[512], area2[512];
  // The variable lookups below decode this buffer, so it gets a known pattern that would show up
  // if the read left it unwritten.
  std::memset(area1, 0xEE, sizeof area1);
  ASSERT_EQ(mvMVGetNVRam(h, 0, 2, area2, sizeof area2), MV_STATUS_SUCCESS);
  ASSERT_EQ(mvMVGetNVRam(h, 0, 1, area1, sizeof area1), MV_STATUS_SUCCESS);
  EXPECT_EQ(mvMVGetVariableValue(h, area1, wzmivo::kVarSubsysVendorId), b_.subsysVendorId);
  EXPECT_EQ(mvMVGetVariableValue(h, area1, wzmivo::kVarSubsysId), 0x0B22u);
  // Areas 1 and 2 can be read; 3 is one past them.
  EXPECT_NE(mvMVGetNVRam(h, 0, 3, area1, sizeof area1), MV_STATUS_SUCCESS);
}

TEST_F(WrappersTest, VpdCarriesTheSerialNumber) {
  uint32_t h = open(1);
  std::vector<uint8_t> vpd(1024, 0);
  // In and out: the size of the buffer going in, the bytes used coming back.
  uint32_t len = 1024;
  ASSERT_EQ(mvMVGetVpd(h, 0, vpd.data(), &len), MV_STATUS_SUCCESS);
  ASSERT_GT(len, 3u);
  ASSERT_LT(len, 1024u);
  // PCI VPD opens with the identifier string tag and closes with the end tag. Finding 0x78 at len
  // - 1 shows that the returned length stops exactly at the end of the data.
  EXPECT_EQ(vpd[0], 0x82);
  EXPECT_EQ(vpd[len - 1], 0x78);
  std::string text(vpd.begin(), vpd.begin() + len);
  // 0x08 is the length of the serial number. The literal is split because a hex escape takes in
  // every hex digit that follows, so the D of DRVA0001 would otherwise become part of it.
  EXPECT_NE(text.find(std::string("SN\x08") + "DRVA0001"), std::string::npos);
  // Read-only checksum: every byte up to and including it sums to 0.
  size_t rv = text.rfind("RV");
  ASSERT_NE(rv, std::string::npos);
  uint8_t sum = 0;
  // "RV" takes two bytes and its length a third, which puts the checksum at rv + 3. The cast keeps
  // the sum modulo 256.
  for (size_t i = 0; i <= rv + 3; ++i) sum = static_cast<uint8_t>(sum + vpd[i]);
  EXPECT_EQ(sum, 0);
}

TEST_F(WrappersTest, OptionRomLayoutInTwoSteps) {
  uint32_t h = open(0);
  uint8_t first[16] = {};
  // The count in this zeroed buffer is 0, so the first call serves to learn how many entries there
  // are; its status is not looked at.
  auto* probe = reinterpret_cast<wzmivo::OptionRomLayout*>(first);
  mvMVGetOptionRomLayout(h, 0, probe);
  const uint32_t count = probe->count;
  ASSERT_EQ(count, 6u);  // 0x15 0x17 0x41 0x46 0x47 0x81

  // A header of 8 bytes and 8 per entry: 56 bytes for six entries.
  std::vector<uint8_t> full(8 + 8 * count, 0);
  auto* layout = reinterpret_cast<wzmivo::OptionRomLayout*>(full.data());
  layout->count = count;
  ASSERT_EQ(mvMVGetOptionRomLayout(h, 0, layout), MV_STATUS_SUCCESS);
  std::vector<std::pair<uint32_t, uint32_t>> entries;
  for (uint32_t i = 0; i < count; ++i) {
    wzmivo::OptionRomLayoutEntry e;
    // Copied out of the byte buffer, so the entry is read as an object of its own type.
    std::memcpy(&e, full.data() + 8 + 8 * i, sizeof e);
    entries.emplace_back(e.region, e.length);
  }
  EXPECT_EQ(entries[0], (std::pair<uint32_t, uint32_t>{0x15, 128}));
  // Entries come in ascending region order, so 0x41 is third; its length is 1280 + 3072 = 4352.
  EXPECT_EQ(entries[2], (std::pair<uint32_t, uint32_t>{0x41, 1280 + 2 * 1536}));
  EXPECT_EQ(entries[3], (std::pair<uint32_t, uint32_t>{0x46, 64}));
  EXPECT_EQ(entries[4], (std::pair<uint32_t, uint32_t>{0x47, 64}));
}

TEST_F(WrappersTest, FlashMacBlocksAndFcoeRegions) {
  uint32_t h = open(0);
  for (uint32_t p = 0; p < 2; ++p) {
    uint8_t region[64] = {};
    // One handle reads the regions of both ports, 0x46 for port 0 and 0x47 for port 1, so the
    // flash is reached per adapter and not per port.
    ASSERT_EQ(mvMVGetOptionRomEx(h, 0, region, sizeof region, 0x46 + p), MV_STATUS_SUCCESS) << p;
    const uint8_t* block = region + 16;
    EXPECT_EQ(block[0], 1);
    EXPECT_EQ(0, std::memcmp(block + 2, a_.ports[p].mac.data(), 6)) << p;
    EXPECT_EQ(block[8], p == 1 ? 1 : 0);
    EXPECT_EQ(0, std::memcmp(block + 10, a_.ports[p].clpMac.data(), 6)) << p;

    uint8_t fcoe[128] = {};
    ASSERT_EQ(mvMVGetOptionRomEx(h, 0, fcoe, sizeof fcoe, p == 0 ? 0x15 : 0x17), MV_STATUS_SUCCESS);
    EXPECT_EQ(0, std::memcmp(fcoe + 20, a_.ports[p].wwn.data(), 8));
    EXPECT_EQ(0, std::memcmp(fcoe + 64, a_.ports[p].fcoeMac.data(), 6));
  }
  uint8_t none[16];
  // 0x2E is not in this adapter's layout, which gives a status of its own rather than an invalid
  // parameter.
  EXPECT_EQ(mvMVGetOptionRomEx(h, 0, none, sizeof none, 0x2E), wzmivo::kNotFound);
}

TEST_F(WrappersTest, TransceiverPages) {
  uint32_t h = open(1);
  uint8_t pages[512] = {};
  ASSERT_EQ(mvMVGetSFPData(h, 0, pages, sizeof pages), MV_STATUS_SUCCESS);
  EXPECT_EQ(pages[0], 0x03);
  // The nine characters are the adapter's serial number, DRVA0001, followed by a 1.
  EXPECT_EQ(0, std::memcmp(pages + 68, "DRVA00011", 9));
}

TEST_F(WrappersTest, ResettingAdapterAnswersBusyUntilTheResetEnds) {
  uint32_t h = open(5);
  std::vector<uint8_t> image(64, 0);
  // Same block layout as the flash MAC test reads: the block starts at 16 and its address at 2
  // within it, so at 18 in the region.
  image[16] = 1;
  image[17] = 6;
  const uint8_t mac[6] = {0x02, 0x5a, 0x1d, 0x12, 0x34, 0x56};
  std::memcpy(image.data() + 18, mac, 6);
  for (uint32_t i = 0; i < kResetting; ++i)
    EXPECT_EQ(mvMVUpdateOptionRomEx2(h, 0, image.data(), 64, 0x46), MV_ADAPTER_RESETTING) << i;
  // The reset is counted in calls, not in time: three attempts answer busy and the fourth goes
  // through.
  ASSERT_EQ(mvMVUpdateOptionRomEx2(h, 0, image.data(), 64, 0x46), MV_STATUS_SUCCESS);

  uint8_t back[64] = {};
  ASSERT_EQ(mvMVGetOptionRomEx(h, 0, back, sizeof back, 0x46), MV_STATUS_SUCCESS);
  EXPECT_EQ(0, std::memcmp(back + 18, mac, 6));
  // The other adapter was never resetting.
  uint32_t h0 = open(0);
  uint8_t region[64] = {};
  ASSERT_EQ(mvMVGetOptionRomEx(h0, 0, region, sizeof region, 0x46), MV_STATUS_SUCCESS);
  // Writes back the bytes just read, so adapter A's flash keeps its content.
  EXPECT_EQ(mvMVUpdateOptionRomEx(h0, 0, region, sizeof region, 0x46), MV_STATUS_SUCCESS);
}

TEST_F(WrappersTest, UpdateLargerThanTheRegionIsRefused) {
  uint32_t h = open(0);
  // One byte more than the 64 that region 0x46 holds.
  std::vector<uint8_t> image(65, 0);
  EXPECT_EQ(mvMVUpdateOptionRomEx2(h, 0, image.data(), 65, 0x46), wzmivo::kInvalidParameter);
}

// The answer is 1 unless the chip can be read and is a Dravent one, so an unknown handle counts as
// not Dravent too.
TEST_F(WrappersTest, IsNotDraventDevice) {
  EXPECT_EQ(mvIsNotDraventDevice(open(0)), 0u);
  EXPECT_EQ(mvIsNotDraventDevice(open(5)), 0u);
  EXPECT_EQ(mvIsNotDraventDevice(open(9)), 1u);
  EXPECT_EQ(mvIsNotDraventDevice(0x7FFFFFFF), 1u);  // no such handle
}

// The option-ROM wrappers pass selector 1 to a Dravent device (the library
// refuses selector 0 there) and leave it for any other device.
TEST_F(WrappersTest, OptionRomSelectorFollowsTheChip) {
  uint32_t dravent = open(0), older = open(9);
  uint8_t region[64] = {};
  // Called through the table, past the wrapper, to show that the library itself refuses selector
  // 0; the same arguments succeed through the wrapper on the next line.
  EXPECT_EQ(gMVFunctionTable.MVGetOptionRomEx(dravent, 0, region, sizeof region, 0x46), wzmivo::kInvalidParameter);
  EXPECT_EQ(mvMVGetOptionRomEx(dravent, 0, region, sizeof region, 0x46), MV_STATUS_SUCCESS);
  EXPECT_EQ(mvMVUpdateOptionRomEx(dravent, 0, region, sizeof region, 0x46), MV_STATUS_SUCCESS);
  EXPECT_EQ(mvMVGetOptionRomEx(older, 0, region, sizeof region, 0x46), MV_STATUS_SUCCESS);
  EXPECT_EQ(mvMVUpdateOptionRomEx2(older, 0, region, sizeof region, 0x46), MV_STATUS_SUCCESS);
  // The refusal shows that the caller's selector 1 reached the library as given: for this chip the
  // wrapper does not turn it into 0.
  EXPECT_EQ(mvMVGetOptionRomEx(older, 1, region, sizeof region, 0x46), wzmivo::kInvalidParameter);
}

constexpr uint32_t kFaultStatus = 0x20000099;

class FaultsTest : public WrappersTest {
 protected:
  void customize(sim::SimHost& h) override {
    // The serial number limits this fault to adapter A, so instance 5 still answers. The version
    // call below takes no device, so its fault names none.
    h.fail("MVGetHbaDeviceChipProperty", kFaultStatus, "DRVA0001");
    h.fail("MVGetVersion", kFaultStatus);
  }
};

TEST_F(FaultsTest, AnEntryPointFailsForOneAdapter) {
  wzmivo::ChipProperty chip{};
  EXPECT_EQ(mvMVGetHbaDeviceChipProperty(open(0), &chip), kFaultStatus);
  EXPECT_EQ(mvMVGetHbaDeviceChipProperty(open(5), &chip), MV_STATUS_SUCCESS);
  char version[32];
  EXPECT_EQ(mvMVGetVersion(version, sizeof version), kFaultStatus);
}

TEST_F(FaultsTest, ChipReadFailureMeansNotDraventAndSelectorStays) {
  uint32_t h = open(1);
  EXPECT_EQ(mvIsNotDraventDevice(h), 1u);
  uint8_t region[64] = {};
  // Selector 0 reaches the library unchanged, which refuses it for this chip.
  EXPECT_EQ(mvMVGetOptionRomEx(h, 0, region, sizeof region, 0x46), wzmivo::kInvalidParameter);
  // The fault covers the chip read and not the flash read, so a caller who passes selector 1 still
  // gets the region.
  EXPECT_EQ(mvMVGetOptionRomEx(h, 1, region, sizeof region, 0x46), MV_STATUS_SUCCESS);
}

class NotReadyTest : public WrappersTest {
 protected:
  void customize(sim::SimHost& h) override {
    sim::DraventAdapterSpec c = sim::makeDraventAdapter("DRVC0004", 1);
    c.firstInstance = 20;
    c.ports[0].notReady = true;
    h.addDraventAdapter(c);
  }
};

// Instance 20 holds a port that is not ready and 21 holds nothing. The two answers must differ, or
// a caller scanning instances would take the first for a gap.
TEST_F(NotReadyTest, PresentButNotReadyIsNotAnEmptyInstance) {
  uint32_t h = 0;
  EXPECT_EQ(mvMVOpenDevice(20, &h), MV_DEVICE_NOT_READY);
  EXPECT_EQ(mvMVOpenDevice(21, &h), MV_NO_DEVICE);
}

TEST_F(WrappersTest, ADeviceThatVanishesAnswersNoDevice) {
  uint32_t h = open(5);
  // Takes the adapter out while its handle is open. The handle stays known, so the answer is
  // MV_NO_DEVICE and not kInvalidHandle.
  sim::update([](sim::Node& root) {
    root.child("dravent")->removeIf([](const sim::Node& a) { return a.get("serial") == "DRVB0002"; });
  });
  wzmivo::NodeProperty node{};
  EXPECT_EQ(mvMVGetHbaDeviceNodeProperty(h, &node), MV_NO_DEVICE);
  uint32_t again = 0;
  EXPECT_EQ(mvMVOpenDevice(5, &again), MV_NO_DEVICE);
}

}  // namespace
