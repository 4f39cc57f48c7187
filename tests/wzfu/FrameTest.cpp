#include "FreshProcess.h"
#include "wzfu.h"
#include "plat/clock.h"
#include "wzhw.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace {

// What the fake callbacks answer and what they saw.
struct FakeDevice {
  std::vector<std::pair<uint32_t, uint32_t>> regions;  // code, size
  uint32_t layoutStatus = 0;
  uint32_t claimedCount = 0xFFFFFFFF;  // overrides the list's count when set
  int layoutCalls = 0;
  std::vector<std::pair<uint32_t, std::string>> lines;
};
FakeDevice gFake;

uint32_t fakeRead(void*, uint32_t, uint32_t, uint8_t*) { return 0; }
uint32_t fakeWrite(void*, uint32_t, uint32_t, const uint8_t*) { return 0; }
uint32_t fakeVersion(void*, uint32_t*, uint32_t*, uint32_t*) { return 0; }
void fakeLog(uint32_t level, const char* text) { gFake.lines.emplace_back(level, text); }

uint32_t fakeLayout(void*, wzfuFlashLayoutList** list, uint32_t* bytes) {
  ++gFake.layoutCalls;
  if (gFake.layoutStatus != 0) return gFake.layoutStatus;
  const uint32_t n = uint32_t(gFake.regions.size());
  auto* l = static_cast<wzfuFlashLayoutList*>(std::malloc(wzfuFlashLayoutListSize(n)));
  l->byteSize = wzfuFlashLayoutListSize(n);
  l->count = n;
  auto r = wzfuFlashLayoutRegions(l, l->byteSize);
  for (uint32_t i = 0; i < n; ++i) r[i] = {gFake.regions[i].first, gFake.regions[i].second};
  if (gFake.claimedCount != 0xFFFFFFFF) l->count = gFake.claimedCount;
  *list = l;
  *bytes = wzfuFlashLayoutListSize(n);
  return 0;
}

wzfuDeviceEntry fakeEntry(uint32_t id) { return {id, fakeRead, fakeWrite, fakeLayout, fakeLog, fakeVersion}; }

const uint32_t kR4V = wzhw::kR4VIds[0];
const uint32_t kCorla = wzhw::kCorlaIds[0];
const uint32_t kBrisa = wzhw::kBrisaIds[0];

class WzfuFrameBase : public ::testing::Test {
 protected:
  void SetUp() override { gFake = {}; }
};
// The device table is never emptied: each case starts from an empty one.
using WzfuFrame = FreshProcess<WzfuFrameBase>;

// ---- device table ---------------------------------------------------------

TEST_F(WzfuFrame, AddingAnIdTwiceKeepsOneEntry) {
  if (ranInFreshProcess()) return;
  ASSERT_TRUE(wzfuAddDevice(fakeEntry(kR4V)));
  ASSERT_TRUE(wzfuAddDevice(fakeEntry(kCorla)));
  ASSERT_TRUE(wzfuAddDevice(fakeEntry(kR4V)));
  EXPECT_EQ(wzfuDeviceTable.count, 2);
  EXPECT_EQ(wzfuFindDevice(kR4V), 0);
  EXPECT_EQ(wzfuFindDevice(kCorla), 1);
  EXPECT_EQ(wzfuFindDevice(kBrisa), -1);
}

TEST_F(WzfuFrame, TableStopsAtItsHundredthEntry) {
  if (ranInFreshProcess()) return;
  for (uint32_t i = 0; i < uint32_t(WZFU_MAX_DEVICES); ++i) ASSERT_TRUE(wzfuAddDevice(fakeEntry(0x1000 + i)));
  EXPECT_FALSE(wzfuAddDevice(fakeEntry(0x2000)));
  EXPECT_EQ(wzfuDeviceTable.count, WZFU_MAX_DEVICES);
  EXPECT_EQ(wzfuFindDevice(0x2000), -1);
  EXPECT_EQ(wzfuFindDevice(0x1000 + 99), 99);
}

// ---- logger -----------------------------------------------------------------

