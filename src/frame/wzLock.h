// Locks, worker threads, timers and the cross-process access mutex of the
// library. gProcessLock is created at attach and guards the process-wide
// tables; the access mutex "NPARMutexKey" serialises adapter work across
// processes.
#pragma once

#include "plat/kernel.h"

#include <cstdint>

// A Windows mutex taken without a time-out. mutex is null when it could not
// be created; every take then fails.
struct wzLock {
  plat::Handle mutex;
};

// Re-entrant for its owner; created at attach (key 0), destroyed at detach.
extern wzLock* gProcessLock;
// The process's access-mutex handle, made at attach from "NPARMutexKey".
extern void* gNetMIVOAccessMutex;

// 1 made, 0 failed. A non-zero key names the lock "Global\wzthreads_mutex%4.4d".
int wzCreateLock(wzLock** out, uint32_t key);
int wzDestroyLock(wzLock* lock);
// Takes the lock without limit: 1 taken, 0 not (NULL, no mutex, failure).
int wzCloseLock(wzLock* lock);
// Releases one take.
int wzOpenLock(wzLock* lock);

// Holds a wzLock for a scope; taken() tells whether the take succeeded.
class wzLockGuard {
 public:
  explicit wzLockGuard(wzLock* lock) : lock_(lock), taken_(wzCloseLock(lock) == 1) {}
  ~wzLockGuard() {
    if (taken_) wzOpenLock(lock_);
  }
  wzLockGuard(const wzLockGuard&) = delete;
  wzLockGuard& operator=(const wzLockGuard&) = delete;
  bool taken() const { return taken_; }

 private:
  wzLock* lock_;
  bool taken_;
};

// ---- worker threads ------------------------------------------------------
struct wzThread;
// One step of work; sets *done to non-zero when the work is finished.
typedef void (*wzThreadFunction)(wzThread* thread, void* context, int* done);

struct wzThread {
  void* context;
  wzThreadFunction function;
  plat::Handle thread;
  plat::Handle stopEvent;  // manual reset
  uint32_t threadId;
};

// 1 started (*out receives the record), 0 failed (nothing left behind).
int createThread(wzThread** out, wzThreadFunction function, void* context);
uint32_t threadMain(wzThread* thread);
// Ends the calling thread when its stop event is set.
void exitThreadIfStopped(wzThread* thread);
// Stops the worker and releases the record. With a process handle the wait
// is bounded by timeoutMs, after which that process is ended (exit code -100).
int stopThreadEx(wzThread* thread, plat::Handle process, uint32_t timeoutMs);
int stopThread(wzThread* thread);

// ---- sleeping and ticks ----------------------------------------------------
void sleepMs(uint32_t ms);
uint32_t sleepSeconds(uint32_t seconds);
void timerNow(uint32_t* tick);
// deadline = tick + ms
void timerAddMs(uint32_t* tick, uint32_t ms);
// deadline - now in wrapping 32-bit arithmetic; read as signed, below 1 means
// the deadline has passed.
uint32_t timerRemainingMs(const uint32_t* deadline, const uint32_t* now);
uint32_t timerCompare(const uint32_t* deadline, const uint32_t* now);

// ---- access mutex -----------------------------------------------------------
// The process's access-mutex handle, made from "NPARMutexKey" when still null.
void* getNetMIVOAccessMutex();

// Holds the process's access mutex for a scope, waiting without limit (the
// thread that owns it may take it again); taken() tells whether it was.
class wzAccessMutexGuard {
 public:
  wzAccessMutexGuard();
  ~wzAccessMutexGuard();
  wzAccessMutexGuard(const wzAccessMutexGuard&) = delete;
  wzAccessMutexGuard& operator=(const wzAccessMutexGuard&) = delete;
  bool taken() const { return taken_; }

 private:
  void* mutex_;
  bool taken_;
};
