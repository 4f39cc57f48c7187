// The image layout table (ILT) at the start of a combined flash image: its
// records, accessors, checksum helpers and the checks of a table against its
// buffer and against the adapter that is to receive the image.
//
// Every accessor takes the whole image buffer and answers null (or 0) when the
// record it would read does not lie inside the buffer.
#pragma once

#include "wzfuImageCommon.h"
#include "wzfuStatus.h"

#include <cstddef>
#include <cstdint>

#pragma pack(push, 1)
struct ILT_Header_t {
  char signature[4];  // "WFIM" or "WILT"
  uint16_t tableVersion;
  uint16_t tableLength;
  uint16_t tableCheckSum;
  uint16_t regionCount;  // header included
  uint8_t reserved0;
  uint8_t imageVerMajor;
  uint8_t imageVerMinor;
  uint8_t imageVerSubMinor;
  uint8_t reserved1[16];
};
struct ILT_Region_t {
  uint16_t regionType;
  uint8_t reserved0;
  uint8_t regionVerMajor;
  uint8_t regionVerMinor;
  uint8_t regionVerSubMinor;
  uint16_t offsetLow;
  uint16_t offsetHigh;
  uint16_t sizeLow;
  uint16_t sizeHigh;
  uint16_t cardTypeMask;
  uint16_t chipRevision;
  uint8_t reserved1[14];
};
struct ILT_Timestamp_t {
  uint8_t reserved0[6];
  uint16_t year;
  uint8_t month;
  uint8_t day;
  uint8_t hour;
  uint8_t minute;
  uint8_t byte12;
  uint8_t byte13;
  uint8_t reserved1[18];
};
struct ILT_CardTypeHeader_t {
  uint16_t numberOfCardTypeLists;
  uint8_t reserved[6];
};
struct ILT_CardTypeList_Entry_t {
  uint16_t vendorID;
  uint16_t deviceID;
  uint16_t ssvid;
  uint16_t ssdid;
};
struct ILT_CardTypeList_t {
  uint16_t cardType;
  uint16_t noEntriesInList;
  uint8_t reserved[4];
  // noEntriesInList ILT_CardTypeList_Entry_t records follow
};
#pragma pack(pop)

static_assert(sizeof(ILT_Header_t) == 32);
static_assert(offsetof(ILT_Header_t, tableVersion) == 4);
static_assert(offsetof(ILT_Header_t, tableLength) == 6);
static_assert(offsetof(ILT_Header_t, tableCheckSum) == 8);
static_assert(offsetof(ILT_Header_t, regionCount) == 10);
static_assert(offsetof(ILT_Header_t, imageVerMajor) == 13);
static_assert(offsetof(ILT_Header_t, imageVerMinor) == 14);
static_assert(offsetof(ILT_Header_t, imageVerSubMinor) == 15);
static_assert(sizeof(ILT_Region_t) == 32);
static_assert(offsetof(ILT_Region_t, regionVerMajor) == 3);
static_assert(offsetof(ILT_Region_t, regionVerMinor) == 4);
static_assert(offsetof(ILT_Region_t, regionVerSubMinor) == 5);
static_assert(offsetof(ILT_Region_t, offsetLow) == 6);
static_assert(offsetof(ILT_Region_t, offsetHigh) == 8);
static_assert(offsetof(ILT_Region_t, sizeLow) == 10);
static_assert(offsetof(ILT_Region_t, sizeHigh) == 12);
static_assert(offsetof(ILT_Region_t, cardTypeMask) == 14);
static_assert(offsetof(ILT_Region_t, chipRevision) == 16);
static_assert(sizeof(ILT_Timestamp_t) == 32);
static_assert(offsetof(ILT_Timestamp_t, year) == 6);
static_assert(offsetof(ILT_Timestamp_t, month) == 8);
static_assert(offsetof(ILT_Timestamp_t, day) == 9);
static_assert(offsetof(ILT_Timestamp_t, hour) == 10);
static_assert(offsetof(ILT_Timestamp_t, minute) == 11);
static_assert(offsetof(ILT_Timestamp_t, byte12) == 12);
static_assert(offsetof(ILT_Timestamp_t, byte13) == 13);
static_assert(sizeof(ILT_CardTypeHeader_t) == 8);
static_assert(sizeof(ILT_CardTypeList_t) == 8);
static_assert(offsetof(ILT_CardTypeList_t, noEntriesInList) == 2);
static_assert(sizeof(ILT_CardTypeList_Entry_t) == 8);
static_assert(offsetof(ILT_CardTypeList_Entry_t, deviceID) == 2);
static_assert(offsetof(ILT_CardTypeList_Entry_t, ssvid) == 4);
static_assert(offsetof(ILT_CardTypeList_Entry_t, ssdid) == 6);
static_assert(alignof(ILT_Region_t) == 1 && alignof(ILT_CardTypeList_Entry_t) == 1);

