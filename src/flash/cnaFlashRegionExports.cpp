// Reading and writing one whole flash region of an R4V-generation adapter
// through one of its ports; the device is opened for the call only.
#define CNA_LOG_UNIT "cnaAdapters"
#include "cnaConversions.h"
#include "cnaFlash.h"
#include "cnaHandles.h"
#include "cnaLog.h"
#include "cnaWZFU.h"
#include "netMIVOAPIMain.h"

namespace {

// Loaded flag, buffer, port handle, back-end kind, then the port's device.
CNA_STATUS openRegionPort(uint32_t portHandle, const uint8_t* buffer, WZ_HANDLE* device) {
  if (!gLibraryLoaded) return CNA_STATUS_LIBRARY_NOT_LOADED;
  if (!buffer) return CNA_STATUS_INVALID_PARAMETER;
  portData* port = nullptr;
  if (cnaParsePortHandle(portHandle, &port) != CNA_STATUS_SUCCESS || !port) return CNA_STATUS_INVALID_HANDLE;
  if (port->portBackEnd != CNA_BACKEND_NICDRV) return CNA_STATUS_NOT_SUPPORTED;
  if (WZ_STATUS st = cna_open_handle(port->nicInstanceName, device); st != WZ_STATUS_SUCCESS)
    return cnaMapWZToolsStatus(st);
  return CNA_STATUS_SUCCESS;
}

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
