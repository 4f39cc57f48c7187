// The two port builders of the cache: the NIC library's ports (NIC-driver
// back-end) and the FCoE ports of the device-management library's instances.
#define CNA_LOG_UNIT "cnaMVCache"
#include "cnaConversions.h"
#include "cnaAdapterVersions.h"
#include "cnaMVCache.h"
#include "wzfuKtp.h"
#include "cnaVkPorts.h"
#include "cnaInterfaces.h"
#include "cnaLog.h"
#include "cnaFlash.h"
#include "cnaMVCache.h"
#include "cnaMVDeviceIdentity.h"
#include "cnaNPARWrapper.h"
#include "cnaUtil.h"
#include "cnaWZMIVO.h"
#include "netMIVOAPIMain.h"
#include "wzhw.h"
#include "wztools.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace {

// One-entry caches of the NIC-driver build, keyed by serial number; used only
// by the cache build, under CacheRecordsGuard.
struct {
  // An empty serial means the entry holds nothing, so the first lookup after a reset goes to the
  // hardware. With a single entry, two ports of one adapter share a read when they come one after
  // the other. A port of another adapter in between replaces the entry, and the next lookup reads
  // again.
  char serial[32];
  char version[32];
} gFwFlashCache;
struct {
  // This entry is filled later than the firmware one: addAdapterProperties() asks for the boot
  // versions during enrichment. The entry is emptied at the start of buildCacheVkCNAPortList(), so
  // it lives from one NIC build to the next.
  char serial[32];
  char pxe[32], fcode[32], efi[32];
} gBootCache;


// Used on flash MAC addresses, where six bytes of 0xFF are what erased flash reads as. A length of
// 0 gives true, so callers must pass a real length.
bool isAllFF(const uint8_t* b, size_t n) {
  for (size_t i = 0; i < n; ++i)
    if (b[i] != 0xFF) return false;
  return true;
}

// "a.b.c" of three decimal numbers, or nothing.
bool threeNumbers(const char* text, unsigned v[3]) {
  // %n stores how many characters were consumed, and the test on text[used] then rejects trailing
  // text. "8.1.5" passes with 8, 1 and 5; "8.1.5b" fails because a 'b' is left over, and "8.1"
  // fails because two numbers were read. The count is looked at after all three numbers matched,
  // since sscanf does not reach %n otherwise.
  int used = 0;
  return std::sscanf(text, "%u.%u.%u%n", &v[0], &v[1], &v[2], &used) == 3 && text[used] == '\0';
}

// Base 0 lets the prefix choose the radix: "0x1A" gives 26, "26" gives 26 and a leading zero means
// octal. A null text counts as 0.
unsigned long parseNumber(const char* text) { return std::strtoul(text ? text : "0", nullptr, 0); }

// Two numberings lead to the same names, so 1 and 80 both give "A0", and 2 and 84 both give "B0".
// Compare the numeric code, not the text, when the difference matters. An unlisted value such as
// 96 is written as "0x60" into the caller's buffer and that buffer is returned, so it must outlive
// the use of the result.
const char* chipRevisionText(uint32_t revision, char* buffer, size_t size) {
  switch (revision) {
    case 1: return "A0";
    case 2: return "B0";
    case 66: return "B2";
    case 80: return "A0";
    case 84: return "B0";
    case 85: return "B1";
    case 88: return "C0";
    case 92: return "D0";
    default: std::snprintf(buffer, size, "0x%x", revision); return buffer;
  }
}

// The one R4V-family device ID outside the maker's own range numbers its
// ports by PCI function; none of our R4V IDs is outside that range.
bool isR4VOutsideRange(uint16_t deviceId) { return deviceId != 0 && deviceId < 0x8000 && isR4VDeviceId(deviceId); }

// VPD "RM" of three two-digit decimal pairs as "%d.%d.%2.2d".
bool formatRm(const char* value, char* out, size_t size) {
  // Exactly six digits are accepted, and out is left untouched on a refusal so that the caller can
  // choose a fallback. "080105" splits into 08, 01 and 05 and becomes "8.1.05": the first two
  // numbers lose their leading zero and the last keeps two digits.
  if (std::strlen(value) != 6) return false;
  for (int i = 0; i < 6; ++i)
    if (!std::isdigit(static_cast<unsigned char>(value[i]))) return false;
  auto pair = [&](int i) { return (value[i] - '0') * 10 + (value[i + 1] - '0'); };
  std::snprintf(out, size, "%d.%d.%2.2d", pair(0), pair(2), pair(4));
  return true;
}

