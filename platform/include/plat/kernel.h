// Kernel services the library expects of the host: kernel handles, mutexes
// (unnamed and named across processes), events, threads, process handles and
// dynamic loading. Every handle is an opaque value; a closed handle is never
// reused, so a stale copy of one only ever fails.
#pragma once

#include <cstdint>
#include <string>

namespace plat {

struct KernelObject;
using Handle = KernelObject*;  // nullptr: no object

// Closes the handle; false when it names no open object.
bool closeHandle(Handle h);

// ---- waiting --------------------------------------------------------------
enum class WaitResult {
  Object,     // signalled, or the mutex was taken
  Abandoned,  // the mutex was taken, but its owner ended while holding it
  Timeout,
  Failed,     // not a waitable object (closed, null, ...)
};

// Waits up to timeoutMs host milliseconds (kInfinite of clock.h: no limit).
// Mutexes, events, threads and processes can be waited on.
WaitResult waitFor(Handle h, uint32_t timeoutMs);

// ---- mutexes ----------------------------------------------------------------
// A mutex is owned by one thread at a time, may be taken again by that thread
// and must be released as often as it was taken. A named mutex is one object
// for every process that uses the name. nullAcl: any account may open it.
// An existing named mutex is opened, with initialOwner ignored as in Windows.
Handle createMutex(const char* name, bool initialOwner, bool nullAcl);
// Opens an existing named mutex; nullptr when there is none of that name.
Handle openMutex(const char* name);
// Releases one take; false when the calling thread does not own it.
bool releaseMutex(Handle mutex);

// ---- events -----------------------------------------------------------------
Handle createEvent(bool manualReset, bool initiallySignalled);
bool setEvent(Handle event);
bool resetEvent(Handle event);

// ---- threads ----------------------------------------------------------------
using ThreadProc = uint32_t (*)(void* arg);
// Starts proc(arg) at once on a thread of its own; threadId may be null.
Handle createThread(ThreadProc proc, void* arg, uint32_t* threadId);
// Ends the calling thread with the exit code (frames are unwound).
[[noreturn]] void exitThread(uint32_t exitCode);
uint32_t currentThreadId();
// The exit code of an ended thread or process; false while it still runs.
bool exitCode(Handle threadOrProcess, uint32_t* code);

// ---- processes --------------------------------------------------------------
// A handle of the running process with this id (a child or any other);
// nullptr when there is none.
Handle openProcess(uint32_t processId);
uint32_t currentProcessId();
uint32_t processId(Handle process);  // 0 when not a process handle
// Ends the process with the exit code; false for a handle that is not (or no
// longer) an open process handle.
bool terminateProcess(Handle process, uint32_t exitCode);

// ---- dynamic loading ----------------------------------------------------------
// A bare name ("wzmivo.dll") is looked for in the system directory of the
// host, then in the folder of the host executable; a path is taken as given.
Handle loadLibrary(const std::string& name);
void* getProcAddress(Handle module, const char* symbol);
bool freeLibrary(Handle module);
// Why the last loadLibrary of this thread failed (empty when it did not).
std::string lastLoadError();

}  // namespace plat
