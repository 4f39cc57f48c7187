// Reading a whole image or board-configuration file into memory, with the
// size and every read checked.
#pragma once

#include <cstdint>
#include <vector>

enum class ImageFileResult : uint8_t {
  Ok,
  OpenFailed,  // cannot be opened for binary reading
  SeekFailed,  // its end or its size cannot be found
  TooLarge,    // more than 4 GiB - 1 bytes
  NoMemory,
  ShortRead,   // fewer bytes than its size
};

ImageFileResult cnaReadImageFile(const char* path, std::vector<uint8_t>& out);
