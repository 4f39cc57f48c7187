// Adapter-level reads of the NIC-driver back-end: the device behind an
// adapter handle.
#include "cnaAdapterVersions.h"
#include "cnaFrontEnd.h"

#include "cnaConversions.h"
#include "cnaHandles.h"
#include "cnaMVCache.h"
#include "cnaNPARWrapper.h"
#include "cnaRecords.h"
#include "cnaVkPorts.h"
#include "cnaWZFU.h"
#include "wzfuVersions.h"

#define CNA_LOG_UNIT "cnaAdapters"
#include "cnaLog.h"

#include <cstring>
#include <string>
#include <vector>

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

namespace {

// The NIC library device of port index 0 of the adapter, open.
struct FirstPort {
  uint32_t handle = 0;
  cnaNicHandle device;
  ~FirstPort() {
    if (handle) cnaClosePort(handle);
  }
};

CNA_STATUS openFirstPort(uint32_t adapterHandle, FirstPort* p) {
  CNA_STATUS st = cnaOpenPortByAdapter(adapterHandle, 0, &p->handle);
  if (st != CNA_STATUS_SUCCESS) {
    p->handle = 0;
    LOG_ERROR("cnaGetAdapterVersions: cnaOpenPortByAdapter(0) failed with error: %u", st);
    return st;
  }
  portData* pd = nullptr;
  if ((st = cnaParsePortHandle(p->handle, &pd)) != CNA_STATUS_SUCCESS) {
    LOG_ERROR("cnaGetAdapterVersions: cnaParsePortHandle() failed with error: %u", st);
    return st;
  }
  if (WZ_STATUS ws = p->device.open(pd->nicInstanceName)) {
    LOG_ERROR("cnaGetAdapterVersions: cna_open_handle() failed with error: %u", ws);
    return cnaMapWZToolsStatus(ws);
  }
  return CNA_STATUS_SUCCESS;
}

}  // namespace

CNA_STATUS vkGetAdapterVersions(uint32_t adapterHandle, adapterData*, wzfuVersions* versions) {
  adapterProperties props{};
  CNA_STATUS st = cnaFrontEndGetAdapterProperties(adapterHandle, &props);
  if (st != CNA_STATUS_SUCCESS) {
    LOG_ERROR("cnaGetAdapterVersions: cnaGetAdapterProperties() failed with error: %u", st);
    return st;
  }
  if (props.PhysicalPortIDCount == 0) {
    LOG_ERROR("cnaGetAdapterVersions: invalide adapterProperties.PhysicalPortIDCount=%u", props.PhysicalPortIDCount);
    return CNA_STATUS_SUCCESS;
  }
  FirstPort port;
  if ((st = openFirstPort(adapterHandle, &port))) return st;
  uint32_t revision = 0;
  if (WZ_STATUS ws = wz_get_chip_revision_bin(port.device.get(), &revision)) {
    LOG_ERROR("cnaGetAdapterVersions: wz_get_chip_revision_bin() failed with error: %u", ws);
    return cnaMapWZToolsStatus(ws);
  }
  cnaWZFURegisterDevices();
  wzfuVersions work{};
  if (uint32_t fs = wzfuGetFlashVersions(port.device.out(), props.deviceID, revision, &work)) {
    LOG_ERROR("cnaGetAdapterVersions: wzfuGetFlashVersions() failed with error: %u", fs);
    return cnaMapWZFUStatus(fs);
  }
  *versions = work;
  return CNA_STATUS_SUCCESS;
}

CNA_STATUS vkSetAdapterFwMiniDumpState(uint32_t adapterHandle, adapterData*, uint32_t state) {
  adapterProperties props{};
  CNA_STATUS st = cnaFrontEndGetAdapterProperties(adapterHandle, &props);
  if (st != CNA_STATUS_SUCCESS) {
    LOG_ERROR("cnaGetAdapterProperties() failed with error %u:%s", st, cnaGetStatusDescription(st));
    return st;
  }
  std::vector<uint32_t> former;  // the state of every port already changed
  for (uint32_t p = 0; p < props.PhysicalPortIDCount; ++p) {
    uint32_t port = 0;
    if ((st = cnaOpenPortByAdapter(adapterHandle, p, &port))) {
      LOG_ERROR("cnaOpenPortByAdapter() failed on portindex %u with error %u:%s", p, st, cnaGetStatusDescription(st));
      break;
    }
    uint32_t was = 0;
    if ((st = vkGetFwMiniDumpState(port, &was))) {
      LOG_ERROR("vkGetFwMiniDumpState() failed on portindex %u with error %u:%s", p, st, cnaGetStatusDescription(st));
    } else if ((st = vkSetFwMiniDumpState(port, state))) {
      LOG_ERROR("vkSetFwMiniDumpState(%u) failed on portindex %u with error %u:%s", state, p, st,
                cnaGetStatusDescription(st));
    } else {
      former.push_back(was);
    }
    cnaClosePort(port);
    if (st) break;
  }
  if (st == CNA_STATUS_SUCCESS) return st;
  for (uint32_t p = 0; p < former.size(); ++p) {
    uint32_t port = 0;
    if (CNA_STATUS rs = cnaOpenPortByAdapter(adapterHandle, p, &port)) {
      LOG_WARNING("RESTORE - cnaOpenPortByAdapter() failed on portindex %u with error %u:%s", p, rs,
                  cnaGetStatusDescription(rs));
      continue;
    }
    if (CNA_STATUS rs = vkSetFwMiniDumpState(port, former[p]))
      LOG_WARNING("RESTORE - vkSetFwMiniDumpState(%u) failed on portindex %u with error %u:%s", former[p], p, rs,
                  cnaGetStatusDescription(rs));
    cnaClosePort(port);
  }
  return st;
}

