// Adapter properties, the port-properties records of an adapter's ports, its
// VPD keywords and the MAC test of an adapter: from demo data, from the
// cache, or gathered live from the device-management library, the flash,
// the NIC driver's registry and WMI.
#include "cnaAdapterProperties.h"

#include "cnaNicDriver.h"
#include "cnaPorts.h"
#include "cnaAdapterBackEnd.h"
#include "cnaAdapterVersions.h"
#include "cnaAdapters.h"
#include "cnaMVCache.h"
#include "wzfuKtp.h"
#include "cnaConversions.h"
#include "cnaHandles.h"
#include "cnaMVCache.h"
#include "cnaMVAdapters.h"
#include "cnaMVDeviceIdentity.h"
#include "cnaProperties.h"
#include "cnaUtil.h"
#include "cnaVkPorts.h"
#include "cnaWMI.h"
#include "cnaWZMIVO.h"
#include "netMIVOAPIMain.h"
#include "wzhw.h"

#define CNA_LOG_UNIT "cnaAdapters"
#include "cnaLog.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr uint32_t kMaxPhysicalPorts = 128;
constexpr uint32_t kInstanceNameSize = 256;


void trimTrailingSpace(char* text) {
  size_t n = std::strlen(text);
  while (n > 0 && std::isspace(static_cast<unsigned char>(text[n - 1]))) text[--n] = '\0';
}

// ---- demo ------------------------------------------------------------------------

CNA_STATUS demoAdapterProperties(uint32_t adapterHandle, const adapterData* rec, adapterProperties* out) {
  uint32_t hba = 0;
  CNA_STATUS st = getAdapterPropertiesIndex(adapterHandle, &hba);
  if (st != CNA_STATUS_SUCCESS) return st;
  cnaPropertyFilePtr file(openSharedPropertiesFile());
  if (!file) return CNA_STATUS_FILE_ACCESS;
  cnaPropertyFile* f = file.get();
  // Each value on its own; a missing one leaves its field empty.
  demoGetWWN(f, cnaPropertyKey("host.cna.fc.hba.%u.port.0.wwnn", hba).c_str(), out->nodeWWN);
  struct TextKey {
    const char* format;
    char* field;
    size_t size;
  };
  const TextKey texts[] = {
      {"host.cna.ethernet.hba.%u.port.0.DriverProvider", out->manufacturer, sizeof out->manufacturer},
      {"host.cna.ethernet.hba.%u.port.0.Name", out->model, sizeof out->model},
      {"host.cna.ethernet.hba.%u.port.0.DriverDescription", out->driverDescription, sizeof out->driverDescription},
      {"host.cna.ethernet.hba.%u.port.0.DriverName", out->driverName, sizeof out->driverName},
      {"host.cna.ethernet.hba.%u.port.0.DriverVersion", out->driverVersion, sizeof out->driverVersion},
      {"host.cna.ethernet.hba.%u.hba.FirmwareVersion", out->mpiFirmwareVersion, sizeof out->mpiFirmwareVersion},
      {"host.cna.ethernet.hba.%u.hba.OptionRomVersion", out->optionRomVersion, sizeof out->optionRomVersion},
  };
  for (const TextKey& t : texts) {
    if (demoGetString(f, cnaPropertyKey(t.format, hba).c_str(), t.field, t.size) == CNA_STATUS_DEMO_PROPERTY_NOT_FOUND)
      t.field[0] = '\0';
  }
  uint32_t ports = 0;
  if (demoGetUINT32(f, cnaPropertyKey("host.cna.ethernet.hba.%u.port.count", hba).c_str(), &ports) == CNA_STATUS_SUCCESS)
    out->portCount = ports;
  cnaCopyFieldFrom(out->serialNumber, rec->serialNumber);
  out->adapterNumber = cnaGetAdapterNumberForName(out->serialNumber);
  return CNA_STATUS_SUCCESS;
}

// ---- live ------------------------------------------------------------------------

