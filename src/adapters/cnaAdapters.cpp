// Adapters: counting, opening by index, MAC or WWN, closing, the adapter
// numbering, aliases and the chip-family questions, answered from demo data,
// the cache or a live scan of the device-management library's instances.
#include "cnaAdapters.h"

#include "cnaAdapterVersions.h"
#include "cnaMVCache.h"
#include "wzfuKtp.h"
#include "cnaConversions.h"
#include "cnaHandles.h"
#include "cnaMVDeviceIdentity.h"
#include "cnaProperties.h"
#include "cnaUtil.h"
#include "cnaWZMIVO.h"
#include "netMIVOAPIMain.h"
#include "wzLock.h"
#include "wzhw.h"

#define CNA_LOG_UNIT "cnaAdapters"
#include "cnaLog.h"

#include <atomic>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr uint32_t kMaxAdapters = 128;
// Counts read from the property file are never trusted beyond this.
constexpr uint32_t kMaxPropertyCount = 32;
constexpr char kHbaCountKey[] = "host.cna.ethernet.hba.count";

std::string key(const char* format, uint32_t a) {
  char text[128];
  std::snprintf(text, sizeof text, format, a);
  return text;
}
std::string key(const char* format, uint32_t a, uint32_t b) {
  char text[128];
  std::snprintf(text, sizeof text, format, a, b);
  return text;
}

const char* statusText(CNA_STATUS st) { return cnaGetStatusDescription(st); }

void copySerial(char (&dst)[32], const char* src) { safeStrCopy(dst, src, sizeof dst); }

bool isZero(const uint8_t* bytes, size_t n) {
  for (size_t i = 0; i < n; ++i)
    if (bytes[i] != 0) return false;
  return true;
}

// ---- adapter numbering ------------------------------------------------------

struct AdapterNumberEntry {
  uint32_t number;
  char serial[32];
};
struct AdapterNumberTable {
  AdapterNumberEntry entries[kMaxAdapters];
  uint32_t count;
  uint32_t next;
};
AdapterNumberTable adapterNumberTable;
// Read and set by every thread that opens or counts adapters.
std::atomic<bool> gAdapterIdentifiersDone{false};

// ---- live scans ---------------------------------------------------------------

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
  const std::string& last() const { return last_; }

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
  copySerial(rec.serialNumber, d.serial);
  rec.deviceInstance = d.instance;
  rec.deviceHandle = d.handle;
  rec.backEnd = CNA_BACKEND_MVLIB;
  rec.deviceID = wzhw::kDraventAdapterId;
}

// Registers the record; a device it owns is closed when that fails.
CNA_STATUS registerAdapter(uint32_t* handle, const adapterData& rec) {
  CNA_STATUS st = cnaCreateAdapterHandle(handle, &rec);
  if (st != CNA_STATUS_SUCCESS && rec.backEnd == CNA_BACKEND_MVLIB && rec.deviceHandle != 0)
    mvMVCloseDevice(rec.deviceHandle);
  return st;
}

// Takes the new device handle and instance under the process lock, closing the old handle.
void rebindDevice(adapterData* rec, uint32_t handle, uint32_t instance) {
  mvMVCloseDevice(rec->deviceHandle);
  wzLockGuard lock(gProcessLock);
  rec->deviceHandle = handle;
  rec->deviceInstance = instance;
}

// Opens the cached device of a kind-2 record.
uint32_t openCachedDevice(const CacheCNAPort* port, uint32_t* handle) {
  return mvMVOpenDevice(port->deviceInstance, handle);
}

}  // namespace

// ---- numbering --------------------------------------------------------------

uint32_t cnaGetAdapterNumberForName(const char* serial) {
  wzLockGuard lock(gProcessLock);
  if (!lock.taken()) return 0;
  AdapterNumberTable& t = adapterNumberTable;
  for (uint32_t i = 0; i < t.count; ++i)
    if (std::strcmp(t.entries[i].serial, serial) == 0) return t.entries[i].number;
  for (bool moved = true; moved;) {
    moved = false;
    for (uint32_t i = 0; i < t.count; ++i) {
      if (t.entries[i].number == t.next) {
        ++t.next;
        moved = true;
        break;
      }
    }
  }
  if (t.count == kMaxAdapters) return t.next;
  AdapterNumberEntry& e = t.entries[t.count];
  e.number = t.next;
  copySerial(e.serial, serial);
  ++t.next;
  ++t.count;
  return e.number;
}

