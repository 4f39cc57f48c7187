// Port opens by every road, the close, identity and the port-properties
// record, and the port numbering of each adapter.
#include "EventLogCapture.h"
#include "PortFixture.h"
#include "cnaHandles.h"
#include "netMIVOAPIMain.h"

#include <string>

namespace {

// The addresses differ only in the last octet, so mac(1) is 02:00:00:00:00:01. Even mac(0) keeps
// the leading 02 and is therefore not the all-zero address that the MAC list never finds.
MACADDR mac(uint8_t last) { return MACADDR{{0x02, 0, 0, 0, 0, last}, {0, 0}}; }

// The identifier table outlives a single test, so this plain TEST, which has no fixture to tidy up
// after it, clears the table on entry and again on exit.
TEST(AdapterIdentifiers, NumbersFollowFirstSightPerAdapter) {
  resetAdapterIdentifiers();
  EXPECT_EQ(registerAdapterIdentifier("A", mac(1)), 0u);
  EXPECT_EQ(registerAdapterIdentifier("A", mac(2)), 1u);
  EXPECT_EQ(registerAdapterIdentifier("B", mac(3)), 0u);
  // A pair already seen gets its stored number back and uses none up, so the next new address on A
  // gets 2 and not 3.
  EXPECT_EQ(registerAdapterIdentifier("A", mac(1)), 0u);
  EXPECT_EQ(registerAdapterIdentifier("A", mac(4)), 2u);
  resetAdapterIdentifiers();
}

// The loop fills all 128 entries with one port for each adapter, S0 to S127. What remains to check
// is how a full table answers for new and for known addresses.
TEST(AdapterIdentifiers, AFullTableAnswersWithoutStoring) {
  resetAdapterIdentifiers();
  for (uint32_t i = 0; i < 128; ++i) {
    char name[8];
    std::snprintf(name, sizeof name, "S%u", i);
    registerAdapterIdentifier(name, mac(static_cast<uint8_t>(i)));
  }
  // S0 has one stored port, so an unknown address is given the next number, 1. The second unknown
  // address gets 1 as well, because the first left no entry to count.
  EXPECT_EQ(registerAdapterIdentifier("S0", mac(200)), 1u);
  EXPECT_EQ(registerAdapterIdentifier("S0", mac(201)), 1u);  // nothing was stored
  // Known pairs are still found when the table is full: mac(0) was stored for S0 in the first
  // round of the loop.
  EXPECT_EQ(registerAdapterIdentifier("S0", mac(0)), 0u);
  resetAdapterIdentifiers();
}

// Entry 0 stays zeroed, so a plain comparison would match an all-zero address against that unused
// slot. The last check passes a count of 1, which hides the match at index 1 and shows that the
// count bounds the search.
TEST(PortMacList, AnAllZeroMacIsNeverFound) {
  cnaPortMacEntry list[2] = {};
  list[1].mac = mac(9);
  EXPECT_FALSE(isMacInPortMacList(list, 2, MACADDR{}));
  EXPECT_TRUE(isMacInPortMacList(list, 2, mac(9)));
  EXPECT_FALSE(isMacInPortMacList(list, 1, mac(9)));
}

// The refresh comes first because both opens look the port up in the cache. The physical address
// read through the first handle is the key for the second open, so both handles must lead to the
// same port.
TEST_F(PortTest, OpenByAdapterAndMacFromTheCache) {
  refreshCache();
  CNA_HANDLE adapter = 0, port = 0, again = 0;
  ASSERT_EQ(cnaOpenAdapter(0, &adapter), 0u);
  ASSERT_EQ(cnaOpenPortByAdapter(adapter, 0, &port), 0u);
  uint8_t phys[6] = {};
  ASSERT_EQ(cnaGetPhysicalMACAddress(port, phys), 0u);
  MACADDR m{};
  std::memcpy(m.addr, phys, 6);
  ASSERT_EQ(cnaOpenPortByPhysMACAddr(m, &again), 0u);
  EXPECT_NE(again, port);  // two opens, two handles
  uint8_t other[6] = {};
  ASSERT_EQ(cnaGetPhysicalMACAddress(again, other), 0u);
  EXPECT_EQ(std::memcmp(phys, other, 6), 0);
  EXPECT_EQ(cnaClosePort(again), 0u);
  // Closing one handle leaves the other usable, although both name the same port. Closing this one
  // a second time fails because its number is no longer in use.
  EXPECT_EQ(cnaClosePort(port), 0u);
  EXPECT_EQ(cnaClosePort(port), CNA_STATUS_INVALID_HANDLE);
  EXPECT_EQ(cnaCloseAdapter(adapter), 0u);
}

// The null-pointer calls pass keys that were not opened here, yet the answer is about the pointer,
// so the output is checked before any lookup.
TEST_F(PortTest, OpensCheckLoadedFlagAndOutput) {
  CNA_HANDLE h = 0;
  EXPECT_EQ(cnaOpenPortByAdapter(1, 0, nullptr), CNA_STATUS_INVALID_PARAMETER);
  EXPECT_EQ(cnaOpenPortByPhysMACAddr(mac(1), nullptr), CNA_STATUS_INVALID_PARAMETER);
  EXPECT_EQ(cnaOpenPortByPortWWN(WWN{}, nullptr), CNA_STATUS_INVALID_PARAMETER);
  EXPECT_EQ(cnaOpenPortByIfName("x", nullptr), CNA_STATUS_INVALID_PARAMETER);
  // No WWN road for NIC-driver ports; no Dravent port has the WWN.
  EXPECT_EQ(cnaOpenPortByPortWWN(WWN{{1, 2, 3, 4, 5, 6, 7, 8}}, &h), CNA_STATUS_NOT_FOUND);
  // Once the library is freed, each call below has a valid output pointer, so only the loaded flag
  // can explain the refusal.
  cnaFreeLibrary();
  EXPECT_EQ(cnaOpenPortByAdapter(1, 0, &h), CNA_STATUS_LIBRARY_NOT_LOADED);
  EXPECT_EQ(cnaOpenPortByPhysMACAddr(mac(1), &h), CNA_STATUS_LIBRARY_NOT_LOADED);
  EXPECT_EQ(cnaOpenPortByPortWWN(WWN{}, &h), CNA_STATUS_LIBRARY_NOT_LOADED);
  EXPECT_EQ(cnaClosePort(1), CNA_STATUS_LIBRARY_NOT_LOADED);
}

TEST_F(PortTest, OpenByInterfaceName) {
  refreshCache();
  cnaInterface* list = nullptr;
  uint32_t n = 0;
  ASSERT_EQ(cnaGetInterfaces(&list, &n), 0u);
  std::string own, foreign;
  for (uint32_t i = 0; i < n; ++i) {
    // Teams and VLANs are skipped because the name has to belong to a port itself. The empty()
    // tests keep the first match of each sort.
    if (list[i].isTarvex && !list[i].isTeam && !list[i].isVLAN && own.empty()) own = list[i].name;
    if (!list[i].isTarvex && foreign.empty()) foreign = list[i].name;
  }
  // The names were copied into strings above, so the list can be released before they are used.
  cnaFreeMem(list);
  // The host must have an interface of its own for this test. A foreign one is optional, and its
  // check is skipped when there is none.
  ASSERT_FALSE(own.empty());
  CNA_HANDLE h = 0;
  ASSERT_EQ(cnaOpenPortByIfName(own.c_str(), &h), 0u);
  EXPECT_EQ(cnaClosePort(h), 0u);
  EXPECT_EQ(cnaOpenPortByIfName("{no-such-interface}", &h), CNA_STATUS_NOT_FOUND);
  if (!foreign.empty()) { EXPECT_EQ(cnaOpenPortByIfName(foreign.c_str(), &h), CNA_STATUS_NOT_TARVEX_PORT); }
}

TEST_F(PortTest, CloseGivesBackOnlyPortHandles) {
  EventLogCapture log;
  adapterData a{};
  std::strcpy(a.serialNumber, "R4V0001");
  a.backEnd = CNA_BACKEND_DEMO;
  CNA_HANDLE adapter = 0;
  // The handle is made from a record filled in by hand, so no adapter has to be opened to get a
  // handle of the wrong kind.
  ASSERT_EQ(cnaCreateAdapterHandle(&adapter, &a), 0u);
  EXPECT_EQ(cnaClosePort(adapter), CNA_STATUS_INVALID_HANDLE);
  adapterData* still = nullptr;
  EXPECT_EQ(cnaParseAdapterHandle(adapter, &still), 0u);  // the adapter stays open
  EXPECT_EQ(cnaClosePort(9999), CNA_STATUS_INVALID_HANDLE);
  EXPECT_TRUE(log.contains("cnaClosePort() invalid port handle - error 10:"));

  // A port whose device no longer answers is given back all the same.
  const uint32_t port = openPort(CORLA);
  // The fault is planted after the open, so a valid handle exists and the close is the call that
  // meets the failure.
  fail("wz_open_handle", 5, dev(CORLA));
  // The error reports the device, not the handle, which is released anyway. A caller must not take
  // a nonzero status here as a reason to close again.
  EXPECT_NE(cnaClosePort(port), 0u);
  portData* gone = nullptr;
  EXPECT_EQ(cnaParsePortHandle(port, &gone), CNA_STATUS_INVALID_HANDLE);
}

// Unlike a port whose device fails, a demo port refused by the mode check keeps its handle, so the
// caller can still use or close it.
TEST_F(PortTest, ADemoPortClosesOnlyInDemoMode) {
  struct Case {
    uint32_t demoMode;
    CNA_STATUS expected;
  };
  for (const Case& c : {Case{0, CNA_STATUS_NOT_SUPPORTED}, Case{1, CNA_STATUS_SUCCESS}}) {
    SCOPED_TRACE(c.demoMode);
    const uint32_t port = openPort(R4V, 0, CNA_BACKEND_DEMO);
    // The flag is raised only around the close. It is global, so leaving it set would carry demo
    // mode into the next row.
    gDemoMode = c.demoMode;
    EXPECT_EQ(cnaClosePort(port), c.expected);
    gDemoMode = 0;
    if (c.expected != CNA_STATUS_SUCCESS) {
      portData* still = nullptr;
      EXPECT_EQ(cnaParsePortHandle(port, &still), 0u);  // the handle stays
    }
  }
}

TEST_F(PortTest, IdentityAndAlias) {
  const uint32_t port = openPort(BRISA);
  uint8_t phys[6];
  ASSERT_EQ(cnaGetPhysicalMACAddress(port, phys), 0u);
  EXPECT_EQ(std::memcmp(phys, specs_[BRISA].ports[0].permanentMac.data(), 6), 0);
  EXPECT_EQ(cnaGetPhysicalMACAddress(port, nullptr), CNA_STATUS_INVALID_PARAMETER);
  EXPECT_EQ(cnaGetPhysicalMACAddress(port + 50, phys), CNA_STATUS_INVALID_HANDLE);
  MACADDR cur;
  // The fill makes sure that a matching address was written by the call and was not there before.
  std::memset(&cur, 0xEE, sizeof cur);
  ASSERT_EQ(cnaGetPortCurrentAddr(port, &cur, 1), 0u);
  EXPECT_EQ(std::memcmp(cur.addr, specs_[BRISA].ports[0].currentMac.data(), 6), 0);
  uint32_t number = 0;
  EXPECT_EQ(cnaGetPortNo(port, &number), CNA_STATUS_NOT_SUPPORTED);

  EXPECT_EQ(cnaSetPortAlias(9999, "12345678901234567890123456789012"), CNA_STATUS_OUT_OF_RANGE);
  char alias[32];
  EXPECT_EQ(cnaGetPortAlias(port, nullptr, 32), CNA_STATUS_INVALID_PARAMETER);
  // A length of zero is reported as a short buffer, while a null buffer is a bad parameter even
  // with a usable length.
  EXPECT_EQ(cnaGetPortAlias(port, alias, 0), CNA_STATUS_BUFFER_TOO_SMALL);
}

// The limit is 31 characters, or 32 bytes with the terminator. A 32-character alias gets the same
// answer for an open port and for an unused number.
TEST_F(PortTest, AliasLengthIsCheckedBeforeTheHandle) {
  const uint32_t port = openPort(R4V);
  const std::string longest(31, 'a');
  struct Case {
    uint32_t handle;
    std::string alias;
    CNA_STATUS expected;
  };
  const Case cases[] = {
      {port, longest + "b", CNA_STATUS_OUT_OF_RANGE},
      {9999, longest + "b", CNA_STATUS_OUT_OF_RANGE},  // the handle is not examined
      {9999, longest, CNA_STATUS_INVALID_HANDLE},  // 31 characters pass on to the handle
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.alias.size());
    EXPECT_EQ(cnaSetPortAlias(c.handle, c.alias.c_str()), c.expected);
  }
}

