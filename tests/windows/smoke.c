/* The smoke run of the Windows DLL on a Windows API (Wine in CI): one check
 * group per run, named by the first argument, so each runs in a process (and
 * a Wine prefix) of its own. Exit code 0 when every check of the group held.
 * Written against the public header only, as any caller would be. */
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#include <objbase.h>

#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "netMIVOAPI.h"

static int gFailures;

static void check(int ok, const char* what, ...) {
  va_list args;
  va_start(args, what);
  printf("%s: ", ok ? "ok  " : "FAIL");
  vprintf(what, args);
  printf("\n");
  va_end(args);
  if (!ok) ++gFailures;
}

static char* readWhole(const char* path) {
  FILE* f = fopen(path, "rb");
  if (!f) return NULL;
  char* text = NULL;
  size_t size = 0;
  char chunk[4096];
  size_t n;
  while ((n = fread(chunk, 1, sizeof chunk, f)) > 0) {
    char* grown = realloc(text, size + n + 1);
    if (!grown) break;
    text = grown;
    memcpy(text + size, chunk, n);
    size += n;
  }
  fclose(f);
  if (text) text[size] = '\0';
  return text;
}

/* The folder of this program, with a trailing backslash. */
static void programFolder(char* out, size_t size) {
  DWORD n = GetModuleFileNameA(NULL, out, (DWORD)size);
  if (n == 0 || n >= size) {
    out[0] = '\0';
    return;
  }
  char* slash = strrchr(out, '\\');
  if (slash) slash[1] = '\0';
}

/* The library's event log of a group, shown when a check of it failed. */
static char gGroupLog[MAX_PATH];

static void startGroupLog(const char* group) {
  programFolder(gGroupLog, sizeof gGroupLog);
  strcat(gGroupLog, group);
  strcat(gGroupLog, "-event.log");
  DeleteFileA(gGroupLog);
  cnaSetEventLogFile(gGroupLog);
  cnaSetEventLogFilter(0);
}

static void showGroupLog(void) {
  if (gGroupLog[0] == '\0' || gFailures == 0) return;
  char* text = readWhole(gGroupLog);
  printf("---- event log of the library ----\n%s----\n", text ? text : "(none)\n");
  free(text);
}

/* ---- frame: version, feature word, status texts, event log ---------------- */
static void frame(void) {
  char version[64] = {0};
  check(cnaGetVersion(version, sizeof version) == 0 && strchr(version, '.') != NULL, "version \"%s\"", version);
  uint32_t features = 0xFFFFFFFFu;
  check(cnaGetAPIFeatures(&features) == 0, "feature word 0x%08x", features);
  check(cnaSetAPIFeatures(features) == 0, "feature word set back");
  check(strcmp(cnaGetStatusDescription(0), "Success") == 0 || strlen(cnaGetStatusDescription(0)) > 0,
        "status 0 text \"%s\"", cnaGetStatusDescription(0));
  check(strcmp(cnaGetStatusDescription(70), "Undefined error") == 0, "status 70 is \"Undefined error\"");
  check(strcmp(cnaGetStatusDescription(1000), "Undefined error") == 0, "status 1000 is \"Undefined error\"");
  check(strcmp(cnaGetStatusDescription(11), cnaGetStatusDescription(12)) != 0, "status texts differ");

  char log[MAX_PATH];
  programFolder(log, sizeof log);
  strcat(log, "smoke-event.log");
  DeleteFileA(log);
  check(cnaSetEventLogFile(log) == 0, "event-log file set");
  char name[MAX_PATH] = {0};
  check(cnaGetEventLogFileName(name, sizeof name) == 0 && strcmp(name, log) == 0, "event-log file name read back");
  check(cnaSetEventLogFilter(0) == 0, "event-log filter 0");
  CNA_HANDLE none = 0;
  /* Calls that log: a failed open before the library is loaded, and a load. */
  cnaOpenAdapter(0, &none);
  CNA_STATUS loaded = cnaLoadLibrary();
  check(loaded == 0, "cnaLoadLibrary answers %u", loaded);
  cnaFreeLibrary();
  cnaSetEventLogFilter(5);
  char* text = readWhole(log);
  check(text != NULL && text[0] != '\0', "event log written");
  if (text) {
    /* The first line names the file; every later one is
     * "HH:MM:SS.mmm:<source file>(NNNN):<message>". */
    char first[MAX_PATH + 64];
    snprintf(first, sizeof first, "netMIVOAPI log file set to %s", log);
    int lines = 0, wellFormed = 0;
    for (char* line = strtok(text, "\r\n"); line; line = strtok(NULL, "\r\n")) {
      if (++lines == 1) {
        check(strcmp(line, first) == 0, "first event-log line \"%s\"", line);
        continue;
      }
      int h, m, s, ms, at = 0;
      char source[128] = {0};
      unsigned number = 0;
      if (sscanf(line, "%2d:%2d:%2d.%3d:%127[^(/\\:](%4u):%n", &h, &m, &s, &ms, source, &number, &at) == 6 &&
          at > 0 && line[2] == ':' && line[8] == '.' && line[at - 1] == ':')
        ++wellFormed;
      else
        printf("      line: %s\n", line);
    }
    check(lines > 1 && lines - 1 == wellFormed, "%d further event-log lines, %d in the line format", lines - 1,
          wellFormed);
    free(text);
  }
}

