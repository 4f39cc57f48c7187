// The demo back-end: every per-port value read from and written to the
// property file under "host.cna.ethernet.hba.<h>.port.<p>.", the three demo
// opens and the demo enumeration, and the back-end's table for the port front
// end. The port's place in the file is cnaPortPlaces.cpp's.
#define CNA_LOG_UNIT "cnaDemo"
#include "cnaDemoPorts.h"
#include "cnaFrontEnd.h"

#include "cnaAdapters.h"
#include "cnaHandles.h"
#include "cnaLog.h"
#include "cnaPortBackEnd.h"
#include "cnaPortPlaces.h"
#include "cnaPorts.h"
#include "cnaProperties.h"
#include "cnaRecords.h"
#include "cnaUtil.h"
#include "wzLock.h"
#include "wzhw.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace {

constexpr uint32_t kMaxCount = kMaxPropertyCount;

std::string wwpnKey(uint32_t h, uint32_t p) { return cnaPropertyKey("host.cna.fc.hba.%u.port.%u.wwpn", h, p); }
std::string wwnnKey(uint32_t h, uint32_t p) { return cnaPropertyKey("host.cna.fc.hba.%u.port.%u.wwnn", h, p); }

bool sameMac(const uint8_t* a, const uint8_t* b) { return std::memcmp(a, b, 6) == 0; }

using cnaPortPlace::portCountKey;
using cnaPortPlace::portKey;
using cnaPortPlace::withPort;

// Flow-control modes as a second output reports them.
uint32_t secondMode(uint32_t mode) { return mode == 2 ? CNA_TOE_RX_TX_ENABLE : mode; }

// One key of the port, read or written.
template <class T>
CNA_STATUS getU32(uint32_t portHandle, const char* leaf, T* out) {
  if (!out) return CNA_STATUS_INVALID_PARAMETER;
  return withPort(portHandle, [&](cnaPropertyFile* f, uint32_t h, uint32_t p) {
    uint32_t v = 0;
    CNA_STATUS st = demoGetUINT32(f, portKey(h, p, leaf).c_str(), &v);
    if (st == CNA_STATUS_SUCCESS) *out = static_cast<T>(v);
    return st;
  });
}
CNA_STATUS getBool(uint32_t portHandle, const char* leaf, uint8_t* out) {
  if (!out) return CNA_STATUS_INVALID_PARAMETER;
  return withPort(portHandle, [&](cnaPropertyFile* f, uint32_t h, uint32_t p) {
    return demoGetBOOLEAN(f, portKey(h, p, leaf).c_str(), out);
  });
}
CNA_STATUS setU32(uint32_t portHandle, const char* leaf, uint32_t value) {
  return withPort(portHandle, [&](cnaPropertyFile* f, uint32_t h, uint32_t p) {
    return demoSetUINT32(f, portKey(h, p, leaf).c_str(), value, 0);
  });
}
CNA_STATUS setU8(uint32_t portHandle, const char* leaf, uint8_t value) {
  return withPort(portHandle, [&](cnaPropertyFile* f, uint32_t h, uint32_t p) {
    return demoSetUINT8(f, portKey(h, p, leaf).c_str(), value);
  });
}

// A demo port record; deviceID is the Dravent one.
CNA_STATUS registerDemoPort(const char* serial, const uint8_t* mac, const uint8_t* wwn, uint32_t h, uint32_t p,
                            uint32_t* portHandle) {
  portData r{};
  safeStrCopy(r.serialNumber, serial, sizeof r.serialNumber);
  std::memcpy(r.MAC, mac, 6);
  std::memcpy(r.portWWN, wwn, 8);
  r.propertiesHbaIndex = h;
  r.propertiesPortIndex = p;
  r.deviceID = demoPortDeviceID();
  r.portBackEnd = CNA_BACKEND_DEMO;
  return cnaCreatePortHandle(portHandle, &r);
}

