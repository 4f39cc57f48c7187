// Adapters of the device-management back-end (kind 2): the live source
// outside demo and cache-data mode (scans of the library's Ethernet-function
// devices, grouped into adapters by serial number), the cache records of its
// kind, and the device check of its records. Logs under the adapter front
// end's unit.
#include "cnaMVAdapters.h"
#include "cnaMVPorts.h"
#include "cnaOptionRomUpdate.h"

#include "cnaAdapterBackEnd.h"
#include "cnaAdapters.h"
#include "cnaConversions.h"
#include "cnaHandles.h"
#include "cnaMVCache.h"
#include "cnaMVDeviceIdentity.h"
#include "cnaUtil.h"
#include "cnaWZMIVO.h"
#include "wzLock.h"
#include "wzhw.h"

#define CNA_LOG_UNIT "cnaAdapters"
#include "cnaLog.h"

#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr uint32_t kMaxAdapters = 128;

// An Ethernet-function device met by a scan, open.
struct ScanDevice {
  uint32_t instance;
  uint32_t handle;
  wzmivo::NodeProperty node;
  const char* serial;
};

// Visits every device of the Ethernet function in instance order. fn answers
// true to keep the device open and end the scan; every other device is
// closed again. A gap in the instance numbers is passed over like any device
// that does not open, so a scan always covers every instance.
template <class Fn>
void scanEthernetDevices(const char* who, Fn fn) {
  mvMVScanPrepare();
  uint32_t count = mvMVGetDeviceCount();
  if (count == 0xFFFFFFFFu || count > MV_MAX_INSTANCES) count = MV_MAX_INSTANCES;
  for (uint32_t i = 0; i < count; ++i) {
    ScanDevice d{};
    d.instance = i;
    uint32_t st = mvMVOpenDevice(i, &d.handle);
    if (st != MV_STATUS_SUCCESS) {
      LOG_TRACE("%s::mvMVOpenDevice() ***No Device At Instance=%d", who, i);
      continue;
    }
    st = mvMVGetHbaDeviceNodeProperty(d.handle, &d.node);
    if (st != MV_STATUS_SUCCESS) {
      LOG_TRACE("%s::mvMVGetHbaDeviceNodeProperty() failed with error 0x%x:%s", who, st, mvMVGetErrorString(st));
      mvMVCloseDevice(d.handle);
      continue;
    }
    if (!mvIsEthernetAdapter(d.handle)) {
      mvMVCloseDevice(d.handle);
      continue;
    }
    d.serial = mvGetSerialNumber(d.handle, &d.node);
    if (fn(d)) return;
    mvMVCloseDevice(d.handle);
  }
}

// Groups the devices of one scan into adapters by serial number.
class DistinctAdapters {
 public:
  enum Kind { Same, Duplicate, New };

  DistinctAdapters() { last_.assign(31, 'Z'); }

  Kind classify(const ScanDevice& d) {
    if (std::strncmp(d.serial, last_.c_str(), 32) == 0) return Same;
    for (size_t i = 0; i < seen_.size(); ++i) {
      if (std::strncmp(d.serial, seen_[i].c_str(), 32) == 0) {
        LOG_TRACE("Duplicate Adapter(thisDevIndex=%d, matchDevIndex=%d) serialNo = \"%s\", model=%s", d.instance,
                  int(i), d.serial, modelText(d).c_str());
        return Duplicate;
      }
    }
    LOG_TRACE("New Adapter(devIndex=%d) serialNoChange from \"%s\" to \"%s\", model=%s", d.instance, last_.c_str(),
              d.serial, modelText(d).c_str());
    std::string serial(d.serial, strnlen(d.serial, 31));
    if (seen_.size() < kMaxAdapters) seen_.push_back(serial);
    last_ = serial;
    return New;
  }

 private:
  static std::string modelText(const ScanDevice& d) {
    return std::string(d.node.model, strnlen(d.node.model, sizeof d.node.model));
  }
  std::vector<std::string> seen_;
  std::string last_;
};

std::string macText(const MACADDR& mac) { return cnaMACAddrToStr(mac); }
std::string wwnText(const uint8_t* bytes) {
  WWN w;
  std::memcpy(w.bytes, bytes, 8);
  return cnaWWNToStr(w);
}

