// The property file: where it is found, how values are read and written, the
// typed accessors, the getters with defaults and the demo switch.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "cnaProperties.h"
#include "plat/host.h"

namespace fs = std::filesystem;

namespace {

std::string readAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

void writeAll(const fs::path& p, const std::string& text) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out << text;
}

// Windows form of a path of this machine (drive Z: is the real root).
std::string windowsPath(const fs::path& p) {
  std::string s = "Z:" + p.string();
  for (char& c : s)
    if (c == '/') c = '\\';
  return s;
}

// A fresh folder as the current directory (rule 1), a module folder beside
// it (rule 2 without the agent's service) and no service key.
class PropertyFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    oldCwd_ = fs::current_path();
    root_ = fs::temp_directory_path() / ("props-" + std::to_string(::getpid()));
    fs::remove_all(root_);
    fs::create_directories(root_ / "cwd");
    fs::create_directories(root_ / "module");
    fs::current_path(root_ / "cwd");
    setModuleDirectory(root_ / "module");
    plat::regDeleteKey(kAgentServiceKey);
    gDemoMode = 0;
  }
  void TearDown() override {
    plat::regDeleteKey(kAgentServiceKey);
    fs::current_path(oldCwd_);
    fs::remove_all(root_);
  }
  void setModuleDirectory(const fs::path& p) {
    std::string text = windowsPath(p);
    std::snprintf(gModuleDirectory, sizeof gModuleDirectory, "%s", text.c_str());
  }
  void setImagePath(const std::string& text, bool expand = false) {
    plat::regCreateKey(kAgentServiceKey);
    plat::regSetValue(kAgentServiceKey, "ImagePath", plat::RegValue::ofString(text, expand));
  }
  fs::path local() const { return root_ / "cwd" / "agent.properties"; }
  fs::path shared() const { return root_ / "module" / "agent.properties"; }

  fs::path oldCwd_, root_;
};

// ---- reading ---------------------------------------------------------------

struct FindCase {
  const char* content;
  const char* key;
  const char* value;  // nullptr: not found
};

void PrintTo(const FindCase& c, std::ostream* os) { *os << "key " << c.key; }

const FindCase kFindCases[] = {
    {"a=1\nb=2\n", "b", "2"},
    {"a=1\nb=2", "b", "2"},
    {"a=1\r\nb=5\r\n", "b", "5"},
    {"a=1\nb=2\n", "c", nullptr},
    {"ab=1\n", "a", nullptr},
    {"a=1\n", "A", nullptr},
    {"k=v=w\n", "k", "v=w"},  // a value is all that follows the key's '='
    {"k==\n", "k", "="},
    {"k=\nb=2\n", "k", ""},
    {"k\nb=2\n", "k", nullptr},
    {"k=1\nk=2\n", "k", "1"},
    // a value equal to another line's key is not a key
    {"a=b\nb=2\n", "b", "2"},
    {"x=host.demomode\nhost.demomode=0\n", "host.demomode", "0"},
};

class FindTable : public PropertyFiles, public ::testing::WithParamInterface<FindCase> {};

TEST_P(FindTable, FindsKeysOnly) {
  const FindCase& c = GetParam();
  writeAll(local(), c.content);
  const char* value = findPropertyValue(nullptr, c.key);
  if (c.value == nullptr) {
    EXPECT_EQ(value, nullptr) << value;
  } else {
    ASSERT_NE(value, nullptr);
    EXPECT_STREQ(value, c.value);
  }
}

INSTANTIATE_TEST_SUITE_P(Lines, FindTable, ::testing::ValuesIn(kFindCases));

TEST_F(PropertyFiles, MissingFileFindsNothing) { EXPECT_EQ(findPropertyValue(nullptr, "a"), nullptr); }

TEST_F(PropertyFiles, OverlongLineHoldsNoKeyInItsRest) {
  std::string content = "k=" + std::string(1100, 'x') + "evil=1\nb=2\n";
  writeAll(local(), content);
  EXPECT_EQ(findPropertyValue(nullptr, "xxxxevil"), nullptr);
  std::string rest = std::string(1100 - 1021, 'x') + "evil";
  EXPECT_EQ(findPropertyValue(nullptr, rest.c_str()), nullptr);
  EXPECT_STREQ(findPropertyValue(nullptr, "b"), "2");
  // replacing the long line replaces all of it
  ASSERT_EQ(setPropertyValue(nullptr, "k", "1"), 0);
  EXPECT_EQ(readAll(local()), "k=1\nb=2\n");
}