const char* const kXgmacNames[42] = {
    "txPkts", "txOctets", "txMulticastPkts", "txBroadcastPkts", "txUnicastPkts", "txControlPkts", "txPausePkts",
    "txPkts64Octets", "txPkts65to127Octets", "txPkts128to255Octets", "txPkts256to511Octets", "txPkts512to1023Octets",
    "txPkts1024to1518Octets", "txPkts1519toMaxOctets", "txUndersizePkts", "txOversizePkts", "rxOctets", "rxOctetsOK",
    "rxPkts", "rxPktsOK", "rxBroadcastPkts", "rxMulticastPkts", "rxUnicastPkts", "rxUndersizePkts", "rxOversizePkts",
    "rxJabberPkts", "rxUndersizeFCSerrorPkts", "rxDropEvents", "rxFCSerrorPkts", "rxAlignError", "rxLengthError",
    "rxSymbolError", "rxInternalMACError", "rxPkts64Octets", "rxPkts65to127Octets", "rxPkts128to255Octets",
    "rxPkts256to511Octets", "rxPkts512to1023Octets", "rxPkts1024to1518Octets", "rxPkts1519toMaxOctets",
    "rxControlPkts", "rxPausePkts"};

}  // namespace

// ---- identity, opens, enumeration ----------------------------------------------------

uint16_t demoPortDeviceID() { return wzhw::kDraventAdapterId; }

CNA_STATUS demoEnumerateAdapters() {
  cnaPropertyFilePtr file(openSharedPropertiesFile());
  if (!file) return CNA_STATUS_FILE_ACCESS;
  cnaPropertyFile* f = file.get();
  uint32_t count = 0;
  CNA_STATUS st = demoGetUINT32(f, kHbaCountKey, &count);
  if (st != CNA_STATUS_SUCCESS) return st;
  if (count > kMaxCount) count = kMaxCount;
  for (uint32_t h = 0; h < count; ++h) {
    char serial[32];
    if (demoGetString(f, portKey(h, 0, "serial").c_str(), serial, sizeof serial) != CNA_STATUS_SUCCESS) continue;
    uint32_t ports = 0;
    if ((st = demoGetUINT32(f, portCountKey(h).c_str(), &ports)) != CNA_STATUS_SUCCESS) continue;
    if (ports > kMaxCount) ports = kMaxCount;
    for (uint32_t p = 0; p < ports; ++p) {
      MACADDR mac{};
      st = demoGetMACADDR(f, portKey(h, p, "mac.address").c_str(), &mac);
      if (st == CNA_STATUS_SUCCESS) registerAdapterIdentifier(serial, mac);
    }
  }
  return st;
}

CNA_STATUS demoOpenPortByAdapter(uint32_t adapterHandle, uint32_t portIndex, uint32_t* portHandle) {
  if (!portHandle) return CNA_STATUS_INVALID_PARAMETER;
  uint32_t h = 0;
  if (CNA_STATUS st = getAdapterPropertiesIndex(adapterHandle, &h)) return st;
  adapterProperties props{};
  if (CNA_STATUS st = cnaFrontEndGetAdapterProperties(adapterHandle, &props)) {
    LOG_TRACE("cnaGetAdapterProperties() failed with error %lu:%s", static_cast<unsigned long>(st),
              cnaGetStatusDescription(st));
    return st;
  }
  // Demo adapters count their ports in the file (no physical port is found).
  if (portIndex >= props.portCount) {
    LOG_TRACE("cnaOpenPortByAdapter() index %u does not match portcount %u", portIndex, props.portCount);
    return CNA_STATUS_NOT_FOUND;
  }
  MACADDR mac{};
  uint8_t wwn[8] = {};
  if (CNA_STATUS st = demoGetMACADDR(nullptr, portKey(h, portIndex, "mac.address").c_str(), &mac)) return st;
  if (CNA_STATUS st = demoGetWWN(nullptr, wwpnKey(h, portIndex).c_str(), wwn)) return st;
  adapterData* ad = nullptr;
  if (cnaParseAdapterHandle(adapterHandle, &ad) != CNA_STATUS_SUCCESS) return CNA_STATUS_INVALID_HANDLE;
  return registerDemoPort(ad->serialNumber, mac.addr, wwn, h, portIndex, portHandle);
}

