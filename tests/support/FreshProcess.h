// For tests of state the library keeps once per process and never resets
// (the flash-update library's device table, adapter numbers by serial, a
// library load that fails once and for all): such a test needs a process of
// its own. Its fixture is FreshProcess<Base> (as the most derived fixture)
// and its body starts with
//     if (ranInFreshProcess()) return;
// When this process runs the test alone (ctest runs one test per process),
// everything runs here. Otherwise SetUp runs the test in a child process of
// this binary that runs it alone, the child's result is the test's result,
// and neither Base's SetUp and TearDown nor the body run here.
#pragma once

#include <gtest/gtest.h>

namespace freshprocess {
// Runs the current test in a child process unless this process may run it;
// true when it ran there (its failure is reported here).
bool runElsewhere();
}  // namespace freshprocess

template <class Base = ::testing::Test>
class FreshProcess : public Base {
 protected:
  void SetUp() override {
    elsewhere_ = freshprocess::runElsewhere();
    if (!elsewhere_) Base::SetUp();
  }
  void TearDown() override {
    if (!elsewhere_) Base::TearDown();
    EXPECT_TRUE(asked_) << "a test of a fresh-process fixture starts with ranInFreshProcess()";
  }
  bool ranInFreshProcess() {
    asked_ = true;
    return elsewhere_;
  }

 private:
  bool elsewhere_ = false;
  bool asked_ = false;
};
