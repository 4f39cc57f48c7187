// The tool road end to end on a host whose teams belong to the legacy teaming
// driver (no teaming library): the driver's miniports and registry entries
// follow every change wzvt.exe makes, so teams and VLANs are made, read,
// changed, deleted, saved and restored through the exports.
#include <gtest/gtest.h>

#include "TestHost.h"
#include "cnaDeviceAttr.h"
#include "cnaHostSnapshot.h"
#include "cnaTeamOps.h"
#include "netMIVOAPI.h"
#include "netMIVOAPIMain.h"
#include "plat/host.h"
#include "sim/hostCalls.h"
#include "sim/registry.h"
#include "sim/state.h"
#include "sim/teaming.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr const char* kA = "{5AE828DA-8031-0000-0000-000000000001}";
constexpr const char* kB = "{5AE828DA-8031-0001-0000-000000000002}";

template <typename T>
struct Owned {
  T* items = nullptr;
  uint32_t count = 0;
  ~Owned() {
    if (items) cnaFreeMem(items);
  }
};

class LegacyRoad : public TestHost {
 protected:
  sim::SimHost buildHost(const std::string& folder) override {
    sim::SimHost h = sim::SimHost::defaultHost(folder);
    sim::useLegacyTeaming(h);
    return h;
  }
  void SetUp() override {
    TestHost::SetUp();
    ASSERT_EQ(cnaLoadLibrary(), 0u);
    ASSERT_EQ(gTeamingLibraryAvailable, 0);  // the tool road
    path_ = hostDir() + "/teams.xml";
  }
  void TearDown() override {
    cnaFreeLibrary();
    TestHost::TearDown();
  }
  static std::vector<cnaInterface> interfaces() {
    Owned<cnaInterface> l;
    EXPECT_EQ(cnaGetInterfaces(&l.items, &l.count), 0u);
    return std::vector<cnaInterface>(l.items, l.items + l.count);
  }
  static std::optional<cnaInterface> interfaceNamed(const std::string& name) {
    for (const cnaInterface& i : interfaces())
      if (name == i.name) return i;
    return std::nullopt;
  }
  static std::vector<std::string> teamNames() {
    std::vector<std::string> out;
    for (const cnaInterface& i : interfaces())
      if (i.isTeam) out.push_back(i.name);
    return out;
  }
  // VLAN IDs and whether each has an interface of the host.
  static std::vector<std::pair<uint16_t, bool>> vlans(const std::string& team) {
    Owned<CNA_VLAN_ID_ENTRY> list;
    EXPECT_EQ(cnaGetVLANIDList(team.c_str(), &list.items, &list.count), 0u);
    std::vector<std::pair<uint16_t, bool>> out;
    for (uint32_t i = 0; i < list.count; ++i) {
      const auto itf = interfaceNamed(list.items[i].IfName);
      out.push_back({list.items[i].VLANId, itf && itf->isVLAN && itf->vlanId == list.items[i].VLANId});
    }
    std::sort(out.begin(), out.end());
    return out;
  }
  static CNA_STATUS setVlans(const std::string& team, const std::vector<uint16_t>& ids) {
    std::vector<CNA_VLAN_ID_ENTRY> list;
    for (uint16_t id : ids) {
      CNA_VLAN_ID_ENTRY e{};
      e.VLANId = id;
      e.Tagged = 1;
      list.push_back(e);
    }
    uint32_t problem = 0;
    CNA_VLAN_ID_ENTRY none{};  // an empty list still needs an array
    return cnaSetVLANIDList(team.c_str(), list.empty() ? &none : list.data(), uint32_t(list.size()), &problem);
  }
  static std::vector<std::string> members(const std::string& team) {
    CNA_TEAM_CONFIG c{};
    EXPECT_EQ(cnaGetTeamConfig(team.c_str(), &c), 0u);
    std::vector<std::string> out;
    for (uint32_t m = 0; m < c.MemberCount; ++m) out.push_back(c.Members[m]);
    std::sort(out.begin(), out.end());
    return out;
  }
  // Subkeys of the legacy driver's Teams key.
  static size_t legacyTeamKeys() {
    return sim::readValue<size_t>([](const sim::Node& root) -> size_t {
      const sim::Node* k = sim::reg::findKey(root, std::string(sim::kLegacyTeamingKey) + "\\Teams");
      return k ? k->all("key").size() : 0;
    });
  }
  std::string path_;
};

