// A lock for state held a few instructions at a time (handle tables): one
// atomic exchange to take, a plain store to give back, where a mutex costs two
// atomic operations and a check for sleepers. A waiter yields its time slice.
#pragma once

#include <atomic>
#include <thread>

namespace plat {

class SpinLock {
 public:
  void lock() {
    while (taken_.exchange(true, std::memory_order_acquire))
      while (taken_.load(std::memory_order_relaxed)) std::this_thread::yield();
  }
  void unlock() { taken_.store(false, std::memory_order_release); }

 private:
  std::atomic<bool> taken_{false};
};

}  // namespace plat
