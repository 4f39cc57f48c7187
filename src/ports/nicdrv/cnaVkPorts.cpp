// The NIC-driver back-end: port records, driver parameters, DCB, device
// features, capabilities, statistics and link of R4V-generation ports.
#define CNA_LOG_UNIT "cnaVkPorts"
#include "cnaPortPlaces.h"
#include "cnaFrontEnd.h"
#include "cnaVkPorts.h"
#include "cnaVkParams.h"

#include "cnaConversions.h"
#include "cnaFlash.h"
#include "cnaHandles.h"
#include "cnaLog.h"
#include "cnaPorts.h"
#include "cnaTeams.h"
#include "cnaUtil.h"
#include "cnaMVCacheVkIdentity.h"
#include "cnaVpd.h"
#include "netMIVOAPIMain.h"
#include "plat/clock.h"

#include <array>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <vector>

namespace {

// ---- small helpers ------------------------------------------------------------

struct FreeDeleter {
  // The deleter calls free(), so a pointer stored in a RegionBuffer has to come from the malloc
  // family. unique_ptr skips the call for a null pointer.
  void operator()(uint8_t* p) const { std::free(p); }
};
using RegionBuffer = std::unique_ptr<uint8_t, FreeDeleter>;

// The instance name of the record, never read past its 128 characters.
std::string instanceOf(const portData* pd) {
  // A name that fills the field has no terminator of its own; the std::string copy supplies the
  // one that c_str() callers need.
  return std::string(pd->nicInstanceName, strnlen(pd->nicInstanceName, sizeof pd->nicInstanceName));
}

// Only the exact value 1 asks for a reset; 0, 2 or 0xFF all give "NoReset".
const char* resetText(uint8_t reset) { return reset == 1 ? "Reset" : "NoReset"; }

// Decimal value of the leading digits (optional sign); 0 when there are none.
int32_t leadingNumber(const char* s) {
  while (*s == ' ' || *s == '\t') ++s;
  bool neg = false;
  // The sign is consumed whichever it is, so "+5" reads as 5 and "-5" as -5.
  if (*s == '-' || *s == '+') neg = (*s++ == '-');
  int64_t v = 0;
  for (; *s >= '0' && *s <= '9'; ++s) {
    v = v * 10 + (*s - '0');
    // Once past INT32_MAX the value is pinned at 2147483648, so the next multiplication by ten
    // stays far inside 64 bits however many digits follow. The pin is one above INT32_MAX so that
    // "-2147483648" still comes out exact.
    if (v > INT32_MAX) v = int64_t(INT32_MAX) + 1;  // saturates, no overflow
  }
  // The sign is applied before the range is cut: "-99999999999" pins at 2147483648 and becomes
  // INT32_MIN, while "99999999999" falls to INT32_MAX.
  if (neg) v = -v;
  if (v > INT32_MAX) return INT32_MAX;
  if (v < INT32_MIN) return INT32_MIN;
  return static_cast<int32_t>(v);
}

// The driver's description text; one byte beyond the library's 256 stays NUL,
// so a full answer without terminator is never read past its end.
struct ParamText {
  // One ParamText can serve several reads in a row, because readParam clears it each time.
  char text[WZ_PARAM_TEXT_LEN + 1];
};

using ReadLog = vkParamLog;

// Reads one driver parameter as text by the port's instance name. The style only chooses how a
// failure is logged, with or without the instance. Callers pass infoLine as false when they log
// the value in their own words.
CNA_STATUS readParam(const char* op, const portData* pd, const char* param, ParamText& t,
                     ReadLog style = ReadLog::Name, bool infoLine = true) {
  // Clearing first means a text left by an earlier read cannot show through behind a shorter
  // answer.
  std::memset(t.text, 0, sizeof t.text);
  const std::string inst = instanceOf(pd);
  WZ_STATUS st = wz_read_nic_param(inst.c_str(), param, t.text);
  // The last byte is set again after the call, so the text is terminated even if the library wrote
  // into that byte.
  t.text[WZ_PARAM_TEXT_LEN] = '\0';
  if (st != WZ_STATUS_SUCCESS) {
    if (style == ReadLog::Name)
      LOG_ERROR("%s: wz_read_nic_param(%s) failed with error %d", op, param, st);
    else
      LOG_ERROR("%s: wz_read_nic_param(%s, %s) failed with error %d", op, inst.c_str(), param, st);
    return cnaMapWZToolsStatus(st);
  }
  // The text is logged here in full, before paramNumber or vkParseParamValue cuts it at the
  // closing bracket.
  if (infoLine) LOG_INFO("%s=%s", param, t.text);
  return CNA_STATUS_SUCCESS;
}

// The number inside the brackets of a description text.
int32_t paramNumber(ParamText& t) { return leadingNumber(vkParseParamValue(t.text)); }

// Writes one driver parameter as text. The reset argument is the library's own word, "Reset" or
// "NoReset", usually from resetText. In a sequence of writes the callers put "Reset" on the final
// one at most.
CNA_STATUS writeParam(const char* op, const portData* pd, const char* param, const std::string& value,
                      const char* reset) {
  const std::string inst = instanceOf(pd);
  WZ_STATUS st = wz_write_nic_param(inst.c_str(), param, value.c_str(), reset);
  if (st != WZ_STATUS_SUCCESS) {
    LOG_ERROR("%s: wz_write_nic_param(%s,%s) failed with error %d", op, param, value.c_str(), st);
    return cnaMapWZToolsStatus(st);
  }
  return CNA_STATUS_SUCCESS;
}

// The 64-bit argument holds both an unsigned 32-bit value and a negative one, so the caller's cast
// decides which text comes out.
std::string decimal(int64_t v) { return std::to_string(v); }

// ---- the single driver parameters (descriptors in cnaVkParams.h) ----------------

const char* rssRingsName() {
  // The driver parameter has a different name when isWindows62() is true, so it cannot be a
  // constant in the descriptor table.
  return isWindows62() ? "Receive Side Scaling Rings V2" : "Receive Side Scaling Rings";
}
// A descriptor with a null name stands for the ring-count parameter, whose name is chosen at run
// time.
const char* nameOf(const vkDriverParam& s) { return s.name ? s.name : rssRingsName(); }

// Pairs of interface value and driver number, searched by the first column when writing and by the
// second when reading. Both columns are free of duplicates, so a value survives the round trip: 4
// is written as "1", and 1 is read back as 4. The checksum writes use the same pairs.
constexpr uint32_t kFlowWrite[][2] = {{1, 0}, {3, 2}, {4, 1}, {5, 3}};

// The text written for an interface value; nothing when the value is outside the table.
std::optional<std::string> toText(const vkDriverParam& s, uint32_t v) {
  // This switch and the one in fromNumber are inverses of each other; a new conversion kind needs
  // a case in both, or values written could not be read back.
  switch (s.conv) {
    case vkParamConv::Indexed:
      // The driver stores the position, not the value: with a table of 1, 2, 4, 8 the value 4 is
      // written as "2".
      for (size_t i = 0; i < s.values.size(); ++i)
        if (s.values[i] == v) return decimal(static_cast<int64_t>(i));
      // A value outside the table yields nothing, and vkSetParam then reports it as out of range
      // before the driver is touched.
      return std::nullopt;
    case vkParamConv::Bool:
      // Any nonzero value counts as on here, so 2 is written as "1".
      return std::string(v ? "1" : "0");
    case vkParamConv::RssBool:
      // Stricter than Bool: only 1 is on, so 2 is written as "0".
      return std::string(v == 1 ? "1" : "0");
    case vkParamConv::Number:
      // The descriptor picks the sign of the text: 0xFFFFFFFF becomes "4294967295" with
      // unsignedText and "-1" without it.
      return s.unsignedText ? decimal(v) : decimal(static_cast<int32_t>(v));
    case vkParamConv::FlowControl:
      // Interface value 2 has no pair, so it is refused rather than mapped to a neighbour.
      for (auto& m : kFlowWrite)
        if (m[0] == v) return decimal(m[1]);
      return std::nullopt;
  }
  return std::nullopt;
}

// The interface value of a parameter number; nothing when it is outside the table.
std::optional<uint32_t> fromNumber(const vkDriverParam& s, int32_t n) {
  switch (s.conv) {
    case vkParamConv::Indexed:
      // The number comes from the driver's text, so it is checked against both ends of the table
      // before it is used as an index.
      if (n >= 0 && static_cast<size_t>(n) < s.values.size()) return s.values[n];
      return std::nullopt;
    case vkParamConv::Bool:
    case vkParamConv::RssBool:
      // Reading is stricter than writing for Bool: a stored 2 is out of range, not on.
      if (n == 0 || n == 1) return static_cast<uint32_t>(n);
      return std::nullopt;
    case vkParamConv::Number:
      // No range is applied. A stored -1 comes back as 0xFFFFFFFF, the same bit pattern the signed
      // form of toText writes as "-1".
      return static_cast<uint32_t>(n);
    case vkParamConv::FlowControl:
      // The pairs are searched by driver number here: 2 gives interface value 3, and 4 has no pair
      // and gives nothing.
      for (auto& m : kFlowWrite)
        if (static_cast<int32_t>(m[1]) == n) return m[0];
      return std::nullopt;
  }
  return std::nullopt;
}

// ---- DCBX region layout ---------------------------------------------------------

enum class Family { R4V, Corla, Brisa, Other };
// The tests run in this order and the first match wins. Other covers every device id that none of
// the three recognises; for it the DCBX code neither reads nor writes flash.
Family familyOf(uint16_t id) {
  if (isR4VDeviceId(id)) return Family::R4V;
  if (isCorlaDeviceId(id)) return Family::Corla;
  if (isBrisaDeviceId(id)) return Family::Brisa;
  return Family::Other;
}

// Byte offset of the bandwidth percentage of groups 0 to 7. Within each run of four bytes the
// order is reversed: group 0 is at 347, group 3 at 344, group 4 at 351 and group 7 at 348.
constexpr size_t kGroupByte[8] = {347, 346, 345, 344, 351, 350, 349, 348};
// Priority p's group: {byte, high nibble}.
constexpr struct {
  // Offset of the byte that two neighbouring priorities share. The even one has the high nibble
  // and the odd one the low nibble: priority 2 is the high half of byte 372 and priority 3 its low
  // half.
  size_t byte;
  bool high;
} kPrioNibble[8] = {{373, true}, {373, false}, {372, true}, {372, false},
                    {379, true}, {379, false}, {378, true}, {378, false}};

// Changes the one bit and keeps the other seven, which matters because the region is written back
// whole.
void setBit(uint8_t& b, unsigned bit, bool on) {
  b = on ? static_cast<uint8_t>(b | (1u << bit)) : static_cast<uint8_t>(b & ~(1u << bit));
}
// Replaces a field of width bits and keeps the rest of the byte. A value too wide for the field is
// cut to its low bits: 5 in the two-bit field at shift 5 gives 0xA0, masked with 0x60 to 0x20, so
// 1 is stored.
void setBits(uint8_t& b, unsigned shift, unsigned width, uint32_t v) {
  const uint8_t mask = static_cast<uint8_t>(((1u << width) - 1) << shift);
  b = static_cast<uint8_t>((b & ~mask) | ((v << shift) & mask));
}

// The family's region of the port, read whole into a buffer of at least
// kDcbxRegionMinSize bytes. op names the operation in the log lines.
CNA_STATUS readDcbxRegion(const char* op, WZ_HANDLE dev, uint8_t code, RegionBuffer& buf, uint32_t& len) {
  // The raw pointer is needed only for the call; ownership passes to buf directly after it.
  uint8_t* raw = nullptr;
  len = 0;
  CNA_STATUS st = vkGetFlashRegion(dev, code, &raw, &len);
  // The buffer is taken over before the status is looked at, so whatever the call handed out is
  // released on the error paths too.
  buf.reset(raw);
  if (st != CNA_STATUS_SUCCESS) {
    LOG_ERROR("%s : vkGetFlashRegion(0x%x) failed with error %u", op, code, st);
    return st;
  }
  // A successful call without a buffer is treated as invalid data, so a caller that sees success
  // can use buf without a null test.
  if (!buf) {
    LOG_ERROR("%s : vkGetFlashRegion(0x%x) failed - dcbxBuffer is NULL", op, code);
    return CNA_STATUS_FLASH_DATA_INVALID;
  }
  // The layout functions use fixed offsets as far as byte 412, and this minimum is what lets them
  // do so. A shorter region is refused whole, not read in part.
  if (len < kDcbxRegionMinSize) {
    LOG_ERROR("%s : vkGetFlashRegion(0x%x) failed - buf too small %u bytes", op, code, len);
    return CNA_STATUS_FLASH_DATA_INVALID;
  }
  return CNA_STATUS_SUCCESS;
}

// Byte 0 is the least significant: the loop starts at byte 7 and shifts each earlier byte in
// below, so 01 02 followed by zeros gives 0x0201. It needs eight readable bytes and no alignment.
uint64_t le64(const uint8_t* p) {
  uint64_t v = 0;
  for (int i = 7; i >= 0; --i) v = (v << 8) | p[i];
  return v;
}
// Each byte is widened to unsigned before its shift; otherwise a top byte of 0x80 or more would be
// shifted into the sign bit of an int.
uint32_t le32(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24; }

// Raw DCBX parameter sets inside the library's answer.
constexpr size_t kRawSetSize = 64;
// The three sets lie back to back behind a four-byte start: 4 + 64 = 68 and 68 + 64 = 132.
constexpr size_t kRawLocal = 4, kRawOperational = 68, kRawRemote = 132;
// 132 + 64 = 196 bytes, the end of the remote set. An answer shorter than this does not hold all
// three sets.
constexpr uint32_t kRawMinLength = kRawRemote + kRawSetSize;

// Replaces the kind, the count and the leading values. Entries beyond count keep what the caller's
// record held, so readers have to go by count. The list has to fit the record's array.
void fillList(cnaCapsRecord* out, uint32_t kind, std::initializer_list<uint32_t> values) {
  out->kind = kind;
  out->count = 0;
  for (uint32_t v : values) out->values[out->count++] = v;
}
// The same filling for a block without a kind, with count again the only limit a reader can rely
// on.
void fillBlock(cnaValueListBlock& b, std::initializer_list<uint32_t> values) {
  b.count = 0;
  for (uint32_t v : values) b.values[b.count++] = v;
}

// One board edition whose ports also report parameter bit 15.
constexpr uint16_t kOemSubsysVendorId = 0x1D5B;
// The vendor and device ids count only as a pair, and vkGetCNAParamSupportInfo compares them only
// for a port whose cache record was found with a PCI function below 2.
constexpr uint16_t kOemSubsysId = 0x0C1E;

}  // namespace

