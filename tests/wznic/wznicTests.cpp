// The wznic.exe runner against the real utility stand-in, run as a child
// process on the simulated host.
#include "EventLogCapture.h"
#include "FreshProcess.h"
#include "TestHost.h"
#include "sim/nicdriver.h"

#include "cnaDriverUtilPath.h"
#include "cnaMVCacheFlags.h"
#include "cnaSubProc.h"
#include "cnaWZNic.h"
#include "netMIVOAPIMain.h"
#include "plat/host.h"
#include "sim/libraries.h"
#include "sim/wznic.h"

#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <thread>

namespace fs = std::filesystem;

namespace {

// Checks listing, dumping and writing NIC parameters end to end: the functions under test locate
// wznic.exe, run it with its output going to a file in the current folder, parse that output and
// remove the file. Fixtures install hosts that differ in their NICs, in what the tool prints or in
// whether it exists, and the tests compare status codes, parsed values, log lines and the host
// tree. The current folder and the directory buffers belong to the whole process, so they are set
// before a run.
const sim::Mac kMac0{0x02, 0x5a, 0x1d, 0x11, 0x22, 0x30};
const sim::Mac kMac1{0x02, 0x5a, 0x1d, 0x11, 0x22, 0x31};
const sim::Mac kMac2{0x02, 0x5a, 0x1d, 0x11, 0x22, 0xaa};

class WznicTestBase : public TestHost {
 protected:
  sim::SimHost buildHost(const std::string& folder) override {
    sim::SimHost h = sim::SimHost::defaultHost(folder);
    sim::addWznicNic(h, {.name = "eth0", .mac = kMac0});
    // Left out of the list because it is disabled, so the default list has two entries, eth0 and
    // eth2.
    sim::addWznicNic(h, {.name = "eth1", .mac = kMac1, .disabled = true});
    // Fails its loopback test, which gives the diagnostic test a failing case beside eth0.
    sim::addWznicNic(h, {.name = "eth2", .mac = kMac2, .loopbackPasses = false});
    return h;
  }

  void SetUp() override {
    TestHost::SetUp();
    // Saved before the change below, so TearDown can go back. The tool's output file is created in
    // the current folder, and a folder of its own lets outputLeft() notice one that was not
    // removed.
    oldCwd_ = fs::current_path();
    work_ = fs::path(hostDir()) / "work";
    fs::create_directories(work_);
    fs::current_path(work_);
    // Only the system directory holds the tool unless a test puts it elsewhere.
    std::strcpy(gModuleDirectory, "C:\\NoTools");
    std::strcpy(gSystemDirectory, "C:\\Windows\\system32");
    std::strcpy(gWindowsDirectory, "C:\\Windows");
  }
  void TearDown() override {
    // Comes before the base teardown because the work folder lies inside the host's folder.
    fs::current_path(oldCwd_);
    TestHost::TearDown();
  }

  // The fixture's host, changed by fn and installed again.
  void rebuild(const std::function<void(sim::SimHost&)>& fn) {
    // A virtual call, so a derived fixture gets its own host back. The host is built anew, and
    // changes from an earlier rebuild do not carry over.
    sim::SimHost h = buildHost(hostDir());
    fn(h);
    h.setTimeScale(0);
    reinstall(h);
  }

  struct Nic {
    std::string name;
    MACADDR mac;
  };
  // Copies the linked list into a vector and frees it, so tests hold no pointer into it. The
  // reported count must match the length of the chain, also when the call fails.
  uint32_t loadList(std::vector<Nic>* nics) {
    wznicNicEntry* first = nullptr;
    uint32_t count = 0;
    uint32_t st = wznicLoadList(&first, &count);
    nics->clear();
    for (auto* e = first; e; e = e->next) nics->push_back({e->instanceName, e->mac});
    EXPECT_EQ(count, nics->size());
    wznicFreeList(first);
    return st;
  }

  std::string value(std::stringstream& dump, const char* name, uint32_t* st, uint32_t size = 64) {
    // Filled with X and without a terminator, so an empty result from a failed lookup proves that
    // the function wrote an empty string rather than leaving the buffer alone.
    std::vector<char> out(size, 'X');
    *st = wznicFindWParamVal(dump, name, out.data(), size);
    return std::string(out.data());
  }

  bool outputLeft() const { return fs::exists(work_ / wznicOutputFile()); }