CNA_STATUS initAdapterIdentifiers() {
  if (gAdapterIdentifiersDone) return CNA_STATUS_SUCCESS;
  CNA_STATUS result = CNA_STATUS_SUCCESS;
  if (gDemoMode) {
    cnaPropertyFilePtr file(openSharedPropertiesFile());
    if (!file) return CNA_STATUS_FILE_ACCESS;
    uint32_t count = 0;
    result = demoGetUINT32(file.get(), kHbaCountKey, &count);
    if (result == CNA_STATUS_SUCCESS) {
      if (count > kMaxPropertyCount) count = kMaxPropertyCount;
      for (uint32_t h = 0; h < count; ++h) {
        char serial[32];
        if (demoGetString(file.get(), key("host.cna.ethernet.hba.%u.port.0.serial", h).c_str(), serial,
                          sizeof serial) == CNA_STATUS_SUCCESS)
          cnaGetAdapterNumberForName(serial);
      }
    }
  } else if (!cnaIsCacheDataMode()) {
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
  }
  gAdapterIdentifiersDone = true;
  return result;
}

void mvForEachEthernetDevice(const char* who,
                             const std::function<bool(uint32_t instance, uint32_t handle, const char* serial)>& fn) {
  scanEthernetDevices(who, [&](const ScanDevice& d) { return fn(d.instance, d.handle, d.serial); });
}