// Fills the identity and versions of one NIC port; false drops the port.
bool loadVkPort(const char* guid, CacheCNAPort* p, const cnaNicHandle& h, uint32_t features, CNA_STATUS& status) {
  // The caller must have stored the serial number in AdapterProperties before this call, because
  // it is the key of the firmware cache below. A missing setup record or a suppressed adapter
  // gives false; other failed queries are logged and the port is kept without that value.
  nicInfo* info = nullptr;
  if (cnaGetSetupAPIInfo(guid, &info) != 0 || !info) {
    LOG_ERROR("cnaGetSetupAPIInfo( %s ) failed", guid);
    return false;
  }
  // The IDs are hexadecimal text, the function number is decimal, and the bus number follows its
  // own prefix. Everything needed from info is converted or copied here, before freeNicInfo()
  // releases it.
  p->chipProperty.vendorId = static_cast<uint16_t>(std::strtoul(info->vendorId, nullptr, 16));
  p->chipProperty.deviceId = static_cast<uint16_t>(std::strtoul(info->deviceId, nullptr, 16));
  p->chipProperty.subsysVendorId = static_cast<uint16_t>(std::strtoul(info->subsysVendorId, nullptr, 16));
  p->chipProperty.subsysId = static_cast<uint16_t>(std::strtoul(info->subsysId, nullptr, 16));
  p->chipProperty.pciBus = static_cast<uint16_t>(parseNumber(info->busNo));
  if (info->driverKey) cnaCopyPadded(p->driverKeyPath, info->driverKey->c_str(), 126);
  uint32_t function = static_cast<uint32_t>(std::strtoul(info->functionNo, nullptr, 10));
  p->PortProperties.pciFunction = function;
  uint16_t deviceId = p->chipProperty.deviceId;
  // Functions alternate between the two ports of an adapter: functions 0, 2 and 4 give port 0, and
  // 1, 3 and 5 give port 1. For the one device that counts ports by function, function 3 stays
  // port 3, so code that indexes two-entry arrays by portNumber must check the range first.
  p->portNumber = isR4VOutsideRange(deviceId) ? function : function % 2;
  LOG_TRACE("PciBusNumber=%u", p->chipProperty.pciBus);
  LOG_TRACE("deviceNo=%s", info->deviceNo);
  LOG_TRACE("functionID=%u", function);
  freeNicInfo(info);

  char text[WZ_TEXT_LEN] = {};
  unsigned v[3];
  if (wz_get_active_fw_version(h.get(), text) == WZ_STATUS_SUCCESS) {
    char normal[32];
    // Leading zeros are dropped here, so "8.01.05" is stored as "8.1.5". Text that is not three
    // plain numbers is kept as it came.
    if (threeNumbers(text, v)) std::snprintf(normal, sizeof normal, "%d.%d.%d", int(v[0]), int(v[1]), int(v[2]));
    else cnaCopyPadded(normal, text, 31);
    cnaCopyPadded(p->nodeProperty.firmwareVersion, normal, 31);
    if (normal[0]) cnaCopyPadded(p->AdapterProperties.mpiFirmwareVersion, normal, 31);
    LOG_TRACE(" active_fw_version=%s=%s", text, normal);
  } else {
    LOG_WARNING("wz_get_active_fw_version() failed");
  }
  char flash[32] = {};
  if (cna_get_cached_fw_flash_version(p->AdapterProperties.serialNumber, h.get(), flash, sizeof flash) == 0) {
    // The flash version is padded, unlike the active one: "8.1.5" becomes "8.01.05". Comparing the
    // two fields as text would therefore report a difference between equal versions.
    if (threeNumbers(flash, v))
      std::snprintf(p->AdapterProperties.firmwareVersion, 32, "%d.%2.2d.%2.2d", int(v[0]), int(v[1]), int(v[2]));
    else
      cnaCopyPadded(p->AdapterProperties.firmwareVersion, flash, 31);
    LOG_TRACE(" fw_flash_version=%s=%s", flash, p->AdapterProperties.firmwareVersion);
  } else {
    LOG_WARNING("wz_get_fw_flash_version() failed");
  }

  auto vpd = std::make_unique<vpdKeywordList>();
  CNA_STATUS vpdStatus = vkGetVPDInfo2(h.get(), vpd.get());
  if (vpdStatus != CNA_STATUS_SUCCESS) {
    LOG_WARNING("vkGetVPDInfo2() failed with error %d", int(vpdStatus));
    // A failed VPD read does not drop the port. It travels through the status reference to
    // buildCacheVkCNAPortList(), which returns it when at least one port was added.
    status = vpdStatus;
  } else {
    const char* rm = nullptr;
    // The loop has no break, so the last "RM" or "V9" record in the list wins. The bound of 30
    // guards the record array against a larger count.
    for (uint32_t i = 0; i < vpd->count && i < 30; ++i)
      if (!std::strncmp(vpd->records[i].keyword, "RM", 2) || !std::strncmp(vpd->records[i].keyword, "V9", 2))
        rm = vpd->records[i].data;
    if (!rm) {
      status = CNA_STATUS_NOT_FOUND;
    } else {
      char value[32];
      cnaCopyPadded(value, rm, 31);
      // When the value is not six digits, the raw text is stored instead, so an unusual version is
      // still shown.
      if (!formatRm(value, p->AdapterProperties.flashVersion, 32)) cnaCopyPadded(p->AdapterProperties.flashVersion, value, 31);
      LOG_TRACE(" FlashVersion=%s", p->AdapterProperties.flashVersion);
      status = CNA_STATUS_SUCCESS;
    }
  }

  std::memset(text, 0, sizeof text);
  if (wz_get_driver_version(h.get(), text) == WZ_STATUS_SUCCESS) {
    // Each blank becomes a terminator, which cuts the text at its first one: "8.2.1 x64" is stored
    // as "8.2.1". The buffer was zeroed just before because the firmware query had used it.
    for (char& c : text)
      if (std::isspace(static_cast<unsigned char>(c))) c = '\0';
    cnaCopyPadded(p->AdapterProperties.driverVersion, text, 31);
    LOG_TRACE(" driver_version=%s", p->AdapterProperties.driverVersion);
  } else {
    LOG_TRACE("wz_get_driver_version() failed");
  }
  uint32_t revision = 0;
  if (wz_get_chip_revision_bin(h.get(), &revision) == WZ_STATUS_SUCCESS) {
    LOG_TRACE(" chip_revision=%u", revision);
  } else {
    LOG_TRACE("wz_get_chip_revision_bin() failed");
    // The output is reset because a failed call may have written to it. The record then gets code
    // 0 and the text "0x0".
    revision = 0;
  }
  p->AdapterProperties.chipRevisionCode = static_cast<uint16_t>(revision);
  char revText[16];
  cnaCopyPadded(p->AdapterProperties.chipRevisionText, chipRevisionText(revision, revText, sizeof revText), 31);
  std::memset(text, 0, sizeof text);
  if (wz_get_adapter_model(h.get(), text) == WZ_STATUS_SUCCESS) {
    cnaCopyPadded(p->nodeProperty.model, text, 31);
    LOG_TRACE(" adapter_model=%s", p->nodeProperty.model);
  } else {
    LOG_TRACE("wz_get_adapter_model() failed");
  }
  if (cna_get_permanent_mac(h.get(), p->physicalMAC.addr, 6) == WZ_STATUS_SUCCESS)
    LOG_TRACE(" perm_macaddr=%s", cnaMACAddrToStr(p->physicalMAC));
  else
    LOG_TRACE("cna_get_permanent_mac() failed");

  bool suppressed = deviceId == wzhw::kCorlaIds[0] && (features & CNA_API_FEATURE_BM1_SUPPRESS_CORLA);
  // The board data holds an 8-byte entry for each function from offset 2048. Function 2 is at 2048
  // + 16 = 2064, and function 7 ends at 2112, well inside the 4092 bytes. The limit of 8 keeps the
  // index within the eight entries.
  if (deviceId == wzhw::kR4VIds[0] && function < 8) {
    std::vector<uint8_t> board(4092);
    if (cnaNparGetBoardInfo(guid, static_cast<uint32_t>(board.size()), board.data()) == CNA_STATUS_SUCCESS) {
      const uint8_t* e = board.data() + 2048 + 8 * function;
      uint32_t low, high;
      std::memcpy(&low, e, 4);
      std::memcpy(&high, e + 4, 4);
      MACADDR mac{};
      // The address is spread over two words, with its first two bytes in the low half of high.
      // With high = 0x00000A1B and low = 0x2C3D4E5F the result is 0A:1B:2C:3D:4E:5F. An all-zero
      // entry counts as absent and leaves DefaultPhysicalAddr as it was.
      mac.addr[0] = static_cast<uint8_t>(high >> 8);
      mac.addr[1] = static_cast<uint8_t>(high);
      mac.addr[2] = static_cast<uint8_t>(low >> 24);
      mac.addr[3] = static_cast<uint8_t>(low >> 16);
      mac.addr[4] = static_cast<uint8_t>(low >> 8);
      mac.addr[5] = static_cast<uint8_t>(low);
      if (!cnaIsAllZero(mac.addr, 6)) {
        p->PortProperties.DefaultPhysicalAddr = mac;
        LOG_TRACE("DefaultPhysicalAddr=%s", cnaMACAddrToStr(mac));
      }
    }
  }
  p->deviceInstance = 0;
  p->hasDevice = 1;
  p->isReconstructedFCoEPort = 0;
  cnaCopyPadded(p->nodeProperty.manufacturer, "Tarvex Corp.", 63);
  cnaCopyPadded(p->AdapterProperties.manufacturer, "Tarvex Corp.", 63);
  cnaCopyPadded(p->ifGUIDName, guid, 127);
  if (suppressed) {
    LOG_TRACE("buildCacheVkCNAPortList() CNA_API_FEATURE_BM1_SUPPRESS_CORLA - dropping corla adapter");
    return false;
  }
  return true;
}

}  // namespace

