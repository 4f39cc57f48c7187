// The NIC-driver lookups, the driver texts from WMI, the VPD keywords of an
// adapter and the NIC-driver device behind an adapter handle.
#include "AdapterFixture.h"
#include "cnaAdapterProperties.h"
#include "cnaNicDriver.h"
#include "cnaPorts.h"
#include "cnaAdapterVersions.h"
#include "cnaConversions.h"
#include "cnaMVCache.h"
#include "cnaWZMIVO.h"
#include "sim/SimFlash.h"
#include "sim/nicdriver.h"
#include "sim/wmi.h"

#include <cstring>
#include <string>

namespace {

class NicDriver : public AdapterFixture {
 protected:
  sim::SimHost buildHost(const std::string& folder) override {
    sim::SimHost h = sim::SimHost::create(folder);
    spec_ = sim::makeDraventAdapter("DRVN0001", 2);
    h.addDraventAdapter(spec_);
    functions_.resize(2);
    functions_[0].guid = "{0A0B0C0D-1111-2222-3333-444455556666}";
    functions_[1].mpiFirmwareVersion = {4};  // too short
    functions_[1].npiv = npiv_;
    if (install_) sim::addDraventNicFunctions(h, spec_, functions_);
    return h;
  }
  sim::DraventAdapterSpec spec_;
  std::vector<sim::NicFunctionSpec> functions_;
  bool install_ = true;
  bool npiv_ = true;
};

TEST_F(NicDriver, PresentWithTheServiceAndANetworkFunction) {
  EXPECT_EQ(isNicDriverDevicePresent(), 1u);
  install_ = false;
  sim::SimHost none = buildHost(hostDir());
  reinstall(none);
  EXPECT_EQ(isNicDriverDevicePresent(), 0u);
  sim::addNicDriverService(none);  // a service without devices
  reinstall(none);
  EXPECT_EQ(isNicDriverDevicePresent(), 0u);
}

TEST_F(NicDriver, DriverVersionOfTheInterfaceOrNA) {
  char version[32];
  ASSERT_EQ(findNicDriverVersionFromPortName(functions_[0].guid.c_str(), version, sizeof version), 0u);
  EXPECT_STREQ(version, "7.2.14.0");
  ASSERT_EQ(findNicDriverVersionFromPortName("{00000000-0000-0000-0000-000000000000}", version, sizeof version), 0u);
  EXPECT_STREQ(version, "NA");
  char small[4];
  ASSERT_EQ(findNicDriverVersionFromPortName(functions_[0].guid.c_str(), small, sizeof small), 0u);
  EXPECT_STREQ(small, "7.2");  // cut to the caller's buffer, terminated
  EXPECT_EQ(findNicDriverVersionFromPortName(nullptr, version, sizeof version), 1u);
}

TEST_F(NicDriver, DriverTextsFromWmi) {
  struct Case {
    std::string ndis, npiv;
    const char* description;
    const char* mpi;
    const char* trace;
  };
  const std::string a = functions_[0].ndisInstanceName.empty() ? spec_.model + " #1" : functions_[0].ndisInstanceName;
  const std::string b = spec_.model + " #2";
  const Case cases[] = {
      {a, a + " FCoE_0", "Tarvex 10GbE Converged Network Adapter", "4.12.3", nullptr},
      {b, b + " FCoE_0", "Tarvex 10GbE Converged Network Adapter", "NA", "Unexpected array size in MPIFWVersion"},
      {"no such", "no such either", "", "NA", "Unable to retrieve MPIFWVersion"},
  };
  for (const Case& c : cases) {
    adapterProperties p{};
    EXPECT_EQ(readPortDriverWmiTexts(c.ndis.c_str(), c.npiv.c_str(), &p), 0u) << c.ndis;
    EXPECT_STREQ(p.driverDescription, c.description) << c.ndis;
    EXPECT_STREQ(p.mpiFirmwareVersion, c.mpi) << c.ndis;
    if (c.trace) {
      EXPECT_TRUE(logged(c.trace)) << c.trace;
    }
  }
  EXPECT_TRUE(logged("Unable to retrieve DriverDescription"));
}

TEST_F(NicDriver, QuotesAndBackslashesInInstanceNamesStayInsideTheQuery) {
  adapterProperties p{};
  EXPECT_EQ(readPortDriverWmiTexts("x' OR InstanceName <> '", "a\\b", &p), 0u);
  EXPECT_STREQ(p.driverDescription, "");
  EXPECT_STREQ(p.mpiFirmwareVersion, "NA");
}

TEST(PortMacList, AllZeroIsNeverFoundAndOnlyTheFirstCountEntriesCount) {
  cnaPortMacEntry list[2]{};
  list[1].mac.addr[5] = 7;
  MACADDR zero{}, seven{};
  seven.addr[5] = 7;
  EXPECT_FALSE(isMacInPortMacList(list, 2, zero));
  EXPECT_TRUE(isMacInPortMacList(list, 2, seven));
  EXPECT_FALSE(isMacInPortMacList(list, 1, seven));
}

// VPD keywords through both back-ends.
class VpdInfo : public AdapterFixture {
 protected:
  sim::SimHost buildHost(const std::string& folder) override {
    sim::SimHost h = sim::SimHost::defaultHost(folder);
    sim::DraventAdapterSpec image;  // only its VPD image: identifier, PN, EC, SN, MN
    image.serial = "RFE1331C0233";
    image.model = "Brisa CNA";
    sim::addFlashRegion(h, "RFE1331C0233", 0x81, sim::draventVpdImage(image));
    return h;
  }
  void TearDown() override {
    cnaDeleteCacheHandles();
    cnaDeleteCacheData();
    cnaSetCacheDataMode(0);
    AdapterFixture::TearDown();
  }
};

TEST_F(VpdInfo, DraventKeywordsFromTheDeviceManagementLibrary) {
  uint32_t h = 0;
  ASSERT_EQ(cnaOpenAdapter(0, &h), 0u);
  vpdKeywordList list{};
  ASSERT_EQ(cnaGetAdapterVPDInfo(h, &list), 0u);
  ASSERT_GE(list.count, 4u);
  EXPECT_STREQ(list.records[0].keyword, "00");
  bool serial = false;
  for (uint32_t i = 0; i < list.count; ++i)
    if (!std::strcmp(list.records[i].keyword, "SN")) serial = !std::strcmp(list.records[i].data, "DRV1402E0311");
  EXPECT_TRUE(serial);
}

TEST_F(VpdInfo, AFailingValidationIsLoggedAndReturned) {
  adapterData rec{};
  std::strcpy(rec.serialNumber, "GONE0001");
  rec.backEnd = CNA_BACKEND_NICDRV;
  std::strcpy(rec.nicDeviceName, "{no-such-device}");
  uint32_t h = 0;
  ASSERT_EQ(cnaCreateAdapterHandle(&h, &rec), 0u);
  vpdKeywordList list{};
  const CNA_STATUS st = cnaGetAdapterVPDInfo(h, &list);
  EXPECT_NE(st, 0u);
  EXPECT_TRUE(logged("validateAdapterHandle() failed with error " + std::to_string(st)));
}

TEST_F(VpdInfo, NicDriverDeviceOfACachedAdapterAndAForeignSerial) {
  cnaSetCacheDataMode(1);
  cnaRefreshCacheData();
  const CacheCNAPort* first = FindCacheCNAAdapterBySN("RFE1118A0041");
  ASSERT_NE(first, nullptr);
  uint32_t h = 0;
  ASSERT_EQ(cnaOpenAdapter(first->adapterIndex, &h), 0u);
  WZ_HANDLE device = nullptr;
  ASSERT_EQ(vkGetAdapterDeviceHandle(h, &device), 0u);
  ASSERT_NE(device, nullptr);
  cna_close_handle(device);
  EXPECT_TRUE(logged("vkGetAdapterDeviceHandle() : cna_open_handle() ***Successfully Opened Instance="));

  // The same device name under another adapter's serial number.
  adapterData* rec = record(h);
  ASSERT_NE(rec, nullptr);
  std::strcpy(rec->serialNumber, "RFE1220B0107");
  device = nullptr;
  EXPECT_EQ(vkGetAdapterDeviceHandle(h, &device), 10u);
  EXPECT_EQ(device, nullptr);
  EXPECT_EQ(vkGetAdapterDeviceHandle(h, nullptr), 1u);
}

TEST_F(VpdInfo, NicDriverKeywordsOfACachedAdapter) {
  cnaSetCacheDataMode(1);
  cnaRefreshCacheData();
  const CacheCNAPort* first = FindCacheCNAAdapterBySN("RFE1331C0233");
  ASSERT_NE(first, nullptr);
  uint32_t h = 0;
  ASSERT_EQ(cnaOpenAdapter(first->adapterIndex, &h), 0u);
  vpdKeywordList list{};
  const CNA_STATUS st = cnaGetAdapterVPDInfo(h, &list);
  ASSERT_EQ(st, 0u);
  ASSERT_GE(list.count, 4u);
  EXPECT_STREQ(list.records[0].keyword, "00");
  EXPECT_STREQ(list.records[0].data, "Brisa CNA");
  EXPECT_STREQ(list.records[3].keyword, "SN");
  EXPECT_STREQ(list.records[3].data, "RFE1331C0233");
}

}  // namespace
