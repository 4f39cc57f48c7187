// The kernel services of the platform layer.
#include "helperProcess.h"
#include "plat/clock.h"
#include "plat/kernel.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <atomic>
#include <cstdlib>
#include <thread>

using plat::WaitResult;

namespace {

// Clock tests run with time scale 0; every other wait really waits.
struct TimeScaleZero : ::testing::Test {
  // The scale is global to the process, so TearDown restores 1 even after a failed test; otherwise
  // later tests would stop really waiting.
  void SetUp() override { plat::setTimeScale(0); }
  void TearDown() override { plat::setTimeScale(1); }
};

// What another thread of this process gets from one wait on h.
WaitResult waitFromOtherThread(plat::Handle h, uint32_t ms, bool releaseIfTaken = true) {
  // Mutex ownership belongs to a thread, so both the wait and the release happen on the new one.
  // Ending it without the release would make the next taker see Abandoned instead of Object.
  WaitResult result = WaitResult::Failed;
  std::thread([&] {
    result = plat::waitFor(h, ms);
    if (releaseIfTaken && (result == WaitResult::Object || result == WaitResult::Abandoned))
      plat::releaseMutex(h);
  }).join();
  return result;
}

}  // namespace

TEST(PlatHandles, ClosedHandleNamesNothing) {
  // Created already signalled, so the first wait succeeds at once and the later Failed results can
  // only come from the close.
  plat::Handle event = plat::createEvent(true, true);
  ASSERT_NE(event, nullptr);
  EXPECT_EQ(plat::waitFor(event, 0), WaitResult::Object);
  EXPECT_TRUE(plat::closeHandle(event));
  EXPECT_FALSE(plat::closeHandle(event));
  EXPECT_EQ(plat::waitFor(event, 0), WaitResult::Failed);
  EXPECT_FALSE(plat::setEvent(event));
  // A handle made afterwards never carries the closed value.
  plat::Handle next = plat::createEvent(true, false);
  EXPECT_NE(next, event);
  EXPECT_EQ(plat::waitFor(event, 0), WaitResult::Failed);
  plat::closeHandle(next);
  EXPECT_EQ(plat::waitFor(nullptr, 0), WaitResult::Failed);
}

// A handle carries its kind, and a call for another kind answers false, or 0 for processId, even
// though the handle itself is open.
TEST(PlatHandles, WrongKindIsRefused) {
  plat::Handle event = plat::createEvent(false, false);
  plat::Handle mutex = plat::createMutex(nullptr, false, false);
  EXPECT_FALSE(plat::releaseMutex(event));
  EXPECT_FALSE(plat::setEvent(mutex));
  EXPECT_FALSE(plat::terminateProcess(event, 1));
  EXPECT_FALSE(plat::freeLibrary(mutex));
  EXPECT_EQ(plat::processId(event), 0u);
  plat::closeHandle(event);
  plat::closeHandle(mutex);
}

// A wait leaves a manual-reset event signalled until resetEvent, so two waits in a row succeed. An
// auto-reset event is consumed by the first wait, and the second times out.
TEST(PlatEvents, ManualResetStaysSignalledAutoResetWakesOnce) {
  plat::Handle manual = plat::createEvent(true, false);
  plat::Handle automatic = plat::createEvent(false, false);
  EXPECT_EQ(plat::waitFor(manual, 0), WaitResult::Timeout);
  EXPECT_TRUE(plat::setEvent(manual));
  EXPECT_EQ(plat::waitFor(manual, 0), WaitResult::Object);
  EXPECT_EQ(plat::waitFor(manual, 0), WaitResult::Object);
  EXPECT_TRUE(plat::resetEvent(manual));
  EXPECT_EQ(plat::waitFor(manual, 0), WaitResult::Timeout);

  EXPECT_TRUE(plat::setEvent(automatic));
  EXPECT_EQ(plat::waitFor(automatic, 0), WaitResult::Object);
  EXPECT_EQ(plat::waitFor(automatic, 0), WaitResult::Timeout);
  plat::closeHandle(manual);
  plat::closeHandle(automatic);
}

TEST(PlatEvents, WaiterWakesWhenAnotherThreadSets) {
  plat::Handle event = plat::createEvent(false, false);
  // Either order works: if the set comes before the wait, the event stays signalled until the wait
  // consumes it.
  std::thread setter([&] { plat::setEvent(event); });
  EXPECT_EQ(plat::waitFor(event, plat::kInfinite), WaitResult::Object);
  setter.join();
  plat::closeHandle(event);
}

