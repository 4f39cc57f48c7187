// The text rule on Windows, run under Wine: 8-bit text is the ANSI code page.
// Names the code page holds go through UTF-16 and through the XML team file
// and come back whole; what it lacks becomes '?'. Exit code 0 when every
// check held.
#include "cnaConversions.h"
#include "cnaTeamFile.h"
#include "plat/text.h"

#include <windows.h>

#include <cstdio>
#include <string>

namespace {

int gFailures;

// A failed check is printed and counted but does not end the run, so the later checks still
// report; main turns the count into the exit code.
void check(bool ok, const std::string& what) {
  std::printf("%s: %s\n", ok ? "ok  " : "FAIL", what.c_str());
  if (!ok) ++gFailures;
}

// Taking the bytes as unsigned char keeps 0xE9 from being sign-extended when printed. Two digits,
// a space and the terminator fill b exactly: "Caf\xe9" gives "43 61 66 E9 ".
std::string hex(const std::string& s) {
  std::string out;
  char b[4];
  for (unsigned char c : s) {
    std::snprintf(b, sizeof b, "%02X ", c);
    out += b;
  }
  return out;
}

struct Edge {
  const char* what;
  std::u16string utf16;
  std::string ansi;  // in code page 1252
};

}  // namespace

int main() {
  std::setvbuf(stdout, nullptr, _IONBF, 0);
  const UINT acp = GetACP();
  std::printf("ANSI code page %u\n", acp);
  // The expected bytes below hold for 1252 only. Returning 1 makes a run under another code page
  // count as failed, although gFailures is still 0.
  if (acp != 1252) {
    std::printf("the table is written for code page 1252: nothing checked\n");
    return 1;
  }
  const Edge edges[] = {
      {"ASCII", u"Team 1", "Team 1"},
      {"Latin-1", u"Caf\u00e9 \u00c9quipe", "Caf\xe9 \xc9quipe"},
      {"euro sign", u"LB \u20ac", "LB \x80"},
      {"C1 control the code page lacks", u"a\u0081z", "a\x81z"},
      {"CJK", u"\u7ec4\u961f", "??"},
      {"surrogate pair", u"x\U0001F600y", "x?y"},
      {"lone surrogate", std::u16string(u"a") + char16_t(0xD800) + u"b", "a?b"},
  };
  for (const Edge& e : edges) {
    const std::string ansi = plat::textFromUtf16(e.utf16);
    check(ansi == e.ansi, std::string(e.what) + " to the code page: " + hex(ansi));
    check(cnaUtf16ToAnsi(e.utf16) == e.ansi, std::string(e.what) + " by the library's converter");
    const std::u16string back = plat::textToUtf16(e.ansi);
    check(plat::textFromUtf16(back) == e.ansi, std::string(e.what) + " back to UTF-16 and again");
    check(plat::textFromUtf8(plat::textToUtf8(e.ansi)) == e.ansi, std::string(e.what) + " through UTF-8");
  }
  // A round trip would also pass if both directions erred alike, so these two compare one
  // direction with fixed values.
  check(plat::textToUtf16("Caf\xe9") == u"Caf\u00e9", "a code-page byte reads as its character");
  check(plat::textToUtf8("LB \x80") == "LB \xe2\x82\xac", "the euro sign in UTF-8");

  // Team and VLAN names in the code page through the XML file.
  char folder[MAX_PATH];
  DWORD n = GetTempPathA(MAX_PATH, folder);
  // n is the length without the terminator, and the folder ends in a backslash, so the file name
  // follows directly.
  const std::string path = std::string(folder, n) + "names \xe9.xml";  // a file name outside ASCII too
  const char* names[] = {"Caf\xe9", "\xc9quipe", "LB \x80"};
  TeamFile file;
  for (const char* name : names) {
    TeamFileTeam t;
    t.name = name;
    t.config.Mode = CNA_TEAM_LOAD_BALANCE;
    std::snprintf(t.config.u.loadBalance.UName, sizeof t.config.u.loadBalance.UName, "%s", name);
    t.vlans.present = true;
    t.vlans.type = 1;
    t.vlans.key = name;
    TeamFileVlan v;
    v.name = std::string(name) + " VLAN";
    v.id = 10;
    t.vlans.vlans.push_back(v);
    file.teams.push_back(t);
  }
  CNA_STATUS st = writeTeamFile(path.c_str(), file);
  check(st == 0, "the team file is saved (" + std::to_string(st) + ")");
  TeamFileDocument document;
  TeamFile back;
  st = readTeamFile(path.c_str(), document, back);
  check(st == 0 && back.teams.size() == 3, "the team file is read (" + std::to_string(st) + ")");
  // The size check above does not stop the run, so the bound of 3 keeps names[i] in range if more
  // teams come back. Likewise the VLAN count is tested before element 0 is read.
  for (size_t i = 0; i < back.teams.size() && i < 3; ++i) {
    check(back.teams[i].name == names[i], "team name " + hex(back.teams[i].name));
    check(back.teams[i].vlans.vlans.size() == 1 && back.teams[i].vlans.vlans[0].name == std::string(names[i]) + " VLAN",
          "VLAN name of team " + hex(names[i]));
  }
  DeleteFileA(path.c_str());
  std::printf("text rule: %d failed\n", gFailures);
  return gFailures == 0 ? 0 : 1;
}
