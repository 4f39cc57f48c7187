// The legacy teaming back-end: command lines of wzvt.exe, its answers and
// listings, run against the stand-in utility on the simulated teams.
#include <gtest/gtest.h>

#include "EventLogCapture.h"
#include "TeamingHost.h"
#include "cnaTeams.h"
#include "cnaWzvtTool.h"
#include "netMIVOAPI.h"
#include "sim/ipconfig.h"
#include "sim/state.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace {

// Each test calls the wrappers around wzvt.exe and checks the outcome in up to three places: the
// returned arrays, the event log with its command lines and answers, and the simulated teams. The
// host is built before the library is loaded and taken down after it is freed. Faults and prepared
// listings are planted in the simulated state to make the utility answer wrongly. The runs share
// one output file, which must be gone when they are done.
class LegacyTeaming : public TeamingHost {
 protected:
  void SetUp() override {
    TeamingHost::SetUp();
    ASSERT_EQ(cnaLoadLibrary(), 0u);
  }
  void TearDown() override {
    cnaFreeLibrary();
    TeamingHost::TearDown();
  }
  // Owns one listing and frees it even when an assertion leaves the test early. A second listing
  // into the same object would lose the first array, so tests use a new object for each.
  struct Teams {
    wzvtTeamEntry* items = nullptr;
    uint32_t count = 0;
    ~Teams() { std::free(items); }
  };
  struct Adapters {
    wzvtAdapterEntry* items = nullptr;
    uint32_t count = 0;
    ~Adapters() { std::free(items); }
  };
  // The fault stays in the simulated host for all later runs until clearFaults.
  static void fault(const char* entry, uint32_t value) {
    sim::update([&](sim::Node& root) { sim::setFault(root, entry, value); });
  }
};

TEST_F(LegacyTeaming, AdaptersAreListedWithTheirMacs) {
  Adapters a;
  ASSERT_EQ(wzvtGetAllAdapters(&a.items, &a.count), 0u);
  ASSERT_EQ(a.count, 5u);
  EXPECT_STREQ(a.items[0].name, "eth0");
  EXPECT_EQ(a.items[0].mac[5], 0x01);
  EXPECT_STREQ(a.items[4].name, "eth4");
  EXPECT_EQ(a.items[4].mac[0], 0x02);
  EXPECT_EQ(a.items[4].mac[1], 0x7a);
  // The utility's output file is removed once it has been read.
  EXPECT_FALSE(std::filesystem::exists(wzvtOutputFile()));
  EXPECT_EQ(wzvtGetAllAdapters(nullptr, &a.count), CNA_STATUS_INVALID_PARAMETER);
}

TEST_F(LegacyTeaming, TeamsAreListedWithTheirMembers) {
  Teams t;
  ASSERT_EQ(wzvtGetAllTeams(&t.items, &t.count), 0u);
  ASSERT_EQ(t.count, 1u);
  EXPECT_EQ(t.items[0].number, 1u);
  EXPECT_EQ(t.items[0].mode, CNA_TEAM_ACTIVE_BACKUP);
  EXPECT_EQ(t.items[0].size, 2u);
  // The name field holds 15 characters and has no terminator when full, so its length must be
  // bounded.
  EXPECT_EQ(std::string(t.items[0].name, strnlen(t.items[0].name, 15)), "Production");
  EXPECT_STREQ(t.items[0].members[0], "eth0");
  EXPECT_STREQ(t.items[0].members[1], "eth1");
  // A slot after the last member holds an empty name.
  EXPECT_EQ(t.items[0].members[2][0], 0);
}

TEST_F(LegacyTeaming, TeamsAndVlansChangeThroughTheUtility) {
  EventLogCapture log;
  // The arguments are team number, utility type and adapter. Creating takes one adapter, and
  // further members are appended one by one.
  ASSERT_EQ(wzvtCreateTeam(2, 2, "eth2"), 0u);
  ASSERT_EQ(wzvtAppendTeamMember(2, 2, "eth3"), 0u);
  ASSERT_EQ(wzvtAddVLANIDToTeam(2, 2, 30), 0u);
  EXPECT_TRUE(log.contains("wzvtCreateTeam()"));
  EXPECT_TRUE(log.contains("\" \"eth2\" -t -c 2 2"));  // quoted path and adapter
  EXPECT_TRUE(log.contains("wzvtCreateTeam1: Error 0x0"));
  Teams t;
  ASSERT_EQ(wzvtGetAllTeams(&t.items, &t.count), 0u);
  ASSERT_EQ(t.count, 2u);
  EXPECT_EQ(t.items[1].number, 2u);
  EXPECT_EQ(t.items[1].mode, CNA_TEAM_LOAD_BALANCE);
  EXPECT_STREQ(t.items[1].members[1], "eth3");
  std::string g = sim::readValue<std::string>([](const sim::Node& r) { return sim::teamGuid(r, "Team 2"); });
  sim::read([&](const sim::Node& root) {
    const sim::Node* team = root.child("teaming")->find("team", "guid", g);
    // A fatal assertion here leaves only the lambda, but that is enough to keep the null pointer
    // from being used below.
    ASSERT_NE(team, nullptr);
    // Three numberings meet in this team: the utility's type 2 is team mode 8, which the simulated
    // driver stores as type 5.
    EXPECT_EQ(team->getU("type"), 5u);
    EXPECT_EQ(team->child("vlan")->getU("vlanId"), 30u);
  });
  ASSERT_EQ(wzvtRemoveVLANIDFromTeam(2, 2, 30), 0u);
  ASSERT_EQ(wzvtDeleteTeam(2, 2), 0u);
  // eth4 is in no team. Once its VLAN is removed, no team entry may remain for it, hence the count
  // of 1 below.
  ASSERT_EQ(wzvtAddVLANIDToAdapter("eth4", 12), 0u);
  ASSERT_EQ(wzvtRemoveVLANIDFromAdapter("eth4", 12), 0u);
  Teams after;
  ASSERT_EQ(wzvtGetAllTeams(&after.items, &after.count), 0u);
  EXPECT_EQ(after.count, 1u);
}

