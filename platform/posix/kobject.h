// Kernel objects behind plat::Handle values, and the table that maps handle
// values to them. Internal to the POSIX implementation.
#pragma once

#include "plat/clock.h"
#include "plat/kernel.h"

#include <memory>
#include <optional>
#include <string>
#include <time.h>

namespace plat::detail {

class Object {
 public:
  virtual ~Object() = default;
  // Waits up to realMs of real time (kInfinite: no limit).
  virtual WaitResult wait(uint32_t realMs) { return WaitResult::Failed; }
  // Releases one take of a mutex; false for every other kind of object.
  virtual bool releaseMutex() { return false; }
  // Takes the object when that needs no waiting, under the table's lock (it
  // never blocks); Timeout when it would have to wait or cannot tell.
  virtual WaitResult takeIfFree() { return WaitResult::Timeout; }
};

// A handle value names one slot and the generation of that slot; closing a
// handle bumps the generation, so a stale value never finds a later object.
Handle insert(std::shared_ptr<Object> object);
std::shared_ptr<Object> lookup(Handle h);
bool remove(Handle h);
// Object::releaseMutex of the object behind h, called under the table's lock
// (it never blocks); false when h names no object.
bool releaseMutex(Handle h);
// Object::takeIfFree of the object behind h, under the table's lock; Failed
// when h names no object.
WaitResult takeIfFree(Handle h);

template <class T>
std::shared_ptr<T> lookupAs(Handle h) {
  return std::dynamic_pointer_cast<T>(lookup(h));
}

// For exitCode(): nullopt when h is no thread handle.
std::optional<bool> threadExitCode(Handle h, uint32_t* code);

// The error number plat::lastError() reports, and the Windows number of an errno.
void setLastError(uint32_t windowsError);
uint32_t windowsErrorOf(int errnoValue);

// The descriptor behind a pipe or file handle; -1 when h is neither.
int fdOf(Handle h);

// Absolute CLOCK_MONOTONIC time realMs from now.
timespec monotonicDeadline(uint32_t realMs);

// Questions to the registered host (plat/posixHost.h), and the program starts
// it is told of. Without one a Windows path stays as given, and there is no
// system folder or host executable.
std::string hostNativePath(const std::string& windowsPath);
std::optional<std::string> hostSystemFolder();  // native path of the system directory
std::optional<std::string> hostExecutable();    // native path of the host executable
bool hostHidesEntryPoint(const std::string& file, const char* symbol);
void hostProcessStarted();

}  // namespace plat::detail
