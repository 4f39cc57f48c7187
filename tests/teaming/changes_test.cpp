// The teaming client library's changes: creating, modifying and destroying
// teams, their members and VLANs, with the checks made before the notify
// object is asked.
#include <gtest/gtest.h>

#include "TeamingHost.h"
#include "plat/host.h"
#include "plat/wmi.h"
#include "sim/state.h"
#include "wzvtInternal.h"
#include "wzvtapi.h"

#include <memory>
#include <string>

namespace {

class TeamingChanges : public TeamingHost {
 protected:
  void SetUp() override {
    TeamingHost::SetUp();
    ASSERT_EQ(plat::coInitializeEx(plat::kCoInitMultithreaded), plat::kS_OK);
  }
  void TearDown() override {
    plat::coUninitialize();
    TeamingHost::TearDown();
  }
  static std::unique_ptr<vkCreateTeamRequest> request(uint32_t type, std::initializer_list<const char*> members,
                                                      const char16_t* name = u"") {
    auto r = std::make_unique<vkCreateTeamRequest>();
    std::memset(r.get(), 0, sizeof *r);
    wzvt::copyWide(r->TeamName, name, 260);
    r->TeamType = type;
    r->DistributionType = 1;
    for (const char* m : members) r->Members[r->MemberCount++] = guid(m);
    return r;
  }
  static std::unique_ptr<vkTeamsList> teams() {
    auto list = std::make_unique<vkTeamsList>();
    EXPECT_EQ(wzvt_get_teams_list(list.get()), WZVT_STATUS_SUCCESS);
    return list;
  }
  static const vkTeam* byName(const vkTeamsList& list, const std::string& name) {
    for (uint32_t i = 0; i < list.TeamCount; ++i)
      if (wzvt::narrow(list.Teams[i].TeamName, 260) == name) return &list.Teams[i];
    return nullptr;
  }
  static std::unique_ptr<vkModifyTeamRequest> modify(const vkTeam& t) {
    auto r = std::make_unique<vkModifyTeamRequest>();
    std::memset(r.get(), 0, sizeof *r);
    r->TeamGuid = t.TeamGuid;
    r->TeamType = t.TeamType;
    r->FailbackType = t.FailbackType;
    return r;
  }
};

// An 802.3ad team keeps its type, so its members are not asked again: only
// the LACP mode is checked, 0 and 1 stored, 2 and above refused.
TEST_F(TeamingChanges, ModifyOfAn8023adTeamChecksTheLacpMode) {
  sim::update([](sim::Node& root) {
    sim::TeamSpec lacp;
    lacp.name = "Lacp";
    lacp.type = 3;
    lacp.distribution = 1;
    lacp.members = {kPart1};
    sim::addTeam(root, lacp);
  });
  auto list = teams();
  const vkTeam* t = byName(*list, "Lacp");
  ASSERT_NE(t, nullptr);
  struct {
    uint32_t mode;
    WZVT_STATUS status;
  } cases[] = {{2, WZVT_STATUS_INVALID_LACP}, {7, WZVT_STATUS_INVALID_LACP}, {1, WZVT_STATUS_SUCCESS}};
  for (const auto& c : cases) {
    auto m = modify(*t);
    m->DistributionType = 1;
    m->LacpMode = c.mode;
    EXPECT_EQ(wzvt_modify_team(m.get()), c.status) << c.mode;
  }
  const std::string guid = sim::readValue<std::string>([](const sim::Node& r) { return sim::teamGuid(r, "Lacp"); });
  EXPECT_EQ(attr(guid, "lacp"), "1");
}

TEST_F(TeamingChanges, MacTextsOfATeam) {
  struct {
    const char16_t* text;
    WZVT_STATUS status;
  } cases[] = {
      {u"02-5a-1d-00-00-10", WZVT_STATUS_SUCCESS},
      {u"025A1D000010", WZVT_STATUS_SUCCESS},
      {u":02 5a 1d 00 00 10", WZVT_STATUS_SUCCESS},
      {u"03-5a-1d-00-00-10", WZVT_STATUS_MAC_MULTICAST},
      {u"FF:FF:FF:FF:FF:FF", WZVT_STATUS_MAC_BROADCAST},
      {u"02::5a:1d:00:00:10", WZVT_STATUS_MAC_BAD_CHARACTER},
      {u"02:5a:1d:00:00:1g", WZVT_STATUS_MAC_BAD_CHARACTER},
      {u"02:5a:1d:00:00:10:1", WZVT_STATUS_MAC_BAD_CHARACTER},
      {u"02:5a:1d:00:00:1", WZVT_STATUS_INVALID_MAC},
      {u"000000000000", WZVT_STATUS_INVALID_MAC},
  };
  for (const auto& c : cases) {
    uint8_t mac[6] = {};
    EXPECT_EQ(wzvt::parseTeamMac(c.text, 64, mac), c.status) << wzvt::narrow(c.text, 64);
    if (c.status == WZVT_STATUS_SUCCESS) {
      EXPECT_EQ(mac[0], 0x02);
      EXPECT_EQ(mac[5], 0x10);
    }
  }
}

TEST_F(TeamingChanges, CreatedTeamGetsItsMembersAndTheNotifyObjectsProperties) {
  auto r = request(kVkTeamLoadBalance, {kPart1}, u"Backup");
  wzvt::copyWide(r->TeamMac, u"02:5a:1d:bb:00:02", 63);
  ASSERT_EQ(wzvt_create_team(r.get()), WZVT_STATUS_SUCCESS);
  auto list = teams();
  const vkTeam* t = byName(*list, "Backup");
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->TeamType, kVkTeamLoadBalance);
  ASSERT_EQ(t->MemberCount, 1u);
  EXPECT_EQ(text(t->Members[0].AdapterGUID), kPart1);
  EXPECT_EQ(t->bMacPresent, 1u);
  EXPECT_EQ(t->TeamMac[4], 0x00);
  EXPECT_EQ(t->TeamMac[3], 0xBB);
  EXPECT_EQ(t->Properties.PropertyCount, 11u);
  EXPECT_EQ(t->Properties.Properties[0].Value, 1514u);
}

