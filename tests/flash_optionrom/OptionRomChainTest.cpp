// Walking, validating, patching and version-collecting option-ROM chains.
#include <gtest/gtest.h>

#include <cstring>

#include "OptionRomFixtures.h"
#include "wzfuBootPatch.h"
#include "wzfuOptionRom.h"
#include "wzhw.h"

using romfix::Bytes;
using romfix::Chain;

namespace {

constexpr uint16_t kNic = wzhw::kDraventAdapterId;  // 0x0710
constexpr uint16_t kFcoe = wzhw::kDraventConvergedId;

std::vector<RomImage> walk(const Bytes& buf, WzfuCopy copy = WzfuCopy::Library) {
  std::vector<RomImage> images;
  size_t pos = 0;
  for (int guard = 0; guard < 64; ++guard) {
    RomImage img;
    if (!IsChainImage(buf, pos, copy, img)) break;
    images.push_back(img);
    if (img.isLast()) break;
    pos += img.lengthBytes();
  }
  return images;
}

}  // namespace

// A combined PCI option ROM: an x86 legacy image followed by an EFI driver,
// the EFI one carrying the last-image bit.
TEST(OptionRomChain, CombinedX86AndEfiRomIsWalkedImageByImage) {
  Bytes rom = Chain().x86(kFcoe, 4, 3, 5).efi(kFcoe, 8, 0x03, 0x12).build();
  ASSERT_EQ(rom.size(), 12u * 512);

  std::vector<RomImage> images = walk(rom);
  ASSERT_EQ(images.size(), 2u);
  EXPECT_EQ(images[0].start, 0u);
  EXPECT_EQ(images[0].data.codeType, kCodeTypeX86);
  EXPECT_EQ(images[0].lengthBytes(), 2048u);
  EXPECT_EQ(images[0].data.revisionMajor, 3);
  EXPECT_EQ(images[0].data.revisionMinor, 5);
  EXPECT_FALSE(images[0].isLast());
  EXPECT_EQ(images[1].start, 2048u);
  EXPECT_EQ(images[1].data.codeType, kCodeTypeEfi);
  EXPECT_EQ(images[1].lengthBytes(), 4096u);
  EXPECT_EQ(images[1].revision(), 0x0312);
  EXPECT_TRUE(images[1].isLast());
  EXPECT_EQ(images[1].data.deviceId, kFcoe);

  EXPECT_EQ(FindChainEnd(rom, 0), std::optional<size_t>(6144));
  EXPECT_EQ(FindChainEnd(rom, 0, WzfuCopy::RomUpdate), std::optional<size_t>(6144));
  EXPECT_EQ(ValidateFCoEPciHeaders(rom, 0, kFcoe), 1);
  EXPECT_EQ(ValidateNICPciHeaders(rom, 0, kFcoe), 1);

  uint8_t versions[kRomBootSlotsSize] = {};
  EXPECT_EQ(GetImageVersions(rom, 0, versions, kFcoe), 0);
  EXPECT_EQ(versions[14], 3);  // storage x86
  EXPECT_EQ(versions[15], 5);
  EXPECT_EQ(versions[22], 0x03);  // storage EFI
  EXPECT_EQ(versions[23], 0x12);
  EXPECT_EQ(versions[2], 0);  // NIC slots untouched
}

TEST(OptionRomChain, FindChainEndOfThreeImagesIsPastTheLast) {
  Bytes rom = Chain().x86(kNic, 4).fcode(kNic, 2).efi(kNic, 8).tail(Bytes(64, 0xEE)).build();
  EXPECT_EQ(FindChainEnd(rom, 0), std::optional<size_t>(7168));
}

TEST(OptionRomChain, ChainStartingInsideTheBufferIsWalkedFromThere) {
  Bytes rom(1024, 0xFF);
  Bytes chain = Chain().fcode(kNic, 1).efi(kNic, 1).build();
  rom.insert(rom.end(), chain.begin(), chain.end());
  EXPECT_EQ(FindChainEnd(rom, 1024), std::optional<size_t>(2048));
  EXPECT_EQ(FindChainEnd(rom, 0), std::nullopt);
}

// One field broken per case: every walk ends as at an invalid image.
struct BrokenChainCase {
  const char* name;
  void (*breakIt)(Bytes&, const Chain&);
};

class BrokenChain : public ::testing::TestWithParam<BrokenChainCase> {};