TEST_F(WzfuFrame, LinesAreDroppedUntilALookupSucceeds) {
  if (ranInFreshProcess()) return;
  ASSERT_TRUE(wzfuAddDevice(fakeEntry(kR4V)));
  wzfuLog(WZFU_LOG_INFO, "before %d", 1);
  EXPECT_EQ(wzfuFindDevice(kBrisa), -1);
  wzfuLog(WZFU_LOG_INFO, "after a miss %d", 2);
  EXPECT_TRUE(gFake.lines.empty());
  ASSERT_EQ(wzfuFindDevice(kR4V), 0);
  wzfuLog(WZFU_LOG_WARNING, "found %d", 3);
  ASSERT_EQ(gFake.lines.size(), 1u);
  EXPECT_EQ(gFake.lines[0].first, WZFU_LOG_WARNING);
  EXPECT_EQ(gFake.lines[0].second, "found 3");
}

TEST_F(WzfuFrame, LogLinesAreCutAt255AndLevel5IsDropped) {
  if (ranInFreshProcess()) return;
  ASSERT_TRUE(wzfuAddDevice(fakeEntry(kR4V)));
  ASSERT_EQ(wzfuFindDevice(kR4V), 0);
  const std::string longText(400, 'x');
  wzfuLog(WZFU_LOG_ERROR, "%s", longText.c_str());
  wzfuLog(WZFU_LOG_OFF, "never");
  wzfuLog(WZFU_LOG_TRACE, "100%% %s", "50%d");
  ASSERT_EQ(gFake.lines.size(), 2u);
  EXPECT_EQ(gFake.lines[0].second, std::string(255, 'x'));
  EXPECT_EQ(gFake.lines[1].first, WZFU_LOG_TRACE);
  EXPECT_EQ(gFake.lines[1].second, "100% 50%d");
}

// ---- family tests -------------------------------------------------------------

struct FamilyCase {
  uint32_t id;
  uint32_t dravent, brisa, corla, r4v;
};

class WzfuFamily : public ::testing::TestWithParam<FamilyCase> {};

TEST_P(WzfuFamily, NamesExactlyItsFamily) {
  const auto& c = GetParam();
  EXPECT_EQ(wzfuIsDraventDevice(c.id), c.dravent);
  EXPECT_EQ(wzfuIsBrisaDevice(c.id), c.brisa);
  EXPECT_EQ(wzfuIsCorlaDevice(c.id), c.corla);
  EXPECT_EQ(wzfuIsR4VDevice(c.id), c.r4v);
}

INSTANTIATE_TEST_SUITE_P(
    Ids, WzfuFamily,
    ::testing::Values(FamilyCase{wzhw::kDraventAdapterId, 1, 0, 0, 0}, FamilyCase{wzhw::kDraventConvergedId, 1, 0, 0, 0},
                      FamilyCase{wzhw::kBrisaIds[0], 0, 1, 0, 0}, FamilyCase{wzhw::kBrisaIds[3], 0, 1, 0, 0},
                      FamilyCase{wzhw::kCorlaIds[0], 0, 0, 1, 0}, FamilyCase{wzhw::kCorlaIds[3], 0, 0, 1, 0},
                      FamilyCase{wzhw::kR4VIds[0], 0, 0, 0, 1}, FamilyCase{wzhw::kR4VIds[3], 0, 0, 0, 1},
                      // The library's runs: Brisa one ID longer, Corla with its FC function.
                      FamilyCase{uint32_t(wzhw::kBrisaIds[0] + 4), 0, 1, 0, 0},
                      FamilyCase{uint32_t(wzhw::kBrisaIds[0] + 5), 0, 0, 0, 0},
                      FamilyCase{wzhw::kCorlaFcId, 0, 0, 1, 0},
                      FamilyCase{uint32_t(wzhw::kR4VIds[3] + 1), 0, 0, 0, 0},
                      FamilyCase{0x0700, 0, 0, 0, 0}, FamilyCase{0, 0, 0, 0, 0},
                      // A 32-bit ID whose low half is a family's is no member.
                      FamilyCase{0x10000u | wzhw::kR4VIds[0], 0, 0, 0, 0}));

// ---- chip revisions -------------------------------------------------------------

struct RevisionCase {
  uint32_t id;
  uint16_t revision;
  WZFU_STATUS status;
};

class WzfuChipRevision : public ::testing::TestWithParam<RevisionCase> {};

TEST_P(WzfuChipRevision, AcceptsOnlyTheFamilysRevisions) {
  const auto& c = GetParam();
  EXPECT_EQ(wzfuValidateChipRevision(c.id, c.revision), c.status)
      << std::hex << "id " << c.id << " revision " << c.revision;
}

