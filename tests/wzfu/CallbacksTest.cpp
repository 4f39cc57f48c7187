// The device table's callbacks over the NIC library stand-in and the host's
// flash state.
#include "TestHost.h"
#include "cnaWZFU.h"
#include "netMIVOAPI.h"
#include "sim/SimFlash.h"
#include "wzhw.h"
#include "wztools.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr const char* kSerial = "R4V-FLASH-0001";
const uint32_t kR4V = wzhw::kR4VIds[0];

sim::Bytes pattern(size_t n, uint8_t start) {
  sim::Bytes b(n);
  for (size_t i = 0; i < n; ++i) b[i] = uint8_t(start + i * 7);
  return b;
}

class WzfuCallbacks : public TestHost {
 protected:
  sim::SimHost buildHost(const std::string& folder) override {
    sim::AdapterSpec a = sim::makeAdapter(kR4V, kSerial, 2);
    names = {a.ports[0].name, a.ports[1].name};
    auto h = sim::SimHost::create(folder);
    h.addR4VAdapter(a);
    sim::addFlashRegion(h, kSerial, 0x41, pattern(64, 1));
    sim::addFlashRegion(h, kSerial, 0x81, pattern(256, 9), 0x80);
    sim::addFlashRegion(h, kSerial, 0x74, pattern(1024, 3));
    return h;
  }

  void SetUp() override {
    TestHost::SetUp();
    cnaWZFURegisterDevices();
    ASSERT_EQ(wz_open_handle(names[0].c_str(), &handle, 0, 0, 0), WZ_STATUS_SUCCESS);
  }
  void TearDown() override {
    if (handle != nullptr) wz_close_handle(handle);
    TestHost::TearDown();
  }

  // The table entry of the registered R4V device, as the engines reach it.
  const wzfuDeviceEntry& entry() {
    const int32_t i = wzfuFindDevice(kR4V);
    EXPECT_GE(i, 0);
    return wzfuDeviceTable.entries[i < 0 ? 0 : i];
  }

  void failOnDemand(const std::string& entryPoint, uint32_t status) {
    sim::update([&](sim::Node& root) { sim::setFault(root, entryPoint, status); });
  }
  void setLayoutBytes(const sim::Bytes& table) {
    sim::update([&](sim::Node& root) { sim::setFlashLayoutOverride(*sim::findAdapterBySerial(root, kSerial), table); });
  }

  std::vector<std::string> names;
  WZ_HANDLE handle = nullptr;
};

struct ListOwner {
  wzfuFlashLayoutList* list = nullptr;
  ~ListOwner() { std::free(list); }
};

TEST_F(WzfuCallbacks, RegistrationIsIdempotentWithOneIdPerFamily) {
  cnaWZFURegisterDevices();
  ASSERT_EQ(wzfuDeviceTable.count, 3);
  EXPECT_EQ(wzfuDeviceTable.entries[0].deviceID, wzhw::kR4VIds[0]);
  EXPECT_EQ(wzfuDeviceTable.entries[1].deviceID, wzhw::kCorlaIds[0]);
  EXPECT_EQ(wzfuDeviceTable.entries[2].deviceID, wzhw::kBrisaIds[0]);
  for (int i = 0; i < 3; ++i) {
    const wzfuDeviceEntry& e = wzfuDeviceTable.entries[i];
    EXPECT_EQ(e.wzfuReadFlashRegion, &cnaWZFUReadFlashRegion);
    EXPECT_EQ(e.wzfuWriteFlashRegion, &cnaWZFUWriteFlashRegion);
    EXPECT_EQ(e.wzfuGetFlashLayoutTable, &cnaWZFUGetFlashLayoutTable);
    EXPECT_EQ(e.log, &cnaWZFULog);
    EXPECT_EQ(e.getActiveFWVersion, &cnaWZFUGetActiveFWVersion);
  }
}

TEST_F(WzfuCallbacks, LayoutListComesFromTheHostsRegions) {
  ListOwner l;
  uint32_t bytes = 0;
  ASSERT_EQ(entry().wzfuGetFlashLayoutTable(&handle, &l.list, &bytes), 0u);
  ASSERT_NE(l.list, nullptr);
  ASSERT_EQ(l.list->count, 3u);
  EXPECT_EQ(bytes, 8u + 8u * 3);
  const auto r = wzfuFlashLayoutRegions(l.list, bytes);
  EXPECT_EQ(r[0].Region, 0x41u);
  EXPECT_EQ(r[0].Size, 64u);
  EXPECT_EQ(r[1].Region, 0x81u);  // attributes stay out of the code
  EXPECT_EQ(r[1].Size, 256u);
  EXPECT_EQ(r[2].Region, 0x74u);
  EXPECT_EQ(r[2].Size, 1024u);
}

