// Writes the fixture-built starting inputs when NETMIVO_FUZZ_WRITE_CORPUS names a
// directory (used with -runs=0).
#pragma once

#include "ImageFixtures.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <string>
#include <string_view>

inline int writeCorpusIfAsked(const char* set) {
  if (const char* dir = std::getenv("NETMIVO_FUZZ_WRITE_CORPUS")) fixtures::writeFuzzCorpus(dir, set);
  return 0;
}

// The same for targets whose starting inputs are a few literal texts or
// buffers: each is written as input_<n>.
inline int writeInputsIfAsked(std::initializer_list<std::string_view> inputs) {
  const char* dir = std::getenv("NETMIVO_FUZZ_WRITE_CORPUS");
  if (dir == nullptr) return 0;
  int n = 0;
  for (std::string_view input : inputs) {
    const std::string path = std::string(dir) + "/input_" + std::to_string(n++);
    if (std::FILE* f = std::fopen(path.c_str(), "wb")) {
      std::fwrite(input.data(), 1, input.size(), f);
      std::fclose(f);
    }
  }
  return 0;
}

// A text field handed back keeps its terminator inside the field.
inline bool terminatedWithin(const char* text, size_t size) { return std::memchr(text, '\0', size) != nullptr; }

// The input as a file of its own (the readers under test take paths), in a
// folder of this process under TMPDIR so that nothing else lies beside it;
// the file is removed again after each run.
struct FuzzInputFile {
  std::string dir;  // removed at the end when this made it
  std::string path;
  explicit FuzzInputFile(const std::string& name) {
    const char* tmp = std::getenv("TMPDIR");
    dir = std::string(tmp ? tmp : "/tmp") + "/" + name + "." + std::to_string(getpid());
    if (mkdir(dir.c_str(), 0700) != 0) dir.clear();
    path = (dir.empty() ? std::string(tmp ? tmp : "/tmp") : dir) + "/" + name;
  }
  FuzzInputFile(const std::string& folder, const std::string& name) : path(folder + "/" + name) {}
  ~FuzzInputFile() {
    remove();
    if (!dir.empty()) rmdir(dir.c_str());
  }
  bool write(const uint8_t* data, size_t size) const {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr) return false;
    const bool ok = std::fwrite(data, 1, size, f) == size;
    return std::fclose(f) == 0 && ok;
  }
  void remove() const { std::remove(path.c_str()); }
};
