// The cache build's enrichment of every record, the NIC utility's
// parameters of device-management ports, the process's teaming-driver record
// and the cached per-port instance names.
#include "cnaPortPlaces.h"
#include "cnaMVCacheEnrich.h"

#include "cnaCommon.h"
#include "cnaConversions.h"
#include "cnaDriverUtilPath.h"
#include "cnaMVWznic.h"
#include "cnaFlash.h"
#include "cnaPorts.h"
#include "cnaHandles.h"
#include "cnaIfIPProperties.h"
#include "cnaInterfaces.h"
#include "cnaMVCache.h"
#include "cnaProperties.h"
#include "cnaSubProc.h"
#include "cnaTeams.h"
#include "cnaUtil.h"
#include "cnaWMI.h"
#include "cnaWZMIVO.h"
#include "cnaWZNic.h"
#include "cnaWzvtTool.h"
#include "netMIVOAPIMain.h"
#include "plat/host.h"
#include "wzhw.h"

#define CNA_LOG_UNIT "cnaMVCache"
#include "cnaLog.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

namespace {

// The full path with the hive is what the registry helpers take; the shorter text below serves the
// log message.
constexpr const char* kInstallerKey =
    "HKEY_LOCAL_MACHINE\\SOFTWARE\\Tarvex Corporation\\TInstaller\\Installed Components";
constexpr const char* kInstallerKeyText = "SOFTWARE\\Tarvex Corporation\\TInstaller\\Installed Components";
// The OEM board whose converged function reports the subsystem ID below its own.
constexpr uint16_t kOemBoardSubsysVendor = 0x1F0E;
constexpr uint16_t kOemBoardSubsysId = 0x0331;


// Takes six raw bytes, so callers can pass any MAC field. The result is a string of its own, and a
// null from the converter becomes an empty text that is fit for a %s.
std::string macText(const uint8_t* mac) {
  MACADDR m{};
  std::memcpy(m.addr, mac, 6);
  const char* t = cnaMACAddrToStr(m);
  return t ? t : "";
}


// ---- driver information of an interface's device -----------------------------

CNA_STATUS getDeviceDriverInforFromGUID(const char* guid, cnaIfDriverInfo* out) {
  *out = cnaIfDriverInfo{};
  return getIfDriverFromRegistry(guid, out);
}

void addDriverData(CacheCNAPort* p) {
  cnaIfDriverInfo drv;
  // A failure leaves the driver fields as they were. That matters in addAdditionalData(), which
  // removes a port whose driverVersion is still empty; NIC ports normally have one from the
  // builder, device-management ports depend on this lookup.
  if (getDeviceDriverInforFromGUID(p->ifGUIDName, &drv) != CNA_STATUS_SUCCESS) {
    LOG_TRACE("addCacheCNAPortLinkageData( %s ): getDeviceDriverInforFromGUID() failed", p->ifGUIDName);
    return;
  }
  adapterProperties& ap = p->AdapterProperties;
  // The driver name is the file name after the last backslash, so a path ending in "\drv.sys"
  // gives "drv.sys". Without a backslash the description is used instead.
  const char* slash = std::strrchr(drv.fileName, '\\');
  cnaCopyN(ap.driverName, slash ? slash + 1 : drv.description, 31);
  std::memset(ap.driverVersion, 0, sizeof ap.driverVersion);
  cnaCopyN(ap.driverVersion, drv.version);
  cnaCopyN(ap.driverDescription, drv.description, 127);
  cnaVTDriverInfo& vt = getCacheGlobals()->vtDriverInfo;
  // This record is shared by the whole process, and the first NIC port with a version fills it.
  // Later ports find nicDriverVersion set and leave it alone. teamingDriverFields() reads it for
  // the other records.
  if (gTeamingLibraryAvailable && (p->sourceBits & CACHE_SOURCE_WZTOOLS) && !vt.nicDriverVersion[0]) {
    cnaCopyN(vt.nicDriverVersion, drv.version, 31);
    cnaCopyN(vt.nicDriverName, ap.driverName, 31);
    cnaCopyN(vt.nicDriverDate, drv.date, 31);
    vt.teamingAvailable = 1;
  }
}

// MPI firmware version and FCoE VLAN ID from the adapter driver's WMI objects.
void addNpivData(CacheCNAPort* p) {
  // The early return is possible because nothing is connected yet. After this point each path must
  // reach the disconnect at the end, and the query objects go out of scope before it.
  plat::WmiServices* svc = nullptr;
  if (uint32_t st = cnaConnectToWMIService(u"root\\wmi", &svc)) {
    LOG_ERROR("cnaConnectToWMIService failed with error %u:%s", st, cnaGetStatusDescription(st));
    return;
  }
  if (p->npivInstanceName[0]) {
    // The instance name goes into a quoted WQL string, so it is passed through wqlLiteral() first;
    // a quote or backslash in it could otherwise break the query.
    std::string name = wqlLiteral(p->npivInstanceName);
    std::string q = "SELECT * FROM WZ_FibrePortNPIVAttributes WHERE InstanceName = '" + name + "'";
    char* mpi = p->AdapterProperties.mpiFirmwareVersion;
    const size_t mpiSize = sizeof p->AdapterProperties.mpiFirmwareVersion;
    if (auto obj = wmiExecQueryFirst(svc, q.c_str())) {
      uint32_t* values = nullptr;
      uint32_t count = 0;
      if (GetPropInt32Array(obj.get(), u"MPIFirmwareVersion", &values, &count)) {
        if (count >= 2) {
          // The first number is a whole element and the other two are bytes of the second: values
          // 2 and 0x0103 give "2.1.3". Fewer than two elements, or no property, give "NA"; if the
          // query finds no object, the version already in the record stays.
          std::snprintf(mpi, mpiSize, "%d.%d.%d", int(values[0]), int((values[1] >> 8) & 0xFF), int(values[1] & 0xFF));
        } else {
          std::snprintf(mpi, mpiSize, "NA");
          LOG_TRACE("Unexpected array size in MPIFWVersion");
        }
        std::free(values);
      } else {
        std::snprintf(mpi, mpiSize, "NA");
        LOG_TRACE("Unable to retrieve MPIFWVersion");
      }
    }
    q = "SELECT * FROM WZ_FibrePortNPIVAttributesV2 WHERE InstanceName = '" + name + "'";
    uint32_t vlan = 0;
    auto obj2 = wmiExecQueryFirst(svc, q.c_str());
    if (obj2 && GetPropUInt32(obj2.get(), u"VLANID", &vlan)) {
      if (p->portNumber < 2) p->fcoeLinkage[p->portNumber].fcoeVlanID = static_cast<uint16_t>(vlan);
    } else {
      LOG_TRACE("Error retrieving WZ_FibrePortNPIVAttributes2::VLANID parameter");
    }
  }
  cnaDisconnectFromWMIService(svc);
}

// The alias of the entry's FCoE MAC in the property file.
CNA_STATUS addAlias(CacheCNAPort* p, cacheFCoELinkage& entry) {
  // An alias is optional. A missing property file or key therefore ends in success with an empty
  // alias, and other errors are passed on.
  entry.alias[0] = '\0';
  uint32_t hba = 0, port = 0;
  CNA_STATUS st = getPortPropertyIndices(p->portHandle, &hba, &port);
  if (st == CNA_STATUS_FILE_ACCESS) {
    LOG_WARNING("Alias Data not found as properties file is missing");
    return CNA_STATUS_SUCCESS;
  }
  if (st != CNA_STATUS_SUCCESS) return st;
  char mac[32] = {};
  cnaMACAddrToPropertyStr(entry.fcoeMAC, mac, sizeof mac);
  char key[128];
  std::snprintf(key, sizeof key, "host.cna.ethernet.hba.%u.mac.address.%s.alias", hba, mac);
  st = demoGetString(nullptr, key, entry.alias, sizeof entry.alias);
  if (st == CNA_STATUS_DEMO_PROPERTY_NOT_FOUND) {
    entry.alias[0] = '\0';
    return CNA_STATUS_SUCCESS;
  }
  if (st == CNA_STATUS_FILE_ACCESS) {
    LOG_WARNING("Alias Data not found as properties file is missing");
    entry.alias[0] = '\0';
    return CNA_STATUS_SUCCESS;
  }
  return st;
}

// The temporary port handle of a record that has none.
void ensurePortHandle(CacheCNAPort* p) {
  // Device-management and NIC records arrive without a handle, but the property calls of the
  // enrichment need one. It is built from the identity the builders stored, and
  // addAdditionalData() closes it in its last pass. If creation fails, the record keeps
  // kCacheNoHandle and the linkage step reports an invalid handle.
  if (p->portHandle != kCacheNoHandle) return;
  portData pd{};
  std::memcpy(pd.MAC, p->physicalMAC.addr, 6);
  std::memcpy(pd.currentMAC, p->currentMAC.addr, 6);
  std::memcpy(pd.portWWN, p->portWWPN, 8);
  cnaCopyN(pd.serialNumber, p->AdapterProperties.serialNumber, 31);
  pd.deviceInstance = p->deviceInstance;
  pd.deviceID = p->chipProperty.deviceId;
  pd.portNumber = p->portNumber;
  uint32_t h = kCacheNoHandle;
  if (cnaCreatePortHandle(&h, &pd) == CNA_STATUS_SUCCESS) p->portHandle = h;
}

// The adapter device ID a record reports.
void reportedPciIds(const wzmivo::ChipProperty& c, uint16_t* device, uint16_t* subsys) {
  *device = c.deviceId;
  *subsys = c.subsysId;
  // Other devices report their own IDs. For the converged one the adapter's device ID is
  // substituted and the subsystem ID moves by one: 0x0331 on the OEM board becomes 0x0330, while
  // 0x0100 on another board becomes 0x0101.
  if (c.deviceId != wzhw::kDraventConvergedId) return;
  *device = wzhw::kDraventAdapterId;
  bool oem = c.subsysVendorId == kOemBoardSubsysVendor && c.subsysId == kOemBoardSubsysId;
  *subsys = static_cast<uint16_t>(oem ? c.subsysId - 1 : c.subsysId + 1);
}

bool readsAsThreeNumbers(const char* text, int v[3]) {
  int consumed = 0;
  // The text must be used up completely, so "8.01.05" is read as 8, 1 and 5, while "8.1.5a" and
  // "8.1" are refused.
  if (std::sscanf(text, "%d.%d.%d%n", &v[0], &v[1], &v[2], &consumed) != 3) return false;
  return text[consumed] == '\0';
}

void teamingDriverFields(CacheCNAPort* p) {
  adapterProperties& ap = p->AdapterProperties;
  const cnaVTDriverInfo& vt = getCacheGlobals()->vtDriverInfo;
  // NIC ports take the shared NIC driver data or nothing. Device-management ports have three
  // sources: the teaming driver's own data when teaming is unavailable or does not support
  // Dravent, else the NIC driver's data, else the version the installer left in the registry. The
  // last case has no file name, so the name reads "N/A".
  if (p->kind == CNA_BACKEND_NICDRV) {
    if (!vt.teamingAvailable) return;
    cnaCopyN(ap.teamingDriverVersion, vt.nicDriverVersion, 31);
    cnaCopyN(ap.teamingDriverName, vt.nicDriverName, 31);
    cnaCopyN(ap.teamingDriverDate, vt.nicDriverDate, 31);
    return;
  }
  if (p->kind != CNA_BACKEND_MVLIB) return;
  if (!vt.teamingAvailable || !vt.draventSupported) {
    cnaCopyN(ap.teamingDriverVersion, vt.driverVersion, 31);
    cnaCopyN(ap.teamingDriverName, vt.driverName, 31);
    cnaCopyN(ap.teamingDriverDate, vt.driverDate, 31);
  } else if (vt.nicDriverVersion[0]) {
    cnaCopyN(ap.teamingDriverVersion, vt.nicDriverVersion);
    cnaCopyN(ap.teamingDriverName, vt.nicDriverName);
    cnaCopyN(ap.teamingDriverDate, vt.nicDriverDate);
  } else if (!plat::regKeyExists(kInstallerKey)) {
    LOG_TRACE("addAdapterProperties - RegOpenKeyEx(HKEY_LOCAL_MACHINE,%s) failed", kInstallerKeyText);
  } else {
    char version[256] = {};
    if (registryGetValueString(kInstallerKey, "wz_im_version", version, sizeof version) == CNA_STATUS_SUCCESS) {
      cnaCopyN(ap.teamingDriverVersion, version);
      cnaCopyN(ap.teamingDriverName, "N/A");
      LOG_TRACE("addAdapterProperties - VTDriverFileName=%s, VTDriverVersion=%s", ap.teamingDriverName,
                ap.teamingDriverVersion);
    } else {
      LOG_TRACE("addAdapterProperties - registryGetValueString(%s) failed", "wz_im_version");
    }
  }
}

// The line of one parameter parser of the NIC utility's dump.
void parseWParams(CacheCNAPort* p, std::stringstream& dump, const char* nic) {
  cnaPortProperties& pp = p->PortProperties;
  auto failed = [&](const char* parser, CNA_STATUS st) {
    LOG_TRACE("addWzNICWParamData() - %s( %s ) failed with error %u:%s", parser, nic, st, cnaGetStatusDescription(st));
  };
  // Each parser reads the same dump from its start. clear() has to come before seekg(), because a
  // stream whose last read failed ignores the seek and the next parser would find nothing.
  auto rewind = [&] {
    dump.clear();
    dump.seekg(0);
  };
  CNA_STATUS st;
  rewind();
  // The parsers are independent: one that fails is logged and the next still runs. Resetting the
  // field removes whatever the failed parser may have left half filled.
  if ((st = wznicParseJumboFramesConfig(dump, &pp.jumboFramesConfig))) {
    failed("wznicParseJumboFramesConfig", st);
    pp.jumboFramesConfig = {};
  }
  rewind();
  if ((st = wznicParseLargeSendOffloadEnabled(dump, &pp.largeSendMask))) {
    failed("wznicParseLargeSendOffloadEnabled", st);
    pp.largeSendMask = 0;
  }
  rewind();
  if ((st = wznicParseChecksumOffloadConfig(dump, &pp.checksumOffloadConfig,
                                            nullptr))) {
    failed("wznicParseChecksumOffloadConfig", st);
    pp.checksumOffloadConfig = {};
  }
  rewind();
  if ((st = wznicParseRSSModeEnabled(dump, &pp.rssEnabled))) failed("wznicParseRSSModeEnabled", st);
  rewind();
  if ((st = wznicParseHeaderDataSplitEnabled(dump, &pp.headerDataSplitEnabled)))
    failed("wznicParseHeaderDataSplitEnabled", st);
  rewind();
  if ((st = wznicParseGiantSendOffloadEnabled(dump, &pp.giantSendMask))) {
    failed("wznicParseGiantSendOffloadEnabled", st);
    pp.giantSendMask = 0;
  }
  rewind();
  if ((st = wznicParseWOLConfig(dump, &pp.wolConfig))) {
    failed("wznicParseWOLConfig", st);
    pp.wolConfig = {};
  }
  rewind();
  if ((st = wznicParsePortVLANID(dump, &pp.portVLANID))) {
    failed("wznicParsePortVLANID", st);
    pp.portVLANID = 0;
  }
}

}  // namespace

