// Reading a whole image or board-configuration file into memory, with the
// size and every read checked.
#pragma once

#include <cstdint>
#include <vector>

// No adapter of the families has a flash this large; the whole image of an
// adapter fits in it with room to spare.
constexpr uint64_t kMaxImageFileBytes = 32ull << 20;
// A board-configuration text names the fields of one small flash region: a
// line a field, so a few thousand lines at most.
constexpr uint64_t kMaxBoardConfigFileBytes = 1ull << 20;

enum class ImageFileResult : uint8_t {
  Ok,
  OpenFailed,  // not a regular file, or cannot be opened for binary reading
  SeekFailed,  // its end or its size cannot be found
  TooLarge,    // more than the caller's limit
  NoMemory,
  ShortRead,   // fewer bytes than its size
};

// The whole file when it is a regular file of at most maxBytes bytes; the
// type and the size are looked at before anything is read.
ImageFileResult cnaReadImageFile(const char* path, std::vector<uint8_t>& out, uint64_t maxBytes);
