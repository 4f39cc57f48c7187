// Which of the maker's NIC, iSCSI and Fibre Channel drivers the host has.
#include "cnaDriverInventory.h"

#include "cnaConversions.h"
#include "cnaInterfaces.h"
#include "cnaNicDriver.h"
#include "cnaUtil.h"
#include "netMIVOAPIMain.h"
#include "plat/host.h"
#include "wztools.h"

#define CNA_LOG_UNIT "cnaInterfacesWindows"
#include "cnaLog.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <optional>
#include <string>
#include <strings.h>

namespace {

constexpr uint64_t kMinInventorySize = 212;
constexpr size_t kEntrySize = sizeof(cnaDriverEntry);
static_assert(kEntrySize == 65);
static_assert(offsetof(cnaDriverInventory, entries) == 16);

// Adds the item unless an equal one is there; false when memory runs out.
bool addItem(cnaDriverItemList* list, const char* name, const char* version) {
  for (const cnaDriverItem& it : *list)
    if (std::strcmp(it.name, name) == 0 && std::strcmp(it.version, version) == 0) return true;
  cnaDriverItem it{};
  safeStrCopy(it.name, name, sizeof it.name);
  safeStrCopy(it.version, version, sizeof it.version);
  try {
    list->push_back(it);
  } catch (const std::bad_alloc&) {
    return false;
  }
  return true;
}

// %NAME% parts from the environment; nullopt when the text has no end or
// the expansion is longer than limit.
std::optional<std::string> expandEnvironment(const std::string& text, size_t limit) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '%') {
      out += text[i];
      continue;
    }
    size_t end = text.find('%', i + 1);
    if (end == std::string::npos) return std::nullopt;
    std::string name = text.substr(i + 1, end - i - 1);
    const char* v = name.empty() ? nullptr : std::getenv(name.c_str());
    out += v ? std::string(v) : "%" + name + "%";
    i = end;
  }
  if (out.size() >= limit) return std::nullopt;
  return out;
}

struct DriverName {
  const char* text;
  size_t compared;  // 0: the whole name
};

bool matchesList(const std::string& driver, std::initializer_list<DriverName> names) {
  for (const DriverName& n : names) {
    if (n.compared ? strncasecmp(driver.c_str(), n.text, n.compared) == 0 : strcasecmp(driver.c_str(), n.text) == 0)
      return true;
  }
  return false;
}

// The "Driver" values of the SCSI ports that one of the names matches.
int scsiPortDrivers(cnaDriverItemList* list, std::initializer_list<DriverName> names) {
  for (int n = 0; n < 32; ++n) {
    char key[96];
    std::snprintf(key, sizeof key, "HKEY_LOCAL_MACHINE\\HARDWARE\\DEVICEMAP\\Scsi\\Scsi Port %d", n);
    auto v = plat::regGetValue(key, "Driver");
    if (!v) continue;
    std::string driver;
    if (v->type == plat::RegType::String) {
      driver = v->str.substr(0, 1023);
    } else if (v->type == plat::RegType::ExpandString) {
      auto e = expandEnvironment(v->str.substr(0, 1023), 1024);
      if (!e) continue;
      driver = *e;
    } else {
      continue;
    }
    if (!matchesList(driver, names)) continue;
    std::string item = driver.substr(0, 27) + ".sys";
    if (!addItem(list, item.c_str(), "unknown")) return -1;
  }
  return 0;
}

void putEntry(cnaDriverInventory* inv, uint32_t* index, uint8_t type, const char* name, const char* version) {
  cnaDriverEntry e{};
  e.type = type;
  safeStrCopy(e.name, name, sizeof e.name);
  safeStrCopy(e.version, version, sizeof e.version);
  std::memcpy(reinterpret_cast<uint8_t*>(inv) + offsetof(cnaDriverInventory, entries) + kEntrySize * (*index), &e,
              kEntrySize);
  ++*index;
}

}  // namespace

int getTarvexNicDrivers(cnaDriverItemList* list) {
  std::vector<plat::AdapterAddresses> entries;
  if (getEnetAdapterAddresses(&entries) != CNA_STATUS_SUCCESS) return 0;
  for (const plat::AdapterAddresses& a : entries) {
    if (a.ifType == 24 || a.ifType == 131) continue;
    // Another maker's NIC does not mean the maker's driver is installed.
    if (!isTarvexNetInterface(a.adapterName.c_str())) continue;
    if (!addItem(list, "wzxgndXX.sys", "unknown")) return -1;
  }
  return 0;
}

int getTarvexIscsiDrivers(cnaDriverItemList* list) {
  return scsiPortDrivers(list, {{"wza9370", 0},
                                {"wz9370", 0},
                                {"wza9xxx", 0},
                                {"wz9xxx", 0},
                                {"wziso", 0},
                                {"wza93xx", 0},
                                {"wz93xx", 6}});
}

int getTarvexFCDrivers(cnaDriverItemList* list) {
  return scsiPortDrivers(list, {{"wz6930", 6}, {"wz693", 0}, {"pz6930", 0}, {"wzfcoe", 0}});
}

