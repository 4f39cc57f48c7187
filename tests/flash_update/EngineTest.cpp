// The family engines, the image check and the read-back comparison over an
// in-memory adapter flash.
#include "FreshProcess.h"
#include "FlashUpdateFixtures.h"
#include "OptionRomFixtures.h"
#include "plat/clock.h"
#include "wzfuUpdate.h"
#include "wzfuVersions.h"
#include "wzfuVpd.h"
#include "wzhw.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using fixtures::Bytes;
using fixtures::MemoryFlash;

std::vector<std::pair<uint32_t, std::string>> gLines;
std::vector<uint32_t> gProgress;

void capture(uint32_t level, const char* text) { gLines.emplace_back(level, text); }
void onProgress(uint32_t code) { gProgress.push_back(code); }

bool logged(const std::string& text) {
  return std::any_of(gLines.begin(), gLines.end(), [&](const auto& l) { return l.second == text; });
}
bool loggedPrefix(uint32_t level, const std::string& prefix) {
  return std::any_of(gLines.begin(), gLines.end(),
                     [&](const auto& l) { return l.first == level && l.second.rfind(prefix, 0) == 0; });
}

// Position of the first region record of this type.
size_t recordOf(const Bytes& image, uint16_t type) {
  for (size_t i = 0;; ++i)
    if (fixtures::get16(image, fixtures::regionRecordAt(i)) == type) return fixtures::regionRecordAt(i);
}

struct FamilyCase {
  const char* name;
  uint16_t deviceID;
  uint16_t chipRevision;
  std::vector<uint32_t> progress;  // of a complete run
  std::vector<uint32_t> writes;    // regions written, in order
};

const std::vector<FamilyCase>& families() {
  static const std::vector<FamilyCase> cases = {
      {"R4V B0", wzhw::kR4VIds[0], 0x54, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10},
       {0x07, 0x4F, 0x2E, 0x70, 0x72, 0x73, 0x74, 0x81}},
      {"R4V C0", wzhw::kR4VIds[0], 0x58, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10},
       {0x07, 0x4F, 0x2E, 0x70, 0x72, 0x73, 0x97, 0x81}},
      {"Corla", wzhw::kCorlaIds[0], 1, {1, 11, 4, 2, 3, 5, 6, 7, 12, 13, 8, 9, 10},
       {0x07, 0x2E, 0xA2, 0x4F, 0x70, 0x72, 0x73, 0xA4, 0x01, 0x97, 0x81}},
      {"Brisa", wzhw::kBrisaIds[0], 0x5C, {1, 4, 2, 3, 5, 6, 7, 8, 16, 17, 9, 10},
       {0x2E, 0xA2, 0x4F, 0x70, 0x72, 0x73, 0x97, 0xA3, 0xB1, 0x81}},
  };
  return cases;
}

class EnginesBase : public ::testing::Test {
 protected:
  void SetUp() override {
    plat::setTimeScale(0);
    for (uint32_t id : {uint32_t(wzhw::kR4VIds[0]), uint32_t(wzhw::kCorlaIds[0]), uint32_t(wzhw::kBrisaIds[0])})
      fixtures::registerMemoryDevice(id, capture);
    wzfuFindDevice(wzhw::kR4VIds[0]);  // its log becomes the current one
    gLines.clear();
    gProgress.clear();
  }

  static Bytes imageOf(const FamilyCase& c) { return fixtures::familyImage({c.deviceID, c.chipRevision}); }
  static WZFU_STATUS update(MemoryFlash& flash, const FamilyCase& c, const Bytes& image) {
    return wzfuUpdateFirmwareImage2(&flash, c.deviceID, c.chipRevision, 0xFFFF, 0xFFFF, "CNA-4000",
                                    uint32_t(image.size()), image.data(), onProgress);
  }
  static WZFU_STATUS postValidate(MemoryFlash& flash, const FamilyCase& c, const Bytes& image) {
    return wzfuPostValidateFirmwareImage(&flash, c.deviceID, 0xFFFF, 0xFFFF, c.chipRevision, "CNA-4000",
                                         uint32_t(image.size()), image.data());
  }
  static std::string rmOf(const Bytes& vpd) {
    const size_t at = romfix::vpdKeywordAt(vpd, "RM");
    return std::string(vpd.begin() + at + 3, vpd.begin() + at + 3 + vpd[at + 2]);
  }
};
// The device table keeps the first entry of a device ID for the process: each
// case registers its memory devices in a process of its own.
using Engines = FreshProcess<EnginesBase>;

