// The cross-process access mutex: a second process is the helper executable.
#include "helperProcess.h"
#include "netMIVOAPI.h"
#include "plat/kernel.h"
#include "processLockFixture.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <thread>

using kerneltest::HelperProcess;
using kerneltest::logContains;
using kerneltest::runHelper;
using kerneltest::uniqueName;

namespace {

constexpr uint32_t kNoLimit = 0xFFFFFFFFu;

void* createAccessMutex(const std::string& name) {
  return cnaCreateNetMIVOAccessMutex(name.c_str(), static_cast<uint32_t>(name.size()));
}

using AccessMutexTest = kerneltest::ProcessLockTest;

}  // namespace

TEST_F(AccessMutexTest, SecondProcessIsExcludedFromNPARMutexKeyWhileHeld) {
  // The real key, shared with every process on the machine: held only briefly.
  HelperProcess holder({"hold", "NPARMutexKey"});
  ASSERT_TRUE(holder.started());
  ASSERT_EQ(holder.readLine(), "held");
  void* mutex = getNetMIVOAccessMutex();
  ASSERT_NE(mutex, nullptr);
  EXPECT_EQ(getNetMIVOAccessMutex(), mutex);  // made once per process
  EXPECT_EQ(cnaLockNetMIVOAccessMutex(mutex, 0), 21u);
  holder.writeLine("release");
  EXPECT_EQ(holder.wait(), 0);
  EXPECT_EQ(cnaLockNetMIVOAccessMutex(mutex, kNoLimit), 0u);
  EXPECT_EQ(cnaUnlockNetMIVOAccessMutex(mutex), 0u);
}

TEST_F(AccessMutexTest, HolderExcludesOtherProcessUntilReleasedAsOftenAsTaken) {
  std::string name = uniqueName("Global\\access-reenter");
  void* mutex = createAccessMutex(name);
  ASSERT_NE(mutex, nullptr);
  ASSERT_EQ(cnaLockNetMIVOAccessMutex(mutex, 0), 0u);
  ASSERT_EQ(cnaLockNetMIVOAccessMutex(mutex, kNoLimit), 0u);  // the owner re-enters
  EXPECT_EQ(runHelper({"try", name, "0"}), 21);
  EXPECT_EQ(runHelper({"try", name, "30"}), 21);  // a bounded wait runs out too
  cnaUnlockNetMIVOAccessMutex(mutex);
  EXPECT_EQ(runHelper({"try", name, "0"}), 21);
  cnaUnlockNetMIVOAccessMutex(mutex);
  EXPECT_EQ(runHelper({"try", name, "0"}), 0);
  EXPECT_EQ(cnaDestroyNetMIVOAccessMutex(mutex), 0u);
}

TEST_F(AccessMutexTest, HolderKilledLeavesTheMutexTakeable) {
  std::string name = uniqueName("Global\\access-killed");
  HelperProcess holder({"hold", name});
  ASSERT_TRUE(holder.started());
  ASSERT_EQ(holder.readLine(), "held");
  void* mutex = createAccessMutex(name);
  ASSERT_NE(mutex, nullptr);
  EXPECT_EQ(cnaLockNetMIVOAccessMutex(mutex, 0), 21u);
  ASSERT_EQ(kill(holder.pid(), SIGKILL), 0);
  EXPECT_EQ(holder.wait(), 128 + SIGKILL);
  EXPECT_EQ(cnaLockNetMIVOAccessMutex(mutex, kNoLimit), 0u);
  EXPECT_TRUE(logContains("abandoned"));
  // Taken for real: excluded elsewhere until this process releases it.
  EXPECT_EQ(runHelper({"try", name, "0"}), 21);
  EXPECT_EQ(cnaUnlockNetMIVOAccessMutex(mutex), 0u);
  EXPECT_EQ(runHelper({"try", name, "0"}), 0);
  cnaDestroyNetMIVOAccessMutex(mutex);
}

TEST_F(AccessMutexTest, HolderThatExitsHoldingItAbandonsItToAWaiter) {
  std::string name = uniqueName("Global\\access-exit");
  HelperProcess holder({"hold", name});
  ASSERT_TRUE(holder.started());
  ASSERT_EQ(holder.readLine(), "held");
  void* mutex = createAccessMutex(name);
  holder.writeLine("exit");
  // This wait starts while the holder may still be alive.
  EXPECT_EQ(cnaLockNetMIVOAccessMutex(mutex, kNoLimit), 0u);
  EXPECT_TRUE(logContains("abandoned"));
  EXPECT_EQ(holder.wait(), 0);
  cnaUnlockNetMIVOAccessMutex(mutex);
  cnaDestroyNetMIVOAccessMutex(mutex);
}

