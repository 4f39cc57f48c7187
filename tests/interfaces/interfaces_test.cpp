// The host interface list and the registry and device lookups behind it, on
// simulated hosts built per test.
#include "EventLogCapture.h"
#include "TestHost.h"
#include "sim/teaming.h"

#include "cnaInterfaces.h"
#include "cnaProperties.h"
#include "cnaWMI.h"
#include "netMIVOAPI.h"
#include "netMIVOAPIMain.h"
#include "plat/host.h"
#include "sim/interfaces.h"
#include "sim/registry.h"
#include "sim/wmi.h"
#include "wzhw.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The one NIC of another maker on the default host. Tests use it as the interface that must be
// listed but not marked as the maker's own.
constexpr char kOtherNic[] = "{8F3C2B6E-61D4-4A0B-9E27-3C51A0D4E1F2}";

// Owns the array that cnaGetInterfaces() hands out and frees it with cnaFreeMem(), also when a
// failed ASSERT leaves the test early. Do not copy a List, since both copies would free the same
// block. Fill one a second time only if the first call left items null, or the first array is
// lost.
struct List {
  cnaInterface* items = nullptr;
  uint32_t count = 0;
  ~List() {
    if (items) cnaFreeMem(items);
  }
  std::vector<cnaInterface> vec() const { return {items, items + count}; }
  // Compares names exactly and returns the first match, or null. The pointer leads into the array
  // itself, so it is valid no longer than the List.
  const cnaInterface* find(const std::string& name) const {
    for (uint32_t i = 0; i < count; ++i)
      if (name == items[i].name) return &items[i];
    return nullptr;
  }
};

std::vector<uint8_t> mac(uint8_t last) { return {0x02, 0x11, 0x22, 0x33, 0x44, last}; }

// The default host without the teaming driver: the legacy road.
class Interfaces : public TestHost {
 protected:
  // With the driver removed, the load in SetUp() leaves gTeamingLibraryAvailable at 0, and that
  // flag is what sends cnaGetInterfaces() down the legacy road. Fixtures that need another host
  // override this method again.
  sim::SimHost buildHost(const std::string& folder) override {
    auto h = TestHost::buildHost(folder);
    sim::removeTeaming(h);
    return h;
  }
  // The host is installed by the base before the library loads. Tests that later call rebuild() or
  // sim::update() do not load again, so they rely on the lookups reading the host at the time of
  // the call.
  void SetUp() override {
    TestHost::SetUp();
    ASSERT_EQ(cnaLoadLibrary(), 0u);
  }
  void TearDown() override {
    cnaFreeLibrary();
    // A load that finds the teaming library marks it for the process (a free
    // keeps the mark); the next case starts as a process does, without it.
    gTeamingLibraryAvailable = 0;
    TestHost::TearDown();
  }
  // A fresh host with the changes of fn, replacing the default host.
  void rebuild(const std::function<void(sim::SimHost&)>& fn) {
    // Starts from an empty host rather than the default one, so the interface list holds just what
    // fn adds. Tests that expect an exact count depend on this.
    sim::SimHost h = sim::SimHost::create(hostDir());
    h.setTimeScale(0);
    fn(h);
    reinstall(h);
  }
  // Reads the names from the simulated host and not through the calls under test, so the expected
  // values have a source of their own. Tests index the result, with 0 and 1 being the first
  // adapter's two ports.
  static std::vector<std::string> r4vPorts() {
    return sim::readValue<std::vector<std::string>>([](const sim::Node& r) { return sim::portNames(r); });
  }
  // The interfaces of the default host's Dravent NIC functions, in host order.
  static std::vector<std::string> draventPorts() {
    return sim::readValue<std::vector<std::string>>([](const sim::Node& r) {
      std::vector<std::string> out;
      // A host without this node gives an empty list. The rfind() call with position 0 is a prefix
      // test, so descriptions that go on after the fixed text count too.
      if (const sim::Node* netif = r.child("netif"))
        for (const sim::Node* i : netif->all("interface"))
          if (i->get("description").rfind("Dravent 10GbE CNA", 0) == 0) out.push_back(i->get("guid"));
      return out;
    });
  }
};

// ---- checks and the default host ---------------------------------------------------

TEST_F(Interfaces, ArgumentsAndLoadedFlag) {
  // The outputs start as a bad pointer and 77, so the later checks show that the not-loaded
  // failure really clears both. A caller may then test the pointer without having set it first.
  cnaInterface* items = reinterpret_cast<cnaInterface*>(0x1);
  uint32_t count = 77;
  EXPECT_EQ(cnaGetInterfaces(nullptr, &count), 1u);
  EXPECT_EQ(cnaGetInterfaces(&items, nullptr), 1u);
  cnaFreeLibrary();
  EXPECT_EQ(cnaGetInterfaces(&items, &count), 11u);
  EXPECT_EQ(items, nullptr);
  EXPECT_EQ(count, 0u);
  // The library has been freed by now and TearDown() frees it once more, so cnaFreeLibrary() has
  // to put up with a second call.
  cnaInterface one{};
  EXPECT_EQ(cnaGetInterface(kOtherNic, &one), 11u);
}

// Every export that takes a text, or fills one, answers 1 for NULL, live and
// in demo mode.
TEST_F(Interfaces, NullTextsAnswer1) {
  struct Case {
    const char* name;
    std::function<CNA_STATUS()> call;
  };
  cnaInterface itf{};
  ipProperties* ip = nullptr;
  cnaIfResources resources{};
  cnaIfDriverInfo driver{};
  CNA_IF_PROPERTY_LIST list{};
  CNA_HANDLE port = 0;
  char path[256];
  uint8_t board[4096];
  // The lambdas hold references to the locals above, so the table must not outlive this scope. The
  // last four entries pass a null output buffer with a non-zero size; the ones before them pass a
  // null input text.
  const Case cases[] = {
      {"cnaGetInterface", [&] { return cnaGetInterface(nullptr, &itf); }},
      {"cnaGetInterfaceV2", [&] { return cnaGetInterfaceV2(nullptr, &itf, 1); }},
      {"cnaGetIPProperties", [&] { return cnaGetIPProperties(nullptr, &ip); }},
      {"cnaGetIPPropertiesV2", [&] { return cnaGetIPPropertiesV2(nullptr, &ip, 1); }},
      {"cnaGetIfResources", [&] { return cnaGetIfResources(nullptr, &resources); }},
      {"cnaGetIfDriver", [&] { return cnaGetIfDriver(nullptr, &driver); }},
      {"cnaGetIfPropertyList", [&] { return cnaGetIfPropertyList(nullptr, &list); }},
      {"cnaSetIfPropertyList", [&] { return cnaSetIfPropertyList(nullptr, &list); }},
      {"cnaOpenPortByIfName", [&] { return cnaOpenPortByIfName(nullptr, &port); }},
      {"cnaSetPortAlias", [&] { return cnaSetPortAlias(port, nullptr); }},
      {"cnaSetAdapterAlias", [&] { return cnaSetAdapterAlias(0, nullptr); }},
      {"cnaGetDriverUtilPath", [&] { return cnaGetDriverUtilPath(nullptr, path, sizeof path); }},
      {"cnaNparGetBoardInfo", [&] { return cnaNparGetBoardInfo(nullptr, sizeof board, board); }},
      {"cnaSetEventLogFile", [&] { return cnaSetEventLogFile(nullptr); }},
      {"cnaGetVersion", [&] { return cnaGetVersion(nullptr, 64); }},
      {"cnaGetEventLogFileName", [&] { return cnaGetEventLogFileName(nullptr, 64); }},
      {"cnaGetAdapterAlias", [&] { return cnaGetAdapterAlias(0, nullptr, 32); }},
      {"cnaGetPortAlias", [&] { return cnaGetPortAlias(port, nullptr, 32); }},
  };
  for (const char* mode : {"0", "1"}) {
    // The stream is a temporary and closes at the end of the statement, so the file is complete
    // before the reload. The library must be freed and loaded again because demo mode is taken
    // from this file during the load, as the check of gDemoMode confirms.
    std::ofstream("agent.properties") << "host.demomode=" << mode << "\n";
    cnaFreeLibrary();
    ASSERT_EQ(cnaLoadLibrary(), 0u);
    ASSERT_EQ(gDemoMode, mode[0] == '1' ? 1u : 0u);
    for (const Case& c : cases) EXPECT_EQ(c.call(), 1u) << c.name << " demo mode " << mode;
  }
}

