// The WMI access layer over a host with NDIS and adapter-driver objects.
#include "wmiFixture.h"

#include "cnaMVCache.h"
#include "cnaMVCacheEnrich.h"
#include "cnaWMI.h"
#include "sim/wmi.h"
#include "wzhw.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <thread>

using namespace plat;
using wmitest::mac;

namespace {

// A name with a quote and a backslash, one that is a prefix of it, and one
// that differs from it only by escaping.
const char kNameA[] = "Tarvex 10G \\ Adapter 'A' #2";
// This is kNameA without its last three characters, so a lookup that cut the name or compared only
// a prefix would answer with this adapter's addresses.
const char kPrefixOfA[] = "Tarvex 10G \\ Adapter 'A'";
// The text here is what escaping kNameA yields. Put into a query unescaped it would read back as
// kNameA, and kNameA escaped twice would find this instance, so either slip returns a wrong
// address and not just a failure.
const char kEscapedA[] = "Tarvex 10G \\\\ Adapter \\'A\\' #2";
const char kGuidA[] = "{A0000000-0000-0000-0000-00000000000A}";
const char kGuidPrefix[] = "{B0000000-0000-0000-0000-00000000000B}";
const char kGuidEscaped[] = "{C0000000-0000-0000-0000-00000000000C}";
const char kGuidDown[] = "{D0000000-0000-0000-0000-00000000000D}";

class WmiLayer : public wmitest::WmiHost {
 protected:
  // The third field of a spec is the permanent address and the fourth the current one. The current
  // address ends in a byte 0x10 higher, so a test can tell from the last byte which adapter and
  // which address was read.
  void addObjects(sim::SimHost& h) override {
    sim::NdisAdapterSpec a{kNameA, kGuidA, mac(1), mac(0x11)};
    // The value needs more than 16 bits: the 16-bit VLAN lookup must give 5, while the 32-bit
    // readers must give 0x10005.
    a.vlanId = 0x10005;
    // The receive and transmit counts differ, so a test sees it when the two are swapped.
    a.receiveErrors = 7;
    a.transmitErrors = 9;
    h.addNdisAdapter(a);
    h.addNdisAdapter({kPrefixOfA, kGuidPrefix, mac(2), mac(0x12)});
    h.addNdisAdapter({kEscapedA, kGuidEscaped, mac(3), mac(0x13)});
    // The fourth adapter is both disconnected and inactive. The status tests use it as the
    // counterpart of the first one, and its name needs no escaping.
    sim::NdisAdapterSpec down{"Tarvex 10G #4", kGuidDown, mac(4), mac(0x14)};
    down.connected = false;
    down.active = false;
    h.addNdisAdapter(down);
    // Each is a PCI function of the maker's adapters.
    uint32_t fn = 0;
    // The GUID ties a PCI device to the NDIS adapter added above, and fn gives the four devices
    // the numbers 0 to 3.
    for (const char* guid : {kGuidA, kGuidPrefix, kGuidEscaped, kGuidDown})
      h.addNetDevice(sim::pciNetDevice(wzhw::kVendorId, wzhw::kR4VIds[0], wzhw::kVendorId, 0x8120, 0x54, 3, 0, fn++,
                                       guid, "Tarvex 10G"));
  }
  static std::array<uint8_t, 6> bytes(const sim::Mac& m) { return m; }
};

TEST_F(WmiLayer, EscapedNamesFindExactlyTheirInstance) {
  struct Case {
    const char* guid;
    uint8_t currentLast;
  };
  // All three names come from the same stem, so a lookup by GUID passes only if the name found on
  // the way is escaped once and compared whole.
  for (const Case& c : {Case{kGuidA, 0x11}, Case{kGuidPrefix, 0x12}, Case{kGuidEscaped, 0x13}}) {
    uint8_t out[6] = {};
    ASSERT_EQ(wmiGetCurrentAddressByGUID(c.guid, out), 0u) << c.guid;
    EXPECT_EQ(out[5], c.currentLast) << c.guid;
    ASSERT_EQ(wmiGetPermanentAddressByGUID(c.guid, out), 0u);
    // The permanent address ends 0x10 lower than the current one: for the first adapter 0x11 -
    // 0x10 = 0x01.
    EXPECT_EQ(out[5], c.currentLast - 0x10);
  }
  // The guid member carries an instance name in this loop, because the lookup below starts from
  // the name and needs no GUID.
  for (const Case& c : {Case{kNameA, 0x11}, Case{kPrefixOfA, 0x12}, Case{kEscapedA, 0x13}}) {
    MACADDR m;
    // The filler makes the zero checks on the reserved bytes mean something: they pass only if the
    // call wrote those bytes too.
    std::memset(&m, 0xEE, sizeof m);
    ASSERT_EQ(cnaGetLocalAdminAddressWithNDisName(0, &m, c.guid), 0u) << c.guid;
    EXPECT_EQ(m.addr[5], c.currentLast);
    EXPECT_EQ(m.reserved[0], 0);
    EXPECT_EQ(m.reserved[1], 0);
  }
}

TEST_F(WmiLayer, LongNamesAreQueriedWhole) {
  // Escaped, this name is far longer than 192 characters; a cut would name
  // its prefix, which is an instance too.
  std::string longName(120, '\\');
  // Escaping doubles the 120 backslashes to 240 characters. A cut at 192 would leave 96 escaped
  // pairs, which is exactly this name.
  std::string prefix = longName.substr(0, 96);
  sim::update([&](sim::Node& r) {
    // Only the prefix gets an instance, with an address ending in 0x66. If the long name were cut,
    // the lookup would succeed with that address.
    sim::addWmiInstance(r, sim::kNsWmi, "MSNdis_EthernetCurrentAddress",
                        {{"InstanceName", Variant::ofStr(sim::toU16(prefix))},
                         {"NdisCurrentAddress", [] {
                            auto o = std::make_shared<WmiObject>(u"MSNdis_NetworkAddress", false);
                            o->addProperty(u"Address", VT_ARRAY | VT_UI1, Variant::ofBytes(mac(0x66)));
                            return Variant::ofObject(o);
                          }()}});
  });
  MACADDR m{};
  // No instance has the long name, so the right answer is a failure. The same call with the prefix
  // further down shows that the tempting instance can really be found.
  EXPECT_EQ(cnaGetLocalAdminAddressWithNDisName(0, &m, longName.c_str()), 24u);
  EXPECT_TRUE(logged("Error retrieving MSNdis_EthernetCurrentAddress property"));
  ASSERT_EQ(cnaGetLocalAdminAddressWithNDisName(0, &m, prefix.c_str()), 0u);
  EXPECT_EQ(m.addr[5], 0x66);
}

TEST_F(WmiLayer, GuidLookupsIgnoreCaseOneWayOnly) {
  char name[256] = {};
  // The GUID is given in lower case and the host holds it in upper case, so this direction has to
  // compare without regard to case.
  ASSERT_EQ(getNDisInstanceNameFromDeviceGUID("{a0000000-0000-0000-0000-00000000000a}", name, sizeof name), 0u);
  EXPECT_STREQ(name, kNameA);
  char guid[128] = {};
  ASSERT_EQ(getDeviceGUIDFromNDisInstanceName(kNameA, guid, sizeof guid), 0u);
  EXPECT_STREQ(guid, kGuidA);
  // Only the first letter differs from kNameA, and that is enough for the lookup by name to fail
  // with 5, the same answer an unknown GUID gets below.
  EXPECT_EQ(getDeviceGUIDFromNDisInstanceName("tarvex 10G \\ Adapter 'A' #2", guid, sizeof guid), 5u);
  EXPECT_EQ(getNDisInstanceNameFromDeviceGUID("{E0000000-0000-0000-0000-00000000000E}", name, sizeof name), 5u);
  // The name needs room for its terminator.
  EXPECT_EQ(getNDisInstanceNameFromDeviceGUID(kGuidA, name, sizeof kNameA - 1), 2u);
  EXPECT_EQ(getNDisInstanceNameFromDeviceGUID(kGuidA, name, sizeof kNameA), 0u);
}

TEST_F(WmiLayer, PortScanFindsAndStoresTheInstance) {
  // The port is opened without a stored name, so the instance has to be found by comparing
  // permanent addresses.
  uint32_t h = openPort(mac(1));
  char name[256];
  char guid[128];
  ASSERT_EQ(getPortWmiNdisInstanceAndGuidName(h, name, sizeof name, guid, sizeof guid), 0u);
  EXPECT_STREQ(name, kNameA);
  EXPECT_STREQ(guid, kGuidA);
  // The name found is kept in the port's record, where later calls can check it and skip the scan.
  EXPECT_STREQ(record(h)->WmiNdisInstanceName, kNameA);
  EXPECT_TRUE(logged("getPortWmiNdisInstanceName() portData->portPhysAddr=\"02:5a:1d:10:ab:01\" Found, "
                     "InstanceName/Desc=Tarvex 10G \\ Adapter 'A' #2"));
  // A small buffer takes what fits.
  char small[8];
  // Eight bytes hold seven characters and the terminator. Unlike the lookup by GUID, which answers
  // 2 for a short buffer, this one cuts the name and reports success.
  ASSERT_EQ(getPortWmiNdisInstanceName(h, small, sizeof small), 0u);
  EXPECT_STREQ(small, "Tarvex ");
}

TEST_F(WmiLayer, StoredNameIsCheckedWithoutAScan) {
  // An object whose address cannot be read stands first: a scan ends on it.
  sim::update([](sim::Node& r) {
    auto* ns = r.child("wmi")->find("namespace", "name", sim::kNsWmi, true);
    sim::Node broken("instance");
    broken.set("class", "MSNdis_EthernetPermanentAddress");
    // The instance gets a name but no NdisPermanentAddress, so reading the address from it fails.
    sim::writeVariant(broken.add("prop").set("name", "InstanceName"), Variant::ofStr(u"Broken"));
    // It must stand before the seeded instances: a scan for the first adapter would otherwise
    // match before it reached the broken one.
    ns->children.insert(ns->children.begin(), broken);
  });
  // With the right name stored, the lookup succeeds although the broken object is there, which
  // shows that it asked for the one instance and did not walk them all.
  uint32_t stored = openPort(mac(1), kNameA);
  char name[256];
  EXPECT_EQ(getPortWmiNdisInstanceName(stored, name, sizeof name), 0u);
  EXPECT_STREQ(name, kNameA);
  // The same address without a stored name forces the scan, which stops at the broken object with
  // 24 and does not go on to the match behind it.
  uint32_t fresh = openPort(mac(1));
  EXPECT_EQ(getPortWmiNdisInstanceName(fresh, name, sizeof name), 24u);
  EXPECT_TRUE(logged("WMI Property MSNdis_EthernetPermanentAddress::NdisPermanentAddress not found"));
  // A scan that failed must leave the record empty, or later calls would start from a wrong name.
  EXPECT_STREQ(record(fresh)->WmiNdisInstanceName, "");
}

TEST_F(WmiLayer, RenumberedAdapterIsFoundAgain) {
  // The stored name now belongs to another port's address, then to nothing.
  for (const char* stale : {kPrefixOfA, "Tarvex 10G #99"}) {
    // The first stale name has an instance, but with the address of mac(2); the second has none.
    // Both must lead to a new scan by the port's own address.
    uint32_t h = openPort(mac(1), stale);
    char name[256];
    ASSERT_EQ(getPortWmiNdisInstanceName(h, name, sizeof name), 0u) << stale;
    EXPECT_STREQ(name, kNameA);
    // The record is corrected as well, so the next call finds a stored name that fits.
    EXPECT_STREQ(record(h)->WmiNdisInstanceName, kNameA);
  }
  EXPECT_TRUE(logged("getPortWmiNdisInstanceName() Failed"));
}

TEST_F(WmiLayer, UnknownPortMacAndHandle) {
  // No adapter has this address and no instance has this name, so both the check of the stored
  // name and the scan come up empty.
  uint32_t h = openPort(mac(0x77), "Tarvex 10G #99");
  char name[256];
  EXPECT_EQ(getPortWmiNdisInstanceName(h, name, sizeof name), 5u);
  EXPECT_TRUE(logged("getPortWmiNdisInstanceName() portData->portPhysAddr=\"02:5a:1d:10:ab:77\" not found."));
  EXPECT_STREQ(record(h)->WmiNdisInstanceName, "Tarvex 10G #99");  // left as it was
  // A handle that was not opened gives 10, apart from the 5 of a valid port whose adapter cannot
  // be found.
  EXPECT_EQ(getPortWmiNdisInstanceName(h + 100, name, sizeof name), 10u);
}

TEST_F(WmiLayer, VlanIdKeepsItsLowBits) {
  uint16_t vlan = 0;
  ASSERT_EQ(wmiGetVlanIdByGUID(kGuidA, &vlan), 0u);
  // 0x10005 cut to 16 bits is 5.
  EXPECT_EQ(vlan, 5);
  // The failure comes from turning the GUID into a name, as the log line shows, so the VLAN object
  // is not what is missing here.
  EXPECT_EQ(wmiGetVlanIdByGUID("{E0000000-0000-0000-0000-00000000000E}", &vlan), 5u);
  EXPECT_TRUE(logged("getNDisInstanceNameFromDeviceGUID()GUID={E0000000-0000-0000-0000-00000000000E}; failed with "
                     "error 5:"));
}

TEST_F(WmiLayer, MissingObjectsAnswer24) {
  sim::update([](sim::Node& r) { sim::removeWmiInstances(r, sim::kNsWmi, "MSNdis_EthernetCurrentAddress"); });
  // The nines show that a failed lookup leaves the caller's buffer as it was.
  uint8_t out[6] = {9, 9, 9, 9, 9, 9};
  // The GUID still leads to a name, because only the address objects were removed. That is why the
  // answer is 24 and not the 5 of an unknown GUID.
  EXPECT_EQ(wmiGetCurrentAddressByGUID(kGuidA, out), 24u);
  EXPECT_EQ(out[0], 9);
  EXPECT_TRUE(logged("Error retrieving MSNdis_EthernetCurrentAddress object for " + std::string(kGuidA)));
}

TEST_F(WmiLayer, LinkStatusAndErrors) {
  struct Case {
    sim::Mac port;
    uint32_t status, duplex;
    uint64_t speed, rx, tx;
  };
  // The connected adapter gives status 1, duplex 3 and speed 10000 with its counts of 7 and 9. The
  // disconnected one gives status 2, duplex 1 and zeros, and the call succeeds for it too.
  for (const Case& c : {Case{mac(1), 1, 3, 10000, 7, 9}, Case{mac(4), 2, 1, 0, 0, 0}}) {
    cnaLinkProperties p{};
    ASSERT_EQ(getPortLinkStatusAndErrors(openPort(c.port), &p), 0u);
    EXPECT_EQ(p.linkStatus, c.status);
    EXPECT_EQ(p.linkSpeed, c.speed);
    EXPECT_EQ(p.duplex, c.duplex);
    EXPECT_EQ(p.flowControlEnabled, 1);
    EXPECT_EQ(p.receiveErrors, c.rx);
    EXPECT_EQ(p.transmitErrors, c.tx);
  }
  // One of the objects read for the properties is taken away, to see that its failure is reported
  // without ending the other reads.
  sim::update([](sim::Node& r) { sim::removeWmiInstances(r, sim::kNsWmi, "MSNdis_ReceiveError"); });
  cnaLinkProperties p{};
  EXPECT_EQ(getPortLinkStatusAndErrors(openPort(mac(1)), &p), 24u);
  EXPECT_EQ(p.transmitErrors, 9u);  // the other reads went on
  EXPECT_TRUE(logged("Error retrieving MSNdis_ReceiveError property"));
}

TEST_F(WmiLayer, LinkAndHardwareStatus) {
  // None of the expected results is 9, so an output the call forgot to set is noticed.
  uint32_t cs = 9, ca = 9, hs = 9, ha = 9;
  ASSERT_EQ(getPortLinkAndHardwareStatus(kNameA, &cs, &ca, &hs, &ha), 0u);
  EXPECT_EQ(cs, 0u);
  EXPECT_EQ(ca, 1u);
  EXPECT_EQ(hs, 0u);
  EXPECT_EQ(ha, 1u);
  EXPECT_TRUE(logged("****InstanceName = 'Tarvex 10G \\ Adapter 'A' #2';  connStatus=0, connAlive=1, hwStatus=0, "
                     "hwAlive=1"));
  ASSERT_EQ(getPortLinkAndHardwareStatus("Tarvex 10G #4", &cs, &ca, &hs, &ha), 0u);
  // Here 1 means disconnected, while in the link properties of the test above a disconnected port
  // has status 2. The two calls do not share their codes.
  EXPECT_EQ(cs, 1u);
  EXPECT_EQ(ca, 0u);
  // For a name without an instance the call answers 24, and the outputs read as disconnected and
  // not alive.
  EXPECT_EQ(getPortLinkAndHardwareStatus("No such adapter", &cs, &ca, &hs, &ha), 24u);
  EXPECT_EQ(cs, 1u);
  EXPECT_EQ(ha, 0u);
}

// The FCoE VLAN ID of the adapter driver's NPIV object, a uint32 that WMI
// hands out as VT_I4, reaches the port's record.
TEST_F(WmiLayer, NpivVlanIdReachesTheRecord) {
  const std::array<uint8_t, 8> wwn{0x20, 0, 0x02, 0x5a, 0x1d, 1, 2, 3};
  const char16_t* name = u"PCI\\VEN_1\\FCoE_0";
  sim::update([&](sim::Node& r) {
    // The WWN stands in this object and the VLAN ID in the one below. Their common InstanceName is
    // what links them, so the lookup goes from WWN to name and from name to VLAN ID.
    sim::addWmiInstance(r, sim::kNsWmi, "WZ_FibrePortNPIVAttributes",
                        {{"InstanceName", Variant::ofStr(name)}, {"WWPN", Variant::ofBytes(wwn)}});
    sim::addWmiInstance(r, sim::kNsWmi, "WZ_FibrePortNPIVAttributesV2",
                        {{"InstanceName", Variant::ofStr(name)}, {"VLANID", Variant::ofUI4(1002)}});
  });
  CacheCNAPort p{};
  p.portHandle = openPort(mac(1), {}, wwn);
  // The interface name is a GUID that none of the seeded adapters has; the description is the
  // instance name of the first adapter.
  std::snprintf(p.interface.name, sizeof p.interface.name, "%s", "{11111111-0000-0000-0000-000000000001}");
  std::snprintf(p.interface.description, sizeof p.interface.description, "%s", kNameA);
  addCacheCNAPortLinkageData(&p);
  EXPECT_EQ(p.fcoeLinkage[0].fcoeVlanID, 1002);
  // The value alone would not show a reader that complained about the variant type, so the log is
  // checked too.
  EXPECT_FALSE(logged("Error retrieving WZ_FibrePortNPIVAttributes2::VLANID parameter"));
}

TEST_F(WmiLayer, NpivInstanceByWwn) {
  const std::array<uint8_t, 8> wwn{0x20, 0, 0x02, 0x5a, 0x1d, 1, 2, 3};
  std::array<uint8_t, 8> other = wwn;
  // The two WWNs differ in their last byte only, so the comparison must cover all eight.
  other[7] = 4;
  sim::update([&](sim::Node& r) {
    // The instance with the other WWN is added first. A search that took the first object would
    // return the name ending in _1.
    sim::addWmiInstance(r, sim::kNsWmi, "WZ_FibrePortNPIVAttributes",
                        {{"InstanceName", Variant::ofStr(u"PCI\\VEN_1\\O'Brien_1")}, {"WWPN", Variant::ofBytes(other)}});
    sim::addWmiInstance(r, sim::kNsWmi, "WZ_FibrePortNPIVAttributes",
                        {{"InstanceName", Variant::ofStr(u"PCI\\VEN_1\\O'Brien_0")}, {"WWPN", Variant::ofBytes(wwn)}});
  });
  uint32_t h = openPort(mac(1), {}, wwn);
  char name[256];
  ASSERT_EQ(getPortWmiNPIVInstanceName(h, name, sizeof name), 0u);
  EXPECT_STREQ(name, "PCI\\VEN_1\\O'Brien_0");
  EXPECT_STREQ(record(h)->WmiNPIVInstanceName, "PCI\\VEN_1\\O'Brien_0");
  // The second call finds the name the first one stored and checks it against the WWN; the log
  // line is what tells this path from a new search.
  ASSERT_EQ(getPortWmiNPIVInstanceName(h, name, sizeof name), 0u);
  EXPECT_TRUE(logged("getPortWmiNPIVInstanceName() early exit, stored WmiNPIVInstanceName is correct"));

  // A stored name of the other WWN is searched again.
  uint32_t stale = openPort(mac(1), {}, wwn, "PCI\\VEN_1\\O'Brien_1");
  ASSERT_EQ(getPortWmiNPIVInstanceName(stale, name, sizeof name), 0u);
  EXPECT_STREQ(name, "PCI\\VEN_1\\O'Brien_0");

  // No instance has this WWN. The NPIV search answers 10 for that, where the NDIS search answers
  // 5.
  std::array<uint8_t, 8> unknown{};
  EXPECT_EQ(getPortWmiNPIVInstanceName(openPort(mac(1), {}, unknown), name, sizeof name), 10u);
  EXPECT_TRUE(logged("getPortWmiNPIVInstanceName() portData->wwpn=\"00:00:00:00:00:00:00:00\" not found."));
}

TEST_F(WmiLayer, ConnectFailureOfALookup) {
  sim::update([](sim::Node& r) { sim::setFault(r, "wmi.ConnectServer", 0x80041003u, "root\\wmi"); });
  char name[256];
  EXPECT_EQ(getPortWmiNdisInstanceName(openPort(mac(1)), name, sizeof name), 23u);
  EXPECT_TRUE(logged("cnaConnectToWMIService failed with error "));
  // The lookup must give back the COM initialization it made even though the connect failed;
  // otherwise the count would stay above 0.
  EXPECT_EQ(sim::comInitCount(), 0u);
}

// ---- queries and readers --------------------------------------------------------------

class Readers : public WmiLayer {
 protected:
  // The base class sets up the host first, because the connection is made to that host.
  void SetUp() override {
    WmiLayer::SetUp();
    ASSERT_EQ(cnaConnectToWMIService(u"root\\wmi", &svc_), 0u);
  }
  // The order is the reverse of SetUp: the connection is given up while the host is still there.
  void TearDown() override {
    cnaDisconnectFromWMIService(svc_);
    WmiLayer::TearDown();
  }
  // It starts as null because googletest runs TearDown even after a fatal failure in SetUp, and
  // TearDown passes this pointer on.
  WmiServices* svc_ = nullptr;
};

TEST_F(Readers, QueryFirstLogsFailuresUnlessQuiet) {
  EXPECT_EQ(wmiExecQueryFirst(nullptr, "SELECT * FROM MSNdis_VlanIdentifier"), nullptr);
  EXPECT_EQ(wmiExecQueryFirst(svc_, nullptr), nullptr);
  EXPECT_NE(wmiExecQueryFirst(svc_, "SELECT * FROM MSNdis_VlanIdentifier"), nullptr);
  // The quiet calls must come before the loud ones, since the check for a missing "Query: " line
  // covers what has been logged so far.
  EXPECT_EQ(wmiExecQueryFirstQuiet(svc_, "SELECT * FROM MSNdis_VlanIdentifier WHERE InstanceName = 'x'"), nullptr);
  EXPECT_EQ(wmiExecQueryFirstQuiet(svc_, "SELECT * FROM"), nullptr);
  EXPECT_FALSE(logged("Query: "));
  // A well-formed query without a match is logged with 1, which is WBEM_S_FALSE.
  EXPECT_EQ(wmiExecQueryFirst(svc_, "SELECT * FROM MSNdis_VlanIdentifier WHERE InstanceName = 'x'"), nullptr);
  EXPECT_TRUE(logged("Query: \"SELECT * FROM MSNdis_VlanIdentifier WHERE InstanceName = 'x'\" returned no results "
                     "(error=1)"));
  // The number in the log is 0x80041017, WBEM_E_INVALID_QUERY, printed as a signed value.
  EXPECT_EQ(wmiExecQueryFirst(svc_, "SELECT * FROM"), nullptr);
  EXPECT_TRUE(logged("Query: \"SELECT * FROM\" failed with error -2147217385"));
}

// Each integer reader takes the variant types WMI hands its CIM type out in,
// and nothing else.
TEST(IntegerReaders, TakeTheTypesWindowsHandsOut) {
  // The three flags say which reader accepts the value. A uint16 arrives as VT_I4, so the 16-bit
  // reader takes that type too, but only from 0 to 0xFFFF: 7 passes, -1 and 0x10000 do not.
  struct Case {
    Variant value;
    bool uint32Read, int32Read, uint16Read;
  } cases[] = {
      {Variant::ofI4(7), true, true, true},
      {Variant::ofI4(-1), true, true, false},
      {Variant::ofI4(0x10000), true, true, false},
      {Variant::ofUI4(0xFFFFFFFFu), true, true, false},
      {Variant::ofUI2(0xFFFF), false, false, true},
      {Variant::ofI2(7), false, false, false},
      {Variant::ofUI1(7), false, false, false},
      {Variant::ofBool(true), false, false, false},
      {Variant::ofStr(u"7"), false, false, false},
      {Variant::null(), false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "vt " << c.value.vt << " value " << c.value.i);
    WmiObject o(u"X", false);
    // The property is declared with the value's own type, so no conversion gets between the row
    // and the reader.
    o.addProperty(u"p", c.value.vt, c.value);
    uint32_t u32 = 0, i32 = 0;
    uint16_t u16 = 0;
    EXPECT_EQ(GetPropUInt32(&o, u"p", &u32), c.uint32Read);
    EXPECT_EQ(GetPropInt32(&o, u"p", &i32), c.int32Read);
    EXPECT_EQ(GetPropInt16(&o, u"p", &u16), c.uint16Read);
    if (c.uint32Read) {
      // The bits are kept and the sign is not: -1 comes out as 0xFFFFFFFF.
      EXPECT_EQ(u32, static_cast<uint32_t>(c.value.i));
    }
    if (c.uint16Read) {
      EXPECT_EQ(u16, static_cast<uint16_t>(c.value.i));
    }
  }
  WmiObject o(u"X", false);
  o.addProperty(u"a", VT_ARRAY | VT_UI4, Variant::ofArray(VT_UI4, {Variant::ofUI4(1), Variant::ofUI4(2)}));
  o.addProperty(u"b", VT_ARRAY | VT_I4, Variant::ofArray(VT_I4, {Variant::ofI4(3)}));
  o.addProperty(u"c", VT_ARRAY | VT_BSTR, Variant::ofStrArray({u"3"}));
  // Signed and unsigned 32-bit arrays are both accepted, while the string array below is refused
  // although its text is a number.
  for (const char16_t* name : {u"a", u"b"}) {
    uint32_t* values = nullptr;
    uint32_t count = 0;
    EXPECT_TRUE(GetPropInt32Array(&o, name, &values, &count));
    // The reader allocates the array and the caller owns it, to be released with free and not with
    // delete.
    std::free(values);
  }
  uint32_t* values = nullptr;
  uint32_t count = 0;
  EXPECT_FALSE(GetPropInt32Array(&o, u"c", &values, &count));
}

TEST_F(Readers, TypedReaders) {
  // wqlLiteral escapes the backslash and the quotes in the name; without it the quote before A
  // would end the literal.
  auto obj = wmiExecQueryFirst(svc_, ("SELECT * FROM MSNdis_VlanIdentifier WHERE InstanceName = '" +
                                      wqlLiteral(kNameA) + "'").c_str());
  ASSERT_NE(obj, nullptr);
  uint32_t u = 0;
  EXPECT_TRUE(GetPropInt32(obj.get(), u"NdisVlanId", &u));
  EXPECT_EQ(u, 0x10005u);
  u = 0;
  EXPECT_TRUE(GetPropUInt32(obj.get(), u"NdisVlanId", &u));  // a uint32, handed out as VT_I4
  EXPECT_EQ(u, 0x10005u);
  uint8_t b = 0;
  EXPECT_TRUE(GetPropBool(obj.get(), u"Active", &b));
  // VARIANT_TRUE is -1, of which the low byte is 0xFF. Code that uses this reader has to test for
  // nonzero, not for 1.
  EXPECT_EQ(b, 0xFF);
  char text[8];
  EXPECT_TRUE(GetPropString(obj.get(), u"InstanceName", text, sizeof text));
  // The text is cut to seven characters and the terminator, and the reader still reports success.
  EXPECT_STREQ(text, "Tarvex ");
  EXPECT_FALSE(GetPropString(obj.get(), u"NdisVlanId", text, sizeof text));
  uint16_t s = 0;
  // The value 0x10005 does not fit 16 bits. The log names type 3, VT_I4, which the reader does
  // accept for smaller values.
  EXPECT_FALSE(GetPropInt16(obj.get(), u"NdisVlanId", &s));
  EXPECT_TRUE(logged("GetPropInt16() error - unexpected val type: 3"));
  EXPECT_FALSE(GetPropInt32(obj.get(), u"NoSuchProperty", &u));
  // This is 0x80041002, WBEM_E_NOT_FOUND, as a signed number.
  EXPECT_TRUE(logged("GetPropInt32() error - Get() operation failed with error: -2147217406"));

  EXPECT_TRUE(PutPropInt32(obj.get(), u"NdisVlanId", 12));
  EXPECT_TRUE(GetPropInt32(obj.get(), u"NdisVlanId", &u));
  EXPECT_EQ(u, 12u);
  // Writing changes a property that exists and does not add a new one.
  EXPECT_FALSE(PutPropInt32(obj.get(), u"NoSuchProperty", 1));
}

TEST_F(Readers, NullValueIsAnUnexpectedType) {
  WmiObject o(u"C", false);
  o.addProperty(u"N", VT_I4, Variant::null());
  uint32_t u = 77;
  EXPECT_FALSE(GetPropInt32(&o, u"N", &u));
  // A null value, type 1 or VT_NULL, is refused and does not become 0; the caller's variable keeps
  // what it held.
  EXPECT_EQ(u, 77u);
  EXPECT_TRUE(logged("GetPropInt32() error - unexpected val type: 1"));
}

TEST_F(Readers, ArraysAndEmbeddedObjects) {
  WmiObject o(u"C", false);
  const uint8_t six[] = {1, 2, 3, 4, 5, 6};
  const int32_t fw[] = {4, 0x0C03};
  o.addProperty(u"Bytes", VT_ARRAY | VT_UI1, Variant::ofBytes(six));
  o.addProperty(u"Empty", VT_ARRAY | VT_UI1, Variant::ofBytes({}));
  o.addProperty(u"Ints", VT_ARRAY | VT_I4, Variant::ofI4Array(fw));
  o.addProperty(u"Texts", VT_ARRAY | VT_BSTR, Variant::ofStrArray({u"a"}));
  auto emb = std::make_shared<WmiObject>(u"E", false);
  emb->addProperty(u"X", VT_I4, Variant::ofI4(3));
  o.addProperty(u"Obj", VT_UNKNOWN, Variant::ofObject(emb));
  o.addProperty(u"NoObj", VT_UNKNOWN, Variant::null());

  uint8_t out[8] = {};
  // Four of the six bytes are asked for, so the fifth byte of the buffer must stay 0.
  ASSERT_TRUE(GetPropByteArray(&o, u"Bytes", out, 4));
  EXPECT_EQ(out[3], 4);
  EXPECT_EQ(out[4], 0);  // no more than asked
  std::memset(out, 0xAA, sizeof out);
  // An empty array counts as a successful read of no bytes. A caller that needs a full address
  // cannot tell from the result alone that the buffer was filled.
  EXPECT_TRUE(GetPropByteArray(&o, u"Empty", out, 8));
  EXPECT_EQ(out[0], 0xAA);
  EXPECT_FALSE(GetPropByteArray(&o, u"Obj", out, 8));
  EXPECT_FALSE(GetPropByteArray(&o, u"Texts", out, 8));

  uint32_t* values = nullptr;
  uint32_t count = 0;
  ASSERT_TRUE(GetPropInt32Array(&o, u"Ints", &values, &count));
  ASSERT_EQ(count, 2u);
  EXPECT_EQ(values[1], 0x0C03u);
  std::free(values);
  // The elements must be 32-bit integers; an array of bytes is not widened.
  EXPECT_FALSE(GetPropInt32Array(&o, u"Bytes", &values, &count));

  std::unique_ptr<WmiObject> got;
  ASSERT_TRUE(GetPropObject(&o, u"Obj", &got));
  uint32_t x = 0;
  EXPECT_TRUE(GetPropInt32(got.get(), u"X", &x));
  EXPECT_EQ(x, 3u);
  // got still holds the object from the read above, so the null check after this call shows that a
  // failed read clears it.
  EXPECT_FALSE(GetPropObject(&o, u"NoObj", &got));
  EXPECT_EQ(got, nullptr);
}

// ---- text helpers ----------------------------------------------------------------------

struct EscapeCase {
  const char* text;
  // This is the buffer size passed to the call, terminator included: size 4 turns "abcdef" into
  // "abc".
  uint32_t size;
  const char* expected;
};

class Escape : public ::testing::TestWithParam<EscapeCase> {};

TEST_P(Escape, DoublesBackslashesAndEscapesQuotes) {
  const EscapeCase& c = GetParam();
  char buf[64];
  // The filler would run on behind the text if the terminator were missing, and the comparison
  // would then fail.
  std::memset(buf, 'Z', sizeof buf);
  EXPECT_EQ(wqlEscapeBackslashes(c.text, buf, c.size), buf);
  EXPECT_STREQ(buf, c.expected);
}

// For "ab\cd" in 4 bytes, the two letters, the escape pair and the terminator need 5, so "ab" is
// left. For "ab'cd" 5 bytes are given, so the pair still fits and c does not.
INSTANTIATE_TEST_SUITE_P(
    Texts, Escape,
    ::testing::Values(EscapeCase{"plain", 64, "plain"}, EscapeCase{"a\\b", 64, "a\\\\b"},
                      EscapeCase{"it's", 64, "it\\'s"}, EscapeCase{"\\'", 64, "\\\\\\'"},
                      EscapeCase{"", 64, ""}, EscapeCase{"abcdef", 4, "abc"},
                      // An escape pair that does not fit is left out with the rest.
                      EscapeCase{"ab\\cd", 4, "ab"}, EscapeCase{"ab'cd", 5, "ab\\'"}));

TEST(EscapeEdges, NothingToDo) {
  char buf[4] = {'x', 'y', 'z', '\0'};
  EXPECT_EQ(wqlEscapeBackslashes(nullptr, buf, 4), buf);
  // With a size of 0 not even a terminator may be written, and buf keeps its text.
  EXPECT_EQ(wqlEscapeBackslashes("a", buf, 0), buf);
  EXPECT_STREQ(buf, "xyz");
  EXPECT_EQ(wqlEscapeBackslashes("a", nullptr, 4), nullptr);
  // Every quote gets a backslash, so 300 become 600: wqlLiteral returns a string that grows as
  // needed.
  EXPECT_EQ(wqlLiteral(std::string(300, '\'')).size(), 600u);
}

TEST(WbemStatusName, Names) {
  struct Case {
    uint32_t status;
    const char* name;
  };
  // The last three statuses have no name here and come back as lowercase hexadecimal text, among
  // them 0x40009 and 0x8004103b, each one past a status in this table.
  for (const Case& c : {Case{0, "WBEM_NO_ERROR/WBEM_S_NO_ERROR/WBEM_S_SAME"}, Case{1, "WBEM_S_FALSE"},
                        Case{0x40001, "WBEM_S_ALREADY_EXISTS"}, Case{0x40006, "WBEM_OPERATION_CANCELLED"},
                        Case{0x40008, "WBEM_S_DUPLICATE_OBJECTS"}, Case{0x80041001u, "WBEM_E_FAILED"},
                        Case{0x80041002u, "WBEM_E_NOT_FOUND"}, Case{0x80041017u, "WBEM_E_INVALID_QUERY"},
                        Case{0x8004103Au, "WBEM_E_INVALID_OBJECT_PATH"},
                        Case{0x80042002u, "WBEMESS_E_REGISTRATION_TOO_PRECISE"}, Case{2, "0x2"},
                        Case{0x40009, "0x40009"}, Case{0x8004103Bu, "0x8004103b"}}) {
    EXPECT_EQ(sim::toUtf8(wbemStatusName(c.status)), c.name) << std::hex << c.status;
  }
}

// The text handed out stays the caller's while another thread asks for a name.
TEST(WbemStatusName, TextOfOneThreadIsNotOverwrittenByAnother) {
  const char16_t* mine = wbemStatusName(0x80041002u);
  // 0x40009 has no name, so its text has to be made for the call. That must not happen in storage
  // the first thread's pointer refers to.
  std::thread other([] { wbemStatusName(0x40009); });
  // The join makes sure the other call is finished before the first text is read again.
  other.join();
  EXPECT_EQ(sim::toUtf8(mine), "WBEM_E_NOT_FOUND");
}

TEST(TextHelpers, AnsiAndWide) {
  // The 8-bit text here is UTF-8: a byte that starts no character is '?'.
  char16_t* w = ansiToWide("a\xc3\xa9\xe2\x82\xac");
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(std::u16string(w), u"a\u00e9\u20ac");
  // The lone byte 0xe9 would begin a longer UTF-8 character, but the text ends there, so one '?'
  // takes its place.
  char16_t* broken = ansiToWide("a\xe9");
  ASSERT_NE(broken, nullptr);
  EXPECT_EQ(std::u16string(broken), u"a?");
  std::free(broken);
  char* a = wideToAnsi(u"x\u00e9\u4e2d");
  ASSERT_NE(a, nullptr);
  EXPECT_STREQ(a, "x\xc3\xa9\xe4\xb8\xad");  // UTF-8, the 8-bit text here
  // Both directions return memory the caller owns and releases with free.
  std::free(w);
  std::free(a);
  EXPECT_EQ(ansiToWide(nullptr), nullptr);
  EXPECT_EQ(wideToAnsi(nullptr), nullptr);
}

TEST(HostArch, KeepsNoText) {
  // Even a well-known architecture name is not found, and a null argument is answered with false
  // as well.
  EXPECT_FALSE(hostArchContains("IA64"));
  EXPECT_FALSE(hostArchContains(nullptr));
}

}  // namespace