TEST_F(WzfuCallbacks, StandInTableHasTheNicLibraryFormat) {
  void* table = nullptr;
  uint32_t length = 0;
  ASSERT_EQ(wz_r4v_get_flt(handle, &table, &length), WZ_STATUS_SUCCESS);
  ASSERT_EQ(length, 8u + 16u * 3);
  const sim::Bytes t(static_cast<uint8_t*>(table), static_cast<uint8_t*>(table) + length);
  EXPECT_EQ(wz_r4v_freemem(table), WZ_STATUS_SUCCESS);
  auto le32 = [&](size_t at) { return uint32_t(t[at] | t[at + 1] << 8 | t[at + 2] << 16 | uint32_t(t[at + 3]) << 24); };
  EXPECT_EQ(t[0] | t[1] << 8, 1);       // version
  EXPECT_EQ(t[2] | t[3] << 8, 16 * 3);  // byte length of the entries
  EXPECT_EQ(le32(8 + 16), 0x80000081u);  // attributes in bits 24..31
  EXPECT_EQ(le32(12 + 16), 256u);
  EXPECT_EQ(wz_r4v_freemem(nullptr), WZ_STATUS_INVALID_PARAMETER);
}

TEST_F(WzfuCallbacks, RegionBufferThenReadGivesTheRegionsBytes) {
  uint32_t size = 0;
  uint8_t* buffer = nullptr;
  ASSERT_EQ(wzfuMakeFlashRegionBuffer(&handle, kR4V, 0x81, &size, &buffer), 0u);
  ASSERT_EQ(size, 256u);
  EXPECT_EQ(entry().wzfuReadFlashRegion(&handle, 0x81, size, buffer), 0u);
  EXPECT_EQ(sim::Bytes(buffer, buffer + size), pattern(256, 9));
  std::free(buffer);
}

TEST_F(WzfuCallbacks, WrittenRegionIsReadBackAndRecorded) {
  const sim::Bytes fresh = pattern(64, 0x55);
  ASSERT_EQ(entry().wzfuWriteFlashRegion(&handle, 0x41, uint32_t(fresh.size()), fresh.data()), 0u);

  // The flash is the adapter's: the other port reads the new bytes too.
  WZ_HANDLE other = nullptr;
  ASSERT_EQ(wz_open_handle(names[1].c_str(), &other, 0, 0, 0), WZ_STATUS_SUCCESS);
  sim::Bytes back(64);
  EXPECT_EQ(entry().wzfuReadFlashRegion(&other, 0x41, uint32_t(back.size()), back.data()), 0u);
  wz_close_handle(other);
  EXPECT_EQ(back, fresh);

  const auto writes = sim::currentFlashWrites(kSerial);
  ASSERT_EQ(writes.size(), 1u);
  EXPECT_EQ(writes[0].region, 0x41u);
  EXPECT_EQ(writes[0].data, fresh);
  EXPECT_EQ(sim::currentFlashRegion(kSerial, 0x81), pattern(256, 9));  // untouched
}

// A write's bytes are kept once, in its region: the record shows them while
// the region still holds them, and always tells the region and the size.
TEST_F(WzfuCallbacks, WriteRecordsShowTheirBytesWhileTheRegionHoldsThem) {
  const sim::Bytes first = pattern(64, 0x10), second = pattern(64, 0x20), other = pattern(256, 0x30);
  ASSERT_EQ(entry().wzfuWriteFlashRegion(&handle, 0x41, 64, first.data()), 0u);
  ASSERT_EQ(entry().wzfuWriteFlashRegion(&handle, 0x41, 64, second.data()), 0u);
  ASSERT_EQ(entry().wzfuWriteFlashRegion(&handle, 0x81, 256, other.data()), 0u);
  struct Expected {
    uint32_t region;
    size_t size;
    sim::Bytes data;
  };
  auto check = [&](const std::vector<Expected>& want) {
    const auto writes = sim::currentFlashWrites(kSerial);
    ASSERT_EQ(writes.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) {
      SCOPED_TRACE(i);
      EXPECT_EQ(writes[i].seq, i + 1);
      EXPECT_EQ(writes[i].region, want[i].region);
      EXPECT_EQ(writes[i].size, want[i].size);
      EXPECT_EQ(writes[i].data, want[i].data);
    }
  };
  check({{0x41, 64, {}}, {0x41, 64, second}, {0x81, 256, other}});
  // A change of the region that is no write (a test's edit) ends the bytes
  // of its last write too.
  sim::update([&](sim::Node& root) {
    sim::setFlashRegion(*sim::findAdapterBySerial(root, kSerial), 0x81, pattern(256, 0x40), 0x80);
  });
  check({{0x41, 64, {}}, {0x41, 64, second}, {0x81, 256, {}}});
  EXPECT_EQ(sim::currentFlashRegion(kSerial, 0x41), second);
}

