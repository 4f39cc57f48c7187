// Teams and VLANs through the exported functions on the embedded default
// host: its failsafe team "Team - 1" of the 8020 adapter's ports carries VLAN
// 100; the 8031 and 8040 adapters' ports are free.
#include <gtest/gtest.h>

#include "EventLogCapture.h"
#include "TestHost.h"
#include "cnaHandles.h"
#include "cnaTeams.h"
#include "netMIVOAPI.h"
#include "netMIVOAPIMain.h"
#include "sim/state.h"
#include "sim/teaming.h"

#include <csignal>
#include <cstdio>
#include <cstring>
#include <unistd.h>
#include <string>
#include <vector>

namespace {

// These identifiers are written in upper case as the host holds them. The case matters for team
// members: a lower-case spelling of kA is refused as not found in one of the tests below.
constexpr const char* kTeam = "{5A1D0000-0003-4E11-9C3D-000000000003}";
constexpr const char* kTeamVlan = "{5A1D0000-0004-4E11-9C3D-000000000004}";
// A port that already belongs to the host's team. Tests use it wherever a member has to be
// refused, because a port can't join a second team.
constexpr const char* kTeamed0 = "{CBB96AE6-8020-0000-0000-000000000001}";
constexpr const char* kA = "{5AE828DA-8031-0000-0000-000000000001}";
constexpr const char* kB = "{5AE828DA-8031-0001-0000-000000000002}";
constexpr const char* kC = "{F9728534-8040-0000-0000-000000000001}";
constexpr const char* kD = "{F9728534-8040-0001-0000-000000000002}";
// An adapter of another maker. Asking for its VLAN list gives "not found", while setting one gives
// "not for this interface".
constexpr const char* kForeign = "{8F3C2B6E-61D4-4A0B-9E27-3C51A0D4E1F2}";

// Loads the library around each test and wraps the exported functions in helpers. Some helpers
// read back through the API and others look straight into the simulated state, so a change can be
// confirmed by a path that does not depend on the API's own answer.
class Teams : public TestHost {
 protected:
  void SetUp() override {
    TestHost::SetUp();
    ASSERT_EQ(cnaLoadLibrary(), 0u);
    // The functions under test choose their road by this flag, and one test sets it to 0 itself.
    // Checking it here stops a test that would otherwise run on the legacy road and fail in
    // confusing ways.
    ASSERT_EQ(gTeamingLibraryAvailable, 1u);
  }
  void TearDown() override {
    // Unloaded while the simulated host still exists; the base class takes the host down
    // afterwards.
    cnaFreeLibrary();
    TestHost::TearDown();
  }