CNA_STATUS vkGetAdapterBootInfo(adapterData* rec, cnaAdapterBootInfo* info) {
  cnaWZFURegisterDevices();
  std::string device;
  uint16_t deviceId = 0;
  {
    CacheRecordsGuard records;  // the record is copied before a refresh frees it
    const CacheCNAPort* cached = FindCacheCNAAdapterBySN(rec->serialNumber);
    if (!cached) {
      LOG_ERROR("cnaGetAdapterBootInfo: adapter not found in cache");
      return CNA_STATUS_INVALID_HANDLE;
    }
    device = cached->ifGUIDName;
    deviceId = cached->AdapterProperties.deviceID;
  }
  cnaNicHandle h;
  if (WZ_STATUS ws = h.open(device.c_str())) {
    LOG_ERROR("cnaGetAdapterBootInfo: cna_open_handle(%s) failed with error %u", device.c_str(), ws);
    return cnaMapWZToolsStatus(ws);
  }
  LOG_TRACE("cnaGetAdapterBootInfo: cna_open_handle(%s) complete", device.c_str());

  // A read that fails leaves the record as it was; when no port could be
  // read the failure is the answer.
  CNA_STATUS result = CNA_STATUS_SUCCESS;
  bool anyRead = false;
  auto readPort = [&](uint32_t physical) {
    wzfuPortBootInfo b{};
    if (uint32_t fs = wzfuGetPortBootInfo(h.out(), deviceId, physical, &b)) {
      LOG_ERROR("cnaGetAdapterBootInfo: wzfuGetPortBootInfo(%u) failed with error %u", physical, fs);
      result = cnaMapWZFUStatus(fs);
      return;
    }
    anyRead = true;
    if (b.bootMode != 255) {
      LOG_TRACE("cnaGetAdapterBootInfo: ISCSI port bootmode 0x%2.2x", b.bootMode);
      info->iscsiFlags = static_cast<uint16_t>(b.ISCSIFlags);
      info->bootMode = b.bootMode;
    } else {
      LOG_TRACE("cnaGetAdapterBootInfo: ISCSI port bootmode UNKNOWN");
    }
    if (b.fcoeBoot) info->bootConfigActive = 1;
  };

  cnaNparPCIFunctionConfig functions[8] = {};
  if (cnaNparGetPCIFunctionConfig(device.c_str(), functions) == CNA_STATUS_SUCCESS) {
    LOG_TRACE("cnaGetAdapterBootInfo: cnaNparGetPCIFunctionConfig(%s) complete", device.c_str());
    bool checked[4] = {};
    for (uint32_t f = 0; f < 8; ++f) {
      const uint32_t port = functions[f].PhysicalPortNo;
      const uint32_t type = functions[f].functionType;
      if (port >= 4) {
        LOG_TRACE("cnaGetAdapterBootInfo: Function=%u, Skipping invalid PhysicalPortNo=%u", f, port);
      } else if (checked[port]) {
        LOG_TRACE("cnaGetAdapterBootInfo: Function=%u, Skipping duplicate PhysicalPortNo=%u", f, port);
      } else if (type != 2 && type != 3) {
        LOG_TRACE("cnaGetAdapterBootInfo: Function=%u, Skipping non-iscsi PhysicalPortNo=%u, type = %u 1=NIC, 2=FCOE, "
                  "3=ISCSI",
                  f, port, type);
      } else {
        checked[port] = true;
        LOG_TRACE("cnaGetAdapterBootInfo: Function=%u, FOUND ISCSI port - PhysicalPortNo=%u", f, port);
        readPort(port);
      }
    }
  } else {
    LOG_TRACE("cnaGetAdapterBootInfo: cnaNparGetPCIFunctionConfig(%s) failed, force check physical ports 0,1",
              device.c_str());
    readPort(0);
    readPort(1);
  }
  return anyRead ? CNA_STATUS_SUCCESS : result;
}

CNA_STATUS vkGetFirmwareDump(const portData* pd, void* buffer, uint32_t size, uint32_t* written, uint32_t options) {
  cnaNicHandle h;
  if (WZ_STATUS ws = h.open(pd->nicInstanceName)) return cnaMapWZToolsStatus(ws);
  return cnaMapWZToolsStatus(wz_get_fw_mini_dump(h.get(), buffer, size, written, options));
}
