// Lines the library's VPD code writes, with their levels.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "OptionRomFixtures.h"
#include "WzfuLogCapture.h"
#include "wzfu.h"
#include "wzfuVpd.h"

using romfix::Bytes;
using romfix::Vpd;

namespace {

class VpdLog : public WzfuLogCapture {};

TEST_F(VpdLog, FieldOfAnotherLengthIsNamedAndNotUpdated) {
  Bytes b = Vpd().ro("SN", "S1").ro("V9", "01020304").padTo(128).build();
  EXPECT_EQ(UpdateVpdField(b.data(), uint32_t(b.size()), "V9", reinterpret_cast<const uint8_t*>("040506"), 6), 16u);
  EXPECT_EQ(count(WZFU_LOG_TRACE, "UpdateVpdField: Enter opcode=V9, Field data=040506"), 1u);
  EXPECT_EQ(count(WZFU_LOG_TRACE, "UpdateVpdField: tag [V9] Skipping tag [SN] vpdFieldLen=0x2"), 1u);
  EXPECT_EQ(countText("UpdateVpdField: tag [V9] FOUND but not updated as field size may not change (without fixing code)"),
            1u);
  EXPECT_EQ(count(WZFU_LOG_TRACE, "UpdateVpdField: tag [V9] found tag RV"), 1u);
  EXPECT_EQ(countText("UpdateVpdField: Unable to find and update VPD data!"), 1u);
}

TEST_F(VpdLog, SuccessfulUpdateTracesTheChecksum) {
  Bytes b = Vpd().ro("V9", "010203").padTo(128).build();
  ASSERT_EQ(UpdateVpdField(b.data(), uint32_t(b.size()), "V9", reinterpret_cast<const uint8_t*>("040506"), 6), 0u);
  EXPECT_EQ(count(WZFU_LOG_TRACE, "UpdateVpdField: Exit, status=0"), 1u);
  const auto computing = std::find_if(lines().begin(), lines().end(), [](const auto& l) {
    return l.second.rfind("UpdateVpdField: Computing checksum..., ichecksum=0x", 0) == 0;
  });
  EXPECT_NE(computing, lines().end());
}

TEST_F(VpdLog, ParserTagErrorsAreErrors) {
  Bytes noStart(16, 0x78);
  vpdKeywordList list{};
  EXPECT_EQ(wzfuGetVPDInfoFromBuf(noStart.data(), uint32_t(noStart.size()), &list), 13u);
  EXPECT_EQ(count(WZFU_LOG_ERROR, "wzfuGetVPDInfoFromBuf() : No start tag found"), 1u);
  Bytes noEnd(16, 0x82);
  EXPECT_EQ(wzfuGetVPDInfoFromBuf(noEnd.data(), uint32_t(noEnd.size()), &list), 13u);
  EXPECT_EQ(count(WZFU_LOG_ERROR, "wzfuGetVPDInfoFromBuf() : No end tag found"), 1u);
}

TEST_F(VpdLog, EmbeddedVersionKeywordIsNamed) {
  Bytes b = Vpd().ro("VA", "FFV03.10.05").build();
  char kw[3] = {};
  ASSERT_EQ(wzfuFindEmbeddedFFVTag(b.data(), uint32_t(b.size()), kw), 0u);
  EXPECT_EQ(count(WZFU_LOG_TRACE, "wzfuFindEmbeddedFFVTag() searching for FFV in " + std::to_string(b.size()) + " bytes"),
            1u);
  EXPECT_EQ(count(WZFU_LOG_TRACE, "wzfuFindEmbeddedFFVTag() FFV found"), 1u);
  EXPECT_EQ(count(WZFU_LOG_TRACE, "wzfuFindEmbeddedFFVTag() returns [VA]"), 1u);
}

}  // namespace