TEST_F(Interfaces, DefaultHostMarksOwnAdaptersAndLeavesOutLoopback) {
  List l;
  ASSERT_EQ(cnaGetInterfaces(&l.items, &l.count), 0u);
  std::vector<std::string> own = r4vPorts();
  ASSERT_EQ(own.size(), 8u);
  const std::vector<std::string> dravent = draventPorts();
  ASSERT_EQ(dravent.size(), 2u);
  own.insert(own.end(), dravent.begin(), dravent.end());
  // The 8 ports and 2 Dravent functions make 10, and the other NIC brings the count to 11. A
  // loopback record that slipped through would make it 12.
  EXPECT_EQ(l.count, own.size() + 1);  // and the other maker's NIC, no loopback
  for (const std::string& name : own) {
    const cnaInterface* r = l.find(name);
    ASSERT_NE(r, nullptr) << name;
    EXPECT_EQ(r->isTarvex, 1) << name;
    // A sum of zero shows in one check that none of the three role flags is set: without teaming,
    // a port is neither team, VLAN nor member.
    EXPECT_EQ(r->isTeam + r->isVLAN + r->isSlave, 0) << name;
  }
  const cnaInterface* other = l.find(kOtherNic);
  ASSERT_NE(other, nullptr);
  EXPECT_EQ(other->isTarvex, 0);
  EXPECT_STREQ(other->alias, "Local Area Connection");
  EXPECT_STREQ(other->description, "Gigabit PCIe Network Controller");
  const uint8_t otherMac[6] = {0x02, 0x7a, 0x1e, 0x68, 0x12, 0x34};
  EXPECT_EQ(std::memcmp(other->currentMAC.addr, otherMac, 6), 0);
  for (const cnaInterface& r : l.vec()) EXPECT_NE(r.ifType, 24u);
  // Sorted by description.
  for (uint32_t i = 1; i < l.count; ++i) EXPECT_LE(std::strcmp(l.items[i - 1].description, l.items[i].description), 0);
}

TEST_F(Interfaces, LoopbackAndTunnelInterfacesNeverAppear) {
  const struct {
    uint32_t ifType;
    bool listed;
  } cases[] = {{24, false}, {131, false}, {6, true}, {71, true}};
  std::vector<std::string> guids;
  // Adds the interfaces to the installed host next to the default ones. The GUIDs are collected in
  // table order, so guids[n] belongs to cases[n] in the checks below.
  sim::update([&](sim::Node& r) {
    for (const auto& c : cases) {
      sim::InterfaceSpec i;
      i.guid = sim::newGuidText(r);
      i.description = "Interface of type " + std::to_string(c.ifType);
      i.ifType = c.ifType;
      i.mac = mac(static_cast<uint8_t>(c.ifType));
      sim::addInterface(r, i);
      guids.push_back(i.guid);
    }
  });
  List l;
  ASSERT_EQ(cnaGetInterfaces(&l.items, &l.count), 0u);
  for (size_t n = 0; n < guids.size(); ++n) {
    SCOPED_TRACE(cases[n].ifType);
    const cnaInterface* r = l.find(guids[n]);
    // Absence is part of the expectation: types 24 and 131 must give no record at all, while 6 and
    // 71 must be found even though no device was added behind them.
    EXPECT_EQ(r != nullptr, cases[n].listed);
    if (r) { EXPECT_EQ(r->ifType, cases[n].ifType); }
  }
}

TEST_F(Interfaces, RecordFieldsComeFromTheHost) {
  rebuild([](sim::SimHost& h) {
    sim::InterfaceSpec i;
    i.guid = "{11111111-2222-3333-4444-555555555555}";
    // Both texts are longer than their record fields. The 300 characters come back as 255 and the
    // 40 of the alias as 31, which leaves one byte each for the closing zero.
    i.description = std::string(300, 'D');
    i.alias = std::string(40, 'A');
    i.ifIndex = 17;
    i.operStatus = 1;
    i.mtu = 1500;
    i.flags = 0x180 | 0x4;
    i.mac = mac(0x01);
    h.addInterface(i);
  });
  List l;
  ASSERT_EQ(cnaGetInterfaces(&l.items, &l.count), 0u);
  ASSERT_EQ(l.count, 1u);
  const cnaInterface& r = l.items[0];
  EXPECT_STREQ(r.name, "{11111111-2222-3333-4444-555555555555}");
  EXPECT_EQ(std::string(r.description), std::string(255, 'D'));  // bounded and terminated
  EXPECT_EQ(std::string(r.alias), std::string(31, 'A'));
  EXPECT_EQ(r.ifIndex, 17u);
  EXPECT_EQ(r.status, 1u);
  EXPECT_EQ(r.ifType, 6u);
  // The record holds a frame size and not the MTU of the host: 1500 plus the 14 bytes of an
  // Ethernet header.
  EXPECT_EQ(r.MTU, 1514u);
  EXPECT_EQ(r.operStatus, 1u);
  EXPECT_EQ(r.osFlags, 0x184u);
  EXPECT_EQ(std::memcmp(r.currentMAC.addr, mac(0x01).data(), 6), 0);
  EXPECT_EQ(r.currentMAC.reserved[0] | r.currentMAC.reserved[1], 0);
  EXPECT_EQ(r.isTarvex, 0);  // no device behind it
  const uint8_t* raw = reinterpret_cast<const uint8_t*>(&r);
  // These bytes are checked by raw offset, so stale memory in them would show even where no member
  // is named. A change to the layout of cnaInterface moves the range and needs new limits here.
  for (size_t b = 465; b < 492; ++b) EXPECT_EQ(raw[b], 0) << b;
}

TEST_F(Interfaces, MtuAsFrameSizeStatusAndIndex) {
  struct Case {
    uint32_t mtu, frame, oper, status, flags, index;
  };
  // A value is raised only when it lies less than 50 below a standard frame.
  const std::vector<Case> cases = {
      {1500, 1514, 1, 1, 0x180, 21}, {9000, 9014, 2, 2, 0x180, 22}, {1460, 1460, 3, 3, 0x180, 23},
      {1464, 1464, 7, 2, 0x180, 24}, {1465, 1514, 5, 2, 0x180, 25}, {1400, 1400, 1, 1, 0x100, 126},
      {8970, 9014, 1, 1, 0x080, 27}, {9014, 9014, 1, 1, 0x180, 28},
  };
  rebuild([&](sim::SimHost& h) {
    for (size_t n = 0; n < cases.size(); ++n) {
      sim::InterfaceSpec i;
      // The GUID ends in the case number as a single digit. An eleventh case would make the text
      // one character too long, so a longer table needs another way to build names.
      i.guid = "{00000000-0000-0000-0000-00000000000" + std::to_string(n) + "}";
      i.description = "case " + std::to_string(n);
      i.mtu = cases[n].mtu;
      i.operStatus = cases[n].oper;
      i.flags = cases[n].flags;
      // Case n gets IPv4 index 21 + n and IPv6 index 121 + n, so the number in the record tells
      // which one was taken. Case 5 has flags 0x100 and expects 126, the IPv6 index; case 6 has
      // 0x080 and expects 27, the IPv4 one.
      i.ifIndex = 20 + static_cast<uint32_t>(n) + 1;
      i.ipv6IfIndex = 120 + static_cast<uint32_t>(n) + 1;
      h.addInterface(i);
    }
  });
  List l;
  ASSERT_EQ(cnaGetInterfaces(&l.items, &l.count), 0u);
  ASSERT_EQ(l.count, cases.size());
  for (size_t n = 0; n < cases.size(); ++n) {
    const cnaInterface* r = l.find("{00000000-0000-0000-0000-00000000000" + std::to_string(n) + "}");
    ASSERT_NE(r, nullptr);
    // The limit lies between 1464 and 1465. From 1465 to 1514 is 49, so the value is raised to
    // 1514; from 1464 it is 50, so the value stays. In the same way 8970 is 44 below 9014 and is
    // raised, while 1400 is 114 below 1514 and stays.
    EXPECT_EQ(r->MTU, cases[n].frame) << cases[n].mtu;
    // The operational states 1, 2 and 3 are passed on as they are, while 5 and 7 both become 2.
    EXPECT_EQ(r->status, cases[n].status) << cases[n].oper;
    EXPECT_EQ(r->ifIndex, cases[n].index) << n;  // IPv4 off, IPv6 on: the IPv6 index
  }
}

