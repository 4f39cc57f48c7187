// Glue of the flash-update library: its device table's callbacks over the NIC
// library and the event log, and its status mapping.
#define CNA_LOG_UNIT "cnaWZFU"
#include "cnaWZFU.h"

#include <mutex>

#include "cnaLog.h"
#include "wzhw.h"
#include "wztools.h"

#include <cstdio>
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
  if (list == nullptr || byteSize == nullptr) return WZFU_STATUS_FAILURE;
  *list = nullptr;
  *byteSize = 0;
  if (table.data() == nullptr || table.size() < kFltMinBytes) return WZFU_STATUS_FAILURE;
  const uint32_t count = readLe16(table.data() + 2) / kFltEntryBytes;
  // The header's length is the device's word; the entries must lie inside
  // the table we were given.
  if (count > (table.size() - kFltHeaderBytes) / kFltEntryBytes) return WZFU_STATUS_FAILURE;
  const uint32_t bytes = wzfuFlashLayoutListSize(count);
  auto* out = static_cast<wzfuFlashLayoutList*>(std::malloc(bytes));
  if (out == nullptr) return WZFU_STATUS_MEMORY_ALLOC_FAILURE;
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
  return WZFU_STATUS_SUCCESS;
}

namespace {

// One device ID of each R4V-generation family; the library looks entries up
// by the adapter's exact ID.
constexpr uint32_t kRegisteredIds[] = {wzhw::kR4VIds[0], wzhw::kCorlaIds[0], wzhw::kBrisaIds[0]};

// The library hands back the caller's pointer to its open device handle.
WZ_HANDLE deviceOf(void* device) { return *static_cast<WZ_HANDLE*>(device); }

}  // namespace

void cnaWZFURegisterDevices() {
  // The flash library keeps the first entry of an ID for the life of the
  // process: one registration is enough, at the first flash call.
  static std::once_flag registered;
  std::call_once(registered, [] {
    for (uint32_t id : kRegisteredIds) {
      const wzfuDeviceEntry entry{id, cnaWZFUReadFlashRegion, cnaWZFUWriteFlashRegion, cnaWZFUGetFlashLayoutTable,
                                  cnaWZFULog, cnaWZFUGetActiveFWVersion};
      wzfuAddDevice(entry);
    }
  });
}

uint32_t cnaWZFUReadFlashRegion(void* device, uint32_t region, uint32_t size, uint8_t* buffer) {
  LOG_WARNING("cnaWZFUReadFlashRegion: (  region=%d, bufsize=%d .. )", int(region), int(size));
  if (device == nullptr) return WZFU_STATUS_FAILURE;
  const WZ_STATUS rc = wz_r4v_read_flash_region(deviceOf(device), region, size, buffer);
  if (rc != WZ_STATUS_SUCCESS) {
    LOG_WARNING("cnaWZFUReadFlashRegion: wz_r4v_read_flash_region( 0x%X, %u ) failed with error %u", region, size,
                rc);
    return WZFU_STATUS_FAILURE;
  }
  return WZFU_STATUS_SUCCESS;
}

uint32_t cnaWZFUWriteFlashRegion(void* device, uint32_t region, uint32_t size, const uint8_t* buffer) {
  LOG_TRACE("cnaWZFUWriteFlashRegion: Write Flash Region call wz_r4v_write_flash_region( 0x%2.2x, %u, ..)", region,
            size);
  if (device == nullptr) return WZFU_STATUS_FAILURE;
  const WZ_STATUS rc = wz_r4v_write_flash_region(deviceOf(device), region, size, buffer);
  if (rc != WZ_STATUS_SUCCESS) {
    LOG_WARNING("cnaWZFUWriteFlashRegion: wz_r4v_write_flash_region( x%X, %u ) failed with error %u", region, size,
                rc);
    return WZFU_STATUS_FAILURE;
  }
  LOG_TRACE("cnaWZFUWriteFlashRegion: Write Flash Region 0x%2.2x Success", region);
  return WZFU_STATUS_SUCCESS;
}

uint32_t cnaWZFUGetFlashLayoutTable(void* device, wzfuFlashLayoutList** list, uint32_t* byteSize) {
  if (list == nullptr || byteSize == nullptr) return WZFU_STATUS_FAILURE;
  *list = nullptr;
  *byteSize = 0;
  if (device == nullptr) return WZFU_STATUS_FAILURE;
  void* table = nullptr;
  uint32_t length = 0;
  const WZ_STATUS rc = wz_r4v_get_flt(deviceOf(device), &table, &length);
  if (rc != WZ_STATUS_SUCCESS) {
    if (table != nullptr) wz_r4v_freemem(table);
    return WZFU_STATUS_FAILURE;
  }
  const std::span<const uint8_t> bytes =
      table != nullptr ? std::span<const uint8_t>(static_cast<const uint8_t*>(table), length)
                       : std::span<const uint8_t>();
  const uint32_t status = cnaWZFUParseFlashLayout(bytes, list, byteSize);
  if (table != nullptr) wz_r4v_freemem(table);
  return status;
}

void cnaWZFULog(uint32_t level, const char* text) {
  if (text == nullptr) return;
  // The line is finished text: never a format.
  switch (level) {
    case WZFU_LOG_TRACE: LOG_TRACE("%s", text); break;
    case WZFU_LOG_INFO: LOG_INFO("%s", text); break;
    case WZFU_LOG_WARNING: LOG_WARNING("%s", text); break;
    case WZFU_LOG_ERROR: LOG_ERROR("%s", text); break;
    default: break;
  }
}

uint32_t cnaWZFUGetActiveFWVersion(void* device, uint32_t* major, uint32_t* minor, uint32_t* sub) {
  if (major == nullptr || minor == nullptr || sub == nullptr) return WZFU_STATUS_FAILURE;
  *major = *minor = *sub = 0;
  if (device == nullptr) return WZFU_STATUS_FAILURE;
  char text[WZ_TEXT_LEN + 1] = {};  // one more byte: the library may fill all 64
  if (wz_get_active_fw_version(deviceOf(device), text) != WZ_STATUS_SUCCESS) return WZFU_STATUS_FAILURE;
  unsigned a = 0, b = 0, c = 0;
  if (std::sscanf(text, "%u.%u.%u", &a, &b, &c) != 3) return WZFU_STATUS_FAILURE;
  *major = a;
  *minor = b;
  *sub = c;
  return WZFU_STATUS_SUCCESS;
}

uint32_t cnaMapWZFUStatus(uint32_t wzfuStatus) {
  for (const auto& [from, to] : kStatusMap)
    if (from == wzfuStatus) return to;
  return kGenericFlashLoadFailure;
}
