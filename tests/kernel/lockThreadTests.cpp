// Locks, worker threads and timers of the library.
#include "helperProcess.h"
#include "plat/clock.h"
#include "processLockFixture.h"

#include <atomic>
#include <cstring>
#include <thread>

using kerneltest::logContains;
using plat::WaitResult;

namespace {

using LockTest = kerneltest::ProcessLockTest;

// Whether another thread can take the lock right now (it releases it again).
bool otherThreadCanTake(wzLock* lock) {
  // The probe needs its own thread because the lock is re-entrant: an owner asking for itself
  // would succeed. Abandoned counts as taken, since that wait also gives ownership, and it must be
  // released before the thread ends or the probe would abandon the lock itself. The join makes the
  // plain bool ready to read.
  bool taken = false;
  std::thread([&] {
    WaitResult r = plat::waitFor(lock->mutex, 0);
    taken = r == WaitResult::Object || r == WaitResult::Abandoned;
    if (taken) plat::releaseMutex(lock->mutex);
  }).join();
  return taken;
}

}  // namespace

// wzCloseLock takes the lock and wzOpenLock releases it. With nothing to work on, taking and
// creating answer 0, while releasing and destroying answer 1.
TEST_F(LockTest, NullArgumentsAnswerAsDocumented) {
  EXPECT_EQ(wzCloseLock(nullptr), 0);
  EXPECT_EQ(wzOpenLock(nullptr), 1);
  EXPECT_EQ(wzDestroyLock(nullptr), 1);
  EXPECT_EQ(wzCreateLock(nullptr, 0), 0);
  wzLock noMutex{nullptr};
  EXPECT_EQ(wzCloseLock(&noMutex), 0);
}

// Two takes need two releases: after the first wzOpenLock the count is still 1, so the other
// thread is refused until the second.
TEST_F(LockTest, OwnerReentersAndMustReleaseAsOften) {
  ASSERT_EQ(wzCloseLock(gProcessLock), 1);
  ASSERT_EQ(wzCloseLock(gProcessLock), 1);
  EXPECT_FALSE(otherThreadCanTake(gProcessLock));
  EXPECT_EQ(wzOpenLock(gProcessLock), 1);
  EXPECT_FALSE(otherThreadCanTake(gProcessLock));
  EXPECT_EQ(wzOpenLock(gProcessLock), 1);
  EXPECT_TRUE(otherThreadCanTake(gProcessLock));
}

// The thread ends with a take count of 2. The next taker still gets 1 from wzCloseLock, and the
// abandonment shows only in the log.
TEST_F(LockTest, ThreadThatEndsHoldingTheLockLeavesItTakeable) {
  std::thread([] {
    ASSERT_EQ(wzCloseLock(gProcessLock), 1);
    ASSERT_EQ(wzCloseLock(gProcessLock), 1);
  }).join();
  EXPECT_EQ(wzCloseLock(gProcessLock), 1);
  EXPECT_TRUE(logContains("abandoned"));
  EXPECT_FALSE(otherThreadCanTake(gProcessLock));
  wzOpenLock(gProcessLock);  // one release is enough: the dead owner's takes are gone
  EXPECT_TRUE(otherThreadCanTake(gProcessLock));
}

TEST_F(LockTest, NamedLockIsSharedByName) {
  // Key 122 names the lock the library makes at attach; other keys stay
  // private to this test.
  uint32_t key = 5000 + static_cast<uint32_t>(getpid() % 4000000);
  wzLock* a = nullptr;
  wzLock* b = nullptr;
  ASSERT_EQ(wzCreateLock(&a, key), 1);
  ASSERT_EQ(wzCreateLock(&b, key), 1);
  ASSERT_NE(a->mutex, nullptr);
  char name[80];
  // The name is built here independently of the library, so openMutex succeeds only if both use
  // the same format. For pid 1234 the key is 6234 and the name ends in mutex6234.
  std::snprintf(name, sizeof name, "Global\\wzthreads_mutex%4.4u", key);
  plat::Handle opened = plat::openMutex(name);
  ASSERT_NE(opened, nullptr);
  // a and b are separate records made from one key, so a take through a must block a probe through
  // b.
  ASSERT_EQ(wzCloseLock(a), 1);
  EXPECT_FALSE(otherThreadCanTake(b));
  wzOpenLock(a);
  EXPECT_TRUE(otherThreadCanTake(b));
  plat::closeHandle(opened);
  wzDestroyLock(a);
  wzDestroyLock(b);
}

