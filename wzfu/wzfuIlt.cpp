// Image layout table: accessors, checksums, table checks, time stamp.
#include "wzfuIlt.h"

#include "wzfuCardType.h"
#include "wzfuLogSink.h"
#include "plat/clock.h"

#include <cstdarg>
#include <cstdio>
#include <ctime>

void wzfuImageLog(WzfuCopy copy, uint32_t level, const char* format, ...) {
  char line[1024];
  va_list args;
  va_start(args, format);
  std::vsnprintf(line, sizeof line, format, args);
  va_end(args);
  if (copy == WzfuCopy::Library) {
    wzfuLog(level, "%s", line);
  } else if (const WzfuLogSink* sink = wzfuLogSink(); sink && sink->updatePath) {
    sink->updatePath(100, line);
  }
}

namespace {

using wzfuimg::sub;

constexpr uint64_t kSlot = 32;

// Offsets of the records that follow the region records.
uint64_t timestampOffset(uint16_t regionCount) { return kSlot * regionCount; }
uint64_t cardTypeHeaderOffset(uint16_t regionCount) { return kSlot * regionCount + sizeof(ILT_Timestamp_t); }

bool regionCountValid(uint16_t count) { return count >= 1 && count <= kIltMaxRegionCount; }

template <class T>
const T* recordAt(ImageSpan image, uint64_t offset) {
  auto bytes = sub(image, offset, sizeof(T));
  return bytes ? reinterpret_cast<const T*>(bytes->data()) : nullptr;
}

}  // namespace

bool ILT_CheckSignature(ImageSpan image, WzfuCopy copy) {
  if (image.size() < 4) return false;
  if (std::memcmp(image.data(), "WFIM", 4) == 0) return true;
  return copy == WzfuCopy::Library && std::memcmp(image.data(), "WILT", 4) == 0;
}

const ILT_Header_t* ILT_GetHeader(ImageSpan image) { return recordAt<ILT_Header_t>(image, 0); }

uint16_t ILT_GetRegionCount(ImageSpan image) {
  const auto* h = ILT_GetHeader(image);
  return h ? h->regionCount : 0;
}
uint16_t ILT_GetTableVersion(ImageSpan image) {
  const auto* h = ILT_GetHeader(image);
  return h ? h->tableVersion : 0;
}
uint16_t ILT_GetTableLength(ImageSpan image) {
  const auto* h = ILT_GetHeader(image);
  return h ? h->tableLength : 0;
}
uint16_t ILT_GetTableCheckSum(ImageSpan image) {
  const auto* h = ILT_GetHeader(image);
  return h ? h->tableCheckSum : 0;
}

const ILT_Region_t* wzfuILT_Region_GetRegionByIndex(ImageSpan image, uint16_t index, WzfuCopy copy) {
  const uint16_t count = ILT_GetRegionCount(image);
  if (count < 2 || index > count - 2) {
    wzfuImageLog(copy, wzfuimg::kTrace, "%sILT_Region_GetRegionByIndex: invalid index %d",
                 copy == WzfuCopy::Library ? "wzfu" : "", index);
    return nullptr;
  }
  return recordAt<ILT_Region_t>(image, kSlot + kSlot * index);
}

const ILT_Timestamp_t* ILT_GetTimestamp(ImageSpan image) {
  const auto* h = ILT_GetHeader(image);
  return h ? recordAt<ILT_Timestamp_t>(image, timestampOffset(h->regionCount)) : nullptr;
}

const ILT_CardTypeHeader_t* ILT_GetCardTypeHeader(ImageSpan image) {
  const auto* h = ILT_GetHeader(image);
  return h ? recordAt<ILT_CardTypeHeader_t>(image, cardTypeHeaderOffset(h->regionCount)) : nullptr;
}

uint16_t ILT_CardTypeList_GetCount(ImageSpan image) {
  const auto* c = ILT_GetCardTypeHeader(image);
  return c ? c->numberOfCardTypeLists : 0;
}