TEST_F(PortTest, PortPropertiesFromTheLivePort) {
  const uint32_t port = openPort(R4V, 1);
  // Both settings are changed first, so the record has to show what the port holds now: VLAN 300
  // and 2048 buffers.
  ASSERT_EQ(cnaSetPortVLANID(port, 300), 0u);
  ASSERT_EQ(cnaSetTransmitBufferCount(port, 2048), 0u);
  cnaPortProperties pp;
  std::memset(&pp, 0xCC, sizeof pp);
  // The status speaks only for the last sub-getter, so the fields themselves are checked.
  cnaGetPortProperties(port, &pp);
  EXPECT_EQ(std::memcmp(pp.permanentAddr.addr, specs_[R4V].ports[1].permanentMac.data(), 6), 0);
  // Despite its name, PhysicalAddr carries the current address. The permanent one is in
  // permanentAddr.
  EXPECT_EQ(std::memcmp(pp.PhysicalAddr.addr, specs_[R4V].ports[1].currentMac.data(), 6), 0);
  EXPECT_STREQ(pp.interfaceName, dev(R4V, 1).c_str());
  EXPECT_EQ(pp.portVLANID, 300u);
  EXPECT_EQ(pp.txBufferCount, 2048u);
  EXPECT_EQ(pp.linkProperties.byte40, 0xCC);  // the sub-getter fills what it knows only

  // A second port of the adapter gets the next ordinal; the same port keeps its own.
  const uint32_t first = openPort(R4V, 0);
  cnaPortProperties other{};
  cnaGetPortProperties(first, &other);
  // Only inequality is checked, since ordinals follow the order in which ports are first seen and
  // not the port index: here port 1 was read before port 0.
  EXPECT_NE(other.portOrdinal, pp.portOrdinal);
  cnaPortProperties same{};
  cnaGetPortProperties(port, &same);
  EXPECT_EQ(same.portOrdinal, pp.portOrdinal);

  EXPECT_EQ(cnaGetPortProperties(port, nullptr), CNA_STATUS_INVALID_PARAMETER);
  EXPECT_EQ(cnaGetPortProperties(port + 77, &same), CNA_STATUS_INVALID_HANDLE);
}

