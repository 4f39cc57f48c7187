// What the cache build adds to its records, and the teaming-driver record.
#include "CacheModeHost.h"
#include "TestHost.h"
#include "cnaMVCache.h"
#include "cnaMVCacheEnrich.h"
#include "cnaTeams.h"
#include "netMIVOAPI.h"
#include "netMIVOAPIMain.h"
#include "sim/ipconfig.h"
#include "wzhw.h"

#include <cstring>
#include <string>

namespace {

class EnrichTest : public CacheModeHost {
 protected:
  sim::SimHost buildHost(const std::string& folder) override {
    sim::SimHost h = sim::SimHost::defaultHost(folder);
    sim::addDriverInf(h, "oem3.inf", "wzge.ndi", "%12%\\wzge.sys");
    sim::TeamingDriverSpec vt;
    vt.date = "01-31-2014";
    sim::setTeamingDriver(h, vt);
    return h;
  }
};

TEST_F(EnrichTest, RefreshOfTheDefaultHostSucceedsAndFillsEveryRecord) {
  ASSERT_EQ(cnaRefreshCacheData(), 0u);
  ASSERT_EQ(getCacheCNAPortList()->count, 10u);  // 8 R4V-generation ports, 2 Dravent ports
  for (CacheCNAPort* p = getCacheCNAPortList()->head; p; p = p->next) {
    SCOPED_TRACE(p->ifGUIDName);
    EXPECT_STREQ(p->ifGUIDName, p->interface.name);
    EXPECT_STREQ(p->ndisInstanceName, p->interface.description);
    EXPECT_STREQ(p->AdapterProperties.driverName, "wzge.sys");
    EXPECT_NE(p->AdapterProperties.driverVersion[0], '\0');
    EXPECT_EQ(p->PortProperties.portIndex, p->portIndex);
    EXPECT_EQ(std::memcmp(p->PortProperties.PhysicalAddr.addr, p->currentMAC.addr, 6), 0);
    ASSERT_NE(p->ipProperties, nullptr);
    EXPECT_STREQ(p->ipProperties->name, p->interface.name);
    EXPECT_EQ(p->portHandle, kCacheNoHandle);
    EXPECT_EQ(p->adapterHandle, kCacheNoHandle);
  }
  const CacheCNAPort* r4v = FindCacheCNAAdapterBySN("RFE1118A0041");
  ASSERT_TRUE(r4v);
  EXPECT_STREQ(r4v->AdapterProperties.driverVersion, "5.0.13.0");
  EXPECT_STREQ(r4v->AdapterProperties.deviceIDText, [] {
    static char t[8];
    std::snprintf(t, sizeof t, "%X", wzhw::kR4VIds[0]);
    return t;
  }());
}

TEST_F(EnrichTest, CachedIpPropertiesAreCopiesThatOutliveTheCache) {
  ASSERT_EQ(cnaRefreshCacheData(), 0u);
  const CacheCNAPort* first = getCacheCNAPortList()->head;
  ASSERT_TRUE(first && first->ipProperties);
  std::string name = first->interface.name;
  ipProperties* copy = nullptr;
  ASSERT_EQ(cnaGetIPProperties(name.c_str(), &copy), 0u);
  ASSERT_NE(copy, first->ipProperties);
  EXPECT_EQ(copy->size, first->ipProperties->size);
  EXPECT_EQ(std::memcmp(copy->name, first->ipProperties->name, sizeof copy->name), 0);
  cnaDeleteCacheData();
  // The pointers of the copy point into the copy.
  auto* base = reinterpret_cast<uint8_t*>(copy);
  if (copy->ipv6Count) { EXPECT_EQ(reinterpret_cast<uint8_t*>(copy->ipv6Addresses), base + 328); }
  EXPECT_STREQ(copy->name, name.c_str());
  cnaFreeMem(copy);
}

TEST_F(EnrichTest, TeamingDriverRecordFromTheTool) {
  cnaVTDriverInfo vt;
  std::memset(&vt, 0xAB, sizeof vt);
  ASSERT_EQ(cnaGetVTDriverInfo(&vt, 1), 0u);
  EXPECT_STREQ(vt.driverName, "wzvt.sys");
  EXPECT_STREQ(vt.driverVersion, "3.2.1.0");
  EXPECT_STREQ(vt.driverDate, "01/31/2014");
  EXPECT_NE(std::string(vt.toolPath).find("wzvt.exe"), std::string::npos);
  EXPECT_EQ(vt.valid, vt.teamingAvailable);
  for (uint8_t b : vt.reserved) EXPECT_EQ(b, 0);
  EXPECT_EQ(cnaGetVTDriverInfo(nullptr, 1), CNA_STATUS_INVALID_PARAMETER);
  cnaFreeLibrary();
  EXPECT_EQ(cnaGetVTDriverInfo(&vt, 1), CNA_STATUS_LIBRARY_NOT_LOADED);
}

TEST_F(EnrichTest, TeamingDriverRecordIsEmptyOnServer2012) {
  sim::SimHost h = buildHost(hostDir());
  h.setOsVersion(6, 2, 9200, 3);
  reinstall(h);
  cnaVTDriverInfo vt;
  std::memset(&vt, 0xAB, sizeof vt);
  ASSERT_EQ(cnaGetVTDriverInfo(&vt, 1), 0u);
  cnaVTDriverInfo zero{};
  EXPECT_EQ(std::memcmp(&vt, &zero, sizeof vt), 0);
  EXPECT_EQ(gTeamingLibraryAvailable, 0u);
}

TEST(NormalizeVersionString, ThreeNumbersAreRewrittenOthersStay) {
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {{"04.08.012", "4.8.12"}, {"4.8", "4.8"}, {"4.8.12.1", "4.8.12.1"}, {"NA", "NA"}, {"1.2.3x", "1.2.3x"}};
  for (const Case& c : cases) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%s", c.in);
    normalizeVersionString(buf, sizeof buf);
    EXPECT_STREQ(buf, c.out) << c.in;
  }
  char small[6] = "01.02";
  std::strcpy(small, "1.2.3");
  normalizeVersionString(small, 4);
  EXPECT_STREQ(small, "1.2");  // cut to size - 1 and terminated
}

