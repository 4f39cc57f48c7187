// Refresh of the cache on a host with Dravent adapters beside the R4V, Corla
// and Brisa families: FCoE port records of the device-management library
// (kind 2) read from the adapters' flash, a second port rebuilt from flash
// where it has no device of its own, and adapters whose flash cannot be read
// left out.
#include "CacheModeHost.h"
#include "TestHost.h"
#include "cnaMVCache.h"
#include "cnaMVCacheEnrich.h"
#include "cnaPorts.h"
#include "cnaWZMIVO.h"
#include "netMIVOAPI.h"
#include "sim/draventFlash.h"
#include "sim/nicdriver.h"
#include "sim/wznic.h"
#include "wzhw.h"

#include <atomic>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

class DraventRefreshTest : public CacheModeHost {
 protected:
  // The order of the adds fixes the device instances: two_ gets 0 and 1, one_ gets 2, the next two
  // get 3 to 5. DRVB0000002 comes before DRVA0000001, so serial order in the cache cannot simply
  // be instance order.
  sim::SimHost buildHost(const std::string& folder) override {
    sim::SimHost h = sim::SimHost::create(folder);
    h.setTimeScale(0);
    r4v_ = sim::makeAdapter(wzhw::kR4VIds[0], "RFE2000001", 2);
    h.addR4VAdapter(r4v_);
    h.addCorlaAdapter(sim::makeAdapter(wzhw::kCorlaIds[1], "RFE3000001", 2));
    h.addBrisaAdapter(sim::makeAdapter(wzhw::kBrisaIds[0], "RFE4000001", 2));
    two_ = sim::makeDraventAdapter("DRVB0000002", 2);  // instances 0 and 1
    // Set before the adapter is added. Only port 1 gets a CLP MAC, so its current MAC differs from
    // its flash MAC, while port 0 shows one address for both.
    two_.ports[1].clpMac = {0x02, 0x11, 0x22, 0x33, 0x44, 0x55};
    h.addDraventAdapter(two_);
    sim::addDraventNicFunctions(h, two_);
    one_ = sim::makeDraventAdapter("DRVA0000001", 2);  // instance 2 only
    // Copied before the next call works on the spec, so that the rebuilt record can still be
    // compared with this port's MAC and WWN.
    hidden_ = one_.ports[1];
    sim::keepDraventPortInFlashOnly(one_, 1);
    h.addDraventAdapter(one_);
    sim::addDraventNicFunctions(h, one_);
    sim::DraventAdapterSpec broken = sim::makeDraventAdapter("DRVC0000003", 2);  // instances 3 and 4
    h.addDraventAdapter(broken);
    sim::dropDraventFlashRegion(h, "DRVC0000003", 0x47);
    sim::DraventAdapterSpec old = sim::makeDraventAdapter("DRV0OLD0001", 1);  // instance 5
    old.deviceId = 0x0705;
    h.addDraventAdapter(old);
    return h;
  }
  // One text row for each record, in list order: k kind, a adapter index, i port index, p port
  // number, f PCI function, with "rebuilt" at the end for a port made from flash.
  static std::vector<std::string> rows() {
    std::vector<std::string> out;
    for (CacheCNAPort* p = getCacheCNAPortList()->head; p; p = p->next)
      out.push_back(std::string(p->AdapterProperties.serialNumber) + " k" + std::to_string(p->kind) + " a" +
                    std::to_string(p->adapterIndex) + " i" + std::to_string(p->portIndex) + " p" +
                    std::to_string(p->portNumber) + " f" + std::to_string(p->PortProperties.pciFunction) +
                    (p->isReconstructedFCoEPort ? " rebuilt" : ""));
    return out;
  }
  static std::vector<uint8_t> mac(const MACADDR& m) { return {m.addr, m.addr + 6}; }
  static std::vector<uint8_t> mac(const sim::Mac& m) { return {m.begin(), m.end()}; }
  static std::vector<uint8_t> wwn(const uint8_t* w) { return {w, w + 8}; }
  static std::vector<uint8_t> wwn(const sim::Wwn& w) { return {w.begin(), w.end()}; }