TEST_F(PortTest, PortPropertiesFromTheCache) {
  refreshCache();
  const uint32_t port = openPort(CORLA);
  CacheCNAPort* rec = FindCacheCNAPortByCNAPortHandle(port);
  ASSERT_NE(rec, nullptr);
  // The pointer leads into the cache itself, so a value planted here shows up in later cached
  // reads. It marks the record as the cache's.
  rec->PortProperties.rssRingCount = 31;
  cnaPortProperties pp{};
  ASSERT_EQ(cnaGetPortProperties(port, &pp), 0u);
  // The cached answer is the whole record, byte for byte, and not a selection of its fields.
  EXPECT_EQ(std::memcmp(&pp, &rec->PortProperties, sizeof pp), 0);
  ASSERT_EQ(cnaGetPortPropertiesV2(port, &pp, 1), 0u);  // live: the port's own ring count
  EXPECT_NE(pp.rssRingCount, 31u);
}

TEST_F(PortTest, PortPropertiesAnswerTheLastSubGetter) {
  // Every sub-getter runs; the record's status is that of the last (PXE).
  const uint32_t port = openPort(R4V);
  ASSERT_EQ(cnaSetPortVLANID(port, 321), 0u);
  struct Case {
    const char* fault;
    bool lastFails;
  };
  for (const Case& c : {Case{"wz_check_pxe_status", true}, Case{"wz_get_link_status", false}}) {
    SCOPED_TRACE(c.fault);
    // Each row starts without faults. Otherwise the PXE fault of the first row would still decide
    // the status in the second.
    sim::update([](sim::Node& r) { sim::clearFaults(r); });
    fail(c.fault, 5, dev(R4V));
    uint8_t pxe = 0;
    // The PXE getter is called alone under the same fault, so its own answer serves as the
    // expected status and no fixed code is needed.
    const CNA_STATUS pxeStatus = cnaGetPXEEnabled(port, &pxe, 1);
    cnaPortProperties pp{};
    const CNA_STATUS st = cnaGetPortPropertiesV2(port, &pp, 1);
    if (c.lastFails) {
      EXPECT_NE(pxeStatus, 0u);
      EXPECT_EQ(st, pxeStatus);
    } else {
      // The link failure leaves no trace in the status: 0 says that the last getter worked, not
      // that every field was filled.
      EXPECT_EQ(st, 0u);
    }
    EXPECT_EQ(pp.portVLANID, 321u);  // a getter after the failure still ran
    EXPECT_STREQ(pp.interfaceName, dev(R4V).c_str());
  }
}