/* ---- the access mutex across processes -------------------------------------- */
static const char kMutexKey[] = "NPARMutexKey";

static int holdMutex(const char* readyEvent) {
  void* m = cnaCreateNetMIVOAccessMutex(kMutexKey, (uint32_t)strlen(kMutexKey));
  if (!m || cnaLockNetMIVOAccessMutex(m, 5000) != 0) return 3;
  HANDLE ready = OpenEventA(EVENT_MODIFY_STATE, FALSE, readyEvent);
  if (!ready) return 4;
  SetEvent(ready);
  CloseHandle(ready);
  Sleep(INFINITE);  /* killed by the other process while holding */
  return 0;
}

struct Load {
  HANDLE done;
  CNA_STATUS status;
};

static DWORD WINAPI loadInThread(LPVOID arg) {
  struct Load* load = arg;
  load->status = cnaLoadLibrary();
  SetEvent(load->done);
  return 0;
}

static void mutexAcrossProcesses(void) {
  const char* readyName = "netmivo-smoke-holder-ready";
  HANDLE ready = CreateEventA(NULL, TRUE, FALSE, readyName);
  char self[MAX_PATH];
  GetModuleFileNameA(NULL, self, sizeof self);
  char line[2 * MAX_PATH];
  snprintf(line, sizeof line, "\"%s\" hold %s", self, readyName);
  STARTUPINFOA si;
  PROCESS_INFORMATION pi;
  memset(&si, 0, sizeof si);
  si.cb = sizeof si;
  BOOL started = CreateProcessA(NULL, line, NULL, NULL, FALSE, 0, NULL, NULL, &si, &pi);
  check(started, "holder process started");
  if (!started) return;
  check(WaitForSingleObject(ready, 20000) == WAIT_OBJECT_0, "holder took the access mutex");

  void* m = cnaCreateNetMIVOAccessMutex(kMutexKey, (uint32_t)strlen(kMutexKey));
  check(m != NULL, "access mutex opened");
  check(cnaLockNetMIVOAccessMutex(m, 200) == 21, "held by the other process: not taken within 200 ms (21)");
  /* The library's own entries wait for it too: a load started now ends only
   * once the holder is gone. */
  struct Load load = {CreateEventA(NULL, TRUE, FALSE, NULL), 99};
  HANDLE loader = CreateThread(NULL, 0, loadInThread, &load, 0, NULL);
  check(WaitForSingleObject(load.done, 300) == WAIT_TIMEOUT, "cnaLoadLibrary waits while the other process holds it");
  TerminateProcess(pi.hProcess, 9);
  WaitForSingleObject(pi.hProcess, 20000);
  DWORD code = 0;
  GetExitCodeProcess(pi.hProcess, &code);
  check(code == 9, "holder killed (exit code %lu)", (unsigned long)code);
  CloseHandle(pi.hThread);
  CloseHandle(pi.hProcess);
  CloseHandle(ready);
  check(WaitForSingleObject(load.done, 20000) == WAIT_OBJECT_0 && load.status == 0,
        "the abandoned mutex taken over: cnaLoadLibrary answers %u", load.status);
  WaitForSingleObject(loader, 20000);
  CloseHandle(loader);
  CloseHandle(load.done);
  check(cnaLockNetMIVOAccessMutex(m, 2000) == 0, "taken by this process");
  check(cnaUnlockNetMIVOAccessMutex(m) == 0, "released");
  check(cnaLockNetMIVOAccessMutex(m, 0) == 0 && cnaUnlockNetMIVOAccessMutex(m) == 0, "taken and released again");
  cnaDestroyNetMIVOAccessMutex(m);
  check(cnaFreeLibrary() == 0, "cnaFreeLibrary");
}

