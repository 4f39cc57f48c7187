// The cache of CNA ports: list order, lookups, cache-data mode, deletion,
// refresh and the handles it gives back.
#include "FreshProcess.h"
#include "TestHost.h"
#include "sim/interfaces.h"
#include "cnaHandles.h"
#include "cnaMVCache.h"
#include "cnaWZMIVO.h"
#include "netMIVOAPI.h"
#include "wzhw.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

// Members are filled in this order, so {"SN-B", 3, 0, 2, 2} is serial SN-B, kind 3, port 0, PCI
// function 2. macLast ends both the MAC and the WWPN: two records with the same value collide on
// both addresses.
struct RecordDesc {
  const char* serial;
  uint32_t kind;
  uint32_t portNumber;
  uint32_t pciFunction;
  uint8_t macLast;
};

// The record comes back unlinked and belongs to the caller until AddCacheCNAPortToCacheCNAPortList
// accepts it; one that never joins has to go to freeCacheCNAPort.
CacheCNAPort* makeRecord(const RecordDesc& s) {
  CacheCNAPort* p = allocCacheCNAPort();
  p->kind = s.kind;
  p->hasDevice = 1;
  std::strncpy(p->AdapterProperties.serialNumber, s.serial, 31);
  p->portNumber = s.portNumber;
  p->PortProperties.pciFunction = s.pciFunction;
  uint8_t mac[6] = {0x02, 0x5a, 0x1d, 0x00, 0x00, s.macLast};
  std::memcpy(p->physicalMAC.addr, mac, 6);
  // Keeps the WWPN from being all zeros even when macLast is 0, as in the first record of the
  // 131-record cases; an all-zero WWPN matches nothing in a lookup.
  p->portWWPN[0] = 0x20;
  p->portWWPN[7] = s.macLast;
  return p;
}

// Follows next from the head and ignores count, so links and count are checked apart. Each record
// reads serial/port/function, for example "SN-B/0/2".
std::vector<std::string> order() {
  std::vector<std::string> out;
  for (CacheCNAPort* p = getCacheCNAPortList()->head; p; p = p->next)
    out.push_back(std::string(p->AdapterProperties.serialNumber) + "/" + std::to_string(p->portNumber) + "/" +
                  std::to_string(p->PortProperties.pciFunction));
  return out;
}

class CacheTestBase : public TestHost {
 protected:
  void SetUp() override {
    TestHost::SetUp();
    cnaSetCacheDataMode(1);
  }
  void TearDown() override {
    // A case may have ended with the mode off, where cnaDeleteCacheData answers
    // CNA_STATUS_CONFIG_CONFLICT and leaves the records in the list. The mode is therefore
    // switched on first, and off only after the deletion.
    cnaSetCacheDataMode(1);
    cnaDeleteCacheData();
    cnaSetCacheDataMode(0);
    TestHost::TearDown();
  }
  // On success the list holds the record, and the pointer stays good until the record is deleted,
  // or removed and freed. A refused record is freed here, so the caller gets null and has nothing
  // to clean up.
  CacheCNAPort* add(const RecordDesc& s) {
    CacheCNAPort* p = makeRecord(s);
    if (AddCacheCNAPortToCacheCNAPortList(p) != 0) {
      freeCacheCNAPort(p);
      return nullptr;
    }
    return p;
  }
};
// Handles made before the process's first refresh: each case starts before it.
using CacheTest = FreshProcess<CacheTestBase>;

