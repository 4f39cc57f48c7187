// Board-configuration text files: their parse and their write into the
// board-configuration region of simulated adapters.
#include "CacheModeHost.h"
#include "cnaImageFile.h"
#include "WzfuLogCapture.h"
#include "netMIVOAPI.h"
#include "sim/SimFlash.h"
#include "wzfuBoardConfig.h"
#include "wzhw.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

struct Item {
  std::string id;
  uint32_t width, byte, bit, value;
  bool operator==(const Item&) const = default;
};

std::vector<Item> parse(const std::string& text, WZFU_STATUS* status) {
  boardConfigItem* items = nullptr;
  uint32_t count = 0;
  *status = parseBoardConfigBuffer(uint32_t(text.size()), text.data(), &items, &count);
  std::vector<Item> out;
  for (uint32_t i = 0; i < count; ++i)
    out.push_back({items[i].ID, items[i].width, items[i].byteOffset, items[i].bitOffset, items[i].value});
  std::free(items);
  return out;
}

class BoardConfigParse : public WzfuLogCapture {};

TEST_F(BoardConfigParse, FieldsAreLaidOutInLineOrder) {
  struct Case {
    const char* name;
    std::string text;
    std::vector<Item> items;
  } cases[] = {
      {"widths from the range", "PORT_MODE [0-7] = 3\nSPEED [0-FFh] = 0x10\n",
       {{"PORT_MODE", 3, 0, 0, 3}, {"SPEED", 8, 0, 3, 0x10}}},
      {"a field past bit 8 moves the next to bit 0 of the next byte", "A [0-3Fh] = 1\nB [0-7] = 2\nC [0-1] = 1\n",
       {{"A", 6, 0, 0, 1}, {"B", 3, 0, 6, 2}, {"C", 1, 1, 0, 1}}},
      {"decimal upper bound", "COUNT [0-255] = ff\n", {{"COUNT", 8, 0, 0, 0xFF}}},
      {"comments, blank lines and CR LF", "; header\n\n   \r\n  ; more\r\nX [0-FFFFh] = 12\r\n", {{"X", 16, 0, 0, 0x12}}},
      {"the last line keeps its last character without a line break", "X [0-FFFFFFFFh] = 1234",
       {{"X", 32, 0, 0, 0x1234}}},
      {"blanks before the bracket are cut", "  NAME   [0-1] = 1\n", {{"  NAME", 1, 0, 0, 1}}},
  };
  for (const Case& c : cases) {
    WZFU_STATUS st = 1;
    EXPECT_EQ(parse(c.text, &st), c.items) << c.name;
    EXPECT_EQ(st, 0u) << c.name;
  }
}

TEST_F(BoardConfigParse, ALineThatIsNoItemRefusesTheWholeText) {
  struct Case {
    std::string text;
    const char* line;
  } cases[] = {
      {"OK [0-1] = 1\nNOBRACKET = 1\n", "parseBoardConfigBuffer() - missing '[' marker for item 'NOBRACKET = 1'"},
      {"[0-1] = 1\n", "parseBoardConfigBuffer() - missing missing ID"},
      {"   [0-1] = 1\n", "parseBoardConfigBuffer() - blank ID"},
      {"X [0-1 = 1\n", "parseBoardConfigBuffer() - missing ']' marker for item 'X [0-1 = 1'"},
      {"X [1-7] = 1\n", "parseBoardConfigBuffer() - invalid range, expected 0-xxxxx for item 'X [1-7] = 1'"},
      {"X [0-FF] = 1\n", "parseBoardConfigBuffer() - unexpected char in upper range [0] for item 'X [0-FF] = 1'"},
      {"X [0-5h] = 1\n", "parseBoardConfigBuffer() - unexpected char in upper range [5] for item 'X [0-5h] = 1'"},
      {"X [0-1] 1\n", "parseBoardConfigBuffer() - missing '=' marker for item 'X [0-1] 1'"},
      {"X [0-1] =   \n", "parseBoardConfigBuffer() - missing VALUE for item 'X [0-1] =   '"},
  };
  for (const Case& c : cases) {
    lines().clear();
    WZFU_STATUS st = 0;
    EXPECT_TRUE(parse(c.text, &st).empty()) << c.text;
    EXPECT_EQ(st, 9u) << c.text;
    EXPECT_EQ(count(3, c.line), 1u) << c.text;
  }
  WZFU_STATUS st = 0;
  boardConfigItem* items = nullptr;
  uint32_t n = 0;
  EXPECT_EQ(parseBoardConfigBuffer(0, "X", &items, &n), 27u);
  EXPECT_EQ(parseBoardConfigBuffer(1, nullptr, &items, &n), 27u);
  EXPECT_TRUE(parse("; only a comment\n", &st).empty());
  EXPECT_EQ(st, 0u);
}

constexpr const char* kR4V = "R4VBRD0001";
constexpr const char* kBrisa = "BRSBRD0001";