INSTANTIATE_TEST_SUITE_P(
    Revisions, WzfuChipRevision,
    ::testing::Values(
        RevisionCase{kR4V, 0x50, 0}, RevisionCase{kR4V, 0x54, 0}, RevisionCase{kR4V, 0x58, 0},
        RevisionCase{kR4V, 0x5C, 0}, RevisionCase{kR4V, 0x60, 0}, RevisionCase{kR4V, 0xFFFF, 0},
        RevisionCase{kR4V, 0x52, 3}, RevisionCase{kR4V, 0x5A, 3}, RevisionCase{kR4V, 0x4F, 3},
        RevisionCase{kR4V, 0, 3}, RevisionCase{kCorla, 1, 0}, RevisionCase{kCorla, 2, 0},
        RevisionCase{kCorla, 0, 3}, RevisionCase{kCorla, 3, 3}, RevisionCase{kBrisa, 1, 0},
        RevisionCase{kBrisa, 0x80, 0}, RevisionCase{kBrisa, 0, 3},
        RevisionCase{wzhw::kDraventAdapterId, 0, 0}, RevisionCase{wzhw::kDraventConvergedId, 0x1234, 0},
        RevisionCase{0x0700, 1, 2}, RevisionCase{0xFFFF, 0x50, 2}));

TEST_F(WzfuFrame, RefusedRevisionIsLoggedAsError) {
  if (ranInFreshProcess()) return;
  ASSERT_TRUE(wzfuAddDevice(fakeEntry(kCorla)));
  ASSERT_EQ(wzfuFindDevice(kCorla), 0);
  EXPECT_EQ(wzfuValidateChipRevision(kCorla, 1), 0u);
  EXPECT_TRUE(gFake.lines.empty());
  EXPECT_EQ(wzfuValidateChipRevision(kCorla, 7), 3u);
  ASSERT_EQ(gFake.lines.size(), 1u);
  EXPECT_EQ(gFake.lines[0].first, WZFU_LOG_ERROR);
  char expected[128];
  std::snprintf(expected, sizeof(expected), "wzfuValidateChipRevision( %4.4x, 7 ) fails with error 3", kCorla);
  EXPECT_EQ(gFake.lines[0].second, expected);
}

// ---- region buffers -------------------------------------------------------------

class WzfuRegionBufferBase : public WzfuFrameBase {
 protected:
  void SetUp() override {
    WzfuFrameBase::SetUp();
    ASSERT_TRUE(wzfuAddDevice(fakeEntry(kR4V)));
    gFake.regions = {{0x41, 64}, {0x81, 512}, {0x2E, 0}};
  }
  uint32_t size = 77;
  uint8_t* buffer = reinterpret_cast<uint8_t*>(&size);  // must be overwritten
  void TearDown() override {
    if (buffer != reinterpret_cast<uint8_t*>(&size)) std::free(buffer);
  }
};
using WzfuRegionBuffer = FreshProcess<WzfuRegionBufferBase>;

TEST_F(WzfuRegionBuffer, GivesAZeroFilledBufferOfTheRegionsSize) {
  if (ranInFreshProcess()) return;
  ASSERT_EQ(wzfuMakeFlashRegionBuffer(nullptr, kR4V, 0x81, &size, &buffer), 0u);
  ASSERT_NE(buffer, nullptr);
  ASSERT_EQ(size, 512u);
  EXPECT_EQ(std::vector<uint8_t>(buffer, buffer + size), std::vector<uint8_t>(512, 0));
  // Each pair up to the match is traced.
  ASSERT_EQ(gFake.lines.size(), 2u);
  EXPECT_EQ(gFake.lines[0].second, "wzfuMakeFlashRegionBuffer (pFLT->Region[x].Region=41 region=81");
  EXPECT_EQ(gFake.lines[1].second, "wzfuMakeFlashRegionBuffer (pFLT->Region[x].Region=81 region=81");
}

TEST_F(WzfuRegionBuffer, EmptyRegionStillGivesABuffer) {
  if (ranInFreshProcess()) return;
  ASSERT_EQ(wzfuMakeFlashRegionBuffer(nullptr, kR4V, 0x2E, &size, &buffer), 0u);
  EXPECT_EQ(size, 0u);
  EXPECT_NE(buffer, nullptr);
}