// ---- small tools ------------------------------------------------------------------

CNA_STATUS registryGetValueString(const char* key, const char* valueName, char* out, uint32_t size) {
  // The cases are told apart by status: null argument, missing value, a value that is not a
  // string, and a buffer that is too small. out is written on success alone, so callers should
  // preset it.
  if (!key || !valueName || !out) return CNA_STATUS_INVALID_PARAMETER;
  auto v = plat::regGetValue(key, valueName);
  if (!v) return CNA_STATUS_NOT_FOUND;
  if (v->type != plat::RegType::String) return CNA_STATUS_SYSTEM_CALL_FAILED;
  // The value is read into 1024 bytes, terminator included.
  std::string text = v->str.substr(0, 1023);
  // size includes the terminator: "8.2.1" needs a buffer of at least 6 bytes. A text that does not
  // fit is refused, not cut.
  if (text.size() + 1 > size) return CNA_STATUS_BUFFER_TOO_SMALL;
  std::memcpy(out, text.c_str(), text.size() + 1);
  return CNA_STATUS_SUCCESS;
}

void normalizeVersionString(char* text, uint32_t size) {
  if (!text || size == 0) return;
  int v[3];
  // Text of any other form, such as "N/A" or an empty string, stays as it is. "8.01.05" becomes
  // "8.1.5", which gives versions from different sources one form.
  if (!readsAsThreeNumbers(text, v)) return;
  char buf[64];
  std::snprintf(buf, sizeof buf, "%d.%d.%d", v[0], v[1], v[2]);
  safeStrCopy(text, buf, size);
}

