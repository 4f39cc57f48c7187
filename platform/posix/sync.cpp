// Events and threads of one process.
#include "kobject.h"

#include <chrono>
#include <condition_variable>
#include <mutex>

#include <pthread.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace plat {
namespace {

// Waits on cv until ready() or realMs have passed; true when ready.
template <class Ready>
bool waitUntil(std::condition_variable& cv, std::unique_lock<std::mutex>& lock, uint32_t realMs,
               Ready ready) {
  if (realMs == kInfinite) {
    cv.wait(lock, ready);
    return true;
  }
  return cv.wait_for(lock, std::chrono::milliseconds(realMs), ready);
}

class EventObject : public detail::Object {
 public:
  EventObject(bool manualReset, bool signalled) : manual_(manualReset), signalled_(signalled) {}

  WaitResult wait(uint32_t realMs) override {
    std::unique_lock lock(mutex_);
    if (!waitUntil(cv_, lock, realMs, [&] { return signalled_; })) return WaitResult::Timeout;
    if (!manual_) signalled_ = false;
    return WaitResult::Object;
  }
  void set() {
    {
      std::lock_guard lock(mutex_);
      signalled_ = true;
    }
    if (manual_) {
      cv_.notify_all();
    } else {
      cv_.notify_one();
    }
  }
  void reset() {
    std::lock_guard lock(mutex_);
    signalled_ = false;
  }

 private:
  std::mutex mutex_;
  std::condition_variable cv_;
  bool manual_;
  bool signalled_;
};

class ThreadObject : public detail::Object {
 public:
  ThreadObject(ThreadProc proc, void* arg) : proc_(proc), arg_(arg) {}
  ~ThreadObject() override {
    if (started_ && joinState_ == JoinState::None) pthread_detach(thread_);
  }

  // Ended means the thread's own code is done and the thread has really gone,
  // so whatever the kernel does at thread exit (abandoning the robust mutexes
  // it held) has happened.
  WaitResult wait(uint32_t realMs) override {
    std::unique_lock lock(mutex_);
    if (!waitUntil(cv_, lock, realMs, [&] { return finished_; })) return WaitResult::Timeout;
    if (joinState_ == JoinState::None) {
      joinState_ = JoinState::Joining;
      lock.unlock();
      pthread_join(thread_, nullptr);
      lock.lock();
      joinState_ = JoinState::Joined;
      cv_.notify_all();
    } else {
      cv_.wait(lock, [&] { return joinState_ == JoinState::Joined; });
    }
    return WaitResult::Object;
  }

  bool exitCode(uint32_t* code) {
    std::lock_guard lock(mutex_);
    if (!finished_) return false;
    *code = exitCode_;
    return true;
  }

  static void* trampoline(void* arg);
  bool start(const std::shared_ptr<ThreadObject>& self);
  uint32_t id() const { return id_; }

  void setExitCode(uint32_t code) { pendingCode_ = code; }

 private:
  enum class JoinState { None, Joining, Joined };

  struct Start {
    std::shared_ptr<ThreadObject> self;
    std::mutex mutex;
    std::condition_variable cv;
    bool idKnown = false;
  };

  void markFinished() {
    std::lock_guard lock(mutex_);
    finished_ = true;
    exitCode_ = pendingCode_;
    cv_.notify_all();
  }

  ThreadProc proc_;
  void* arg_;
  pthread_t thread_{};
  bool started_ = false;
  uint32_t id_ = 0;
  uint32_t pendingCode_ = 0;

  std::mutex mutex_;
  std::condition_variable cv_;
  bool finished_ = false;
  uint32_t exitCode_ = 0;
  JoinState joinState_ = JoinState::None;

  friend struct FinishGuard;
};

thread_local ThreadObject* tCurrent = nullptr;

struct FinishGuard {
  std::shared_ptr<ThreadObject> thread;
  ~FinishGuard() { thread->markFinished(); }
};

void* ThreadObject::trampoline(void* arg) {
  auto* start = static_cast<Start*>(arg);
  FinishGuard guard{start->self};
  ThreadObject* self = guard.thread.get();
  {
    std::lock_guard lock(start->mutex);
    self->id_ = static_cast<uint32_t>(syscall(SYS_gettid));
    start->idKnown = true;
    start->cv.notify_all();
  }
  // start belongs to the creating thread from here on.
  tCurrent = self;
  self->pendingCode_ = self->proc_(self->arg_);
  return nullptr;
}

bool ThreadObject::start(const std::shared_ptr<ThreadObject>& self) {
  Start start;
  start.self = self;
  if (pthread_create(&thread_, nullptr, &ThreadObject::trampoline, &start) != 0) return false;
  started_ = true;
  std::unique_lock lock(start.mutex);
  start.cv.wait(lock, [&] { return start.idKnown; });
  return true;
}

}  // namespace

Handle createEvent(bool manualReset, bool initiallySignalled) {
  return detail::insert(std::make_shared<EventObject>(manualReset, initiallySignalled));
}

bool setEvent(Handle event) {
  auto object = detail::lookupAs<EventObject>(event);
  if (!object) return false;
  object->set();
  return true;
}

bool resetEvent(Handle event) {
  auto object = detail::lookupAs<EventObject>(event);
  if (!object) return false;
  object->reset();
  return true;
}

Handle createThread(ThreadProc proc, void* arg, uint32_t* threadId) {
  if (!proc) return nullptr;
  auto thread = std::make_shared<ThreadObject>(proc, arg);
  if (!thread->start(thread)) return nullptr;
  if (threadId) *threadId = thread->id();
  return detail::insert(thread);
}

void exitThread(uint32_t exitCode) {
  if (tCurrent) tCurrent->setExitCode(exitCode);
  pthread_exit(nullptr);
}

uint32_t currentThreadId() { return static_cast<uint32_t>(syscall(SYS_gettid)); }

}  // namespace plat

namespace plat::detail {

std::optional<bool> threadExitCode(Handle thread, uint32_t* code) {
  auto object = lookupAs<ThreadObject>(thread);
  if (!object) return std::nullopt;
  return object->exitCode(code);
}

}  // namespace plat::detail