TEST_F(WzfuCallbacks, RefusedWritesChangeNothingAndAreNotRecorded) {
  const sim::Bytes wrongSize = pattern(63, 0x11);
  EXPECT_EQ(entry().wzfuWriteFlashRegion(&handle, 0x41, uint32_t(wrongSize.size()), wrongSize.data()), 1u);
  const sim::Bytes data = pattern(64, 0x22);
  EXPECT_EQ(entry().wzfuWriteFlashRegion(&handle, 0x99, uint32_t(data.size()), data.data()), 1u);
  EXPECT_TRUE(sim::currentFlashWrites(kSerial).empty());
  EXPECT_EQ(sim::currentFlashRegion(kSerial, 0x41), pattern(64, 1));
}

TEST_F(WzfuCallbacks, ReadOfAMissingRegionOrIntoAShortBufferFails) {
  sim::Bytes buf(1024);
  EXPECT_EQ(entry().wzfuReadFlashRegion(&handle, 0x99, uint32_t(buf.size()), buf.data()), 1u);
  EXPECT_EQ(entry().wzfuReadFlashRegion(&handle, 0x74, 1023, buf.data()), 1u);
}

TEST_F(WzfuCallbacks, NullDevicePointerFailsWithoutReachingTheLibrary) {
  sim::Bytes buf(64);
  ListOwner l;
  uint32_t bytes = 7, a = 1, b = 1, c = 1;
  EXPECT_EQ(cnaWZFUReadFlashRegion(nullptr, 0x41, 64, buf.data()), 1u);
  EXPECT_EQ(cnaWZFUWriteFlashRegion(nullptr, 0x41, 64, buf.data()), 1u);
  EXPECT_EQ(cnaWZFUGetFlashLayoutTable(nullptr, &l.list, &bytes), 1u);
  EXPECT_EQ(l.list, nullptr);
  EXPECT_EQ(bytes, 0u);
  EXPECT_EQ(cnaWZFUGetActiveFWVersion(nullptr, &a, &b, &c), 1u);
  EXPECT_TRUE(sim::currentFlashWrites(kSerial).empty());
}

TEST_F(WzfuCallbacks, ActiveFirmwareVersionIsParsed) {
  uint32_t major = 0, minor = 0, sub = 0;
  ASSERT_EQ(entry().getActiveFWVersion(&handle, &major, &minor, &sub), 0u);
  EXPECT_EQ(major, 4u);
  EXPECT_EQ(minor, 8u);
  EXPECT_EQ(sub, 12u);
}

TEST_F(WzfuCallbacks, UnparsableFirmwareVersionFailsWithZeros) {
  sim::update([&](sim::Node& root) { sim::findAdapterBySerial(root, kSerial)->set("activeFw", "4.8"); });
  uint32_t major = 9, minor = 9, sub = 9;
  EXPECT_EQ(entry().getActiveFWVersion(&handle, &major, &minor, &sub), 1u);
  EXPECT_EQ(major + minor + sub, 0u);
}

// ---- failures on demand ---------------------------------------------------------

TEST_F(WzfuCallbacks, ReadFailureOnDemandGives1) {
  failOnDemand("wz_r4v_read_flash_region", WZ_STATUS_FLASH_READ_ERROR);
  sim::Bytes buf(64, 0xEE);
  EXPECT_EQ(entry().wzfuReadFlashRegion(&handle, 0x41, 64, buf.data()), 1u);
}