TEST_F(CacheTest, InsertionKeepsPortThenFunctionOrderAndSortOrdersSerials) {
  if (ranInFreshProcess()) return;
  add({"SN-B", 3, 1, 1, 1});
  add({"SN-B", 3, 0, 2, 2});
  add({"SN-A", 3, 1, 3, 3});
  add({"SN-B", 3, 0, 0, 4});
  add({"SN-A", 3, 0, 4, 5});
  // Serials still stand in the order in which they first arrived, so SN-B leads. Inside SN-B the
  // record for port 0, function 0 came fourth but goes first: port decides, then function.
  EXPECT_EQ(order(), (std::vector<std::string>{"SN-B/0/0", "SN-B/0/2", "SN-B/1/1", "SN-A/0/4", "SN-A/1/3"}));
  sortCacheCNAPortList();
  EXPECT_EQ(order(), (std::vector<std::string>{"SN-A/0/4", "SN-A/1/3", "SN-B/0/0", "SN-B/0/2", "SN-B/1/1"}));
  EXPECT_EQ(getCacheCNAPortList()->count, 5u);
  EXPECT_EQ(getCacheCNAPortList()->tail->portNumber, 1u);
  EXPECT_EQ(getNumCNAAdapters(), 2u);
}

TEST_F(CacheTest, DuplicatesAreRefusedPerKind) {
  if (ranInFreshProcess()) return;
  ASSERT_TRUE(add({"SN-A", 2, 0, 0, 1}));
  EXPECT_FALSE(add({"SN-A", 2, 1, 1, 1}));  // same WWPN and MAC, kind 2
  EXPECT_TRUE(add({"SN-A", 3, 1, 1, 1}));   // same data, kind 3 beside kind 2
  EXPECT_FALSE(add({"SN-C", 3, 0, 0, 1}));  // same MAC, kind 3
  EXPECT_EQ(getCacheCNAPortList()->count, 2u);
}

TEST_F(CacheTest, NumberingGivesAdapterAndPortIndexesAndTemporaryHandles) {
  if (ranInFreshProcess()) return;
  add({"SN-B", 3, 1, 1, 1});
  add({"SN-A", 2, 0, 0, 2});
  add({"SN-B", 3, 0, 0, 3});
  add({"SN-A", 2, 1, 1, 4});
  // SN-B was added first; the sort puts SN-A at the head, where the rows below expect it with
  // adapter index 0.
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
  // Adapter 1, port 1 is the last record, SN-B port 1. With two adapters the indexes end at 1, so
  // adapter 2 has to give null.
  EXPECT_EQ(FindCacheCNAPortByAdapterAndPortIndex(1, 1)->portNumber, 1u);
  EXPECT_FALSE(FindCacheCNAPortByAdapterAndPortIndex(2, 0));
  // Deletion gives the temporary handles back.
  uint32_t handle = getCacheCNAPortList()->head->portHandle;
  EXPECT_EQ(cnaDeleteCacheData(), 0u);
  EXPECT_EQ(cnaParsePortHandle(handle, nullptr), CNA_STATUS_INVALID_HANDLE);
}

TEST_F(CacheTest, Lookups) {
  if (ranInFreshProcess()) return;
  CacheCNAPort* a = add({"SN-A", 2, 0, 0, 1});
  CacheCNAPort* b = add({"SN-A", 2, 1, 1, 2});
  // The two records carry their interface name in different fields, b in ifGUIDName and a in
  // interface.name; the one lookup has to try both.
  std::strcpy(b->ifGUIDName, "{AAAA-0001}");
  std::strcpy(a->interface.name, "{BBBB-0002}");
  a->currentMAC.addr[0] = 0x06;
  // The node WWN differs from a's port WWPN, so finding a by it shows that the WWN lookup compares
  // both fields.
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
  if (ranInFreshProcess()) return;
  CacheCNAPort* p = add({"SN-A", 2, 0, 0, 1});
  // The fields are cleared in a record that is already linked, so they equal the searched bytes
  // exactly. The lookups have to turn down the all-zero address itself, not rely on a failed
  // comparison.
  std::memset(p->physicalMAC.addr, 0, 6);
  std::memset(p->portWWPN, 0, 8);
  const uint8_t zero[8] = {};
  EXPECT_FALSE(FindCacheCNAPortByMacAddr(zero));
  EXPECT_FALSE(FindCacheCNAPortByWWN(zero));
}

