// Checksums and write length of the port-configuration region, on regions
// built by the host's own builder.
#include "cnaMVPortConfig.h"
#include "sim/dravent.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

uint32_t word(const std::vector<uint8_t>& b, size_t at) {
  return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 | uint32_t(b[at + 3]) << 24;
}
void setWord(std::vector<uint8_t>& b, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = uint8_t(v >> (8 * i));
}
uint32_t sum(const std::vector<uint8_t>& b, size_t at, uint32_t words) {
  uint32_t s = 0;
  for (uint32_t i = 0; i < words; ++i) s += word(b, at + 4 * i);
  return s;
}

TEST(PortConfigRegion, ChecksumIsTheTwosComplementOfTheSum) {
  const uint8_t words[8] = {1, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF};
  EXPECT_EQ(mvRegionChecksum32(words, 2), 0u);
  EXPECT_EQ(mvRegionChecksum32(words, 1), 0xFFFFFFFFu);
  EXPECT_EQ(mvRegionChecksum32(words, 0), 0u);
}

TEST(PortConfigRegion, RepairAfterAChangeMakesEveryRangeSumToZero) {
  std::vector<uint8_t> r = sim::draventPortConfigRegion({});
  ASSERT_EQ(sum(r, 0, word(r, 12)), 0u);  // the host's region is sealed
  setWord(r, 1312 + 4, 0x1234);           // a change in port 0's block
  setWord(r, 2848 + 36, 0x77);            // and in port 1's
  ASSERT_EQ(mvFixPortConfigChecksums(r.data(), uint32_t(r.size())), 0u);
  EXPECT_EQ(sum(r, 0, word(r, 12)), 0u);
  for (size_t block : {1280u, 2816u}) EXPECT_EQ(sum(r, block, 2 * word(r, block + 12) / 4), 0u) << block;
  EXPECT_EQ(mvPortConfigWriteLength(r.data(), uint32_t(r.size())), r.size());
}

TEST(PortConfigRegion, RegionsThatCannotHoldTheirRangesAreRefused) {
  std::vector<uint8_t> r = sim::draventPortConfigRegion({});
  EXPECT_EQ(mvFixPortConfigChecksums(r.data(), 2815), CNA_STATUS_FLASH_READ);
  auto longHeader = r;
  setWord(longHeader, 8, uint32_t(r.size()));  // header + data beyond the region
  EXPECT_EQ(mvFixPortConfigChecksums(longHeader.data(), uint32_t(r.size())), CNA_STATUS_FLASH_READ);
  auto longBlock = r;
  setWord(longBlock, 2816 + 12, 4000);  // port 1's range runs past the end
  EXPECT_EQ(mvFixPortConfigChecksums(longBlock.data(), uint32_t(r.size())), CNA_STATUS_FLASH_READ);
}

TEST(PortConfigRegion, AHeaderRangeWithoutItsChecksumGives27) {
  std::vector<uint8_t> r = sim::draventPortConfigRegion({});
  setWord(r, 12, 1);  // the header checksum covers only the signature word
  setWord(r, 8, uint32_t(r.size()) - 1);
  EXPECT_EQ(mvFixPortConfigChecksums(r.data(), uint32_t(r.size())), CNA_STATUS_FLASH_WRITE);
}

TEST(PortConfigRegion, WriteLengthOfAShortBufferIsItsLength) {
  std::vector<uint8_t> r(32, 0xFF);
  EXPECT_EQ(mvPortConfigWriteLength(r.data(), 32), 32u);
}

}  // namespace