// The flash MACs of the adapter's ports, each MAC once, from every device of
// the adapter's serial number.
uint32_t countPhysicalPorts(uint32_t adapterHandle, const char* serial) {
  std::vector<cnaPortMacEntry> list;
  mvForEachEthernetDevice("cnaGetAdapterProperties::BusScan",
                          [&](uint32_t instance, uint32_t handle, const char* deviceSerial) {
                            if (std::strncmp(deviceSerial, serial, 32) != 0) return false;
                            for (uint32_t port = 0; port < 2 && list.size() < kMaxPhysicalPorts; ++port) {
                              MACADDR mac{};
                              CNA_STATUS st;
                              if (cnaIsCacheDataMode()) {
                                CacheRecordsGuard records;
                                const CacheCNAPort* cached = FindCacheCNAPortBySNAndPortNumber(serial, port);
                                st = cached ? getCacheFlashMacAddr(cached, port, reinterpret_cast<uint8_t*>(&mac))
                                            : CNA_STATUS_NOT_FOUND;
                              } else {
                                st = mvGetDevicePhysMacAddr(handle, port, reinterpret_cast<uint8_t*>(&mac));
                              }
                              if (st != CNA_STATUS_SUCCESS) continue;
                              if (isMacInPortMacList(list.data(), int32_t(list.size()), mac)) continue;
                              cnaPortMacEntry e{};
                              cnaCopyField(e.serial, serial);
                              e.mac = mac;
                              list.push_back(e);
                              LOG_TRACE("cnaGetAdapterProperties::BusScan, Found Port at Bus Instance=%d, SN=%s",
                                        instance, serial);
                            }
                            return false;
                          });
  LOG_TRACE("cnaGetAdapterProperties::PhysicalPort Count From Bus Scan=%d, for AdapterHandle=%d; SN=%s",
            int(list.size()), adapterHandle, serial);
  return uint32_t(list.size());
}

// Node record: identity and versions. 14 when it cannot be read.
CNA_STATUS readNodeRecord(uint32_t device, adapterProperties* out) {
  wzmivo::NodeProperty node{};
  uint32_t st = mvMVGetHbaDeviceNodeProperty(device, &node);
  if (st != MV_STATUS_SUCCESS) {
    LOG_ERROR("mvMVGetHbaDeviceNodeProperty returned error %d:%s", st, mvMVGetErrorString(st));
    cnaCopyField(out->nodeFirmwareVersion, "N/A");
    cnaCopyField(out->nodeVersion, "N/A");
    return CNA_STATUS_SYSTEM_CALL_FAILED;
  }
  std::memcpy(out->nodeWWN, node.nodeWwn, sizeof out->nodeWWN);
  cnaCopyFieldFrom(out->manufacturer, node.manufacturer);
  cnaCopyFieldFrom(out->model, node.model);
  cnaCopyField(out->serialNumber, mvGetSerialNumber(device, &node));
  cnaCopyFieldFrom(out->optionRomVersion, node.optionRomVersion);
  out->portCount = node.portCount;
  out->adapterNumber = cnaGetAdapterNumberForName(out->serialNumber);
  cnaCopyFieldFrom(out->nodeVersion, node.version);
  cnaCopyFieldFrom(out->nodeFirmwareVersion, node.firmwareVersion);
  if (node.flags & wzmivo::kNodeFirmwareBytesValid)
    std::snprintf(out->firmwareVersion, sizeof out->firmwareVersion, "%u.%2.2u.%2.2u", unsigned(node.firmwareMajor),
                  unsigned(node.firmwareMinor), unsigned(node.firmwareSubMinor));
  char version[wzmivo::kVersionTextSize + 1] = {};
  st = mvMVGetVersion(version, wzmivo::kVersionTextSize);
  if (st != MV_STATUS_SUCCESS) {
    LOG_ERROR("mvMVGetVersion returned error %d:%s", st, mvMVGetErrorString(st));
  } else {
    version[wzmivo::kVersionTextSize] = '\0';
    trimTrailingSpace(version);
    cnaCopyField(out->libraryVersion, version);
  }
  return CNA_STATUS_SUCCESS;
}

