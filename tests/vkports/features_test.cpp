// DCBX (flash bits and TLVs), device features, capabilities, parameter
// support, statistics and link of NIC-driver ports.
#include "VkPortFixture.h"
#include "cnaConversions.h"
#include "cnaVkPorts.h"
#include "sim/SimFlash.h"

#include <vector>

namespace {

// Zero-filled and exactly as long as the conversions accept, so a test sets just the bytes it is
// about. One byte less is refused by both directions.
std::vector<uint8_t> region() { return std::vector<uint8_t>(kDcbxRegionMinSize, 0); }

// The code depends on family and port together. Corla ports 0 to 3 give 0x76, 0x85, 0xA7 and 0xA8,
// but an R4V port 3 gives 0x85, the same as R4V port 1. An adapter outside these families gets 0,
// which stands for no region.
TEST(VkDcbxRegion, RegionCodeByFamilyAndPort) {
  struct Case {
    uint16_t id;
    uint32_t port;
    uint8_t code;
  };
  const Case cases[] = {
      {wzhw::kR4VIds[0], 0, 0x76},   {wzhw::kR4VIds[1], 1, 0x85},   {wzhw::kR4VIds[2], 3, 0x85},
      {wzhw::kCorlaIds[0], 0, 0x76}, {wzhw::kCorlaIds[1], 1, 0x85}, {wzhw::kCorlaIds[2], 2, 0xA7},
      {wzhw::kCorlaIds[3], 3, 0xA8}, {wzhw::kBrisaIds[0], 2, 0xA7}, {wzhw::kDraventAdapterId, 0, 0},
  };
  for (const auto& c : cases) EXPECT_EQ(vkDcbxRegionCode(c.id, c.port), c.code) << std::hex << c.id << " " << c.port;
}

TEST(VkDcbxRegion, CorlaShareComesFromThePriorityGroup) {
  auto r = region();
  // Byte 32 becomes 0x50: bit 4 is the enabled flag and the mode starts at bit 5.
  r[32] = 0x10 | (2 << 5);       // enabled, mode 2
  // Byte 338 becomes 0x39: the low nibble carries the flags, A in bit 0 and D in bit 3, and the
  // priority starts at bit 4.
  r[338] = 0x1 | 0x8 | (3 << 4);  // flags A and D, priority 3
  // Group percentages lie in reverse order within four bytes: group 0 at 347 and group 1 at 346.
  // Group 4 starts the next four at 351, as the write test further down shows.
  r[347] = 10;                    // group 0
  r[346] = 50;                    // group 1
  r[372] = 0x01;                  // priority 3 -> group 1 (low nibble)
  cnaDCBXConfig c{};
  ASSERT_TRUE(vkDcbxFromRegion(wzhw::kCorlaIds[0], r, &c));
  EXPECT_EQ(c.enabled, 1);
  EXPECT_EQ(c.mode, 2u);
  EXPECT_EQ(c.constant, 3u);
  EXPECT_EQ(c.flagA, 1);
  EXPECT_EQ(c.flagB, 0);
  EXPECT_EQ(c.flagD, 1u);
  EXPECT_EQ(c.priority, 3u);
  EXPECT_EQ(c.groupPercent[0], 10);
  EXPECT_EQ(c.groupPercent[1], 50);
  // The share is looked up in two steps: priority 3 leads to group 1, and group 1 holds 50
  // percent. The other share is the rest of 100, here also 50. Group 0 gets a different
  // percentage, 10, so that picking the wrong group would show.
  EXPECT_EQ(c.shareF, 50u);
  EXPECT_EQ(c.shareL, 50u);

  // A group number of 8 or more leaves both shares 0.
  r[372] = 0x09;
  cnaDCBXConfig d{};
  ASSERT_TRUE(vkDcbxFromRegion(wzhw::kCorlaIds[0], r, &d));
  EXPECT_EQ(d.shareF, 0u);
  EXPECT_EQ(d.shareL, 0u);
}

TEST(VkDcbxRegion, R4VBitsAndShares) {
  auto r = region();
  r[32] = 0x10 | (1 << 5);
  // 0x6 sets bits 1 and 2 and leaves bit 0 clear, so flag A must read 0 while B and C read 1.
  r[78] = 0x6;  // flags B and C
  // R4V keeps the first share directly in byte 86, with no lookup through a priority group. The
  // second is derived: 100 - 60 = 40.
  r[86] = 60;
  cnaDCBXConfig c{};
  ASSERT_TRUE(vkDcbxFromRegion(wzhw::kR4VIds[0], r, &c));
  EXPECT_EQ(c.mode, 1u);
  EXPECT_EQ(c.flagA, 0);
  EXPECT_EQ(c.flagB, 1);
  EXPECT_EQ(c.flagC, 1);
  EXPECT_EQ(c.shareF, 60u);
  EXPECT_EQ(c.shareL, 40u);
  EXPECT_EQ(c.flagD, 0u);
}

TEST(VkDcbxRegion, WriteChangesOnlyItsBitsAndReportsChange) {
  auto r = region();
  // A varied pattern, wrapping at 256, fills the bytes around the fields. With a zeroed region, a
  // write that cleared neighbouring bits would go unnoticed.
  for (size_t i = 0; i < r.size(); ++i) r[i] = static_cast<uint8_t>(i * 7);
  cnaDCBXConfig c{};
  ASSERT_TRUE(vkDcbxFromRegion(wzhw::kBrisaIds[0], r, &c));
  auto same = r;
  // The result says whether any byte changed, not whether the call worked. Writing back a record
  // just read must give false, which is what lets the port setter leave the flash alone.
  EXPECT_FALSE(vkDcbxToRegion(wzhw::kBrisaIds[0], c, same));  // nothing changes
  EXPECT_EQ(same, r);

  c.flagE[0] = !c.flagE[0];
  c.groupPercent[4] = 33;
  // This third edit must not add to the byte count below, since on this family the share is
  // derived from the priority's group when the region is read.
  c.shareF = 99;  // not kept in the Brisa region
  auto changed = r;
  EXPECT_TRUE(vkDcbxToRegion(wzhw::kBrisaIds[0], c, changed));
  size_t diffs = 0;
  for (size_t i = 0; i < r.size(); ++i) diffs += r[i] != changed[i];
  EXPECT_EQ(diffs, 2u);  // byte 412 and group 4 at 351
  EXPECT_EQ(changed[351], 33);
  cnaDCBXConfig back{};
  ASSERT_TRUE(vkDcbxFromRegion(wzhw::kBrisaIds[0], changed, &back));
  EXPECT_EQ(back.flagE[0], c.flagE[0]);
}

// Reading and writing both check the length first, with the region one byte below the minimum. The
// last case has a long enough region, so there the adapter family alone causes the refusal.
TEST(VkDcbxRegion, ShortRegionsAndOtherFamiliesAreRefused) {
  std::vector<uint8_t> shortRegion(kDcbxRegionMinSize - 1, 0);
  cnaDCBXConfig c{};
  EXPECT_FALSE(vkDcbxFromRegion(wzhw::kCorlaIds[0], shortRegion, &c));
  EXPECT_FALSE(vkDcbxToRegion(wzhw::kCorlaIds[0], c, shortRegion));
  auto r = region();
  EXPECT_FALSE(vkDcbxFromRegion(wzhw::kDraventAdapterId, r, &c));
}

// Shares are validated before the device is opened. 60 + 30 = 90 is a conflict, while 60 + 40 =
// 100 passes and runs into the open failure set up here, so the library error proves that
// validation let the record through.
TEST_F(VkPortTest, R4VSharesMustAddUp) {
  portData pd = record(R4V);
  fail("wz_open_handle", WZ_STATUS_DRIVER_TIMEOUT);  // shows whether the device was opened
  cnaDCBXConfig c{};
  c.shareF = 60;
  c.shareL = 30;
  EXPECT_EQ(vkSetDCBXConfig(&pd, &c), CNA_STATUS_CONFIG_CONFLICT);
  c.shareL = 40;
  EXPECT_EQ(vkSetDCBXConfig(&pd, &c), CNA_STATUS_WZTOOLS_ERROR);
  // Two zero shares are accepted as well, although they do not add up to 100.
  c.shareL = c.shareF = 0;
  EXPECT_EQ(vkSetDCBXConfig(&pd, &c), CNA_STATUS_WZTOOLS_ERROR);
}

TEST_F(VkPortTest, DcbxConfigWithoutReadableRegionIsAFailure) {
  // The region reader of this build answers no region: nothing is reported as done.
  for (Fam f : {R4V, CORLA, BRISA}) {
    portData pd = record(f);
    cnaDCBXConfig c{};
    EXPECT_NE(vkSetDCBXConfig(&pd, &c), 0u);
    EXPECT_NE(vkGetDCBXConfig(&pd, &c), 0u);
    cnaBandwidthConfig bw;
    // The 0xAA fill makes clearing visible: flag4 can only read 0 afterwards if the getter wrote
    // to the record before it failed.
    std::memset(&bw, 0xAA, sizeof bw);
    EXPECT_NE(vkGetBandwidthConfig(&pd, &bw), 0u);
    EXPECT_EQ(bw.flag4, 0);  // cleared first
  }
}

// A Corla or Brisa region: enabled, flag A, priority 3 in group 1 at 50 percent.
std::vector<uint8_t> corlaRegion() {
  auto r = region();
  r[32] = 0x10;
  r[338] = 0x01 | (3 << 4);
  r[347] = 20;  // group 0
  r[346] = 50;  // group 1
  r[372] = 0x01;  // priority 3 (low nibble) in group 1
  return r;
}

// Follows one region through the port functions: read it, write the same record back, write a
// changed record, then read the bandwidth view derived from it. Each step depends on the flash
// state left by the one before.
TEST_F(VkPortTest, DcbxConfigLivesInThePortsFlashRegion) {
  struct Case {
    Fam fam;
    uint32_t portNumber;
    uint8_t code;
  };
  for (const Case& c : {Case{CORLA, 2, 0xA7}, Case{BRISA, 0, 0x76}, Case{CORLA, 1, 0x85}}) {
    SCOPED_TRACE(c.code);
    const std::string& serial = specs_[c.fam].serial;
    // The region is stored on the adapter node, not the port node: one adapter holds the regions
    // of its ports, told apart by code.
    editPort(c.fam, [&](sim::Node& adapter, sim::Node&) { sim::setFlashRegion(adapter, c.code, corlaRegion()); });
    portData pd = record(c.fam);
    // The port number in the record picks the region, here 2, 0 and 1 for codes 0xA7, 0x76 and
    // 0x85. The rest of the record stays as the fixture made it.
    pd.portNumber = c.portNumber;
    // Writes are counted relative to this value because Corla appears twice in the cases and its
    // earlier round has already written to the same adapter's flash.
    const size_t writesBefore = sim::currentFlashWrites(serial).size();

    cnaDCBXConfig cfg{};
    ASSERT_EQ(vkGetDCBXConfig(&pd, &cfg), 0u);
    EXPECT_EQ(cfg.enabled, 1);
    EXPECT_EQ(cfg.flagA, 1);
    EXPECT_EQ(cfg.priority, 3u);
    EXPECT_EQ(cfg.constant, 3u);
    EXPECT_EQ(cfg.shareF, 50u);
    EXPECT_EQ(cfg.shareL, 50u);

    // The record as read changes nothing: the region is not written.
    ASSERT_EQ(vkSetDCBXConfig(&pd, &cfg), 0u);
    EXPECT_EQ(sim::currentFlashWrites(serial).size(), writesBefore);

    // The shares in the record still say 50 and 50 at this point. They are not stored, so the
    // bandwidth read below must follow the new group percentage instead.
    cfg.enabled = 0;
    cfg.groupPercent[1] = 60;
    ASSERT_EQ(vkSetDCBXConfig(&pd, &cfg), 0u);
    const auto writes = sim::currentFlashWrites(serial);
    ASSERT_EQ(writes.size(), writesBefore + 1);
    EXPECT_EQ(writes.back().region, c.code);
    // The whole region is compared, so the setter may touch just two bytes: 32 loses its enabled
    // bit and 346 goes from 50 to 60.
    auto expected = corlaRegion();
    expected[32] = 0x00;
    expected[346] = 60;
    EXPECT_EQ(sim::currentFlashRegion(serial, c.code), expected);

    cnaBandwidthConfig bw{};
    ASSERT_EQ(vkGetBandwidthConfig(&pd, &bw), 0u);
    EXPECT_EQ(bw.firstGroupPriorities[0], 3);
    EXPECT_EQ(bw.FCoEBandwidthPercent, 60);
    // Derived as the remainder: 100 - 60 = 40.
    EXPECT_EQ(bw.secondGroupBandwidthPercent, 40);
  }
}

// Both families get a region with priority 5, but Brisa reports 3 in the first priority byte
// whatever the region says. Code that shows this byte must not take it for the configured priority
// there.
TEST_F(VkPortTest, BandwidthByteEightIsThePriorityOnCorlaOnly) {
  for (Fam f : {CORLA, BRISA}) {
    SCOPED_TRACE(f);
    auto r = corlaRegion();
    r[338] = 0x01 | (5 << 4);  // priority 5
    // Priority 3 stays in group 1 from the shared region, so priorities 3 and 5 both lead to 50
    // percent. The families can therefore differ in the priority byte alone.
    r[379] = 0x01;             // priority 5 (low nibble) in group 1
    editPort(f, [&](sim::Node& adapter, sim::Node&) { sim::setFlashRegion(adapter, 0x76, r); });
    portData pd = record(f);
    pd.portNumber = 0;
    cnaBandwidthConfig bw{};
    ASSERT_EQ(vkGetBandwidthConfig(&pd, &bw), 0u);
    EXPECT_EQ(bw.firstGroupPriorities[0], f == CORLA ? 5 : 3);
    EXPECT_EQ(bw.FCoEBandwidthPercent, 50);
  }
}

// ---- DCBX TLVs ------------------------------------------------------------------------

class DcbxTlvTest : public VkPortTest {
 protected:
  // Builds one raw set. In words 1 to 3, byte i belongs to priority or group i, so shifting by 8 *
  // i places each entry. The base makes the percentages of the three sets differ, which reveals a
  // set unpacked into the wrong place.
  static sim::DcbxRawSet rawSet(uint8_t base) {
    sim::DcbxRawSet s;
    // Bit 1 is the set flag. The per-priority flags fill the top byte, so priority 3 is bit 56 + 3
    // = 59.
    s.words[0] = 0x2 | (uint64_t(1) << (56 + 3));  // set flag, priority 3 flagged
    uint64_t groups = 0, percents = 0, values = 0;
    // Priority 2 is put in group 15, outside the eight groups that have percentages. The others
    // give the maps 0x03 for group 0, 0x18 for group 1, 0x60 for group 2 and 0x80 for group 7.
    const uint8_t groupOf[8] = {0, 0, 15, 1, 1, 2, 2, 7};
    for (int i = 0; i < 8; ++i) {
      groups |= uint64_t(groupOf[i]) << (8 * i);
      percents |= uint64_t(base + i) << (8 * i);
      values |= uint64_t(0x40 + i) << (8 * i);
    }
    s.words[1] = groups;
    s.words[2] = percents;
    s.words[3] = values;
    // The entry packs the selector in the low byte, the protocol in the 16 bits above it and the
    // priority from bit 24: 0x03890603. 0x8906 is the FCoE EtherType.
    s.apps[0] = 0x03 | (0x8906u << 8) | (3u << 24);  // selector 3, protocol 0x8906, priority 3
    return s;
  }
  // The simulated port keeps its answer as a hex text. Calling this again replaces the answer, so
  // one test can go through several lengths.
  void setAnswer(const std::vector<uint8_t>& answer) {
    editPort(CORLA, [&](sim::Node&, sim::Node& p) { p.set("dcbxTlv", sim::nicBytesToHex(answer)); });
  }
};

// The percentages 10, 20 and 30 show which raw set reached which part of the record. The
// operational set is then checked field by field, including the reserved bytes, which must lose
// their 0xAA fill.
TEST_F(DcbxTlvTest, ThreeSetsAreUnpackedInPlace) {
  setAnswer(sim::dcbxTlvBytes(rawSet(10), rawSet(20), rawSet(30)));
  portData pd = record(CORLA);
  auto out = std::make_unique<cnaDCBXTLVParams>();
  std::memset(out.get(), 0xAA, sizeof *out);
  ASSERT_EQ(vkGetDCBXTLVParams(&pd, out.get()), 0u);
  EXPECT_EQ(out->local.groups[0].bandwidthPercent, 10);
  EXPECT_EQ(out->operational.groups[0].bandwidthPercent, 20);
  EXPECT_EQ(out->remote.groups[0].bandwidthPercent, 30);
  const cnaDCBXTLVParamSet& s = out->operational;
  EXPECT_EQ(s.setFlag, 1u);
  EXPECT_EQ(s.priorities[2].priority, 2);
  EXPECT_EQ(s.priorities[2].group, 15);
  EXPECT_EQ(s.priorities[3].flag, 1);
  EXPECT_EQ(s.priorities[4].flag, 0);
  EXPECT_EQ(s.groups[0].priorityMap, 0x03);
  // A group's map is the inverse of the priority table: priorities 3 and 4 are in group 1, so bits
  // 3 and 4 give 0x18.
  EXPECT_EQ(s.groups[1].priorityMap, 0x18);
  EXPECT_EQ(s.groups[7].priorityMap, 0x80);
  uint8_t anyBit = 0;
  for (const auto& g : s.groups) anyBit |= g.priorityMap & 0x04;  // priority 2 sits in group 15
  EXPECT_EQ(anyBit, 0);
  EXPECT_EQ(s.groups[5].value, 0x45);
  EXPECT_EQ(s.apps[0].selector, 3);
  EXPECT_EQ(s.apps[0].protocolID, 0x8906);
  EXPECT_EQ(s.apps[0].userPriority, 3);
  EXPECT_EQ(s.reserved208[0], 0);
}

TEST_F(DcbxTlvTest, ShortOrMissingAnswersAreRefused) {
  portData pd = record(CORLA);
  auto out = std::make_unique<cnaDCBXTLVParams>();
  EXPECT_EQ(vkGetDCBXTLVParams(&pd, out.get()), CNA_STATUS_NO_TLV_CONFIG);  // no TLVs at all
  auto full = sim::dcbxTlvBytes(rawSet(1), rawSet(2), rawSet(3));
  // 195 is one byte short of the smallest accepted answer, 196. Empty and too short answers give
  // the same status as a port without TLVs.
  for (size_t len : {size_t(0), size_t(100), size_t(195)}) {
    setAnswer(std::vector<uint8_t>(full.begin(), full.begin() + len));
    EXPECT_EQ(vkGetDCBXTLVParams(&pd, out.get()), CNA_STATUS_NO_TLV_CONFIG) << len;
  }
  setAnswer(std::vector<uint8_t>(full.begin(), full.begin() + 196));
  EXPECT_EQ(vkGetDCBXTLVParams(&pd, out.get()), 0u);
  // Longer than the library's record: the library answers that it does not fit.
  full.resize(WZ_DCBX_TLV_SIZE + 8);
  setAnswer(full);
  EXPECT_EQ(vkGetDCBXTLVParams(&pd, out.get()), CNA_STATUS_BUFFER_TOO_SMALL);
}

TEST_F(DcbxTlvTest, OnlyCorlaAndBrisaPortsAndNullArguments) {
  portData r4v = record(R4V);
  auto out = std::make_unique<cnaDCBXTLVParams>();
  // If the family were checked after the open, the R4V call would return the status of this
  // failure instead of not supported.
  fail("wz_open_handle", WZ_STATUS_DRIVER_TIMEOUT);
  EXPECT_EQ(vkGetDCBXTLVParams(&r4v, out.get()), CNA_STATUS_NOT_SUPPORTED);  // before any open
  portData corla = record(CORLA);
  EXPECT_EQ(vkGetDCBXTLVParams(&corla, nullptr), CNA_STATUS_INVALID_PARAMETER);
  uint8_t raw[64] = {};
  cnaDCBXTLVParamSet set;
  EXPECT_EQ(vkParseDCBXParams(nullptr, raw), CNA_STATUS_INVALID_PARAMETER);
  EXPECT_EQ(vkParseDCBXParams(&set, nullptr), CNA_STATUS_INVALID_PARAMETER);
}

TEST_F(DcbxTlvTest, RawReadChecksTheCallersBuffer) {
  setAnswer(sim::dcbxTlvBytes(rawSet(1), rawSet(2), rawSet(3)));
  portData pd = record(CORLA);
  std::vector<uint8_t> buf(WZ_DCBX_TLV_SIZE, 0);
  // The length goes in as the size of the caller's buffer and must cover the library's full
  // record. One byte less is refused, even if the answer itself would fit.
  uint32_t len = WZ_DCBX_TLV_SIZE - 1;
  EXPECT_EQ(vkGetRawDCBXTLVParams(&pd, reinterpret_cast<uintptr_t>(buf.data()), reinterpret_cast<uintptr_t>(&len), 0),
            CNA_STATUS_BUFFER_TOO_SMALL);
  EXPECT_EQ(vkGetRawDCBXTLVParams(&pd, 0, reinterpret_cast<uintptr_t>(&len), 0), CNA_STATUS_INVALID_PARAMETER);
  len = WZ_DCBX_TLV_SIZE;
  ASSERT_EQ(vkGetRawDCBXTLVParams(&pd, reinterpret_cast<uintptr_t>(buf.data()), reinterpret_cast<uintptr_t>(&len), 0),
            0u);
  EXPECT_EQ(len, WZ_DCBX_TLV_SIZE);
  // The second set starts at byte 68, and its percentages are the third 8-byte word, hence the 16.
  // The value 2 is the base given to that set.
  EXPECT_EQ(buf[68 + 16], 2);  // operational group 0 percent
}

TEST_F(VkPortTest, DcbxCapabilitiesByFamily) {
  // Indexed by the family constant, so the rows must keep the order R4V, Corla, Brisa. Flags 5 and
  // 6 separate the newer two families from R4V, and flag 9 is set for Brisa alone.
  const std::vector<uint8_t> expected[3] = {
      {1, 0, 0, 0, 0, 0, 0, 1, 0, 0}, {1, 0, 0, 0, 0, 1, 1, 1, 0, 0}, {1, 0, 0, 0, 0, 1, 1, 1, 0, 1}};
  for (Fam f : {R4V, CORLA, BRISA}) {
    portData pd = record(f);
    cnaDCBXCapabilities caps;
    // Filling with ones means each 0 in the expected rows must have been written by the call.
    std::memset(&caps, 1, sizeof caps);
    ASSERT_EQ(vkGetDCBXCapabilities(&pd, &caps), 0u);
    EXPECT_EQ(std::vector<uint8_t>(caps.flags, caps.flags + 10), expected[f]);
  }
}

// ---- device features ----------------------------------------------------------------

TEST_F(VkPortTest, ParityPxeAndWakeOnLanRoundTrip) {
  // Uses the second port, so a setter or getter that fell back to port 0 would miss the values
  // checked here.
  portData pd = record(BRISA, 1);
  ASSERT_EQ(vkSetParityControl(&pd, 2), 0u);
  EXPECT_EQ(sim::currentPortValue(dev(BRISA, 1), "parity"), 2u);
  EXPECT_EQ(vkSetParityControl(&pd, 4), CNA_STATUS_OUT_OF_RANGE);
  editPort(BRISA, [](sim::Node&, sim::Node& p) { p.setU("paritySecond", 9); }, 1);
  cnaParityInfo par;
  std::memset(&par, 0xAA, sizeof par);
  ASSERT_EQ(vkGetParityInfo(&pd, &par), 0u);
  EXPECT_EQ(par.setting, 2u);
  EXPECT_EQ(par.second, 9u);
  EXPECT_EQ(par.reserved[0], 0);
  // A stored setting out of range is not an error when read: 7 is reported as 0 with success,
  // while the setter refuses 4.
  editPort(BRISA, [](sim::Node&, sim::Node& p) { p.setU("parity", 7); }, 1);
  ASSERT_EQ(vkGetParityInfo(&pd, &par), 0u);
  EXPECT_EQ(par.setting, 0u);

  // Any nonzero input is meant as on: 5 goes in and 1 comes back.
  ASSERT_EQ(vkSetPXEEnabled(&pd, 5), 0u);
  uint8_t pxe = 0;
  ASSERT_EQ(vkGetPXEEnabled(&pd, &pxe), 0u);
  EXPECT_EQ(pxe, 1);

  cnaWOLConfig wol{};
  wol.enabled = 1;
  ASSERT_EQ(vkSetWOLConfig(&pd, &wol), 0u);
  cnaWOLConfig back;
  std::memset(&back, 0xAA, sizeof back);
  ASSERT_EQ(vkGetWOLConfig(&pd, &back), 0u);
  EXPECT_EQ(back.enabled, 1);
  EXPECT_EQ(back.wakeUpOptions, 0u);
  // A stored 2 reads as disabled, so the getter does not simply test for nonzero.
  editPort(BRISA, [](sim::Node&, sim::Node& p) { p.setU("wol", 2); }, 1);
  ASSERT_EQ(vkGetWOLConfig(&pd, &back), 0u);
  EXPECT_EQ(back.enabled, 0);
}

TEST_F(VkPortTest, DeviceFeatureFailuresAreMapped) {
  portData pd = record(R4V);
  struct Case {
    const char* entry;
    std::function<CNA_STATUS()> call;
  };
  // The calls below capture these by reference, so they are declared first and stay alive as long
  // as the table.
  uint8_t b = 0;
  cnaParityInfo par;
  cnaWOLConfig wol{};
  const Case cases[] = {
      {"wz_change_parity_control_field", [&] { return vkSetParityControl(&pd, 1); }},
      {"wz_check_parity_control_field", [&] { return vkGetParityInfo(&pd, &par); }},
      {"wz_change_pxe_status", [&] { return vkSetPXEEnabled(&pd, 1); }},
      {"wz_check_pxe_status", [&] { return vkGetPXEEnabled(&pd, &b); }},
      {"wz_change_wol_status", [&] { return vkSetWOLConfig(&pd, &wol); }},
      {"wz_check_wol_status", [&] { return vkGetWOLConfig(&pd, &wol); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.entry);
    fail(c.entry, WZ_STATUS_BUSY, dev(R4V));
    EXPECT_EQ(c.call(), CNA_STATUS_BUSY);
  }
  // The failures set in the loop are still active. Getting the open status from each call shows
  // that the device is opened before the specific library function is reached.
  fail("wz_open_handle", WZ_STATUS_NOT_FOUND, dev(R4V));
  for (const auto& c : cases) EXPECT_EQ(c.call(), CNA_STATUS_NOT_FOUND) << c.entry;
}

// ---- capabilities and parameter support --------------------------------------------------

TEST_F(VkPortTest, CapabilityLists) {
  portData pd = record(CORLA);
  cnaCapsRecord caps{};
  ASSERT_EQ(vkGetMTUCaps(&pd, &caps), 0u);
  EXPECT_EQ(caps.kind, CNA_CAPS_RANGE);
  EXPECT_EQ(caps.minimum, 590u);
  EXPECT_EQ(caps.maximum, 9614u);
  // The lower MTU limit depends on the host version: 142 on 5.2 against 590 before this change.
  // The setting stays in force for the first checksum query below.
  setOs(5, 2);
  ASSERT_EQ(vkGetMTUCaps(&pd, &caps), 0u);
  EXPECT_EQ(caps.minimum, 142u);

  auto cs = std::make_unique<cnaChecksumOffloadCapabilities>();
  ASSERT_EQ(vkGetChecksumOffloadCapabilities(0, cs.get()), 0u);
  EXPECT_EQ(cs->lists[0].count, 0u);
  EXPECT_EQ(cs->lists[2].count, 4u);
  EXPECT_EQ(cs->lists[3].count, 1u);
  EXPECT_EQ(cs->lists[3].values[0], 1u);
  // List 5 offers one value on host 5.2 and four on 6.0, so a caller must go by the count and not
  // assume a fixed length.
  EXPECT_EQ(cs->lists[5].count, 1u);
  setOs(6, 0);
  ASSERT_EQ(vkGetChecksumOffloadCapabilities(0, cs.get()), 0u);
  EXPECT_EQ(cs->lists[5].count, 4u);
  EXPECT_EQ(cs->lists[5].values[3], 5u);

  cnaCapsRecord rx{};
  ASSERT_EQ(vkGetReceiveBufferCountCaps(&pd, &rx), 0u);
  EXPECT_EQ(rx.kind, CNA_CAPS_LIST);
  EXPECT_EQ(rx.count, 6u);
  EXPECT_EQ(rx.values[5], 32768u);
  cnaCapsRecord lso{};
  ASSERT_EQ(vkGetLargeSendOffloadCaps(&pd, &lso), 0u);
  EXPECT_EQ(lso.kind, CNA_CAPS_BITS);
  EXPECT_EQ(lso.values[3], 8u);
  cnaFlowControlCapabilities fc{};
  ASSERT_EQ(vkGetFlowControlCapabilities(&pd, &fc), 0u);
  EXPECT_EQ(fc.flowControl.count, 4u);
  EXPECT_EQ(fc.priorityFlowControl.count, 2u);
  EXPECT_EQ(fc.priorityFlowControl.values[1], 5u);
}

TEST_F(VkPortTest, ParameterSupportMasks) {
  // The R4V bit comes from the port's family export, which needs the library loaded.
  ASSERT_EQ(cnaLoadLibrary(), 0u);
  const uint32_t r4v = openPort(R4V);
  const uint32_t corla = openPort(CORLA);
  uint32_t w[4];
  ASSERT_EQ(vkGetCNAParamSupportInfo(r4v, w), 0u);
  // Two parts of the mask depend on the host: bit 19 is gone on 6.2, and the bits of 0x50 are gone
  // on 5.2. The default host of the fixture has both.
  const uint32_t base61 = 0xCDF317ACu | (1u << 19) | 0x50u;
  EXPECT_EQ(w[0], base61);
  EXPECT_EQ(w[1], base61);
  EXPECT_EQ(w[2], 0x2u);
  // 0x6 against Corla's 0x2: bit 2 is the one that marks R4V.
  EXPECT_EQ(w[3], 0x6u);
  ASSERT_EQ(vkGetCNAParamSupportInfo(corla, w), 0u);
  EXPECT_EQ(w[3], 0x2u);
  setOs(6, 2);
  ASSERT_EQ(vkGetCNAParamSupportInfo(corla, w), 0u);
  EXPECT_EQ(w[0], 0xCDF317ACu | 0x50u);
  setOs(5, 2);
  ASSERT_EQ(vkGetCNAParamSupportInfo(corla, w), 0u);
  EXPECT_EQ(w[1], 0xCDF317ACu | (1u << 19));
}

// ---- statistics and link --------------------------------------------------------------------

TEST_F(VkPortTest, StatisticsSlots) {
  std::map<uint32_t, uint64_t> slots;
  // Each slot holds 1000 plus its own number, so a value in the results names the slot it came
  // from: 1026 is slot 26.
  for (uint32_t i = 0; i < 136; ++i) slots[i] = 1000 + i;
  editPort(CORLA, [&](sim::Node&, sim::Node& p) {
    for (auto& [k, v] : slots) p.setU("stat" + std::to_string(k), v);
  });
  const uint32_t h = openPort(CORLA);
  auto nic = std::make_unique<cnaNICStatistics>();
  ASSERT_EQ(vkGetNICStatistics(h, nic.get()), 0u);
  for (uint32_t i = 0; i < 136; ++i) {
    // Slots outside these ranges are filled with all ones, not 0, so that a counter without a
    // source differs from one that has counted nothing.
    const bool copied = (i >= 20 && i <= 28) || i == 30 || (i >= 50 && i <= 63);
    EXPECT_EQ(nic->slots[i], copied ? 1000 + i : ~uint64_t(0)) << i;
  }
  auto x = std::make_unique<cnaXGMACStatistics>();
  std::memset(x.get(), 0xAA, sizeof *x);
  ASSERT_EQ(vkGetXGMACStatistics(h, x.get()), 0u);
  EXPECT_EQ(x->txPkts, 1026u);
  EXPECT_EQ(x->txOctets, 1030u);
  EXPECT_EQ(x->txUnicastPkts, 1020u);
  // A sum of three slots: 1056 + 1057 + 1059 = 3172. The OK counter beneath it is slot 56 alone.
  EXPECT_EQ(x->rxPkts, 1056u + 1057u + 1059u);
  EXPECT_EQ(x->rxPktsOK, 1056u);
  EXPECT_EQ(x->rxUnicastPkts, 1050u);
  EXPECT_EQ(x->counters[95 - 42], 1030u);
  EXPECT_EQ(x->rxOctets, 0u);

  fail("wz_statistics_info", WZ_STATUS_FIRMWARE_ERROR, dev(CORLA));
  std::memset(nic.get(), 0x11, sizeof *nic);
  EXPECT_EQ(vkGetNICStatistics(h, nic.get()), CNA_STATUS_WZTOOLS_ERROR);
  EXPECT_EQ(nic->slots[20], 0x1111111111111111u);  // untouched
  // The port is the same, but opened through the other backend. The handle's kind decides, and
  // such a handle is refused.
  EXPECT_EQ(vkGetXGMACStatistics(openPort(CORLA, 0, CNA_BACKEND_MVLIB), x.get()), CNA_STATUS_INVALID_HANDLE);
}

TEST_F(VkPortTest, LinkProperties) {
  struct Case {
    bool up;
    uint32_t mbps;
    bool full;
    uint32_t status;
    uint64_t speed;
    uint32_t duplex;
  };
  const uint32_t h = openPort(BRISA);
  // Status is 1 for up and 2 for down, duplex 3 for full and 2 for half. With the link down the
  // speed reads 0 although the port still holds 10000, while duplex is reported as stored.
  for (const Case& c : {Case{true, 10000, true, 1, 10000, 3}, Case{true, 1000, false, 1, 1000, 2},
                        Case{false, 10000, true, 2, 0, 3}}) {
    editPort(BRISA, [&](sim::Node&, sim::Node& p) {
      p.setU("linkUp", c.up).setU("linkSpeedMbps", c.mbps).setU("fullDuplex", c.full);
    });
    cnaLinkProperties l{};
    // The getter must leave this byte alone, so it may not clear the whole record before filling
    // it.
    l.byte40 = 224;
    ASSERT_EQ(vkGetLinkProperties(h, &l), 0u);
    EXPECT_EQ(l.linkStatus, c.status);
    EXPECT_EQ(l.linkSpeed, c.speed);
    EXPECT_EQ(l.duplex, c.duplex);
    EXPECT_EQ(l.byte40, 224);
  }
  // Every step runs; the first failure is the answer.
  editPort(BRISA, [](sim::Node&, sim::Node& p) { p.setU("linkUp", 1).setU("linkSpeedMbps", 10000); });
  fail("wz_get_link_status", WZ_STATUS_BUSY, dev(BRISA));
  fail("wz_get_duplex_settings", WZ_STATUS_FIRMWARE_ERROR, dev(BRISA));
  cnaLinkProperties l{};
  // The status read fails first and its BUSY wins over the later duplex error. The speed is still
  // filled in, so a failed call can leave a partly valid record.
  EXPECT_EQ(vkGetLinkProperties(h, &l), CNA_STATUS_BUSY);
  EXPECT_EQ(l.linkSpeed, 10000u);
  EXPECT_EQ(l.linkStatus, 0u);
}

}  // namespace
