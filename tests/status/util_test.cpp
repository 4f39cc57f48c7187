// The shared helpers: chip families, host version, strings, byte order,
// version texts, chip table and the option-ROM update's status mapping.
#include "cnaUtil.h"
#include "standins.h"
#include "wzhw.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

TEST(ChipFamilies, MembershipOfEveryKnownId) {
  for (uint16_t id : wzhw::kR4VIds) {
    EXPECT_TRUE(isR4VDeviceId(id));
    EXPECT_TRUE(isR4VGenerationDeviceId(id));
    EXPECT_FALSE(isCorlaDeviceId(id) || isBrisaDeviceId(id) || isDraventDeviceId(id));
  }
  for (uint16_t id : wzhw::kCorlaIds) {
    EXPECT_TRUE(isCorlaDeviceId(id));
    EXPECT_TRUE(isR4VGenerationDeviceId(id));
    EXPECT_FALSE(isR4VDeviceId(id) || isBrisaDeviceId(id) || isDraventDeviceId(id));
  }
  for (uint16_t id : wzhw::kBrisaIds) {
    EXPECT_TRUE(isBrisaDeviceId(id));
    EXPECT_FALSE(isR4VGenerationDeviceId(id));
    EXPECT_FALSE(isR4VDeviceId(id) || isCorlaDeviceId(id) || isDraventDeviceId(id));
  }
  for (uint16_t id : {wzhw::kDraventAdapterId, wzhw::kDraventConvergedId}) {
    EXPECT_TRUE(isDraventDeviceId(id));
    EXPECT_FALSE(isR4VGenerationDeviceId(id) || isBrisaDeviceId(id));
  }
  for (uint16_t id : {0x0000, 0xFFFF, 0x8024, 0x8038, 0x8044, 0x0712}) {
    EXPECT_FALSE(isR4VDeviceId(id) || isCorlaDeviceId(id) || isBrisaDeviceId(id) || isDraventDeviceId(id) ||
                 isR4VGenerationDeviceId(id))
        << std::hex << id;
  }
}

TEST(HostVersion, ServerTests) {
  struct Row {
    uint32_t major, minor;
    uint8_t productType;
    bool win2k8, win2012;
  };
  const Row rows[] = {
      {6, 0, 3, true, false}, {6, 1, 3, true, false}, {6, 2, 3, true, true},  {6, 3, 2, true, true},
      {6, 2, 1, false, false}, {6, 4, 3, false, false}, {10, 0, 3, false, false}, {5, 2, 3, false, false},
  };
  for (const Row& r : rows) {
    standin::setOsVersion(r.major, r.minor, r.productType);
    EXPECT_EQ(isWin2k8Server(), r.win2k8) << r.major << "." << r.minor << " type " << int(r.productType);
    EXPECT_EQ(isWin2012(), r.win2012) << r.major << "." << r.minor << " type " << int(r.productType);
  }
  EXPECT_FALSE(isLinuxHost());
}

TEST(HostVersion, Win2012TracesItsAnswer) {
  char dir[] = "/tmp/cna-util-XXXXXX";
  ASSERT_NE(mkdtemp(dir), nullptr);
  std::filesystem::path path = std::filesystem::path(dir) / "trace.log";
  ASSERT_EQ(cnaSetEventLogFile(path.c_str()), 0u);
  ASSERT_EQ(cnaSetEventLogFilter(0), 0u);
  standin::setOsVersion(6, 3, 3);
  isWin2012();
  standin::setOsVersion(10, 0, 1);
  isWin2012();
  std::ifstream in(path);
  std::string set, yes, no;
  std::getline(in, set);
  std::getline(in, yes);
  std::getline(in, no);
  EXPECT_NE(yes.find(":cnaUtil("), std::string::npos) << yes;
  EXPECT_NE(yes.find("):isWin2012() returns TRUE, major=6, minor=3, productType=3"), std::string::npos) << yes;
  EXPECT_NE(no.find("):isWin2012() returns FALSE, major=10, minor=0, productType=1"), std::string::npos) << no;
  std::filesystem::remove_all(dir);
}