// The VPD "FN" text: printable characters only, else empty.
void readVpdFN(uint32_t device, adapterProperties* out) {
  char fn[256] = {};
  if (mvGetVPDField2(device, "FN", fn, sizeof fn) != CNA_STATUS_SUCCESS) {
    LOG_WARNING("cnaGetAdapterProperties() vkGetVPDField2(FN) failed");
    return;
  }
  char text[32] = {};
  for (size_t i = 0; i < 31; ++i) {
    const unsigned char c = static_cast<unsigned char>(fn[i]);
    if (c == 0 || c > 127) break;
    if (!std::isprint(c)) {
      LOG_WARNING("cnaGetAdapterProperties() vkGetVPDField2(FN) invalid data");
      text[0] = '\0';
      break;
    }
    text[i] = static_cast<char>(c);
  }
  cnaCopyField(out->vpdFN, text);
}

void readChipRecord(uint32_t device, adapterProperties* out) {
  wzmivo::ChipProperty chip{};
  if (mvMVGetHbaDeviceChipProperty(device, &chip) != MV_STATUS_SUCCESS) return;
  std::snprintf(out->deviceIDText, sizeof out->deviceIDText, "%X", unsigned(chip.deviceId));
  switch (chip.chipRevision) {
    case 1:
      cnaCopyField(out->chipRevisionText, "A0");
      out->chipRevisionCode = 1;
      break;
    case 2:
      cnaCopyField(out->chipRevisionText, "A1");
      out->chipRevisionCode = 2;
      break;
    default:
      out->chipRevisionText[0] = '\0';
      out->chipRevisionCode = 0;
  }
  out->vendorID = chip.vendorId;
  out->subsysVendorID = chip.subsysVendorId;
  // The converged function stands for the whole adapter.
  if (chip.deviceId == wzhw::kDraventConvergedId) {
    out->deviceID = wzhw::kDraventAdapterId;
    out->subsysID = static_cast<uint16_t>(chip.subsysId + 1);
  } else {
    out->deviceID = chip.deviceId;
    out->subsysID = chip.subsysId;
  }
}

// Holds a root\wmi connection for a scope.
class WmiSession {
 public:
  WmiSession() { status_ = cnaConnectToWMIService(u"root\\wmi", &svc_); }
  ~WmiSession() {
    if (svc_) cnaDisconnectFromWMIService(svc_);
  }
  WmiSession(const WmiSession&) = delete;
  WmiSession& operator=(const WmiSession&) = delete;
  uint32_t status() const { return status_; }
  plat::WmiServices* get() const { return svc_; }

 private:
  plat::WmiServices* svc_ = nullptr;
  uint32_t status_ = 0;
};

std::string byInstanceName(const char* cls, const char* name) {
  return std::string("SELECT * FROM ") + cls + " WHERE InstanceName = '" + wqlLiteral(name) + "'";
}

// The driver step of one physical port: 0 when the port answered.
CNA_STATUS readPortDriverData(uint32_t device, uint32_t index, adapterProperties* out) {
  MACADDR mac{};
  CNA_STATUS st = mvGetDevicePhysMacAddr(device, index, reinterpret_cast<uint8_t*>(&mac));
  if (st != CNA_STATUS_SUCCESS) return st;
  CNA_HANDLE port = 0;
  st = cnaOpenPortByPhysMACAddr(mac, &port);
  if (st != CNA_STATUS_SUCCESS) return st;
  char ndis[kInstanceNameSize] = {};
  st = getPortWmiNdisInstanceName(port, ndis, sizeof ndis);
  if (st != CNA_STATUS_SUCCESS) {
    cnaClosePort(port);
    LOG_TRACE("cnaGetAdapterProperties() Unable to Get Instance Name with Existing portHandle/MAC");
    return st;
  }
  char npiv[kInstanceNameSize] = {};
  st = getPortWmiNPIVInstanceName(port, npiv, sizeof npiv);
  cnaClosePort(port);
  if (st != CNA_STATUS_SUCCESS) return st;

  char guid[128] = {};
  if (getDeviceGUIDFromNDisInstanceName(ndis, guid, sizeof guid) != CNA_STATUS_SUCCESS)
    LOG_TRACE("Unable to retrieve Device GUID for DriverVersion");
  if (findNicDriverVersionFromPortName(guid, out->driverVersion, sizeof out->driverVersion) != CNA_STATUS_SUCCESS)
    LOG_TRACE("Unable to retrieve DriverVersion");
  cnaCopyField(out->driverName, "wzge.sys");
  readPortDriverWmiTexts(ndis, npiv, out);
  return CNA_STATUS_SUCCESS;
}

