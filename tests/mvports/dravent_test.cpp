// Dravent ports on the simulated host through the device-management
// back-end: opens, the device proof and rebind, the driver parameters through
// wznic.exe, the port-configuration region and the driver's WMI data.
#include "DraventPortFixture.h"
#include "cnaMVPortConfig.h"
#include "cnaMVWmi.h"
#include "cnaMVWznic.h"
#include "cnaWZMIVO.h"
#include "plat/clock.h"
#include "sim/draventFlash.h"
#include "sim/wmi.h"

#include <cstdio>
#include <cstdlib>

namespace {

// Opens ports of the simulated adapters through the back-end and compares its answers with the
// simulated flash, utility and WMI objects. Tests that need another host state change it with
// sim::update before the call that should see it; openA also lists its handle for teardown to
// close. Region tests fetch the current flash bytes and decode them with word, which reads four
// bytes, lowest first (01 02 00 00 gives 0x201), and needs all four inside the vector. The
// bandwidth cases use no host: they decode DCBX records built by hand.
uint32_t word(const std::vector<uint8_t>& b, size_t at) {
  return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 | uint32_t(b[at + 3]) << 24;
}

// ---- opens, proof, rebind, close -------------------------------------------------------

TEST_F(DraventPortTest, OpensByMacAndByWwnFillTheRecord) {
  const uint32_t h = openA(1);
  ASSERT_NE(h, 0u);
  portData* pd = record(h);
  EXPECT_STREQ(pd->serialNumber, kSerialA);
  EXPECT_EQ(std::memcmp(pd->MAC, a_.ports[1].mac.data(), 6), 0);
  EXPECT_EQ(std::memcmp(pd->currentMAC, a_.ports[1].mac.data(), 6), 0);  // no CLP MAC
  EXPECT_EQ(std::memcmp(pd->portWWN, a_.ports[1].wwn.data(), 8), 0);
  EXPECT_EQ(pd->portNumber, 1u);
  // A starts at instance 0, so its port 1 is instance 1. B starts at 10, so its port 0 below is
  // instance 10.
  EXPECT_EQ(pd->deviceInstance, 1u);
  EXPECT_EQ(pd->portBackEnd, CNA_BACKEND_MVLIB);
  EXPECT_EQ(pd->deviceID, mvDraventPortDeviceID());
  EXPECT_NE(pd->deviceHandle, 0u);

  WWN wwn{};
  std::memcpy(&wwn, b_.ports[0].wwn.data(), 8);
  uint32_t hb = 0;
  ASSERT_EQ(mvOpenPortByPortWWN(wwn, &hb), 0u);
  // This open does not go through openA, so the handle is listed by hand for TearDown to close.
  opened_.push_back(hb);
  EXPECT_STREQ(record(hb)->serialNumber, kSerialB);
  EXPECT_EQ(record(hb)->deviceInstance, 10u);
  EXPECT_EQ(record(hb)->portNumber, 0u);
}

TEST_F(DraventPortTest, OpensOfUnknownIdentitiesAnswerNotFound) {
  MACADDR mac{};
  mac.addr[0] = 0x02;
  uint32_t h = 0;
  EXPECT_EQ(mvOpenPortByPhysMACAddr(mac, &h), CNA_STATUS_NOT_FOUND);
  WWN wwn{};
  EXPECT_EQ(mvOpenPortByPortWWN(wwn, &h), CNA_STATUS_NOT_FOUND);
}

TEST_F(DraventPortTest, APortWhoseDeviceMovedIsRebound) {
  const uint32_t h = openA(1);
  ASSERT_NE(h, 0u);
  const uint32_t oldDevice = record(h)->deviceHandle;
  // A has to leave before B moves in. B then goes from 10 and 11 to 0 and 1, so the instance
  // stored for this port still exists but belongs to another serial number, and a check that
  // merely finds a device there would pass wrongly.
  shiftInstances(kSerialA, 20);   // A now at 20 and 21
  shiftInstances(kSerialB, -10);  // B where A was
  uint32_t device = 0;
  // This call notices the mismatch, finds the serial's new place and stores the new device in the
  // port record.
  ASSERT_EQ(mvGetPortDeviceHandle(h, &device), 0u);
  EXPECT_EQ(record(h)->deviceInstance, 21u);
  EXPECT_EQ(record(h)->portNumber, 1u);
  EXPECT_NE(device, oldDevice);
  EXPECT_EQ(record(h)->deviceHandle, device);
  EXPECT_NE(mvMVCloseDevice(oldDevice), MV_STATUS_SUCCESS);  // the old one was closed
  // The instance-only lookup sees the same place.
  uint32_t instance = 0, number = 0;
  ASSERT_EQ(mvGetPortInstanceAndNumber(h, &instance, &number), 0u);
  EXPECT_EQ(instance, 21u);
}

TEST_F(DraventPortTest, APortWhoseSerialIsGoneAnswers10AndClosesAllTheSame) {
  const uint32_t h = openA(0);
  ASSERT_NE(h, 0u);
  sim::update([](sim::Node& root) {
    root.ensure("dravent").removeIf([](const sim::Node& n) { return n.name == "adapter" && n.get("serial") == kSerialA; });
  });
  // B takes instances 0 and 1, so A's old instance still answers, but with the wrong serial, and
  // there is no place left to rebind to.
  shiftInstances(kSerialB, -10);
  uint32_t device = 0;
  EXPECT_EQ(mvGetPortDeviceHandle(h, &device), CNA_STATUS_INVALID_HANDLE);
  // Read the device handle before the close, because the port's record is deleted with it.
  const uint32_t stored = record(h)->deviceHandle;
  EXPECT_EQ(mvClosePort(h), CNA_STATUS_INVALID_HANDLE);
  // The port is already gone in spite of the error status, so teardown must not close it a second
  // time.
  opened_.clear();
  portData* pd = nullptr;
  EXPECT_NE(cnaParsePortHandle(h, &pd), 0u);  // deleted
  EXPECT_NE(mvMVCloseDevice(stored), MV_STATUS_SUCCESS);  // and its device closed
}

TEST_F(DraventPortTest, SmallGetters) {
  const uint32_t h = openA(1);
  uint32_t n = 9, mbits = 0;
  ASSERT_EQ(mvGetPortNo(h, &n), 0u);
  EXPECT_EQ(n, 1u);
  ASSERT_EQ(mvGetPortBandwidth(h, &mbits), 0u);
  EXPECT_EQ(mbits, 10000u);
  uint8_t pages[600];
  // The length goes both ways: in with the buffer's size, out with the 512 bytes needed, even when
  // the call refuses the buffer.
  uint64_t length = 100;
  EXPECT_EQ(mvGetSFPDiagData(h, &length, pages), CNA_STATUS_BUFFER_TOO_SMALL);
  EXPECT_EQ(length, 512u);
  length = sizeof pages;
  // The filler makes the zero at byte 599, well past the 512 bytes of data, proof that the call
  // cleared it.
  std::memset(pages, 0xEE, sizeof pages);
  EXPECT_EQ(mvGetSFPDiagData(h, &length, pages), 0u);
  EXPECT_EQ(length, 512u);
  EXPECT_EQ(pages[599], 0);  // the rest of the caller's buffer is cleared
}

// ---- capabilities -----------------------------------------------------------------------

TEST_F(DraventPortTest, CapabilitiesAndSupportMasks) {
  const uint32_t h = openA(0);
  cnaCapsRecord caps{};
  ASSERT_EQ(mvGetMTUCaps(h, &caps), 0u);
  EXPECT_EQ(caps.kind, 1u);
  EXPECT_EQ(caps.count, 2u);
  EXPECT_EQ(caps.values[1], 9014u);
  cnaChecksumOffloadCapabilities cc{};
  ASSERT_EQ(mvGetChecksumOffloadCapabilities(h, &cc), 0u);
  for (const auto& l : cc.lists) {
    EXPECT_EQ(l.count, 4u);
    EXPECT_EQ(l.values[3], 5u);
  }
  // Starting at 9 shows that the 0 expected in the third word was really written.
  uint32_t words[4] = {9, 9, 9, 9};
  ASSERT_EQ(mvGetCNAParamSupportInfo(h, words), 0u);
  EXPECT_EQ(words[0], 0x11FFFu);
  EXPECT_EQ(words[1], 0x11FFFu);
  EXPECT_EQ(words[2], 0u);
  EXPECT_EQ(words[3], 0x10u);
}

// ---- the port-configuration region ----------------------------------------------------------

std::vector<uint8_t> regionOfA() { return sim::currentDraventFlashRegion(kSerialA, 0x41).value(); }

// Checks the region's checksums: 32-bit words added with wraparound must come to 0, both over the
// whole region and over each port's block. If the other words add up to 5, for example, the
// checksum word has to be 0xFFFFFFFB. The word at byte 12 gives the number of words in the region.
// A setter that changes a field without renewing both sums fails here.
void expectSealed(const std::vector<uint8_t>& r) {
  uint32_t s = 0;
  for (uint32_t i = 0; i < word(r, 12); ++i) s += word(r, 4 * i);
  EXPECT_EQ(s, 0u);
  // Port 0's block starts at 1280 and port 1's at 2816. The block's count is in two-byte units,
  // hence the factor 2 and the division by 4: a count of 64 means 128 bytes, or 32 words.
  for (size_t block : {1280u, 2816u}) {
    uint32_t b = 0;
    for (uint32_t i = 0; i < 2 * word(r, block + 12) / 4; ++i) b += word(r, block + 4 * i);
    EXPECT_EQ(b, 0u) << block;
  }
}

TEST_F(DraventPortTest, FlowControlAndPriorityFlowControlShareOneMode) {
  const uint32_t h = openA(1);
  uint32_t fc = 0, pfc = 0, copy = 0;
  ASSERT_EQ(mvGetFlowControl(h, &fc, &copy), 0u);
  ASSERT_EQ(mvGetPriorityFlowControl(h, &pfc, nullptr), 0u);
  // In both settings 1 reads as off and 5 as on. They are two views of one stored mode, so turning
  // one on turns the other off.
  EXPECT_EQ(fc, 1u);
  EXPECT_EQ(copy, 1u);
  EXPECT_EQ(pfc, 5u);
  ASSERT_EQ(mvSetFlowControl(h, 1), 0u);  // off while priority flow control is on: no change
  ASSERT_EQ(mvGetPriorityFlowControl(h, &pfc, nullptr), 0u);
  EXPECT_EQ(pfc, 5u);
  ASSERT_EQ(mvSetFlowControl(h, 5), 0u);
  ASSERT_EQ(mvGetFlowControl(h, &fc, nullptr), 0u);
  ASSERT_EQ(mvGetPriorityFlowControl(h, &pfc, nullptr), 0u);
  EXPECT_EQ(fc, 5u);
  EXPECT_EQ(pfc, 1u);
  const std::vector<uint8_t> r = regionOfA();
  // The mode sits in bits 5 and 6 of the word 36 bytes into the port's block (2816 + 36 for port
  // 1). 0x20 there gives 1, flow control; 0x40 gives 2, priority flow control.
  EXPECT_EQ((word(r, 2848 + 4) >> 5) & 3, 1u);
  EXPECT_EQ((word(r, 1312 + 4) >> 5) & 3, 2u);  // port 0 kept its mode
  expectSealed(r);
}

TEST_F(DraventPortTest, ValuesTheRegionCannotHoldAreRefused) {
  const uint32_t h = openA(0);
  // The whole region is kept for comparison, so a refused value that still touched a field or a
  // checksum would show.
  const std::vector<uint8_t> before = regionOfA();
  for (uint32_t v : {0u, 3u, 4u}) {
    EXPECT_EQ(mvSetFlowControl(h, v), CNA_STATUS_INVALID_PARAMETER) << v;
    EXPECT_EQ(mvSetPriorityFlowControl(h, v), CNA_STATUS_INVALID_PARAMETER) << v;
  }
  // Priorities run from 0 to 7, so 8 is the first value out of range.
  EXPECT_EQ(mvSetFCTrafficCOS(h, 8), CNA_STATUS_INVALID_PARAMETER);
  EXPECT_EQ(regionOfA(), before);
  uint8_t cos = 9;
  ASSERT_EQ(mvGetFCTrafficCOS(h, &cos), 0u);
  EXPECT_EQ(cos, 3u);
}

TEST_F(DraventPortTest, FcClassOfServiceDcbxAndBandwidthReadBack) {
  const uint32_t h = openA(0);
  ASSERT_EQ(mvSetFCTrafficCOS(h, 5), 0u);
  uint8_t cos = 0, dcbx = 9;
  ASSERT_EQ(mvGetFCTrafficCOS(h, &cos), 0u);
  EXPECT_EQ(cos, 5u);
  ASSERT_EQ(mvGetDCBXEnabled(h, &dcbx), 0u);
  EXPECT_EQ(dcbx, 1u);
  ASSERT_EQ(mvSetDCBXEnabled(h, 0), 0u);
  ASSERT_EQ(mvGetDCBXEnabled(h, &dcbx), 0u);
  EXPECT_EQ(dcbx, 0u);
  cnaBandwidthConfig bw{};
  ASSERT_EQ(mvGetBandwidthConfig(h, &bw), 0u);
  EXPECT_EQ(bw.FCoEBandwidthPercent, 50);
  EXPECT_EQ(bw.FCoEPriority, 3);
  // The record was filled by the getter just before, so the fields not changed here go back as
  // they were read.
  bw.FCoEBandwidthPercent = 100;
  bw.FCoEPriority = 7;
  bw.flag34 = 1;
  ASSERT_EQ(mvSetBandwidthConfig(h, &bw), 0u);
  cnaBandwidthConfig back{};
  ASSERT_EQ(mvGetBandwidthConfig(h, &back), 0u);
  EXPECT_EQ(back.FCoEBandwidthPercent, 100);
  EXPECT_EQ(back.FCoEPriority, 7);
  EXPECT_EQ(back.flag34, 1);
  // Setting flag34 must not spill into flag4.
  EXPECT_EQ(back.flag4, 0);
  expectSealed(regionOfA());
}

TEST_F(DraventPortTest, RepeatingASettingWritesNothing) {
  const uint32_t h = openA(0);
  // With this fault set a flash update fails, so success in the next three calls means that none
  // was tried. The last call changes a value and must fail, which shows that the fault is in
  // force.
  sim::update([](sim::Node& root) { sim::setFault(root, "MVUpdateOptionRomEx2", 5); });
  EXPECT_EQ(mvSetFCTrafficCOS(h, 3), 0u);  // already 3
  EXPECT_EQ(mvSetPriorityFlowControl(h, 5), 0u);
  EXPECT_EQ(mvSetDCBXEnabled(h, 1), 0u);
  EXPECT_NE(mvSetFCTrafficCOS(h, 4), 0u);  // a change does try to write
}

// ---- WMI data ----------------------------------------------------------------------------------

TEST_F(DraventPortTest, XgmacCountersInTheRecordsOrder) {
  const uint32_t h = openA(0);
  cnaXGMACStatistics x{};
  ASSERT_EQ(wmiGetXGMACStatistics(h, &x), 0u);
  // The record is viewed as a plain row of 64-bit counters, to pin down each one's position.
  const auto* c = reinterpret_cast<const uint64_t*>(&x);
  EXPECT_EQ(c[0], 100u);
  EXPECT_EQ(c[17], 0u);
  EXPECT_EQ(c[19], 0u);
  // The record's order is not a plain run from 100: slot 30 would then hold 130, but that value is
  // in slot 31 and slot 30 has 141. A straight copy of the buffer would fail here.
  EXPECT_EQ(c[30], 141u);
  EXPECT_EQ(c[31], 130u);
  EXPECT_EQ(c[33], 134u);
  EXPECT_EQ(c[40], 132u);
  EXPECT_EQ(c[88], 188u);
  EXPECT_EQ(c[89], 0u);
  cnaNICStatistics n{};
  ASSERT_EQ(mvGetNICStatistics(h, &n), 0u);
  EXPECT_EQ(n.slots[20], 104u);
  EXPECT_EQ(n.slots[56], 0u);  // from the unused counter 19
  // All bits set marks a slot with no value, unlike slot 56, which holds a real 0.
  EXPECT_EQ(n.slots[0], ~uint64_t{0});
}

TEST_F(DraventPortTest, TheWideXgmacBufferGivesTheSameRecord) {
  const uint32_t h = openA(0);
  cnaXGMACStatistics narrow{}, wide{};
  ASSERT_EQ(wmiGetXGMACStatistics(h, &narrow), 0u);
  // The same 89 counters come in two widths: 356 bytes at four bytes each, 712 at eight. The
  // reported length has to change together with the buffer.
  const std::vector<uint8_t> buf = sim::draventXgmacBuffer(true);
  sim::update([&](sim::Node& root) {
    sim::setWmiMethodResult(root, sim::kNsWmi, "WZ_FibrePortNPIVMethods", "InstanceName", a_.model + " #1 FCoE_0",
                            "WZGetXGMACStatistics",
                            {{"Status", plat::Variant::ofI4(0)},
                             {"XGMACDataLength", plat::Variant::ofI4(712)},
                             {"XGMACDataBuffer", plat::Variant::ofBytes(buf)}});
  });
  ASSERT_EQ(wmiGetXGMACStatistics(h, &wide), 0u);
  // Comparing whole records also covers the slots that no counter fills.
  EXPECT_EQ(std::memcmp(&narrow, &wide, sizeof narrow), 0);
}

TEST_F(DraventPortTest, AFailedMethodOrAShortBufferFailsTheRead) {
  const uint32_t h = openA(0);
  const std::string name = a_.model + " #1 FCoE_0";
  const std::vector<uint8_t> xg = sim::draventXgmacBuffer();
  const std::vector<uint8_t> shortDcbx(40, 0);
  // Two separate failures are set up. The counters come with a complete buffer but a status of 5;
  // the DCBX data comes with a good status and a claimed length of 64, but just 40 bytes behind
  // it.
  sim::update([&](sim::Node& root) {
    sim::setWmiMethodResult(root, sim::kNsWmi, "WZ_FibrePortNPIVMethods", "InstanceName", name,
                            "WZGetXGMACStatistics",
                            {{"Status", plat::Variant::ofI4(5)},
                             {"XGMACDataLength", plat::Variant::ofI4(356)},
                             {"XGMACDataBuffer", plat::Variant::ofBytes(xg)}});
    sim::setWmiMethodResult(root, sim::kNsWmi, "WZ_FibrePortNPIVMethods", "InstanceName", name,
                            "WZGetDCBXParameters",
                            {{"Status", plat::Variant::ofI4(0)},
                             {"DCBXDataLength", plat::Variant::ofI4(64)},
                             {"DCBXDataBuffer", plat::Variant::ofBytes(shortDcbx)}});
  });
  cnaXGMACStatistics x{};
  EXPECT_EQ(wmiGetXGMACStatistics(h, &x), CNA_STATUS_WMI_ATTRIBUTE);
  cnaNICStatistics n{};
  EXPECT_EQ(mvGetNICStatistics(h, &n), CNA_STATUS_WMI_ATTRIBUTE);
  // This slot reads 104 when the counters are available. After a failed read it must be marked as
  // having no value, since a 0 could pass for a real count.
  EXPECT_EQ(n.slots[20], ~uint64_t{0});
  mvDCBXTLVData tlv;
  EXPECT_EQ(wmiGetDCBXTLVParams(h, &tlv), CNA_STATUS_WMI_ATTRIBUTE);
}

TEST_F(DraventPortTest, DcbxParametersOfTheDriver) {
  const uint32_t h = openA(0);
  mvDCBXTLVData tlv;
  ASSERT_EQ(wmiGetDCBXTLVParams(h, &tlv), 0u);
  EXPECT_EQ(mvOperDCBXEnabledFrom(tlv), 1);
  cnaBandwidthConfig bw{};
  // The decoder works on the record already fetched and takes no port handle.
  ASSERT_EQ(mvOperBandwidthFrom(tlv, &bw), 0u);
  EXPECT_EQ(bw.firstGroupID, 1);  // the FCoE group: the one with fewer priorities
  EXPECT_EQ(bw.FCoEBandwidthPercent, 40);
  // Each priority is followed by a space, the last one too, so a list of one is "3 " and not "3".
  EXPECT_STREQ(bw.firstGroupPriorities, "3 ");
  EXPECT_EQ(bw.secondGroupID, 0);
  EXPECT_EQ(bw.secondGroupBandwidthPercent, 60);
  EXPECT_STREQ(bw.secondGroupPriorities, "0 1 2 4 5 6 7 ");
  EXPECT_EQ(bw.FCoEPriority, 3);
  EXPECT_EQ(bw.flag5, 1);
}

TEST_F(DraventPortTest, FcoeLinkageFromDeviceFlashAndWmi) {
  const uint32_t h = openA(1);
  void* records = nullptr;
  uint32_t count = 0;
  ASSERT_EQ(mvGetFCoELinkage(h, &records, &count), 0u);
  ASSERT_EQ(count, 1u);
  // The record is checked by byte offset: port WWN at 0, node WWN at 8, alias at 16, port address
  // at 48, FCoE MAC at 56. These offsets are fixed for callers, so moving a field breaks them.
  const auto* b = static_cast<const uint8_t*>(records);
  EXPECT_EQ(std::memcmp(b, a_.ports[1].wwn.data(), 8), 0);
  EXPECT_EQ(std::memcmp(b + 8, a_.nodeWwn.data(), 8), 0);
  EXPECT_EQ(b[16], 0);  // no alias in the property file
  EXPECT_EQ(std::memcmp(b + 48, a_.ports[1].address.data(), 3), 0);
  EXPECT_EQ(std::memcmp(b + 56, a_.ports[1].fcoeMac.data(), 6), 0);
  // The VLAN is stored low byte first: 0xEA and 0x03 make 0x3EA, which is 1002.
  EXPECT_EQ(b[64] | b[65] << 8, 1002);
  EXPECT_EQ(b[66], 1);
  EXPECT_EQ(b[67], 0x08);
  cnaFreeMem(records);
}


// A DCBX length of 63 is one short of the record: refused, whatever the buffer holds.
TEST_F(DraventPortTest, ADcbxLengthOf63IsTooSmall) {
  const uint32_t h = openA(0);
  const std::string name = a_.model + " #1 FCoE_0";
  // The buffer holds 64 bytes in both rounds, so the reported length alone decides the result. The
  // round with 64 shows that nothing else in this setup causes the refusal.
  for (int32_t length : {63, 64}) {
    SCOPED_TRACE(length);
    sim::update([&](sim::Node& root) {
      sim::setWmiMethodResult(root, sim::kNsWmi, "WZ_FibrePortNPIVMethods", "InstanceName", name,
                              "WZGetDCBXParameters",
                              {{"Status", plat::Variant::ofI4(0)},
                               {"DCBXDataLength", plat::Variant::ofI4(length)},
                               {"DCBXDataBuffer", plat::Variant::ofBytes(std::vector<uint8_t>(64, 0))}});
    });
    mvDCBXTLVData tlv;
    EXPECT_EQ(wmiGetDCBXTLVParams(h, &tlv), length == 63 ? CNA_STATUS_WMI_ATTRIBUTE : 0u);
  }
}

// A DCBX record built by hand: priority-group and flow-control entries with
// their sub-headers (type in bits 0-1, valid in bit 3).
struct DcbxRecord {
  // The record starts zeroed, so the valid bit of an entry that is never filled in stays clear.
  mvDCBXTLVData t{};
  // Priority-group entry i: current (type 2) and valid, the group of each
  // priority, the percent of each group.
  DcbxRecord& group(int i, const uint8_t (&groups)[8], const uint8_t (&percent)[8], uint8_t type = 2) {
    // Entries of 16 bytes follow a two-byte start, so entry 2 begins at 2 + 32 = 34.
    uint8_t* e = t.bytes + 2 + 16 * i;
    e[0] = uint8_t(type | 0x8);
    // Two priorities share a byte, the even one in the high half: group 2 for priority 2 and group
    // 1 for priority 3 give 0x21. The values are ORed in, so fill an entry just once per record,
    // or old and new groups mix.
    for (int p = 0; p < 8; ++p) e[2 + p / 2] |= uint8_t(p % 2 == 0 ? groups[p] << 4 : groups[p]);
    for (int g = 0; g < 8; ++g) e[6 + g] = percent[g];
    e[14] = 8;
    return *this;
  }
  // The flow-control entries start at byte 52 and take four bytes each. In enabled, bit n stands
  // for priority n, so 0x08 is priority 3.
  DcbxRecord& flow(int i, uint8_t enabled, uint8_t type = 2) {
    uint8_t* e = t.bytes + 52 + 4 * i;
    e[0] = uint8_t(type | 0x8);
    e[2] = enabled;
    e[3] = 8;
    return *this;
  }
};

TEST(DcbxBandwidth, TheTwoGroupsOfTheCurrentEntries) {
  struct Case {
    const char* what;
    DcbxRecord r;
    // For a nonzero status the fields after this one are placeholders that the loop never
    // compares.
    CNA_STATUS status;
    uint8_t firstGroup, firstPercent;
    const char* firstText;
    uint8_t secondGroup, secondPercent;
    const char* secondText;
    uint8_t fcoe;
  };
  // The group arrays are indexed by priority and the percent arrays by group. Here priority 3 is
  // in group 1 with 40 percent, and the other seven are in group 0 with 60.
  const uint8_t twoGroups[8] = {0, 0, 0, 1, 0, 0, 0, 0};
  const uint8_t pct[8] = {60, 40, 0, 0, 0, 0, 0, 0};
  // Of 50, 20 and 30 percent, groups 0 and 2 are kept. Group 2 has two priorities against five, so
  // it takes the first slot.
  const uint8_t threeGroups[8] = {0, 0, 2, 1, 0, 0, 2, 0};
  const uint8_t pct3[8] = {50, 20, 30, 0, 0, 0, 0, 0};
  // Groups 1 and 2 tie at 25 percent. Group 2 wins because it is met first, at priority 2, while
  // group 1 appears at priority 3; the lower group ID does not decide.
  const uint8_t tied[8] = {0, 0, 2, 1, 0, 0, 2, 0};
  const uint8_t pctTied[8] = {50, 25, 25, 0, 0, 0, 0, 0};
  const uint8_t oneGroup[8] = {4, 4, 4, 4, 4, 4, 4, 4};
  const uint8_t pct1[8] = {0, 0, 0, 0, 100, 0, 0, 0};
  // A group ID of 8 still fits in its four bits, so the decoder has to check the range itself.
  const uint8_t badGroup[8] = {0, 0, 0, 8, 0, 0, 0, 0};
  // The last number of a case is the FCoE priority: the lowest bit set in the current flow-control
  // entry, so 0x30 (bits 4 and 5) gives 4. With no bit set the answer is 3.
  const Case cases[] = {
      {"the FCoE group has fewer priorities and goes first", DcbxRecord{}.group(0, twoGroups, pct).flow(0, 0x08), 0,
       1, 40, "3 ", 0, 60, "0 1 2 4 5 6 7 ", 3},
      {"the last current entry of each kind counts",
       DcbxRecord{}.group(0, oneGroup, pct1).group(2, twoGroups, pct).flow(0, 0x01).flow(1, 0x30), 0, 1, 40, "3 ", 0,
       60, "0 1 2 4 5 6 7 ", 4},
      {"three groups keep the best two by percent", DcbxRecord{}.group(0, threeGroups, pct3).flow(0, 0x02), 0, 2, 30,
       "2 6 ", 0, 50, "0 1 4 5 7 ", 1},
      {"of two equal seconds the earlier group stays", DcbxRecord{}.group(0, tied, pctTied).flow(0, 0), 0, 2, 25,
       "2 6 ", 0, 50, "0 1 4 5 7 ", 3},
      {"a single group leaves the other slot empty", DcbxRecord{}.group(0, oneGroup, pct1).flow(0, 0x80), 0, 0xFF,
       0xFF, "None", 4, 100, "0 1 2 3 4 5 6 7 ", 7},
      {"no current priority-group entry", DcbxRecord{}.group(0, twoGroups, pct, 0).flow(0, 0x08),
       CNA_STATUS_NO_TLV_CONFIG, 0, 0, "", 0, 0, "", 0},
      {"no current flow-control entry", DcbxRecord{}.group(0, twoGroups, pct).flow(0, 0x08, 1),
       CNA_STATUS_NO_TLV_CONFIG, 0, 0, "", 0, 0, "", 0},
      {"a group ID above 7", DcbxRecord{}.group(0, badGroup, pct).flow(0, 0x08), CNA_STATUS_NO_TLV_CONFIG, 0, 0, "", 0,
       0, "", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    cnaBandwidthConfig bw{};
    ASSERT_EQ(mvOperBandwidthFrom(c.r.t, &bw), c.status);
    // A refused record has no groups to compare.
    if (c.status) continue;
    EXPECT_EQ(bw.firstGroupID, c.firstGroup);
    EXPECT_EQ(bw.FCoEBandwidthPercent, c.firstPercent);
    EXPECT_STREQ(bw.firstGroupPriorities, c.firstText);
    EXPECT_EQ(bw.secondGroupID, c.secondGroup);
    EXPECT_EQ(bw.secondGroupBandwidthPercent, c.secondPercent);
    EXPECT_STREQ(bw.secondGroupPriorities, c.secondText);
    EXPECT_EQ(bw.FCoEPriority, c.fcoe);
    EXPECT_EQ(bw.groupFlag, 0);
    EXPECT_EQ(bw.flag5, 1);
  }
}


// The linkage's alias is the property file's name of the node and port WWN
// pair, cut to what the record holds.
TEST_F(DraventPortTest, AnFcoeLinkageCarriesTheAliasOfItsWwnPair) {
  auto text = [](const sim::Wwn& w) {
    // Eight bytes of two digits and seven dashes make 23 characters, which with the terminating
    // null fill the buffer exactly.
    char t[24];
    std::snprintf(t, sizeof t, "%02X-%02X-%02X-%02X-%02X-%02X-%02X-%02X", w[0], w[1], w[2], w[3], w[4], w[5], w[6],
                  w[7]);
    return std::string(t);
  };
  const std::string key = "adapter.wwnn." + text(a_.nodeWwn) + ".wwpn." + text(a_.ports[1].wwn) + ".name";
  // The alias field runs from byte 16 to byte 47, 32 bytes with the terminating null, so 40
  // characters are cut to 31.
  struct Case {
    std::string alias, expected;
  } cases[] = {{"fabric A uplink", "fabric A uplink"},
               {std::string(40, 'x'), std::string(31, 'x')}};
  const uint32_t h = openA(1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.alias);
    // The port stays open while the file is rewritten, so each linkage call has to pick up the
    // alias that is current.
    writeProperties("host.demomode=0\n" + key + "=" + c.alias + "\n");
    void* records = nullptr;
    uint32_t count = 0;
    ASSERT_EQ(mvGetFCoELinkage(h, &records, &count), 0u);
    ASSERT_EQ(count, 1u);
    const auto* b = static_cast<const uint8_t*>(records);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(b + 16)), c.expected);
    EXPECT_EQ(std::memcmp(b, a_.ports[1].wwn.data(), 8), 0);
    cnaFreeMem(records);
  }
  // Another port's pair names nothing here.
  writeProperties("host.demomode=0\nadapter.wwnn." + text(a_.nodeWwn) + ".wwpn." + text(a_.ports[0].wwn) +
                  ".name=other\n");
  void* records = nullptr;
  uint32_t count = 0;
  // The file's node WWN matches and its port WWN is port 0's, so a lookup by node alone would
  // wrongly return "other".
  ASSERT_EQ(mvGetFCoELinkage(h, &records, &count), 0u);
  EXPECT_EQ(static_cast<const uint8_t*>(records)[16], 0);
  cnaFreeMem(records);
}

}  // namespace
