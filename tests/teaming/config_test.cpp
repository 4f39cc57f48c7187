// The team configuration record: defaults per mode, conversion between
// modes, and its translation to and from the teaming library's codes.
#include <gtest/gtest.h>

#include "cnaTeamConfig.h"
#include "cnaConversions.h"
#include "netMIVOAPI.h"
#include "netMIVOAPIMain.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace {

// The cases call the conversion functions directly on records in memory, so no host is built. The
// fixture only switches the global flag that the default and mode-change functions consult. make()
// gives a valid two-member record, which the tests alter, convert and compare, by field or byte
// for byte.
constexpr const char* kA = "{6B1D0001-0000-4A00-8000-000000000001}";
// Differs from kA only in its last byte, so a parsed GUID tells the two apart by Data4[7], 1 or 2.
constexpr const char* kB = "{6B1D0001-0000-4A00-8000-000000000002}";

class TeamConfig : public ::testing::Test {
 protected:
  // Without this the defaults call answers CNA_STATUS_NOT_SUPPORTED and make() fails.
  void SetUp() override { gTeamingLibraryAvailable = 1; }
  // The flag is global and outlives the fixture, so it must not stay set for other tests.
  void TearDown() override { gTeamingLibraryAvailable = 0; }
  static CNA_TEAM_CONFIG make(uint32_t mode) {
    CNA_TEAM_CONFIG c;
    // EXPECT rather than ASSERT, because a fatal assertion cannot be used in a function that
    // returns a value.
    EXPECT_EQ(cnaGetDefaultTeamConfig(mode, &c), 0u);
    c.MemberCount = 2;
    std::strcpy(c.Members[0], kA);
    std::strcpy(c.Members[1], kB);
    return c;
  }
  static std::string wide(const char16_t* s) { return cnaWStrToStr(s); }
};

TEST_F(TeamConfig, DefaultsOfEachMode) {
  CNA_TEAM_CONFIG c;
  // The pattern makes sure that a zero or default read below was written by the call and not left
  // in memory.
  std::memset(&c, 0xAB, sizeof c);
  ASSERT_EQ(cnaGetDefaultTeamConfig(CNA_TEAM_ACTIVE_BACKUP, &c), 0u);
  EXPECT_EQ(c.Mode, 1u);
  EXPECT_EQ(c.MemberCount, 0u);
  EXPECT_EQ(c.u.activeBackup.FailbackMode, 3u);
  EXPECT_EQ(c.u.activeBackup.UName[0], 0);
  // Modes 4 and 7 share the linkAggregation layout and its defaults.
  for (uint32_t mode : {4u, 7u}) {
    ASSERT_EQ(cnaGetDefaultTeamConfig(mode, &c), 0u);
    EXPECT_EQ(c.u.linkAggregation.ActiveLACPDU, 1u);
    EXPECT_EQ(c.u.linkAggregation.FastLACPDU, 0u);
    EXPECT_EQ(c.u.linkAggregation.DistributionType, 2u);
  }
  ASSERT_EQ(cnaGetDefaultTeamConfig(CNA_TEAM_LOAD_BALANCE, &c), 0u);
  EXPECT_EQ(c.u.loadBalance.DistributionType, 2u);
}

TEST_F(TeamConfig, RefusalsLeaveTheRecordUntouched) {
  CNA_TEAM_CONFIG c, before;
  // Mode becomes a run of 0x5A bytes, which is no team mode. That is why changing this record to
  // the valid mode 1 is still refused.
  std::memset(&c, 0x5A, sizeof c);
  before = c;
  EXPECT_EQ(cnaGetDefaultTeamConfig(5, &c), CNA_STATUS_OUT_OF_RANGE);
  EXPECT_EQ(cnaGetDefaultTeamConfig(1, nullptr), CNA_STATUS_INVALID_PARAMETER);
  EXPECT_EQ(cnaChangeTeamConfigMode(nullptr, 1), CNA_STATUS_INVALID_PARAMETER);
  EXPECT_EQ(cnaChangeTeamConfigMode(&c, 1), CNA_STATUS_OUT_OF_RANGE);  // its own mode is no team mode
  EXPECT_EQ(std::memcmp(&c, &before, sizeof c), 0);
  c = make(1);
  before = c;
  EXPECT_EQ(cnaChangeTeamConfigMode(&c, 6), CNA_STATUS_OUT_OF_RANGE);
  // Record and target mode are valid from here on, so only the flag can cause the two refusals.
  gTeamingLibraryAvailable = 0;
  EXPECT_EQ(cnaGetDefaultTeamConfig(1, &c), CNA_STATUS_NOT_SUPPORTED);
  EXPECT_EQ(cnaChangeTeamConfigMode(&c, 4), CNA_STATUS_NOT_SUPPORTED);
  // The same mode answers before the teaming test.
  EXPECT_EQ(cnaChangeTeamConfigMode(&c, 1), 0u);
  EXPECT_EQ(std::memcmp(&c, &before, sizeof c), 0);
}