CNA_STATUS cna_aux_get_fw_flash_version(WZ_HANDLE handle, char* out, uint32_t size) {
  // This is the fallback for when the library cannot report the flash version: it reads the
  // version straight from a flash region. The region depends on the chip, with revisions from 88
  // ("C0") upward using 0x97 and lower ones 0x74.
  uint32_t revision = 0;
  WZ_STATUS st = wz_get_chip_revision_bin(handle, &revision);
  if (st != WZ_STATUS_SUCCESS) {
    LOG_ERROR("cna_aux_get_fw_flash_version() - wz_get_chip_revision_bin() failed");
    return st;
  }
  uint8_t region = revision >= 88 ? 0x97 : 0x74;
  LOG_TRACE("cna_aux_get_fw_flash_version() - chiprev 0x%0x region 0x%0x\n", revision, region);
  uint8_t* buffer = nullptr;
  uint32_t length = 0;
  CNA_STATUS rs = vkGetFlashRegion(handle, region, &buffer, &length);
  if (rs != CNA_STATUS_SUCCESS) {
    LOG_ERROR("cna_aux_get_fw_flash_version() vkGetFlashRegion() failed with error %u", rs);
    return CNA_STATUS_FLASH_READ;
  }
  uint8_t head[8] = {};
  // Eight bytes at most are copied, so the buffer can be freed before the text is built. Bytes 4
  // and 5 are the first two numbers and bytes 6 and 7 the third, low byte first: 8, 12, 0x2C, 0x01
  // gives "8.12.300".
  if (buffer) std::memcpy(head, buffer, length < 8 ? length : 8);
  std::free(buffer);
  std::snprintf(out, size, "%u.%u.%u", head[4], head[5], static_cast<unsigned>(head[6] | (head[7] << 8)));
  LOG_TRACE("cna_aux_get_fw_flash_version() - returns version [%s]", out);
  return CNA_STATUS_SUCCESS;
}

