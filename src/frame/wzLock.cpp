// Locks, worker threads, timers and the access mutex.
#define CNA_LOG_UNIT "cnaUtil"
#include "wzLock.h"

#include "cnaCommon.h"
#include "cnaLog.h"
#include "plat/clock.h"

#include <cstdio>
#include <cstring>
#include <mutex>
#include <new>
#include <set>

// Created at process attach and destroyed at detach; a lock itself.
wzLock* gProcessLock = nullptr;
// Created once, under the mutex in getNetMIVOAccessMutex.
void* gNetMIVOAccessMutex = nullptr;

namespace {
constexpr char kAccessMutexKey[] = "NPARMutexKey";
constexpr size_t kLockNameSize = 80;
constexpr uint32_t kTerminateExitCode = static_cast<uint32_t>(-100);
}  // namespace

// ---- locks -----------------------------------------------------------------

int wzCreateLock(wzLock** out, uint32_t key) {
  if (!out) return 0;
  *out = nullptr;
  char name[kLockNameSize] = {};
  if (key != 0) std::snprintf(name, sizeof name, "Global\\wzthreads_mutex%4.4u", key);
  auto* lock = new (std::nothrow) wzLock{};
  if (!lock) return 0;
  // A mutex that cannot be made still gives a lock; its takes fail.
  lock->mutex = plat::createMutex(key != 0 ? name : nullptr, false, true);
  *out = lock;
  return 1;
}

int wzDestroyLock(wzLock* lock) {
  if (!lock) return 1;
  if (lock->mutex) plat::closeHandle(lock->mutex);
  delete lock;
  return 1;
}

int wzCloseLock(wzLock* lock) {
  if (!lock || !lock->mutex) return 0;
  switch (plat::waitFor(lock->mutex, plat::kInfinite)) {
    case plat::WaitResult::Object:
      return 1;
    case plat::WaitResult::Abandoned:
      // The owner ended while holding it; it is ours now and will be released.
      LOG_WARNING("wzCloseLock: lock was abandoned by its owner, taken");
      return 1;
    default:
      return 0;
  }
}

int wzOpenLock(wzLock* lock) {
  if (lock && lock->mutex) plat::releaseMutex(lock->mutex);
  return 1;
}

// ---- worker threads ----------------------------------------------------------

namespace {
uint32_t threadEntry(void* arg) { return threadMain(static_cast<wzThread*>(arg)); }
}  // namespace

int createThread(wzThread** out, wzThreadFunction function, void* context) {
  if (!out || !function) return 0;
  *out = nullptr;
  auto* thread = new (std::nothrow) wzThread{};
  if (!thread) return 0;
  thread->context = context;
  thread->function = function;
  thread->stopEvent = plat::createEvent(true, false);
  if (!thread->stopEvent) {
    delete thread;
    return 0;
  }
  // The record is complete before the thread can look at it.
  thread->thread = plat::createThread(&threadEntry, thread, &thread->threadId);
  if (!thread->thread) {
    plat::closeHandle(thread->stopEvent);
    delete thread;
    return 0;
  }
  *out = thread;
  return 1;
}

uint32_t threadMain(wzThread* thread) {
  int done = 0;
  while (!done) {
    thread->function(thread, thread->context, &done);
    exitThreadIfStopped(thread);
  }
  plat::exitThread(0);
}

void exitThreadIfStopped(wzThread* thread) {
  if (thread && plat::waitFor(thread->stopEvent, 0) == plat::WaitResult::Object)
    plat::exitThread(0);
}

int stopThreadEx(wzThread* thread, plat::Handle process, uint32_t timeoutMs) {
  if (!thread) return 0;
  plat::setEvent(thread->stopEvent);
  plat::WaitResult result;
  if (!process) {
    result = plat::waitFor(thread->thread, plat::kInfinite);
  } else {
    result = plat::waitFor(thread->thread, timeoutMs);
    if (result != plat::WaitResult::Object) {
      // A handle that was closed meanwhile names nothing and ends nothing.
      if (!plat::terminateProcess(process, kTerminateExitCode))
        LOG_WARNING("stopThreadEx: process handle is not open, nothing terminated");
      result = plat::waitFor(thread->thread, plat::kInfinite);
    }
  }
  plat::closeHandle(thread->stopEvent);
  plat::closeHandle(thread->thread);
  delete thread;
  return result == plat::WaitResult::Object ? 1 : 0;
}

int stopThread(wzThread* thread) { return stopThreadEx(thread, nullptr, 0); }

// ---- sleeping and ticks --------------------------------------------------------

