// The C runtime as Linux has it: kept files over stdio streams, rename(2)
// and inode numbers; local time; IPv4 texts; the module start-up.
#include "plat/clock.h"
#include "plat/files.h"
#include "plat/module.h"

#include <arpa/inet.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>

namespace plat {

std::FILE* openFile(const std::string& nativePath, const char* mode) { return std::fopen(nativePath.c_str(), mode); }

bool replaceFile(const std::string& from, const std::string& to) { return std::rename(from.c_str(), to.c_str()) == 0; }

bool isSameFile(std::FILE* open, const std::string& nativePath) {
  struct stat now{}, held{};
  if (open == nullptr || ::stat(nativePath.c_str(), &now) != 0 || ::fstat(fileno(open), &held) != 0) return true;
  return now.st_dev == held.st_dev && now.st_ino == held.st_ino;
}

bool fileExists(const std::string& nativePath) { return ::access(nativePath.c_str(), F_OK) == 0; }

bool mayReplaceFile(const std::string& nativePath) {
  return ::access(nativePath.c_str(), F_OK) != 0 || ::access(nativePath.c_str(), W_OK) == 0;
}

std::string createFileBeside(const std::string& nativePath) {
  std::string name = nativePath + ".XXXXXX";
  int fd = ::mkstemp(name.data());
  if (fd < 0) return {};
  // mkstemp makes the file private; it takes the replaced file's mode.
  struct stat old{};
  ::fchmod(fd, ::stat(nativePath.c_str(), &old) == 0 ? (old.st_mode & 07777) : 0644);
  ::close(fd);
  return name;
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
