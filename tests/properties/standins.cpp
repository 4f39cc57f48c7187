// TEST-ONLY stand-ins for units that have not landed yet: the event log, the
// frame's globals and the host's paths and registry. Removed once they land.
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <optional>
#include <string>

#include "netMIVOAPI.h"
#include "plat/host.h"

extern "C" {
char gModuleDirectory[256] = {};
uint32_t gDemoMode = 0;
}

namespace {
std::string gLogFile;
int32_t gFilter = 5;

std::string lowered(std::string s) {
  for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
  return s;
}
std::map<std::string, std::map<std::string, plat::RegValue>> gRegistry;

void logLine(int level, const char* path, uint32_t line, const char* format, va_list args) {
  if (gFilter > level || gLogFile.empty()) return;
  char message[1024];
  std::vsnprintf(message, sizeof message, format, args);
  FILE* fp = std::fopen(gLogFile.c_str(), "a");
  if (!fp) return;
  std::fprintf(fp, "12:00:00.000:%s(%04u):%s\n", path, line, message);
  std::fclose(fp);
}
}  // namespace

#define STANDIN_LOG(name, level)                                   \
  extern "C" void name(const char* path, uint32_t line, const char* format, ...) { \
    va_list args;                                                  \
    va_start(args, format);                                        \
    logLine(level, path, line, format, args);                      \
    va_end(args);                                                  \
  }
STANDIN_LOG(cnaLogTrace, 0)
STANDIN_LOG(cnaLogInfo, 1)
STANDIN_LOG(cnaLogWarning, 2)
STANDIN_LOG(cnaLogError, 3)

extern "C" CNA_STATUS cnaSetEventLogFile(const char* name) {
  gLogFile = name;
  return 0;
}
extern "C" CNA_STATUS cnaSetEventLogFilter(uint32_t filter) {
  gFilter = int32_t(filter);
  return 0;
}

namespace plat {
std::string windowsDirectory() { return "C:\\Windows"; }
std::string toNativePath(const std::string& p) {
  std::string s = p;
  if (s.size() >= 2 && (s[0] == 'Z' || s[0] == 'z') && s[1] == ':') s = s.substr(2);
  for (char& c : s)
    if (c == '\\') c = '/';
  return s;
}
std::optional<RegValue> regGetValue(const std::string& key, const std::string& name) {
  auto k = gRegistry.find(lowered(key));
  if (k == gRegistry.end()) return std::nullopt;
  auto v = k->second.find(lowered(name));
  if (v == k->second.end()) return std::nullopt;
  return v->second;
}
int32_t regSetValue(const std::string& key, const std::string& name, const RegValue& value) {
  gRegistry[lowered(key)][lowered(name)] = value;
  return kRegOk;
}
int32_t regCreateKey(const std::string& key) {
  gRegistry[lowered(key)];
  return kRegOk;
}
int32_t regDeleteKey(const std::string& key) {
  gRegistry.erase(lowered(key));
  return kRegOk;
}
}  // namespace plat