// =====================================================================================
// Port records and identity
// =====================================================================================

CNA_STATUS vkGetPortDeviceHandle(uint32_t portHandle, WZ_HANDLE* device) {
  // Turns a port handle into an open device. The opened handle belongs to the caller; the users in
  // this unit wrap it in a cnaNicHandle at once.
  if (!device) return CNA_STATUS_INVALID_PARAMETER;
  *device = nullptr;
  portData* pd = nullptr;
  // Whatever the parser reports, the caller sees an invalid handle.
  if (cnaParsePortHandle(portHandle, &pd) != CNA_STATUS_SUCCESS) return CNA_STATUS_INVALID_HANDLE;
  return vkOpenPortDevice(pd, device);
}

// Opens the device by the name in the port record. Both a null record and a record of another
// back-end count as an invalid handle, so no foreign name reaches the NIC library.
CNA_STATUS vkOpenPortDevice(const portData* pd, WZ_HANDLE* device) {
  if (!device) return CNA_STATUS_INVALID_PARAMETER;
  *device = nullptr;
  if (!pd || pd->portBackEnd != CNA_BACKEND_NICDRV) return CNA_STATUS_INVALID_HANDLE;
  // The device check of every port export passes here: the record's name is
  // used in place, copied (on the stack) only when it fills its field.
  char full[sizeof pd->nicInstanceName + 1];
  const char* inst = pd->nicInstanceName;
  // A length equal to the field size means that no NUL was found in it. Only then is the name
  // copied, into a buffer one byte longer than the field.
  if (const size_t n = strnlen(inst, sizeof pd->nicInstanceName); n == sizeof pd->nicInstanceName) {
    std::memcpy(full, inst, n);
    full[n] = '\0';
    inst = full;
  }
  WZ_STATUS st = cna_open_handle(inst, device);
  // The output is set back to null on failure, so a caller cannot pick up a half-set handle.
  if (st != WZ_STATUS_SUCCESS) {
    *device = nullptr;
    LOG_ERROR("vkGetPortDeviceHandle() : cna_open_handle(%s) failed with error %d", inst, st);
  }
  // Success passes through the same mapping as the errors, so the caller gets a CNA status on both
  // paths.
  return cnaMapWZToolsStatus(st);
}

namespace {
// Builds and registers the port record of a cache record of the NIC library.
CNA_STATUS openFromCache(const char* op, const CacheCNAPort* rec, uint32_t* portHandle, bool byMac) {
  // The cache record is first reduced to an identity, and everything below works from that copy.
  // The port handle is created only after the device has opened once, so a port that cannot be
  // opened gets no handle.
  vkCacheIdentity id{};
  vkCacheIdentityOf(rec, &id);
  // Both conditions are needed: a device behind the record and bit 1 of sourceBits. With
  // sourceBits 1 the port is reported as not found, with 2 or 3 it goes on.
  if (!id.hasDevice || !(id.sourceBits & 0x2)) {
    LOG_WARNING("%s() not ethernet adapter (or not VK driver)", op);
    return CNA_STATUS_NOT_FOUND;
  }
  // The name is used as a C string by the open call and the log line, so its last byte is forced
  // to NUL first.
  id.ifGUIDName[sizeof id.ifGUIDName - 1] = '\0';
  // This device is opened as a test and is not stored in the record. Later calls open the port
  // again by its name.
  cnaNicHandle dev;
  WZ_STATUS wst = dev.open(id.ifGUIDName);
  if (wst != WZ_STATUS_SUCCESS) {
    // The two callers differ in how serious a failed open is: a warning for the search by address,
    // an error for the search by adapter.
    if (byMac)
      LOG_WARNING("vkOpenPortByPhysMACAddr::VkCreateDevice() failed");
    else
      LOG_ERROR("vkOpenPortByAdapter() : cna_open_handle(%s) failed with error %d", id.ifGUIDName, wst);
    return cnaMapWZToolsStatus(wst);
  }
  portData pd;
  // Clearing the whole record supplies the terminator behind the 127 name bytes copied below and
  // leaves every field not set here at zero.
  std::memset(&pd, 0, sizeof pd);
  std::memcpy(pd.serialNumber, id.serialNumber, 31);
  // Eight bytes are copied although an Ethernet address has six, because vkGetPhysicalMACAddress
  // later copies eight bytes from this field into a MACADDR.
  std::memcpy(pd.MAC, &id.physicalMAC, 8);
  std::memcpy(pd.currentMAC, &id.currentMAC, 8);
  std::memcpy(pd.portWWN, id.portWWN, 8);
  pd.deviceInstance = id.deviceInstance;
  pd.portNumber = id.portNumber;
  pd.deviceID = id.deviceID;
  // Without this mark vkOpenPortDevice would refuse the record.
  pd.portBackEnd = CNA_BACKEND_NICDRV;
  // One byte less than the field is copied, which keeps the final NUL of the cleared record.
  std::memcpy(pd.nicInstanceName, id.ifGUIDName, 127);
  return cnaCreatePortHandle(portHandle, &pd);
}
}  // namespace

// Finds the port by the adapter's serial number and the port index, then hands the cache record to
// openFromCache. The cache-mode test comes first, so outside that mode even a null output pointer
// is answered with the configuration conflict.
CNA_STATUS vkOpenPortByAdapter(uint32_t adapterHandle, uint32_t portIndex, uint32_t* portHandle) {
  if (!cnaIsCacheDataMode()) return CNA_STATUS_CONFIG_CONFLICT;
  if (!portHandle) return CNA_STATUS_INVALID_PARAMETER;
  adapterData* ad = nullptr;
  // A successful parse without a record is refused as well, since the serial number is read from
  // it next.
  if (cnaParseAdapterHandle(adapterHandle, &ad) != CNA_STATUS_SUCCESS || !ad) return CNA_STATUS_INVALID_HANDLE;
  CacheRecordsGuard records;  // the record is used after its lookup
  CacheCNAPort* rec = FindCacheCNAPortBySNAndPortIndex(ad->serialNumber, portIndex);
  if (!rec) {
    LOG_WARNING("vkOpenPortByAdapter::FindCacheCNAPortBySNAndPortIndex( %s, %u ) failed", ad->serialNumber,
                portIndex);
    return CNA_STATUS_NOT_FOUND;
  }
  return openFromCache("vkOpenPortByAdapter", rec, portHandle, false);
}

// The same path as vkOpenPortByAdapter with the physical address as the key; no adapter handle is
// involved.
CNA_STATUS vkOpenPortByPhysMACAddr(MACADDR mac, uint32_t* portHandle) {
  if (!cnaIsCacheDataMode()) return CNA_STATUS_CONFIG_CONFLICT;
  if (!portHandle) return CNA_STATUS_INVALID_PARAMETER;
  CacheRecordsGuard records;  // the record is used after its lookup
  CacheCNAPort* rec = FindCacheCNAPortByMacAddr(mac.addr);
  if (!rec) {
    LOG_WARNING("vkOpenPortByPhysMACAddr::FindCacheCNAPortByMacAddr(%s) failed", cnaMACAddrToStr(mac));
    return CNA_STATUS_NOT_FOUND;
  }
  // The final argument makes a failed device open a warning instead of an error.
  return openFromCache("vkOpenPortByPhysMACAddr", rec, portHandle, true);
}

// Only the handle is deleted. The port record holds a device name and no open device, so there is
// no device to close here.
CNA_STATUS vkClosePort(uint32_t portHandle) { return cnaDeleteHandle(portHandle); }

// Copies the instance name into the caller's buffer.
CNA_STATUS vkGetIfName(const portData* pd, char* out, uint32_t size) {
  if (!pd || !out || size < 1) return CNA_STATUS_INVALID_PARAMETER;
  std::memset(out, 0, size);
  const std::string inst = instanceOf(pd);
  // At most size - 1 bytes are copied into the cleared buffer, so the result is terminated. A
  // longer name is cut without an error, and a size of 1 gives an empty string with success.
  std::memcpy(out, inst.data(), std::min<size_t>(inst.size(), size - 1));
  return CNA_STATUS_SUCCESS;
}

CNA_STATUS vkGetPortAlias(uint32_t portHandle, char* out, uint32_t size) {
  if (!out) return CNA_STATUS_INVALID_PARAMETER;
  uint32_t hba = 0, port = 0;
  // Here and throughout, the condition holds for any nonzero status, so success falls through and
  // an error is returned unchanged.
  if (CNA_STATUS st = getPortPropertyIndices(portHandle, &hba, &port)) return st;
  return getPortAliasProperty(hba, port, out, size);
}

CNA_STATUS vkSetPortAlias(uint32_t portHandle, const char* alias) {
  if (!alias) return CNA_STATUS_INVALID_PARAMETER;
  return setPortAliasProperty(portHandle, alias);
}

// Asks the device for the address in use now, not the record's currentMAC, which was taken from
// the cache when the port was opened.
CNA_STATUS vkGetCurrentAddress(const portData* pd, MACADDR* out) {
  if (!pd || !out) return CNA_STATUS_INVALID_PARAMETER;
  const std::string inst = instanceOf(pd);
  cnaNicHandle dev;
  WZ_STATUS st = dev.open(inst.c_str());
  if (st != WZ_STATUS_SUCCESS) {
    LOG_ERROR("vkGetCurrentAddress() : cna_open_handle(%s) failed with error %u", inst.c_str(), st);
    return cnaMapWZToolsStatus(st);
  }
  // The device writes six bytes, so clearing first gives the rest of the MACADDR a defined value.
  // A failed open returns before this and leaves the caller's data alone.
  std::memset(out, 0, sizeof *out);
  st = cna_get_current_mac(dev.get(), out->addr, 6);
  if (st != WZ_STATUS_SUCCESS) {
    LOG_ERROR("vkGetCurrentAddress() : cna_get_current_mac(%s) failed with error %u", inst.c_str(), st);
    return cnaMapWZToolsStatus(st);
  }
  LOG_TRACE("vkGetCurrentAddress() : current_mac = %s", cnaMACAddrToStr(*out));
  return CNA_STATUS_SUCCESS;
}