CNA_STATUS demoOpenPortByPhysMACAddr(MACADDR wanted, uint32_t* portHandle) {
  if (!portHandle) return CNA_STATUS_INVALID_PARAMETER;
  cnaPropertyFilePtr file(openSharedPropertiesFile());
  if (!file) return CNA_STATUS_FILE_ACCESS;
  cnaPropertyFile* f = file.get();
  uint32_t count = 0;
  if (CNA_STATUS st = demoGetUINT32(f, kHbaCountKey, &count)) return st;
  for (uint32_t h = 0; h < count; ++h) {
    uint32_t ports = 0;
    if (CNA_STATUS st = demoGetUINT32(f, portCountKey(h).c_str(), &ports)) return st;
    for (uint32_t p = 0; p < ports; ++p) {
      MACADDR mac{};
      uint8_t wwn[8] = {};
      if (demoGetMACADDR(f, portKey(h, p, "mac.address").c_str(), &mac) != CNA_STATUS_SUCCESS) continue;
      if (demoGetWWN(f, wwpnKey(h, p).c_str(), wwn) != CNA_STATUS_SUCCESS) continue;
      if (!sameMac(mac.addr, wanted.addr)) continue;
      char serial[32];
      if (CNA_STATUS st = demoGetString(f, portKey(h, 0, "serial").c_str(), serial, sizeof serial)) return st;
      return registerDemoPort(serial, mac.addr, wwn, h, p, portHandle);
    }
  }
  return CNA_STATUS_NOT_FOUND;
}

CNA_STATUS demoOpenPortByPortWWN(WWN wanted, uint32_t* portHandle) {
  if (!portHandle) return CNA_STATUS_INVALID_PARAMETER;
  uint8_t want[8];
  std::memcpy(want, &wanted, 8);
  cnaPropertyFilePtr file(openSharedPropertiesFile());
  if (!file) return CNA_STATUS_FILE_ACCESS;
  cnaPropertyFile* f = file.get();
  uint32_t count = 0;
  if (CNA_STATUS st = demoGetUINT32(f, kHbaCountKey, &count)) return st;
  for (uint32_t h = 0; h < count; ++h) {
    char serial[32];
    uint32_t ports = 0;
    if (CNA_STATUS st = demoGetString(f, portKey(h, 0, "serial").c_str(), serial, sizeof serial)) return st;
    if (CNA_STATUS st = demoGetUINT32(f, portCountKey(h).c_str(), &ports)) return st;
    bool matched = false;
    for (uint32_t p = 0; p < ports; ++p) {
      uint8_t wwn[8] = {};
      if (demoGetWWN(f, wwnnKey(h, p).c_str(), wwn) != CNA_STATUS_SUCCESS) continue;
      if (std::memcmp(wwn, want, 8) != 0) continue;
      matched = true;
      MACADDR mac{};
      if (demoGetMACADDR(f, portKey(h, p, "mac.address").c_str(), &mac) != CNA_STATUS_SUCCESS) continue;
      if (CNA_STATUS st = demoGetString(f, portKey(h, 0, "serial").c_str(), serial, sizeof serial)) return st;
      return registerDemoPort(serial, mac.addr, wwn, h, p, portHandle);
    }
    if (matched) break;
  }
  return CNA_STATUS_NOT_FOUND;
}

CNA_STATUS demoGetPortNo(uint32_t portHandle, uint32_t* portNumber) {
  if (!portNumber) return CNA_STATUS_INVALID_PARAMETER;
  uint32_t h = 0;
  return getPortPropertyIndices(portHandle, &h, portNumber);
}

CNA_STATUS demoGetPortAlias(uint32_t portHandle, char* out, uint64_t size) {
  if (!out && size) return CNA_STATUS_INVALID_PARAMETER;
  return withPort(portHandle, [&](cnaPropertyFile* f, uint32_t h, uint32_t p) {
    return demoGetString(f, portKey(h, p, "port.alias").c_str(), out, static_cast<size_t>(size));
  });
}

CNA_STATUS demoGetPhysicalMACAddress(uint32_t portHandle, MACADDR* out) {
  if (!out) return CNA_STATUS_INVALID_PARAMETER;
  return withPort(portHandle, [&](cnaPropertyFile* f, uint32_t h, uint32_t p) {
    return demoGetMACADDR(f, portKey(h, p, "mac.address").c_str(), out);
  });
}

