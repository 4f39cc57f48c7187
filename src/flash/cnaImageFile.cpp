#include "cnaImageFile.h"

#include <cstdio>
#include <memory>
#include <new>

ImageFileResult cnaReadImageFile(const char* path, std::vector<uint8_t>& out) {
  out.clear();
  struct Closer {
    void operator()(std::FILE* f) const { std::fclose(f); }
  };
  std::unique_ptr<std::FILE, Closer> file(std::fopen(path, "rb"));
  if (!file) return ImageFileResult::OpenFailed;
  if (std::fseek(file.get(), 0, SEEK_END) != 0) return ImageFileResult::SeekFailed;
  const long size = std::ftell(file.get());
  if (size < 0 || std::fseek(file.get(), 0, SEEK_SET) != 0) return ImageFileResult::SeekFailed;
  if (static_cast<unsigned long>(size) > 0xFFFFFFFFul) return ImageFileResult::TooLarge;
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
