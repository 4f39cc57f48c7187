// Status texts and the text conversions of the value types that cross the
// interface. None of these needs the library to be loaded, logs or allocates.
#include "cnaConversions.h"
#include "cnaUtil.h"

#include "cnaCommon.h"
#include "plat/text.h"

#define CNA_LOG_UNIT "cnaConversions"
#include "cnaLog.h"

#include <array>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

namespace {

constexpr const char* kUndefinedError = "Undefined error";

constexpr std::array<const char*, 77> kStatusTexts = {
    "No Error",
    "Function parameter check failed, ie: null target pointer",
    "Data is too large to fit into supplied buffer.",
    "Function is not supported by the Operation System",
    "Function not available for a non-tarvex port",
    "The requested object was not found",
    "Multiple objects match a request for a single object",
    "Function does not apply to the specified interface",
    "Function does not apply to the type of the specified ethernet port.",
    "Function parameter is out of specified range",
    "No open object found with matching handle",
    "Library must be Loaded before any other functions are called",
    "User or process does not have rights to open file, or invalid path",
    "Memory Allocation Error",
    "System call failed",
    "Link must be UP for operation to succeed",
    "Atomic operation may not be interrupted prior to completion or failure",
    "Device or Component is performing a mutually exclusive operation at this time",
    "Out of system or API resources such as file or adapter handles",
    "Object is not available for retrieval at this time",
    "Parameters in a configuration structure conflict with each other",
    "Error gaining or releasing mutex",
    "Windows COM error",
    "Error connecting to WMI or CIM based mgmt interface",
    "Error retrieving WMI or CIM attribute from system",
    "DEMO Mode: property not found in DEMO file",
    "Error reading from flash on device",
    "Error writing to flash on device",
    "Invalid or unexpected data found in flash",
    "Function is not supported by this hardware/driver/api stack",
    "GetAdapterPorts returned partial results",
    "Required driver is not installed on system",
    "The flash update image does not match the adapter",
    "The flash update image is corrupt",
    "No current TLV configuration found, DCBX disabled",
    "Unable to find and execute file wznic.exe",
    "Unable to read a wznic -wparam value",
    "Unable to write a wznic -wparam value",
    "Error retrieving FCoE Data",
    "Error Finding/Reading a Windows Registry Key",
    "PCI error",
    "WZTools library returned an error",
    "wzvtapi library returned an error",
    "Transceiver(SFP) is not installed on this port or unable to communicate to this transceiver.",
    "Subsystem timeout (Driver/FW/HW)",
    "NPAR Mgmt port not found",
    "Chip Reset (or chip reset recovery) failed",
    "Error parsing PCI Vital Product Data",
    "Invalid MAC Address",
    "Generic FlashLoad failure - see logs",
    "No Error - but reboot required to complete",
    "Unknown Adapter ChipID, operation cancelled",
    "The flash update image ILT Signature does not match the adapter",
    "The flash update image BIOS data signature is corrupt",
    "The flash update image Card Type List is missing",
    "Error writing to lumtune flash on device",
    "Adapter flash updated, but not activated",
    "BLANK_VPD",
    "VPD Code not found in Vital Product Data",
    "VPD Region checksum error",
    "Error reading Flash Layout Table from device",
    "Error writing to boot code flash region on device",
    "Error writing to crb init flash region on device",
    "Error writing to nic boot code flash region on device",
    "Error writing to iscsi boot code flash region on device",
    "Error writing to fcoe boot code flash region on device",
    "Error writing to firmware flash region on device",
    "The flash update image ILT is corrupt or not recognized",
    "The adapter chip version does not match the flash update image",
    kUndefinedError,
    kUndefinedError,
    "Reboot the system and re-attempt the same command to complete",
    "Error writing to minidump template flash region on device",
    "Error writing to reset sequence region on device",
    "Validation of Adapter ROM against Flash Image File failed",
    "Failure Reading Adapter Flash Region",
    "Invalid preferred primary adapter selected",
};

constexpr std::array<const char*, 9> kTeamModeTexts = {
    "BALANCE_RR",    "ACTIVE_BACKUP (FailOver)", "BALANCE_XOR", "BROADCAST",    "DYNAMIC_802_3",
    "BALANCE_TLB",   "BALANCE_ALB",              "STATIC_802_3", "LOAD_BALANCE",
};

// The texts handed out live in buffers of the calling thread, valid until
// its next call: threads converting at once never write into each other's.
constexpr size_t kTextSize = 256;

// Copies text into a fixed buffer, cut to fit, always terminated.
template <size_t N>
const char* store(char (&buffer)[N], std::string_view text) {
  size_t n = text.size() < N - 1 ? text.size() : N - 1;
  std::memcpy(buffer, text.data(), n);
  buffer[n] = '\0';
  return buffer;
}

// Hex pairs of bytes joined by sep (none when sep is 0).
std::string hexPairs(const uint8_t* bytes, size_t count, bool upper, char sep) {
  static constexpr char kLower[] = "0123456789abcdef";
  static constexpr char kUpper[] = "0123456789ABCDEF";
  const char* digits = upper ? kUpper : kLower;
  std::string out;
  out.reserve(count * 3);
  for (size_t i = 0; i < count; ++i) {
    if (i != 0 && sep != 0) out.push_back(sep);
    out.push_back(digits[bytes[i] >> 4]);
    out.push_back(digits[bytes[i] & 0x0F]);
  }
  return out;
}

bool equalNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::toupper(static_cast<unsigned char>(a[i])) != std::toupper(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Two hex digits at text[0..1] into *out.
bool hexByte(const char* text, uint8_t* out) {
  int hi = hexValue(text[0]);
  int lo = hi < 0 ? -1 : hexValue(text[1]);
  if (lo < 0) return false;
  *out = static_cast<uint8_t>(hi << 4 | lo);
  return true;
}

// n hex digits at text into *out.
bool hexNumber(const char* text, size_t n, uint32_t* out) {
  uint32_t v = 0;
  for (size_t i = 0; i < n; ++i) {
    int d = hexValue(text[i]);
    if (d < 0) return false;
    v = v << 4 | static_cast<uint32_t>(d);
  }
  *out = v;
  return true;
}

}  // namespace

CNA_EXPORT const char* cnaGetStatusDescription(CNA_STATUS status) {
  return status < kStatusTexts.size() ? kStatusTexts[status] : kUndefinedError;
}

CNA_EXPORT uint32_t cnaStrToBool(const char* text, uint8_t* value) {
  if (text == nullptr || value == nullptr) return 0;
  std::string_view t(text);
  if (t == "1" || equalNoCase(t, "TRUE")) {
    *value = 1;
    return 1;
  }
  if (t == "0" || equalNoCase(t, "FALSE")) {
    *value = 0;
    return 1;
  }
  return 0;
}

CNA_EXPORT const char* cnaTeamModeToStr(uint32_t mode) {
  return mode < kTeamModeTexts.size() ? kTeamModeTexts[mode] : "ERROR";
}

CNA_EXPORT const char* cnaByteToStr(const uint8_t* bytes, uint32_t count) {
  thread_local char text[kTextSize];
  // Three characters a byte: the buffer holds 85 bytes; longer input is cut.
  constexpr uint32_t kMaxBytes = (kTextSize - 1 + 1) / 3;
  if (bytes == nullptr) count = 0;
  return store(text, hexPairs(bytes, count < kMaxBytes ? count : kMaxBytes, false, ':'));
}

CNA_EXPORT const char* cnaMACAddrToStr(MACADDR mac) {
  thread_local char text[kTextSize];
  return store(text, hexPairs(mac.addr, 6, false, ':'));
}

CNA_EXPORT const char* cnaFCADDRToStr(FCADDR address) {
  thread_local char text[kTextSize];
  return store(text, hexPairs(address.bytes, 3, true, 0));
}

CNA_EXPORT char* cnaWWNToPropertyStr(WWN wwn, char* buffer, size_t size) {
  if (buffer == nullptr || size == 0) return buffer;
  size_t count = size / 3 < 8 ? size / 3 : 8;
  // count pairs and count-1 dashes plus the terminator: exactly 3 * count.
  std::string text = hexPairs(wwn.bytes, count, true, '-');
  std::memcpy(buffer, text.c_str(), text.size() + 1);
  return buffer;
}

CNA_EXPORT const char* cnaWWNToStr(WWN wwn) {
  thread_local char text[kTextSize];
  std::memset(text, 0, sizeof text);
  return store(text, hexPairs(wwn.bytes, 8, false, ':'));
}

CNA_EXPORT uint32_t cnaIPAddrEqual(const cnaIPAddr* a, const cnaIPAddr* b) {
  if (a == nullptr || b == nullptr || a->kind != b->kind) return 0;
  if (a->kind == CNA_IPADDR_IPV4) return std::memcmp(a->address, b->address, 4) == 0;
  if (a->kind == CNA_IPADDR_IPV6) return std::memcmp(a->address, b->address, 16) == 0;
  return 1;
}

CNA_EXPORT uint8_t cnaSubNetMaskToPrefixLen(const cnaIPAddr* mask) {
  if (mask == nullptr) return 0;
  size_t bytes = mask->kind == CNA_IPADDR_IPV4 ? 4 : mask->kind == CNA_IPADDR_IPV6 ? 16 : 0;
  uint8_t prefix = 0;
  for (size_t i = 0; i < bytes; ++i) {
    for (int bit = 7; bit >= 0; --bit) {
      if ((mask->address[i] >> bit & 1) == 0) return prefix;
      ++prefix;
    }
  }
  return prefix;
}

CNA_EXPORT cnaIPAddr* cnaPrefixLenToIPv4SubNetMask(uint8_t prefixLength, cnaIPAddr* mask) {
  static cnaIPAddr own;
  cnaIPAddr* out = mask != nullptr ? mask : &own;
  std::memset(out, 0, sizeof *out);
  if (prefixLength >= 1 && prefixLength <= 32) {
    out->kind = CNA_IPADDR_IPV4;
    uint32_t bits = prefixLength == 32 ? 0xFFFFFFFFu : ~(0xFFFFFFFFu >> prefixLength);
    for (int i = 0; i < 4; ++i) out->address[i] = static_cast<uint8_t>(bits >> (24 - 8 * i));
  }
  return out;
}

CNA_EXPORT const char* cnaIPAddrToStr(const cnaIPAddr* address) {
  thread_local char text[kTextSize];
  if (address == nullptr) return store(text, "");
  char part[32];
  std::string out;
  const uint8_t* a = address->address;
  if (address->kind == CNA_IPADDR_IPV4) {
    std::snprintf(part, sizeof part, "%d.%d.%d.%d", a[0], a[1], a[2], a[3]);
    return store(text, part);
  }
  if (address->kind != CNA_IPADDR_IPV6) return store(text, "");

  // Only the first run of zero groups is shortened to "::".
  enum { Before, Inside, After } state = Before;
  bool allZero = true;
  for (int i = 0; i < 8; ++i) {
    unsigned short group = static_cast<unsigned short>(a[2 * i] << 8 | a[2 * i + 1]);
    if (group == 0) {
      if (state == Before) {
        state = Inside;
        if (i == 0) out = ":";
      } else if (state == After) {
        out += "0:";
      }
      continue;
    }
    allZero = false;
    std::snprintf(part, sizeof part, "%hx", group);
    if (state == Inside) {
      out += ':';
      out += part;
      out += ':';
      state = After;
    } else {
      out += part;
      out += ':';
    }
  }
  if (allZero)
    out = "::";
  else if (state == Inside)
    out += ':';
  else if (!out.empty())
    out.pop_back();
  if (address->scopeId != 0) {
    std::snprintf(part, sizeof part, "%%%u", address->scopeId);
    out += part;
  }
  if (address->prefixLength != 0) {
    std::snprintf(part, sizeof part, "/%u", address->prefixLength);
    out += part;
  }
  return store(text, out);
}

char* cnaMACAddrToPropertyStr(MACADDR mac, char* buffer, size_t size) {
  thread_local char own[16];
  char* out = buffer != nullptr && size >= 13 ? buffer : own;
  std::string text = hexPairs(mac.addr, 6, false, 0);
  std::memcpy(out, text.c_str(), text.size() + 1);
  return out;
}

uint32_t cnaStrToMACAddr(const char* text, MACADDR* out) {
  if (out == nullptr) return 0;
  std::memset(out, 0, sizeof *out);
  if (text == nullptr) return 0;
  std::string_view t(text);
  if (t == "Not Exist") return 1;
  MACADDR mac{};
  if (t.size() == 12) {
    for (int i = 0; i < 6; ++i)
      if (!hexByte(text + 2 * i, &mac.addr[i])) return 0;
  } else if (t.size() == 17) {
    for (int i = 0; i < 6; ++i) {
      if (i < 5) {
        char sep = text[3 * i + 2];
        if (sep != ' ' && sep != '-' && sep != ':') return 0;
      }
      if (!hexByte(text + 3 * i, &mac.addr[i])) return 0;
    }
  } else {
    return 0;
  }
  *out = mac;
  return 1;
}

GUID* cnaStrToGUID(const char* text, GUID* out) {
  static GUID own;
  GUID* guid = out != nullptr ? out : &own;
  std::memset(guid, 0, sizeof *guid);
  if (text == nullptr) return guid;
  // "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}", digits of either case.
  std::string_view t(text);
  if (t.size() != 38 || t[0] != '{' || t[37] != '}' || t[9] != '-' || t[14] != '-' || t[19] != '-' ||
      t[24] != '-')
    return guid;
  GUID g{};
  uint32_t d2 = 0, d3 = 0;
  bool ok = hexNumber(text + 1, 8, &g.Data1) && hexNumber(text + 10, 4, &d2) && hexNumber(text + 15, 4, &d3) &&
            hexByte(text + 20, &g.Data4[0]) && hexByte(text + 22, &g.Data4[1]);
  for (int i = 0; ok && i < 6; ++i) ok = hexByte(text + 25 + 2 * i, &g.Data4[2 + i]);
  if (!ok) return guid;
  g.Data2 = static_cast<uint16_t>(d2);
  g.Data3 = static_cast<uint16_t>(d3);
  *guid = g;
  return guid;
}

const char* cnaGUIDToStr(const GUID* guid) {
  thread_local char text[kTextSize];
  static const GUID kNil{};
  if (guid == nullptr || std::memcmp(guid, &kNil, sizeof kNil) == 0) return store(text, "");
  std::snprintf(text, sizeof text, "{%8.8X-%4.4X-%4.4X-%2.2X%2.2X-%2.2X%2.2X%2.2X%2.2X%2.2X%2.2X}", guid->Data1,
                guid->Data2, guid->Data3, guid->Data4[0], guid->Data4[1], guid->Data4[2], guid->Data4[3],
                guid->Data4[4], guid->Data4[5], guid->Data4[6], guid->Data4[7]);
  return text;
}

// The platform's one rule for 8-bit text (plat/text.h).
std::string cnaUtf16ToAnsi(std::u16string_view text) { return plat::textFromUtf16(text); }

const char* cnaWStrToStr(const char16_t* text) {
  thread_local char out[kTextSize];
  safeStrCopy(out, cnaUtf16ToAnsi(text ? std::u16string_view(text) : std::u16string_view()).c_str(), kTextSize);
  return out;
}

CNA_STATUS cnaMapWZToolsStatus(uint32_t wzStatus) {
  if (wzStatus <= 38) return wzStatus;
  if (wzStatus == 39) return CNA_STATUS_PCI_ERROR;
  if ((wzStatus >= 40 && wzStatus <= 45) || (wzStatus >= 47 && wzStatus <= 50)) return CNA_STATUS_WZTOOLS_ERROR;
  if (wzStatus == 60) return 70;
  return CNA_STATUS_SYSTEM_CALL_FAILED;
}

// ---- wrappers of the NIC management library ------------------------------

WZ_STATUS cna_open_handle(const char* deviceName, WZ_HANDLE* handle) {
  return wz_open_handle(deviceName, handle, 0, 0, 0);
}

WZ_STATUS cna_close_handle(WZ_HANDLE handle) { return wz_close_handle(handle); }

WZ_STATUS cna_get_current_mac(WZ_HANDLE handle, uint8_t* buffer, size_t size) {
  if (size < 6) return WZ_STATUS_BUFFER_TOO_SMALL;
  std::memset(buffer, 0, size);
  uint8_t area[WZ_CURRENT_MAC_AREA] = {};
  WZ_STATUS status = wz_get_current_mac(handle, area, sizeof area);
  if (status == 0) std::memcpy(buffer, area, size < sizeof area ? size : sizeof area);
  return status;
}

WZ_STATUS cna_get_permanent_mac(WZ_HANDLE handle, uint8_t* buffer, size_t size) {
  if (size < 6) return WZ_STATUS_BUFFER_TOO_SMALL;
  std::memset(buffer, 0, size);
  uint8_t area[WZ_PERMANENT_MAC_AREA] = {};
  if (wz_get_permanent_mac(handle, area, sizeof area) == 0) std::memcpy(buffer, area, 6);

  uint32_t function = 0;
  WZ_STATUS status = wz_get_functn_id(handle, &function);
  if (status != 0) {
    LOG_ERROR("wz_get_functn_id(), failed with error %u", status);
    return status;
  }
  if (function >= 8) return status;

  uint8_t list[WZ_CAMRAM_ENTRIES][6] = {};
  status = wz_get_camram_macaddr(handle, list);
  if (status != 0) {
    LOG_TRACE("wz_get_camram_macaddr() failed with error %u", status);
    return status;
  }
  static constexpr uint8_t kZero[6] = {};
  if (std::memcmp(list[function], kZero, 6) == 0) return WZ_STATUS_SUCCESS;
  std::memcpy(buffer, list[function], 6);
  MACADDR mac{};
  std::memcpy(mac.addr, list[function], 6);
  LOG_TRACE("mac_list[%d]=%s overides perm_macaddr", static_cast<int>(function), cnaMACAddrToStr(mac));
  return WZ_STATUS_SUCCESS;
}