const ILT_CardTypeList_t* ILT_CardTypeList_GetListByIndex(ImageSpan image, uint16_t index) {
  const auto* h = ILT_GetHeader(image);
  if (!h) return nullptr;
  if (index != 0 && index >= ILT_CardTypeList_GetCount(image)) return nullptr;
  uint64_t offset = cardTypeHeaderOffset(h->regionCount) + sizeof(ILT_CardTypeHeader_t);
  for (uint32_t i = 0;; ++i) {
    const auto* list = recordAt<ILT_CardTypeList_t>(image, offset);
    if (!list) return nullptr;
    const uint64_t entriesBytes = uint64_t(list->noEntriesInList) * sizeof(ILT_CardTypeList_Entry_t);
    if (!sub(image, offset + sizeof(ILT_CardTypeList_t), entriesBytes)) return nullptr;
    if (i == index) return list;
    offset += sizeof(ILT_CardTypeList_t) + entriesBytes;
  }
}

std::optional<ImageSpan> ILT_RegionData(ImageSpan image, const ILT_Region_t& region) {
  return sub(image, ILT_RegionOffset(region), ILT_RegionSize(region));
}

char* ILT_GetImageVersionString(ImageSpan image, char* out) {
  const auto* h = ILT_GetHeader(image);
  std::snprintf(out, 12, "%02d.%02d.%02d", h ? h->imageVerMajor : 0, h ? h->imageVerMinor : 0,
                h ? h->imageVerSubMinor : 0);
  return out;
}

int ILT_GetImageVersionDigits(ImageSpan image, char* out) {
  char text[16];
  const auto* h = ILT_GetHeader(image);
  std::snprintf(text, sizeof text, "%02d%02d%02d", h ? h->imageVerMajor : 0, h ? h->imageVerMinor : 0,
                h ? h->imageVerSubMinor : 0);
  std::memcpy(out, text, 6);
  return 0;
}

uint16_t HLPR_Sum16(const void* words, uint32_t count, WzfuCopy copy) {
  const auto* p = static_cast<const uint8_t*>(words);
  if (copy == WzfuCopy::Library)
    wzfuImageLog(copy, wzfuimg::kTrace, "HLPR_Sum16: size=%u (short) words", count);
  else
    wzfuImageLog(copy, wzfuimg::kTrace, "HLPR_Sum16: size=%x ", count);
  uint16_t sum = 0;
  for (uint32_t i = 0; i < count; ++i) sum = uint16_t(sum + wzfuimg::rd16(p + 2 * size_t(i)));
  const uint16_t result = uint16_t(0u - sum);
  if (copy == WzfuCopy::Library) {
    wzfuImageLog(copy, wzfuimg::kTrace, "HLPR_Sum16: raw sum=%x", sum);
    wzfuImageLog(copy, wzfuimg::kTrace, "HLPR_Sum16: result = two's complement of sum=%x", result);
  } else {
    wzfuImageLog(copy, wzfuimg::kTrace, "HLPR_Sum16: return %x", result);
  }
  return result;
}

uint32_t wzfuHLPR_Sum32(const void* words, uint32_t count) {
  const auto* p = static_cast<const uint8_t*>(words);
  wzfuLog(wzfuimg::kTrace, "wzfuHLPR_Sum32: size=%u (4byte) words", count);
  // Blocks of a fixed word count: the compiler vectorises those at -O2, and
  // whole firmware images are summed here.
  constexpr size_t kBlock = 64;
  const size_t total = count;
  uint32_t sum = 0;
  size_t i = 0;
  for (; i + kBlock <= total; i += kBlock) {
    const uint8_t* q = p + 4 * i;
    uint32_t block = 0;
    for (size_t j = 0; j < kBlock; ++j) block += wzfuimg::rd32(q + 4 * j);
    sum += block;
  }
  for (; i < total; ++i) sum += wzfuimg::rd32(p + 4 * i);
  const uint32_t result = 0u - sum;
  wzfuLog(wzfuimg::kTrace, "wzfuHLPR_Sum32: raw sum=%x", sum);
  wzfuLog(wzfuimg::kTrace, "wzfuHLPR_Sum32: result = two's complement of sum=%x", result);
  return result;
}

