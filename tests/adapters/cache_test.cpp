// Counting, opening and closing adapters in cache-data mode on the default
// host: adapters of the three R4V-generation families (NIC driver) and a
// Dravent adapter (device-management library) with its NIC functions.
#include "AdapterFixture.h"
#include "cnaMVCache.h"
#include "sim/dravent.h"
#include "sim/model.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

class CachedAdapters : public AdapterFixture {
 protected:
  sim::SimHost buildHost(const std::string& folder) override {
    sim::SimHost h = sim::SimHost::defaultHost(folder);
    h.setTimeScale(0);
    return h;
  }
  void SetUp() override {
    AdapterFixture::SetUp();
    if (HasFatalFailure()) return;
    cnaSetCacheDataMode(1);
    ASSERT_EQ(cnaRefreshCacheData(), 0u);
  }
  void TearDown() override {
    cnaDeleteCacheData();
    cnaSetCacheDataMode(0);
    AdapterFixture::TearDown();
  }
  static const CacheCNAPort* firstOf(const char* serial) { return FindCacheCNAAdapterBySN(serial); }
};

TEST_F(CachedAdapters, CountAndOpenByIndexFollowTheCacheOrder) {
  uint32_t count = 0;
  ASSERT_EQ(cnaGetNumberOfAdapters(&count), 0u);
  EXPECT_EQ(count, 4u);
  EXPECT_EQ(count, getNumCNAAdapters());
  const struct {
    uint32_t index;
    const char* serial;
    uint8_t backEnd;
  } cases[] = {
      {0, "DRV1402E0311", CNA_BACKEND_MVLIB},
      {1, "RFE1118A0041", CNA_BACKEND_NICDRV},
      {2, "RFE1220B0107", CNA_BACKEND_NICDRV},
      {3, "RFE1331C0233", CNA_BACKEND_NICDRV},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.serial);
    CNA_HANDLE h = 0;
    ASSERT_EQ(cnaOpenAdapter(c.index, &h), 0u);
    adapterData* rec = record(h);
    ASSERT_NE(rec, nullptr);
    EXPECT_STREQ(rec->serialNumber, c.serial);
    EXPECT_EQ(rec->backEnd, c.backEnd);
    EXPECT_EQ(cnaCloseAdapter(h), 0u);
    EXPECT_EQ(cnaCloseAdapter(h), CNA_STATUS_INVALID_HANDLE);  // closed once only
  }
  CNA_HANDLE h = 0;
  EXPECT_EQ(cnaOpenAdapter(count, &h), CNA_STATUS_OUT_OF_RANGE);
}

// The adapter stands on its first record with port index 0 to 3; a record
// that stands for no device is no adapter to open.
TEST_F(CachedAdapters, AdapterIsFoundByPortIndexesUpTo3) {
  auto shiftPorts = [](const char* serial, uint32_t by) {
    for (CacheCNAPort* p = getCacheCNAPortList()->head; p; p = p->next)
      if (std::strcmp(p->AdapterProperties.serialNumber, serial) == 0) p->portIndex += by;
  };
  shiftPorts("RFE1118A0041", 2);  // port indexes 2 and 3
  CNA_HANDLE h = 0;
  ASSERT_EQ(cnaOpenAdapter(1, &h), 0u);
  ASSERT_NE(record(h), nullptr);
  EXPECT_STREQ(record(h)->serialNumber, "RFE1118A0041");
  EXPECT_EQ(cnaCloseAdapter(h), 0u);
  shiftPorts("RFE1118A0041", 2);  // port indexes 4 and 5
  EXPECT_EQ(cnaOpenAdapter(1, &h), CNA_STATUS_NOT_FOUND);
  EXPECT_TRUE(logged("FindCacheCNAPortByAdapterAndPortIndex() failed"));
  shiftPorts("RFE1118A0041", uint32_t(-4));
  FindCacheCNAPortBySNAndPortIndex("RFE1118A0041", 0)->hasDevice = 0;
  EXPECT_EQ(cnaOpenAdapter(1, &h), CNA_STATUS_NOT_FOUND);
}