  // Starts from the library's defaults for the mode and overwrites only the members and the name,
  // so a record is valid unless a test spoils it deliberately. A mode without defaults would fail
  // the EXPECT, which is why tests that need such a mode set it afterwards.
  static CNA_TEAM_CONFIG config(CNA_TEAM_MODE mode, std::vector<const char*> members, const char* name = "") {
    CNA_TEAM_CONFIG c{};
    EXPECT_EQ(cnaGetDefaultTeamConfig(mode, &c), 0u);
    c.MemberCount = static_cast<uint32_t>(members.size());
    for (size_t i = 0; i < members.size(); ++i) std::strcpy(c.Members[i], members[i]);
    // The name lives in the part of the record that belongs to the mode. Active backup and load
    // balance have their own; both 802.3 modes share linkAggregation, so they fall to the last
    // branch.
    std::strcpy(mode == CNA_TEAM_ACTIVE_BACKUP  ? c.u.activeBackup.UName
                : mode == CNA_TEAM_LOAD_BALANCE ? c.u.loadBalance.UName
                                                : c.u.linkAggregation.UName,
                name);
    return c;
  }
  // Returns the interface name that the API writes into the buffer, a GUID in braces and not the
  // display name. The EXPECT does not stop the test, so callers that go on to use the team check
  // for an empty result themselves.
  static std::string create(const CNA_TEAM_CONFIG& c) {
    // 128 bytes is the size the function accepts; a buffer of 127 is refused.
    char name[128] = {};
    EXPECT_EQ(cnaCreateTeam(&c, name, sizeof name), 0u);
    return name;
  }
  // Looks up the display name in the simulated state and not through the API. An empty result
  // means that no team has this GUID, so tests also use it to see whether a team is gone.
  static std::string teamName(const std::string& ifName) {
    std::string n;
    sim::read([&](const sim::Node& root) {
      if (const sim::Node* t = root.child("teaming")->find("team", "guid", ifName, true)) n = t->get("name");
    });
    return n;
  }
  // Keeps the order in which the API reports the members; the expected vectors depend on it. A
  // failed read marks the test as failed and yields an empty list.
  static std::vector<std::string> members(const std::string& ifName) {
    CNA_TEAM_CONFIG c{};
    EXPECT_EQ(cnaGetTeamConfig(ifName.c_str(), &c), 0u);
    std::vector<std::string> m;
    for (uint32_t i = 0; i < c.MemberCount; ++i) m.push_back(c.Members[i]);
    return m;
  }
  // Owns a list that the library allocated and gives it back with cnaFreeMem. It must not be
  // copied, since both copies would free the same block, and each successful read needs a fresh
  // one because a second call would overwrite the pointer.
  struct Vlans {
    CNA_VLAN_ID_ENTRY* items = nullptr;
    uint32_t count = 0;
    ~Vlans() {
      // The pointer stays null when no list was returned, as for an adapter without VLANs, and
      // then there is nothing to free.
      if (items) cnaFreeMem(items);
    }
    std::vector<uint32_t> ids() const {
      std::vector<uint32_t> v;
      for (uint32_t i = 0; i < count; ++i) v.push_back(items[i].VLANId);
      return v;
    }
  };
  // An entry without a name gets one from the library, built from the team's GUID and the ID.
  // Untagged entries carry the ID 0; any other combination is refused.
  static CNA_VLAN_ID_ENTRY vlan(uint16_t id, bool tagged = true, const char* name = "") {
    CNA_VLAN_ID_ENTRY e{};
    e.VLANId = id;
    e.Tagged = tagged ? 1 : 0;
    std::strcpy(e.Name, name);
    return e;
  }
  static uint32_t setVlans(const char* ifName, const std::vector<CNA_VLAN_ID_ENTRY>& list, uint32_t* problem = nullptr) {
    // 99 lies beyond every list used here, so an index the function failed to write stands out
    // from a real 0.
    uint32_t p = 99;
    CNA_VLAN_ID_ENTRY none{};
    // data() of an empty vector may be null, so an empty list is passed as a pointer to a dummy
    // record with a count of 0. That way the call means "remove all VLANs" and does not depend on
    // how a null pointer is treated.
    uint32_t st = cnaSetVLANIDList(ifName, list.empty() ? &none : list.data(), static_cast<uint32_t>(list.size()), &p);
    if (problem) *problem = p;
    return st;
  }
  // Counts every team in the state, including the hidden carriers of adapter VLANs, which the team
  // functions do not show.
  static size_t teamCount() {
    return sim::readValue<size_t>([](const sim::Node& r) { return r.child("teaming")->all("team").size(); });
  }
};

// ---- creating, reading, changing, deleting ------------------------------------------------------
TEST_F(Teams, EveryModeIsCreatedReadBackChangedAndDeleted) {
  struct {
    CNA_TEAM_MODE mode;
    uint32_t libraryType;
  } modes[] = {{CNA_TEAM_ACTIVE_BACKUP, 1}, {CNA_TEAM_LINKAGGREGATION, 3}, {CNA_TEAM_STATIC_802_3, 2},
               {CNA_TEAM_LOAD_BALANCE, 5}};
  for (const auto& m : modes) {
    SCOPED_TRACE(m.mode);
    // The mode number makes the name unique, so it is taken as given and not numbered as a
    // duplicate.
    std::string name = "Mode " + std::to_string(m.mode);
    std::string team = create(config(m.mode, {kA, kB}, name.c_str()));
    ASSERT_FALSE(team.empty());
    EXPECT_EQ(teamName(team), name);
    CNA_TEAM_CONFIG got{};
    ASSERT_EQ(cnaGetTeamConfig(team.c_str(), &got), 0u);
    EXPECT_EQ(got.Mode, m.mode);
    EXPECT_EQ(members(team), (std::vector<std::string>{kA, kB}));
    CNA_TEAM_PROPERTIES p{};
    ASSERT_EQ(cnaGetTeamProperties(team.c_str(), &p), 0u);
    EXPECT_EQ(p.Valid, 1u);
    EXPECT_EQ(p.Mode, m.mode);
    EXPECT_EQ(p.MemberCount, 2u);
    // The Name in the properties is the team's interface name, the GUID, while the display name is
    // the one seen through teamName().
    EXPECT_STREQ(p.Name, team.c_str());
    // Members {A, B} become {B, C}; the name changes with them.
    CNA_TEAM_CONFIG change = config(m.mode, {kB, kC}, "Renamed");
    // Takes the old and the new member list apart: A leaves, B stays and C joins.
    ASSERT_EQ(cnaSetTeamConfig(team.c_str(), &change), 0u);
    EXPECT_EQ(members(team), (std::vector<std::string>{kB, kC}));
    EXPECT_EQ(teamName(team), "Renamed");
    // An ASSERT, because the next mode uses the same ports again. A team left standing would hold
    // them and every later pass would fail as well.
    ASSERT_EQ(cnaDeleteTeam(team.c_str()), 0u);
    EXPECT_EQ(cnaGetTeamConfig(team.c_str(), &got), CNA_STATUS_NOT_FOUND);
    // Deleting a second time is an error and not a silent success.
    EXPECT_EQ(cnaDeleteTeam(team.c_str()), CNA_STATUS_NOT_FOUND);
  }
  EXPECT_EQ(teamName(kTeam), "Team - 1");  // the host's own team stands throughout
}

TEST_F(Teams, CreateRefusesBadRecordsBeforeAnyChange) {
  EventLogCapture log;
  char name[128];
  // Filled with a marker to show who touches the buffer. A buffer of the wrong size is left alone,
  // whereas every refusal with a buffer of the right size must empty the name.
  std::memset(name, 'x', sizeof name);
  CNA_TEAM_CONFIG good = config(CNA_TEAM_ACTIVE_BACKUP, {kA, kB});
  EXPECT_EQ(cnaCreateTeam(&good, name, 127), CNA_STATUS_OUT_OF_RANGE);
  EXPECT_EQ(name[0], 'x');
  EXPECT_EQ(cnaCreateTeam(nullptr, name, 128), CNA_STATUS_INVALID_PARAMETER);

  std::string lower = kA;
  // tolower needs a value in the range of unsigned char, hence the inner cast.
  for (char& ch : lower) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  CNA_TEAM_CONFIG primaryElsewhere = config(CNA_TEAM_ACTIVE_BACKUP, {kA, kB});
  // kC is a free, valid port, but it is not among the members of this record. The record
  // contradicts itself, so the answer is a conflict and not "not found".
  std::strcpy(primaryElsewhere.u.activeBackup.Primary, kC);
  CNA_TEAM_CONFIG tlb = good;
  tlb.Mode = CNA_TEAM_BALANCE_TLB;
  struct {
    const char* what;
    CNA_TEAM_CONFIG c;
    uint32_t status;
  } cases[] = {
      {"lower-case member", config(CNA_TEAM_ACTIVE_BACKUP, {lower.c_str()}), CNA_STATUS_NOT_FOUND},
      {"member of another team", config(CNA_TEAM_LOAD_BALANCE, {kA, kTeamed0}), CNA_STATUS_NOT_FOUND},
      {"no members", config(CNA_TEAM_ACTIVE_BACKUP, {}), CNA_STATUS_OUT_OF_RANGE},
      {"mode 5", tlb, CNA_STATUS_OUT_OF_RANGE},
      {"primary no member", primaryElsewhere, CNA_STATUS_CONFIG_CONFLICT},
  };
  for (const auto& c : cases) {
    // The marker is renewed for each case, since the refusal before it has already emptied the
    // name.
    std::memset(name, 'x', sizeof name);
    EXPECT_EQ(cnaCreateTeam(&c.c, name, sizeof name), c.status) << c.what;
    EXPECT_EQ(name[0], 0) << c.what;
  }
  CNA_TEAM_CONFIG many = good;
  // Only the count is raised and no ninth member is filled in, so the refusal has to come from the
  // count itself.
  many.MemberCount = 9;
  EXPECT_EQ(cnaCreateTeam(&many, name, sizeof name), CNA_STATUS_OUT_OF_RANGE);
  // Still just the host's own team, so none of the refused records left a half-made one behind.
  EXPECT_EQ(teamCount(), 1u);
  // Two bad members: each is named, one status.
  CNA_TEAM_CONFIG two = config(CNA_TEAM_ACTIVE_BACKUP, {kTeamed0, kForeign});
  EXPECT_EQ(cnaCreateTeam(&two, name, sizeof name), CNA_STATUS_NOT_FOUND);
  // The message for this port has been logged twice by now: once in the "member of another team"
  // case above and once here. The foreign adapter appears only in the last call, which shows that
  // checking goes on after the first bad member.
  EXPECT_EQ(log.count(std::string("cnaCreateTeam: member ") + kTeamed0 + " invalid, or already assigned"), 2u);
  EXPECT_TRUE(log.contains(std::string("cnaCreateTeam: member ") + kForeign + " invalid, or already assigned"));
}

// The network-configuration write lock of a process that ended is free, as
// Windows frees it with its holder; a live holder keeps it, and so does a
// holder whose pid now names another process.
TEST_F(Teams, ALockLeftByAKilledProcessIsFree) {
  const CNA_TEAM_CONFIG c = config(CNA_TEAM_ACTIVE_BACKUP, {kA, kB});
  char name[128] = {};
  // The lock is taken by a separate process, because this test needs a holder that can be killed.
  FILE* holder = ::popen((buildBin("sim_state_tool") + " hold-netcfg-lock 'Killed client'").c_str(), "r");
  ASSERT_NE(holder, nullptr);
  int pid = 0;
  // Blocks until the tool has printed its process ID, which the kill below needs.
  ASSERT_EQ(std::fscanf(holder, "%d", &pid), 1);
  EXPECT_EQ(cnaCreateTeam(&c, name, sizeof name), 42u);  // waited out its retries
  // SIGKILL can't be caught, so the holder gets no chance to release the lock itself. The pclose
  // after it waits for the child, so the process has really gone when the next create looks for
  // the lock's owner.
  ASSERT_EQ(::kill(pid, SIGKILL), 0);
  ::pclose(holder);
  std::string team = create(c);
  ASSERT_FALSE(team.empty());
  EXPECT_EQ(cnaDeleteTeam(team.c_str()), 0u);
  // This process's pid with a start time of another process: not its holder.
  sim::update([](sim::Node& r) {
    // The owner is recorded as a process ID, a colon and a start time. This test's own ID is
    // certainly alive, so only the start time of 1 can show that the holder is another process; a
    // check of the ID alone would keep the lock taken.
    r.child("teaming")->set("lockHolder", "Recycled").set("lockOwner", std::to_string(::getpid()) + ":1");
  });
  team = create(c);
  ASSERT_FALSE(team.empty());
  EXPECT_EQ(cnaDeleteTeam(team.c_str()), 0u);
  // Neither the dead holder's entry nor the library's own remains once the last change is done.
  EXPECT_EQ(sim::readValue<std::string>([](const sim::Node& r) { return r.child("teaming")->get("lockHolder"); }), "");
}

TEST_F(Teams, ATakenNameIsNumbered) {
  // Numbering starts at 2, since the host's team already has the plain name. The next create finds
  // both names taken and gets 3.
  std::string second = create(config(CNA_TEAM_ACTIVE_BACKUP, {kA}, "Team - 1"));
  std::string third = create(config(CNA_TEAM_ACTIVE_BACKUP, {kB}, "Team - 1"));
  EXPECT_EQ(teamName(second), "Team - 1 - 2");
  EXPECT_EQ(teamName(third), "Team - 1 - 3");
  // A change to another team's name is numbered the same way.
  CNA_TEAM_CONFIG c = config(CNA_TEAM_ACTIVE_BACKUP, {kB}, "Team - 1 - 2");
  // The suffix goes onto the name as requested, even if that already ends in a number. "Team - 1 -
  // 2" is taken, so the result is "Team - 1 - 2 - 2" and not "Team - 1 - 3".
  ASSERT_EQ(cnaSetTeamConfig(third.c_str(), &c), 0u);
  EXPECT_EQ(teamName(third), "Team - 1 - 2 - 2");
}

TEST_F(Teams, ACreateThatNeedsARestartSucceeds) {
  // This value has its top bit clear, so it is a success code among HRESULTs although it is not
  // zero. A test for exactly zero would report a failure for a team that has been made.
  sim::update([](sim::Node& root) { sim::setFault(root, "vk.VkUiCreateTeam", 0x0004A020); });
  std::string team = create(config(CNA_TEAM_LOAD_BALANCE, {kA, kB}, "Later"));
  EXPECT_FALSE(team.empty());
  EXPECT_EQ(teamName(team), "Later");
}

TEST_F(Teams, ChangesCheckTheRecordAndReportMembersThatCannotBeAligned) {
  std::string team = create(config(CNA_TEAM_ACTIVE_BACKUP, {kA, kB}, "Align"));
  CNA_TEAM_CONFIG c = config(CNA_TEAM_ACTIVE_BACKUP, {kA, kB});
  // The mode is replaced after the defaults were fetched, so the rest of the record is valid and
  // only the mode can be refused.
  c.Mode = CNA_TEAM_BALANCE_TLB;
  EXPECT_EQ(cnaSetTeamConfig(team.c_str(), &c), CNA_STATUS_OUT_OF_RANGE);
  c = config(CNA_TEAM_ACTIVE_BACKUP, {});
  EXPECT_EQ(cnaSetTeamConfig(team.c_str(), &c), CNA_STATUS_OUT_OF_RANGE);
  c = config(CNA_TEAM_ACTIVE_BACKUP, {kA, kB});
  std::strcpy(c.u.activeBackup.Primary, kC);
  EXPECT_EQ(cnaSetTeamConfig(team.c_str(), &c), CNA_STATUS_CONFIG_CONFLICT);
  // A member of another team cannot join: the change is made, the refusal reported.
  EventLogCapture log;
  // Against the current members A and B this asks for three things: rename the team, drop B and
  // add a port that belongs to another team. Only the last one fails.
  c = config(CNA_TEAM_ACTIVE_BACKUP, {kA, kTeamed0}, "Aligned");
  EXPECT_EQ(cnaSetTeamConfig(team.c_str(), &c), CNA_STATUS_WZVTAPI_ERROR);
  EXPECT_TRUE(log.contains("cnaSetTeamConfig: cna_wzvt_team_add_adapter(" + std::string(kTeamed0) + ") failed"));
  // The name and the removal of B stay in place after the error. A caller that gets this status
  // must read the team again and can't assume that nothing has changed.
  EXPECT_EQ(teamName(team), "Aligned");
  EXPECT_EQ(members(team), (std::vector<std::string>{kA}));  // B left as asked
  // The failsafe team's VLAN carrier and unknown names are no teams here.
  EXPECT_EQ(cnaSetTeamConfig("{00000000-0000-0000-0000-0000000000AA}", &c), CNA_STATUS_NOT_FOUND);
  // From here the members go from {A} to {A, C} and, after the removal of A, to {C}. The refused
  // add and the refused removal in between leave the list as it is.
  EXPECT_EQ(cnaAddTeamMember(team.c_str(), kC), 0u);
  EXPECT_EQ(cnaAddTeamMember(team.c_str(), kTeamed0), CNA_STATUS_WZVTAPI_ERROR);
  EXPECT_EQ(cnaRemoveTeamMember(team.c_str(), kA), 0u);
  EXPECT_EQ(cnaRemoveTeamMember(team.c_str(), kD), CNA_STATUS_WZVTAPI_ERROR);
  EXPECT_EQ(members(team), (std::vector<std::string>{kC}));
}

TEST_F(Teams, PropertiesAndCapabilities) {
  CNA_TEAM_PROPERTIES p{};
  // A known port gets a different answer from an unknown name, so a caller can tell "this is no
  // team" from "there is no such interface".
  EXPECT_EQ(cnaGetTeamProperties(kA, &p), CNA_STATUS_NOT_FOR_PORT_TYPE);
  EXPECT_EQ(cnaGetTeamProperties("{00000000-0000-0000-0000-0000000000AA}", &p), CNA_STATUS_NOT_FOUND);
  ASSERT_EQ(cnaGetTeamProperties(kTeam, &p), 0u);
  EXPECT_EQ(p.Mode, CNA_TEAM_ACTIVE_BACKUP);
  EXPECT_STREQ(p.Members[0], kTeamed0);
  CNA_TEAM_CAPABILITIES caps{};
  // No handle has been created yet, so any number is invalid. The capabilities are the same for
  // every port, but the handle is checked all the same.
  EXPECT_EQ(cnaGetTeamCapabilities(12345, &caps), CNA_STATUS_INVALID_HANDLE);
  portData record{};
  uint32_t port = 0;
  ASSERT_EQ(cnaCreatePortHandle(&port, &record), 0u);
  ASSERT_EQ(cnaGetTeamCapabilities(port, &caps), 0u);  // whatever the port
  // Load balancing by transmit only, which create and change refuse, is not offered here either.
  ASSERT_EQ(caps.Count, 4u);
  EXPECT_EQ(caps.Modes[0], CNA_TEAM_ACTIVE_BACKUP);
  EXPECT_EQ(caps.Modes[1], CNA_TEAM_LOAD_BALANCE);
  EXPECT_EQ(caps.Modes[2], CNA_TEAM_STATIC_802_3);
  EXPECT_EQ(caps.Modes[3], CNA_TEAM_LINKAGGREGATION);
}

// ---- VLAN lists --------------------------------------------------------------------------------
TEST_F(Teams, VlanListsOfTeamsVlansAndMembers) {
  Vlans v;
  ASSERT_EQ(cnaGetVLANIDList(kTeam, &v.items, &v.count), 0u);
  ASSERT_EQ(v.count, 1u);
  EXPECT_STREQ(v.items[0].IfName, kTeamVlan);
  EXPECT_EQ(v.items[0].VLANId, 100u);
  EXPECT_EQ(v.items[0].Tagged, 1u);
  Vlans own;
  // The same VLAN can be reached by three keys: the team's interface name, the VLAN's own
  // interface name and the team's display name.
  ASSERT_EQ(cnaGetVLANIDList(kTeamVlan, &own.items, &own.count), 0u);
  EXPECT_EQ(own.ids(), (std::vector<uint32_t>{100}));
  Vlans byName;
  ASSERT_EQ(cnaGetVLANIDList("Team - 1", &byName.items, &byName.count), 0u);
  EXPECT_EQ(byName.count, 1u);
  Vlans none;
  // A team member has no list of its own, because its VLANs belong to the team. A free port is
  // different: it answers success with a null pointer and a count of 0, so callers must look at
  // the count before they use the list.
  EXPECT_EQ(cnaGetVLANIDList(kTeamed0, &none.items, &none.count), CNA_STATUS_NOT_FOR_INTERFACE);
  EXPECT_EQ(cnaGetVLANIDList(kA, &none.items, &none.count), 0u);
  EXPECT_EQ(none.items, nullptr);
  EXPECT_EQ(none.count, 0u);
  EXPECT_EQ(cnaGetVLANIDList(kForeign, &none.items, &none.count), CNA_STATUS_NOT_FOUND);
  EXPECT_EQ(cnaGetVLANIDList(nullptr, &none.items, &none.count), CNA_STATUS_INVALID_PARAMETER);
}

TEST_F(Teams, ATeamsVlanListIsSetAndReadBack) {
  // Setting a list replaces the old one, so the host's VLAN 100 disappears although it is not
  // mentioned.
  ASSERT_EQ(setVlans(kTeam, {vlan(10), vlan(20)}), 0u);
  Vlans a;
  ASSERT_EQ(cnaGetVLANIDList(kTeam, &a.items, &a.count), 0u);
  EXPECT_EQ(a.ids(), (std::vector<uint32_t>{10, 20}));
  // The generated name uses the team's GUID, not its display name "Team - 1".
  EXPECT_EQ(std::string(a.items[0].Name), std::string(kTeam) + " - VLAN 10");
  // Compared with {10, 20}, VLAN 10 goes, 20 stays, and 30 and the untagged entry are added. The
  // untagged one reads back with the ID 0.
  ASSERT_EQ(setVlans(kTeam, {vlan(20), vlan(30, true, "Thirty"), vlan(0, false, "Native")}), 0u);
  Vlans b;
  ASSERT_EQ(cnaGetVLANIDList(kTeam, &b.items, &b.count), 0u);
  EXPECT_EQ(b.ids(), (std::vector<uint32_t>{20, 30, 0}));
  EXPECT_STREQ(b.items[1].Name, "Thirty");
  EXPECT_EQ(b.items[2].Tagged, 0u);
  // An untagged entry of another name is the same VLAN: nothing changes.
  ASSERT_EQ(setVlans(kTeam, {vlan(20), vlan(30), vlan(0, false, "Other")}), 0u);
  Vlans c;
  ASSERT_EQ(cnaGetVLANIDList(kTeam, &c.items, &c.count), 0u);
  // The entry was matched by being untagged and not by its name, so "Other" does not replace
  // "Native".
  EXPECT_STREQ(c.items[2].Name, "Native");
  // An empty list removes all VLANs and is no error.
  ASSERT_EQ(setVlans(kTeam, {}), 0u);
  Vlans d;
  ASSERT_EQ(cnaGetVLANIDList(kTeam, &d.items, &d.count), 0u);
  EXPECT_EQ(d.count, 0u);
  EXPECT_EQ(teamName(kTeam), "Team - 1");  // a real team stays without VLANs
}

TEST_F(Teams, OldVlansMakeRoomAndFreeTheirNamesBeforeNewOnesAreAdded) {
  std::vector<CNA_VLAN_ID_ENTRY> full, next;
  // 64 is the most an interface takes; 65 are refused in a later test. The two lists have no ID in
  // common, so the second call must replace every entry.
  for (uint16_t i = 0; i < 64; ++i) {
    full.push_back(vlan(static_cast<uint16_t>(1 + i)));
    next.push_back(vlan(static_cast<uint16_t>(1001 + i)));
  }
  ASSERT_EQ(setVlans(kTeam, full), 0u);
  // Adding before removing would need room for 128 entries and fail at the limit, so the old VLANs
  // have to go first.
  ASSERT_EQ(setVlans(kTeam, next), 0u);
  Vlans v;
  ASSERT_EQ(cnaGetVLANIDList(kTeam, &v.items, &v.count), 0u);
  ASSERT_EQ(v.count, 64u);
  EXPECT_EQ(v.items[0].VLANId, 1001u);
  ASSERT_EQ(setVlans(kTeam, {vlan(7, true, "Blue")}), 0u);
  // The same name under another ID. It is only free once VLAN 7 has been removed, which again
  // needs the removal to come first.
  ASSERT_EQ(setVlans(kTeam, {vlan(8, true, "Blue")}), 0u);
  Vlans w;
  ASSERT_EQ(cnaGetVLANIDList(kTeam, &w.items, &w.count), 0u);
  ASSERT_EQ(w.count, 1u);
  EXPECT_EQ(w.items[0].VLANId, 8u);
  EXPECT_STREQ(w.items[0].Name, "Blue");
}

TEST_F(Teams, APlainAdaptersVlansLiveOnAHiddenCarrier) {
  EventLogCapture log;
  // An empty list for an adapter that has no VLANs succeeds and must not create a carrier just to
  // leave it empty.
  ASSERT_EQ(setVlans(kA, {}), 0u);
  EXPECT_TRUE(log.contains("cnaSetVLANIDList: nothing to remove for this interface!"));
  EXPECT_EQ(teamCount(), 1u);
  ASSERT_EQ(setVlans(kA, {vlan(10)}), 0u);
  ASSERT_EQ(teamCount(), 2u);
  // The API does not show the carrier as a team, so its GUID is taken from the simulated state by
  // the name the library gave it.
  std::string carrier = sim::readValue<std::string>([](const sim::Node& r) { return sim::teamGuid(r, "VLan Team"); });
  ASSERT_FALSE(carrier.empty());
  Vlans v;
  ASSERT_EQ(cnaGetVLANIDList(kA, &v.items, &v.count), 0u);
  ASSERT_EQ(v.count, 1u);
  // The adapter is asked for its list, yet the generated name starts with the carrier's GUID,
  // because the VLAN really belongs to the carrier.
  EXPECT_EQ(std::string(v.items[0].Name), carrier + " - VLAN 10");
  // The carrier is no team to the team functions; a second adapter gets a numbered one.
  CNA_TEAM_CONFIG c{};
  EXPECT_EQ(cnaGetTeamConfig(carrier.c_str(), &c), CNA_STATUS_NOT_FOUND);
  Vlans none;
  EXPECT_EQ(cnaGetVLANIDList(carrier.c_str(), &none.items, &none.count), CNA_STATUS_NOT_FOUND);
  ASSERT_EQ(setVlans(kB, {vlan(11)}), 0u);
  EXPECT_FALSE(sim::readValue<std::string>([](const sim::Node& r) { return sim::teamGuid(r, "VLan Team #2"); }).empty());
  // Its property list is a VLAN's.
  CNA_IF_PROPERTY_LIST props{};
  ASSERT_EQ(cnaGetIfPropertyList(carrier.c_str(), &props), 0u);
  EXPECT_EQ(props.IfType, CNA_IF_TYPE_VLAN);
  ASSERT_EQ(setVlans(kA, {vlan(12), vlan(13)}), 0u);
  Vlans w;
  ASSERT_EQ(cnaGetVLANIDList(kA, &w.items, &w.count), 0u);
  EXPECT_EQ(w.ids(), (std::vector<uint32_t>{12, 13}));
  // Removing the last VLAN also removes the carrier, unlike a real team, which stays without
  // VLANs. The two teams counted after this are the host's own and the carrier of the second
  // adapter.
  ASSERT_EQ(setVlans(kA, {}), 0u);
  EXPECT_EQ(teamName(carrier), "");
  EXPECT_EQ(teamCount(), 2u);
}

TEST_F(Teams, VlanListsAreCheckedBeforeAnyChange) {
  // All 65 entries have the same ID, so this list breaks two rules at once. The expected status is
  // the one for a wrong count and not the conflict that two equal IDs give, so the count is what
  // decides.
  std::vector<CNA_VLAN_ID_ENTRY> tooMany(65, vlan(1));
  struct {
    const char* what;
    const char* ifName;
    std::vector<CNA_VLAN_ID_ENTRY> list;
    // problem is the index of the entry at fault, counted from 0. In "two untagged" the entry at 0
    // is fine by itself and the second untagged one, at 2, causes the conflict. When the interface
    // is refused and not an entry, it is 0.
    uint32_t status, problem;
  } cases[] = {
      {"tagged 0", kTeam, {vlan(5), vlan(0)}, CNA_STATUS_OUT_OF_RANGE, 1},
      {"tagged 4096", kTeam, {vlan(4096)}, CNA_STATUS_OUT_OF_RANGE, 0},
      {"untagged 5", kTeam, {vlan(5, false)}, CNA_STATUS_OUT_OF_RANGE, 0},
      {"two untagged", kTeam, {vlan(0, false), vlan(3), vlan(0, false)}, CNA_STATUS_CONFIG_CONFLICT, 2},
      {"same ID twice", kA, {vlan(3), vlan(3)}, CNA_STATUS_CONFIG_CONFLICT, 1},
      {"65 on a team", kTeam, tooMany, CNA_STATUS_OUT_OF_RANGE, 1},
      {"65 on an adapter", kA, tooMany, CNA_STATUS_OUT_OF_RANGE, 1},
      {"a VLAN", kTeamVlan, {vlan(3)}, CNA_STATUS_NOT_FOR_INTERFACE, 0},
      {"another maker's", kForeign, {vlan(3)}, CNA_STATUS_NOT_FOR_INTERFACE, 0},
      {"a team member", kTeamed0, {vlan(3)}, CNA_STATUS_NOT_FOR_INTERFACE, 0},
      {"unknown", "{00000000-0000-0000-0000-0000000000AA}", {vlan(3)}, CNA_STATUS_NOT_FOUND, 0},
  };
  for (const auto& c : cases) {
    uint32_t problem = 99;
    EXPECT_EQ(setVlans(c.ifName, c.list, &problem), c.status) << c.what;
    EXPECT_EQ(problem, c.problem) << c.what;
  }
  Vlans v;
  ASSERT_EQ(cnaGetVLANIDList(kTeam, &v.items, &v.count), 0u);
  // The host's VLAN 100 is still the only one and no carrier has appeared, so every list was
  // refused as a whole, even "tagged 0", whose first entry was valid.
  EXPECT_EQ(v.ids(), (std::vector<uint32_t>{100}));
  EXPECT_EQ(teamCount(), 1u);
}

// ---- team interface properties ----------------------------------------------------------------
TEST_F(Teams, PropertyTextsOfTheTable) {
  EXPECT_STREQ(cnaGetIfPropertyDescription(CNA_IF_TYPE_TEAM, 1), "Jumbo Packet");
  EXPECT_STREQ(cnaGetIfPropertyDescription(CNA_IF_TYPE_VLAN, 3), "Large Send Offload V1 IPV4");
  EXPECT_STREQ(cnaGetIfPropertyDescription(CNA_IF_TYPE_TEAM, 11), "Receive Side Scaling");
  // A property with options has a text for each value and "Invalid" for the rest: 3 is known for
  // property 5, but 4 is not. A numeric property answers with the number itself, so 200 gives
  // "200". The IDs 0 and 12 lie on either side of the valid range 1 to 11.
  struct {
    uint32_t id;
    uint8_t value;
    const char* text;
  } options[] = {{5, 3, "RX and TX Enabled"}, {5, 1, "TX Enabled"}, {5, 4, "Invalid"}, {11, 3, "Invalid"},
                 {11, 1, "Enabled"},          {1, 200, "200"},      {0, 1, "Unknown Property"},
                 {12, 0, "Unknown Property"}};
  for (const auto& o : options)
    EXPECT_STREQ(cnaGetIfPropertyOptionDescription(CNA_IF_TYPE_TEAM, o.id, o.value), o.text) << o.id;
  // For an ID outside the range the description function answers with this text, while the option
  // function says "Unknown Property". Callers that compare the texts must not mix the two up.
  EXPECT_STREQ(cnaGetIfPropertyDescription(CNA_IF_TYPE_TEAM, 0), "Unrecognized Interface Type");
  EXPECT_STREQ(cnaGetIfPropertyDescription(CNA_IF_TYPE_TEAM, 12), "Unrecognized Interface Type");
}

TEST_F(Teams, DefaultListCarriesTheNotifyObjectsValuesAndRanges) {
  CNA_IF_PROPERTY_LIST list{};
  ASSERT_EQ(cnaGetDefaultIfPropertyList(CNA_IF_TYPE_VLAN, &list), 0u);
  EXPECT_EQ(list.IfType, CNA_IF_TYPE_VLAN);
  ASSERT_EQ(list.Count, 11u);
  EXPECT_EQ(list.Properties[0].PropId, 1u);
  EXPECT_EQ(list.Properties[0].PropValueType, CNA_IF_PROP_VALUE_NUMERIC);
  EXPECT_EQ(list.Properties[0].PropMinValue, 1514u);
  EXPECT_EQ(list.Properties[0].PropMaxValue, 9014u);
  EXPECT_STREQ(list.Properties[0].PropValueStr, "1514");
  // The entries are ordered by ID, so index 4 is property 5. Its four options match the values 0
  // to 3, and the default text belongs to value 3.
  EXPECT_EQ(list.Properties[4].PropOptionCount, 4u);
  EXPECT_STREQ(list.Properties[4].PropValueStr, "RX and TX Enabled");
}

TEST_F(Teams, ATeamsPropertiesAreReadAndSetWithinTheTablesLimits) {
  CNA_IF_PROPERTY_LIST list{};
  ASSERT_EQ(cnaGetIfPropertyList(kTeam, &list), 0u);
  EXPECT_EQ(list.IfType, CNA_IF_TYPE_TEAM);
  ASSERT_EQ(list.Count, 11u);
  ASSERT_EQ(list.Properties[0].PropId, 1u);
  EXPECT_EQ(list.Properties[0].PropValue, 1514u);
  EXPECT_EQ(list.Properties[0].PropMaxValue, 9014u);
  // Unchanged values change nothing.
  EventLogCapture log;
  // The list goes back exactly as it was read. The log line shows that the call noticed this and
  // returned early.
  ASSERT_EQ(cnaSetIfPropertyList(kTeam, &list), 0u);
  EXPECT_TRUE(log.contains("no properties changed - return success"));
  // The largest jumbo size and checksum offload off are taken.
  CNA_IF_PROPERTY_LIST change = list;
  // Two kinds of property are changed in one call: index 0 is a number at its upper limit, index 4
  // an option.
  change.Properties[0].PropValue = 9014;
  change.Properties[4].PropValue = 0;
  ASSERT_EQ(cnaSetIfPropertyList(kTeam, &change), 0u);
  CNA_IF_PROPERTY_LIST back{};
  ASSERT_EQ(cnaGetIfPropertyList(kTeam, &back), 0u);
  EXPECT_EQ(back.Properties[0].PropValue, 9014u);
  EXPECT_STREQ(back.Properties[0].PropValueStr, "9014");
  EXPECT_EQ(back.Properties[4].PropValue, 0u);
  EXPECT_STREQ(back.Properties[4].PropValueStr, "Disabled");
  // The caller's own bounds and options do not widen the table's.
  struct {
    const char* what;
    uint32_t index, value, callerMax;
    uint8_t callerOption;
    uint32_t status;
  } refused[] = {
      {"above the range", 0, 9015, 20000, 0, CNA_STATUS_OUT_OF_RANGE},
      {"below the range", 0, 1000, 20000, 0, CNA_STATUS_OUT_OF_RANGE},
      {"option not in the table", 4, 4, 0, 4, CNA_STATUS_OUT_OF_RANGE},
  };
  for (const auto& r : refused) {
    // Each case starts from a fresh copy of the accepted list and spoils one property, so the
    // refusal can only come from that one.
    CNA_IF_PROPERTY_LIST bad = back;
    CNA_IF_PROPERTY& p = bad.Properties[r.index];
    p.PropValue = r.value;
    p.PropMinValue = 0;
    p.PropMaxValue = r.callerMax;
    // Adds the caller's option behind the existing ones and raises the count. For property 5 the
    // value 4 now appears as an option in the caller's record; it must still be refused, because
    // the library checks against its own table. The wider minimum and maximum are ignored in the
    // same way: 9015 fails although the caller allows 20000.
    p.PropOptionValues[p.PropOptionCount++] = r.callerOption;
    EXPECT_EQ(cnaSetIfPropertyList(kTeam, &bad), r.status) << r.what;
  }
  CNA_IF_PROPERTY_LIST unknown = back;
  // 12 is one past the last known ID. The entry replaced is an unchanged one, so an unknown ID is
  // refused even when nothing else in the list differs.
  unknown.Properties[1].PropId = 12;
  EXPECT_EQ(cnaSetIfPropertyList(kTeam, &unknown), CNA_STATUS_CONFIG_CONFLICT);
  CNA_IF_PROPERTY_LIST overfull = back;
  // One more than the record can hold, so the count has to be checked before the entries are
  // walked.
  overfull.Count = CNA_IF_PROPERTY_MAX + 1;
  EXPECT_EQ(cnaSetIfPropertyList(kTeam, &overfull), CNA_STATUS_OUT_OF_RANGE);
  CNA_IF_PROPERTY_LIST again{};
  ASSERT_EQ(cnaGetIfPropertyList(kTeam, &again), 0u);
  EXPECT_EQ(again.Properties[0].PropValue, 9014u);  // nothing of the refused lists was written
  EXPECT_EQ(cnaGetIfPropertyList("{00000000-0000-0000-0000-0000000000AA}", &again), CNA_STATUS_NOT_SUPPORTED);
  EXPECT_EQ(again.IfType, CNA_IF_TYPE_TEAM);
}

// ---- the legacy road's answers -----------------------------------------------------------------
TEST_F(Teams, ChangesNeedTheTeamingLibrary) {
  // Built while the library still counts as available, because the helper fetches the mode's
  // defaults through the API.
  CNA_TEAM_CONFIG c = config(CNA_TEAM_ACTIVE_BACKUP, {kA});
  // Only the flag changes and the library stays loaded. From here the functions must take the
  // other road, where changing an existing team is not supported at all.
  gTeamingLibraryAvailable = 0;
  EXPECT_EQ(cnaSetTeamConfig(kTeam, &c), CNA_STATUS_NOT_SUPPORTED);
  EXPECT_EQ(cnaAddTeamMember(kTeam, kA), CNA_STATUS_NOT_SUPPORTED);
  EXPECT_EQ(cnaRemoveTeamMember(kTeam, kTeamed0), CNA_STATUS_NOT_SUPPORTED);
  CNA_IF_PROPERTY_LIST list{};
  EXPECT_EQ(cnaGetDefaultIfPropertyList(CNA_IF_TYPE_VLAN, &list), CNA_STATUS_NOT_SUPPORTED);
  EXPECT_EQ(list.IfType, CNA_IF_TYPE_VLAN);
  // The utility knows no mode 4 or 7 teams.
  char name[128];
  CNA_TEAM_CONFIG dyn = c;
  // Create does have a legacy road, but not for this mode, so the answer is "out of range" and not
  // "not supported".
  dyn.Mode = CNA_TEAM_LINKAGGREGATION;
  EXPECT_EQ(cnaCreateTeam(&dyn, name, sizeof name), CNA_STATUS_OUT_OF_RANGE);
  // kA is an existing adapter but no team, so there is nothing to delete. The check after it shows
  // that the host's own team was left alone by all of these calls.
  EXPECT_EQ(cnaDeleteTeam(kA), CNA_STATUS_NOT_FOR_INTERFACE);
  EXPECT_EQ(teamName(kTeam), "Team - 1");
}

}  // namespace