// ---- per-record enrichment ---------------------------------------------------------------

CNA_STATUS addCacheCNAPortLinkageData(CacheCNAPort* p) {
  if (!p) return CNA_STATUS_INVALID_PARAMETER;
  // The steps depend on each other: the handle is needed for the WMI lookups, these give the
  // interface GUID, and the GUID leads to the driver data. An error in the lookups returns early
  // and leaves the driver fields unset.
  ensurePortHandle(p);
  portData* pd = nullptr;
  if (cnaParsePortHandle(p->portHandle, &pd) != CNA_STATUS_SUCCESS) return CNA_STATUS_INVALID_HANDLE;
  LOG_TRACE("addCacheCNAPortLinkageData( %s )", p->ifGUIDName);
  // Names already known from the interface take precedence and save the WMI lookup.
  if (p->interface.name[0]) cnaCopyN(p->ifGUIDName, p->interface.name, 127);
  if (p->interface.description[0]) cnaCopyN(p->ndisInstanceName, p->interface.description, 127);
  if (!p->ifGUIDName[0] || !p->ndisInstanceName[0]) {
    // Both names must come from one source. If either is missing, both are cleared and looked up
    // together, so that a GUID is not paired with the name of another interface.
    p->ifGUIDName[0] = p->ndisInstanceName[0] = '\0';
    uint32_t st = getPortWmiNdisInstanceAndGuidName(p->portHandle, p->ndisInstanceName, sizeof p->ndisInstanceName,
                                                    p->ifGUIDName, sizeof p->ifGUIDName);
    if (st) {
      LOG_TRACE("addCacheCNAPortLinkageData() Unable to Get WMI NDis Instance Name with Existing "
                "portHandle/FlashMAC=%s; Status=(0x%x)%s",
                macText(p->physicalMAC.addr).c_str(), st, cnaGetStatusDescription(st));
      return st;
    }
  }
  // The lookup can succeed without delivering a GUID; it is then derived from the instance name.
  if (!p->ifGUIDName[0]) {
    uint32_t st = getDeviceGUIDFromNDisInstanceName(p->ndisInstanceName, p->ifGUIDName, sizeof p->ifGUIDName);
    if (st) {
      LOG_TRACE("Unable to retrieve Device GUID for DriverVersion with Existing portHandle/FlashMAC=%s; "
                "Status=(0x%x)%s",
                macText(p->physicalMAC.addr).c_str(), st, cnaGetStatusDescription(st));
      return st;
    }
  }
  addDriverData(p);
  p->npivInstanceName[0] = '\0';
  // A port without an NPIV instance is not an error. The name was cleared before the call, and
  // addNpivData() skips its queries when it is empty.
  if (uint32_t st = getPortWmiNPIVInstanceName(p->portHandle, p->npivInstanceName, sizeof p->npivInstanceName))
    LOG_TRACE("addCacheCNAPortLinkageData() Unable to Get WMI NPIV Instance Name with Existing portHandle/FlashMAC=%s; "
              "Status=(0x%x)%s",
              macText(p->physicalMAC.addr).c_str(), st, cnaGetStatusDescription(st));
  addNpivData(p);
  // The linkage array is indexed by ports 0 and 1. Records with a higher number, or with
  // 0xFFFFFFFF for "no port matched", end here with success.
  if (p->portNumber >= 2) return CNA_STATUS_SUCCESS;
  cacheFCoELinkage& entry = p->fcoeLinkage[p->portNumber];
  std::memcpy(entry.portWWN, p->portProperty.portWwn, 8);
  std::memcpy(entry.portAddress, p->portProperty.portAddress, 3);
  std::memcpy(entry.nodeWWN, p->nodeProperty.nodeWwn, 8);
  return addAlias(p, entry);
}