// ---- handle checks ------------------------------------------------------------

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
    const CacheCNAPort* port = FindCacheCNAAdapterBySN(rec->serialNumber);
    if (port != nullptr && port->deviceInstance != 0) {
      const uint32_t instance = port->deviceInstance;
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

CNA_STATUS validateAdapterHandle(uint32_t adapterHandle, adapterData** record) {
  adapterData* rec = nullptr;
  CNA_STATUS st = cnaParseAdapterHandle(adapterHandle, &rec);
  if (st != CNA_STATUS_SUCCESS) return st;
  if (record) *record = rec;
  switch (rec->backEnd) {
    case CNA_BACKEND_DEMO:
      return CNA_STATUS_SUCCESS;
    case CNA_BACKEND_MVLIB: {
      uint32_t device = 0;
      st = mvGetAdapterDeviceHandle(adapterHandle, &device);
      if (st != CNA_STATUS_SUCCESS) LOG_ERROR("mvGetAdapterDeviceHandle() failed with error %d:%s", st, statusText(st));
      return st;
    }
    case CNA_BACKEND_NICDRV: {
      WZ_HANDLE device = nullptr;
      st = vkGetAdapterDeviceHandle(adapterHandle, &device);
      if (st != CNA_STATUS_SUCCESS) {
        LOG_ERROR("vkGetAdapterDeviceHandle() failed with error %d:%s", st, statusText(st));
        return st;
      }
      cna_close_handle(device);
      return CNA_STATUS_SUCCESS;
    }
    default:
      return CNA_STATUS_NOT_SUPPORTED;
  }
}

// ---- property-file number ---------------------------------------------------------

CNA_STATUS getAdapterPropertiesIndex(uint32_t adapterHandle, uint32_t* adapterNumber) {
  adapterData* rec = nullptr;
  if (cnaParseAdapterHandle(adapterHandle, &rec) != CNA_STATUS_SUCCESS) return CNA_STATUS_INVALID_HANDLE;
  // The look-up and the registration of a new adapter are one step for every
  // process: two new adapters never get the same number.
  wzAccessMutexGuard access;
  if (!access.taken()) return CNA_STATUS_MUTEX_ERROR;
  cnaPropertyFilePtr file(openSharedPropertiesFile());
  if (!file) return CNA_STATUS_FILE_ACCESS;
  cnaPropertyFile* f = file.get();

  char serial[32];
  if (demoGetString(f, key("host.cna.ethernet.hba.%u.port.0.serial", rec->adapterIndex).c_str(), serial,
                    sizeof serial) == CNA_STATUS_SUCCESS &&
      std::strncmp(serial, rec->serialNumber, 32) == 0) {
    *adapterNumber = rec->adapterIndex;
    return CNA_STATUS_SUCCESS;
  }

  uint32_t stored = 0;
  CNA_STATUS st = demoGetUINT32(f, kHbaCountKey, &stored);
  const bool storedMissing = st == CNA_STATUS_DEMO_PROPERTY_NOT_FOUND;
  if (st != CNA_STATUS_SUCCESS && !storedMissing) return st;
  uint32_t hbaCount = storedMissing ? kMaxAdapters : (stored > kMaxPropertyCount ? kMaxPropertyCount : stored);

  uint32_t nextFree = 0;
  for (uint32_t h = 0; h < hbaCount; ++h) {
    uint32_t ports = 0;
    st = demoGetUINT32(f, key("host.cna.ethernet.hba.%u.port.count", h).c_str(), &ports);
    if (st == CNA_STATUS_DEMO_PROPERTY_NOT_FOUND) {
      ports = 2;
    } else if (st != CNA_STATUS_SUCCESS) {
      return st;
    }
    if (ports > kMaxPropertyCount) ports = kMaxPropertyCount;
    for (uint32_t p = 0; p < ports; ++p) {
      if (demoGetString(f, key("host.cna.ethernet.hba.%u.port.%u.serial", h, p).c_str(), serial, sizeof serial) !=
          CNA_STATUS_SUCCESS)
        continue;
      nextFree = h + 1;
      if (std::strncmp(serial, rec->serialNumber, 32) == 0) {
        rec->adapterIndex = h;
        *adapterNumber = h;
        return CNA_STATUS_SUCCESS;
      }
    }
  }

  // A new adapter: one hba past the last one that has a serial.
  const uint32_t newCount = nextFree + 1;
  if (storedMissing || newCount != stored) {
    st = demoSetUINT32(f, kHbaCountKey, newCount, 1);
    if (st != CNA_STATUS_SUCCESS) return st;
  }
  st = demoSetUINT32(f, key("host.cna.ethernet.hba.%u.port.count", nextFree).c_str(), 1, 1);
  if (st != CNA_STATUS_SUCCESS) return st;
  st = demoSetString(f, key("host.cna.ethernet.hba.%u.port.0.serial", nextFree).c_str(), rec->serialNumber, 1);
  if (st != CNA_STATUS_SUCCESS) return st;
  rec->adapterIndex = nextFree;
  *adapterNumber = nextFree;
  return CNA_STATUS_SUCCESS;
}

// ---- small helpers --------------------------------------------------------------

bool is32BitLibrary() { return sizeof(void*) == 4; }

bool isDecimalDigit(char c) { return c >= '0' && c <= '9'; }

int parsePciBusDevFunc(char* text, uint32_t* bus, uint32_t* device, uint32_t* function) {
  if (!text || !bus || !device || !function) return 0;
  if (std::strncmp(text, "PCI", 3) != 0 && std::strncmp(text, "pci", 3) != 0) return 0;
  uint32_t* outs[3] = {bus, device, function};
  uint32_t values[3] = {};
  int found = 0;
  char* p = text;
  while (found < 3 && *p != '\0') {
    if (!isDecimalDigit(*p)) {
      ++p;
      continue;
    }
    char* start = p;
    while (isDecimalDigit(*p)) ++p;
    const bool atEnd = *p == '\0';
    *p = '\0';
    values[found++] = uint32_t(std::strtoul(start, nullptr, 10));
    if (!atEnd) ++p;
  }
  if (found < 3) return 0;
  for (int i = 0; i < 3; ++i) *outs[i] = values[i];
  return 1;
}

// ---- exports: count and open ------------------------------------------------------

CNA_EXPORT CNA_STATUS cnaGetNumberOfAdapters(uint32_t* count) {
  if (!gLibraryLoaded) return CNA_STATUS_LIBRARY_NOT_LOADED;
  if (!count) return CNA_STATUS_INVALID_PARAMETER;
  *count = 0;
  if (gDemoMode) {
    initAdapterIdentifiers();
    return demoGetUINT32(nullptr, kHbaCountKey, count);
  }
  if (cnaIsCacheDataMode()) {
    CacheRecordsGuard records;
    *count = getNumCNAAdapters();
    return CNA_STATUS_SUCCESS;
  }
  initAdapterIdentifiers();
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

namespace {

// The cache's record of a kind-2 or kind-3 port opened as an adapter.
CNA_STATUS openCachedAdapter(const CacheCNAPort* port, adapterData& rec, bool byMac) {
  const uint8_t kind = cacheCNAPortBackEnd(port);
  if (kind == CNA_BACKEND_MVLIB) {
    uint32_t handle = 0;
    uint32_t st = openCachedDevice(port, &handle);
    if (st != MV_STATUS_SUCCESS) {
      if (byMac) return CNA_STATUS_SYSTEM_CALL_FAILED;
      LOG_ERROR("mvMVOpenDevice failed");
      return st == MV_NO_DEVICE ? CNA_STATUS_OUT_OF_RESOURCES : CNA_STATUS_SYSTEM_CALL_FAILED;
    }
    rec.deviceInstance = port->deviceInstance;
    rec.deviceHandle = handle;
    rec.backEnd = CNA_BACKEND_MVLIB;
    rec.deviceID = byMac ? wzhw::kDraventAdapterId : port->chipProperty.deviceId;
    copySerial(rec.serialNumber, port->AdapterProperties.serialNumber);
    return CNA_STATUS_SUCCESS;
  }
  if (kind == CNA_BACKEND_NICDRV) {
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
    rec.deviceInstance = port->deviceInstance;
    rec.backEnd = CNA_BACKEND_NICDRV;
    if (byMac) {
      uint32_t model = 0;
      if (wz_get_chip_model(device, &model) == WZ_STATUS_SUCCESS) rec.deviceID = uint16_t(model);
    } else {
      rec.deviceID = port->chipProperty.deviceId;
      LOG_ERROR("VkCreateDevice(%s) succeed", name);
    }
    copySerial(rec.serialNumber, port->AdapterProperties.serialNumber);
    safeStrCopy(rec.nicDeviceName, name, sizeof rec.nicDeviceName);
    cna_close_handle(device);
    return CNA_STATUS_SUCCESS;
  }
  return CNA_STATUS_NOT_SUPPORTED;
}

}  // namespace

CNA_EXPORT CNA_STATUS cnaOpenAdapter(uint32_t adapterIndex, CNA_HANDLE* adapterHandle) {
  if (!gLibraryLoaded) return CNA_STATUS_LIBRARY_NOT_LOADED;
  if (!adapterHandle) return CNA_STATUS_INVALID_PARAMETER;
  CNA_STATUS st = initAdapterIdentifiers();
  if (st != CNA_STATUS_SUCCESS) return st;
  adapterData rec{};

  if (gDemoMode) {
    cnaPropertyFilePtr file(openSharedPropertiesFile());
    if (!file) return CNA_STATUS_FILE_ACCESS;
    uint32_t count = 0;
    st = demoGetUINT32(file.get(), kHbaCountKey, &count);
    if (st != CNA_STATUS_SUCCESS) return st;
    if (adapterIndex >= count) return CNA_STATUS_OUT_OF_RANGE;
    st = demoGetString(file.get(), key("host.cna.ethernet.hba.%u.port.0.serial", adapterIndex).c_str(),
                       rec.serialNumber, sizeof rec.serialNumber);
    if (st != CNA_STATUS_SUCCESS) return st;
    rec.adapterIndex = adapterIndex;
    rec.backEnd = CNA_BACKEND_DEMO;
    return registerAdapter(adapterHandle, rec);
  }

  if (cnaIsCacheDataMode()) {
    CacheRecordsGuard records;  // the record is used after its lookup
    if (adapterIndex >= getNumCNAAdapters()) return CNA_STATUS_OUT_OF_RANGE;
    const CacheCNAPort* port = nullptr;
    for (uint32_t p = 0; p < 4 && port == nullptr; ++p) port = FindCacheCNAPortByAdapterAndPortIndex(adapterIndex, p);
    if (port == nullptr) {
      LOG_ERROR("FindCacheCNAPortByAdapterAndPortIndex() failed");
      return CNA_STATUS_NOT_FOUND;
    }
    if (!port->hasDevice) return CNA_STATUS_NOT_FOUND;
    st = openCachedAdapter(port, rec, false);
    if (st != CNA_STATUS_SUCCESS) return st;
    return registerAdapter(adapterHandle, rec);
  }

  st = CNA_STATUS_OUT_OF_RANGE;
  int64_t adapterCount = -1;
  DistinctAdapters distinct;
  scanEthernetDevices("cnaOpenAdapter", [&](const ScanDevice& d) {
    if (distinct.classify(d) == DistinctAdapters::New) ++adapterCount;
    if (adapterCount == int64_t(adapterIndex)) {
      LOG_TRACE("cnaOpenAdapter(), adapterCount==adapterIndex =%d", int(adapterCount));
      fillFromDevice(rec, d);
      st = CNA_STATUS_SUCCESS;
      return true;
    }
    LOG_TRACE("cnaOpenAdapter(), CurrentAdapterCount=%d, Looking For Index=%d", int(adapterCount), adapterIndex);
    return false;
  });
  if (st != CNA_STATUS_SUCCESS) return st;
  return registerAdapter(adapterHandle, rec);
}

CNA_EXPORT CNA_STATUS cnaOpenAdapterByMACAddr(MACADDR mac, CNA_HANDLE* adapterHandle, uint32_t* portIndex) {
  if (!gLibraryLoaded) return CNA_STATUS_LIBRARY_NOT_LOADED;
  if (!adapterHandle) return CNA_STATUS_INVALID_PARAMETER;
  CNA_STATUS st = initAdapterIdentifiers();
  if (st != CNA_STATUS_SUCCESS) return st;
  // No port carries the all-zero MAC; unset keys and slots read as it.
  if (isZero(mac.addr, 6)) return CNA_STATUS_NOT_FOUND;
  adapterData rec{};
  uint32_t foundPort = 0;

  if (gDemoMode) {
    cnaPropertyFilePtr file(openSharedPropertiesFile());
    if (!file) return CNA_STATUS_FILE_ACCESS;
    cnaPropertyFile* f = file.get();
    uint32_t count = 0;
    st = demoGetUINT32(f, kHbaCountKey, &count);
    if (st != CNA_STATUS_SUCCESS) return st;
    if (count > kMaxPropertyCount) count = kMaxPropertyCount;
    CNA_STATUS lastFailure = CNA_STATUS_SUCCESS;
    bool found = false;
    for (uint32_t h = 0; h < count && !found; ++h) {
      char serial[32];
      st = demoGetString(f, key("host.cna.ethernet.hba.%u.port.0.serial", h).c_str(), serial, sizeof serial);
      if (st != CNA_STATUS_SUCCESS) return st;
      uint32_t ports = 0;
      st = demoGetUINT32(f, key("host.cna.ethernet.hba.%u.port.count", h).c_str(), &ports);
      if (st != CNA_STATUS_SUCCESS) return st;
      if (ports > kMaxPropertyCount) ports = kMaxPropertyCount;
      for (uint32_t p = 0; p < ports && !found; ++p) {
        for (const char* format :
             {"host.cna.ethernet.hba.%u.port.%u.mac.address", "host.cna.ethernet.hba.%u.port.%u.assigned.mac.address"}) {
          MACADDR value{};
          st = demoGetMACADDR(f, key(format, h, p).c_str(), &value);
          if (st != CNA_STATUS_SUCCESS) {
            lastFailure = st;
            continue;
          }
          if (std::memcmp(value.addr, mac.addr, 6) == 0) {
            copySerial(rec.serialNumber, serial);
            rec.adapterIndex = h;
            rec.backEnd = CNA_BACKEND_DEMO;
            foundPort = p;
            found = true;
            break;
          }
        }
      }
    }
    if (!found) return lastFailure != CNA_STATUS_SUCCESS ? lastFailure : CNA_STATUS_NOT_FOUND;
  } else if (cnaIsCacheDataMode()) {
    CacheRecordsGuard records;  // the record is used after its lookup
    const CacheCNAPort* port = FindCacheCNAPortByMacAddr(mac.addr);
    if (port == nullptr) return CNA_STATUS_NOT_FOUND;
    st = openCachedAdapter(port, rec, true);
    if (st != CNA_STATUS_SUCCESS) return st;
    foundPort = port->portIndex;
  } else {
    st = CNA_STATUS_NOT_FOUND;
    uint32_t counter = 0;
    DistinctAdapters distinct;
    scanEthernetDevices("cnaOpenAdapterByMACAddr", [&](const ScanDevice& d) {
      const DistinctAdapters::Kind kind = distinct.classify(d);
      if (kind == DistinctAdapters::New) counter = 0;
      if (kind == DistinctAdapters::Duplicate) counter = 1;
      MACADDR flash{};
      if (mvGetDevicePhysMacAddr(d.handle, counter, reinterpret_cast<uint8_t*>(&flash)) == CNA_STATUS_SUCCESS &&
          std::memcmp(flash.addr, mac.addr, 6) == 0) {
        fillFromDevice(rec, d);
        foundPort = counter;
        st = CNA_STATUS_SUCCESS;
        return true;
      }
      ++counter;
      return false;
    });
    if (st != CNA_STATUS_SUCCESS) return st;
  }

  st = registerAdapter(adapterHandle, rec);
  if (st == CNA_STATUS_SUCCESS && portIndex) *portIndex = foundPort;
  return st;
}

CNA_EXPORT CNA_STATUS cnaOpenAdapterByWWN(WWN wwn, CNA_HANDLE* adapterHandle) {
  if (!gLibraryLoaded) return CNA_STATUS_LIBRARY_NOT_LOADED;
  if (!adapterHandle) return CNA_STATUS_INVALID_PARAMETER;
  CNA_STATUS st = initAdapterIdentifiers();
  if (st != CNA_STATUS_SUCCESS) return st;
  // An unset WWN is all zero; it names no adapter.
  if (isZero(wwn.bytes, 8)) return CNA_STATUS_NOT_FOUND;
  adapterData rec{};

  if (gDemoMode) {
    cnaPropertyFilePtr file(openSharedPropertiesFile());
    if (!file) return CNA_STATUS_FILE_ACCESS;
    cnaPropertyFile* f = file.get();
    uint32_t count = 0;
    st = demoGetUINT32(f, kHbaCountKey, &count);
    if (st != CNA_STATUS_SUCCESS) return st;
    if (count > kMaxPropertyCount) count = kMaxPropertyCount;
    CNA_STATUS lastRead = CNA_STATUS_SUCCESS;
    for (uint32_t h = 0; h < count; ++h) {
      uint8_t value[8];
      lastRead = demoGetWWN(f, key("host.cna.fc.hba.%u.port.0.wwnn", h).c_str(), value);
      if (lastRead != CNA_STATUS_SUCCESS || std::memcmp(value, wwn.bytes, 8) != 0) continue;
      st = demoGetString(f, key("host.cna.ethernet.hba.%u.port.0.serial", h).c_str(), rec.serialNumber,
                         sizeof rec.serialNumber);
      if (st != CNA_STATUS_SUCCESS) return st;
      rec.adapterIndex = h;
      rec.backEnd = CNA_BACKEND_DEMO;
      return registerAdapter(adapterHandle, rec);
    }
    return lastRead != CNA_STATUS_SUCCESS ? lastRead : CNA_STATUS_NOT_FOUND;
  }

  if (cnaIsCacheDataMode()) {
    CacheRecordsGuard records;  // the record is used after its lookup
    const CacheCNAPort* port = FindCacheCNAPortByWWN(wwn.bytes);
    if (port != nullptr && !port->hasDevice) return CNA_STATUS_NOT_FOUND;
    uint32_t handle = 0;
    if (port != nullptr && openCachedDevice(port, &handle) == MV_STATUS_SUCCESS) {
      rec.deviceInstance = port->deviceInstance;
      rec.deviceHandle = handle;
      rec.backEnd = CNA_BACKEND_MVLIB;
      rec.deviceID = port->chipProperty.deviceId;
      copySerial(rec.serialNumber, port->AdapterProperties.serialNumber);
      return registerAdapter(adapterHandle, rec);
    }
  }

  st = CNA_STATUS_NOT_FOUND;
  scanEthernetDevices("cnaOpenAdapterByWWN", [&](const ScanDevice& d) {
    if (std::memcmp(d.node.nodeWwn, wwn.bytes, 8) != 0) return false;
    fillFromDevice(rec, d);
    st = CNA_STATUS_SUCCESS;
    return true;
  });
  if (st != CNA_STATUS_SUCCESS) return st;
  return registerAdapter(adapterHandle, rec);
}

CNA_EXPORT CNA_STATUS cnaCloseAdapter(CNA_HANDLE adapterHandle) {
  if (!gLibraryLoaded) return CNA_STATUS_LIBRARY_NOT_LOADED;
  adapterData* rec = nullptr;
  CNA_STATUS st = cnaParseAdapterHandle(adapterHandle, &rec);
  if (st != CNA_STATUS_SUCCESS) return st;
  if (rec->backEnd == CNA_BACKEND_MVLIB && rec->deviceHandle != 0) mvMVCloseDevice(rec->deviceHandle);
  return cnaDeleteHandle(adapterHandle);
}

// ---- exports: aliases -----------------------------------------------------------------

namespace {

constexpr char kAdapterAliasKey[] = "host.cna.ethernet.hba.%u.hba.alias";

}  // namespace

namespace {

// The property-file key of the adapter's alias, after the handle is validated.
CNA_STATUS adapterAliasKey(CNA_HANDLE adapterHandle, std::string* out) {
  CNA_STATUS st = validateAdapterHandle(adapterHandle, nullptr);
  if (st != CNA_STATUS_SUCCESS) {
    LOG_ERROR("validateAdapterHandle() failed with error %u:%s", st, statusText(st));
    return st;
  }
  uint32_t number = 0;
  st = getAdapterPropertiesIndex(adapterHandle, &number);
  if (st == CNA_STATUS_SUCCESS) *out = key(kAdapterAliasKey, number);
  return st;
}

}  // namespace

CNA_EXPORT CNA_STATUS cnaSetAdapterAlias(CNA_HANDLE adapterHandle, const char* alias) {
  if (!gLibraryLoaded) return CNA_STATUS_LIBRARY_NOT_LOADED;
  if (!alias) return CNA_STATUS_INVALID_PARAMETER;
  if (strnlen(alias, 32) >= 32) return CNA_STATUS_OUT_OF_RANGE;
  // Refused before the adapter's place in the file is looked up, which may
  // add the adapter: a refused alias leaves the file as it was.
  if (std::strpbrk(alias, "\r\n") != nullptr) {
    LOG_ERROR("cnaSetAdapterAlias() alias holds a line break; not written");
    return CNA_STATUS_INVALID_PARAMETER;
  }
  wzAccessMutexGuard access;
  if (!access.taken()) return CNA_STATUS_MUTEX_ERROR;
  std::string aliasKey;
  if (CNA_STATUS st = adapterAliasKey(adapterHandle, &aliasKey)) return st;
  return demoSetString(nullptr, aliasKey.c_str(), alias, gDemoMode ? 0 : 1);
}

CNA_EXPORT CNA_STATUS cnaGetAdapterAlias(CNA_HANDLE adapterHandle, char* alias, int64_t size) {
  if (!gLibraryLoaded) return CNA_STATUS_LIBRARY_NOT_LOADED;
  if (!alias || size < 0) return CNA_STATUS_INVALID_PARAMETER;
  wzAccessMutexGuard access;
  std::string aliasKey;
  CNA_STATUS st = adapterAliasKey(adapterHandle, &aliasKey);
  if (st != CNA_STATUS_SUCCESS) return st;
  st = demoGetString(nullptr, aliasKey.c_str(), alias, size_t(size));
  if (st == CNA_STATUS_DEMO_PROPERTY_NOT_FOUND && !gDemoMode) {
    if (size == 0) return CNA_STATUS_BUFFER_TOO_SMALL;
    alias[0] = '\0';
    return CNA_STATUS_SUCCESS;
  }
  return st;
}

// ---- exports: chip families ---------------------------------------------------------

namespace {

struct FamilyTest {
  const char* name;
  bool (*test)(uint16_t deviceId);
};
constexpr FamilyTest kR4VGeneration{"cnaGetIsR4VGenerationAdapter", isR4VGenerationDeviceId};
constexpr FamilyTest kR4V{"cnaGetIsR4VAdapter", isR4VDeviceId};
constexpr FamilyTest kBrisa{"cnaGetIsBrisaAdapter", isBrisaDeviceId};
constexpr FamilyTest kCorla{"cnaGetIsCorlaAdapter", isCorlaDeviceId};
constexpr FamilyTest kDravent{"cnaGetIsDraventAdapter", isDraventDeviceId};

CNA_STATUS getIsFamily(const FamilyTest& family, uint32_t adapterHandle, uint8_t* answer) {
  if (!answer) return CNA_STATUS_INVALID_PARAMETER;
  if (!gLibraryLoaded) return CNA_STATUS_LIBRARY_NOT_LOADED;
  adapterData* rec = nullptr;
  CNA_STATUS st = validateAdapterHandle(adapterHandle, &rec);
  if (st != CNA_STATUS_SUCCESS) {
    LOG_ERROR("%s() invalid port handle - error %d:%s", family.name, st, statusText(st));
    return st;
  }
  uint16_t deviceId = rec->deviceID;
  if (deviceId == 0) {
    uint16_t vendor = 0, subsysVendor = 0, subsys = 0;
    st = getCacheAdapterDeviceID(rec->serialNumber, &vendor, &deviceId, &subsysVendor, &subsys);
    if (st != CNA_STATUS_SUCCESS) {
      LOG_ERROR("%s() getCacheAdapterDeviceID() failed with error %d:%s", family.name, st, statusText(st));
      return st;
    }
  }
  *answer = family.test(deviceId) ? 1 : 0;
  return CNA_STATUS_SUCCESS;
}

CNA_BOOL isFamily(const FamilyTest& family, uint32_t adapterHandle) {
  uint8_t answer = 0;
  return getIsFamily(family, adapterHandle, &answer) == CNA_STATUS_SUCCESS ? answer : 0;
}

}  // namespace

CNA_EXPORT CNA_STATUS cnaGetIsR4VGenerationAdapter(CNA_HANDLE h, CNA_BOOL* answer) {
  return getIsFamily(kR4VGeneration, h, answer);
}
CNA_EXPORT CNA_STATUS cnaGetIsR4VAdapter(CNA_HANDLE h, CNA_BOOL* answer) { return getIsFamily(kR4V, h, answer); }
CNA_EXPORT CNA_STATUS cnaGetIsBrisaAdapter(CNA_HANDLE h, CNA_BOOL* answer) { return getIsFamily(kBrisa, h, answer); }
CNA_EXPORT CNA_STATUS cnaGetIsCorlaAdapter(CNA_HANDLE h, CNA_BOOL* answer) { return getIsFamily(kCorla, h, answer); }
CNA_EXPORT CNA_STATUS cnaGetIsDraventAdapter(CNA_HANDLE h, CNA_BOOL* answer) {
  return getIsFamily(kDravent, h, answer);
}
CNA_EXPORT CNA_BOOL cnaIsR4VGenerationAdapter(CNA_HANDLE h) { return isFamily(kR4VGeneration, h); }
CNA_EXPORT CNA_BOOL cnaIsR4VAdapter(CNA_HANDLE h) { return isFamily(kR4V, h); }
CNA_EXPORT CNA_BOOL cnaIsBrisaAdapter(CNA_HANDLE h) { return isFamily(kBrisa, h); }
CNA_EXPORT CNA_BOOL cnaIsCorlaAdapter(CNA_HANDLE h) { return isFamily(kCorla, h); }
CNA_EXPORT CNA_BOOL cnaIsDraventAdapter(CNA_HANDLE h) { return isFamily(kDravent, h); }

// ---- exports: chip reset and boot-code defaults ---------------------------------------

CNA_EXPORT CNA_STATUS cnaIsChipResetSupported(CNA_HANDLE, CNA_BOOL* supported) {
  if (!supported) return CNA_STATUS_INVALID_PARAMETER;
  *supported = 0;
  return CNA_STATUS_SUCCESS;
}

CNA_EXPORT CNA_STATUS cnawzfuPreserveKTPDefaults(const uint8_t* oldImage, uint8_t* newImage, uint32_t length) {
  if (!oldImage || !newImage) return CNA_STATUS_INVALID_PARAMETER;
  return wzfuPreserveKTPDefaults(oldImage, newImage, length) == 0 ? CNA_STATUS_SUCCESS
                                                                   : CNA_STATUS_FLASH_DATA_INVALID;
}