// Takes the permanent address from the device, with the address in the port record as the
// substitute. When gNparMgmtFuncPresent is set the record's address is the answer and the device
// is not opened.
CNA_STATUS vkGetPhysicalMACAddress(const portData* pd, MACADDR* out) {
  if (!pd || !out) return CNA_STATUS_INVALID_PARAMETER;
  static const uint8_t kZero[6] = {};
  // Worked out ahead of the reads, because an all-zero record address must not replace the
  // device's answer.
  const bool recordHasMac = std::memcmp(pd->MAC, kZero, 6) != 0;
  // The record's address is returned here even when it is zero, since recordHasMac is not
  // consulted on this path.
  if (gNparMgmtFuncPresent) {
    std::memcpy(out, pd->MAC, 8);
    return CNA_STATUS_SUCCESS;
  }
  const std::string inst = instanceOf(pd);
  cnaNicHandle dev;
  WZ_STATUS wst = dev.open(inst.c_str());
  // A device that does not open ends the call with its error; the record's address is a substitute
  // only for a failed or zero read.
  if (wst != WZ_STATUS_SUCCESS) {
    LOG_ERROR("vkGetPhysicalMACAddress(%s) : cna_open_handle() failed with error %u", inst.c_str(), wst);
    return cnaMapWZToolsStatus(wst);
  }
  std::memset(out, 0, sizeof *out);
  CNA_STATUS st = CNA_STATUS_SUCCESS;
  wst = cna_get_permanent_mac(dev.get(), out->addr, 6);
  // Stays false both for a failed read and for a successful read of an all-zero address, so the
  // two cases share the substitute below.
  bool good = false;
  if (wst != WZ_STATUS_SUCCESS) {
    LOG_ERROR("vkGetPhysicalMACAddress(%s) : cna_get_permanent_mac() failed with error %u", inst.c_str(), wst);
    st = cnaMapWZToolsStatus(wst);
  } else if (std::memcmp(out->addr, kZero, 6) == 0) {
    LOG_WARNING("vkGetPhysicalMACAddress(%s) : cna_get_permanent_mac() returned a NULL address", inst.c_str());
  } else {
    good = true;
  }
  // The record's address also turns an earlier read error into success. Without one, a failed read
  // keeps its error, and a zero address from the device is returned with success.
  if (!good && recordHasMac) {
    std::memcpy(out, pd->MAC, 8);
    st = CNA_STATUS_SUCCESS;
  }
  return st;
}

// Reads the VPD region from flash and lets cnaGetVPDInfoFromBuffer fill the keyword list. It takes
// an open device, so the caller has opened the port already.
CNA_STATUS vkGetVPDInfo2(WZ_HANDLE device, vpdKeywordList* list) {
  if (!list) return CNA_STATUS_INVALID_PARAMETER;
  uint8_t* raw = nullptr;
  uint32_t size = 0;
  CNA_STATUS st = vkGetFlashRegion(device, 0x81, &raw, &size);
  // The wrapper owns the buffer from here on, on the error paths as well as after parsing.
  RegionBuffer buf(raw);
  if (st != CNA_STATUS_SUCCESS) {
    LOG_ERROR("vkGetVPDInfo2() : vkGetFlashRegion(x%x) failed with error %u", 0x81, st);
    return st;
  }
  if (!buf) return CNA_STATUS_FLASH_DATA_INVALID;
  st = cnaGetVPDInfoFromBuffer(buf.get(), size, list);
  if (st != CNA_STATUS_SUCCESS) LOG_ERROR("vkGetVPDInfo2() : cnaGetVPDInfoFromBuffer() failed with error %u", st);
  return st;
}

// =====================================================================================
// Driver parameters
// =====================================================================================

char* vkParseParamValue(char* text) {
  // Cuts the value out of a description text in place and returns a pointer into that text, so the
  // result lives only as long as the caller's buffer. "Mode [3] x" gives "3". Without brackets the
  // result is the empty string at the end.
  size_t n = std::strlen(text);
  char* end = text + n;
  // A text of fewer than two characters cannot hold a bracket and a value, so it counts as empty.
  if (n < 2) return end;
  char* start = nullptr;
  for (char* p = text; *p; ++p) {
    // The first closing bracket ends the search. If no opening bracket came before it, the result
    // is the empty string left at the cut.
    if (*p == ']') {
      *p = '\0';
      return start ? start : p;
    }
    // Only the first opening bracket counts: "[a[b]" gives "a[b".
    if (*p == '[' && !start) start = p + 1;
  }
  // An opening bracket that is never closed still yields a value, the rest of the text: "[12"
  // gives "12".
  return start ? start : end;
}

// Reads a parameter described by a descriptor: text, then number, then interface value. The output
// receives the descriptor's preset before the read, so after a failed read or a number outside the
// table the caller holds the preset together with the error.
CNA_STATUS vkGetParam(const vkDriverParam& s, const portData* pd, uint32_t* out) {
  if (!pd || !out) return CNA_STATUS_INVALID_PARAMETER;
  *out = s.preset;
  ParamText t;
  if (CNA_STATUS st = readParam(s.getOp, pd, nameOf(s), t, s.readLog)) return st;
  auto v = fromNumber(s, paramNumber(t));
  if (!v) return CNA_STATUS_OUT_OF_RANGE;
  *out = *v;
  return CNA_STATUS_SUCCESS;
}

// The byte form for callers with a one-byte field; the value is cut to its low eight bits.
CNA_STATUS vkGetParam(const vkDriverParam& s, const portData* pd, uint8_t* out) {
  if (!out) return CNA_STATUS_INVALID_PARAMETER;
  // Starting from the preset covers a null port record: the inner call then returns before it
  // writes, and the caller still gets the preset.
  uint32_t v = s.preset;
  CNA_STATUS st = vkGetParam(s, pd, &v);
  *out = static_cast<uint8_t>(v);
  return st;
}

// Converts the value first and writes second, so a value the descriptor cannot express is refused
// without any driver call.
CNA_STATUS vkSetParam(const vkDriverParam& s, const portData* pd, uint32_t value, uint8_t reset) {
  if (!pd) return CNA_STATUS_INVALID_PARAMETER;
  auto text = toText(s, value);
  if (!text) return CNA_STATUS_OUT_OF_RANGE;
  return writeParam(s.setOp, pd, nameOf(s), *text, resetText(reset));
}

// The second output is optional and receives the same value as the first, and only after a
// successful read.
CNA_STATUS vkGetFlowControl(const portData* p, uint32_t* o, uint32_t* second) {
  CNA_STATUS st = vkGetParam(kVkFlowControl, p, o);
  if (st == CNA_STATUS_SUCCESS && second) *second = *o;
  return st;
}

// "PriorityVLANTag": bit 0 priority tagging, bit 1 VLAN tagging.
namespace {
constexpr const char* kPrioVlanTag = "PriorityVLANTag";

// Reads both tagging bits as one number from 0 to 3. The setters change one bit and write the
// number back, so they need this read to succeed first. A text without digits reads as 0, both
// bits off.
CNA_STATUS readPrioVlanTag(const char* op, const portData* pd, int32_t& n) {
  ParamText t;
  if (CNA_STATUS st = readParam(op, pd, kPrioVlanTag, t, ReadLog::InstanceAndName)) return st;
  n = paramNumber(t);
  // Any other number is refused, which keeps the setters from rewriting a value whose bits they do
  // not know.
  return (n < 0 || n > 3) ? CNA_STATUS_OUT_OF_RANGE : CNA_STATUS_SUCCESS;
}
}  // namespace

// Changes the VLAN bit and carries the priority bit over.
CNA_STATUS vkSetVLANTaggingEnabled(const portData* pd, uint8_t on, uint8_t reset) {
  if (!pd) return CNA_STATUS_INVALID_PARAMETER;
  int32_t n = 0;
  if (CNA_STATUS st = readPrioVlanTag("vkSetVLANTaggingEnabled", pd, n)) return st;
  const int32_t p = (n == 1 || n == 3) ? 1 : 0;
  // With 3 stored, switching off writes "1"; with 0 stored, switching on writes "2".
  const std::string text = decimal(on ? 2 + p : p);
  LOG_INFO("vkSetVLANTaggingEnabled: call wz_write_nic_param(%s, %s)", kPrioVlanTag, text.c_str());
  return writeParam("vkSetVLANTaggingEnabled", pd, kPrioVlanTag, text, resetText(reset));
}

// Reports the VLAN bit alone. The output is 0 until the read has succeeded, so an error leaves it
// at off.
CNA_STATUS vkGetVLANTaggingEnabled(const portData* pd, uint8_t* out) {
  if (!pd || !out) return CNA_STATUS_INVALID_PARAMETER;
  *out = 0;
  int32_t n = 0;
  if (CNA_STATUS st = readPrioVlanTag("vkGetVLANTaggingEnabled", pd, n)) return st;
  *out = n >= 2 ? 1 : 0;
  return CNA_STATUS_SUCCESS;
}

// The mirror of vkSetVLANTaggingEnabled: it changes the priority bit and carries the VLAN bit
// over.
CNA_STATUS vkSetPriorityFlowControl(const portData* pd, uint32_t value, uint8_t reset) {
  if (!pd) return CNA_STATUS_INVALID_PARAMETER;
  int32_t n = 0;
  if (CNA_STATUS st = readPrioVlanTag("vkSetPriorityFlowControl", pd, n)) return st;
  const int32_t v = (n == 2 || n == 3) ? 1 : 0;
  // With 2 stored, enabling writes "3"; with 3 stored, any value other than CNA_PFC_ENABLE writes
  // "2".
  const std::string text = decimal(value == CNA_PFC_ENABLE ? 2 * v + 1 : 2 * v);
  LOG_ERROR("vkSetPriorityFlowControl: wz_write_nic_param(%s,%s)", kPrioVlanTag, text.c_str());
  return writeParam("vkSetPriorityFlowControl", pd, kPrioVlanTag, text, resetText(reset));
}

CNA_STATUS vkGetPriorityFlowControl(const portData* pd, uint32_t* out) {
  if (!pd || !out) return CNA_STATUS_INVALID_PARAMETER;
  *out = 2;
  int32_t n = 0;
  // When this read fails, the caller is left with the error and the 2 stored above.
  if (CNA_STATUS st = readPrioVlanTag("vkGetPriorityFlowControl", pd, n)) return st;
  *out = (n == 1 || n == 3) ? CNA_PFC_ENABLE : CNA_PFC_DISABLE;
  return CNA_STATUS_SUCCESS;
}

// Checksum offload: one parameter per protocol.
namespace {
// Uses the flow-control pairs, so 5 is written as "3" and 1 as "0". A value without a pair gives
// no text.
std::optional<std::string> checksumText(uint32_t v) {
  for (auto& m : kFlowWrite)
    if (m[0] == v) return decimal(m[1]);
  return std::nullopt;
}
// Reading is lenient where flow control is strict: every number other than 1, 2 and 3 counts as
// disabled and none is an error.
uint32_t checksumValue(int32_t n) {
  switch (n) {
    case 1: return CNA_TOE_TX_ENABLE;
    case 2: return CNA_TOE_RX_ENABLE;
    case 3: return CNA_TOE_RX_TX_ENABLE;
    default: return CNA_TOE_DISABLE;
  }
}
}  // namespace

// Writes the configuration as up to five separate driver parameters. The writes are gathered
// first, because which one comes last depends on the values and on the Windows version, and the
// last one has a special part.
CNA_STATUS vkSetChecksumOffloadConfig(const portData* pd, const cnaChecksumOffloadConfig* cfg, uint8_t reset) {
  if (!pd || !cfg) return CNA_STATUS_INVALID_PARAMETER;
  const bool w = isWindows6x();
  struct Write {
    const char* name;
    std::string text;
  };
  std::vector<Write> writes;
  auto add = [&](const char* name, uint32_t v) {
    // A field whose value has no pair is left out without an error, so the driver keeps its
    // present setting for that protocol.
    if (auto t = checksumText(v)) writes.push_back({name, *t});
  };
  add("IPv4ChecksumOffload", cfg->IPv4Offload);
  add("TCPChecksumOffloadIPv4", cfg->TCPv4Offload);
  // The IPv6 fields are ignored unless isWindows6x() is true, the same split the getter uses.
  if (w) add("TCPChecksumOffloadIPv6", cfg->TCPv6Offload);
  add("UDPChecksumOffloadIPv4", cfg->UDPv4Offload);
  if (w) add("UDPChecksumOffloadIPv6", cfg->UDPv6Offload);
  // The last write made carries the caller's reset text, also when the
  // sequence's last field was skipped, so the stored values take effect.
  CNA_STATUS result = CNA_STATUS_SUCCESS;
  // A failed write does not stop the sequence, because the reset text comes with the last one. The
  // status returned is that of the latest failure. If no field could be converted, nothing is
  // written and the result is success.
  for (size_t i = 0; i < writes.size(); ++i) {
    const char* rt = (i + 1 == writes.size()) ? resetText(reset) : "NoReset";
    if (CNA_STATUS st = writeParam("vkSetChecksumOffloadConfig", pd, writes[i].name, writes[i].text, rt)) result = st;
  }
  return result;
}

