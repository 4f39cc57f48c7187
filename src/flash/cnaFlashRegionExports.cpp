// Reading and writing one whole flash region of an R4V-generation adapter
// through one of its ports; the device is opened for the call only.
#define CNA_LOG_UNIT "cnaAdapters"
#include "cnaConversions.h"
#include "cnaFlash.h"
#include "cnaHandles.h"
#include "cnaLog.h"
#include "cnaWZFU.h"
#include "netMIVOAPIMain.h"

#include <cstdlib>

namespace {

// Loaded flag, buffer, port handle, back-end kind, then the port's device;
// *openStatus receives the NIC library's status of the open.
CNA_STATUS openRegionPort(uint32_t portHandle, const void* buffer, WZ_HANDLE* device, WZ_STATUS* openStatus = nullptr) {
  if (!gLibraryLoaded) return CNA_STATUS_LIBRARY_NOT_LOADED;
  if (!buffer) return CNA_STATUS_INVALID_PARAMETER;
  portData* port = nullptr;
  if (cnaParsePortHandle(portHandle, &port) != CNA_STATUS_SUCCESS || !port) return CNA_STATUS_INVALID_HANDLE;
  if (port->portBackEnd != CNA_BACKEND_NICDRV) return CNA_STATUS_NOT_SUPPORTED;
  const WZ_STATUS st = cna_open_handle(port->nicInstanceName, device);
  if (openStatus) *openStatus = st;
  return st == WZ_STATUS_SUCCESS ? CNA_STATUS_SUCCESS : cnaMapWZToolsStatus(st);
}

// The NIC library's layout table: u16 version, u16 byte length of the
// entries, u32 not read, then 16-byte entries {code | attributes << 24,
// size, third word, fourth word}.
constexpr size_t kFltHeader = 8, kFltEntry = 16, kFltMinimum = 24;
uint32_t le32(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24; }

}  // namespace

CNA_EXPORT CNA_STATUS cnaMVGetOptionRomRegion(uint32_t portHandle, uint32_t region, uint32_t size, uint8_t* buffer) {
  WZ_HANDLE device = nullptr;
  if (CNA_STATUS st = openRegionPort(portHandle, buffer, &device); st != CNA_STATUS_SUCCESS) return st;
  CNA_STATUS status = CNA_STATUS_SUCCESS;
  if (cnaWZFUReadFlashRegion(&device, region, size, buffer) != 0) {
    LOG_TRACE("WZMVGetOptionRomRegion: cnaWZFUReadFlashRegion() failed");
    status = CNA_STATUS_FLASH_DATA_INVALID;
  }
  cna_close_handle(device);
  return status;
}

CNA_EXPORT CNA_STATUS cnaMVSetOptionRomRegion(uint32_t portHandle, uint32_t region, uint32_t size, uint8_t* buffer) {
  WZ_HANDLE device = nullptr;
  if (CNA_STATUS st = openRegionPort(portHandle, buffer, &device); st != CNA_STATUS_SUCCESS) return st;
  CNA_STATUS status = CNA_STATUS_SUCCESS;
  if (cnaWZFUWriteFlashRegion(&device, region, size, buffer) != 0) {
    LOG_TRACE("WZMVSetOptionRomRegion: cnaWZFUWriteFlashRegion() failed");
    status = CNA_STATUS_FLASH_DATA_INVALID;
  }
  cna_close_handle(device);
  return status;
}

CNA_EXPORT CNA_STATUS cnaMVGetOptionRomLayout2(uint32_t portHandle, CNA_FLASH_LAYOUT_TABLE** table, uint32_t* size) {
  if (!table || !size) return CNA_STATUS_INVALID_PARAMETER;
  *table = nullptr;
  *size = 0;
  WZ_HANDLE device = nullptr;
  WZ_STATUS openStatus = WZ_STATUS_SUCCESS;
  if (CNA_STATUS st = openRegionPort(portHandle, table, &device, &openStatus); st != CNA_STATUS_SUCCESS) {
    if (openStatus != WZ_STATUS_SUCCESS)
      LOG_ERROR("cnaMVGetOptionRomLayout2() cna_open_handle() returned error %u", openStatus);
    return st;
  }
  LOG_TRACE("cnaMVGetOptionRomLayout2() call wz_r4v_get_flt()");
  void* raw = nullptr;
  uint32_t length = 0;
  CNA_STATUS status = CNA_STATUS_SUCCESS;
  if (WZ_STATUS wst = wz_r4v_get_flt(device, &raw, &length); wst != WZ_STATUS_SUCCESS) {
    LOG_ERROR("cnaMVGetOptionRomLayout2() wz_r4v_get_flt() returned error %u", wst);
    status = cnaMapWZToolsStatus(wst);
  } else if (raw == nullptr || length < kFltMinimum) {
    LOG_ERROR("cnaMVGetOptionRomLayout2() wz_r4v_get_flt() response buffer too small at 0x%x bytes", length);
    status = CNA_STATUS_FLT_READ;
  } else {
    const auto* flt = static_cast<const uint8_t*>(raw);
    const uint32_t count = uint32_t(flt[2] | flt[3] << 8) / kFltEntry;
    LOG_TRACE("cnaMVGetOptionRomLayout2() %u regions found", count);
    // The count is the device's word: its entries must lie inside the table.
    if (count < 1 || count > (length - kFltHeader) / kFltEntry) {
      LOG_ERROR("cnaMVGetOptionRomLayout2() Invalid FLT Region Count [%u]", count);
      status = CNA_STATUS_FLT_READ;
    } else {
      const uint32_t bytes = 8 + uint32_t(sizeof(CNA_FLASH_LAYOUT_ENTRY)) * count;
      auto* out = static_cast<CNA_FLASH_LAYOUT_TABLE*>(std::calloc(1, bytes));
      if (out == nullptr) {
        LOG_ERROR("cnaMVGetOptionRomLayout2() malloc(CNA_FLASH_LAYOUT_TABLE) failed");
        status = CNA_STATUS_MEMORY_ALLOCATION;
      } else {
        out->byteSize = bytes;
        out->count = count;
        for (uint32_t i = 0; i < count; ++i) {
          const uint8_t* e = flt + kFltHeader + kFltEntry * i;
          const uint32_t first = le32(e);
          out->entries[i].region = first & 0xFF;
          out->entries[i].attributes = first >> 24;
          out->entries[i].size = le32(e + 4);
          out->entries[i].word3 = le32(e + 8);
        }
        *table = out;
        *size = bytes;
      }
    }
  }
  if (raw != nullptr) wz_r4v_freemem(raw);
  cna_close_handle(device);
  return status;
}

CNA_EXPORT CNA_STATUS cnaMVGetOptionRomLayout(uint32_t portHandle, wzfuFlashLayoutList** list, uint32_t* size) {
  if (!list || !size) return CNA_STATUS_INVALID_PARAMETER;
  *list = nullptr;
  *size = 0;
  WZ_HANDLE device = nullptr;
  if (CNA_STATUS st = openRegionPort(portHandle, list, &device); st != CNA_STATUS_SUCCESS) return st;
  CNA_STATUS status = CNA_STATUS_SUCCESS;
  if (cnaWZFUGetFlashLayoutTable(&device, list, size) != 0) {
    LOG_TRACE("cnaMVGetOptionRomLayout: cnaWZFUGetFlashLayoutTable() failed");
    status = CNA_STATUS_FLASH_DATA_INVALID;
  }
  cna_close_handle(device);
  return status;
}
