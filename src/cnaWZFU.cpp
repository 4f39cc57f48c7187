// Glue of the flash-update library: its device table's callbacks over the NIC
// library and the event log, and its status mapping.
#include "cnaWZFU.h"

#include <cstdlib>
#include <cstring>
#include <utility>

namespace {

// Flash layout table of the NIC library: a u16 version, a u16 byte length of
// the entry area, a u32 not read, then 16-byte entries.
constexpr size_t kFltHeaderBytes = 8;
constexpr size_t kFltEntryBytes = 16;
constexpr size_t kFltMinBytes = kFltHeaderBytes + kFltEntryBytes;

uint32_t readLe32(const uint8_t* p) {
  return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
uint16_t readLe16(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }

// Library status -> interface status; anything not listed is 49 ("Generic
// FlashLoad failure - see logs").
constexpr std::pair<uint32_t, uint32_t> kStatusMap[] = {
    {0, 0},   {2, 29},  {3, 51},  {4, 13},  {5, 32},  {6, 52},  {7, 53},  {9, 54},  {10, 61}, {11, 55},
    {12, 56}, {13, 47}, {14, 57}, {15, 47}, {16, 58}, {17, 59}, {18, 60}, {19, 61}, {20, 62}, {21, 63},
    {22, 64}, {23, 65}, {24, 66}, {25, 67}, {26, 68}, {34, 72}, {35, 73}, {36, 74}, {37, 75},
};
constexpr uint32_t kGenericFlashLoadFailure = 49;

}  // namespace

uint32_t cnaWZFUParseFlashLayout(std::span<const uint8_t> table, wzfuFlashLayoutList** list, uint32_t* byteSize) {
  if (list == nullptr || byteSize == nullptr) return 1;
  *list = nullptr;
  *byteSize = 0;
  if (table.data() == nullptr || table.size() < kFltMinBytes) return 1;
  const uint32_t count = readLe16(table.data() + 2) / kFltEntryBytes;
  // The header's length is the device's word; the entries must lie inside
  // the table we were given.
  if (count > (table.size() - kFltHeaderBytes) / kFltEntryBytes) return 1;
  const uint32_t bytes = wzfuFlashLayoutListSize(count);
  auto* out = static_cast<wzfuFlashLayoutList*>(std::malloc(bytes));
  if (out == nullptr) return 4;
  out->byteSize = bytes;
  out->count = count;
  std::span<wzfuFlashLayoutRegion> regions = wzfuFlashLayoutRegions(out, bytes);
  for (uint32_t i = 0; i < count; ++i) {
    const uint8_t* e = table.data() + kFltHeaderBytes + kFltEntryBytes * i;
    regions[i].Region = readLe32(e) & 0xFF;
    regions[i].Size = readLe32(e + 4);
  }
  *list = out;
  *byteSize = bytes;
  return 0;
}

uint32_t cnaMapWZFUStatus(uint32_t wzfuStatus) {
  for (const auto& [from, to] : kStatusMap)
    if (from == wzfuStatus) return to;
  return kGenericFlashLoadFailure;
}