CNA_STATUS cna_get_cached_fw_flash_version(const char* serial, WZ_HANDLE handle, char* out, uint32_t size) {
  if (!serial || !out || size == 0) return CNA_STATUS_INVALID_PARAMETER;
  // An empty stored serial is not a hit, even for an empty serial passed in. Ports without a
  // serial number are therefore read each time and do not share another adapter's version.
  if (gFwFlashCache.serial[0] && std::strncmp(gFwFlashCache.serial, serial, 32) == 0) {
    cnaCopyPadded(out, gFwFlashCache.version, size - 1);
    return CNA_STATUS_SUCCESS;
  }
  char text[WZ_TEXT_LEN] = {};
  WZ_STATUS st = wz_get_fw_flash_version(handle, text);
  if (st != WZ_STATUS_SUCCESS) {
    LOG_ERROR("cna_get_cached_fw_flash_version( sn=%s ) - wz_get_fw_flash_version() returned error %u", serial, st);
    // The library is asked first and the direct flash read second. If both fail, the library's
    // error is returned and the cache entry keeps its former content, because it is written after
    // a success.
    if (CNA_STATUS aux = cna_aux_get_fw_flash_version(handle, text, sizeof text); aux != CNA_STATUS_SUCCESS) {
      LOG_ERROR("cna_get_cached_fw_flash_version( sn=%s ) - cna_aux_get_fw_flash_version() returned error %u", serial,
                aux);
      return st;
    }
  }
  cnaCopyPadded(gFwFlashCache.version, text, 31);
  cnaCopyPadded(gFwFlashCache.serial, serial, 31);
  cnaCopyPadded(out, gFwFlashCache.version, size - 1);
  return CNA_STATUS_SUCCESS;
}

CNA_STATUS cnaGetCachedNicBootVersions(const char* serial, uint32_t portHandle, char* pxe, char* fcode, char* efi,
                                       uint32_t size) {
  if (!serial || !pxe || !fcode || !efi || size == 0) return CNA_STATUS_INVALID_PARAMETER;
  // The stored serial holds at most 31 characters, so the comparison stops there too. A longer
  // serial would otherwise miss its own entry.
  if (gBootCache.serial[0] && std::strncmp(gBootCache.serial, serial, 31) == 0) {
    cnaCopyPadded(pxe, gBootCache.pxe, size - 1);
    cnaCopyPadded(fcode, gBootCache.fcode, size - 1);
    cnaCopyPadded(efi, gBootCache.efi, size - 1);
    LOG_INFO("cnaGetCachedNicBootVersions( sn=%s ) -  returning CACHED values, pxeVersion=%s, fcodeVersion=%s, "
             "efiVersion=%s", serial, pxe, fcode, efi);
    return CNA_STATUS_SUCCESS;
  }
  CNA_STATUS st = cnaGetPortNicBootVersions(portHandle, pxe, fcode, efi, size);
  // A failure is returned without touching the entry, so the next port of the same adapter tries
  // again instead of getting a stored failure.
  if (st != CNA_STATUS_SUCCESS) {
    LOG_INFO("cnaGetCachedNicBootVersions( sn=%s ) - cnaGetNicBootVersions() returned error %u", serial, st);
    return st;
  }
  LOG_INFO("cnaGetCachedNicBootVersions( sn=%s ) -  pxeVersion=%s, fcodeVersion=%s, efiVersion=%s", serial, pxe, fcode,
           efi);
  cnaCopyPadded(gBootCache.serial, serial, 31);
  cnaCopyPadded(gBootCache.pxe, pxe, 31);
  cnaCopyPadded(gBootCache.fcode, fcode, 31);
  cnaCopyPadded(gBootCache.efi, efi, 31);
  return CNA_STATUS_SUCCESS;
}

CNA_STATUS buildCacheVkCNAPortList() {
  if (!cacheDataMode) return CNA_STATUS_CONFIG_CONFLICT;
  uint32_t features = 0;
  if (CNA_STATUS st = cnaGetAPIFeatures(&features); st != CNA_STATUS_SUCCESS) return st;
  // Both caches are emptied at the start of the build, so versions changed by a flash update since
  // the last build are read again.
  gFwFlashCache = {};
  gBootCache = {};
  std::vector<char[WZ_PORT_NAME_LEN]> names(WZ_MAX_PORTS);
  // count goes in as the capacity of names and comes back as the number of ports. It is clamped
  // below so that the loop cannot index past the vector.
  uint32_t count = WZ_MAX_PORTS;
  WZ_STATUS ws = wz_get_adapter_ports(names.data(), &count);
  if (ws != WZ_STATUS_SUCCESS) {
    LOG_ERROR("wz_get_adapter_ports() failed with error %d", int(ws));
    return cnaMapWZToolsStatus(ws);
  }
  if (count > WZ_MAX_PORTS) count = WZ_MAX_PORTS;
  LOG_TRACE("wz_get_adapter_ports() return %d guids", int(count));
  static const char kRule[] = "==========================================";
  CNA_STATUS status = CNA_STATUS_SUCCESS;
  uint32_t added = 0;
  for (uint32_t i = 0; i < count; ++i) {
    char guid[WZ_PORT_NAME_LEN];
    cnaCopyPadded(guid, names[i], WZ_PORT_NAME_LEN - 1);
    LOG_TRACE("%s", kRule);
    LOG_TRACE(" port_guid=%s", guid);
    LOG_TRACE("%s", kRule);
    WZ_HANDLE raw = nullptr;
    // A port that cannot be opened or identified is skipped, and the others are still listed. The
    // handle is wrapped directly after the open, and the later exits of the loop body rely on that
    // wrapper, as there is no explicit close here.
    if (WZ_STATUS st = cna_open_handle(guid, &raw); st != WZ_STATUS_SUCCESS) {
      LOG_ERROR("cna_open_handle( %s ) failed with error %d", guid, int(st));
      continue;
    }
    cnaNicHandle h(raw);
    uint32_t portNumber = 0;
    if (WZ_STATUS st = wz_get_port_number(h.get(), &portNumber); st != WZ_STATUS_SUCCESS) {
      LOG_TRACE("wz_get_port_number() failed with error %d", int(st));
      continue;
    }
    LOG_TRACE(" port_number=%d", int(portNumber));
    char serial[WZ_TEXT_LEN] = {};
    if (WZ_STATUS st = wz_get_serial_id(h.get(), serial); st != WZ_STATUS_SUCCESS) {
      LOG_TRACE("wz_get_serial_id() failed with error %d", int(st));
      continue;
    }
    serial[WZ_TEXT_LEN - 1] = '\0';
    LOG_TRACE(" serial_id=%s", serial);
    // From here the record belongs to this loop until the list accepts it. Each path that does not
    // end in a successful add must free it.
    CacheCNAPort* p = allocCacheCNAPort();
    if (!p) continue;
    p->kind = CNA_BACKEND_NICDRV;
    p->sourceBits = CACHE_SOURCE_WZTOOLS;
    p->PortProperties.portNumber = portNumber;
    cnaCopyPadded(p->nodeProperty.serialNumber, serial, 31);
    cnaCopyPadded(p->AdapterProperties.serialNumber, serial, 31);
    if (!loadVkPort(guid, p, h, features, status)) {
      freeCacheCNAPort(p);
      continue;
    }
    if (AddCacheCNAPortToCacheCNAPortList(p) != CNA_STATUS_SUCCESS) {
      freeCacheCNAPort(p);
      continue;
    }
    ++added;
  }
  // With no port added the result is success, whatever status dropped ports left behind: a machine
  // without such adapters is not an error.
  if (!added) {
    LOG_TRACE("buildCacheVkCNAPortList() no R4 adapters found");
    return CNA_STATUS_SUCCESS;
  }
  return status;
}