/* ---- host interfaces (IP Helper and WMI) and a cache refresh ------------------ */
static void hostAndCache(void) {
  check(cnaLoadLibrary() == 0, "cnaLoadLibrary");
  /* The load records the host's directories, as Windows gives them. */
  char system[MAX_PATH], expected[MAX_PATH + 64];
  GetSystemDirectoryA(system, sizeof system);
  snprintf(expected, sizeof expected, "GetSystemDirectory() Returned: %s\r\n", system);
  char* log = readWhole(gGroupLog);
  check(log && strstr(log, expected) != NULL, "the load logged the system directory %s", system);
  free(log);
  cnaInterface* list = NULL;
  uint32_t count = 0;
  CNA_STATUS st = cnaGetInterfaces(&list, &count);
  check(st == 0, "cnaGetInterfaces answers %u (%s) with %u interfaces", st, cnaGetStatusDescription(st), count);
  for (uint32_t i = 0; list && i < count; ++i) printf("      interface %u: %s\n", i, list[i].name);
  if (list) cnaFreeMem(list);

  uint32_t adapters = 99;
  st = cnaGetNumberOfAdapters(&adapters);
  check(st == 0 && adapters == 0, "live: %u adapters of the maker (status %u)", adapters, st);
  CNA_HANDLE a = 0;
  st = cnaOpenAdapter(0, &a);
  check(st == 9, "live: opening adapter 0 answers 9 (%u)", st);

  check(cnaSetCacheDataMode(1) == 0 && cnaIsCacheDataMode() == 1, "cache-data mode on");
  /* No adapter of the maker, and none of the maker's utilities: the NIC
   * parameters step of the refresh cannot run wznic.exe, and the refresh
   * answers the OR of its steps' statuses: 35. The cache stays usable. */
  st = cnaRefreshCacheData();
  check(st == 35, "cache refresh on a host without the maker's adapters and tools answers 35 (%u, %s)", st,
        cnaGetStatusDescription(st));
  adapters = 99;
  st = cnaGetNumberOfAdapters(&adapters);
  check(st == 0 && adapters == 0, "cache-data: %u adapters (status %u)", adapters, st);
  check(cnaDeleteCacheData() == 0, "cache deleted");
  cnaSetCacheDataMode(0);
  check(cnaFreeLibrary() == 0, "cnaFreeLibrary");
}

/* ---- handles: a loop of opens and closes leaves the handle count as it was --- */
/* The process's handle count; where the count is not kept (Wine answers 0),
 * the value of a new handle stands for it: handles are given out lowest free
 * slot first, so every handle left open pushes a new one higher. */
