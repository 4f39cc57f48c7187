// The wrappers of the teaming client library: the Windows-version gate, COM
// set up per call, the team look-ups and the two teaming-settings exports.
#include <gtest/gtest.h>

#include "EventLogCapture.h"
#include "TeamingHost.h"
#include "cnaTeams.h"
#include "netMIVOAPI.h"
#include "plat/host.h"
#include "plat/wmi.h"
#include "sim/state.h"
#include "sim/wmi.h"

#include <memory>
#include <string>
#include <thread>

namespace {

// Runs the exported teaming wrappers against a simulated host and checks their status codes,
// output arguments, log text and the COM count they leave behind. The fixtures supply the host and
// its team, and sim::update changes that state or plants a fault which the next wrapper call then
// meets. Steps within a test build on each other, so their order matters: a setting written early
// is what a later read or conflict check finds. The second fixture reports another Windows
// version, which closes the gate until the feature word is changed.
constexpr char kParameters[] = "HKEY_LOCAL_MACHINE\\SYSTEM\\CurrentControlSet\\Services\\VkAncs\\Parameters";

class TeamingWrappers : public TeamingHost {};

TEST_F(TeamingWrappers, EveryCallSetsUpAndTakesDownCom) {
  ASSERT_EQ(sim::comInitCount(), 0u);
  auto teams = std::make_unique<vkTeamsList>();
  ASSERT_EQ(cna_wzvt_get_teams_list(teams.get()), WZVT_STATUS_SUCCESS);
  EXPECT_EQ(teams->TeamCount, 1u);
  // Back at 0 means the call undid its own COM set-up; one missing release would leave 1 here.
  EXPECT_EQ(sim::comInitCount(), 0u);
  GUID g{};
  WZVT_STATUS st = 0;
  cna_wzvt_get_team_guid(&g, u"Production", &st);
  EXPECT_EQ(st, WZVT_STATUS_SUCCESS);
  EXPECT_EQ(text(g), team_);
  EXPECT_EQ(sim::comInitCount(), 0u);
  // A thread already in the other mode keeps it; the call still runs.
  std::thread t([&] {
    // COM mode belongs to a thread, so the clash needs a thread of its own. A failed ASSERT here
    // leaves only the lambda, not the test.
    ASSERT_EQ(plat::coInitializeEx(plat::kCoInitApartmentThreaded), plat::kS_OK);
    auto list = std::make_unique<vkAdapterList>();
    EXPECT_EQ(cna_wzvt_get_all_adapters_list(list.get()), WZVT_STATUS_SUCCESS);
    EXPECT_EQ(list->Count, 5u);
    // The 1 is this thread's own set-up. A call refused because of the other mode must not
    // uninitialize, or the count would already be 0.
    EXPECT_EQ(sim::comInitCount(), 1u);
    plat::coUninitialize();
  });
  // The lambda captures by reference, and destroying a thread that was not joined ends the
  // process.
  t.join();
}

TEST_F(TeamingWrappers, ComThatCannotStartEndsTheCall) {
  EventLogCapture log;
  sim::update([](sim::Node& root) { sim::setFault(root, "wmi.CoInitializeEx", 0x8000FFFFu); });
  auto teams = std::make_unique<vkTeamsList>();
  EXPECT_EQ(cna_wzvt_get_teams_list(teams.get()), WZVT_STATUS_COM_FAILURE);
  EXPECT_TRUE(log.contains("CoInitialize failed with status 0x8000ffff"));
  EXPECT_EQ(cna_is_dravent_supported(), WZVT_STATUS_COM_FAILURE);
  // The team-name look-up gives the nil GUID and leaves the status alone.
  GUID g{1, 2, 3, {4}};
  // An arbitrary marker: finding it unchanged proves the status was not written, so a caller
  // cannot detect this failure from the status alone.
  WZVT_STATUS st = 12345;
  GUID back = cna_wzvt_get_team_guid(&g, u"Production", &st);
  EXPECT_EQ(st, 12345u);
  EXPECT_EQ(g.Data1, 0u);
  EXPECT_EQ(back.Data1, 0u);
  EXPECT_EQ(sim::comInitCount(), 0u);
}

TEST_F(TeamingWrappers, LookupsOfTeamsAndVlans) {
  GUID team = guid(team_);
  // The output pointer is optional; with null the call only tells whether the team exists.
  EXPECT_EQ(vkGetTeamFromGUID(&team, nullptr), 0u);
  auto t = std::make_unique<vkTeam>();
  ASSERT_EQ(vkGetTeamFromGUID(&team, t.get()), 0u);
  EXPECT_EQ(t->MemberCount, 2u);
  GUID vlan = t->VirtualsList.Virtuals[1].VirtualGuid;
  vkVirtual v{};
  auto holder = std::make_unique<vkTeam>();
  ASSERT_EQ(vkGetTeamFromVirtGUID(&vlan, holder.get(), &v), 0u);
  EXPECT_EQ(text(holder->TeamGuid), team_);
  EXPECT_EQ(v.bTagged, 0u);
  // A team's GUID names no VLAN, and an adapter's no team.
  EXPECT_EQ(vkGetTeamFromVirtGUID(&team, nullptr, nullptr), CNA_STATUS_NOT_FOUND);
  GUID adapter = guid(kCna);
  EXPECT_EQ(vkGetTeamFromGUID(&adapter, t.get()), CNA_STATUS_NOT_FOUND);
  EventLogCapture log;
  sim::update([](sim::Node& root) { sim::setFault(root, "vk.VkUiGetTeamsList", 0x80004005u); });
  // The same GUID was found above, so a failed listing is reported apart from
  // CNA_STATUS_NOT_FOUND.
  EXPECT_EQ(vkGetTeamFromGUID(&team, nullptr), CNA_STATUS_WZVTAPI_ERROR);
  EXPECT_TRUE(log.contains("cna_wzvt_get_teams_list() failed with error 50009:Failed to obtain list of teams"));
}

TEST_F(TeamingWrappers, SettingsRoundTripWithoutTheLibraryLoaded) {
  CNA_TEAMING_SETTINGS s{};
  ASSERT_EQ(cnaGetTeamingSettings(&s), 0u);
  EXPECT_EQ(s.NetConfLockWait, 60u);
  EXPECT_EQ(s.b8023adOverCNA, 0u);
  EXPECT_EQ(cnaGetTeamingSettings(nullptr), CNA_STATUS_INVALID_PARAMETER);
  EventLogCapture log;
  ASSERT_EQ(cnaSetTeamingSettings({60, 0}), 0u);  // the current values: nothing written
  // The missing value also shows that the 60 read above is a default, not something stored.
  EXPECT_FALSE(plat::regGetValue(kParameters, "NetConfLockWait").has_value());
  EXPECT_TRUE(log.contains("cna_wzvt_set_customer_settings( { 60, false } ) SUCCESS"));
  ASSERT_EQ(cnaSetTeamingSettings({15, 1}), 0u);
  // "true" is padded to the width of "false", hence the two spaces before the brace.
  EXPECT_TRUE(log.contains("cna_wzvt_set_customer_settings( { 15, true  } ) SUCCESS"));
  ASSERT_EQ(cnaGetTeamingSettings(&s), 0u);
  EXPECT_EQ(s.NetConfLockWait, 15u);
  EXPECT_EQ(s.b8023adOverCNA, 1u);
  // An 802.3ad team with a CNA-enabled member holds the flag.
  sim::update([&](sim::Node& root) { sim::findTeam(root, team_)->setU("type", kVkTeamDynamic8023ad); });
  // The wait stays at 15, so going from 1 to 0 in the flag is what causes the conflict.
  EXPECT_EQ(cnaSetTeamingSettings({15, 0}), CNA_STATUS_CONFIG_CONFLICT);
  plat::regDeleteKey(kParameters);
  EXPECT_EQ(cnaSetTeamingSettings({20, 0}), CNA_STATUS_NOT_SUPPORTED);
  EXPECT_TRUE(log.contains("cna_wzvt_set_customer_settings( { 20, false } ) failed with error: 50062"));
}

// Windows Server 2012 with the default feature word: teaming through the
// library is not allowed.
class TeamingWrappersGated : public TeamingHost {
 protected:
  sim::SimHost buildHost(const std::string& folder) override {
    // Starting from the base host keeps the same team and adapters, so differing answers come from
    // the version.
    auto h = TeamingHost::buildHost(folder);
    h.setOsVersion(6, 2, 9200, 3);
    return h;
  }
};

TEST_F(TeamingWrappersGated, GatedWrappersAnswerNotInstalled) {
  auto teams = std::make_unique<vkTeamsList>();
  auto adapters = std::make_unique<vkAdapterList>();
  GUID team = guid(team_), adapter = guid(kPart1);
  wzvtCustomerSettings settings{60, 0};
  // The calls run here, in the order listed, before any result is checked.
  const WZVT_STATUS results[] = {
      cna_wzvt_library_init(),
      cna_wzvt_library_cleanup(),
      cna_wzvt_is_teaming_installed(),
      cna_wzvt_get_teams_list(teams.get()),
      cna_wzvt_get_all_adapters_list(adapters.get()),
      cna_wzvt_get_unteamed_adapters_list(adapters.get()),
      cna_wzvt_delete_team(&team, 1),
      cna_wzvt_team_add_adapter(&team, &adapter),
      cna_wzvt_team_add_virtual(&team, 0, 5, nullptr, 0),
      cna_wzvt_is_adapter_cna_enabled(&adapter),
      cna_wzvt_get_customer_settings(&settings),
      cna_wzvt_set_customer_settings(&settings),
  };
  for (WZVT_STATUS st : results) EXPECT_EQ(st, WZVT_STATUS_NOT_INSTALLED);
  // The team is still there, so the refused delete changed nothing.
  EXPECT_NE(attr(team_, "guid"), "");
  CNA_TEAMING_SETTINGS s{};
  // The export turns the wrapper's "not installed" into its own status code.
  EXPECT_EQ(cnaGetTeamingSettings(&s), CNA_STATUS_NOT_SUPPORTED);
  // The property entries are not gated.
  vkPropertyEntry e{};
  EXPECT_EQ(cna_wzvt_get_property_entry(5, &e), WZVT_STATUS_SUCCESS);
  // With the feature bit the library may be used.
  ASSERT_EQ(cnaSetAPIFeatures(0x42), 0u);
  // 0x42 is 2 plus the bit 0x40. The same call was refused above, so the gate is not decided once
  // for good.
  EXPECT_EQ(cna_wzvt_get_teams_list(teams.get()), WZVT_STATUS_SUCCESS);
  // Drops 0x40 again. The check above is an EXPECT, so this runs even if it fails.
  cnaSetAPIFeatures(2);
}

}  // namespace
