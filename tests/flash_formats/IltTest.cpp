#include "ImageFixtures.h"
#include "wzfuIlt.h"

#include <gtest/gtest.h>

using namespace fixtures;

namespace {

ImageSpan span(const Bytes& b) { return ImageSpan(b.data(), b.size()); }

Bytes r4vImage() {
  return imageFor(r4vDevice())
      .region({0x97, r4vFirmwareComponent(1, 2, 3), 1, 2, 3})
      .region({0x74, r4vFirmwareComponent(1, 2, 4), 1, 2, 4})
      .build();
}

TEST(IltAccessors, ReadRecordsWhereTheCountsPlaceThem) {
  const Bytes image = r4vImage();
  EXPECT_TRUE(ILT_CheckSignature(span(image)));
  EXPECT_EQ(ILT_GetRegionCount(span(image)), 3);
  EXPECT_EQ(ILT_GetTableVersion(span(image)), 2);
  ASSERT_NE(wzfuILT_Region_GetRegionByIndex(span(image), 1), nullptr);
  EXPECT_EQ(wzfuILT_Region_GetRegionByIndex(span(image), 1)->regionType, 0x74);
  EXPECT_EQ(wzfuILT_Region_GetRegionByIndex(span(image), 2), nullptr);
  EXPECT_EQ(reinterpret_cast<const uint8_t*>(ILT_GetTimestamp(span(image))), image.data() + 96);
  EXPECT_EQ(ILT_CardTypeList_GetCount(span(image)), 2);
  const ILT_CardTypeList_t* second = ILT_CardTypeList_GetListByIndex(span(image), 1);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->cardType, 1);
  EXPECT_EQ(ILT_CardTypeList_GetListByIndex(span(image), 2), nullptr);
  char version[12];
  EXPECT_STREQ(ILT_GetImageVersionString(span(image), version), "01.02.03");
  EXPECT_EQ(HLPR_Sum16(image.data(), ILT_GetTableLength(span(image)) / 2), 0);
}

TEST(IltAccessors, RegionCountOneHasNoRegionRecords) {
  const Bytes image = imageFor(r4vDevice()).build();
  EXPECT_EQ(reinterpret_cast<const uint8_t*>(ILT_GetTimestamp(span(image))), image.data() + 32);
  EXPECT_EQ(reinterpret_cast<const uint8_t*>(ILT_GetCardTypeHeader(span(image))), image.data() + 64);
  EXPECT_EQ(wzfuILT_Region_GetRegionByIndex(span(image), 0), nullptr);
  EXPECT_EQ(wzfuValidateILTChipVersion(0x50, span(image)), WZFU_STATUS_CHIP_VERSION_MISMATCH);
}

TEST(IltAccessors, RecordsOutsideTheBufferAreNotHandedOut) {
  Bytes image = r4vImage();
  put16(image, 10, 200);  // regions reach far past the buffer
  const ImageSpan s(image.data(), 300);
  EXPECT_EQ(ILT_GetTimestamp(s), nullptr);
  EXPECT_EQ(ILT_GetCardTypeHeader(s), nullptr);
  EXPECT_EQ(ILT_CardTypeList_GetListByIndex(s, 0), nullptr);
  EXPECT_EQ(wzfuILT_Region_GetRegionByIndex(s, 150), nullptr);
}

TEST(IltChecksums, TwosComplementOfTheSum) {
  const uint16_t one16 = 1;
  const uint32_t one32 = 1;
  const uint16_t balanced[2] = {0x1234, uint16_t(0u - 0x1234)};
  EXPECT_EQ(HLPR_Sum16(&one16, 1), 0xFFFF);
  EXPECT_EQ(HLPR_Sum16(balanced, 2), 0);
  EXPECT_EQ(HLPR_Sum16(&one16, 1, WzfuCopy::RomUpdate), 0xFFFF);
  EXPECT_EQ(wzfuHLPR_Sum32(&one32, 1), 0xFFFFFFFFu);
}

struct LayoutCase {
  const char* name;
  void (*brk)(Bytes&, size_t& size);
  int expected;
};