TEST_F(PortTest, PhysicalMacComesFromTheCacheOnlyWithNparManagement) {
  refreshCache();
  const uint32_t port = openPort(CORLA);
  CacheCNAPort* rec = FindCacheCNAPortByCNAPortHandle(port);
  ASSERT_NE(rec, nullptr);
  const uint8_t cached[6] = {0x02, 0xC0, 0xC1, 0xC2, 0xC3, 0xC4};
  std::memcpy(rec->physicalMAC.addr, cached, 6);
  struct Case {
    uint32_t nparFlag;
    const uint8_t* expected;
  };
  // Cache mode is on in both rows, so the flag alone decides the source: 0 gives the port's
  // permanent address, 1 the planted one.
  for (const Case& c : {Case{0, specs_[CORLA].ports[0].permanentMac.data()}, Case{1, cached}}) {
    SCOPED_TRACE(c.nparFlag);
    gNparMgmtFuncPresent = c.nparFlag;
    uint8_t mac[6] = {};
    ASSERT_EQ(cnaGetPhysicalMACAddress(port, mac), 0u);
    EXPECT_EQ(std::memcmp(mac, c.expected, 6), 0);
  }
  gNparMgmtFuncPresent = 0;
}

TEST_F(PortTest, ChipFamilyOfAPort) {
  struct Case {
    Fam f;
    uint8_t brisa, corla, r4v, generation;
  };
  // The generation answer covers R4V and CORLA but not BRISA, so it is wider than the R4V test: a
  // CORLA port gives 0 for one and 1 for the other.
  for (const Case& c : {Case{R4V, 0, 0, 1, 1}, Case{CORLA, 0, 1, 0, 1}, Case{BRISA, 1, 0, 0, 0}}) {
    const uint32_t port = openPort(c.f);
    EXPECT_EQ(cnaIsBrisaPort(port), c.brisa);
    EXPECT_EQ(cnaIsCorlaPort(port), c.corla);
    EXPECT_EQ(cnaIsR4VPort(port), c.r4v);
    EXPECT_EQ(cnaIsR4VGenerationPort(port), c.generation);
    EXPECT_EQ(cnaIsDraventPort(port), 0);
  }
  uint8_t answer = 0;
  // The settings exports check the loaded flag before the pointer. This one does it the other way
  // round, so a null pointer gets the same answer before and after the library is freed.
  EXPECT_EQ(cnaGetIsR4VPort(1, nullptr), CNA_STATUS_INVALID_PARAMETER);
  cnaFreeLibrary();
  EXPECT_EQ(cnaGetIsR4VPort(1, nullptr), CNA_STATUS_INVALID_PARAMETER);  // the pointer comes first
  EXPECT_EQ(cnaGetIsR4VPort(1, &answer), CNA_STATUS_LIBRARY_NOT_LOADED);
}

}  // namespace