TEST_F(TeamingChanges, CreationChecksComeBeforeTheNotifyObject) {
  struct Case {
    const char* what;
    uint32_t type;
    std::vector<const char*> members;
    WZVT_STATUS status;
    std::function<void(vkCreateTeamRequest&)> tweak;
  } cases[] = {
      {"members all teamed already", 1, {kCna, kPlain}, WZVT_STATUS_CREATE_FAILED, {}},
      {"no member", 1, {}, WZVT_STATUS_CREATE_FAILED, {}},
      {"invalid type", 6, {kPart1}, WZVT_STATUS_INVALID_TEAM_TYPE, {}},
      {"failback 3", 1, {kPart1}, WZVT_STATUS_INVALID_FAILBACK, [](auto& r) { r.FailbackType = 3; }},
      {"load balance distribution 0", 5, {kPart1}, WZVT_STATUS_INVALID_DISTRIBUTION, [](auto& r) { r.DistributionType = 0; }},
      {"only another maker's NIC", 1, {kForeign}, WZVT_STATUS_NO_DIRECT_BIND, {}},
      {"primary not a member", 1, {kPart1}, WZVT_STATUS_INVALID_PRIMARY, [](auto& r) { r.PrimaryGuid = guid(kPart2); }},
      {"name taken", 1, {kPart1}, WZVT_STATUS_TEAM_NAME_EXISTS, [](auto& r) { wzvt::copyWide(r.TeamName, u"Production", 260); }},
      {"failback delay 300", 1, {kPart1}, WZVT_STATUS_INVALID_FAILBACK_DELAY, [](auto& r) { r.FailbackDelay = 300; }},
      {"partitions of one NIC", 1, {kPart1, kPart2}, WZVT_STATUS_SAME_NIC_PARTITIONS, {}},
      {"NPAR in 802.3ad", 2, {kPart1}, WZVT_STATUS_SAME_NIC_PARTITIONS, {}},
      {"bad MAC", 1, {kPart1}, WZVT_STATUS_MAC_MULTICAST, [](auto& r) { wzvt::copyWide(r.TeamMac, u"01:00:5e:00:00:01", 63); }},
      {"17 members", 1, {kPart1}, WZVT_STATUS_CREATE_FAILED, [](auto& r) { r.MemberCount = 17; }},
  };
  for (const Case& c : cases) {
    auto r = request(c.type, {});
    for (const char* m : c.members) r->Members[r->MemberCount++] = guid(m);
    if (c.tweak) c.tweak(*r);
    EXPECT_EQ(wzvt_create_team(r.get()), c.status) << c.what;
    EXPECT_EQ(teams()->TeamCount, 1u) << c.what;
  }
}