CNA_STATUS demoGetPortBandwidth(uint32_t portHandle, uint32_t* mbits) {
  if (!mbits) return CNA_STATUS_INVALID_PARAMETER;
  return withPort(portHandle, [&](cnaPropertyFile*, uint32_t, uint32_t) {
    *mbits = 10000;
    return CNA_STATUS_SUCCESS;
  });
}

// ---- settings ---------------------------------------------------------------------------

CNA_STATUS demoGetPortVLANID(uint32_t portHandle, uint32_t* vlanId) { return getU32(portHandle, "phyportvlan.id", vlanId); }
CNA_STATUS demoSetPortVLANID(uint32_t portHandle, uint32_t vlanId) {
  return withPort(portHandle, [&](cnaPropertyFile* f, uint32_t h, uint32_t p) {
    return demoSetUINT64(f, portKey(h, p, "phyportvlan.id").c_str(), vlanId);
  });
}

CNA_STATUS demoGetWOLConfig(uint32_t portHandle, cnaWOLConfig* out) {
  if (!out) return CNA_STATUS_INVALID_PARAMETER;
  return withPort(portHandle, [&](cnaPropertyFile* f, uint32_t h, uint32_t p) {
    if (CNA_STATUS st = demoGetBOOLEAN(f, portKey(h, p, "wol.enabled").c_str(), &out->enabled)) return st;
    return demoGetUINT64(f, portKey(h, p, "wol.wakeupEvents").c_str(), &out->wakeUpOptions);
  });
}
CNA_STATUS demoSetWOLConfig(uint32_t portHandle, const cnaWOLConfig* config) {
  if (!config) return CNA_STATUS_INVALID_PARAMETER;
  return withPort(portHandle, [&](cnaPropertyFile* f, uint32_t h, uint32_t p) {
    if (CNA_STATUS st = demoSetUINT8(f, portKey(h, p, "wol.enabled").c_str(), config->enabled)) return st;
    return demoSetUINT64(f, portKey(h, p, "wol.wakeupEvents").c_str(), config->wakeUpOptions);
  });
}

// The settings of one key each: the getter's key, then the setter's (a few
// pairs read one key and write another).
#define DEMO_U32_SETTING(Name, getKey, setKey)                                                     \
  CNA_STATUS demoGet##Name(uint32_t portHandle, uint32_t* out) { return getU32(portHandle, getKey, out); } \
  CNA_STATUS demoSet##Name(uint32_t portHandle, uint32_t value) { return setU32(portHandle, setKey, value); }
#define DEMO_BOOL_SETTING(Name, getKey, setKey)                                                    \
  CNA_STATUS demoGet##Name(uint32_t portHandle, uint8_t* out) { return getBool(portHandle, getKey, out); } \
  CNA_STATUS demoSet##Name(uint32_t portHandle, uint8_t value) { return setU8(portHandle, setKey, value); }

DEMO_U32_SETTING(RxCompletionQueueSize, "rxCompletionQueueSize", "rxCompletionQueueSize")
DEMO_U32_SETTING(TxWorkQueueSize, "txWorkQueueSize", "txWorkQueueSize")
DEMO_U32_SETTING(GiantSendOffloadEnabled, "giantSendOffload", "giantSendOffload")
DEMO_BOOL_SETTING(InterruptModerationEnabled, "interruptModerationEnabled", "interruptModerationEnabled")
DEMO_BOOL_SETTING(HeaderDataSplitEnabled, "headerDataSplitEnabled", "headerDataSplit")
DEMO_BOOL_SETTING(RSSModeEnabled, "rssEnabled", "rssEnabled")
DEMO_BOOL_SETTING(PromiscuousModeEnabled, "promiscuousModeEnabled", "promiscuousModeEnabled")
DEMO_BOOL_SETTING(RateControlEnabled, "rateControlEnabled", "rateControlEnabled")

#undef DEMO_U32_SETTING
#undef DEMO_BOOL_SETTING

