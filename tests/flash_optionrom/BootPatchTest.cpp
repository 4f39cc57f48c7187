// Patching boot images for an adapter and the checks of patched images.
#include <gtest/gtest.h>

#include <cstring>

#include "OptionRomFixtures.h"
#include "wzfuBootPatch.h"

using romfix::Bytes;
using romfix::Chain;

namespace {
std::string field(const Bytes& b, size_t at, size_t n) { return std::string(reinterpret_cast<const char*>(&b[at]), n); }
}  // namespace

TEST(BootPatchChecksum, TwoBlockImageGetsTheTwosComplement) {
  Bytes img(1024, 0);
  img[0] = 0x55, img[1] = 0xAA, img[2] = 2;
  // Bytes 0..1022 sum to 0x37: 0x55 + 0xAA + 2 = 0x101 -> 0x01, add 0x36.
  img[100] = 0x36;
  ASSERT_EQ(romfix::byteSum(img, 0, 1023), 0x37);
  EXPECT_EQ(wzfuComputeChecksum(1, img, 0), 1u);
  EXPECT_EQ(img[1023], 0xC9);
  EXPECT_EQ(wzfuComputeChecksum(0, img, 0), 1u);
  EXPECT_EQ(ComputeChecksum(0, img, 0), 1u);
  img[500] ^= 1;
  EXPECT_EQ(wzfuComputeChecksum(0, img, 0), 0u);
}

TEST(BootPatchChecksum, LengthByteIsUnsignedAndBoundedByTheBuffer) {
  Bytes img(65536, 0);
  img[0] = 0x55, img[1] = 0xAA, img[2] = 0x80;
  EXPECT_EQ(wzfuComputeChecksum(1, img, 0), 1u);
  EXPECT_EQ(romfix::byteSum(img, 0, 65536), 0);
  Bytes shorter(65535, 0);
  shorter[2] = 0x80;
  EXPECT_EQ(wzfuComputeChecksum(1, shorter, 0), 0u);  // nothing written past the buffer
  Bytes zero(512, 0x11);
  zero[2] = 0;
  Bytes before = zero;
  EXPECT_EQ(wzfuComputeChecksum(1, zero, 0), 0u);
  EXPECT_EQ(zero, before);
}

TEST(BootPatchBios, ModelTextFieldLibraryAndUpdatePath) {
  Bytes lib = Chain().x86(0x0700).build(), upd = lib;
  EXPECT_EQ(wzfuUpdateImage(0, 0x1D5A, lib, "ABCDEFGHIJ", "KTP0711", 0), 0u);
  EXPECT_EQ(field(lib, 68, 10), "ABCDEFGHIJ");
  EXPECT_EQ(field(lib, 78, 4), "    ");
  for (size_t i = 82; i <= 86; ++i) EXPECT_EQ(lib[i], 0) << i;
  EXPECT_EQ(UpdateImage(0, 0x1D5A, upd, "ABCDEFGHIJ", "KTP0711", 0), 0u);
  EXPECT_EQ(upd[78], ' ');
  for (size_t i = 79; i <= 86; ++i) EXPECT_EQ(upd[i], 0) << i;
}

TEST(BootPatchBios, LongModelTextStaysInsideTheField) {
  for (const char* model : {"ABCDEFGHIJKLMNO", "ABCDEFGHIJKLMNOPQ", "ABCDEFGHIJKLMNOPQRSTUVWXYZ"}) {
    Bytes img = Chain().x86(0x0700).build();
    Bytes before = img;
    EXPECT_EQ(wzfuUpdateImage(0, 0x1D5A, img, model, "KTP0711", 0), 0u);
    EXPECT_TRUE(std::equal(img.begin() + 87, img.begin() + 0x60, before.begin() + 87)) << model;
    EXPECT_EQ(img[86], 0) << model;
    Bytes upd = before;
    EXPECT_EQ(UpdateImage(0, 0x1D5A, upd, model, "KTP0711", 0), 0u);
    EXPECT_TRUE(std::equal(upd.begin() + 87, upd.begin() + 0x60, before.begin() + 87)) << model;
  }
}

