// WMI data of Dravent ports: the adapter driver's two methods on
// WZ_FibrePortNPIVMethods (DCBX parameters, XGMAC statistics) and what is
// derived from them, the NDIS link state and current MAC, and the FCoE
// linkage record (device records, flash regions, property file and WMI).
#define CNA_LOG_UNIT "cnaMVPorts"
#include "cnaMVWmi.h"
#include "cnaPorts.h"

#include "cnaFlash.h"
#include "cnaHandles.h"
#include "cnaLog.h"
#include "cnaMVCache.h"
#include "cnaMVDeviceIdentity.h"
#include "cnaMVPortConfig.h"
#include "cnaMVPorts.h"
#include "cnaProperties.h"
#include "cnaRecords.h"
#include "cnaWMI.h"
#include "cnaWZMIVO.h"

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

uint16_t le16(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }

constexpr const char* kMethodsClass = "WZ_FibrePortNPIVMethods";

// One root\wmi connection, closed on every way out.
class Wmi {
 public:
  CNA_STATUS connect() { return cnaConnectToWMIService(u"root\\wmi", &svc_); }
  ~Wmi() {
    if (svc_) cnaDisconnectFromWMIService(svc_);
  }
  plat::WmiServices* get() const { return svc_; }

 private:
  plat::WmiServices* svc_ = nullptr;
};

// The bytes of a byte-array property, as many as the array really holds (at
// most max); false when the property is no byte array.
bool byteArray(const plat::WmiObject* obj, const char16_t* name, size_t max, std::vector<uint8_t>& out) {
  plat::Variant v;
  if (!obj || plat::failed(obj->get(name, v)) || v.vt != (plat::VT_ARRAY | plat::VT_UI1)) return false;
  out.clear();
  for (size_t i = 0; i < v.elems.size() && i < max; ++i) out.push_back(static_cast<uint8_t>(v.elems[i].i));
  return true;
}

// The port's adapter-driver instance name and a connection to root\wmi.
CNA_STATUS openFor(uint32_t portHandle, Wmi& wmi, std::string& npivName) {
  char name[256] = {};
  if (uint32_t st = getPortWmiNPIVInstanceName(portHandle, name, sizeof name)) return st;
  npivName = name;
  if (uint32_t st = wmi.connect()) {
    LOG_ERROR("cnaConnectToWMIService failed with error %lu:%s", static_cast<unsigned long>(st), cnaGetStatusDescription(st));
    return st;
  }
  return CNA_STATUS_SUCCESS;
}

// Runs method on the port's WZ_FibrePortNPIVMethods object; out receives the
// out-parameters and the method's "Status".
CNA_STATUS runMethod(Wmi& wmi, const std::string& name, const char* method, const plat::WmiObject* in,
                     std::unique_ptr<plat::WmiObject>& out, uint32_t* methodStatus, bool logNoInstance) {
  const std::string q =
      std::string("SELECT * FROM ") + kMethodsClass + " WHERE InstanceName = '" + wqlLiteral(name) + "'";
  std::unique_ptr<plat::WmiObject> obj = wmiExecQueryFirstQuiet(wmi.get(), q.c_str());
  if (!obj) {
    if (logNoInstance) LOG_ERROR("Error retrieving instance of class WZ_FibrePortNPIVMethods");
    return CNA_STATUS_WMI_ATTRIBUTE;
  }
  char relPath[512] = {};
  if (!GetPropString(obj.get(), u"__Relpath", relPath, sizeof relPath)) {
    LOG_ERROR("Error retrieving WZ_FibrePortNPIVMethods::__Relpath property");
    return CNA_STATUS_WMI_ATTRIBUTE;
  }
  std::u16string path(relPath, relPath + std::strlen(relPath));
  std::u16string m(method, method + std::strlen(method));
  plat::HResult hr = wmi.get()->execMethod(path, m, in, &out);
  if (plat::failed(hr) || !out) {
    LOG_ERROR("Wmi ExecMethod WZ_FibrePortNPIVMethods::%s() failed with eror %d", method, hr);
    return CNA_STATUS_WMI_ATTRIBUTE;
  }
  if (!GetPropInt32(out.get(), u"Status", methodStatus)) {
    LOG_ERROR("Error retrieving WZ_FibrePortNPIVMethods::%s Status response", method);
    return CNA_STATUS_WMI_ATTRIBUTE;
  }
  return CNA_STATUS_SUCCESS;
}