TEST_F(Engines, ACompleteUpdateWritesEveryRegionInOrderAndPostValidates) {
  if (ranInFreshProcess()) return;
  for (const FamilyCase& c : families()) {
    SCOPED_TRACE(c.name);
    const Bytes image = imageOf(c);
    MemoryFlash flash = MemoryFlash::forImage(image);
    gProgress.clear();
    gLines.clear();
    const uint32_t before = plat::tickCount();
    ASSERT_EQ(update(flash, c, image), 0u);
    const uint32_t regionWrites = uint32_t(c.writes.size() - 1);
    // Two seconds after every region, one after the loop (Brisa: one more after the VPD).
    const uint32_t pauses = regionWrites * 2000 + 1000 + (c.deviceID == wzhw::kBrisaIds[0] ? 1000 : 0);
    EXPECT_GE(plat::tickCount() - before, pauses);
    EXPECT_LT(plat::tickCount() - before, pauses + 500);
    EXPECT_EQ(gProgress, c.progress);
    EXPECT_EQ(flash.writes, c.writes);
    EXPECT_EQ(rmOf(flash.regions[0x81]), "041305");
    EXPECT_EQ(verifyVpdChecksum(flash.regions[0x81].data(), uint32_t(flash.regions[0x81].size())), 0u);
    EXPECT_EQ(postValidate(flash, c, image), 0u);
  }
}

TEST_F(Engines, BootCodeGoesToFlashWithTheLayoutTableBehindItAndTheRestErased) {
  if (ranInFreshProcess()) return;
  const FamilyCase& c = families()[0];
  const Bytes image = imageOf(c);
  MemoryFlash flash = MemoryFlash::forImage(image);
  ASSERT_EQ(update(flash, c, image), 0u);
  const uint16_t table = fixtures::get16(image, 6);
  const size_t record = recordOf(image, 0x2E);
  const uint32_t offset = fixtures::get32(image, record + 6), length = fixtures::get32(image, record + 10);
  const Bytes& region = flash.regions[0x2E];
  EXPECT_TRUE(std::equal(image.begin() + offset, image.begin() + offset + length, region.begin()));
  // The table behind it is the image's, with a time stamp and checksum of its own.
  EXPECT_EQ(fixtures::get16(region, length + 10), fixtures::get16(image, 10));
  EXPECT_TRUE(std::all_of(region.begin() + length + table, region.end(), [](uint8_t b) { return b == 0xFF; }));
}

TEST_F(Engines, AWriteFailureStopsTheRunAndASecondRunCompletes) {
  if (ranInFreshProcess()) return;
  for (const FamilyCase& c : families()) {
    const Bytes image = imageOf(c);
    for (size_t k = 0; k + 1 < c.writes.size(); ++k) {
      const uint32_t code = c.writes[k];
      SCOPED_TRACE(std::string(c.name) + " region " + std::to_string(code));
      MemoryFlash flash = MemoryFlash::forImage(image);
      flash.failWriteOf = code;
      gProgress.clear();
      gLines.clear();
      const WZFU_STATUS st = update(flash, c, image);
      EXPECT_NE(st, 0u);
      // Only the regions before it were written; no VPD.
      EXPECT_EQ(flash.writes, std::vector<uint32_t>(c.writes.begin(), c.writes.begin() + k));
      ASSERT_FALSE(gProgress.empty());
      EXPECT_EQ(gProgress.back(), 10u);
      EXPECT_EQ(std::count(gProgress.begin(), gProgress.end(), 9u), 0);
      EXPECT_TRUE(loggedPrefix(3, "")) << "a report of the stopped run";
      EXPECT_NE(postValidate(flash, c, image), 0u);
      flash.failWriteOf.reset();
      EXPECT_EQ(update(flash, c, image), 0u);
      EXPECT_EQ(postValidate(flash, c, image), 0u);
    }
  }
}