TEST(BootPatchBios, FieldsOfAListedHardwareType) {
  Bytes img = Chain().x86(0x0700).build();
  img[20] = 0x77;
  ASSERT_EQ(wzfuUpdateImage(0x55, 0xBEEF, img, "M", "KTP070A", 0), 0u);
  EXPECT_EQ(field(img, 9, 4), "070A");
  EXPECT_EQ(img[20], 0x1A);
  EXPECT_EQ(romfix::getU16(img, 32), 0xBEEF);
  EXPECT_EQ(romfix::getU16(img, 42), 0x070A);
  // A listed name without a code of its own leaves byte 20.
  img[20] = 0x77;
  ASSERT_EQ(wzfuUpdateImage(0, 1, img, "M", "KTP8021", 0), 0u);
  EXPECT_EQ(img[20], 0x77);
  EXPECT_EQ(romfix::getU16(img, 42), 0x8021);
}

TEST(BootPatchBios, UnlistedHardwareTypeWritesTheRestAndAnswers9) {
  Bytes img = Chain().x86(0x0700).build();
  const uint8_t code = img[20];
  const uint16_t id = romfix::getU16(img, 42);
  EXPECT_EQ(wzfuUpdateImage(0, 0x1234, img, "Model", "KTP0999", 0), 9u);
  EXPECT_EQ(field(img, 68, 5), "Model");
  EXPECT_EQ(field(img, 9, 4), "0999");
  EXPECT_EQ(romfix::getU16(img, 32), 0x1234);
  EXPECT_EQ(img[20], code);
  EXPECT_EQ(romfix::getU16(img, 42), id);
  // The update path knows fewer models.
  Bytes upd = Chain().x86(0x0700).build();
  EXPECT_EQ(UpdateImage(0, 1, upd, "M", "KTP8033", 0), 9u);
}

TEST(BootPatchBios, ImageTooSmallForItsVendorFieldsIsNotTouched) {
  Bytes tiny = {0x55, 0xAA, 1, 0, 0, 0, 0, 0, 0, 0};
  Bytes before = tiny;
  EXPECT_EQ(wzfuUpdateImage(0, 1, tiny, "M", "KTP0711", 0), 9u);
  EXPECT_EQ(UpdateiSCSIImage(0, 1, tiny, "M", "KTP8022", 0), 9u);
  EXPECT_EQ(Validate(tiny, "0711", 0), 10u);
  EXPECT_EQ(tiny, before);
}

TEST(BootPatchFCodeEfi, DeviceIdGoesIntoThePciDataStructure) {
  Chain chain;
  chain.fcode(0x0700).efi(0x0700);
  Bytes img = chain.build();
  const size_t efi = chain.offsetOf(1);
  EXPECT_EQ(wzfuUpdateImageFCode(0, 0, img, "KTP0709", 0), 0u);
  EXPECT_EQ(romfix::getU16(img, romfix::pcirOf(img, 0) + 6), 0x0709);
  EXPECT_EQ(wzfuUpdateImageEFI(0, 0, img, "KTP0711", uint32_t(efi)), 0u);
  EXPECT_EQ(romfix::getU16(img, romfix::pcirOf(img, efi) + 6), 0x0711);
  Bytes before = img;
  EXPECT_EQ(wzfuUpdateImageFCode(0, 0, img, "KTP0999", 0), 1u);
  EXPECT_EQ(wzfuUpdateImageEFI(0, 0, img, "KTP0999", uint32_t(efi)), 1u);
  EXPECT_EQ(updateImageFCode(0, 0, img, "KTP0702", 0), 9u);  // not on the update path's list
  EXPECT_EQ(UpdateImageEFI(0, 0, img, "KTP8021", uint32_t(efi)), 9u);
  EXPECT_EQ(img, before);
}