// ---- writing -----------------------------------------------------------------

struct SetCase {
  const char* before;
  const char* key;
  const char* value;
  const char* after;
};

void PrintTo(const SetCase& c, std::ostream* os) { *os << "key " << c.key; }

const SetCase kSetCases[] = {
    {"a=1\nb=2", "x", "3", "a=1\nb=2\nx=3\n"},
    {"a=1\nb=2\n", "x", "3", "a=1\nb=2\nx=3\n"},
    {"", "x", "3", "x=3\n"},
    {"a=1\nb=2\nb=7\n", "b", "5", "a=1\nb=5\nb=5\n"},
    {"a=1\r\nb=2\r\n", "a", "9", "a=9\nb=2\r\n"},
    {"k\nb=2\n", "k", "1", "k=1\nb=2\n"},
    {"a=1\nb=2", "b", "3", "a=1\nb=3\n"},
    // a value equal to the key is left alone; only the key's line changes
    {"a=b\nb=2\n", "b", "9", "a=b\nb=9\n"},
    {"a=b\n", "b", "9", "a=b\nb=9\n"},
    {"ab=1\n", "a", "2", "ab=1\na=2\n"},
    {"k=1\nb=2\n", "k", "a=b=c", "k=a=b=c\nb=2\n"},
};

class SetTable : public PropertyFiles, public ::testing::WithParamInterface<SetCase> {};

TEST_P(SetTable, RewritesTheKeysLines) {
  const SetCase& c = GetParam();
  writeAll(local(), c.before);
  ASSERT_EQ(setPropertyValue(nullptr, c.key, c.value), 0);
  EXPECT_EQ(readAll(local()), c.after);
  EXPECT_STREQ(findPropertyValue(nullptr, c.key), c.value);
}

INSTANTIATE_TEST_SUITE_P(Lines, SetTable, ::testing::ValuesIn(kSetCases));

TEST_F(PropertyFiles, LinesWithNulBytesAreCopiedWhole) {
  const std::string before("a=1\n\0b=2\nc=\0\n", 13);
  writeAll(local(), before);
  ASSERT_EQ(setPropertyValue(nullptr, "x", "3"), 0);
  EXPECT_EQ(readAll(local()), before + "x=3\n");
  ASSERT_EQ(setPropertyValue(nullptr, "a", "9"), 0);
  EXPECT_EQ(readAll(local()), "a=9\n" + before.substr(4) + "x=3\n");
  EXPECT_STREQ(findPropertyValue(nullptr, "x"), "3");
}

// A writer that ended in the middle of a write leaves its temporary file; the
// next write of the same file removes it, and nothing else.
TEST_F(PropertyFiles, StaleTemporariesOfTheFileAreRemovedByTheNextWrite) {
  writeAll(local(), "a=1\n");
  const char* const stale[] = {"agent.properties.tmp0", "agent.properties.tmp123456"};
  const char* const kept[] = {"agent.properties.tmp", "agent.properties.tmp1234567", "agent.properties.tmp12x",
                              "other.properties.tmp123456", "agent.properties.bak"};
  for (const char* name : stale) writeAll(root_ / "cwd" / name, "a=0\n");
  for (const char* name : kept) writeAll(root_ / "cwd" / name, "keep");
  ASSERT_EQ(setPropertyValue(nullptr, "a", "2"), 0);
  for (const char* name : stale) EXPECT_FALSE(fs::exists(root_ / "cwd" / name)) << name;
  for (const char* name : kept) EXPECT_EQ(readAll(root_ / "cwd" / name), "keep") << name;
  EXPECT_EQ(readAll(local()), "a=2\n");
}

TEST_F(PropertyFiles, SetWithoutFileFails) {
  EXPECT_EQ(setPropertyValue(nullptr, "a", "1"), -1);
  EXPECT_FALSE(fs::exists(local()));
}

