// Process handles. A handle holds a pidfd where the kernel has them, so it
// keeps naming the same process even after its id has been given to another.
#include "kobject.h"

#include <cerrno>
#include <chrono>
#include <mutex>
#include <thread>

#include <csignal>
#include <poll.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

namespace plat {
namespace {

int pidfdOpen(pid_t pid) {
#ifdef SYS_pidfd_open
  return static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
#else
  errno = ENOSYS;
  return -1;
#endif
}

class ProcessObject : public detail::Object {
 public:
  ProcessObject(pid_t pid, int pidfd) : pid_(pid), pidfd_(pidfd) {}
  ~ProcessObject() override {
    if (pidfd_ >= 0) close(pidfd_);
  }

  WaitResult wait(uint32_t realMs) override {
    if (checkEnded()) return WaitResult::Object;
    if (pidfd_ >= 0) {
      pollfd p{pidfd_, POLLIN, 0};
      int timeout = realMs == kInfinite ? -1 : static_cast<int>(std::min<uint32_t>(realMs, 0x7FFFFFFF));
      int rc;
      do {
        rc = poll(&p, 1, timeout);
      } while (rc < 0 && errno == EINTR);
      if (rc < 0) return WaitResult::Failed;
      if (rc == 0) return WaitResult::Timeout;
      checkEnded();
      return WaitResult::Object;
    }
    // No pidfd: look again every few milliseconds.
    auto start = std::chrono::steady_clock::now();
    for (;;) {
      if (checkEnded()) return WaitResult::Object;
      if (realMs != kInfinite &&
          std::chrono::steady_clock::now() - start >= std::chrono::milliseconds(realMs))
        return WaitResult::Timeout;
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
  }

  bool terminate(uint32_t code) {
    std::lock_guard lock(mutex_);
    if (ended_) return false;
    int rc;
#ifdef SYS_pidfd_send_signal
    if (pidfd_ >= 0) {
      rc = static_cast<int>(syscall(SYS_pidfd_send_signal, pidfd_, SIGKILL, nullptr, 0));
    } else
#endif
    {
      rc = kill(pid_, SIGKILL);
    }
    if (rc != 0) return false;
    terminated_ = true;
    terminateCode_ = code;
    return true;
  }

  bool exitCode(uint32_t* code) {
    if (!checkEnded()) return false;
    std::lock_guard lock(mutex_);
    *code = exitCode_;
    return true;
  }

  pid_t pid() const { return pid_; }

 private:
  // Records the end of the process; a child of this process is reaped.
  bool checkEnded() {
    std::lock_guard lock(mutex_);
    if (ended_) return true;
    int status = 0;
    pid_t r = waitpid(pid_, &status, WNOHANG);
    if (r == pid_) {
      ended_ = true;
      if (terminated_ && WIFSIGNALED(status)) {
        exitCode_ = terminateCode_;
      } else if (WIFEXITED(status)) {
        exitCode_ = static_cast<uint32_t>(WEXITSTATUS(status));
      } else {
        exitCode_ = WIFSIGNALED(status) ? 128u + static_cast<uint32_t>(WTERMSIG(status)) : 0u;
      }
      return true;
    }
    if (r < 0 && errno == ECHILD) {
      // Not our child: it has ended when its pidfd is readable or its id gone.
      bool gone;
      if (pidfd_ >= 0) {
        pollfd p{pidfd_, POLLIN, 0};
        gone = poll(&p, 1, 0) > 0;
      } else {
        gone = kill(pid_, 0) != 0 && errno == ESRCH;
      }
      if (gone) {
        ended_ = true;
        exitCode_ = terminated_ ? terminateCode_ : 0;
      }
      return gone;
    }
    return false;
  }

  pid_t pid_;
  int pidfd_;
  std::mutex mutex_;
  bool ended_ = false;
  bool terminated_ = false;
  uint32_t terminateCode_ = 0;
  uint32_t exitCode_ = 0;
};

}  // namespace

Handle openProcess(uint32_t processId) {
  auto pid = static_cast<pid_t>(processId);
  if (pid <= 0) return nullptr;
  int fd = pidfdOpen(pid);
  if (fd < 0) {
    if (errno != ENOSYS) return nullptr;
    if (kill(pid, 0) != 0 && errno == ESRCH) return nullptr;
  }
  return detail::insert(std::make_shared<ProcessObject>(pid, fd));
}

uint32_t currentProcessId() { return static_cast<uint32_t>(getpid()); }

uint32_t processId(Handle process) {
  auto object = detail::lookupAs<ProcessObject>(process);
  return object ? static_cast<uint32_t>(object->pid()) : 0;
}

bool terminateProcess(Handle process, uint32_t exitCode) {
  auto object = detail::lookupAs<ProcessObject>(process);
  return object && object->terminate(exitCode);
}

bool exitCode(Handle threadOrProcess, uint32_t* code) {
  if (!code) return false;
  if (auto thread = detail::threadExitCode(threadOrProcess, code)) return *thread;
  auto object = detail::lookupAs<ProcessObject>(threadOrProcess);
  return object && object->exitCode(code);
}

}  // namespace plat
