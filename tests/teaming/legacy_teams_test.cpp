// Teams on the legacy road: the utility wzvt.exe on the embedded default
// host, whose teaming driver the utility answers for.
#include <gtest/gtest.h>

#include "EventLogCapture.h"
#include "TestHost.h"
#include "cnaHandles.h"
#include "cnaWzvtTool.h"
#include "netMIVOAPI.h"
#include "netMIVOAPIMain.h"
#include "sim/state.h"
#include "sim/teaming.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Teams and VLANs are made through the exports with the teaming library switched off, so the calls
// end in command lines of the utility. This host does not show the utility's teams as interfaces.
// The tests therefore check the utility's own team list, the simulated state and the command lines
// in the event log. Team 1 exists from the start, so a new team gets number 2.
constexpr const char* kA = "{5AE828DA-8031-0000-0000-000000000001}";
constexpr const char* kB = "{5AE828DA-8031-0001-0000-000000000002}";

// As a team member this one gets CNA_STATUS_NOT_FOR_INTERFACE, whereas an unknown GUID gets
// CNA_STATUS_NOT_FOUND.
constexpr const char* kForeign = "{8F3C2B6E-61D4-4A0B-9E27-3C51A0D4E1F2}";

class LegacyTeams : public TestHost {
 protected:
  // The record starts from zeros, so name, primary and MAC address are unset.
  static CNA_TEAM_CONFIG config(CNA_TEAM_MODE mode, std::vector<const char*> members) {
    CNA_TEAM_CONFIG c{};
    c.Mode = mode;
    c.MemberCount = static_cast<uint32_t>(members.size());
    for (size_t i = 0; i < members.size(); ++i) std::strcpy(c.Members[i], members[i]);
    return c;
  }
  // The utility's team numbers.
  static std::vector<uint32_t> toolTeams() {
    wzvtTeamEntry* teams = nullptr;
    uint32_t count = 0;
    EXPECT_EQ(wzvtGetAllTeams(&teams, &count), 0u);
    std::vector<uint32_t> numbers;
    for (uint32_t i = 0; i < count; ++i) numbers.push_back(teams[i].number);
    // The listing is released with free, not with cnaFreeMem.
    std::free(teams);
    return numbers;
  }
  void SetUp() override {
    TestHost::SetUp();
    ASSERT_EQ(cnaLoadLibrary(), 0u);
    // Cleared after the load, so that it holds whatever value the load left.
    gTeamingLibraryAvailable = 0;
  }
  void TearDown() override {
    cnaFreeLibrary();
    TestHost::TearDown();
  }
};

TEST_F(LegacyTeams, CreateNamesTeamTypesAsTheUtilityDoes) {
  struct {
    CNA_TEAM_MODE mode;
    // The last two numbers are the new team's number and the utility's type. Load balance and TLB
    // share type 2.
    const char* command;
  } cases[] = {{CNA_TEAM_ACTIVE_BACKUP, "-t -c 2 3"}, {CNA_TEAM_LOAD_BALANCE, "-t -c 2 2"},
               {CNA_TEAM_BALANCE_TLB, "-t -c 2 2"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mode);
    EventLogCapture log;
    char name[128];
    // One member: the utility makes the team, no interface name is waited for.
    CNA_TEAM_CONFIG one = config(c.mode, {kA});
    ASSERT_EQ(cnaCreateTeam(&one, name, sizeof name), 0u);
    EXPECT_STREQ(name, "");
    EXPECT_TRUE(log.contains(c.command));
    EXPECT_EQ(toolTeams(), (std::vector<uint32_t>{1, 2}));
    // The literal is 8 characters long without its terminator, so index 8 is the type digit: '3' -
    // '0' gives 3. Deleting the team frees number 2, which the next case expects again.
    ASSERT_EQ(wzvtDeleteTeam(2, c.command[sizeof "-t -c 2 " - 1] - '0'), 0u);
  }
  char name[128];
  CNA_TEAM_CONFIG dyn = config(CNA_TEAM_LINKAGGREGATION, {kA});
  // The same member was accepted above, so the mode alone is refused.
  EXPECT_EQ(cnaCreateTeam(&dyn, name, sizeof name), CNA_STATUS_OUT_OF_RANGE);
}

TEST_F(LegacyTeams, ATeamWhoseInterfaceDoesNotShowIsRolledBack) {
  EventLogCapture log;
  char name[128];
  // With two members the call waits for the team's interface, which never shows here. After four
  // lookups it deletes the team it made and returns an empty name.
  CNA_TEAM_CONFIG two = config(CNA_TEAM_ACTIVE_BACKUP, {kA, kB});
  EXPECT_EQ(cnaCreateTeam(&two, name, sizeof name), CNA_STATUS_NOT_FOUND);
  EXPECT_STREQ(name, "");
  EXPECT_EQ(log.count("findTeamIfName: Interface not found with matching team id 2 3"), 4u);
  EXPECT_TRUE(log.contains("cnaCreateTeam: team not found ( 2, 3 ) - rollback"));
  EXPECT_TRUE(log.contains("-t -d 2 3"));
  EXPECT_EQ(toolTeams(), (std::vector<uint32_t>{1}));
}