TEST(IltStructuralCheck, TableCases) {
  const LayoutCase cases[] = {
      {"well formed", [](Bytes&, size_t&) {}, 1},
      {"shorter than a header", [](Bytes&, size_t& s) { s = 31; }, 0},
      {"region count 257", [](Bytes& b, size_t&) { put16(b, 10, 257); }, 0},
      {"region count 0", [](Bytes& b, size_t&) { put16(b, 10, 0); }, 0},
      {"regions cut", [](Bytes&, size_t& s) { s = 64; }, 0},
      {"time stamp cut", [](Bytes&, size_t& s) { s = 96 + 31; }, 0},
      {"card header cut", [](Bytes&, size_t& s) { s = 128 + 7; }, 0},
      {"list count past buffer", [](Bytes& b, size_t& s) { put16(b, 128, 3); s = 136 + 16 + 16; }, 0},
      {"1025 entries", [](Bytes& b, size_t&) { put16(b, 136 + 2, 1025); }, 0},
      {"entries cut", [](Bytes& b, size_t& s) { put16(b, 136 + 2, 50); s = 400; }, 0},
  };
  for (const auto& c : cases) {
    Bytes image = r4vImage();
    size_t size = image.size();
    c.brk(image, size);
    EXPECT_EQ(wzfuILT_ValidateILTHeader(ImageSpan(image.data(), size)), c.expected) << c.name;
  }
  EXPECT_EQ(wzfuILT_ValidateILTHeader(ImageSpan()), 0);
}

TEST(IltStructuralCheck, ListOf1024EntriesFits) {
  std::vector<CardEntry> entries(1024, CardEntry{makerVendor(), r4vDevice()});
  const Bytes image = ImageBuilder().cardList(0, entries).build();
  EXPECT_EQ(wzfuILT_ValidateILTHeader(span(image)), 1);
}

struct HeaderCase {
  const char* name;
  void (*brk)(Bytes&, size_t& size);
  uint32_t library;
  uint32_t romUpdate;
};

TEST(IltHeaderCheck, BothCopiesOnBrokenFields) {
  const HeaderCase cases[] = {
      {"well formed", [](Bytes&, size_t&) {}, 0, 0},
      {"buffer of 31 bytes", [](Bytes&, size_t& s) { s = 31; }, 5, 451},
      {"signature WILT", [](Bytes& b, size_t&) { std::memcpy(b.data(), "WILT", 4); }, 0, 450},
      {"signature XXXX", [](Bytes& b, size_t&) { std::memcpy(b.data(), "XXXX", 4); }, 6, 450},
      {"table version 3", [](Bytes& b, size_t&) { put16(b, 4, 3); }, 25, 0},
      {"wrong checksum", [](Bytes& b, size_t&) { put16(b, 8, uint16_t(get16(b, 8) + 1)); }, 0, 0},
      {"region count 300", [](Bytes& b, size_t&) { put16(b, 10, 300); }, 25, 451},
      {"card lists cut", [](Bytes&, size_t& s) { s = 150; }, 5, 451},
      {"table length past buffer", [](Bytes& b, size_t&) { put16(b, 6, 0xFFFE); }, 25, 0},
      {"adapter not listed", [](Bytes& b, size_t&) { put16(b, 136 + 8 + 2, 0x1111); }, 5, 451},
  };
  for (const auto& c : cases) {
    Bytes image = imageFor(r4vDevice()).region({0x97, r4vFirmwareComponent(1, 2, 3)})
                      .region({0x74, r4vFirmwareComponent(1, 2, 3)}).build();
    size_t size = image.size();
    c.brk(image, size);
    const ImageSpan s(image.data(), size);
    EXPECT_EQ(wzfuValidateILTImageHeader(r4vDevice(), 0x1234, 0x5678, s), c.library) << c.name;
    EXPECT_EQ(ValidateILTImageHeader(0x1234, 0x5678, s), c.romUpdate) << c.name;
  }
}

TEST(IltHeaderCheck, DefaultListAloneGivesNoCardTypeInTheUpdatePath) {
  const Bytes image = ImageBuilder().cardList(0, {{makerVendor(), r4vDevice()}}).build();
  EXPECT_EQ(wzfuValidateILTImageHeader(r4vDevice(), 1, 2, span(image)), 0u);
  EXPECT_EQ(ValidateILTImageHeader(1, 2, span(image)), 451u);
}