TEST_F(CacheTest, WalksGiveUpAfter129Records) {
  if (ranInFreshProcess()) return;
  // 131 records are two more than a walk visits. Record 128 is the 129th and the last one reached;
  // records 129 and 130 are in the list but not seen.
  for (uint32_t i = 0; i < 131; ++i) {
    CacheCNAPort* p = makeRecord({"SN-A", 3, i, i, static_cast<uint8_t>(i)});
    // For i up to 130 the shift gives 0 and the last byte alone keeps the addresses apart; byte 4
    // would carry the high part once i passes 255.
    p->physicalMAC.addr[4] = static_cast<uint8_t>(i >> 8);
    ASSERT_EQ(AddCacheCNAPortToCacheCNAPortList(p), 0u);
  }
  CacheCNAPort* last = getCacheCNAPortList()->tail;
  EXPECT_FALSE(FindCacheCNAPortByMacAddr(last->physicalMAC.addr));
  EXPECT_TRUE(FindCacheCNAPortBySNAndPortNumber("SN-A", 128));
  EXPECT_FALSE(FindCacheCNAPortBySNAndPortNumber("SN-A", 129));
  EXPECT_EQ(countCacheCNAPortsBySN("SN-A"), 129u);
}

TEST_F(CacheTest, AdapterCountStopsAt129Records) {
  if (ranInFreshProcess()) return;
  for (uint32_t i = 0; i < 131; ++i) {
    const std::string serial = "SN-" + std::to_string(1000 + i);  // appended in this order
    CacheCNAPort* p = makeRecord({serial.c_str(), 3, 0, 0, static_cast<uint8_t>(i)});
    p->physicalMAC.addr[4] = static_cast<uint8_t>(i >> 8);
    ASSERT_EQ(AddCacheCNAPortToCacheCNAPortList(p), 0u);
  }
  // Each record is an adapter of its own here. The walk ends at the 129th, SN-1128, so 129 are
  // counted, and the serials after it are neither found nor counted.
  EXPECT_EQ(getNumCNAAdapters(), 129u);
  EXPECT_TRUE(FindCacheCNAAdapterBySN("SN-1128"));
  EXPECT_FALSE(FindCacheCNAAdapterBySN("SN-1129"));
  EXPECT_EQ(countCacheCNAPortsBySN("SN-1130"), 0u);
}

TEST_F(CacheTest, EmptyListFindsNothing) {
  if (ranInFreshProcess()) return;
  const uint8_t mac[6] = {0x02, 0x5a, 0x1d, 0, 0, 1};
  const uint8_t wwn[8] = {0x20, 0, 0, 0, 0, 0, 0, 1};
  EXPECT_FALSE(FindCacheCNAPortBySNAndPortIndex("SN-A", 0));
  EXPECT_FALSE(FindCacheCNAPortByAdapterAndPortIndex(0, 0));
  EXPECT_FALSE(FindCacheCNAPortByWWN(wwn));
  EXPECT_FALSE(FindCacheCNAPortByMacAddr(mac));
  EXPECT_FALSE(FindCacheCNAAdapterBySN("SN-A"));
  EXPECT_FALSE(FindCacheCNAPortBySNAndPortNumber("SN-A", 0));
  EXPECT_FALSE(FindCacheCNAPortByIfGUIDName("{AAAA-0001}"));
  EXPECT_EQ(getNumCNAAdapters(), 0u);
  EXPECT_EQ(countCacheCNAPortsBySN("SN-A"), 0u);
  sortCacheCNAPortList();
  EXPECT_FALSE(getCacheCNAPortList()->head);
  // This record never joins the list, so removal has nothing to unlink and the test still has to
  // free it.
  CacheCNAPort* stray = makeRecord({"SN-A", 3, 0, 0, 1});
  EXPECT_EQ(removeCacheCNAPortFromList(stray), CNA_STATUS_NOT_FOUND);
  freeCacheCNAPort(stray);
}

