// Shared ground of the image-format checks: the buffer view every check takes,
// the two behaviours of the checks (the flash-update library's and the
// option-ROM update path's), their log sinks, little-endian readers and the
// PCI function IDs the checks expect per adapter family.
#pragma once

#include "wzfu.h"     // wzfuLog and the family tests
#include "wzfuCopy.h"
#include "wzhw.h"

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <span>

static_assert(std::endian::native == std::endian::little, "image records are read in place");

using ImageSpan = std::span<const uint8_t>;

// Writes one line through the sink of `copy`: the library's at `level`, the
// update path's always at trace level (100).
void wzfuImageLog(WzfuCopy copy, uint32_t level, const char* format, ...)
    __attribute__((format(printf, 3, 4)));

namespace wzfuimg {
constexpr uint32_t kTrace = WZFU_LOG_TRACE, kInfo = WZFU_LOG_INFO, kWarning = WZFU_LOG_WARNING, kError = WZFU_LOG_ERROR;
}

// Option-ROM update path statuses of the table checks.
constexpr uint32_t ROMUPD_STATUS_ILT_SIGNATURE = 450;
constexpr uint32_t ROMUPD_STATUS_IMAGE_MISMATCH = 451;

namespace wzfuimg {

inline uint16_t rd16(const uint8_t* p) {
  uint16_t v;
  std::memcpy(&v, p, 2);
  return v;
}
inline uint32_t rd32(const uint8_t* p) {
  uint32_t v;
  std::memcpy(&v, p, 4);
  return v;
}
inline uint32_t rd32be(const uint8_t* p) {
  return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3];
}

// The bytes [offset, offset + length) of `image`, when they lie inside it.
inline std::optional<ImageSpan> sub(ImageSpan image, uint64_t offset, uint64_t length) {
  if (offset > image.size() || length > image.size() - offset) return std::nullopt;
  return image.subspan(size_t(offset), size_t(length));
}

inline bool isDravent(uint32_t id) { return wzfuIsDraventDevice(id) != 0; }
inline bool isR4V(uint32_t id) { return wzfuIsR4VDevice(id) != 0; }
inline bool isCorla(uint32_t id) { return wzfuIsCorlaDevice(id) != 0; }
inline bool isBrisa(uint32_t id) { return wzfuIsBrisaDevice(id) != 0; }

}  // namespace wzfuimg

// PCI function IDs that the boot-code regions of each family must carry.
namespace wzfuids {
constexpr uint16_t kR4VNic = wzhw::kR4VIds[0];
constexpr uint16_t kR4VFcoe = wzhw::kR4VIds[1];
constexpr uint16_t kR4VIscsi = wzhw::kR4VIds[2];
constexpr uint16_t kCorlaNic = wzhw::kCorlaIds[0];
constexpr uint16_t kCorlaFcoe = wzhw::kCorlaIds[1];
constexpr uint16_t kCorlaIscsi = wzhw::kCorlaIds[2];
constexpr uint16_t kCorlaFc = wzhw::kCorlaFcId;
constexpr uint16_t kBrisaNic = wzhw::kBrisaIds[0];
constexpr uint16_t kBrisaFcoe = wzhw::kBrisaIds[1];
constexpr uint16_t kBrisaIscsi = wzhw::kBrisaIds[2];
constexpr uint16_t kDraventNic = wzhw::kDraventAdapterId;
constexpr uint16_t kDraventFcoe = wzhw::kDraventConvergedId;
}  // namespace wzfuids