TEST(SafeStrCopy, Bounds) {
  char dst[16];
  std::memset(dst, 'X', sizeof dst);
  EXPECT_EQ(safeStrCopy(dst, "abcdefghij", 1), 0u);
  EXPECT_EQ(dst[0], '\0');
  EXPECT_EQ(dst[1], 'X');
  std::memset(dst, 'X', sizeof dst);
  EXPECT_EQ(safeStrCopy(dst, "abcdefghij", 5), 4u);
  EXPECT_STREQ(dst, "abcd");
  EXPECT_EQ(dst[5], 'X');
  EXPECT_EQ(safeStrCopy(dst, "abc", sizeof dst), 3u);
  EXPECT_STREQ(dst, "abc");
  std::memset(dst, 'X', sizeof dst);
  EXPECT_EQ(safeStrCopy(dst, "abc", 0), 0u);
  EXPECT_EQ(safeStrCopy(nullptr, "abc", 4), 0u);
  EXPECT_EQ(safeStrCopy(dst, nullptr, 4), 0u);
  EXPECT_EQ(dst[0], 'X');
}

TEST(StrEqualNoCase, Answers) {
  struct Row {
    const char* a;
    const char* b;
    int result;
  };
  const Row rows[] = {{"abc", "ABC", 0}, {"abc", "abcd", -4}, {"", "abc", -2},    {"abc", "", -3},
                      {"", "", -2},      {nullptr, "a", -1},  {"a", nullptr, -1}, {"abc", "abd", -1}};
  for (const Row& r : rows) EXPECT_EQ(strEqualNoCase(r.a, r.b), r.result) << (r.a ? r.a : "(null)");
}

TEST(RightStr, LastCharacters) {
  struct Row {
    const char* text;
    uint32_t n;
    const char* result;
  };
  const Row rows[] = {{"abcdef", 2, "ef"}, {"abcdef", 10, "abcdef"}, {"abcdef", 0, ""}, {"abcdef", 6, "abcdef"}};
  for (const Row& r : rows) {
    char* out = rightStr(r.text, r.n);
    ASSERT_NE(out, nullptr);
    EXPECT_STREQ(out, r.result);
    std::free(out);
  }
  EXPECT_EQ(rightStr("", 3), nullptr);
  EXPECT_EQ(rightStr(nullptr, 3), nullptr);
}

TEST(TrimBlanks, BothEnds) {
  char text[] = " \t version 1.0 \t ";
  trimTrailingBlanks(text);
  EXPECT_STREQ(text, " \t version 1.0");
  trimLeadingBlanks(text);
  EXPECT_STREQ(text, "version 1.0");
  char blanks[] = " \t ";
  trimLeadingBlanks(blanks);
  EXPECT_STREQ(blanks, "");
  char blanks2[] = " \t ";
  trimTrailingBlanks(blanks2);
  EXPECT_STREQ(blanks2, "");
  trimLeadingBlanks(nullptr);
  trimTrailingBlanks(nullptr);
}

TEST(CopyVersionChars, KeepsPrintableVersionCharacters) {
  char out[32];
  EXPECT_EQ(copyVersionChars("  v1.2\t(b3)\n", out, sizeof out), 0);
  EXPECT_STREQ(out, " v1.2(b3)");  // only the very first blank is dropped
  EXPECT_EQ(copyVersionChars("7.10.2", out, sizeof out), 0);
  EXPECT_STREQ(out, "7.10.2");
  EXPECT_EQ(copyVersionChars("", out, sizeof out), -1);
  EXPECT_EQ(copyVersionChars(nullptr, out, sizeof out), -1);
}

TEST(CopyVersionChars, NeverWritesPastTheOutputSize) {
  char out[8];
  std::memset(out, 'X', sizeof out);
  EXPECT_EQ(copyVersionChars("1234567890", out, 5), -1);
  EXPECT_STREQ(out, "1234");
  EXPECT_EQ(out[5], 'X');
  EXPECT_EQ(copyVersionChars("1234", out, 5), 0);
  EXPECT_STREQ(out, "1234");
}