TEST(PlatMutex, ReentrantForOwnerAndReleasedByOwnerOnly) {
  plat::Handle mutex = plat::createMutex(nullptr, false, true);
  ASSERT_NE(mutex, nullptr);
  EXPECT_EQ(plat::waitFor(mutex, 0), WaitResult::Object);
  EXPECT_EQ(plat::waitFor(mutex, 0), WaitResult::Object);
  EXPECT_EQ(waitFromOtherThread(mutex, 0), WaitResult::Timeout);
  // Starts true so that the false checked below must come from releaseMutex refusing a thread that
  // is not the owner.
  bool otherReleased = true;
  std::thread([&] { otherReleased = plat::releaseMutex(mutex); }).join();
  EXPECT_FALSE(otherReleased);
  EXPECT_TRUE(plat::releaseMutex(mutex));
  EXPECT_EQ(waitFromOtherThread(mutex, 0), WaitResult::Timeout);  // one take left
  EXPECT_TRUE(plat::releaseMutex(mutex));
  // Both takes are already released, so a third release has nothing to give back and is refused.
  EXPECT_FALSE(plat::releaseMutex(mutex));
  EXPECT_EQ(waitFromOtherThread(mutex, 0), WaitResult::Object);
  plat::closeHandle(mutex);
}

TEST(PlatMutex, InitialOwnerHoldsIt) {
  plat::Handle mutex = plat::createMutex(nullptr, true, false);
  // Creation alone counts as one take by this thread, so one release is enough to free the mutex.
  EXPECT_EQ(waitFromOtherThread(mutex, 0), WaitResult::Timeout);
  EXPECT_TRUE(plat::releaseMutex(mutex));
  EXPECT_EQ(waitFromOtherThread(mutex, 0), WaitResult::Object);
  plat::closeHandle(mutex);
}

TEST(PlatMutex, ThreadThatEndsHoldingItAbandonsIt) {
  plat::Handle mutex = plat::createMutex(nullptr, false, false);
  uint32_t id = 0;
  plat::Handle thread = plat::createThread(
      [](void* m) -> uint32_t {
        // Two takes and no release: the thread leaves with a count of 2, which the new owner must
        // not inherit.
        plat::waitFor(static_cast<plat::Handle>(m), plat::kInfinite);
        plat::waitFor(static_cast<plat::Handle>(m), plat::kInfinite);
        return 7;
      },
      mutex, &id);
  ASSERT_NE(thread, nullptr);
  EXPECT_NE(id, 0u);
  // Waiting for the thread to end comes first; until then the mutex is still held and the probe
  // below would time out.
  ASSERT_EQ(plat::waitFor(thread, plat::kInfinite), WaitResult::Object);
  uint32_t code = 0;
  EXPECT_TRUE(plat::exitCode(thread, &code));
  EXPECT_EQ(code, 7u);
  // Abandoned still makes the caller the owner, so a release has to follow.
  EXPECT_EQ(plat::waitFor(mutex, 0), WaitResult::Abandoned);
  // Taken once now, whatever the dead owner's count was.
  EXPECT_TRUE(plat::releaseMutex(mutex));
  EXPECT_EQ(waitFromOtherThread(mutex, 0), WaitResult::Object);
  plat::closeHandle(thread);
  plat::closeHandle(mutex);
}

TEST(PlatMutex, NamedMutexIsOneObjectPerName) {
  std::string name = kerneltest::uniqueName("Global\\plat-named");
  EXPECT_EQ(plat::openMutex(name.c_str()), nullptr);
  plat::Handle first = plat::createMutex(name.c_str(), true, true);
  ASSERT_NE(first, nullptr);
  // Asks for initial ownership, but the name already exists, so no take is added and the count
  // stays at 1.
  plat::Handle second = plat::createMutex(name.c_str(), true, true);  // opened: not owned
  plat::Handle third = plat::openMutex(name.c_str());
  ASSERT_NE(second, nullptr);
  ASSERT_NE(third, nullptr);
  EXPECT_EQ(waitFromOtherThread(second, 0), WaitResult::Timeout);
  // Taken through one handle, released through another: the same mutex.
  EXPECT_EQ(plat::waitFor(third, 0), WaitResult::Object);
  // The count goes from 1 to 2 by the wait through third, and the two releases bring it to 0. Had
  // opening second counted as a take, one would be left and the other thread would time out below.
  EXPECT_TRUE(plat::releaseMutex(second));
  EXPECT_TRUE(plat::releaseMutex(first));
  EXPECT_EQ(waitFromOtherThread(third, 0), WaitResult::Object);
  for (auto h : {first, second, third}) plat::closeHandle(h);
}