TEST_F(WzfuRegionBuffer, MissingRegionGives28AndNoBuffer) {
  if (ranInFreshProcess()) return;
  EXPECT_EQ(wzfuMakeFlashRegionBuffer(nullptr, kR4V, 0x74, &size, &buffer), 28u);
  EXPECT_EQ(buffer, nullptr);
  EXPECT_EQ(size, 0u);
  EXPECT_EQ(gFake.lines.size(), 3u);
}

TEST_F(WzfuRegionBuffer, NullOutputsGive27BeforeTheLayoutIsRead) {
  if (ranInFreshProcess()) return;
  uint8_t* b = nullptr;
  uint32_t s = 0;
  EXPECT_EQ(wzfuMakeFlashRegionBuffer(nullptr, kR4V, 0x81, nullptr, &b), 27u);
  EXPECT_EQ(wzfuMakeFlashRegionBuffer(nullptr, kR4V, 0x81, &s, nullptr), 27u);
  EXPECT_EQ(gFake.layoutCalls, 0);
  buffer = nullptr;
}

TEST_F(WzfuRegionBuffer, UnknownDeviceGives2) {
  if (ranInFreshProcess()) return;
  EXPECT_EQ(wzfuMakeFlashRegionBuffer(nullptr, kBrisa, 0x81, &size, &buffer), 2u);
  EXPECT_EQ(buffer, nullptr);
  EXPECT_EQ(gFake.layoutCalls, 0);
}

TEST_F(WzfuRegionBuffer, LayoutFailureIsPassedOn) {
  if (ranInFreshProcess()) return;
  gFake.layoutStatus = 4;
  EXPECT_EQ(wzfuMakeFlashRegionBuffer(nullptr, kR4V, 0x81, &size, &buffer), 4u);
  EXPECT_EQ(buffer, nullptr);
  EXPECT_EQ(size, 0u);
}

TEST_F(WzfuRegionBuffer, ListClaimingMoreRegionsThanItHoldsIsRefused) {
  if (ranInFreshProcess()) return;
  gFake.claimedCount = 1000;  // the allocation holds three
  EXPECT_EQ(wzfuMakeFlashRegionBuffer(nullptr, kR4V, 0x99, &size, &buffer), 1u);
  EXPECT_EQ(buffer, nullptr);
  ASSERT_EQ(gFake.lines.size(), 1u);
  EXPECT_EQ(gFake.lines[0].first, WZFU_LOG_ERROR);
}

// ---- sleep --------------------------------------------------------------------

TEST(WzfuSleep, AdvancesTheHostClockByTheWholeRequest) {
  plat::setTimeScale(0);
  const uint32_t before = plat::tickCount();
  EXPECT_EQ(wzfuSleepSeconds(2), 0u);
  const uint32_t afterTwo = plat::tickCount();
  EXPECT_GE(afterTwo - before, 2000u);
  EXPECT_EQ(wzfuSleepSeconds(0), 0u);
  EXPECT_EQ(wzfuSleepSeconds(5000), 0u);  // more seconds than one slice
  EXPECT_GE(plat::tickCount() - afterTwo, 5000u * 1000u);
}

// ---- adapter record -------------------------------------------------------------

TEST(WzfuHbaInfoRecord, CopiesArgumentsAndAtMost256ModelCharacters) {
  const wzfuHbaInfo a = wzfuMakeHbaInfo(0x1D5A, 0x0042, 0x8020, 0x54, "WZ-8020 dual port");
  EXPECT_EQ(a.subsystemVendorID, 0x1D5Au);
  EXPECT_EQ(a.subsystemDeviceID, 0x42u);
  EXPECT_EQ(a.regionSelector, 255u);
  EXPECT_EQ(a.deviceID, 0x8020);
  EXPECT_EQ(a.chipRevision, 0x54);
  EXPECT_STREQ(a.model, "WZ-8020 dual port");
  EXPECT_EQ(a.model[sizeof(a.model) - 1], 0);

  const std::string longModel(300, 'M');
  const wzfuHbaInfo b = wzfuMakeHbaInfo(0, 0, 0, 0, longModel.c_str());
  EXPECT_EQ(std::string(b.model, sizeof(b.model)), std::string(256, 'M'));
  const wzfuHbaInfo c = wzfuMakeHbaInfo(0, 0, 0, 0, nullptr);
  EXPECT_EQ(c.model[0], 0);
}

}  // namespace