TEST_F(TeamingChanges, CnaMemberOf8023adTeamNeedsTheSetting) {
  const GUID t = guid(team_);
  ASSERT_EQ(wzvt_delete_team(&t, 1), WZVT_STATUS_SUCCESS);
  auto r = request(kVkTeamDynamic8023ad, {kCna, kPlain});
  EXPECT_EQ(wzvt_create_team(r.get()), WZVT_STATUS_ADAPTER_CNA_ENABLED);
  wzvtCustomerSettings on{60, 1};
  ASSERT_EQ(wzvt_set_customer_settings(&on), WZVT_STATUS_SUCCESS);
  EXPECT_EQ(wzvt_create_team(r.get()), WZVT_STATUS_SUCCESS);
  EXPECT_NE(byName(*teams(), "Team - 1"), nullptr);
}

TEST_F(TeamingChanges, DefaultNameTakesTheNextFreeNumber) {
  sim::update([&](sim::Node& root) {
    sim::findTeam(root, team_)->set("name", "Team - 2");
    sim::TeamSpec other;
    other.name = "Team - 3";
    other.members = {kPart1};
    sim::addTeam(root, other);
  });
  ASSERT_EQ(wzvt_create_team(request(1, {kPart2}).get()), WZVT_STATUS_SUCCESS);
  EXPECT_NE(byName(*teams(), "Team - 4"), nullptr);
}

TEST_F(TeamingChanges, AnEmptyTeamLeftByTheDriverIsRemovedAgainAndNoOtherTeam) {
  sim::update([](sim::Node& root) {
    sim::TeamSpec empty;
    empty.name = "Leftover";
    sim::addTeam(root, empty);
  });
  // Another team of the host without members stays.
  EXPECT_EQ(wzvt_create_team(request(1, {kPart1}).get()), WZVT_STATUS_SUCCESS);
  EXPECT_NE(byName(*teams(), "Leftover"), nullptr);
  // The driver keeps none of the new team's members: only that team goes.
  sim::update([](sim::Node& root) { sim::setFault(root, "vk.dropMembers", 1); });
  EXPECT_EQ(wzvt_create_team(request(1, {kPart2}, u"Hollow").get()), WZVT_STATUS_CREATE_FAILED);
  auto after = teams();
  EXPECT_EQ(byName(*after, "Hollow"), nullptr);
  EXPECT_NE(byName(*after, "Leftover"), nullptr);
  EXPECT_NE(byName(*after, "Production"), nullptr);
}

TEST_F(TeamingChanges, ARefusedCreateIsAFailure) {
  sim::update([](sim::Node& root) { sim::setFault(root, "vk.VkUiCreateTeam", 0x80004005); });
  EXPECT_EQ(wzvt_create_team(request(1, {kPart1}, u"Refused").get()), WZVT_STATUS_CREATE_FAILED);
  sim::update([](sim::Node& root) { sim::clearFaults(root); });
  EXPECT_EQ(byName(*teams(), "Refused"), nullptr);
  sim::update([](sim::Node& root) { sim::setFault(root, "vk.VkUiCreateTeam", 0x0004A020); });
  EXPECT_EQ(wzvt_create_team(request(1, {kPart1}).get()), WZVT_STATUS_REBOOT_REQUIRED);
}

