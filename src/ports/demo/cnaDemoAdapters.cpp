// Adapters of the demo back-end (kind 1): the source of demo mode, answered
// from the "host.cna.ethernet.hba.*" keys of the property file.
#include "cnaAdapterBackEnd.h"
#include "cnaAdapters.h"
#include "cnaDemoPorts.h"
#include "cnaProperties.h"
#include "cnaUtil.h"

#include <cstring>

namespace {

// The number of hbas the file claims, bounded.
CNA_STATUS hbaCount(cnaPropertyFile* f, uint32_t* count) {
  CNA_STATUS st = demoGetUINT32(f, kHbaCountKey, count);
  if (st == CNA_STATUS_SUCCESS && *count > kMaxPropertyCount) *count = kMaxPropertyCount;
  return st;
}

// Opens the shared property file and reads its bounded hba count.
CNA_STATUS openHbas(cnaPropertyFilePtr& file, uint32_t* count) {
  file.reset(openSharedPropertiesFile());
  if (!file) return CNA_STATUS_FILE_ACCESS;
  return hbaCount(file.get(), count);
}

CNA_STATUS registerIdentifiers() {
  cnaPropertyFilePtr file;
  uint32_t count = 0;
  CNA_STATUS result = openHbas(file, &count);
  if (!file) return result;
  if (result == CNA_STATUS_SUCCESS) {
    for (uint32_t h = 0; h < count; ++h) {
      char serial[32];
      if (demoGetString(file.get(), cnaPropertyKey(kHbaSerialKey, h).c_str(), serial, sizeof serial) ==
          CNA_STATUS_SUCCESS)
        cnaGetAdapterNumberForName(serial);
    }
  }
  return result;
}

// The file's count within the limit every walk of the hbas keeps.
CNA_STATUS getNumberOfAdapters(uint32_t* count) { return hbaCount(nullptr, count); }

CNA_STATUS openByIndex(uint32_t adapterIndex, adapterData* rec) {
  cnaPropertyFilePtr file(openSharedPropertiesFile());
  if (!file) return CNA_STATUS_FILE_ACCESS;
  uint32_t count = 0;
  CNA_STATUS st = hbaCount(file.get(), &count);
  if (st != CNA_STATUS_SUCCESS) return st;
  if (adapterIndex >= count) return CNA_STATUS_OUT_OF_RANGE;
  st = demoGetString(file.get(), cnaPropertyKey(kHbaSerialKey, adapterIndex).c_str(), rec->serialNumber,
                     sizeof rec->serialNumber);
  if (st != CNA_STATUS_SUCCESS) return st;
  rec->adapterIndex = adapterIndex;
  rec->backEnd = CNA_BACKEND_DEMO;
  return CNA_STATUS_SUCCESS;
}

CNA_STATUS openByMAC(MACADDR mac, adapterData* rec, uint32_t* portIndex) {
  cnaPropertyFilePtr file;
  uint32_t count = 0;
  CNA_STATUS st = openHbas(file, &count);
  if (st != CNA_STATUS_SUCCESS) return st;
  cnaPropertyFile* f = file.get();
  CNA_STATUS lastFailure = CNA_STATUS_SUCCESS;
  for (uint32_t h = 0; h < count; ++h) {
    char serial[32];
    st = demoGetString(f, cnaPropertyKey(kHbaSerialKey, h).c_str(), serial, sizeof serial);
    if (st != CNA_STATUS_SUCCESS) return st;
    uint32_t ports = 0;
    st = demoGetUINT32(f, cnaPropertyKey("host.cna.ethernet.hba.%u.port.count", h).c_str(), &ports);
    if (st != CNA_STATUS_SUCCESS) return st;
    if (ports > kMaxPropertyCount) ports = kMaxPropertyCount;
    for (uint32_t p = 0; p < ports; ++p) {
      for (const char* format :
           {"host.cna.ethernet.hba.%u.port.%u.mac.address", "host.cna.ethernet.hba.%u.port.%u.assigned.mac.address"}) {
        MACADDR value{};
        st = demoGetMACADDR(f, cnaPropertyKey(format, h, p).c_str(), &value);
        if (st != CNA_STATUS_SUCCESS) {
          lastFailure = st;
          continue;
        }
        if (std::memcmp(value.addr, mac.addr, 6) == 0) {
          safeStrCopy(rec->serialNumber, serial, sizeof rec->serialNumber);
          rec->adapterIndex = h;
          rec->backEnd = CNA_BACKEND_DEMO;
          *portIndex = p;
          return CNA_STATUS_SUCCESS;
        }
      }
    }
  }
  return lastFailure != CNA_STATUS_SUCCESS ? lastFailure : CNA_STATUS_NOT_FOUND;
}

CNA_STATUS openByWWN(WWN wwn, adapterData* rec) {
  cnaPropertyFilePtr file;
  uint32_t count = 0;
  CNA_STATUS st = openHbas(file, &count);
  if (st != CNA_STATUS_SUCCESS) return st;
  cnaPropertyFile* f = file.get();
  CNA_STATUS lastRead = CNA_STATUS_SUCCESS;
  for (uint32_t h = 0; h < count; ++h) {
    uint8_t value[8];
    lastRead = demoGetWWN(f, cnaPropertyKey("host.cna.fc.hba.%u.port.0.wwnn", h).c_str(), value);
    if (lastRead != CNA_STATUS_SUCCESS || std::memcmp(value, wwn.bytes, 8) != 0) continue;
    st = demoGetString(f, cnaPropertyKey(kHbaSerialKey, h).c_str(), rec->serialNumber, sizeof rec->serialNumber);
    if (st != CNA_STATUS_SUCCESS) return st;
    rec->adapterIndex = h;
    rec->backEnd = CNA_BACKEND_DEMO;
    return CNA_STATUS_SUCCESS;
  }
  return lastRead != CNA_STATUS_SUCCESS ? lastRead : CNA_STATUS_NOT_FOUND;
}

// A demo record stands for no device.
CNA_STATUS checkDevice(uint32_t, adapterData*) { return CNA_STATUS_SUCCESS; }

const cnaAdapterBackEnd kDemoAdapterBackEnd{
    .registerIdentifiers = registerIdentifiers,
    .getNumberOfAdapters = getNumberOfAdapters,
    .openByIndex = openByIndex,
    .openByMAC = openByMAC,
    .openByWWN = openByWWN,
    .checkDevice = checkDevice,
};

}  // namespace

const cnaAdapterBackEnd* demoAdapterBackEnd() { return &kDemoAdapterBackEnd; }
