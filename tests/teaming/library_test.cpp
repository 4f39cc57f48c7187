// The teaming client library's connection, reads, capability queries and
// settings, over the simulated network configuration and notify object.
#include <gtest/gtest.h>

#include "TeamingHost.h"
#include "cnaConversions.h"
#include "plat/host.h"
#include "plat/wmi.h"
#include "sim/state.h"
#include "wzvtapi.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>

namespace {

constexpr GUID kNil{};
// The settings tests seed, inspect and delete values under this key directly, so it has to be the
// same key the library reads. With a different path the seeded values would go unseen and the
// library would report its defaults.
constexpr char kParameters[] = "HKEY_LOCAL_MACHINE\\SYSTEM\\CurrentControlSet\\Services\\VkAncs\\Parameters";

// Adds two things to the simulated host: one COM initialisation on the test thread and an emptied
// debug log. Tests build on both, since the installed check expects a COM count of exactly 1 and
// the log checks search whatever has gathered since the last clear.
class TeamingLibrary : public TeamingHost {
 protected:
  void SetUp() override {
    TeamingHost::SetUp();
    ASSERT_EQ(plat::coInitializeEx(plat::kCoInitMultithreaded), plat::kS_OK);
    // Cleared last, so nothing written during the set-up can satisfy a later logged() check.
    sim::clearDebugOutput();
  }
  void TearDown() override {
    // Undoes SetUp in reverse order and drops exactly one COM initialisation. A test that
    // uninitialises COM itself must initialise it again before it ends.
    plat::coUninitialize();
    TeamingHost::TearDown();
  }
  // Matches a substring in any captured line, not a whole line. Lines pile up across calls, so a
  // test that expects the same text more than once has to clear the output in between or an
  // earlier line will match.
  static bool logged(const std::string& text) {
    auto lines = sim::debugOutput();
    return std::any_of(lines.begin(), lines.end(), [&](const std::string& l) { return l.find(text) != std::string::npos; });
  }
  static std::string wide(const char16_t* s) { return cnaWStrToStr(s); }
};

TEST_F(TeamingLibrary, TeamsAreListedWithMembersAndVlans) {
  // Taken before the call so that the later check compares a difference of one and does not depend
  // on how often the set-up applied the configuration.
  const uint64_t applies = sim::netCfgApplies();
  // make_unique value-initialises the list, so a field the call never writes reads as zero here
  // and not as leftover memory.
  auto list = std::make_unique<vkTeamsList>();
  ASSERT_EQ(wzvt_get_teams_list(list.get()), WZVT_STATUS_SUCCESS);
  ASSERT_EQ(list->TeamCount, 1u);
  const vkTeam& t = list->Teams[0];
  EXPECT_EQ(text(t.TeamGuid), team_);
  EXPECT_EQ(t.TeamType, kVkTeamFailsafe);
  EXPECT_EQ(wide(t.TeamName), "Production");
  EXPECT_EQ(t.bMacPresent, 1u);
  EXPECT_EQ(t.TeamMac[5], 0x01);
  ASSERT_EQ(t.MemberCount, 2u);
  EXPECT_EQ(text(t.Members[0].AdapterGUID), kCna);
  EXPECT_EQ(text(t.Members[1].AdapterGUID), kPlain);
  ASSERT_EQ(t.VirtualsList.VirtualsCount, 2u);
  EXPECT_EQ(wide(t.VirtualsList.Virtuals[0].VirtualName), "Vlan10");
  EXPECT_EQ(t.VirtualsList.Virtuals[0].bTagged, 1u);
  EXPECT_EQ(t.VirtualsList.Virtuals[0].VlanId, 10u);
  EXPECT_EQ(t.VirtualsList.Virtuals[1].bTagged, 0u);
  EXPECT_EQ(t.Properties.PropertyCount, 11u);
  // A read connection is applied at its close too, and holds no lock.
  EXPECT_EQ(sim::netCfgApplies(), applies + 1);
  // Reading never even tries for the write lock. The delete tests use the same counter and see 1
  // for an uncontended change.
  EXPECT_EQ(teamingValue("lockAttempts"), 0u);
  EXPECT_TRUE(logged("Initializing ... \n"));
  EXPECT_TRUE(logged("Uninitialization Successful \n"));
}

TEST_F(TeamingLibrary, AdapterFlagsComeFromTheDriverNotFromTheNotifyObject) {
  // The notify object claims the opposite of what the NIC driver answers.
  sim::update([](sim::Node& root) {
    // Both flags are set on every adapter, so a flag copied from the notify object shows up as 1
    // wherever the table below wants 0. The plain and the foreign adapter want 0 for both and so
    // catch either flag.
    for (sim::Node* a : root.child("teaming")->all("adapter")) a->setU("reportedCna", 1).setU("reportedNpar", 1);
  });
  auto all = std::make_unique<vkAdapterList>();
  ASSERT_EQ(wzvt_get_all_adapters_list(all.get()), WZVT_STATUS_SUCCESS);
  ASSERT_EQ(all->Count, 5u);
  struct {
    const char* guid;
    uint32_t cna, npar;
  } want[] = {{kCna, 1, 0}, {kPlain, 0, 0}, {kPart1, 0, 1}, {kPart2, 0, 1}, {kForeign, 0, 0}};
  // Each GUID is checked at its index, which pins the order of the list as well as the flags. The
  // index is streamed to tell which adapter failed.
  for (uint32_t i = 0; i < 5; ++i) {
    EXPECT_EQ(text(all->Adapters[i].AdapterGUID), want[i].guid);
    EXPECT_EQ(all->Adapters[i].bIsCNA, want[i].cna) << i;
    EXPECT_EQ(all->Adapters[i].bIsNPAR, want[i].npar) << i;
  }
  // A failing query counts as neither.
  sim::update([](sim::Node& root) { sim::setFault(root, "ndis.query", 31, kCna); });
  // Three of the five adapters remain, because the CNA and the plain adapter are members of the
  // fixture's team.
  auto unteamed = std::make_unique<vkAdapterList>();
  ASSERT_EQ(wzvt_get_unteamed_adapters_list(unteamed.get()), WZVT_STATUS_SUCCESS);
  EXPECT_EQ(unteamed->Count, 3u);
  // The same buffer is filled again, and its first record still holds the 1 from the earlier call.
  // With the query failing, the list call must succeed and overwrite that 1 with 0.
  ASSERT_EQ(wzvt_get_all_adapters_list(all.get()), WZVT_STATUS_SUCCESS);
  EXPECT_EQ(all->Adapters[0].bIsCNA, 0u);
  EXPECT_TRUE(logged("get_adpter_capabilities: cmd=0 Error=31\n"));
}

TEST_F(TeamingLibrary, OneTeamByGuidAndByName) {
  auto t = std::make_unique<vkTeam>();
  // The temporary GUID lives until the end of the full expression, which covers the whole call.
  ASSERT_EQ(wzvt_get_team(std::make_unique<GUID>(guid(team_)).get(), t.get()), WZVT_STATUS_SUCCESS);
  EXPECT_EQ(wide(t->TeamName), "Production");
  EXPECT_EQ(t->Members[0].bIsCNA, 1u);
  // An existing GUID of the wrong kind: it names an adapter, so the lookup among teams must miss.
  GUID other = guid(kCna);
  EXPECT_EQ(wzvt_get_team(&other, t.get()), WZVT_STATUS_INVALID_TEAM);

  GUID g{};
  WZVT_STATUS st = 0;
  // The GUID comes back twice, as the return value and through the first argument, and the status
  // through the third. The two copies must agree on a hit as well as on a miss.
  GUID back = wzvt_get_team_guid(&g, u"Production", &st);
  EXPECT_EQ(st, WZVT_STATUS_SUCCESS);
  EXPECT_EQ(text(back), team_);
  EXPECT_EQ(text(g), team_);
  // Names compare exactly; a miss is no team, not the nil GUID with success.
  back = wzvt_get_team_guid(&g, u"production", &st);
  EXPECT_EQ(st, WZVT_STATUS_INVALID_TEAM);
  EXPECT_EQ(std::memcmp(&back, &kNil, sizeof back), 0);
  // g still held the team's GUID from the first lookup, so this shows that a miss overwrites the
  // caller's variable.
  EXPECT_EQ(std::memcmp(&g, &kNil, sizeof g), 0);
}

TEST_F(TeamingLibrary, ListFailuresAndOversizedCountsAreRefused) {
  auto teams = std::make_unique<vkTeamsList>();
  // A fault stays set until clearFaults, so each later stage clears the previous one first;
  // otherwise two calls would be failing at once.
  sim::update([](sim::Node& root) { sim::setFault(root, "vk.VkUiGetTeamsList", 0x80004005u); });
  EXPECT_EQ(wzvt_get_teams_list(teams.get()), WZVT_STATUS_TEAM_LIST_FAILED);
  EXPECT_TRUE(logged("wzvt_adapters:"));
  EXPECT_TRUE(logged("VkUiGetTeamsList failed 0x80004005 \n"));
  sim::update([](sim::Node& root) {
    sim::clearFaults(root);
    sim::setFault(root, "vk.VkUiGetUnteamedAdapters", 0x80004005u);
  });
  auto adapters = std::make_unique<vkAdapterList>();
  EXPECT_EQ(wzvt_get_unteamed_adapters_list(adapters.get()), WZVT_STATUS_ADAPTER_LIST_FAILED);
  EXPECT_TRUE(logged("VkUiGetUnteamedAdapters failed 0x80004005 \n"));
  // A notify object that reports more records than a list holds is not read past the list.
  sim::update([](sim::Node& root) {
    sim::clearFaults(root);
    root.child("teaming")->setU("reportCount", 65);
  });
  EXPECT_EQ(wzvt_get_all_adapters_list(adapters.get()), WZVT_STATUS_ADAPTER_LIST_FAILED);
  // The count is zero after the refusal, so a caller that loops over it without looking at the
  // status visits no record.
  EXPECT_EQ(adapters->Count, 0u);
  GUID cna = guid(kCna);
  // The per-adapter query goes through the adapter list first, so an unusable list surfaces here
  // with the list's own status.
  EXPECT_EQ(wzvt_is_adapter_cna_enabled(&cna), WZVT_STATUS_ADAPTER_LIST_FAILED);
  // The limit for teams is pinned from both sides: 17 reported records are refused, and 16, set
  // below, are accepted.
  sim::update([](sim::Node& root) { root.child("teaming")->setU("reportCount", 17); });
  EXPECT_EQ(wzvt_get_teams_list(teams.get()), WZVT_STATUS_TEAM_LIST_FAILED);
  EXPECT_EQ(teams->TeamCount, 0u);
  sim::update([](sim::Node& root) { root.child("teaming")->setU("reportCount", 16); });
  EXPECT_EQ(wzvt_get_teams_list(teams.get()), WZVT_STATUS_SUCCESS);
}

TEST_F(TeamingLibrary, PropertyEntriesByIdentifier) {
  vkPropertyEntry e{};
  ASSERT_EQ(wzvt_get_property_entry(5, &e), WZVT_STATUS_SUCCESS);
  EXPECT_EQ(e.CurrentValue, 1514u);
  EXPECT_EQ(e.MinValue, 1514u);
  EXPECT_EQ(e.MaxValue, 9014u);
  // The name belongs to the notify object, which is released with the connection.
  EXPECT_EQ(e.PropertyName, nullptr);
  EXPECT_EQ(wzvt_get_property_entry(99, &e), WZVT_STATUS_INVALID_PROPERTY);
}

TEST_F(TeamingLibrary, CnaEnabledQueryByAdapter) {
  GUID cna = guid(kCna), plain = guid(kPlain), none = guid("{6B1D0001-0000-4A00-8000-0000000000FF}");
  // A CNA is answered with a status of its own, and WZVT_STATUS_SUCCESS means the adapter was
  // found but is not one. A caller that only tests for success would read the answer the wrong way
  // round.
  EXPECT_EQ(wzvt_is_adapter_cna_enabled(&cna), WZVT_STATUS_ADAPTER_CNA_ENABLED);
  EXPECT_EQ(wzvt_is_adapter_cna_enabled(&plain), WZVT_STATUS_SUCCESS);
  EXPECT_EQ(wzvt_is_adapter_cna_enabled(&none), WZVT_STATUS_ADAPTER_NOT_FOUND);
  // The adapter lists turn a failing driver query into a flag of 0. This query has no such
  // fallback and reports the failure, so "not a CNA" and "could not ask" stay apart.
  sim::update([](sim::Node& root) { sim::setFault(root, "ndis.open", 2, kCna); });
  EXPECT_EQ(wzvt_is_adapter_cna_enabled(&cna), WZVT_STATUS_OID_QUERY_FAILED);
  EXPECT_TRUE(logged("CreateFile failed for \\\\.\\" + std::string(kCna) + " \n --error = 2\n"));
}

TEST_F(TeamingLibrary, ConnectionFailuresByStep) {
  // One fault per case, with the message that step logs. The value 1 for FindComponent has its top
  // bit clear and so counts as success among HRESULTs, yet the library must treat it as a failure,
  // because no component was found.
  struct Case {
    const char* fault;
    uint32_t hr;
    WZVT_STATUS status;
    const char* message;
  } cases[] = {
      {"vk.create", 0x80040154u, WZVT_STATUS_NOT_INSTALLED, "CoCreateInstance for CLSID_CVkNotify failed: hr = 0x80040154\n"},
      {"netcfg.create", 0x80004005u, WZVT_STATUS_NOT_INSTALLED, "CoCreateInstance for CLSID_CNetCfg failed: hr = 0x80004005\n"},
      {"netcfg.Initialize", 0x80004005u, WZVT_STATUS_NOT_INSTALLED, "Initialize of CLSID_CNetCfg failed: hr = 0x80004005\n"},
      {"netcfg.FindComponent", 1, WZVT_STATUS_NOT_INSTALLED, "FindComponent for CLSID_CNetCfg failed: hr = 0x00000001\n"},
      {"vk.VkUiInitialize", 0x80004005u, WZVT_STATUS_NOT_INSTALLED, "VkUiInitialize failed: hr = 80004005\n"},
  };
  for (const Case& c : cases) {
    sim::update([&](sim::Node& root) {
      sim::clearFaults(root);
      sim::setFault(root, c.fault, c.hr);
    });
    // The "Failed init_com" line is the same for every case, so without this clear the first case
    // would satisfy the check for the others.
    sim::clearDebugOutput();
    auto teams = std::make_unique<vkTeamsList>();
    EXPECT_EQ(wzvt_get_teams_list(teams.get()), c.status) << c.fault;
    EXPECT_TRUE(logged(c.message)) << c.fault;
    // 50043 is the value of WZVT_STATUS_NOT_INSTALLED, the status that all five cases return.
    EXPECT_TRUE(logged("Failed init_com... err_code=50043\n")) << c.fault;
  }
  // Without COM on the thread the notify object cannot be made.
  sim::update([](sim::Node& root) { sim::clearFaults(root); });
  // Drops the only initialisation, the one made by SetUp. The result is a COM failure and not the
  // "not installed" status of the cases above.
  plat::coUninitialize();
  auto teams = std::make_unique<vkTeamsList>();
  EXPECT_EQ(wzvt_get_teams_list(teams.get()), WZVT_STATUS_COM_FAILURE);
  // Gives TearDown an initialisation to undo again.
  plat::coInitializeEx(plat::kCoInitMultithreaded);
}

TEST_F(TeamingLibrary, WriteLockIsWaitedForAndGivenUpAfterItsLimit) {
  holdLock("Network Connections");
  const GUID teams[] = {guid(team_)};
  // The setting counts retries after the first attempt, so attempts = retries + 1: a wait of 0
  // still tries once, and 3 tries four times.
  struct {
    uint32_t retries, attempts;
  } cases[] = {{0, 1}, {3, 4}};
  for (const auto& c : cases) {
    setLockWait(c.retries);
    // The counter runs on across calls, so it goes back to zero before each case.
    sim::update([](sim::Node& root) { root.child("teaming")->setU("lockAttempts", 0); });
    sim::clearDebugOutput();
    EXPECT_EQ(wzvt_delete_team(teams, 1), WZVT_STATUS_LOCK_NOT_AVAILABLE);
    EXPECT_EQ(teamingValue("lockAttempts"), c.attempts);
    EXPECT_TRUE(logged("NetConfigLock acquired by Network Connections \n"));
    EXPECT_TRUE(logged("Failed to acquire network-configuration write lock.\nPlease be sure any system "
                       "network-configuration property dialogs are closed.\n(Error = 0x00000001)\n"));
  }
  EXPECT_NE(attr(team_, "guid"), "");  // nothing changed
  // The other client lets go while the library waits: the third attempt takes it.
  setLockWait(60);
  // With 60 retries allowed, a count of exactly 3 shows that the library stops waiting as soon as
  // it gets the lock.
  sim::update([](sim::Node& root) { root.child("teaming")->setU("lockAttempts", 0).setU("freeLockAfter", 3); });
  EXPECT_EQ(wzvt_delete_team(teams, 1), WZVT_STATUS_SUCCESS);
  EXPECT_EQ(teamingValue("lockAttempts"), 3u);
  EXPECT_EQ(attr(team_, "guid"), "");
}

TEST_F(TeamingLibrary, WriteConnectionTakesAndReleasesTheLock) {
  const GUID teams[] = {guid(team_)};
  ASSERT_EQ(wzvt_delete_team(teams, 1), WZVT_STATUS_SUCCESS);
  EXPECT_EQ(attr(team_, "guid"), "");
  EXPECT_EQ(teamingValue("lockAttempts"), 1u);
  EXPECT_TRUE(logged("NetConfigLock released by VkAncs CLIENT\n"));
  // Read after the call has returned: an empty holder means the lock went back with the
  // connection. A holder left behind would make the next change wait.
  std::string holder = sim::readValue<std::string>([](const sim::Node& r) { return r.child("teaming")->get("lockHolder"); });
  EXPECT_EQ(holder, "");
}

TEST_F(TeamingLibrary, TeamingInstalledCheckBalancesItsOwnCom) {
  EXPECT_EQ(wzvt_is_teaming_installed(), WZVT_STATUS_SUCCESS);
  // The remaining 1 is the fixture's own initialisation, so whatever the check initialised it has
  // also undone.
  EXPECT_EQ(sim::comInitCount(), 1u);
  // The status is logged in hexadecimal: 0xc350 is 50000, success, and 0xc37b below is 50043, not
  // installed.
  EXPECT_TRUE(logged("wzvt_is_teaming_installed: 0xc350\n"));
  sim::update([](sim::Node& root) { root.child("teaming")->setU("installed", 0); });
  EXPECT_EQ(wzvt_is_teaming_installed(), WZVT_STATUS_NOT_INSTALLED);
  EXPECT_TRUE(logged("wzvt_is_teaming_installed: 0xc37b\n"));
}

// ---- settings ------------------------------------------------------------------------
TEST_F(TeamingLibrary, SettingsDefaultWhenAbsentOrOfAnotherType) {
  wzvtCustomerSettings s{};
  ASSERT_EQ(wzvt_get_customer_settings(&s), WZVT_STATUS_SUCCESS);
  EXPECT_EQ(s.NetConfLockWait, 60u);
  EXPECT_EQ(s.b8023adOverCNA, 0u);
  EXPECT_TRUE(logged("Failed reading NetConfLockWait. Error=2\n"));
  // A string "5" looks like a usable number but has the wrong type, so the default of 60 stands.
  // The flag has the right type, and any non-zero value reads as 1, here 7.
  plat::regSetValue(kParameters, "NetConfLockWait", plat::RegValue::ofString("5"));
  plat::regSetValue(kParameters, "8023adOverCNA", plat::RegValue::ofDword(7));
  ASSERT_EQ(wzvt_get_customer_settings(&s), WZVT_STATUS_SUCCESS);
  EXPECT_EQ(s.NetConfLockWait, 60u);
  EXPECT_EQ(s.b8023adOverCNA, 1u);
  EXPECT_EQ(wzvt_get_customer_settings(nullptr), WZVT_STATUS_SETTINGS_FAILED);
  EXPECT_EQ(wzvt_set_customer_settings(nullptr), WZVT_STATUS_SETTINGS_FAILED);
}

TEST_F(TeamingLibrary, SettingTheSameValuesWritesNothing) {
  wzvtCustomerSettings s{60, 0};
  // 60 and 0 are what absent values read as, so nothing differs and no value is created in the
  // registry.
  ASSERT_EQ(wzvt_set_customer_settings(&s), WZVT_STATUS_SUCCESS);
  EXPECT_FALSE(plat::regGetValue(kParameters, "NetConfLockWait").has_value());
  EXPECT_FALSE(plat::regGetValue(kParameters, "8023adOverCNA").has_value());
  s = {30, 1};
  ASSERT_EQ(wzvt_set_customer_settings(&s), WZVT_STATUS_SUCCESS);
  EXPECT_EQ(plat::regGetValue(kParameters, "NetConfLockWait")->dword, 30u);
  EXPECT_EQ(plat::regGetValue(kParameters, "8023adOverCNA")->dword, 1u);
}

TEST_F(TeamingLibrary, ClearingOverCnaIsRefusedWhileAn8023adTeamHasACnaMember) {
  // The two records differ only in the flag, so a refusal or a write in this test comes from the
  // flag and not from the lock wait.
  wzvtCustomerSettings on{60, 1}, off{60, 0};
  ASSERT_EQ(wzvt_set_customer_settings(&on), WZVT_STATUS_SUCCESS);
  // The failsafe team's CNA member does not count.
  ASSERT_EQ(wzvt_set_customer_settings(&off), WZVT_STATUS_SUCCESS);
  ASSERT_EQ(wzvt_set_customer_settings(&on), WZVT_STATUS_SUCCESS);
  // Only the type changes and the members stay, so the refusal that follows depends on the type
  // alone; the same call has just succeeded for the failsafe team.
  sim::update([&](sim::Node& root) { sim::findTeam(root, team_)->setU("type", kVkTeamStatic8023ad); });
  EXPECT_EQ(wzvt_set_customer_settings(&off), WZVT_STATUS_8023AD_TEAM_EXISTS);
  EXPECT_EQ(plat::regGetValue(kParameters, "8023adOverCNA")->dword, 1u);
  // Without the service's key nothing can be written; the defaults still read.
  plat::regDeleteKey(kParameters);
  // With the key gone the current settings read as 60 and 0, which equal this record. No write is
  // attempted, and the 802.3ad team does not matter either, since the flag is not being cleared.
  EXPECT_EQ(wzvt_set_customer_settings(&off), WZVT_STATUS_SUCCESS);
  // Differs from the defaults only in the wait, so it reaches the write of NetConfLockWait; the
  // call after it does the same for the flag.
  wzvtCustomerSettings wait{20, 0};
  EXPECT_EQ(wzvt_set_customer_settings(&wait), WZVT_STATUS_SETTINGS_FAILED);
  EXPECT_TRUE(logged("Failed opening NetConfLockWait. Error=2\n"));
  EXPECT_EQ(wzvt_set_customer_settings(&on), WZVT_STATUS_SETTINGS_FAILED);
  EXPECT_TRUE(logged("Failed opening 8023adOverCNA. Error=2\n"));
}

TEST_F(TeamingLibrary, DraventDriverVersionGate) {
  struct {
    const char* version;
    uint32_t pass;
  } cases[] = {{"1.0.0.9", 0}, {"1.0.1.0", 1}, {"1.1.0.0", 1}, {"2.0.0.0", 1}, {"0.9.9.9", 0}, {"", 0}};
  for (const auto& c : cases) {
    sim::update([&](sim::Node& root) {
      sim::Node& files = root.ensure("fileVersions");
      // Empties the list first, so each case sees at most one driver file and never the one from
      // the case before.
      files.removeIf([](const sim::Node&) { return true; });
      // An empty version adds no file at all, which leads to the "Failed getting" message checked
      // below.
      if (*c.version) files.add("file").set("path", "C:\\Windows\\system32\\drivers\\wzge.sys").set("version", c.version);
    });
    sim::clearDebugOutput();
    EXPECT_EQ(is_dravent_supported(), c.pass) << c.version;
    if (*c.version)
      EXPECT_TRUE(logged("C:\\Windows\\system32\\drivers\\wzge.sys version = ")) << c.version;
    else
      EXPECT_TRUE(logged(":Failed getting file(C:\\Windows\\system32\\drivers\\wzge.sys) version err="));
  }
}

}  // namespace