TEST_F(PropertyFiles, LineBreakInValueIsRefusedAndFileUnchanged) {
  const std::string before = "a=1\r\nhost.demomode=0\nb=2";
  writeAll(local(), before);
  for (const char* value : {"x\nhost.demomode=1", "x\rhost.demomode=1", "\n", "x\r"}) {
    EXPECT_EQ(setPropertyValue(nullptr, "a", value), -1);
    EXPECT_EQ(demoSetString(nullptr, "a", value, 1), 1u);  // not the shared file: still refused first
    EXPECT_EQ(readAll(local()), before);
  }
  writeAll(shared(), before);
  EXPECT_EQ(demoSetString(nullptr, "a", "x\nhost.demomode=1", 1), 1u);
  EXPECT_EQ(readAll(shared()), before);
  EXPECT_EQ(setPropertyValue(nullptr, "a\nb", "1"), -1);
  EXPECT_EQ(setPropertyValue(nullptr, "a=b", "1"), -1);
  EXPECT_EQ(readAll(local()), before);
  // the left-over temporary files would show here
  EXPECT_EQ(std::distance(fs::directory_iterator(root_ / "cwd"), fs::directory_iterator()), 1);
}

TEST_F(PropertyFiles, CallersStreamSeesItsOwnWrites) {
  writeAll(shared(), "a=1\nb=2\n");
  cnaPropertyFilePtr file(openSharedPropertiesFile());
  ASSERT_TRUE(file);
  ASSERT_EQ(setPropertyValue(file.get(), "a", "7"), 0);
  EXPECT_STREQ(findPropertyValue(file.get(), "a"), "7");
  ASSERT_EQ(demoSetUINT32(file.get(), "c", 9, 1), 0u);
  uint32_t v = 0;
  EXPECT_EQ(demoGetUINT32(file.get(), "c", &v), 0u);
  EXPECT_EQ(v, 9u);
  file.reset();
  EXPECT_EQ(readAll(shared()), "a=7\nb=2\nc=9\n");
}

// Writes stop at a small file-size limit: the new file cannot be finished.
class SizeLimitedWrites : public PropertyFiles {
 protected:
  void SetUp() override {
    PropertyFiles::SetUp();
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old_), 0);
    oldHandler_ = signal(SIGXFSZ, SIG_IGN);
  }
  void TearDown() override {
    setrlimit(RLIMIT_FSIZE, &old_);
    signal(SIGXFSZ, oldHandler_);
    PropertyFiles::TearDown();
  }
  void limit(rlim_t bytes) {
    rlimit small = old_;
    small.rlim_cur = bytes;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  }
  rlimit old_{};
  sighandler_t oldHandler_{};
};

TEST_F(SizeLimitedWrites, FailedSetLeavesTheFileWhole) {
  std::string before;
  for (int i = 0; i < 400; ++i) before += "host.cna.ethernet.hba.0.port." + std::to_string(i) + ".x=" + std::to_string(i) + "\n";
  writeAll(local(), before);
  writeAll(shared(), before);
  limit(4096);
  EXPECT_EQ(setPropertyValue(nullptr, "host.cna.ethernet.hba.0.port.399.x", "new"), -1);
  EXPECT_EQ(demoSetUINT32(nullptr, "host.cna.ethernet.hba.0.port.399.x", 5, 0), 25u);
  setrlimit(RLIMIT_FSIZE, &old_);
  EXPECT_TRUE(readAll(local()) == before);
  EXPECT_TRUE(readAll(shared()) == before);
  EXPECT_EQ(std::distance(fs::directory_iterator(root_ / "cwd"), fs::directory_iterator()), 1);
  EXPECT_EQ(std::distance(fs::directory_iterator(root_ / "module"), fs::directory_iterator()), 1);
}

// ---- typed accessors (the shared file) --------------------------------------

TEST_F(PropertyFiles, NumbersAndBooleans) {
  writeAll(shared(), "hex=0x10\noct=010\ndec=42\nbig=0x100000000\nt=TRUE\nf=False\nn=2\nz=0\nword=yes\n");
  uint32_t u32 = 7;
  EXPECT_EQ(demoGetUINT32(nullptr, "hex", &u32), 0u);
  EXPECT_EQ(u32, 16u);
  EXPECT_EQ(demoGetUINT32(nullptr, "oct", &u32), 0u);
  EXPECT_EQ(u32, 8u);
  EXPECT_EQ(demoGetUINT32(nullptr, "missing", &u32), 25u);
  EXPECT_EQ(u32, 0u);
  uint64_t u64 = 0;
  EXPECT_EQ(demoGetUINT64(nullptr, "big", &u64), 0u);
  EXPECT_EQ(u64, 0x100000000ull);
  struct {
    const char* key;
    uint8_t value;
  } bools[] = {{"t", 1}, {"f", 0}, {"n", 1}, {"z", 0}, {"word", 0}, {"dec", 1}};
  for (auto& b : bools) {
    uint8_t v = 9;
    EXPECT_EQ(demoGetBOOLEAN(nullptr, b.key, &v), 0u) << b.key;
    EXPECT_EQ(v, b.value) << b.key;
  }
  uint8_t v = 9;
  EXPECT_EQ(demoGetBOOLEAN(nullptr, "missing", &v), 25u);
  EXPECT_EQ(v, 0u);
  EXPECT_EQ(demoGetUINT32(nullptr, nullptr, &u32), 1u);
}