static DWORD handleMeasure(void) {
  DWORD count = 0;
  if (GetProcessHandleCount(GetCurrentProcess(), &count) && count > 0) return count;
  HANDLE probe = CreateEventA(NULL, FALSE, FALSE, NULL);
  DWORD value = (DWORD)(ULONG_PTR)probe;
  CloseHandle(probe);
  return value;
}

static void handleCount(void) {
  DWORD before = 0, after = 0;
  for (int round = 0; round < 2; ++round) {  /* the first round warms up COM, WMI, the loader */
    if (round == 1) before = handleMeasure();
    for (int i = 0; i < 10; ++i) {
      cnaLoadLibrary();
      cnaInterface* list = NULL;
      uint32_t count = 0;
      if (cnaGetInterfaces(&list, &count) == 0 && list) cnaFreeMem(list);
      cnaSetCacheDataMode(1);
      cnaRefreshCacheData();
      cnaDeleteCacheData();
      cnaSetCacheDataMode(0);
      void* m = cnaCreateNetMIVOAccessMutex(kMutexKey, (uint32_t)strlen(kMutexKey));
      cnaLockNetMIVOAccessMutex(m, 0);
      cnaUnlockNetMIVOAccessMutex(m);
      cnaDestroyNetMIVOAccessMutex(m);
      cnaFreeLibrary();
    }
  }
  after = handleMeasure();
  check(before > 0 && after <= before, "handles: %lu before ten rounds, %lu after", (unsigned long)before,
        (unsigned long)after);
}

/* ---- demo mode: the shipped demo property file beside the program --------- */
static int countLines(const char* text) {
  int n = 0;
  for (const char* p = text; p && *p; ++p)
    if (*p == '\n') ++n;
  return n;
}

/* An alias as the file has it, changed, and read back. */
static void aliasRoundTrip(const char* what, CNA_STATUS (*get)(CNA_HANDLE, char*, int64_t),
                           CNA_STATUS (*set)(CNA_HANDLE, const char*), CNA_HANDLE h, const char* fromFile,
                           const char* changed) {
  char alias[32] = {0};
  check(get(h, alias, sizeof alias) == 0 && strcmp(alias, fromFile) == 0, "demo %s alias from the file \"%s\"",
        what, alias);
  check(set(h, changed) == 0, "demo %s alias set", what);
  memset(alias, 0, sizeof alias);
  check(get(h, alias, sizeof alias) == 0 && strcmp(alias, changed) == 0, "demo %s alias read back \"%s\"", what,
        alias);
}