CNA_STATUS demoGetXGMACStatistics(uint32_t portHandle, cnaXGMACStatistics* out) {
  if (!out) return CNA_STATUS_INVALID_PARAMETER;
  return withPort(portHandle, [&](cnaPropertyFile* f, uint32_t h, uint32_t p) {
    auto* counters = reinterpret_cast<uint64_t*>(out);
    for (size_t i = 0; i < 42; ++i) {
      const std::string k = portKey(h, p, (std::string("stats.gmac.") + kXgmacNames[i]).c_str());
      if (CNA_STATUS st = demoGetUINT64(f, k.c_str(), &counters[i])) return st;
    }
    return CNA_STATUS_SUCCESS;
  });
}

CNA_STATUS demoGetLinkProperties(uint32_t portHandle, cnaLinkProperties* out) {
  if (!out) return CNA_STATUS_INVALID_PARAMETER;
  return withPort(portHandle, [&](cnaPropertyFile* f, uint32_t h, uint32_t p) {
    if (CNA_STATUS st = demoGetUINT64(f, portKey(h, p, "link.speed").c_str(), &out->linkSpeed)) return st;
    if (CNA_STATUS st = demoGetUINT32(f, portKey(h, p, "link.status").c_str(), &out->linkStatus)) return st;
    if (CNA_STATUS st = demoGetUINT32(f, portKey(h, p, "link.duplex").c_str(), &out->duplex)) return st;
    return demoGetBOOLEAN(f, portKey(h, p, "link.flowControlEnabled").c_str(), &out->flowControlEnabled);
  });
}

CNA_STATUS demoGetConfigLocalAdminAddress(uint32_t portHandle, MACADDR* out) {
  if (!out) return CNA_STATUS_INVALID_PARAMETER;
  return withPort(portHandle, [&](cnaPropertyFile* f, uint32_t h, uint32_t p) {
    return demoGetMACADDR(f, portKey(h, p, "assigned.mac.address").c_str(), out);
  });
}
CNA_STATUS demoSetConfigLocalAdminAddress(uint32_t portHandle, MACADDR mac) {
  return withPort(portHandle, [&](cnaPropertyFile* f, uint32_t h, uint32_t p) {
    return demoSetMACADDR(f, portKey(h, p, "assigned.mac.address").c_str(), &mac, 0);
  });
}

namespace {
CNA_STATUS getMode(uint32_t portHandle, const char* leaf, uint32_t* mode, uint32_t* second) {
  if (!mode) return CNA_STATUS_INVALID_PARAMETER;
  return withPort(portHandle, [&](cnaPropertyFile* f, uint32_t h, uint32_t p) {
    CNA_STATUS st = demoGetUINT32(f, portKey(h, p, leaf).c_str(), mode);
    if (second) *second = secondMode(*mode);
    return st;
  });
}
}  // namespace

CNA_STATUS demoGetFlowControl(uint32_t portHandle, uint32_t* mode, uint32_t* second) {
  return getMode(portHandle, "flowControl", mode, second);
}
CNA_STATUS demoSetFlowControl(uint32_t portHandle, uint32_t mode) {
  return setU32(portHandle, "flowControlEnabled", mode);
}
CNA_STATUS demoGetPriorityFlowControl(uint32_t portHandle, uint32_t* mode, uint32_t* second) {
  return getMode(portHandle, "priorityFlowControl", mode, second);
}
CNA_STATUS demoSetPriorityFlowControl(uint32_t portHandle, uint32_t mode) {
  return setU32(portHandle, "priorityFlowControl", mode);
}

namespace {
const char* const kChecksumLeaves[4] = {"tcp.ipv4.checksumOptions", "tcp.ipv6.checksumOptions",
                                        "udp.ipv4.checksumOptions", "udp.ipv6.checksumOptions"};
}  // namespace