IltLayout wzfuILT_CheckLayout(ImageSpan image) {
  const auto* h = ILT_GetHeader(image);
  if (!h) return IltLayout::NoHeader;
  const uint16_t count = h->regionCount;
  if (!regionCountValid(count)) return IltLayout::BadRegionCount;
  if (image.size() < kSlot * count) return IltLayout::MissingRegions;
  if (!sub(image, timestampOffset(count), sizeof(ILT_Timestamp_t))) return IltLayout::NoTimestamp;
  const uint64_t cardHeader = cardTypeHeaderOffset(count);
  const auto* cards = recordAt<ILT_CardTypeHeader_t>(image, cardHeader);
  if (!cards) return IltLayout::NoCardTypeHeader;
  uint64_t offset = cardHeader + sizeof(ILT_CardTypeHeader_t);
  for (uint32_t i = 0; i < cards->numberOfCardTypeLists; ++i) {
    const auto* list = recordAt<ILT_CardTypeList_t>(image, offset);
    if (!list) return IltLayout::NoListHeader;
    if (list->noEntriesInList > kIltMaxListEntries) return IltLayout::BadListCount;
    const uint64_t entriesBytes = uint64_t(list->noEntriesInList) * sizeof(ILT_CardTypeList_Entry_t);
    if (!sub(image, offset + sizeof(ILT_CardTypeList_t), entriesBytes)) return IltLayout::MissingEntries;
    offset += sizeof(ILT_CardTypeList_t) + entriesBytes;
  }
  return IltLayout::Ok;
}

int wzfuILT_ValidateILTHeader(ImageSpan image) {
  if (!image.data()) return 0;
  const char* why = nullptr;
  switch (wzfuILT_CheckLayout(image)) {
    case IltLayout::Ok: return 1;
    case IltLayout::NoHeader: why = "buffer is too small - no ILT_Header_t"; break;
    case IltLayout::BadRegionCount: why = "invalid ILT Region count"; break;
    case IltLayout::MissingRegions: why = "buffer is too small - missing ILT_Region_t"; break;
    case IltLayout::NoTimestamp: why = "buffer is too small - no ILT_Timestamp_t"; break;
    case IltLayout::NoCardTypeHeader: why = "buffer is too small - no ILT_CardTypeHeader_t"; break;
    case IltLayout::NoListHeader: why = "buffer is too small - no ILT_CardTypeList_t header"; break;
    case IltLayout::BadListCount: why = "invalid ILT Region count"; break;
    case IltLayout::MissingEntries: why = "buffer is too small - missing ILT_CardTypeList_Entry_t"; break;
  }
  wzfuLog(wzfuimg::kInfo, "wzfuILT_ValidateILTHeader %s", why);
  return 0;
}