static void demo(void) {
  /* The switch is read from the current directory, the data from the file
   * beside the program: here both are the program's folder. */
  char folder[MAX_PATH], file[MAX_PATH], shipped[MAX_PATH];
  programFolder(folder, sizeof folder);
  SetCurrentDirectoryA(folder);
  snprintf(file, sizeof file, "%sagent.properties", folder);
  snprintf(shipped, sizeof shipped, "%sdemo-agent.properties", folder);
  check(CopyFileA(shipped, file, FALSE) != 0, "the shipped demo agent.properties in place");
  char* before = readWhole(file);
  check(cnaLoadLibrary() == 0, "cnaLoadLibrary in demo mode");
  uint32_t adapters = 0;
  CNA_STATUS st = cnaGetNumberOfAdapters(&adapters);
  check(st == 0 && adapters == 4, "demo: %u adapters (status %u)", adapters, st);
  CNA_HANDLE a = 0;
  st = cnaOpenAdapter(0, &a);
  check(st == 0, "demo adapter 0 opened (%u)", st);
  if (st == 0) {
    aliasRoundTrip("adapter", cnaGetAdapterAlias, cnaSetAdapterAlias, a, "Dravent demo", "smoke alias");
    CNA_HANDLE port = 0;
    st = cnaOpenPortByAdapter(a, 0, &port);
    check(st == 0, "demo port 0 opened (%u, %s)", st, cnaGetStatusDescription(st));
    if (st == 0) {
      cnaJumboFramesConfig jumbo;
      memset(&jumbo, 0, sizeof jumbo);
      st = cnaGetJumboFramesConfig(port, &jumbo);
      check(st == 0 && jumbo.rxMaxFrameSize == 1514 && !jumbo.rxEnabled, "demo port jumbo frames read: %u, %s (%u)",
            jumbo.rxMaxFrameSize, jumbo.rxEnabled ? "on" : "off", st);
      jumbo.rxMaxFrameSize = jumbo.txMaxFrameSize = 9014;
      jumbo.rxEnabled = jumbo.txEnabled = 1;
      st = cnaSetJumboFramesConfig(port, &jumbo);
      check(st == 0, "demo port jumbo frames changed (%u, %s)", st, cnaGetStatusDescription(st));
      memset(&jumbo, 0, sizeof jumbo);
      st = cnaGetJumboFramesConfig(port, &jumbo);
      check(st == 0 && jumbo.rxMaxFrameSize == 9014 && jumbo.rxEnabled, "demo port jumbo frames read back: %u, %s",
            jumbo.rxMaxFrameSize, jumbo.rxEnabled ? "on" : "off");
      aliasRoundTrip("port", cnaGetPortAlias, cnaSetPortAlias, port, "port 0 of Dravent", "smoke port");
      cnaClosePort(port);
    }
    cnaCloseAdapter(a);
  }
  check(cnaFreeLibrary() == 0, "cnaFreeLibrary");
  char* text = readWhole(file);
  check(text && strstr(text, "host.cna.ethernet.hba.0.hba.alias=smoke alias") != NULL, "adapter alias kept in the file");
  check(text && strstr(text, "host.cna.ethernet.hba.0.port.0.port.alias=smoke port") != NULL,
        "port alias kept in the file");
  check(text && strstr(text, "host.cna.ethernet.hba.1.hba.alias=R4V demo") != NULL &&
            countLines(text) == countLines(before),
        "the rest of the file kept (%d lines before, %d after)", countLines(before), countLines(text));
  free(before);
  free(text);
}

/* ---- the team file: a host without teaming, and a file naming a team ------- */
static int gProblems;
static char gProblem[256];

static uint32_t noteProblem(CNA_RESTORE_PROBLEM* p) {
  ++gProblems;
  snprintf(gProblem, sizeof gProblem, "%s", p->message);
  return 0;
}

static void teamFile(void) {
  char folder[MAX_PATH], path[MAX_PATH + 16], named[MAX_PATH + 16];
  programFolder(folder, sizeof folder);
  snprintf(path, sizeof path, "%steams.xml", folder);
  snprintf(named, sizeof named, "%snamed.xml", folder);
  check(cnaLoadLibrary() == 0, "cnaLoadLibrary");
  CNA_STATUS st = cnaSaveConfigToFile(path);
  check(st == 0, "a host without teaming saves its configuration (%u, %s)", st, cnaGetStatusDescription(st));
  /* UTF-16 with its byte order mark, root element and empty lists. */
  FILE* f = fopen(path, "rb");
  char bytes[512] = {0};
  size_t n = f ? fread(bytes, 1, sizeof bytes, f) : 0;
  if (f) fclose(f);
  static const char kRoot[] = "T\0E\0A\0M\0S\0_\0V\0L\0A\0N\0S\0";
  int hasRoot = 0;
  for (size_t i = 0; i + sizeof kRoot - 1 <= n && !hasRoot; ++i) hasRoot = memcmp(bytes + i, kRoot, sizeof kRoot - 1) == 0;
  check(n > 2 && (unsigned char)bytes[0] == 0xFF && (unsigned char)bytes[1] == 0xFE && hasRoot,
        "the file is UTF-16 with the root element (%u bytes)", (unsigned)n);
  gProblems = 0;
  st = cnaRestoreConfigFromFile(path, noteProblem);
  check(st == 0 && gProblems == 0, "the empty configuration restores with 0 (%u) and no problem (%d)", st, gProblems);

  /* A team of a port this host does not have: the callback hears of it. */
  f = fopen(named, "wb");
  if (f) {
    fputs("<?xml version=\"1.0\"?>\n<TEAMS_VLANS Version=\"1\">\n<TEAMS>\n<TEAM Name=\"T\">\n"
          "<TEAM_CFG Mode=\"1\">\n<Members>\n<Member Name=\"0a:0b:0c:0d:0e:0f\"/>\n</Members>\n</TEAM_CFG>\n"
          "</TEAM>\n</TEAMS>\n</TEAMS_VLANS>\n", f);
    fclose(f);
  }
  gProblems = 0;
  gProblem[0] = 0;
  st = cnaRestoreConfigFromFile(named, noteProblem);
  check(gProblems > 0 && gProblem[0] != 0, "a file naming a team reports to the callback: \"%s\" (status %u)",
        gProblem, st);
  check(cnaRestoreConfigFromFile(NULL, noteProblem) == 1, "a null path answers 1");
  check(cnaFreeLibrary() == 0, "cnaFreeLibrary");
}