// Reads the same parameters the setter writes, always taking the IPv4 header checksum first. The
// third argument is not used.
CNA_STATUS vkGetChecksumOffloadConfig(const portData* pd, cnaChecksumOffloadConfig* out, cnaChecksumOffloadConfig*) {
  if (!pd || !out) return CNA_STATUS_INVALID_PARAMETER;
  std::memset(out, 0, sizeof *out);
  const char* op = "vkGetChecksumOffloadConfig";
  const std::string inst = instanceOf(pd);
  ParamText t;
  // The first read logs the port and the conversion.
  if (CNA_STATUS st = readParam(op, pd, "IPv4ChecksumOffload", t, ReadLog::InstanceAndName, false)) return st;
  // This line has to come before paramNumber, which cuts the text at the closing bracket.
  LOG_INFO("port %s, %s=%s", inst.c_str(), "IPv4ChecksumOffload", t.text);
  int32_t n = paramNumber(t);
  out->IPv4Offload = checksumValue(n);
  // The switch only chooses the log text; the field is already set.
  switch (out->IPv4Offload) {
    case CNA_TOE_TX_ENABLE:
      LOG_INFO("config->IPv4Offload = CNA_TOE_TX_ENABLE=%u    x=%u", out->IPv4Offload, static_cast<uint32_t>(n));
      break;
    case CNA_TOE_RX_ENABLE:
      LOG_INFO("config->IPv4Offload = CNA_TOE_RX_ENABLE=%u    x=%u", out->IPv4Offload, static_cast<uint32_t>(n));
      break;
    case CNA_TOE_RX_TX_ENABLE:
      LOG_INFO("config->IPv4Offload = CNA_TOE_RX_TX_ENABLE=%u    x=%u", out->IPv4Offload, static_cast<uint32_t>(n));
      break;
    default:
      LOG_INFO("config->IPv4Offload = CNA_TOE_DISABLE=%u    x=%u", out->IPv4Offload, static_cast<uint32_t>(n));
      break;
  }
  struct Read {
    const char* name;
    uint32_t* field;
  };
  // Each field pointer leads into the caller's structure, so the loop below fills it directly.
  std::vector<Read> reads = {{"TCPChecksumOffloadIPv4", &out->TCPv4Offload},
                             {"UDPChecksumOffloadIPv4", &out->UDPv4Offload}};
  // Where isWindows6x() is false the two IPv6 fields keep the zero from the initial clearing.
  if (isWindows6x()) {
    reads.push_back({"TCPChecksumOffloadIPv6", &out->TCPv6Offload});
    reads.push_back({"UDPChecksumOffloadIPv6", &out->UDPv6Offload});
  }
  for (auto& r : reads) {
    // The first failing read ends the call. Fields read before it stay filled and the later ones
    // stay zero.
    if (CNA_STATUS st = readParam(op, pd, r.name, t)) return st;
    *r.field = checksumValue(paramNumber(t));
  }
  return CNA_STATUS_SUCCESS;
}

// Each of the three offload kinds is a driver parameter of its own, switched by its bit in mask. A
// clear bit is written as "0" and not skipped, so mask describes the complete state.
CNA_STATUS vkSetLargeSendOffloadEnabled(const portData* pd, uint32_t mask, uint8_t reset) {
  if (!pd) return CNA_STATUS_INVALID_PARAMETER;
  const bool w = isWindows6x();
  const char* op = "vkSetLargeSendOffloadEnabled";
  auto write = [&](const char* name, uint32_t bit, const char* rt) {
    const std::string text = (mask & bit) ? "1" : "0";
    CNA_STATUS st = writeParam(op, pd, name, text, rt);
    if (st == CNA_STATUS_SUCCESS)
      LOG_ERROR("vkSetLargeSendOffloadEnabled: wz_write_nic_param(%s,%s) success", name, text.c_str());
    return st;
  };
  // The V1 write carries the reset only when it is the sole write. With the V2 parameters to
  // follow, a reset at this point would come before they are stored.
  const char* firstReset = (reset == 1 && !w) ? "Reset" : "NoReset";
  // A failure here ends the call before any V2 parameter is changed.
  if (CNA_STATUS st = write("Large Send Offload V1 IPv4", CNA_LSO_V1_IPV4, firstReset)) return st;
  if (!w) return CNA_STATUS_SUCCESS;
  CNA_STATUS result = CNA_STATUS_SUCCESS;
  // This failure is only remembered, because the write after it is the one that carries the
  // caller's reset.
  if (CNA_STATUS st = write("Large Send Offload V2 IPv4", CNA_LSO_V2_IPV4, "NoReset")) result = st;
  if (CNA_STATUS st = write("Large Send Offload V2 IPv6", CNA_LSO_V2_IPV6, resetText(reset))) result = st;
  return result;
}

// Builds the bit mask from one read per parameter.
CNA_STATUS vkGetLargeSendOffloadEnabled(const portData* pd, uint32_t* out) {
  if (!pd || !out) return CNA_STATUS_INVALID_PARAMETER;
  *out = 0;
  const char* op = "vkGetLargeSendOffloadEnabled";
  ParamText t;
  // The whole text between the brackets has to be "1"; "01" or "1 " does not count as on.
  auto isOne = [&] { return std::strcmp(vkParseParamValue(t.text), "1") == 0; };
  if (CNA_STATUS st = readParam(op, pd, "Large Send Offload V1 IPv4", t)) return st;
  if (isOne()) *out |= CNA_LSO_V1_IPV4;
  if (!isWindows6x()) return CNA_STATUS_SUCCESS;
  // A failed read of this parameter is passed over and leaves its bit clear, whereas a failure of
  // the V1 or the V2 IPv6 read is returned. Bits found before a returned error remain in the
  // output.
  if (readParam(op, pd, "Large Send Offload V2 IPv4", t) == CNA_STATUS_SUCCESS && isOne()) *out |= CNA_LSO_V2_IPV4;
  if (CNA_STATUS st = readParam(op, pd, "Large Send Offload V2 IPv6", t)) return st;
  if (isOne()) *out |= CNA_LSO_V2_IPV6;
  return CNA_STATUS_SUCCESS;
}

namespace {
// One parameter stands behind both the MTU and the jumbo-frame setting, so writing either one
// replaces the other.
constexpr const char* kFrameSize = "Max Ethernet Frame Size";
}

// The number goes to the driver without a range test, so keeping it within the limits of
// vkGetMTUCaps is up to the caller.
CNA_STATUS vkSetMTU(const portData* pd, uint32_t mtu, uint8_t reset) {
  if (!pd) return CNA_STATUS_INVALID_PARAMETER;
  return writeParam("vkSetMTU", pd, kFrameSize, decimal(static_cast<int32_t>(mtu)), resetText(reset));
}

CNA_STATUS vkSetJumboFramesConfig(const portData* pd, const cnaJumboFramesConfig* cfg, uint8_t reset) {
  if (!pd || !cfg) return CNA_STATUS_INVALID_PARAMETER;
  // The driver has one frame size for both directions, so enabling either receive or transmit
  // selects 9614 for both. Only with both off is 1514 written.
  const char* text = (cfg->rxEnabled == 0 && cfg->txEnabled == 0) ? "1514" : "9614";
  return writeParam("vkSetJumboFramesConfig", pd, kFrameSize, text, resetText(reset));
}

// Takes an instance name instead of a port record, so it can be used without a port handle.
CNA_STATUS vkGetJumboFramesConfig(const char* instanceName, cnaJumboFramesConfig* out) {
  if (!instanceName || !out) return CNA_STATUS_INVALID_PARAMETER;
  std::memset(out, 0, sizeof *out);
  // readParam needs a record, and the name is the only field it uses. The cleared record together
  // with the copy of one byte less keeps the name terminated; a longer name is cut.
  portData pd{};
  std::strncpy(pd.nicInstanceName, instanceName, sizeof pd.nicInstanceName - 1);
  ParamText t;
  if (CNA_STATUS st = readParam("vkGetJumboFramesConfig", &pd, kFrameSize, t, ReadLog::Name, false)) return st;
  const int32_t v = paramNumber(t);
  out->rxMaxFrameSize = out->txMaxFrameSize = static_cast<uint32_t>(v);
  // The limit matches the setter: its 1514 reads back as off and its 9614 as on. Any size from
  // 1515 up counts as jumbo.
  out->rxEnabled = out->txEnabled = v >= 1515 ? 1 : 0;
  out->valid = 1;
  return CNA_STATUS_SUCCESS;
}

namespace {
constexpr const char* kLocalAdmin = "LocallyAdministeredAddress";
}

// The address is written in the text form that cnaMACAddrToPropertyStr produces; no test of the
// address is made here.
CNA_STATUS vkSetConfigLocalAdminAddress(const portData* pd, MACADDR mac, uint8_t reset) {
  if (!pd) return CNA_STATUS_INVALID_PARAMETER;
  char text[32] = {};
  cnaMACAddrToPropertyStr(mac, text, sizeof text);
  return writeParam("vkSetConfigLocalAdminAddress", pd, kLocalAdmin, text, resetText(reset));
}

CNA_STATUS vkGetConfigLocalAdminAddress(const portData* pd, MACADDR* out) {
  if (!pd || !out) return CNA_STATUS_INVALID_PARAMETER;
  std::memset(out, 0, sizeof *out);
  ParamText t;
  if (CNA_STATUS st = readParam("vkGetConfigLocalAdminAddress", pd, kLocalAdmin, t, ReadLog::Name, false)) return st;
  LOG_INFO("ConfigLocalAdminAddress=%s", t.text);
  const char* value = vkParseParamValue(t.text);
  // A text that is no address is not an error for the caller: the result is an all-zero address
  // with success.
  if (!cnaStrToMACAddr(value, out)) {
    LOG_ERROR("vkGetConfigLocalAdminAddress: unable to convert NetworkAddress [%s] to MACADDR", value);
    // The output is cleared a second time, so nothing a partial conversion may have left in it is
    // returned.
    std::memset(out, 0, sizeof *out);
  }
  return CNA_STATUS_SUCCESS;
}

namespace {
constexpr const char* kFwDump = "FWDUMP";
}

CNA_STATUS vkSetFwMiniDumpStateParam(const portData* pd, uint32_t state, uint8_t reset) {
  if (!pd) return CNA_STATUS_INVALID_PARAMETER;
  // A requested reset is honoured only where isWindows6x() is false; elsewhere the value is stored
  // with "NoReset" whatever the caller asked for.
  const char* rt = (reset == 1 && !isWindows6x()) ? "Reset" : "NoReset";
  return writeParam("vkSetFwMiniDumpStateParam", pd, kFwDump, state ? "1" : "0", rt);
}

CNA_STATUS vkGetFwMiniDumpStateParam(const portData* pd, uint32_t* out) {
  if (!pd || !out) return CNA_STATUS_INVALID_PARAMETER;
  // Unlike the other switches, this text is not searched for brackets: "1" reads as on, while
  // "[1]" starts with no digit and reads as off.
  ParamText t;
  if (CNA_STATUS st = readParam("vkGetFwMiniDumpStateParam", pd, kFwDump, t)) return st;
  // The switch is the leading number of the whole text.
  *out = leadingNumber(t.text) != 0 ? 1 : 0;
  return CNA_STATUS_SUCCESS;
}