struct ChipCase {
  const char* name;
  std::vector<std::pair<uint16_t, uint16_t>> regions;  // type, chip revision
  uint16_t adapterRevision;
  uint32_t expected;
};

TEST(IltChipVersion, FirmwareForTheRevision) {
  const ChipCase cases[] = {
      {"0x54 needs 0x74", {{0x74, 0}}, 0x54, 0},
      {"0x54 with only 0x97", {{0x97, 0}}, 0x54, 26},
      {"0x50 needs 0x97", {{0x97, 0}}, 0x50, 0},
      {"0x58 with 0x97", {{0x97, 0}}, 0x58, 0},
      {"0x5C with only 0x74", {{0x74, 0}}, 0x5C, 26},
      {"revision 0 always fails", {{0x97, 0}, {0x74, 0}}, 0, 26},
      {"revision-specific without 0x54", {{0x74, 0x58}, {0x97, 0x5C}}, 0x54, 26},
      {"revision-specific with 0x54", {{0x74, 0x58}, {0x97, 0x5C}, {0x2E, 0x54}}, 0x54, 0},
  };
  for (const auto& c : cases) {
    ImageBuilder b = imageFor(r4vDevice());
    for (auto [type, rev] : c.regions) b.region({type, Bytes(16, 0), 0, 0, 0, 0, rev});
    const Bytes image = b.build();
    EXPECT_EQ(wzfuValidateILTChipVersion(c.adapterRevision, span(image)), c.expected) << c.name;
  }
}

TEST(IltChipVersion, BrokenTables) {
  Bytes image = r4vImage();
  EXPECT_EQ(wzfuValidateILTChipVersion(0x50, ImageSpan(image.data(), 20)), 5u);
  EXPECT_EQ(wzfuValidateILTChipVersion(0x50, ImageSpan(image.data(), 70)), 5u);  // second region cut
  put16(image, 10, 0);
  EXPECT_EQ(wzfuValidateILTChipVersion(0x50, span(image)), 5u);
  std::memcpy(image.data(), "ABCD", 4);
  EXPECT_EQ(wzfuValidateILTChipVersion(0x50, span(image)), 6u);
}

TEST(IltTimeStamp, CopiesStampsAndRenewsTheChecksum) {
  const Bytes source = r4vImage();
  Bytes dest(source.size(), 0xEE);
  ASSERT_EQ(UdpateTimeStamp(std::span<uint8_t>(dest), span(source)), 1);
  const size_t stamp = timestampAt(3);
  EXPECT_EQ(dest[stamp + 12], 0);
  EXPECT_EQ(dest[stamp + 13], 4);
  EXPECT_GE(get16(dest, stamp + 6), 2024);
  EXPECT_GE(dest[stamp + 8], 1);
  EXPECT_LE(dest[stamp + 8], 12);
  EXPECT_EQ(HLPR_Sum16(dest.data(), get16(dest, 6) / 2), 0);
  // Bytes behind the table are untouched.
  EXPECT_EQ(dest.back(), 0xEE);
}

TEST(IltTimeStamp, ZeroTableLengthCopiesNothing) {
  Bytes source = r4vImage();
  put16(source, 6, 0);
  Bytes dest = r4vImage();
  put16(dest, 0, 0x4141);
  ASSERT_EQ(UdpateTimeStamp(std::span<uint8_t>(dest), span(source)), 1);
  EXPECT_EQ(get16(dest, 0), 0x4141);
  EXPECT_EQ(get16(dest, 8), 0);
  EXPECT_EQ(dest[timestampAt(3) + 13], 4);
}

TEST(IltTimeStamp, RefusesTablesThatDoNotFit) {
  const Bytes source = r4vImage();
  Bytes small(64, 0);
  EXPECT_EQ(UdpateTimeStamp(std::span<uint8_t>(small), span(source)), 0);
  EXPECT_TRUE(std::all_of(small.begin(), small.end(), [](uint8_t b) { return b == 0; }));
  Bytes longTable = source;
  put16(longTable, 6, 0xFFF0);
  Bytes dest(source.size(), 0);
  EXPECT_EQ(UdpateTimeStamp(std::span<uint8_t>(dest), span(longTable)), 0);
}

}  // namespace