TEST(NormalizeOemModelName, Texts) {
  struct Row {
    const char* text;
    const char* result;
  };
  const Row rows[] = {
      {" ORVANE BX20 adapter", "ORVANEBX20adapter-8030"},
      {"XC4410", "XC4410-8030"},
      {"XC4420-8030", "XC4420-8030"},
      {"Dual Port\t10GbE", "DualPort10GbE"},
  };
  for (const Row& r : rows) {
    char out[64];
    EXPECT_EQ(normalizeOemModelName(r.text, out, sizeof out), 0) << r.text;
    EXPECT_STREQ(out, r.result);
  }
  char out[64];
  EXPECT_EQ(normalizeOemModelName("", out, sizeof out), -1);
  char small[8];
  std::memset(small, 'X', sizeof small);
  EXPECT_EQ(normalizeOemModelName("XC4410", small, 8), -1);  // no room for the suffix
  EXPECT_STREQ(small, "XC4410");
}

TEST(SumVersionNumbers, SumsParts) {
  char a[] = "0.00";
  EXPECT_EQ(sumVersionNumbers(a), 0u);
  EXPECT_STREQ(a, "N/A");
  char b[] = "1.2.3";
  EXPECT_EQ(sumVersionNumbers(b), 6u);
  EXPECT_STREQ(b, "1.2.3");
  char c[] = "2 x.10\t3\n4";
  EXPECT_EQ(sumVersionNumbers(c), 19u);
  char d[] = "none";
  EXPECT_EQ(sumVersionNumbers(d), 0u);
  EXPECT_STREQ(d, "N/A");
  EXPECT_EQ(sumVersionNumbers(nullptr), 0u);
}

TEST(SumVersionNumbers, ShortTextIsNotOverrun) {
  // "0" has room for two characters only: it stays as it is.
  char storage[4] = {'0', '\0', 'X', 'X'};
  EXPECT_EQ(sumVersionNumbers(storage), 0u);
  EXPECT_STREQ(storage, "0");
  EXPECT_EQ(storage[2], 'X');
}

TEST(InboxDriverVersion, Table) {
  struct Row {
    const char* version;
    int result;
  };
  const Row rows[] = {{"9.1.4.5", 1},  {"9.1.4.6", 1},  {"9.1.4.52", 1}, {"9.1.4.61", 1}, {"9.1.4.7", 0},
                      {"9.2.4.5", 0},  {"9.1.4.5x", 1}, {"9,1 4.55", 1}, {"9.1", 1},     {"", 1},
                      {"8.1.4.55", 0}, {"9.1.4.75", 0}, {"9.1.4.55.99", 1}, {"9..1.4.55", 1}};
  for (const Row& r : rows) EXPECT_EQ(isWin2008InboxDriverVersion(r.version), r.result) << r.version;
  EXPECT_EQ(isWin2008InboxDriverVersion(nullptr), -1);
}

TEST(ByteOrder, LittleEndianCopies) {
  uint16_t v16 = 0x1234, o16 = 0;
  uint32_t v32 = 0x12345678, o32 = 0;
  uint64_t v64 = 0x0102030405060708ull, o64 = 0;
  hostToLE16(&o16, &v16);
  hostToLE32(&o32, &v32);
  hostToLE64(&o64, &v64);
  const uint8_t* b16 = reinterpret_cast<const uint8_t*>(&o16);
  const uint8_t* b32 = reinterpret_cast<const uint8_t*>(&o32);
  const uint8_t* b64 = reinterpret_cast<const uint8_t*>(&o64);
  EXPECT_EQ(b16[0], 0x34);
  EXPECT_EQ(b16[1], 0x12);
  EXPECT_EQ(b32[0], 0x78);
  EXPECT_EQ(b32[3], 0x12);
  EXPECT_EQ(b64[0], 0x08);
  EXPECT_EQ(b64[7], 0x01);
  // Unaligned places work too.
  uint8_t buffer[9] = {};
  hostToLE32(buffer + 1, &v32);
  EXPECT_EQ(buffer[1], 0x78);
  EXPECT_EQ(buffer[4], 0x12);
}

