#include "cnaWZFU.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

namespace {

struct FltEntry {
  uint32_t word0;  // region code in bits 0..7, attributes in 24..31
  uint32_t size;
};

void putLe32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = uint8_t(v >> (8 * i));
}

// A table in the NIC library's format; lenField overrides the header's length.
std::vector<uint8_t> makeTable(const std::vector<FltEntry>& entries, int lenField = -1) {
  std::vector<uint8_t> t(8 + 16 * entries.size(), 0);
  const uint16_t len = lenField >= 0 ? uint16_t(lenField) : uint16_t(16 * entries.size());
  t[0] = 1;
  t[2] = uint8_t(len);
  t[3] = uint8_t(len >> 8);
  for (size_t i = 0; i < entries.size(); ++i) {
    putLe32(t, 8 + 16 * i, entries[i].word0);
    putLe32(t, 12 + 16 * i, entries[i].size);
    putLe32(t, 16 + 16 * i, 0xDEADBEEF);
    putLe32(t, 20 + 16 * i, 0xCAFEF00D);
  }
  return t;
}

struct Parsed {
  uint32_t rc = 0;
  wzfuFlashLayoutList* list = reinterpret_cast<wzfuFlashLayoutList*>(1);  // must be overwritten
  uint32_t bytes = 0xFFFF;
  ~Parsed() {
    if (rc == 0) std::free(list);
  }
};

void parse(const std::vector<uint8_t>& t, Parsed& p) {
  p.rc = cnaWZFUParseFlashLayout(std::span<const uint8_t>(t.data(), t.size()), &p.list, &p.bytes);
}

TEST(FlashLayoutParse, ReadsRegionCodeFromLowByteAndSize) {
  Parsed p;
  parse(makeTable({{0xA5000081, 0x200}, {0x00000074, 0x10000}, {0x0100022E, 0x8000}}), p);
  ASSERT_EQ(p.rc, 0u);
  ASSERT_NE(p.list, nullptr);
  EXPECT_EQ(p.bytes, 8u + 8u * 3);
  EXPECT_EQ(p.list->byteSize, p.bytes);
  ASSERT_EQ(p.list->count, 3u);
  auto r = wzfuFlashLayoutRegions(p.list, p.bytes);
  ASSERT_EQ(r.size(), 3u);
  EXPECT_EQ(r[0].Region, 0x81u);
  EXPECT_EQ(r[0].Size, 0x200u);
  EXPECT_EQ(r[1].Region, 0x74u);
  EXPECT_EQ(r[1].Size, 0x10000u);
  EXPECT_EQ(r[2].Region, 0x2Eu);
  EXPECT_EQ(r[2].Size, 0x8000u);
}

TEST(FlashLayoutParse, ExactlyOneEntryOf24BytesGivesAList) {
  Parsed p;
  const auto t = makeTable({{0x41, 4096}});
  ASSERT_EQ(t.size(), 24u);
  parse(t, p);
  ASSERT_EQ(p.rc, 0u);
  ASSERT_EQ(p.list->count, 1u);
  EXPECT_EQ(wzfuFlashLayoutRegions(p.list, p.bytes)[0].Region, 0x41u);
}

TEST(FlashLayoutParse, LengthNotAMultipleOf16CountsWholeEntriesOnly) {
  Parsed p;
  parse(makeTable({{0x41, 4096}, {0x81, 512}}, 16 + 15), p);
  ASSERT_EQ(p.rc, 0u);
  EXPECT_EQ(p.list->count, 1u);
}

TEST(FlashLayoutParse, EntryAreaShorterThanTableIsRespected) {
  // The header lists one entry although two are present: only one is used.
  Parsed p;
  parse(makeTable({{0x41, 4096}, {0x81, 512}}, 16), p);
  ASSERT_EQ(p.rc, 0u);
  EXPECT_EQ(p.list->count, 1u);
}

struct BrokenCase {
  const char* name;
  std::vector<uint8_t> table;
};

class FlashLayoutParseBroken : public ::testing::TestWithParam<BrokenCase> {};

TEST_P(FlashLayoutParseBroken, FailsWithNullListAndZeroSize) {
  Parsed p;
  parse(GetParam().table, p);
  EXPECT_EQ(p.rc, 1u);
  EXPECT_EQ(p.list, nullptr);
  EXPECT_EQ(p.bytes, 0u);
}

std::vector<uint8_t> truncated(std::vector<uint8_t> t, size_t n) {
  t.resize(n);
  return t;
}

INSTANTIATE_TEST_SUITE_P(
    Tables, FlashLayoutParseBroken,
    ::testing::Values(BrokenCase{"empty", {}},
                      BrokenCase{"header_only", truncated(makeTable({{0x41, 4096}}), 8)},
                      BrokenCase{"23_bytes", truncated(makeTable({{0x41, 4096}}), 23)},
                      // The header claims three entries, the table holds one.
                      BrokenCase{"count_beyond_buffer", makeTable({{0x41, 4096}}, 48)},
                      // The largest length the header can carry.
                      BrokenCase{"count_at_u16_limit", makeTable({{0x41, 4096}, {0x81, 512}}, 0xFFFF)},
                      // One byte short of the second entry's end.
                      BrokenCase{"last_entry_cut", truncated(makeTable({{0x41, 4096}, {0x81, 512}}), 39)}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FlashLayoutParse, NullOutputsAreRefused) {
  const auto t = makeTable({{0x41, 4096}});
  wzfuFlashLayoutList* list = nullptr;
  uint32_t bytes = 0;
  EXPECT_EQ(cnaWZFUParseFlashLayout(std::span<const uint8_t>(t.data(), t.size()), nullptr, &bytes), 1u);
  EXPECT_EQ(cnaWZFUParseFlashLayout(std::span<const uint8_t>(t.data(), t.size()), &list, nullptr), 1u);
}

TEST(FlashLayoutParse, ZeroLengthGivesAnEmptyList) {
  Parsed p;
  parse(makeTable({{0x41, 4096}}, 0), p);
  ASSERT_EQ(p.rc, 0u);
  EXPECT_EQ(p.list->count, 0u);
  EXPECT_EQ(p.bytes, 8u);
  EXPECT_TRUE(wzfuFlashLayoutRegions(p.list, p.bytes).empty());
}

}  // namespace