TEST_F(AccessMutexTest, ThreadThatEndsHoldingItAbandonsIt) {
  std::string name = uniqueName("access-thread");
  void* mutex = createAccessMutex(name);
  std::thread([&] { ASSERT_EQ(cnaLockNetMIVOAccessMutex(mutex, kNoLimit), 0u); }).join();
  EXPECT_EQ(cnaLockNetMIVOAccessMutex(mutex, 0), 0u);
  EXPECT_TRUE(logContains("abandoned"));
  cnaUnlockNetMIVOAccessMutex(mutex);
  EXPECT_EQ(runHelper({"try", name, "0"}), 0);
  cnaDestroyNetMIVOAccessMutex(mutex);
}

TEST_F(AccessMutexTest, ValuesNotHandedOutAreRefusedAndTouchNothing) {
  // A kernel mutex of this process that the access-mutex exports never made.
  plat::Handle other = plat::createMutex(nullptr, false, true);
  ASSERT_NE(other, nullptr);
  void* const foreign[] = {nullptr, reinterpret_cast<void*>(1), reinterpret_cast<void*>(-1),
                           reinterpret_cast<void*>(0x100000001ull), reinterpret_cast<void*>(0x7777000012345ull),
                           other};
  for (void* value : foreign) {
    EXPECT_EQ(cnaLockNetMIVOAccessMutex(value, 0), 21u) << value;
    EXPECT_EQ(cnaUnlockNetMIVOAccessMutex(value), 1u) << value;
    EXPECT_EQ(cnaDestroyNetMIVOAccessMutex(value), 1u) << value;
  }
  // The foreign mutex is still open and free: another thread takes it.
  plat::WaitResult fromOther = plat::WaitResult::Failed;
  std::thread([&] {
    fromOther = plat::waitFor(other, 0);
    if (fromOther == plat::WaitResult::Object) plat::releaseMutex(other);
  }).join();
  EXPECT_EQ(fromOther, plat::WaitResult::Object);
  plat::closeHandle(other);

  void* mutex = createAccessMutex(uniqueName("access-bad"));
  ASSERT_NE(mutex, nullptr);
  EXPECT_EQ(cnaUnlockNetMIVOAccessMutex(mutex), 1u);  // not held
  EXPECT_EQ(cnaDestroyNetMIVOAccessMutex(mutex), 0u);
  EXPECT_EQ(cnaDestroyNetMIVOAccessMutex(mutex), 1u);  // a second destroy
  EXPECT_EQ(cnaLockNetMIVOAccessMutex(mutex, 0), 21u);
  EXPECT_EQ(cnaUnlockNetMIVOAccessMutex(mutex), 1u);
}

TEST_F(AccessMutexTest, KeysAreWholeTexts) {
  EXPECT_EQ(cnaCreateNetMIVOAccessMutex(nullptr, 0), nullptr);
  std::string name = uniqueName("access-len");
  // The length plays no part in the name.
  void* full = cnaCreateNetMIVOAccessMutex(name.c_str(), 3);
  ASSERT_EQ(cnaLockNetMIVOAccessMutex(full, 0), 0u);
  EXPECT_EQ(runHelper({"try", name, "0"}), 21);
  cnaUnlockNetMIVOAccessMutex(full);
  cnaDestroyNetMIVOAccessMutex(full);
}

TEST_F(AccessMutexTest, NamesWithAnyCharactersStaySeparate) {
  const std::string base = uniqueName("Global\\x");
  const std::string names[] = {base + "/a", base + "%2Fa", base + "..", base + " a"};
  void* handles[4];
  for (int i = 0; i < 4; ++i) {
    handles[i] = createAccessMutex(names[i]);
    ASSERT_NE(handles[i], nullptr) << names[i];
    ASSERT_EQ(cnaLockNetMIVOAccessMutex(handles[i], 0), 0u) << names[i];
  }
  for (int i = 0; i < 4; ++i) EXPECT_EQ(runHelper({"try", names[i], "0"}), 21) << names[i];
  for (int i = 0; i < 4; ++i) {
    cnaUnlockNetMIVOAccessMutex(handles[i]);
    cnaDestroyNetMIVOAccessMutex(handles[i]);
  }
  EXPECT_EQ(createAccessMutex(std::string(300, 'n')), nullptr);  // too long for a name
}