TEST_F(WzfuCallbacks, WriteFailureOnDemandGives1AndLeavesTheFlash) {
  failOnDemand("wz_r4v_write_flash_region", WZ_STATUS_FLASH_WRITE_ERROR);
  const sim::Bytes data = pattern(64, 0x33);
  EXPECT_EQ(entry().wzfuWriteFlashRegion(&handle, 0x41, 64, data.data()), 1u);
  EXPECT_TRUE(sim::currentFlashWrites(kSerial).empty());
  EXPECT_EQ(sim::currentFlashRegion(kSerial, 0x41), pattern(64, 1));
}

TEST_F(WzfuCallbacks, LayoutFailureOnDemandGives1AndNoList) {
  failOnDemand("wz_r4v_get_flt", WZ_STATUS_FLASH_READ_ERROR);
  ListOwner l;
  uint32_t bytes = 5;
  EXPECT_EQ(entry().wzfuGetFlashLayoutTable(&handle, &l.list, &bytes), 1u);
  EXPECT_EQ(l.list, nullptr);
  EXPECT_EQ(bytes, 0u);
  uint32_t size = 1;
  uint8_t* buffer = nullptr;
  EXPECT_EQ(wzfuMakeFlashRegionBuffer(&handle, kR4V, 0x41, &size, &buffer), 1u);
  EXPECT_EQ(buffer, nullptr);
}

TEST_F(WzfuCallbacks, FirmwareVersionFailureOnDemandGives1) {
  failOnDemand("wz_get_active_fw_version", WZ_STATUS_SYSTEM_ERROR);
  uint32_t major = 1, minor = 1, sub = 1;
  EXPECT_EQ(entry().getActiveFWVersion(&handle, &major, &minor, &sub), 1u);
  EXPECT_EQ(major + minor + sub, 0u);
}

// ---- broken layout tables from the device -------------------------------------------

sim::Bytes tableOf(uint16_t len, size_t entries) {
  sim::Bytes t(8 + 16 * entries, 0);
  t[0] = 1;
  t[2] = uint8_t(len);
  t[3] = uint8_t(len >> 8);
  for (size_t i = 0; i < entries; ++i) {
    t[8 + 16 * i] = uint8_t(0x41 + i);
    t[12 + 16 * i] = 64;
  }
  return t;
}

TEST_F(WzfuCallbacks, TableOf24BytesGivesAList) {
  setLayoutBytes(tableOf(16, 1));
  ListOwner l;
  uint32_t bytes = 0;
  ASSERT_EQ(entry().wzfuGetFlashLayoutTable(&handle, &l.list, &bytes), 0u);
  ASSERT_EQ(l.list->count, 1u);
  EXPECT_EQ(wzfuFlashLayoutRegions(l.list, bytes)[0].Region, 0x41u);
}

struct BrokenTable {
  const char* name;
  sim::Bytes table;
};

class WzfuBrokenDeviceTable : public WzfuCallbacks, public ::testing::WithParamInterface<BrokenTable> {};

TEST_P(WzfuBrokenDeviceTable, GivesStatus1AndNoRegionBuffer) {
  setLayoutBytes(GetParam().table);
  ListOwner l;
  uint32_t bytes = 5;
  EXPECT_EQ(entry().wzfuGetFlashLayoutTable(&handle, &l.list, &bytes), 1u);
  EXPECT_EQ(l.list, nullptr);
  EXPECT_EQ(bytes, 0u);
  uint32_t size = 1;
  uint8_t* buffer = nullptr;
  EXPECT_EQ(wzfuMakeFlashRegionBuffer(&handle, kR4V, 0x41, &size, &buffer), 1u);
  EXPECT_EQ(buffer, nullptr);
  EXPECT_EQ(size, 0u);
}

sim::Bytes cut(sim::Bytes b, size_t n) {
  b.resize(n);
  return b;
}