TEST_F(LegacyRoad, TheDefaultTeamAndItsVlanShowWithTheirMembers) {
  const std::vector<std::string> teams = teamNames();
  ASSERT_EQ(teams.size(), 1u);
  EXPECT_EQ(vlans(teams[0]), (std::vector<std::pair<uint16_t, bool>>{{100, true}}));
  const std::vector<std::string> m = members(teams[0]);
  ASSERT_EQ(m.size(), 2u);
  for (const std::string& member : m) {
    const auto itf = interfaceNamed(member);
    ASSERT_TRUE(itf.has_value()) << member;
    EXPECT_EQ(itf->isSlave, 1) << member;
  }
  EXPECT_EQ(legacyTeamKeys(), 2u);  // the team and its VLAN
}

TEST_F(LegacyRoad, ATeamWithAVlanIsMadeReadChangedAndDeleted) {
  CNA_TEAM_CONFIG c{};
  c.Mode = CNA_TEAM_ACTIVE_BACKUP;
  c.MemberCount = 2;
  std::strcpy(c.Members[0], kA);
  std::strcpy(c.Members[1], kB);
  char name[128] = {};
  ASSERT_EQ(cnaCreateTeam(&c, name, sizeof name), 0u);
  ASSERT_NE(name[0], 0);
  const auto team = interfaceNamed(name);
  ASSERT_TRUE(team.has_value());
  EXPECT_EQ(team->isTeam, 1);
  EXPECT_EQ(members(name), (std::vector<std::string>{kA, kB}));
  CNA_TEAM_CONFIG read{};
  ASSERT_EQ(cnaGetTeamConfig(name, &read), 0u);
  EXPECT_EQ(read.Mode, CNA_TEAM_ACTIVE_BACKUP);
  for (const char* m : {kA, kB}) EXPECT_EQ(interfaceNamed(m)->isSlave, 1) << m;
  CNA_TEAM_PROPERTIES props{};
  ASSERT_EQ(cnaGetTeamProperties(name, &props), 0u);
  EXPECT_EQ(props.Valid, 1);
  EXPECT_EQ(props.MemberCount, 2u);
  EXPECT_EQ(props.Mode, CNA_TEAM_ACTIVE_BACKUP);
  EXPECT_EQ(cnaGetTeamProperties(kA, &props), CNA_STATUS_NOT_FOR_PORT_TYPE);  // a member is no team

  ASSERT_EQ(setVlans(name, {42}), 0u);
  EXPECT_EQ(vlans(name), (std::vector<std::pair<uint16_t, bool>>{{42, true}}));
  EXPECT_EQ(legacyTeamKeys(), 2u + 2u);
  // The utility's driver carries one VLAN on a team: a second is refused and
  // the list stays; a change replaces the VLAN.
  EXPECT_EQ(setVlans(name, {43, 44}), CNA_STATUS_OUT_OF_RANGE);
  EXPECT_EQ(vlans(name), (std::vector<std::pair<uint16_t, bool>>{{42, true}}));
  ASSERT_EQ(setVlans(name, {43}), 0u);
  EXPECT_EQ(vlans(name), (std::vector<std::pair<uint16_t, bool>>{{43, true}}));
  EXPECT_EQ(legacyTeamKeys(), 2u + 2u);

  ASSERT_EQ(cnaDeleteTeam(name), 0u);
  EXPECT_FALSE(interfaceNamed(name).has_value());
  EXPECT_EQ(teamNames().size(), 1u);  // the default host's team stays
  for (const char* m : {kA, kB}) EXPECT_EQ(interfaceNamed(m)->isSlave, 0) << m;
  EXPECT_EQ(legacyTeamKeys(), 2u);
}

// The team file on the tool road: a plain port's VLANs and the IP settings of
// their interfaces.
TEST_F(LegacyRoad, TheTeamFileSavesAndRestoresAPortsVlansOnTheToolRoad) {
  for (const std::string& team : teamNames()) ASSERT_EQ(cnaDeleteTeam(team.c_str()), 0u);
  ASSERT_EQ(setVlans(kA, {30}), 0u);
  ASSERT_EQ(vlans(kA), (std::vector<std::pair<uint16_t, bool>>{{30, true}}));
  ASSERT_EQ(cnaSaveConfigToFile(path_.c_str()), 0u);
  ASSERT_EQ(setVlans(kA, {}), 0u);
  ASSERT_TRUE(vlans(kA).empty());
  EXPECT_EQ(legacyTeamKeys(), 0u);

  ASSERT_EQ(cnaRestoreConfigFromFile(path_.c_str(), [](CNA_RESTORE_PROBLEM* p) -> uint32_t {
              ADD_FAILURE() << p->kind << " " << p->status << " " << p->message;
              return 0;
            }),
            0u);
  EXPECT_EQ(vlans(kA), (std::vector<std::pair<uint16_t, bool>>{{30, true}}));
  EXPECT_EQ(legacyTeamKeys(), 1u);
}

