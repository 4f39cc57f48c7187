// NIC-driver ports of the R4V-generation host with the library loaded: port
// handles made straight from the host's ports, or opened from the cache.
#pragma once

#include "../vkports/VkPortFixture.h"
#include "cnaMVCache.h"
#include "cnaPorts.h"
#include "netMIVOAPI.h"

class PortTest : public LoadedVkPortTest {
 protected:
  void TearDown() override {
    cnaDeleteCacheData();
    cnaSetCacheDataMode(0);
    cnaDeleteCacheHandles();
    resetAdapterIdentifiers();
    LoadedVkPortTest::TearDown();
  }
  // Cache-data mode on and a fresh cache of the host's ports (the refresh
  // may report its enrichment step; the ports are in the cache either way).
  void refreshCache() {
    cnaSetCacheDataMode(1);
    cnaRefreshCacheData();
    ASSERT_NE(getCacheCNAPortList()->count, 0u);
  }
  MACADDR permanentMac(Fam f, uint32_t port = 0) const {
    MACADDR m{};
    std::memcpy(m.addr, specs_[f].ports[port].permanentMac.data(), 6);
    return m;
  }
};