  sim::AdapterSpec r4v_;
  sim::DraventAdapterSpec two_, one_;
  sim::DraventPortSpec hidden_;
};

TEST_F(DraventRefreshTest, DraventPortsJoinTheOtherFamiliesInSerialOrder) {
  cnaRefreshCacheData();
  // DRV0OLD0001 would sort before DRVA0000001, and DRVC0000003 before the RFE serials, yet the
  // adapter indexes run from 0 to 4 without a hole: adapters left out use up no number.
  EXPECT_EQ(rows(), (std::vector<std::string>{
                        "DRVA0000001 k2 a0 i0 p0 f0", "DRVA0000001 k2 a0 i1 p1 f1 rebuilt",
                        "DRVB0000002 k2 a1 i0 p0 f0", "DRVB0000002 k2 a1 i1 p1 f1",
                        "RFE2000001 k3 a2 i0 p0 f0", "RFE2000001 k3 a2 i1 p1 f1",
                        "RFE3000001 k3 a3 i0 p0 f0", "RFE3000001 k3 a3 i1 p1 f1",
                        "RFE4000001 k3 a4 i0 p0 f0", "RFE4000001 k3 a4 i1 p1 f1"}));
  EXPECT_EQ(getNumCNAAdapters(), 5u);
  EXPECT_EQ(countCacheCNAPortsBySN("DRVA0000001"), 2u);
  EXPECT_EQ(countCacheCNAPortsBySN("DRVC0000003"), 0u);  // its port-1 MAC block is missing
  EXPECT_EQ(countCacheCNAPortsBySN("DRV0OLD0001"), 0u);  // not the converged function
}

// Every device-management close of a refresh names a device it opened.
std::vector<uint32_t> gClosedDevices;
// A global, since the function table takes a plain function pointer and a lambda with captures
// does not convert to one.
decltype(&::MVCloseDevice) gRealClose = nullptr;
// Passes the call on after noting it, so devices really close and the refresh sees the library's
// own status.
uint32_t recordingClose(uint32_t handle) {
  gClosedDevices.push_back(handle);
  return gRealClose(handle);
}

TEST_F(DraventRefreshTest, ARefreshClosesOnlyDevicesItOpened) {
  ASSERT_EQ(cnaOpenWZMIVOLibrary(), 0u);
  gRealClose = gMVFunctionTable.MVCloseDevice;
  gMVFunctionTable.MVCloseDevice = &recordingClose;
  gClosedDevices.clear();
  EXPECT_EQ(cnaRefreshCacheData(), 0u);
  // The second run starts from a filled cache, so replacing existing records is covered as well.
  EXPECT_EQ(cnaRefreshCacheData(), 0u);
  gMVFunctionTable.MVCloseDevice = gRealClose;
  // An empty list would let the loop below pass without checking anything.
  EXPECT_FALSE(gClosedDevices.empty());
  for (uint32_t handle : gClosedDevices) EXPECT_NE(handle, 0x0FFFFF00u);
}

