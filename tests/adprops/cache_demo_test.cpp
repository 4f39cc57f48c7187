// Adapter properties and ports from the cache (the default host's R4V, Corla
// and Brisa adapters, and a Dravent record) and from demo data.
#include "AdapterFixture.h"
#include "cnaAdapters.h"
#include "cnaMVCache.h"
#include "wzhw.h"

#include <cstdlib>
#include <cstring>
#include <string>

namespace {

class CacheProperties : public AdapterFixture {
 protected:
  void SetUp() override {
    AdapterFixture::SetUp();
    if (HasFatalFailure()) return;
    cnaSetCacheDataMode(1);
    cnaRefreshCacheData();
  }
  void TearDown() override {
    cnaDeleteCacheHandles();
    cnaDeleteCacheData();
    cnaSetCacheDataMode(0);
    AdapterFixture::TearDown();
  }
  uint32_t openCached(const char* serial) {
    const CacheCNAPort* first = FindCacheCNAAdapterBySN(serial);
    EXPECT_NE(first, nullptr) << serial;
    uint32_t h = 0;
    if (first) { EXPECT_EQ(cnaOpenAdapter(first->adapterIndex, &h), 0u) << serial; }
    return h;
  }
};

TEST_F(CacheProperties, EachR4VGenerationFamilyAnswersItsCacheRecord) {
  struct Case {
    const char* serial;
    const char* driverVersion;
    uint16_t revision;
    uint32_t ports;
  };
  for (const Case& c : {Case{"RFE1118A0041", "5.0.13.0", 84, 2}, Case{"RFE1220B0107", "5.2.6.1", 88, 2},
                        Case{"RFE1331C0233", "5.3.1.4", 92, 4}}) {
    const uint32_t h = openCached(c.serial);
    adapterProperties p;
    std::memset(&p, 0xCC, sizeof p);
    ASSERT_EQ(cnaGetAdapterProperties(h, &p), 0u) << c.serial;
    EXPECT_EQ(std::memcmp(&p, &FindCacheCNAAdapterBySN(c.serial)->AdapterProperties, sizeof p), 0) << c.serial;
    EXPECT_STREQ(p.serialNumber, c.serial);
    EXPECT_STREQ(p.manufacturer, "Tarvex Corp.");
    EXPECT_STREQ(p.driverVersion, c.driverVersion);
    EXPECT_EQ(p.chipRevisionCode, c.revision);
    EXPECT_EQ(p.PhysicalPortIDCount, c.ports);
  }
  EXPECT_TRUE(logged("cnaGetAdapterProperties() returning cached result"));
}

TEST_F(CacheProperties, ACachedAdapterAnswersAfterItsDevicesAreGone) {
  const uint32_t h = openCached("RFE1220B0107");
  sim::SimHost empty = sim::SimHost::create(hostDir());
  reinstall(empty);
  adapterProperties p{};
  EXPECT_EQ(cnaGetAdapterProperties(h, &p), 0u);
  EXPECT_STREQ(p.serialNumber, "RFE1220B0107");
}

TEST_F(CacheProperties, TheDraventAdapterAnswersItsCacheRecord) {
  const uint32_t h = openCached("DRV1402E0311");
  adapterProperties p{};
  ASSERT_EQ(cnaGetAdapterProperties(h, &p), 0u);
  EXPECT_EQ(std::memcmp(&p, &FindCacheCNAAdapterBySN("DRV1402E0311")->AdapterProperties, sizeof p), 0);
  EXPECT_STREQ(p.serialNumber, "DRV1402E0311");
  // No "V3" in its VPD: the node's firmware bytes, as a live read gives them.
  EXPECT_STREQ(p.firmwareVersion, "2.04.17");
}

TEST_F(CacheProperties, AnAdapterTheCacheDoesNotKnowIsAskedLive) {
  // The Dravent adapter's records leave the cache; its devices stay.
  while (CacheCNAPort* rec = FindCacheCNAAdapterBySN("DRV1402E0311")) {
    removeCacheCNAPortFromList(rec);
    freeCacheCNAPort(rec);
  }
  adapterData a{};
  std::strcpy(a.serialNumber, "DRV1402E0311");
  a.backEnd = CNA_BACKEND_MVLIB;
  uint32_t h = 0;
  ASSERT_EQ(cnaCreateAdapterHandle(&h, &a), 0u);
  adapterProperties p{};
  // Live, the NIC driver is there, but in cache-data mode no port of the
  // adapter is known, so no port answers.
  EXPECT_EQ(cnaGetAdapterProperties(h, &p), CNA_STATUS_NOT_FOUND);
  EXPECT_TRUE(logged("cnaGetAdapterProperties() FindCacheCNAAdapterBySN(DRV1402E0311) failed"));
  EXPECT_STREQ(p.serialNumber, "DRV1402E0311");
  // In cache-data mode the flash MACs come from the cache, which has none now.
  EXPECT_EQ(p.PhysicalPortIDCount, 0u);
}

TEST_F(CacheProperties, PortsComeFromTheCacheRecords) {
  const uint32_t h = openCached("RFE1331C0233");
  cnaPortProperties* ports = nullptr;
  uint32_t count = 0;
  ASSERT_EQ(cnaGetAdapterPorts(h, &ports, &count), 0u);
  ASSERT_NE(ports, nullptr);
  ASSERT_EQ(count, 4u);
  for (uint32_t i = 0; i < count; ++i)
    EXPECT_EQ(std::memcmp(&ports[i], &FindCacheCNAPortBySNAndPortIndex("RFE1331C0233", i)->PortProperties,
                          sizeof(cnaPortProperties)),
              0)
        << i;
  EXPECT_EQ(cnaFreeMem(ports), 0u);
  EXPECT_TRUE(logged("cnaGetPortProperties() returning cached result for port 3"));
}

TEST_F(CacheProperties, APortMissingFromTheCacheIsAskedLiveAndLeftZero) {
  const uint32_t h = openCached("RFE1118A0041");
  CacheCNAPort* second = FindCacheCNAPortBySNAndPortIndex("RFE1118A0041", 1);
  ASSERT_NE(second, nullptr);
  removeCacheCNAPortFromList(second);
  freeCacheCNAPort(second);
  cnaPortProperties* ports = nullptr;
  uint32_t count = 0;
  ASSERT_EQ(cnaGetAdapterPorts(h, &ports, &count), 30u);
  ASSERT_NE(ports, nullptr);
  EXPECT_EQ(count, 2u);
  EXPECT_EQ(std::memcmp(&ports[0], &FindCacheCNAPortBySNAndPortIndex("RFE1118A0041", 0)->PortProperties,
                        sizeof(cnaPortProperties)),
            0);
  static const cnaPortProperties zero{};
  EXPECT_EQ(std::memcmp(&ports[1], &zero, sizeof zero), 0);
  EXPECT_TRUE(logged("cnaGetPortProperties( h, 1 ) failed with error 5:"));
  cnaFreeMem(ports);
}

TEST_F(CacheProperties, PortsOfAnAdapterWhosePropertiesFailAreNone) {
  sim::SimHost empty = sim::SimHost::create(hostDir());
  reinstall(empty);
  adapterData a{};
  std::strcpy(a.serialNumber, "GONE0001");
  a.backEnd = CNA_BACKEND_MVLIB;
  uint32_t h = 0;
  ASSERT_EQ(cnaCreateAdapterHandle(&h, &a), 0u);
  cnaPortProperties* ports = reinterpret_cast<cnaPortProperties*>(0x1);
  uint32_t count = 9;
  EXPECT_EQ(cnaGetAdapterPorts(h, &ports, &count), 10u);
  EXPECT_EQ(ports, nullptr);
  EXPECT_EQ(count, 0u);
}

constexpr char kDemo[] =
    "host.demomode=1\n"
    "host.cna.ethernet.hba.count=1\n"
    "host.cna.ethernet.hba.0.port.count=2\n"
    "host.cna.ethernet.hba.0.port.0.serial=DEMO0001\n"
    "host.cna.ethernet.hba.0.port.1.serial=DEMO0001\n"
    "host.cna.fc.hba.0.port.0.wwnn=2000025a1d000010\n"
    "host.cna.ethernet.hba.0.port.0.DriverProvider=Tarvex\n"
    "host.cna.ethernet.hba.0.port.0.Name=a model name far longer than the thirty-one characters of its field\n"
    "host.cna.ethernet.hba.0.port.0.DriverDescription=Tarvex 10GbE NIC\n"
    "host.cna.ethernet.hba.0.port.0.DriverVersion=5.0.13.0\n"
    "host.cna.ethernet.hba.0.hba.FirmwareVersion=4.8.12\n"
    "host.cna.ethernet.hba.0.hba.OptionRomVersion=3.1.2\n";

class DemoProperties : public AdapterFixture {
 protected:
  void beforeLoad() override { writeProperties(kDemo); }
};

TEST_F(DemoProperties, ValuesOfThePropertyFileEachOnItsOwn) {
  uint32_t h = 0;
  ASSERT_EQ(cnaOpenAdapter(0, &h), 0u);
  adapterProperties p;
  std::memset(&p, 0xCC, sizeof p);
  ASSERT_EQ(cnaGetAdapterProperties(h, &p), 0u);
  const uint8_t wwnn[8] = {0x20, 0x00, 0x02, 0x5a, 0x1d, 0x00, 0x00, 0x10};
  EXPECT_EQ(std::memcmp(p.nodeWWN, wwnn, 8), 0);
  EXPECT_STREQ(p.manufacturer, "Tarvex");
  EXPECT_STREQ(p.model, "a model name far longer than th");  // cut to the field, terminated
  EXPECT_STREQ(p.driverDescription, "Tarvex 10GbE NIC");
  EXPECT_STREQ(p.driverName, "");  // missing key
  EXPECT_STREQ(p.driverVersion, "5.0.13.0");
  EXPECT_STREQ(p.mpiFirmwareVersion, "4.8.12");
  EXPECT_STREQ(p.optionRomVersion, "3.1.2");
  EXPECT_STREQ(p.serialNumber, "DEMO0001");
  EXPECT_EQ(p.portCount, 2u);
  EXPECT_EQ(p.PhysicalPortIDCount, 0u);
  EXPECT_EQ(p.adapterNumber, cnaGetAdapterNumberForName("DEMO0001"));

  cnaPortProperties* ports = nullptr;
  uint32_t count = 5;
  EXPECT_EQ(cnaGetAdapterPorts(h, &ports, &count), 0u);
  EXPECT_EQ(count, 0u);
  EXPECT_NE(ports, nullptr);  // an empty allocation of its own
  cnaFreeMem(ports);
  vpdKeywordList list{};
  EXPECT_EQ(cnaGetAdapterVPDInfo(h, &list), 29u);
}

TEST_F(DemoProperties, WithoutThePropertyFileAnswers12) {
  uint32_t h = 0;
  ASSERT_EQ(cnaOpenAdapter(0, &h), 0u);
  std::filesystem::remove(propertiesPath());
  adapterProperties p{};
  EXPECT_EQ(cnaGetAdapterProperties(h, &p), 12u);
}

}  // namespace
