// Files and anonymous pipes behind kernel handles.
#include "kobject.h"

#include <cerrno>

#include <fcntl.h>
#include <unistd.h>

namespace plat {
namespace detail {

namespace {

// Kept per thread, so a failure in one thread does not overwrite the number another is about to
// read. The calls in this file set it only when they fail; a success leaves the earlier number in
// place.
thread_local uint32_t tLastError = 0;

// Owns its descriptor, which is closed when the last reference to the object goes. It does not
// override wait, so waiting on such a handle ends in Failed.
class FileObject : public Object {
 public:
  explicit FileObject(int fd) : fd_(fd) {}
  ~FileObject() override { close(fd_); }
  int fd() const { return fd_; }

 private:
  int fd_;
};

}  // namespace

void setLastError(uint32_t windowsError) { tLastError = windowsError; }

uint32_t windowsErrorOf(int e) {
  switch (e) {
    case ENOENT: return 2;    // file not found
    case ENOTDIR: return 3;   // path not found
    case EMFILE:
    case ENFILE: return 4;    // too many open files
    case EACCES:
    case EPERM:
    case EISDIR:
    case EROFS: return 5;     // access denied
    case EBADF: return 6;     // invalid handle
    case ENOMEM: return 8;    // not enough memory
    case EPIPE: return 109;   // broken pipe
    case ENOEXEC: return 193; // not a valid application
    case ENAMETOOLONG: return 206;
    case ENOSPC: return 112;  // disk full
    default: return 87;       // invalid parameter
  }
}

// A handle of another kind, such as a mutex, gives -1 like an unknown one. The reference ends on
// return, so the caller must keep the handle open while it uses the number.
int fdOf(Handle h) {
  auto object = lookupAs<FileObject>(h);
  return object ? object->fd() : -1;
}

}  // namespace detail

uint32_t lastError() { return detail::tLastError; }

// On failure neither output is written.
bool createPipe(Handle* readEnd, Handle* writeEnd) {
  if (!readEnd || !writeEnd) {
    detail::setLastError(87);
    return false;
  }
  int fds[2];
  // Close-on-exec: only the end handed to createProcess reaches a child.
  if (pipe2(fds, O_CLOEXEC) != 0) {
    detail::setLastError(detail::windowsErrorOf(errno));
    return false;
  }
  *readEnd = detail::insert(std::make_shared<detail::FileObject>(fds[0]));
  *writeEnd = detail::insert(std::make_shared<detail::FileObject>(fds[1]));
  return true;
}

Handle createFile(const std::string& windowsPath) {
  std::string native = detail::hostNativePath(windowsPath);
  if (native.empty()) {
    detail::setLastError(3);
    return nullptr;
  }
  // Creates the file or empties an existing one. The descriptor is write-only: readFile on it
  // fails with EBADF, reported as 6.
  int fd = open(native.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  // With O_CREAT a missing file is no error, so ENOENT points to a missing folder on the way and
  // becomes 3, not 2.
  if (fd < 0) {
    // Windows tells a missing folder from a missing file.
    detail::setLastError(errno == ENOENT ? 3 : detail::windowsErrorOf(errno));
    return nullptr;
  }
  return detail::insert(std::make_shared<detail::FileObject>(fd));
}

bool readFile(Handle h, void* buffer, uint32_t size, uint32_t* read) {
  // Cleared before the checks, so a failed call leaves 0 here.
  if (read) *read = 0;
  int fd = detail::fdOf(h);
  if (fd < 0 || !buffer || !read) {
    detail::setLastError(6);
    return false;
  }
  ssize_t n;
  // A signal can interrupt the read before any data arrives; it is then repeated. A result of 0
  // means end of file, or a pipe whose write ends are all closed, and is returned as success with
  // *read at 0.
  do {
    n = ::read(fd, buffer, size);
  } while (n < 0 && errno == EINTR);
  if (n < 0) {
    detail::setLastError(detail::windowsErrorOf(errno));
    return false;
  }
  *read = static_cast<uint32_t>(n);
  return true;
}

bool writeFile(Handle h, const void* buffer, uint32_t size, uint32_t* written) {
  if (written) *written = 0;
  int fd = detail::fdOf(h);
  // A null buffer is accepted when size is 0; the loop is then skipped and the call succeeds.
  if (fd < 0 || (!buffer && size)) {
    detail::setLastError(6);
    return false;
  }
  const auto* p = static_cast<const char*>(buffer);
  uint32_t done = 0;
  // One write may take only part of the data. With size 10 and a first write of 4, the next starts
  // at p + 4 with 6 bytes left.
  while (done < size) {
    ssize_t n = ::write(fd, p + done, size - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      detail::setLastError(detail::windowsErrorOf(errno));
      if (written) *written = done;
      return false;
    }
    done += static_cast<uint32_t>(n);
  }
  if (written) *written = done;
  return true;
}

}  // namespace plat