// Readers of the cache wait for a refresh that runs at the same time and then
// use the new records, never freed ones.
TEST_F(DraventRefreshTest, ReadersDuringRefreshesSeeAWholeCache) {
  ASSERT_EQ(cnaRefreshCacheData(), 0u);
  uint32_t adapters = 0;
  ASSERT_EQ(cnaGetNumberOfAdapters(&adapters), 0u);
  ASSERT_GT(adapters, 1u);
  // An adapter of the NIC driver, whose ports open from the cache.
  uint32_t nicAdapter = adapters;
  // nicAdapter equal to adapters means that none was found yet. The loop ends at the first adapter
  // whose port 0 opens; adapters whose port does not open are passed over.
  for (uint32_t i = 0; i < adapters && nicAdapter == adapters; ++i) {
    uint32_t handle = 0, port = 0;
    ASSERT_EQ(cnaOpenAdapter(i, &handle), 0u);
    if (cnaOpenPortByAdapter(handle, 0, &port) == 0) {
      nicAdapter = i;
      cnaClosePort(port);
    }
    cnaCloseAdapter(handle);
  }
  ASSERT_LT(nicAdapter, adapters);
  std::atomic<bool> refreshing{true};
  std::atomic<int> failures{0};
  std::thread refresher([&] {
    for (int i = 0; i < 4; ++i)
      if (cnaRefreshCacheData() != 0) ++failures;
    // Cleared even when a refresh failed; otherwise the readers would loop for ever and the joins
    // below would hang.
    refreshing = false;
  });
  std::vector<std::thread> readers;
  for (int t = 0; t < 3; ++t) {
    readers.emplace_back([&, t] {
      // The body runs before the flag is read, so each reader makes at least one round even if the
      // refresher is already done.
      do {
        uint32_t count = 0, handle = 0, port = 0;
        if (cnaGetNumberOfAdapters(&count) != 0 || count != adapters) ++failures;
        // Reader 0 always takes nicAdapter, so ports are opened in every run; with five adapters,
        // readers 1 and 2 take indexes 1 and 2.
        const uint32_t index = t == 0 ? nicAdapter : uint32_t(t) % adapters;
        if (cnaOpenAdapter(index, &handle) != 0) {
          ++failures;
          // In a do-while, continue goes to the condition, so a reader whose open failed still
          // stops with the refresher and never closes a handle it did not get.
          continue;
        }
        if (index == nicAdapter) {
          if (cnaOpenPortByAdapter(handle, 0, &port) == 0)
            cnaClosePort(port);
          else
            ++failures;
        }
        cnaCloseAdapter(handle);
      } while (refreshing);
    });
  }
  refresher.join();
  for (std::thread& r : readers) r.join();
  EXPECT_EQ(failures.load(), 0);
}

// Interface reads that refresh the interface list and the cached IP data run
// beside refreshes and deletes of the cache: each reader holds the records
// while it uses them, so none reads a record or an array being freed.
TEST_F(DraventRefreshTest, InterfaceReadsWithRefreshBesideCacheRefreshesAndDeletes) {
  ASSERT_EQ(cnaRefreshCacheData(), 0u);
  uint32_t adapter = 0;
  ASSERT_EQ(cnaOpenAdapter(0, &adapter), 0u);
  std::string name;
  {
    cnaInterface* list = nullptr;
    uint32_t count = 0;
    ASSERT_EQ(cnaGetInterfacesV2(&list, &count, 0), 0u);
    for (uint32_t i = 0; i < count && name.empty(); ++i)
      if (list[i].isTarvex) name = list[i].name;
    cnaFreeMem(list);
  }
  ASSERT_FALSE(name.empty());
  std::atomic<bool> running{true};
  // Three threads add to the vector. The check takes the lock only to record a failure, so calls
  // that succeed do not wait for each other there.
  std::mutex failedMutex;
  std::vector<std::string> failed;
  auto check = [&](const char* call, CNA_STATUS st, bool ok) {
    if (ok) return;
    std::lock_guard<std::mutex> lock(failedMutex);
    failed.push_back(std::string(call) + " answered " + std::to_string(st));
  };
  std::thread changer([&] {
    // Deletes follow refreshes 1, 3 and 5, counted from 0. Refreshes 2 and 4 thus begin on an
    // emptied cache, the others on a filled one.
    for (int i = 0; i < 6; ++i) {
      const CNA_STATUS refreshed = cnaRefreshCacheData();
      check("cnaRefreshCacheData", refreshed, refreshed == 0);
      if (i % 2 == 0) continue;
      const CNA_STATUS deleted = cnaDeleteCacheData();
      check("cnaDeleteCacheData", deleted, deleted == 0);
    }
    running = false;
  });
  std::vector<std::thread> readers;
  for (int t = 0; t < 2; ++t) {
    readers.emplace_back([&, t] {
      do {
        const CNA_STATUS ipRefresh = cnaRefreshCacheIfIpInfo();
        check("cnaRefreshCacheIfIpInfo", ipRefresh, ipRefresh == 0);
        cnaInterface* list = nullptr;
        uint32_t count = 0;
        const CNA_STATUS listed = cnaGetInterfacesV2(&list, &count, 1);
        check("cnaGetInterfacesV2", listed, listed == 0 && count != 0);
        cnaFreeMem(list);
        ipProperties* ip = nullptr;
        // The status is not checked here: the call is made to run beside the other threads, and
        // only a success gives memory to free.
        if (cnaGetIPPropertiesV2(name.c_str(), &ip, 0) == 0) cnaFreeMem(ip);
        adapterProperties props;
        // The cached record; after a delete the live road, which need not
        // find the adapter, or a handle the delete released.
        const CNA_STATUS st = cnaGetAdapterProperties(t == 0 ? adapter : adapter + 1, &props);
        check("cnaGetAdapterProperties", st,
              st == 0 || st == CNA_STATUS_NOT_FOUND || st == CNA_STATUS_INVALID_HANDLE);
      } while (running);
    });
  }
  changer.join();
  for (std::thread& r : readers) r.join();
  EXPECT_EQ(failed, std::vector<std::string>{});
}

