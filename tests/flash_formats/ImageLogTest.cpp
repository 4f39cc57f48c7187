// Lines the library's image checks write, with their levels: callers and
// support staff read them in the event log, so their words are kept exactly.
#include "ImageFixtures.h"
#include "WzfuLogCapture.h"
#include "wzfu.h"
#include "wzfuIlt.h"
#include "wzfuFirmware.h"
#include "wzfuImageValidation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

using namespace fixtures;

namespace {

ImageSpan span(const Bytes& b) { return ImageSpan(b.data(), b.size()); }

class ImageLog : public WzfuLogCapture {};

Bytes r4vImage() {
  return imageFor(r4vDevice())
      .region({0x97, r4vFirmwareComponent(1, 2, 3), 1, 2, 3})
      .region({0x74, r4vFirmwareComponent(1, 2, 4), 1, 2, 4})
      .build();
}

struct StructuralCase {
  const char* name;
  void (*brk)(Bytes&, size_t& size);
  const char* line;
};

TEST_F(ImageLog, StructuralCheckNamesTheMissingRecordAtInformationLevel) {
  const StructuralCase cases[] = {
      {"shorter than a header", [](Bytes&, size_t& s) { s = 31; },
       "wzfuILT_ValidateILTHeader buffer is too small - no ILT_Header_t"},
      {"region count 257", [](Bytes& b, size_t&) { put16(b, 10, 257); },
       "wzfuILT_ValidateILTHeader invalid ILT Region count"},
      {"regions cut", [](Bytes&, size_t& s) { s = 64; },
       "wzfuILT_ValidateILTHeader buffer is too small - missing ILT_Region_t"},
      {"time stamp cut", [](Bytes&, size_t& s) { s = 96 + 31; },
       "wzfuILT_ValidateILTHeader buffer is too small - no ILT_Timestamp_t"},
      {"card header cut", [](Bytes&, size_t& s) { s = 128 + 7; },
       "wzfuILT_ValidateILTHeader buffer is too small - no ILT_CardTypeHeader_t"},
      {"list header past buffer", [](Bytes& b, size_t& s) { put16(b, 128, 3); s = 136 + 16 + 16; },
       "wzfuILT_ValidateILTHeader buffer is too small - no ILT_CardTypeList_t header"},
      {"1025 entries", [](Bytes& b, size_t&) { put16(b, 136 + 2, 1025); },
       "wzfuILT_ValidateILTHeader invalid ILT Region count"},
      {"entries cut", [](Bytes& b, size_t& s) { put16(b, 136 + 2, 50); s = 400; },
       "wzfuILT_ValidateILTHeader buffer is too small - missing ILT_CardTypeList_Entry_t"},
  };
  for (const auto& c : cases) {
    lines().clear();
    Bytes image = r4vImage();
    size_t size = image.size();
    c.brk(image, size);
    EXPECT_EQ(wzfuILT_ValidateILTHeader(ImageSpan(image.data(), size)), 0) << c.name;
    EXPECT_EQ(count(WZFU_LOG_INFO, c.line), 1u) << c.name;
    EXPECT_EQ(lines().size(), 1u) << c.name;
  }
  lines().clear();
  const Bytes good = r4vImage();
  EXPECT_EQ(wzfuILT_ValidateILTHeader(span(good)), 1);
  EXPECT_TRUE(lines().empty());
}

TEST_F(ImageLog, WrongTableChecksumIsOnlyReported) {
  Bytes image = r4vImage();
  EXPECT_EQ(wzfuValidateILTImageHeader(r4vDevice(), 0x1234, 0x5678, span(image)), 0u);
  EXPECT_EQ(countText("wzfuValidateILTImageHeader: ILT signature OK"), 1u);
  EXPECT_EQ(countText("wzfuValidateILTImageHeader: ILT header size=0x20"), 1u);
  EXPECT_EQ(countText("wzfuValidateILTImageHeader: RegionType=0x97"), 1u);
  EXPECT_EQ(countText("wzfuValidateILTImageHeader: Current card type=0x1"), 1u);
  EXPECT_EQ(countText("Image version=01.02.03"), 1u);
  EXPECT_EQ(countText("wzfuValidateILTImageHeader: return 0"), 1u);
  for (const auto& l : lines()) EXPECT_EQ(l.second.find("instead of zero"), std::string::npos) << l.second;

  lines().clear();
  put16(image, 8, uint16_t(get16(image, 8) + 1));  // the words now sum to 1
  EXPECT_EQ(wzfuValidateILTImageHeader(r4vDevice(), 0x1234, 0x5678, span(image)), 0u);
  EXPECT_EQ(count(WZFU_LOG_TRACE, "wzfuValidateILTImageHeader: ILT Buffer Checksum is 65535, instead of zero"), 1u);
  EXPECT_EQ(countText("wzfuValidateILTImageHeader: return 0"), 1u);
}

struct HeaderLineCase {
  const char* name;
  void (*brk)(Bytes&);
  uint32_t status;
  const char* line;
};

TEST_F(ImageLog, HeaderCheckFailuresSayWhy) {
  const HeaderLineCase cases[] = {
      {"signature", [](Bytes& b) { std::memcpy(b.data(), "XXXX", 4); }, 6,
       "wzfuValidateILTImageHeader: ILT signature not match!"},
      {"table version 3", [](Bytes& b) { put16(b, 4, 3); }, 25,
       "wzfuValidateILTImageHeader: Unsupported ILT tableVersion=0x3"},
      {"adapter not in the default list", [](Bytes& b) { put16(b, 136 + 8 + 2, 0x1111); }, 5,
       "wzfuValidateILTImageHeader: No matching card type (Signature not OK)"},
  };
  for (const auto& c : cases) {
    lines().clear();
    Bytes image = r4vImage();
    c.brk(image);
    EXPECT_EQ(wzfuValidateILTImageHeader(r4vDevice(), 0x1234, 0x5678, span(image)), c.status) << c.name;
    EXPECT_EQ(count(WZFU_LOG_TRACE, c.line), 1u) << c.name;
  }
}

TEST_F(ImageLog, RegionIndexPastTheLastRecordIsTraced) {
  const Bytes image = r4vImage();
  ASSERT_NE(wzfuILT_Region_GetRegionByIndex(span(image), 1), nullptr);
  EXPECT_TRUE(lines().empty());
  EXPECT_EQ(wzfuILT_Region_GetRegionByIndex(span(image), 2), nullptr);
  EXPECT_EQ(count(WZFU_LOG_TRACE, "wzfuILT_Region_GetRegionByIndex: invalid index 2"), 1u);
}

TEST_F(ImageLog, ChipRevisionNotInTheImage) {
  const Bytes image = imageFor(r4vDevice())
                          .region({0x74, Bytes(16), 0, 0, 0, 0, 0x58})
                          .region({0x97, Bytes(16), 0, 0, 0, 0, 0x5C})
                          .build();
  EXPECT_EQ(wzfuValidateILTChipVersion(0x54, span(image)), WZFU_STATUS_CHIP_VERSION_MISMATCH);
  EXPECT_EQ(countText("wzfuValidateILTChipVersion: Region Index=0, RegionType=0x74, ILT Chip Revision=0x58"), 1u);
  EXPECT_EQ(countText("wzfuValidateILTChipVersion: chipRevision 0x54 not found in image"), 1u);
  EXPECT_EQ(countText("wzfuValidateILTChipVersion: return 26"), 1u);
}

struct RegionLineCase {
  const char* name;
  uint16_t device;
  Region region;
  int8_t expected;
  uint32_t level;
  std::vector<std::string> lines;
};

TEST_F(ImageLog, RegionChecksTraceTheirRows) {
  const RegionLineCase cases[] = {
      {"brisa unknown type", brisaDevice(), {0x65, Bytes(8)}, 0, WZFU_LOG_WARNING,
       {"wzfuValidateBrisaImages: Unrecognized Image Region Type... 0x65"}},
      {"corla board config", corlaDevice(), {0x71, Bytes(8)}, 0, WZFU_LOG_WARNING,
       {"wzfuValidateCorlaImages: Unrecognized Image Region Type... 0x71"}},
      {"r4v board config", r4vDevice(), {0x71, Bytes(8)}, 0, WZFU_LOG_TRACE,
       {"ValidateR4VImages: validating R4V_BOARD_CONFIG...", "ValidateR4VImages: R4V_BOARD_CONFIG OK"}},
      {"r4v 0x97 firmware", r4vDevice(), {0x97, r4vFirmwareComponent(1, 1, 1)}, 0, WZFU_LOG_TRACE,
       {"ValidateR4VImages: validating R4V B1 FW image...", "ValidateR4VImages: R4V_C0_FW_IMAGE OK"}},
      {"brisa bad crbinit", brisaDevice(), {0x70, Bytes(64)}, kRegionCrbinit, WZFU_LOG_TRACE,
       {"wzfuValidateBrisaImages: validating OPT_ROM_REGION_BRISA_CRBINIT...",
        "ValidateCRBinit: [ERROR] CRBinit Image validation failed.\n",
        "ValidateCRBinitImage: [ERROR] Unable to validate CRBinit image.\n"}},
      {"dravent unknown type", draventDevice(), {0x97, Bytes(8)}, kRegionUnknownType, WZFU_LOG_TRACE,
       {"ValidateImages: Unrecognized Image Type..."}},
  };
  for (const auto& c : cases) {
    const Bytes image = imageFor(c.device).region(c.region).build();
    const ILT_Region_t* r = wzfuILT_Region_GetRegionByIndex(span(image), 0);
    ASSERT_NE(r, nullptr) << c.name;
    lines().clear();
    wzfuImageVersions v{};
    int8_t got;
    if (c.device == brisaDevice()) got = wzfuValidateBrisaImages(r, span(image), &v);
    else if (c.device == corlaDevice()) got = wzfuValidateCorlaImages(r, span(image), &v);
    else if (c.device == r4vDevice()) got = ValidateR4VImages(r, span(image), &v);
    else got = ValidateImages(r, span(image), &v);
    EXPECT_EQ(got, c.expected) << c.name;
    for (const auto& line : c.lines) EXPECT_EQ(count(c.level, line), 1u) << c.name << ": " << line;
  }
}

TEST_F(ImageLog, SilentRowsWriteNothing) {
  for (uint16_t type : {0x81, 0xA3, 0xB1}) {
    const Bytes image = imageFor(brisaDevice()).region({type, Bytes(8)}).build();
    const ILT_Region_t* r = wzfuILT_Region_GetRegionByIndex(span(image), 0);
    ASSERT_NE(r, nullptr);
    lines().clear();
    wzfuImageVersions v{};
    EXPECT_EQ(wzfuValidateBrisaImages(r, span(image), &v), 0) << type;
    EXPECT_TRUE(lines().empty()) << type;
  }
}

// The configuration check sums a copy of the component, and the copy says
// what it copied, after the signature check and before the checksum lines.
TEST_F(ImageLog, MpiConfigurationCheckTracesItsComponentCopy) {
  const Bytes image = imageFor(draventDevice()).region({0x41, mpiConfigComponent(1, 2, 3)}).build();
  const ILT_Region_t* r = wzfuILT_Region_GetRegionByIndex(span(image), 0);
  ASSERT_NE(r, nullptr);
  lines().clear();
  wzfuImageVersions v{};
  EXPECT_EQ(ValidateMpiConfigParamImage(span(image), r, wzfuSlotsOf(&v), WzfuCopy::Library), 1);
  char offset[64];
  std::snprintf(offset, sizeof offset, "wzfuGetSpecificImageComponentInBuffer: iOffset=0x%x", ILT_RegionOffset(*r));
  const std::vector<std::string> inOrder = {
      "ValidateMpiCfgParamsSignature: MPI VerSubMinor= 3",
      "wzfuGetSpecificImageComponentInBuffer: region 0x41",
      offset,
      "wzfuGetSpecificImageComponentInBuffer: regionLen=0x500",
      "VerifyMpiCfgParamsHeaderChkSum: signature=0x5555aaaa",
      "ValidateMpiConfigParamImage: Mpi config param image OK",
  };
  size_t at = 0;
  for (const std::string& line : inOrder) {
    EXPECT_EQ(count(WZFU_LOG_TRACE, line), 1u) << line;
    auto it = std::find_if(lines().begin() + at, lines().end(), [&](const Line& l) { return l.second == line; });
    ASSERT_NE(it, lines().end()) << line << " not after the line before it";
    at = size_t(it - lines().begin()) + 1;
  }
}

// A failing region's signed code goes through "%u" as its widened value.
TEST_F(ImageLog, AFailedWalkTracesTheCodeAsWidenedUnsigned) {
  struct Case {
    const char* name;
    uint16_t device;
    Region region;
    const char* line;
  };
  Bytes badMpi = mpiConfigComponent(1, 2, 3);
  put32(badMpi, 0, 0x5555AAAB);
  const Case cases[] = {
      {"dravent mpi configuration", draventDevice(), {0x41, badMpi}, "Validated failed with error 4294967290"},
      {"no family", 0x0001, {0x41, badMpi}, "Validated failed with error 2"},
  };
  for (const Case& c : cases) {
    const Bytes image = imageFor(c.device).region(c.region).region({0x99, Bytes(8)}).build();
    lines().clear();
    wzfuImageVersions v{};
    EXPECT_EQ(ValidateImageComponents(c.device, 0, span(image), 2, 0, &v), -1) << c.name;
    EXPECT_EQ(count(WZFU_LOG_TRACE, std::string("ValidateImageComponents: ") + c.line), 1u) << c.name;
  }
}

}  // namespace