class BoardConfigFile : public CacheModeHost {
 protected:
  sim::SimHost buildHost(const std::string& folder) override {
    sim::SimHost h = sim::SimHost::create(folder);
    for (auto [serial, id] : {std::pair{kR4V, wzhw::kR4VIds[0]}, std::pair{kBrisa, wzhw::kBrisaIds[0]}}) {
      sim::AdapterSpec a = sim::makeAdapter(id, serial, 2);
      a.subsysVendorId = wzhw::kVendorId;
      a.subsysDeviceId = 0x0042;
      a.chipRevision = 0x5C;
      h.addR4VAdapter(a);
      sim::addFlashRegion(h, serial, 0x71, Bytes(64, 0xEE));
    }
    return h;
  }
  void SetUp() override {
    CacheModeHost::SetUp();
    ASSERT_EQ(cnaRefreshCacheData(), 0u);
  }
  static uint32_t open(const char* serial) { return openAdapterBySerial(serial); }
  static std::string file(const std::string& text) {
    static int n = 0;
    const std::string path = "board" + std::to_string(++n) + ".txt";
    std::ofstream(path, std::ios::binary) << text;
    return path;
  }
  static std::string text(uint16_t deviceID, bool narrowFields) {
    char t[512];
    std::snprintf(t, sizeof t,
                  "; board configuration\n"
                  "SUBVEND_SUBDEV_ID [0-FFFFFFFFh] = %X\n"
                  "CHECKSUM [0-FFFFFFFFh] = 0\n"
                  "FIELD_A [0-FFFFFFFFh] = 11223344\n"
                  "DEVICE_ID_0 [0-FFFFh] = %X\n"
                  "%s",
                  0x0042u << 16 | wzhw::kVendorId, deviceID,
                  narrowFields ? "FIELD_B [0-FFFFh] = BEEF\nFIELD_C [0-FFh] = 5A\nFIELD_D [0-7] = 5\n" : "");
    return t;
  }
  static Bytes region(const char* serial) { return sim::currentFlashRegion(serial, 0x71).value_or(Bytes{}); }
  static uint32_t sum32(const Bytes& b) {
    uint32_t s = 0;
    for (size_t i = 0; i + 4 <= b.size(); i += 4) s += b[i] | b[i + 1] << 8 | b[i + 2] << 16 | uint32_t(b[i + 3]) << 24;
    return s;
  }
};

TEST_F(BoardConfigFile, ReplaceWritesTheThirtyTwoBitFieldsAndTheChecksum) {
  const uint32_t h = open(kR4V);
  ASSERT_EQ(cnaReplaceBoardConfig(h, file(text(wzhw::kR4VIds[0], false)).c_str()), 0u);
  const Bytes r = region(kR4V);
  EXPECT_EQ(Bytes(r.begin(), r.begin() + 4), Bytes(4, 0xEE)) << "identity fields are never written";
  EXPECT_EQ(Bytes(r.begin() + 8, r.begin() + 12), (Bytes{0x44, 0x33, 0x22, 0x11}));
  EXPECT_EQ(sum32(r), 0u);
  // A 16-bit field refuses the whole text: nothing is written.
  const Bytes before = region(kR4V);
  EXPECT_EQ(cnaReplaceBoardConfig(h, file(text(wzhw::kR4VIds[0], true)).c_str()), 54u);
  EXPECT_EQ(region(kR4V), before);
  // Without a CHECKSUM item nothing is written either.
  EXPECT_EQ(cnaReplaceBoardConfig(h, file("FIELD_A [0-FFFFFFFFh] = 1\n").c_str()), 54u);
  EXPECT_EQ(region(kR4V), before);
  cnaCloseAdapter(h);
}

TEST_F(BoardConfigFile, UpdateNeedsTheBoardsIdsAndWritesFieldsOfEveryWidth) {
  for (auto [serial, id] : {std::pair{kR4V, wzhw::kR4VIds[0]}, std::pair{kBrisa, wzhw::kBrisaIds[0]}}) {
    SCOPED_TRACE(serial);
    const uint32_t h = open(serial);
    const Bytes before = region(serial);
    EXPECT_EQ(cnaUpdateBoardConfig(h, file(text(uint16_t(id + 1), true)).c_str()), 32u);
    EXPECT_EQ(region(serial), before);
    ASSERT_EQ(cnaUpdateBoardConfig(h, file(text(id, true)).c_str()), 0u);
    const Bytes r = region(serial);
    EXPECT_EQ(Bytes(r.begin() + 12, r.begin() + 18), (Bytes{0xEE, 0xEE, 0xEF, 0xBE, 0x5A, uint8_t((0xEE & ~7) | 5)}));
    EXPECT_EQ(sum32(r), 0u);
    cnaCloseAdapter(h);
  }
}

TEST_F(BoardConfigFile, RefusalsWithTheirStatuses) {
  const uint32_t r4v = open(kR4V), brisa = open(kBrisa);
  const std::string good = file(text(wzhw::kR4VIds[0], false));
  // Sizes and kinds no board configuration has, refused before anything is read.
  const std::string large = file("");
  std::filesystem::resize_file(large, kMaxBoardConfigFileBytes + 1);
  ASSERT_EQ(::mkfifo("board.pipe", 0600), 0);
  struct Case {
    const char* name;
    CNA_STATUS got, want;
  } cases[] = {
      {"Brisa takes no replace", cnaReplaceBoardConfig(brisa, good.c_str()), 29},
      {"null path", cnaUpdateBoardConfig(r4v, nullptr), 1},
      {"missing file", cnaReplaceBoardConfig(r4v, "missing.txt"), 12},
      {"empty file", cnaReplaceBoardConfig(r4v, file("").c_str()), 33},
      {"larger than a board configuration", cnaUpdateBoardConfig(r4v, large.c_str()), 33},
      {"a pipe", cnaReplaceBoardConfig(r4v, "board.pipe"), 12},
      {"syntax", cnaReplaceBoardConfig(r4v, file("X [0-FF] = 1\n").c_str()), 54},
      {"unknown adapter", cnaReplaceBoardConfig(9999, good.c_str()), 10},
  };
  for (const Case& c : cases) EXPECT_EQ(c.got, c.want) << c.name;
  EXPECT_EQ(region(kR4V), Bytes(64, 0xEE));
  cnaSetCacheDataMode(0);
  EXPECT_EQ(cnaReplaceBoardConfig(r4v, good.c_str()), 29u);
  cnaCloseAdapter(r4v);
  cnaCloseAdapter(brisa);
}

}  // namespace
