// Refresh of the cache on the default host: adapters of the R4V, Corla and
// Brisa families through the NIC library and the Dravent adapter through the
// device-management library, numbered by serial number, ports by port number
// and PCI function.
#include "CacheModeHost.h"
#include "TestHost.h"
#include "cnaMVCache.h"
#include "netMIVOAPI.h"
#include "wzhw.h"

#include <string>
#include <vector>

namespace {

// Every build step succeeds on the default host.
constexpr CNA_STATUS kRefreshStatus = 0;

class RefreshTest : public CacheModeHost {
 protected:
  static std::vector<std::string> rows() {
    std::vector<std::string> out;
    for (CacheCNAPort* p = getCacheCNAPortList()->head; p; p = p->next)
      out.push_back(std::string(p->AdapterProperties.serialNumber) + " a" + std::to_string(p->adapterIndex) + " i" +
                    std::to_string(p->portIndex) + " p" + std::to_string(p->portNumber) + " f" +
                    std::to_string(p->PortProperties.pciFunction));
    return out;
  }
};

TEST_F(RefreshTest, NumbersAdaptersBySerialAndPortsByPortAndFunction) {
  ASSERT_EQ(cnaRefreshCacheData(), kRefreshStatus);
  EXPECT_EQ(rows(), (std::vector<std::string>{
                        "DRV1402E0311 a0 i0 p0 f0", "DRV1402E0311 a0 i1 p1 f1",  // Dravent
                        "RFE1118A0041 a1 i0 p0 f0", "RFE1118A0041 a1 i1 p1 f1",  // R4V
                        "RFE1220B0107 a2 i0 p0 f0", "RFE1220B0107 a2 i1 p1 f1",  // Corla
                        "RFE1331C0233 a3 i0 p0 f0", "RFE1331C0233 a3 i1 p0 f2",  // Brisa
                        "RFE1331C0233 a3 i2 p1 f1", "RFE1331C0233 a3 i3 p1 f3"}));
  EXPECT_EQ(getNumCNAAdapters(), 4u);
  for (CacheCNAPort* p = getCacheCNAPortList()->head; p; p = p->next) {
    const bool dravent = std::string(p->AdapterProperties.serialNumber).starts_with("DRV");
    EXPECT_EQ(p->kind, dravent ? CNA_BACKEND_MVLIB : CNA_BACKEND_NICDRV);
    EXPECT_EQ(p->portCount, countCacheCNAPortsBySN(p->AdapterProperties.serialNumber));
    EXPECT_EQ(p->AdapterProperties.PhysicalPortIDCount, p->portCount);
    EXPECT_EQ(p->portHandle, kCacheNoHandle);  // temporary handles given back
    EXPECT_EQ(p->adapterHandle, kCacheNoHandle);
  }
  const CacheCNAPort* first = FindCacheCNAAdapterBySN("RFE1220B0107");
  ASSERT_TRUE(first);
  EXPECT_EQ(FindCacheCNAPortByMacAddr(first->physicalMAC.addr), first);
  EXPECT_EQ(FindCacheCNAPortByIfGUIDName(first->ifGUIDName), first);
  // A second refresh replaces the cache with the same content.
  ASSERT_EQ(cnaRefreshCacheData(), kRefreshStatus);
  EXPECT_EQ(getCacheCNAPortList()->count, 10u);
}

TEST_F(RefreshTest, CorlaSuppressionBitDropsItsFirstDeviceId) {
  uint32_t features = 0;
  cnaGetAPIFeatures(&features);
  ASSERT_EQ(cnaSetAPIFeatures(features | CNA_API_FEATURE_BM1_SUPPRESS_CORLA), 0u);
  cnaRefreshCacheData();
  uint32_t corlaPorts = 0;
  for (CacheCNAPort* p = getCacheCNAPortList()->head; p; p = p->next)
    corlaPorts += p->chipProperty.deviceId == wzhw::kCorlaIds[0];
  // The default host's Corla adapter is not of the first Corla device ID.
  EXPECT_EQ(countCacheCNAPortsBySN("RFE1220B0107"), 2u);
  EXPECT_EQ(corlaPorts, 0u);
}

// A host with a Corla adapter of the first Corla device ID.
class CorlaRefreshTest : public RefreshTest {
 protected:
  sim::SimHost buildHost(const std::string& folder) override {
    sim::SimHost h = sim::SimHost::create(folder);
    h.setTimeScale(0);
    h.addCorlaAdapter(sim::makeAdapter(wzhw::kCorlaIds[0], "CRL0000001", 2));
    h.addR4VAdapter(sim::makeAdapter(wzhw::kR4VIds[1], "R4V0000001", 2));
    return h;
  }
};

TEST_F(CorlaRefreshTest, SuppressionFollowsTheFeatureBit) {
  cnaRefreshCacheData();
  EXPECT_EQ(countCacheCNAPortsBySN("CRL0000001"), 2u);
  uint32_t features = 0;
  cnaGetAPIFeatures(&features);
  cnaSetAPIFeatures(features | CNA_API_FEATURE_BM1_SUPPRESS_CORLA);
  cnaRefreshCacheData();
  EXPECT_EQ(countCacheCNAPortsBySN("CRL0000001"), 0u);
  EXPECT_EQ(countCacheCNAPortsBySN("R4V0000001"), 2u);
  EXPECT_EQ(getNumCNAAdapters(), 1u);
}

}  // namespace
