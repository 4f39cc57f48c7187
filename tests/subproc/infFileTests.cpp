// The INF reader over INF files in C:\Windows\inf of the simulated host.
#include "EventLogCapture.h"
#include "TestHost.h"

#include "cnaInfFile.h"
#include "netMIVOAPIMain.h"
#include "plat/host.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace {

class InfFileTest : public TestHost {
 protected:
  void SetUp() override {
    TestHost::SetUp();
    std::strcpy(gWindowsDirectory, "C:\\Windows");
    std::strcpy(gSystemDirectory, "C:\\Windows\\system32");
    fs::create_directories(plat::toNativePath("C:\\Windows\\inf"));
  }
  void writeInf(const std::string& name, const std::string& text) {
    std::ofstream(plat::toNativePath("C:\\Windows\\inf\\" + name), std::ios::binary) << text;
  }
  uint32_t driverFile(const char* inf, const char* section, const char* decoration, std::string* out,
                      size_t size = 256) {
    std::vector<char> buf(size + 1, 'X');
    size_t n = size;
    uint32_t st = cnaGetDriverFileNameFromInfFile(inf, section, decoration, buf.data(), &n);
    *out = st == 0 ? std::string(buf.data()) : std::string();
    lastSize_ = n;
    return st;
  }
  size_t lastSize_ = 0;
};

const char* kNicInf =
    "; the maker's NIC driver\r\n"
    "[Version]\r\n"
    "Signature = \"$Windows NT$\"\r\n"
    "\r\n"
    "[wzxgnd.ndi.NTamd64.Services]\r\n"
    "  AddService = wzxgnd, 2, wzxgnd.Service, wzxgnd.EventLog\r\n"
    "\r\n"
    "[wzxgnd.ndi.Services]  ; legacy\r\n"
    "AddService = wzold, 2, wzold.Service\r\n"
    "\r\n"
    "[wzxgnd.Service]\r\n"
    "DisplayName    = %ServiceName%\r\n"
    "ServiceBinary  = %12%\\wzxgnd.sys \r\n"
    "\r\n"
    "[wzold.Service] trailing text\r\n"
    "ServiceBinary  = %11%\\old\\%10%.sys\r\n"
    "[plain.ndi.Service]\r\n"
    "AddService = plain, 2, plain.Service\r\n"
    "[plain.Service]\r\n"
    "ServiceBinary = 50%\\plain.sys\r\n"
    "[odd.ndi.Service]\r\n"
    "AddService = odd, 2, odd.Service\r\n"
    "[odd.Service]\r\n"
    "ServiceBinary = %99%\\odd.sys;%17%\r\n"
    "[none.ndi.Service]\r\n"
    "AddService = none, 2, none.EventLog\r\n"
    "[empty.ndi.Service]\r\n"
    "AddService = empty, 2, empty.Service\r\n"
    "[empty.Service]\r\n"
    "DisplayName = x\r\n"
    "[next]\r\n"
    "ServiceBinary = %12%\\not-this-one.sys\r\n";

TEST_F(InfFileTest, DriverFileNames) {
  writeInf("wzxgnd.inf", kNicInf);
  struct Case {
    const char* section;
    const char* decoration;
    uint32_t status;
    std::string file;
  } cases[] = {
      // .Services with the decoration, %12% gives the drivers folder.
      {"wzxgnd.ndi", ".NTamd64", 0, "C:\\Windows\\system32\\drivers\\wzxgnd.sys"},
      // Without the decoration; the header has text after ']'.
      {"wzxgnd.ndi", nullptr, 0, "C:\\Windows\\system32\\old\\C:\\Windows.sys"},
      {"wzxgnd.ndi", "", 0, "C:\\Windows\\system32\\old\\C:\\Windows.sys"},
      // A single '%' is no identifier.
      {"plain.ndi", nullptr, 0, "50%\\plain.sys"},
      // Unknown identifiers stay; the search goes on after them.
      {"odd.ndi", nullptr, 0, "%99%\\odd.sys;C:\\Windows\\inf"},
      {"none.ndi", nullptr, 5, ""},
      {"empty.ndi", nullptr, 5, ""},
      {"missing.ndi", nullptr, 5, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.section);
    std::string file;
    EXPECT_EQ(driverFile("wzxgnd.inf", c.section, c.decoration, &file), c.status);
    EXPECT_EQ(file, c.file);
  }
}

