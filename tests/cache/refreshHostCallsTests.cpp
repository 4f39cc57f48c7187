// The host calls of a refresh grow with the ports, not with their square: one
// refresh lists each WMI class, the net-class devices and the net-class key
// once for every port. Lookups outside a refresh still ask the host each time.
#include "CacheModeHost.h"
#include "cnaDeviceAttr.h"
#include "cnaHostSnapshot.h"
#include "cnaMVCache.h"
#include "cnaWMI.h"
#include "netMIVOAPI.h"
#include "sim/hostCalls.h"
#include "sim/nicdriver.h"

#include <cstdio>
#include <functional>
#include <string>
#include <thread>

namespace {

constexpr char kMissingGuid[] = "{0BADF00D-0000-4000-8000-000000000000}";

class RefreshHostCallsTest : public CacheModeHost {
 protected:
  // Two-port Dravent adapters with their NIC functions, as the benchmark's host.
  static sim::SimHost draventHost(const std::string& folder, uint32_t ports) {
    sim::SimHost h = sim::SimHost::create(folder);
    h.setTimeScale(0);
    sim::addNumberedDraventAdapters(h, ports / 2);
    return h;
  }
  sim::SimHost buildHost(const std::string& folder) override { return draventHost(folder, 4); }

  static sim::HostCalls countsOf(const std::function<void()>& call) {
    const sim::HostCalls before = sim::hostCalls();
    call();
    return sim::hostCalls() - before;
  }
};

TEST_F(RefreshHostCallsTest, HostCallsPerPortStayFlatAsPortsGrow) {
  struct PerPort {
    double next, reads;
  };
  auto refreshOf = [&](uint32_t ports) {
    sim::SimHost h = draventHost(hostDir(), ports);
    reinstall(h);
    PerPort out{};
    sim::HostCalls calls = countsOf([&] { EXPECT_EQ(cnaRefreshCacheData(), CNA_STATUS_SUCCESS); });
    EXPECT_EQ(getCacheCNAPortList()->count, ports);
    out.next = double(calls.wmiNext) / ports;
    out.reads = double(calls.hostReads()) / ports;
    return out;
  };
  const PerPort small = refreshOf(8), large = refreshOf(32);
  EXPECT_GT(small.next, 0);
  EXPECT_GT(small.reads, 0);
  EXPECT_LE(large.next, 1.25 * small.next);
  EXPECT_LE(large.reads, 1.25 * small.reads);
}

// Each lookup walks a whole list (its key is on no port), so a second walk
// within a snapshot asks the host nothing at all.
TEST_F(RefreshHostCallsTest, LookupsAskTheHostOncePerSnapshotAndEachTimeWithout) {
  struct Case {
    const char* what;
    std::function<uint32_t()> lookup;
    uint32_t answer;
  } cases[] = {
      {"MSNdis_EnumerateAdapter by GUID",
       [] {
         char name[256];
         return getNDisInstanceNameFromDeviceGUID(kMissingGuid, name, sizeof name);
       },
       CNA_STATUS_NOT_FOUND},
      {"net-class devices by GUID",
       [] {
         nicInfo* info = nullptr;
         uint32_t st = cnaGetSetupAPIInfo(kMissingGuid, &info);
         freeNicInfo(info);
         return st;
       },
       CNA_STATUS_SYSTEM_CALL_FAILED},
      {"net-class key by GUID",
       [] {
         std::string key;
         return openNetClassKeyByGUID(kMissingGuid, &key);
       },
       CNA_STATUS_NOT_FOUND},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto run = [&] { EXPECT_EQ(c.lookup(), c.answer); };
    const sim::HostCalls alone = countsOf(run);
    EXPECT_NE(alone, sim::HostCalls{});
    EXPECT_EQ(countsOf(run), alone);
    {
      HostSnapshotScope scope;
      EXPECT_EQ(countsOf(run), alone);
      EXPECT_EQ(countsOf(run), sim::HostCalls{});
      {
        HostSnapshotScope nested;  // the outer snapshot serves it
        EXPECT_EQ(countsOf(run), sim::HostCalls{});
      }
      EXPECT_EQ(countsOf(run), sim::HostCalls{});
      // Another thread has no snapshot of its own.
      EXPECT_EQ(countsOf([&] { std::thread(run).join(); }), alone);
      cnaForgetHostSnapshot();
      EXPECT_EQ(countsOf(run), alone);
    }
    EXPECT_EQ(countsOf(run), alone);
  }
}

}  // namespace
