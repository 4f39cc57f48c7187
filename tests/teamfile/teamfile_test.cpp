// The team and VLAN file: what the writer puts in it, what the reader takes
// from it and refuses, and the restore's problem reports that need no team
// to be built.
#include <gtest/gtest.h>

#include "TestHost.h"
#include "TeamFileFixtures.h"
#include "cnaTeamFile.h"
#include "netMIVOAPI.h"
#include "wzLock.h"

#include "sim/teaming.h"
#include "sim/wmi.h"

#include <arpa/inet.h>
#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using fixtures::ip;
using fixtures::sampleTeamFile;

// Compares all 16 address bytes whatever the kind, so bytes that a shorter address leaves unused
// have to match too, and the same address with another prefix length counts as different.
bool same(const cnaIPAddr& a, const cnaIPAddr& b) {
  return a.kind == b.kind && a.prefixLength == b.prefixLength && std::memcmp(a.address, b.address, 16) == 0;
}

// Binary mode keeps the bytes as they are on disk, byte order mark included. A file that cannot be
// opened gives an empty text, so a comparison with the expected contents then fails.
std::string slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The temporary stream is closed at the end of the statement, so the file is complete before the
// next call reads it. An existing file is emptied and refilled, which keeps its permissions.
void writeText(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

class TeamFileTest : public TestHost {
 protected:
  void SetUp() override {
    TestHost::SetUp();
    // The library is loaded after the base class has installed the simulated host, and TearDown
    // goes the other way round: the library is freed before the host's folder is removed.
    ASSERT_EQ(cnaLoadLibrary(), 0u);
    path_ = hostDir() + "/teams.xml";
  }
  void TearDown() override {
    cnaFreeLibrary();
    TestHost::TearDown();
  }
  // The parsed document stays in the fixture, so a test can still follow the tree and the node
  // pointers in the result after the read.
  CNA_STATUS read(TeamFile& out) { return readTeamFile(path_.c_str(), document_, out); }
  // A whole file around the body of the root element.
  void writeFile(const std::string& body, const std::string& root = "TEAMS_VLANS Version=\"1\"") {
    writeText(path_, "<?xml version=\"1.0\"?>\n<" + root + ">" + body + "</" + root.substr(0, root.find(' ')) + ">\n");
  }
  // The permanent MAC text of the first physical port of the host.
  static std::string hostPortMac() {
    cnaInterface* list = nullptr;
    uint32_t count = 0;
    EXPECT_EQ(cnaGetInterfaces(&list, &count), 0u);
    std::string mac;
    // The loop ends at the first match. If no interface matches, the result is empty and a key
    // made from it names no port.
    for (uint32_t i = 0; i < count && mac.empty(); ++i)
      if (!list[i].isTeam && !list[i].isVLAN && list[i].isTarvex) mac = cnaMACAddrToStr(list[i].permanentMAC);
    // The list is the caller's to free; mac holds its own copy of the text by then.
    cnaFreeMem(list);
    return mac;
  }
  void expectNothingBeside() const;
  std::string path_;
  TeamFileDocument document_;
};

// The expected numbers below are those sampleTeamFile puts in, so a change to that fixture has to
// be followed here.
TEST_F(TeamFileTest, WrittenFileReadsBackWithEveryValue) {
  ASSERT_EQ(writeTeamFile(path_.c_str(), sampleTeamFile()), 0u);
  const std::string raw = slurp(path_);
  // UTF-16 with its byte order mark.
  ASSERT_GE(raw.size(), 2u);
  // Either byte order is accepted: FF FE is little-endian, FE FF big-endian.
  EXPECT_TRUE((raw[0] == '\xff' && raw[1] == '\xfe') || (raw[0] == '\xfe' && raw[1] == '\xff'));

  TeamFile back;
  ASSERT_EQ(read(back), 0u);
  ASSERT_EQ(back.teams.size(), 3u);
  const TeamFileTeam& a = back.teams[0];
  // The ampersand and angle brackets have to be escaped in the XML and come back as plain
  // characters.
  EXPECT_EQ(a.name, "Team & <One>");
  EXPECT_EQ(a.uname, "Team & <One>");
  const auto& ab = a.config.u.activeBackup;
  EXPECT_EQ(a.config.Mode, CNA_TEAM_ACTIVE_BACKUP);
  EXPECT_EQ(ab.MIIMonInterval, 3000u);
  EXPECT_EQ(ab.ArpInterval_ms, 250u);
  EXPECT_TRUE(same(ab.ArpTarget1, ip("10.0.0.1")));
  EXPECT_TRUE(same(ab.ArpTarget2, ip("2001:db8::7")));
  EXPECT_EQ(ab.MACAddress[0], 0x02);
  EXPECT_EQ(ab.MACAddress[5], 0x55);
  EXPECT_EQ(ab.FailbackMode, 2u);
  ASSERT_EQ(a.members.size(), 2u);
  EXPECT_EQ(a.members[1].mac.addr[5], 0x02);
  // The primary is the second member: its text ends in 02, like the last MAC byte checked above.
  EXPECT_EQ(a.primary.text, "02:5a:1d:00:00:02");
  ASSERT_TRUE(a.properties.present);
  ASSERT_EQ(a.properties.properties.size(), 2u);
  // Properties, addresses and servers are looked up by index, so their order has to survive the
  // round trip as well as their values.
  EXPECT_EQ(a.properties.properties[0].value, 9014u);
  EXPECT_EQ(a.properties.properties[1].id, 11u);
  ASSERT_EQ(a.vlans.vlans.size(), 1u);
  const TeamFileVlan& v = a.vlans.vlans[0];
  EXPECT_EQ(v.name, "blue");
  EXPECT_EQ(v.id, 10);
  EXPECT_EQ(v.tagged, 1);
  EXPECT_TRUE(same(v.ip.ipv4Address, ip("10.1.2.3")));
  EXPECT_TRUE(same(v.ip.ipv4SubnetMask, ip("255.255.255.0")));
  EXPECT_TRUE(same(v.ip.ipv4Gateway, ip("10.1.2.1")));
  EXPECT_TRUE(same(v.ip.ipv6Gateway, ip("2001:db8::1")));
  ASSERT_EQ(v.ip.ipv6Addresses.size(), 2u);
  EXPECT_TRUE(same(v.ip.ipv6Addresses[0], ip("2001:db8::9", 64)));
  ASSERT_EQ(v.ip.dnsServers.size(), 3u);
  // The list mixes address families; an IPv6 server is expected in the same list as the others.
  EXPECT_TRUE(same(v.ip.dnsServers[2], ip("2001:db8::53")));
  EXPECT_EQ(v.ip.dhcpEnabled, 0);

  // The 802.3ad team keeps its MAC and primary; the load-balance team has none.
  const TeamFileTeam& l = back.teams[1];
  EXPECT_EQ(l.config.u.linkAggregation.DistributionType, 3u);
  EXPECT_EQ(l.config.u.linkAggregation.ActiveLACPDU, 1);
  EXPECT_EQ(l.config.u.linkAggregation.MACAddress[5], 0x55);
  EXPECT_EQ(l.primary.text, "02:5a:1d:00:00:03");
  // Empty text alone could also mean that the element is missing; the node pointer tells the two
  // apart.
  EXPECT_TRUE(back.teams[2].primary.text.empty());
  EXPECT_NE(back.teams[2].primary.node, nullptr) << "an empty Primary element is written";

  ASSERT_EQ(back.adapters.size(), 1u);
  // An adapter's entry has a MAC as its key and type 0, while a team's entry has the team's name
  // as its key and type 1.
  EXPECT_TRUE(back.adapters[0].keyIsMac);
  EXPECT_EQ(back.adapters[0].type, 0);
  ASSERT_EQ(back.adapters[0].vlans.size(), 1u);
  EXPECT_EQ(back.adapters[0].vlans[0].ip.dhcpEnabled, 1);
}

TEST_F(TeamFileTest, AnEmptySetUpHasEmptyTeamsAndVlans) {
  ASSERT_EQ(writeTeamFile(path_.c_str(), TeamFile{}), 0u);
  TeamFile back;
  ASSERT_EQ(read(back), 0u);
  EXPECT_TRUE(back.teams.empty());
  EXPECT_TRUE(back.adapters.empty());
  // Two empty lists would look the same if the elements had been left out, so the tree itself is
  // checked for them.
  xmlNodePtr root = xmlDocGetRootElement(document_.doc);
  ASSERT_NE(root, nullptr);
  EXPECT_STREQ(reinterpret_cast<const char*>(root->name), "TEAMS_VLANS");
  std::vector<std::string> children;
  // Text nodes such as line breaks and indentation are siblings of the elements and are skipped.
  // The comparison below also fixes the order, TEAMS before VLANS.
  for (xmlNodePtr c = root->children; c; c = c->next)
    if (c->type == XML_ELEMENT_NODE) children.push_back(reinterpret_cast<const char*>(c->name));
  EXPECT_EQ(children, (std::vector<std::string>{"TEAMS", "VLANS"}));
}

// Besides the case of element names, the body has an unknown element that must be skipped without
// spoiling the file, a member MAC without colons, and an entry key "t" that matches team "T" only
// when case is ignored.
TEST_F(TeamFileTest, ElementNamesInAnyCaseAndIndentationAreRead) {
  writeFile(R"(
  <teams>
    <Team Name="T">
      <team_cfg Mode="1">
        <ARPTARGET1>10.0.0.9</ARPTARGET1>
        <Unknown>skipped</Unknown>
        <primary></primary>
        <members>
          <member Name="02:5a:1d:00:00:01"/>
          <member Name="025a1d000002"/>
        </members>
      </team_cfg>
      <vlanentry Key="t" Type="1"/>
    </Team>
  </teams>
  <vlans/>)");
  TeamFile f;
  ASSERT_EQ(read(f), 0u);
  ASSERT_EQ(f.teams.size(), 1u);
  EXPECT_TRUE(same(f.teams[0].config.u.activeBackup.ArpTarget1, ip("10.0.0.9")));
  EXPECT_EQ(f.teams[0].members.size(), 2u);
  // The entry holds no VLAN, yet present still tells it from a team that has no entry at all.
  EXPECT_TRUE(f.teams[0].vlans.present);
}

TEST_F(TeamFileTest, MalformedFilesAreRefusedWhole) {
  const std::string member = R"(<Members><Member Name="02:5a:1d:00:00:01"/></Members>)";
  std::string nine;
  // Nine well-formed MACs, ending in 00 to 08, so that the number of members is what gets the file
  // refused.
  for (int i = 0; i < 9; ++i) nine += "<Member Name=\"02:5a:1d:00:00:0" + std::to_string(i) + "\"/>";
  struct Case {
    const char* what;
    std::string body;
    std::string root;
  } cases[] = {
      {"version 2", "<TEAMS/>", "TEAMS_VLANS Version=\"2\""},
      {"version 0", "<TEAMS/>", "TEAMS_VLANS Version=\"0\""},
      {"version abc", "<TEAMS/>", "TEAMS_VLANS Version=\"abc\""},
      {"no version", "<TEAMS/>", "TEAMS_VLANS"},
      {"version attribute in another case", "<TEAMS/>", "TEAMS_VLANS VERSION=\"1\""},
      {"another root", "", "CONFIG Version=\"1\""},
      {"team without name", "<TEAMS><TEAM><TEAM_CFG Mode=\"1\"/></TEAM></TEAMS>", ""},
      {"mode not a number", "<TEAMS><TEAM Name=\"T\"><TEAM_CFG Mode=\"x\"/></TEAM></TEAMS>", ""},
      {"member not a MAC", "<TEAMS><TEAM Name=\"T\"><TEAM_CFG Mode=\"1\"><Members><Member Name=\"eth0\"/></Members>"
                           "</TEAM_CFG></TEAM></TEAMS>", ""},
      {"nine members", "<TEAMS><TEAM Name=\"T\"><TEAM_CFG Mode=\"1\"><Members>" + nine +
                           "</Members></TEAM_CFG></TEAM></TEAMS>", ""},
      {"bad ARP target", "<TEAMS><TEAM Name=\"T\"><TEAM_CFG Mode=\"8\"><ArpTarget1>10.0.0.300</ArpTarget1>" + member +
                             "</TEAM_CFG></TEAM></TEAMS>", ""},
      {"interval too large", "<TEAMS><TEAM Name=\"T\"><TEAM_CFG Mode=\"1\"><MIIMonInterval>4294967296</MIIMonInterval>"
                             "</TEAM_CFG></TEAM></TEAMS>", ""},
      {"key of another team", "<TEAMS><TEAM Name=\"T\"><VLANEntry Key=\"U\" Type=\"1\"/></TEAM></TEAMS>", ""},
      {"property without value", "<TEAMS><TEAM Name=\"T\"><TEAM_CFG Mode=\"1\"><PropertyList><Property PropId=\"1\" "
                                 "PropValue=\"\" PropValueType=\"2\"/></PropertyList></TEAM_CFG></TEAM></TEAMS>", ""},
      {"VLAN without ID", "<VLANS><VLANEntry Key=\"02:5a:1d:00:00:01\" Type=\"0\"><VLAN Name=\"v\" Priority=\"0\" "
                          "Tagged=\"1\"/></VLANEntry></VLANS>", ""},
      {"VLAN ID too large", "<VLANS><VLANEntry Key=\"02:5a:1d:00:00:01\" Type=\"0\"><VLAN Name=\"v\" VLANId=\"70000\" "
                            "Priority=\"0\" Tagged=\"1\"/></VLANEntry></VLANS>", ""},
      {"entry without type", "<VLANS><VLANEntry Key=\"02:5a:1d:00:00:01\"/></VLANS>", ""},
      {"bad DNS server", "<VLANS><VLANEntry Key=\"02:5a:1d:00:00:01\" Type=\"0\"><VLAN Name=\"v\" VLANId=\"1\" "
                         "Priority=\"0\" Tagged=\"1\"><IPProperty><DNSServers>dns</DNSServers></IPProperty></VLAN>"
                         "</VLANEntry></VLANS>", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.root.empty()) writeFile(c.body);
    else writeFile(c.body, c.root);
    // Each case reads into a fresh document and result, so nothing left by the case before can
    // influence it.
    TeamFileDocument doc;
    TeamFile f;
    EXPECT_EQ(readTeamFile(path_.c_str(), doc, f), 12u);
  }
  // Entities of a document type would expand when the texts are read.
  writeText(path_, "<?xml version=\"1.0\"?>\n<!DOCTYPE TEAMS_VLANS [<!ENTITY a \"aaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;\">]>\n"
                   "<TEAMS_VLANS Version=\"1\"><TEAMS><TEAM Name=\"&b;\"/></TEAMS></TEAMS_VLANS>\n");
  {
    // Entity b would expand to four times the eight letters of a, 32 in all, and each further
    // level would multiply that again. The file is refused even though this expansion is small.
    TeamFileDocument doc;
    TeamFile f;
    EXPECT_EQ(readTeamFile(path_.c_str(), doc, f), 12u);
  }
  writeText(path_, "not xml at all");
  TeamFile f;
  EXPECT_EQ(read(f), 12u);
  // A missing file gives the same status as one that is not XML, so a caller cannot tell the two
  // apart by it.
  EXPECT_EQ(readTeamFile((hostDir() + "/missing.xml").c_str(), document_, f), 12u);
}

TEST_F(TeamFileTest, IPTextsDropTheScopeAndKeepThePrefix) {
  // In "fe80::1%12/64" the zone 12 is dropped and the prefix 64 behind it kept. Empty text is a
  // success that gives a zeroed address. A prefix of 129 fails because an IPv6 address has 128
  // bits.
  struct {
    const char* text;
    CNA_STATUS status;
    cnaIPAddr want;
  } cases[] = {
      {"fe80::1%12/64", 0, ip("fe80::1", 64)},
      {"fe80::1%12", 0, ip("fe80::1")},
      {"10.1.2.3", 0, ip("10.1.2.3")},
      {"", 0, cnaIPAddr{}},
      {"fe80::1/129", 1, cnaIPAddr{}},
      {"10.0.0.1/x", 1, cnaIPAddr{}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    cnaIPAddr got{};
    EXPECT_EQ(ParseIPAddrText(c.text, &got), c.status);
    // The address is compared after a success only; what a failed parse leaves in it is not fixed
    // by this test.
    if (c.status == 0) {
      EXPECT_TRUE(same(got, c.want));
    }
  }
  cnaIPAddr got{};
  // For text that is no address any failure will do, while a null text has to give exactly 1.
  EXPECT_NE(ParseIPAddrText("bogus", &got), 0u);
  EXPECT_EQ(ParseIPAddrText(nullptr, &got), 1u);
}

// The element wins where it is present, even against the count: 0 with two servers reads as off, 1
// with no server as on. Only without it does a count above zero mean DHCP.
TEST_F(TeamFileTest, TheDhcpFlagFollowsItsElementOrTheServerCount) {
  struct {
    const char* elements;
    uint8_t dhcp;
  } cases[] = {
      {"<IPv4DHCPEnabled>1</IPv4DHCPEnabled><DHCPServerCount>0</DHCPServerCount>", 1},
      {"<DHCPServerCount>2</DHCPServerCount>", 1},
      {"<DHCPServerCount>0</DHCPServerCount>", 0},
      {"<IPv4DHCPEnabled>0</IPv4DHCPEnabled><DHCPServerCount>2</DHCPServerCount>", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.elements);
    writeFile(std::string("<VLANS><VLANEntry Key=\"02:5a:1d:00:00:01\" Type=\"0\"><VLAN Name=\"v\" VLANId=\"1\" "
                          "Priority=\"0\" Tagged=\"1\"><IPProperty>") +
              c.elements + "</IPProperty></VLAN></VLANEntry></VLANS>");
    TeamFileDocument doc;
    TeamFile f;
    ASSERT_EQ(readTeamFile(path_.c_str(), doc, f), 0u);
    // at() throws if the entry or its VLAN was not read, so the test fails there instead of
    // reading past the end.
    EXPECT_EQ(f.adapters.at(0).vlans.at(0).ip.dhcpEnabled, c.dhcp);
  }
}

// A save that cannot finish (here a team member whose MAC cannot be read)
// leaves the old file as it was and no new file beside it.
TEST_F(TeamFileTest, AFailedSaveLeavesTheOldFile) {
  writeText(path_, "old contents");
  sim::update([](sim::Node& r) { sim::removeNdisAdapter(r, "{CBB96AE6-8020-0000-0000-000000000001}"); });
  EXPECT_NE(cnaSaveConfigToFile(path_.c_str()), 0u);
  // The contents must be the same byte for byte, so a save may not empty the old file before the
  // new one is complete.
  EXPECT_EQ(slurp(path_), "old contents");
  EXPECT_EQ(cnaSaveConfigToFile(nullptr), 1u);
  expectNothingBeside();
}

TEST_F(TeamFileTest, ANewFileThatCannotTakeItsPlaceIsRemoved) {
  // A folder at the path: the complete new file cannot replace it.
  const std::string folder = hostDir() + "/folder";
  ASSERT_EQ(mkdir(folder.c_str(), 0755), 0);
  // Here writing succeeds and the last step fails, so this covers the clean-up after a finished
  // file, where the failed save above stops for want of a member's MAC.
  EXPECT_EQ(writeTeamFile(folder.c_str(), sampleTeamFile()), 12u);
  struct stat st {};
  EXPECT_EQ(stat(folder.c_str(), &st), 0);
  EXPECT_TRUE(S_ISDIR(st.st_mode));
  expectNothingBeside();
}

// The saved file replaces the old one whole and keeps its permissions.
TEST_F(TeamFileTest, ASaveKeepsTheModeOfTheFileItReplaces) {
  // From the second pass on, the file still has the mode of the pass before, so chmod sets each
  // one explicitly. 0664 is the telling case: under a umask of 022 a file merely created with that
  // mode would lose its group write bit.
  for (mode_t mode : {mode_t{0600}, mode_t{0640}, mode_t{0664}}) {
    writeText(path_, "old contents");
    ASSERT_EQ(chmod(path_.c_str(), mode), 0);
    ASSERT_EQ(writeTeamFile(path_.c_str(), sampleTeamFile()), 0u);
    struct stat st {};
    ASSERT_EQ(stat(path_.c_str(), &st), 0);
    // st_mode also carries the file type; the mask leaves the permission bits together with the
    // set-ID and sticky bits.
    EXPECT_EQ(st.st_mode & 07777, mode) << std::oct << mode;
    // Without this check, a save that never touched the file would pass the mode check as well.
    EXPECT_NE(slurp(path_), "old contents");
    expectNothingBeside();
  }
}

// Recognises a leftover by its name: the target's name, a dot and something more. The dot keeps
// teams.xml and the folder themselves out of the count. A writer that named its new files
// differently would need other prefixes here.
void TeamFileTest::expectNothingBeside() const {
  size_t entries = 0;
  for (DIR* d = opendir(hostDir().c_str()); d;) {
    dirent* e = readdir(d);
    // readdir gives null at the end of the folder, and that is where the handle is closed and the
    // loop left.
    if (e == nullptr) {
      closedir(d);
      break;
    }
    // rfind with position 0 tests for a prefix, and the resulting bool adds 0 or 1.
    entries += std::string(e->d_name).rfind("teams.xml.", 0) == 0 || std::string(e->d_name).rfind("folder.", 0) == 0;
  }
  EXPECT_EQ(entries, 0u) << "no new file is left behind";
}

class NoTeamingHost : public TeamFileTest {
 protected:
  sim::SimHost buildHost(const std::string& folder) override {
    sim::SimHost h = sim::SimHost::defaultHost(folder);
    // Teaming is taken out before the host is returned, because TestHost::SetUp installs what
    // buildHost gives it and the library is loaded after that.
    sim::removeTeaming(h);
    return h;
  }
};

TEST_F(NoTeamingHost, AHostWithoutTeamsSavesEmptyListsAndRestoresThem) {
  ASSERT_EQ(cnaSaveConfigToFile(path_.c_str()), 0u);
  TeamFile f;
  ASSERT_EQ(read(f), 0u);
  EXPECT_TRUE(f.teams.empty());
  EXPECT_TRUE(f.adapters.empty());
  // The callback answers 1, which would stop the restore at the first report with a status other
  // than 0. A result of 0 therefore also shows that nothing was reported.
  EXPECT_EQ(cnaRestoreConfigFromFile(path_.c_str(), [](CNA_RESTORE_PROBLEM*) -> uint32_t { return 1; }), 0u);
}

// ---- the restore's reports ------------------------------------------------

struct Seen {
  // A copy of one report, with its texts in strings of its own, so that the tests can look at it
  // after the callback has returned.
  uint32_t kind, status, line;
  std::string message, xml;
};
// The callback gets the problem and no context of the test's, so what it saw and what it is to
// answer are kept in globals that SetUp resets.
std::vector<Seen> gSeen;
// 0 lets the restore go on; any other value asks it to stop.
uint32_t gAnswer = 0;

uint32_t record(CNA_RESTORE_PROBLEM* p) {
  // A report may come without an element. A null xml becomes empty text here, since a std::string
  // must not be built from a null pointer.
  gSeen.push_back({p->kind, p->status, p->line, p->message, p->xml ? p->xml : ""});
  return gAnswer;
}

class RestoreReports : public TeamFileTest {
 protected:
  sim::SimHost buildHost(const std::string& folder) override {
    return sim::SimHost::defaultHost(folder);
  }
  void SetUp() override {
    TeamFileTest::SetUp();
    gSeen.clear();
    gAnswer = 0;
  }
};

TEST_F(RestoreReports, AMissingMemberPortIsReportedWithItsElement) {
  writeFile("\n<TEAMS>\n<TEAM Name=\"T\">\n<TEAM_CFG Mode=\"1\">\n<Members>\n"
            "<Member Name=\"0a:0b:0c:0d:0e:0f\"/>\n</Members>\n</TEAM_CFG>\n</TEAM>\n</TEAMS>\n");
  gAnswer = 5;
  // The callback's own 5 is not passed on for this kind of problem.
  EXPECT_EQ(cnaRestoreConfigFromFile(path_.c_str(), record), 12u) << "a stop on a missing port is 12";
  ASSERT_EQ(gSeen.size(), 1u);
  EXPECT_EQ(gSeen[0].kind, 1u);
  EXPECT_EQ(gSeen[0].status, 0u);
  EXPECT_EQ(gSeen[0].message, "Missing physical port with MAC address=0a:0b:0c:0d:0e:0f");
  EXPECT_NE(gSeen[0].xml.find("<Member Name=\"0a:0b:0c:0d:0e:0f\"/>"), std::string::npos);
  EXPECT_EQ(gSeen[0].line, 7u);
}

TEST_F(RestoreReports, ANameTooLongForItsFieldIsRefusedNotCut) {
  const std::string longName(200, 'n');
  // The adapter entry needs the MAC of a port the host really has. With an unknown one the restore
  // would report a missing port, kind 5, and not get as far as the VLAN's name.
  writeFile("<TEAMS><TEAM Name=\"T\"><TEAM_CFG Mode=\"1\"><UName>" + longName + "</UName></TEAM_CFG></TEAM></TEAMS>" +
            "<VLANS><VLANEntry Key=\"" + hostPortMac() + "\" Type=\"0\"><VLAN Name=\"" + std::string(300, 'v') +
            "\" VLANId=\"5\" Priority=\"0\" Tagged=\"1\"/></VLANEntry></VLANS>");
  // The callback answers 0, so the restore goes on from the team to the adapter entry and ends
  // with 0 although neither could be set up.
  EXPECT_EQ(cnaRestoreConfigFromFile(path_.c_str(), record), 0u);
  ASSERT_EQ(gSeen.size(), 2u);
  EXPECT_EQ(gSeen[0].kind, 2u);
  EXPECT_EQ(gSeen[0].status, CNA_STATUS_OUT_OF_RANGE);
  // The message takes the team's name from UName, not from the Name attribute "T", and shows 128
  // of its 200 characters. Cutting is allowed in the message, not in the configuration.
  EXPECT_EQ(gSeen[0].message, "Failed to create team=" + std::string(128, 'n'));
  EXPECT_EQ(gSeen[1].kind, 4u);
  EXPECT_EQ(gSeen[1].status, CNA_STATUS_OUT_OF_RANGE);
  // The VLAN's name alone has 300 characters, so this message has to be cut too.
  EXPECT_LT(gSeen[1].message.size(), 256u);
}

TEST_F(RestoreReports, AdapterEntriesWithoutAPortAreReported) {
  struct {
    const char* key;
    uint32_t answer;
    CNA_STATUS status;
  } cases[] = {{"not-a-mac", 0, 0}, {"not-a-mac", 3, 12}, {"0a:0b:0c:0d:0e:0f", 0, 0}, {"0a:0b:0c:0d:0e:0f", 1, 12}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    // SetUp runs once for the whole test, so each pass has to clear the reports itself.
    gSeen.clear();
    gAnswer = c.answer;
    writeFile(std::string("<VLANS><VLANEntry Key=\"") + c.key +
              "\" Type=\"0\"><VLAN Name=\"v\" VLANId=\"5\" Priority=\"0\" Tagged=\"1\"/></VLANEntry></VLANS>");
    EXPECT_EQ(cnaRestoreConfigFromFile(path_.c_str(), record), c.status);
    ASSERT_EQ(gSeen.size(), 1u);
    EXPECT_EQ(gSeen[0].kind, 5u);
    EXPECT_EQ(gSeen[0].message, std::string("Missing physical port with MAC address=") + c.key);
  }
}

// The reported element of a file that names its encoding (as a saved one
// does) comes out of libxml2's UTF-8 as this platform's 8-bit text (UTF-8
// here) and reaches the debugger as the same characters.
TEST_F(RestoreReports, AReportedElementKeepsItsNonAsciiText) {
  // The name mixes ASCII with characters of two and three bytes in UTF-8, so text handled byte by
  // byte or cut inside a character would show.
  const std::string name = "Caf\xC3\xA9 \xE2\x82\xAC \xE5\x9B\xA2";
  // writeFile's declaration names no encoding, so this file is written out whole. The key that is
  // no MAC is there to cause the report.
  writeText(path_, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<TEAMS_VLANS Version=\"1\"><VLANS><VLANEntry "
                   "Key=\"not-a-mac\" Type=\"0\"><VLAN Name=\"" + name +
                   "\" VLANId=\"5\" Priority=\"0\" Tagged=\"1\"/></VLANEntry></VLANS></TEAMS_VLANS>\n");
  EXPECT_EQ(cnaRestoreConfigFromFile(path_.c_str(), record), 0u);
  ASSERT_EQ(gSeen.size(), 1u);
  // The search includes both quotes, so the name must be complete and must stand there as
  // characters, not as numeric references.
  EXPECT_NE(gSeen[0].xml.find("Name=\"" + name + "\""), std::string::npos) << gSeen[0].xml;
  const std::vector<std::string> lines = sim::debugOutput();
  EXPECT_TRUE(std::any_of(lines.begin(), lines.end(),
                          [&](const std::string& l) { return l.find("Name=\"" + name + "\"") != std::string::npos; }));
}

TEST_F(RestoreReports, AMalformedFileChangesNothingAndAsksNothing) {
  // The first entry is valid and names a real port, so a restore that worked while reading would
  // have changed the host before it met the VLAN ID "x".
  writeFile("<VLANS><VLANEntry Key=\"" + hostPortMac() +
            "\" Type=\"0\"><VLAN Name=\"v\" VLANId=\"5\" Priority=\"0\" Tagged=\"1\"/></VLANEntry>"
            "<VLANEntry Key=\"02:00:00:00:00:01\" Type=\"0\"><VLAN Name=\"w\" VLANId=\"x\" Priority=\"0\" "
            "Tagged=\"1\"/></VLANEntry></VLANS>");
  EXPECT_EQ(cnaRestoreConfigFromFile(path_.c_str(), record), 12u);
  EXPECT_TRUE(gSeen.empty()) << "the bad second entry is found before the first is built";
  // The file is still the malformed one, so 1 instead of 12 shows that a missing callback is
  // noticed before the contents are judged.
  EXPECT_EQ(cnaRestoreConfigFromFile(path_.c_str(), nullptr), 1u);
}

// The callback runs on the restoring thread while the access mutex is held:
// another thread cannot take it meanwhile.
TEST_F(RestoreReports, TheCallbackRunsInsideTheAccessMutex) {
  writeFile("<VLANS><VLANEntry Key=\"not-a-mac\" Type=\"0\"/></VLANS>");
  // These are static because the lambda has to convert to a plain function pointer and so cannot
  // capture anything.
  static CNA_STATUS other;
  static std::thread::id caller;
  other = 0;
  caller = std::this_thread::get_id();
  auto probe = [](CNA_RESTORE_PROBLEM*) -> uint32_t {
    EXPECT_EQ(std::this_thread::get_id(), caller);
    // A second thread has to try the lock, and it is joined before the callback returns, so its
    // answer is written while the restore is still running.
    std::thread([] {
      void* mutex = getNetMIVOAccessMutex();
      // The lock must give its answer without waiting for the mutex: the callback waits for this
      // thread and the restore for the callback, so a wait without limit would never end.
      other = cnaLockNetMIVOAccessMutex(mutex, 0);
      if (other == 0) cnaUnlockNetMIVOAccessMutex(mutex);
    }).join();
    return 0;
  };
  EXPECT_EQ(cnaRestoreConfigFromFile(path_.c_str(), probe), 0u);
  // other starts at 0, the status of a lock that was obtained. The test thus fails both when the
  // mutex was free and when the callback never ran.
  EXPECT_EQ(other, 21u);
}

TEST_F(RestoreReports, AnEmptyFileRestoresNothing) {
  // The writer's own empty file is used, with its TEAMS and VLANS elements present but holding
  // nothing.
  ASSERT_EQ(writeTeamFile(path_.c_str(), TeamFile{}), 0u);
  EXPECT_EQ(cnaRestoreConfigFromFile(path_.c_str(), record), 0u);
  EXPECT_TRUE(gSeen.empty());
}

}  // namespace