// A host whose second adapter's NIC driver reports no version.
class NoDriverEnrichTest : public EnrichTest {
 protected:
  sim::SimHost buildHost(const std::string& folder) override {
    sim::SimHost h = sim::SimHost::create(folder);
    h.setTimeScale(0);
    sim::AdapterSpec good = sim::makeAdapter(wzhw::kR4VIds[0], "RFE0000000001", 2);
    good.driverVersion = "5.0.13.0";
    sim::AdapterSpec none = sim::makeAdapter(wzhw::kR4VIds[0], "RFE0000000002", 2);
    none.driverVersion = "";
    h.addR4VAdapter(good).addR4VAdapter(none);
    sim::addDriverInf(h, "oem3.inf", "wzge.ndi", "%12%\\wzge.sys");
    return h;
  }
};

TEST_F(NoDriverEnrichTest, PortsWithoutADriverVersionLeaveTheCache) {
  ASSERT_EQ(cnaRefreshCacheData(), 0u);
  EXPECT_EQ(countCacheCNAPortsBySN("RFE0000000001"), 2u);
  EXPECT_EQ(countCacheCNAPortsBySN("RFE0000000002"), 0u);
  EXPECT_EQ(getNumCNAAdapters(), 1u);
}

TEST_F(EnrichTest, OutsideCacheDataModeTheStepsRefuse) {
  cnaSetCacheDataMode(0);
  EXPECT_EQ(addAdditionalData(), CNA_STATUS_CONFIG_CONFLICT);
  EXPECT_EQ(addWzNICWParamData(), CNA_STATUS_CONFIG_CONFLICT);
  EXPECT_EQ(addCacheCNAPortLinkageData(nullptr), CNA_STATUS_INVALID_PARAMETER);
  EXPECT_EQ(addAdapterProperties(nullptr), CNA_STATUS_INVALID_PARAMETER);
  EXPECT_EQ(getCacheWOLFlashFlags(nullptr), CNA_STATUS_INVALID_PARAMETER);
  char name[8];
  EXPECT_EQ(getPortWZVTInstanceName(1, name, 5), CNA_STATUS_OUT_OF_RANGE);
  EXPECT_EQ(getPortWZNICInstanceName2(1, nullptr, 32, 0), CNA_STATUS_INVALID_PARAMETER);
  EXPECT_EQ(getPortWZNICInstanceName2(1, name, 5, 0), CNA_STATUS_OUT_OF_RANGE);
}

TEST_F(EnrichTest, RegistryStringValues) {
  const char* key = "HKEY_LOCAL_MACHINE\\SOFTWARE\\Tarvex Corporation\\TInstaller\\Installed Components";
  sim::SimHost h = buildHost(hostDir());
  h.setRegValue(key, "wz_im_version", plat::RegValue::ofString("7.1.2"));
  h.setRegValue(key, "count", plat::RegValue::ofDword(3));
  reinstall(h);
  char out[16];
  EXPECT_EQ(registryGetValueString(key, "wz_im_version", out, sizeof out), 0u);
  EXPECT_STREQ(out, "7.1.2");
  EXPECT_EQ(registryGetValueString(key, "wz_im_version", out, 5), CNA_STATUS_BUFFER_TOO_SMALL);
  EXPECT_EQ(registryGetValueString(key, "count", out, sizeof out), CNA_STATUS_SYSTEM_CALL_FAILED);
  EXPECT_EQ(registryGetValueString(key, "missing", out, sizeof out), CNA_STATUS_NOT_FOUND);
}

// The NIC driver supports Dravent adapters from past version 1.0.0.x on.
class DraventSupportTest : public TestHost {
 protected:
  sim::SimHost buildHost(const std::string& folder) override { return sim::SimHost::create(folder); }
};

TEST_F(DraventSupportTest, FollowsTheDriverFileVersion) {
  EXPECT_EQ(cna_is_dravent_supported(), 0u);  // no driver file
  const struct {
    const char* version;
    uint32_t supported;
  } cases[] = {{"0.9.9.9", 0}, {"1.0.0.0", 0}, {"1.0.0.7", 0}, {"1.0.1.0", 1},
               {"1.2.0.0", 1}, {"2.0.0.0", 1}, {"7.2.14.0", 1}, {"", 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.version);
    sim::SimHost h = sim::SimHost::create(hostDir());
    h.setFileVersion("C:\\Windows\\system32\\drivers\\wzge.sys", c.version);
    reinstall(h);
    EXPECT_EQ(cna_is_dravent_supported(), c.supported);
  }
}

}  // namespace
