// A port's place in the property file and the aliases kept there.
#define CNA_LOG_UNIT "cnaDemo"
#include "cnaPortPlaces.h"

#include "cnaAdapters.h"
#include "cnaLog.h"

#include <cstring>

namespace cnaPortPlace {

namespace {

constexpr uint32_t kMaxCount = kMaxPropertyCount;

bool sameMac(const uint8_t* a, const uint8_t* b) { return std::memcmp(a, b, 6) == 0; }

// The slot of a port new to its adapter's entry. Its port number is the slot
// when that is free (the numbers the file has always used for two-port
// adapters); a four-port adapter numbers its functions 0, 1, 0, 1, so a taken
// slot gives the first free one instead of replacing another port.
uint32_t freeSlot(uint32_t occupied, uint32_t portNumber) {
  if (portNumber >= kMaxCount || !(occupied & (1u << portNumber))) return portNumber;
  for (uint32_t p = 0; p < kMaxCount; ++p)
    if (!(occupied & (1u << p))) return p;
  return portNumber;
}

// A count read from the file: `missing` when the key is not there, at most 32.
CNA_STATUS readCount(cnaPropertyFile* f, const std::string& k, uint32_t missing, uint32_t* out) {
  CNA_STATUS st = demoGetUINT32(f, k.c_str(), out);
  if (st == CNA_STATUS_DEMO_PROPERTY_NOT_FOUND) {
    *out = missing;
    return CNA_STATUS_SUCCESS;
  }
  if (*out > kMaxCount) *out = kMaxCount;
  return st;
}

}  // namespace

std::string portKey(uint32_t h, uint32_t p, const char* leaf) {
  return cnaPropertyKey("host.cna.ethernet.hba.%u.port.%u.", h, p) + leaf;
}
std::string portCountKey(uint32_t h) { return cnaPropertyKey("host.cna.ethernet.hba.%u.port.count", h); }

// The place of a port in the file, with the file open; see getPortPropertyIndices.
CNA_STATUS findOrAddPort(cnaPropertyFile* f, portData* pd, uint32_t* hbaOut, uint32_t* portOut) {
  MACADDR stored{};
  if (demoGetMACADDR(f, portKey(pd->propertiesHbaIndex, pd->propertiesPortIndex, "mac.address").c_str(), &stored) ==
          CNA_STATUS_SUCCESS &&
      sameMac(stored.addr, pd->MAC)) {
    *hbaOut = pd->propertiesHbaIndex;
    *portOut = pd->propertiesPortIndex;
    return CNA_STATUS_SUCCESS;
  }
  uint32_t scanCount = 0;
  readCount(f, kHbaCountKey, kMaxCount, &scanCount);
  uint32_t newCount = 0;
  bool serialFound = false, portFound = false;
  uint32_t serialHba = 0, serialPort = 0, foundHba = 0, foundPort = 0;
  uint32_t occupied[kMaxCount] = {};  // per hba, a bit for each slot holding a port
  for (uint32_t h = 0; h < scanCount; ++h) {
    uint32_t ports = 0;
    readCount(f, portCountKey(h), 2, &ports);
    for (uint32_t p = 0; p < ports; ++p) {
      char serial[32];
      if (demoGetString(f, portKey(h, p, "serial").c_str(), serial, sizeof serial) != CNA_STATUS_SUCCESS) continue;
      MACADDR mac{};
      if (demoGetMACADDR(f, portKey(h, p, "mac.address").c_str(), &mac) != CNA_STATUS_SUCCESS) {
        LOG_TRACE("Bad properties file, macaddr is missing for port");
        continue;
      }
      newCount = h + 1;
      occupied[h] |= 1u << p;
      if (std::strncmp(serial, pd->serialNumber, 32) != 0) continue;
      serialFound = true;
      serialHba = h;
      serialPort = p;
      if (sameMac(mac.addr, pd->MAC)) {
        portFound = true;
        foundHba = h;
        foundPort = p;
      }
    }
  }
  uint32_t hba = foundHba, port = foundPort;
  if (!portFound) {
    port = pd->portNumber;
    if (!serialFound) {
      hba = newCount++;
    } else {
      hba = serialHba;
      port = freeSlot(occupied[hba], pd->portNumber);
    }
  }
  if (newCount != scanCount) {
    if (CNA_STATUS st = demoSetUINT32(f, kHbaCountKey, newCount, 1)) return st;
  }
  if (!portFound) {
    const uint32_t ports = (serialFound && serialPort > port ? serialPort : port) + 1;
    MACADDR mac{};
    std::memcpy(mac.addr, pd->MAC, 6);
    if (CNA_STATUS st = demoSetUINT32(f, portCountKey(hba).c_str(), ports, 1)) return st;
    if (CNA_STATUS st = demoSetString(f, portKey(hba, port, "serial").c_str(), pd->serialNumber, 1)) return st;
    if (CNA_STATUS st = demoSetMACADDR(f, portKey(hba, port, "mac.address").c_str(), &mac, 1)) return st;
  }
  {
    wzLockGuard lock(gProcessLock);
    pd->propertiesHbaIndex = hba;
    pd->propertiesPortIndex = port;
  }
  *hbaOut = hba;
  *portOut = port;
  return CNA_STATUS_SUCCESS;
}

}  // namespace cnaPortPlace

using cnaPortPlace::portKey;
using cnaPortPlace::withPort;

CNA_STATUS getPortPropertyIndices(uint32_t portHandle, uint32_t* hba, uint32_t* port) {
  return withPort(portHandle, [&](cnaPropertyFile*, uint32_t h, uint32_t p) {
    if (hba) *hba = h;
    if (port) *port = p;
    return CNA_STATUS_SUCCESS;
  });
}

CNA_STATUS getPortAliasProperty(uint32_t hba, uint32_t port, char* out, uint64_t size) {
  if (!out && size) return CNA_STATUS_INVALID_PARAMETER;
  CNA_STATUS st = demoGetString(nullptr, portKey(hba, port, "port.alias").c_str(), out, static_cast<size_t>(size));
  if (st == CNA_STATUS_DEMO_PROPERTY_NOT_FOUND) {
    if (size == 0) return CNA_STATUS_BUFFER_TOO_SMALL;
    out[0] = '\0';
    return CNA_STATUS_SUCCESS;
  }
  return st;
}

CNA_STATUS setPortAliasProperty(uint32_t portHandle, const char* alias) {
  if (!alias) return CNA_STATUS_INVALID_PARAMETER;
  return withPort(portHandle, [&](cnaPropertyFile* f, uint32_t h, uint32_t p) {
    return demoSetString(f, portKey(h, p, "port.alias").c_str(), alias, 1);
  });
}