TEST_F(Engines, WriteFailureStatusesByRegion) {
  if (ranInFreshProcess()) return;
  struct Case {
    size_t family;
    uint32_t code;
    WZFU_STATUS status;
  } cases[] = {
      {0, 0x07, 23}, {0, 0x4F, 22}, {0, 0x2E, 21}, {0, 0x70, 20}, {0, 0x72, 19}, {0, 0x73, 11}, {0, 0x74, 24},
      {2, 0x07, 29}, {2, 0xA2, 23}, {2, 0xA4, 31}, {2, 0x01, 30}, {2, 0x97, 24}, {3, 0xA3, 34}, {3, 0xB1, 35},
      {3, 0x2E, 21}, {3, 0xA2, 23},
  };
  for (const Case& c : cases) {
    const FamilyCase& f = families()[c.family];
    SCOPED_TRACE(std::string(f.name) + " " + std::to_string(c.code));
    const Bytes image = imageOf(f);
    MemoryFlash flash = MemoryFlash::forImage(image);
    flash.failWriteOf = c.code;
    gLines.clear();
    EXPECT_EQ(update(flash, f, image), c.status);
    char report[96];
    std::snprintf(report, sizeof report, "update stopped at region 0x%x with status %u; regions written:", c.code,
                  c.status);
    EXPECT_TRUE(std::any_of(gLines.begin(), gLines.end(), [&](const auto& l) {
      return l.first == 3 && l.second.find(report) != std::string::npos;
    }));
  }
  EXPECT_EQ(wzfuRegionWriteStatus(0x75, wzhw::kBrisaIds[0]), 1u);
}

TEST_F(Engines, ABootCodeRegionThatCannotBeReadFailsInsteadOfBeingSkipped) {
  if (ranInFreshProcess()) return;
  struct Case {
    size_t family;
    uint32_t code;
    WZFU_STATUS status;
  } cases[] = {{0, 0x07, 23}, {2, 0xA2, 23}, {3, 0x4F, 22}};
  for (const Case& c : cases) {
    const FamilyCase& f = families()[c.family];
    SCOPED_TRACE(f.name);
    const Bytes image = imageOf(f);
    MemoryFlash flash = MemoryFlash::forImage(image);
    flash.failReadOf = c.code;
    EXPECT_EQ(update(flash, f, image), c.status);
    EXPECT_EQ(std::count(flash.writes.begin(), flash.writes.end(), c.code), 0);
  }
}

TEST_F(Engines, AFailedVpdUpdateIsReportedByEveryFamily) {
  if (ranInFreshProcess()) return;
  for (const FamilyCase& c : families()) {
    SCOPED_TRACE(c.name);
    const Bytes image = imageOf(c);
    MemoryFlash flash = MemoryFlash::forImage(image);
    std::fill(flash.regions[0x81].begin(), flash.regions[0x81].end(), 0xFF);  // blank VPD
    gProgress.clear();
    EXPECT_EQ(update(flash, c, image), 39u);
    EXPECT_EQ(gProgress.back(), 10u);
    // Every other region was written; the blank VPD was left as it was.
    EXPECT_EQ(flash.writes, std::vector<uint32_t>(c.writes.begin(), c.writes.end() - 1));
  }
}

TEST_F(Engines, AFlashWithoutVpdRegionStillTakesTheImage) {
  if (ranInFreshProcess()) return;
  const FamilyCase& c = families()[0];
  const Bytes image = imageOf(c);
  MemoryFlash flash = MemoryFlash::forImage(image);
  flash.regions.erase(0x81);
  EXPECT_EQ(update(flash, c, image), 0u);
  EXPECT_TRUE(logged("wzfuFlashUpdateR4V: VPD Region not found"));
}

TEST_F(Engines, LayoutFailuresByFamily) {
  if (ranInFreshProcess()) return;
  const Bytes r4v = imageOf(families()[0]), brisa = imageOf(families()[3]);
  MemoryFlash empty;  // no regions: a list of count 0
  gProgress.clear();
  EXPECT_EQ(update(empty, families()[0], r4v), 37u);
  EXPECT_EQ(gProgress, std::vector<uint32_t>({10}));
  gProgress.clear();
  EXPECT_EQ(update(empty, families()[3], brisa), 1u);
  EXPECT_TRUE(gProgress.empty());
  MemoryFlash broken = MemoryFlash::forImage(r4v);
  broken.failLayout = true;
  EXPECT_EQ(update(broken, families()[0], r4v), 1u);
  EXPECT_EQ(postValidate(broken, families()[0], r4v), 1u);
}