TEST_F(PropertyFiles, NoSharedFileAnswers12) {
  uint32_t v = 0;
  char text[8];
  EXPECT_EQ(demoGetUINT32(nullptr, "a", &v), 12u);
  EXPECT_EQ(demoGetString(nullptr, "a", text, sizeof text), 12u);
  EXPECT_EQ(demoSetString(nullptr, "a", "x", 1), 12u);
}

TEST_F(PropertyFiles, Strings) {
  writeAll(shared(), "name=abcd\n");
  char out[8];
  EXPECT_EQ(demoGetString(nullptr, "name", out, sizeof out), 0u);
  EXPECT_STREQ(out, "abcd");
  char exact[4];
  EXPECT_EQ(demoGetString(nullptr, "name", exact, sizeof exact), 2u);
  EXPECT_STREQ(exact, "abc");
  EXPECT_EQ(demoGetString(nullptr, "name", nullptr, 0), 2u);
  EXPECT_EQ(demoGetString(nullptr, "other", out, sizeof out), 25u);
  EXPECT_STREQ(out, "");
}

TEST_F(PropertyFiles, MacWwnAndIpValues) {
  writeAll(shared(),
           "mac=00a0b1c2d3e4\ncolons=00:a0:b1:c2:d3:e4\nbad=00a0b1c2d3eg\nwwn=2000001b32a0b1c2\n"
           "ip4=10.1.2.3\nip6=fe80::1\nipbad=fe80::1%3\n");
  MACADDR mac;
  std::memset(&mac, 0xff, sizeof mac);
  EXPECT_EQ(demoGetMACADDR(nullptr, "mac", &mac), 0u);
  const uint8_t expected[8] = {0x00, 0xa0, 0xb1, 0xc2, 0xd3, 0xe4, 0, 0};
  EXPECT_EQ(std::memcmp(&mac, expected, 8), 0);
  EXPECT_EQ(demoGetMACADDR(nullptr, "colons", &mac), 25u);
  EXPECT_EQ(demoGetMACADDR(nullptr, "bad", &mac), 25u);
  uint8_t zero[8] = {};
  EXPECT_EQ(std::memcmp(&mac, zero, 8), 0);
  uint8_t wwn[8];
  EXPECT_EQ(demoGetWWN(nullptr, "wwn", wwn), 0u);
  const uint8_t expectedWwn[8] = {0x20, 0x00, 0x00, 0x1b, 0x32, 0xa0, 0xb1, 0xc2};
  EXPECT_EQ(std::memcmp(wwn, expectedWwn, 8), 0);
  EXPECT_EQ(demoGetWWN(nullptr, "mac", wwn), 25u);

  cnaIPAddr ip;
  EXPECT_EQ(demoGetIPAddr(nullptr, "ip4", &ip), 0u);
  EXPECT_EQ(ip.kind, 1u);
  EXPECT_EQ(ip.address[0], 10u);
  EXPECT_EQ(ip.address[3], 3u);
  EXPECT_EQ(demoGetIPAddr(nullptr, "ip6", &ip), 0u);
  EXPECT_EQ(ip.kind, 2u);
  EXPECT_EQ(ip.address[0], 0xfeu);
  EXPECT_EQ(ip.address[15], 1u);
  EXPECT_EQ(demoGetIPAddr(nullptr, "ipbad", &ip), 0u);  // not an error here
  EXPECT_EQ(ip.kind, 0u);
  EXPECT_EQ(demoGetIPAddr(nullptr, "missing", &ip), 25u);

  MACADDR written = {{0x02, 0x5a, 0x1d, 0xAA, 0xbb, 0xCC}, {0, 0}};
  EXPECT_EQ(demoSetMACADDR(nullptr, "mac2", &written, 1), 0u);
  EXPECT_NE(readAll(shared()).find("\nmac2=025a1daabbcc\n"), std::string::npos);
  EXPECT_EQ(demoSetMACADDR(nullptr, "mac3", &written, 0), 25u);
  EXPECT_EQ(demoSetMACADDR(nullptr, "mac3", nullptr, 1), 1u);
}