TEST_F(Interfaces, AdapterAddressFailureIsReturned) {
  // Two error codes show that the status depends on the reason: 8 comes back as 13 and 31 as 14.
  // The same List can be used for both calls because a failure leaves no array behind.
  sim::update([](sim::Node& r) { sim::setFault(r, "GetAdaptersAddresses", 8); });
  List l;
  EXPECT_EQ(cnaGetInterfaces(&l.items, &l.count), 13u);
  sim::update([](sim::Node& r) { sim::setFault(r, "GetAdaptersAddresses", 31); });
  EXPECT_EQ(cnaGetInterfaces(&l.items, &l.count), 14u);
  EXPECT_EQ(l.items, nullptr);
}

// ---- legacy teaming driver road ------------------------------------------------------

TEST_F(Interfaces, UnlistedDisabledPortOfTheMakerIsAppendedAsNonTarvex) {
  // The port is taken off the Windows list and loses its NDIS adapter, but its device and registry
  // keys stay. The record must therefore come from the step that appends ports Windows does not
  // list, which is why its index is 0.
  std::string hidden = r4vPorts()[1];
  sim::update([&](sim::Node& r) {
    sim::findInterface(r, hidden)->setU("listed", 0);
    sim::removeNdisAdapter(r, hidden);
  });
  List l;
  ASSERT_EQ(cnaGetInterfaces(&l.items, &l.count), 0u);
  const cnaInterface* r = l.find(hidden);
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->ifIndex, 0u);
  EXPECT_EQ(r->status, 2u);
  EXPECT_EQ(r->ifType, 6u);
  // Windows does not list it and it has no addresses: a disabled interface.
  EXPECT_EQ(r->isTarvex, 0);
  // The appended record carries all three role flags at once, unlike a listed port, where they are
  // zero. Code that reads one of these flags must not take it as ruling out the others.
  EXPECT_EQ(r->isSlave, 1);
  EXPECT_EQ(r->isTeam, 1);
  EXPECT_EQ(r->isVLAN, 1);
}

TEST_F(Interfaces, NicLibraryFailureFailsTheLegacyRoad) {
  // The fault happens after Windows could already have supplied its interfaces, yet the caller
  // gets the status and an empty result, not a partial list.
  sim::update([](sim::Node& r) { sim::setFault(r, "wz_get_adapter_ports", 14); });
  List l;
  EXPECT_EQ(cnaGetInterfaces(&l.items, &l.count), 14u);
  EXPECT_EQ(l.items, nullptr);
  EXPECT_EQ(l.count, 0u);
}

TEST_F(Interfaces, ANetworkClassKeyThatCannotBeOpenedFailsTheLegacyRoad) {
  // The capture has to exist before the call so that the message reaches it. Status 14 is also
  // what a failed NIC library gives, so the log line is what proves that the registry step failed.
  EventLogCapture log;
  sim::update([](sim::Node& r) { sim::reg::deleteKey(r, sim::kNetClassKey); });
  List l;
  EXPECT_EQ(cnaGetInterfaces(&l.items, &l.count), 14u);
  EXPECT_EQ(l.items, nullptr);
  EXPECT_EQ(l.count, 0u);
  EXPECT_TRUE(log.contains("appendRegistrySlaveInterfaces: RegOpenKeyEx("));
}

// A legacy team of two ports with one VLAN on it.
class LegacyTeam : public Interfaces {
 protected:
  // An interface of the legacy teaming driver's virtual miniport.
  static void addVirtual(sim::SimHost& h, const char* guid, const char* desc, const char* inst,
                         const std::vector<uint8_t>& m, const char* component = "wzvtidp_vminiport") {
    sim::InterfaceSpec i;
    i.guid = guid;
    i.description = desc;
    i.mac = m;
    h.addInterface(i);
    // The interface puts the entry on the Windows list; the device with the same GUID gives it the
    // component and instance IDs by which the driver is recognised. The component is a parameter
    // so that a fixture can add a miniport of another maker.
    sim::NetDeviceSpec d;
    d.instanceId = inst;
    d.guid = guid;
    d.description = desc;
    d.componentId = component;
    h.addNetDevice(d);
  }
  static constexpr const char* kTeam = "{7E000000-0000-0000-0000-0000000000A1}";
  static constexpr const char* kVlan = "{7E000000-0000-0000-0000-0000000000B2}";
  sim::SimHost buildHost(const std::string& folder) override {
    // Builds on an empty host, not on the default one, so that the two ports of this single
    // adapter are the whole R4V set and can both be members.
    sim::SimHost h = sim::SimHost::create(folder);
    h.addR4VAdapter(sim::makeAdapter(wzhw::kR4VIds[0], "RFE0001", 2));
    addVirtual(h, kTeam, "Team A", "WZVTIDP\\TEAM\\0001", mac(0x10));
    addVirtual(h, kVlan, "VLAN 100", "WZVTIDP\\VLAN\\0002", mac(0x10));
    // The port names are chosen by the host, so they are read back after the adapter has been
    // added and then used as registry key names.
    std::vector<std::string> ports = sim::portNames(h.root());
    const std::string teams = kVtTeamsKeyPath, adapters = kVtAdaptersKeyPath;
    auto dw = [&](const std::string& k, const char* n, uint32_t v) { h.setRegValue(k, n, plat::RegValue::ofDword(v)); };
    // TeamId ties the entries together: team, VLAN and both ports carry 1. VlanId then separates
    // the two entries below the teams key, where 0 makes a team and 100 a VLAN. The ports stand
    // below the adapters key with nothing but the TeamId.
    dw(teams + "\\" + kTeam, "TeamId", 1);
    dw(teams + "\\" + kTeam, "VlanId", 0);
    dw(teams + "\\" + kTeam, "TeamType", 3);
    dw(teams + "\\" + kVlan, "TeamId", 1);
    dw(teams + "\\" + kVlan, "VlanId", 100);
    dw(teams + "\\" + kVlan, "TeamType", 3);
    for (const std::string& p : ports) dw(adapters + "\\" + p, "TeamId", 1);
    return h;
  }
};

TEST_F(LegacyTeam, TeamVlanAndMembersAreMarked) {
  List l;
  ASSERT_EQ(cnaGetInterfaces(&l.items, &l.count), 0u);
  const cnaInterface* team = l.find(kTeam);
  const cnaInterface* vlan = l.find(kVlan);
  ASSERT_NE(team, nullptr);
  ASSERT_NE(vlan, nullptr);
  EXPECT_EQ(team->isTarvex, 1);
  EXPECT_EQ(team->isTeam, 1);
  EXPECT_EQ(team->isVLAN, 0);
  EXPECT_EQ(vlan->isTarvex, 1);
  EXPECT_EQ(vlan->isTeam, 0);
  EXPECT_EQ(vlan->isVLAN, 1);
  EXPECT_EQ(vlan->vlanId, 100u);
  for (const std::string& p : r4vPorts()) {
    const cnaInterface* m = l.find(p);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->isSlave, 1) << p;  // team members
    EXPECT_EQ(m->isTarvex, 1) << p;
  }
}