TEST_F(Engines, AComponentMustFitItsRegionTogetherWithTheTableBehindIt) {
  if (ranInFreshProcess()) return;
  const FamilyCase& c = families()[0];
  const Bytes image = imageOf(c);
  const size_t record = recordOf(image, 0x2E);
  const uint32_t length = fixtures::get32(image, record + 10);
  const uint16_t table = fixtures::get16(image, 6);
  for (uint32_t size : {length + table - 1, length + table}) {
    MemoryFlash flash = MemoryFlash::forImage(image);
    flash.regions[0x2E] = Bytes(size, 0xFF);
    const WZFU_STATUS expected = size < length + table ? 5 : 0;
    EXPECT_EQ(update(flash, c, image), expected) << size;
    // Component and table fill the region exactly: still proven by the read-back.
    if (expected == 0) {
      EXPECT_EQ(postValidate(flash, c, image), 0u);
    }
  }
}

TEST_F(Engines, PostValidationFindsWhatDiffersAndWhatCannotBeRead) {
  if (ranInFreshProcess()) return;
  const FamilyCase& c = families()[0];
  const Bytes image = imageOf(c);
  MemoryFlash flash = MemoryFlash::forImage(image);
  ASSERT_EQ(update(flash, c, image), 0u);
  // The VPD is never compared.
  flash.regions[0x81][40] ^= 0x01;
  EXPECT_EQ(postValidate(flash, c, image), 0u);
  flash.regions[0x74].back() = 0x00;  // in the erased bytes behind the component
  EXPECT_EQ(postValidate(flash, c, image), 36u);
  EXPECT_TRUE(logged("wzfuPostValidateFlash: Region 0x74 validation failed."));
  flash.regions[0x74].back() = 0xFF;
  flash.failReadOf = 0x72;
  EXPECT_EQ(postValidate(flash, c, image), 37u);
  EXPECT_EQ(flash.writes.size(), 8u) << "post-validation never writes";
}

TEST_F(Engines, ImageCheckRefusalsWithTheirStatuses) {
  if (ranInFreshProcess()) return;
  const FamilyCase& c = families()[0];
  const Bytes good = imageOf(c);
  auto broken = [&](auto change) {
    Bytes b = good;
    change(b);
    return b;
  };
  struct Case {
    const char* name;
    Bytes image;
    uint16_t deviceID;
    WZFU_STATUS status;
  } cases[] = {
      {"valid", good, c.deviceID, 0},
      {"signature", broken([](Bytes& b) { b[0] = 'X'; }), c.deviceID, 6},
      {"table version", broken([](Bytes& b) { fixtures::put16(b, 4, 9); fixtures::fixTableChecksum(b); }), c.deviceID,
       25},
      {"an image of another family", imageOf(families()[3]), c.deviceID, 5},
      {"firmware checksum", broken([](Bytes& b) { b[fixtures::get32(b, recordOf(b, 0x74) + 6) + 20] ^= 1; }),
       c.deviceID, 9},
      {"family of no engine", good, wzhw::kDraventAdapterId, 5},
      {"another maker's device", good, 0x1234, 2},
  };
  for (const Case& k : cases) {
    EXPECT_EQ(wzfuValidateFirmwareImage(k.deviceID, 0xFFFF, 0xFFFF, c.chipRevision, uint32_t(k.image.size()),
                                        k.image.data()),
              k.status)
        << k.name;
  }
  // None of the family's regions in the image.
  const Bytes foreign = fixtures::imageFor(c.deviceID).region({0x71, Bytes(64, 1)}).build();
  EXPECT_EQ(wzfuValidateFlashUpdateSequence(c.deviceID, c.chipRevision, uint32_t(foreign.size()), foreign.data(),
                                            nullptr),
            28u);
  EXPECT_EQ(wzfuValidateFirmwareImage(c.deviceID, 0, 0, 0x54, 0, nullptr), 1u);
}