TEST_F(TeamingChanges, ModifyChecksAndRename) {
  auto list = teams();
  const vkTeam& t = list->Teams[0];
  auto r = modify(t);
  wzvt::copyWide(r->TeamName, u"Production", 260);  // its own name is no clash
  r->FailbackDelay = 10;
  wzvt::copyWide(r->TeamMac, u"02:5a:1d:cc:00:03", 63);
  r->bMacGiven = 1;
  r->PrimaryGuid = guid(kPlain);
  ASSERT_EQ(wzvt_modify_team(r.get()), WZVT_STATUS_SUCCESS);
  EXPECT_EQ(attr(team_, "failbackDelay"), "10");
  EXPECT_EQ(attr(team_, "mac"), "02:5a:1d:cc:00:03");
  EXPECT_EQ(attr(team_, "primary"), kPlain);

  struct Case {
    const char* what;
    WZVT_STATUS status;
    std::function<void(vkModifyTeamRequest&)> tweak;
  } cases[] = {
      {"unknown team", WZVT_STATUS_INVALID_TEAM, [](auto& m) { m.TeamGuid = guid(kCna); }},
      {"failback delay", WZVT_STATUS_INVALID_FAILBACK_DELAY, [](auto& m) { m.FailbackDelay = 300; }},
      {"primary not a member", WZVT_STATUS_INVALID_PRIMARY, [](auto& m) { m.PrimaryGuid = guid(kPart1); }},
      {"to 802.3ad with a CNA member", WZVT_STATUS_ADAPTER_CNA_ENABLED, [](auto& m) { m.TeamType = 2; }},
      {"failback type", WZVT_STATUS_INVALID_FAILBACK, [](auto& m) { m.FailbackType = 3; }},
      {"load balance distribution 0", WZVT_STATUS_INVALID_DISTRIBUTION, [](auto& m) { m.TeamType = 5; }},
      {"bad MAC", WZVT_STATUS_MAC_BAD_CHARACTER,
       [](auto& m) { m.bMacGiven = 1; wzvt::copyWide(m.TeamMac, u"02:5a:1d:cc:00:0x", 63); }},
  };
  for (const Case& c : cases) {
    auto m = modify(t);
    c.tweak(*m);
    EXPECT_EQ(wzvt_modify_team(m.get()), c.status) << c.what;
  }
  sim::update([](sim::Node& root) {
    sim::TeamSpec other;
    other.name = "Other";
    other.members = {kPart1};
    sim::addTeam(root, other);
  });
  auto m = modify(t);
  wzvt::copyWide(m->TeamName, u"Other", 260);
  EXPECT_EQ(wzvt_modify_team(m.get()), WZVT_STATUS_TEAM_NAME_EXISTS);
  sim::update([](sim::Node& root) { sim::setFault(root, "vk.VkUiModifyTeam", 0x80004005u); });
  EXPECT_EQ(wzvt_modify_team(modify(t).get()), WZVT_STATUS_MODIFY_FAILED);
  // A request without a MAC clears the team's.
  sim::update([](sim::Node& root) { sim::clearFaults(root); });
  ASSERT_EQ(wzvt_modify_team(modify(t).get()), WZVT_STATUS_SUCCESS);
  EXPECT_EQ(attr(team_, "mac"), "");
  EXPECT_EQ(attr(team_, "primary"), "");
}

TEST_F(TeamingChanges, DestroyResults) {
  std::string second;
  sim::update([&](sim::Node& root) {
    sim::TeamSpec other;
    other.name = "Other";
    other.members = {kPart1};
    second = sim::addTeam(root, other);
    sim::setFault(root, "vk.VkUiDestroyTeam", 0x0004A020, team_);
  });
  const GUID both[] = {guid(team_), guid(second)};
  EXPECT_EQ(wzvt_delete_team(both, 2), WZVT_STATUS_REBOOT_REQUIRED);
  EXPECT_EQ(teams()->TeamCount, 0u);
  EXPECT_EQ(wzvt_delete_team(both, 2), WZVT_STATUS_INVALID_TEAM);
  EXPECT_EQ(wzvt_delete_team(both, 0), WZVT_STATUS_SUCCESS);
}

TEST_F(TeamingChanges, MembersJoinAndLeave) {
  const GUID t = guid(team_), part1 = guid(kPart1), cna = guid(kCna), none = guid("{6B1D0001-0000-4A00-8000-0000000000FF}");
  EXPECT_EQ(wzvt_team_add_adapter(&t, &cna), WZVT_STATUS_ADAPTER_IN_TEAM);
  EXPECT_EQ(wzvt_team_add_adapter(&t, &none), WZVT_STATUS_ADAPTER_NOT_FOUND);
  EXPECT_EQ(wzvt_team_add_adapter(&part1, &part1), WZVT_STATUS_INVALID_TEAM);
  ASSERT_EQ(wzvt_team_add_adapter(&t, &part1), WZVT_STATUS_SUCCESS);
  EXPECT_EQ(teams()->Teams[0].MemberCount, 3u);
  const GUID part2 = guid(kPart2);
  EXPECT_EQ(wzvt_team_add_adapter(&t, &part2), WZVT_STATUS_SAME_NIC_PARTITIONS);
  EXPECT_EQ(wzvt_team_remove_adapter(&t, &part2), WZVT_STATUS_ADAPTER_NOT_FOUND);
  ASSERT_EQ(wzvt_team_remove_adapter(&t, &part1), WZVT_STATUS_SUCCESS);
  EXPECT_EQ(teams()->Teams[0].MemberCount, 2u);
  sim::update([](sim::Node& root) { sim::setFault(root, "vk.VkUiRemoveAdapters", 0x80004005u); });
  EXPECT_EQ(wzvt_team_remove_adapter(&t, &cna), WZVT_STATUS_ADAPTER_OP_FAILED);
}