// Makes stored parameters take effect by writing one parameter back with its present value and the
// text "Reset". No setting changes. This completes the setters that were called with "NoReset".
CNA_STATUS vkActivateConfigParameters(const portData* pd) {
  if (!pd) return CNA_STATUS_INVALID_PARAMETER;
  const char* param = kVkMaxJumboBuffers.name;
  const std::string inst = instanceOf(pd);
  ParamText t;
  std::memset(t.text, 0, sizeof t.text);
  WZ_STATUS st = wz_read_nic_param(inst.c_str(), param, t.text);
  t.text[WZ_PARAM_TEXT_LEN] = '\0';
  if (st != WZ_STATUS_SUCCESS) {
    LOG_ERROR("vkActivateConfigParameters: wz_read_nic_param(%s) failed with error %d", param, st);
    return cnaMapWZToolsStatus(st);
  }
  // The value is copied into a string of its own because the parser returns a pointer into the
  // read buffer, and both the write and its retry need it.
  const std::string value = vkParseParamValue(t.text);
  st = wz_write_nic_param(inst.c_str(), param, value.c_str(), "Reset");
  if (st != WZ_STATUS_SUCCESS) {
    LOG_ERROR("vkActivateConfigParameters: wz_write_nic_param(%s,%s) failed with error %d", param, value.c_str(), st);
    // One retry is made with the same value, and its status replaces that of the first attempt.
    st = wz_write_nic_param(inst.c_str(), param, value.c_str(), "Reset");
    if (st != WZ_STATUS_SUCCESS)
      LOG_ERROR("vkActivateConfigParameters: RETRY wz_write_nic_param(%s,%s) failed with error %d", param,
                value.c_str(), st);
  }
  // After a successful reset the caller is held for ten seconds. A failure returns without the
  // wait.
  if (st == WZ_STATUS_SUCCESS) plat::sleepMs(10000);
  return cnaMapWZToolsStatus(st);
}

// =====================================================================================
// DCBX in flash
// =====================================================================================

uint8_t vkDcbxRegionCode(uint16_t deviceID, uint32_t portNumber) {
  // Chooses the flash region that holds a port's DCBX settings. vkGetDCBXConfig and
  // vkSetDCBXConfig both ask here, so they work on the same region.
  switch (familyOf(deviceID)) {
    case Family::R4V:
      // Two regions serve this family: port 0 has the first, and every other port number is given
      // the second.
      return portNumber == 0 ? 0x76 : 0x85;
    case Family::Corla:
    case Family::Brisa:
      switch (portNumber) {
        case 0: return 0x76;
        case 1: return 0x85;
        case 2: return 0xA7;
        // Port 3 and any higher number share this region.
        default: return 0xA8;
      }
    case Family::Other:
      break;
  }
  // 0 means that the family has no such region. The callers turn away Family::Other before they
  // would use it.
  return 0;
}

// Decodes a region image into the configuration and touches no device. It returns false, with the
// output unchanged, for an unknown family, a short region or a null output.
bool vkDcbxFromRegion(uint16_t deviceID, std::span<const uint8_t> r, cnaDCBXConfig* out) {
  const Family f = familyOf(deviceID);
  if (f == Family::Other || r.size() < kDcbxRegionMinSize || !out) return false;
  // Byte 32 is common to the families: bit 4 is the enable switch and bits 5 and 6 the mode. 0x70
  // gives enabled 1 and mode 3.
  out->enabled = (r[32] >> 4) & 1;
  out->mode = (r[32] >> 5) & 3;
  out->constant = 3;
  // This family keeps three flags in byte 78 and the share itself in byte 86, with the other share
  // as the rest up to 100: 60 gives 60 and 40. It returns early, so priority, groupPercent and
  // flagE keep what the caller had in them.
  if (f == Family::R4V) {
    out->flagA = r[78] & 1;
    out->flagB = (r[78] >> 1) & 1;
    out->flagC = (r[78] >> 2) & 1;
    out->shareF = r[86];
    out->flagD = 0;
    out->shareL = 100 - out->shareF;
    return true;
  }
  // Byte 338 packs four flags below a three-bit priority: 0x3B gives flagA 1, flagB 1, flagC 0,
  // flagD 1 and priority 3.
  const uint8_t b = r[338];
  out->flagA = b & 1;
  out->flagB = (b >> 1) & 1;
  out->flagC = (b >> 2) & 1;
  out->flagD = (b >> 3) & 1;
  out->priority = (b >> 4) & 7;
  for (int g = 0; g < 8; ++g) out->groupPercent[g] = r[kGroupByte[g]];
  // Group numbers are local to this function. They are needed to find the share and are not part
  // of the configuration returned.
  uint32_t groupOf[8];
  for (uint32_t p = 0; p < 8; ++p) {
    const uint8_t v = r[kPrioNibble[p].byte];
    // Each priority's group is a nibble, so it can be anything from 0 to 15 although only eight
    // groups have a percentage.
    groupOf[p] = kPrioNibble[p].high ? (v >> 4) : (v & 0xF);
    LOG_TRACE("vkGetDCBXConfig() COSPriorityGroup[%u]=%u", p, groupOf[p]);
  }
  // The share is not stored directly in these families; it is the percentage of the group that the
  // configured priority belongs to. With priority 3 in group 1 and byte 346 holding 60, shareF is
  // 60 and shareL 40.
  const uint32_t g = groupOf[out->priority & 7];
  // A group from 8 to 15 has no percentage, so both shares keep the values the caller passed in.
  if (g < 8) {
    out->shareF = out->groupPercent[g];
    out->shareL = 100 - out->shareF;
  }
  if (f == Family::Brisa) {
    // The order of the flags is not that of the bits: flagE[0] is bit 3 and flagE[1] to flagE[3]
    // are bits 0 to 2. 0x09 therefore sets flagE[0] and flagE[1].
    const uint8_t e = r[412];
    out->flagE[0] = (e >> 3) & 1;
    out->flagE[1] = e & 1;
    out->flagE[2] = (e >> 1) & 1;
    out->flagE[3] = (e >> 2) & 1;
  }
  return true;
}

// Puts the configuration into a region image, changing only the bits that belong to it. The result
// tells whether any byte changed; an unknown family or a short region also gives false, with the
// image untouched.
bool vkDcbxToRegion(uint16_t deviceID, const cnaDCBXConfig& c, std::span<uint8_t> r) {
  const Family f = familyOf(deviceID);
  if (f == Family::Other || r.size() < kDcbxRegionMinSize) return false;
  // The copy is what the comparison at the end works against.
  const std::vector<uint8_t> before(r.begin(), r.end());
  setBit(r[32], 4, c.enabled != 0);
  setBits(r[32], 5, 2, c.mode);
  if (f == Family::R4V) {
    setBit(r[78], 0, c.flagA != 0);
    setBit(r[78], 1, c.flagB != 0);
    setBit(r[78], 2, c.flagC != 0);
    // Only shareF is stored; shareL is derived again as the rest up to 100 on reading.
    r[86] = static_cast<uint8_t>(c.shareF);
  } else {
    setBit(r[338], 0, c.flagA != 0);
    setBit(r[338], 1, c.flagB != 0);
    setBit(r[338], 2, c.flagC != 0);
    setBit(r[338], 3, c.flagD != 0);
    setBits(r[338], 4, 3, c.priority);
    // These families store percentages per group, so shareF and shareL are not written. The
    // nibbles that assign priorities to groups stay as they are in the region.
    for (int g = 0; g < 8; ++g) r[kGroupByte[g]] = c.groupPercent[g];
    if (f == Family::Brisa) {
      setBit(r[412], 3, c.flagE[0] != 0);
      setBit(r[412], 0, c.flagE[1] != 0);
      setBit(r[412], 1, c.flagE[2] != 0);
      setBit(r[412], 2, c.flagE[3] != 0);
    }
  }
  // An equal image lets vkSetDCBXConfig skip the flash write.
  return !std::equal(before.begin(), before.end(), r.begin());
}

// Reads the whole region, changes the image and writes it back only when it differs. Bytes outside
// the configuration are thereby kept.
CNA_STATUS vkSetDCBXConfig(const portData* pd, const cnaDCBXConfig* cfg) {
  if (!pd || !cfg) return CNA_STATUS_INVALID_PARAMETER;
  const Family f = familyOf(pd->deviceID);
  if (f == Family::R4V) {
    // The sum is formed in 64 bits: in 32 bits 4294967295 + 101 would wrap to 100 and pass the
    // test. A pair of zeros is accepted too; 60 and 30 is a conflict.
    const uint64_t sum = uint64_t(cfg->shareL) + cfg->shareF;
    if (sum != 100 && sum != 0) return CNA_STATUS_CONFIG_CONFLICT;
  }
  cnaNicHandle dev;
  const std::string inst = instanceOf(pd);
  if (WZ_STATUS st = dev.open(inst.c_str())) {
    LOG_ERROR("vkSetDCBXConfig() - cna_open_handle() failed with error %u", st);
    return cnaMapWZToolsStatus(st);
  }
  // The test comes after the open, so a device that cannot be opened is still reported. Otherwise
  // an unknown family ends in success with nothing written.
  if (f == Family::Other) return CNA_STATUS_SUCCESS;
  const uint8_t code = vkDcbxRegionCode(pd->deviceID, pd->portNumber);
  RegionBuffer buf;
  uint32_t len = 0;
  if (CNA_STATUS st = readDcbxRegion("vkSetDCBXConfig()", dev.get(), code, buf, len)) return st;
  if (!vkDcbxToRegion(pd->deviceID, *cfg, std::span<uint8_t>(buf.get(), len))) return CNA_STATUS_SUCCESS;
  // The length is the one the read returned, so the region goes back at its full size.
  if (WZ_STATUS st = wz_r4v_write_flash_region(dev.get(), code, len, buf.get())) {
    LOG_WARNING("vkSetDCBXConfig: wz_r4v_write_flash_region( x%X, %ubytes  ) failed with error %u", code, len, st);
    return cnaMapWZToolsStatus(st);
  }
  return CNA_STATUS_SUCCESS;
}

// The reading counterpart of vkSetDCBXConfig.
CNA_STATUS vkGetDCBXConfig(const portData* pd, cnaDCBXConfig* out) {
  if (!pd || !out) return CNA_STATUS_INVALID_PARAMETER;
  cnaNicHandle dev;
  const std::string inst = instanceOf(pd);
  if (WZ_STATUS st = dev.open(inst.c_str())) {
    LOG_ERROR("vkGetDCBXConfig() - cna_open_handle() failed with error %u", st);
    return cnaMapWZToolsStatus(st);
  }
  // For an unknown family the call succeeds and leaves the output as it was, so a caller that
  // needs defined values clears the structure beforehand, as vkGetBandwidthConfig does.
  if (familyOf(pd->deviceID) == Family::Other) return CNA_STATUS_SUCCESS;
  const uint8_t code = vkDcbxRegionCode(pd->deviceID, pd->portNumber);
  RegionBuffer buf;
  uint32_t len = 0;
  if (CNA_STATUS st = readDcbxRegion("vkGetDCBXConfig()", dev.get(), code, buf, len)) return st;
  // The result needs no test: family, length and output pointer have all been checked by this
  // point.
  vkDcbxFromRegion(pd->deviceID, std::span<const uint8_t>(buf.get(), len), out);
  return CNA_STATUS_SUCCESS;
}

// Rearranges the DCBX configuration into the bandwidth form; it makes no device access of its own.
CNA_STATUS vkGetBandwidthConfig(const portData* pd, cnaBandwidthConfig* out) {
  if (!pd || !out) return CNA_STATUS_INVALID_PARAMETER;
  std::memset(out, 0, sizeof *out);
  // Starting from zeros matters for an unknown family, where vkGetDCBXConfig succeeds without
  // filling anything and the result is then all zero.
  cnaDCBXConfig c{};
  if (CNA_STATUS st = vkGetDCBXConfig(pd, &c)) return st;
  out->groupFlag = c.flagD ? 1 : 0;
  out->FCoEBandwidthPercent = static_cast<uint8_t>(c.shareF);
  out->flag4 = c.flagB;
  out->flag5 = 0;
  // Only the Corla family reports the priority from its region here; R4V and Brisa report the
  // fixed 3 that vkDcbxFromRegion sets.
  out->firstGroupPriorities[0] =
      static_cast<char>(familyOf(pd->deviceID) == Family::Corla ? c.priority : c.constant);
  out->secondGroupBandwidthPercent = static_cast<uint8_t>(c.shareL);
  out->flag34 = c.flagC;
  return CNA_STATUS_SUCCESS;
}