CNA_STATUS liveAdapterProperties(uint32_t adapterHandle, adapterData* rec, adapterProperties* out) {
  if (rec->backEnd != CNA_BACKEND_MVLIB) return CNA_STATUS_NOT_FOUND;
  CNA_STATUS status = CNA_STATUS_NOT_FOUND;
  uint32_t device = 0;
  CNA_STATUS st = mvGetAdapterDeviceHandle(adapterHandle, &device);
  if (st != CNA_STATUS_SUCCESS) {
    LOG_TRACE("mvGetAdapterDeviceHandle() failed with error %u:%s", st, cnaGetStatusDescription(st));
    return st;
  }
  cnaCopyFieldFrom(out->serialNumber, rec->serialNumber);
  out->PhysicalPortIDCount = countPhysicalPorts(adapterHandle, rec->serialNumber);
  if (readNodeRecord(device, out) != CNA_STATUS_SUCCESS) status = CNA_STATUS_SYSTEM_CALL_FAILED;
  readVpdFN(device, out);
  readChipRecord(device, out);

  if (!isNicDriverDevicePresent()) {
    cnaCopyField(out->driverVersion, "Not Installed");
    cnaCopyField(out->driverName, "Not Installed");
    cnaCopyField(out->driverDescription, "Not Installed");
    cnaCopyField(out->chipRevisionText, "NA");
    cnaCopyField(out->mpiFirmwareVersion, "NA");
    out->portCount = 0;
    return CNA_STATUS_DRIVER_NOT_INSTALLED;
  }
  uint32_t answered = 0;
  for (uint32_t i = 0; i < out->PhysicalPortIDCount; ++i) {
    st = readPortDriverData(device, i, out);
    if (st == CNA_STATUS_SUCCESS)
      ++answered;
    else
      status = st;
  }
  out->portCount = answered;
  return answered == 0 ? status : CNA_STATUS_SUCCESS;
}

}  // namespace

CNA_STATUS readPortDriverWmiTexts(const char* ndisInstanceName, const char* npivInstanceName,
                                  adapterProperties* out) {
  if (!ndisInstanceName || !npivInstanceName || !out) return CNA_STATUS_INVALID_PARAMETER;
  WmiSession wmi;
  if (wmi.status() != 0) {
    LOG_ERROR("cnaConnectToWMIService failed with error %u:%s", wmi.status(), cnaGetStatusDescription(wmi.status()));
    return wmi.status();
  }
  auto vendor = wmiExecQueryFirstQuiet(wmi.get(), byInstanceName("MSNdis_VendorDescription", ndisInstanceName).c_str());
  if (!vendor || !GetPropString(vendor.get(), u"NdisVendorDescription", out->driverDescription,
                                sizeof out->driverDescription)) {
    out->driverDescription[0] = '\0';
    LOG_TRACE("Unable to retrieve DriverDescription");
  }
  auto npiv =
      wmiExecQueryFirstQuiet(wmi.get(), byInstanceName("WZ_FibrePortNPIVAttributes", npivInstanceName).c_str());
  uint32_t* values = nullptr;
  uint32_t count = 0;
  if (npiv && GetPropInt32Array(npiv.get(), u"MPIFirmwareVersion", &values, &count)) {
    if (count >= 2) {
      std::snprintf(out->mpiFirmwareVersion, sizeof out->mpiFirmwareVersion, "%d.%d.%d", int32_t(values[0]),
                    int((values[1] >> 8) & 0xFF), int(values[1] & 0xFF));
    } else {
      cnaCopyField(out->mpiFirmwareVersion, "NA");
      LOG_TRACE("Unexpected array size in MPIFWVersion");
    }
    std::free(values);
  } else {
    cnaCopyField(out->mpiFirmwareVersion, "NA");
    LOG_TRACE("Unable to retrieve MPIFWVersion");
  }
  return CNA_STATUS_SUCCESS;
}