// Field offsets of the DCBX record.
constexpr size_t kPgHeader = 0;
constexpr size_t kPgEntry = 2;
constexpr size_t kPgEntrySize = 16;
constexpr size_t kPfcHeader = 50;
constexpr size_t kPfcEntry = 52;
constexpr size_t kPfcEntrySize = 4;

struct SubHeader {
  uint32_t type, pad, valid;
};
SubHeader subHeader(const uint8_t* p) {
  const uint16_t v = le16(p);
  return {uint32_t(v & 3u), uint32_t((v >> 2) & 1u), uint32_t((v >> 3) & 1u)};
}
const uint8_t* pgEntry(const mvDCBXTLVData& t, int i) { return t.bytes + kPgEntry + kPgEntrySize * i; }
const uint8_t* pfcEntry(const mvDCBXTLVData& t, int i) { return t.bytes + kPfcEntry + kPfcEntrySize * i; }
uint32_t groupOf(const uint8_t* pg, int priority) {
  const uint8_t b = pg[2 + priority / 2];
  return (priority % 2 == 0) ? b >> 4 : b & 0x0F;
}
uint8_t pgClasses(const uint8_t* pg) { return pg[14]; }
uint8_t pfcClasses(const uint8_t* pfc) { return pfc[3]; }

bool inUse(const uint8_t* entry, uint8_t classes, uint32_t type) {
  const SubHeader h = subHeader(entry);
  return h.type == type && classes != 0 && h.valid;
}

void traceTlv(const mvDCBXTLVData& t) {
  LOG_TRACE("Parsing WZ_FibrePortNPIVMethods::WZGetDCBXParameters.DCBXDataBuffer");
  LOG_TRACE("DCBX Parameter Information");
  auto header = [](const uint8_t* p) {
    const uint16_t v = le16(p);
    LOG_TRACE(" HDR: DCBX Parameter Length: %u, DCBX Parameter Type: %u", v & 0x1FFu, uint32_t(v >> 9));
  };
  header(t.bytes + kPgHeader);
  for (int i = 0; i < 3; ++i) {
    const uint8_t* e = pgEntry(t, i);
    const SubHeader h = subHeader(e);
    LOG_TRACE(" SUBHDR: Parameter Type: %u, Pad Byte Present: %u, DCBX Parameter Valid: %u", h.type, h.pad, h.valid);
    for (int p = 0; p < 8; ++p) LOG_TRACE(" Priority Group ID of Priority %d: %u", p, groupOf(e, p));
    for (int g = 0; g < 8; ++g) LOG_TRACE(" Priority Group %d Percentage: %u", g, uint32_t(e[6 + g]));
    LOG_TRACE(" Number of Traffic Classes Supported: %u", uint32_t(pgClasses(e)));
  }
  header(t.bytes + kPfcHeader);
  for (int i = 0; i < 3; ++i) {
    const uint8_t* e = pfcEntry(t, i);
    const SubHeader h = subHeader(e);
    LOG_TRACE(" HDR: Parameter Type: %u, Pad Byte Present: %u, DCBX Parameter Valid: %u", h.type, h.pad, h.valid);
    for (int p = 0; p < 8; ++p) LOG_TRACE(" PCF Enabled on Priority %d: %u", p, uint32_t((e[2] >> p) & 1));
    LOG_TRACE(" Number of Traffic Classes Supported: %u", uint32_t(pfcClasses(e)));
  }
}

// Where driver counter i goes in the record (-1: not used).
int xgmacSlot(int i) {
  if (i == 17 || i == 19) return -1;
  if (i == 30 || i == 31) return i + 1;
  if (i == 32 || i == 33) return i + 8;
  if (i >= 34 && i <= 40) return i - 1;
  if (i == 41) return 30;
  return i;
}

}  // namespace

// ---- decoders ------------------------------------------------------------------------