CNA_STATUS getCacheWOLFlashFlags(CacheCNAPort* p) {
  if (!gLibraryLoaded) return CNA_STATUS_LIBRARY_NOT_LOADED;
  if (!p) return CNA_STATUS_INVALID_PARAMETER;
  // The flags are cleared before the back-end is checked, so a record of another kind ends up with
  // zeros, not old flags.
  std::memset(p->wolFlags, 0, sizeof p->wolFlags);
  if (p->kind != CNA_BACKEND_MVLIB) return CNA_STATUS_NOT_FOR_PORT_TYPE;
  uint32_t dev = 0;
  if (uint32_t st = mvMVOpenDevice(p->deviceInstance, &dev)) {
    LOG_ERROR("mvMVOpenDevice() failed with error %d:%s", int(st), mvMVGetErrorString(st));
    return CNA_STATUS_SYSTEM_CALL_FAILED;
  }
  uint8_t* buffer = nullptr;
  uint32_t size = 0;
  // The device is opened for this read and closed below on both outcomes, independent of any
  // handle the record carries. The word's place in the region depends on the port: one offset for
  // port 0 and another for the rest.
  CNA_STATUS st = cnaGetFlashRegion(dev, kPortConfigRegion, &buffer, &size);
  uint32_t offset = p->portNumber == 0 ? kWolWordOffsetPort0 : kWolWordOffsetOther;
  // A region shorter than the word is a failed read, not a word of zeros.
  if (st == CNA_STATUS_SUCCESS && (!buffer || size < offset + 4)) st = CNA_STATUS_FLASH_READ;
  if (st != CNA_STATUS_SUCCESS) {
    LOG_ERROR("Error reading WOL data from Flash: %u:%s", st, cnaGetStatusDescription(st));
  } else {
    // The word is assembled low byte first, whatever the byte order of the host. The flags are
    // then picked by bit number and not by position: 0x00010002 has bits 1 and 16 set, which gives
    // wolFlags[0] and wolFlags[7].
    uint32_t word = uint32_t(buffer[offset]) | uint32_t(buffer[offset + 1]) << 8 | uint32_t(buffer[offset + 2]) << 16 |
                    uint32_t(buffer[offset + 3]) << 24;
    constexpr int kBits[9] = {1, 2, 3, 4, 5, 6, 7, 16, 17};
    for (int i = 0; i < 9; ++i) p->wolFlags[i] = (word >> kBits[i]) & 1;
  }
  std::free(buffer);
  mvMVCloseDevice(dev);
  return st;
}

