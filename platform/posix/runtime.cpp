// The C runtime as Linux has it: kept files over stdio streams, rename(2)
// and inode numbers; local time; IPv4 texts; the module start-up.
#include "plat/clock.h"
#include "plat/files.h"
#include "plat/module.h"

#include <arpa/inet.h>
#include <sys/stat.h>

#include <cstdio>

namespace plat {

std::FILE* openFile(const std::string& nativePath, const char* mode) { return std::fopen(nativePath.c_str(), mode); }

bool replaceFile(const std::string& from, const std::string& to) { return std::rename(from.c_str(), to.c_str()) == 0; }

bool isSameFile(std::FILE* open, const std::string& nativePath) {
  struct stat now{}, held{};
  if (open == nullptr || ::stat(nativePath.c_str(), &now) != 0 || ::fstat(fileno(open), &held) != 0) return true;
  return now.st_dev == held.st_dev && now.st_ino == held.st_ino;
}

bool isRegularFile(const std::string& nativePath) {
  struct stat st{};
  return ::stat(nativePath.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool localTime(std::time_t seconds, std::tm* out) { return localtime_r(&seconds, out) != nullptr; }

// Sockets need no start-up here.
void moduleAttach() {}
void moduleDetach() {}

bool parseIPv4(const char* text, unsigned char out[4]) { return text && inet_pton(AF_INET, text, out) == 1; }

}  // namespace plat