TEST_F(CacheTest, RemovalUnlinksWithoutFreeing) {
  if (ranInFreshProcess()) return;
  const struct {
    uint32_t remove;  // position in the list
    std::vector<std::string> left;
  } cases[] = {
      {0, {"SN-A/1/1", "SN-A/2/2"}},
      {1, {"SN-A/0/0", "SN-A/2/2"}},
      {2, {"SN-A/0/0", "SN-A/1/1"}},
  };
  // Head, middle and tail are removed in turn, because each needs other links mended: the head
  // pointer, both neighbours, or the tail pointer.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.remove);
    // Frees the two records that the previous case left linked. Its removed record is not among
    // them; the test freed that one itself.
    cnaDeleteCacheData();
    CacheCNAPort* recs[3];
    for (uint32_t i = 0; i < 3; ++i) recs[i] = add({"SN-A", 3, i, i, static_cast<uint8_t>(i + 1)});
    ASSERT_EQ(removeCacheCNAPortFromList(recs[c.remove]), 0u);
    EXPECT_EQ(order(), c.left);
    EXPECT_EQ(getCacheCNAPortList()->count, 2u);
    std::vector<std::string> backwards;
    // order() follows next only. This walk goes from the tail along prev and puts each record in
    // front, which gives the same order only if both link directions were mended.
    for (CacheCNAPort* p = getCacheCNAPortList()->tail; p; p = p->prev)
      backwards.insert(backwards.begin(), std::string("SN-A/") + std::to_string(p->portNumber) + "/" +
                                              std::to_string(p->PortProperties.pciFunction));
    EXPECT_EQ(backwards, c.left);
    EXPECT_EQ(removeCacheCNAPortFromList(recs[c.remove]), CNA_STATUS_NOT_FOUND);
    cnaSetCacheDataMode(0);
    // Outside cache-data mode even a linked record is refused, and the list keeps it.
    EXPECT_EQ(removeCacheCNAPortFromList(getCacheCNAPortList()->head), CNA_STATUS_CONFIG_CONFLICT);
    cnaSetCacheDataMode(1);
    freeCacheCNAPort(recs[c.remove]);  // still the caller's
  }
  // Removing the head twice empties the list at both ends.
  CacheCNAPort* first = getCacheCNAPortList()->head;
  ASSERT_EQ(removeCacheCNAPortFromList(first), 0u);
  CacheCNAPort* last = getCacheCNAPortList()->head;
  EXPECT_EQ(last, getCacheCNAPortList()->tail);
  ASSERT_EQ(removeCacheCNAPortFromList(last), 0u);
  EXPECT_FALSE(getCacheCNAPortList()->head);
  EXPECT_FALSE(getCacheCNAPortList()->tail);
  EXPECT_EQ(getCacheCNAPortList()->count, 0u);
  freeCacheCNAPort(first);
  freeCacheCNAPort(last);
}

TEST_F(CacheTest, ModeSwitchAndDeletion) {
  if (ranInFreshProcess()) return;
  EXPECT_EQ(cnaIsCacheDataMode(), 1);
  add({"SN-A", 2, 0, 0, 1});
  cnaSetCacheDataMode(0);
  EXPECT_EQ(cnaIsCacheDataMode(), 0);
  EXPECT_EQ(cnaDeleteCacheData(), CNA_STATUS_CONFIG_CONFLICT);
  EXPECT_EQ(getCacheCNAPortList()->count, 1u);
  uint16_t v, d, sv, s;
  // The record of SN-A is still linked, yet outside cache-data mode this getter answers
  // CNA_STATUS_NOT_FOUND for it. The four outputs are not read afterwards.
  EXPECT_EQ(getCacheAdapterDeviceID("SN-A", &v, &d, &sv, &s), CNA_STATUS_NOT_FOUND);
  cnaSetCacheDataMode(1);
  EXPECT_EQ(cnaDeleteCacheData(), 0u);
  EXPECT_EQ(getCacheCNAPortList()->count, 0u);
  EXPECT_FALSE(getCacheCNAPortList()->head);
  EXPECT_FALSE(FindCacheCNAAdapterBySN("SN-A"));
  EXPECT_EQ(getNumCNAAdapters(), 0u);
}