CNA_STATUS addAdapterProperties(CacheCNAPort* p) {
  if (!p) return CNA_STATUS_INVALID_PARAMETER;
  adapterProperties& ap = p->AdapterProperties;
  const wzmivo::NodeProperty& node = p->nodeProperty;
  ap.PhysicalPortIDCount = p->portCount;
  ap.portCount = p->portCount;
  std::memcpy(ap.nodeWWN, node.nodeWwn, 8);
  // Empty node fields are skipped so that they do not erase what the builder stored, such as the
  // manufacturer of a NIC port.
  if (node.manufacturer[0]) cnaCopyN(ap.manufacturer, node.manufacturer, 63);
  if (node.model[0]) cnaCopyN(ap.model, node.model, 31);
  if (node.optionRomVersion[0]) cnaCopyN(ap.optionRomVersion, node.optionRomVersion, 31);
  if (p->kind == CNA_BACKEND_MVLIB) {
    ap.chipRevisionCode = p->chipProperty.chipRevision;
    // Device-management records use a numbering of their own, in which 2 is "A1", while the NIC
    // builder's table calls 2 "B0". An unknown code is cleared together with its text. NIC records
    // keep what the builder set.
    if (ap.chipRevisionCode == 1) {
      cnaCopyN(ap.chipRevisionText, "A0");
    } else if (ap.chipRevisionCode == 2) {
      cnaCopyN(ap.chipRevisionText, "A1");
    } else {
      ap.chipRevisionText[0] = '\0';
      ap.chipRevisionCode = 0;
    }
  }
  // The read needs the port handle, so this must run before the handles are closed. A failure
  // shows as "N/A" in all three versions and becomes the return value, but the remaining fields
  // are still filled.
  CNA_STATUS result = cnaGetCachedNicBootVersions(ap.serialNumber, p->portHandle, ap.pxeVersion, ap.fcodeVersion,
                                                  ap.efiVersion, sizeof ap.pxeVersion);
  if (result != CNA_STATUS_SUCCESS) {
    cnaCopyN(ap.pxeVersion, "N/A");
    cnaCopyN(ap.fcodeVersion, "N/A");
    cnaCopyN(ap.efiVersion, "N/A");
  }
  // These versions are known if the device-management library saw the adapter, either as its own
  // record or merged into a NIC record by the FCoE builder. A NIC record without that source bit
  // gets "N/A".
  if (p->kind == CNA_BACKEND_MVLIB || (p->kind == CNA_BACKEND_NICDRV && (p->sourceBits & CACHE_SOURCE_MVLIB))) {
    cnaCopyN(ap.nodeVersion, node.version, 31);
    cnaCopyN(ap.nodeFirmwareVersion, node.firmwareVersion, 31);
    std::memset(ap.libraryVersion, 0, sizeof ap.libraryVersion);
    if (uint32_t st = mvMVGetVersion(ap.libraryVersion, sizeof ap.libraryVersion)) {
      ap.libraryVersion[0] = '\0';
      LOG_INFO("mvMVGetVersion returned error %d:%s", int(st), mvMVGetErrorString(st));
    } else {
      ap.libraryVersion[sizeof ap.libraryVersion - 1] = '\0';
      trimTrailingBlanks(ap.libraryVersion);
    }
  } else {
    cnaCopyN(ap.nodeVersion, "N/A");
    cnaCopyN(ap.nodeFirmwareVersion, "N/A");
    cnaCopyN(ap.libraryVersion, "N/A");
  }
  ap.vendorID = p->chipProperty.vendorId;
  ap.subsysVendorID = p->chipProperty.subsysVendorId;
  reportedPciIds(p->chipProperty, &ap.deviceID, &ap.subsysID);
  std::snprintf(ap.deviceIDText, sizeof ap.deviceIDText, "%X", ap.deviceID);
  if (p->kind == CNA_BACKEND_NICDRV) {
    // The active firmware version stored by the builder comes first and the node's version is the
    // fallback. Normalizing afterwards gives both the same form.
    if (!ap.mpiFirmwareVersion[0]) cnaCopyN(ap.mpiFirmwareVersion, node.firmwareVersion, 31);
    normalizeVersionString(ap.mpiFirmwareVersion, sizeof ap.mpiFirmwareVersion);
  }
  teamingDriverFields(p);
  return result;
}