TEST_F(InfFileTest, MissingInfGives12AndLogsThePath) {
  EventLogCapture log;
  std::string file;
  EXPECT_EQ(driverFile("nothere.inf", "x", nullptr, &file), 12u);
  EXPECT_TRUE(log.contains("cnaGetDriverFileNameFromInfFile( C:\\Windows\\inf\\nothere.inf )"));
}

TEST_F(InfFileTest, NameThatFillsTheBufferGives2AndTheSizeNeeded) {
  writeInf("wzxgnd.inf", kNicInf);
  std::string expected = "C:\\Windows\\system32\\drivers\\wzxgnd.sys";
  std::string file;
  EXPECT_EQ(driverFile("wzxgnd.inf", "wzxgnd.ndi", ".NTamd64", &file, expected.size()), 2u);
  EXPECT_EQ(lastSize_, expected.size() + 1);
  EXPECT_EQ(driverFile("wzxgnd.inf", "wzxgnd.ndi", ".NTamd64", &file, expected.size() + 1), 0u);
  EXPECT_EQ(file, expected);
}

TEST(InfSections, SeekAndFindWithinOneSection) {
  std::istringstream in("[a]\nKey=1\n[b]\n  Key = two words  \nKeyLonger=3\n[c]\n");
  ASSERT_TRUE(seekSection(in, "b"));
  EXPECT_EQ(findInSection(in, "Key"), "two words");
  // The next line begins with the key too, and the search goes on from here.
  EXPECT_EQ(findInSection(in, "Key"), "3");
  EXPECT_EQ(findInSection(in, "Key"), "");  // [c] ends the section
  ASSERT_TRUE(seekSection(in, "a"));        // back from the end of the file
  EXPECT_EQ(findInSection(in, "Key"), "1");
  EXPECT_FALSE(seekSection(in, "d"));
  EXPECT_TRUE(seekSection(in, "c"));
  EXPECT_EQ(findInSection(in, "Key"), "");  // end of the file
}

TEST(InfSections, LineWithoutEqualsGivesTheWholeLine) {
  std::istringstream in("[s]\n  Flag only\n");
  ASSERT_TRUE(seekSection(in, "s"));
  EXPECT_EQ(findInSection(in, "Flag"), "Flag only");
}

}  // namespace

namespace {

// Before cnaLoadLibrary the directory texts are empty: a known identifier is
// still replaced (by nothing), an unknown one stays.
TEST(InfSections, KnownIdentifiersAreReplacedAlsoByEmptyDirectories) {
  struct Saved {
    std::string windows = gWindowsDirectory, system = gSystemDirectory;
    ~Saved() {
      std::strcpy(gWindowsDirectory, windows.c_str());
      std::strcpy(gSystemDirectory, system.c_str());
    }
  } saved;
  gWindowsDirectory[0] = '\0';
  gSystemDirectory[0] = '\0';
  struct Case {
    const char* line;
    const char* value;
  } cases[] = {
      {"ServiceBinary = %12%\\x.sys", "\\drivers\\x.sys"},
      {"ServiceBinary = %10%%11%\\y.sys", "\\y.sys"},
      {"ServiceBinary = %17%", "\\inf"},
      {"ServiceBinary = %99%\\z.sys", "%99%\\z.sys"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    std::istringstream in(std::string("[s]\n") + c.line + "\n");
    ASSERT_TRUE(seekSection(in, "s"));
    EXPECT_EQ(findInSection(in, "ServiceBinary"), c.value);
  }
}

}  // namespace