uint8_t mvOperDCBXEnabledFrom(const mvDCBXTLVData& t) {
  bool pg = false, pfc = false;
  for (int i = 0; i < 3; ++i) {
    pg = pg || inUse(pgEntry(t, i), pgClasses(pgEntry(t, i)), 0);
    pfc = pfc || inUse(pfcEntry(t, i), pfcClasses(pfcEntry(t, i)), 1);
  }
  return pg && pfc ? 1 : 0;
}

CNA_STATUS mvOperBandwidthFrom(const mvDCBXTLVData& t, cnaBandwidthConfig* out) {
  const uint8_t* g = nullptr;
  const uint8_t* f = nullptr;
  for (int i = 0; i < 3; ++i) {
    if (inUse(pgEntry(t, i), pgClasses(pgEntry(t, i)), 2)) g = pgEntry(t, i);
    if (inUse(pfcEntry(t, i), pfcClasses(pfcEntry(t, i)), 2)) f = pfcEntry(t, i);
  }
  if (!g || !f) {
    LOG_TRACE("Valid CURRENT TLV parameter not found.");
    return CNA_STATUS_NO_TLV_CONFIG;
  }
  struct Slot {
    uint32_t group, percent;
  };
  Slot slots[8];
  uint32_t count = 0;
  int best = -1, second = -1;  // slot indices
  for (int p = 0; p < 8; ++p) {
    const uint32_t group = groupOf(g, p);
    bool known = false;
    for (uint32_t k = 0; k < count; ++k) known = known || slots[k].group == group;
    if (known) continue;
    if (group > 7) {
      LOG_ERROR("Invalid GroupID %u", group);
      return CNA_STATUS_NO_TLV_CONFIG;
    }
    slots[count] = {group, g[6 + group]};
    const uint32_t pct = slots[count].percent;
    if (best < 0 || pct > slots[best].percent) {
      second = best;
      best = int(count);
    } else if (second < 0 || pct > slots[second].percent) {
      second = int(count);
    }
    ++count;
  }
  if (count > 2) {
    const Slot b = slots[best], s = slots[second];
    slots[0] = b;
    slots[1] = s;
    count = 2;
  }
  char text[2][24] = {};
  for (uint32_t k = 0; k < count; ++k) {
    size_t len = 0;
    for (int p = 0; p < 8; ++p) {
      if (groupOf(g, p) != slots[k].group) continue;
      text[k][len++] = char('0' + p);
      text[k][len++] = ' ';
    }
  }
  static const int kOrder[8] = {3, 0, 1, 2, 4, 5, 6, 7};
  uint8_t fcoe = 3;
  for (int p : kOrder) {
    if (f[2] & (1u << p)) {
      fcoe = uint8_t(p);
      break;
    }
  }
  out->flag5 = 1;
  out->groupFlag = 0;  // a group ID of 15 was refused above
  out->FCoEPriority = fcoe;
  auto groupByte = [&](uint32_t k) { return k < count ? uint8_t(slots[k].group) : uint8_t(0xFF); };
  auto pctByte = [&](uint32_t k) { return k < count ? uint8_t(slots[k].percent) : uint8_t(0xFF); };
  const bool swap = std::strlen(text[0]) >= std::strlen(text[1]);
  const uint32_t first = swap ? 1 : 0, other = swap ? 0 : 1;
  out->firstGroupID = groupByte(first);
  out->FCoEBandwidthPercent = pctByte(first);
  out->secondGroupID = groupByte(other);
  out->secondGroupBandwidthPercent = pctByte(other);
  std::memcpy(out->firstGroupPriorities, text[first], sizeof text[first]);
  std::memcpy(out->secondGroupPriorities, text[other], sizeof text[other]);
  if (!out->firstGroupPriorities[0]) std::strcpy(out->firstGroupPriorities, "None");
  if (!out->secondGroupPriorities[0]) std::strcpy(out->secondGroupPriorities, "None");
  return CNA_STATUS_SUCCESS;
}