// A VLAN of the legacy teaming driver over another maker's miniport (so not
// the maker's): its VLAN ID comes from the registry, and WMI has its NDIS
// objects but no readable NdisVlanId.
class ForeignVlan : public LegacyTeam {
 protected:
  static constexpr const char* kForeign = "{7E000000-0000-0000-0000-0000000000D4}";
  sim::SimHost buildHost(const std::string& folder) override {
    sim::SimHost h = LegacyTeam::buildHost(folder);
    // The instance ID still starts with that of the legacy driver, so the device is handled as its
    // VLAN, but the other component ID keeps isTarvex at 0.
    addVirtual(h, kForeign, "Other VLAN", "WZVTIDP\\VLAN\\0004", mac(0x40), "other_vminiport");
    h.setRegValue(std::string(kVtTeamsKeyPath) + "\\" + kForeign, "VlanId", plat::RegValue::ofDword(55));
    sim::NdisAdapterSpec n;
    n.instanceName = "Other VLAN";
    n.guid = kForeign;
    h.addNdisAdapter(n);
    // The instance is removed and then added again without NdisVlanId. If the old one stayed, the
    // query could find a readable ID under the same name, and the fallback to the registry would
    // not be tested.
    sim::removeWmiInstances(h.root(), sim::kNsWmi, "MSNdis_VlanIdentifier", "InstanceName", "Other VLAN");
    sim::addWmiInstance(h.root(), sim::kNsWmi, "MSNdis_VlanIdentifier",
                        {{"InstanceName", plat::Variant::ofStr(u"Other VLAN")}, {"Active", plat::Variant::ofBool(true)}});
    return h;
  }
};

TEST_F(ForeignVlan, AnUnreadableWmiVlanIdKeepsTheRegistryVlanId) {
  // The value 99 is a marker. The lookup answers 0 although it wrote nothing, so a caller must set
  // the variable beforehand and cannot take status 0 as proof of an ID. This is how the list below
  // keeps the 55 from the registry.
  uint16_t vid = 99;
  ASSERT_EQ(wmiGetVlanIdByGUID(kForeign, &vid), 0u);
  EXPECT_EQ(vid, 99u);  // the property cannot be read: left as it was
  List l;
  ASSERT_EQ(cnaGetInterfaces(&l.items, &l.count), 0u);
  const cnaInterface* vlan = l.find(kForeign);
  ASSERT_NE(vlan, nullptr);
  EXPECT_EQ(vlan->isTarvex, 0);
  EXPECT_EQ(vlan->isVLAN, 1);
  EXPECT_EQ(vlan->vlanId, 55u);
}

TEST_F(LegacyTeam, RegistryAttributes) {
  std::vector<std::string> ports = r4vPorts();
  std::string key;
  // The class key is found by GUID first, and its path is then handed to the attribute lookup.
  // getDeviceAttrFromGUID() further down needs the GUID alone.
  ASSERT_EQ(openNetClassKeyByGUID(kTeam, &key), 0u);
  deviceAttr a;
  ASSERT_EQ(getDeviceAttrFromRegistry(key, kTeam, &a), 0u);
  EXPECT_EQ(a.isTarvex, 1u);
  EXPECT_EQ(a.isVirtual, 1u);
  EXPECT_EQ(a.isVLAN, 0u);
  EXPECT_EQ(a.teamId, 1u);
  EXPECT_EQ(a.teamMode, 1u);  // type 3
  // The two members are the ports whose adapter keys carry the team's TeamId, in the same order as
  // the host reports them.
  ASSERT_EQ(a.memberCount, 2u);
  EXPECT_EQ(ports[0], a.members[0]);
  EXPECT_EQ(ports[1], a.members[1]);

  ASSERT_EQ(openNetClassKeyByGUID(kVlan, &key), 0u);
  ASSERT_EQ(getDeviceAttrFromGUID(kVlan, &a), 0u);  // the legacy driver's device
  EXPECT_EQ(a.isVLAN, 1u);
  EXPECT_EQ(a.vlanId, 100u);
  ASSERT_EQ(a.memberCount, 1u);
  EXPECT_STREQ(a.members[0], kTeam);  // a VLAN on a team: the team

  // A physical port: the maker's, not virtual, nothing more.
  ASSERT_EQ(openNetClassKeyByGUID(ports[0].c_str(), &key), 0u);
  ASSERT_EQ(getDeviceAttrFromRegistry(key, ports[0].c_str(), &a), 0u);
  EXPECT_EQ(a.isTarvex, 1u);
  EXPECT_EQ(a.isVirtual, 0u);
  // The same deviceAttr was filled twice before, with two members and then with one, so a count of
  // 0 also shows that a lookup clears what was left. The port is a team member, but that is not
  // reported here.
  EXPECT_EQ(a.memberCount, 0u);

  // ComponentID is required: without it the lookup fails and does not fall back to a default. The
  // null name in the next check answers 1 although the value is still missing, so arguments are
  // checked before the registry is read.
  plat::regDeleteValue(key, "ComponentID");
  EXPECT_EQ(getDeviceAttrFromRegistry(key, ports[0].c_str(), &a), 14u);
  EXPECT_EQ(getDeviceAttrFromRegistry(key, nullptr, &a), 1u);
}

TEST_F(LegacyTeam, VlanDirectlyOnAnAdapterTakesItsBindings) {
  std::vector<std::string> ports = r4vPorts();
  const std::string vlan2 = "{7E000000-0000-0000-0000-0000000000C3}";
  std::string teams = kVtTeamsKeyPath, adapters = kVtAdaptersKeyPath;
  plat::regCreateKey(teams + "\\" + vlan2);
  // A TeamId of 0 means that the VLAN sits on no team, so its member cannot be found through a
  // team number. The lookup has to search the binding lists of the adapters.
  plat::regSetValue(teams + "\\" + vlan2, "TeamId", plat::RegValue::ofDword(0));
  plat::regSetValue(teams + "\\" + vlan2, "VlanId", plat::RegValue::ofDword(7));
  // The VLAN stands second in the list and in lower case, while its key uses upper case. Finding
  // it shows that the whole list is searched and that this comparison ignores case, unlike the
  // lookup of class keys by GUID.
  plat::regSetValue(adapters + "\\" + ports[1], "MiniportBindingList",
                    plat::RegValue::ofMulti({"{AAAA}", "{7e000000-0000-0000-0000-0000000000c3}"}));
  sim::update([&](sim::Node& r) { sim::reg::createKey(r, std::string(kNetClassKeyPath) + "\\0099"); });
  std::string key = std::string(kNetClassKeyPath) + "\\0099";
  // This component ID marks the bare key as belonging to the teaming driver. The key has no
  // NetCfgInstanceId, so the test passes its path directly instead of looking it up by GUID.
  plat::regSetValue(key, "ComponentID", plat::RegValue::ofString("wz_vtidmp"));
  deviceAttr a;
  ASSERT_EQ(getDeviceAttrFromRegistry(key, vlan2.c_str(), &a), 0u);
  EXPECT_EQ(a.isVLAN, 1u);
  EXPECT_EQ(a.vlanId, 7u);
  ASSERT_EQ(a.memberCount, 1u);
  EXPECT_EQ(ports[1], a.members[0]);
}