CNA_EXPORT CNA_STATUS cnaGetAdapterProperties(CNA_HANDLE adapterHandle, adapterProperties* properties) {
  if (!gLibraryLoaded) return CNA_STATUS_LIBRARY_NOT_LOADED;
  if (!properties) return CNA_STATUS_INVALID_PARAMETER;
  adapterData* rec = nullptr;
  if (cnaParseAdapterHandle(adapterHandle, &rec) != CNA_STATUS_SUCCESS) return CNA_STATUS_INVALID_HANDLE;
  std::memset(properties, 0, sizeof *properties);
  if (gDemoMode) return demoAdapterProperties(adapterHandle, rec, properties);

  if (cnaIsCacheDataMode()) {
    CacheRecordsGuard records;  // copied before a delete or rebuild frees the record
    if (const CacheCNAPort* cached = FindCacheCNAAdapterBySN(rec->serialNumber)) {
      LOG_TRACE("cnaGetAdapterProperties() returning cached result");
      std::memcpy(properties, &cached->AdapterProperties, sizeof *properties);
      return CNA_STATUS_SUCCESS;
    }
    LOG_TRACE("cnaGetAdapterProperties() FindCacheCNAAdapterBySN(%s) failed", rec->serialNumber);
  }
  return liveAdapterProperties(adapterHandle, rec, properties);
}

CNA_EXPORT CNA_STATUS cnaGetAdapterPorts(CNA_HANDLE adapterHandle, cnaPortProperties** ports, uint32_t* count) {
  if (!gLibraryLoaded) return CNA_STATUS_LIBRARY_NOT_LOADED;
  if (!ports || !count) return CNA_STATUS_INVALID_PARAMETER;
  *ports = nullptr;
  *count = 0;
  adapterProperties props{};
  CNA_STATUS status = cnaGetAdapterProperties(adapterHandle, &props);
  if (status != CNA_STATUS_SUCCESS) {
    LOG_TRACE("cnaGetAdapterPorts(adapterHandle=%d), PortCount==EthernetPortCount=%d, status=%d", adapterHandle,
              props.portCount, status);
    return status;
  }
  const uint32_t wanted = props.PhysicalPortIDCount;
  // One record more than asked for, so an adapter without ports still gets
  // an allocation of its own.
  auto* array = static_cast<cnaPortProperties*>(std::calloc(size_t(wanted) + 1, sizeof(cnaPortProperties)));
  if (!array) return CNA_STATUS_MEMORY_ALLOCATION;

  int64_t cachedAdapter = -1;
  if (cnaIsCacheDataMode()) {
    CacheRecordsGuard records;
    if (const CacheCNAPort* first = FindCacheCNAAdapterBySN(props.serialNumber)) cachedAdapter = first->adapterIndex;
  }
  uint32_t filled = 0;
  for (uint32_t i = 0; i < wanted; ++i) {
    if (cnaIsCacheDataMode() && cachedAdapter >= 0) {
      CacheRecordsGuard records;
      if (const CacheCNAPort* cached = FindCacheCNAPortBySNAndPortIndex(props.serialNumber, i)) {
        LOG_TRACE("cnaGetPortProperties() returning cached result for port %u", i);
        std::memcpy(&array[filled++], &cached->PortProperties, sizeof(cnaPortProperties));
        continue;
      }
      status = CNA_STATUS_NOT_FOUND;
      LOG_ERROR("cnaGetPortProperties( h, %u ) failed with error %u:%s", i, status, cnaGetStatusDescription(status));
    }
    CNA_HANDLE port = 0;
    CNA_STATUS st = cnaOpenPortByAdapter(adapterHandle, i, &port);
    if (st != CNA_STATUS_SUCCESS) {
      LOG_ERROR("cnaOpenPortByAdapter( h, %u ) failed with error %u:%s", i, st, cnaGetStatusDescription(st));
      status = st;
      continue;
    }
    st = cnaGetPortProperties(port, &array[filled]);
    if (st != CNA_STATUS_SUCCESS) {
      LOG_ERROR("cnaGetPortProperties( h, %u ) failed with error %u:%s", i, st, cnaGetStatusDescription(st));
      // A record the port half filled is not handed out.
      std::memset(&array[filled], 0, sizeof(cnaPortProperties));
      status = st;
    } else {
      ++filled;
    }
    cnaClosePort(port);
  }

  if (filled == wanted) {
    status = CNA_STATUS_SUCCESS;
  } else if (filled > 0) {
    status = CNA_STATUS_PARTIAL_RESULTS;
  }
  if (filled == 0 && wanted > 0) {
    std::free(array);
  } else {
    *ports = array;
    *count = wanted;
  }
  LOG_TRACE("cnaGetAdapterPorts(adapterHandle=%d), PortCount==EthernetPortCount=%d, status=%d", adapterHandle,
            props.portCount, status);
  return status;
}