constexpr uint16_t kIltMaxRegionCount = 256;
constexpr uint16_t kIltMaxListEntries = 1024;

// Accessors.
bool ILT_CheckSignature(ImageSpan image, WzfuCopy copy = WzfuCopy::Library);
const ILT_Header_t* ILT_GetHeader(ImageSpan image);
uint16_t ILT_GetRegionCount(ImageSpan image);
uint16_t ILT_GetTableVersion(ImageSpan image);
uint16_t ILT_GetTableLength(ImageSpan image);
uint16_t ILT_GetTableCheckSum(ImageSpan image);
constexpr uint32_t ILT_GetHeaderSize() { return 32; }
const ILT_Region_t* wzfuILT_Region_GetRegionByIndex(ImageSpan image, uint16_t index,
                                                    WzfuCopy copy = WzfuCopy::Library);
const ILT_Timestamp_t* ILT_GetTimestamp(ImageSpan image);
const ILT_CardTypeHeader_t* ILT_GetCardTypeHeader(ImageSpan image);
uint16_t ILT_CardTypeList_GetCount(ImageSpan image);
// The list and all its entries, or null when any of it lies outside the image.
const ILT_CardTypeList_t* ILT_CardTypeList_GetListByIndex(ImageSpan image, uint16_t index);
inline const ILT_CardTypeList_Entry_t* ILT_CardTypeList_GetEntries(const ILT_CardTypeList_t* list) {
  return reinterpret_cast<const ILT_CardTypeList_Entry_t*>(list + 1);
}
constexpr uint32_t HLPR_MakeU32(uint16_t low, uint16_t high) { return uint32_t(high) * 65536u + low; }
inline uint32_t ILT_RegionOffset(const ILT_Region_t& r) { return HLPR_MakeU32(r.offsetLow, r.offsetHigh); }
inline uint32_t ILT_RegionSize(const ILT_Region_t& r) { return HLPR_MakeU32(r.sizeLow, r.sizeHigh); }
// The component a region record points at, when it lies inside the image.
std::optional<ImageSpan> ILT_RegionData(ImageSpan image, const ILT_Region_t& region);
// "%02d.%02d.%02d" of the image version; `out` holds at least 12 bytes.
char* ILT_GetImageVersionString(ImageSpan image, char* out);
// Update path only: the six digits without a terminating zero.
int ILT_GetImageVersionDigits(ImageSpan image, char* out);

// Checksums: the two's complement of the sum of `count` words, so a block
// carrying its own correct checksum gives 0.
uint16_t HLPR_Sum16(const void* words, uint32_t count, WzfuCopy copy = WzfuCopy::Library);
uint32_t wzfuHLPR_Sum32(const void* words, uint32_t count);

// Where a table's records stop fitting its buffer (Ok when every record fits).
enum class IltLayout : uint8_t {
  Ok,
  NoHeader,
  BadRegionCount,
  MissingRegions,
  NoTimestamp,
  NoCardTypeHeader,
  NoListHeader,
  BadListCount,
  MissingEntries,
};
IltLayout wzfuILT_CheckLayout(ImageSpan image);

// 1 when every record of the table lies inside the buffer, else 0.
int wzfuILT_ValidateILTHeader(ImageSpan image);
WZFU_STATUS wzfuValidateILTImageHeader(uint32_t deviceID, uint32_t ssdid, uint32_t ssvid, ImageSpan image);
uint32_t ValidateILTImageHeader(uint32_t ssdid, uint32_t ssvid, ImageSpan image);
WZFU_STATUS wzfuValidateILTChipVersion(uint16_t chipRevision, ImageSpan image);
// Copies the source table over the destination, stamps the local time and
// renews the table checksum. 1 done; 0 when either table does not fit its
// buffer (nothing is written then).
int UdpateTimeStamp(std::span<uint8_t> destination, ImageSpan source, WzfuCopy copy = WzfuCopy::Library);
