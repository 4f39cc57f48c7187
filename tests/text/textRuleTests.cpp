// The one rule for 8-bit text (UTF-8 here) at each boundary the library
// crosses: UTF-16 from Windows services and the teaming library, UTF-8 in the
// simulated host and the XML team file.
#include "TestHost.h"
#include "cnaConversions.h"
#include "cnaTeamFile.h"
#include "cnaWMI.h"
#include "netMIVOAPI.h"
#include "plat/text.h"
#include "sim/wmi.h"

#include <gtest/gtest.h>
#include <libxml/parser.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

struct Edge {
  const char* what;
  std::u16string utf16;     // the text as UTF-16
  std::string eightBit;     // what the rule makes of it
  std::u16string back;      // and what comes back from that
};

// Characters at the edges of what each conversion has to get right.
const Edge kEdges[] = {
    {"ASCII", u"Team 1", "Team 1", u"Team 1"},
    {"Latin-1", u"Caf\u00e9 \u00c9quipe \u00ff", "Caf\xc3\xa9 \xc3\x89quipe \xc3\xbf", u"Caf\u00e9 \u00c9quipe \u00ff"},
    {"C1 controls", u"a\u0080\u0089\u009fz", "a\xc2\x80\xc2\x89\xc2\x9fz", u"a\u0080\u0089\u009fz"},
    {"euro sign", u"LB \u20ac", "LB \xe2\x82\xac", u"LB \u20ac"},
    {"CJK", u"\u7ec4\u961f", "\xe7\xbb\x84\xe9\x98\x9f", u"\u7ec4\u961f"},
    {"surrogate pair", u"x\U0001F600y", "x\xf0\x9f\x98\x80y", u"x\U0001F600y"},
    {"lone high surrogate", std::u16string(u"a") + char16_t(0xD800) + u"b", "a?b", u"a?b"},
    {"lone low surrogate", std::u16string(u"a") + char16_t(0xDC00), "a?", u"a?"},
};

TEST(TextRule, UTF16AndBackByTheRule) {
  for (const Edge& e : kEdges) {
    SCOPED_TRACE(e.what);
    EXPECT_EQ(plat::textFromUtf16(e.utf16), e.eightBit);
    EXPECT_EQ(plat::textToUtf16(e.eightBit), e.back);
    EXPECT_EQ(plat::textToUtf8(e.eightBit), e.eightBit);
    EXPECT_EQ(plat::textFromUtf8(e.eightBit), e.eightBit);
    // The library's own converters follow the same rule.
    EXPECT_EQ(cnaUtf16ToAnsi(e.utf16), e.eightBit);
    EXPECT_STREQ(cnaWStrToStr(e.utf16.c_str()), e.eightBit.c_str());
    char* ansi = wideToAnsi(e.utf16.c_str());
    ASSERT_NE(ansi, nullptr);
    EXPECT_STREQ(ansi, e.eightBit.c_str());
    std::free(ansi);
    // The simulated host keeps UTF-8.
    EXPECT_EQ(sim::toUtf8(e.utf16), e.eightBit);
    EXPECT_EQ(sim::toU16(e.eightBit), e.back);
  }
}

// Bytes that are no UTF-8: each broken part is one '?', what follows is read.
TEST(TextRule, BrokenUtf8BecomesOneQuestionMarkEach) {
  const std::pair<std::string, std::u16string> cases[] = {
      {"caf\xe9", u"caf?"},                   // a Latin-1 byte
      {"\xc3(", u"?("},                       // lead without its trail
      {"\xe2\x82", u"?"},                     // cut three-byte sequence
      {"\xe2\x82z", u"?z"},
      {"\x80\xbf", u"??"},                    // trail bytes alone
      {"\xc0\xaf", u"??"},                    // overlong '/'
      {"\xed\xa0\x80", u"???"},               // an encoded surrogate
      {"\xf4\x90\x80\x80", u"????"},          // beyond U+10FFFF
      {"\xff\xfe", u"??"},
      {"ok\xf0\x9f\x98", u"ok?"},             // cut four-byte sequence
  };
  for (const auto& [bytes, utf16] : cases) {
    SCOPED_TRACE(testing::PrintToString(bytes));
    EXPECT_EQ(plat::textToUtf16(bytes), utf16);
    EXPECT_EQ(sim::toU16(bytes), utf16);
    EXPECT_EQ(plat::textToUtf8(bytes), plat::utf16ToUtf8(utf16));
  }
}

// Team and VLAN names go into the XML file and come back whole; what is no
// text of the rule becomes '?' and the file still parses.
class TeamFileNames : public TestHost {
 protected:
  void SetUp() override {
    TestHost::SetUp();
    ASSERT_EQ(cnaLoadLibrary(), 0u);
    path_ = hostDir() + "/names.xml";
  }
  void TearDown() override {
    cnaFreeLibrary();
    TestHost::TearDown();
  }
  std::string path_;
};

TEST_F(TeamFileNames, SaveAndRestoreWhole) {
  const std::pair<std::string, std::string> names[] = {
      {"Caf\xc3\xa9", "Caf\xc3\xa9"},
      {"\xc3\x89quipe", "\xc3\x89quipe"},
      {"LB \xe2\x82\xac", "LB \xe2\x82\xac"},
      {"\xe7\xbb\x84\xe9\x98\x9f", "\xe7\xbb\x84\xe9\x98\x9f"},
      {"x\xf0\x9f\x98\x80", "x\xf0\x9f\x98\x80"},
      {"caf\xe9", "caf?"},        // not UTF-8
      {"bell\x07", "bell?"},      // a control character XML cannot hold
  };
  TeamFile file;
  for (const auto& [name, saved] : names) {
    TeamFileTeam t;
    t.name = name;
    t.config.Mode = CNA_TEAM_LOAD_BALANCE;
    std::snprintf(t.config.u.loadBalance.UName, sizeof t.config.u.loadBalance.UName, "%s", name.c_str());
    t.vlans.present = true;
    t.vlans.type = 1;
    t.vlans.key = name;
    TeamFileVlan v;
    v.name = name + " VLAN";
    v.id = 10;
    t.vlans.vlans.push_back(v);
    file.teams.push_back(t);
  }
  ASSERT_EQ(writeTeamFile(path_.c_str(), file), 0u);
  // A well-formed file in its own right.
  xmlDocPtr doc = xmlReadFile(path_.c_str(), nullptr, XML_PARSE_NONET);
  ASSERT_NE(doc, nullptr);
  xmlFreeDoc(doc);
  TeamFileDocument document;
  TeamFile back;
  ASSERT_EQ(readTeamFile(path_.c_str(), document, back), 0u);
  ASSERT_EQ(back.teams.size(), std::size(names));
  for (size_t i = 0; i < std::size(names); ++i) {
    SCOPED_TRACE(names[i].second);
    EXPECT_EQ(back.teams[i].name, names[i].second);
    EXPECT_EQ(back.teams[i].uname, names[i].second);
    ASSERT_EQ(back.teams[i].vlans.vlans.size(), 1u);
    EXPECT_EQ(back.teams[i].vlans.vlans[0].name, names[i].second + " VLAN");
  }
}

}  // namespace
