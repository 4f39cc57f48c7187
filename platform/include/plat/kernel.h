// Kernel services the library expects of the host: kernel handles, mutexes
// (unnamed and named across processes), events, threads, process handles and
// dynamic loading. Every handle is an opaque value; a closed handle is never
// reused, so a stale copy of one only ever fails.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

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

// ---- files, pipes and child processes ------------------------------------------
// The Windows system error number of the calling thread's last failed call of
// this section (2 file not found, 3 path not found, 5 access denied, ...).
uint32_t lastError();

// An anonymous pipe. Only a handle given to createProcess as a standard handle
// reaches the child, so a pipe of one run never stays open in another child.
bool createPipe(Handle* readEnd, Handle* writeEnd);
// A file for writing, created anew (emptied when it exists); the path is a
// Windows path text. nullptr on failure.
Handle createFile(const std::string& windowsPath);
// read 0 with true: the other end of a pipe was closed (end of data).
bool readFile(Handle h, void* buffer, uint32_t size, uint32_t* read);
bool writeFile(Handle h, const void* buffer, uint32_t size, uint32_t* written);

struct ProcessInformation {
  Handle process = nullptr;
  Handle thread = nullptr;  // the child's first thread; waits as the process does
  uint32_t processId = 0;
  uint32_t threadId = 0;
};

// The arguments of a Windows command line, by the rules of the C runtime:
// blanks and tabs separate, double quotes group, 2n backslashes before a quote
// give n and open or close a group, 2n+1 give n and a literal quote. The
// program name (first argument) ends at the first blank outside quotes, and
// backslashes in it are path separators.
std::vector<std::string> splitCommandLine(const std::string& commandLine);
// Starts the command line's program (its Windows path mapped to this machine;
// a bare name is looked for in the system directory, then in the folder of
// the host executable) with the caller's environment and current directory.
// The child's standard output is stdOutput (null: none); it has no standard
// input and no standard error. Both handles of *info must be closed.
bool createProcess(const std::string& commandLine, Handle stdOutput, ProcessInformation* info);

// ---- dynamic loading ----------------------------------------------------------
// A bare name ("wzmivo.dll") is looked for in the system directory of the
// host, then in the folder of the host executable; a path is taken as given.
Handle loadLibrary(const std::string& name);
void* getProcAddress(Handle module, const char* symbol);
bool freeLibrary(Handle module);
// Why the last loadLibrary of this thread failed (empty when it did not).
std::string lastLoadError();

}  // namespace plat