TEST_F(LegacyTeaming, ReportedErrorsAndMissingResults) {
  EventLogCapture log;
  // The utility refuses: the adapter is in a team already.
  EXPECT_EQ(wzvtCreateTeam(3, 3, "eth0"), CNA_STATUS_SYSTEM_CALL_FAILED);
  EXPECT_TRUE(log.contains("wzvtCreateTeam: Error Response was 0x6"));
  // There is no team 9. The utility's code appears only in the log, while the caller gets the same
  // status for each refusal.
  EXPECT_EQ(wzvtDeleteTeam(9, 3), CNA_STATUS_SYSTEM_CALL_FAILED);
  EXPECT_TRUE(log.contains("wzvtDeleteTeam: Error Response was 0x3"));
  // The same call that just failed now succeeds, so the result line alone decides the status.
  fault("wzvt.result", 0);
  EXPECT_EQ(wzvtDeleteTeam(9, 3), 0u);  // "Error 0x0" is success
  sim::update([](sim::Node& root) { sim::clearFaults(root); });
  // An answer without a result line says nothing was done.
  fault("wzvt.noResult", 1);
  // Team 1 of type 3 exists and could be deleted, so the failure can only come from the missing
  // result line.
  EXPECT_EQ(wzvtDeleteTeam(1, 3), CNA_STATUS_SYSTEM_CALL_FAILED);
  EXPECT_TRUE(log.contains("wzvtDeleteTeam(): no result in wzvt response"));
  EXPECT_EQ(attr(team_, "guid"), team_);
  // Names that would leave their quotes are refused before any run.
  EXPECT_EQ(wzvtCreateTeam(3, 3, "eth2\" -t -d 1 3 \""), CNA_STATUS_INVALID_PARAMETER);
  EXPECT_EQ(wzvtAddVLANIDToAdapter("", 3), CNA_STATUS_INVALID_PARAMETER);
  EXPECT_EQ(wzvtAppendTeamMember(1, 3, nullptr), CNA_STATUS_INVALID_PARAMETER);
}

TEST_F(LegacyTeaming, MissingUtilityIsReported) {
  sim::SimHost h = buildHost(hostDir());
  h.omitSystemFile("wzvt.exe").setTimeScale(0);
  reinstall(h);
  // The library is loaded anew so that it starts on the host without the utility.
  cnaFreeLibrary();
  ASSERT_EQ(cnaLoadLibrary(), 0u);
  EventLogCapture log;
  Teams t;
  EXPECT_EQ(wzvtGetAllTeams(&t.items, &t.count), CNA_STATUS_NOT_FOUND);
  EXPECT_TRUE(log.contains("wzvtGetAllTeams: error finding file wzvt.exe"));
  EXPECT_EQ(wzvtDeleteTeam(1, 3), CNA_STATUS_NOT_FOUND);
  EXPECT_TRUE(log.contains("wzvtDeleteTeam: error finding file wzvt.exe"));
}

// The listings and the driver query of cnaGetVTDriverInfo share the output file.
TEST_F(LegacyTeaming, RunsFromTwoThreadsDoNotMix) {
  // The host needs a teaming driver here, or the driver query would have no name to return.
  sim::SimHost host = buildHost(hostDir());
  sim::setTeamingDriver(host, sim::TeamingDriverSpec{});
  reinstall(host);
  std::vector<std::thread> threads;
  // Both vectors have their full size before the threads start, and each thread writes only its
  // own slot, so no lock is needed. 99 marks a status that was never written.
  std::vector<uint32_t> counts(4), status(4, 99);
  for (int i = 0; i < 4; ++i)
    threads.emplace_back([&, i] {
      Adapters a;
      status[i] = wzvtGetAllAdapters(&a.items, &a.count);
      counts[i] = a.count;
    });
  int driverAnswers = 0;
  // Only this thread changes driverAnswers, and it is read after the join, so a plain int will do.
  threads.emplace_back([&] {
    for (int round = 0; round < 8; ++round) {
      cnaVTDriverInfo vt{};
      if (cnaGetVTDriverInfo(&vt, 1) == 0 && std::string(vt.driverName) == "wzvt.sys") ++driverAnswers;
    }
  });
  for (auto& t : threads) t.join();
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(status[i], 0u);
    EXPECT_EQ(counts[i], 5u);
  }
  EXPECT_EQ(driverAnswers, 8);
  EXPECT_FALSE(std::filesystem::exists(wzvtOutputFile()));
}