TEST_F(TeamingChanges, VlansOfATeam) {
  const GUID t = guid(team_);
  struct {
    uint32_t id;
    const char16_t* name;
    uint32_t untagged;
    WZVT_STATUS status;
  } cases[] = {
      {4095, nullptr, 0, WZVT_STATUS_INVALID_VLAN_ID},
      {10, u"Other", 0, WZVT_STATUS_VLAN_ID_EXISTS},
      {20, u"Vlan10", 0, WZVT_STATUS_VLAN_NAME_EXISTS},
      {30, u"Second native", 1, WZVT_STATUS_UNTAGGED_EXISTS},
      {4094, nullptr, 0, WZVT_STATUS_SUCCESS},
  };
  for (const auto& c : cases) EXPECT_EQ(wzvt_team_add_virtual(&t, 0, c.id, c.name, c.untagged), c.status) << c.id;
  auto list = teams();
  const vkVirtualList& v = list->Teams[0].VirtualsList;
  ASSERT_EQ(v.VirtualsCount, 3u);
  EXPECT_EQ(wzvt::narrow(v.Virtuals[2].VirtualName, 260), "Vlan4094");
  EXPECT_EQ(v.Virtuals[2].bTagged, 1u);
  EXPECT_EQ(v.Virtuals[2].VlanId, 4094u);

  const GUID vlan = v.Virtuals[2].VirtualGuid;
  EXPECT_EQ(wzvt_team_remove_virtual(&vlan, &vlan), WZVT_STATUS_INVALID_TEAM);
  ASSERT_EQ(wzvt_team_remove_virtual(&t, &vlan), WZVT_STATUS_SUCCESS);
  EXPECT_EQ(wzvt_team_remove_virtual(&t, &vlan), WZVT_STATUS_VIRTUAL_NOT_FOUND);
  EXPECT_EQ(teams()->Teams[0].VirtualsList.VirtualsCount, 2u);
}

TEST_F(TeamingChanges, VlanOfAPlainAdapterGetsACarrierTeam) {
  const GUID part1 = guid(kPart1), foreign = guid(kForeign), cna = guid(kCna);
  EXPECT_EQ(wzvt_team_add_virtual(&part1, 1, 5, nullptr, 1), WZVT_STATUS_VLAN_NOT_SUPPORTED);
  EXPECT_EQ(wzvt_team_add_virtual(&foreign, 1, 5, nullptr, 0), WZVT_STATUS_VLAN_NOT_SUPPORTED);
  EXPECT_EQ(wzvt_team_add_virtual(&cna, 1, 5, nullptr, 0), WZVT_STATUS_ADAPTER_NOT_FOUND);
  ASSERT_EQ(wzvt_team_add_virtual(&part1, 1, 0, u"Plain", 0), WZVT_STATUS_SUCCESS);
  auto list = teams();
  const vkTeam* carrier = byName(*list, "Tarvex Brisa NIC #1");
  ASSERT_NE(carrier, nullptr);
  EXPECT_EQ(carrier->TeamType, kVkTeamVlanCarrier);
  ASSERT_EQ(carrier->VirtualsList.VirtualsCount, 1u);
  EXPECT_EQ(carrier->VirtualsList.Virtuals[0].VlanId, 0u);
  // A failed add takes the new carrier team away again.
  const GUID part2 = guid(kPart2);
  sim::update([](sim::Node& root) { sim::setFault(root, "vk.VkUiAddVirtuals", 0x80004005u); });
  EXPECT_EQ(wzvt_team_add_virtual(&part2, 1, 7, nullptr, 0), WZVT_STATUS_VIRTUAL_OP_FAILED);
  EXPECT_EQ(teams()->TeamCount, 2u);
}

TEST_F(TeamingChanges, PropertyValuesOfATeam) {
  auto list = teams();
  auto changes = std::make_unique<vkTeamPropertyList>();
  changes->PropertyCount = 1;
  changes->Properties[0] = list->Teams[0].Properties.Properties[0];
  changes->Properties[0].Value = 9014;
  ASSERT_EQ(wzvt_modify_team_properties(&list->Teams[0], changes.get()), WZVT_STATUS_SUCCESS);
  EXPECT_EQ(teams()->Teams[0].Properties.Properties[0].Value, 9014u);
  sim::update([](sim::Node& root) { sim::setFault(root, "vk.VkUiModifyProperties", 0x0004A020); });
  EXPECT_EQ(wzvt_modify_team_properties(&list->Teams[0], changes.get()), WZVT_STATUS_REBOOT_REQUIRED);
  sim::update([](sim::Node& root) { sim::setFault(root, "vk.VkUiModifyProperties", 0x80004005u); });
  EXPECT_EQ(wzvt_modify_team_properties(&list->Teams[0], changes.get()), WZVT_STATUS_PROPERTIES_FAILED);
}

}  // namespace