CNA_STATUS addAdditionalData() {
  if (!cacheDataMode) return CNA_STATUS_CONFIG_CONFLICT;
  CNA_STATUS result = CNA_STATUS_SUCCESS;
  CacheCNAPortList* list = getCacheCNAPortList();
  CacheCNAPort* p = list->head;
  // Enrichment takes three passes: fill or remove each record, complete missing driver names from
  // the other port, then close the handles. The second needs the full list, and the last must wait
  // because the first works through the handles.
  while (p) {
    std::string phys = macText(p->PortProperties.PhysicalAddr.addr);
    LOG_ERROR("addAdditionalData() Port %u, %u PortProperties.PhysicalAddr=%s", p->adapterIndex, p->portNumber,
              phys.c_str());
    addCacheCNAPortLinkageData(p);
    if (!p->AdapterProperties.driverVersion[0]) {
      LOG_ERROR("removing port %u, %u PortProperties.PhysicalAddr=%s with NODRIVER", p->adapterIndex, p->portNumber,
                phys.c_str());
      // The successor is saved first, because p->next cannot be read once the record is freed.
      CacheCNAPort* next = p->next;
      removeCacheCNAPortFromList(p);
      freeCacheCNAPort(p);
      p = next;
      continue;
    }
    if (p->portHandle != kCacheNoHandle) {
      if (p->kind == CNA_BACKEND_MVLIB) getCacheWOLFlashFlags(p);
      // The index is set before the call because the structure is passed to it. The address and
      // the reconstructed mark are written after it, so that they override what the call filled
      // in; an all-zero current address is not used.
      p->PortProperties.portIndex = p->portIndex;
      cnaGetPortPropertiesV2(p->portHandle, &p->PortProperties, 1);
      if (!cnaIsAllZero(p->currentMAC.addr, 6)) std::memcpy(p->PortProperties.PhysicalAddr.addr, p->currentMAC.addr, 6);
      p->PortProperties.reconstructedPort = p->isReconstructedFCoEPort;
    }
    addAdapterProperties(p);
    result = refreshCacheCNAPortIpInfo(p);
    p = p->next;
  }
  uint32_t walked = 0;
  // The walk stops at kCacheWalkLimit records even if the list goes on. The terminator is forced
  // before the name is tested as a string.
  for (p = list->head; p && walked < kCacheWalkLimit; p = p->next, ++walked) {
    p->AdapterProperties.driverName[sizeof p->AdapterProperties.driverName - 1] = '\0';
    if (p->AdapterProperties.driverName[0]) continue;
    // The partner is the other port of the same adapter: 0 looks for 1, and 1 looks for 0. Its
    // adapter properties are copied as a whole, which suits data that describes the adapter and
    // not the port.
    uint32_t other = (p->portNumber + 1) % 2;
    for (CacheCNAPort* q = list->head; q; q = q->next)
      if (q != p && q->portNumber == other &&
          std::strncmp(q->AdapterProperties.serialNumber, p->AdapterProperties.serialNumber,
                       sizeof q->AdapterProperties.serialNumber) == 0) {
        p->AdapterProperties = q->AdapterProperties;
        break;
      }
  }
  for (p = list->head; p; p = p->next) {
    // Temporary handles end with the build. The fields are set back to kCacheNoHandle so that
    // nobody uses a closed handle and ensurePortHandle() can create a new one.
    if (p->portHandle != kCacheNoHandle) cnaClosePort(p->portHandle);
    if (p->adapterHandle != kCacheNoHandle) cnaCloseAdapter(p->adapterHandle);
    p->portHandle = p->adapterHandle = kCacheNoHandle;
  }
  return result;
}

