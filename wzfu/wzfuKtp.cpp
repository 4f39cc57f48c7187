#include "wzfuKtp.h"

#include <cstring>
#include <optional>
#include <span>

#include "wzfuBootPatch.h"
#include "wzfuOptionRom.h"

namespace {

constexpr char kMarker[] = "MEKTP ";
constexpr size_t kMarkerLength = 6;
constexpr size_t kDefaultsLength = 512;

// Start of the chip-defaults block ("KTP " inside the marker) when the first
// marker at or after `from` leaves room for the whole block.
std::optional<size_t> defaultsBlock(std::span<const uint8_t> buf, size_t from) {
  for (size_t i = from; i + kMarkerLength <= buf.size(); ++i) {
    if (std::memcmp(buf.data() + i, kMarker, kMarkerLength) != 0) continue;
    const size_t block = i + 2;
    if (!inBuffer(buf, block, kDefaultsLength)) return std::nullopt;
    return block;
  }
  return std::nullopt;
}

bool hasSvid(std::span<const uint8_t> buf, size_t image) {
  return inBuffer(buf, image + x86field::kSubsystemVendor, 2) && bytesEqual(buf, image + x86field::kSvidMarker, "SVID");
}

}  // namespace

int wzfuPreserveKTPDefaults(const uint8_t* oldChain, uint8_t* newChain, uint32_t size) {
  if (oldChain == nullptr || newChain == nullptr) return -1;
  const std::span<const uint8_t> oldBuf(oldChain, size);
  const std::span<uint8_t> newBuf(newChain, size);
  bool first = true;
  size_t pos = 0;
  for (;;) {
    RomImage image;
    if (!GetHeaderAndData(newBuf, pos, image)) return -1;  // the chain breaks off
    if (image.data.codeType == kCodeTypeX86) {
      const size_t length = size_t(newChain[pos + x86field::kBlocks]) * 512;
      romLog(WzfuCopy::Library, RomLevel::Trace,
             first ? "initial BIOS Image size is %d.\n" : "next BIOS Image size is %d.\n", int(length));
      if (length == 0 || length > size || !inBuffer(newBuf, pos, length)) {
        romLog(WzfuCopy::Library, RomLevel::Error,
               first ? "Skipping initial image with length %d.\n" : "Skipping next image with length %d.\n",
               int(length));
        return -1;
      }
      if (hasSvid(oldBuf, 0) && hasSvid(newBuf, pos) &&
          std::memcmp(oldChain + x86field::kSubsystemVendor, newChain + pos + x86field::kSubsystemVendor, 2) != 0)
        std::memcpy(newChain + pos + x86field::kSubsystemVendor, oldChain + x86field::kSubsystemVendor, 2);
      auto from = defaultsBlock(oldBuf, 0);
      auto to = defaultsBlock(newBuf, pos);
      if (from && to) {
        std::memmove(newChain + *to, oldChain + *from, kDefaultsLength);
        uint8_t sum = 0;
        for (size_t i = 0; i + 1 < length; ++i) sum = uint8_t(sum + newChain[pos + i]);
        newChain[pos + length - 1] = uint8_t(256 - sum);
      }
    }
    first = false;
    if (image.isLast()) return 0;
    pos += image.lengthBytes();
  }
}
