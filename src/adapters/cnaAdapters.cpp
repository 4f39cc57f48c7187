// Adapters: counting, opening by index, MAC or WWN, closing, the adapter
// numbering, aliases and the chip-family questions. The counts and opens are
// answered by the back-end table of the mode (cnaAdapterBackEnd.h) or by the
// cache; a record's own operations go to the table of its kind.
#include "cnaAdapters.h"

#include "cnaAdapterBackEnd.h"
#include "cnaMVCache.h"
#include "wzfuKtp.h"
#include "cnaConversions.h"
#include "cnaHandles.h"
#include "cnaProperties.h"
#include "cnaUtil.h"
#include "netMIVOAPIMain.h"
#include "wzLock.h"

#define CNA_LOG_UNIT "cnaAdapters"
#include "cnaLog.h"

#include <atomic>
#include <cstring>
#include <utility>
#include <string>

namespace {

constexpr uint32_t kMaxAdapters = 128;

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
// Guarded by gProcessLock.
AdapterNumberTable adapterNumberTable;
// Read and set by every thread that opens or counts adapters.
std::atomic<bool> gAdapterIdentifiersDone{false};

// ---- back-end dispatch --------------------------------------------------------

// The table's operation; 29 when the back-end does not serve it.
template <class Fn, class... Args>
CNA_STATUS callOp(const cnaAdapterBackEnd* be, Fn cnaAdapterBackEnd::*member, Args&&... args) {
  if (!be || !(be->*member)) return CNA_STATUS_NOT_SUPPORTED;
  return (be->*member)(std::forward<Args>(args)...);
}

// The source of counts and opens outside cache-data mode: demo data in demo
// mode, else the device-management library's devices.
const cnaAdapterBackEnd* modeSource() { return cnaAdapterBackEndOf(gDemoMode ? CNA_BACKEND_DEMO : CNA_BACKEND_MVLIB); }
// In cache-data mode (demo mode aside) the cache lists the adapters.
bool cacheLists() { return !gDemoMode && cnaIsCacheDataMode(); }

// Opens a cache record through the table of the record's kind.
CNA_STATUS openCachedAdapter(const CacheCNAPort* port, adapterData* rec, cnaAdapterOpen how) {
  return callOp(cnaAdapterBackEndOf(cacheCNAPortBackEnd(port)), &cnaAdapterBackEnd::openCached, port, rec, how);
}

// Gives back what the record owns (its device) through its kind's table.
void releaseRecord(adapterData* rec) {
  const cnaAdapterBackEnd* be = cnaAdapterBackEndOf(rec->backEnd);
  if (be && be->release) be->release(rec);
}

// Registers the record; what it owns is given back when that fails.
CNA_STATUS registerAdapter(uint32_t* handle, adapterData& rec) {
  CNA_STATUS st = cnaCreateAdapterHandle(handle, &rec);
  if (st != CNA_STATUS_SUCCESS) releaseRecord(&rec);
  return st;
}

}  // namespace

namespace {
// Indexed by kind; filled once at attach, read afterwards.
const cnaAdapterBackEnd* gAdapterBackEnds[CNA_BACKEND_NICDRV + 1] = {};
}  // namespace

void cnaRegisterAdapterBackEnd(uint8_t kind, const cnaAdapterBackEnd* table) {
  if (kind >= CNA_BACKEND_DEMO && kind <= CNA_BACKEND_NICDRV) gAdapterBackEnds[kind] = table;
}

const cnaAdapterBackEnd* cnaAdapterBackEndOf(uint8_t kind) {
  return kind >= CNA_BACKEND_DEMO && kind <= CNA_BACKEND_NICDRV ? gAdapterBackEnds[kind] : nullptr;
}

void cnaReleaseAdapterRecord(adapterData* rec) { releaseRecord(rec); }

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
  cnaCopyField(e.serial, serial);
  ++t.next;
  ++t.count;
  return e.number;
}

CNA_STATUS initAdapterIdentifiers() {
  if (gAdapterIdentifiersDone) return CNA_STATUS_SUCCESS;
  CNA_STATUS result = CNA_STATUS_SUCCESS;
  if (!cacheLists()) {
    result = callOp(modeSource(), &cnaAdapterBackEnd::registerIdentifiers);
    // A property file that cannot be opened is tried again by the next call.
    if (result == CNA_STATUS_FILE_ACCESS) return result;
  }
  gAdapterIdentifiersDone = true;
  return result;
}