namespace {

// The header check of both callers; statuses and texts differ by copy.
uint32_t validateImageHeader(WzfuCopy copy, uint32_t deviceID, uint32_t ssdid, uint32_t ssvid, ImageSpan image) {
  const bool lib = copy == WzfuCopy::Library;
  const char* p = lib ? "wzfuValidateILTImageHeader: " : "ValidateILTImageHeader: ";
  const uint32_t tooSmall = lib ? WZFU_STATUS_IMAGE_MISMATCH : ROMUPD_STATUS_IMAGE_MISMATCH;
  const uint32_t noCard = tooSmall;
  wzfuImageLog(copy, wzfuimg::kTrace, "%sEnter...", p);
  if (!image.data() || image.size() < sizeof(ILT_Header_t)) {
    wzfuImageLog(copy, wzfuimg::kTrace, "%sImage buffer too small", p);
    return tooSmall;
  }
  if (!ILT_CheckSignature(image, copy)) {
    wzfuImageLog(copy, wzfuimg::kTrace, "%sILT signature not match!", p);
    return lib ? WZFU_STATUS_ILT_SIGNATURE_MISMATCH : ROMUPD_STATUS_ILT_SIGNATURE;
  }
  wzfuImageLog(copy, wzfuimg::kTrace, "%sILT signature OK", p);
  const ILT_Header_t& h = *ILT_GetHeader(image);
  wzfuImageLog(copy, wzfuimg::kTrace, lib ? "%sILT header size=0x%hx" : "%sILT header size=0x%x", p,
               uint16_t(ILT_GetHeaderSize()));
  if (lib && h.tableVersion != 1 && h.tableVersion != 2) {
    wzfuImageLog(copy, wzfuimg::kTrace, "%sUnsupported ILT tableVersion=0x%hx", p, h.tableVersion);
    return WZFU_STATUS_ILT_CORRUPT;
  }
  // Every later step reads records where the counts place them: a table
  // that does not fit its buffer goes no further.
  switch (wzfuILT_CheckLayout(image)) {
    case IltLayout::Ok: break;
    case IltLayout::BadRegionCount:
    case IltLayout::BadListCount:
      wzfuImageLog(copy, wzfuimg::kTrace, "%sinvalid ILT Region count", p);
      return lib ? WZFU_STATUS_ILT_CORRUPT : ROMUPD_STATUS_IMAGE_MISMATCH;
    default:
      wzfuImageLog(copy, wzfuimg::kTrace, "%sImage buffer too small", p);
      return tooSmall;
  }
  wzfuImageLog(copy, wzfuimg::kTrace, lib ? "%sILT tableVersion=0x%hx" : "%sILT tableVersion=0x%x", p,
               h.tableVersion);
  wzfuImageLog(copy, wzfuimg::kTrace, "%sILT tableLength=0x%x", p, h.tableLength);
  wzfuImageLog(copy, wzfuimg::kTrace, lib ? "%sILT tableCheckSum=0x%hx" : "%sILT tableCheckSum=0x%x", p,
               h.tableCheckSum);
  for (uint16_t i = 0; i + 2 <= h.regionCount; ++i)
    wzfuImageLog(copy, wzfuimg::kTrace, "%sRegionType=0x%02x", p,
                 wzfuILT_Region_GetRegionByIndex(image, i, copy)->regionType);
  if (lib) {
    if (h.tableLength > image.size()) {
      // The checksum would be taken over bytes the buffer does not hold.
      wzfuImageLog(copy, wzfuimg::kTrace, "%sImage buffer too small", p);
      return WZFU_STATUS_ILT_CORRUPT;
    }
    const uint16_t sum = HLPR_Sum16(image.data(), h.tableLength / 2u, copy);
    if (sum != 0) wzfuImageLog(copy, wzfuimg::kTrace, "%sILT Buffer Checksum is %u, instead of zero", p, sum);
  }
  const uint16_t lists = ILT_CardTypeList_GetCount(image);
  for (uint16_t i = 0; i < lists; ++i)
    wzfuImageLog(copy, wzfuimg::kTrace, lib ? "%sNoEntriesInList=%d" : "%sNoEntriesInList=0x%02x", p,
                 ILT_CardTypeList_GetListByIndex(image, i)->noEntriesInList);
  uint32_t status = 0;
  if (SearchSignatureInDefaultCardList(image, deviceID, ssdid, ssvid, copy)) {
    wzfuImageLog(copy, wzfuimg::kTrace, "%sSignature OK", p);
    const int16_t cardType = ILT_CardTypeList_GetMyCardTypeFromCardList(image, deviceID, ssdid, ssvid, copy);
    if (cardType == -1) {
      wzfuImageLog(copy, wzfuimg::kTrace, "%sNo matching card type!", p);
      status = noCard;
    } else {
      wzfuImageLog(copy, wzfuimg::kTrace, "%sCurrent card type=0x%x", p, cardType);
    }
  } else {
    wzfuImageLog(copy, wzfuimg::kTrace, "%sNo matching card type (Signature not OK)", p);
    status = noCard;
  }
  char version[12];
  wzfuImageLog(copy, wzfuimg::kTrace, "Image version=%s", ILT_GetImageVersionString(image, version));
  wzfuImageLog(copy, wzfuimg::kTrace, "%sreturn %d", p, int(status));
  return status;
}

}  // namespace

WZFU_STATUS wzfuValidateILTImageHeader(uint32_t deviceID, uint32_t ssdid, uint32_t ssvid, ImageSpan image) {
  return validateImageHeader(WzfuCopy::Library, deviceID, ssdid, ssvid, image);
}

uint32_t ValidateILTImageHeader(uint32_t ssdid, uint32_t ssvid, ImageSpan image) {
  return validateImageHeader(WzfuCopy::RomUpdate, 0, ssdid, ssvid, image);
}