// The precision in %4.4u pads with zeros, so key 122 gives 0122.
TEST_F(LockTest, KeyNamesAreFourDigitsAtLeast) {
  wzLock* lock = nullptr;
  ASSERT_EQ(wzCreateLock(&lock, 122), 1);
  plat::Handle opened = plat::openMutex("Global\\wzthreads_mutex0122");
  EXPECT_NE(opened, nullptr);
  plat::closeHandle(opened);
  wzDestroyLock(lock);
}

// ---- worker threads ----------------------------------------------------------

namespace {

// Shared between a test and its worker. calls is atomic because the test polls it while the worker
// runs; the other fields are set before the thread is created.
struct Counter {
  std::atomic<int> calls{0};
  int doneAfter = 1;  // 0: never done
  plat::Handle block = nullptr;
};

// The count goes up before the wait on block, so a test that sees calls reach 1 knows the worker
// is inside this step. With doneAfter 1 the first call has n = 1 and sets done; with 0 the step is
// called again until the thread is stopped.
void countingStep(wzThread*, void* context, int* done) {
  auto* c = static_cast<Counter*>(context);
  int n = ++c->calls;
  if (c->block) plat::waitFor(c->block, plat::kInfinite);
  if (c->doneAfter != 0 && n >= c->doneAfter) *done = 1;
}

}  // namespace

TEST_F(LockTest, WorkerDoneAtFirstCallRunsOnce) {
  Counter counter;
  wzThread* thread = nullptr;
  ASSERT_EQ(createThread(&thread, &countingStep, &counter), 1);
  ASSERT_NE(thread, nullptr);
  EXPECT_EQ(thread->context, &counter);
  EXPECT_NE(thread->threadId, 0u);
  EXPECT_EQ(plat::waitFor(thread->thread, plat::kInfinite), WaitResult::Object);
  // Starts at 1 so that a 0 read below must have come from exitCode. The worker has already ended
  // by itself, yet stopThread still answers 1 for it.
  uint32_t code = 1;
  EXPECT_TRUE(plat::exitCode(thread->thread, &code));
  EXPECT_EQ(code, 0u);
  EXPECT_EQ(counter.calls.load(), 1);
  EXPECT_EQ(stopThread(thread), 1);
}

TEST_F(LockTest, StopEndsAWorkerBetweenTwoCalls) {
  Counter counter;
  counter.doneAfter = 0;
  wzThread* thread = nullptr;
  ASSERT_EQ(createThread(&thread, &countingStep, &counter), 1);
  while (counter.calls.load() < 3) plat::sleepMs(1);
  EXPECT_EQ(stopThread(thread), 1);
  // Read only after stopThread has returned. An unchanged count 5 ms later shows the worker is no
  // longer using counter, which lives on this stack frame.
  int after = counter.calls.load();
  plat::sleepMs(5);
  EXPECT_EQ(counter.calls.load(), after);
}

TEST_F(LockTest, CreateThreadRefusesMissingArguments) {
  Counter counter;
  // A marker address that is never dereferenced. Finding it unchanged shows that a refused
  // createThread does not write its out parameter.
  auto* sentinel = reinterpret_cast<wzThread*>(0x1234);
  wzThread* out = sentinel;
  EXPECT_EQ(createThread(&out, nullptr, &counter), 0);
  EXPECT_EQ(out, sentinel);
  EXPECT_EQ(createThread(nullptr, &countingStep, &counter), 0);
  EXPECT_EQ(stopThreadEx(nullptr, nullptr, 0), 0);
  EXPECT_EQ(stopThread(nullptr), 0);
}