TEST_F(LegacyTeaming, MalformedListingLinesAreSkipped) {
  sim::update([](sim::Node& root) {
    sim::Node& t = *root.child("teaming");
    // Only eth7 is well formed. The others lack the address, have five pairs instead of six, a
    // different label, a pair that is not hexadecimal, or no blank after the name.
    t.add("toolListing").set("option", "-n").set("text",
        "eth7 Tarvex NIC Mac Addr: 02:00:00:00:00:07\n"
        "eth8\n"
        "eth9 Tarvex NIC Mac Addr: 02:00:00:00:00\n"
        "ethA Tarvex NIC Mac: 02:00:00:00:00:0a\n"
        "ethB Tarvex NIC Mac Addr: 02:00:00:zz:00:0b\n"
        "eth12_no_blank\n");
    // Only team 4 survives. Team 5 has a type the listing does not accept, team 6 has blanks where
    // tabs are expected, and team 7 is not followed by an adapter line.
    t.add("toolListing").set("option", "-t").set("text",
        "Team Name: A name of twenty characters\n"
        "Team Id: 4\tType: 3\tSize: 3\t\n"
        "Adapter(s):  eth0 eth1  eth2\n"
        "Team Name: Static\n"
        "Team Id: 5\tType: 4\tSize: 1\t\n"
        "Adapter(s):  eth3\n"
        "Team Name: No tab\n"
        "Team Id: 6 Type: 2 Size: 1\n"
        "Team Name: Lost\n"
        "Team Id: 7\tType: 2\tSize: 1\t\n"
        "no adapters here\n");
  });
  EventLogCapture log;
  Adapters a;
  ASSERT_EQ(wzvtGetAllAdapters(&a.items, &a.count), 0u);
  ASSERT_EQ(a.count, 1u);
  EXPECT_STREQ(a.items[0].name, "eth7");
  // The address starts at offset 26. Six pairs take 17 characters and would end at 43, but this
  // line ends at 40.
  EXPECT_TRUE(log.contains("Error macaddr too short in wzvt response, \"02:00:00:00:00\"  43  40"));
  EXPECT_TRUE(log.contains("Error finding mac addr: in wzvt response"));
  EXPECT_TRUE(log.contains("Error parsing macaddr in wzvt response, \"02:00:00:zz:00:0b\""));
  Teams t;
  ASSERT_EQ(wzvtGetAllTeams(&t.items, &t.count), 0u);
  ASSERT_EQ(t.count, 1u);
  EXPECT_EQ(t.items[0].number, 4u);
  // The 15 characters fill the field, so the text is built from the field's size and not from a
  // terminator.
  EXPECT_EQ(std::string(t.items[0].name, sizeof t.items[0].name), "A name of twent");
  // One blank between two names passes over the second.
  EXPECT_STREQ(t.items[0].members[0], "eth0");
  // The line gives a size of 3, but only two names are stored: after eth0 comes eth2, which has
  // two blanks before it.
  EXPECT_STREQ(t.items[0].members[1], "eth2");
  EXPECT_EQ(t.items[0].members[2][0], 0);
  // The listing refuses type 4 although wzvtTeamTypeToTeamMode maps it to mode 7.
  EXPECT_TRUE(log.contains("Error parsing teamtype 4 from"));
  EXPECT_TRUE(log.contains("Error parsing teamid from \"Team Id: 6 Type: 2 Size: 1\""));
  EXPECT_TRUE(log.contains("Error finding \"Adapter(s):  \" in \"no adapters here\""));
}

TEST(LegacyTeamingParse, ModeMappings) {
  struct {
    // 0 is the answer for a type without a team mode.
    uint32_t type, mode;
  } fromType[] = {{2, 8}, {3, 1}, {4, 7}, {1, 0}, {5, 0}};
  for (const auto& c : fromType) EXPECT_EQ(wzvtTeamTypeToTeamMode(c.type), c.mode) << c.type;
  struct {
    // Modes 2 and 8 both become type 2, which maps back to 8, so mode 2 does not survive a round
    // trip. Modes without a type give 0.
    uint32_t mode, type;
  } fromMode[] = {{2, 2}, {8, 2}, {1, 3}, {7, 3 + 1}, {4, 0}, {5, 0}};
  for (const auto& c : fromMode) EXPECT_EQ(wzvtTeamModeToTeamType(c.mode), c.type) << c.mode;
}

}  // namespace
