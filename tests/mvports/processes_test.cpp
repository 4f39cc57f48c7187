// Two processes change the port-configuration region of the two ports of one
// adapter at the same time; each keeps its change.
#include "DraventPortFixture.h"
#include "cnaMVPortConfig.h"
#include "helperProcess.h"

#include <cstdio>

namespace {

TEST_F(DraventPortTest, TwoProcessesChangingTheTwoPortsBothKeepTheirChange) {
  const uint32_t mine = openA(0);
  ASSERT_NE(mine, 0u);
  constexpr int kRounds = 80;
  kerneltest::HelperProcess other({macArg(macOf(a_, 1)), std::to_string(kRounds), "6"}, "netmivo_region_helper");
  ASSERT_TRUE(other.started());
  ASSERT_EQ(other.readLine(), "ready");
  other.writeLine("go");
  // Every value set is read back: a change of the other port made from a
  // region read before this one was written would undo it.
  int lost = 0;
  for (int i = 0; i <= kRounds; ++i) {
    const uint8_t value = i == kRounds ? 4 : uint8_t(7 - i % 8);
    uint8_t back = 0xFF;
    ASSERT_EQ(mvSetFCTrafficCOS(mine, value), 0u) << i;
    ASSERT_EQ(mvGetFCTrafficCOS(mine, &back), 0u) << i;
    if (back != value) ++lost;
  }
  EXPECT_EQ(lost, 0);
  EXPECT_EQ(other.readLine(), "lost 0");
  EXPECT_EQ(other.wait(), 0);

  uint8_t cos = 0;
  ASSERT_EQ(mvGetFCTrafficCOS(mine, &cos), 0u);
  EXPECT_EQ(cos, 4);
  const uint32_t theirs = openA(1);
  ASSERT_EQ(mvGetFCTrafficCOS(theirs, &cos), 0u);
  EXPECT_EQ(cos, 6);
}

}  // namespace