// ---- device-management FCoE ports ------------------------------------------------

namespace {

// Reads a region and copies length bytes at offset; 14 when it is too short.
CNA_STATUS readRegionBytes(uint32_t dev, uint8_t region, size_t offset, void* out, size_t length, const char* what) {
  uint8_t* buffer = nullptr;
  uint32_t size = 0;
  CNA_STATUS st = cnaGetFlashRegion(dev, region, &buffer, &size);
  // The range must fit completely: 6 bytes at offset 64 need a region of at least 70 bytes. out is
  // written on success alone, and the buffer is freed on each path, where a null pointer does no
  // harm.
  if (st == CNA_STATUS_SUCCESS && (!buffer || size < offset + length)) st = CNA_STATUS_SYSTEM_CALL_FAILED;
  if (st == CNA_STATUS_SUCCESS) std::memcpy(out, buffer + offset, length);
  else LOG_ERROR("%s: %u:%s", what, st, cnaGetStatusDescription(st));
  std::free(buffer);
  return st;
}

}  // namespace

CNA_STATUS getDeviceFCoEPhysMacAddr(uint32_t dev, uint32_t port, uint8_t out[6]) {
  return readRegionBytes(dev, port ? 0x17 : 0x15, 64, out, 6, "Error reading FcOE data from Flash");
}

CNA_STATUS getDeviceFCoEFlashWWN(uint32_t dev, uint32_t port, uint8_t out[8]) {
  // Takes bytes 20 to 27 of the same per-port region that holds the MAC address at 64.
  // LoadFcoeCnaData() compares them with the WWPN in use to learn which port it has opened.
  return readRegionBytes(dev, port ? 0x17 : 0x15, 20, out, 8, "Error reading FcOE data from Flash");
}

CNA_STATUS getDeviceFCoELinkInfo(uint32_t dev, uint32_t port, uint8_t* linkage) {
  uint8_t* buffer = nullptr;
  uint32_t size = 0;
  CNA_STATUS st = cnaGetFlashRegion(dev, 0x41, &buffer, &size);
  // Port 0 is read at 1312 + 28 = 1340 and any other port at 2848 + 28 = 2876. Four bytes must be
  // present there although one is stored, and *linkage stays unchanged on an error.
  size_t offset = (port ? 2848 : 1312) + 28;
  if (st != CNA_STATUS_SUCCESS) {
    LOG_ERROR("Error reading FCoE Port Linkage Config data from Flash: %u:%s", st, cnaGetStatusDescription(st));
  } else if (!buffer || size == 0) {
    LOG_ERROR("Error reading FCoE Port Linkage Config data from Flash: buffer is empty");
    st = CNA_STATUS_SYSTEM_CALL_FAILED;
  } else if (size < offset + 4) {
    st = CNA_STATUS_SYSTEM_CALL_FAILED;
    LOG_ERROR("Error reading FCoE Port Linkage Config data from Flash: %u:%s", st, cnaGetStatusDescription(st));
  } else {
    *linkage = buffer[offset];
  }
  std::free(buffer);
  return st;
}