// Name and MAC address go along to link aggregation, and Primary, monitor interval and ARP
// settings pass between active backup and load balance. A setting the old layout lacks starts at
// its default. Between 4 and 7 the layout is the same and stays as it is.
TEST_F(TeamConfig, ChangingModesCarriesWhatTheNewLayoutHolds) {
  CNA_TEAM_CONFIG ab = make(1);
  std::strcpy(ab.u.activeBackup.Primary, kA);
  std::strcpy(ab.u.activeBackup.UName, "Mine");
  ab.u.activeBackup.MIIMonInterval = 2000;
  ab.u.activeBackup.ArpInterval_ms = 300;
  ab.u.activeBackup.ArpTarget1.kind = CNA_IPADDR_IPV4;
  ab.u.activeBackup.ArpTarget1.address[0] = 10;
  ab.u.activeBackup.MACAddress[0] = 0x02;
  ab.u.activeBackup.FailbackMode = 1;

  // The change is made in place, so each conversion starts from a fresh copy of the source record.
  CNA_TEAM_CONFIG c = ab;
  ASSERT_EQ(cnaChangeTeamConfigMode(&c, 4), 0u);
  EXPECT_EQ(c.MemberCount, 2u);
  EXPECT_STREQ(c.Members[1], kB);
  EXPECT_STREQ(c.u.linkAggregation.UName, "Mine");
  EXPECT_EQ(c.u.linkAggregation.Primary[0], 0);  // dropped
  EXPECT_EQ(c.u.linkAggregation.MACAddress[0], 0x02);
  EXPECT_EQ(c.u.linkAggregation.ActiveLACPDU, 1u);
  EXPECT_EQ(c.u.linkAggregation.DistributionType, 2u);
  // The layout has this field, yet the 2000 from active backup is not taken over.
  EXPECT_EQ(c.u.linkAggregation.MIIMonInterval, 0u);

  c = ab;
  ASSERT_EQ(cnaChangeTeamConfigMode(&c, 8), 0u);
  EXPECT_STREQ(c.u.loadBalance.Primary, kA);  // kept, at its new place
  EXPECT_EQ(c.u.loadBalance.MIIMonInterval, 2000u);
  EXPECT_EQ(c.u.loadBalance.ArpInterval_ms, 300u);
  EXPECT_EQ(c.u.loadBalance.ArpTarget1.address[0], 10);
  EXPECT_EQ(c.u.loadBalance.DistributionType, 2u);

  c.u.loadBalance.DistributionType = 1;
  ASSERT_EQ(cnaChangeTeamConfigMode(&c, 1), 0u);
  // The source had 1, but load balance does not carry a failback mode, so the way back yields the
  // default 3.
  EXPECT_EQ(c.u.activeBackup.FailbackMode, 3u);
  EXPECT_EQ(c.u.activeBackup.ArpTarget1.address[0], 10);
  EXPECT_STREQ(c.u.activeBackup.Primary, kA);

  CNA_TEAM_CONFIG la = make(7);
  la.u.linkAggregation.DistributionType = 3;
  la.u.linkAggregation.MIIMonInterval = 50;
  c = la;
  ASSERT_EQ(cnaChangeTeamConfigMode(&c, 4), 0u);
  EXPECT_EQ(c.Mode, 4u);
  // Mode is the one expected difference. Putting it back lets a single comparison cover all other
  // bytes.
  c.Mode = 7;
  EXPECT_EQ(std::memcmp(&c, &la, sizeof c), 0);  // only the mode changed
  c = la;
  ASSERT_EQ(cnaChangeTeamConfigMode(&c, 8), 0u);
  // Load balance does not take the 3 over and falls to its default 2, while the interval of 50 is
  // kept.
  EXPECT_EQ(c.u.loadBalance.DistributionType, 2u);
  EXPECT_EQ(c.u.loadBalance.MIIMonInterval, 50u);
  c.u.loadBalance.DistributionType = 1;
  ASSERT_EQ(cnaChangeTeamConfigMode(&c, 7), 0u);
  // In this direction it is the other way round: distribution 1 is kept and the interval goes back
  // to 0.
  EXPECT_EQ(c.u.linkAggregation.DistributionType, 1u);
  EXPECT_EQ(c.u.linkAggregation.MIIMonInterval, 0u);
}