struct EfiCase {
  uint16_t imageId;
  const char* device;
  uint32_t expected;
};
class EfiCheck : public ::testing::TestWithParam<EfiCase> {};
TEST_P(EfiCheck, SecondDigitOfTheHighByte) {
  Bytes img = Chain().efi(GetParam().imageId).build();
  EXPECT_EQ(wzfuValidateEFI(img, GetParam().device, 0), GetParam().expected);
  EXPECT_EQ(validateEFI(img, GetParam().device, 0), GetParam().expected);
}
INSTANTIATE_TEST_SUITE_P(Table, EfiCheck,
                         ::testing::Values(EfiCase{0x1234, "9234", 0}, EfiCase{0x1234, "9334", 11},
                                           EfiCase{0x1534, "9999", 0},
                                           // Hex letters compare without regard to case.
                                           EfiCase{0x0A11, "0A11", 0}, EfiCase{0x0B11, "0A11", 11},
                                           EfiCase{0x1234, "", 11}));

TEST(BootPatchFCodeEfi, CheckWithoutRomSignature) {
  Bytes img = Chain().efi(0x0711).build();
  img[0] = 0;
  EXPECT_EQ(wzfuValidateEFI(img, "0711", 0), 7u);
  EXPECT_EQ(validateEFI(img, "0711", 0), 23u);
  EXPECT_EQ(wzfuValidateFCode(img, "0711", 0, 0), 7u);
  EXPECT_EQ(validateFCode(img, "0711", 0, 0), 23u);
}

struct FCodeCase {
  uint16_t imageId;
  const char* device;
  uint32_t expected;
};
class FCodeCheck : public ::testing::TestWithParam<FCodeCase> {};
TEST_P(FCodeCheck, ComparisonChosenByTheDeviceText) {
  Bytes img = Chain().fcode(GetParam().imageId).build();
  EXPECT_EQ(wzfuValidateFCode(img, GetParam().device, 0, 0), GetParam().expected);
}
INSTANTIATE_TEST_SUITE_P(Table, FCodeCheck,
                         ::testing::Values(FCodeCase{0x0702, "0702", 0}, FCodeCase{0x0712, "0702", 11},
                                           FCodeCase{0x0700, "0709", 0}, FCodeCase{0x0709, "0709", 11},
                                           FCodeCase{0x1711, "0711", 0}, FCodeCase{0x0811, "0711", 11},
                                           FCodeCase{0x0A00, "0A11", 0}, FCodeCase{0x0B00, "0A11", 11}));

TEST(BootPatchValidate, StandardImageComparesTheModelNumberOnly) {
  romfix::Image im;
  im.hardwareType = "1234";
  Bytes img = Chain().add(im).build();
  img[1023] ^= 0xFF;  // checksum broken: not looked at
  EXPECT_EQ(Validate(img, "1234", 0), 0u);
  EXPECT_EQ(Validate(img, "1235", 0), 10u);
  EXPECT_FALSE(wzfuIsCommonBIOSImage(img, 0));
}

TEST(BootPatchValidate, CommonImageFollowsTheRuleOfTheDevice) {
  romfix::Image im;
  im.common = true;
  im.adapterCode = 0x21;
  Bytes img = Chain().add(im).build();
  EXPECT_TRUE(wzfuIsCommonBIOSImage(img, 0));
  EXPECT_TRUE(isCommonBIOSImage(img, 0));
  EXPECT_EQ(Validate(img, "0711", 0), 0u);
  EXPECT_EQ(Validate(img, "0711S", 0, WzfuCopy::RomUpdate), 0u);
  EXPECT_EQ(Validate(img, "0706", 0), 10u);   // code of another model
  EXPECT_EQ(Validate(img, "ZZZZ", 0), 10u);   // no rule
  EXPECT_EQ(Validate(img, "8021", 0), 0u);    // library rule only
  EXPECT_EQ(Validate(img, "8021", 0, WzfuCopy::RomUpdate), 10u);
  img[700] ^= 1;
  EXPECT_EQ(Validate(img, "0711", 0), 12u);  // damaged common image
}