CNA_STATUS LoadFcoeCnaData(uint32_t instance, CacheCNAPort* p) {
  if (!p || instance > 0x7FFFFFFF) return CNA_STATUS_INVALID_PARAMETER;
  // The record is wiped completely, so its list links are saved and put back. The wipe also clears
  // ipProperties without freeing it, so pass a record that owns nothing yet.
  CacheCNAPort* next = p->next;
  CacheCNAPort* prev = p->prev;
  std::memset(p, 0, sizeof *p);
  p->next = next;
  p->prev = prev;
  // Zero could be taken for a real handle, index or port, so these fields get explicit "not set"
  // values after the wipe. portNumber stays 0xFFFFFFFF until a WWPN match, and later code tests it
  // against 2 before indexing.
  p->portHandle = p->adapterHandle = p->deviceHandle = kCacheNoHandle;
  p->adapterIndex = p->portCount = p->portNumber = 0xFFFFFFFF;
  p->sequence = -1;
  p->deviceInstance = instance;

  mvMVScanPrepare();
  uint32_t dev = 0;
  uint32_t st = mvMVOpenDevice(instance, &dev);
  if (st != MV_STATUS_SUCCESS) {
    LOG_ERROR("mvMVOpenDevice( %u ) failed (0x%x) (%s)", instance, st, mvMVGetErrorString(st));
    // An empty instance and one that cannot be opened now both mean "no device here".
    return (st == MV_NO_DEVICE || st == MV_DEVICE_NOT_READY) ? CNA_STATUS_INVALID_HANDLE : CNA_STATUS_SYSTEM_CALL_FAILED;
  }
  LOG_INFO("mvMVOpenDevice( %u ) succeeded!", instance);
  // Each exit after the open goes through this, including the early one that returns success, so
  // the device is closed and the record does not keep a dead handle.
  auto fail = [&](CNA_STATUS result) {
    mvMVCloseDevice(dev);
    p->deviceHandle = kCacheNoHandle;
    return result;
  };
  if ((st = mvMVGetHbaDeviceChipProperty(dev, &p->chipProperty)) != MV_STATUS_SUCCESS) {
    LOG_ERROR("mvMVGetHbaDeviceChipProperty failed (0x%x) (%s)", st, mvMVGetErrorString(st));
    return fail(CNA_STATUS_FCOE_DATA);
  }
  const auto& chip = p->chipProperty;
  LOG_INFO("mvMVGetHbaDeviceChipProperty(h=%d)VendID=0x%x;DevID=0x%x;SubVendID=0x%x;SubSysID=0x%x;PCIBus#=0x%x,"
           "PCISlot=0x%x", int(dev), chip.vendorId, chip.deviceId, chip.subsysVendorId, chip.subsysId, chip.pciBus,
           chip.pciSlot);
  p->kind = CNA_BACKEND_MVLIB;
  p->sourceBits = CACHE_SOURCE_MVLIB;
  if ((st = mvMVGetHbaDeviceDriverProperty(dev, &p->driverProperty)) != MV_STATUS_SUCCESS) {
    LOG_INFO("mvMVGetHbaDeviceDriverProperty failed (0x%x) (%s)", st, mvMVGetErrorString(st));
    return fail(CNA_STATUS_FCOE_DATA);
  }
  if ((st = mvMVGetHbaDeviceNodeProperty(dev, &p->nodeProperty)) != MV_STATUS_SUCCESS) {
    LOG_INFO("mvMVGetHbaDeviceNodeProperty failed (0x%x) (%s)", st, mvMVGetErrorString(st));
    return fail(CNA_STATUS_FCOE_DATA);
  }
  // The serial number ties this record to the NIC library's records of the same adapter, so it has
  // to be set before the early exit below.
  if (const char* serial = mvGetSerialNumber(dev, &p->nodeProperty))
    cnaCopyPadded(p->AdapterProperties.serialNumber, serial, 31);
  if ((st = mvMVGetHbaDevicePortProperty(dev, 0, &p->portProperty)) != MV_STATUS_SUCCESS) {
    LOG_ERROR("mvMVGetHbaDevicePortProperty failed (0x%x) (%s)", st, mvMVGetErrorString(st));
    return fail(CNA_STATUS_FCOE_DATA);
  }
  uint16_t id = chip.deviceId;
  // The device ID decides how far the load goes. A converged Dravent adapter continues to the
  // flash data, the listed R4V, Corla and Brisa functions stop here with success because their
  // node and driver data is all the builder merges, and other devices are refused as not being
  // Ethernet.
  if (id == wzhw::kDraventConvergedId) {
    p->hasDevice = 1;
  } else if (id == wzhw::kR4VIds[3] || id == wzhw::kCorlaIds[3] || id == wzhw::kBrisaIds[3]) {
    p->hasDevice = 1;
    LOG_INFO("LoadFcoeCnaData() - early exit on non-dravent adapter");
    return fail(CNA_STATUS_SUCCESS);
  } else {
    p->hasDevice = 0;
    LOG_INFO("LoadFcoeCnaData() - skipping non-ethernet adapter");
    return fail(CNA_STATUS_NOT_FOR_INTERFACE);
  }
  // Both ports are read although the device is one of them: the builder can later make the record
  // of the missing port from the other half of these arrays.
  for (uint32_t port = 0; port < 2; ++port) {
    CNA_STATUS cs = mvGetDevicePhysAndClpMacAddr(dev, port, &p->flashMAC[port], &p->clpMAC[port]);
    if (cs != CNA_STATUS_SUCCESS) {
      LOG_ERROR("mvGetDeviceFlashMacAddrs (0x%x) (%s)", cs, cnaGetStatusDescription(cs));
      return fail(CNA_STATUS_FCOE_DATA);
    }
    if ((cs = getDeviceFCoEPhysMacAddr(dev, port, p->fcoeLinkage[port].fcoeMAC.addr)) != CNA_STATUS_SUCCESS) {
      LOG_ERROR("getDeviceFCoEPhysMacAddr (0x%x) (%s)", cs, cnaGetStatusDescription(cs));
      return fail(CNA_STATUS_FCOE_DATA);
    }
    if ((cs = getDeviceFCoEFlashWWN(dev, port, p->flashWWPN[port])) != CNA_STATUS_SUCCESS) {
      LOG_ERROR("getDeviceFCoEFlashWWN (0x%x) (%s)", cs, cnaGetStatusDescription(cs));
      return fail(CNA_STATUS_FCOE_DATA);
    }
    if ((cs = getDeviceFCoELinkInfo(dev, port, &p->fcoeLinkage[port].linkage)) != CNA_STATUS_SUCCESS) {
      LOG_ERROR("getDeviceFCoELinkInfo (0x%x) (%s)", cs, cnaGetStatusDescription(cs));
      return fail(CNA_STATUS_FCOE_DATA);
    }
    p->fcoeLinkage[port].linkageValid = 1;
    p->fcoeLinkage[port].linkageEnd = 0;
    // The port whose flash WWPN equals the one in use is this device's port. If flashWWPN[1]
    // matches, portNumber becomes 1 and the MAC addresses come from entry 1. The CLP address is
    // the current one when set; an all-zero CLP address falls back to the flash address.
    if (std::memcmp(p->portProperty.portWwn, p->flashWWPN[port], 8) == 0) {
      p->physicalMAC = p->flashMAC[port];
      p->currentMAC = cnaIsAllZero(p->clpMAC[port].addr, 6) ? p->flashMAC[port] : p->clpMAC[port];
      std::memcpy(p->portWWPN, p->flashWWPN[port], 8);
      p->portNumber = port;
    }
  }
  // physicalMAC is filled by a match alone, so zeros here mean that neither port matched.
  if (cnaIsAllZero(p->physicalMAC.addr, 6)) {
    WWN w{};
    std::memcpy(w.bytes, p->portProperty.portWwn, 8);
    LOG_INFO("LoadFcoeCnaData() - Unable to match WWPN %s to adapter flash - probably virtual - failout", cnaWWNToStr(w));
    return fail(CNA_STATUS_FCOE_DATA);
  }
  // Beacon and statistics are extras: a failure leaves the record usable and the load goes on. An
  // NVRAM failure below ends it.
  if ((st = mvMVGetBeaconControl(dev, &p->beacon)) != MV_STATUS_SUCCESS && std::strstr(p->nodeProperty.model, "23"))
    LOG_ERROR("mvMVGetBeaconControl failed (0x%x) (%s)", st, mvMVGetErrorString(st));
  if ((st = mvMVGetStatistics(dev, 0, &p->statistics)) != MV_STATUS_SUCCESS)
    LOG_ERROR("mvMVGetStatistics failed (0x%x) (%s)", st, mvMVGetErrorString(st));
  p->statisticsTail[0] = p->statisticsTail[1] = 0;
  for (uint32_t i = 0; i < 2; ++i) {
    // The two areas are read in reverse: nvram[0] gets number 2 and nvram[1] gets number 1. Users
    // of the array must keep to that order.
    if ((st = mvMVGetNVRam(dev, 0, 2 - i, p->nvram[i], wzmivo::kNvramSize)) != MV_STATUS_SUCCESS) {
      LOG_ERROR("mvMVGetNVRam failed (0x%x) (%s)", st, mvMVGetErrorString(st));
      return fail(CNA_STATUS_FCOE_DATA);
    }
  }
  auto vpd = std::make_unique<vpdKeywordList>();
  if (CNA_STATUS vs = mvGetVPDInfo2(dev, vpd.get()); vs != CNA_STATUS_SUCCESS) {
    LOG_ERROR("mvGetVPDInfo2() failed with error %d", int(vs));
  } else {
    for (uint32_t i = 0; i < vpd->count && i < 30; ++i) {
      const vpdKeywordRecord& k = vpd->records[i];
      if (!std::strncmp(k.keyword, "FN", 2)) {
        char fn[32] = {};
        bool printable = true;
        // Copying stops at a terminator or at a byte above 127, but a control character discards
        // the whole field. "AB" followed by 0xFF gives "AB"; "AB" followed by 0x01 gives an empty
        // text.
        for (size_t c = 0; c < 31; ++c) {
          unsigned char ch = static_cast<unsigned char>(k.data[c]);
          if (ch == 0 || ch > 127) break;
          if (!std::isprint(ch)) printable = false;
          fn[c] = static_cast<char>(ch);
        }
        if (!printable) {
          LOG_WARNING("LoadFcoeCnaData() retrieveSpecificVpdField2(FN) invalid data");
          fn[0] = '\0';
        }
        cnaCopyPadded(p->AdapterProperties.vpdFN, fn, 31);
      } else if (!std::strncmp(k.keyword, "RM", 2)) {
        // Six characters and the terminator fit, so a longer field is judged by its first six. If
        // these are not digits, flashVersion stays empty from the wipe.
        char value[7];
        cnaCopyPadded(value, k.data, 6);
        formatRm(value, p->AdapterProperties.flashVersion, 32);
      } else if (!std::strncmp(k.keyword, "V3", 2)) {
        cnaCopyPadded(p->AdapterProperties.firmwareVersion, k.data, 31);
      }
    }
  }
  // Without a "V3" keyword the node's firmware bytes give the version, as a
  // live read of the adapter's properties does.
  const auto& node = p->nodeProperty;
  if (!p->AdapterProperties.firmwareVersion[0] && (node.flags & wzmivo::kNodeFirmwareBytesValid))
    std::snprintf(p->AdapterProperties.firmwareVersion, sizeof p->AdapterProperties.firmwareVersion,
                  "%u.%2.2u.%2.2u", unsigned(node.firmwareMajor), unsigned(node.firmwareMinor),
                  unsigned(node.firmwareSubMinor));
  p->PortProperties.portNumber = p->portNumber;
  p->PortProperties.pciFunction = p->portNumber;
  // This is the one path that leaves the device open; the record now carries the handle.
  p->deviceHandle = dev;
  return CNA_STATUS_SUCCESS;
}