// Decodes one raw set, which has to offer 64 readable bytes: four little-endian 64-bit words
// followed by eight 32-bit application entries.
CNA_STATUS vkParseDCBXParams(cnaDCBXTLVParamSet* out, const uint8_t* raw) {
  if (!out || !raw) return CNA_STATUS_INVALID_PARAMETER;
  std::memset(out, 0, sizeof *out);
  const uint64_t w0 = le64(raw), w1 = le64(raw + 8), w2 = le64(raw + 16), w3 = le64(raw + 24);
  out->setFlag = (w0 >> 1) & 1;
  for (uint32_t p = 0; p < 8; ++p) {
    out->priorities[p].priority = static_cast<uint8_t>(p);
    // Byte p of the second word, raw[8 + p], is the group of priority p.
    out->priorities[p].group = static_cast<uint8_t>(w1 >> (8 * p));
    // The flags are the bits of the first word's top byte: priority p has bit p of raw[7].
    out->priorities[p].flag = static_cast<uint8_t>((w0 >> (56 + p)) & 1);
  }
  for (uint32_t g = 0; g < 8; ++g) {
    out->groups[g].group = static_cast<uint8_t>(g);
    // Percentages lie in raw[16] to raw[23], the second value per group in raw[24] to raw[31].
    out->groups[g].bandwidthPercent = static_cast<uint8_t>(w2 >> (8 * g));
    out->groups[g].value = static_cast<uint8_t>(w3 >> (8 * g));
  }
  // A second pass turns the assignment round, giving each group a bit map of its priorities.
  // Priorities 3 and 4 in group 1 give that group 0x18. The bits are added to the zeros left by
  // the clearing above.
  for (uint32_t p = 0; p < 8; ++p) {
    const uint8_t g = out->priorities[p].group;
    // A group number of 8 or more, such as 15, has no entry in the group table, so that priority
    // appears in no map.
    if (g < 8) out->groups[g].priorityMap |= static_cast<uint8_t>(1u << p);
  }
  for (uint32_t a = 0; a < 8; ++a) {
    // Each entry is one 32-bit word: the low byte is the selector, the next two the protocol and
    // the top byte the priority. 0x03890601 gives selector 1, protocol 0x8906 and priority 3.
    const uint32_t word = le32(raw + 32 + 4 * a);
    out->apps[a].selector = static_cast<uint8_t>(word & 0xFF);
    out->apps[a].protocolID = static_cast<uint16_t>((word >> 8) & 0xFFFF);
    out->apps[a].userPriority = static_cast<uint8_t>(word >> 24);
    LOG_TRACE("app[%u].selector=0x%x", a, out->apps[a].selector);
    LOG_TRACE("app[%u].protocolID=0x%x", a, out->apps[a].protocolID);
    LOG_TRACE("app[%u].userPriority=0x%x", a, out->apps[a].userPriority);
  }
  return CNA_STATUS_SUCCESS;
}

// Fetches the library's raw answer and decodes its local, operational and remote sets.
CNA_STATUS vkGetDCBXTLVParams(const portData* pd, cnaDCBXTLVParams* out) {
  if (!pd || !out) return CNA_STATUS_INVALID_PARAMETER;
  const Family f = familyOf(pd->deviceID);
  // Other families are refused before the device is opened.
  if (f != Family::Corla && f != Family::Brisa) return CNA_STATUS_NOT_SUPPORTED;
  LOG_TRACE("portData->deviceID [0x%X]", pd->deviceID);
  cnaNicHandle dev;
  const std::string inst = instanceOf(pd);
  if (WZ_STATUS st = dev.open(inst.c_str())) {
    LOG_ERROR("vkGetDCBXTLVParams() - cna_open_handle() failed with error %u", st);
    return cnaMapWZToolsStatus(st);
  }
  std::vector<uint8_t> buf;
  // The allocation failure is turned into a status here, so it does not leave the function as an
  // exception.
  try {
    buf.assign(WZ_DCBX_TLV_SIZE, 0);
  } catch (const std::bad_alloc&) {
    return CNA_STATUS_MEMORY_ALLOCATION;
  }
  // The length goes in as the size of the buffer and comes back as what the library filled.
  uint32_t len = WZ_DCBX_TLV_SIZE;
  if (WZ_STATUS st = wz_get_dcbx_tlv_v2(dev.get(), buf.data(), &len, 0)) {
    LOG_ERROR("vkGetDCBXTLVParams() - wz_get_dcbx_tlv_v2() failed with error %u", st);
    return cnaMapWZToolsStatus(st);
  }
  // The three sets must lie inside what the library says it filled.
  if (len < kRawMinLength || len > WZ_DCBX_TLV_SIZE) {
    LOG_ERROR("vkGetDCBXTLVParams() - wz_get_dcbx_tlv_v2() returned %u bytes", len);
    return CNA_STATUS_NO_TLV_CONFIG;
  }
  vkParseDCBXParams(&out->local, buf.data() + kRawLocal);
  vkParseDCBXParams(&out->operational, buf.data() + kRawOperational);
  vkParseDCBXParams(&out->remote, buf.data() + kRawRemote);
  return CNA_STATUS_SUCCESS;
}

// Hands the raw answer to the caller without decoding it. The buffer and length arguments are
// addresses carried as 64-bit integers.
CNA_STATUS vkGetRawDCBXTLVParams(const portData* pd, uint64_t buffer, uint64_t length, uint64_t flags) {
  void* buf = reinterpret_cast<void*>(static_cast<uintptr_t>(buffer));
  auto* len = reinterpret_cast<uint32_t*>(static_cast<uintptr_t>(length));
  // The casts come first, so the null test applies to the pointers that are really used.
  if (!pd || !buf || !len) return CNA_STATUS_INVALID_PARAMETER;
  // The library fills a whole TLV record.
  if (*len < WZ_DCBX_TLV_SIZE) return CNA_STATUS_BUFFER_TOO_SMALL;
  cnaNicHandle dev;
  const std::string inst = instanceOf(pd);
  if (WZ_STATUS st = dev.open(inst.c_str())) {
    LOG_ERROR("vkGetRawDCBXTLVParams() : cna_open_handle(%s) failed with error %u", inst.c_str(), st);
    return cnaMapWZToolsStatus(st);
  }
  // The library writes straight into the caller's buffer and length.
  if (WZ_STATUS st = wz_get_dcbx_tlv_v2(dev.get(), buf, len, flags)) {
    LOG_ERROR("vkGetRawDCBXTLVParams() : wz_get_dcbx_tlv_v2(%s) failed with error %u", inst.c_str(), st);
    return cnaMapWZToolsStatus(st);
  }
  LOG_TRACE("vkGetRawDCBXTLVParams() : success");
  return CNA_STATUS_SUCCESS;
}

// Returns a fixed table per family. A null record or an unknown family gives all zeros with
// success.
CNA_STATUS vkGetDCBXCapabilities(const portData* pd, cnaDCBXCapabilities* out) {
  if (!out) return CNA_STATUS_INVALID_PARAMETER;
  static const uint8_t kR4V[10] = {1, 0, 0, 0, 0, 0, 0, 1, 0, 0};
  static const uint8_t kCorla[10] = {1, 0, 0, 0, 0, 1, 1, 1, 0, 0};
  // Differs from the Corla table only at index 9; Corla differs from R4V at indexes 5 and 6.
  static const uint8_t kBrisa[10] = {1, 0, 0, 0, 0, 1, 1, 1, 0, 1};
  std::memset(out->flags, 0, sizeof out->flags);
  switch (pd ? familyOf(pd->deviceID) : Family::Other) {
    case Family::R4V: std::memcpy(out->flags, kR4V, 10); break;
    case Family::Corla: std::memcpy(out->flags, kCorla, 10); break;
    case Family::Brisa: std::memcpy(out->flags, kBrisa, 10); break;
    case Family::Other: break;
  }
  return CNA_STATUS_SUCCESS;
}

// =====================================================================================
// Device features
// =====================================================================================

namespace {
// Opens the port's device for op; logs a failure with the code as %u (or %d).
CNA_STATUS openFor(const char* op, const portData* pd, cnaNicHandle& dev, bool signedCode = false) {
  // On success the open device stays in the caller's dev object, so it is available for the
  // library calls that follow.
  const std::string inst = instanceOf(pd);
  WZ_STATUS st = dev.open(inst.c_str());
  if (st == WZ_STATUS_SUCCESS) return CNA_STATUS_SUCCESS;
  if (signedCode)
    LOG_ERROR("%s() : cna_open_handle(%s) failed with error %d", op, inst.c_str(), st);
  else
    LOG_ERROR("%s() : cna_open_handle(%s) failed with error %u", op, inst.c_str(), st);
  return cnaMapWZToolsStatus(st);
}
}  // namespace

// Passes one of the settings 0 to 3 to the device.
CNA_STATUS vkSetParityControl(const portData* pd, uint32_t value) {
  if (!pd) return CNA_STATUS_INVALID_PARAMETER;
  cnaNicHandle dev;
  if (CNA_STATUS st = openFor("vkSetParityControl", pd, dev, true)) return st;
  // The range is tested after the open, so with both a bad port and a bad value the port's error
  // is returned.
  if (value > 3) return CNA_STATUS_OUT_OF_RANGE;
  if (WZ_STATUS st = wz_change_parity_control_field(dev.get(), value)) {
    LOG_ERROR("vkSetParityControl: wz_change_parity_control_field(%u) failed with error %d", value, st);
    return cnaMapWZToolsStatus(st);
  }
  return CNA_STATUS_SUCCESS;
}

// Reads the parity setting and a second value that is returned as it comes.
CNA_STATUS vkGetParityInfo(const portData* pd, cnaParityInfo* out) {
  if (!pd || !out) return CNA_STATUS_INVALID_PARAMETER;
  cnaNicHandle dev;
  if (CNA_STATUS st = openFor("vkGetParityInfo", pd, dev, true)) return st;
  std::memset(out, 0, sizeof *out);
  uint32_t setting = 0, second = 0;
  const std::string inst = instanceOf(pd);
  if (WZ_STATUS st = wz_check_parity_control_field(dev.get(), &setting, &second)) {
    LOG_ERROR("vkGetParityInfo: wz_check_parity_control_field(%s) failed with error %d", inst.c_str(), st);
    return cnaMapWZToolsStatus(st);
  }
  out->second = second;
  // A setting above 3 is logged and reported as 0, the cleared value, with success.
  if (setting <= 3)
    out->setting = setting;
  else
    LOG_WARNING("vkGetParityInfo: wz_check_parity_control_field(%s) returned unexpected setting: %d", inst.c_str(),
                setting);
  return CNA_STATUS_SUCCESS;
}

CNA_STATUS vkSetPXEEnabled(const portData* pd, uint8_t on) {
  if (!pd) return CNA_STATUS_INVALID_PARAMETER;
  cnaNicHandle dev;
  if (CNA_STATUS st = openFor("vkSetPXEEnabled", pd, dev)) return st;
  // Every nonzero argument becomes 1, so the library sees only 0 or 1.
  const uint32_t v = on ? 1 : 0;
  const std::string inst = instanceOf(pd);
  if (WZ_STATUS st = wz_change_pxe_status(dev.get(), v)) {
    LOG_ERROR("vkSetPXEEnabled() : wz_change_pxe_status(%s, %u) failed with error %u", inst.c_str(), v, st);
    return cnaMapWZToolsStatus(st);
  }
  LOG_INFO("vkSetPXEEnabled() : wz_change_pxe_status(%s, %u) success", inst.c_str(), v);
  return CNA_STATUS_SUCCESS;
}

CNA_STATUS vkGetPXEEnabled(const portData* pd, uint8_t* out) {
  if (!pd || !out) return CNA_STATUS_INVALID_PARAMETER;
  cnaNicHandle dev;
  if (CNA_STATUS st = openFor("vkGetPXEEnabled", pd, dev)) return st;
  // The state is read into a local, and the caller's byte is written only after the library call
  // has succeeded.
  uint32_t v = 0;
  if (WZ_STATUS st = wz_check_pxe_status(dev.get(), &v)) {
    LOG_ERROR("vkGetPXEEnabled() : wz_check_pxe_status(%s) failed with error %u", instanceOf(pd).c_str(), st);
    return cnaMapWZToolsStatus(st);
  }
  *out = v ? 1 : 0;
  return CNA_STATUS_SUCCESS;
}

// Only the enabled field of the configuration reaches the device, reduced to 0 or 1.
CNA_STATUS vkSetWOLConfig(const portData* pd, const cnaWOLConfig* cfg) {
  if (!pd || !cfg) return CNA_STATUS_INVALID_PARAMETER;
  cnaNicHandle dev;
  if (CNA_STATUS st = openFor("vkSetWOLConfig", pd, dev)) return st;
  const uint32_t v = cfg->enabled ? 1 : 0;
  if (WZ_STATUS st = wz_change_wol_status(dev.get(), v)) {
    LOG_ERROR("vkSetWOLConfig() : wz_change_wol_status(%s, %u) failed with error %u", instanceOf(pd).c_str(), v, st);
    return cnaMapWZToolsStatus(st);
  }
  return CNA_STATUS_SUCCESS;
}