TEST_F(LockTest, StopWithProcessWhoseWorkerEndsInTimeLeavesTheProcess) {
  kerneltest::HelperProcess child({"wait"});
  ASSERT_TRUE(child.started());
  plat::Handle process = plat::openProcess(static_cast<uint32_t>(child.pid()));
  ASSERT_NE(process, nullptr);
  Counter counter;
  counter.doneAfter = 0;
  wzThread* thread = nullptr;
  ASSERT_EQ(createThread(&thread, &countingStep, &counter), 1);
  // The process is at stake only if the worker overstays the limit. This worker never blocks, so
  // it stops between two steps, and the Timeout below shows the child still running.
  EXPECT_EQ(stopThreadEx(thread, process, 60000), 1);
  EXPECT_EQ(plat::waitFor(process, 0), WaitResult::Timeout);
  child.closeInput();
  EXPECT_EQ(child.wait(), 0);  // ended by itself, not terminated
  plat::closeHandle(process);
}

TEST_F(LockTest, StopWithProcessEndsTheProcessABlockedWorkerWaitsOn) {
  // With scale 0 the 5000 ms limit runs out at once, while the worker's infinite wait stays
  // infinite.
  plat::setTimeScale(0);
  kerneltest::HelperProcess child({"wait"});
  ASSERT_TRUE(child.started());
  plat::Handle process = plat::openProcess(static_cast<uint32_t>(child.pid()));
  ASSERT_NE(process, nullptr);
  // The worker is blocked on the child, as a port test on a running tool is.
  Counter counter;
  // Nothing closes the child's input here, so only terminating the child can end the worker's wait
  // and let stopThreadEx finish.
  counter.block = process;
  wzThread* thread = nullptr;
  ASSERT_EQ(createThread(&thread, &countingStep, &counter), 1);
  while (counter.calls.load() < 1) std::this_thread::yield();
  EXPECT_EQ(stopThreadEx(thread, process, 5000), 1);
  uint32_t code = 0;
  EXPECT_TRUE(plat::exitCode(process, &code));
  // The exit code is unsigned, so -100 reads back as 4294967196.
  EXPECT_EQ(code, static_cast<uint32_t>(-100));
  plat::closeHandle(process);
  plat::setTimeScale(1);
}

