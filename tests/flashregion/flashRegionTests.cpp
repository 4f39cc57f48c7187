// Whole flash regions through the NIC library (vkGetFlashRegion, the two
// port exports) and through the device-management library (cnaGetFlashRegion,
// cnaSetFlashRegion), with failures on demand.
#include "FlashRegionFixture.h"
#include "cnaFlash.h"

namespace {

void putLe32(Bytes& b, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

// A NIC library layout table: header word {version, entry bytes}, a word,
// then 16-byte entries {code word, size, offset, 0}.
Bytes fltTable(uint16_t version, uint16_t entryBytes, const std::vector<std::pair<uint32_t, uint32_t>>& entries) {
  Bytes t(8 + 16 * entries.size(), 0);
  putLe32(t, 0, uint32_t(version) | uint32_t(entryBytes) << 16);
  for (size_t i = 0; i < entries.size(); ++i) {
    putLe32(t, 8 + 16 * i, entries[i].first);
    putLe32(t, 12 + 16 * i, entries[i].second);
  }
  return t;
}

class VkFlashRegionTest : public FlashRegionTest {
 protected:
  void more(sim::SimHost& h) override {
    sim::addFlashRegion(h, kR4VSerial, 0x81, vpd_);
    sim::addFlashRegion(h, kR4VSerial, 0x91, pattern(4096, 9));
  }
  Bytes vpd_ = pattern(300);
};

TEST_F(VkFlashRegionTest, ReadsTheWholeRegionIntoANewBuffer) {
  uint8_t* buffer = nullptr;
  uint32_t size = 0;
  ASSERT_EQ(vkGetFlashRegion(openWz(), 0x81, &buffer, &size), 0u);
  ASSERT_NE(buffer, nullptr);
  EXPECT_EQ(size, vpd_.size());
  EXPECT_EQ(take(buffer, size), vpd_);
}

TEST_F(VkFlashRegionTest, TableOfOneEntryMatchesTheLowByteOfItsCode) {
  // Exactly 24 bytes: version 1, 16 bytes of entries, code 0x81 under a top byte.
  r4vLayout(fltTable(1, 16, {{0xC3000081u, uint32_t(vpd_.size())}}));
  uint8_t* buffer = nullptr;
  uint32_t size = 0;
  ASSERT_EQ(vkGetFlashRegion(openWz(), 0x81, &buffer, &size), 0u);
  EXPECT_EQ(take(buffer, size), vpd_);
}

struct VkFailure {
  const char* name;
  Bytes table;          // empty: the host's own table
  uint32_t region;
  const char* faultEntry;
  uint32_t faultStatus;
  CNA_STATUS expected;  // kMapped: the mapped fault status
};
constexpr CNA_STATUS kMapped = 0xFFFFFFFFu;

class VkFlashRegionFailureTest : public VkFlashRegionTest, public ::testing::WithParamInterface<VkFailure> {};

TEST_P(VkFlashRegionFailureTest, HandsOutNoBufferAndReportsTheFailure) {
  const VkFailure& c = GetParam();
  if (!c.table.empty()) r4vLayout(c.table);
  if (c.faultEntry) fault(c.faultEntry, c.faultStatus, r4vPortName());
  uint8_t sentinel = 0;
  uint8_t* buffer = &sentinel;
  uint32_t size = 77;
  const CNA_STATUS expected = c.expected == kMapped ? cnaMapWZToolsStatus(c.faultStatus) : c.expected;
  EXPECT_EQ(vkGetFlashRegion(openWz(), c.region, &buffer, &size), expected);
  EXPECT_NE(expected, 0u);
  EXPECT_EQ(buffer, nullptr);
  EXPECT_EQ(size, 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, VkFlashRegionFailureTest,
    ::testing::Values(
        VkFailure{"RegionNotInTable", {}, 0x47, nullptr, 0, CNA_STATUS_NOT_FOUND},
        VkFailure{"CodeAboveOneByte", {}, 0x181, nullptr, 0, CNA_STATUS_NOT_FOUND},
        VkFailure{"TableShorterThan24Bytes", Bytes(20, 0), 0x81, nullptr, 0, CNA_STATUS_NOT_FOUND},
        // The header claims four entries; only the first lies in the table.
        VkFailure{"CountBeyondTheTable", fltTable(1, 64, {{0x91, 4096}}), 0x81, nullptr, 0, CNA_STATUS_NOT_FOUND},
        VkFailure{"LayoutCannotBeRead", {}, 0x81, "wz_r4v_get_flt", WZ_STATUS_BUSY, kMapped},
        VkFailure{"RegionCannotBeRead", {}, 0x81, "wz_r4v_read_flash_region", WZ_STATUS_FLASH_READ_ERROR, kMapped}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(VkFlashRegionTest, NullOutPointerAnswers1) {
  uint32_t size = 0;
  uint8_t* buffer = nullptr;
  EXPECT_EQ(vkGetFlashRegion(openWz(), 0x81, nullptr, &size), CNA_STATUS_INVALID_PARAMETER);
  EXPECT_EQ(vkGetFlashRegion(openWz(), 0x81, &buffer, nullptr), CNA_STATUS_INVALID_PARAMETER);
}

// ---- device-management regions ----------------------------------------------

TEST_F(FlashRegionTest, DraventRegionComesWholeFromTheLayoutSize) {
  uint8_t* buffer = nullptr;
  uint32_t size = 0;
  ASSERT_EQ(cnaGetFlashRegion(openMv(0), 0x46, &buffer, &size), 0u);
  EXPECT_EQ(take(buffer, size), sim::draventFlashMacRegion(drv_.ports[0]));
  ASSERT_EQ(cnaGetFlashRegion(openMv(1), 0x17, &buffer, &size), 0u);
  EXPECT_EQ(take(buffer, size), sim::draventFcoeRegion(drv_.ports[1]));
}

struct MvFailure {
  const char* name;
  const char* faultEntry;  // on the adapter's serial
  bool dropRegion;
  bool emptyLayout;
  CNA_STATUS expected;
};

class MvFlashRegionFailureTest : public FlashRegionTest, public ::testing::WithParamInterface<MvFailure> {};

TEST_P(MvFlashRegionFailureTest, HandsOutNoBufferAndReportsTheFailure) {
  const MvFailure& c = GetParam();
  if (c.faultEntry) fault(c.faultEntry, wzmivo::kInvalidParameter, kDrvSerial);
  if (c.dropRegion || c.emptyLayout)
    sim::update([&](sim::Node& root) {
      root.child("dravent")->find("adapter", "serial", kDrvSerial)->removeIf([&](const sim::Node& n) {
        return n.name == "region" && (c.emptyLayout || n.getU("code") == 0x41);
      });
    });
  uint8_t sentinel = 0;
  uint8_t* buffer = &sentinel;
  uint32_t size = 77;
  EXPECT_EQ(cnaGetFlashRegion(openMv(0), 0x41, &buffer, &size), c.expected);
  EXPECT_EQ(buffer, nullptr);
  EXPECT_EQ(size, 0u);
}

INSTANTIATE_TEST_SUITE_P(Cases, MvFlashRegionFailureTest,
                         ::testing::Values(MvFailure{"RegionNotInLayout", nullptr, true, false, CNA_STATUS_NOT_FOUND},
                                           MvFailure{"LayoutOfNoEntries", nullptr, false, true, CNA_STATUS_NOT_FOUND},
                                           MvFailure{"LayoutCannotBeRead", "MVGetOptionRomLayout", false, false,
                                                     CNA_STATUS_SYSTEM_CALL_FAILED},
                                           MvFailure{"RegionCannotBeRead", "MVGetOptionRomEx", false, false,
                                                     CNA_STATUS_FLASH_READ}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(FlashRegionTest, DraventRegionReadNeedsBothOutPointers) {
  uint8_t* buffer = nullptr;
  uint32_t size = 0;
  EXPECT_EQ(cnaGetFlashRegion(openMv(0), 0x41, nullptr, &size), CNA_STATUS_INVALID_PARAMETER);
  EXPECT_EQ(cnaGetFlashRegion(openMv(0), 0x41, &buffer, nullptr), CNA_STATUS_INVALID_PARAMETER);
}

TEST_F(FlashRegionTest, DraventRegionWriteLandsWholeOrReports27) {
  const uint32_t dev = openMv(0);
  const Bytes data = pattern(1280 + 2 * 1536, 3);
  ASSERT_EQ(cnaSetFlashRegion(dev, 0x41, data.data(), uint32_t(data.size())), 0u);
  EXPECT_EQ(sim::currentDraventFlashRegion(kDrvSerial, 0x41), data);

  fault("MVUpdateOptionRomEx2", wzmivo::kAdapterResetting, kDrvSerial);
  const Bytes other = pattern(data.size(), 5);
  EXPECT_EQ(cnaSetFlashRegion(dev, 0x41, other.data(), uint32_t(other.size())), CNA_STATUS_FLASH_WRITE);
  EXPECT_EQ(sim::currentDraventFlashRegion(kDrvSerial, 0x41), data);
}

// ---- the two port exports over the NIC library --------------------------------

TEST_F(VkFlashRegionTest, PortExportsReadAndWriteARegion) {
  const uint32_t port = vkPort();
  Bytes buffer(4096, 0);
  ASSERT_EQ(cnaMVGetOptionRomRegion(port, 0x91, uint32_t(buffer.size()), buffer.data()), 0u);
  EXPECT_EQ(buffer, pattern(4096, 9));

  Bytes data = pattern(4096, 40);
  ASSERT_EQ(cnaMVSetOptionRomRegion(port, 0x91, uint32_t(data.size()), data.data()), 0u);
  EXPECT_EQ(sim::currentFlashRegion(kR4VSerial, 0x91), data);
  auto writes = sim::currentFlashWrites(kR4VSerial);
  ASSERT_FALSE(writes.empty());
  EXPECT_EQ(writes.back().region, 0x91u);
}

TEST_F(VkFlashRegionTest, PortExportsRefuseWhatTheyCannotServe) {
  Bytes buffer(4096, 0xEE);
  const uint32_t dravent = mvPort(0);
  const uint32_t demo = mvPort(0, 1);
  const uint32_t vanished = vkPort("{00000000-0000-0000-0000-000000000000}");
  for (auto fn : {cnaMVGetOptionRomRegion, cnaMVSetOptionRomRegion}) {
    EXPECT_EQ(fn(dravent, 0x91, 4096, buffer.data()), CNA_STATUS_NOT_SUPPORTED);
    EXPECT_EQ(fn(demo, 0x91, 4096, buffer.data()), CNA_STATUS_NOT_SUPPORTED);
    EXPECT_EQ(fn(9999, 0x91, 4096, buffer.data()), CNA_STATUS_INVALID_HANDLE);
    EXPECT_EQ(fn(vkPort(), 0x91, 4096, nullptr), CNA_STATUS_INVALID_PARAMETER);
    WZ_HANDLE h = nullptr;
    const CNA_STATUS openFailure = cnaMapWZToolsStatus(cna_open_handle("{00000000-0000-0000-0000-000000000000}", &h));
    EXPECT_NE(openFailure, 0u);
    EXPECT_EQ(fn(vanished, 0x91, 4096, buffer.data()), openFailure);
  }
  EXPECT_EQ(buffer, Bytes(4096, 0xEE));
  cnaFreeLibrary();
  EXPECT_EQ(cnaMVGetOptionRomRegion(vkPort(), 0x91, 4096, buffer.data()), CNA_STATUS_LIBRARY_NOT_LOADED);
  EXPECT_EQ(cnaMVSetOptionRomRegion(vkPort(), 0x91, 4096, buffer.data()), CNA_STATUS_LIBRARY_NOT_LOADED);
}

TEST_F(VkFlashRegionTest, PortExportsReport28WhenTheRegionFails) {
  const uint32_t port = vkPort();
  Bytes buffer(4096, 0);
  // The NIC library reads or writes exactly the size given: a short buffer fails.
  EXPECT_EQ(cnaMVGetOptionRomRegion(port, 0x91, 100, buffer.data()), CNA_STATUS_FLASH_DATA_INVALID);
  EXPECT_EQ(cnaMVSetOptionRomRegion(port, 0x91, 100, buffer.data()), CNA_STATUS_FLASH_DATA_INVALID);
  fault("wz_r4v_read_flash_region", WZ_STATUS_FLASH_READ_ERROR, r4vPortName());
  EXPECT_EQ(cnaMVGetOptionRomRegion(port, 0x91, 4096, buffer.data()), CNA_STATUS_FLASH_DATA_INVALID);
  EXPECT_EQ(sim::currentFlashRegion(kR4VSerial, 0x91), pattern(4096, 9));
}

}  // namespace

namespace {

TEST_F(VkFlashRegionTest, LayoutExportsGiveEveryRegionOfTheDriversTable) {
  const uint32_t port = vkPort();
  CNA_FLASH_LAYOUT_TABLE* table = nullptr;
  uint32_t size = 0;
  ASSERT_EQ(cnaMVGetOptionRomLayout2(port, &table, &size), 0u);
  ASSERT_EQ(table->count, 2u);
  EXPECT_EQ(size, 8u + 48u * 2u);
  EXPECT_EQ(table->byteSize, size);
  EXPECT_EQ(table->entries[0].region, 0x81u);
  EXPECT_EQ(table->entries[0].size, 300u);
  EXPECT_EQ(table->entries[1].region, 0x91u);
  EXPECT_EQ(table->entries[1].size, 4096u);
  EXPECT_EQ(table->entries[1].word3, 300u) << "the third word (the region's offset here) passes through";
  cnaFreeMem(table);

  wzfuFlashLayoutList* list = nullptr;
  ASSERT_EQ(cnaMVGetOptionRomLayout(port, &list, &size), 0u);
  EXPECT_EQ(list->count, 2u);
  EXPECT_EQ(size, 8u + 8u * 2u);
  cnaFreeMem(list);
}

TEST_F(VkFlashRegionTest, LayoutExportsOverBrokenTablesAndOtherPorts) {
  const uint32_t port = vkPort();
  CNA_FLASH_LAYOUT_TABLE* table = nullptr;
  wzfuFlashLayoutList* list = nullptr;
  uint32_t size = 7;
  // Attributes in the high byte of the code word.
  r4vLayout(fltTable(1, 0x30, {{0x81 | 0x80u << 24, 16}, {0x91, 32}, {0x2E, 64}}));
  ASSERT_EQ(cnaMVGetOptionRomLayout2(port, &table, &size), 0u);
  EXPECT_EQ(table->count, 3u);
  EXPECT_EQ(table->entries[0].attributes, 0x80u);
  cnaFreeMem(table);
  // A table of 24 bytes whose entry area is empty.
  r4vLayout(fltTable(1, 0, {{0x81, 16}}));
  EXPECT_EQ(cnaMVGetOptionRomLayout2(port, &table, &size), 60u);
  EXPECT_EQ(table, nullptr);
  EXPECT_EQ(size, 0u);
  ASSERT_EQ(cnaMVGetOptionRomLayout(port, &list, &size), 0u);
  EXPECT_EQ(list->count, 0u);
  cnaFreeMem(list);
  // An entry count past the table's end is no table.
  r4vLayout(fltTable(1, 0x40, {{0x81, 16}}));
  EXPECT_EQ(cnaMVGetOptionRomLayout2(port, &table, &size), 60u);
  EXPECT_EQ(cnaMVGetOptionRomLayout(port, &list, &size), 28u);
  // Others refuse before any table is read.
  EXPECT_EQ(cnaMVGetOptionRomLayout2(port, nullptr, &size), 1u);
  EXPECT_EQ(cnaMVGetOptionRomLayout(port, &list, nullptr), 1u);
  EXPECT_EQ(cnaMVGetOptionRomLayout2(mvPort(), &table, &size), 29u);
  EXPECT_EQ(cnaMVGetOptionRomLayout(mvPort(), &list, &size), 29u);
  EXPECT_EQ(cnaMVGetOptionRomLayout2(9999, &table, &size), 10u);
  fault("wz_r4v_get_flt", WZ_STATUS_NOT_FOUND);
  EXPECT_NE(cnaMVGetOptionRomLayout2(port, &table, &size), 0u);
  EXPECT_EQ(cnaMVGetOptionRomLayout(port, &list, &size), 28u);
}

}  // namespace