CNA_STATUS vkGetWOLConfig(const portData* pd, cnaWOLConfig* out) {
  if (!pd || !out) return CNA_STATUS_INVALID_PARAMETER;
  cnaNicHandle dev;
  if (CNA_STATUS st = openFor("vkGetWOLConfig", pd, dev)) return st;
  std::memset(out, 0, sizeof *out);
  uint32_t v = 0;
  if (WZ_STATUS st = wz_check_wol_status(dev.get(), &v)) {
    LOG_ERROR("vkGetWOLConfig() : wz_check_wol_status(%s) failed with error %u", instanceOf(pd).c_str(), st);
    return cnaMapWZToolsStatus(st);
  }
  // Only the value 1 counts as enabled here, while vkGetPXEEnabled accepts any nonzero value.
  out->enabled = v == 1 ? 1 : 0;
  return CNA_STATUS_SUCCESS;
}

// =====================================================================================
// Capabilities and parameter support
// =====================================================================================

CNA_STATUS vkGetTransmitBufferCountCaps(const portData*, cnaCapsRecord* out) {
  // This and the next four functions return fixed lists. The port argument is not looked at, so it
  // may be null.
  if (!out) return CNA_STATUS_INVALID_PARAMETER;
  fillList(out, CNA_CAPS_LIST, {1024, 2048, 4096});
  return CNA_STATUS_SUCCESS;
}
CNA_STATUS vkGetReceiveBufferCountCaps(const portData*, cnaCapsRecord* out) {
  if (!out) return CNA_STATUS_INVALID_PARAMETER;
  fillList(out, CNA_CAPS_LIST, {1024, 2048, 4096, 8192, 16384, 32768});
  return CNA_STATUS_SUCCESS;
}
CNA_STATUS vkGetMaxJumboBufferCaps(const portData*, cnaCapsRecord* out) {
  if (!out) return CNA_STATUS_INVALID_PARAMETER;
  fillList(out, CNA_CAPS_LIST, {1024, 2048, 4096, 8192});
  return CNA_STATUS_SUCCESS;
}
CNA_STATUS vkGetRSSRingCountCaps(const portData*, cnaCapsRecord* out) {
  if (!out) return CNA_STATUS_INVALID_PARAMETER;
  fillList(out, CNA_CAPS_LIST, {1, 2, 4, 8});
  return CNA_STATUS_SUCCESS;
}
// The kind is CNA_CAPS_BITS and not a list of sizes: 2, 4 and 8 are single bits, and 0 stands for
// none of them.
CNA_STATUS vkGetLargeSendOffloadCaps(const portData*, cnaCapsRecord* out) {
  if (!out) return CNA_STATUS_INVALID_PARAMETER;
  fillList(out, CNA_CAPS_BITS, {0, 2, 4, 8});
  return CNA_STATUS_SUCCESS;
}
CNA_STATUS vkGetMTUCaps(const portData*, cnaCapsRecord* out) {
  if (!out) return CNA_STATUS_INVALID_PARAMETER;
  // A range uses minimum and maximum instead of a value list; count and values are not set here,
  // so readers have to go by kind.
  out->kind = CNA_CAPS_RANGE;
  // The lower limit depends on the Windows version; the upper one is the same 9614 that enabling
  // jumbo frames writes.
  out->minimum = isWindows6x() ? 590 : 142;
  out->maximum = 9614;
  return CNA_STATUS_SUCCESS;
}
CNA_STATUS vkGetFlowControlCapabilities(const portData*, cnaFlowControlCapabilities* out) {
  if (!out) return CNA_STATUS_INVALID_PARAMETER;
  // These are exactly the interface values in kFlowWrite, so each value offered can also be
  // written.
  fillBlock(out->flowControl, {1, 3, 4, 5});
  fillBlock(out->priorityFlowControl, {1, 5});
  return CNA_STATUS_SUCCESS;
}
CNA_STATUS vkGetChecksumOffloadCapabilities(uint32_t, cnaChecksumOffloadCapabilities* out) {
  if (!out) return CNA_STATUS_INVALID_PARAMETER;
  // List 0 is not filled below, so it stays empty with a count of 0.
  std::memset(out, 0, sizeof *out);
  const bool w = isWindows6x();
  // Lists 1, 2 and 4 are the same on every Windows version; lists 3 and 5 follow the version test.
  for (int i : {1, 2, 4}) fillBlock(out->lists[i], {1, 3, 4, 5});
  for (int i : {3, 5}) {
    if (w)
      fillBlock(out->lists[i], {1, 3, 4, 5});
    else
      fillBlock(out->lists[i], {1});
  }
  return CNA_STATUS_SUCCESS;
}

// Builds four words of support bits. Words 0 and 1 end up equal. Words 2 and 3 start from the
// low-function bit and gain fixed bits below.
CNA_STATUS vkGetCNAParamSupportInfo(uint32_t portHandle, uint32_t words[4]) {
  if (!words) return CNA_STATUS_INVALID_PARAMETER;
  std::memset(words, 0, 4 * sizeof(uint32_t));
  vkCacheIdentity id{};
  bool lowFunction = false;
  // Outside cache mode, or when the port is not found, this step adds nothing and the call still
  // succeeds with the bits that need no record.
  if (cnaIsCacheDataMode()) {
    CacheRecordsGuard records;
    portData* pd = nullptr;
    // The order matters: the handle is parsed before pd is used, and the PCI function is read only
    // after the identity has been filled.
    if (cnaParsePortHandle(portHandle, &pd) == CNA_STATUS_SUCCESS && pd &&
        vkCacheIdentityOf(FindCacheCNAPortByMacAddr(pd->MAC), &id) && id.pciFunction < 2) {
      lowFunction = true;
      words[2] |= 0x1;
      words[3] |= 0x1;
    }
  }
  // Bit 19 is added where isWindows62() is false, and 0x50, bits 4 and 6, where isWindows6x() is
  // true. With 6x true and 62 false the result is 0xCDFB17FC.
  const uint32_t base = 0xCDF317ACu | (isWindows62() ? 0 : (1u << 19)) | (isWindows6x() ? 0x50u : 0);
  words[0] |= base;
  words[2] |= 0x2;
  words[1] |= base;
  // lowFunction is set only when the identity was filled, so the ids are not compared against an
  // empty record.
  if (lowFunction && id.subsysVendorID == kOemSubsysVendorId && id.subsysID == kOemSubsysId) {
    words[0] |= 1u << 15;
    words[1] |= 1u << 15;
  }
  // Bit 2 is set only for a port that cnaFrontEndIsR4VPort accepts; bit 1 is set for every port.
  words[3] |= 0x2 | (cnaFrontEndIsR4VPort(portHandle) ? 0x4 : 0);
  return CNA_STATUS_SUCCESS;
}

// =====================================================================================
// Statistics and link
// =====================================================================================

namespace {
// Reads the library's statistics block as an array of 64-bit counters, from which the callers pick
// by index.
CNA_STATUS readStatistics(const char* op, uint32_t portHandle, std::array<uint64_t, WZ_STATISTICS_SIZE / 8>& s) {
  WZ_HANDLE h = nullptr;
  if (CNA_STATUS st = vkGetPortDeviceHandle(portHandle, &h)) return st;
  cnaNicHandle dev(h);
  // Counters the library does not write read as 0, not as leftover stack data.
  s.fill(0);
  if (WZ_STATUS st = wz_statistics_info(dev.get(), s.data())) {
    LOG_ERROR("%s() : wz_statistics_info() failed with error %u", op, st);
    return cnaMapWZToolsStatus(st);
  }
  return CNA_STATUS_SUCCESS;
}
}  // namespace

// Copies the Ethernet counters into slots of the same index.
CNA_STATUS vkGetNICStatistics(uint32_t portHandle, cnaNICStatistics* out) {
  if (!out) return CNA_STATUS_INVALID_PARAMETER;
  std::array<uint64_t, WZ_STATISTICS_SIZE / 8> s;
  if (CNA_STATUS st = readStatistics("vkGetNICStatistics", portHandle, s)) return st;
  // Slots that are not copied keep all bits set, which sets them apart from a counter that is
  // really 0. The fill follows the read, so after a failure the caller's data is unchanged.
  std::memset(out, 0xFF, sizeof *out);
  auto copy = [&](size_t from, size_t to) {
    for (size_t i = from; i <= to; ++i) out->slots[i] = s[i];
  };
  // Both ends are included: slots 20 to 28, slot 30 and slots 50 to 63 receive values. The output
  // therefore needs at least 64 slots.
  copy(20, 28);
  copy(30, 30);
  copy(50, 63);
  return CNA_STATUS_SUCCESS;
}

// Picks single counters by their index in the library's block.
CNA_STATUS vkGetXGMACStatistics(uint32_t portHandle, cnaXGMACStatistics* out) {
  if (!out) return CNA_STATUS_INVALID_PARAMETER;
  std::array<uint64_t, WZ_STATISTICS_SIZE / 8> s;
  if (CNA_STATUS st = readStatistics("vkGetXGMACStatistics", portHandle, s)) return st;
  // Here a field without a source reads as 0, unlike vkGetNICStatistics, where it has all bits
  // set.
  std::memset(out, 0, sizeof *out);
  out->txPkts = s[26];
  out->txOctets = s[30];
  out->txMulticastPkts = s[21];
  out->txBroadcastPkts = s[22];
  out->txUnicastPkts = s[20];
  // The received total is the sum of three counters; only s[56] among them also counts as received
  // without error.
  out->rxPkts = s[56] + s[57] + s[59];
  out->rxPktsOK = s[56];
  out->rxBroadcastPkts = s[52];
  out->rxMulticastPkts = s[51];
  out->rxUnicastPkts = s[50];
  // 95 - 42 is element 53 of the array; it repeats the value already given in txOctets.
  out->counters[95 - 42] = s[30];
  return CNA_STATUS_SUCCESS;
}

// Makes three independent queries. One that fails does not stop the others, and its field keeps
// the caller's value because the output is not cleared. Clear the structure beforehand if that
// difference matters.
CNA_STATUS vkGetLinkProperties(uint32_t portHandle, cnaLinkProperties* out) {
  if (!out) return CNA_STATUS_INVALID_PARAMETER;
  WZ_HANDLE h = nullptr;
  if (CNA_STATUS st = vkGetPortDeviceHandle(portHandle, &h)) return st;
  cnaNicHandle dev(h);
  CNA_STATUS first = CNA_STATUS_SUCCESS;
  // Only the first error is kept for the return value; the later ones appear in the log alone.
  auto fail = [&](WZ_STATUS st) {
    if (first == CNA_STATUS_SUCCESS) first = cnaMapWZToolsStatus(st);
  };
  uint32_t v = 0;
  if (WZ_STATUS st = wz_get_link_status(dev.get(), &v)) {
    LOG_ERROR("vkGetLinkProperties() : wz_get_link_status() failed with error %d", st);
    fail(st);
  } else {
    // The library reports 0 for a link that is up, which becomes 1; every other value becomes 2,
    // down.
    out->linkStatus = v == 0 ? 1 : 2;
    LOG_INFO("vkGetLinkProperties() Status=%s", v == 0 ? "UP" : "DOWN");
  }
  if (WZ_STATUS st = wz_get_link_speed(dev.get(), &v)) {
    LOG_ERROR("vkGetLinkProperties() : wz_get_link_speed() failed with error %d", st);
    fail(st);
  } else {
    // The division leaves megabits per second: 100000000 becomes 10000. Anything below 10000
    // becomes 0.
    out->linkSpeed = v / 10000;
    LOG_INFO("vkGetLinkProperties() Speed=%u Mbps", static_cast<uint32_t>(out->linkSpeed));
  }
  if (WZ_STATUS st = wz_get_duplex_settings(dev.get(), &v)) {
    LOG_ERROR("vkGetLinkProperties() : wz_get_duplex_settings() failed with error %d", st);
    fail(st);
  } else {
    // A nonzero setting is full duplex, reported as 3; zero is half duplex, reported as 2.
    out->duplex = v ? 3 : 2;
    LOG_INFO("vkGetLinkProperties() Status=%s", v ? "FULL" : "HALF");
  }
  return first;
}

// =====================================================================================
// VMQ, firmware mini-dump, SR-IOV and temperature
// =====================================================================================