TEST_F(PropertyFiles, SettersAndTheirCreateRule) {
  const std::string before = "u8=1\nu64=2\nu32=3\ns=x\n";
  writeAll(shared(), before);
  EXPECT_EQ(demoSetUINT32(nullptr, "new32", 5, 0), 25u);
  EXPECT_EQ(demoSetUINT8(nullptr, "new8", 5), 25u);
  EXPECT_EQ(demoSetUINT64(nullptr, "new64", 5), 25u);
  EXPECT_EQ(demoSetString(nullptr, "news", "v", 0), 0u);  // nothing written, no error
  EXPECT_EQ(demoSetString(nullptr, "s", nullptr, 1), 1u);
  EXPECT_EQ(readAll(shared()), before);
  EXPECT_EQ(demoSetUINT32(nullptr, "new32", 5, 1), 0u);
  EXPECT_EQ(demoSetUINT8(nullptr, "u8", 255), 0u);
  EXPECT_EQ(demoSetUINT64(nullptr, "u64", 18446744073709551615ull), 0u);
  EXPECT_EQ(demoSetUINT32(nullptr, "u32", 4294967295u, 0), 0u);
  EXPECT_EQ(demoSetString(nullptr, "s", "two words", 0), 0u);
  EXPECT_EQ(readAll(shared()), "u8=255\nu64=18446744073709551615\nu32=4294967295\ns=two words\nnew32=5\n");
}

TEST(StripQuotes, Table) {
  struct {
    const char* in;
    const char* out;
  } cases[] = {
      {"\"C:\\Agent\\wzremote.exe\"", "C:\\Agent\\wzremote.exe"},
      {"'abc'", "abc"},
      {" \t\"abc\" \t", "\"abc\""},
      {"\"ab", "ab"},
      {"\"a", "\"a"},
      {"abc", "abc"},
  };
  for (auto& c : cases) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%s", c.in);
    EXPECT_EQ(stripQuotes(buffer), 0);
    EXPECT_STREQ(buffer, c.out) << c.in;
  }
}

// ---- where the shared file is --------------------------------------------------

TEST_F(PropertyFiles, SharedFileFollowsTheAgentService) {
  setImagePath("C:\\Agent\\wzremote.exe -service");
  EXPECT_EQ(cnaAgentPropertiesPath(true, true), "C:\\Agent\\agent.properties");
  setImagePath("\"C:\\Program Files\\Agent\\wzremote.exe\" -service");
  EXPECT_EQ(cnaAgentPropertiesPath(true, true), "C:\\Program Files\\Agent\\agent.properties");
  ::setenv("NETMIVO_AGENT_HOME", "C:\\Home", 1);
  setImagePath("%NETMIVO_AGENT_HOME%\\bin\\wzremote.exe", true);
  EXPECT_EQ(cnaAgentPropertiesPath(true, true), "C:\\Home\\bin\\agent.properties");
  setImagePath("%NETMIVO_AGENT_HOME%\\bin\\wzremote.exe", false);
  EXPECT_EQ(cnaAgentPropertiesPath(true, true), "%NETMIVO_AGENT_HOME%\\bin\\agent.properties");
  setImagePath("C:\\Agent\\WZREMOTE.EXE");  // the name is matched with its case
  EXPECT_EQ(cnaAgentPropertiesPath(true, true), std::string(gModuleDirectory) + "\\agent.properties");
  setImagePath("C:\\" + std::string(1100, 'a') + "\\wzremote.exe");  // more than the value can hold
  EXPECT_EQ(cnaAgentPropertiesPath(true, true), std::string(gModuleDirectory) + "\\agent.properties");
}

TEST_F(PropertyFiles, SharedFileIsOpenedWhereTheServiceSays) {
  fs::create_directories(root_ / "agent");
  writeAll(root_ / "agent" / "agent.properties", "where=agent\n");
  writeAll(shared(), "where=module\n");
  setImagePath("\"" + windowsPath(root_ / "agent" / "wzremote.exe") + "\" -service");
  char where[16];
  EXPECT_EQ(demoGetString(nullptr, "where", where, sizeof where), 0u);
  EXPECT_STREQ(where, "agent");
  // in demo mode the service is not asked
  gDemoMode = 1;
  EXPECT_EQ(demoGetString(nullptr, "where", where, sizeof where), 0u);
  EXPECT_STREQ(where, "module");
}