TEST_F(CachedAdapters, OpenByMacFindsTheAdapterAndThePortIndex) {
  for (const char* serial : {"DRV1402E0311", "RFE1331C0233"}) {
    SCOPED_TRACE(serial);
    for (uint32_t i = 0;; ++i) {
      const CacheCNAPort* p = FindCacheCNAPortBySNAndPortIndex(serial, i);
      if (!p) break;
      CNA_HANDLE h = 0;
      uint32_t port = 99;
      ASSERT_EQ(cnaOpenAdapterByMACAddr(p->physicalMAC, &h, &port), 0u);
      EXPECT_STREQ(record(h)->serialNumber, serial);
      EXPECT_EQ(port, p->portIndex);
      EXPECT_EQ(cnaCloseAdapter(h), 0u);
    }
  }
  const MACADDR unknown{{0x02, 0x99, 0x99, 0x99, 0x99, 0x99}, {}};
  const MACADDR zero{};
  CNA_HANDLE h = 0;
  EXPECT_EQ(cnaOpenAdapterByMACAddr(unknown, &h, nullptr), CNA_STATUS_NOT_FOUND);
  EXPECT_EQ(cnaOpenAdapterByMACAddr(zero, &h, nullptr), CNA_STATUS_NOT_FOUND);
}

TEST_F(CachedAdapters, OpenByWwnOpensTheDraventDevice) {
  const CacheCNAPort* p = firstOf("DRV1402E0311");
  ASSERT_TRUE(p);
  WWN wwn{};
  std::memcpy(wwn.bytes, p->portWWPN, 8);
  CNA_HANDLE h = 0;
  ASSERT_EQ(cnaOpenAdapterByWWN(wwn, &h), 0u);
  adapterData* rec = record(h);
  ASSERT_NE(rec, nullptr);
  EXPECT_STREQ(rec->serialNumber, "DRV1402E0311");
  EXPECT_EQ(rec->backEnd, CNA_BACKEND_MVLIB);
  EXPECT_EQ(cnaCloseAdapter(h), 0u);
  const WWN unknown{{0x20, 0, 0, 0x99, 0x99, 0x99, 0x99, 0x99}};
  EXPECT_EQ(cnaOpenAdapterByWWN(unknown, &h), CNA_STATUS_NOT_FOUND);
  EXPECT_EQ(cnaOpenAdapterByWWN(WWN{}, &h), CNA_STATUS_NOT_FOUND);
}

TEST_F(CachedAdapters, ChecksComeBeforeTheCache) {
  const CacheCNAPort* p = firstOf("RFE1118A0041");
  ASSERT_TRUE(p);
  WWN wwn{};
  std::memcpy(wwn.bytes, p->portWWPN, 8);
  EXPECT_EQ(cnaGetNumberOfAdapters(nullptr), CNA_STATUS_INVALID_PARAMETER);
  EXPECT_EQ(cnaOpenAdapter(0, nullptr), CNA_STATUS_INVALID_PARAMETER);
  EXPECT_EQ(cnaOpenAdapterByMACAddr(p->physicalMAC, nullptr, nullptr), CNA_STATUS_INVALID_PARAMETER);
  EXPECT_EQ(cnaOpenAdapterByWWN(wwn, nullptr), CNA_STATUS_INVALID_PARAMETER);
  EXPECT_EQ(cnaCloseAdapter(0x7777), CNA_STATUS_INVALID_HANDLE);
  // A port handle is not an adapter handle.
  CNA_HANDLE port = 0;
  CNA_HANDLE adapter = 0;
  ASSERT_EQ(cnaOpenAdapter(1, &adapter), 0u);
  ASSERT_EQ(cnaOpenPortByAdapter(adapter, 0, &port), 0u);
  EXPECT_EQ(cnaCloseAdapter(port), CNA_STATUS_INVALID_HANDLE);
  EXPECT_EQ(cnaClosePort(port), 0u);
  EXPECT_EQ(cnaCloseAdapter(adapter), 0u);

  cnaFreeLibrary();
  uint32_t count = 0;
  CNA_HANDLE h = 0;
  EXPECT_EQ(cnaGetNumberOfAdapters(&count), CNA_STATUS_LIBRARY_NOT_LOADED);
  EXPECT_EQ(cnaOpenAdapter(0, &h), CNA_STATUS_LIBRARY_NOT_LOADED);
  EXPECT_EQ(cnaOpenAdapterByMACAddr(p->physicalMAC, &h, nullptr), CNA_STATUS_LIBRARY_NOT_LOADED);
  EXPECT_EQ(cnaOpenAdapterByWWN(wwn, &h), CNA_STATUS_LIBRARY_NOT_LOADED);
  EXPECT_EQ(cnaCloseAdapter(1), CNA_STATUS_LIBRARY_NOT_LOADED);
  ASSERT_EQ(cnaLoadLibrary(), 0u);
}

}  // namespace