CNA_EXPORT CNA_STATUS cnaGetTarvexDrivers(cnaDriverInventory* inventory, uint64_t* size) {
  if (!inventory || !size) return CNA_STATUS_INVALID_PARAMETER;
  if (*size < kMinInventorySize) {
    *size = kMinInventorySize;
    return CNA_STATUS_BUFFER_TOO_SMALL;
  }
  std::memset(inventory, 0, *size);

  // The NIC driver's model; a failure is the answer, but the inventory of
  // every family is still taken.
  CNA_STATUS result = CNA_STATUS_SUCCESS;
  std::vector<char[WZ_PORT_NAME_LEN]> names(WZ_MAX_PORTS);
  uint32_t count = WZ_MAX_PORTS;
  WZ_STATUS wst = wz_get_adapter_ports(names.data(), &count);
  if (wst != WZ_STATUS_SUCCESS) {
    LOG_ERROR("cnaGetTarvexDrivers() - wz_get_adapter_ports() failed with error %d", wst);
    result = cnaMapWZToolsStatus(wst);
    count = 0;
  }
  for (uint32_t i = 0; i < count && i < WZ_MAX_PORTS; ++i) {
    cnaNicHandle h;
    if ((wst = h.open(names[i])) != WZ_STATUS_SUCCESS) {
      LOG_ERROR("cnaGetTarvexDrivers() - cna_open_handle( %s ) failed with error %d", names[i], wst);
      result = cnaMapWZToolsStatus(wst);
      continue;
    }
    uint32_t active = 0;
    if ((wst = wz_IsWindows5xDriverActive(h.get(), &active)) != WZ_STATUS_SUCCESS) {
      LOG_ERROR("cnaGetTarvexDrivers() - wz_IsWindows5xDriverActive( %s ) failed with error %d", names[i], wst);
      result = cnaMapWZToolsStatus(wst);
      continue;
    }
    result = CNA_STATUS_SUCCESS;
    inventory->windows5xDriverActive = active ? 1 : 0;
    break;
  }

  uint32_t features = 0;
  cnaGetAPIFeatures(&features);
  uint32_t index = 0;
  if (features & CNA_API_FEATURE_BM1_DRIVER_PLACEHOLDERS) {
    putEntry(inventory, &index, CNA_DRIVER_NIC, "NIC DRIVER", " ");
    putEntry(inventory, &index, CNA_DRIVER_ISCSI, "ISCSI DRIVER", " ");
    putEntry(inventory, &index, CNA_DRIVER_FC, "FC DRIVER", " ");
    inventory->count = index;
    return result;
  }

  // A family whose enumerator fails keeps what it found; the others are
  // listed all the same.
  cnaDriverItemList nic, iscsi, fc;
  const bool nicPlaceholder = features & CNA_API_FEATURE_BM1_SKIP_NIC_DRIVERS;
  const bool iscsiPlaceholder = features & CNA_API_FEATURE_BM1_SKIP_ISCSI_DRIVERS;
  const bool fcPlaceholder = features & CNA_API_FEATURE_BM1_SKIP_FC_DRIVERS;
  if (!nicPlaceholder && getTarvexNicDrivers(&nic) != 0) LOG_TRACE("cnaGetTarvexDrivers() - getTarvexNicDrivers() failed");
  if (!iscsiPlaceholder && getTarvexIscsiDrivers(&iscsi) != 0)
    LOG_TRACE("cnaGetTarvexDrivers() - getTarvexIscsiDrivers() failed");
  if (!fcPlaceholder && getTarvexFCDrivers(&fc) != 0) LOG_TRACE("cnaGetTarvexDrivers() - getTarvexFCDrivers() failed");
  const uint32_t nicCount = static_cast<uint32_t>(nic.size()) + nicPlaceholder;
  const uint32_t iscsiCount = static_cast<uint32_t>(iscsi.size()) + iscsiPlaceholder;
  const uint32_t fcCount = static_cast<uint32_t>(fc.size()) + fcPlaceholder;
  const uint32_t n = nicCount + iscsiCount + fcCount;
  LOG_TRACE("cnaGetTarvexDrivers() - driverCount=%u, fcDriverCount=%u, nicDriverCount=%u, iscsiDriverCount=%u", n,
            fcCount, nicCount, iscsiCount);

  const uint64_t required = n < 4 ? kMinInventorySize : (n - 3) * kEntrySize + kMinInventorySize;
  if (required > *size) {
    LOG_ERROR("cnaGetTarvexDrivers() - required minsize=%u, size=%u based on %u drivers",
              static_cast<uint32_t>(required), static_cast<uint32_t>(*size), n);
    *size = required;
    return CNA_STATUS_BUFFER_TOO_SMALL;
  }
  for (const cnaDriverItem& it : nic) putEntry(inventory, &index, CNA_DRIVER_NIC, it.name, it.version);
  if (nicPlaceholder) putEntry(inventory, &index, CNA_DRIVER_NIC, "NIC DRIVER", " ");
  for (const cnaDriverItem& it : iscsi) putEntry(inventory, &index, CNA_DRIVER_ISCSI, it.name, it.version);
  if (iscsiPlaceholder) putEntry(inventory, &index, CNA_DRIVER_ISCSI, "ISCSI DRIVER", " ");
  for (const cnaDriverItem& it : fc) putEntry(inventory, &index, CNA_DRIVER_FC, it.name, it.version);
  if (fcPlaceholder) putEntry(inventory, &index, CNA_DRIVER_FC, "FC DRIVER", " ");
  inventory->count = index;
  return result;
}