CNA_STATUS demoGetChecksumOffloadConfig(uint32_t portHandle, cnaChecksumOffloadConfig* out,
                                        cnaChecksumOffloadConfig* second) {
  if (!out) return CNA_STATUS_INVALID_PARAMETER;
  uint32_t* const fields[4] = {&out->TCPv4Offload, &out->TCPv6Offload, &out->UDPv4Offload, &out->UDPv6Offload};
  CNA_STATUS st = withPort(portHandle, [&](cnaPropertyFile* f, uint32_t h, uint32_t p) {
    for (size_t i = 0; i < 4; ++i)
      if (CNA_STATUS s = demoGetUINT32(f, portKey(h, p, kChecksumLeaves[i]).c_str(), fields[i])) return s;
    return CNA_STATUS_SUCCESS;
  });
  if (second) {
    uint32_t* const copies[4] = {&second->TCPv4Offload, &second->TCPv6Offload, &second->UDPv4Offload,
                                 &second->UDPv6Offload};
    for (size_t i = 0; i < 4; ++i) *copies[i] = secondMode(*fields[i]);
  }
  return st;
}
CNA_STATUS demoSetChecksumOffloadConfig(uint32_t portHandle, const cnaChecksumOffloadConfig* config) {
  if (!config) return CNA_STATUS_INVALID_PARAMETER;
  const uint32_t values[4] = {config->TCPv4Offload, config->TCPv6Offload, config->UDPv4Offload, config->UDPv6Offload};
  return withPort(portHandle, [&](cnaPropertyFile* f, uint32_t h, uint32_t p) {
    for (size_t i = 0; i < 4; ++i)
      if (CNA_STATUS s = demoSetUINT32(f, portKey(h, p, kChecksumLeaves[i]).c_str(), values[i], 0)) return s;
    return CNA_STATUS_SUCCESS;
  });
}

CNA_STATUS demoGetLargeSendOffloadEnabled(uint32_t portHandle, uint32_t* mask) {
  if (!mask) return CNA_STATUS_INVALID_PARAMETER;
  *mask = 0;
  return withPort(portHandle, [&](cnaPropertyFile* f, uint32_t h, uint32_t p) {
    uint8_t v4 = 0, v6 = 0;
    if (CNA_STATUS st = demoGetBOOLEAN(f, portKey(h, p, "ipv4.lsoEnabled").c_str(), &v4)) return st;
    if (CNA_STATUS st = demoGetBOOLEAN(f, portKey(h, p, "ipv6.v2.lsoEnabled").c_str(), &v6)) return st;
    *mask = (v4 ? 0x2u : 0u) | (v6 ? 0x8u : 0u);
    return CNA_STATUS_SUCCESS;
  });
}
CNA_STATUS demoSetLargeSendOffloadEnabled(uint32_t portHandle, uint32_t mask) {
  return withPort(portHandle, [&](cnaPropertyFile* f, uint32_t h, uint32_t p) {
    const uint8_t v4 = (mask & 0x2) ? 1 : 0, v6 = (mask & 0x8) ? 1 : 0;
    if (CNA_STATUS st = demoSetUINT8(f, portKey(h, p, "ipv4.lsoEnabled").c_str(), v4)) return st;
    if (CNA_STATUS st = demoSetUINT8(f, portKey(h, p, "ipv4.v2.lsoEnabled").c_str(), v4)) return st;
    return demoSetUINT8(f, portKey(h, p, "ipv6.v2.lsoEnabled").c_str(), v6);
  });
}

