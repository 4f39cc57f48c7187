// Identity readers of the device-management back-end: the flash MAC block,
// VPD and serial number, and the Ethernet-function test.
#include "FlashRegionFixture.h"
#include "OptionRomFixtures.h"
#include "cnaMVDeviceIdentity.h"

namespace {

Bytes slot(const sim::Mac& mac) { return Bytes{mac[0], mac[1], mac[2], mac[3], mac[4], mac[5], 0, 0}; }

class DraventIdentityTest : public FlashRegionTest {
 protected:
  void more(sim::SimHost& h) override {
    sim::DraventAdapterSpec old = sim::makeDraventAdapter("OLDFR00001", 1);
    old.deviceId = 0x0705;  // an older chip of the maker
    old.firstInstance = 4;
    h.addDraventAdapter(old);
  }
  static Bytes readMac(uint32_t dev, uint32_t port, CNA_STATUS* st, Bytes* clp = nullptr) {
    uint8_t mac[8], clpMac[8];
    std::memset(mac, 0xAA, 8);
    std::memset(clpMac, 0xAA, 8);
    *st = clp ? mvGetDevicePhysAndClpMacAddr(dev, port, mac, clpMac) : mvGetDevicePhysMacAddr(dev, port, mac);
    if (clp) *clp = Bytes(clpMac, clpMac + 8);
    return Bytes(mac, mac + 8);
  }
};

TEST_F(DraventIdentityTest, FlashMacBlockGivesMacAndClpMacOfEachPort) {
  CNA_STATUS st;
  Bytes clp;
  EXPECT_EQ(readMac(openMv(0), 0, &st, &clp), slot(drv_.ports[0].mac));
  EXPECT_EQ(st, 0u);
  EXPECT_EQ(clp, Bytes(8, 0));  // no CLP MAC entry
  EXPECT_EQ(readMac(openMv(0), 1, &st, &clp), slot(drv_.ports[1].mac));
  EXPECT_EQ(st, 0u);
  EXPECT_EQ(clp, slot(drv_.ports[1].clpMac));
  EXPECT_EQ(readMac(openMv(1), 1, &st), slot(drv_.ports[1].mac));
  EXPECT_EQ(st, 0u);
}

struct MacCase {
  const char* name;
  uint32_t port;
  Bytes region;  // empty: the host's own
  const char* faultEntry;
  CNA_STATUS expected;
};

Bytes blockRegion(size_t size, uint8_t macType, uint8_t clpType) {
  Bytes r(size, 0);
  if (size > 26) {
    r[16] = macType;
    r[24] = clpType;
    for (int i = 0; i < 6; ++i) r[18 + i] = uint8_t(0x10 + i);
  }
  return r;
}

class DraventMacFailureTest : public DraventIdentityTest, public ::testing::WithParamInterface<MacCase> {};

TEST_P(DraventMacFailureTest, ReportsTheFailureWithClearedSlots) {
  const MacCase& c = GetParam();
  if (!c.region.empty()) draventRegion(0x46, c.region);
  if (c.faultEntry) fault(c.faultEntry, wzmivo::kInvalidParameter, kDrvSerial);
  CNA_STATUS st;
  Bytes clp;
  EXPECT_EQ(readMac(openMv(0), c.port, &st, &clp), Bytes(8, 0));
  EXPECT_EQ(st, c.expected);
  EXPECT_EQ(clp, Bytes(8, 0));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DraventMacFailureTest,
    ::testing::Values(MacCase{"ThirdPort", 2, {}, nullptr, CNA_STATUS_OUT_OF_RANGE},
                      MacCase{"RegionShorterThan40Bytes", 0, blockRegion(39, 1, 0), nullptr, CNA_STATUS_NOT_FOUND},
                      MacCase{"NoMacNorClpEntry", 0, blockRegion(64, 0, 0), nullptr, CNA_STATUS_NOT_FOUND},
                      MacCase{"RegionCannotBeRead", 0, {}, "MVGetOptionRomEx", CNA_STATUS_FLASH_READ},
                      MacCase{"LayoutCannotBeRead", 0, {}, "MVGetOptionRomLayout", CNA_STATUS_SYSTEM_CALL_FAILED}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DraventIdentityTest, ClpEntryAloneMakesTheBlockValid) {
  draventRegion(0x46, blockRegion(40, 0, 1));
  CNA_STATUS st;
  EXPECT_EQ(readMac(openMv(0), 0, &st), (Bytes{0x10, 0x11, 0x12, 0x13, 0x14, 0x15, 0, 0}));
  EXPECT_EQ(st, 0u);
}

TEST_F(DraventIdentityTest, VpdListCarriesTheSerialNumber) {
  auto list = std::make_unique<vpdKeywordList>();
  ASSERT_EQ(mvGetVPDInfo2(openMv(0), list.get()), 0u);
  bool found = false;
  for (uint32_t i = 0; i < list->count && i < kVpdMaxRecords; ++i)
    if (std::strncmp(list->records[i].keyword, "SN", 2) == 0) {
      found = true;
      EXPECT_STREQ(list->records[i].data, kDrvSerial);
    }
  EXPECT_TRUE(found);
  EXPECT_EQ(mvGetVPDInfo2(openMv(0), nullptr), CNA_STATUS_INVALID_PARAMETER);
}

TEST_F(DraventIdentityTest, VpdFailuresAreReported) {
  auto list = std::make_unique<vpdKeywordList>();
  char text[80] = "untouched";
  draventRegion(0x81, Bytes(64, 0x00));  // no identifier tag
  EXPECT_EQ(mvGetVPDInfo2(openMv(0), list.get()), CNA_STATUS_VPD_PARSE);
  EXPECT_EQ(mvGetVPDField2(openMv(0), "SN", text, sizeof text), CNA_STATUS_VPD_PARSE);
  fault("MVGetVpd", wzmivo::kInvalidParameter, kDrvSerial);
  EXPECT_EQ(mvGetVPDInfo2(openMv(0), list.get()), CNA_STATUS_FLASH_READ);
  EXPECT_EQ(mvGetVPDField2(openMv(0), "SN", text, sizeof text), CNA_STATUS_FLASH_READ);
}

TEST_F(DraventIdentityTest, VpdFieldReadsOneKeyword) {
  char text[80] = {};
  ASSERT_EQ(mvGetVPDField2(openMv(0), "SN", text, sizeof text), 0u);
  EXPECT_STREQ(text, kDrvSerial);
  EXPECT_EQ(mvGetVPDField2(openMv(0), "ZZ", text, sizeof text), CNA_STATUS_NOT_FOUND);
  std::strcpy(text, "untouched");
  EXPECT_EQ(mvGetVPDField2(0, "SN", text, sizeof text), 0u);
  EXPECT_STREQ(text, "untouched");
  EXPECT_EQ(mvGetVPDField2(openMv(0), nullptr, text, sizeof text), CNA_STATUS_INVALID_PARAMETER);
  EXPECT_EQ(mvGetVPDField2(openMv(0), "SN", nullptr, sizeof text), CNA_STATUS_INVALID_PARAMETER);
}

TEST_F(DraventIdentityTest, SerialNumberComesFromVpdWhenItReads) {
  wzmivo::NodeProperty node{};
  std::strcpy(node.serialNumber, "LIBRARYTEXT");
  EXPECT_STREQ(mvGetSerialNumber(openMv(0), &node), kDrvSerial);
  // Without a device handle, or when VPD fails, the library's text stays.
  std::strcpy(node.serialNumber, "LIBRARYTEXT");
  EXPECT_STREQ(mvGetSerialNumber(0, &node), "LIBRARYTEXT");
  fault("MVGetVpd", wzmivo::kInvalidParameter, kDrvSerial);
  EXPECT_STREQ(mvGetSerialNumber(openMv(0), &node), "LIBRARYTEXT");
  EXPECT_EQ(mvGetSerialNumber(openMv(0), nullptr), nullptr);
}

TEST_F(DraventIdentityTest, UnprintableSerialBecomesInvalidSn) {
  draventRegion(0x81, romfix::Vpd().ro("SN", std::string("AB\x01" "CD")).build());
  wzmivo::NodeProperty node{};
  EXPECT_STREQ(mvGetSerialNumber(openMv(0), &node), "invalid sn");
  // A text of 32 printable characters is cut to 31.
  std::memset(node.serialNumber, 'S', sizeof node.serialNumber);
  EXPECT_EQ(std::string(mvGetSerialNumber(0, &node)), std::string(31, 'S'));
}

TEST_F(DraventIdentityTest, OnlyTheConvergedFunctionIsEthernet) {
  EXPECT_TRUE(mvIsEthernetAdapter(openMv(0)));
  EXPECT_FALSE(mvIsEthernetAdapter(openMv(4)));
  fault("MVGetHbaDeviceChipProperty", wzmivo::kInvalidParameter, kDrvSerial);
  EXPECT_FALSE(mvIsEthernetAdapter(openMv(1)));
}

}  // namespace
