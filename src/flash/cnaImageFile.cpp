#include "cnaImageFile.h"

#include "plat/files.h"

#include <cstdio>
#include <memory>
#include <new>

ImageFileResult cnaReadImageFile(const char* path, std::vector<uint8_t>& out, uint64_t maxBytes) {
  out.clear();
  // A pipe or device would block the open or the read until a writer comes.
  if (!plat::isRegularFile(path)) return ImageFileResult::OpenFailed;
  struct Closer {
    void operator()(std::FILE* f) const { std::fclose(f); }
  };
  std::unique_ptr<std::FILE, Closer> file(std::fopen(path, "rb"));
  if (!file) return ImageFileResult::OpenFailed;
  if (std::fseek(file.get(), 0, SEEK_END) != 0) return ImageFileResult::SeekFailed;
  const long size = std::ftell(file.get());
  if (size < 0 || std::fseek(file.get(), 0, SEEK_SET) != 0) return ImageFileResult::SeekFailed;
  if (static_cast<uint64_t>(size) > maxBytes) return ImageFileResult::TooLarge;
  try {
    out.resize(static_cast<size_t>(size));
  } catch (const std::bad_alloc&) {
    return ImageFileResult::NoMemory;
  }
  if (!out.empty() && std::fread(out.data(), 1, out.size(), file.get()) != out.size()) {
    out.clear();
    return ImageFileResult::ShortRead;
  }
  return ImageFileResult::Ok;
}