  fs::path oldCwd_;
  fs::path work_;
};
// The tool paths found are remembered for the process: each case starts without one.
using WznicTest = FreshProcess<WznicTestBase>;

std::string builtTool() { return sim::systemLibrariesSource() + "/wznic.exe"; }

// The reserved bytes must be zero as well, so that whole MACADDR values can be compared.
bool sameMac(const MACADDR& m, const sim::Mac& s) {
  return std::memcmp(m.addr, s.data(), 6) == 0 && m.reserved[0] == 0 && m.reserved[1] == 0;
}

TEST_F(WznicTest, ListNamesTheEnabledNicsWithTheirMacs) {
  // WznicTest cases begin with this check, which leaves the body if the case has already run in a
  // process of its own.
  if (ranInFreshProcess()) return;
  std::vector<Nic> nics;
  ASSERT_EQ(loadList(&nics), 0u);
  ASSERT_EQ(nics.size(), 2u);
  EXPECT_EQ(nics[0].name, "eth0");
  EXPECT_TRUE(sameMac(nics[0].mac, kMac0));
  EXPECT_EQ(nics[1].name, "eth2");
  EXPECT_TRUE(sameMac(nics[1].mac, kMac2));
  EXPECT_FALSE(outputLeft());
}

TEST_F(WznicTest, ShowThenFindValues) {
  if (ranInFreshProcess()) return;
  std::stringstream dump;
  ASSERT_EQ(wznicLoadWParamAll("eth0", dump), 0u);
  EXPECT_FALSE(outputLeft());
  uint32_t st;
  EXPECT_EQ(value(dump, "JumboPacket", &st), "1514");
  EXPECT_EQ(st, 0u);
  // Each lookup starts from the top again.
  EXPECT_EQ(value(dump, "CheckSumOffloadSupport", &st), "ENABLE");
  EXPECT_EQ(value(dump, "JumboPacket", &st), "1514");
  // The value needs one more character than it has.
  EXPECT_EQ(value(dump, "JumboPacket", &st, 4), "");
  // Status 2 is a buffer too small: "1514" and its terminator need 5 characters, so 4 fails and 5
  // succeeds.
  EXPECT_EQ(st, 2u);
  EXPECT_EQ(value(dump, "JumboPacket", &st, 5), "1514");
  EXPECT_EQ(value(dump, "NoSuchParameter", &st), "");
  // 36 is a name that no line carries, a different answer from a value that does not fit.
  EXPECT_EQ(st, 36u);
  char out[8];
  EXPECT_EQ(wznicFindWParamVal(dump, nullptr, out, sizeof out), 1u);
  EXPECT_EQ(wznicFindWParamVal(dump, "JumboPacket", nullptr, 8), 1u);
  EXPECT_EQ(wznicFindWParamVal(dump, "JumboPacket", out, 0), 1u);
}

TEST_F(WznicTest, DumpIsAppendedToTheBuffer) {
  if (ranInFreshProcess()) return;
  std::stringstream dump;
  // Has the shape of a dump line, a name and then a value in brackets, so the lookup can find it
  // if the load has kept it.
  dump << "Earlier [1]\n";
  ASSERT_EQ(wznicLoadWParamAll("eth0", dump), 0u);
  uint32_t st;
  EXPECT_EQ(value(dump, "Earlier", &st), "1");
  EXPECT_EQ(value(dump, "WOLOPTION", &st), "0");
}

TEST_F(WznicTest, WriteIsSeenByTheNextReadAndInTheHost) {
  if (ranInFreshProcess()) return;
  EXPECT_EQ(wznicWriteWParamVal("eth0", "JumboPacket", "9014"), 0u);
  EXPECT_FALSE(outputLeft());
  std::stringstream dump;
  ASSERT_EQ(wznicLoadWParamAll("eth0", dump), 0u);
  uint32_t st;
  EXPECT_EQ(value(dump, "JumboPacket", &st), "9014");
  // Read from the host tree as well, past the tool and the parser, so an error that the write and
  // the read had in common would not go unseen.
  auto stored = sim::readValue<std::optional<std::string>>(
      [](const sim::Node& root) { return sim::wznicParam(root, "eth0", "JumboPacket"); });
  EXPECT_EQ(stored, "9014");
  // The other NIC keeps its own value.
  std::stringstream other;
  ASSERT_EQ(wznicLoadWParamAll("eth2", other), 0u);
  EXPECT_EQ(value(other, "JumboPacket", &st), "1514");
}

TEST_F(WznicTest, RefusedWritesAnswer37) {
  if (ranInFreshProcess()) return;
  EventLogCapture log;
  // An unknown parameter and an unknown NIC get the same answer, so the status alone does not tell
  // which of them was wrong.
  EXPECT_EQ(wznicWriteWParamVal("eth0", "NoSuchParameter", "1"), 37u);
  EXPECT_EQ(wznicWriteWParamVal("eth9", "JumboPacket", "9014"), 37u);
  EXPECT_TRUE(log.contains("wznicWriteWParamVal_2: Error"));
  EXPECT_FALSE(outputLeft());
}

TEST_F(WznicTest, ParameterNameMatchesWholeNamesOnly) {
  if (ranInFreshProcess()) return;
  // The longer name of each pair comes first. A lookup by prefix would stop there and give VlanID
  // the value 1 instead of 5.
  sim::WznicParams params = {
      {"VlanIDFilter", "1"},
      {"VlanID", "5"},
      {"TCPSegmentOffloadV2IPv4Extended", "7"},
      {"TCPSegmentOffloadV2IPv4", "0"},
  };
  rebuild([&](sim::SimHost& h) { sim::addWznicNic(h, {.name = "eth0", .mac = kMac0, .params = params}); });
  std::stringstream dump;
  ASSERT_EQ(wznicLoadWParamAll("eth0", dump), 0u);
  struct Case {
    const char* name;
    const char* value;
  } cases[] = {
      {"VlanID", "5"},
      {"VlanIDFilter", "1"},
      {"TCPSegmentOffloadV2IPv4", "0"},
      {"TCPSegmentOffloadV2IPv4Extended", "7"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    uint32_t st;
    EXPECT_EQ(value(dump, c.name, &st), c.value);
    EXPECT_EQ(st, 0u);
  }
  uint32_t st;
  // The start of two names but the whole of neither.
  EXPECT_EQ(value(dump, "Vlan", &st), "");
  EXPECT_EQ(st, 36u);
}

TEST_F(WznicTest, ListLinesOfOtherShapes) {
  if (ranInFreshProcess()) return;
  rebuild([](sim::SimHost& h) {
    // Of these eleven lines eth2, eth9 and eth10 are kept. The others are the banner, a disabled
    // NIC, addresses that are too short or not hex, lines lacking a blank or an address, and one
    // that does not begin with eth. A bad line is passed over and does not end the list.
    sim::setWznicOutput(h, sim::WznicCommand::List,
                        "Tarvex Nic Utility\n"
                        "eth2 : x mac addr: 0011223344AA\n"
                        "eth3 : nic is disabled mac addr: 0011223344AB\n"
                        "eth4 : short mac addr: 0011\n"
                        "eth5:nomac\n"
                        "eth6 : no address here\n"
                        "eth7 : bad mac addr: 00112233ZZZZ\n"
                        "eth\n"
                        "xeth8 : mac addr: 0011223344AC\n"
                        "eth9\tlong-instance-name-that-goes-on mac addr: 0011223344AD\r\n"
                        "eth10 : mac addr: 0011223344AE\n");
  });
  // Created after the rebuild, so it holds the messages of the run below.
  EventLogCapture log;
  std::vector<Nic> nics;
  ASSERT_EQ(loadList(&nics), 0u);
  ASSERT_EQ(nics.size(), 3u);
  EXPECT_EQ(nics[0].name, "eth2");
  const uint8_t mac2[6] = {0x00, 0x11, 0x22, 0x33, 0x44, 0xAA};
  EXPECT_EQ(std::memcmp(nics[0].mac.addr, mac2, 6), 0);
  // Only a blank ends the name (a tab does not), and the name is cut to 31 characters.
  EXPECT_EQ(nics[1].name, std::string("eth9\tlong-instance-name-that-goes-on").substr(0, 31));
  EXPECT_EQ(nics[2].name, "eth10");
  EXPECT_TRUE(log.contains("wznicLoadList_1: Tarvex Nic Utility"));
  // The line is 27 characters long and its address starts at 23, so twelve hex digits would need a
  // length of 35.
  EXPECT_TRUE(log.contains("Error macaddr too short in wznic response, \"0011\"  35  27"));
  EXPECT_TRUE(log.contains("Error parsing ethX in wznic response"));
  EXPECT_TRUE(log.contains("Error finding mac addr: in wznic response"));
  EXPECT_TRUE(log.contains("Parsing macaddr in wznic response, \"00112233ZZZZ\""));
}

TEST_F(WznicTest, DumpLinesWithoutBracketsAreSkipped) {
  if (ranInFreshProcess()) return;
  rebuild([](sim::SimHost& h) {
    // The first three lines have no usable pair of brackets: none at all, one left open, and a
    // pair the wrong way round. The fourth has a list in parentheses before the value and text
    // after it, and must still give 9014.
    sim::setWznicOutput(h, sim::WznicCommand::Show,
                        "JumboPacket 9014\n"
                        "JumboPacket [9014\n"
                        "JumboPacket ]9014[\n"
                        "JumboPacket (1514, 9014) [9014] x\n"
                        "WOLOPTION no value\n");
  });
  EventLogCapture log;
  std::stringstream dump;
  ASSERT_EQ(wznicLoadWParamAll("eth0", dump), 0u);
  uint32_t st;
  EXPECT_EQ(value(dump, "JumboPacket", &st), "9014");
  EXPECT_EQ(st, 0u);
  // One message for each of the three malformed lines: the lookup goes on past them to the fourth.
  EXPECT_EQ(log.count("Error parsing JumboPacket param in wznic response"), 3u);
  EXPECT_TRUE(log.contains("****** wznicFindWParamVal(JumboPacket) returns: 9014"));
  EXPECT_EQ(value(dump, "WOLOPTION", &st), "");
  EXPECT_EQ(st, 36u);
}

TEST_F(WznicTest, ToolOutputIsNeverAFormat) {
  if (ranInFreshProcess()) return;
  rebuild([](sim::SimHost& h) {
    // The conversions would make a printf-style call read arguments that are not there, and %n
    // would write through one. The text must come out unchanged in the values, the names and the
    // log.
    sim::setWznicOutput(h, sim::WznicCommand::Show, "Speed%s%n [%x%s]\n");
    sim::setWznicOutput(h, sim::WznicCommand::List, "eth%s%n mac addr: 0011223344AA %n\n");
  });
  EventLogCapture log;
  std::stringstream dump;
  ASSERT_EQ(wznicLoadWParamAll("eth0", dump), 0u);
  uint32_t st;
  EXPECT_EQ(value(dump, "Speed%s%n", &st), "%x%s");
  EXPECT_TRUE(log.contains("wznicLoadWParamAll_1: Speed%s%n [%x%s]"));
  std::vector<Nic> nics;
  ASSERT_EQ(loadList(&nics), 0u);
  ASSERT_EQ(nics.size(), 1u);
  // The name ends at the first blank, so the conversions in it are part of the name.
  EXPECT_EQ(nics[0].name, "eth%s%n");
}

TEST_F(WznicTest, FaultsOfTheUtility) {
  if (ranInFreshProcess()) return;
  rebuild([](sim::SimHost& h) {
    sim::failWznic(h, sim::WznicCommand::Write, sim::WznicFault::ErrorLine);
    sim::failWznic(h, sim::WznicCommand::List, sim::WznicFault::Vanish);
    sim::failWznic(h, sim::WznicCommand::Show, sim::WznicFault::NoOutput, "eth2");
  });
  EXPECT_EQ(wznicWriteWParamVal("eth0", "JumboPacket", "9014"), 37u);
  auto stored = sim::readValue<std::optional<std::string>>(
      [](const sim::Node& root) { return sim::wznicParam(root, "eth0", "JumboPacket"); });
  // The failed write has left the default value in the host.
  EXPECT_EQ(stored, "1514");

  std::vector<Nic> nics;
  // A list run that vanishes and a show run without output are no errors to the caller: both
  // answer 0 with an empty result, so a caller has to look at the result too.
  EXPECT_EQ(loadList(&nics), 0u);
  EXPECT_TRUE(nics.empty());

  std::stringstream empty;
  EXPECT_EQ(wznicLoadWParamAll("eth2", empty), 0u);
  EXPECT_EQ(empty.str(), "");
  std::stringstream good;
  EXPECT_EQ(wznicLoadWParamAll("eth0", good), 0u);  // only eth2 fails
  uint32_t st;
  EXPECT_EQ(value(good, "JumboPacket", &st), "1514");
  EXPECT_FALSE(outputLeft());
}

TEST_F(WznicTest, WriteWithoutOutputAnswers0) {
  if (ranInFreshProcess()) return;
  rebuild([](sim::SimHost& h) { sim::failWznic(h, sim::WznicCommand::Write, sim::WznicFault::NoOutput); });
  // The tool's output decides the answer: an error line gives 37, as in the test above, and
  // silence gives 0.
  EXPECT_EQ(wznicWriteWParamVal("eth0", "JumboPacket", "9014"), 0u);
}

TEST_F(WznicTest, ErrorDialogIsExcludedOnlyDuringARun) {
  if (ranInFreshProcess()) return;
  std::vector<Nic> nics;
  ASSERT_EQ(loadList(&nics), 0u);
  // Looked at after the run has ended: an exclusion made for it must be gone again.
  EXPECT_TRUE(sim::werExclusions().empty());
}

// A host without the tool in its system directory, so a run can succeed only where a test places a
// copy elsewhere.
class WznicMissingTest : public WznicTestBase {
 protected:
  sim::SimHost buildHost(const std::string& folder) override {
    return WznicTestBase::buildHost(folder).omitSystemFile("wznic.exe");
  }
};

TEST_F(WznicMissingTest, EveryRunAnswers35) {
  EventLogCapture log;
  std::vector<Nic> nics;
  EXPECT_EQ(loadList(&nics), 35u);
  std::stringstream dump;
  EXPECT_EQ(wznicLoadWParamAll("eth0", dump), 35u);
  EXPECT_EQ(wznicWriteWParamVal("eth0", "JumboPacket", "9014"), 35u);
  // The 5 is the path search's status for a file that is not found. Callers get 35 instead, the
  // same from all three functions.
  EXPECT_TRUE(log.contains("wznicWriteWParamVal: error finding file wznic.exe 5"));
  EXPECT_TRUE(log.contains("getDriverUtilPath: 2nd attempt - unable to open driver I/F app:"));
  // The search fails first, so no command is started.
  EXPECT_FALSE(log.contains("executeCommand:"));
  // Null arguments answer 1 even though the tool is missing, so they are checked before the
  // search.
  EXPECT_EQ(wznicLoadWParamAll(nullptr, dump), 1u);
  EXPECT_EQ(wznicLoadList(nullptr, nullptr), 1u);
}

TEST_F(WznicMissingTest, ToolInAFolderWithBlanksRuns) {
  fs::path folder = plat::toNativePath("C:\\Program Files\\Tarvex Tools");
  fs::create_directories(folder);
  fs::copy_file(builtTool(), folder / "wznic.exe");
  // The search looks in this folder too, which makes the copy the one that runs.
  std::strcpy(gModuleDirectory, "C:\\Program Files\\Tarvex Tools");
  EventLogCapture log;
  std::vector<Nic> nics;
  ASSERT_EQ(loadList(&nics), 0u);
  EXPECT_EQ(nics.size(), 2u);
  // The quotes keep the blanks from splitting the path, which would make "C:\Program" the command.
  EXPECT_TRUE(log.contains("executeCommand: \"C:\\Program Files\\Tarvex Tools\\wznic.exe\" -list"));
}

TEST_F(WznicTest, ToolPathPrefersTheHostExecutablesFolder) {
  if (ranInFreshProcess()) return;
  char path[1024];
  ASSERT_EQ(getDriverUtilPath("wznic.exe", path, sizeof path, 1), 0u);
  // The module directory points to a folder without the tool, so the search goes on to the system
  // directory.
  EXPECT_STREQ(path, "C:\\Windows\\system32\\wznic.exe");

  fs::path folder = plat::toNativePath("C:\\Tools");
  fs::create_directories(folder);
  fs::copy_file(builtTool(), folder / "wznic.exe");
  std::strcpy(gModuleDirectory, "C:\\Tools");
  ASSERT_EQ(getDriverUtilPath("wznic.exe", path, sizeof path, 1), 0u);
  // Both folders hold the tool now and the module's folder wins. The earlier result is not reused,
  // as this is a live search.
  EXPECT_STREQ(path, "C:\\Tools\\wznic.exe");
  EXPECT_EQ(cnaGetDriverUtilPath("wznic.exe", path, sizeof path), 0u);
  EXPECT_STREQ(path, "C:\\Tools\\wznic.exe");

  // "C:\Tools\wznic.exe" is 18 characters.
  EXPECT_EQ(getDriverUtilPath("wznic.exe", path, 18, 1), 2u);
  // One more for the terminator: 19 is the smallest size that works.
  EXPECT_EQ(getDriverUtilPath("wznic.exe", path, 19, 1), 0u);
  EXPECT_EQ(getDriverUtilPath("nothere.exe", path, sizeof path, 1), 5u);
}

TEST_F(WznicTest, ToolNamesThatAreNotPlainFileNamesAreRefused) {
  if (ranInFreshProcess()) return;
  // A file two folders above system32, which a name with ".." would reach.
  std::ofstream(plat::toNativePath("C:\\secret.txt")) << "x";
  // The names climb with either kind of slash, give a drive with or without a root, or name a
  // subfolder. The last part of a name does not matter: system32\wznic.exe is refused although
  // that file exists.
  const char* const names[] = {"..\\..\\secret.txt", "../../secret.txt", "..", "C:\\secret.txt", "C:secret.txt",
                               "system32\\wznic.exe", "", "..\\..\\..\\etc\\passwd"};
  for (const char* name : names) {
    char path[1024] = "untouched";
    // 1 and not 5: the name is refused as such, not searched for and missed. The buffer must keep
    // its text, so nothing is written before the check.
    EXPECT_EQ(cnaGetDriverUtilPath(name, path, sizeof path), 1u) << name;
    EXPECT_EQ(getDriverUtilPath(name, path, sizeof path, 1), 1u) << name;
    EXPECT_STREQ(path, "untouched") << name;
  }
}

TEST_F(WznicTest, CacheDataModeRemembersTheToolPath) {
  if (ranInFreshProcess()) return;
  char path[1024];
  // In this mode the first lookup stores the path and later ones answer from it without looking at
  // the disk, which the removal of the file below brings to light.
  cnaSetCacheDataMode(1);
  ASSERT_EQ(getDriverUtilPathCached("wznic.exe", path, sizeof path), 0u);
  fs::remove(plat::toNativePath("C:\\Windows\\system32\\wznic.exe"));
  ASSERT_EQ(getDriverUtilPathCached("wznic.exe", path, sizeof path), 0u);
  EXPECT_STREQ(path, "C:\\Windows\\system32\\wznic.exe");
  // A live search finds it gone.
  EXPECT_EQ(getDriverUtilPath("wznic.exe", path, sizeof path, 1), 5u);
  cnaSetCacheDataMode(0);
  // With the mode off again the stored path is no longer used, and the missing file is reported.
  EXPECT_EQ(getDriverUtilPathCached("wznic.exe", path, sizeof path), 5u);
}

TEST_F(WznicTest, DiagnosticCommandLines) {
  if (ranInFreshProcess()) return;
  char tool[1024];
  ASSERT_EQ(getDriverUtilPathCached("wznic.exe", tool, sizeof tool), 0u);
  auto run = [&](const std::string& args) {
    // Quoted in the same way as the commands of the list and show functions, so a tool path with
    // blanks would work here too.
    std::string command = "\"" + std::string(tool) + "\" " + args;
    EXPECT_EQ(executeCommand(command.c_str(), "wznic.out"), 0u);
    std::ifstream in("wznic.out");
    std::stringstream s;
    s << in.rdbuf();
    // Removed after each run, so the next one cannot read old output.
    fs::remove("wznic.out");
    return s.str();
  };
  // The line breaks on both sides make this a match of the whole line and not of a part of one.
  EXPECT_NE(run("eth0 -diag --loopback").find("\nPassed loopback test.\n"), std::string::npos);
  EXPECT_NE(run("eth2 -diag --loopback").find("\nFailed loopback test.\n"), std::string::npos);
  std::string on = run("eth0 -diag --blinkOn");
  // rfind with position 0 tests whether the text starts with the banner.
  EXPECT_EQ(on.rfind("Tarvex Nic Utility", 0), 0u);
  auto beacon = [] {
    return sim::readValue<uint64_t>([](const sim::Node& root) { return sim::findWznicNic(root, "eth0")->getU("beacon"); });
  };
  EXPECT_EQ(beacon(), 1u);
  EXPECT_EQ(run("eth0 -diag --blinkOff").rfind("Tarvex Nic Utility", 0), 0u);
  EXPECT_EQ(beacon(), 0u);
  // The tool reports an unknown NIC in its output alone: run() still expects executeCommand to
  // answer 0.
  EXPECT_NE(run("eth9 -diag --blinkOn").find("\nError"), std::string::npos);
}

// Every run of the process shares its output file; runs from two threads must not mix.
class WznicConcurrencyTest : public WznicTestBase {
 protected:
  static sim::WznicParams paramsOf(const std::string& nic) {
    sim::WznicParams p;
    // Each value names its NIC, for example Param7 with eth0-7, so a line that strays into the
    // other dump can be told apart. 300 of them make the output long enough for overlapping runs
    // to show.
    for (int i = 0; i < 300; ++i) p.emplace_back("Param" + std::to_string(i), nic + "-" + std::to_string(i));
    return p;
  }
  sim::SimHost buildHost(const std::string& folder) override {
    sim::SimHost h = sim::SimHost::defaultHost(folder);
    sim::addWznicNic(h, {.name = "eth0", .mac = kMac0, .params = paramsOf("eth0")});
    sim::addWznicNic(h, {.name = "eth2", .mac = kMac2, .params = paramsOf("eth2")});
    return h;
  }
};

TEST_F(WznicConcurrencyTest, RunsFromTwoThreadsDoNotMix) {
  auto worker = [](const std::string& nic, int* good) {
    for (int round = 0; round < 8; ++round) {
      std::stringstream dump;
      // A failed run just leaves the count short, so the comparison with 8 at the end catches it
      // without assertions inside the threads.
      if (wznicLoadWParamAll(nic.c_str(), dump) != 0) continue;
      std::string line;
      int own = 0, foreign = 0;
      while (std::getline(dump, line)) {
        // Skips the banner and other lines that are not parameters.
        if (line.rfind("Param", 0) != 0) continue;
        (line.find("[" + nic + "-") != std::string::npos ? own : foreign)++;
      }
      // A round counts if the dump is complete and unmixed: 300 own lines and no foreign one. A
      // truncated dump fails as well.
      if (own == 300 && foreign == 0) ++*good;
    }
  };
  int good0 = 0, good2 = 0;
  std::thread a(worker, "eth0", &good0);
  std::thread b(worker, "eth2", &good2);
  // Each thread has a counter of its own, read after the join, so no lock is needed.
  a.join();
  b.join();
  EXPECT_EQ(good0, 8);
  EXPECT_EQ(good2, 8);
  EXPECT_FALSE(outputLeft());
}

}  // namespace

namespace {

// The NIC functions of a Dravent adapter are the utility's instances.
class WznicDraventTest : public TestHost {
 protected:
  sim::SimHost buildHost(const std::string& folder) override {
    auto h = sim::SimHost::create(folder);
    // Kept in the fixture because the test compares the listed addresses with those of this spec;
    // the adapter and its NIC functions are made from the same one.
    desc = sim::makeDraventAdapter("DRV-WZNIC-01", 2);
    h.addDraventAdapter(desc);
    sim::addDraventNicFunctions(h, desc);
    return h;
  }
  sim::DraventAdapterSpec desc;
};

TEST_F(WznicDraventTest, AdapterPortsAreListedInOrderWithTheirMacs) {
  std::string cwd = fs::current_path();
  // This fixture has no work folder, so the tool's output file goes into the host's folder.
  fs::current_path(hostDir());
  std::strcpy(gModuleDirectory, "C:\\NoTools");
  std::strcpy(gSystemDirectory, "C:\\Windows\\system32");
  wznicNicEntry* first = nullptr;
  uint32_t count = 0;
  ASSERT_EQ(wznicLoadList(&first, &count), 0u);
  ASSERT_EQ(count, 2u);
  EXPECT_STREQ(first->instanceName, "eth0");
  EXPECT_EQ(0, std::memcmp(first->mac.addr, desc.ports[0].mac.data(), 6));
  ASSERT_NE(first->next, nullptr);
  EXPECT_STREQ(first->next->instanceName, "eth1");
  EXPECT_EQ(0, std::memcmp(first->next->mac.addr, desc.ports[1].mac.data(), 6));
  // Freed from the head, which releases the entry behind it too, so neither pointer may be used
  // afterwards.
  wznicFreeList(first);
  fs::current_path(cwd);
}

}  // namespace