TEST_F(LockTest, StopWithClosedProcessHandleTerminatesNothing) {
  plat::setTimeScale(0);
  kerneltest::HelperProcess child({"wait"});
  ASSERT_TRUE(child.started());
  plat::Handle closed = plat::openProcess(static_cast<uint32_t>(child.pid()));
  plat::closeHandle(closed);
  // Any process handle made afterwards must not be reached through the old value.
  plat::Handle live = plat::openProcess(static_cast<uint32_t>(child.pid()));
  ASSERT_NE(live, nullptr);

  // Manual-reset and unsignalled: the worker stays in its step until the test sets it, so the stop
  // is sure to run out of time first.
  plat::Handle release = plat::createEvent(true, false);
  Counter counter;
  counter.block = release;
  wzThread* thread = nullptr;
  ASSERT_EQ(createThread(&thread, &countingStep, &counter), 1);
  while (counter.calls.load() < 1) std::this_thread::yield();
  int result = -1;
  // stopThreadEx cannot return while the worker is blocked, so it runs on a thread of its own and
  // the test watches the log meanwhile. result is read only after the join.
  std::thread stopper([&] { result = stopThreadEx(thread, closed, 5000); });
  // The stop gave up waiting and refused the closed handle; now let the worker go.
  for (int i = 0; i < 10000 && !logContains("nothing terminated"); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  EXPECT_TRUE(logContains("nothing terminated"));
  plat::setEvent(release);
  stopper.join();
  EXPECT_EQ(result, 1);
  EXPECT_EQ(plat::waitFor(live, 0), WaitResult::Timeout);  // still running
  child.closeInput();
  EXPECT_EQ(plat::waitFor(live, plat::kInfinite), WaitResult::Object);
  uint32_t code = 1;
  EXPECT_TRUE(plat::exitCode(live, &code));
  EXPECT_EQ(code, 0u);
  plat::closeHandle(live);
  plat::closeHandle(release);
  plat::setTimeScale(1);
}

TEST_F(LockTest, ExitThreadIfStoppedEndsTheThreadOnlyOnceStopped) {
  struct Ctx {
    wzThread record{};
    bool returnedWhileRunning = false;
    bool returnedAfterStop = false;
  } ctx;
  // The record is filled by hand with just a stop event, which is what exitThreadIfStopped looks
  // at here.
  ctx.record.stopEvent = plat::createEvent(true, false);
  plat::Handle thread = plat::createThread(
      [](void* p) -> uint32_t {
        auto* c = static_cast<Ctx*>(p);
        exitThreadIfStopped(&c->record);
        exitThreadIfStopped(nullptr);
        c->returnedWhileRunning = true;
        // The thread signals its own stop. The next call ends it with code 0, so neither the
        // second flag nor the return of 9 is reached; the null call above simply returned.
        plat::setEvent(c->record.stopEvent);
        exitThreadIfStopped(&c->record);
        c->returnedAfterStop = true;
        return 9;
      },
      &ctx, nullptr);
  ASSERT_EQ(plat::waitFor(thread, plat::kInfinite), WaitResult::Object);
  uint32_t code = 9;
  EXPECT_TRUE(plat::exitCode(thread, &code));
  EXPECT_EQ(code, 0u);
  EXPECT_TRUE(ctx.returnedWhileRunning);
  EXPECT_FALSE(ctx.returnedAfterStop);
  plat::closeHandle(thread);
  plat::closeHandle(ctx.record.stopEvent);
}

// ---- sleeping and timers -----------------------------------------------------

TEST(Timers, DeadlineArithmeticWraps) {
  // Deadlines are 32-bit tick counts that wrap, and the time left is the difference read as
  // signed. 0xFFFFFF00 + 0x200 gives 0x100; less a now of 0xFFFFFFF0 that leaves 0x110, or 272 ms,
  // though the deadline is the smaller number.
  struct Case {
    uint32_t start;
    uint32_t add;
    uint32_t now;
    uint32_t deadline;
    int32_t remaining;
  };
  const Case cases[] = {
      {1000, 500, 1200, 1500, 300},
      {1000, 500, 1500, 1500, 0},
      {1000, 500, 1600, 1500, -100},
      {0xFFFFFF00u, 0x200, 0xFFFFFFF0u, 0x100, 0x110},  // deadline past the wrap
      {0xFFFFFF00u, 0x200, 0x180, 0x100, -0x80},
      {5, 0, 5, 5, 0},
      {0, 3000000, 0, 3000000, 3000000},  // long time-outs stay exact
  };
  for (const auto& c : cases) {
    uint32_t t = c.start;
    timerAddMs(&t, c.add);
    EXPECT_EQ(t, c.deadline) << c.start << "+" << c.add;
    EXPECT_EQ(static_cast<int32_t>(timerRemainingMs(&t, &c.now)), c.remaining) << c.start;
    EXPECT_EQ(timerCompare(&t, &c.now), timerRemainingMs(&t, &c.now));
  }
}

TEST(Timers, DeadlinePassesAfterSleepingThroughIt) {
  plat::setTimeScale(0);
  uint32_t deadline = 0;
  timerNow(&deadline);
  timerAddMs(&deadline, 2500);
  uint32_t now = 0;
  timerNow(&now);
  // Less than 1 means the deadline has passed. The 3 s sleep moves the clock by at least 3000 ms
  // against a deadline 2500 ms ahead, so the value falls to about -500 without a real wait.
  EXPECT_GE(static_cast<int32_t>(timerRemainingMs(&deadline, &now)), 1);
  EXPECT_EQ(sleepSeconds(3), 0u);
  timerNow(&now);
  EXPECT_LT(static_cast<int32_t>(timerRemainingMs(&deadline, &now)), 1);
  sleepMs(1000);
  uint32_t later = 0;
  timerNow(&later);
  EXPECT_GE(later - now, 1000u);
  plat::setTimeScale(1);
}