TEST_F(LegacyTeam, AdapterTeamIdListAndBindings) {
  std::vector<std::string> ports = r4vPorts();
  std::string adapters = kVtAdaptersKeyPath;
  plat::regCreateKey(adapters + "\\{NOTEAM}");
  std::vector<cnaTeamAdapterEntry> list(8);
  // The count goes in as the room in the array and comes back as the number of entries: 8 in, then
  // 3 out for two ports and the added key.
  uint32_t count = 8;
  ASSERT_EQ(cnaGetTeamVLANAdapterRegistryList(list.data(), &count), 0u);
  ASSERT_EQ(count, 3u);
  EXPECT_EQ(ports[0], list[0].guid);
  EXPECT_EQ(list[0].teamId, 1u);
  EXPECT_STREQ(list[2].guid, "{NOTEAM}");
  EXPECT_EQ(list[2].teamId, 0u);  // no TeamId: listed with 0
  // No room and no array are both refused with 2. A refused call sets the count to 0, so it has to
  // be set again before the next try.
  count = 0;
  EXPECT_EQ(cnaGetTeamVLANAdapterRegistryList(list.data(), &count), 2u);
  count = 4;
  EXPECT_EQ(cnaGetTeamVLANAdapterRegistryList(nullptr, &count), 2u);
  EXPECT_EQ(count, 0u);

  char buf[256];
  uint32_t n = 99;
  // The meaning of a binding depends on what is asked for: a team answers with its VLAN, a port
  // with its team, and a VLAN with an empty list and status 0.
  ASSERT_EQ(getVTInterfaceBindings(kTeam, buf, sizeof buf, &n), 0u);  // a team lists its VLANs
  ASSERT_EQ(n, 1u);
  EXPECT_STREQ(buf, kVlan);
  ASSERT_EQ(getVTInterfaceBindings(ports[0].c_str(), buf, sizeof buf, &n), 0u);  // a member: its team
  ASSERT_EQ(n, 1u);
  EXPECT_STREQ(buf, kTeam);
  // A GUID text has 38 characters, so 10 bytes cannot hold one. The count drops to 0, and a caller
  // has no entry to read from the buffer.
  EXPECT_EQ(getVTInterfaceBindings(ports[0].c_str(), buf, 10, &n), 2u);  // does not fit
  EXPECT_EQ(n, 0u);
  EXPECT_EQ(getVTInterfaceBindings(kVlan, buf, sizeof buf, &n), 0u);  // a VLAN lists nothing
  EXPECT_EQ(n, 0u);
  EXPECT_EQ(getVTInterfaceBindings("{NONE}", buf, sizeof buf, &n), 5u);
  EXPECT_EQ(getVTInterfaceBindings(nullptr, buf, sizeof buf, &n), 1u);
  // A team without VLANs.
  plat::regDeleteKey(std::string(kVtTeamsKeyPath) + "\\" + kVlan);
  ASSERT_EQ(getVTInterfaceBindings(kTeam, buf, sizeof buf, &n), 0u);
  EXPECT_EQ(n, 0u);
}

TEST_F(Interfaces, VirtualMiniportDescription) {
  const std::string root = "HKEY_LOCAL_MACHINE\\SYSTEM\\CurrentControlSet\\Enum\\Root\\WZ_VTIDMP";
  char out[64];
  // Without the root key the answer is 14. Once the key exists, a number that no subkey refers to
  // gives 5, as the last check of this test shows.
  EXPECT_EQ(getVirtualMiniportDescription("0001", out, sizeof out), 14u);  // no such key
  sim::update([&](sim::Node& r) {
    // The number asked for is the end of the Driver value, not the name of the subkey. The two are
    // shifted here, with subkey 0000 pointing to driver 0001, so a lookup by subkey name would
    // return the wrong text. The class GUID is written once in lower and once in upper case, and
    // both are accepted.
    sim::reg::setValue(r, root + "\\0000", "Driver",
                       plat::RegValue::ofString("{4d36e972-e325-11ce-bfc1-08002be10318}\\0001"));
    sim::reg::setValue(r, root + "\\0000", "DeviceDesc", plat::RegValue::ofString("Teaming Virtual Miniport"));
    sim::reg::setValue(r, root + "\\0001", "Driver",
                       plat::RegValue::ofString("{4D36E972-E325-11CE-BFC1-08002BE10318}\\0002"));
    sim::reg::setValue(r, root + "\\0001", "FriendlyName", plat::RegValue::ofString("Team Blue"));
    sim::reg::setValue(r, root + "\\0001", "DeviceDesc", plat::RegValue::ofString("unused"));
  });
  ASSERT_EQ(getVirtualMiniportDescription("0001", out, sizeof out), 0u);
  EXPECT_STREQ(out, "Teaming Virtual Miniport");  // no FriendlyName
  ASSERT_EQ(getVirtualMiniportDescription("0002", out, sizeof out), 0u);
  EXPECT_STREQ(out, "Team Blue");
  // The text needs 9 characters and a closing zero, so 5 bytes are refused rather than filled with
  // a cut name.
  EXPECT_EQ(getVirtualMiniportDescription("0002", out, 5), 2u);
  EXPECT_EQ(getVirtualMiniportDescription("0003", out, sizeof out), 5u);
}

// ---- SetupAPI and registry lookups ---------------------------------------------------

TEST_F(Interfaces, SetupApiRecordOfAPort) {
  std::string port = r4vPorts()[1];
  nicInfo* raw = nullptr;
  ASSERT_EQ(cnaGetSetupAPIInfo(port.c_str(), &raw), 0u);
  // The caller owns the record, so the smart pointer takes it at once, and a failed ASSERT below
  // cannot leak it.
  nicInfoPtr info(raw);
  ASSERT_TRUE(info->deviceInstanceId);
  EXPECT_EQ(info->deviceInstanceId->rfind("PCI\\VEN_1D5A&DEV_8020&SUBSYS_", 0), 0u);
  EXPECT_STREQ(info->vendorId, "1D5A");
  EXPECT_STREQ(info->deviceId, "8020");
  // The SUBSYS part of the instance ID is split into two halves of four digits: 81201D5A gives the
  // subsystem 8120 and then its vendor 1D5A.
  EXPECT_STREQ(info->subsysId, "8120");
  EXPECT_STREQ(info->subsysVendorId, "1D5A");
  EXPECT_STREQ(info->functionNo, "1");
  EXPECT_STREQ(info->deviceNo, "0");
  EXPECT_EQ(*info->guid, port);
  EXPECT_FALSE(info->friendlyName);  // not given: stays empty
  ASSERT_TRUE(info->location);
  EXPECT_EQ(getPciFunctionFromLocation(info->location->c_str()), 1u);

  // A failed lookup does not touch the output, unlike cnaGetInterfaces(), which sets it to null.
  // The marker pointer must therefore survive the failures below, and a caller must not free the
  // output after an error.
  nicInfo* none = reinterpret_cast<nicInfo*>(0x1);
  EXPECT_EQ(cnaGetSetupAPIInfo("{NO-SUCH}", &none), 14u);
  EXPECT_EQ(none, reinterpret_cast<nicInfo*>(0x1));
  // Only the whole name names a device: a prefix of one, or more than it,
  // names none.
  for (const std::string& name : {std::string(), std::string("{"), port.substr(0, port.size() - 1), port + "0"}) {
    EXPECT_EQ(cnaGetSetupAPIInfo(name.c_str(), &none), 14u) << name;
    EXPECT_EQ(none, reinterpret_cast<nicInfo*>(0x1)) << name;
  }
  // A failure of the device enumeration gives the same 14 as an unknown name, so the status does
  // not tell the two apart.
  sim::update([](sim::Node& r) { sim::setFault(r, "SetupDiGetClassDevs", 5); });
  EXPECT_EQ(cnaGetSetupAPIInfo(port.c_str(), &none), 14u);
  freeNicInfo(nullptr);
}

TEST_F(Interfaces, CompositeBusDeviceHasNoPciNumbers) {
  const std::string guid = "{C0000000-0000-0000-0000-000000000001}";
  rebuild([&](sim::SimHost& h) {
    sim::NetDeviceSpec d;
    // This instance ID has no vendor or device part, and the lookup still succeeds with empty
    // texts. The bus number stays empty too, although the location below contains digits.
    d.instanceId = "COMPOSITEBUS\\MS_IMPLAT_MP\\1&2";
    d.guid = guid;
    d.description = "Multiplexor Driver";
    d.location = "bus 1, device 2";
    h.addNetDevice(d);
  });
  nicInfo* raw = nullptr;
  ASSERT_EQ(cnaGetSetupAPIInfo(guid.c_str(), &raw), 0u);
  nicInfoPtr info(raw);
  EXPECT_STREQ(info->vendorId, "");
  EXPECT_STREQ(info->busNo, "");
  deviceAttr a;
  ASSERT_EQ(getDeviceAttrFromGUID(guid.c_str(), &a), 0u);  // the operating system's own team
  // The device counts as a virtual team without being the maker's. No team keys were added to this
  // host, so the answer does not depend on the teaming driver's registry entries.
  EXPECT_EQ(a.isTarvex, 0u);
  EXPECT_EQ(a.isVirtual, 1u);
  EXPECT_EQ(a.teamId, 1u);
  EXPECT_EQ(a.teamMode, 1u);
}

