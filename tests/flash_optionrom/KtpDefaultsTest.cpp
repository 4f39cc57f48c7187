// Carrying the subsystem vendor ID and chip defaults into new boot code.
#include <gtest/gtest.h>

#include <cstring>

#include "OptionRomFixtures.h"
#include "wzfuKtp.h"

using romfix::Bytes;
using romfix::Chain;
using romfix::Image;

namespace {
Image x86With(uint16_t svid, uint8_t fill, bool defaults = true) {
  Image im;
  im.units = 4;
  im.svid = true;
  im.svidValue = svid;
  im.defaults = defaults;
  im.defaultsFill = fill;
  return im;
}
Image efiImage() {
  Image im;
  im.codeType = 3;
  im.units = 2;
  return im;
}
int preserve(const Bytes& oldRom, Bytes& newRom) {
  return wzfuPreserveKTPDefaults(oldRom.data(), newRom.data(), uint32_t(newRom.size()));
}
}  // namespace

TEST(KtpDefaults, OnlyTheX86ImageBehindAnEfiImageIsPatched) {
  Bytes oldRom = Chain().add(x86With(0x1111, 0xAA)).add(efiImage()).build();
  Chain newChain;
  newChain.add(efiImage()).add(x86With(0x2222, 0xBB));
  Bytes newRom = newChain.build();
  newRom.resize(oldRom.size(), 0);
  Bytes before = newRom;
  ASSERT_EQ(preserve(oldRom, newRom), 0);
  const size_t x86 = newChain.offsetOf(1);
  EXPECT_TRUE(std::equal(newRom.begin(), newRom.begin() + x86, before.begin()));  // EFI untouched
  EXPECT_EQ(romfix::getU16(newRom, x86 + 32), 0x1111);
  EXPECT_EQ(newRom[x86 + 0x200 + 10], 0xAA);
  EXPECT_EQ(romfix::byteSum(newRom, x86, 2048), 0);
}

TEST(KtpDefaults, EqualOrMissingSvidLeavesTheBytes) {
  Bytes oldRom = Chain().add(x86With(0x1111, 0xAA, false)).build();
  Bytes same = Chain().add(x86With(0x1111, 0xBB, false)).build();
  Bytes before = same;
  ASSERT_EQ(preserve(oldRom, same), 0);
  EXPECT_EQ(same, before);
  Image noSvid = x86With(0, 0xAA, false);
  noSvid.svid = false;
  Bytes oldNoSvid = Chain().add(noSvid).build();
  Bytes other = Chain().add(x86With(0x3333, 0xBB, false)).build();
  before = other;
  ASSERT_EQ(preserve(oldNoSvid, other), 0);
  EXPECT_EQ(other, before);
}

TEST(KtpDefaults, NewChainWithoutMarkerKeepsItsChecksum) {
  Bytes oldRom = Chain().add(x86With(0x1111, 0xAA)).build();
  Bytes newRom = Chain().add(x86With(0x1111, 0xBB, false)).build();
  Bytes before = newRom;
  ASSERT_EQ(preserve(oldRom, newRom), 0);
  EXPECT_EQ(newRom, before);
}

TEST(KtpDefaults, BadLengthsAnswerMinusOne) {
  Bytes oldRom = Chain().add(x86With(0x1111, 0xAA)).build();
  Bytes zero = Chain().add(x86With(0x2222, 0xBB)).build();
  zero[2] = 0;
  EXPECT_EQ(preserve(oldRom, zero), -1);
  Bytes huge = Chain().add(x86With(0x2222, 0xBB)).build();
  huge[2] = 0xFF;
  EXPECT_EQ(preserve(oldRom, huge), -1);
  Bytes broken = Chain().add(x86With(0x2222, 0xBB)).add(efiImage()).build();
  broken[2048] = 0;  // the chain breaks off before its last image
  EXPECT_EQ(preserve(oldRom, broken), -1);
  EXPECT_EQ(wzfuPreserveKTPDefaults(nullptr, zero.data(), 10), -1);
}

TEST(KtpDefaults, BlockThatWouldLeaveTheOldBufferIsNotCopied) {
  Image im = x86With(0x1111, 0xAA, false);
  Bytes oldRom = Chain().add(im).build();
  // Marker near the end: fewer than 512 bytes behind it.
  std::memcpy(&oldRom[2048 - 100], "MEKTP ", 6);
  Bytes newRom = Chain().add(x86With(0x1111, 0xBB)).build();
  Bytes before = newRom;
  ASSERT_EQ(preserve(oldRom, newRom), 0);
  EXPECT_EQ(newRom, before);
}