bool mvXGMACFromDriverBuffer(const uint8_t* buffer, uint32_t length, cnaXGMACStatistics* out) {
  if (!buffer || !out || (length != 356 && length != 712)) return false;
  const uint32_t width = length / 89;
  auto* counters = reinterpret_cast<uint64_t*>(out);
  for (int i = 0; i < 89; ++i) {
    const int slot = xgmacSlot(i);
    if (slot < 0) continue;
    uint64_t v = 0;
    for (uint32_t b = 0; b < width; ++b) v |= uint64_t(buffer[i * width + b]) << (8 * b);
    counters[slot] = v;
  }
  return true;
}

// ---- WMI readers ---------------------------------------------------------------------

CNA_STATUS wmiGetDCBXTLVParams(uint32_t portHandle, mvDCBXTLVData* out) {
  if (!out) return CNA_STATUS_INVALID_PARAMETER;
  std::memset(out, 0, sizeof *out);
  Wmi wmi;
  std::string name;
  if (CNA_STATUS st = openFor(portHandle, wmi, name)) return st;
  std::unique_ptr<plat::WmiObject> result;
  uint32_t status = 0;
  if (CNA_STATUS st = runMethod(wmi, name, "WZGetDCBXParameters", nullptr, result, &status, true)) return st;
  if (status != 0) {
    LOG_ERROR("WZ_FCOEPortNPIVMethods::WZGetDCBXParameters returned error status %d", static_cast<int>(status));
    return CNA_STATUS_WMI_ATTRIBUTE;
  }
  uint32_t length = 0;
  if (!GetPropInt32(result.get(), u"DCBXDataLength", &length)) {
    LOG_ERROR("Error retrieving WZ_FibrePortNPIVMethods::WZGetDCBXParameters DCBXDataLength parameter");
    return CNA_STATUS_WMI_ATTRIBUTE;
  }
  if (length < sizeof out->bytes) {
    LOG_ERROR("Error retrieving WZ_FibrePortNPIVMethods::WZGetDCBXParameters DCBXDataLength parameter too small [%u]",
              length);
    return CNA_STATUS_WMI_ATTRIBUTE;
  }
  std::vector<uint8_t> data;
  // The array must really hold the record; a shorter one is not padded.
  if (!byteArray(result.get(), u"DCBXDataBuffer", 128, data) || data.size() < sizeof out->bytes) {
    LOG_ERROR("Error retrieving WZ_FibrePortNPIVMethods::WZGetDCBXParameters DCBXDataBuffer parameter");
    return CNA_STATUS_WMI_ATTRIBUTE;
  }
  std::memcpy(out->bytes, data.data(), sizeof out->bytes);
  for (int i = 0; i < 3; ++i) out->bytes[kPgEntry + kPgEntrySize * i + 15] = 0;  // pad bytes are not copied
  traceTlv(*out);
  return CNA_STATUS_SUCCESS;
}

