// Windows-style mutexes over robust, recursive pthread mutexes. A named mutex
// lives in a small shared file of the kernel-object folder, so every process
// that uses the name shares it; robustness gives "abandoned" when the owning
// thread or process ends while holding it.
#include "kobject.h"

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <string>

#include <fcntl.h>
#include <pthread.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace plat {
namespace {

constexpr uint32_t kBlockReady = 0x4D55544Bu;  // "KTUM"
constexpr size_t kMaxFileName = 200;

// The layout of a named mutex's file.
struct SharedBlock {
  std::atomic<uint32_t> ready;
  uint32_t version;
  pthread_mutex_t mutex;
};

bool initMutex(pthread_mutex_t* m, bool shared) {
  pthread_mutexattr_t attr;
  if (pthread_mutexattr_init(&attr) != 0) return false;
  bool ok = pthread_mutexattr_settype(&attr, PTHREAD_MUTEX_RECURSIVE) == 0 &&
            pthread_mutexattr_setrobust(&attr, PTHREAD_MUTEX_ROBUST) == 0 &&
            pthread_mutexattr_setpshared(
                &attr, shared ? PTHREAD_PROCESS_SHARED : PTHREAD_PROCESS_PRIVATE) == 0 &&
            pthread_mutex_init(m, &attr) == 0;
  pthread_mutexattr_destroy(&attr);
  return ok;
}

// The calling thread's id, asked of the kernel once per thread: every take
// and release compares it, and a system call there would cost more than the
// lock itself.
pid_t selfTid() {
  // Initial-exec: one load, not a call into the dynamic loader at every use.
  __attribute__((tls_model("initial-exec"))) thread_local pid_t tid = 0;
  if (tid == 0) tid = gettid();
  return tid;
}

// One mutex as this process sees it. holds counts the takes of this process's
// threads: memory of a mutex that is still held stays put, because the kernel
// writes into it when the holding thread ends.
class MutexCore {
 public:
  static std::shared_ptr<MutexCore> makeUnnamed() {
    auto core = std::shared_ptr<MutexCore>(new MutexCore);
    core->heap_ = std::make_unique<pthread_mutex_t>();
    if (!initMutex(core->heap_.get(), false)) return nullptr;
    core->mutex_ = core->heap_.get();
    return core;
  }

  static std::shared_ptr<MutexCore> makeMapped(void* map, size_t len) {
    auto core = std::shared_ptr<MutexCore>(new MutexCore);
    core->map_ = map;
    core->mapLen_ = len;
    core->mutex_ = &static_cast<SharedBlock*>(map)->mutex;
    return core;
  }

  ~MutexCore() {
    if (holds_.load() != 0) {
      // Still held by a thread of this process: leave the memory in place.
      (void)heap_.release();
      return;
    }
    if (map_) {
      munmap(map_, mapLen_);
    } else if (heap_) {
      pthread_mutex_destroy(heap_.get());
    }
  }

  WaitResult take(uint32_t realMs) {
    int rc;
    if (realMs == 0) {
      rc = pthread_mutex_trylock(mutex_);
    } else if (realMs == kInfinite) {
      rc = pthread_mutex_lock(mutex_);
    } else {
      timespec deadline = detail::monotonicDeadline(realMs);
      rc = pthread_mutex_clocklock(mutex_, CLOCK_MONOTONIC, &deadline);
    }
    // holds_ and owner_ change only in the thread that holds the mutex, which
    // orders them between holders: plain loads and stores are enough.
    switch (rc) {
      case 0:
        holds_.store(holds_.load(std::memory_order_relaxed) + 1, std::memory_order_relaxed);
        owner_.store(selfTid(), std::memory_order_relaxed);
        return WaitResult::Object;
      case EOWNERDEAD:
        // The owner's takes ended with it; this thread now holds it once.
        pthread_mutex_consistent(mutex_);
        holds_.store(1, std::memory_order_relaxed);
        owner_.store(selfTid(), std::memory_order_relaxed);
        return WaitResult::Abandoned;
      case EBUSY:
      case ETIMEDOUT:
        return WaitResult::Timeout;
      default:
        return WaitResult::Failed;
    }
  }

  // Only the owning thread releases, as on Windows; another thread's call
  // fails without touching the mutex.
  bool release() {
    // Only this thread ever wrote its own id here, so a stale value is never it.
    if (owner_.load(std::memory_order_relaxed) != selfTid()) return false;
    const int holds = holds_.load(std::memory_order_relaxed);
    if (holds == 1) owner_.store(0, std::memory_order_relaxed);
    holds_.store(holds - 1, std::memory_order_relaxed);
    if (pthread_mutex_unlock(mutex_) == 0) return true;
    holds_.store(holds, std::memory_order_relaxed);
    owner_.store(selfTid(), std::memory_order_relaxed);
    return false;
  }

