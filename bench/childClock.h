// The wall time of the child processes this process starts, measured while a
// benchmark runs: every posix_spawn of the process (the platform layer's
// included) is timed from the call until the child has ended, seen through
// its pidfd by a watcher thread. Overlapping runs count once.
#pragma once

#include <dlfcn.h>
#include <poll.h>
#include <spawn.h>
#include <sys/epoll.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace childclock {

using Clock = std::chrono::steady_clock;

class Recorder {
 public:
  static Recorder& instance() {
    static Recorder r;
    return r;
  }

  // Starts collecting the runs begun from now on.
  void start() {
    std::lock_guard g(m_);
    done_.clear();
    on_ = true;
  }

  // Stops collecting once every run begun has ended; the union of their spans.
  std::chrono::nanoseconds stop() {
    std::unique_lock g(m_);
    ended_.wait(g, [&] { return running_.empty(); });
    on_ = false;
    std::sort(done_.begin(), done_.end());
    std::chrono::nanoseconds total{0};
    Clock::time_point reach{};
    for (auto [from, to] : done_) {
      if (from < reach) from = reach;
      if (to > from) total += to - from;
      reach = std::max(reach, to);
    }
    done_.clear();
    return total;
  }

  size_t runs() {
    std::lock_guard g(m_);
    return runs_;
  }

  bool on() {
    std::lock_guard g(m_);
    return on_;
  }

  // A child started at from: watched until it ends.
  void started(pid_t pid, Clock::time_point from) {
    int fd = static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
    std::lock_guard g(m_);
    if (fd < 0) {
      done_.emplace_back(from, Clock::now());  // already reaped by its waiter
      return;
    }
    running_[fd] = from;
    ++runs_;
    epoll_event ev{};
    ev.events = EPOLLIN;
    ev.data.fd = fd;
    epoll_ctl(epoll_, EPOLL_CTL_ADD, fd, &ev);
  }

 private:
  Recorder() : epoll_(epoll_create1(EPOLL_CLOEXEC)) {
    std::thread([this] { watch(); }).detach();
  }

  void watch() {
    epoll_event evs[16];
    for (;;) {
      int n = epoll_wait(epoll_, evs, 16, -1);
      Clock::time_point now = Clock::now();
      std::lock_guard g(m_);
      for (int i = 0; i < n; ++i) {
        int fd = evs[i].data.fd;
        auto it = running_.find(fd);
        if (it == running_.end()) continue;
        done_.emplace_back(it->second, now);
        running_.erase(it);
        epoll_ctl(epoll_, EPOLL_CTL_DEL, fd, nullptr);
        close(fd);
      }
      if (running_.empty()) ended_.notify_all();
    }
  }

  int epoll_;
  std::mutex m_;
  std::condition_variable ended_;
  bool on_ = false;
  std::map<int, Clock::time_point> running_;
  std::vector<std::pair<Clock::time_point, Clock::time_point>> done_;
  size_t runs_ = 0;
};

}  // namespace childclock

// Stands in front of the C library's posix_spawn for the whole process.
extern "C" int posix_spawn(pid_t* pid, const char* path, const posix_spawn_file_actions_t* actions,
                           const posix_spawnattr_t* attrs, char* const argv[], char* const envp[]) {
  using Fn = int (*)(pid_t*, const char*, const posix_spawn_file_actions_t*, const posix_spawnattr_t*, char* const[],
                     char* const[]);
  static Fn real = reinterpret_cast<Fn>(dlsym(RTLD_NEXT, "posix_spawn"));
  auto& rec = childclock::Recorder::instance();
  const bool on = rec.on();
  const auto from = childclock::Clock::now();
  pid_t child = 0;
  int rc = real(&child, path, actions, attrs, argv, envp);
  if (pid) *pid = child;
  if (rc == 0 && on) rec.started(child, from);
  return rc;
}