CNA_STATUS wmiGetXGMACStatistics(uint32_t portHandle, cnaXGMACStatistics* out) {
  if (!out) return CNA_STATUS_INVALID_PARAMETER;
  Wmi wmi;
  std::string name;
  if (CNA_STATUS st = openFor(portHandle, wmi, name)) return st;
  std::unique_ptr<plat::WmiObject> cls;
  plat::HResult hr = wmi.get()->getObject(u"WZ_FibrePortNPIVMethods", cls);
  if (plat::failed(hr) || !cls) {
    LOG_ERROR("Error retrieving WZ_FibrePortNPIVMethods class object: %x", static_cast<unsigned>(hr));
    return CNA_STATUS_WMI_ATTRIBUTE;
  }
  std::unique_ptr<plat::WmiObject> inSig, in;
  hr = cls->getMethod(u"WZGetXGMACStatistics", &inSig, nullptr);
  if (plat::failed(hr) || !inSig || plat::failed(inSig->spawnInstance(in)) || !in) {
    LOG_ERROR("Error retrieving WZ_FibrePortNPIVMethods::WZGetXGMACStatistics input parameters, %x",
              static_cast<unsigned>(hr));
    return CNA_STATUS_WMI_ATTRIBUTE;
  }
  if (!PutPropInt32(in.get(), u"DataLength", 1024)) {
    LOG_ERROR("Error setting WZ_FibrePortNPIVMethods input parameter DataLength to 1024 bytes");
    return CNA_STATUS_WMI_ATTRIBUTE;
  }
  std::unique_ptr<plat::WmiObject> result;
  uint32_t status = 0;
  if (CNA_STATUS st = runMethod(wmi, name, "WZGetXGMACStatistics", in.get(), result, &status, false)) return st;
  // A failed call's counters are not counters.
  if (status != 0) {
    LOG_ERROR("WZ_FCOEPortNPIVMethods::WZGetXGMACStatistics returned error status %d", static_cast<int>(status));
    return CNA_STATUS_WMI_ATTRIBUTE;
  }
  uint32_t length = 0;
  if (!GetPropInt32(result.get(), u"XGMACDataLength", &length)) {
    LOG_ERROR("Error retrieving WZ_FibrePortNPIVMethods::WZGetXGMACStatistics XGMACDataLength parameter");
    return CNA_STATUS_WMI_ATTRIBUTE;
  }
  if (length != 356 && length != 712) {
    LOG_ERROR("Error retrieving WZ_FibrePortNPIVMethods::WZGetXGMACStatistics unexpected XGMACDataLength parameter "
              "size [%u]",
              length);
    return CNA_STATUS_WMI_ATTRIBUTE;
  }
  std::vector<uint8_t> data;
  if (!byteArray(result.get(), u"XGMACDataBuffer", 1024, data) || data.size() < length) {
    LOG_ERROR("Error retrieving WZ_FibrePortNPIVMethods::WZGetXGMACStatistics XGMACDataBuffer parameter");
    return CNA_STATUS_WMI_ATTRIBUTE;
  }
  LOG_TRACE("Parsing WZ_FibrePortNPIVMethods::WZGetXGMACStatistics.XCMACDataBuffer");
  mvXGMACFromDriverBuffer(data.data(), length, out);
  return CNA_STATUS_SUCCESS;
}

// ---- derived readings ----------------------------------------------------------------

CNA_STATUS mvGetOperDCBXEnabled(uint32_t portHandle, uint8_t* enabled) {
  if (!enabled) return CNA_STATUS_INVALID_PARAMETER;
  mvDCBXTLVData tlv;
  if (CNA_STATUS st = wmiGetDCBXTLVParams(portHandle, &tlv)) {
    LOG_INFO("wmiGetDCBXTLVParams() failed with error %d%s", st, cnaGetStatusDescription(st));
    *enabled = 0;
    return st;
  }
  *enabled = mvOperDCBXEnabledFrom(tlv);
  return CNA_STATUS_SUCCESS;
}

CNA_STATUS mvGetOperBandwidthConfig(uint32_t portHandle, cnaBandwidthConfig* out) {
  if (!out) return CNA_STATUS_INVALID_PARAMETER;
  std::memset(out, 0, sizeof *out);
  mvDCBXTLVData tlv;
  if (CNA_STATUS st = wmiGetDCBXTLVParams(portHandle, &tlv)) {
    LOG_ERROR("wmiGetDCBXTLVParams() failed with error %d%s", st, cnaGetStatusDescription(st));
    return st;
  }
  if (CNA_STATUS st = mvOperBandwidthFrom(tlv, out)) return st;
  uint8_t oper = 0;
  portData* pd = nullptr;
  CNA_STATUS operSt = cnaGetValidPortData(portHandle, &pd);
  if (operSt != CNA_STATUS_SUCCESS)
    LOG_ERROR("cnaGetOperDCBXEnabled() invalid port handle - error %d:%s", operSt, cnaGetStatusDescription(operSt));
  else
    operSt = mvGetOperDCBXEnabled(portHandle, &oper);
  CNA_STATUS flashSt = CNA_STATUS_SUCCESS;
  if (oper == 1) {
    cnaDCBXFlashParams params{};
    flashSt = cnaGetDCBXFlashParams(portHandle, &params);
    const uint32_t w = uint32_t(params.bytes[0]) | uint32_t(params.bytes[1]) << 8 | uint32_t(params.bytes[2]) << 16 |
                       uint32_t(params.bytes[3]) << 24;
    out->flag4 = (w >> 18) & 1;
    out->flag34 = (w >> 17) & 1;
  } else {
    cnaBandwidthConfig flash{};
    flashSt = mvGetBandwidthConfig(portHandle, &flash);
    out->flag4 = flash.flag4 ? 1 : 0;
    out->flag34 = flash.flag34 ? 1 : 0;
  }
  return operSt | flashSt;
}

