// Flash region access outside image updates, and the NIC boot-code versions
// that adapters and ports report.
#define CNA_LOG_UNIT "cnaFlash"
#include "cnaFlash.h"

#include "cnaConversions.h"
#include "cnaHandles.h"
#include "cnaLog.h"
#include "cnaUtil.h"
#include "cnaWZMIVO.h"
#include "netMIVOAPI.h"
#include "netMIVOAPIMain.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

struct FreeDeleter {
  void operator()(void* p) const { std::free(p); }
};
template <class T>
using Malloced = std::unique_ptr<T, FreeDeleter>;

// The NIC library's table goes back to the NIC library.
struct FltDeleter {
  void operator()(void* p) const { wz_r4v_freemem(p); }
};

uint32_t readLe32(const uint8_t* p) {
  return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

// NIC library flash layout table: u32 header (version, byte length of the
// entry area), u32, then 16-byte entries {code in the low byte, size, ...}.
constexpr uint32_t kFltHeaderBytes = 8;
constexpr uint32_t kFltEntryBytes = 16;
constexpr uint32_t kFltMinBytes = kFltHeaderBytes + kFltEntryBytes;

constexpr uint32_t kNicBootBufferSize = 0x40000;

void setText(char* out, uint64_t size, const char* text) {
  if (out) safeStrCopy(out, text, static_cast<size_t>(size));
}

// Walks a boot-code chain from the start of the buffer and writes the
// version of each kind found; 28 at the first image that is not a chain image.
template <class Format>
CNA_STATUS walkBootChain(std::span<const uint8_t> buffer, const char* who, char* x86, char* fcode, char* efi,
                         uint64_t size, Format format) {
  size_t offset = 0;
  for (;;) {
    RomImage image;
    if (!cnaGetHeaderAndData(buffer, offset, image)) {
      LOG_ERROR("%s() - cnaGetHeaderAndData returned error", who);
      return CNA_STATUS_FLASH_DATA_INVALID;
    }
    const uint8_t major = image.data.revisionMajor;
    const uint8_t minor = image.data.revisionMinor;
    char text[16];
    switch (image.data.codeType) {
      case kCodeTypeX86:
        format(kCodeTypeX86, major, minor, text, sizeof text);
        setText(x86, size, text);
        break;
      case kCodeTypeFCode:
        format(kCodeTypeFCode, major, minor, text, sizeof text);
        setText(fcode, size, text);
        break;
      case kCodeTypeEfi:
        format(kCodeTypeEfi, major, minor, text, sizeof text);
        setText(efi, size, text);
        break;
      default:
        LOG_INFO("%s() - Unknown Image Type", who);
        break;
    }
    if (image.isLast()) return CNA_STATUS_SUCCESS;
    offset += image.lengthBytes();
  }
}

void decimalVersion(uint8_t, uint8_t major, uint8_t minor, char* out, size_t size) {
  std::snprintf(out, size, "%.2d.%.2d", major, minor);
}

// The NIC library's boot code numbers x86 and EFI images by hexadecimal digits.
void vkVersion(uint8_t codeType, uint8_t major, uint8_t minor, char* out, size_t size) {
  if (codeType == kCodeTypeFCode) return decimalVersion(codeType, major, minor, out, size);
  char digits[8];
  std::snprintf(digits, sizeof digits, "%.2x%.2x", major, minor);
  std::snprintf(out, size, "%c.0.%c.%c%c", digits[0], digits[1], digits[2], digits[3]);
}

}  // namespace

bool cnaGetHeaderAndData(std::span<const uint8_t> buffer, size_t offset, RomImage& image) {
  return GetHeaderAndData(buffer, offset, image);
}