TEST_F(DraventRefreshTest, RecordsCarryTheFlashIdentityOfTheirPorts) {
  cnaRefreshCacheData();
  // two_ was added first, so its instance numbers equal its port numbers and n can serve for both.
  for (uint32_t n = 0; n < 2; ++n) {
    const CacheCNAPort* p = FindCacheCNAPortBySNAndPortNumber("DRVB0000002", n);
    ASSERT_TRUE(p);
    const sim::DraventPortSpec& s = two_.ports[n];
    EXPECT_EQ(p->deviceInstance, n);
    EXPECT_EQ(p->hasDevice, 1);
    EXPECT_EQ(p->chipProperty.deviceId, wzhw::kDraventConvergedId);
    EXPECT_EQ(mac(p->physicalMAC), mac(s.mac));
    // The CLP MAC, when the block has one, is the current MAC.
    EXPECT_EQ(mac(p->currentMAC), n == 1 ? mac(s.clpMac) : mac(s.mac));
    EXPECT_EQ(wwn(p->portWWPN), wwn(s.wwn));
    // Each record holds the flash MACs of both ports, whichever port it stands for.
    EXPECT_EQ(mac(p->flashMAC[0]), mac(two_.ports[0].mac));
    EXPECT_EQ(mac(p->flashMAC[1]), mac(two_.ports[1].mac));
    EXPECT_EQ(mac(p->fcoeLinkage[n].fcoeMAC), mac(s.fcoeMac));
    EXPECT_EQ(p->fcoeLinkage[n].linkageValid, 1);
  }
  // A Dravent port is found by its flash MAC.
  EXPECT_EQ(FindCacheCNAPortByMacAddr(two_.ports[0].mac.data()),
            FindCacheCNAPortBySNAndPortNumber("DRVB0000002", 0));
}

TEST_F(DraventRefreshTest, SecondPortIsRebuiltFromTheFlashOfTheFirst) {
  cnaRefreshCacheData();
  const CacheCNAPort* real = FindCacheCNAPortBySNAndPortNumber("DRVA0000001", 0);
  const CacheCNAPort* rebuilt = FindCacheCNAPortBySNAndPortNumber("DRVA0000001", 1);
  ASSERT_TRUE(real);
  ASSERT_TRUE(rebuilt);
  EXPECT_EQ(real->isReconstructedFCoEPort, 0);
  EXPECT_EQ(rebuilt->isReconstructedFCoEPort, 1);
  EXPECT_EQ(rebuilt->kind, CNA_BACKEND_MVLIB);
  // Port 1 has no device of its own and names the instance of port 0, whose flash it was read
  // from.
  EXPECT_EQ(rebuilt->deviceInstance, real->deviceInstance);
  EXPECT_EQ(mac(real->physicalMAC), mac(one_.ports[0].mac));
  EXPECT_EQ(mac(rebuilt->physicalMAC), mac(hidden_.mac));
  // No CLP MAC was set for this port, so its current MAC is the flash MAC.
  EXPECT_EQ(mac(rebuilt->currentMAC), mac(hidden_.mac));
  EXPECT_EQ(wwn(rebuilt->portWWPN), wwn(hidden_.wwn));
  EXPECT_EQ(rebuilt->portCount, 2u);
  EXPECT_EQ(real->portCount, 2u);
}