TEST_F(TeamConfig, TranslationTables) {
  struct {
    uint32_t mode, type;
  } modes[] = {{1, 1}, {4, 3}, {7, 2}, {8, 5}};
  for (const auto& m : modes) {
    EXPECT_EQ(cnaTeamModeToVkTeamType(m.mode), m.type);
    EXPECT_EQ(cnaVkTeamTypeToTeamMode(m.type), m.mode);
  }
  // 0 means that the library's type has no team mode.
  EXPECT_EQ(cnaVkTeamTypeToTeamMode(4), 0u);
  struct {
    // Known values shift down by one and return unchanged. An unknown 9 is sent as 2, like the
    // default, and so comes back as 3.
    uint32_t value, to, back;
  } failback[] = {{1, 0, 1}, {2, 1, 2}, {3, 2, 3}, {9, 2, 3}};
  for (const auto& f : failback) {
    EXPECT_EQ(cnaTeamFailbackToVk(f.value, true), f.to);
    EXPECT_EQ(cnaTeamFailbackFromVk(f.to), f.back);
  }
  struct {
    // Mode 7 turns the order round: 1, 2, 3 become 2, 1, 0. Mode 8 has no 3 and mode 4 no 9, so
    // both are sent as 1 and read back as the default 2, not as the value given.
    uint32_t mode, value, to, back;
  } dist[] = {{7, 1, 2, 1}, {7, 2, 1, 2}, {7, 3, 0, 3}, {4, 9, 1, 2}, {8, 1, 2, 1}, {8, 2, 1, 2}, {8, 3, 1, 2}};
  for (const auto& d : dist) {
    EXPECT_EQ(cnaTeamDistributionToVk(d.mode, d.value, false), d.to) << d.mode << " " << d.value;
    EXPECT_EQ(cnaTeamDistributionFromVk(d.mode, d.to), d.back) << d.mode << " " << d.value;
  }
}

