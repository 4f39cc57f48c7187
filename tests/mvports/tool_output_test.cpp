// Two processes started in one folder run the device-management getters and
// the beacon of their own port at once, each on two threads: every answer is
// the process's own, and no tool output is left behind.
#include "DraventPortFixture.h"
#include "helperProcess.h"
#include "toolOutputRounds.h"

#include <cstdio>

namespace {

TEST_F(DraventPortTest, TwoProcessesInOneFolderEachReadTheirOwnToolOutput) {
  setParam(0, "VlanID", "100");
  setParam(1, "VlanID", "200");
  const uint32_t getter = openA(0), beacon = openA(0);
  ASSERT_NE(getter, 0u);
  ASSERT_NE(beacon, 0u);
  constexpr int kRounds = 40;
  kerneltest::HelperProcess other({macArg(macOf(a_, 1)), "200", std::to_string(kRounds)},
                                  "netmivo_tooloutput_helper");
  ASSERT_TRUE(other.started());
  ASSERT_EQ(other.readLine(), "ready");
  other.writeLine("go");
  EXPECT_EQ(toolOutputRounds(getter, beacon, 100, kRounds), 0);
  EXPECT_EQ(other.readLine(), "wrong 0");
  EXPECT_EQ(other.wait(), 0);
  // Each process's runs deleted their output; nothing of either is left.
  for (const auto& entry : std::filesystem::directory_iterator(hostDir()))
    EXPECT_NE(entry.path().filename().string().rfind("wznic", 0), 0u) << entry.path();
}

}  // namespace