TEST_F(Interfaces, DigitGroupsAndPciFunction) {
  struct Case {
    const char* text;
    uint32_t status;
    const char *bus, *dev, *fn;
  };
  // Exactly three groups of digits are accepted; two or four make the call fail. A group is cut to
  // seven digits, so 123456789 becomes 1234567, which leaves room for the closing zero in the
  // field.
  const Case cases[] = {
      {"PCI bus 3, device 0, function 1", 0, "3", "0", "1"},
      {"PCI bus 123456789, device 12, function 7", 0, "1234567", "12", "7"},
      {"PCI bus 3, device 0, function 1, slot 4", 1, "", "", ""},
      {"PCI bus 3, device 0", 1, "", "", ""},
      {"", 1, "", "", ""},
  };
  for (const Case& c : cases) {
    nicInfo info;
    EXPECT_EQ(cnaFindGroupsOfDigits(c.text, &info), c.status) << c.text;
    if (c.status == 0) {
      EXPECT_STREQ(info.busNo, c.bus);
      EXPECT_STREQ(info.deviceNo, c.dev);
      EXPECT_STREQ(info.functionNo, c.fn);
    }
  }
  EXPECT_EQ(cnaFindGroupsOfDigits("1 2 3", nullptr), 1u);
  EXPECT_EQ(getPciFunctionFromLocation("PCI bus 3, device 0, function 1"), 1u);
  // Text that cannot be split into three groups answers 0, the same value as a real function 0. A
  // caller who has to know the difference must use cnaFindGroupsOfDigits() and its status.
  EXPECT_EQ(getPciFunctionFromLocation("PCI Slot 4"), 0u);
}