// Fills a kind-2 record from a device a scan keeps open.
void fillFromDevice(adapterData& rec, const ScanDevice& d) {
  cnaCopyField(rec.serialNumber, d.serial);
  rec.deviceInstance = d.instance;
  rec.deviceHandle = d.handle;
  rec.backEnd = CNA_BACKEND_MVLIB;
  rec.deviceID = wzhw::kDraventAdapterId;
}

// Takes the new device handle and instance under the process lock, closing the old handle.
void rebindDevice(adapterData* rec, uint32_t handle, uint32_t instance) {
  mvMVCloseDevice(rec->deviceHandle);
  wzLockGuard lock(gProcessLock);
  rec->deviceHandle = handle;
  rec->deviceInstance = instance;
}

// ---- the table's operations ---------------------------------------------------

CNA_STATUS registerIdentifiers() {
  scanEthernetDevices("initAdapterIdentifiers", [](const ScanDevice& d) {
    uint32_t number = cnaGetAdapterNumberForName(d.serial);
    std::string macs[2], wwns[2];
    for (uint32_t p = 0; p < 2; ++p) {
      MACADDR mac{};
      mvGetDevicePhysMacAddr(d.handle, p, reinterpret_cast<uint8_t*>(&mac));
      macs[p] = macText(mac);
      wzmivo::PortProperty port{};
      wwns[p] = mvMVGetHbaDevicePortProperty(d.handle, uint16_t(p), &port) == MV_STATUS_SUCCESS
                    ? wwnText(port.portWwn)
                    : "NO_HBA_PORT";
    }
    LOG_TRACE("ADAPTER: %u portcount=%u, sn=%s, mac0=%s, mac1=%s, pwwn0=%s, pwwn1=%s, model=%.32s", number,
              unsigned(d.node.portCount), d.serial, macs[0].c_str(), macs[1].c_str(), wwns[0].c_str(),
              wwns[1].c_str(), d.node.model);
    return false;
  });
  return CNA_STATUS_SUCCESS;
}

CNA_STATUS getNumberOfAdapters(uint32_t* count) {
  uint32_t adapters = 0;
  DistinctAdapters distinct;
  scanEthernetDevices("cnaGetNumberOfAdapters", [&](const ScanDevice& d) {
    const DistinctAdapters::Kind kind = distinct.classify(d);
    if (kind == DistinctAdapters::Same)
      LOG_TRACE("cnaGetNumberOfAdapters::mvGetNodeSerialNo() Returns Same S/N as Last Device=%s", d.serial);
    if (kind == DistinctAdapters::New) ++adapters;
    return false;
  });
  LOG_TRACE("cnaGetNumberOfAdapters::  Number of Adapters Found=%d", adapters);
  *count = adapters;
  return CNA_STATUS_SUCCESS;
}

CNA_STATUS openByIndex(uint32_t adapterIndex, adapterData* rec) {
  CNA_STATUS st = CNA_STATUS_OUT_OF_RANGE;
  int64_t adapterCount = -1;
  DistinctAdapters distinct;
  scanEthernetDevices("cnaOpenAdapter", [&](const ScanDevice& d) {
    if (distinct.classify(d) == DistinctAdapters::New) ++adapterCount;
    if (adapterCount == int64_t(adapterIndex)) {
      LOG_TRACE("cnaOpenAdapter(), adapterCount==adapterIndex =%d", int(adapterCount));
      fillFromDevice(*rec, d);
      st = CNA_STATUS_SUCCESS;
      return true;
    }
    LOG_TRACE("cnaOpenAdapter(), CurrentAdapterCount=%d, Looking For Index=%d", int(adapterCount), adapterIndex);
    return false;
  });
  return st;
}

CNA_STATUS openByMAC(MACADDR mac, adapterData* rec, uint32_t* portIndex) {
  CNA_STATUS st = CNA_STATUS_NOT_FOUND;
  uint32_t counter = 0;
  DistinctAdapters distinct;
  scanEthernetDevices("cnaOpenAdapterByMACAddr", [&](const ScanDevice& d) {
    const DistinctAdapters::Kind kind = distinct.classify(d);
    if (kind == DistinctAdapters::New) counter = 0;
    if (kind == DistinctAdapters::Duplicate) counter = 1;
    MACADDR flash{};
    if (mvGetDevicePhysMacAddr(d.handle, counter, reinterpret_cast<uint8_t*>(&flash)) == CNA_STATUS_SUCCESS &&
        std::memcmp(flash.addr, mac.addr, 6) == 0) {
      fillFromDevice(*rec, d);
      *portIndex = counter;
      st = CNA_STATUS_SUCCESS;
      return true;
    }
    ++counter;
    return false;
  });
  return st;
}