TEST_F(CacheTest, DraventConvergedFunctionReportsTheAdapterId) {
  if (ranInFreshProcess()) return;
  CacheCNAPort* p = add({"SN-D", 2, 0, 0, 1});
  // The getter must not pass the record's IDs on as they are: for this device ID it reports
  // kDraventAdapterId, and subsystem ID 0x41 comes out as 0x42.
  p->chipProperty.deviceId = wzhw::kDraventConvergedId;
  p->chipProperty.subsysId = 0x41;
  uint16_t v, d, sv, s;
  ASSERT_EQ(getCacheAdapterDeviceID("SN-D", &v, &d, &sv, &s), 0u);
  EXPECT_EQ(d, wzhw::kDraventAdapterId);
  EXPECT_EQ(s, 0x42);
  EXPECT_EQ(getCacheAdapterDeviceID("SN-D", nullptr, &d, &sv, &s), CNA_STATUS_INVALID_PARAMETER);
}

TEST_F(CacheTest, RefreshOutsideCacheDataModeTouchesNothing) {
  if (ranInFreshProcess()) return;
  cnaSetCacheDataMode(0);
  portData port{};
  uint32_t handle = 0;
  ASSERT_EQ(cnaCreatePortHandle(&handle, &port), 0u);
  // Without the mode a refresh succeeds but does nothing: it answers 0, and the handle made before
  // it still parses. The test therefore deletes the handle itself.
  EXPECT_EQ(cnaRefreshCacheData(), 0u);
  EXPECT_EQ(cnaParsePortHandle(handle, nullptr), 0u);
  cnaDeleteHandle(handle);
}