TEST_F(DraventRefreshTest, AdapterWhoseFlashCannotBeReadIsLeftOut) {
  // The fault is bound to one serial: MVGetOptionRomEx fails for DRVB0000002, while the other
  // adapters must keep both their ports.
  sim::update([](sim::Node& root) { sim::setFault(root, "MVGetOptionRomEx", wzmivo::kInvalidParameter, "DRVB0000002"); });
  cnaRefreshCacheData();
  EXPECT_EQ(countCacheCNAPortsBySN("DRVB0000002"), 0u);
  EXPECT_EQ(countCacheCNAPortsBySN("DRVA0000001"), 2u);
  EXPECT_EQ(countCacheCNAPortsBySN("RFE2000001"), 2u);
}

TEST_F(DraventRefreshTest, R4VPortsTakeTheirDefaultAddressFromTheBoardInformation) {
  cnaRefreshCacheData();
  for (const sim::PortSpec& s : r4v_.ports) {
    const CacheCNAPort* p = FindCacheCNAPortByIfGUIDName(s.name.c_str());
    ASSERT_TRUE(p);
    EXPECT_EQ(mac(p->PortProperties.DefaultPhysicalAddr), mac(s.permanentMac));
  }
}

}  // namespace

namespace {

// A Dravent adapter whose NIC functions have no driver leaves the cache; the
// adapters after it keep indexes without a gap, so each one still opens.
class DraventWithoutDriverTest : public TestHost {
 protected:
  // Unlike DraventRefreshTest, no addDraventNicFunctions call follows the first adapter, and this
  // is what takes it out of the cache.
  sim::SimHost buildHost(const std::string& folder) override {
    sim::SimHost h = sim::SimHost::create(folder);
    h.setTimeScale(0);
    h.addDraventAdapter(sim::makeDraventAdapter("DRVA0000001", 2));  // sorts first
    h.addR4VAdapter(sim::makeAdapter(wzhw::kR4VIds[0], "RFE2000001", 2));
    h.addBrisaAdapter(sim::makeAdapter(wzhw::kBrisaIds[0], "RFE4000001", 2));
    return h;
  }
  void SetUp() override {
    TestHost::SetUp();
    cnaLoadLibrary();
    cnaSetCacheDataMode(1);
  }
  void TearDown() override {
    // Handles go first, then the records while the mode is still on, since outside it the deletion
    // is refused; the library is released after both.
    cnaDeleteCacheHandles();
    cnaDeleteCacheData();
    cnaSetCacheDataMode(0);
    cnaFreeLibrary();
    TestHost::TearDown();
  }
};

TEST_F(DraventWithoutDriverTest, RemainingAdaptersAreNumberedWithoutAGap) {
  ASSERT_EQ(cnaRefreshCacheData(), 0u);
  EXPECT_EQ(countCacheCNAPortsBySN("DRVA0000001"), 0u);
  ASSERT_EQ(getNumCNAAdapters(), 2u);
  // The dropped adapter sorts before both. A number kept for it would move these two to indexes 1
  // and 2, and the check on adapterIndex would fail.
  const char* serials[] = {"RFE2000001", "RFE4000001"};
  for (uint32_t a = 0; a < 2; ++a) {
    SCOPED_TRACE(serials[a]);
    for (uint32_t i = 0; i < 2; ++i) {
      const CacheCNAPort* p = FindCacheCNAPortBySNAndPortIndex(serials[a], i);
      ASSERT_TRUE(p);
      EXPECT_EQ(p->adapterIndex, a);
      EXPECT_EQ(p->PortProperties.portIndex, i);
    }
    CNA_HANDLE h = 0;
    ASSERT_EQ(cnaOpenAdapter(a, &h), 0u);
    EXPECT_EQ(cnaCloseAdapter(h), 0u);
  }
}

}  // namespace