TEST_F(LegacyTeams, MembersAreCheckedAgainstTheHostsInterfaces) {
  char name[128];
  struct {
    const char* member;
    uint32_t status;
  } cases[] = {{"{00000000-0000-0000-0000-0000000000AA}", CNA_STATUS_NOT_FOUND},
               {kForeign, CNA_STATUS_NOT_FOR_INTERFACE}};
  for (const auto& c : cases) {
    // The first member is good, which shows that one bad member is enough to refuse the team.
    CNA_TEAM_CONFIG cfg = config(CNA_TEAM_ACTIVE_BACKUP, {kA, c.member});
    EXPECT_EQ(cnaCreateTeam(&cfg, name, sizeof name), c.status) << c.member;
  }
  EXPECT_EQ(toolTeams(), (std::vector<uint32_t>{1}));
  // kA is a port and not a team, so it cannot be deleted as one.
  EXPECT_EQ(cnaDeleteTeam(kA), CNA_STATUS_NOT_FOR_INTERFACE);
  CNA_TEAM_CAPABILITIES caps{};
  EXPECT_EQ(cnaGetTeamCapabilities(0, &caps), CNA_STATUS_INVALID_HANDLE);
  portData record{};
  uint32_t port = 0;
  ASSERT_EQ(cnaCreatePortHandle(&port, &record), 0u);
  ASSERT_EQ(cnaGetTeamCapabilities(port, &caps), 0u);
  EXPECT_EQ(caps.Count, 0u);  // the utility has no such port
  cnaClosePort(port);
}

TEST_F(LegacyTeams, AnAdaptersVlansChangeThroughTheUtilityAndAFailedCallIsUndone) {
  auto set = [](std::vector<uint16_t> ids) {
    std::vector<CNA_VLAN_ID_ENTRY> list;
    for (uint16_t id : ids) {
      CNA_VLAN_ID_ENTRY e{};
      e.VLANId = id;
      e.Tagged = 1;
      list.push_back(e);
    }
    // Starts at a value no call should leave, so the check below proves that it was set to 0, even
    // when the call fails.
    uint32_t problem = 99;
    CNA_STATUS st = cnaSetVLANIDList(kA, list.data(), static_cast<uint32_t>(list.size()), &problem);
    EXPECT_EQ(problem, 0u);
    return st;
  };
  auto adapterVlans = [] {
    std::vector<uint32_t> ids;
    // A port's VLANs are kept in the simulation under a team entry that lists the port as member,
    // so they are looked up by member and not by team name.
    sim::read([&](const sim::Node& root) {
      for (const sim::Node* t : root.child("teaming")->all("team"))
        if (t->find("member", "guid", kA, true))
          for (const sim::Node* v : t->all("vlan")) ids.push_back(static_cast<uint32_t>(v->getU("vlanId")));
    });
    return ids;
  };
  EventLogCapture log;
  ASSERT_EQ(set({10, 20}), 0u);
  EXPECT_EQ(adapterVlans(), (std::vector<uint32_t>{10, 20}));
  EXPECT_TRUE(log.contains("-a -a 10"));
  // This host shows the utility's VLANs as no interfaces: 20 looks new, the
  // utility refuses it, and 30, added before, is taken away again.
  EXPECT_EQ(set({30, 20}), CNA_STATUS_SYSTEM_CALL_FAILED);
  EXPECT_TRUE(log.contains("-a -r 30"));
  // The refused list left out 10, and 10 is still there: a failed call costs no existing VLAN.
  EXPECT_EQ(adapterVlans(), (std::vector<uint32_t>{10, 20}));
  std::vector<CNA_VLAN_ID_ENTRY> nine(9);
  // Nine different IDs, 100 to 108, one more than an adapter may have. Unlike the failure above,
  // this refusal sets the problem value to 1.
  for (uint16_t i = 0; i < 9; ++i) nine[i].VLANId = static_cast<uint16_t>(100 + i), nine[i].Tagged = 1;
  uint32_t problem = 0;
  EXPECT_EQ(cnaSetVLANIDList(kA, nine.data(), 9, &problem), CNA_STATUS_OUT_OF_RANGE);
  EXPECT_EQ(problem, 1u);
  EXPECT_TRUE(log.contains("cnaSetVLANIDList: Only 8 vlans may be applied to a adapter"));
}

}  // namespace