CNA_STATUS mvGetNICStatistics(uint32_t portHandle, cnaNICStatistics* out) {
  if (!out) return CNA_STATUS_INVALID_PARAMETER;
  std::memset(out, 0xFF, sizeof *out);
  cnaXGMACStatistics x{};
  if (CNA_STATUS st = wmiGetXGMACStatistics(portHandle, &x)) return st;
  const auto* c = reinterpret_cast<const uint64_t*>(&x);
  static constexpr struct {
    int slot, counter;
  } kMap[] = {{20, 4},  {21, 2},  {22, 3},  {26, 0},  {27, 91}, {30, 95}, {50, 22}, {51, 21},
              {52, 20}, {56, 19}, {57, 90}, {59, 27}, {60, 93}, {61, 96}, {63, 94}};
  for (const auto& m : kMap) out->slots[m.slot] = c[m.counter];
  return CNA_STATUS_SUCCESS;
}

CNA_STATUS mvGetLinkProperties(uint32_t portHandle, cnaLinkProperties* out) {
  return getPortLinkStatusAndErrors(portHandle, out);
}

CNA_STATUS mvGetCurrentAddress(uint32_t portHandle, MACADDR* out) {
  portData* pd = nullptr;
  if (cnaParsePortHandle(portHandle, &pd) != CNA_STATUS_SUCCESS) return CNA_STATUS_INVALID_HANDLE;
  if (uint32_t st = cnaGetLocalAdminAddressWithNDisName(portHandle, out, pd->WmiNdisInstanceName)) {
    LOG_ERROR("cnaGetLocalAdminAddressWithNDisName() returned error %u:%s", st, cnaGetStatusDescription(st));
    return st;
  }
  return CNA_STATUS_SUCCESS;
}

// ---- FCoE linkage --------------------------------------------------------------------

namespace {

struct FreeDeleter {
  void operator()(uint8_t* p) const { std::free(p); }
};

// A flash region of at least `need` bytes; the messages name the region.
CNA_STATUS readRegion(uint32_t device, uint32_t code, uint64_t need, const char* failText,
                      std::unique_ptr<uint8_t, FreeDeleter>& out) {
  uint8_t* raw = nullptr;
  uint32_t length = 0;
  CNA_STATUS st = cnaGetFlashRegion(device, code, &raw, &length);
  out.reset(raw);
  if (st != CNA_STATUS_SUCCESS) {
    LOG_ERROR(failText, st, cnaGetStatusDescription(st));
    return st;
  }
  if (!raw) {
    LOG_ERROR("mvGetFCoELinkage() - cnaGetFlashRegion(0x%x) response buf is NULL", code);
    return CNA_STATUS_FLASH_READ;
  }
  if (length < need) {
    LOG_ERROR("mvGetFCoELinkage() - cnaGetFlashRegion(0x%x) - response buf len (%u) too small", code, length);
    return CNA_STATUS_FLASH_READ;
  }
  return CNA_STATUS_SUCCESS;
}

CNA_STATUS handOut(const cacheFCoELinkage& rec, void** records, uint32_t* count) {
  auto* array = static_cast<cacheFCoELinkage*>(std::calloc(1, sizeof(cacheFCoELinkage)));
  if (!array) {
    *records = nullptr;
    return CNA_STATUS_MEMORY_ALLOCATION;
  }
  *array = rec;
  *records = array;
  *count = 1;
  return CNA_STATUS_SUCCESS;
}

}  // namespace