// Only this back-end has FC functions, so the cache's WWN lookup is its own:
// a cached record of any kind is opened as the device at its instance.
CNA_STATUS openByWWN(WWN wwn, adapterData* rec) {
  if (cnaIsCacheDataMode()) {
    CacheRecordsGuard records;  // the record is used after its lookup
    const CacheCNAPort* port = FindCacheCNAPortByWWN(wwn.bytes);
    if (port != nullptr && !port->hasDevice) return CNA_STATUS_NOT_FOUND;
    uint32_t handle = 0;
    if (port != nullptr && mvMVOpenDevice(port->deviceInstance, &handle) == MV_STATUS_SUCCESS) {
      rec->deviceInstance = port->deviceInstance;
      rec->deviceHandle = handle;
      rec->backEnd = CNA_BACKEND_MVLIB;
      rec->deviceID = port->chipProperty.deviceId;
      cnaCopyField(rec->serialNumber, port->AdapterProperties.serialNumber);
      return CNA_STATUS_SUCCESS;
    }
  }
  CNA_STATUS st = CNA_STATUS_NOT_FOUND;
  scanEthernetDevices("cnaOpenAdapterByWWN", [&](const ScanDevice& d) {
    if (std::memcmp(d.node.nodeWwn, wwn.bytes, 8) != 0) return false;
    fillFromDevice(*rec, d);
    st = CNA_STATUS_SUCCESS;
    return true;
  });
  return st;
}

CNA_STATUS openCached(const CacheCNAPort* port, adapterData* rec, cnaAdapterOpen how) {
  const bool byMac = how == cnaAdapterOpen::ByMAC;
  uint32_t handle = 0;
  uint32_t st = mvMVOpenDevice(port->deviceInstance, &handle);
  if (st != MV_STATUS_SUCCESS) {
    if (byMac) return CNA_STATUS_SYSTEM_CALL_FAILED;
    LOG_ERROR("mvMVOpenDevice failed");
    return st == MV_NO_DEVICE ? CNA_STATUS_OUT_OF_RESOURCES : CNA_STATUS_SYSTEM_CALL_FAILED;
  }
  rec->deviceInstance = port->deviceInstance;
  rec->deviceHandle = handle;
  rec->backEnd = CNA_BACKEND_MVLIB;
  rec->deviceID = byMac ? wzhw::kDraventAdapterId : port->chipProperty.deviceId;
  cnaCopyField(rec->serialNumber, port->AdapterProperties.serialNumber);
  return CNA_STATUS_SUCCESS;
}

CNA_STATUS checkDevice(uint32_t adapterHandle, adapterData*) {
  uint32_t device = 0;
  CNA_STATUS st = mvGetAdapterDeviceHandle(adapterHandle, &device);
  if (st != CNA_STATUS_SUCCESS) LOG_ERROR("mvGetAdapterDeviceHandle() failed with error %d:%s", st, cnaGetStatusDescription(st));
  return st;
}

// The record's device handle is the record's own.
void release(adapterData* rec) {
  if (rec->deviceHandle != 0 && rec->deviceHandle != kCacheNoHandle) mvMVCloseDevice(rec->deviceHandle);
}

CNA_STATUS getVPDInfo(uint32_t adapterHandle, vpdKeywordList* info) {
  uint32_t device = 0;
  CNA_STATUS st = mvGetAdapterDeviceHandle(adapterHandle, &device);
  if (st != CNA_STATUS_SUCCESS) {
    LOG_TRACE("cnaGetAdapterVPDInfo() : mvGetAdapterDeviceHandle() failed with error %u:%s", st, cnaGetStatusDescription(st));
    return st;
  }
  st = mvGetVPDInfo2(device, info);
  if (st != CNA_STATUS_SUCCESS) LOG_ERROR("cnaGetAdapterVPDInfo() : mvGetVPDInfo2() failed with error %d", st);
  return st;
}