TEST_F(Engines, EntryPointsRefuseUnknownDevicesAndChipRevisions) {
  if (ranInFreshProcess()) return;
  const FamilyCase& c = families()[0];
  const Bytes image = imageOf(c);
  MemoryFlash flash = MemoryFlash::forImage(image);
  EXPECT_EQ(wzfuUpdateFirmwareImage2(&flash, wzhw::kDraventAdapterId, 0x54, 0, 0, "", uint32_t(image.size()),
                                     image.data(), nullptr),
            2u);
  EXPECT_TRUE(logged("wzfuUpdateFirmwareImage2: deviceID " + [] {
    char t[8];
    std::snprintf(t, sizeof t, "%4.4x", wzhw::kDraventAdapterId);
    return std::string(t);
  }() + " not found in WZFU"));
  EXPECT_EQ(wzfuUpdateFirmwareImage2(&flash, c.deviceID, 0x52, 0xFFFF, 0xFFFF, "", uint32_t(image.size()),
                                     image.data(), nullptr),
            3u);
  EXPECT_EQ(wzfuUpdateFirmwareImage2(&flash, c.deviceID, 0x54, 0xFFFF, 0xFFFF, "", 0, image.data(), nullptr), 1u);
  EXPECT_TRUE(flash.writes.empty());
  EXPECT_EQ(wzfuPostValidateFirmwareImage(&flash, wzhw::kDraventAdapterId, 0, 0, 0, "", uint32_t(image.size()),
                                          image.data()),
            2u);
  // No callback: the same run without progress calls.
  gProgress.clear();
  EXPECT_EQ(wzfuUpdateFirmwareImage2(&flash, c.deviceID, 0x54, 0xFFFF, 0xFFFF, "", uint32_t(image.size()),
                                     image.data(), nullptr),
            0u);
  EXPECT_TRUE(gProgress.empty());
}

TEST_F(Engines, SingleRegionWritersTakeOnlyTheirCodes) {
  if (ranInFreshProcess()) return;
  MemoryFlash flash;
  flash.regions[0x74] = Bytes(16, 0);
  flash.regions[0x2F] = Bytes(16, 0);
  const int32_t r4v = wzfuFindDevice(wzhw::kR4VIds[0]);
  const Bytes data(16, 0xAB);
  EXPECT_EQ(EthernetUpdateR4VOptionRom(&flash, r4v, data.data(), 0x2F, 16), 0u);
  EXPECT_EQ(FCUpdateR4VOptionRom(&flash, r4v, 0x58, data.data(), 0x74, 16), 1u);
  EXPECT_TRUE(flash.writes.empty());
  EXPECT_EQ(FCUpdateR4VOptionRom(&flash, r4v, 0x54, data.data(), 0x74, 16), 0u);
  EXPECT_EQ(flash.writes, std::vector<uint32_t>({0x74}));
}

}  // namespace