CNA_STATUS demoGetJumboFramesConfig(uint32_t portHandle, cnaJumboFramesConfig* out) {
  if (!out) return CNA_STATUS_INVALID_PARAMETER;
  return withPort(portHandle, [&](cnaPropertyFile* f, uint32_t h, uint32_t p) {
    if (CNA_STATUS st = demoGetUINT32(f, portKey(h, p, "jumbo.rxMaxSize").c_str(), &out->rxMaxFrameSize)) return st;
    if (CNA_STATUS st = demoGetUINT32(f, portKey(h, p, "jumbo.txMaxSize").c_str(), &out->txMaxFrameSize)) return st;
    if (CNA_STATUS st = demoGetBOOLEAN(f, portKey(h, p, "jumbo.rxEnabled").c_str(), &out->rxEnabled)) return st;
    if (CNA_STATUS st = demoGetBOOLEAN(f, portKey(h, p, "jumbo.txEnabled").c_str(), &out->txEnabled)) return st;
    out->valid = 1;
    return CNA_STATUS_SUCCESS;
  });
}
CNA_STATUS demoSetJumboFramesConfig(uint32_t portHandle, const cnaJumboFramesConfig* config) {
  if (!config) return CNA_STATUS_INVALID_PARAMETER;
  return withPort(portHandle, [&](cnaPropertyFile* f, uint32_t h, uint32_t p) {
    if (CNA_STATUS st = demoSetUINT32(f, portKey(h, p, "jumbo.rxMaxSize").c_str(), config->rxMaxFrameSize, 0))
      return st;
    if (CNA_STATUS st = demoSetUINT32(f, portKey(h, p, "jumbo.txMaxSize").c_str(), config->txMaxFrameSize, 0))
      return st;
    if (CNA_STATUS st = demoSetUINT8(f, portKey(h, p, "jumbo.rxEnabled").c_str(), config->rxEnabled)) return st;
    return demoSetUINT8(f, portKey(h, p, "jumbo.txEnabled").c_str(), config->txEnabled);
  });
}

CNA_STATUS demoGetPortEnabled(uint32_t portHandle, uint8_t* enabled) {
  if (!enabled) return CNA_STATUS_INVALID_PARAMETER;
  uint32_t status = 0;
  CNA_STATUS st = getU32(portHandle, "Status", &status);
  if (st == CNA_STATUS_INVALID_HANDLE || st == CNA_STATUS_FILE_ACCESS) return st;
  if (status == 1 || status == 2 || status == 3) {
    *enabled = status == 1 ? 1 : 0;
    return CNA_STATUS_SUCCESS;
  }
  return CNA_STATUS_DEMO_PROPERTY_NOT_FOUND;
}
CNA_STATUS demoSetPortEnabled(uint32_t portHandle, uint8_t enabled) {
  return setU32(portHandle, "Status", enabled ? 1 : 2);
}

CNA_STATUS demoGetChecksumOffloadCapabilities(uint32_t portHandle, cnaChecksumOffloadCapabilities* out) {
  if (!out) return CNA_STATUS_INVALID_PARAMETER;
  return withPort(portHandle, [&](cnaPropertyFile*, uint32_t, uint32_t) {
    std::memset(out, 0, sizeof *out);
    out->lists[0].values[0] = 1;
    out->lists[0].values[1] = 5;
    out->lists[0].count = 2;
    for (int i = 1; i < 6; ++i) {
      for (uint32_t v = 1; v <= 5; ++v) out->lists[i].values[v - 1] = v;
      out->lists[i].count = 5;
    }
    return CNA_STATUS_SUCCESS;
  });
}

// ---- the port front end's table --------------------------------------------------------

