// Adapters of the NIC-driver back-end (kind 3): the cache records of its kind
// opened as adapters, the device check and the VPD of its records. Logs under
// the adapter front end's unit.
#include "cnaAdapterBackEnd.h"
#include "cnaAdapterVersions.h"
#include "cnaConversions.h"
#include "cnaUtil.h"
#include "cnaVkPorts.h"
#include "wztools.h"

#define CNA_LOG_UNIT "cnaAdapters"
#include "cnaLog.h"

namespace {

CNA_STATUS openCached(const CacheCNAPort* port, adapterData* rec, cnaAdapterOpen how) {
  const bool byMac = how == cnaAdapterOpen::ByMAC;
  const char* name = port->ifGUIDName;
  WZ_HANDLE device = nullptr;
  WZ_STATUS st = cna_open_handle(name, &device);
  if (st != WZ_STATUS_SUCCESS) {
    if (byMac)
      LOG_ERROR("cnaOpenAdapterByMACAddr() : cna_open_handle(%s) failed with error %d", name, st);
    else
      LOG_ERROR("cna_open_handle(%s) failed with error %d", name, st);
    return cnaMapWZToolsStatus(st);
  }
  rec->deviceInstance = port->deviceInstance;
  rec->backEnd = CNA_BACKEND_NICDRV;
  if (byMac) {
    uint32_t model = 0;
    if (wz_get_chip_model(device, &model) == WZ_STATUS_SUCCESS) rec->deviceID = uint16_t(model);
  } else {
    rec->deviceID = port->chipProperty.deviceId;
    LOG_ERROR("VkCreateDevice(%s) succeed", name);
  }
  safeStrCopy(rec->serialNumber, port->AdapterProperties.serialNumber, sizeof rec->serialNumber);
  safeStrCopy(rec->nicDeviceName, name, sizeof rec->nicDeviceName);
  cna_close_handle(device);
  return CNA_STATUS_SUCCESS;
}

CNA_STATUS checkDevice(uint32_t adapterHandle, adapterData*) {
  WZ_HANDLE device = nullptr;
  CNA_STATUS st = vkGetAdapterDeviceHandle(adapterHandle, &device);
  if (st != CNA_STATUS_SUCCESS) {
    LOG_ERROR("vkGetAdapterDeviceHandle() failed with error %d:%s", st, cnaGetStatusDescription(st));
    return st;
  }
  cna_close_handle(device);
  return CNA_STATUS_SUCCESS;
}

CNA_STATUS getVPDInfo(uint32_t adapterHandle, vpdKeywordList* info) {
  WZ_HANDLE device = nullptr;
  CNA_STATUS st = vkGetAdapterDeviceHandle(adapterHandle, &device);
  if (st != CNA_STATUS_SUCCESS) {
    LOG_ERROR("cnaGetAdapterVPDInfo() : vkGetAdapterDeviceHandle() failed with error %d", st);
    return st;
  }
  st = vkGetVPDInfo2(device, info);
  if (st != CNA_STATUS_SUCCESS) LOG_ERROR("cnaGetAdapterVPDInfo() : vkGetVPDInfo2() failed with error %d", st);
  cna_close_handle(device);
  return st;
}

const cnaAdapterBackEnd kVkAdapterBackEnd{
    .openCached = openCached,
    .checkDevice = checkDevice,
    .getVPDInfo = getVPDInfo,
    .getVersions = vkGetAdapterVersions,
    .setFwMiniDumpState = vkSetAdapterFwMiniDumpState,
    .getBootInfo = vkGetAdapterBootInfo,
};

}  // namespace

const cnaAdapterBackEnd* vkAdapterBackEnd() { return &kVkAdapterBackEnd; }