WZFU_STATUS wzfuValidateILTChipVersion(uint16_t chipRevision, ImageSpan image) {
  const char* p = "wzfuValidateILTChipVersion: ";
  wzfuLog(wzfuimg::kTrace, "%sEnter...", p);
  if (!image.data() || image.size() < sizeof(ILT_Header_t)) {
    wzfuLog(wzfuimg::kTrace, "%sImage buffer too small", p);
    return WZFU_STATUS_IMAGE_MISMATCH;
  }
  if (!ILT_CheckSignature(image)) {
    wzfuLog(wzfuimg::kTrace, "%sILT signature not match!", p);
    return WZFU_STATUS_ILT_SIGNATURE_MISMATCH;
  }
  wzfuLog(wzfuimg::kTrace, "%sILT signature OK", p);
  const uint16_t count = ILT_GetRegionCount(image);
  // The region records must lie inside the buffer before they are read.
  if (!regionCountValid(count) || image.size() < kSlot * count) {
    wzfuLog(wzfuimg::kTrace, "%sImage buffer too small", p);
    return WZFU_STATUS_IMAGE_MISMATCH;
  }
  bool revisionSpecific = false, revisionFound = false, firmwarePresent = false;
  const uint16_t firmwareType = chipRevision == 0x54 ? 0x74 : 0x97;
  for (uint16_t i = 0; i + 2 <= count; ++i) {
    const ILT_Region_t& r = *wzfuILT_Region_GetRegionByIndex(image, i);
    wzfuLog(wzfuimg::kTrace, "%sRegion Index=%d, RegionType=0x%02x, ILT Chip Revision=0x%02x", p, i, r.regionType,
            r.chipRevision);
    if (r.chipRevision != 0) revisionSpecific = true;
    if (r.chipRevision == chipRevision) revisionFound = true;
    if (chipRevision != 0 && r.regionType == firmwareType) firmwarePresent = true;
  }
  if (firmwarePresent && (!revisionSpecific || revisionFound)) {
    wzfuLog(wzfuimg::kTrace, "%sreturn %d", p, 0);
    return WZFU_STATUS_SUCCESS;
  }
  wzfuLog(wzfuimg::kTrace, "%schipRevision 0x%02x not found in image", p, chipRevision);
  wzfuLog(wzfuimg::kTrace, "%sreturn %d", p, int(WZFU_STATUS_CHIP_VERSION_MISMATCH));
  return WZFU_STATUS_CHIP_VERSION_MISMATCH;
}

int UdpateTimeStamp(std::span<uint8_t> destination, ImageSpan source, WzfuCopy copy) {
  const uint16_t length = ILT_GetTableLength(source);
  if (source.size() < sizeof(ILT_Header_t) || length > source.size() || length > destination.size()) return 0;
  // The destination's own counts place its time stamp; it must lie inside
  // the buffer once the source table has been copied over.
  ILT_Header_t header;
  std::memcpy(&header, source.data(), sizeof header);
  if (length >= sizeof(ILT_Header_t)) {
    // header as copied
  } else if (destination.size() >= sizeof(ILT_Header_t)) {
    std::memcpy(&header, destination.data(), sizeof header);
    std::memcpy(&header, source.data(), length);
  } else {
    return 0;
  }
  const uint64_t stampAt = timestampOffset(header.regionCount);
  if (!sub(ImageSpan(destination), stampAt, sizeof(ILT_Timestamp_t))) return 0;

  std::memmove(destination.data(), source.data(), length);
  auto* dest = reinterpret_cast<ILT_Header_t*>(destination.data());
  dest->tableCheckSum = 0;
  auto* stamp = reinterpret_cast<ILT_Timestamp_t*>(destination.data() + stampAt);
  std::time_t now = std::time(nullptr);
  std::tm local{};
  if (now != std::time_t(-1) && plat::localTime(now, &local)) {
    stamp->month = uint8_t(local.tm_mon + 1);
    stamp->day = uint8_t(local.tm_mday);
    stamp->year = uint16_t(local.tm_year + 1900);
    stamp->hour = uint8_t(local.tm_hour);
    stamp->minute = uint8_t(local.tm_min);
  }
  stamp->byte12 = 0;
  stamp->byte13 = 4;
  dest->tableCheckSum = HLPR_Sum16(destination.data(), length / 2u, copy);
  wzfuImageLog(copy, wzfuimg::kTrace, "UdpateTimeStamp: %02d/%02d/%04d %02d:%02d", stamp->month, stamp->day,
               stamp->year, stamp->hour, stamp->minute);
  return 1;
}