void sleepMs(uint32_t ms) { plat::sleepMs(ms); }

uint32_t sleepSeconds(uint32_t seconds) {
  uint64_t ms = static_cast<uint64_t>(seconds) * 1000u;
  // Long sleeps in pieces, so none of them reads as the infinite time-out.
  while (ms > 0) {
    uint32_t part = ms > 0x7FFFFFFFu ? 0x7FFFFFFFu : static_cast<uint32_t>(ms);
    plat::sleepMs(part);
    ms -= part;
  }
  return 0;
}

void timerNow(uint32_t* tick) {
  if (tick) *tick = plat::tickCount();
}

void timerAddMs(uint32_t* tick, uint32_t ms) {
  // Ticks are milliseconds; the sum wraps like the tick count.
  if (tick) *tick += ms;
}

uint32_t timerRemainingMs(const uint32_t* deadline, const uint32_t* now) {
  if (!deadline || !now) return 0;
  return *deadline - *now;
}

uint32_t timerCompare(const uint32_t* deadline, const uint32_t* now) {
  return timerRemainingMs(deadline, now);
}

// ---- access mutex -----------------------------------------------------------------

namespace {

// The access-mutex handles handed out and not yet destroyed. Any other value
// may name another kernel object of the process (the process lock, say),
// which the access-mutex exports must never take, release or close.
struct AccessHandles {
  std::mutex mutex;
  std::set<void*> live;
};

// Its members are guarded by its own mutex.
AccessHandles& accessHandles() {
  static AccessHandles* handles = new AccessHandles;  // outlives static destructors
  return *handles;
}

bool isAccessHandle(void* handle) {
  AccessHandles& h = accessHandles();
  std::lock_guard lock(h.mutex);
  return h.live.count(handle) != 0;
}

}  // namespace

CNA_EXPORT void* cnaCreateNetMIVOAccessMutex(const char* key, uint32_t keyLength) {
  if (!key) return nullptr;
  void* handle = plat::createMutex(key, false, true);
  if (handle) {
    AccessHandles& h = accessHandles();
    std::lock_guard lock(h.mutex);
    h.live.insert(handle);
  }
  return handle;
}

CNA_EXPORT CNA_STATUS cnaDestroyNetMIVOAccessMutex(void* handle) {
  {
    AccessHandles& h = accessHandles();
    std::lock_guard lock(h.mutex);
    if (h.live.erase(handle) == 0) return CNA_STATUS_INVALID_PARAMETER;
  }
  plat::closeHandle(static_cast<plat::Handle>(handle));
  return CNA_STATUS_SUCCESS;
}

CNA_EXPORT CNA_STATUS cnaLockNetMIVOAccessMutex(void* handle, uint32_t timeoutMs) {
  if (!isAccessHandle(handle)) return CNA_STATUS_MUTEX_ERROR;
  switch (plat::waitFor(static_cast<plat::Handle>(handle), timeoutMs)) {
    case plat::WaitResult::Object:
      return CNA_STATUS_SUCCESS;
    case plat::WaitResult::Abandoned:
      // Its holder ended; the caller owns it now and releases it as usual.
      LOG_WARNING("cnaLockNetMIVOAccessMutex: access mutex was abandoned by its owner, taken");
      return CNA_STATUS_SUCCESS;
    default:
      return CNA_STATUS_MUTEX_ERROR;
  }
}

CNA_EXPORT CNA_STATUS cnaUnlockNetMIVOAccessMutex(void* handle) {
  if (!isAccessHandle(handle)) return CNA_STATUS_INVALID_PARAMETER;
  // A mutex this thread does not hold is left alone.
  return plat::releaseMutex(static_cast<plat::Handle>(handle)) ? CNA_STATUS_SUCCESS : CNA_STATUS_INVALID_PARAMETER;
}

void* getNetMIVOAccessMutex() {
  static std::mutex once;
  std::lock_guard lock(once);
  if (!gNetMIVOAccessMutex)
    gNetMIVOAccessMutex =
        cnaCreateNetMIVOAccessMutex(kAccessMutexKey, static_cast<uint32_t>(std::strlen(kAccessMutexKey)));
  return gNetMIVOAccessMutex;
}

wzAccessMutexGuard::wzAccessMutexGuard()
    : mutex_(getNetMIVOAccessMutex()), taken_(cnaLockNetMIVOAccessMutex(mutex_, 0xFFFFFFFFu) == 0) {}

wzAccessMutexGuard::~wzAccessMutexGuard() {
  if (taken_) cnaUnlockNetMIVOAccessMutex(mutex_);
}