TEST(ChipTable, IndexGroupAndFlashClass) {
  for (const wzhw::ChipRow& row : wzhw::kChipTable) {
    int index = row.index;
    EXPECT_EQ(hbaChipIndexOfDeviceId(row.deviceId), index);
    int group = (index == 10 || index == 11) ? 1 : (index == 8 || index == 9) ? 2 : 0;
    EXPECT_EQ(hbaChipGroupOfDeviceId(row.deviceId), group) << index;
    int flashClass = index == 12 ? 4 : index == 15 ? 5 : group != 0 ? group : index == 13 ? 3 : 0;
    EXPECT_EQ(hbaFlashClassOfDeviceId(row.deviceId, false), flashClass) << index;
    EXPECT_EQ(hbaFlashClassOfDeviceId(row.deviceId, true), index == 12 ? 1 : flashClass) << index;
    EXPECT_EQ(isInboxDriverChipId(row.deviceId), index == 12) << index;
  }
  EXPECT_EQ(hbaChipIndexOfDeviceId(0xFFFF), 20);
  EXPECT_EQ(hbaChipGroupOfDeviceId(0xFFFF), 0);
  EXPECT_EQ(hbaFlashClassOfDeviceId(0xFFFF, true), 0);
  EXPECT_FALSE(isInboxDriverChipId(0xFFFF));
}

TEST(MapFlashStatus, Table) {
  struct Row {
    int32_t status;
    uint32_t cna;
  };
  const Row rows[] = {
      {0, 0},    {24, 0},   {28, 0},   {1, 12},   {4, 12},   {5, 33},   {6, 33},   {10, 33},  {13, 33},
      {15, 33},  {22, 33},  {23, 33},  {25, 33},  {27, 33},  {29, 33},  {33, 33},  {7, 8},    {9, 8},
      {8, 14},   {11, 32},  {12, 32},  {450, 32}, {451, 32}, {16, 29},  {19, 29},  {20, 29},  {120, 29},
      {122, 29}, {124, 29}, {123, 14}, {21, 3},   {34, 27},  {35, 28},  {39, 28},  {60, 28},  {65, 28},
      {160, 28}, {166, 28}, {452, 28}, {453, 28}, {40, 14},  {66, 14},  {167, 14}, {454, 14}, {-1, 14},
      {17, 14},  {18, 14},  {INT32_MIN, 14},
  };
  for (const Row& r : rows) EXPECT_EQ(mapFlashStatusToCnaStatus(r.status), r.cna) << "status " << r.status;
}

class FlashMemory : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/cna-mem-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = pattern;
    ASSERT_EQ(cnaSetEventLogFile((dir_ / "mem.log").c_str()), 0u);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  std::string log() {
    std::ifstream in(dir_ / "mem.log");
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  std::filesystem::path dir_;
};

TEST_F(FlashMemory, WarnsAtWarningLevel) {
  ASSERT_EQ(cnaSetEventLogFilter(2), 0u);
  EXPECT_EQ(cnaUtil::CoreMalloc(0), nullptr);
  cnaUtil::CoreFree(nullptr);
  std::string text = log();
  EXPECT_NE(text.find("):CoreMalloc: Attempted to allocate ZERO bytes - returning NULL...\n"), std::string::npos);
  EXPECT_NE(text.find("):CoreFree: Attempted to free NULL pointer...\n"), std::string::npos);
  ASSERT_EQ(cnaSetEventLogFilter(3), 0u);
  size_t before = log().size();
  cnaUtil::CoreFree(nullptr);
  EXPECT_EQ(log().size(), before);
}

TEST_F(FlashMemory, CallocZeroFills) {
  auto* p = static_cast<unsigned char*>(cnaUtil::CoreCalloc(64));
  ASSERT_NE(p, nullptr);
  for (int i = 0; i < 64; ++i) EXPECT_EQ(p[i], 0);
  cnaUtil::CoreFree(p);
  EXPECT_EQ(cnaUtil::CoreCalloc(0), nullptr);
}

}  // namespace