const cnaAdapterBackEnd kMVAdapterBackEnd{
    .registerIdentifiers = registerIdentifiers,
    .getNumberOfAdapters = getNumberOfAdapters,
    .openByIndex = openByIndex,
    .openByMAC = openByMAC,
    .openByWWN = openByWWN,
    .openCached = openCached,
    .checkDevice = checkDevice,
    .release = release,
    .getVPDInfo = getVPDInfo,
};

}  // namespace

const cnaAdapterBackEnd* mvAdapterBackEnd() { return &kMVAdapterBackEnd; }

void mvForEachEthernetDevice(const char* who,
                             const std::function<bool(uint32_t instance, uint32_t handle, const char* serial)>& fn) {
  scanEthernetDevices(who, [&](const ScanDevice& d) { return fn(d.instance, d.handle, d.serial); });
}

CNA_STATUS mvGetAdapterDeviceHandle(uint32_t adapterHandle, uint32_t* deviceHandle) {
  adapterData* rec = nullptr;
  if (cnaParseAdapterHandle(adapterHandle, &rec) != CNA_STATUS_SUCCESS) return CNA_STATUS_INVALID_HANDLE;

  wzmivo::NodeProperty node{};
  if (mvMVGetHbaDeviceNodeProperty(rec->deviceHandle, &node) == MV_STATUS_SUCCESS &&
      mvIsEthernetAdapter(rec->deviceHandle) &&
      std::strncmp(mvGetSerialNumber(rec->deviceHandle, &node), rec->serialNumber, 32) == 0) {
    *deviceHandle = rec->deviceHandle;
    return CNA_STATUS_SUCCESS;
  }

  if (cnaIsCacheDataMode()) {
    uint32_t instance = 0;
    {
      CacheRecordsGuard records;  // the record is copied before a refresh frees it
      const CacheCNAPort* port = FindCacheCNAAdapterBySN(rec->serialNumber);
      if (port != nullptr) instance = port->deviceInstance;
    }
    if (instance != 0) {
      uint32_t handle = 0;
      uint32_t st = mvMVOpenDevice(instance, &handle);
      if (st != MV_STATUS_SUCCESS) {
        LOG_TRACE("mvGetAdapterDeviceHandle::mvMVOpenDevice() ***No Device At Instance=%d, Therefore no Match, need "
                  "to Look at All Adapters***",
                  instance);
        return st == MV_NO_DEVICE ? CNA_STATUS_OUT_OF_RESOURCES : CNA_STATUS_INVALID_HANDLE;
      }
      wzmivo::NodeProperty fresh{};
      if (mvMVGetHbaDeviceNodeProperty(handle, &fresh) == MV_STATUS_SUCCESS && mvIsEthernetAdapter(handle) &&
          std::strncmp(mvGetSerialNumber(handle, &fresh), rec->serialNumber, 32) == 0) {
        rebindDevice(rec, handle, instance);
        *deviceHandle = handle;
        return CNA_STATUS_SUCCESS;
      }
      mvMVCloseDevice(handle);
      return CNA_STATUS_INVALID_HANDLE;
    }
  }

  CNA_STATUS status = CNA_STATUS_INVALID_HANDLE;
  scanEthernetDevices("mvGetAdapterDeviceHandle", [&](const ScanDevice& d) {
    if (std::strncmp(d.serial, rec->serialNumber, 32) != 0) return false;
    LOG_TRACE("mvGetAdapterDeviceHandle() Matching S/N Found Instance=%d, Handle=%d", d.instance, d.handle);
    rebindDevice(rec, d.handle, d.instance);
    *deviceHandle = d.handle;
    status = CNA_STATUS_SUCCESS;
    return true;
  });
  return status;
}

CNA_STATUS loadMIVODevice(uint32_t adapterHandle, MIVODevice* device) {
  if (device == nullptr) return CNA_STATUS_INVALID_PARAMETER;
  uint32_t handle = 0;
  if (CNA_STATUS st = mvGetAdapterDeviceHandle(adapterHandle, &handle); st != CNA_STATUS_SUCCESS) {
    std::memset(device, 0, sizeof *device);
    LOG_TRACE("mvGetAdapterDeviceHandle() failed with error %u:%s", st, cnaGetStatusDescription(st));
    return st;
  }
  return loadMIVODevice(adapterHandle, handle, device);
}
