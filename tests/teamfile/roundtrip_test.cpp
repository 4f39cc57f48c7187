// Save, delete everything, restore and compare, on the embedded default host
// (its failsafe team "Team - 1" of the 8020 ports carries VLAN 100) with an
// 802.3ad team of the 8031 ports and VLANs on a plain 8040 port added; and a
// restore that a problem stops midway.
#include <gtest/gtest.h>

#include "TeamFileFixtures.h"
#include "TestHost.h"
#include "cnaTeamFile.h"
#include "netMIVOAPI.h"
#include "plat/wmi.h"
#include "sim/state.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <string>
#include <tuple>
#include <vector>

namespace {

constexpr const char* kA = "{5AE828DA-8031-0000-0000-000000000001}";
constexpr const char* kB = "{5AE828DA-8031-0001-0000-000000000002}";
constexpr const char* kC = "{F9728534-8040-0000-0000-000000000001}";
constexpr const char* kD = "{F9728534-8040-0001-0000-000000000002}";

template <typename T>
struct Owned {
  T* items = nullptr;
  uint32_t count = 0;
  ~Owned() {
    if (items) cnaFreeMem(items);
  }
};

// What the comparison looks at, by team name (interface names of teams and
// VLANs are new after a restore).
struct Vlan {
  uint16_t id;
  uint8_t tagged;
  std::string name;
  std::string ip;  // the IPv4 address, mask, gateway and DHCP flag of its interface
  bool operator==(const Vlan& o) const { return std::tie(id, tagged, name, ip) == std::tie(o.id, o.tagged, o.name, o.ip); }
};
struct Team {
  uint32_t mode = 0, distribution = 0, failback = 0;
  std::vector<std::string> members;
  std::string primary;
  std::map<uint32_t, uint32_t> properties;
  std::vector<Vlan> vlans;
  bool operator==(const Team& o) const {
    return std::tie(mode, distribution, failback, members, primary, properties, vlans) ==
           std::tie(o.mode, o.distribution, o.failback, o.members, o.primary, o.properties, o.vlans);
  }
};
struct Snapshot {
  std::map<std::string, Team> teams;
  std::map<std::string, std::vector<Vlan>> adapters;
};

std::vector<Vlan> vlansOf(const char* ifName) {
  Owned<CNA_VLAN_ID_ENTRY> list;
  EXPECT_EQ(cnaGetVLANIDList(ifName, &list.items, &list.count), 0u) << ifName;
  std::vector<Vlan> out;
  for (uint32_t i = 0; i < list.count; ++i) {
    const CNA_VLAN_ID_ENTRY& e = list.items[i];
    std::string ip;
    ipProperties* block = nullptr;
    if (cnaGetIPPropertiesV2(e.IfName, &block, 1) == 0 && block) {
      // One text at a time: the conversion answers in one buffer.
      ip = cnaIPAddrToStr(&block->ipv4Address);
      ip += std::string(" mask ") + cnaIPAddrToStr(&block->ipv4SubnetMask);
      ip += std::string(" gateway ") + cnaIPAddrToStr(&block->ipv4Gateway);
      ip += block->dhcpEnabled ? " dhcp" : " static";
      cnaFreeMem(block);
    }
    out.push_back({e.VLANId, e.Tagged, e.Name, ip});
  }
  std::sort(out.begin(), out.end(), [](const Vlan& a, const Vlan& b) { return a.id < b.id; });
  return out;
}

Snapshot snapshot() {
  Snapshot s;
  Owned<cnaInterface> ifs;
  EXPECT_EQ(cnaGetInterfaces(&ifs.items, &ifs.count), 0u);
  for (uint32_t i = 0; i < ifs.count; ++i) {
    const cnaInterface& f = ifs.items[i];
    if (f.isTeam) {
      CNA_TEAM_CONFIG c{};
      EXPECT_EQ(cnaGetTeamConfig(f.name, &c), 0u);
      Team t;
      t.mode = c.Mode;
      for (uint32_t m = 0; m < c.MemberCount; ++m) t.members.push_back(c.Members[m]);
      std::sort(t.members.begin(), t.members.end());
      std::string name;
      if (c.Mode == CNA_TEAM_ACTIVE_BACKUP) {
        name = c.u.activeBackup.UName;
        t.primary = c.u.activeBackup.Primary;
        t.failback = c.u.activeBackup.FailbackMode;
      } else {
        name = c.u.linkAggregation.UName;
        t.distribution = c.u.linkAggregation.DistributionType;
      }
      CNA_IF_PROPERTY_LIST props{};
      EXPECT_EQ(cnaGetIfPropertyList(f.name, &props), 0u);
      for (uint32_t p = 0; p < props.Count; ++p) t.properties[props.Properties[p].PropId] = props.Properties[p].PropValue;
      t.vlans = vlansOf(f.name);
      s.teams[name] = t;
    }
  }
  for (const char* port : {kC, kD}) s.adapters[port] = vlansOf(port);
  return s;
}

CNA_VLAN_ID_ENTRY vlan(uint16_t id, const char* name) {
  CNA_VLAN_ID_ENTRY e{};
  e.VLANId = id;
  e.Tagged = id != 0;
  std::strcpy(e.Name, name);
  return e;
}

// A saved file as text (its characters are ASCII), the zone IDs left out.
std::string withoutZones(const std::string& path) {
  std::string text;
  for (char c : std::string(std::istreambuf_iterator<char>(std::ifstream(path, std::ios::binary).rdbuf()), {}))
    if (c != 0) text += c;
  return std::regex_replace(text, std::regex("<InterfaceScopeID>[0-9]*</InterfaceScopeID>"), "<InterfaceScopeID/>");
}

// The interface of a team's VLAN, found by team name and VLAN ID.
std::string vlanInterface(const char* teamName, uint16_t id) {
  Owned<cnaInterface> ifs;
  EXPECT_EQ(cnaGetInterfaces(&ifs.items, &ifs.count), 0u);
  for (uint32_t i = 0; i < ifs.count; ++i) {
    if (!ifs.items[i].isTeam) continue;
    CNA_TEAM_CONFIG c{};
    if (cnaGetTeamConfig(ifs.items[i].name, &c) != 0) continue;
    const char* name = c.Mode == CNA_TEAM_ACTIVE_BACKUP ? c.u.activeBackup.UName : c.u.linkAggregation.UName;
    if (std::strcmp(name, teamName) != 0) continue;
    Owned<CNA_VLAN_ID_ENTRY> list;
    EXPECT_EQ(cnaGetVLANIDList(ifs.items[i].name, &list.items, &list.count), 0u);
    for (uint32_t v = 0; v < list.count; ++v)
      if (list.items[v].VLANId == id) return list.items[v].IfName;
  }
  return {};
}

struct Problem {
  uint32_t kind, status;
  std::string message;
};
std::vector<Problem> gProblems;
uint32_t gStopAtKind = 0;

uint32_t onProblem(CNA_RESTORE_PROBLEM* p) {
  gProblems.push_back({p->kind, p->status, p->message});
  return p->kind == gStopAtKind ? 7 : 0;
}

class RoundTrip : public TestHost {
 protected:
  sim::SimHost buildHost(const std::string& folder) override {
    return sim::SimHost::defaultHost(folder);
  }
  void SetUp() override {
    TestHost::SetUp();
    ASSERT_EQ(cnaLoadLibrary(), 0u);
    path_ = hostDir() + "/teams.xml";
    gProblems.clear();
    gStopAtKind = 0;
  }
  void TearDown() override {
    cnaFreeLibrary();
    TestHost::TearDown();
  }
  // The default host grown by a second team, a property change and adapter VLANs.
  void buildSetUp() {
    CNA_TEAM_CONFIG c{};
    ASSERT_EQ(cnaGetDefaultTeamConfig(CNA_TEAM_LINKAGGREGATION, &c), 0u);
    c.MemberCount = 2;
    std::strcpy(c.Members[0], kA);
    std::strcpy(c.Members[1], kB);
    std::strcpy(c.u.linkAggregation.UName, "Agg");
    c.u.linkAggregation.DistributionType = 1;
    char agg[128] = {};
    ASSERT_EQ(cnaCreateTeam(&c, agg, sizeof agg), 0u);
    uint32_t problem = 0;
    const CNA_VLAN_ID_ENTRY teamVlans[] = {vlan(10, "ten"), vlan(20, "twenty")};
    ASSERT_EQ(cnaSetVLANIDList(agg, teamVlans, 2, &problem), 0u);
    const CNA_VLAN_ID_ENTRY portVlans[] = {vlan(30, "thirty"), vlan(31, "thirty-one")};
    ASSERT_EQ(cnaSetVLANIDList(kC, portVlans, 2, &problem), 0u);
    // A property of the team moved off its default.
    CNA_IF_PROPERTY_LIST props{};
    ASSERT_EQ(cnaGetIfPropertyList(agg, &props), 0u);
    ASSERT_GT(props.Count, 0u);
    CNA_IF_PROPERTY& p = props.Properties[0];
    p.PropValue = p.PropValueType == 2 ? (p.PropValue == p.PropMinValue ? p.PropMaxValue : p.PropMinValue)
                                       : (p.PropValue == p.PropOptionValues[0] ? p.PropOptionValues[1]
                                                                               : p.PropOptionValues[0]);
    ASSERT_EQ(cnaSetIfPropertyList(agg, &props), 0u);
  }
  static void deleteEverything() {
    Owned<cnaInterface> ifs;
    ASSERT_EQ(cnaGetInterfaces(&ifs.items, &ifs.count), 0u);
    for (uint32_t i = 0; i < ifs.count; ++i) {
      if (ifs.items[i].isTeam) {
        EXPECT_EQ(cnaDeleteTeam(ifs.items[i].name), 0u) << ifs.items[i].name;
      }
    }
    uint32_t problem = 0;
    CNA_VLAN_ID_ENTRY none{};
    EXPECT_EQ(cnaSetVLANIDList(kC, &none, 0, &problem), 0u);
  }
  // withoutVlans: the adapter has none when the restore starts.
  void expectStopPutsVlansBack(const std::function<void(TeamFileVlanEntry&)>& edit, uint32_t kind, uint32_t status,
                               bool withoutVlans = false);
  std::string path_;
};

TEST_F(RoundTrip, SaveDeleteRestoreGivesTheSameHost) {
  buildSetUp();
  const Snapshot before = snapshot();
  ASSERT_EQ(before.teams.size(), 2u);
  ASSERT_EQ(before.adapters.at(kC).size(), 2u);
  ASSERT_EQ(cnaSaveConfigToFile(path_.c_str()), 0u);

  deleteEverything();
  const Snapshot empty = snapshot();
  ASSERT_TRUE(empty.teams.empty());
  ASSERT_TRUE(empty.adapters.at(kC).empty());

  ASSERT_EQ(cnaRestoreConfigFromFile(path_.c_str(), onProblem), 0u);
  const Snapshot after = snapshot();
  EXPECT_TRUE(after.teams == before.teams);
  EXPECT_TRUE(after.adapters == before.adapters);
  for (const Problem& p : gProblems) ADD_FAILURE() << p.kind << " " << p.status << " " << p.message;
  // A second save of the restored host writes the same file, but for the
  // IPv6 zones of the VLANs' new interfaces.
  const std::string again = hostDir() + "/again.xml";
  ASSERT_EQ(cnaSaveConfigToFile(again.c_str()), 0u);
  EXPECT_EQ(withoutZones(again), withoutZones(path_));
}

// Names beyond ASCII, in this platform's 8-bit text (UTF-8), as team and VLAN
// names: they read back whole and survive save, delete and restore.
TEST_F(RoundTrip, NonAsciiTeamAndVlanNamesSurviveSaveDeleteAndRestore) {
  const char* const names[] = {"Caf\xC3\xA9", "\xC3\x89quipe", "LB \xE2\x82\xAC",
                               "\xE5\x9B\xA2\xE9\x98\x9F \xF0\x9F\x94\x97"};
  for (const char* name : names) {
    SCOPED_TRACE(name);
    CNA_TEAM_CONFIG c{};
    ASSERT_EQ(cnaGetDefaultTeamConfig(CNA_TEAM_LINKAGGREGATION, &c), 0u);
    c.MemberCount = 2;
    std::strcpy(c.Members[0], kA);
    std::strcpy(c.Members[1], kB);
    std::strcpy(c.u.linkAggregation.UName, name);
    char team[128] = {};
    ASSERT_EQ(cnaCreateTeam(&c, team, sizeof team), 0u);
    CNA_TEAM_CONFIG read{};
    ASSERT_EQ(cnaGetTeamConfig(team, &read), 0u);
    EXPECT_STREQ(read.u.linkAggregation.UName, name);
    uint32_t problem = 0;
    const std::string teamVlan = std::string(name) + " 10";
    const std::string portVlan = std::string(name) + " 30";
    const CNA_VLAN_ID_ENTRY teamVlans[] = {vlan(10, teamVlan.c_str())};
    ASSERT_EQ(cnaSetVLANIDList(team, teamVlans, 1, &problem), 0u);
    const CNA_VLAN_ID_ENTRY portVlans[] = {vlan(30, portVlan.c_str())};
    ASSERT_EQ(cnaSetVLANIDList(kC, portVlans, 1, &problem), 0u);

    const Snapshot before = snapshot();
    ASSERT_EQ(before.teams.count(name), 1u);
    ASSERT_EQ(before.teams.at(name).vlans.size(), 1u);
    EXPECT_EQ(before.teams.at(name).vlans[0].name, teamVlan);
    ASSERT_EQ(before.adapters.at(kC).size(), 1u);
    EXPECT_EQ(before.adapters.at(kC)[0].name, portVlan);

    ASSERT_EQ(cnaSaveConfigToFile(path_.c_str()), 0u);
    deleteEverything();
    ASSERT_TRUE(snapshot().teams.empty());
    gProblems.clear();
    ASSERT_EQ(cnaRestoreConfigFromFile(path_.c_str(), onProblem), 0u);
    for (const Problem& p : gProblems) ADD_FAILURE() << p.kind << " " << p.status << " " << p.message;
    const Snapshot after = snapshot();
    EXPECT_TRUE(after.teams == before.teams);
    EXPECT_TRUE(after.adapters == before.adapters);
    deleteEverything();
  }
}

// A VLAN's interface is one of Windows' own: static IPv4 settings set on it
// are saved with the VLAN and set again on its new interface by the restore.
TEST_F(RoundTrip, AVlansStaticIPv4SettingsSurviveSaveDeleteAndRestore) {
  buildSetUp();
  const std::string ten = vlanInterface("Agg", 10);
  ASSERT_FALSE(ten.empty());
  cnaIPSettings s{};
  s.ipv4Address = fixtures::ip("10.20.30.40");
  s.ipv4SubnetMask = fixtures::ip("255.255.255.0");
  s.defaultGateway = fixtures::ip("10.20.30.1");
  s.gatewayCostMetric = 1;
  ASSERT_EQ(cnaSetInterfaceIPSettings(ten.c_str(), &s), 0u);
  const Snapshot before = snapshot();
  const std::string want = "10.20.30.40 mask 255.255.255.0 gateway 10.20.30.1 static";
  ASSERT_EQ(before.teams.at("Agg").vlans.at(0).ip, want);
  const std::string twenty = before.teams.at("Agg").vlans.at(1).ip;
  EXPECT_EQ(twenty.substr(twenty.size() - 5), " dhcp") << twenty;  // the other VLAN stays on DHCP

  ASSERT_EQ(cnaSaveConfigToFile(path_.c_str()), 0u);
  deleteEverything();
  EXPECT_TRUE(vlanInterface("Agg", 10).empty());
  ASSERT_EQ(cnaRestoreConfigFromFile(path_.c_str(), onProblem), 0u);
  EXPECT_TRUE(gProblems.empty());
  const std::string again = vlanInterface("Agg", 10);
  ASSERT_FALSE(again.empty());
  EXPECT_NE(again, ten);  // a new interface
  EXPECT_EQ(snapshot().teams.at("Agg").vlans.at(0).ip, want);
  EXPECT_TRUE(snapshot().teams == before.teams);
}

// A driver that refuses a change during the restore: the team change (kind
// 3), the team's properties (kind 7) or a VLAN's IP settings (kind 8) are
// reported with the driver's status; going on restores the rest, a stop
// answers the callback's value (kinds 3 and 8) or 12 (kind 7).
TEST_F(RoundTrip, RefusedChangesAreReportedByKindAndAStopEndsTheRestore) {
  buildSetUp();  // a team property off its default, so the restore sets it
  ASSERT_EQ(cnaSaveConfigToFile(path_.c_str()), 0u);
  struct Case {
    const char* fault;
    uint32_t kind;
    const char* message;
    CNA_STATUS stopped;  // what a stop answers
  } cases[] = {
      {"vk.VkUiModifyTeam", 3, "Failed to create team=Team - 1", 7},
      {"vk.VkUiModifyProperties", 7, "Failed to set interface ", 12},
      {"wmi.ExecMethod", 8, "Failed to set IP settings on =", 7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fault);
    for (uint32_t stop : {0u, c.kind}) {
      deleteEverything();
      sim::update([&](sim::Node& r) { sim::setFault(r, c.fault, 0x80004005u); });
      gProblems.clear();
      gStopAtKind = stop;
      const CNA_STATUS st = cnaRestoreConfigFromFile(path_.c_str(), onProblem);
      sim::update([](sim::Node& r) { sim::clearFaults(r); });
      EXPECT_EQ(st, stop ? c.stopped : 0u);
      ASSERT_FALSE(gProblems.empty());
      EXPECT_EQ(gProblems[0].kind, c.kind);
      EXPECT_NE(gProblems[0].status, 0u);
      EXPECT_EQ(gProblems[0].message.rfind(c.message, 0), 0u) << gProblems[0].message;
      if (!stop) {
        EXPECT_EQ(snapshot().teams.count("Team - 1"), 1u);  // the rest was restored
      }
    }
  }
}

// The embedded default host as it is: its ports carry their permanent MACs,
// so its own team saves and comes back.
TEST_F(RoundTrip, TheDefaultHostSavesAndRestoresItsOwnTeam) {
  const Snapshot before = snapshot();
  ASSERT_EQ(before.teams.size(), 1u);
  ASSERT_EQ(before.teams.count("Team - 1"), 1u);
  ASSERT_EQ(cnaSaveConfigToFile(path_.c_str()), 0u);
  deleteEverything();
  ASSERT_TRUE(snapshot().teams.empty());
  ASSERT_EQ(cnaRestoreConfigFromFile(path_.c_str(), onProblem), 0u);
  EXPECT_TRUE(snapshot().teams == before.teams);
}

// A stop asked for while a team is being built takes that team down again;
// the team restored before it stays.
TEST_F(RoundTrip, AStopLeavesNoHalfMadeTeam) {
  buildSetUp();
  ASSERT_EQ(cnaSaveConfigToFile(path_.c_str()), 0u);
  deleteEverything();
  // The second team's VLANs clash (two entries of VLAN 10), so its VLAN list
  // cannot be set.
  TeamFileDocument doc;
  TeamFile file;
  ASSERT_EQ(readTeamFile(path_.c_str(), doc, file), 0u);
  ASSERT_EQ(file.teams.size(), 2u);
  file.teams[1].vlans.vlans.push_back(file.teams[1].vlans.vlans.at(0));
  ASSERT_EQ(writeTeamFile(path_.c_str(), file), 0u);

  gStopAtKind = 4;
  EXPECT_EQ(cnaRestoreConfigFromFile(path_.c_str(), onProblem), 7u) << "the callback's answer";
  ASSERT_FALSE(gProblems.empty());
  EXPECT_EQ(gProblems.back().kind, 4u);
  const Snapshot after = snapshot();
  EXPECT_EQ(after.teams.size(), 1u) << "only the first team stays";
  EXPECT_EQ(after.teams.count(file.teams[0].name), 1u);
  EXPECT_TRUE(after.adapters.at(kC).empty()) << "the adapter entry after the stop is not reached";
}

// A stop in an adapter's entry puts its VLANs back as they were: the restore
// of a file holding only the adapter entry, edited, stops at the problem of
// that kind and leaves the adapter's VLANs as before.
void RoundTrip::expectStopPutsVlansBack(const std::function<void(TeamFileVlanEntry&)>& edit, uint32_t kind,
                                        uint32_t status, bool withoutVlans) {
  buildSetUp();
  ASSERT_EQ(cnaSaveConfigToFile(path_.c_str()), 0u);
  TeamFileDocument doc;
  TeamFile file;
  ASSERT_EQ(readTeamFile(path_.c_str(), doc, file), 0u);
  file.teams.clear();
  ASSERT_EQ(file.adapters.size(), 1u);
  ASSERT_EQ(file.adapters[0].vlans.size(), 2u);
  edit(file.adapters[0]);
  ASSERT_EQ(writeTeamFile(path_.c_str(), file), 0u);
  if (withoutVlans) {
    const CNA_VLAN_ID_ENTRY none{};
    uint32_t index = 0;
    ASSERT_EQ(cnaSetVLANIDList(kC, &none, 0, &index), 0u);
  }
  const std::vector<Vlan> before = snapshot().adapters.at(kC);
  ASSERT_EQ(before.empty(), withoutVlans);
  // The host's interfaces: a carrier team left behind adds one (VLANs put
  // back come with new names).
  auto interfaceCount = [] {
    Owned<cnaInterface> ifs;
    EXPECT_EQ(cnaGetInterfaces(&ifs.items, &ifs.count), 0u);
    return ifs.count;
  };
  const uint32_t interfaces = interfaceCount();

  gStopAtKind = kind;
  EXPECT_EQ(cnaRestoreConfigFromFile(path_.c_str(), onProblem), 7u);
  ASSERT_FALSE(gProblems.empty());
  EXPECT_EQ(gProblems.back().kind, kind);
  EXPECT_EQ(gProblems.back().status, status);
  EXPECT_TRUE(snapshot().adapters.at(kC) == before);
  EXPECT_EQ(interfaceCount(), interfaces);
}

TEST_F(RoundTrip, AStopInAnAdapterEntryPutsItsVlansBack) {
  // 40 and a second 31 clash, so the adapter's VLAN list cannot be set.
  expectStopPutsVlansBack(
      [](TeamFileVlanEntry& e) {
        e.vlans[0].id = 40;
        e.vlans.push_back(e.vlans.back());
      },
      4, CNA_STATUS_CONFIG_CONFLICT);
}

// The same after the adapter's new VLAN list is already set: its VLAN's IP
// settings cannot be applied (the interfaces' configurations cannot be listed).
class RoundTripNoIpConfig : public RoundTrip {
 protected:
  sim::SimHost buildHost(const std::string& folder) override {
    sim::SimHost h = RoundTrip::buildHost(folder);
    h.fail("wmi.CreateInstanceEnum", static_cast<uint32_t>(plat::kWBEM_E_FAILED), "Win32_NetworkAdapterConfiguration");
    return h;
  }
};

TEST_F(RoundTripNoIpConfig, AStopAfterTheVlansAreSetPutsThemBack) {
  // 31 becomes 32; the IP settings of 30 are applied first and fail.
  expectStopPutsVlansBack(
      [](TeamFileVlanEntry& e) {
        ASSERT_TRUE(e.vlans[0].ip.present);
        e.vlans[1].id = 32;
      },
      8, CNA_STATUS_WMI_ATTRIBUTE);
}

// An adapter that had no VLANs has none again after the stop, and no team
// carries VLANs for it.
TEST_F(RoundTripNoIpConfig, AStopOnAnAdapterThatHadNoVlansLeavesItWithout) {
  expectStopPutsVlansBack([](TeamFileVlanEntry& e) { ASSERT_TRUE(e.vlans[0].ip.present); }, 8,
                          CNA_STATUS_WMI_ATTRIBUTE, true);
}

// A member port missing on the host is left out when the callback goes on.
TEST_F(RoundTrip, AMissingMemberIsLeftOutWhenTheCallbackGoesOn) {
  buildSetUp();
  ASSERT_EQ(cnaSaveConfigToFile(path_.c_str()), 0u);
  deleteEverything();
  TeamFileDocument doc;
  TeamFile file;
  ASSERT_EQ(readTeamFile(path_.c_str(), doc, file), 0u);
  TeamFileTeam& agg = file.teams[0].name == "Agg" ? file.teams[0] : file.teams[1];
  agg.members.push_back(TeamFilePort{});
  agg.members.back().text = "0a:0b:0c:0d:0e:0f";
  ASSERT_EQ(writeTeamFile(path_.c_str(), file), 0u);
  ASSERT_EQ(cnaRestoreConfigFromFile(path_.c_str(), onProblem), 0u);
  auto missing = std::find_if(gProblems.begin(), gProblems.end(), [](const Problem& p) { return p.kind == 1; });
  ASSERT_NE(missing, gProblems.end());
  EXPECT_EQ(missing->message, "Missing physical port with MAC address=0a:0b:0c:0d:0e:0f");
  EXPECT_EQ(snapshot().teams.at("Agg").members, (std::vector<std::string>{kA, kB}));
}

}  // namespace