namespace {

// Adapters that show one FCoE function each, the second port kept in flash
// only: a second port is rebuilt only from a flash MAC that is set.
class DraventFlashOnlyPortTest : public CacheModeHost {
 protected:
  sim::SimHost buildHost(const std::string& folder) override {
    sim::SimHost h = sim::SimHost::create(folder);
    h.setTimeScale(0);
    sim::DraventAdapterSpec valid = sim::makeDraventAdapter("DRVA0000001", 2);
    sim::keepDraventPortInFlashOnly(valid, 1);
    h.addDraventAdapter(valid);
    sim::DraventAdapterSpec blank = sim::makeDraventAdapter("DRVB0000002", 2);
    // Erased flash reads as 0xFF in each byte. The address is set before the port is moved to
    // flash only, so the blank value is what the flash holds.
    blank.ports[1].mac.fill(0xFF);
    sim::keepDraventPortInFlashOnly(blank, 1);
    h.addDraventAdapter(blank);
    return h;
  }
};

TEST_F(DraventFlashOnlyPortTest, AnErasedFlashMacRebuildsNoPort) {
  // The FCoE builder runs alone, without the rest of a refresh: these adapters have no NIC
  // functions, and a full refresh drops such adapters.
  ASSERT_EQ(buildCacheFcoeCNAPortList(), 0u);
  const struct {
    const char* serial;
    uint32_t ports;
  } cases[] = {{"DRVA0000001", 2}, {"DRVB0000002", 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.serial);
    EXPECT_EQ(countCacheCNAPortsBySN(c.serial), c.ports);
    const CacheCNAPort* first = FindCacheCNAPortBySNAndPortNumber(c.serial, 0);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->isReconstructedFCoEPort, 0);
    // The port that is not rebuilt is not counted either: DRVB0000002 reports one port although
    // its spec has two.
    EXPECT_EQ(first->portCount, c.ports);
    const CacheCNAPort* second = FindCacheCNAPortBySNAndPortNumber(c.serial, 1);
    EXPECT_EQ(second != nullptr, c.ports == 2);
    if (second) { EXPECT_EQ(second->isReconstructedFCoEPort, 1); }
  }
  const CacheCNAPort* blank = FindCacheCNAAdapterBySN("DRVB0000002");
  ASSERT_TRUE(blank);
  // The blank address is still stored as it was read; only making a port from it is refused.
  EXPECT_EQ(blank->flashMAC[1].addr[0], 0xFF);
}

}  // namespace

