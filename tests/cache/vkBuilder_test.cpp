// The NIC-driver port builder's helpers: the chip revision text, the
// firmware version read from flash when the NIC library has none, and the
// one-entry cache of the flash firmware version.
#include "OptionRomFixtures.h"
#include "TestHost.h"
#include "cnaConversions.h"
#include "cnaMVCache.h"
#include "netMIVOAPI.h"
#include "sim/SimFlash.h"
#include "sim/model.h"
#include "wzhw.h"

#include <cstring>
#include <string>

namespace {

constexpr char kR4V[] = "RFE2000001";
constexpr char kOther[] = "RFE2000002";

class VkBuilderTest : public TestHost {
 protected:
  sim::SimHost buildHost(const std::string& folder) override {
    sim::SimHost h = sim::SimHost::create(folder);
    h.setTimeScale(0);
    sim::AdapterSpec r4v = sim::makeAdapter(wzhw::kR4VIds[0], kR4V, 2);
    r4v.flashFw = "4.8.12";
    h.addR4VAdapter(r4v);
    sim::AdapterSpec other = sim::makeAdapter(wzhw::kR4VIds[0], kOther, 1);
    other.flashFw = "5.1.2";
    h.addR4VAdapter(other);
    // Firmware version words of both regions the auxiliary read may take.
    sim::addFlashRegion(h, kR4V, 0x97, {0, 0, 0, 0, 7, 1, 0x34, 0x12});
    sim::addFlashRegion(h, kR4V, 0x74, {0, 0, 0, 0, 6, 2, 0x10, 0x00});
    return h;
  }
  void SetUp() override {
    TestHost::SetUp();
    ASSERT_EQ(cnaLoadLibrary(), 0u);
    cnaSetCacheDataMode(1);
    r4vPort_ = sim::readValue<std::string>([](const sim::Node& r) { return sim::portNames(r)[0]; });
    otherPort_ = sim::readValue<std::string>([](const sim::Node& r) { return sim::portNames(r)[2]; });
  }
  void TearDown() override {
    cnaDeleteCacheData();
    cnaSetCacheDataMode(0);
    cnaFreeLibrary();
    TestHost::TearDown();
  }
  static void setRevision(uint32_t revision) {
    sim::update([&](sim::Node& r) { sim::findAdapterBySerial(r, kR4V)->setU("chipRevision", revision); });
  }
  std::string r4vPort_, otherPort_;
};

TEST_F(VkBuilderTest, ChipRevisionGivesTheTextAndTheFirmwareRegion) {
  const struct {
    uint32_t revision;
    const char* text;
    const char* auxVersion;  // from region 0x97 at 88 and above, else 0x74
  } cases[] = {
      {1, "A0", "6.2.16"},   {2, "B0", "6.2.16"},   {66, "B2", "6.2.16"},   {80, "A0", "6.2.16"},
      {84, "B0", "6.2.16"},  {85, "B1", "6.2.16"},  {87, "0x57", "6.2.16"}, {88, "C0", "7.1.4660"},
      {92, "D0", "7.1.4660"}, {200, "0xc8", "7.1.4660"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.revision);
    setRevision(c.revision);
    deleteCacheCNAPortList();
    buildCacheVkCNAPortList();
    const CacheCNAPort* p = FindCacheCNAAdapterBySN(kR4V);
    ASSERT_TRUE(p);
    EXPECT_STREQ(p->AdapterProperties.chipRevisionText, c.text);
    EXPECT_EQ(p->AdapterProperties.chipRevisionCode, c.revision);

    WZ_HANDLE h = nullptr;
    ASSERT_EQ(cna_open_handle(r4vPort_.c_str(), &h), WZ_STATUS_SUCCESS);
    char version[32] = {};
    EXPECT_EQ(cna_aux_get_fw_flash_version(h, version, sizeof version), 0u);
    EXPECT_STREQ(version, c.auxVersion);
    cna_close_handle(h);
  }
}

// The flash firmware version is read once per adapter: the same serial
// answers from memory whatever handle comes with it.
TEST_F(VkBuilderTest, FlashFirmwareVersionIsRememberedPerSerial) {
  buildCacheVkCNAPortList();
  WZ_HANDLE r4v = nullptr, other = nullptr;
  ASSERT_EQ(cna_open_handle(r4vPort_.c_str(), &r4v), WZ_STATUS_SUCCESS);
  ASSERT_EQ(cna_open_handle(otherPort_.c_str(), &other), WZ_STATUS_SUCCESS);
  char version[32] = {};
  ASSERT_EQ(cna_get_cached_fw_flash_version(kR4V, r4v, version, sizeof version), 0u);
  EXPECT_STREQ(version, "4.8.12");
  ASSERT_EQ(cna_get_cached_fw_flash_version(kR4V, other, version, sizeof version), 0u);
  EXPECT_STREQ(version, "4.8.12");  // remembered, not read through the other handle
  ASSERT_EQ(cna_get_cached_fw_flash_version(kOther, other, version, sizeof version), 0u);
  EXPECT_STREQ(version, "5.1.2");
  ASSERT_EQ(cna_get_cached_fw_flash_version(kR4V, r4v, version, sizeof version), 0u);
  // A build forgets it before it asks for the ports, even when it gets none.
  sim::update([](sim::Node& r) { sim::setFault(r, "wz_get_adapter_ports", WZ_STATUS_INVALID_PARAMETER); });
  EXPECT_NE(buildCacheVkCNAPortList(), 0u);
  ASSERT_EQ(cna_get_cached_fw_flash_version(kR4V, other, version, sizeof version), 0u);
  EXPECT_STREQ(version, "5.1.2");
  cna_close_handle(r4v);
  cna_close_handle(other);
}

// The flash version comes from the last "RM" or "V9" keyword of the VPD; six
// digits are three decimal pairs.
TEST_F(VkBuilderTest, FlashVersionFromTheVpd) {
  const struct {
    romfix::Vpd vpd;
    const char* flashVersion;
    CNA_STATUS status;
  } cases[] = {
      {romfix::Vpd().ro("RM", "010203"), "1.2.03", 0},
      {romfix::Vpd().ro("V9", "031005"), "3.10.05", 0},
      {romfix::Vpd().ro("RM", "010203").ro("V9", "120000"), "12.0.00", 0},
      {romfix::Vpd().ro("RM", "1.2.3b"), "1.2.3b", 0},
      {romfix::Vpd().ro("RM", "0102030"), "0102030", 0},
      {romfix::Vpd().ro("PN", "PN-0001"), "", CNA_STATUS_NOT_FOUND},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.flashVersion);
    const romfix::Bytes vpd = c.vpd.build();
    sim::update([&](sim::Node& r) {
      for (const char* serial : {kR4V, kOther}) sim::setFlashRegion(*sim::findAdapterBySerial(r, serial), 0x81, vpd);
    });
    deleteCacheCNAPortList();
    EXPECT_EQ(buildCacheVkCNAPortList(), c.status);
    const CacheCNAPort* p = FindCacheCNAAdapterBySN(kR4V);
    ASSERT_TRUE(p);
    EXPECT_STREQ(p->AdapterProperties.flashVersion, c.flashVersion);
  }
}

}  // namespace