namespace {

TEST_F(Engines, TheFlashReportsTheVersionsOfTheImageItTook) {
  if (ranInFreshProcess()) return;
  struct Expect {
    const char* nicBios;
    const char* fcoeBios;
    const char* iscsiEfi;
  };
  for (const FamilyCase& c : families()) {
    SCOPED_TRACE(c.name);
    const Bytes image = imageOf(c);
    MemoryFlash flash = MemoryFlash::forImage(image);
    ASSERT_EQ(update(flash, c, image), 0u);
    wzfuVersions v{};
    ASSERT_EQ(wzfuGetFlashVersions(&flash, c.deviceID, c.chipRevision, &v), 0u);
    EXPECT_STREQ(v.MultiBootVersion, "4.13.05");
    EXPECT_STREQ(v.MultiBootVersionF2, "4.13.5");
    EXPECT_STREQ(v.NICFirmwareVersion, "4.13.5");
    EXPECT_STREQ(v.NicBiosBoot, "0.0.4.d");  // major 0x04, minor 0x0d
    EXPECT_STREQ(v.NicEFIBoot, "0.0.4.d");
    EXPECT_STREQ(v.FCoEBiosBoot, "4.13");
    EXPECT_STREQ(v.iSCSIBiosBoot, "4.13");
    EXPECT_STREQ(v.CRBInit, "4.13.5");
    EXPECT_STREQ(v.LumTune, "4.13.5");
    EXPECT_STREQ(v.BootLoader, "4.13.5");
    if (c.deviceID == wzhw::kCorlaIds[0]) {
      EXPECT_STREQ(v.FCBiosBoot, "4.13");
    }
    // The image file states the same versions.
    wzfuVersions fromImage{};
    ASSERT_EQ(wzfuGetFirmwareImageVersion(&fromImage, uint32_t(image.size()), image.data()), 0u);
    EXPECT_STREQ(fromImage.MultiBootVersion, v.MultiBootVersion);
    EXPECT_STREQ(fromImage.NicBiosBoot, v.NicBiosBoot);
    EXPECT_STREQ(fromImage.CRBInit, v.CRBInit);
    EXPECT_STREQ(fromImage.NICFirmwareVersion, "4.13.05");
  }
}

TEST_F(Engines, FlashVersionQueriesFailWithTheFirstFailingRegion) {
  if (ranInFreshProcess()) return;
  const FamilyCase& c = families()[0];
  const Bytes image = imageOf(c);
  MemoryFlash flash;
  flash.regions = fixtures::flashHolding(image, "041305");
  wzfuVersions v{};
  EXPECT_EQ(wzfuGetFlashVersions(&flash, c.deviceID, 0, nullptr), 27u);
  EXPECT_EQ(wzfuGetFlashVersions(&flash, 0x1234, 0, &v), 2u);
  // R4V firmware falls back to 0x97 when the layout has no 0x74.
  flash.regions[0x97] = flash.regions[0x74];
  flash.regions.erase(0x74);
  EXPECT_EQ(wzfuGetFlashVersions(&flash, c.deviceID, 0, &v), 0u);
  EXPECT_STREQ(v.NICFirmwareVersion, "4.13.5");
  // A region shorter than a version trailer holds none.
  const Bytes lumtune = flash.regions[0x73];
  flash.regions[0x73] = Bytes(16, 0x07);
  EXPECT_EQ(wzfuGetFlashVersions(&flash, c.deviceID, 0, &v), 0u);
  EXPECT_STREQ(v.LumTune, "");
  EXPECT_STREQ(v.BootLoader, "4.13.5");
  flash.regions[0x73] = lumtune;
  flash.regions.erase(0x72);
  EXPECT_EQ(wzfuGetFlashVersions(&flash, c.deviceID, 0, &v), 28u);
  EXPECT_STREQ(v.LumTune, "4.13.5") << "fields read before the failure stay filled";
  flash.failReadOf = 0x81;
  EXPECT_EQ(wzfuGetFlashVersions(&flash, c.deviceID, 0, &v), 1u);
}

TEST_F(Engines, AMultiBootImageStatesItsVersionFromItsEnd) {
  if (ranInFreshProcess()) return;
  struct Case {
    size_t size;
    bool valid;
  } cases[] = {{0xC0001, false}, {0xC0002, true}};
  for (const Case& k : cases) {
    Bytes image(k.size, 0);
    std::memcpy(image.data() + 0xBFFC0, "WMBV", 4);
    image[0xBFFC4] = 4, image[0xBFFC5] = 13, image[0xBFFC6] = 5;
    EXPECT_EQ(wzfuValidateMBV(image.data(), uint32_t(image.size())), k.valid ? 1 : 0);
    wzfuVersions v{};
    EXPECT_EQ(wzfuGetFirmwareImageVersion(&v, uint32_t(image.size()), image.data()), k.valid ? 0u : 25u);
    EXPECT_STREQ(v.MultiBootVersion, k.valid ? "4.13.05" : "");
    EXPECT_STREQ(v.MultiBootVersionF2, k.valid ? "4.13.5" : "");
  }
}

TEST_F(Engines, BootVersionTexts) {
  if (ranInFreshProcess()) return;
  char t[CNA_FLASH_VERSION_LEN];
  wzfuBootVersionText(BootText::Nic, 0x31, 0x0A, t);
  EXPECT_STREQ(t, "3.0.1.a");
  wzfuBootVersionText(BootText::IscsiEfi, 0x31, 0x0A, t);
  EXPECT_STREQ(t, "3.1.a");
  wzfuBootVersionText(BootText::Plain, 0, 5, t);
  EXPECT_STREQ(t, "0.5");
}

TEST_F(Engines, PortBootInfoFromTheIscsiParametersAndTheFcoeNvram) {
  if (ranInFreshProcess()) return;
  const FamilyCase& r4v = families()[0];
  MemoryFlash flash;
  flash.regions[0x65] = Bytes(4096, 0);
  flash.regions[0x65][2992] = 0x34, flash.regions[0x65][2993] = 0x02;  // port 2: mode 2
  flash.regions[0x65][4016] = 0x00, flash.regions[0x65][4017] = 0x07;  // port 3: mode 7
  flash.regions[0x15] = Bytes(512, 0);
  flash.regions[0x17] = Bytes(512, 0);
  flash.regions[0x17][256] = 0x08;
  struct Case {
    uint32_t port;
    uint32_t flags;
    uint8_t mode;
    uint8_t fcoe;
  } cases[] = {{0, 0, 0, 0}, {2, 0x0234, 2, 1}, {3, 0x0700, 4, 1}, {5, 0xFF00, 4, 1}};
  for (const Case& k : cases) {
    wzfuPortBootInfo info{};
    EXPECT_EQ(wzfuGetPortBootInfo(&flash, r4v.deviceID, k.port, &info), 0u) << k.port;
    EXPECT_EQ(info.ISCSIFlags, k.flags) << k.port;
    EXPECT_EQ(info.bootMode, k.mode) << k.port;
    EXPECT_EQ(info.fcoeBoot, k.fcoe) << k.port;
  }
  // Other families have no FCoE NVRAM step.
  wzfuPortBootInfo info{};
  EXPECT_EQ(wzfuGetPortBootInfo(&flash, families()[3].deviceID, 2, &info), 0u);
  EXPECT_EQ(info.fcoeBoot, 0);
  EXPECT_EQ(wzfuGetPortBootInfo(&flash, r4v.deviceID, 0, nullptr), 27u);
  flash.regions.erase(0x65);
  EXPECT_EQ(wzfuGetPortBootInfo(&flash, r4v.deviceID, 0, &info), 28u);
}


// Corla's FC VPD regions are updated like the adapter's VPD, each with its
// own progress code (0x14: 14, 0x16: 15); a blank one fails with its own status.
TEST_F(Engines, CorlasFcVpdRegionsTakeTheImageVersionWithTheirProgressCodes) {
  if (ranInFreshProcess()) return;
  const FamilyCase& c = families()[2];
  ASSERT_EQ(c.deviceID, wzhw::kCorlaIds[0]);
  const Bytes image = imageOf(c);
  struct Case {
    const char* name;
    uint32_t blank;  // a region left erased, 0 for none
    WZFU_STATUS status;
  } cases[] = {{"both", 0, 0}, {"FC_0 blank", 0x14, 40}, {"FC_1 blank", 0x16, 41}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    MemoryFlash flash = MemoryFlash::forImage(image);
    for (uint32_t code : {0x14u, 0x16u})
      flash.regions[code] = code == k.blank ? Bytes(512, 0xFF) : fixtures::vpdRegion("040812");
    gProgress.clear();
    gLines.clear();
    EXPECT_EQ(update(flash, c, image), k.status);
    EXPECT_NE(std::find(gProgress.begin(), gProgress.end(), 14u), gProgress.end());
    EXPECT_NE(std::find(gProgress.begin(), gProgress.end(), 15u), gProgress.end());
    EXPECT_EQ(gProgress.back(), 10u);
    for (uint32_t code : {0x14u, 0x16u}) {
      if (code == k.blank) continue;
      EXPECT_EQ(rmOf(flash.regions[code]), "041305") << code;
      EXPECT_EQ(verifyVpdChecksum(flash.regions[code].data(), uint32_t(flash.regions[code].size())), 0u) << code;
    }
    if (k.blank) {
      EXPECT_EQ(std::count(flash.writes.begin(), flash.writes.end(), k.blank), 0);
    }
  }
  // The R4V engine knows no FC VPD regions: no progress 14 or 15.
  const FamilyCase& r4v = families()[0];
  const Bytes r4vImage = imageOf(r4v);
  MemoryFlash flash = MemoryFlash::forImage(r4vImage);
  flash.regions[0x14] = fixtures::vpdRegion("040812");
  gProgress.clear();
  EXPECT_EQ(update(flash, r4v, r4vImage), 0u);
  EXPECT_EQ(std::count(gProgress.begin(), gProgress.end(), 14u), 0);
}

}  // namespace