/* ---- a caller that initialised COM and set the process's security first ---- */
static void comCaller(void) {
  HRESULT hr = CoInitializeEx(NULL, COINIT_MULTITHREADED);
  check(SUCCEEDED(hr), "the caller's CoInitializeEx (0x%08lx)", (unsigned long)hr);
  hr = CoInitializeSecurity(NULL, -1, NULL, NULL, RPC_C_AUTHN_LEVEL_PKT, RPC_C_IMP_LEVEL_IDENTIFY, NULL, EOAC_NONE,
                            NULL);
  check(SUCCEEDED(hr), "the caller's own CoInitializeSecurity (0x%08lx)", (unsigned long)hr);
  check(cnaLoadLibrary() == 0, "cnaLoadLibrary");
  /* A WMI connection under the caller's security: whatever the namespace
   * answers, it is not refused as a COM error (22). */
  uint8_t running = 9;
  CNA_STATUS st = cnaGetHyperVStatus(&running);
  check(st != 22 && (st != 0 || running == 1), "cnaGetHyperVStatus under the caller's security answers %u (%s)", st,
        cnaGetStatusDescription(st));
  cnaInterface* list = NULL;
  uint32_t count = 0;
  st = cnaGetInterfaces(&list, &count);
  check(st == 0, "cnaGetInterfaces answers %u (%s)", st, cnaGetStatusDescription(st));
  if (list) cnaFreeMem(list);
  check(cnaFreeLibrary() == 0, "cnaFreeLibrary");
  CoUninitialize();
}

int main(int argc, char** argv) {
  setvbuf(stdout, NULL, _IONBF, 0);
  const char* group = argc > 1 ? argv[1] : "";
  if (strcmp(group, "hold") == 0) return argc > 2 ? holdMutex(argv[2]) : 2;
  if (strcmp(group, "frame") != 0) startGroupLog(group);
  if (strcmp(group, "frame") == 0) frame();
  else if (strcmp(group, "mutex") == 0) mutexAcrossProcesses();
  else if (strcmp(group, "host") == 0) hostAndCache();
  else if (strcmp(group, "handles") == 0) handleCount();
  else if (strcmp(group, "demo") == 0) demo();
  else if (strcmp(group, "teamfile") == 0) teamFile();
  else if (strcmp(group, "com") == 0) comCaller();
  else {
    fprintf(stderr, "usage: smoke frame|mutex|host|handles|demo|teamfile|com\n");
    return 2;
  }
  showGroupLog();
  printf("%s: %d failed\n", group, gFailures);
  return gFailures == 0 ? 0 : 1;
}
