// Gives the test a process lock as the library's attach would, and a log
// capture.
#pragma once

#include "logCapture.h"
#include "wzLock.h"

#include <gtest/gtest.h>

namespace kerneltest {

class ProcessLockTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!gProcessLock) {
      ASSERT_EQ(wzCreateLock(&gProcessLock, 0), 1);
      ownLock_ = true;
    }
    // The event log's settings are guarded by the process lock.
    startLogCapture();
  }
  void TearDown() override {
    if (ownLock_) {
      wzDestroyLock(gProcessLock);
      gProcessLock = nullptr;
    }
  }

 private:
  bool ownLock_ = false;
};

}  // namespace kerneltest