namespace {
// Runs one library call on the port's device; op and fn name the log line.
template <class Call>
CNA_STATUS passThrough(const char* op, const char* fn, uint32_t portHandle, Call&& call) {
  // The shared frame of the functions below: it opens the port's device, runs the call and maps
  // the status. The call is not run when the port cannot be opened. Arguments have to be tested
  // beforehand, since nothing is checked here.
  WZ_HANDLE h = nullptr;
  if (CNA_STATUS st = vkGetPortDeviceHandle(portHandle, &h)) return st;
  cnaNicHandle dev(h);
  if (WZ_STATUS st = call(dev.get())) {
    LOG_ERROR("%s() : %s() failed with error %u", op, fn, st);
    return cnaMapWZToolsStatus(st);
  }
  return CNA_STATUS_SUCCESS;
}

// Accepts runs of low bits from two up to eight, 3 to 255, and the special mask for everything. 1
// or 5 is refused.
bool isCaptureMask(uint32_t m) {
  switch (m) {
    case 3: case 7: case 15: case 31: case 63: case 127: case 255: case CNA_MINIDUMP_MASK_ALL:
      return true;
    default:
      return false;
  }
}
}  // namespace

// The library writes directly into the caller's buffer, so size has to be its true length in
// bytes.
CNA_STATUS vkGetVMQInfo(uint32_t portHandle, void* buffer, uint64_t size) {
  if (!buffer || size == 0) return CNA_STATUS_INVALID_PARAMETER;
  return passThrough("vkGetVMQInfo", "wz_get_vmq_info", portHandle,
                     [&](WZ_HANDLE h) { return wz_get_vmq_info(h, buffer, size); });
}

CNA_STATUS vkGetVMQStatus(uint32_t portHandle, void* buffer, uint64_t size) {
  if (!buffer || size == 0) return CNA_STATUS_INVALID_PARAMETER;
  return passThrough("vkGetVMQStatus", "wz_get_vmq_status", portHandle,
                     [&](WZ_HANDLE h) { return wz_get_vmq_status(h, buffer, size); });
}

// Reads the stored driver parameter through the port record; passThrough and the device are not
// involved.
CNA_STATUS vkGetFwMiniDumpState(uint32_t portHandle, uint32_t* state) {
  if (!state) return CNA_STATUS_INVALID_PARAMETER;
  portData* pd = nullptr;
  if (CNA_STATUS st = cnaGetValidPortData(portHandle, &pd)) {
    LOG_ERROR("vkGetFwMiniDumpState() invalid port handle - error %d:%s", st, cnaGetStatusDescription(st));
    return st;
  }
  if (CNA_STATUS st = vkGetFwMiniDumpStateParam(pd, state)) {
    LOG_ERROR("vkGetFwMiniDumpState() vkGetFwMiniDumpStateParam() failed with error %d:%s", st,
              cnaGetStatusDescription(st));
    return st;
  }
  return CNA_STATUS_SUCCESS;
}

// Stores the state as a driver parameter and then holds the caller for three seconds. A failure
// returns without the wait.
CNA_STATUS vkSetFwMiniDumpState(uint32_t portHandle, uint32_t state) {
  portData* pd = nullptr;
  if (CNA_STATUS st = cnaGetValidPortData(portHandle, &pd)) {
    LOG_ERROR("vkSetFwMiniDumpState() invalid port handle - error %d:%s", st, cnaGetStatusDescription(st));
    return st;
  }
  // The 1 asks for a reset, which vkSetFwMiniDumpStateParam drops where isWindows6x() is true.
  if (CNA_STATUS st = vkSetFwMiniDumpStateParam(pd, state, 1)) {
    LOG_ERROR("vkSetFwMiniDumpState() vkSetFwMiniDumpStateParam() failed with error %d", st);
    return st;
  }
  // The driver takes the new state before the next call.
  plat::sleepMs(3000);
  return CNA_STATUS_SUCCESS;
}

CNA_STATUS vkGetFwMiniDumpCaptureMask(uint32_t portHandle, uint32_t* mask) {
  if (!mask) return CNA_STATUS_INVALID_PARAMETER;
  uint32_t m = 0;
  CNA_STATUS st = passThrough("vkGetFwMiniDumpCaptureMask", "wz_get_fw_mini_dump_capture_mask", portHandle,
                              [&](WZ_HANDLE h) { return wz_get_fw_mini_dump_capture_mask(h, &m); });
  // A mask outside the accepted set is reported as CNA_MINIDUMP_MASK_ALL: 31 is returned as 31,
  // but 5 as the full mask. On an error the output is not written.
  if (st == CNA_STATUS_SUCCESS) *mask = (isCaptureMask(m) && m != CNA_MINIDUMP_MASK_ALL) ? m : CNA_MINIDUMP_MASK_ALL;
  return st;
}

CNA_STATUS vkSetFwMiniDumpCaptureMask(uint32_t portHandle, uint32_t mask) {
  // The mask is tested before the port, so an unaccepted value is refused without opening the
  // device.
  if (!isCaptureMask(mask)) return CNA_STATUS_OUT_OF_RANGE;
  return passThrough("vkSetFwMiniDumpCaptureMask", "wz_set_fw_mini_dump_capture_mask", portHandle,
                     [&](WZ_HANDLE h) { return wz_set_fw_mini_dump_capture_mask(h, mask); });
}

CNA_STATUS vkGetMiniDumpPhase2Caps(const portData* pd, cnaMiniDumpPhase2Caps* out) {
  if (!out) return CNA_STATUS_INVALID_PARAMETER;
  std::memset(out, 0, sizeof *out);
  // Only the Brisa family has these four capabilities; a null record gives zeros with success.
  if (pd && isBrisaDeviceId(pd->deviceID)) std::memset(out->bytes, 1, 4);
  return CNA_STATUS_SUCCESS;
}

CNA_STATUS vkGetSriovPhase2Caps(const portData* pd, cnaSriovPhase2Caps* out) {
  if (!out) return CNA_STATUS_INVALID_PARAMETER;
  std::memset(out, 0, sizeof *out);
  // The test excludes R4V and does not ask for a known family, so an id that familyOf calls Other
  // gets these bytes too.
  if (pd && !isR4VDeviceId(pd->deviceID))
    for (int i : {0, 1, 2, 8, 9}) out->bytes[i] = 1;
  return CNA_STATUS_SUCCESS;
}

// Reads one virtual port, chosen by the vport field of the caller's record.
CNA_STATUS vkSRIOVGetVPortInfo(uint32_t portHandle, cnaSRIOVVPortInfo* info, uint64_t value) {
  if (!info) return CNA_STATUS_INVALID_PARAMETER;
  // The library fills a local record, and the caller's is replaced only on success. Apart from
  // vport, nothing in the caller's record reaches the library.
  cnaSRIOVVPortInfo local{};
  local.vport = info->vport;
  CNA_STATUS st = passThrough("vkSRIOVGetVPortInfo", "wz_get_sriov_vport_info", portHandle,
                              [&](WZ_HANDLE h) { return wz_get_sriov_vport_info(h, &local, value); });
  if (st == CNA_STATUS_SUCCESS) *info = local;
  return st;
}

// This and the other setters below pass their arguments on as they are; no range is tested here.
CNA_STATUS vkSRIOVSetVfBandwidth(uint32_t portHandle, uint32_t function, uint32_t first, uint32_t second,
                                 uint64_t value) {
  return passThrough("vkSRIOVSetVfBandwidth", "wz_set_sriov_vf_bw", portHandle,
                     [&](WZ_HANDLE h) { return wz_set_sriov_vf_bw(h, function, first, second, value); });
}

CNA_STATUS vkSRIOVSetVfAntiMacSpoofChk(uint32_t portHandle, uint32_t function, uint32_t on, uint64_t value) {
  return passThrough("vkSRIOVSetVfAntiMacSpoofChk", "wz_set_sriov_vf_anti_mac_spoof_chk", portHandle,
                     [&](WZ_HANDLE h) { return wz_set_sriov_vf_anti_mac_spoof_chk(h, function, on, value); });
}

CNA_STATUS vkSRIOVSetVfPortVlanId(uint32_t portHandle, uint32_t function, uint32_t vlanId, uint64_t value) {
  return passThrough("vkSRIOVSetVfPortVlanId", "wz_set_sriov_vf_port_vlan_id", portHandle,
                     [&](WZ_HANDLE h) { return wz_set_sriov_vf_port_vlan_id(h, function, vlanId, value); });
}

CNA_STATUS vkSRIOVSetVfMacAddress(uint32_t portHandle, uint32_t function, MACADDR mac, uint64_t value) {
  WZ_MAC_SLOT slot{};
  // The address is repacked into the library's own slot type; its byte count decides how much of
  // the MACADDR is copied.
  std::memcpy(slot.bytes, &mac, sizeof slot.bytes);
  return passThrough("vkSRIOVSetVfMacAddress", "wz_set_sriov_vf_mac_address", portHandle,
                     [&](WZ_HANDLE h) { return wz_set_sriov_vf_mac_address(h, function, slot, value); });
}

CNA_STATUS vkSRIOVCreateVfs(uint32_t portHandle, uint32_t count, uint64_t value) {
  return passThrough("vkSRIOVCreateVfs", "wz_sriov_create_vfs", portHandle,
                     [&](WZ_HANDLE h) { return wz_sriov_create_vfs(h, count, value); });
}

CNA_STATUS vkSRIOVGetVfInfo(uint32_t portHandle, uint32_t function, cnaSRIOVVfInfo* info, uint64_t value) {
  if (!info) return CNA_STATUS_INVALID_PARAMETER;
  // make_unique also zeroes the record, and the caller's copy is replaced only after a successful
  // call.
  auto local = std::make_unique<cnaSRIOVVfInfo>();
  CNA_STATUS st = passThrough("vkSRIOVGetVfInfo", "wz_get_sriov_vf_info", portHandle,
                              [&](WZ_HANDLE h) { return wz_get_sriov_vf_info(h, function, local.get(), value); });
  if (st == CNA_STATUS_SUCCESS) *info = *local;
  return st;
}

// Follows the pattern of vkSRIOVGetVPortInfo, with a cleared local record and no input field.
CNA_STATUS vkSRIOVGetPfInfo(uint32_t portHandle, cnaSRIOVPfInfo* info, uint64_t value) {
  if (!info) return CNA_STATUS_INVALID_PARAMETER;
  cnaSRIOVPfInfo local{};
  CNA_STATUS st = passThrough("vkSRIOVGetPfInfo", "wz_get_sriov_pf_info", portHandle,
                              [&](WZ_HANDLE h) { return wz_get_sriov_pf_info(h, &local, value); });
  if (st == CNA_STATUS_SUCCESS) *info = local;
  return st;
}

// The three pointers go straight to the library, so all of them are required, and it works on the
// caller's variables directly.
CNA_STATUS vkChangeSRIOVStatus(uint32_t portHandle, uint32_t* first, uint32_t* second, uint32_t* third,
                               uint64_t value) {
  if (!first || !second || !third) return CNA_STATUS_INVALID_PARAMETER;
  return passThrough("vkChangeSRIOVStatus", "wz_change_sriov_status", portHandle,
                     [&](WZ_HANDLE h) { return wz_change_sriov_status(h, first, second, third, value); });
}

CNA_STATUS vkGetSRIOVStatus(uint32_t portHandle, uint32_t* first, uint32_t* second, uint32_t* third) {
  if (!first || !second || !third) return CNA_STATUS_INVALID_PARAMETER;
  // The library returns four values; the fourth is needed for the call and then dropped. Using
  // locals keeps the caller's three outputs unchanged on an error.
  uint32_t a = 0, b = 0, c = 0, d = 0;
  CNA_STATUS st = passThrough("vkGetSRIOVStatus", "wz_get_sriov_status", portHandle,
                              [&](WZ_HANDLE h) { return wz_get_sriov_status(h, &a, &b, &c, &d); });
  if (st != CNA_STATUS_SUCCESS) return st;
  *first = a;
  *second = b;
  *third = c;
  return CNA_STATUS_SUCCESS;
}

CNA_STATUS vkGetBoardTemperature(uint32_t portHandle, uint32_t* temperature, uint64_t value) {
  if (!temperature) return CNA_STATUS_INVALID_PARAMETER;
  uint32_t t = 0;
  CNA_STATUS st = passThrough("vkGetBoardTemperature", "wz_get_temperature", portHandle,
                              [&](WZ_HANDLE h) { return wz_get_temperature(h, &t, value); });
  // The reading is handed over only after success, so an error leaves the caller's previous value
  // in place.
  if (st == CNA_STATUS_SUCCESS) *temperature = t;
  return st;
}
