// Lines the boot-image patchers write: their words and their levels.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "EventLogCapture.h"
#include "OptionRomFixtures.h"
#include "netMIVOAPI.h"
#include "WzfuLogCapture.h"
#include "wzfu.h"
#include "wzfuBootPatch.h"

using romfix::Bytes;
using romfix::Chain;

namespace {

class LibraryPatchLog : public WzfuLogCapture {};

TEST_F(LibraryPatchLog, BiosPatchModelLinesAndUnknownTypeErrors) {
  Bytes img = Chain().x86(0x0700).build();
  ASSERT_EQ(wzfuUpdateImage(0, 0x1234, img, "ABC", "KTP0999", 0), 9u);
  EXPECT_EQ(count(WZFU_LOG_TRACE, "HBA Model is \"ABC\""), 1u);
  EXPECT_EQ(count(WZFU_LOG_TRACE, "HBA Model length is 3"), 1u);
  EXPECT_EQ(count(WZFU_LOG_TRACE, "wzfuUpdateImage: HBA's KTP Type: KTP0999"), 1u);
  EXPECT_EQ(count(WZFU_LOG_ERROR, "wzfuUpdateImage: Unknown hardware type (KTP0999)!"), 2u);
}

TEST_F(LibraryPatchLog, IscsiBiosPatchKeepsItsOwnLengthLine) {
  Bytes img = Chain().x86(0x0700).build();
  ASSERT_EQ(UpdateiSCSIImage(0, 0x1234, img, "ABCD", "KTP8022", 0), 0u);
  EXPECT_EQ(count(WZFU_LOG_TRACE, "HBA Model is \"ABCD\""), 1u);
  EXPECT_EQ(count(WZFU_LOG_TRACE, "UpdateiSCSIImage: HBA Model length is 4"), 1u);
}

// The update path traces at level 100 but writes its patchers' errors at
// level 3: with the filter at errors only, exactly the error lines remain.
struct UpdatePathErrorCase {
  const char* name;
  uint32_t (*patch)(Bytes&);
  uint32_t status;
  const char* error;
  size_t times;
  const char* trace;  // a trace line of the same call, filtered out
};

TEST(UpdatePathPatchLog, ErrorsPassAnErrorOnlyFilter) {
  const UpdatePathErrorCase cases[] = {
      {"BIOS", [](Bytes& b) { return UpdateImage(0, 1, b, "M", "KTP8033", 0); }, 9u,
       "UpdateImage: Unknown hardware type (KTP8033)!", 2, "UpdateImage: HBA's KTP Type: KTP8033"},
      {"FCode", [](Bytes& b) { return updateImageFCode(0, 0, b, "KTP0999", 0); }, 9u,
       "updateImageFCode: Unknown hardware type (KTP0999)!", 1, "updateImageFCode: HBA's KTP Type: KTP0999"},
  };
  for (const auto& c : cases) {
    EventLogCapture log;
    ASSERT_EQ(cnaSetEventLogFilter(3), 0u);
    Bytes img = Chain().x86(0x0700).fcode(0x0700).build();
    EXPECT_EQ(c.patch(img), c.status) << c.name;
    EXPECT_EQ(log.count(c.error), c.times) << c.name;
    EXPECT_FALSE(log.contains(c.trace)) << c.name;
  }
}

TEST(UpdatePathPatchLog, TracesStayAtTraceLevel) {
  EventLogCapture log;
  Bytes img = Chain().x86(0x0700).build();
  ASSERT_EQ(UpdateImage(0, 1, img, "M", "KTP0711", 0), 0u);
  EXPECT_TRUE(log.contains("UpdateImage: HBA's KTP Type: KTP0711"));
  ASSERT_EQ(cnaSetEventLogFilter(1), 0u);
  ASSERT_EQ(UpdateImage(0, 1, img, "M", "KTP0712", 0), 9u);
  EXPECT_FALSE(log.contains("UpdateImage: HBA's KTP Type: KTP0712"));
}

// The update path traces the model it was given whole and caps only what it
// writes: 18 characters.
TEST(UpdatePathPatchLog, TheModelLineShowsTheWholeModel) {
  EventLogCapture log;
  Bytes img = Chain().x86(0x0700).build();
  const std::string model = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
  ASSERT_EQ(UpdateImage(0, 1, img, model.c_str(), "KTP0711", 0), 0u);
  EXPECT_EQ(log.count("UpdateImage: HBA Model is " + model), 1u);
  EXPECT_EQ(log.count("UpdateImage: HBA Model length is 18"), 1u);
  EXPECT_EQ(std::string(img.begin() + 68, img.begin() + 86), model.substr(0, 18));
}

}  // namespace