CNA_EXPORT CNA_STATUS cnaGetAdapterVPDInfo(CNA_HANDLE adapterHandle, vpdKeywordList* info) {
  if (!gLibraryLoaded) return CNA_STATUS_LIBRARY_NOT_LOADED;
  if (!info) return CNA_STATUS_INVALID_PARAMETER;
  adapterData* rec = nullptr;
  CNA_STATUS st = validateAdapterHandle(adapterHandle, &rec);
  if (st != CNA_STATUS_SUCCESS) {
    LOG_ERROR("validateAdapterHandle() failed with error %u:%s", st, cnaGetStatusDescription(st));
    return st;
  }
  const cnaAdapterBackEnd* be = cnaAdapterBackEndOf(rec->backEnd);
  if (!be || !be->getVPDInfo) return CNA_STATUS_NOT_SUPPORTED;
  return be->getVPDInfo(adapterHandle, info);
}

CNA_STATUS isMacAddrOnAdapter(uint32_t adapterHandle, MACADDR mac) {
  adapterProperties props{};
  if (cnaGetAdapterProperties(adapterHandle, &props) != CNA_STATUS_SUCCESS) return CNA_STATUS_NOT_FOUND;
  bool found = false;
  for (uint32_t i = 0; i < props.portCount && !found; ++i) {
    CNA_HANDLE port = 0;
    if (cnaOpenPortByAdapter(adapterHandle, i, &port) != CNA_STATUS_SUCCESS) continue;
    MACADDR current{};
    if (cnaGetPortCurrentAddr(port, &current, 1) == CNA_STATUS_SUCCESS && std::memcmp(current.addr, mac.addr, 6) == 0)
      found = true;
    uint8_t permanent[8] = {};
    if (!found && cnaGetPhysicalMACAddress(port, permanent) == CNA_STATUS_SUCCESS &&
        std::memcmp(permanent, mac.addr, 6) == 0)
      found = true;
    if (!found) {
      cacheFCoELinkage* list = nullptr;
      uint32_t entries = 0;
      if (cnaGetFCoELinkage(port, reinterpret_cast<void**>(&list), &entries) == CNA_STATUS_SUCCESS && list) {
        for (uint32_t e = 0; e < entries && !found; ++e)
          if (std::memcmp(list[e].fcoeMAC.addr, mac.addr, 6) == 0) found = true;
      }
      if (list) cnaFreeMem(list);
    }
    cnaClosePort(port);
  }
  return found ? CNA_STATUS_SUCCESS : CNA_STATUS_NOT_FOUND;
}
