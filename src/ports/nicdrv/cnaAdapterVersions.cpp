// Adapter-level reads of the NIC-driver back-end: the device behind an
// adapter handle.
#include "cnaAdapterVersions.h"

#include "cnaConversions.h"
#include "cnaHandles.h"
#include "cnaRecords.h"

#define CNA_LOG_UNIT "cnaAdapters"
#include "cnaLog.h"

#include <cstring>

CNA_STATUS vkGetAdapterDeviceHandle(uint32_t adapterHandle, WZ_HANDLE* deviceHandle) {
  if (!deviceHandle) return CNA_STATUS_INVALID_PARAMETER;
  adapterData* rec = nullptr;
  if (cnaParseAdapterHandle(adapterHandle, &rec) != CNA_STATUS_SUCCESS) return CNA_STATUS_INVALID_HANDLE;
  WZ_HANDLE h = nullptr;
  WZ_STATUS st = cna_open_handle(rec->nicDeviceName, &h);
  if (st != WZ_STATUS_SUCCESS) {
    LOG_ERROR("vkGetAdapterDeviceHandle() : cna_open_handle() failed with error %d", st);
    return cnaMapWZToolsStatus(st);
  }
  LOG_TRACE("vkGetAdapterDeviceHandle() : cna_open_handle() ***Successfully Opened Instance=%s", rec->nicDeviceName);
  char serial[WZ_TEXT_LEN] = {};
  st = wz_get_serial_id(h, serial);
  if (st != WZ_STATUS_SUCCESS) {
    LOG_ERROR("vkGetAdapterDeviceHandle() : wz_get_serial_id() failed with error %d", st);
    cna_close_handle(h);
    return cnaMapWZToolsStatus(st);
  }
  serial[sizeof serial - 1] = '\0';
  // A device renumbered under the name now belongs to another adapter.
  if (std::strncmp(serial, rec->serialNumber, sizeof rec->serialNumber) != 0) {
    LOG_ERROR("vkGetAdapterDeviceHandle() : serial %s of %s is not the adapter's %s", serial, rec->nicDeviceName,
              rec->serialNumber);
    cna_close_handle(h);
    return CNA_STATUS_INVALID_HANDLE;
  }
  *deviceHandle = h;
  return CNA_STATUS_SUCCESS;
}
