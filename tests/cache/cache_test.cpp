// The cache of CNA ports: list order, lookups, cache-data mode, deletion,
// refresh and the handles it gives back.
#include "TestHost.h"
#include "cnaHandles.h"
#include "cnaMVCache.h"
#include "cnaWZMIVO.h"
#include "netMIVOAPI.h"
#include "wzhw.h"

#include <cstring>
#include <string>
#include <vector>

namespace {

struct RecordDesc {
  const char* serial;
  uint32_t kind;
  uint32_t portNumber;
  uint32_t pciFunction;
  uint8_t macLast;
};

CacheCNAPort* makeRecord(const RecordDesc& s) {
  CacheCNAPort* p = allocCacheCNAPort();
  p->kind = s.kind;
  p->hasDevice = 1;
  std::strncpy(p->AdapterProperties.serialNumber, s.serial, 31);
  p->portNumber = s.portNumber;
  p->PortProperties.pciFunction = s.pciFunction;
  uint8_t mac[6] = {0x02, 0x5a, 0x1d, 0x00, 0x00, s.macLast};
  std::memcpy(p->physicalMAC.addr, mac, 6);
  p->portWWPN[0] = 0x20;
  p->portWWPN[7] = s.macLast;
  return p;
}

std::vector<std::string> order() {
  std::vector<std::string> out;
  for (CacheCNAPort* p = getCacheCNAPortList()->head; p; p = p->next)
    out.push_back(std::string(p->AdapterProperties.serialNumber) + "/" + std::to_string(p->portNumber) + "/" +
                  std::to_string(p->PortProperties.pciFunction));
  return out;
}

class CacheTest : public TestHost {
 protected:
  void SetUp() override {
    TestHost::SetUp();
    cnaSetCacheDataMode(1);
  }
  void TearDown() override {
    cnaSetCacheDataMode(1);
    cnaDeleteCacheData();
    cnaSetCacheDataMode(0);
    TestHost::TearDown();
  }
  CacheCNAPort* add(const RecordDesc& s) {
    CacheCNAPort* p = makeRecord(s);
    if (AddCacheCNAPortToCacheCNAPortList(p) != 0) {
      freeCacheCNAPort(p);
      return nullptr;
    }
    return p;
  }
};

TEST_F(CacheTest, InsertionKeepsPortThenFunctionOrderAndSortOrdersSerials) {
  add({"SN-B", 3, 1, 1, 1});
  add({"SN-B", 3, 0, 2, 2});
  add({"SN-A", 3, 1, 3, 3});
  add({"SN-B", 3, 0, 0, 4});
  add({"SN-A", 3, 0, 4, 5});
  EXPECT_EQ(order(), (std::vector<std::string>{"SN-B/0/0", "SN-B/0/2", "SN-B/1/1", "SN-A/0/4", "SN-A/1/3"}));
  sortCacheCNAPortList();
  EXPECT_EQ(order(), (std::vector<std::string>{"SN-A/0/4", "SN-A/1/3", "SN-B/0/0", "SN-B/0/2", "SN-B/1/1"}));
  EXPECT_EQ(getCacheCNAPortList()->count, 5u);
  EXPECT_EQ(getCacheCNAPortList()->tail->portNumber, 1u);
  EXPECT_EQ(getNumCNAAdapters(), 2u);
}

TEST_F(CacheTest, DuplicatesAreRefusedPerKind) {
  ASSERT_TRUE(add({"SN-A", 2, 0, 0, 1}));
  EXPECT_FALSE(add({"SN-A", 2, 1, 1, 1}));  // same WWPN and MAC, kind 2
  EXPECT_TRUE(add({"SN-A", 3, 1, 1, 1}));   // same data, kind 3 beside kind 2
  EXPECT_FALSE(add({"SN-C", 3, 0, 0, 1}));  // same MAC, kind 3
  EXPECT_EQ(getCacheCNAPortList()->count, 2u);
}

TEST_F(CacheTest, NumberingGivesAdapterAndPortIndexesAndTemporaryHandles) {
  add({"SN-B", 3, 1, 1, 1});
  add({"SN-A", 2, 0, 0, 2});
  add({"SN-B", 3, 0, 0, 3});
  add({"SN-A", 2, 1, 1, 4});
  sortCacheCNAPortList();
  numberCacheCNAPorts();
  struct Want {
    const char* serial;
    uint32_t adapter, port;
  } want[] = {{"SN-A", 0, 0}, {"SN-A", 0, 1}, {"SN-B", 1, 0}, {"SN-B", 1, 1}};
  CacheCNAPort* p = getCacheCNAPortList()->head;
  for (const Want& w : want) {
    ASSERT_TRUE(p);
    EXPECT_STREQ(p->AdapterProperties.serialNumber, w.serial);
    EXPECT_EQ(p->adapterIndex, w.adapter);
    EXPECT_EQ(p->portIndex, w.port);
    EXPECT_EQ(p->sequence, 0);
    portData* port = nullptr;
    ASSERT_EQ(cnaParsePortHandle(p->portHandle, &port), 0u);
    EXPECT_EQ(port->portNumber, p->portNumber);
    adapterData* adapter = nullptr;
    EXPECT_EQ(cnaParseAdapterHandle(p->adapterHandle, &adapter), 0u);
    p = p->next;
  }
  EXPECT_EQ(FindCacheCNAPortByAdapterAndPortIndex(1, 1)->portNumber, 1u);
  EXPECT_FALSE(FindCacheCNAPortByAdapterAndPortIndex(2, 0));
  // Deletion gives the temporary handles back.
  uint32_t handle = getCacheCNAPortList()->head->portHandle;
  EXPECT_EQ(cnaDeleteCacheData(), 0u);
  EXPECT_EQ(cnaParsePortHandle(handle, nullptr), CNA_STATUS_INVALID_HANDLE);
}

TEST_F(CacheTest, Lookups) {
  CacheCNAPort* a = add({"SN-A", 2, 0, 0, 1});
  CacheCNAPort* b = add({"SN-A", 2, 1, 1, 2});
  std::strcpy(b->ifGUIDName, "{AAAA-0001}");
  std::strcpy(a->interface.name, "{BBBB-0002}");
  a->currentMAC.addr[0] = 0x06;
  a->nodeProperty.nodeWwn[0] = 0x10;
  a->nodeProperty.nodeWwn[7] = 0x77;
  uint8_t mac2[6] = {0x02, 0x5a, 0x1d, 0, 0, 2};
  EXPECT_EQ(FindCacheCNAPortByMacAddr(mac2), b);
  EXPECT_EQ(FindCacheCNAPortByMacAddr(a->currentMAC.addr), a);
  EXPECT_EQ(FindCacheCNAPortByWWN(b->portWWPN), b);
  EXPECT_EQ(FindCacheCNAPortByWWN(a->nodeProperty.nodeWwn), a);
  EXPECT_EQ(FindCacheCNAAdapterBySN("SN-A"), a);
  EXPECT_EQ(FindCacheCNAPortBySNAndPortNumber("SN-A", 1), b);
  EXPECT_FALSE(FindCacheCNAPortBySNAndPortNumber("SN-Z", 0));
  EXPECT_EQ(FindCacheCNAPortByIfGUIDName("{AAAA-0001}"), b);
  EXPECT_EQ(FindCacheCNAPortByIfGUIDName("{BBBB-0002}"), a);
  EXPECT_EQ(countCacheCNAPortsBySN("SN-A"), 2u);
  EXPECT_EQ(cacheCNAPortBackEnd(a), CNA_BACKEND_MVLIB);
}

TEST_F(CacheTest, AllZeroMacAndWwnMatchNothing) {
  CacheCNAPort* p = add({"SN-A", 2, 0, 0, 1});
  std::memset(p->physicalMAC.addr, 0, 6);
  std::memset(p->portWWPN, 0, 8);
  const uint8_t zero[8] = {};
  EXPECT_FALSE(FindCacheCNAPortByMacAddr(zero));
  EXPECT_FALSE(FindCacheCNAPortByWWN(zero));
}

TEST_F(CacheTest, WalksGiveUpAfter129Records) {
  for (uint32_t i = 0; i < 131; ++i) {
    CacheCNAPort* p = makeRecord({"SN-A", 3, i, i, static_cast<uint8_t>(i)});
    p->physicalMAC.addr[4] = static_cast<uint8_t>(i >> 8);
    ASSERT_EQ(AddCacheCNAPortToCacheCNAPortList(p), 0u);
  }
  CacheCNAPort* last = getCacheCNAPortList()->tail;
  EXPECT_FALSE(FindCacheCNAPortByMacAddr(last->physicalMAC.addr));
  EXPECT_TRUE(FindCacheCNAPortBySNAndPortNumber("SN-A", 128));
  EXPECT_FALSE(FindCacheCNAPortBySNAndPortNumber("SN-A", 129));
  EXPECT_EQ(countCacheCNAPortsBySN("SN-A"), 129u);
}

TEST_F(CacheTest, ModeSwitchAndDeletion) {
  EXPECT_EQ(cnaIsCacheDataMode(), 1);
  add({"SN-A", 2, 0, 0, 1});
  cnaSetCacheDataMode(0);
  EXPECT_EQ(cnaIsCacheDataMode(), 0);
  EXPECT_EQ(cnaDeleteCacheData(), CNA_STATUS_CONFIG_CONFLICT);
  EXPECT_EQ(getCacheCNAPortList()->count, 1u);
  uint16_t v, d, sv, s;
  EXPECT_EQ(getCacheAdapterDeviceID("SN-A", &v, &d, &sv, &s), CNA_STATUS_NOT_FOUND);
  cnaSetCacheDataMode(1);
  EXPECT_EQ(cnaDeleteCacheData(), 0u);
  EXPECT_EQ(getCacheCNAPortList()->count, 0u);
  EXPECT_FALSE(getCacheCNAPortList()->head);
  EXPECT_FALSE(FindCacheCNAAdapterBySN("SN-A"));
  EXPECT_EQ(getNumCNAAdapters(), 0u);
}

TEST_F(CacheTest, DraventConvergedFunctionReportsTheAdapterId) {
  CacheCNAPort* p = add({"SN-D", 2, 0, 0, 1});
  p->chipProperty.deviceId = wzhw::kDraventConvergedId;
  p->chipProperty.subsysId = 0x41;
  uint16_t v, d, sv, s;
  ASSERT_EQ(getCacheAdapterDeviceID("SN-D", &v, &d, &sv, &s), 0u);
  EXPECT_EQ(d, wzhw::kDraventAdapterId);
  EXPECT_EQ(s, 0x42);
  EXPECT_EQ(getCacheAdapterDeviceID("SN-D", nullptr, &d, &sv, &s), CNA_STATUS_INVALID_PARAMETER);
}

TEST_F(CacheTest, RefreshOutsideCacheDataModeTouchesNothing) {
  cnaSetCacheDataMode(0);
  portData port{};
  uint32_t handle = 0;
  ASSERT_EQ(cnaCreatePortHandle(&handle, &port), 0u);
  EXPECT_EQ(cnaRefreshCacheData(), 0u);
  EXPECT_EQ(cnaParsePortHandle(handle, nullptr), 0u);
  cnaDeleteHandle(handle);
}

// Handles of the host from before the first refresh are released with the
// device-management handles they own.
TEST_F(CacheTest, FirstRefreshReleasesEarlierHandles) {
  ASSERT_EQ(cnaLoadLibrary(), 0u);
  uint32_t dev = 0;
  ASSERT_EQ(mvMVOpenDevice(0, &dev), 0u);
  adapterData adapter{};
  adapter.backEnd = CNA_BACKEND_MVLIB;
  adapter.deviceHandle = dev;
  uint32_t adapterHandle = 0, portHandle = 0;
  ASSERT_EQ(cnaCreateAdapterHandle(&adapterHandle, &adapter), 0u);
  portData port{};
  port.portBackEnd = CNA_BACKEND_DEMO;
  ASSERT_EQ(cnaCreatePortHandle(&portHandle, &port), 0u);
  cnaRefreshCacheData();
  EXPECT_EQ(cnaParseAdapterHandle(adapterHandle, nullptr), CNA_STATUS_INVALID_HANDLE);
  EXPECT_NE(mvMVCloseDevice(dev), 0u);  // already closed
  cnaFreeLibrary();
}

// An empty instance (and one that cannot be opened now) means "no device":
// the FCoE builder answers 0 for a host whose last instances are empty.
class FcoeBuilderTest : public CacheTest {
 protected:
  sim::SimHost buildHost(const std::string& folder) override {
    sim::SimHost h = sim::SimHost::create(folder);
    h.setTimeScale(0);
    sim::DraventAdapterSpec desc = sim::makeDraventAdapter("DRV00001", 2);
    desc.ports[1].notReady = true;
    h.addDraventAdapter(desc);
    return h;
  }
};

TEST_F(FcoeBuilderTest, EmptyAndNotReadyInstancesAreNoFailure) {
  ASSERT_EQ(cnaLoadLibrary(), 0u);
  CacheCNAPort* p = allocCacheCNAPort();
  EXPECT_EQ(LoadFcoeCnaData(1, p), CNA_STATUS_INVALID_HANDLE);  // not ready
  EXPECT_EQ(LoadFcoeCnaData(5, p), CNA_STATUS_INVALID_HANDLE);  // empty
  EXPECT_EQ(p->deviceHandle, kCacheNoHandle);
  freeCacheCNAPort(p);
  EXPECT_EQ(buildCacheFcoeCNAPortList(), 0u);
  cnaSetCacheDataMode(0);
  EXPECT_EQ(buildCacheFcoeCNAPortList(), CNA_STATUS_CONFIG_CONFLICT);
  cnaFreeLibrary();
}

}  // namespace