// Both checks work on the text alone, so this test needs no fixture and no host.
TEST(PnpIds, MakersAndTeamingComponents) {
  struct Case {
    const char* id;
    bool tarvex, teamingVirtual;
  };
  // The two answers are separate questions. The ROOT\VK_TEAM_MP device is the maker's but not a
  // legacy teaming miniport, while device 80FF is both. The vendor part matches in either case of
  // letters, but 80ff does not match 80FF. The last entry has a vendor ID one digit short and must
  // not match as a prefix.
  const Case cases[] = {
      {"PCI\\VEN_1D5A&DEV_8020&SUBSYS_81201D5A", true, false},
      {"pci\\ven_1d5a&dev_8020", true, false},
      {"PCI\\VEN_1D5A&DEV_80FF&SUBSYS_00000000", true, true},
      {"PCI\\VEN_1D5A&DEV_80ff", true, false},  // the device ID compares exactly
      {"PCI\\VEN_1B3F&DEV_0001", true, false},
      {"PCI\\VEN_10EC&DEV_8168", false, false},
      {"ROOT\\VK_TEAM_MP\\0000", true, false},
      {"wzvtidp\\team", true, true},
      {"WZ_VTIDMP\\0001", true, true},
      {"USB\\VID_0B95", false, false},
      {"PCI\\VEN_1D5", false, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(isTarvexPnpId(c.id), c.tarvex) << c.id;
    EXPECT_EQ(isTeamingVirtualPnpId(c.id), c.teamingVirtual) << c.id;
  }
}

TEST_F(Interfaces, NetClassKeyAndPnpInstanceId) {
  std::string port = r4vPorts()[0];
  std::string key;
  ASSERT_EQ(openNetClassKeyByGUID(port.c_str(), &key), 0u);
  EXPECT_EQ(plat::regGetValue(key, "NetCfgInstanceId")->str, port);
  std::string lowerCase = port;
  // The cast to unsigned char is needed because tolower() is undefined for negative values other
  // than EOF, and char may be signed.
  for (char& ch : lowerCase) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  EXPECT_EQ(openNetClassKeyByGUID(lowerCase.c_str(), &key), 5u);  // exact comparison

  char id[512];
  ASSERT_EQ(findHWIDFromAdapterName(port.c_str(), id, sizeof id), 0u);
  EXPECT_EQ(std::string(id).rfind("PCI\\VEN_1D5A&DEV_8020", 0), 0u);
  EXPECT_EQ(findHWIDFromAdapterName(port.c_str(), id, 10), 2u);
  EXPECT_EQ(findHWIDFromAdapterName("{NO-SUCH}", id, sizeof id), 5u);
  // Without PnpInstanceID the driver key's DeviceInstanceID stands in.
  std::string conn = std::string(kNetworkKeyPath) + "\\" + port + "\\Connection";
  plat::regDeleteValue(conn, "PnpInstanceID");
  // The buffer still holds the ID from the first call. Clearing it makes sure that the next check
  // sees text written by the fallback.
  std::memset(id, 0, sizeof id);
  ASSERT_EQ(findHWIDFromAdapterName(port.c_str(), id, sizeof id), 0u);
  EXPECT_EQ(std::string(id).rfind("PCI\\VEN_1D5A&DEV_8020", 0), 0u);
  // The fallback is for a missing value. One that exists with the wrong type is an error, so the
  // lookup answers 14 although the driver key could still supply the ID.
  plat::regSetValue(conn, "PnpInstanceID", plat::RegValue::ofDword(1));
  EXPECT_EQ(findHWIDFromAdapterName(port.c_str(), id, sizeof id), 14u);
}

TEST_F(Interfaces, RegistryValueOfDriverKey) {
  std::string port = r4vPorts()[0];
  std::string key;
  ASSERT_EQ(openNetClassKeyByGUID(port.c_str(), &key), 0u);
  // getRegistryKey() takes a path below the class root, so the part from the class GUID on is cut
  // out of the full key. The search is case-sensitive and needs the upper-case spelling of the
  // path.
  std::string driverKey = key.substr(key.find("{4D36E972"));
  EXPECT_EQ(getRegistryKey(driverKey.c_str(), "NetCfgInstanceId").value_or(""), port);
  // The limit counts the closing zero: 127 characters and the zero fill the 128 bytes exactly,
  // while one more character gives no value instead of a cut one.
  plat::regSetValue(key, "Long", plat::RegValue::ofString(std::string(127, 'x')));
  EXPECT_TRUE(getRegistryKey(driverKey.c_str(), "Long"));
  plat::regSetValue(key, "Long", plat::RegValue::ofString(std::string(128, 'x')));
  EXPECT_FALSE(getRegistryKey(driverKey.c_str(), "Long"));  // more than its 128 bytes
  // A number is not turned into text; a value that is not a string reads as absent, just like a
  // missing key.
  plat::regSetValue(key, "Word", plat::RegValue::ofDword(3));
  EXPECT_FALSE(getRegistryKey(driverKey.c_str(), "Word"));
  EXPECT_FALSE(getRegistryKey("{4D36E972-E325-11CE-BFC1-08002BE10318}\\9999", "NetCfgInstanceId"));
}

// ---- single-record lookups --------------------------------------------------------------

TEST_F(Interfaces, LookupByNameIsExact) {
  cnaInterface r{};
  ASSERT_EQ(cnaGetInterface(kOtherNic, &r), 0u);
  EXPECT_STREQ(r.name, kOtherNic);
  std::string lowerCase = kOtherNic;
  for (char& ch : lowerCase) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  // The record was filled by the lookup before, so the empty name checked next shows that a failed
  // search does not leave the earlier interface behind.
  EXPECT_EQ(cnaGetInterfaceV2(lowerCase.c_str(), &r, 1), 5u);
  EXPECT_EQ(r.name[0], '\0');  // cleared before the search
  EXPECT_EQ(cnaGetInterfaceV2(nullptr, &r, 0), 1u);
  EXPECT_EQ(cnaGetInterfaceV2(kOtherNic, nullptr, 0), 1u);
}

TEST_F(Interfaces, DuplicatedNameGivesTheLastRecord) {
  const std::string guid = "{D0000000-0000-0000-0000-000000000001}";
  rebuild([&](sim::SimHost& h) {
    // The two records share a GUID and are added against their description order, so the result
    // shows whether sorting took place. The two lookups settle the duplicate differently:
    // findInterfaceByName() gives "b second" and cnaGetInterface() gives "a first".
    for (const char* d : {"b second", "a first"}) {
      sim::InterfaceSpec i;
      i.guid = guid;
      i.description = d;
      h.addInterface(i);
    }
  });
  cnaInterface r{};
  ASSERT_EQ(findInterfaceByName(guid.c_str(), &r), 0u);
  EXPECT_STREQ(r.description, "b second");  // last in description order
  ASSERT_EQ(cnaGetInterface(guid.c_str(), &r), 0u);
  EXPECT_STREQ(r.description, "a first");
  EXPECT_EQ(findInterfaceByName("{NONE}", &r), 5u);
}

// ---- teaming library road ------------------------------------------------------------------

TEST_F(Interfaces, TeamingRoadWithoutTeamsKeepsBuildOrder) {
  // The teaming library is there but reports no lists: the road's least behaviour.
  gTeamingLibraryAvailable = 1;
  // The flag was raised by hand after the load, which sends the call down the teaming road
  // although this host has no teaming driver.
  List l;
  ASSERT_EQ(cnaGetInterfaces(&l.items, &l.count), 0u);
  std::vector<std::string> own = r4vPorts();
  const std::vector<std::string> dravent = draventPorts();
  ASSERT_EQ(l.count, own.size() + 1 + dravent.size());
  // The positions are fixed because this road does not sort: the ports fill 0 to 7, the other
  // maker's NIC is 8, and the two Dravent functions are 9 and 10. The legacy road orders the same
  // interfaces by description.
  for (size_t i = 0; i < own.size(); ++i) {
    EXPECT_EQ(own[i], l.items[i].name);  // the order of IP Helper's list
    EXPECT_EQ(l.items[i].isTarvex, 1);
    EXPECT_EQ(l.items[i].cnaEnabled, 0);
  }
  EXPECT_STREQ(l.items[own.size()].name, kOtherNic);
  EXPECT_EQ(l.items[own.size()].isTarvex, 0);
  for (size_t i = 0; i < dravent.size(); ++i) {
    EXPECT_EQ(dravent[i], l.items[own.size() + 1 + i].name);
    EXPECT_EQ(l.items[own.size() + 1 + i].isTarvex, 1);
  }
  // TearDown() clears the flag as well, which covers the case where an ASSERT above leaves the
  // test early.
  gTeamingLibraryAvailable = 0;
}

TEST_F(Interfaces, TeamingAttributeLookupOfAVirtualMiniportFails) {
  const std::string guid = "{E0000000-0000-0000-0000-000000000001}";
  rebuild([&](sim::SimHost& h) {
    sim::NetDeviceSpec d;
    d.instanceId = "ROOT\\VK_TEAM_MP\\0000";
    d.guid = guid;
    d.description = "Teaming Virtual Adapter";
    h.addNetDevice(d);
  });
  gTeamingLibraryAvailable = 1;
  deviceAttr a;
  // The teams list cannot be read on this host.
  EXPECT_EQ(getDeviceAttrFromGUID(guid.c_str(), &a), 42u);
  // The lookup fails after it has begun to fill the record: the maker is already marked, but
  // isVirtual is still 0. The contents after an error are therefore incomplete.
  EXPECT_EQ(a.isTarvex, 1u);
  EXPECT_EQ(a.isVirtual, 0u);
  gTeamingLibraryAvailable = 0;
  // The same device succeeds once the flag is down, since the teams list is then not needed for
  // the answer.
  ASSERT_EQ(getDeviceAttrFromGUID(guid.c_str(), &a), 0u);
  EXPECT_EQ(a.isTarvex, 1u);
  EXPECT_EQ(getDeviceAttrFromGUID(nullptr, &a), 1u);
}

// The default host with its teaming driver: a failsafe team of the R4V
// adapter's two ports with the tagged VLAN 100; the test adds an untagged one.
class InterfacesTeaming : public Interfaces {
 protected:
  sim::SimHost buildHost(const std::string& folder) override {
    // Calls the base of the parent class directly. Interfaces::buildHost() would remove the
    // teaming driver that these tests need.
    auto h = TestHost::buildHost(folder);
    h.edit([](sim::Node& root) {
      sim::Node* team = root.child("teaming")->child("team");
      // The untagged VLAN gets ID 7 in the host on purpose of the later check: the list must
      // report 0 for it, so a 7 in the record would mean that the tag setting was ignored.
      team->add("vlan").set("guid", sim::newGuidText(root)).set("name", "Native").setU("tagged", 0).setU("vlanId", 7);
    });
    return h;
  }
  static std::string teamGuid() {
    return sim::readValue<std::string>([](const sim::Node& r) { return sim::teamGuid(r, "Team - 1"); });
  }
  static std::string vlanGuid(const std::string& name) {
    return sim::readValue<std::string>([&](const sim::Node& r) {
      // A name that is not found gives an empty text, so the search in the list then fails at its
      // own check and not here.
      const sim::Node* v = r.child("teaming")->child("team")->find("vlan", "name", name);
      return v ? v->get("guid") : std::string();
    });
  }
};

TEST_F(InterfacesTeaming, TeamsMembersAndVlansWithTheirIds) {
  // Nothing sets the flag by hand here; the load in SetUp() raised it because it found the driver
  // on this host.
  ASSERT_EQ(gTeamingLibraryAvailable, 1u);
  List l;
  ASSERT_EQ(cnaGetInterfaces(&l.items, &l.count), 0u);
  const cnaInterface* team = l.find(teamGuid());
  ASSERT_NE(team, nullptr);
  EXPECT_EQ(team->isTeam, 1);
  EXPECT_STREQ(team->description, "Team - 1");
  const std::vector<std::string> own = r4vPorts();
  for (size_t i = 0; i < 2; ++i) {
    const cnaInterface* m = l.find(own[i]);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->isSlave, 1) << own[i];
    EXPECT_EQ(m->isTeam + m->isVLAN, 0) << own[i];
  }
  // The third port belongs to another adapter and is not in the team, so the member flag must
  // follow the team's list and not the maker.
  EXPECT_EQ(l.find(own[2])->isSlave, 0);
  // The VLAN ID of a tagged VLAN; an untagged one has none.
  struct {
    const char* name;
    uint16_t vlanId;
  } vlans[] = {{"Vlan100", 100}, {"Native", 0}};
  for (const auto& v : vlans) {
    const cnaInterface* r = l.find(vlanGuid(v.name));
    ASSERT_NE(r, nullptr) << v.name;
    EXPECT_EQ(r->isVLAN, 1) << v.name;
    EXPECT_EQ(r->vlanId, v.vlanId) << v.name;
    // The description is built from both names, so Vlan100 on this team must start with
    // "[Vlan100][Team - 1]:". What follows the colon is left open.
    EXPECT_EQ(std::string(r->description).rfind(std::string("[") + v.name + "][Team - 1]:", 0), 0u) << r->description;
  }
}

TEST_F(InterfacesTeaming, AttributesOfATeamsVlanMiniport) {
  // The GUID is read from the installed host, while the device goes into a second host built the
  // same way. The test relies on both builds giving the VLAN the same GUID, or the lookup after
  // reinstall() would find no device.
  const std::string guid = vlanGuid("Vlan100");
  sim::SimHost h = buildHost(hostDir());
  sim::NetDeviceSpec d;
  d.instanceId = "ROOT\\VK_TEAM_MP\\0001";
  d.guid = guid;
  d.description = "Tarvex Teaming Virtual Adapter";
  h.addNetDevice(d).setTimeScale(0);
  reinstall(h);
  deviceAttr a;
  ASSERT_EQ(getDeviceAttrFromGUID(vlanGuid("Vlan100").c_str(), &a), 0u);
  EXPECT_EQ(a.isVLAN, 1u);
  EXPECT_EQ(a.vlanId, 100u);
  EXPECT_EQ(a.memberCount, 1u);
  // The VLAN's single member is its team, not the team's ports, which matches what the legacy road
  // reports for a VLAN on a team.
  EXPECT_EQ(std::string(a.members[0]), teamGuid());
  EXPECT_STREQ(a.vlanName, "Vlan100");
}

