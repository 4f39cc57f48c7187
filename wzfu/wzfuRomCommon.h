// Shared pieces of the option-ROM, boot-patch and VPD code. The flash-update
// library and the option-ROM update path run the same code; they differ only
// in where their lines go, a few texts and a few statuses, chosen by WzfuCopy.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <span>

#include "wzfuCopy.h"

#define ROM_PRINTF(fmt, args) __attribute__((format(printf, fmt, args)))


enum class RomLevel : uint8_t { Trace, Error, CoreTrace };

// One formatted line to the copy's log. CoreTrace goes to CoreLogMessage on the
// update path and to the trace level in the library.
void romLog(WzfuCopy copy, RomLevel level, const char* format, ...) ROM_PRINTF(3, 4);

// Little-endian reads and writes that refuse to leave the buffer.
inline bool inBuffer(std::span<const uint8_t> buf, size_t pos, size_t len) {
  return pos <= buf.size() && len <= buf.size() - pos;
}
inline std::optional<uint16_t> readU16(std::span<const uint8_t> buf, size_t pos) {
  if (!inBuffer(buf, pos, 2)) return std::nullopt;
  return static_cast<uint16_t>(buf[pos] | (buf[pos + 1] << 8));
}
inline bool bytesEqual(std::span<const uint8_t> buf, size_t pos, const char* text) {
  size_t n = std::strlen(text);
  return inBuffer(buf, pos, n) && std::memcmp(buf.data() + pos, text, n) == 0;
}