// ---- handle checks ------------------------------------------------------------

CNA_STATUS validateAdapterHandle(uint32_t adapterHandle, adapterData** record) {
  adapterData* rec = nullptr;
  CNA_STATUS st = cnaParseAdapterHandle(adapterHandle, &rec);
  if (st != CNA_STATUS_SUCCESS) return st;
  if (record) *record = rec;
  return callOp(cnaAdapterBackEndOf(rec->backEnd), &cnaAdapterBackEnd::checkDevice, adapterHandle, rec);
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
  if (demoGetString(f, cnaPropertyKey(kHbaSerialKey, rec->adapterIndex).c_str(), serial,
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
    st = demoGetUINT32(f, cnaPropertyKey("host.cna.ethernet.hba.%u.port.count", h).c_str(), &ports);
    if (st == CNA_STATUS_DEMO_PROPERTY_NOT_FOUND) {
      ports = 2;
    } else if (st != CNA_STATUS_SUCCESS) {
      return st;
    }
    if (ports > kMaxPropertyCount) ports = kMaxPropertyCount;
    for (uint32_t p = 0; p < ports; ++p) {
      if (demoGetString(f, cnaPropertyKey("host.cna.ethernet.hba.%u.port.%u.serial", h, p).c_str(), serial, sizeof serial) !=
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
  st = demoSetUINT32(f, cnaPropertyKey("host.cna.ethernet.hba.%u.port.count", nextFree).c_str(), 1, 1);
  if (st != CNA_STATUS_SUCCESS) return st;
  st = demoSetString(f, cnaPropertyKey(kHbaSerialKey, nextFree).c_str(), rec->serialNumber, 1);
  if (st != CNA_STATUS_SUCCESS) return st;
  rec->adapterIndex = nextFree;
  *adapterNumber = nextFree;
  return CNA_STATUS_SUCCESS;
}

// ---- small helpers --------------------------------------------------------------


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
  if (cacheLists()) {
    CacheRecordsGuard records;
    *count = getNumCNAAdapters();
    return CNA_STATUS_SUCCESS;
  }
  initAdapterIdentifiers();
  return callOp(modeSource(), &cnaAdapterBackEnd::getNumberOfAdapters, count);
}

CNA_EXPORT CNA_STATUS cnaOpenAdapter(uint32_t adapterIndex, CNA_HANDLE* adapterHandle) {
  if (!gLibraryLoaded) return CNA_STATUS_LIBRARY_NOT_LOADED;
  if (!adapterHandle) return CNA_STATUS_INVALID_PARAMETER;
  CNA_STATUS st = initAdapterIdentifiers();
  if (st != CNA_STATUS_SUCCESS) return st;
  adapterData rec{};

  if (cacheLists()) {
    CacheRecordsGuard records;  // the record is used after its lookup
    if (adapterIndex >= getNumCNAAdapters()) return CNA_STATUS_OUT_OF_RANGE;
    const CacheCNAPort* port = nullptr;
    for (uint32_t p = 0; p < 4 && port == nullptr; ++p) port = FindCacheCNAPortByAdapterAndPortIndex(adapterIndex, p);
    if (port == nullptr) {
      LOG_ERROR("FindCacheCNAPortByAdapterAndPortIndex() failed");
      return CNA_STATUS_NOT_FOUND;
    }
    if (!port->hasDevice) return CNA_STATUS_NOT_FOUND;
    st = openCachedAdapter(port, &rec, cnaAdapterOpen::ByIndex);
  } else {
    st = callOp(modeSource(), &cnaAdapterBackEnd::openByIndex, adapterIndex, &rec);
  }
  if (st != CNA_STATUS_SUCCESS) return st;
  return registerAdapter(adapterHandle, rec);
}

CNA_EXPORT CNA_STATUS cnaOpenAdapterByMACAddr(MACADDR mac, CNA_HANDLE* adapterHandle, uint32_t* portIndex) {
  if (!gLibraryLoaded) return CNA_STATUS_LIBRARY_NOT_LOADED;
  if (!adapterHandle) return CNA_STATUS_INVALID_PARAMETER;
  CNA_STATUS st = initAdapterIdentifiers();
  if (st != CNA_STATUS_SUCCESS) return st;
  // No port carries the all-zero MAC; unset keys and slots read as it.
  if (cnaIsAllZero(mac.addr, 6)) return CNA_STATUS_NOT_FOUND;
  adapterData rec{};
  uint32_t foundPort = 0;

  if (cacheLists()) {
    CacheRecordsGuard records;  // the record is used after its lookup
    const CacheCNAPort* port = FindCacheCNAPortByMacAddr(mac.addr);
    if (port == nullptr) return CNA_STATUS_NOT_FOUND;
    st = openCachedAdapter(port, &rec, cnaAdapterOpen::ByMAC);
    if (st == CNA_STATUS_SUCCESS) foundPort = port->portIndex;
  } else {
    st = callOp(modeSource(), &cnaAdapterBackEnd::openByMAC, mac, &rec, &foundPort);
  }
  if (st != CNA_STATUS_SUCCESS) return st;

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
  if (cnaIsAllZero(wwn.bytes, 8)) return CNA_STATUS_NOT_FOUND;
  adapterData rec{};
  // Only FC functions carry a WWN, so the source answers in cache-data mode too.
  st = callOp(modeSource(), &cnaAdapterBackEnd::openByWWN, wwn, &rec);
  if (st != CNA_STATUS_SUCCESS) return st;
  return registerAdapter(adapterHandle, rec);
}

CNA_EXPORT CNA_STATUS cnaCloseAdapter(CNA_HANDLE adapterHandle) {
  if (!gLibraryLoaded) return CNA_STATUS_LIBRARY_NOT_LOADED;
  adapterData* rec = nullptr;
  CNA_STATUS st = cnaParseAdapterHandle(adapterHandle, &rec);
  if (st != CNA_STATUS_SUCCESS) return st;
  releaseRecord(rec);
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
    LOG_ERROR("validateAdapterHandle() failed with error %u:%s", st, cnaGetStatusDescription(st));
    return st;
  }
  uint32_t number = 0;
  st = getAdapterPropertiesIndex(adapterHandle, &number);
  if (st == CNA_STATUS_SUCCESS) *out = cnaPropertyKey(kAdapterAliasKey, number);
  return st;
}

}  // namespace

CNA_STATUS checkAliasText(const char* op, const char* alias) {
  if (!alias) return CNA_STATUS_INVALID_PARAMETER;
  if (strnlen(alias, 32) >= 32) return CNA_STATUS_OUT_OF_RANGE;
  // A line break would start another key of the property file.
  if (std::strpbrk(alias, "\r\n") != nullptr) {
    LOG_ERROR("%s() alias holds a line break; not written", op);
    return CNA_STATUS_INVALID_PARAMETER;
  }
  return CNA_STATUS_SUCCESS;
}

CNA_STATUS readAliasProperty(const char* key, char* out, size_t size) {
  CNA_STATUS st = demoGetString(nullptr, key, out, size);
  if (st == CNA_STATUS_DEMO_PROPERTY_NOT_FOUND && !gDemoMode) {
    if (size == 0) return CNA_STATUS_BUFFER_TOO_SMALL;
    out[0] = '\0';
    return CNA_STATUS_SUCCESS;
  }
  return st;
}

CNA_EXPORT CNA_STATUS cnaSetAdapterAlias(CNA_HANDLE adapterHandle, const char* alias) {
  if (!gLibraryLoaded) return CNA_STATUS_LIBRARY_NOT_LOADED;
  // Refused before the adapter's place in the file is looked up, which may
  // add the adapter: a refused alias leaves the file as it was.
  if (CNA_STATUS st = checkAliasText("cnaSetAdapterAlias", alias)) return st;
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
  return readAliasProperty(aliasKey.c_str(), alias, size_t(size));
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
    LOG_ERROR("%s() invalid port handle - error %d:%s", family.name, st, cnaGetStatusDescription(st));
    return st;
  }
  uint16_t deviceId = rec->deviceID;
  if (deviceId == 0) {
    uint16_t vendor = 0, subsysVendor = 0, subsys = 0;
    st = getCacheAdapterDeviceID(rec->serialNumber, &vendor, &deviceId, &subsysVendor, &subsys);
    if (st != CNA_STATUS_SUCCESS) {
      LOG_ERROR("%s() getCacheAdapterDeviceID() failed with error %d:%s", family.name, st, cnaGetStatusDescription(st));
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