TEST_F(TeamConfig, RecordToRequestsAndBack) {
  CNA_TEAM_CONFIG c = make(1);
  // The request counts whole seconds and drops the rest, so 1999 ms becomes a FailbackDelay of 1.
  c.u.activeBackup.MIIMonInterval = 1999;
  std::strcpy(c.u.activeBackup.Primary, kB);
  const uint8_t mac[6] = {0x02, 0x5a, 0x1d, 0xaa, 0xbb, 0x0c};
  std::memcpy(c.u.activeBackup.MACAddress, mac, 6);
  vkCreateTeamRequest r;
  cnaTeamConfigToCreateRequest(c, r);
  // UName is empty in a default record, so the request gets a name that depends on the mode.
  EXPECT_EQ(wide(r.TeamName), "Failsafe");
  EXPECT_EQ(r.TeamType, 1u);
  EXPECT_EQ(r.FailbackType, 2u);
  EXPECT_EQ(r.DistributionType, 1u);
  EXPECT_EQ(r.LacpMode, 1u);
  EXPECT_EQ(r.FailbackDelay, 1u);
  EXPECT_EQ(wide(r.TeamMac), "02:5a:1d:aa:bb:0c");
  EXPECT_EQ(r.MemberCount, 2u);
  EXPECT_EQ(r.Members[1].Data4[7], 0x02);
  // Primary is the second member here, so 2 shows that the field itself was parsed and not the
  // first member taken.
  EXPECT_EQ(r.PrimaryGuid.Data4[7], 0x02);

  CNA_TEAM_CONFIG lb = make(8);
  lb.u.loadBalance.DistributionType = 3;
  vkModifyTeamRequest m;
  cnaTeamConfigToModifyRequest(lb, GUID{7, 0, 0, {}}, m);
  EXPECT_EQ(m.TeamGuid.Data1, 7u);
  EXPECT_EQ(m.DistributionType, 1u);
  EXPECT_EQ(m.FailbackType, 0u);
  // The default record has no MAC address, and the request says so with a flag.
  EXPECT_EQ(m.bMacGiven, 0u);
  EXPECT_EQ(wide(m.TeamName), "Load Balance Team");

  vkTeam t;
  // Zeroed fields stand for values that are not there: Primary and MACAddress must come back empty
  // below.
  std::memset(&t, 0, sizeof t);
  t.TeamType = 1;
  t.FailbackDelay = 1;
  t.FailbackType = 2;
  const char16_t name[] = u"Production";
  // The size is in bytes and includes the terminator.
  std::memcpy(t.TeamName, name, sizeof name);
  t.MemberCount = 1;
  t.Members[0].AdapterGUID.Data1 = 0x6B1D0001;
  CNA_TEAM_CONFIG back;
  ASSERT_TRUE(cnaTeamConfigFromTeam(t, back));
  // One second reads as 1000 ms, so the 999 ms cut off on the way out are not regained.
  EXPECT_EQ(back.u.activeBackup.MIIMonInterval, 1000u);
  EXPECT_EQ(back.u.activeBackup.FailbackMode, 3u);
  EXPECT_STREQ(back.u.activeBackup.UName, "Production");
  EXPECT_EQ(back.u.activeBackup.Primary[0], 0);
  EXPECT_EQ(back.u.activeBackup.MACAddress[0], 0);
  EXPECT_STREQ(back.Members[0], "{6B1D0001-0000-0000-0000-000000000000}");
  t.TeamType = 5;
  t.DistributionType = 1;
  ASSERT_TRUE(cnaTeamConfigFromTeam(t, back));
  EXPECT_EQ(back.u.loadBalance.DistributionType, 2u);
  t.TeamType = 3;
  // Zero here is read as active LACP, so the two fields do not share their values.
  t.LacpMode = 0;
  ASSERT_TRUE(cnaTeamConfigFromTeam(t, back));
  EXPECT_EQ(back.u.linkAggregation.ActiveLACPDU, 1u);
  // A team of this type has no configuration record, and the caller learns it from the false
  // result.
  t.TeamType = kVkTeamVlanCarrier;
  EXPECT_FALSE(cnaTeamConfigFromTeam(t, back));
}

}  // namespace

namespace {

// Text into a wide field of the teaming library: decoded as this platform's
// 8-bit text (UTF-8 here) and cut to the field, never between the halves of
// a surrogate pair.
TEST(TeamTextToWide, DecodesAndCutsWholeCharacters) {
  // The size counts char16_t units with the terminator. "ab" and a surrogate pair need 2 + 2 + 1 =
  // 5, so with 4 the entire pair is dropped and one unit stays unused.
  struct Case {
    const char* text;
    size_t size;
    std::u16string want;
  } cases[] = {
      {"Caf\xC3\xA9", 16, u"Caf\u00E9"},
      {"LB \xE2\x82\xAC", 16, u"LB \u20AC"},
      {"ab\xF0\x9F\x94\x97", 5, u"ab\U0001F517"},
      {"ab\xF0\x9F\x94\x97", 4, u"ab"},  // no room for the pair's second half
      {"abc\xF0\x9F\x94\x97", 4, u"abc"},
      {"a\xE9z", 16, u"a?z"},  // not UTF-8
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    char16_t field[16];
    // If the terminator did not directly follow the text, '#' characters would show in the
    // comparison.
    std::fill(std::begin(field), std::end(field), u'#');
    cnaTextToWide(field, c.size, c.text);
    EXPECT_EQ(std::u16string(field), c.want);
  }
}

}  // namespace
