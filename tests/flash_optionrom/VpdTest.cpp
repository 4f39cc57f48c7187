// Parsing, searching, checking and updating PCI VPD.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "OptionRomFixtures.h"
#include "cnaVpd.h"
#include "wzfuVpd.h"

using romfix::Bytes;
using romfix::Vpd;

namespace {
std::unique_ptr<vpdKeywordList> parse(const Bytes& b, uint32_t* status, WzfuCopy copy = WzfuCopy::Interface) {
  auto list = std::make_unique<vpdKeywordList>();
  std::memset(list.get(), 0xCC, sizeof *list);
  *status = copy == WzfuCopy::Interface ? cnaGetVPDInfoFromBuffer(b.data(), uint32_t(b.size()), list.get())
                                       : wzfuGetVPDInfoFromBuf(b.data(), uint32_t(b.size()), list.get());
  return list;
}
uint8_t sumThroughRv(const Bytes& b) {
  size_t rv = romfix::vpdKeywordAt(b, "RV");
  return romfix::byteSum(b, 0, rv + 4);
}
}  // namespace

TEST(VpdParse, RecordsOfIdentifierAndReadOnlyKeywords) {
  Bytes b = Vpd().ro("PN", "PN-0001").ro("SN", "SN123456").ro("V9", "031005").rw("YA", "tag").padTo(256).build();
  for (WzfuCopy copy : {WzfuCopy::Interface, WzfuCopy::Library}) {
    uint32_t status = 99;
    auto l = parse(b, &status, copy);
    ASSERT_EQ(status, 0u);
    ASSERT_EQ(l->count, 5u);
    EXPECT_STREQ(l->records[0].keyword, "00");
    EXPECT_STREQ(l->records[0].data, "Converged Network Adapter");
    EXPECT_STREQ(l->records[0].description, "Description");
    EXPECT_STREQ(l->records[1].keyword, "PN");
    EXPECT_STREQ(l->records[1].description, "Part Number");
    EXPECT_STREQ(l->records[2].data, "SN123456");
    EXPECT_STREQ(l->records[3].keyword, "V9");
    EXPECT_STREQ(l->records[4].keyword, "RV");
    EXPECT_STREQ(l->records[4].description, "Checksum & Reserved");
  }
}

TEST(VpdParse, FlashImageVersionInsideAVendorKeywordBecomesRM) {
  Bytes b = Vpd().ro("PN", "X").ro("VA", "FFV03.10.05").build();
  uint32_t status = 99;
  auto l = parse(b, &status);
  ASSERT_EQ(status, 0u);
  ASSERT_EQ(l->count, 5u);
  EXPECT_STREQ(l->records[4].keyword, "RM");
  EXPECT_STREQ(l->records[4].data, "031005");
  EXPECT_STREQ(l->records[4].description, "Flash Image Version");
  EXPECT_EQ(vpdHasKeyword(l.get(), "RM"), 1);
}

TEST(VpdParse, LongIdentifierGivesA127CharacterRecord) {
  Bytes b = Vpd().id(std::string(300, 'x')).ro("SN", "S1").build();
  uint32_t status = 99;
  auto l = parse(b, &status);
  ASSERT_EQ(status, 0u);
  EXPECT_EQ(std::strlen(l->records[0].data), 127u);
  EXPECT_STREQ(l->records[1].keyword, "SN");
}

TEST(VpdParse, MissingTagsAndNull) {
  uint32_t status = 0;
  Bytes noStart = {0x90, 0, 0, 0x78};
  parse(noStart, &status);
  EXPECT_EQ(status, 47u);
  Bytes noEnd = {0x82, 1, 0, 'a', 0x90, 0, 0};
  auto l = parse(noEnd, &status);
  EXPECT_EQ(status, 47u);
  EXPECT_EQ(l->count, 0xCCCCCCCCu);  // the list is not touched
  parse(noEnd, &status, WzfuCopy::Library);
  EXPECT_EQ(status, 13u);
  vpdKeywordList list;
  EXPECT_EQ(cnaGetVPDInfoFromBuffer(nullptr, 10, &list), 1u);
  EXPECT_EQ(wzfuGetVPDInfoFromBuf(nullptr, 10, &list), 13u);
}

