// The C runtime as Windows has it. Kept files: streams over handles that
// share delete access, so another writer can replace the file while it is
// open; MoveFileExW to replace; the volume serial number and file index for
// identity. Also local time and IPv4 texts.
#include "plat/clock.h"
#include "plat/files.h"
#include "plat/module.h"
#include "wtext.h"

#include <winsock2.h>
#include <ws2tcpip.h>

#include <fcntl.h>
#include <io.h>

#include <cerrno>
#include <cstdint>
#include <cstring>

namespace plat {
namespace {

int errnoOf(DWORD error) {
  switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND: return ENOENT;
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS: return EEXIST;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION: return EACCES;
    default: return EIO;
  }
}

}  // namespace

std::FILE* openFile(const std::string& nativePath, const char* mode) {
  if (mode == nullptr || mode[0] == '\0') {
    errno = EINVAL;
    return nullptr;
  }
  bool plus = std::strchr(mode, '+') != nullptr;
  bool exclusive = std::strchr(mode, 'x') != nullptr;
  DWORD access = 0, disposition = 0;
  int flags = std::strchr(mode, 'b') ? _O_BINARY : _O_TEXT;
  switch (mode[0]) {
    case 'r':
      access = GENERIC_READ | (plus ? GENERIC_WRITE : 0);
      disposition = OPEN_EXISTING;
      flags |= plus ? _O_RDWR : _O_RDONLY;
      break;
    case 'w':
      access = GENERIC_WRITE | (plus ? GENERIC_READ : 0);
      disposition = exclusive ? CREATE_NEW : CREATE_ALWAYS;
      flags |= plus ? _O_RDWR : _O_WRONLY;
      break;
    case 'a':
      access = FILE_APPEND_DATA | (plus ? GENERIC_READ : 0);
      disposition = OPEN_ALWAYS;
      flags |= _O_APPEND | (plus ? _O_RDWR : _O_WRONLY);
      break;
    default:
      errno = EINVAL;
      return nullptr;
  }
  std::wstring path = win32::widen(nativePath);
  HANDLE h = CreateFileW(path.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                         disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) {
    errno = errnoOf(GetLastError());
    return nullptr;
  }
  int fd = _open_osfhandle(reinterpret_cast<intptr_t>(h), flags);
  if (fd < 0) {
    CloseHandle(h);
    errno = EMFILE;
    return nullptr;
  }
  // The stream's mode without 'x', which the C runtime does not know.
  char streamMode[8] = {};
  size_t n = 0;
  for (const char* p = mode; *p && n + 1 < sizeof(streamMode); ++p)
    if (*p != 'x') streamMode[n++] = *p;
  std::FILE* fp = _fdopen(fd, streamMode);
  if (fp == nullptr) _close(fd);  // closes the handle too
  return fp;
}

bool replaceFile(const std::string& from, const std::string& to) {
  // A file that another process holds open at that moment cannot be replaced
  // here: its readers hold it only for a read, so a few tries get through.
  std::wstring src = win32::widen(from), dst = win32::widen(to);
  for (int attempt = 0; attempt < 50; ++attempt) {
    if (MoveFileExW(src.c_str(), dst.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) return true;
    DWORD error = GetLastError();
    if (error != ERROR_ACCESS_DENIED && error != ERROR_SHARING_VIOLATION) return false;
    Sleep(10);
  }
  return false;
}

bool isSameFile(std::FILE* open, const std::string& nativePath) {
  if (open == nullptr) return true;
  auto held = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(open)));
  std::wstring path = win32::widen(nativePath);
  HANDLE now = CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                           OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (now == INVALID_HANDLE_VALUE) return true;  // nothing else to move to
  BY_HANDLE_FILE_INFORMATION a{}, b{};
  bool same = true;
  if (GetFileInformationByHandle(held, &a) && GetFileInformationByHandle(now, &b))
    same = a.dwVolumeSerialNumber == b.dwVolumeSerialNumber && a.nFileIndexHigh == b.nFileIndexHigh &&
           a.nFileIndexLow == b.nFileIndexLow;
  CloseHandle(now);
  return same;
}

bool fileExists(const std::string& nativePath) {
  return GetFileAttributesW(win32::widen(nativePath).c_str()) != INVALID_FILE_ATTRIBUTES;
}

bool mayReplaceFile(const std::string& nativePath) {
  std::wstring path = win32::widen(nativePath);
  if (GetFileAttributesW(path.c_str()) == INVALID_FILE_ATTRIBUTES) {
    DWORD error = GetLastError();
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
  }
  HANDLE h = CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                         OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) return GetLastError() != ERROR_ACCESS_DENIED;
  CloseHandle(h);
  return true;
}

std::string createFileBeside(const std::string& nativePath) {
  static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
  uint64_t seed = GetTickCount64() ^ (uint64_t(GetCurrentProcessId()) << 32) ^ uint64_t(GetCurrentThreadId());
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::string name = nativePath + ".";
    for (int i = 0; i < 6; ++i) {
      seed = seed * 6364136223846793005ull + 1442695040888963407ull;
      name += kLetters[(seed >> 33) % (sizeof kLetters - 1)];
    }
    HANDLE h = CreateFileW(win32::widen(name).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL,
                           nullptr);
    if (h != INVALID_HANDLE_VALUE) {
      CloseHandle(h);
      return name;
    }
    DWORD error = GetLastError();
    if (error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS) return {};
  }
  return {};
}

bool isRegularFile(const std::string& nativePath) {
  // Device paths (\\.\name, named pipes among them) are no files of a volume.
  if (nativePath.rfind("\\\\.\\", 0) == 0) return false;
  const DWORD attributes = GetFileAttributesW(win32::widen(nativePath).c_str());
  return attributes != INVALID_FILE_ATTRIBUTES &&
         !(attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE));
}

bool localTime(std::time_t seconds, std::tm* out) { return localtime_s(out, &seconds) == 0; }

bool parseIPv4(const char* text, unsigned char out[4]) {
  return text && InetPtonA(AF_INET, text, out) == 1;
}

// Nothing of the platform's own runs in DllMain: the sockets layer starts
// with each socket (socket.cpp), not under the loader lock.
void moduleAttach() {}
void moduleDetach() {}

}  // namespace plat