CNA_STATUS addWzNICWParamData() {
  if (!cacheDataMode) return CNA_STATUS_CONFIG_CONFLICT;
  wznicNicEntry* first = nullptr;
  uint32_t count = 0;
  if (uint32_t st = wznicLoadList(&first, &count)) {
    LOG_ERROR("wznicLoadList failed with error %u:%s", st, cnaGetStatusDescription(st));
    return st;
  }
  CNA_STATUS result = CNA_STATUS_SUCCESS;
  for (wznicNicEntry* nic = first; nic; nic = nic->next) {
    // Entries are matched to records by MAC address, so the port records must exist already. An
    // adapter the cache does not know is skipped.
    CacheCNAPort* p = FindCacheCNAPortByMacAddr(nic->mac.addr);
    if (!p) {
      LOG_TRACE("addWzNICWParamData() - no port cache for macaddr %s", macText(nic->mac.addr).c_str());
      continue;
    }
    std::stringstream dump;
    result = wznicLoadWParamAll(nic->instanceName, dump);
    if (result != CNA_STATUS_SUCCESS) {
      LOG_INFO("addWzNICWParamData() - wznicLoadWParamAll(%s) failed with error %u:%s", nic->instanceName, result,
               cnaGetStatusDescription(result));
      continue;
    }
    parseWParams(p, dump, nic->instanceName);
    // The mark means that the dump was loaded and parsed; single parameters may still have failed
    // and been reset.
    p->wznicParamsLoaded = 1;
    cnaCopyN(p->wznicInstanceName, nic->instanceName, 255);
  }
  // The list is freed once here. Inside the loop, skipped entries use continue and not return, so
  // this line is reached for them too.
  wznicFreeList(first);
  return result;
}