// A team's interface properties cannot be had without the teaming library:
// the team is saved with an empty property list and restored without one.
TEST_F(LegacyRoad, TheDefaultTeamWithItsVlanIsSavedDeletedAndRestored) {
  const std::vector<std::string> teams = teamNames();
  ASSERT_EQ(teams.size(), 1u);
  CNA_TEAM_CONFIG before{};
  ASSERT_EQ(cnaGetTeamConfig(teams[0].c_str(), &before), 0u);
  const std::vector<std::string> beforeMembers = members(teams[0]);
  ASSERT_EQ(vlans(teams[0]), (std::vector<std::pair<uint16_t, bool>>{{100, true}}));
  CNA_IF_PROPERTY_LIST props{};
  ASSERT_EQ(cnaGetIfPropertyList(teams[0].c_str(), &props), CNA_STATUS_NOT_SUPPORTED);
  ASSERT_EQ(cnaSaveConfigToFile(path_.c_str()), 0u);

  ASSERT_EQ(cnaDeleteTeam(teams[0].c_str()), 0u);
  ASSERT_TRUE(teamNames().empty());
  EXPECT_EQ(legacyTeamKeys(), 0u);
  ASSERT_EQ(cnaRestoreConfigFromFile(path_.c_str(), [](CNA_RESTORE_PROBLEM* p) -> uint32_t {
              ADD_FAILURE() << p->kind << " " << p->status << " " << p->message;
              return 0;
            }),
            0u);
  const std::vector<std::string> after = teamNames();
  ASSERT_EQ(after.size(), 1u);
  CNA_TEAM_CONFIG restored{};
  ASSERT_EQ(cnaGetTeamConfig(after[0].c_str(), &restored), 0u);
  EXPECT_EQ(restored.Mode, before.Mode);
  EXPECT_STREQ(restored.u.activeBackup.UName, before.u.activeBackup.UName);
  EXPECT_EQ(members(after[0]), beforeMembers);
  EXPECT_EQ(vlans(after[0]), (std::vector<std::pair<uint16_t, bool>>{{100, true}}));
  EXPECT_EQ(legacyTeamKeys(), 2u);
}

// The walks over the interfaces read each one's attributes within one look at
// the host: a call reads no more of it than the same call inside a scope the
// caller opened.
TEST_F(LegacyRoad, InterfaceWalksReadTheHostOncePerCall) {
  const std::vector<std::string> teams = teamNames();
  ASSERT_EQ(teams.size(), 1u);
  const std::string team = teams[0];
  ASSERT_EQ(setVlans(kA, {30, 31, 32}), 0u);
  auto attr = std::make_unique<deviceAttr>();
  ASSERT_EQ(getDeviceAttrFromGUID(team.c_str(), attr.get()), 0u);
  ASSERT_NE(attr->teamId, 0u);
  const uint32_t number = attr->teamId;
  auto vlanCount = [](const char* ifName) {
    Owned<CNA_VLAN_ID_ENTRY> list;
    EXPECT_EQ(cnaGetVLANIDList(ifName, &list.items, &list.count), 0u);
    return list.count;
  };
  struct Case {
    const char* what;
    std::function<void()> call;
  } cases[] = {
      {"the team's VLANs", [&] { EXPECT_EQ(vlanCount(team.c_str()), 1u); }},
      {"a port's VLANs", [&] { EXPECT_EQ(vlanCount(kA), 3u); }},
      {"the team's interface by its number", [&] {
         char name[128] = {};
         EXPECT_EQ(findTeamIfName(nullptr, number, 0, name), 0u);
         EXPECT_EQ(team, name);
       }},
  };
  auto readsOf = [](const std::function<void()>& call) {
    const sim::HostCalls before = sim::hostCalls();
    call();
    return sim::hostCalls() - before;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.call();  // what a first call reads once
    const sim::HostCalls alone = readsOf(c.call);
    const sim::HostCalls scoped = readsOf([&] {
      HostSnapshotScope scope;
      c.call();
    });
    EXPECT_GT(alone.hostReads(), 0u);
    EXPECT_EQ(alone.hostReads(), scoped.hostReads());
    EXPECT_EQ(alone.wmiQueries, scoped.wmiQueries);
  }
}

}  // namespace