// Lengths that leave the buffer: a parse failure, nothing read outside.
TEST(VpdParse, LengthsPastTheBufferFail) {
  Bytes good = Vpd().ro("SN", "S1").build();
  struct Case {
    const char* name;
    void (*breakIt)(Bytes&);
  } cases[] = {
      {"IdentifierLength", [](Bytes& b) { romfix::putU16(b, 1, 0xFFF0); }},
      {"SectionLength", [](Bytes& b) { romfix::putU16(b, 3 + romfix::getU16(b, 1) + 1, 0x7FFF); }},
      {"KeywordLength", [](Bytes& b) { b[romfix::vpdKeywordAt(b, "RV") + 2] = 0xF0; }},
  };
  for (const Case& c : cases) {
    Bytes b = good;
    c.breakIt(b);
    Bytes exact(b.begin(), b.end());  // no slack behind the buffer
    uint32_t status = 0;
    parse(exact, &status);
    EXPECT_EQ(status, 47u) << c.name;
    parse(exact, &status, WzfuCopy::Library);
    EXPECT_EQ(status, 13u) << c.name;
  }
}

TEST(VpdParse, MoreKeywordsThanRecordsAreCut) {
  Vpd v;
  for (int i = 0; i < 40; ++i) v.ro("V" + std::string(1, char('A' + i % 26)), "d");
  Bytes b = v.build();
  uint32_t status = 99;
  auto l = parse(b, &status);
  EXPECT_EQ(status, 0u);
  EXPECT_EQ(l->count, 30u);
}

TEST(VpdField, KeywordPositionsOnly) {
  // "SN" inside the identifier text and inside PN's data is no keyword.
  Bytes b = Vpd().id("ADAPTER SN7 SNX").ro("PN", "SNPART").ro("SN", "SERIAL42").build();
  char out[80] = {};
  EXPECT_EQ(cnaGetVpdFieldFromBuf(b.data(), uint32_t(b.size()), "SN", out, sizeof out), 0u);
  EXPECT_STREQ(out, "SERIAL42");
  EXPECT_EQ(cnaGetVpdFieldFromBuf(b.data(), uint32_t(b.size()), "YA", out, sizeof out), 5u);
  Bytes rw = Vpd().rw("YA", "asset").build();
  EXPECT_EQ(cnaGetVpdFieldFromBuf(rw.data(), uint32_t(rw.size()), "YA", out, sizeof out), 0u);
  EXPECT_STREQ(out, "asset");
}

TEST(VpdField, LengthIsClippedTo79AndTheOutSize) {
  Bytes b = Vpd().ro("V0", std::string(100, 'q')).build();
  char out[200];
  ASSERT_EQ(cnaGetVpdFieldFromBuf(b.data(), uint32_t(b.size()), "V0", out, sizeof out), 0u);
  EXPECT_EQ(std::strlen(out), 79u);
  ASSERT_EQ(cnaGetVpdFieldFromBuf(b.data(), uint32_t(b.size()), "V0", out, 10), 0u);
  EXPECT_EQ(std::strlen(out), 9u);
  EXPECT_EQ(cnaGetVpdFieldFromBuf(nullptr, 0, "V0", out, 10), 1u);
  Bytes noStart = {0x78};
  EXPECT_EQ(cnaGetVpdFieldFromBuf(noStart.data(), 1, "V0", out, 10), 47u);
}

TEST(VpdBlank, FirstByteDecides) {
  Bytes ff(512, 0xFF), zero(512, 0);
  EXPECT_EQ(IsBlankVpd(ff.data(), 512), 1);
  EXPECT_EQ(IsBlankVpd(zero.data(), 512, WzfuCopy::RomUpdate), 1);
  ff[511] = 0;
  EXPECT_EQ(IsBlankVpd(ff.data(), 512), 0);
  Bytes v = Vpd().build();
  EXPECT_EQ(IsBlankVpd(v.data(), uint32_t(v.size())), 0);
}

TEST(VpdChecksum, VerifiedAtTheRvKeyword) {
  Bytes b = Vpd().ro("SN", "S1").build();
  EXPECT_EQ(verifyVpdChecksum(b.data(), uint32_t(b.size())), 0u);
  b[5] ^= 1;
  EXPECT_EQ(verifyVpdChecksum(b.data(), uint32_t(b.size())), 162u);
  Bytes noRv = Vpd().ro("SN", "S1").noChecksum().build();
  EXPECT_EQ(verifyVpdChecksum(noRv.data(), uint32_t(noRv.size())), 161u);
  Bytes noEnd = b;
  noEnd.pop_back();
  EXPECT_EQ(verifyVpdChecksum(noEnd.data(), uint32_t(noEnd.size())), 161u);
}

TEST(VpdChecksum, RvInsideTextOrDataIsNoChecksumKeyword) {
  Bytes b = Vpd().id("DRV\x01 ADAPTER").ro("PN", "XRV\x05").noChecksum().build();
  EXPECT_EQ(verifyVpdChecksum(b.data(), uint32_t(b.size())), 161u);
}

