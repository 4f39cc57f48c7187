#include "ImageFixtures.h"
#include "wzfuBootCode.h"
#include "wzfuCardType.h"
#include "wzfuFirmware.h"
#include "wzfuImageValidation.h"

#include <gtest/gtest.h>

using namespace fixtures;

namespace {

ImageSpan span(const Bytes& b) { return ImageSpan(b.data(), b.size()); }
const ILT_Region_t* region0(const Bytes& b) { return wzfuILT_Region_GetRegionByIndex(span(b), 0); }

TEST(CardTypeCompare, BitSetsOverBits0To14) {
  struct {
    uint16_t mask, type;
    int expected;
  } cases[] = {{0, 5, 1}, {0x8000, 1, 1}, {2, 1, 0}, {3, 1, 1}, {1, 0, 0}};
  for (auto c : cases) {
    EXPECT_EQ(CardTypeCompare(c.mask, c.type), c.expected) << c.mask << " vs " << c.type;
    EXPECT_EQ(CardTypeCompare(c.mask, c.type, WzfuCopy::RomUpdate), c.expected);
  }
}

TEST(CardTypeMatch, EntryMatchBothCopies) {
  const uint16_t v = makerVendor();
  struct {
    const char* name;
    CardEntry entry;
    uint32_t did, ssdid, ssvid;
    int library, romUpdate;
  } cases[] = {
      {"corla fcoe adapter, corla nic entry", {v, wzhw::kCorlaIds[0]}, wzhw::kCorlaIds[1], 1, 2, 1, 0},
      {"other family", {v, wzhw::kCorlaIds[0]}, wzhw::kR4VIds[0], 1, 2, 0, 0},
      {"other vendor", {wzhw::kOtherVendorId, wzhw::kR4VIds[0]}, wzhw::kR4VIds[0], 1, 2, 0, 0},
      {"adapter ssvid wildcard", {v, wzhw::kR4VIds[0], 0x1111, 0x2222}, wzhw::kR4VIds[0], 0x2222, 0xFFFF, 1, 0},
      {"entry wildcards", {v, wzhw::kR4VIds[0], 0xFFFF, 0xFFFF}, wzhw::kR4VIds[0], 7, 8, 1, 1},
      {"r4v iscsi entry", {v, wzhw::kR4VIds[2], 0xFFFF, 0xFFFF}, wzhw::kR4VIds[2], 7, 8, 1, 0},
      {"dravent fcoe entry", {v, wzhw::kDraventConvergedId, 0x10, 0x20}, wzhw::kDraventAdapterId, 0x20, 0x10, 1,
       1},
      {"subsystem differs", {v, wzhw::kDraventConvergedId, 0x10, 0x20}, wzhw::kDraventAdapterId, 0x21, 0x10, 0, 0},
  };
  for (const auto& c : cases) {
    const ILT_CardTypeList_Entry_t e{c.entry.vendorID, c.entry.deviceID, c.entry.ssvid, c.entry.ssdid};
    EXPECT_EQ(ILT_CardTypeList_CompareSignature(&e, c.did, c.ssdid, c.ssvid), c.library) << c.name;
    EXPECT_EQ(ILT_CardTypeList_CompareSignature(&e, c.did, c.ssdid, c.ssvid, WzfuCopy::RomUpdate), c.romUpdate)
        << c.name;
  }
  EXPECT_EQ(ILT_CardTypeList_CompareSignature(nullptr, 0, 0, 0), 0);
}

TEST(CardTypeMatch, SearchesOverLists) {
  const uint16_t v = makerVendor(), r4v = r4vDevice();
  std::vector<CardEntry> many(300, CardEntry{v, 0x1111});
  many.back() = CardEntry{v, r4v, 0x11, 0x22};
  const Bytes image = ImageBuilder().cardList(0, many).cardList(3, many).cardList(5, {{v, r4v}}).build();
  EXPECT_EQ(SearchSignatureInDefaultCardList(span(image), r4v, 0x22, 0x11), 1);
  EXPECT_EQ(ILT_CardTypeList_GetMyCardTypeFromCardList(span(image), r4v, 0x22, 0x11), 3);
  EXPECT_EQ(ILT_R4VCardTypeList_GetMyCardTypeFromCardList(span(image), r4v, 0x22, 0x11), 0);
  EXPECT_EQ(ILT_CardTypeList_GetMyCardTypeFromCardList(span(image), r4v, 0x22, 0x11, WzfuCopy::RomUpdate), 3);
  EXPECT_EQ(ILT_CardTypeList_GetMyCardTypeFromCardList(span(image), r4v, 0x99, 0x11), 5);
  const Bytes onlyDefault = ImageBuilder().cardList(0, {{v, r4v}}).build();
  EXPECT_EQ(ILT_CardTypeList_GetMyCardTypeFromCardList(span(onlyDefault), r4v, 1, 2), 0);
  EXPECT_EQ(ILT_CardTypeList_GetMyCardTypeFromCardList(span(onlyDefault), r4v, 1, 2, WzfuCopy::RomUpdate), -1);
  // A list count past the buffer ends the search at the buffer.
  Bytes cut = image;
  put16(cut, cardTypeHeaderAt(1), 40);
  EXPECT_EQ(ILT_CardTypeList_GetMyCardTypeFromCardList(span(cut), r4v, 0x99, 0x11), 5);
  EXPECT_EQ(ILT_CardTypeList_GetMyCardTypeFromCardList(span(cut), 0x9999, 0x99, 0x11), -1);
}

TEST(CardTypeMatch, HowManyImagesForCardType) {
  const Bytes image = imageFor(r4vDevice())
                          .region({0x97, Bytes(8), 0, 0, 0, 0, 0})
                          .region({0x74, Bytes(8), 0, 0, 0, 1, 0x54})
                          .region({0x2E, Bytes(8), 0, 0, 0, 2, 0x58})
                          .build();
  EXPECT_EQ(HowManyImagesForCardType(span(image), 1, 0x54), 2);
  EXPECT_EQ(HowManyImagesForCardType(span(image), 3, 0x58), 2);
  EXPECT_EQ(HowManyImagesForCardType(span(image), -1, 0x54), 1);
  EXPECT_EQ(HowManyImagesForCardType(span(image), 3, 0x50, WzfuCopy::RomUpdate), 3);
}

struct ComponentCase {
  const char* name;
  uint16_t type;
  Bytes data;
  uint8_t ver[3];
  int (*check)(ImageSpan, const ILT_Region_t*, wzfuImageVersions*);
  int expected;
};

int mpiCfg(ImageSpan i, const ILT_Region_t* r, wzfuImageVersions* v) {
  return ValidateMpiConfigParamImage(i, r, wzfuSlotsOf(v), WzfuCopy::Library);
}
int mpiFw(ImageSpan i, const ILT_Region_t* r, wzfuImageVersions* v) {
  return ValidateMpiFirmwareImage(i, r, wzfuSlotsOf(v), WzfuCopy::Library);
}
int edcFw(ImageSpan i, const ILT_Region_t* r, wzfuImageVersions* v) {
  return ValidateEdcFirmwareImage(i, r, wzfuSlotsOf(v), WzfuCopy::Library);
}
int fc8(ImageSpan i, const ILT_Region_t* r, wzfuImageVersions* v) {
  return ValidateFCFirmwareImage(i, r, wzfuSlotsOf(v), WzfuCopy::Library, 8);
}
int fc16(ImageSpan i, const ILT_Region_t* r, wzfuImageVersions* v) {
  return ValidateFCFirmwareImage(i, r, wzfuSlotsOf(v), WzfuCopy::Library, 16);
}

Bytes with(Bytes b, size_t at, uint8_t value) {
  b.at(at) = value;
  return b;
}

TEST(FirmwareComponents, ValidAndOneFieldBroken) {
  Bytes badMpiCfgSig = mpiConfigComponent(1, 2, 3);
  put32(badMpiCfgSig, 0, 0x5555AAAB);
  Bytes r4vZeroLength = r4vFirmwareComponent(1, 2, 3);
  put32(r4vZeroLength, 12, 0);
  Bytes r4vLongLength = r4vFirmwareComponent(1, 2, 3);
  put32(r4vLongLength, 12, 0x10000);
  const ComponentCase cases[] = {
      {"mpi cfg", 0x41, mpiConfigComponent(1, 2, 3), {9, 9, 9}, mpiCfg, 1},
      {"mpi cfg of 16 bytes", 0x41, mpiConfigComponent(1, 2, 3, 16), {0, 0, 0}, mpiCfg, 1},
      {"mpi cfg signature", 0x41, badMpiCfgSig, {1, 2, 3}, mpiCfg, 0},
      {"mpi cfg data", 0x41, with(mpiConfigComponent(1, 2, 3), 100, 0xAB), {1, 2, 3}, mpiCfg, 0},
      {"mpi cfg over 64 KiB", 0x41, mpiConfigComponent(1, 2, 3, 65540), {1, 2, 3}, mpiCfg, 0},
      {"mpi fw", 0x40, mpiFirmwareComponent(1, 2, 3), {1, 2, 3}, mpiFw, 1},
      {"mpi fw version", 0x40, mpiFirmwareComponent(1, 2, 3), {1, 2, 4}, mpiFw, 0},
      {"mpi fw word", 0x40, with(mpiFirmwareComponent(1, 2, 3), 35, 9), {1, 2, 3}, mpiFw, 0},
      {"mpi fw too short", 0x40, Bytes(20, 0), {0, 0, 0}, mpiFw, 0},
      {"edc fw", 0x45, edcFirmwareComponent(4, 5, 6), {4, 5, 6}, edcFw, 1},
      {"edc cookie", 0x45, with(edcFirmwareComponent(4, 5, 6), 0, 0), {4, 5, 6}, edcFw, 0},
      {"fc fw", 0x01, fcFirmwareComponent(5, 6, 7, 8), {5, 6, 7}, fc8, 1},
      {"fc whole word", 0x01, fcFirmwareComponent(0x105, 6, 7, 8), {5, 6, 7}, fc8, 0},
      {"corla fcoe attr 16", 0xA4, fcFirmwareComponent(5, 6, 7, 16), {5, 6, 7}, fc16, 1},
      {"corla fcoe against 8", 0xA4, fcFirmwareComponent(5, 6, 7, 16), {5, 6, 7}, fc8, 0},
      {"fc header cut", 0x01, Bytes(100, 0), {0, 0, 0}, fc8, 0},
      {"r4v fw", 0x97, r4vFirmwareComponent(1, 2, 3), {}, ValidateR4VFirmwareImage, 1},
      {"r4v fw sum", 0x97, with(r4vFirmwareComponent(1, 2, 3), 40, 1), {}, ValidateR4VFirmwareImage, 0},
      {"r4v fw code", 0x97, with(r4vFirmwareComponent(1, 2, 3), 0, 4), {}, ValidateR4VFirmwareImage, 0},
      {"r4v fw length 0", 0x97, r4vZeroLength, {}, ValidateR4VFirmwareImage, 1},
      {"r4v fw length past component", 0x97, r4vLongLength, {}, ValidateR4VFirmwareImage, 0},
      {"crbinit", 0x70, trailerComponent(0, 1, 2, 3), {}, ValidateCRBinitImage, 1},
      {"crbinit as lumtune", 0x73, trailerComponent(0, 1, 2, 3), {}, ValidateLumtuneImage, 0},
      {"lumtune", 0x73, trailerComponent(1, 1, 2, 3), {}, ValidateLumtuneImage, 1},
      {"bootloader", 0x72, trailerComponent(2, 1, 2, 3), {}, ValidateBootloaderImage, 1},
      {"bootloader sum", 0x72, with(trailerComponent(2, 1, 2, 3), 8, 1), {}, ValidateBootloaderImage, 0},
      {"trailer shorter than 32", 0x72, Bytes(16, 0), {}, ValidateBootloaderImage, 0},
  };
  for (const auto& c : cases) {
    const Bytes image = imageFor(draventDevice()).region({c.type, c.data, c.ver[0], c.ver[1], c.ver[2]}).build();
    wzfuImageVersions versions{};
    EXPECT_EQ(c.check(span(image), region0(image), &versions), c.expected) << c.name;
  }
}

TEST(FirmwareComponents, ComponentsOutsideTheImageAreInvalid) {
  Bytes image = imageFor(r4vDevice()).region({0x97, r4vFirmwareComponent(1, 2, 3)}).build();
  put32(image, regionRecordAt(0) + 10, 0x00FFFFFF);  // size far past the end
  wzfuImageVersions v{};
  EXPECT_EQ(ValidateR4VFirmwareImage(span(image), region0(image), &v), 0);
  EXPECT_EQ(ValidateCRBinitImage(span(image), region0(image), &v), 0);
  EXPECT_EQ(ValidateMpiConfigParamImage(span(image), region0(image), wzfuSlotsOf(&v), WzfuCopy::Library), 0);
  std::vector<uint8_t> dest(64);
  EXPECT_EQ(wzfuGetSpecificImageComponentInBuffer(dest, span(image), region0(image)), -1);
  EXPECT_EQ(wzfuGetSpecificImageComponentInBuffer(dest, span(image), nullptr), -1);
}

TEST(FirmwareComponents, VersionsGoToTheirSlots) {
  const Bytes image = imageFor(corlaDevice())
                          .imageVersion(7, 8, 9)
                          .region({0x01, fcFirmwareComponent(1, 2, 3, 32), 1, 2, 3})
                          .region({0xA4, fcFirmwareComponent(4, 5, 6, 16), 4, 5, 6})
                          .region({0x97, r4vFirmwareComponent(2, 3, 4)})
                          .region({0x72, trailerComponent(2, 3, 4, 5)})
                          .build();
  wzfuImageVersions v{};
  EXPECT_EQ(ValidateImageComponents(corlaDevice(), 1, span(image), 4, 1, &v), 4);
  EXPECT_EQ(v.fcRiscFw.major, 1);
  EXPECT_EQ(v.fcoeFw.subMinor, 6);
  EXPECT_EQ(v.firmware.minor, 3);
  EXPECT_EQ(v.bootloader.major, 3);
  EXPECT_EQ(v.multiBoot.major, 7);
  // An invalid MPI firmware still leaves its version.
  const Bytes dravent = imageFor(draventDevice()).region({0x40, mpiFirmwareComponent(1, 2, 3), 3, 3, 3}).build();
  romUpdateImageVersions rv{};
  EXPECT_EQ(ValidateImages(region0(dravent), span(dravent), &rv), kRegionMpi);
  EXPECT_EQ(rv.mpiFw.subMinor, 3);
}

struct FamilyCase {
  const char* name;
  uint16_t device;
  Region region;
  int8_t expected;
};

TEST(FamilyValidation, RegionChecksByFamily) {
  const FamilyCase cases[] = {
      {"brisa unknown 0x65", brisaDevice(), {0x65, Bytes(8)}, 0},
      {"brisa board config", brisaDevice(), {0x71, Bytes(8)}, 0},
      {"brisa bad lumtune", brisaDevice(), {0x73, Bytes(64)}, kRegionLumtune},
      {"corla board config unknown", corlaDevice(), {0x71, Bytes(8)}, 0},
      {"corla fcoe fw wrong attr", corlaDevice(), {0xA4, fcFirmwareComponent(1, 1, 1, 8), 1, 1, 1}, kRegionFirmware},
      {"r4v board config", r4vDevice(), {0x71, Bytes(8)}, 0},
      {"r4v bad crbinit", r4vDevice(), {0x70, Bytes(64)}, kRegionCrbinit},
      {"r4v bad 0x97", r4vDevice(), {0x97, with(r4vFirmwareComponent(1, 1, 1), 20, 1)}, kRegionFirmware},
      {"dravent 0x97", draventDevice(), {0x97, r4vFirmwareComponent(1, 1, 1)}, kRegionUnknownType},
      {"dravent mpi cfg", draventDevice(), {0x41, mpiConfigComponent(1, 1, 1)}, 0},
      {"dravent edc", draventDevice(), {0x45, edcFirmwareComponent(1, 1, 1), 1, 1, 2}, kRegionEdc},
      {"dravent fc", draventDevice(), {0x01, fcFirmwareComponent(1, 1, 1, 16), 1, 1, 1}, kRegionFcRisc},
  };
  for (const auto& c : cases) {
    const Bytes image = imageFor(c.device).region(c.region).build();
    wzfuImageVersions v{};
    int8_t got;
    if (c.device == brisaDevice()) got = wzfuValidateBrisaImages(region0(image), span(image), &v);
    else if (c.device == corlaDevice()) got = wzfuValidateCorlaImages(region0(image), span(image), &v);
    else if (c.device == r4vDevice()) got = ValidateR4VImages(region0(image), span(image), &v);
    else got = ValidateImages(region0(image), span(image), &v);
    EXPECT_EQ(got, c.expected) << c.name;
    if (c.device == draventDevice()) {
      romUpdateImageVersions rv{};
      EXPECT_EQ(ValidateImages(region0(image), span(image), &rv), c.expected) << c.name;
    }
  }
}

TEST(FamilyValidation, WalksFilterByRevisionAndCardType) {
  const Bytes image = imageFor(r4vDevice())
                          .region({0x97, r4vFirmwareComponent(1, 0, 0), 0, 0, 0, 0, 0x58})
                          .region({0x74, r4vFirmwareComponent(1, 0, 0), 0, 0, 0, 0, 0x54})
                          .region({0x70, trailerComponent(0, 1, 0, 0), 0, 0, 0, 2, 0})
                          .build();
  wzfuImageVersions v{};
  EXPECT_EQ(ValidateImageComponents(r4vDevice(), 0x54, span(image), 1, 1, &v), 1);
  EXPECT_EQ(ValidateImageComponents(r4vDevice(), 0x54, span(image), 2, 2, &v), 2);
  EXPECT_EQ(ValidateImageComponents(0x1234, 0x54, span(image), 2, 1, &v), -1);
  Bytes badFw = imageFor(r4vDevice()).region({0x97, with(r4vFirmwareComponent(1, 0, 0), 20, 1)}).build();
  EXPECT_EQ(ValidateImageComponents(r4vDevice(), 0x58, span(badFw), 1, 1, &v), -1);
  // Region records cut off by the buffer fail the walk.
  EXPECT_EQ(ValidateImageComponents(r4vDevice(), 0x54, ImageSpan(image.data(), 80), 1, 1, &v), -1);
}

TEST(FamilyValidation, UpdatePathWalkReturnsTheRegionCode) {
  const Bytes image = imageFor(draventDevice())
                          .region({0x40, mpiFirmwareComponent(1, 2, 3), 1, 2, 3, 0, 0x58})
                          .region({0x45, edcFirmwareComponent(1, 2, 3), 1, 2, 4})
                          .build();
  romUpdateImageVersions rv{};
  EXPECT_EQ(ValidateImageComponents(span(image), 2, 1, &rv), kRegionEdc);
  EXPECT_EQ(rv.mpiFw.major, 1);
}

TEST(FamilyValidation, ImageFirmwareVersions) {
  const Bytes dravent = imageFor(draventDevice())
                            .region({0x40, mpiFirmwareComponent(1, 2, 3), 4, 5, 6})
                            .region({0x2E, Bytes(16)})
                            .build();
  wzfuImageVersions v{};
  EXPECT_EQ(wzfuGetImageFWVersions(span(dravent), &v), 2u);
  EXPECT_EQ(v.mpiFw.major, 4);
  EXPECT_EQ(v.mpiFw.subMinor, 6);
  const Bytes r4v = imageFor(r4vDevice())
                        .region({0x72, Bytes(64)})
                        .region({0x73, trailerComponent(1, 3, 2, 1)})
                        .build();
  wzfuImageVersions w{};
  EXPECT_EQ(wzfuGetImageFWVersions(span(r4v), &w), 9u);
  EXPECT_EQ(w.lumtune.major, 3);
  const Bytes good = imageFor(r4vDevice()).region({0x73, trailerComponent(1, 3, 2, 1)}).build();
  EXPECT_EQ(wzfuGetImageFWVersions(span(good), &w), 0u);
}

TEST(FltLocator, BothCopies) {
  struct {
    const char* name;
    Bytes locator;
    int library, romUpdate;
  } cases[] = {
      {"valid", fltLocator(0x370000), 1, 1},
      {"lower case", fltLocator(0x370000, "wflt"), 0, 1},
      {"offset 0x360000", fltLocator(0x360000), 1, 0},
      {"offset 0x370010", fltLocator(0x370010), 1, 0},
      {"sum 1", with(fltLocator(0x370000), 14, uint8_t(fltLocator(0x370000)[14] + 1)), 0, 0},
      {"short", Bytes(8, 0), 0, 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ValidateFLTLocator(span(c.locator)), c.library) << c.name;
    EXPECT_EQ(ValidateFLTLocator(span(c.locator), WzfuCopy::RomUpdate), c.romUpdate) << c.name;
  }
}

}  // namespace
