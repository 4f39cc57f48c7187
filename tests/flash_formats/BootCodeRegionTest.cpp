// Boot-code regions of combined images built from real option-ROM chains:
// their version walk, the region checks with and without the flash layout
// table locator, and the per-family validation of images that carry them.
#include "ImageFixtures.h"
#include "OptionRomFixtures.h"
#include "WzfuLogCapture.h"
#include "wzfu.h"
#include "wzfuBootCode.h"
#include "wzfuCardType.h"
#include "wzfuImageValidation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

using fixtures::Bytes;
using romfix::Chain;

namespace {

ImageSpan span(const Bytes& b) { return ImageSpan(b.data(), b.size()); }
const ILT_Region_t* regionAt(const Bytes& image, uint16_t index) {
  return wzfuILT_Region_GetRegionByIndex(span(image), index);
}

// The library's lines, caught through the shared capture's device entry.
class BootCodeTest : public WzfuLogCapture {
 protected:
  static bool logged(const std::string& line) { return countText(line) > 0; }
};

// An x86, FCode and EFI chain of one PCI function with distinct revisions.
Bytes threeImages(uint16_t id) { return Chain().x86(id, 2, 1, 2).fcode(id, 1, 3, 4).efi(id, 2, 5, 6).build(); }
Bytes withLocator(Bytes chain, const Bytes& locator = romfix::fltLocator(0x370000)) {
  chain.insert(chain.end(), locator.begin(), locator.end());
  return chain;
}
// The chain with the device ID of image `index` replaced.
Bytes withDevice(Bytes chain, size_t imageAt, uint16_t id) {
  romfix::putU16(chain, romfix::pcirOf(chain, imageAt) + 6, id);
  return chain;
}
Bytes brokenLocator() {
  Bytes l = romfix::fltLocator(0x370000);
  l[14] = uint8_t(l[14] + 1);  // the words sum to 1
  return l;
}

// An image for `device` with one region of each given type and data.
Bytes imageWith(uint16_t device, const std::vector<std::pair<uint16_t, Bytes>>& regions) {
  fixtures::ImageBuilder b = fixtures::imageFor(device);
  for (const auto& [type, data] : regions) b.region({type, data});
  return b.build();
}

// ---- boot-code versions ------------------------------------------------------------

TEST_F(BootCodeTest, VersionsOfAThreeImageChainFillTheSlotsOfTheBootType) {
  using Slots = wzfuBootVersion_t wzfuImageVersions::*;
  struct Case {
    uint16_t bootType;
    Slots bios, fcode, efi;
  } cases[] = {
      {kBootTypeNic, &wzfuImageVersions::nicBios, &wzfuImageVersions::nicFcode, &wzfuImageVersions::nicEfi},
      {kBootTypeFcoe, &wzfuImageVersions::fcoeBios, &wzfuImageVersions::fcoeFcode, &wzfuImageVersions::fcoeEfi},
      {kBootTypeIscsi, &wzfuImageVersions::iscsiBios, &wzfuImageVersions::iscsiFcode,
       &wzfuImageVersions::iscsiEfi},
      {kBootTypeFc, &wzfuImageVersions::fcBios, &wzfuImageVersions::fcFcode, &wzfuImageVersions::fcEfi},
  };
  const Bytes chain = threeImages(wzfuids::kR4VNic);
  for (const Case& c : cases) {
    wzfuImageVersions v{};
    EXPECT_EQ(wzfuGetImageBootVersions(span(chain), &v, c.bootType), 0u) << c.bootType;
    EXPECT_EQ((v.*c.bios).major, 1);
    EXPECT_EQ((v.*c.bios).minor, 2);
    EXPECT_EQ((v.*c.fcode).major, 3);
    EXPECT_EQ((v.*c.fcode).minor, 4);
    EXPECT_EQ((v.*c.efi).major, 5);
    EXPECT_EQ((v.*c.efi).minor, 6);
  }
  EXPECT_TRUE(logged("wzfuGetImageBootVersions: FC FCode Version : 03.04"));
  EXPECT_TRUE(logged("wzfuGetImageBootVersions: IsThisLastImage TRUE. LAST IMAGE."));
}

TEST_F(BootCodeTest, PxeImageOfANicChainGoesToTheBiosSlot) {
  const Bytes chain = Chain().pxe(wzfuids::kR4VNic, 1, 7, 8).efi(wzfuids::kR4VNic).build();
  wzfuImageVersions v{};
  EXPECT_EQ(wzfuGetImageBootVersions(span(chain), &v, kBootTypeNic), 0u);
  EXPECT_EQ(v.nicBios.major, 7);
  EXPECT_EQ(v.nicBios.minor, 8);
  EXPECT_TRUE(logged("wzfuGetImageBootVersions: PxeBoot Version : 07.08"));
}

TEST_F(BootCodeTest, VersionWalkStopsWithItsStatus) {
  romfix::Image unknown;
  unknown.codeType = 5;
  Bytes secondBroken = threeImages(wzfuids::kR4VNic);
  std::memcpy(&secondBroken[romfix::pcirOf(secondBroken, 1024)], "PCIX", 4);
  Bytes noSignature = threeImages(wzfuids::kR4VNic);
  noSignature[0] = 0x56;
  const Bytes whole = threeImages(wzfuids::kR4VNic);
  struct Case {
    const char* name;
    Bytes chain;
    uint16_t bootType;
    uint32_t status;
    uint8_t nicBiosMajor;  // kept from before the stop
    const char* line;
  } cases[] = {
      {"code type 5 first", Chain().add(unknown).efi(wzfuids::kR4VNic).build(), kBootTypeNic, 2, 0,
       "wzfuGetImageBootVersions: Unknown Image"},
      {"boot type 3", whole, 3, 4, 0, "wzfuGetImageBootVersions: Invalid BOOTCODE Type 3"},
      {"boot type 5", whole, 5, 4, 0, "wzfuGetImageBootVersions: Invalid BOOTCODE Type 5"},
      {"no ROM signature", noSignature, kBootTypeNic, 3, 0, "wzfuGetImageBootVersions: GetHeaderAndData failed!"},
      {"second image without PCIR", secondBroken, kBootTypeNic, 3, 1,
       "wzfuGetImageBootVersions: GetHeaderAndData failed!"},
      {"chain cut inside its last image", Bytes(whole.begin(), whole.end() - 1), kBootTypeNic, 3, 1,
       "wzfuGetImageBootVersions: GetHeaderAndData failed!"},
  };
  for (const Case& c : cases) {
    lines().clear();
    wzfuImageVersions v{};
    EXPECT_EQ(wzfuGetImageBootVersions(span(c.chain), &v, c.bootType), c.status) << c.name;
    EXPECT_EQ(v.nicBios.major, c.nicBiosMajor) << c.name;
    EXPECT_EQ(v.nicEfi.major, 0) << c.name;
    EXPECT_TRUE(logged(c.line)) << c.name;
  }
}

// ---- the locator behind a chain ----------------------------------------------------

TEST_F(BootCodeTest, LocatorLiesRightAfterTheLastImage) {
  const Bytes chain = threeImages(wzfuids::kR4VNic);
  const Bytes region = withLocator(chain);
  const std::optional<size_t> end = FindChainEnd(span(region), 0);
  ASSERT_EQ(end, std::optional<size_t>(chain.size()));
  EXPECT_EQ(ValidateFLTLocator(span(region).subspan(*end)), 1);
  EXPECT_TRUE(logged("ValidateFLTLocator: FLTDS OK!"));
}

// ---- boot-code region checks --------------------------------------------------------

TEST_F(BootCodeTest, RegionChecksOverRealChains) {
  using BC = BootCodeCheck;
  const uint16_t nic = wzfuids::kR4VNic, fcoe = wzfuids::kR4VFcoe, iscsi = wzfuids::kR4VIscsi;
  const Bytes nicChain = threeImages(nic);
  struct Case {
    const char* name;
    BC check;
    Bytes region;
    uint16_t expected;
    bool valid;
    const char* line;  // the last word of the check
  } cases[] = {
      {"NIC with locator", BC::R4VNic, withLocator(nicChain), nic, true, "ValidateFLTLocator: FLTDS OK!"},
      {"NIC, locator sums to 1", BC::R4VNic, withLocator(nicChain, brokenLocator()), nic, false,
       "ValidateR4VNICBootCode: Unable to validate FLTDS."},
      {"NIC, lower-case locator", BC::R4VNic, withLocator(nicChain, romfix::fltLocator(0x370000, "wflt")), nic,
       false, "ValidateR4VNICBootCode: Unable to validate FLTDS."},
      {"NIC, no room for the locator", BC::R4VNic, nicChain, nic, false,
       "ValidateR4VNICBootCode: Unable to validate FLTDS."},
      {"NIC without locator check", BC::NicNoFlt, withLocator(nicChain, brokenLocator()), nic, true, nullptr},
      {"NIC, x86 of another function", BC::R4VNic, withLocator(withDevice(nicChain, 0, fcoe)), nic, false,
       "ValidateR4VNICBootCode: ValidateNICPciHeaders Failed!"},
      {"NIC, FCode of another function", BC::Nic, withLocator(withDevice(nicChain, 1024, fcoe)), nic, false,
       "ValidateNICBootCode: ValidateNICPciHeaders Failed!"},
      {"not an expansion ROM", BC::R4VNic, Bytes(1024, 0x11), nic, false,
       "ValidateR4VNICBootCode: ValidateNICPciHeaders Failed!"},
      {"FCoE with locator", BC::R4VFcoe, withLocator(threeImages(fcoe)), fcoe, true, nullptr},
      {"FCoE, EFI of another function", BC::R4VFcoe,
       withLocator(withDevice(threeImages(fcoe), 1536, uint16_t(fcoe + 0x100))), fcoe, false,
       "ValidateR4VFCoEBootCode: ValidateFCoEPciHeaders Failed!"},
      {"FCoE no locator check", BC::FcoeNoFlt, threeImages(fcoe), fcoe, true, nullptr},
      {"iSCSI with locator", BC::R4VIscsi, withLocator(threeImages(iscsi)), iscsi, true, nullptr},
      {"iSCSI, EFI of another function", BC::R4VIscsi,
       withLocator(withDevice(threeImages(iscsi), 1536, uint16_t(iscsi + 0x100))), iscsi, false,
       "ValidateR4ViSCSIBootCode: ValidateAllPciHeaders Failed!"},
      {"iSCSI, locator sums to 1", BC::R4VIscsi, withLocator(threeImages(iscsi), brokenLocator()), iscsi, false,
       "ValidateR4ViSCSIBootCode: Unable to validate FLTDS."},
      {"iSCSI no locator check", BC::IscsiNoFlt, threeImages(iscsi), iscsi, true, nullptr},
      {"FC boot code", BC::FcNoFlt, threeImages(wzfuids::kCorlaFc), wzfuids::kCorlaFc, true, nullptr},
      {"FC boot code of the NIC function", BC::FcNoFlt, threeImages(wzfuids::kCorlaNic), wzfuids::kCorlaFc, false,
       "ValidateFCBootCode: ValidateNICPciHeaders Failed!"},
      {"Dravent FCoE with locator", BC::Fcoe, withLocator(threeImages(wzfuids::kDraventFcoe)),
       wzfuids::kDraventFcoe, true, nullptr},
      {"Dravent FCoE, locator sums to 1", BC::Fcoe, withLocator(threeImages(wzfuids::kDraventFcoe), brokenLocator()),
       wzfuids::kDraventFcoe, false, "ValidateBootCode: Unable to validate FLTDS."},
  };
  for (const Case& c : cases) {
    lines().clear();
    const Bytes image = imageWith(wzfuids::kR4VNic, {{0x2E, c.region}});
    wzfuImageVersions v{};
    EXPECT_EQ(wzfuValidateBootCodeRegion(c.check, span(image), regionAt(image, 0), c.expected, &v), c.valid)
        << c.name;
    if (c.line) {
      EXPECT_TRUE(logged(c.line)) << c.name << ": " << c.line;
    }
  }
}

TEST_F(BootCodeTest, RegionOutsideTheImageIsInvalid) {
  Bytes image = imageWith(wzfuids::kR4VNic, {{0x2E, withLocator(threeImages(wzfuids::kR4VNic))}});
  fixtures::put16(image, fixtures::regionRecordAt(0) + 8, 0x0010);  // offset beyond the file
  fixtures::fixTableChecksum(image);
  wzfuImageVersions v{};
  EXPECT_FALSE(
      wzfuValidateBootCodeRegion(BootCodeCheck::R4VNic, span(image), regionAt(image, 0), wzfuids::kR4VNic, &v));
  EXPECT_TRUE(logged("ValidateR4VNICBootCode: ValidateNICPciHeaders Failed!"));
  EXPECT_EQ(v.nicBios.major, 0);
}

TEST_F(BootCodeTest, UpdatePathChecksCollectTheirOwnVersions) {
  const uint16_t nic = wzfuids::kDraventNic, fcoe = wzfuids::kDraventFcoe;
  const Bytes nicRegion = withLocator(threeImages(nic));
  const Bytes fcoeRegion = withLocator(threeImages(fcoe));
  const Bytes image = imageWith(nic, {{0x2E, nicRegion}, {0x07, fcoeRegion}});
  romUpdateImageVersions rv{};
  EXPECT_TRUE(ValidateBootCodeRomUpdate(true, span(image), regionAt(image, 0), nic, &rv));
  EXPECT_TRUE(ValidateBootCodeRomUpdate(false, span(image), regionAt(image, 1), fcoe, &rv));
  EXPECT_EQ(rv.nicBios.major, 1);
  EXPECT_EQ(rv.nicFcode.minor, 4);
  EXPECT_EQ(rv.nicEfi.major, 5);
  EXPECT_EQ(rv.fcBios.minor, 2);
  EXPECT_EQ(rv.fcFcode.major, 3);
  EXPECT_EQ(rv.fcEfi.minor, 6);
  // A null record is allowed: the versions are read and dropped.
  EXPECT_TRUE(ValidateBootCodeRomUpdate(true, span(image), regionAt(image, 0), nic, nullptr));
}

TEST_F(BootCodeTest, UpdatePathDiffersInPxeImagesAndLocators) {
  const uint16_t nic = wzfuids::kDraventNic;
  const Bytes pxe = withLocator(Chain().x86(nic).pxe(nic).efi(nic).build());
  const Bytes lower = withLocator(threeImages(nic), romfix::fltLocator(0x370000, "wflt"));
  const Bytes at360000 = withLocator(threeImages(nic), romfix::fltLocator(0x360000));
  struct Case {
    const char* name;
    Bytes region;
    bool library, romUpdate;
  } cases[] = {
      {"PXE image in the chain", pxe, true, false},
      {"lower-case locator", lower, false, true},
      {"table at 0x360000", at360000, true, false},
  };
  for (const Case& c : cases) {
    const Bytes image = imageWith(nic, {{0x2E, c.region}});
    wzfuImageVersions v{};
    romUpdateImageVersions rv{};
    EXPECT_EQ(wzfuValidateBootCodeRegion(BootCodeCheck::Nic, span(image), regionAt(image, 0), nic, &v), c.library)
        << c.name;
    EXPECT_EQ(ValidateBootCodeRomUpdate(true, span(image), regionAt(image, 0), nic, &rv), c.romUpdate) << c.name;
  }
}

// ---- per-family validation of images with boot-code regions ------------------------

struct FamilyImage {
  const char* name;
  uint16_t device;
  uint16_t chipRevision;
  std::vector<std::pair<uint16_t, Bytes>> regions;
};

std::vector<FamilyImage> familyImages() {
  using namespace wzfuids;
  return {
      {"R4V", kR4VNic, 0x58,
       {{0x2E, withLocator(threeImages(kR4VNic))},
        {0x07, withLocator(threeImages(kR4VFcoe))},
        {0x4F, withLocator(threeImages(kR4VIscsi))},
        {0x97, fixtures::r4vFirmwareComponent(4, 5, 6)}}},
      {"Corla", kCorlaNic, 1,
       {{0x07, threeImages(kCorlaFc)},
        {0x2E, threeImages(kCorlaNic)},
        {0x4F, threeImages(kCorlaIscsi)},
        {0xA2, threeImages(kCorlaFcoe)}}},
      {"Brisa", kBrisaNic, 1,
       {{0x2E, threeImages(kBrisaNic)}, {0x4F, threeImages(kBrisaIscsi)}, {0xA2, threeImages(kBrisaFcoe)}}},
      {"Dravent", kDraventNic, 0,
       {{0x2E, withLocator(threeImages(kDraventNic))},
        {0x07, withLocator(threeImages(kDraventFcoe))},
        {0x40, fixtures::mpiFirmwareComponent(1, 2, 3)}}},
  };
}

Bytes build(const FamilyImage& f) {
  fixtures::ImageBuilder b = fixtures::imageFor(f.device);
  for (const auto& [type, data] : f.regions) {
    // The MPI firmware region announces the version its header carries.
    if (type == 0x40) b.region({type, data, 1, 2, 3});
    else b.region({type, data});
  }
  return b.build();
}

TEST_F(BootCodeTest, CombinedImagesWithBootCodeValidateRegionByRegion) {
  for (const FamilyImage& f : familyImages()) {
    const Bytes image = build(f);
    const int8_t expected = HowManyImagesForCardType(span(image), 1, f.chipRevision);
    ASSERT_EQ(expected, int8_t(f.regions.size())) << f.name;
    wzfuImageVersions v{};
    EXPECT_EQ(ValidateImageComponents(f.device, f.chipRevision, span(image), uint16_t(expected), 1, &v), expected)
        << f.name;
    EXPECT_EQ(v.nicBios.major, 1) << f.name;
    EXPECT_EQ(v.nicEfi.minor, 6) << f.name;
  }
  EXPECT_TRUE(logged("ValidateR4VImages: validating R4V_BOOT_CODE_ISCSI"));
  EXPECT_TRUE(logged("ValidateR4VImages: R4V_BOOT_CODE_ISCSI OK"));
  EXPECT_TRUE(logged("wzfuValidateCorlaImages: OPT_ROM_REGION_CORLA_BOOT_CODE_FC OK"));
  EXPECT_TRUE(logged("wzfuValidateBrisaImages: OPT_ROM_REGION_BRISA_BOOT_CODE_FCOE OK"));
  EXPECT_TRUE(logged("ValidateImages: BOOT_CODE_FCOE OK"));
}

TEST_F(BootCodeTest, VersionsOfEveryBootRegionAreRecorded) {
  const auto images = familyImages();
  const Bytes r4v = build(images[0]);
  wzfuImageVersions v{};
  ASSERT_EQ(ValidateImageComponents(wzfuids::kR4VNic, 0x58, span(r4v), 4, 1, &v), 4);
  EXPECT_EQ(v.fcoeFcode.major, 3);
  EXPECT_EQ(v.iscsiEfi.major, 5);
  EXPECT_EQ(v.firmware.major, 4);
  EXPECT_EQ(v.multiBoot.major, 1);  // the table's image version 1.2.3
  const Bytes corla = build(images[1]);
  wzfuImageVersions c{};
  ASSERT_EQ(ValidateImageComponents(wzfuids::kCorlaNic, 1, span(corla), 4, 1, &c), 4);
  EXPECT_EQ(c.fcBios.major, 1);
  EXPECT_EQ(c.fcFcode.minor, 4);
  EXPECT_EQ(c.fcEfi.major, 5);
  EXPECT_EQ(c.fcoeBios.minor, 2);

  const Bytes dravent = build(images[3]);
  romUpdateImageVersions rv{};
  EXPECT_EQ(ValidateImageComponents(span(dravent), 3, 1, &rv), 3);
  EXPECT_EQ(rv.nicFcode.major, 3);
  EXPECT_EQ(rv.fcEfi.minor, 6);
  EXPECT_EQ(rv.mpiFw.major, 1);
}

TEST_F(BootCodeTest, OneBrokenBootRegionFailsItsFamily) {
  using namespace wzfuids;
  struct Case {
    const char* name;
    uint16_t device;
    uint16_t type;
    Bytes region;
    int8_t code;            // the family's region check
    int8_t romUpdateWalk;   // second copy's walk (Dravent only), else 0
  } cases[] = {
      {"R4V NIC of another function", kR4VNic, 0x2E, withLocator(withDevice(threeImages(kR4VNic), 0, kR4VFcoe)),
       kRegionNicBoot, 0},
      {"R4V NIC locator sums to 1", kR4VNic, 0x2E, withLocator(threeImages(kR4VNic), brokenLocator()),
       kRegionNicBoot, 0},
      {"R4V FCoE EFI of another function", kR4VNic, 0x07,
       withLocator(withDevice(threeImages(kR4VFcoe), 1536, uint16_t(kR4VFcoe + 0x100))), kRegionStorageBoot, 0},
      {"R4V iSCSI without last image", kR4VNic, 0x4F,
       [] {
         Bytes b = withLocator(threeImages(kR4VIscsi));
         b[romfix::pcirOf(b, 1536) + 0x15] = 0;
         return b;
       }(),
       kRegionStorageBoot, 0},
      {"Corla FC boot code of the NIC", kCorlaNic, 0x07, threeImages(kCorlaNic), kRegionStorageBoot, 0},
      {"Corla NIC FCode of another function", kCorlaNic, 0x2E, withDevice(threeImages(kCorlaNic), 1024, kCorlaFcoe),
       kRegionNicBoot, 0},
      {"Brisa iSCSI EFI of another function", kBrisaNic, 0x4F,
       withDevice(threeImages(kBrisaIscsi), 1536, uint16_t(kBrisaIscsi + 0x100)), kRegionStorageBoot, 0},
      {"Brisa FCoE not a ROM", kBrisaNic, 0xA2, Bytes(512, 0), kRegionStorageBoot, 0},
      {"Brisa NIC locator is not checked", kBrisaNic, 0x2E, withLocator(threeImages(kBrisaNic), brokenLocator()), 0,
       0},
      {"Dravent NIC locator sums to 1", kDraventNic, 0x2E, withLocator(threeImages(kDraventNic), brokenLocator()),
       kRegionNicBoot, kRegionNicBoot},
      {"Dravent FCoE EFI of another chip", kDraventNic, 0x07,
       withLocator(withDevice(threeImages(kDraventFcoe), 1536, 0x0811)), kRegionStorageBoot, kRegionStorageBoot},
  };
  for (const Case& c : cases) {
    const Bytes image = imageWith(c.device, {{c.type, c.region}});
    wzfuImageVersions v{};
    int8_t got;
    if (wzfuIsR4VDevice(c.device)) got = ValidateR4VImages(regionAt(image, 0), span(image), &v);
    else if (wzfuIsCorlaDevice(c.device)) got = wzfuValidateCorlaImages(regionAt(image, 0), span(image), &v);
    else if (wzfuIsBrisaDevice(c.device)) got = wzfuValidateBrisaImages(regionAt(image, 0), span(image), &v);
    else got = ValidateImages(regionAt(image, 0), span(image), &v);
    EXPECT_EQ(got, c.code) << c.name;
    EXPECT_EQ(ValidateImageComponents(c.device, 1, span(image), 1, 1, &v), c.code == 0 ? 1 : -1) << c.name;
    if (wzfuIsDraventDevice(c.device)) {
      romUpdateImageVersions rv{};
      EXPECT_EQ(ValidateImageComponents(span(image), 1, 1, &rv), c.romUpdateWalk) << c.name;
    }
  }
}

TEST_F(BootCodeTest, ImageVersionQueryReadsBootRegionsAndGoesOnAfterAFailure) {
  const Bytes good = build(familyImages()[0]);
  wzfuImageVersions v{};
  EXPECT_EQ(wzfuGetImageFWVersions(span(good), &v), 0u);
  EXPECT_EQ(v.nicFcode.major, 3);
  EXPECT_EQ(v.iscsiBios.minor, 2);
  EXPECT_EQ(v.firmware.subMinor, 6);

  const Bytes broken = imageWith(wzfuids::kR4VNic, {{0x2E, withLocator(threeImages(wzfuids::kR4VNic))},
                                                    {0x07, withLocator(threeImages(wzfuids::kR4VFcoe), brokenLocator())},
                                                    {0x4F, withLocator(threeImages(wzfuids::kR4VIscsi))}});
  wzfuImageVersions w{};
  EXPECT_EQ(wzfuGetImageFWVersions(span(broken), &w), 9u);
  EXPECT_EQ(w.nicEfi.major, 5);
  EXPECT_EQ(w.iscsiEfi.major, 5);
}

}  // namespace