namespace {

// Two-port Dravent adapters numbered as a large host numbers them, every NIC
// instance with parameter values of its own: each port's record and getters
// must carry the values of that port's instance.
class DraventNumberedAdaptersTest : public CacheModeHost {
 protected:
  static constexpr uint32_t kAdapters = 10;
  static std::string serialOf(uint32_t i) {
    char s[16];
    std::snprintf(s, sizeof s, "DRV%05u", i);
    return s;
  }
  // n becomes the last byte in hexadecimal: 19 gives 02AA00000013. Twelve digits and the
  // terminator fit the 16 bytes.
  static std::string laaOf(uint32_t n) {
    char s[16];
    std::snprintf(s, sizeof s, "02AA000000%02X", n);
    return s;
  }
  sim::SimHost buildHost(const std::string& folder) override {
    sim::SimHost h = sim::SimHost::create(folder);
    h.setTimeScale(0);
    // With 20 instances, eth10 to eth19 sort before eth2 as text, so matching ports to instances
    // by position instead of identity would give ports the wrong values.
    for (uint32_t i = 0; i < kAdapters; ++i) {
      sim::DraventAdapterSpec a = sim::makeDraventAdapter(serialOf(i), 2);
      h.addDraventAdapter(a);
      sim::addDraventNicFunctions(h, a);
      for (uint32_t p = 0; p < 2; ++p) {
        // The one number from which a port's values follow: adapter 3, port 1 gives n = 7, so
        // eth7, VLAN 107, frame size 1607 and address 02AA00000007.
        const uint32_t n = 2 * i + p;
        sim::WznicNicSpec nic;
        nic.name = "eth" + std::to_string(n);
        // The instance gets the MAC of its port, a value by which the two can be seen to belong
        // together.
        nic.mac = a.ports[p].mac;
        // Overwrites parameters that the spec already lists; a name missing from it is not added.
        for (auto& [name, value] : nic.params) {
          if (name == "VlanID") value = std::to_string(100 + n);
          if (name == "JumboPacket") value = std::to_string(1600 + n);
          if (name == "LocallyAdministeredAddress") value = laaOf(n);
        }
        sim::addWznicNic(h, nic);
      }
    }
    return h;
  }
  static std::vector<uint8_t> laaBytes(uint32_t n) { return {0x02, 0xAA, 0, 0, 0, static_cast<uint8_t>(n)}; }
  static std::vector<uint8_t> mac(const MACADDR& m) { return {m.addr, m.addr + 6}; }
};

TEST_F(DraventNumberedAdaptersTest, EveryPortCarriesItsOwnInstancesValues) {
  ASSERT_EQ(cnaRefreshCacheData(), 0u);
  ASSERT_EQ(getCacheCNAPortList()->count, 2 * kAdapters);
  for (uint32_t i = 0; i < kAdapters; ++i) {
    const std::string serial = serialOf(i);
    const uint32_t adapter = openAdapterBySerial(serial.c_str());
    ASSERT_NE(adapter, 0u) << serial;
    for (uint32_t p = 0; p < 2; ++p) {
      const uint32_t n = 2 * i + p;
      SCOPED_TRACE(serial + " port " + std::to_string(p));
      const CacheCNAPort* rec = FindCacheCNAPortBySNAndPortNumber(serial.c_str(), p);
      ASSERT_TRUE(rec);
      EXPECT_STREQ(rec->wznicInstanceName, ("eth" + std::to_string(n)).c_str());
      EXPECT_EQ(rec->PortProperties.portVLANID, 100 + n);
      EXPECT_EQ(rec->PortProperties.jumboFramesConfig.rxMaxFrameSize, 1600 + n);
      EXPECT_EQ(mac(rec->PortProperties.localAddr), laaBytes(n));

      uint32_t port = 0;
      ASSERT_EQ(cnaOpenPortByAdapter(adapter, p, &port), 0u);
      cnaPortProperties cached{}, live{};
      EXPECT_EQ(cnaGetPortPropertiesV2(port, &cached, 0), 0u);
      // The last argument chooses the source: 0 above for the cached values, 1 here for a live
      // read. Live values are checked against n and cached ones against live, so a stale or
      // swapped record shows up.
      EXPECT_EQ(cnaGetPortPropertiesV2(port, &live, 1), 0u);
      EXPECT_EQ(live.portVLANID, 100 + n);
      EXPECT_EQ(mac(live.localAddr), laaBytes(n));
      EXPECT_EQ(mac(cached.localAddr), mac(live.localAddr));
      EXPECT_EQ(mac(cached.permanentAddr), mac(live.permanentAddr));
      EXPECT_EQ(cached.jumboFramesConfig.rxMaxFrameSize, live.jumboFramesConfig.rxMaxFrameSize);
      char instance[64] = {};
      EXPECT_EQ(getPortWZNICInstanceName2(port, instance, sizeof instance, 1), 0u);
      EXPECT_STREQ(instance, rec->wznicInstanceName);
      cnaClosePort(port);
    }
    cnaCloseAdapter(adapter);
  }
}

}  // namespace
