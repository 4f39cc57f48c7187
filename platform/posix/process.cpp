// Process handles. A handle holds a pidfd where the kernel has them, so it
// keeps naming the same process even after its id has been given to another.
#include "kobject.h"

#include <cerrno>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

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

// Children of this process whose last handle was closed before they ended,
// each with its pidfd (or -1), so that the reaping names that very process
// even if somebody else reaped it and its id went to another. Each is reaped
// at the next close of a process handle or start of a child after it has
// ended, so no zombie outlasts the library's next child.
struct Unreaped {
  std::mutex mutex;
  std::vector<std::pair<pid_t, int>> children;
};

Unreaped& unreaped() {
  static Unreaped* u = new Unreaped;  // handles may close during exit
  return *u;
}

void reapLater(pid_t pid, int pidfd) {
  Unreaped& u = unreaped();
  std::lock_guard lock(u.mutex);
  u.children.emplace_back(pid, pidfd);
}

// true once the child is reaped or is no longer ours.
bool reaped(pid_t pid, int pidfd) {
  for (;;) {
    int rc;
    if (pidfd >= 0) {
      siginfo_t info{};
      rc = waitid(P_PIDFD, static_cast<id_t>(pidfd), &info, WEXITED | WNOHANG);
      if (rc == 0) return info.si_pid != 0;
      if (errno == EINVAL) {  // a kernel that has pidfds but cannot wait on them
        pidfd = -1;
        continue;
      }
    } else {
      int status = 0;
      rc = waitpid(pid, &status, WNOHANG);
      if (rc >= 0) return rc == pid;
    }
    if (errno != EINTR) return true;  // ECHILD: not (or no longer) ours to reap
  }
}

void reapEnded() {
  Unreaped& u = unreaped();
  std::lock_guard lock(u.mutex);
  std::erase_if(u.children, [](const std::pair<pid_t, int>& c) {
    if (!reaped(c.first, c.second)) return false;
    if (c.second >= 0) close(c.second);
    return true;
  });
}

class ProcessObject : public detail::Object {
 public:
  ProcessObject(pid_t pid, int pidfd, bool ownChild = false) : pid_(pid), pidfd_(pidfd), ownChild_(ownChild) {}
  ~ProcessObject() override {
    // A child started here that has not ended yet is reaped later, so that
    // whoever read its output is not held up by its teardown.
    if (ownChild_ && !checkEnded()) {
      reapLater(pid_, pidfd_);
    } else if (pidfd_ >= 0) {
      close(pidfd_);
    }
    reapEnded();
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
  bool ownChild_;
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

namespace {

bool isFile(const std::string& path, struct stat& st) { return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode); }

std::string folderOf(const std::string& path) {
  auto slash = path.find_last_of('/');
  return slash == std::string::npos ? std::string(".") : path.substr(0, slash);
}

// The native path of a Windows program name; ".exe" is added to a name
// without an extension, as Windows does. st is the status of the path
// answered (each candidate is looked up once), zeroed when it has none.
std::string resolveProgram(const std::string& name, struct stat& st) {
  std::vector<std::string> candidates;
  auto base = name.substr(name.find_last_of("\\/") == std::string::npos ? 0 : name.find_last_of("\\/") + 1);
  bool hasExtension = base.find('.') != std::string::npos;
  auto withExe = [&](const std::string& path) {
    candidates.push_back(path);
    if (!hasExtension) candidates.push_back(path + ".exe");
  };
  if (name.find('\\') != std::string::npos || name.find(':') != std::string::npos) {
    withExe(detail::hostNativePath(name));
  } else if (name.find('/') != std::string::npos) {
    withExe(name);
  } else {
    if (auto system = detail::hostSystemFolder()) withExe(*system + "/" + name);
    if (auto exe = detail::hostExecutable()) withExe(folderOf(*exe) + "/" + name);
  }
  for (const auto& c : candidates)
    if (isFile(c, st)) return c;
  st = {};
  if (candidates.empty()) return {};
  if (stat(candidates.front().c_str(), &st) != 0) st = {};
  return candidates.front();
}

}  // namespace

bool createProcess(const std::string& commandLine, Handle stdOutput, ProcessInformation* info) {
  if (!info) {
    detail::setLastError(87);
    return false;
  }
  *info = ProcessInformation{};
  std::vector<std::string> args = splitCommandLine(commandLine);
  if (args.empty() || args[0].empty()) {
    detail::setLastError(2);
    return false;
  }
  int outFd = -1;
  if (stdOutput) {
    outFd = detail::fdOf(stdOutput);
    if (outFd < 0) {
      detail::setLastError(6);
      return false;
    }
  }
  struct stat st{};
  std::string program = resolveProgram(args[0], st);
  if (program.empty() || st.st_mode == 0) {
    detail::setLastError(2);
    return false;
  }
  if (!S_ISREG(st.st_mode)) {
    detail::setLastError(5);
    return false;
  }
  if (access(program.c_str(), X_OK) != 0) {
    detail::setLastError(193);
    return false;
  }

  std::vector<char*> argv;
  argv.push_back(program.data());
  for (size_t k = 1; k < args.size(); ++k) argv.push_back(args[k].data());
  argv.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  if (outFd >= 0)
    posix_spawn_file_actions_adddup2(&actions, outFd, 1);
  else
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  int rc = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) {
    detail::setLastError(detail::windowsErrorOf(rc));
    return false;
  }
  detail::hostProcessStarted();
  int fd = pidfdOpen(pid);
  auto object = std::make_shared<ProcessObject>(pid, fd, true);
  info->process = detail::insert(object);
  info->thread = detail::insert(object);
  info->processId = static_cast<uint32_t>(pid);
  info->threadId = static_cast<uint32_t>(pid);
  // While the new child starts.
  reapEnded();
  return true;
}

}  // namespace plat
