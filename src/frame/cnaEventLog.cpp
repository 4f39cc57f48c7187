// The event log: one file named by the host (or standard error), opened for
// appending and closed again for every line, and a level filter.
#include "cnaEventLog.h"

#include "cnaCommon.h"
#include "plat/clock.h"
#include "wzLock.h"

#define CNA_LOG_UNIT "netMIVOAPIMain"
#include "cnaLog.h"

#include <atomic>
#include <chrono>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <mutex>
#include <string>
#include <string_view>

namespace {

constexpr size_t kFileNameSize = 128;
constexpr size_t kLineSize = 1024;
constexpr size_t kStampSize = 20;
constexpr std::string_view kStderr = "stderr";

// Empty: no log. The name is also read by writers that hold no process lock,
// so its own small mutex keeps a concurrent change from tearing it.
char gEventLogFile[kFileNameSize] = "";
std::mutex gEventLogFileMutex;
constexpr uint32_t kMaxEventLogFilter = 5;
// Atomic: every log line reads it.
std::atomic<int32_t> gEventLogFilter{kMaxEventLogFilter};

std::string currentFileName() {
  std::lock_guard<std::mutex> guard(gEventLogFileMutex);
  return gEventLogFile;
}

void storeFileName(const char* name) {
  std::lock_guard<std::mutex> guard(gEventLogFileMutex);
  std::strncpy(gEventLogFile, name, kFileNameSize - 1);
  gEventLogFile[kFileNameSize - 1] = '\0';
}

void logAt(int32_t level, const char* path, uint32_t line, const char* format, va_list args) {
  if (gEventLogFilter.load(std::memory_order_relaxed) > level) return;
  char text[kLineSize];
  char* built = cnaReFormat(path, line, format);
  if (built != nullptr) {
    std::vsnprintf(text, sizeof text, built, args);
    std::free(built);
  } else {
    std::snprintf(text, sizeof text, "%s", "cnaReFormat Failed");
  }
  cnaWriteEventLogLine(text);
}

std::FILE* openForAppend(const char* name) { return std::fopen(name, "a"); }

}  // namespace

extern "C" {

void cnaLogTrace(const char* path, uint32_t line, const char* format, ...) {
  va_list args;
  va_start(args, format);
  logAt(0, path, line, format, args);
  va_end(args);
}

void cnaLogInfo(const char* path, uint32_t line, const char* format, ...) {
  va_list args;
  va_start(args, format);
  logAt(1, path, line, format, args);
  va_end(args);
}

void cnaLogWarning(const char* path, uint32_t line, const char* format, ...) {
  va_list args;
  va_start(args, format);
  logAt(2, path, line, format, args);
  va_end(args);
}

void cnaLogError(const char* path, uint32_t line, const char* format, ...) {
  va_list args;
  va_start(args, format);
  logAt(3, path, line, format, args);
  va_end(args);
}

void cnaWriteEventLogLine(const char* line) {
  if (line == nullptr) return;
  std::string name = currentFileName();
  if (name.empty()) return;
  if (name == kStderr) {
    std::fprintf(stderr, "%s\n", line);
    return;
  }
  std::FILE* file = openForAppend(name.c_str());
  if (file == nullptr) return;
  std::fprintf(file, "%s\n", line);
  std::fclose(file);
}

char* cnaGetLogTimeStamp(char* buffer, uint32_t size) {
  if (buffer == nullptr || size == 0) return nullptr;
  buffer[0] = '\0';
  if (size <= 12) return buffer;
  auto now = std::chrono::system_clock::now();
  auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
  std::tm tm{};
  char clock[9] = "00:00:00";
  if (plat::localTime(std::chrono::system_clock::to_time_t(now), &tm)) std::strftime(clock, sizeof clock, "%H:%M:%S", &tm);
  std::snprintf(buffer, size, "%8.8s.%3.3u", clock, static_cast<unsigned>(ms));
  return buffer;
}

char* cnaReFormat(const char* path, uint32_t line, const char* format) {
  char stamp[kStampSize];
  cnaGetLogTimeStamp(stamp, sizeof stamp);
  if (format == nullptr) format = "";
  std::string head = stamp;
  head += ':';
  if (path != nullptr) {
    std::string_view file(path);
    size_t slash = file.rfind('\\');
    if (slash != std::string_view::npos) file.remove_prefix(slash + 1);
    // The file name is text, not format: keep its '%' literal.
    for (char c : file) {
      if (c == '%') head += '%';
      head += c;
    }
    char number[16];
    std::snprintf(number, sizeof number, "(%04d):", static_cast<int>(line));
    head += number;
  }
  size_t size = head.size() + std::strlen(format) + 1;
  char* built = static_cast<char*>(std::calloc(size, 1));
  if (built == nullptr) return nullptr;
  std::memcpy(built, head.data(), head.size());
  std::memcpy(built + head.size(), format, size - 1 - head.size());
  return built;
}

}  // extern "C"