TEST(PlatMutex, TimedWaitOnHeldMutexTimesOut) {
  // Held by this thread, so the wait has to come from another one; the owner's own wait would
  // succeed at once.
  plat::Handle mutex = plat::createMutex(nullptr, true, false);
  EXPECT_EQ(waitFromOtherThread(mutex, 20), WaitResult::Timeout);
  plat::releaseMutex(mutex);
  plat::closeHandle(mutex);
}

TEST(PlatThreads, ExitThreadEndsTheThreadWithItsCode) {
  std::atomic<bool> afterExit{false};
  struct Ctx {
    std::atomic<bool>* after;
  } ctx{&afterExit};
  plat::Handle thread = plat::createThread(
      [](void* p) -> uint32_t {
        // Does not return: the thread ends here with 33, and the store after it must never run.
        plat::exitThread(33);
        static_cast<Ctx*>(p)->after->store(true);
        return 0;
      },
      &ctx, nullptr);
  ASSERT_EQ(plat::waitFor(thread, plat::kInfinite), WaitResult::Object);
  uint32_t code = 0;
  EXPECT_TRUE(plat::exitCode(thread, &code));
  EXPECT_EQ(code, 33u);
  EXPECT_FALSE(afterExit.load());
  plat::closeHandle(thread);
  // Without a function to run no thread is made, and the answer is a null handle.
  EXPECT_EQ(plat::createThread(nullptr, nullptr, nullptr), nullptr);
}

TEST(PlatProcess, TerminateEndsTheProcessAndClosedHandleEndsNothing) {
  kerneltest::HelperProcess child({"wait"});
  ASSERT_TRUE(child.started());
  plat::Handle stale = plat::openProcess(static_cast<uint32_t>(child.pid()));
  ASSERT_NE(stale, nullptr);
  EXPECT_EQ(plat::processId(stale), static_cast<uint32_t>(child.pid()));
  plat::closeHandle(stale);
  // The child is still alive at this point, so the refusal comes from the closed handle alone. The
  // Timeout on the second handle confirms that nothing was ended.
  EXPECT_FALSE(plat::terminateProcess(stale, 1));

  plat::Handle process = plat::openProcess(static_cast<uint32_t>(child.pid()));
  ASSERT_NE(process, nullptr);
  EXPECT_EQ(plat::waitFor(process, 0), WaitResult::Timeout);
  uint32_t code = 0;
  // There is no exit code while the process runs, so the call answers false until the termination
  // has taken effect.
  EXPECT_FALSE(plat::exitCode(process, &code));
  EXPECT_TRUE(plat::terminateProcess(process, static_cast<uint32_t>(-100)));
  EXPECT_EQ(plat::waitFor(process, plat::kInfinite), WaitResult::Object);
  EXPECT_TRUE(plat::exitCode(process, &code));
  EXPECT_EQ(code, static_cast<uint32_t>(-100));
  plat::closeHandle(process);
}

// Process id 0 gives no handle.
TEST(PlatProcess, NoProcessNoHandle) {
  EXPECT_EQ(plat::openProcess(0), nullptr);
  EXPECT_NE(plat::currentProcessId(), 0u);
}

TEST(PlatLoader, LoadsByPathAndByBareName) {
  // A non-empty environment variable wins over the directory compiled in, so the tests can run
  // against a moved build.
  const char* dir = std::getenv("NETMIVO_BUILD_BIN");
  std::string bin = dir && *dir ? dir : NETMIVO_BUILD_BIN;
  using Answer = int (*)();
  for (const std::string& name :
       {bin + "/libnetmivo_kernel_testlib.so", std::string("netmivo_kernel_testlib.dll")}) {
    // Names the library in any failure below, as both forms run through the same checks. The bare
    // .dll name has to lead to the same test library as the full .so path.
    SCOPED_TRACE(name);
    plat::Handle module = plat::loadLibrary(name);
    ASSERT_NE(module, nullptr) << plat::lastLoadError();
    auto answer = reinterpret_cast<Answer>(plat::getProcAddress(module, "kernelTestAnswer"));
    ASSERT_NE(answer, nullptr);
    EXPECT_EQ(answer(), 42);
    EXPECT_EQ(plat::getProcAddress(module, "noSuchEntryPoint"), nullptr);
    EXPECT_TRUE(plat::freeLibrary(module));
    // The first free closed the handle, so a second free and any further lookup through it are
    // refused.
    EXPECT_FALSE(plat::freeLibrary(module));
    EXPECT_EQ(plat::getProcAddress(module, "kernelTestAnswer"), nullptr);
  }
}