TEST_P(BrokenChain, EveryWalkReportsAnInvalidChain) {
  Chain chain;
  chain.x86(kNic, 2).efi(kNic, 2);
  Bytes rom = chain.build();
  GetParam().breakIt(rom, chain);
  Bytes before = rom;
  EXPECT_EQ(FindChainEnd(rom, 0), std::nullopt);
  EXPECT_EQ(ValidateNICPciHeaders(rom, 0, kNic), 0);
  EXPECT_EQ(ValidateFCoEPciHeaders(rom, 0, kNic), 0);
  EXPECT_EQ(ValidateiSCSIPciHeaders(rom, 0, kNic), 0);
  Bytes patched = rom;
  EXPECT_EQ(UpdateAllPciHeaders(patched, 0, 0x1D5A, 0x0001, kFcoe, "CNA-1000"), 22);
  uint8_t versions[kRomBootSlotsSize] = {};
  EXPECT_NE(GetImageVersions(rom, 0, versions, kNic), 0);
  EXPECT_EQ(rom, before);
}

INSTANTIATE_TEST_SUITE_P(
    OneField, BrokenChain,
    ::testing::Values(
        BrokenChainCase{"NoRomSignature", [](Bytes& b, const Chain&) { b.at(1024 + 1) = 0xAB; }},
        BrokenChainCase{"NoPcirSignature",
                        [](Bytes& b, const Chain&) { b[romfix::pcirOf(b, 1024) + 3] = 'X'; }},
        BrokenChainCase{"DataImageDeviceId",
                        [](Bytes& b, const Chain&) { romfix::putU16(b, romfix::pcirOf(b, 1024) + 6, 2); }},
        BrokenChainCase{"CodeType7", [](Bytes& b, const Chain&) { b[romfix::pcirOf(b, 1024) + 0x14] = 7; }},
        BrokenChainCase{"PcirOffsetPastBuffer", [](Bytes& b, const Chain&) { romfix::putU16(b, 1024 + 0x18, 0xFFF0); }},
        BrokenChainCase{"LengthPastBuffer",
                        [](Bytes& b, const Chain&) { romfix::putU16(b, romfix::pcirOf(b, 1024) + 0x10, 0x4000); }},
        BrokenChainCase{"ZeroLengthImageNotLast",
                        [](Bytes& b, const Chain&) { romfix::putU16(b, romfix::pcirOf(b, 0) + 0x10, 0); }},
        BrokenChainCase{"NoLastImageBit", [](Bytes& b, const Chain&) { b[romfix::pcirOf(b, 1024) + 0x15] = 0; }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(OptionRomChain, ZeroLengthLastImageEndsTheWalkWhereItStarts) {
  Bytes rom = Chain().x86(kNic, 2).efi(kNic, 1).build();
  romfix::putU16(rom, romfix::pcirOf(rom, 1024) + 0x10, 0);
  EXPECT_EQ(FindChainEnd(rom, 0), std::optional<size_t>(1024));
}

TEST(OptionRomChain, ChainTooShortForItsHeadersIsInvalid) {
  Bytes rom = Chain().efi(kNic, 1).build();
  for (size_t cut : {size_t(0), size_t(1), size_t(0x19), size_t(0x1C + 0x15), size_t(511)}) {
    Bytes shorter(rom.begin(), rom.begin() + cut);
    RomImage img;
    EXPECT_FALSE(GetHeaderAndData(shorter, 0, img)) << cut;
    EXPECT_EQ(FindChainEnd(shorter, 0), std::nullopt) << cut;
  }
}

TEST(OptionRomChain, PxeImageIsAChainImageOnlyForTheLibrary) {
  Bytes rom = Chain().x86(kNic, 2).pxe(kNic, 1).efi(kNic, 1).build();
  EXPECT_EQ(FindChainEnd(rom, 0), std::optional<size_t>(2048));
  EXPECT_EQ(FindChainEnd(rom, 0, WzfuCopy::RomUpdate), std::nullopt);
  EXPECT_EQ(ValidateNICPciHeaders(rom, 0, kNic), 1);
  EXPECT_EQ(ValidateNICPciHeaders(rom, 0, kNic, WzfuCopy::RomUpdate), 0);

  Bytes lib = rom, upd = rom;
  EXPECT_EQ(UpdateAllPciHeaders(lib, 0, 0x1D5A, 1, kFcoe, "CNA"), 0);
  EXPECT_TRUE(std::equal(lib.begin() + 1024, lib.begin() + 1536, rom.begin() + 1024));  // PXE untouched
  EXPECT_EQ(UpdateAllPciHeaders(upd, 0, 0x1D5A, 1, kFcoe, "CNA", WzfuCopy::RomUpdate), 22);

  uint8_t versions[kRomBootSlotsSize] = {};
  EXPECT_EQ(GetImageVersions(rom, 0, versions, kNic), 2);
}

TEST(OptionRomChain, NicValidationChecksEveryImageAgainstTheFunction) {
  EXPECT_EQ(ValidateNICPciHeaders(Chain().x86(kNic).fcode(kNic).efi(kNic).build(), 0, kNic), 1);
  // x86 and PXE images must carry the ID itself.
  EXPECT_EQ(ValidateNICPciHeaders(Chain().x86(0x0712).efi(kNic).build(), 0, kNic), 0);
  EXPECT_EQ(ValidateNICPciHeaders(Chain().pxe(0x0712).build(), 0, kNic), 0);
  // FCode: all four digits.
  EXPECT_EQ(ValidateNICPciHeaders(Chain().fcode(0x0711).build(), 0, kNic), 0);
  // EFI: the second digit of the high byte only.
  EXPECT_EQ(ValidateNICPciHeaders(Chain().efi(0x1799).build(), 0, kNic), 1);
  EXPECT_EQ(ValidateNICPciHeaders(Chain().efi(0x1899).build(), 0, kNic), 0);
}

TEST(OptionRomChain, FCodeWithHexLettersInTheExpectedIdIsValid) {
  Bytes rom = Chain().fcode(0x80AB).build();
  EXPECT_EQ(ValidateNicFCode(rom, 0, 0x80AB), 0u);
  EXPECT_EQ(ValidateNicFCode(rom, 0, 0x80AC), 11u);
  EXPECT_EQ(ValidateNICPciHeaders(rom, 0, 0x80AB), 1);
  Bytes noSignature = rom;
  noSignature[0] = 0;
  EXPECT_EQ(ValidateNicFCode(noSignature, 0, 0x80AC), 0u);
}

TEST(OptionRomChain, ImageDeviceIdCheck) {
  Bytes rom = Chain().x86(kNic).build();
  EXPECT_EQ(ValidateImageDeviceId(rom, 0, kNic), 0u);
  EXPECT_EQ(ValidateImageDeviceId(rom, 0, kFcoe), 10u);
  Bytes broken = rom;
  broken[romfix::pcirOf(broken, 0)] = 'Q';
  EXPECT_EQ(ValidateImageDeviceId(broken, 0, kNic), 31u);
  broken = rom;
  broken[0] = 0;
  EXPECT_EQ(ValidateImageDeviceId(broken, 0, kNic), 31u);
}

TEST(OptionRomChain, StorageValidationPassesOverBiosAndPxe) {
  // x86 and PXE images are not checked on storage regions.
  Bytes rom = Chain().x86(0x0999).pxe(0x0999).efi(kFcoe).build();
  EXPECT_EQ(ValidateFCoEPciHeaders(rom, 0, kFcoe), 1);
  EXPECT_EQ(ValidateiSCSIPciHeaders(rom, 0, kFcoe), 1);
  Bytes badEfi = Chain().x86(kFcoe).efi(0x0899).build();
  EXPECT_EQ(ValidateFCoEPciHeaders(badEfi, 0, kFcoe), 0);
}

TEST(OptionRomChain, UpdateAllPciHeadersPatchesEveryImage) {
  Chain chain;
  chain.x86(0x0700, 2).fcode(0x0700, 1).efi(0x0700, 2);
  Bytes rom = chain.build();
  ASSERT_EQ(UpdateAllPciHeaders(rom, 0, 0x1D5A, 0x0042, kFcoe, "CNA-1000"), 0);
  // x86: model number, code, subsystem vendor, device ID, checksum.
  EXPECT_EQ(std::string(reinterpret_cast<char*>(&rom[9]), 4), "0711");
  EXPECT_EQ(rom[20], 0x21);
  EXPECT_EQ(romfix::getU16(rom, 32), 0x1D5A);
  EXPECT_EQ(romfix::getU16(rom, 42), kFcoe);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(&rom[68])), "CNA-1000    ");
  EXPECT_EQ(romfix::byteSum(rom, 0, 1024), 0);
  // FCode and EFI: device ID in the PCI data structure.
  EXPECT_EQ(romfix::getU16(rom, romfix::pcirOf(rom, chain.offsetOf(1)) + 6), kFcoe);
  EXPECT_EQ(romfix::getU16(rom, romfix::pcirOf(rom, chain.offsetOf(2)) + 6), kFcoe);
  // The patched chain validates for its function.
  EXPECT_EQ(ValidateFCoEPciHeaders(rom, 0, kFcoe), 1);
}

TEST(OptionRomChain, UpdateAllPciHeadersStopsAtAnUnlistedDevice) {
  Bytes rom = Chain().x86(0x0700).efi(0x0700).build();
  EXPECT_EQ(UpdateAllPciHeaders(rom, 0, 0x1D5A, 1, 0x0999, "CNA"), 9);
  // The EFI image behind the failing x86 one is not reached.
  EXPECT_EQ(romfix::getU16(rom, romfix::pcirOf(rom, 1024) + 6), 0x0700);
}

TEST(OptionRomChain, UpdateAllPciHeadersReportsAnX86ImageWithoutChecksumByte) {
  Bytes rom = Chain().x86(0x0700).build();
  rom[2] = 0;  // length byte 0: no checksum byte
  EXPECT_EQ(UpdateAllPciHeaders(rom, 0, 0x1D5A, 1, kFcoe, "CNA"), 12);
  rom[2] = 0x80;  // 64 KiB: past the buffer
  EXPECT_EQ(UpdateAllPciHeaders(rom, 0, 0x1D5A, 1, kFcoe, "CNA"), 12);
}

TEST(OptionRomChain, IscsiUpdateIs22UntilABootImageIsPatched) {
  Bytes rom = Chain().pxe(0x8022).build();
  EXPECT_EQ(UpdateiSCSIPciHeaders(rom, 0, 0x1D5A, 1, 0x8022, "CNA"), 22);
  Bytes good = Chain().x86(0x8022).fcode(0x8022).efi(0x8022).build();
  EXPECT_EQ(UpdateiSCSIPciHeaders(good, 0, 0x1D5A, 1, 0x8022, "CNA-i"), 0);
  EXPECT_EQ(romfix::getU16(good, 42), 0x8022);
  EXPECT_EQ(good[20], 0x52);
  Bytes broken = Chain().x86(0x8022).build();
  broken[0] = 0;
  EXPECT_EQ(UpdateiSCSIPciHeaders(broken, 0, 0x1D5A, 1, 0x8022, "CNA"), 22);
}

TEST(OptionRomChain, ImageVersionsFillTheSlotsOfTheFunction) {
  Bytes rom = Chain().x86(kNic, 2, 3, 5).fcode(kNic, 1, 2, 1).efi(kNic, 2, 4, 9).build();
  uint8_t v[kRomBootSlotsSize] = {};
  ASSERT_EQ(GetImageVersions(rom, 0, v, kNic), 0);
  EXPECT_EQ(v[2], 3);
  EXPECT_EQ(v[3], 5);
  EXPECT_EQ(v[6], 2);
  EXPECT_EQ(v[7], 1);
  EXPECT_EQ(v[10], 4);
  EXPECT_EQ(v[11], 9);
  uint8_t none[kRomBootSlotsSize] = {};
  EXPECT_EQ(GetImageVersions(rom, 0, none, 0x8020), 4);
  EXPECT_EQ(std::count(none, none + kRomBootSlotsSize, 0), long(kRomBootSlotsSize));
}

TEST(OptionRomChain, ImageVersionsKeepSlotsStoredBeforeAFailure) {
  Bytes rom = Chain().x86(kNic, 2, 3, 5).efi(kNic).build();
  rom[1024] = 0;
  uint8_t v[kRomBootSlotsSize] = {};
  EXPECT_EQ(GetImageVersions(rom, 0, v, kNic), 3);
  EXPECT_EQ(v[2], 3);
  EXPECT_EQ(v[3], 5);
}

TEST(OptionRomChain, ZeroedBlocks) {
  auto* block = static_cast<uint8_t*>(wzfuAllocZeroed(300));
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(std::count(block, block + 300, 0), 300);
  std::free(block);
}