TEST(VpdFfv, VendorKeywordWithALetter) {
  Bytes b = Vpd().ro("V9", "FFV01.02.03").ro("VA", "FFV03.10.05").build();
  char kw[3] = {};
  ASSERT_EQ(wzfuFindEmbeddedFFVTag(b.data(), uint32_t(b.size()), kw), 0u);
  EXPECT_STREQ(kw, "VA");
  Bytes only9 = Vpd().ro("V9", "FFV01.02.03").build();
  EXPECT_EQ(wzfuFindEmbeddedFFVTag(only9.data(), uint32_t(only9.size()), kw), 15u);
  Bytes inId = Vpd().id("VB\x05" "FFV01").ro("SN", "1").build();
  EXPECT_EQ(wzfuFindEmbeddedFFVTag(inId.data(), uint32_t(inId.size()), kw), 15u);
}

TEST(VpdUpdateLibrary, SameLengthIsReplacedAndTheChecksumRenewed) {
  Bytes b = Vpd().ro("PN", "P").ro("V9", "010203").padTo(128).build();
  ASSERT_EQ(UpdateVpdField(b.data(), uint32_t(b.size()), "V9", reinterpret_cast<const uint8_t*>("040506"), 6), 0u);
  char out[16];
  ASSERT_EQ(cnaGetVpdFieldFromBuf(b.data(), uint32_t(b.size()), "V9", out, sizeof out), 0u);
  EXPECT_STREQ(out, "040506");
  EXPECT_EQ(sumThroughRv(b), 0);
}

TEST(VpdUpdateLibrary, OtherLengthLeavesTheBufferAnd16) {
  Bytes b = Vpd().ro("V9", "01020304").padTo(128).build();
  Bytes before = b;
  EXPECT_EQ(UpdateVpdField(b.data(), uint32_t(b.size()), "V9", reinterpret_cast<const uint8_t*>("040506"), 6), 16u);
  EXPECT_EQ(b, before);
}

TEST(VpdUpdateLibrary, FailuresOfTheFrame) {
  const auto* d = reinterpret_cast<const uint8_t*>("040506");
  Bytes noRv = Vpd().ro("V9", "010203").noChecksum().padTo(64).build();
  EXPECT_EQ(UpdateVpdField(noRv.data(), uint32_t(noRv.size()), "V9", d, 6), 13u);
  Bytes exact = Vpd().ro("V9", "010203").build();  // section ends at the end tag
  exact.pop_back();
  exact.push_back(0x78);
  Bytes tooSmall(exact.begin(), exact.end() - 1);
  EXPECT_EQ(UpdateVpdField(tooSmall.data(), uint32_t(tooSmall.size()), "V9", d, 6), 15u);
  Bytes noTag(20, 0);
  EXPECT_EQ(UpdateVpdField(noTag.data(), 20, "V9", d, 6), 15u);
}

TEST(VpdUpdatePath, OverwritesWithTheKeywordsOwnLengthAndVerifies) {
  Bytes b = Vpd().ro("SN", "S1").ro("V9", "010203").padTo(128).build();
  ASSERT_EQ(UpdateVpdField(b.data(), uint32_t(b.size()), "V9", "070809xx"), 0u);
  char out[16];
  ASSERT_EQ(cnaGetVpdFieldFromBuf(b.data(), uint32_t(b.size()), "V9", out, sizeof out), 0u);
  EXPECT_STREQ(out, "070809");
  EXPECT_EQ(verifyVpdChecksum(b.data(), uint32_t(b.size())), 0u);
  EXPECT_EQ(UpdateVpdField(b.data(), uint32_t(b.size()), "YA", "x"), 164u);
  Bytes noRv = Vpd().ro("V9", "010203").noChecksum().build();
  EXPECT_EQ(UpdateVpdField(noRv.data(), uint32_t(noRv.size()), "V9", "070809"), 161u);
  Bytes noTag(8, 0);
  EXPECT_EQ(UpdateVpdField(noTag.data(), 8, "V9", "070809"), 160u);
}

TEST(VpdUpdatePath, ShortDataIsReadOnlyToItsEnd) {
  Bytes b = Vpd().ro("V9", "010203").build();
  ASSERT_EQ(UpdateVpdField(b.data(), uint32_t(b.size()), "V9", "07"), 0u);
  size_t at = romfix::vpdKeywordAt(b, "V9");
  EXPECT_EQ(b[at + 3], '0');
  EXPECT_EQ(b[at + 4], '7');
  EXPECT_EQ(b[at + 5], 0);
}

TEST(VpdDescriptions, TableOrderAndUnknown) {
  EXPECT_STREQ(vpdKeywordDescription("FFV"), "Flash Image Version");
  EXPECT_STREQ(vpdKeywordDescription("V5"), "FCode Version");
  EXPECT_STREQ(vpdKeywordDescription("ZZ"), "UNKNOWN");
}