CNA_STATUS buildCacheFcoeCNAPortList() {
  if (!cacheDataMode) return CNA_STATUS_CONFIG_CONFLICT;
  // A count of 0xFFFFFFFF or one above the limit makes the loop try MV_MAX_INSTANCES instances.
  // Empty ones are cheap to skip, since they come back as CNA_STATUS_INVALID_HANDLE and count as
  // success.
  uint32_t instances = mvMVGetDeviceCount();
  if (instances == 0xFFFFFFFF || instances > MV_MAX_INSTANCES) instances = MV_MAX_INSTANCES;
  CNA_STATUS status = CNA_STATUS_SUCCESS;
  for (uint32_t i = 0; i < instances; ++i) {
    CacheCNAPort* p = allocCacheCNAPort();
    if (!p) break;
    p->kind = CNA_BACKEND_MVLIB;
    CNA_STATUS st = LoadFcoeCnaData(i, p);
    p->isReconstructedFCoEPort = 0;
    p->deviceInstance = i;
    if (st != CNA_STATUS_SUCCESS) {
      freeCacheCNAPort(p);
      status = st == CNA_STATUS_INVALID_HANDLE ? CNA_STATUS_SUCCESS : st;
      continue;
    }
    status = CNA_STATUS_SUCCESS;
    // NIC records of the same adapter take over the node and driver data, so the NIC builder must
    // have run first. The added source bit later tells addAdapterProperties() that this data is
    // real and need not read "N/A".
    for (CacheCNAPort* k = getCacheCNAPortList()->head; k; k = k->next) {
      if (k->kind != CNA_BACKEND_NICDRV ||
          std::strncmp(k->AdapterProperties.serialNumber, p->AdapterProperties.serialNumber, 31) != 0)
        continue;
      k->sourceBits |= CACHE_SOURCE_MVLIB;
      k->nodeProperty = p->nodeProperty;
      k->driverProperty = p->driverProperty;
    }
    // Devices of this generation are already listed by the NIC library, so their record is dropped
    // once its data has been merged. Freeing it before the loop above would lose that data.
    if (isR4VGenerationDeviceId(p->chipProperty.deviceId)) {
      freeCacheCNAPort(p);
      continue;
    }
    LOG_TRACE("buildCacheFcoeCNAPortList() Adding Port discovered via WZMIVO");
    if (AddCacheCNAPortToCacheCNAPortList(p) != CNA_STATUS_SUCCESS) freeCacheCNAPort(p);
  }
  // The counts need the complete list, so they are set in a pass of their own before the search
  // for missing ports relies on them.
  for (CacheCNAPort* p = getCacheCNAPortList()->head; p; p = p->next)
    p->portCount = countCacheCNAPortsBySN(p->AdapterProperties.serialNumber);
  for (CacheCNAPort* p = getCacheCNAPortList()->head; p; p = p->next) {
    if (p->kind != CNA_BACKEND_MVLIB || p->portCount >= 2) continue;
    bool valid = true;
    // A port is rebuilt when both flash addresses look real; an all-zero or all-0xFF one suggests
    // there is no usable second port. With port 0 present, other is 1, and the reverse.
    for (auto& m : p->flashMAC)
      if (cnaIsAllZero(m.addr, 6) || isAllFF(m.addr, 6)) valid = false;
    if (!valid || p->portNumber > 1) continue;
    uint32_t other = p->portNumber == 0 ? 1 : 0;
    ++p->portCount;
    auto* s = allocCacheCNAPort();
    if (!s) continue;
    std::memcpy(s, p, sizeof *s);
    // The byte copy also duplicated pointers and handles. They are reset so that the two records
    // do not share list links, IP data or an open device, which freeing one would break for the
    // other.
    s->next = s->prev = nullptr;
    s->ipProperties = nullptr;
    s->kind = CNA_BACKEND_MVLIB;
    s->sourceBits = CACHE_SOURCE_MVLIB;
    s->portHandle = s->adapterHandle = s->deviceHandle = kCacheNoHandle;
    s->isReconstructedFCoEPort = 1;
    s->portNumber = other;
    s->PortProperties.portNumber = other;
    s->PortProperties.pciFunction = other;
    s->portCount = p->portCount;
    uint8_t mac[8];
    // Here the copy gets its own identity from the other port's flash data. The interface name is
    // cleared because it belongs to the port that was found.
    getCacheFlashMacAddr(p, other, mac);
    std::memcpy(s->physicalMAC.addr, mac, 6);
    s->currentMAC = s->physicalMAC;
    std::memcpy(s->portWWPN, p->flashWWPN[other], 8);
    s->ifGUIDName[0] = '\0';
    if (AddCacheCNAPortToCacheCNAPortList(s) != CNA_STATUS_SUCCESS) {
      freeCacheCNAPort(s);
      continue;
    }
    WWN node{};
    std::memcpy(node.bytes, s->nodeProperty.nodeWwn, 8);
    char nodeText[32];
    cnaCopyPadded(nodeText, cnaWWNToStr(node), 31);
    LOG_TRACE("Add Missing Port (Reconstructed) isReconstructedFCoEPort=TRUE, New_SN=%s; New_WWN=%s; New_FlashMAC=%s; "
              "CNA#=%d CNA Port Index=%d; Port #=%d ", s->AdapterProperties.serialNumber, nodeText,
              cnaMACAddrToStr(s->physicalMAC), 0, int(s->sequence), int(s->portNumber));
    if (s->portNumber > p->portNumber) p = s;
  }
  LOG_TRACE("Dravent Ports Discovered");
  return status;
}