 private:
  MutexCore() = default;
  pthread_mutex_t* mutex_ = nullptr;
  std::unique_ptr<pthread_mutex_t> heap_;
  void* map_ = nullptr;
  size_t mapLen_ = 0;
  std::atomic<int> holds_{0};
  std::atomic<pid_t> owner_{0};  // the thread of this process holding it, or 0
};

class MutexObject : public detail::Object {
 public:
  explicit MutexObject(std::shared_ptr<MutexCore> core) : core_(std::move(core)) {}
  WaitResult wait(uint32_t realMs) override { return core_->take(realMs); }
  WaitResult takeIfFree() override { return core_->take(0); }
  bool releaseMutex() override { return core_->release(); }

 private:
  std::shared_ptr<MutexCore> core_;
};

// ---- the kernel-object folder ---------------------------------------------
std::string objectFolder() {
  if (const char* dir = std::getenv("NETMIVO_KOBJ_DIR"); dir && *dir) return dir;
  std::string base = "/dev/shm";
  struct stat st{};
  if (stat(base.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) base = "/tmp";
  return base + "/netmivo-kobj-" + std::to_string(static_cast<unsigned>(getuid()));
}

bool ensureFolder(const std::string& path) {
  if (mkdir(path.c_str(), 0700) == 0 || errno == EEXIST) return true;
  // Create missing parents once, then try again.
  auto slash = path.find_last_of('/');
  if (slash == std::string::npos || slash == 0) return false;
  if (!ensureFolder(path.substr(0, slash))) return false;
  return mkdir(path.c_str(), 0700) == 0 || errno == EEXIST;
}

// Windows object names may hold any character but '\0'; file names get
// everything outside [A-Za-z0-9._-] as %XX.
std::string fileNameFor(const std::string& name) {
  static const char hex[] = "0123456789ABCDEF";
  std::string out = "mutex.";
  for (unsigned char c : name) {
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' ||
        c == '_' || c == '-') {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += hex[c >> 4];
      out += hex[c & 15];
    }
  }
  return out;
}

// Opens (or creates) the shared block of a named mutex. created tells whether
// this call initialised it.
void* mapNamed(const std::string& name, bool create, bool nullAcl, bool* created) {
  *created = false;
  std::string file = fileNameFor(name);
  if (file.size() > kMaxFileName) return nullptr;
  std::string folder = objectFolder();
  if (create && !ensureFolder(folder)) return nullptr;
  std::string path = folder + "/" + file;
  int flags = O_RDWR | O_CLOEXEC | (create ? O_CREAT : 0);
  int fd = open(path.c_str(), flags, 0600);
  if (fd < 0) return nullptr;
  // The file lock makes creation and first initialisation one step for all
  // processes.
  while (flock(fd, LOCK_EX) != 0) {
    if (errno != EINTR) {
      close(fd);
      return nullptr;
    }
  }
  void* map = MAP_FAILED;
  struct stat st{};
  if (fstat(fd, &st) == 0 &&
      (static_cast<size_t>(st.st_size) >= sizeof(SharedBlock) ||
       ftruncate(fd, sizeof(SharedBlock)) == 0)) {
    map = mmap(nullptr, sizeof(SharedBlock), PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
  }
  if (map != MAP_FAILED) {
    auto* block = static_cast<SharedBlock*>(map);
    if (block->ready.load() != kBlockReady) {
      if (initMutex(&block->mutex, true)) {
        block->version = 1;
        block->ready.store(kBlockReady);
        *created = true;
        if (nullAcl) fchmod(fd, 0666);
      } else {
        munmap(map, sizeof(SharedBlock));
        map = MAP_FAILED;
      }
    }
  }
  flock(fd, LOCK_UN);
  close(fd);
  return map == MAP_FAILED ? nullptr : map;
}

// One mapping per name and process, so that every handle of the name shares
// the mutex's address and its count of takes.
std::shared_ptr<MutexCore> namedCore(const std::string& name, bool create, bool nullAcl,
                                     bool* created) {
  static std::mutex registryLock;
  static auto* registry = new std::map<std::string, std::weak_ptr<MutexCore>>;
  std::lock_guard lock(registryLock);
  *created = false;
  if (auto it = registry->find(name); it != registry->end()) {
    if (auto core = it->second.lock()) return core;
    registry->erase(it);
  }
  void* map = mapNamed(name, create, nullAcl, created);
  if (!map) return nullptr;
  auto core = MutexCore::makeMapped(map, sizeof(SharedBlock));
  (*registry)[name] = core;
  return core;
}

Handle finish(std::shared_ptr<MutexCore> core, bool takeNow) {
  if (!core) return nullptr;
  if (takeNow) core->take(kInfinite);
  return detail::insert(std::make_shared<MutexObject>(std::move(core)));
}

}  // namespace

Handle createMutex(const char* name, bool initialOwner, bool nullAcl) {
  if (!name || !*name) return finish(MutexCore::makeUnnamed(), initialOwner);
  bool created = false;
  auto core = namedCore(name, true, nullAcl, &created);
  return finish(std::move(core), initialOwner && created);
}

Handle openMutex(const char* name) {
  if (!name || !*name) return nullptr;
  bool created = false;
  return finish(namedCore(name, false, false, &created), false);
}

bool releaseMutex(Handle mutex) {
  return detail::releaseMutex(mutex);
}

}  // namespace plat
