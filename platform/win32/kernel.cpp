// Kernel services over the Windows kernel objects: a platform handle is the
// Windows handle itself (modules: the module handle).
#include "plat/clock.h"
#include "plat/host.h"
#include "plat/kernel.h"
#include "wtext.h"

#include <memory>

namespace plat {
namespace {

using win32::narrow;
using win32::widen;

HANDLE H(Handle h) { return reinterpret_cast<HANDLE>(h); }
Handle P(HANDLE h) { return reinterpret_cast<Handle>(h); }

thread_local uint32_t tLastError = 0;
thread_local std::string tLoadError;

// A null DACL: any account may open the object (a mutex shared with services).
struct NullAcl {
  SECURITY_DESCRIPTOR sd{};
  SECURITY_ATTRIBUTES sa{};
  NullAcl() {
    InitializeSecurityDescriptor(&sd, SECURITY_DESCRIPTOR_REVISION);
    SetSecurityDescriptorDacl(&sd, TRUE, nullptr, FALSE);
    sa.nLength = sizeof(sa);
    sa.lpSecurityDescriptor = &sd;
    sa.bInheritHandle = FALSE;
  }
};

// A thread ends through exitThread by this exception, so its frames unwind.
struct ThreadExit {
  uint32_t code;
};
thread_local bool tOwnThread = false;

struct ThreadStart {
  ThreadProc proc;
  void* arg;
};

DWORD WINAPI threadTrampoline(LPVOID p) {
  std::unique_ptr<ThreadStart> start(static_cast<ThreadStart*>(p));
  tOwnThread = true;
  try {
    return start->proc(start->arg);
  } catch (const ThreadExit& exit) {
    return exit.code;
  }
}

bool isFile(const std::wstring& path) {
  DWORD attributes = GetFileAttributesW(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

std::wstring folderOf(const std::wstring& path) {
  size_t slash = path.find_last_of(L"\\/");
  return slash == std::wstring::npos ? std::wstring() : path.substr(0, slash);
}

// A bare name: the system directory, then the folder of the host executable.
std::wstring resolveBare(const std::string& name, const wchar_t* extension) {
  std::wstring wname = widen(name);
  if (wname.find_first_of(L"\\/:") != std::wstring::npos) return wname;
  std::wstring withExt = wname;
  if (extension && wname.find(L'.') == std::wstring::npos) withExt += extension;
  for (const std::wstring& folder : {widen(systemDirectory()), folderOf(widen(moduleFileName()))}) {
    if (folder.empty()) continue;
    std::wstring candidate = folder + L"\\" + withExt;
    if (isFile(candidate)) return candidate;
  }
  return withExt;
}

}  // namespace

bool closeHandle(Handle h) { return h != nullptr && CloseHandle(H(h)) != 0; }

WaitResult waitFor(Handle h, uint32_t timeoutMs) {
  if (h == nullptr) return WaitResult::Failed;
  DWORD result = WaitForSingleObject(H(h), scaledTimeoutMs(timeoutMs));
  switch (result) {
    case WAIT_OBJECT_0: return WaitResult::Object;
    case WAIT_ABANDONED: return WaitResult::Abandoned;
    case WAIT_TIMEOUT:
      advanceVirtualMs(timeoutMs);
      return WaitResult::Timeout;
    default: return WaitResult::Failed;
  }
}

Handle createMutex(const char* name, bool initialOwner, bool nullAcl) {
  NullAcl acl;
  std::wstring wname = name ? widen(name) : std::wstring();
  HANDLE h = CreateMutexW(nullAcl ? &acl.sa : nullptr, initialOwner ? TRUE : FALSE, name ? wname.c_str() : nullptr);
  return P(h);
}

Handle openMutex(const char* name) {
  if (name == nullptr) return nullptr;
  std::wstring wname = widen(name);
  return P(OpenMutexW(SYNCHRONIZE | MUTEX_MODIFY_STATE, FALSE, wname.c_str()));
}

bool releaseMutex(Handle mutex) { return mutex != nullptr && ReleaseMutex(H(mutex)) != 0; }

Handle createEvent(bool manualReset, bool initiallySignalled) {
  return P(CreateEventW(nullptr, manualReset ? TRUE : FALSE, initiallySignalled ? TRUE : FALSE, nullptr));
}
bool setEvent(Handle event) { return event != nullptr && SetEvent(H(event)) != 0; }
bool resetEvent(Handle event) { return event != nullptr && ResetEvent(H(event)) != 0; }

Handle createThread(ThreadProc proc, void* arg, uint32_t* threadId) {
  if (!proc) return nullptr;
  auto* start = new ThreadStart{proc, arg};
  DWORD id = 0;
  HANDLE h = CreateThread(nullptr, 0, &threadTrampoline, start, 0, &id);
  if (h == nullptr) {
    delete start;
    return nullptr;
  }
  if (threadId) *threadId = id;
  return P(h);
}

void exitThread(uint32_t exitCode) {
  if (tOwnThread) throw ThreadExit{exitCode};
  ExitThread(exitCode);
}

uint32_t currentThreadId() { return GetCurrentThreadId(); }

bool exitCode(Handle threadOrProcess, uint32_t* code) {
  if (threadOrProcess == nullptr) return false;
  DWORD value = 0;
  BOOL ok = GetProcessId(H(threadOrProcess)) != 0 ? GetExitCodeProcess(H(threadOrProcess), &value)
                                                  : GetExitCodeThread(H(threadOrProcess), &value);
  if (!ok || value == STILL_ACTIVE) {
    // STILL_ACTIVE is also a possible exit code: a wait tells them apart.
    if (!ok || WaitForSingleObject(H(threadOrProcess), 0) != WAIT_OBJECT_0) return false;
  }
  if (code) *code = value;
  return true;
}

Handle openProcess(uint32_t id) {
  return P(OpenProcess(SYNCHRONIZE | PROCESS_TERMINATE | PROCESS_QUERY_LIMITED_INFORMATION, FALSE, id));
}
uint32_t currentProcessId() { return GetCurrentProcessId(); }
uint32_t processId(Handle process) { return process ? GetProcessId(H(process)) : 0; }
bool terminateProcess(Handle process, uint32_t exitCode) {
  return process != nullptr && TerminateProcess(H(process), exitCode) != 0;
}

uint32_t lastError() { return tLastError; }

bool createPipe(Handle* readEnd, Handle* writeEnd) {
  HANDLE r = nullptr, w = nullptr;
  if (!CreatePipe(&r, &w, nullptr, 0)) {
    tLastError = GetLastError();
    return false;
  }
  *readEnd = P(r);
  *writeEnd = P(w);
  return true;
}

Handle createFile(const std::string& windowsPath) {
  std::wstring path = widen(windowsPath);
  HANDLE h = CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS,
                         FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) {
    tLastError = GetLastError();
    return nullptr;
  }
  return P(h);
}

bool readFile(Handle h, void* buffer, uint32_t size, uint32_t* read) {
  DWORD n = 0;
  if (!ReadFile(H(h), buffer, size, &n, nullptr)) {
    tLastError = GetLastError();
    if (tLastError == ERROR_BROKEN_PIPE) {  // the writer closed its end
      if (read) *read = 0;
      return true;
    }
    return false;
  }
  if (read) *read = n;
  return true;
}

bool writeFile(Handle h, const void* buffer, uint32_t size, uint32_t* written) {
  DWORD n = 0;
  if (!WriteFile(H(h), buffer, size, &n, nullptr)) {
    tLastError = GetLastError();
    return false;
  }
  if (written) *written = n;
  return true;
}

bool createProcess(const std::string& commandLine, Handle stdOutput, ProcessInformation* info) {
  std::vector<std::string> args = splitCommandLine(commandLine);
  if (args.empty() || info == nullptr) {
    tLastError = ERROR_INVALID_PARAMETER;
    return false;
  }
  std::wstring program = resolveBare(args.front(), L".exe");
  std::wstring line = widen(commandLine);  // CreateProcessW may write into it

  // Only the given output handle is inherited: it is made inheritable for the
  // call and listed as the one handle the child gets.
  HANDLE out = stdOutput ? H(stdOutput) : nullptr;
  SIZE_T attrSize = 0;
  InitializeProcThreadAttributeList(nullptr, 1, 0, &attrSize);
  std::vector<unsigned char> attrBuffer(attrSize);
  auto* attrs = reinterpret_cast<LPPROC_THREAD_ATTRIBUTE_LIST>(attrBuffer.data());
  bool haveAttrs = out != nullptr && InitializeProcThreadAttributeList(attrs, 1, 0, &attrSize) &&
                   UpdateProcThreadAttribute(attrs, 0, PROC_THREAD_ATTRIBUTE_HANDLE_LIST, &out, sizeof(out),
                                             nullptr, nullptr);
  STARTUPINFOEXW si{};
  si.StartupInfo.cb = sizeof(si);
  si.StartupInfo.dwFlags = STARTF_USESTDHANDLES;
  si.StartupInfo.hStdInput = nullptr;
  si.StartupInfo.hStdOutput = out;
  si.StartupInfo.hStdError = nullptr;
  DWORD flags = CREATE_NO_WINDOW;
  if (haveAttrs) {
    si.lpAttributeList = attrs;
    flags |= EXTENDED_STARTUPINFO_PRESENT;
  }
  if (out) SetHandleInformation(out, HANDLE_FLAG_INHERIT, HANDLE_FLAG_INHERIT);
  PROCESS_INFORMATION pi{};
  BOOL ok = CreateProcessW(program.c_str(), line.data(), nullptr, nullptr, out != nullptr, flags, nullptr, nullptr,
                           &si.StartupInfo, &pi);
  DWORD error = ok ? 0 : GetLastError();
  if (out) SetHandleInformation(out, HANDLE_FLAG_INHERIT, 0);
  if (haveAttrs) DeleteProcThreadAttributeList(attrs);
  if (!ok) {
    tLastError = error;
    return false;
  }
  info->process = P(pi.hProcess);
  info->thread = P(pi.hThread);
  info->processId = pi.dwProcessId;
  info->threadId = pi.dwThreadId;
  return true;
}

Handle loadLibrary(const std::string& name) {
  std::wstring path = resolveBare(name, nullptr);
  HMODULE module = LoadLibraryExW(path.c_str(), nullptr, 0);
  if (module == nullptr) {
    tLoadError = "LoadLibrary(" + name + ") failed with error " + std::to_string(GetLastError());
    return nullptr;
  }
  tLoadError.clear();
  return reinterpret_cast<Handle>(module);
}

void* getProcAddress(Handle module, const char* symbol) {
  if (module == nullptr || symbol == nullptr) return nullptr;
  return reinterpret_cast<void*>(GetProcAddress(reinterpret_cast<HMODULE>(module), symbol));
}

bool freeLibrary(Handle module) { return module != nullptr && FreeLibrary(reinterpret_cast<HMODULE>(module)) != 0; }

std::string lastLoadError() { return tLoadError; }

}  // namespace plat
