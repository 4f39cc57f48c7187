// Log capture for the kernel tests. The four level functions below are weak:
// where the library's own event log is linked in, it wins and the capture
// reads its file instead.
#include "logCapture.h"

#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <sstream>
#include <vector>

#include <unistd.h>

extern "C" {
uint32_t cnaSetEventLogFile(const char* name) __attribute__((weak));
uint32_t cnaSetEventLogFilter(uint32_t filter) __attribute__((weak));
}

namespace {

std::mutex gMutex;
std::vector<std::string> gLines;
std::string gFile;

void record(const char* level, const char* unit, uint32_t line, const char* format, va_list args) {
  char text[1024];
  std::vsnprintf(text, sizeof text, format, args);
  char prefix[128];
  std::snprintf(prefix, sizeof prefix, "%s:%s(%04u):", level, unit ? unit : "?", line);
  std::lock_guard lock(gMutex);
  gLines.push_back(std::string(prefix) + text);
}

}  // namespace

#define KERNELTEST_LOG_FN(name, level)                                                       \
  extern "C" __attribute__((weak)) void name(const char* path, uint32_t line, const char* format, \
                                             ...) {                                          \
    va_list args;                                                                            \
    va_start(args, format);                                                                  \
    record(level, path, line, format, args);                                                 \
    va_end(args);                                                                            \
  }

KERNELTEST_LOG_FN(cnaLogTrace, "T")
KERNELTEST_LOG_FN(cnaLogInfo, "I")
KERNELTEST_LOG_FN(cnaLogWarning, "W")
KERNELTEST_LOG_FN(cnaLogError, "E")

namespace kerneltest {

void startLogCapture() {
  std::string file;
  {
    std::lock_guard lock(gMutex);
    gLines.clear();
    if (&cnaSetEventLogFile && &cnaSetEventLogFilter) {
      char path[] = "/tmp/netmivo-kernel-log-XXXXXX";
      int fd = mkstemp(path);
      if (fd >= 0) close(fd);
      gFile = file = path;
      std::atexit([] { unlink(gFile.c_str()); });
    }
  }
  // Outside gMutex: the library takes its process lock here, and a test may
  // read the log while it holds that lock.
  if (!file.empty()) {
    cnaSetEventLogFile(file.c_str());
    cnaSetEventLogFilter(0);
  }
}

bool logContains(const std::string& text) {
  std::lock_guard lock(gMutex);
  if (!gFile.empty()) {
    std::ifstream in(gFile);
    std::stringstream all;
    all << in.rdbuf();
    return all.str().find(text) != std::string::npos;
  }
  for (const auto& line : gLines)
    if (line.find(text) != std::string::npos) return true;
  return false;
}

}  // namespace kerneltest