CNA_STATUS mvGetFCoELinkage(uint32_t portHandle, void** records, uint32_t* count) {
  if (!records || !count) return CNA_STATUS_INVALID_PARAMETER;
  uint32_t device = 0;
  if (CNA_STATUS st = mvGetPortDeviceHandle(portHandle, &device)) {
    LOG_ERROR("mvGetPortDeviceHandle() failed with error %d:%s", st, cnaGetStatusDescription(st));
    return st;
  }
  if (cnaIsCacheDataMode()) {
    CacheRecordsGuard cacheLock;
    if (const CacheCNAPort* rec = FindCacheCNAPortByCNAPortHandle(portHandle)) {
      const uint32_t n = cacheCNAPortNumber(rec);
      return handOut(rec->fcoeLinkage[n < 2 ? n : 0], records, count);
    }
  }
  uint32_t instance = 0, portNumber = 0;
  if (CNA_STATUS st = mvGetPortInstanceAndNumber(portHandle, &instance, &portNumber)) return st;
  cacheFCoELinkage rec{};
  wzmivo::NodeProperty node{};
  if (uint32_t st = mvMVGetHbaDeviceNodeProperty(device, &node); st != MV_STATUS_SUCCESS) {
    LOG_ERROR("Error reading Device Node data: %d:%s", static_cast<int>(st), mvMVGetErrorString(st));
    return CNA_STATUS_FLASH_READ;
  }
  wzmivo::PortProperty port{};
  if (uint32_t st = mvMVGetHbaDevicePortProperty(device, 0, &port); st != MV_STATUS_SUCCESS) {
    LOG_ERROR("Error reading Device Port data: %d:%s", static_cast<int>(st), mvMVGetErrorString(st));
    return CNA_STATUS_FLASH_READ;
  }
  std::memcpy(rec.portWWN, port.portWwn, 8);
  std::memcpy(rec.portAddress, port.portAddress, 3);
  std::memcpy(rec.nodeWWN, node.nodeWwn, 8);

  std::unique_ptr<uint8_t, FreeDeleter> region;
  const uint32_t params = kPortConfigPortBlock0 + (portNumber == 0 ? 0 : kPortConfigPortStride) + kPortConfigParamsInBlock;
  if (CNA_STATUS st = readRegion(device, kFlashRegionPortConfig, params + 40ull,
                                 "Error reading Port Config data from Flash: %u:%s", region))
    return st;
  rec.linkage = region.get()[params + 28];
  rec.linkageValid = 1;
  rec.linkageEnd = 0;
  const uint32_t fcoeCode = portNumber == 0 ? kFlashRegionFcoePort0 : kFlashRegionFcoePort1;
  if (CNA_STATUS st = readRegion(device, fcoeCode, 96, "Error reading FcOE data from Flash: %u:%s", region)) return st;
  std::memcpy(rec.fcoeMAC.addr, region.get() + 64, 6);

  WWN nodeWwn{}, portWwn{};
  std::memcpy(&nodeWwn, rec.nodeWWN, 8);
  std::memcpy(&portWwn, rec.portWWN, 8);
  char nodeText[32] = {}, portText[32] = {};
  cnaWWNToPropertyStr(nodeWwn, nodeText, sizeof nodeText);
  cnaWWNToPropertyStr(portWwn, portText, sizeof portText);
  const std::string aliasKey = std::string("adapter.wwnn.") + nodeText + ".wwpn." + portText + ".name";
  // A longer alias keeps what the record holds (the reader's truncated copy).
  const CNA_STATUS aliasRead = demoGetString(nullptr, aliasKey.c_str(), rec.alias, sizeof rec.alias);
  if (aliasRead != CNA_STATUS_SUCCESS && aliasRead != CNA_STATUS_BUFFER_TOO_SMALL) {
    LOG_WARNING("Alias Data not found");
    std::memset(rec.alias, 0, sizeof rec.alias);
  }

  Wmi wmi;
  std::string name;
  if (CNA_STATUS st = openFor(portHandle, wmi, name)) return st;
  const std::string q = "SELECT * FROM WZ_FibrePortNPIVAttributesV2 WHERE InstanceName = '" + wqlLiteral(name) + "'";
  if (auto obj = wmiExecQueryFirstQuiet(wmi.get(), q.c_str())) {
    uint32_t vlan = 0;
    if (GetPropInt32(obj.get(), u"VLANID", &vlan))
      rec.fcoeVlanID = static_cast<uint16_t>(vlan);
    else
      LOG_TRACE("Error retrieving WZ_FibrePortNPIVAttributes2::VLANID parameter");
  }
  return handOut(rec, records, count);
}