// Handles of the host from before the first refresh are released with the
// device-management handles they own.
TEST_F(CacheTest, FirstRefreshReleasesEarlierHandles) {
  if (ranInFreshProcess()) return;
  ASSERT_EQ(cnaLoadLibrary(), 0u);
  uint32_t dev = 0;
  ASSERT_EQ(mvMVOpenDevice(0, &dev), 0u);
  adapterData adapter{};
  adapter.backEnd = CNA_BACKEND_MVLIB;
  // From here the adapter handle owns dev, so releasing that handle has to close the device too.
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

// ---- host interfaces beside the cache -----------------------------------------------

struct InterfaceList {
  cnaInterface* items = nullptr;
  uint32_t count = 0;
  // Frees the array on every way out, also when an ASSERT returns early. A copy of the struct
  // would free the same array twice.
  ~InterfaceList() {
    if (items) cnaFreeMem(items);
  }
};

// The maker's physical interfaces of the host, in list order.
std::vector<cnaInterface> makerInterfaces() {
  InterfaceList l;
  EXPECT_EQ(cnaGetInterfaces(&l.items, &l.count), 0u);
  std::vector<cnaInterface> out;
  for (uint32_t i = 0; i < l.count; ++i) {
    const cnaInterface& r = l.items[i];
    const bool noMac = std::all_of(r.currentMAC.addr, r.currentMAC.addr + 6, [](uint8_t b) { return b == 0; }) &&
                       std::all_of(r.permanentMAC.addr, r.permanentMAC.addr + 6, [](uint8_t b) { return b == 0; });
    if (r.isTarvex && !r.isTeam && !r.isVLAN && r.name[0] && !noMac) out.push_back(r);
  }
  return out;
}

// Compares ifGUIDName alone. FindCacheCNAPortByIfGUIDName also accepts a match in interface.name,
// which would hide a record whose ifGUIDName was not filled.
CacheCNAPort* byGuidName(const char* name) {
  for (CacheCNAPort* p = getCacheCNAPortList()->head; p; p = p->next)
    if (std::strcmp(p->ifGUIDName, name) == 0) return p;
  return nullptr;
}

class CacheInterfacesTest : public CacheTestBase {
 protected:
  void SetUp() override {
    CacheTestBase::SetUp();
    ASSERT_EQ(cnaLoadLibrary(), 0u);
  }
  void TearDown() override {
    cnaSetCacheDataMode(1);
    cnaDeleteCacheData();
    cnaFreeLibrary();
    CacheTestBase::TearDown();
  }
  static uint32_t cachedCount(uint8_t refresh) {
    InterfaceList l;
    EXPECT_EQ(cnaGetInterfacesV2(&l.items, &l.count, refresh), 0u);
    return l.count;
  }
  static void addHostInterface() {
    sim::update([](sim::Node& r) {
      sim::InterfaceSpec desc;
      // A new GUID at each call makes the second addition a second interface, although description
      // and MAC repeat.
      desc.guid = sim::newGuidText(r);
      desc.description = "Added Ethernet Adapter";
      desc.mac = {0x02, 0x77, 0x00, 0x00, 0x00, 0x01};
      sim::addInterface(r, desc);
    });
  }
};

// Refresh 0 answers from the kept array, but takes the list first when none
// is kept; a deletion refused outside cache-data mode still drops the array.
TEST_F(CacheInterfacesTest, KeptInterfaceArrayIsTakenOnFirstUseAndDroppedByDeletion) {
  // On a host that starts with 4 interfaces the counts run 4, 5, 5, 6: the second added interface
  // stays hidden until the kept array is dropped.
  const uint32_t live = cachedCount(1);
  ASSERT_GT(live, 0u);
  EXPECT_EQ(cnaDeleteCacheData(), 0u);  // no array kept now
  addHostInterface();
  EXPECT_EQ(cachedCount(0), live + 1);  // taken although refresh is 0
  addHostInterface();
  EXPECT_EQ(cachedCount(0), live + 1);  // the kept array answers
  add({"SN-A", 3, 0, 0, 1});
  cnaSetCacheDataMode(0);
  EXPECT_EQ(cnaDeleteCacheData(), CNA_STATUS_CONFIG_CONFLICT);
  EXPECT_EQ(getCacheCNAPortList()->count, 1u);
  cnaSetCacheDataMode(1);
  EXPECT_EQ(cachedCount(0), live + 2);  // the array went with the refused deletion
  InterfaceList l;
  EXPECT_EQ(cnaGetInterfacesV2(nullptr, &l.count, 0), CNA_STATUS_INVALID_PARAMETER);
  EXPECT_EQ(cnaGetInterfacesV2(&l.items, nullptr, 0), CNA_STATUS_INVALID_PARAMETER);
}

// A port with the interface's MAC takes its name and record; an interface
// that no port has becomes a record of no adapter after the tail; the
// teaming driver's virtual adapters never join.
TEST_F(CacheInterfacesTest, HostInterfacesJoinTheCache) {
  std::vector<cnaInterface> maker = makerInterfaces();
  // Three interfaces play three parts: 0 is matched to port a, 1 is made to look like a teaming
  // adapter, and 2 has no port and gets a record of its own.
  ASSERT_GE(maker.size(), 3u);
  EXPECT_EQ(buildCacheNicCNAPortList(), 0u);
  EXPECT_EQ(getCacheCNAPortList()->count, 0u);  // nothing to follow: nothing added

  sim::update([&](sim::Node& r) {
    sim::findInterface(r, maker[1].name)->set("description", "Tarvex VT-IM Virtual Miniport");
  });
  CacheCNAPort* a = add({"SN-A", 3, 0, 0, 1});
  ASSERT_TRUE(a);
  // The port takes the interface's permanent MAC where there is one, else its current MAC, so that
  // it holds an address the interface really has.
  const bool permanent = std::any_of(maker[0].permanentMAC.addr, maker[0].permanentMAC.addr + 6,
                                     [](uint8_t b) { return b != 0; });
  a->physicalMAC = permanent ? maker[0].permanentMAC : maker[0].currentMAC;
  // A starting index other than 0 shows that new records count on from the tail: the next one has
  // to get 5.
  a->adapterIndex = 4;
  a->sequence = 0;
  ASSERT_EQ(buildCacheNicCNAPortList(), 0u);

  EXPECT_STREQ(a->ifGUIDName, maker[0].name);
  EXPECT_STREQ(a->interface.name, maker[0].name);
  EXPECT_EQ(byGuidName(maker[1].name), nullptr);
  CacheCNAPort* added = byGuidName(maker[2].name);
  ASSERT_TRUE(added);
  // A record of no adapter takes its serial from the interface name, past the first character and
  // cut to 31: "{AAAA-0001}" would give "AAAA-0001}".
  EXPECT_EQ(std::string(added->AdapterProperties.serialNumber), std::string(maker[2].name + 1).substr(0, 31));
  EXPECT_EQ(std::memcmp(added->portWWPN, maker[2].name + 1, 7), 0);
  EXPECT_EQ(added->hasDevice, 0);
  EXPECT_EQ(added->kind, 0u);
  EXPECT_EQ(added->portNumber, 0u);
  EXPECT_EQ(added->portCount, 1u);
  EXPECT_STREQ(added->ndisInstanceName, maker[2].description);
  EXPECT_EQ(std::memcmp(added->physicalMAC.addr, maker[2].currentMAC.addr, 6), 0);
  portData* port = nullptr;
  ASSERT_EQ(cnaParsePortHandle(added->portHandle, &port), 0u);
  EXPECT_EQ(port->deviceID, wzhw::kDraventAdapterId);
  // Each record made from an interface follows the tail of its time.
  ASSERT_EQ(a->next ? a->next->adapterIndex : 0u, 5u);
  for (CacheCNAPort* p = a->next; p && p->next; p = p->next) {
    EXPECT_EQ(p->next->adapterIndex, p->adapterIndex + 1);
    EXPECT_EQ(p->next->sequence, p->sequence + 1);
  }
  EXPECT_EQ(getNumCNAAdapters(), 1u);
}

// The IP properties of records kept from cache-data mode are refreshed
// after the mode was switched off.
TEST_F(CacheInterfacesTest, IpInfoRefreshReachesRecordsOutsideCacheDataMode) {
  std::vector<cnaInterface> maker = makerInterfaces();
  ASSERT_FALSE(maker.empty());
  ipProperties* probe = nullptr;
  // First makes sure that the host gives IP properties for this name at all; otherwise a null
  // pointer at the end would say nothing about the cache.
  ASSERT_EQ(cnaGetIPPropertiesV2(maker[0].name, &probe, 1), 0u);
  ASSERT_TRUE(probe);
  cnaFreeMem(probe);
  CacheCNAPort* p = add({"SN-A", 3, 0, 0, 1});
  ASSERT_TRUE(p);
  std::strcpy(p->interface.name, maker[0].name);
  cnaSetCacheDataMode(0);
  EXPECT_EQ(cnaRefreshCacheIfIpInfo(), 0u);
  EXPECT_NE(p->ipProperties, nullptr);
}

// An empty instance (and one that cannot be opened now) means "no device":
// the FCoE builder answers 0 for a host whose last instances are empty.
class FcoeBuilderTest : public CacheTestBase {
 protected:
  sim::SimHost buildHost(const std::string& folder) override {
    sim::SimHost h = sim::SimHost::create(folder);
    h.setTimeScale(0);
    sim::DraventAdapterSpec desc = sim::makeDraventAdapter("DRV00001", 2);
    // The adapter takes instances 0 and 1, the second not ready; instance 5, used in the case
    // below, lies past both and is empty.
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
  // An instance that answers CNA_STATUS_INVALID_HANDLE, as the two above did, must not turn into
  // the builder's own result.
  EXPECT_EQ(buildCacheFcoeCNAPortList(), 0u);
  cnaSetCacheDataMode(0);
  EXPECT_EQ(buildCacheFcoeCNAPortList(), CNA_STATUS_CONFIG_CONFLICT);
  cnaFreeLibrary();
}

}  // namespace