// A library linked to stay mapped (as the system's are) stays after its last
// free and serves the next load; any other is unloaded at its last free.
TEST(PlatLoader, OnlyALibraryLinkedToStayOutlivesItsLastFree) {
  const char* dir = std::getenv("NETMIVO_BUILD_BIN");
  std::string bin = dir && *dir ? dir : NETMIVO_BUILD_BIN;
  struct Case {
    std::string path;
    const char* entry;
    bool stays;
  } cases[] = {
      {bin + "/libnetmivo_kernel_testlib.so", "kernelTestAnswer", false},
      {bin + "/system32/wer.dll", "WerAddExcludedApplication", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    // The second round loads the library again after its last free, so both a fresh mapping and
    // one that stayed must serve a new load.
    for (int round = 0; round < 2; ++round) {
      plat::Handle module = plat::loadLibrary(c.path);
      ASSERT_NE(module, nullptr) << plat::lastLoadError();
      EXPECT_NE(plat::getProcAddress(module, c.entry), nullptr);
      EXPECT_TRUE(plat::freeLibrary(module));
      // RTLD_NOLOAD answers a handle only if the library is still mapped and never loads it, so
      // the check does not disturb what it measures.
      void* still = dlopen(c.path.c_str(), RTLD_NOW | RTLD_NOLOAD);
      EXPECT_EQ(still != nullptr, c.stays);
      // A successful dlopen adds a reference even with RTLD_NOLOAD, so it is given back before the
      // next round.
      if (still) dlclose(still);
    }
  }
}

TEST(PlatLoader, MissingLibraryFailsWithAReason) {
  // Both a bare name and a full path must fail with a null handle and leave a reason in
  // lastLoadError.
  EXPECT_EQ(plat::loadLibrary("noSuchLibrary.dll"), nullptr);
  EXPECT_FALSE(plat::lastLoadError().empty());
  EXPECT_EQ(plat::loadLibrary("/nonexistent/libx.so"), nullptr);
  EXPECT_FALSE(plat::lastLoadError().empty());
}

TEST_F(TimeScaleZero, SleepsAndTimedWaitsAdvanceTheVirtualClock) {
  uint32_t before = plat::tickCount();
  plat::sleepMs(60000);
  uint32_t afterSleep = plat::tickCount();
  // The unsigned difference stays right if the tick count wraps between the readings. The upper
  // bound leaves 10 s for real time passing on a slow machine.
  EXPECT_GE(afterSleep - before, 60000u);
  EXPECT_LT(afterSleep - before, 70000u);  // the sleep itself did not really wait a minute

  plat::Handle event = plat::createEvent(true, false);
  // A wait that times out moves the virtual clock by its full 5000 ms, just as a sleep does, so
  // deadlines computed from ticks still pass.
  EXPECT_EQ(plat::waitFor(event, 5000), WaitResult::Timeout);
  EXPECT_GE(plat::tickCount() - afterSleep, 5000u);
  plat::closeHandle(event);

  EXPECT_EQ(plat::scaledTimeoutMs(5000), 0u);
  // Infinite is exempt from scaling; turned into 0, a wait meant to block would time out at once.
  EXPECT_EQ(plat::scaledTimeoutMs(plat::kInfinite), plat::kInfinite);
}

TEST(PlatClock, ScaleIsClampedAndScalesTimeouts) {
  struct Case {
    double set;
    double read;
    uint32_t ms;
    uint32_t scaled;
  };
  // Settings are clamped to 0 through 1: -3 reads back as 0 and 7 as 1. Time-outs are multiplied
  // by the clamped value, so 0.5 turns 5000 into 2500 while 7 leaves it at 5000.
  const Case cases[] = {{1.0, 1.0, 5000, 5000}, {0.5, 0.5, 5000, 2500}, {0.0, 0.0, 5000, 0},
                        {-3.0, 0.0, 5000, 0},   {7.0, 1.0, 5000, 5000}};
  for (const auto& c : cases) {
    plat::setTimeScale(c.set);
    EXPECT_DOUBLE_EQ(plat::timeScale(), c.read) << c.set;
    EXPECT_EQ(plat::scaledTimeoutMs(c.ms), c.scaled) << c.set;
  }
  // Later tests rely on real waits, and this test has no fixture to restore the scale.
  plat::setTimeScale(1);
}

TEST(PlatClock, TicksAreSteadyNotProcessorTime) {
  // A thread that burns no processor time still sees the tick count move.
  uint32_t before = plat::tickCount();
  // At scale 1 this really sleeps, so a clock that counted processor time would hardly move and
  // miss the 30 ms.
  plat::sleepMs(30);
  EXPECT_GE(plat::tickCount() - before, 30u);
}