TEST_F(PropertyFiles, GettersWithDefaults) {
  fs::create_directories(root_ / "agent");
  writeAll(root_ / "agent" / "agent.properties", "hex=0x10\nflag=true\nname=abcdef\n");
  setImagePath(windowsPath(root_ / "agent" / "wzremote.exe"));
  gDemoMode = 1;  // the getters ask the service in demo mode too
  uint32_t u = 0;
  EXPECT_EQ(getPropertyUINT32(1, "hex", &u, 5), 0u);
  EXPECT_EQ(u, 16u);
  EXPECT_EQ(getPropertyUINT32(1, "missing", &u, 5), 0u);
  EXPECT_EQ(u, 5u);
  EXPECT_EQ(getPropertyUINT32(2, "hex", &u, 6), 0u);  // other selectors open nothing
  EXPECT_EQ(u, 6u);
  uint8_t b = 0;
  EXPECT_EQ(getPropertyBOOLEAN(1, "flag", &b, 0), 0u);
  EXPECT_EQ(b, 1u);
  EXPECT_EQ(getPropertyBOOLEAN(1, "missing", &b, 0), 0u);
  EXPECT_EQ(b, 0u);
  char name[4];
  EXPECT_EQ(getPropertyString(1, "name", name, sizeof name, "xy"), 0u);
  EXPECT_STREQ(name, "abc");
  EXPECT_EQ(getPropertyString(1, "missing", name, sizeof name, "defaults"), 0u);
  EXPECT_STREQ(name, "def");
  EXPECT_EQ(getPropertyString(1, "name", name, 0, "xy"), 1u);
  EXPECT_EQ(getPropertyUINT32(1, "hex", nullptr, 5), 1u);
  // quotes are not removed on this road: the file is not found, defaults stand
  setImagePath("\"" + windowsPath(root_ / "agent" / "wzremote.exe") + "\"");
  EXPECT_EQ(getPropertyUINT32(1, "hex", &u, 5), 0u);
  EXPECT_EQ(u, 5u);
}

TEST_F(PropertyFiles, AgentPropertiesPath) {
  char path[256];
  EXPECT_EQ(getAgentPropertiesPath(path, 16), 1u);
  EXPECT_EQ(getAgentPropertiesPath(nullptr, 64), 1u);
  EXPECT_EQ(getAgentPropertiesPath(path, sizeof path), 0u);
  EXPECT_EQ(std::string(path), std::string(gModuleDirectory) + "\\agent.properties");
  setImagePath("C:\\Agent\\wzremote.exe -service");
  EXPECT_EQ(getAgentPropertiesPath(path, 17), 0u);
  EXPECT_STREQ(path, "C:\\Agent\\agent.p");
}

// ---- demo switch -----------------------------------------------------------------

struct DemoCase {
  const char* content;  // nullptr: no file
  uint32_t demo;
};

void PrintTo(const DemoCase& c, std::ostream* os) { *os << (c.content ? c.content : "(no file)"); }

class DemoSwitch : public PropertyFiles, public ::testing::WithParamInterface<DemoCase> {};

TEST_P(DemoSwitch, ReadFromTheCurrentDirectory) {
  if (GetParam().content != nullptr) writeAll(local(), GetParam().content);
  writeAll(shared(), "host.demomode=1\n");  // never consulted
  gDemoMode = 1;
  cnaInitDemoMode();
  EXPECT_EQ(gDemoMode, GetParam().demo);
}

INSTANTIATE_TEST_SUITE_P(Values, DemoSwitch,
                         ::testing::Values(DemoCase{"host.demomode=1\n", 1}, DemoCase{"host.demomode=1\r\n", 1},
                                           DemoCase{"a=2\nhost.demomode=1", 1}, DemoCase{"host.demomode=0\n", 0},
                                           DemoCase{"host.demomode=true\n", 0}, DemoCase{"host.demomode=1 \n", 0},
                                           DemoCase{"x=host.demomode\n", 0}, DemoCase{"", 0},
                                           DemoCase{nullptr, 0}));

}  // namespace