INSTANTIATE_TEST_SUITE_P(Tables, WzfuBrokenDeviceTable,
                         ::testing::Values(BrokenTable{"only_23_bytes", cut(tableOf(16, 1), 23)},
                                           BrokenTable{"header_alone", cut(tableOf(0, 0), 8)},
                                           BrokenTable{"count_beyond_buffer", tableOf(16 * 40, 2)},
                                           BrokenTable{"second_entry_cut_short", cut(tableOf(32, 2), 30)}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(WzfuCallbacks, RegionMissingFromTheLayoutGives28) {
  uint32_t size = 1;
  uint8_t* buffer = nullptr;
  EXPECT_EQ(wzfuMakeFlashRegionBuffer(&handle, kR4V, 0x2E, &size, &buffer), 28u);
  EXPECT_EQ(buffer, nullptr);
  EXPECT_EQ(cnaMapWZFUStatus(28), 49u);
}

// ---- log lines through the event log -------------------------------------------------

class WzfuEventLog : public WzfuCallbacks {
 protected:
  void SetUp() override {
    WzfuCallbacks::SetUp();
    logPath = hostDir() + "/wzfu-events.log";
    ASSERT_EQ(cnaSetEventLogFile(logPath.c_str()), 0u);
    ASSERT_EQ(cnaSetEventLogFilter(0), 0u);
    ASSERT_GE(wzfuFindDevice(kR4V), 0);  // makes the glue's log slot current
  }
  // The message part of each of the glue's lines, after "<time>:cnaWZFU(<line>):".
  std::vector<std::string> messages() {
    std::vector<std::string> out;
    std::ifstream in(logPath);
    for (std::string line; std::getline(in, line);) {
      const auto at = line.find(":cnaWZFU(");
      if (at == std::string::npos) continue;  // lines of other units
      const auto end = line.find("):", at);
      out.push_back(end == std::string::npos ? line : line.substr(end + 2));
    }
    return out;
  }
  std::string logPath;
};

TEST_F(WzfuEventLog, LongLineIsCutTo255AndPercentSignsStay) {
  wzfuLog(WZFU_LOG_ERROR, "%s", std::string(300, 'q').c_str());
  wzfuLog(WZFU_LOG_INFO, "done 100%% %s", "%s%n%x");
  const auto m = messages();
  ASSERT_EQ(m.size(), 2u);
  EXPECT_EQ(m[0], std::string(255, 'q'));
  EXPECT_EQ(m[1], "done 100% %s%n%x");
}

TEST_F(WzfuEventLog, LevelsFollowTheFilter) {
  ASSERT_EQ(cnaSetEventLogFilter(2), 0u);
  cnaWZFULog(WZFU_LOG_TRACE, "trace line");
  cnaWZFULog(WZFU_LOG_INFO, "info line");
  cnaWZFULog(WZFU_LOG_WARNING, "warning line");
  cnaWZFULog(WZFU_LOG_ERROR, "error line");
  cnaWZFULog(4, "unknown level");
  EXPECT_EQ(messages(), (std::vector<std::string>{"warning line", "error line"}));
}

TEST_F(WzfuEventLog, RegionCallbacksWriteTheirLines) {
  sim::Bytes buf(64);
  ASSERT_EQ(cnaWZFUReadFlashRegion(&handle, 0x41, 64, buf.data()), 0u);
  failOnDemand("wz_r4v_read_flash_region", WZ_STATUS_FLASH_READ_ERROR);
  EXPECT_EQ(cnaWZFUReadFlashRegion(&handle, 0x41, 64, buf.data()), 1u);
  ASSERT_EQ(cnaWZFUWriteFlashRegion(&handle, 0x41, 64, buf.data()), 0u);
  failOnDemand("wz_r4v_write_flash_region", WZ_STATUS_FLASH_WRITE_ERROR);
  EXPECT_EQ(cnaWZFUWriteFlashRegion(&handle, 0x41, 64, buf.data()), 1u);
  EXPECT_EQ(messages(), (std::vector<std::string>{
                            "cnaWZFUReadFlashRegion: (  region=65, bufsize=64 .. )",
                            "cnaWZFUReadFlashRegion: (  region=65, bufsize=64 .. )",
                            "cnaWZFUReadFlashRegion: wz_r4v_read_flash_region( 0x41, 64 ) failed with error 26",
                            "cnaWZFUWriteFlashRegion: Write Flash Region call wz_r4v_write_flash_region( 0x41, 64, ..)",
                            "cnaWZFUWriteFlashRegion: Write Flash Region 0x41 Success",
                            "cnaWZFUWriteFlashRegion: Write Flash Region call wz_r4v_write_flash_region( 0x41, 64, ..)",
                            "cnaWZFUWriteFlashRegion: wz_r4v_write_flash_region( x41, 64 ) failed with error 27",
                        }));
}

}  // namespace