namespace {

// Demo operations take neither a live nor a reset byte.
#define DEMO_GET(fn) [](cnaPortRef p, auto* out, uint8_t) { return fn(p.handle, out); }
#define DEMO_SET(fn) [](cnaPortRef p, auto value, uint8_t) { return fn(p.handle, value); }
#define DEMO_OUT(fn) [](cnaPortRef p, auto* out) { return fn(p.handle, out); }

const cnaPortBackEnd kDemoPortBackEnd{
    .enumerateAdapters = demoEnumerateAdapters,
    .openByAdapter = demoOpenPortByAdapter,
    .openByPhysMAC = demoOpenPortByPhysMACAddr,
    .openByPortWWN = demoOpenPortByPortWWN,
    .getPortNo = DEMO_OUT(demoGetPortNo),
    .getCurrentAddress = DEMO_OUT(demoGetConfigLocalAdminAddress),
    .getPhysicalMACAddress = DEMO_OUT(demoGetPhysicalMACAddress),
    .getPortAlias = [](cnaPortRef p, char* out, uint32_t size) { return demoGetPortAlias(p.handle, out, size); },
    .setPortAlias = [](cnaPortRef p, const char* alias) { return setPortAliasProperty(p.handle, alias); },
    .getPropertyIndices = [](cnaPortRef p, uint32_t* hba,
                             uint32_t* port) { return getPortPropertyIndices(p.handle, hba, port); },

    .getJumboFramesConfig = DEMO_GET(demoGetJumboFramesConfig),
    .setJumboFramesConfig = DEMO_SET(demoSetJumboFramesConfig),
    .getLargeSendOffloadEnabled = DEMO_GET(demoGetLargeSendOffloadEnabled),
    .setLargeSendOffloadEnabled = DEMO_SET(demoSetLargeSendOffloadEnabled),
    .getGiantSendOffloadEnabled = DEMO_GET(demoGetGiantSendOffloadEnabled),
    .setGiantSendOffloadEnabled = DEMO_SET(demoSetGiantSendOffloadEnabled),
    .getHeaderDataSplitEnabled = DEMO_GET(demoGetHeaderDataSplitEnabled),
    .setHeaderDataSplitEnabled = DEMO_SET(demoSetHeaderDataSplitEnabled),
    .getChecksumOffloadConfig = [](cnaPortRef p, cnaChecksumOffloadConfig* out, cnaChecksumOffloadConfig* second,
                                   uint8_t) { return demoGetChecksumOffloadConfig(p.handle, out, second); },
    .setChecksumOffloadConfig = DEMO_SET(demoSetChecksumOffloadConfig),
    .getRSSModeEnabled = DEMO_GET(demoGetRSSModeEnabled),
    .setRSSModeEnabled = DEMO_SET(demoSetRSSModeEnabled),
    .getPortVLANID = DEMO_GET(demoGetPortVLANID),
    .setPortVLANID = DEMO_SET(demoSetPortVLANID),
    .getWOLConfig = DEMO_GET(demoGetWOLConfig),
    .setWOLConfig = DEMO_SET(demoSetWOLConfig),
    .getConfigLocalAdminAddress = DEMO_GET(demoGetConfigLocalAdminAddress),
    .setConfigLocalAdminAddress = DEMO_SET(demoSetConfigLocalAdminAddress),
    .getFlowControl = [](cnaPortRef p, uint32_t* out,
                         uint32_t* second) { return demoGetFlowControl(p.handle, out, second); },
    .setFlowControl = DEMO_SET(demoSetFlowControl),
    .getPriorityFlowControl = [](cnaPortRef p, uint32_t* out,
                                 uint32_t* second) { return demoGetPriorityFlowControl(p.handle, out, second); },
    .setPriorityFlowControl = DEMO_SET(demoSetPriorityFlowControl),
    .getInterruptModerationEnabled = DEMO_GET(demoGetInterruptModerationEnabled),
    .setInterruptModerationEnabled = DEMO_SET(demoSetInterruptModerationEnabled),
    .getRxCompletionQueueSize = DEMO_GET(demoGetRxCompletionQueueSize),
    .setRxCompletionQueueSize = DEMO_SET(demoSetRxCompletionQueueSize),
    .getTxWorkQueueSize = DEMO_GET(demoGetTxWorkQueueSize),
    .setTxWorkQueueSize = DEMO_SET(demoSetTxWorkQueueSize),
    .getPromiscuousModeEnabled = DEMO_GET(demoGetPromiscuousModeEnabled),
    .setPromiscuousModeEnabled = DEMO_SET(demoSetPromiscuousModeEnabled),
    .getRateControlEnabled = DEMO_GET(demoGetRateControlEnabled),
    .setRateControlEnabled = DEMO_SET(demoSetRateControlEnabled),

    .getChecksumOffloadCapabilities = DEMO_OUT(demoGetChecksumOffloadCapabilities),

    .getXGMACStatistics = DEMO_OUT(demoGetXGMACStatistics),
    .getLinkProperties = DEMO_OUT(demoGetLinkProperties),
    .getPortBandwidth = DEMO_OUT(demoGetPortBandwidth),

    .getPortEnabled = [](cnaPortRef p, uint8_t* enabled) { return demoGetPortEnabled(p.handle, enabled); },
    .setPortEnabled = [](cnaPortRef p, uint8_t enable) { return demoSetPortEnabled(p.handle, enable); },
};

#undef DEMO_GET
#undef DEMO_SET
#undef DEMO_OUT

}  // namespace

const cnaPortBackEnd* demoPortBackEnd() { return &kDemoPortBackEnd; }