CNA_STATUS vkGetFlashRegion(WZ_HANDLE handle, uint32_t region, uint8_t** buffer, uint32_t* size) {
  if (!buffer || !size) return CNA_STATUS_INVALID_PARAMETER;
  *buffer = nullptr;
  *size = 0;
  void* rawTable = nullptr;
  uint32_t length = 0;
  if (WZ_STATUS st = wz_r4v_get_flt(handle, &rawTable, &length); st != WZ_STATUS_SUCCESS)
    return cnaMapWZToolsStatus(st);
  std::unique_ptr<void, FltDeleter> table(rawTable);
  if (!rawTable || length < kFltMinBytes) return CNA_STATUS_NOT_FOUND;
  const auto* t = static_cast<const uint8_t*>(rawTable);
  const uint32_t header = readLe32(t);
  LOG_INFO("vkGetFlashRegion(%u) flash_layout_hdr.version=0x%4.4x flash_layout_hdr.len=0x%4.4x", region,
           header & 0xFFFF, header >> 16);
  LOG_INFO("vkGetFlashRegion(%u) flash_layout_hdr (first uint32)=%s", region, cnaByteToStr(t, 4));
  uint32_t count = header >> 20;
  LOG_INFO("vkGetFlashRegion(%u) regionCount=%u", region, count);
  // The header's count is the device's word: only entries inside the table are read.
  const uint32_t room = (length - kFltHeaderBytes) / kFltEntryBytes;
  if (count > room) {
    LOG_WARNING("vkGetFlashRegion(%u) regionCount=%u exceeds the table of %u bytes", region, count, length);
    count = room;
  }
  if (region > 0xFF) return CNA_STATUS_NOT_FOUND;
  for (uint32_t i = 0; i < count; ++i) {
    const uint8_t* e = t + kFltHeaderBytes + kFltEntryBytes * i;
    if ((readLe32(e) & 0xFF) != region) continue;
    const uint32_t regionSize = readLe32(e + 4);
    Malloced<uint8_t> data(static_cast<uint8_t*>(std::calloc(regionSize ? regionSize : 1, 1)));
    if (!data) return CNA_STATUS_MEMORY_ALLOCATION;
    if (WZ_STATUS st = wz_r4v_read_flash_region(handle, region, regionSize, data.get()); st != WZ_STATUS_SUCCESS)
      return cnaMapWZToolsStatus(st);
    *buffer = data.release();
    *size = regionSize;
    return CNA_STATUS_SUCCESS;
  }
  return CNA_STATUS_NOT_FOUND;
}

CNA_STATUS cnaSetFlashRegion(uint32_t deviceHandle, uint32_t region, const uint8_t* data, uint32_t size) {
  const uint32_t st = mvMVUpdateOptionRomEx2(deviceHandle, 0, data, size, region);
  if (st == MV_STATUS_SUCCESS) return CNA_STATUS_SUCCESS;
  LOG_ERROR("Error writing Region %d changes to Flash: %d:%s", static_cast<int>(region), static_cast<int>(st),
            mvMVGetErrorString(st));
  return CNA_STATUS_FLASH_WRITE;
}

CNA_STATUS cnaGetFlashRegion(uint32_t deviceHandle, uint32_t region, uint8_t** buffer, uint32_t* size) {
  if (!buffer || !size) return CNA_STATUS_INVALID_PARAMETER;
  *buffer = nullptr;
  *size = 0;
  // First ask with room for one entry, only to learn the count.
  alignas(wzmivo::OptionRomLayout) uint8_t probe[16] = {};
  auto* probeLayout = reinterpret_cast<wzmivo::OptionRomLayout*>(probe);
  probeLayout->count = 1;
  mvMVGetOptionRomLayout(deviceHandle, 0, probeLayout);
  const uint32_t room = probeLayout->count;
  const size_t bytes = 8 + 8 * static_cast<size_t>(room);
  Malloced<wzmivo::OptionRomLayout> layout(static_cast<wzmivo::OptionRomLayout*>(std::calloc(bytes, 1)));
  if (!layout) return CNA_STATUS_MEMORY_ALLOCATION;
  layout->count = room;
  if (mvMVGetOptionRomLayout(deviceHandle, 0, layout.get()) != MV_STATUS_SUCCESS) return CNA_STATUS_SYSTEM_CALL_FAILED;
  // The device may report more entries now than the record has room for.
  const uint32_t count = layout->count < room ? layout->count : room;
  const auto* entries = reinterpret_cast<const uint8_t*>(layout.get()) + 8;
  for (uint32_t i = 0; i < count; ++i) {
    wzmivo::OptionRomLayoutEntry e;
    std::memcpy(&e, entries + 8 * static_cast<size_t>(i), sizeof e);
    if (e.region != region) continue;
    Malloced<uint8_t> data(static_cast<uint8_t*>(std::calloc(e.length ? e.length : 1, 1)));
    if (!data) return CNA_STATUS_MEMORY_ALLOCATION;
    if (uint32_t st = mvMVGetOptionRomEx(deviceHandle, 0, data.get(), e.length, region); st != MV_STATUS_SUCCESS) {
      LOG_TRACE("Error reading Flash: %d:%s", static_cast<int>(st), mvMVGetErrorString(st));
      return CNA_STATUS_FLASH_READ;
    }
    *buffer = data.release();
    *size = e.length;
    return CNA_STATUS_SUCCESS;
  }
  return CNA_STATUS_NOT_FOUND;
}