CNA_EXPORT CNA_STATUS cnaSetEventLogFile(const char* name) {
  if (name == nullptr) return CNA_STATUS_INVALID_PARAMETER;
  wzLockGuard lock(gProcessLock);
  if (!lock.taken()) {
    LOG_ERROR("error locking gProcessLock");
    return CNA_STATUS_MUTEX_ERROR;
  }
  if (kStderr == name) {
    storeFileName(name);
    return CNA_STATUS_SUCCESS;
  }
  if (std::strlen(name) >= kFileNameSize) return CNA_STATUS_BUFFER_TOO_SMALL;
  std::FILE* file = openForAppend(name);
  if (file == nullptr) return CNA_STATUS_FILE_ACCESS;
  // The line may sit in the stream's buffer until the close, so a failing
  // close is a failed write too.
  bool written = std::fprintf(file, "netMIVOAPI log file set to %s\n", name) >= 0;
  written = std::fclose(file) == 0 && written;
  if (!written) return CNA_STATUS_FILE_ACCESS;
  storeFileName(name);
  return CNA_STATUS_SUCCESS;
}

CNA_EXPORT CNA_STATUS cnaGetEventLogFileName(char* buffer, size_t size) {
  if (buffer == nullptr || size == 0) return CNA_STATUS_INVALID_PARAMETER;
  wzLockGuard lock(gProcessLock);
  if (!lock.taken()) {
    LOG_ERROR("error locking gProcessLock");
    return CNA_STATUS_MUTEX_ERROR;
  }
  std::string name = currentFileName();
  std::strncpy(buffer, name.c_str(), size);
  buffer[size - 1] = '\0';
  return CNA_STATUS_SUCCESS;
}

CNA_EXPORT CNA_STATUS cnaSetEventLogFilter(uint32_t filter) {
  // Levels 0 to 3, 4 and up writes nothing; 5 is the filter at start.
  if (filter > kMaxEventLogFilter) return CNA_STATUS_OUT_OF_RANGE;
  wzLockGuard lock(gProcessLock);
  if (!lock.taken()) {
    LOG_ERROR("error locking gProcessLock");
    return CNA_STATUS_MUTEX_ERROR;
  }
  gEventLogFilter.store(static_cast<int32_t>(filter));
  return CNA_STATUS_SUCCESS;
}

CNA_EXPORT CNA_STATUS cnaGetEventLogFilter(uint32_t* filter) {
  if (filter == nullptr) return CNA_STATUS_INVALID_PARAMETER;
  wzLockGuard lock(gProcessLock);
  if (!lock.taken()) {
    LOG_ERROR("error locking gProcessLock");
    return CNA_STATUS_MUTEX_ERROR;
  }
  *filter = static_cast<uint32_t>(gEventLogFilter.load());
  return CNA_STATUS_SUCCESS;
}
