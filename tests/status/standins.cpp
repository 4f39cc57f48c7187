// TEST-ONLY stand-ins of the process lock and of the host's version, which the
// kernel services and the simulated host provide. Remove once they are in.
#include "standins.h"

#include "cnaLockRef.h"
#include "plat/host.h"

#include <mutex>

struct wzLock {
  std::recursive_mutex mutex;
};

namespace {
wzLock gLock;
plat::OsVersion gVersion{6, 1, 7601, 3};
}  // namespace

wzLock* gProcessLock = &gLock;

int wzCloseLock(wzLock* lock) {
  if (lock == nullptr) return 0;
  lock->mutex.lock();
  return 1;
}

int wzOpenLock(wzLock* lock) {
  if (lock != nullptr) lock->mutex.unlock();
  return 1;
}

namespace plat {
OsVersion osVersion() { return gVersion; }
}  // namespace plat

namespace standin {
void setOsVersion(uint32_t major, uint32_t minor, uint8_t productType) { gVersion = {major, minor, 0, productType}; }
}  // namespace standin