CNA_STATUS mvGetNicBootVersions(uint32_t portHandle, char* x86, char* fcode, char* efi, uint64_t size) {
  portData* port = nullptr;
  if (cnaParsePortHandle(portHandle, &port) != CNA_STATUS_SUCCESS || !port) {
    LOG_TRACE("mvGetNicBootVersions() - invalid handle");
    return CNA_STATUS_INVALID_HANDLE;
  }
  setText(x86, size, "N/A");
  setText(fcode, size, "N/A");
  setText(efi, size, "N/A");
  uint8_t* raw = nullptr;
  uint32_t length = 0;
  if (CNA_STATUS st = cnaGetFlashRegion(port->deviceHandle, kFlashRegionNicBoot, &raw, &length);
      st != CNA_STATUS_SUCCESS)
    return st;
  Malloced<uint8_t> region(raw);
  return walkBootChain(std::span<const uint8_t>(raw, length), "mvGetNicBootVersions", x86, fcode, efi, size,
                       decimalVersion);
}

CNA_STATUS vkGetNicBootVersions(uint32_t portHandle, char* x86, char* fcode, char* efi, uint64_t size) {
  Malloced<uint8_t> buffer(static_cast<uint8_t*>(std::calloc(kNicBootBufferSize, 1)));
  if (!buffer) return CNA_STATUS_MEMORY_ALLOCATION;
  setText(x86, size, "N/A");
  setText(fcode, size, "N/A");
  setText(efi, size, "N/A");
  if (CNA_STATUS st = cnaMVGetOptionRomRegion(portHandle, kFlashRegionNicBoot, kNicBootBufferSize, buffer.get());
      st != CNA_STATUS_SUCCESS)
    return st;
  return walkBootChain(std::span<const uint8_t>(buffer.get(), kNicBootBufferSize), "vkGetNicBootVersions", x86,
                       fcode, efi, size, vkVersion);
}

CNA_STATUS cnaGetPortNicBootVersions(uint32_t portHandle, char* pxe, char* fcode, char* efi, uint32_t size) {
  if (!gLibraryLoaded) return CNA_STATUS_LIBRARY_NOT_LOADED;
  if (!pxe || !fcode || !efi) return CNA_STATUS_INVALID_PARAMETER;
  portData* port = nullptr;
  if (cnaParsePortHandle(portHandle, &port) != CNA_STATUS_SUCCESS || !port) return CNA_STATUS_INVALID_HANDLE;
  switch (port->portBackEnd) {
    case CNA_BACKEND_MVLIB:
      return mvGetNicBootVersions(portHandle, pxe, fcode, efi, size);
    case CNA_BACKEND_NICDRV:
      return vkGetNicBootVersions(portHandle, pxe, fcode, efi, size);
    default:
      return CNA_STATUS_NOT_SUPPORTED;
  }
}