// A team's own miniport is no VLAN: its lookup answers the team.
TEST_F(InterfacesTeaming, AttributesOfATeamsMiniport) {
  const std::string guid = teamGuid();
  sim::SimHost h = buildHost(hostDir());
  sim::NetDeviceSpec d;
  d.instanceId = "ROOT\\VK_TEAM_MP\\0000";
  d.guid = guid;
  d.description = "Tarvex Teaming Virtual Adapter";
  h.addNetDevice(d).setTimeScale(0);
  reinstall(h);
  deviceAttr a;
  // The instance ID has the same form as that of the VLAN's miniport in the test before, so the
  // GUID decides what is reported. Here it is the team's, and the members are its two ports.
  ASSERT_EQ(getDeviceAttrFromGUID(guid.c_str(), &a), 0u);
  EXPECT_EQ(a.isTarvex, 1u);
  EXPECT_EQ(a.isVirtual, 1u);
  EXPECT_EQ(a.isVLAN, 0u);
  EXPECT_EQ(a.teamMode, 1u);  // failsafe
  EXPECT_EQ(a.memberCount, 2u);
  EXPECT_STREQ(a.teamName, "Team - 1");
}

// ---- demo road -------------------------------------------------------------------------------

class DemoInterfaces : public Interfaces {
 protected:
  // The base loads the library in live mode, and demo mode is switched on by hand afterwards,
  // because a load sets the flag itself. The Windows path and the folder created below must name
  // the same place, or write() would have no folder to write to.
  void SetUp() override {
    Interfaces::SetUp();
    // Demo data is read beside the host executable: here a folder of the host.
    std::snprintf(gModuleDirectory, sizeof gModuleDirectory, "%s", "C:\\Agent");
    fs::create_directories(fs::path(hostDir()) / "c" / "Agent");
    gDemoMode = 1;
  }
  // The flag is cleared before the base frees the library, so that demo mode is not carried into
  // the next test.
  void TearDown() override {
    gDemoMode = 0;
    Interfaces::TearDown();
  }
  // Replaces the whole file on each call, so keys from an earlier write() are gone. The stream
  // closes at the end of the statement, before the list is read.
  void write(const std::string& text) {
    std::ofstream(plat::toNativePath("C:\\Agent\\agent.properties")) << text;
  }
};

TEST_F(DemoInterfaces, RecordsFromThePropertyFileSortedByDescription) {
  // Adapter 1 has no port count and adds no records, but counting goes on to adapter 2, so gaps
  // are allowed: 2 + 0 + 1 ports make 3. The flags are written as true, 1 and TRUE, and each form
  // must be understood.
  write(
      "host.cna.ethernet.hba.count=3\n"
      "host.cna.ethernet.hba.0.port.count=2\n"
      "host.cna.ethernet.hba.0.port.0.Name={A0}\n"
      "host.cna.ethernet.hba.0.port.0.Description=zeta port\n"
      "host.cna.ethernet.hba.0.port.0.mac.address=025a1d010203\n"
      "host.cna.ethernet.hba.0.port.0.assigned.mac.address=065a1d010203\n"
      "host.cna.ethernet.hba.0.port.0.port.alias=Uplink\n"
      "host.cna.ethernet.hba.0.port.0.ifindex=12\n"
      "host.cna.ethernet.hba.0.port.0.Status=1\n"
      "host.cna.ethernet.hba.0.port.0.IfType=6\n"
      "host.cna.ethernet.hba.0.port.0.IsTeam=false\n"
      "host.cna.ethernet.hba.0.port.1.Name={A1}\n"
      "host.cna.ethernet.hba.0.port.1.Description=alpha team\n"
      "host.cna.ethernet.hba.0.port.1.IsTeam=true\n"
      "host.cna.ethernet.hba.0.port.1.IsSlave=1\n"
      "host.cna.ethernet.hba.2.port.count=1\n"
      "host.cna.ethernet.hba.2.port.0.Name={C0}\n"
      "host.cna.ethernet.hba.2.port.0.Description=mid vlan\n"
      "host.cna.ethernet.hba.2.port.0.IsVLAN=TRUE\n");
  List l;
  ASSERT_EQ(cnaGetInterfaces(&l.items, &l.count), 0u);
  ASSERT_EQ(l.count, 3u);
  EXPECT_STREQ(l.items[0].name, "{A1}");
  EXPECT_STREQ(l.items[1].name, "{C0}");
  EXPECT_STREQ(l.items[2].name, "{A0}");
  const cnaInterface& p = l.items[2];
  // The two addresses differ in the first byte, 02 against 06, so a mix-up would show: mac.address
  // is the permanent one and assigned.mac.address the current one.
  const uint8_t perm[6] = {0x02, 0x5a, 0x1d, 0x01, 0x02, 0x03}, cur[6] = {0x06, 0x5a, 0x1d, 0x01, 0x02, 0x03};
  EXPECT_EQ(std::memcmp(p.permanentMAC.addr, perm, 6), 0);
  EXPECT_EQ(std::memcmp(p.currentMAC.addr, cur, 6), 0);
  EXPECT_STREQ(p.alias, "Uplink");
  EXPECT_EQ(p.ifIndex, 12u);
  EXPECT_EQ(p.status, 1u);
  EXPECT_EQ(p.ifType, 6u);
  EXPECT_EQ(p.portNumber, 0u);
  EXPECT_EQ(p.isTarvex, 1);
  EXPECT_EQ(p.isTeam, 0);
  EXPECT_EQ(l.items[0].isTeam, 1);
  EXPECT_EQ(l.items[0].isSlave, 1);
  EXPECT_EQ(l.items[0].portNumber, 1u);
  EXPECT_EQ(l.items[1].isVLAN, 1);
  EXPECT_EQ(l.items[1].status, 0u);  // missing key: zero
}

// Counts in the file beyond any adapter are not trusted: at most 32 adapters
// of at most 32 ports each become records.
TEST_F(DemoInterfaces, CountsBeyondTheLimitAreCut) {
  // Index 31 is the last one within the limit. Adapter 35 lies below the stated count of 40, so
  // the limit, not the count, leaves it out. The ports have no other keys and still become
  // records.
  write(
      "host.cna.ethernet.hba.count=40\n"
      "host.cna.ethernet.hba.0.port.count=100\n"
      "host.cna.ethernet.hba.31.port.count=1\n"
      "host.cna.ethernet.hba.35.port.count=1\n");
  List l;
  ASSERT_EQ(cnaGetInterfaces(&l.items, &l.count), 0u);
  EXPECT_EQ(l.count, 33u);  // hba 0: 32 ports, hba 31: 1, hba 35 beyond the limit
}

TEST_F(DemoInterfaces, CountMissingOrZero) {
  // The port count alone is not enough: without the adapter count the call fails. A count of 0,
  // written further down, is a valid answer with status 0 and no array.
  write("host.cna.ethernet.hba.1.port.count=2\n");
  List l;
  EXPECT_NE(cnaGetInterfaces(&l.items, &l.count), 0u);  // the count read's status
  EXPECT_EQ(l.items, nullptr);
  write("host.cna.ethernet.hba.count=0\n");
  EXPECT_EQ(cnaGetInterfaces(&l.items, &l.count), 0u);
  EXPECT_EQ(l.count, 0u);
  EXPECT_EQ(l.items, nullptr);
}

// No write() is made, so there is no file at all. That is treated as an empty list with status 0,
// unlike a file that exists but lacks the adapter count.
TEST_F(DemoInterfaces, NoPropertyFileGivesAnEmptyList) {
  List l;
  EXPECT_EQ(cnaGetInterfaces(&l.items, &l.count), 0u);
  EXPECT_EQ(l.count, 0u);
}

}  // namespace
