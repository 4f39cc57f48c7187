// Driver parameters of Dravent ports through wznic.exe: the dump parsers, the
// getters (one dump each), the setters (one write each, then a wait for the
// port) and the fixed capability lists.
#define CNA_LOG_UNIT "cnaMVPorts"
#include "cnaMVWznic.h"
#include "cnaFrontEnd.h"

#include "cnaConversions.h"
#include "cnaLog.h"
#include "cnaMVCache.h"
#include "cnaMVCacheGlobals.h"
#include "cnaPortNames.h"
#include "cnaMVPorts.h"
#include "cnaPortReady.h"
#include "cnaTeams.h"
#include "cnaWZNic.h"
#include "plat/clock.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <strings.h>

namespace {

constexpr uint32_t kValueSize = 256;
constexpr uint32_t kNameSize = 256;
constexpr uint32_t kPauseAfterWriteMs = 7000;

// One bracketed value of the dump; a failed lookup is logged as "<who>:
// wznicFindWParamVal(<name>) returned error %u".
CNA_STATUS findValue(std::stringstream& dump, const char* who, const char* name, char (&value)[kValueSize]) {
  uint32_t st = wznicFindWParamVal(dump, name, value, kValueSize);
  if (st != CNA_STATUS_SUCCESS) LOG_ERROR("%s: wznicFindWParamVal(%s) returned error %u", who, name, st);
  return st;
}

uint32_t decimal(const char* text) { return static_cast<uint32_t>(std::strtoul(text, nullptr, 10)); }

// The dump of a port's NIC instance, handed to parse. who names the export in
// the messages.
template <class Parse>
CNA_STATUS withDump(uint32_t portHandle, const char* who, const char* parser, bool refreshName, Parse parse) {
  char instance[kNameSize] = {};
  CNA_STATUS st = refreshName ? getPortWZNICInstanceName2(portHandle, instance, sizeof instance, 1)
                              : getPortWZNICInstanceName(portHandle, instance, sizeof instance);
  if (st != CNA_STATUS_SUCCESS) return st;
  std::stringstream dump;
  if ((st = wznicLoadWParamAll(instance, dump)) != CNA_STATUS_SUCCESS) {
    LOG_ERROR("%s: wznicLoadWParamAll() returned error %u", who, st);
    return st;
  }
  if ((st = parse(dump)) != CNA_STATUS_SUCCESS) LOG_ERROR("%s: %s() returned error %u", who, parser, st);
  return st;
}

// Writes parameters in order; the first failure is logged as
// "<format with the parameter's name>" and ends the run.
struct ParamWrite {
  const char* name;
  const char* value;
};
template <size_t N>
CNA_STATUS writeAll(uint32_t portHandle, const char* failFormat, const ParamWrite (&writes)[N], size_t count = N) {
  for (size_t i = 0; i < count; ++i) {
    if (CNA_STATUS st = mvWriteWParamAndWait(portHandle, writes[i].name, writes[i].value)) {
      LOG_ERROR(failFormat, writes[i].name, st);
      return st;
    }
  }
  return CNA_STATUS_SUCCESS;
}

const char* oneOrZero(bool on) { return on ? "1" : "0"; }

}  // namespace

// ---- parsers --------------------------------------------------------------------------

CNA_STATUS wznicParsePortVLANID(std::stringstream& dump, uint32_t* vlanId) {
  if (!vlanId) return CNA_STATUS_INVALID_PARAMETER;
  char value[kValueSize];
  CNA_STATUS st = findValue(dump, "wznicParsePortVLANID", "VlanID", value);
  getCacheGlobals()->vlanIdParamFound = st == CNA_STATUS_SUCCESS ? 1 : 0;
  if (st == CNA_STATUS_SUCCESS) *vlanId = decimal(value);
  return st;
}

CNA_STATUS wznicParseWOLConfig(std::stringstream& dump, cnaWOLConfig* out) {
  if (!out) return CNA_STATUS_INVALID_PARAMETER;
  char value[kValueSize];
  if (CNA_STATUS st = findValue(dump, "wznicParseWOLConfig", "WOLOPTION", value)) return st;
  const uint32_t option = decimal(value);
  out->wakeUpOptions = option <= 3 ? option : 0;
  out->enabled = out->wakeUpOptions != 0 ? 1 : 0;
  return CNA_STATUS_SUCCESS;
}

CNA_STATUS wznicParseGiantSendOffloadEnabled(std::stringstream& dump, uint32_t* mask) {
  if (!mask) return CNA_STATUS_INVALID_PARAMETER;
  static constexpr struct {
    const char* name;
    uint32_t bit;
  } kBits[] = {{"TCPSegmentOffloadV2IPv4", 0x1}, {"TCPSegmentOffloadV2IPv6", 0x2}};
  for (const auto& b : kBits) {
    char value[kValueSize];
    if (CNA_STATUS st = findValue(dump, "wznicParseGiantSendOffloadEnabled", b.name, value)) return st;
    if (decimal(value) != 0) *mask |= b.bit;
  }
  return CNA_STATUS_SUCCESS;
}

CNA_STATUS wznicParseHeaderDataSplitEnabled(std::stringstream& dump, uint8_t* enabled) {
  if (!enabled) return CNA_STATUS_INVALID_PARAMETER;
  char value[kValueSize];
  if (CNA_STATUS st = findValue(dump, "wznicParseHeaderDataSplitEnabled", "HeaderdataSplit", value)) return st;
  *enabled = decimal(value) != 0 ? 1 : 0;
  return CNA_STATUS_SUCCESS;
}

CNA_STATUS wznicParseConfigLocalAdminAddress(std::stringstream& dump, MACADDR* out) {
  if (!out) return CNA_STATUS_INVALID_PARAMETER;
  char value[kValueSize];
  if (CNA_STATUS st = findValue(dump, "wznicParseConfigLocalAdminAddress", "LocallyAdministeredAddress", value))
    return st;
  MACADDR mac{};
  if (!cnaStrToMACAddr(value, &mac)) mac = MACADDR{};
  *out = mac;
  return CNA_STATUS_SUCCESS;
}

CNA_STATUS wznicParseRSSModeEnabled(std::stringstream& dump, uint8_t* enabled) {
  if (!enabled) return CNA_STATUS_INVALID_PARAMETER;
  char value[kValueSize];
  if (CNA_STATUS st = findValue(dump, "wznicParseRSSModeEnabled", "ReceiveSideScaling", value)) return st;
  *enabled = strcasecmp(value, "1") == 0 ? 1 : 0;
  return CNA_STATUS_SUCCESS;
}

CNA_STATUS wznicParseLargeSendOffloadEnabled(std::stringstream& dump, uint32_t* mask) {
  if (!mask) return CNA_STATUS_INVALID_PARAMETER;
  static constexpr const char* kWho = "wznicParseLargeSendOffloadEnabled";
  char value[kValueSize];
  if (CNA_STATUS st = findValue(dump, kWho, "LargeSendOffloadSupport", value)) return st;
  if (std::strcmp(value, "ENABLE") == 0) *mask = 1;
  if (!isWindows6x()) return CNA_STATUS_SUCCESS;
  static constexpr struct {
    const char* name;
    uint32_t bit;
  } kBits[] = {{"TCPSegmentOffloadV1IPv4", 0x2}, {"TCPSegmentOffloadV2IPv4", 0x4}, {"TCPSegmentOffloadV2IPv6", 0x8}};
  for (const auto& b : kBits) {
    if (CNA_STATUS st = findValue(dump, kWho, b.name, value)) return st;
    if (decimal(value) != 0) *mask |= b.bit;
  }
  return CNA_STATUS_SUCCESS;
}

CNA_STATUS wznicParseJumboFramesConfig(std::stringstream& dump, cnaJumboFramesConfig* out) {
  if (!out) return CNA_STATUS_INVALID_PARAMETER;
  char value[kValueSize];
  if (CNA_STATUS st = findValue(dump, "wznicParseJumboFramesConfig", "JumboPacket", value)) return st;
  const uint32_t size = decimal(value);
  out->rxMaxFrameSize = out->txMaxFrameSize = size;
  out->rxEnabled = out->txEnabled = size > 1514 ? 1 : 0;
  out->valid = 1;
  return CNA_STATUS_SUCCESS;
}

CNA_STATUS readTxRXParamValue(std::stringstream& dump, const char* name, uint32_t* out) {
  if (!name || !out) return CNA_STATUS_INVALID_PARAMETER;
  char value[kValueSize];
  if (CNA_STATUS st = findValue(dump, "readTxRXParamValue", name, value)) return st;
  switch (decimal(value)) {
    case 1: *out = CNA_TOE_TX_ENABLE; break;
    case 2: *out = CNA_TOE_RX_ENABLE; break;
    case 3: *out = CNA_TOE_RX_TX_ENABLE; break;
    default: *out = CNA_TOE_DISABLE; break;
  }
  return CNA_STATUS_SUCCESS;
}

CNA_STATUS wznicParseChecksumOffloadConfig(std::stringstream& dump, cnaChecksumOffloadConfig* record,
                                           cnaChecksumOffloadConfig* second) {
  if (!record) return CNA_STATUS_INVALID_PARAMETER;
  char value[kValueSize];
  if (CNA_STATUS st = findValue(dump, "wznicParseChecksumOffloadConfig", "CheckSumOffloadSupport", value)) return st;
  const uint32_t overall = strcasecmp(value, "ENABLE") == 0 ? CNA_TOE_RX_TX_ENABLE : CNA_TOE_DISABLE;
  uint32_t* const fields[] = {&record->IPv4Offload, &record->TCPv4Offload, &record->TCPv6Offload,
                              &record->UDPv4Offload, &record->UDPv6Offload};
  record->checksumOffload = overall;
  if (second) second->checksumOffload = overall;
  if (!isWindows6x()) {
    for (uint32_t* f : fields) *f = overall;
    if (second)
      second->IPv4Offload = second->TCPv4Offload = second->TCPv6Offload = second->UDPv4Offload =
          second->UDPv6Offload = overall;
    return CNA_STATUS_SUCCESS;
  }
  static constexpr const char* kNames[] = {"IPv4ChecksumOffload", "TCPChecksumOffloadIPv4", "TCPChecksumOffloadIPv6",
                                           "UDPChecksumOffloadIPv4", "UDPChecksumOffloadIPv6"};
  CNA_STATUS st = CNA_STATUS_SUCCESS;
  for (size_t i = 0; i < 5; ++i) st = readTxRXParamValue(dump, kNames[i], fields[i]);
  return st;
}

// ---- the write and its wait ----------------------------------------------------------

CNA_STATUS mvWriteWParamAndWait(uint32_t portHandle, const char* name, const char* value) {
  if (!name || !value) return CNA_STATUS_INVALID_PARAMETER;
  char ndis[kNameSize] = {};
  char instance[kNameSize] = {};
  if (CNA_STATUS st = getPortWmiNdisInstanceName2(portHandle, ndis, sizeof ndis, 0)) return st;
  if (CNA_STATUS st = getPortWZNICInstanceName(portHandle, instance, sizeof instance)) return st;
  const CNA_STATUS written = wznicWriteWParamVal(instance, name, value);
  if (CNA_STATUS st = waitForPortReadyWithWmiIFInstance(ndis))
    LOG_INFO("Error Waiting for Port Ready: %lu:%s", static_cast<unsigned long>(st), cnaGetStatusDescription(st));
  plat::sleepMs(kPauseAfterWriteMs);
  return written;
}

// ---- getters ---------------------------------------------------------------------------

CNA_STATUS mvGetPortVLANID(uint32_t portHandle, uint32_t* vlanId) {
  if (!vlanId) return CNA_STATUS_INVALID_PARAMETER;
  return withDump(portHandle, "cnaGetPortVLANID", "wznicParsePortVLANID", true,
                  [&](std::stringstream& d) { return wznicParsePortVLANID(d, vlanId); });
}

CNA_STATUS mvGetWOLConfig(uint32_t portHandle, cnaWOLConfig* out) {
  if (!out) return CNA_STATUS_INVALID_PARAMETER;
  return withDump(portHandle, "cnaGetWOLConfig", "wznicParseWOLConfig", false,
                  [&](std::stringstream& d) { return wznicParseWOLConfig(d, out); });
}

CNA_STATUS mvGetGiantSendOffloadEnabledV2(uint32_t portHandle, uint32_t* mask, uint8_t live) {
  if (!mask) return CNA_STATUS_INVALID_PARAMETER;
  if (cnaIsCacheDataMode() && !live) {
    CacheRecordsGuard cacheLock;
    if (const CacheCNAPort* rec = FindCacheCNAPortByCNAPortHandle(portHandle)) {
      *mask = rec->PortProperties.giantSendMask;
      return CNA_STATUS_SUCCESS;
    }
  }
  return withDump(portHandle, "cnaGetGiantSendOffloadEnabled", "wznicParseGiantSendOffloadEnabled", false,
                  [&](std::stringstream& d) { return wznicParseGiantSendOffloadEnabled(d, mask); });
}

CNA_STATUS mvGetHeaderDataSplitEnabledV2(uint32_t portHandle, uint8_t* enabled, uint8_t live) {
  if (!enabled) return CNA_STATUS_INVALID_PARAMETER;
  if (cnaIsCacheDataMode() && !live) {
    CacheRecordsGuard cacheLock;
    if (const CacheCNAPort* rec = FindCacheCNAPortByCNAPortHandle(portHandle)) {
      *enabled = rec->PortProperties.headerDataSplitEnabled;
      return CNA_STATUS_SUCCESS;
    }
  }
  return withDump(portHandle, "cnaGetHeaderDataSplitEnabled", "wznicParseHeaderDataSplitEnabled", false,
                  [&](std::stringstream& d) { return wznicParseHeaderDataSplitEnabled(d, enabled); });
}

CNA_STATUS mvGetConfigLocalAdminAddress(uint32_t portHandle, MACADDR* out) {
  if (!out) return CNA_STATUS_INVALID_PARAMETER;
  return withDump(portHandle, "mvGetConfigLocalAdminAddress", "wznicParseConfigLocalAdminAddress", false,
                  [&](std::stringstream& d) { return wznicParseConfigLocalAdminAddress(d, out); });
}

CNA_STATUS mvGetRSSModeEnabledV2(uint32_t portHandle, uint8_t* enabled) {
  if (!enabled) return CNA_STATUS_INVALID_PARAMETER;
  return withDump(portHandle, "cnaGetRSSModeEnabled", "wznicParseRSSModeEnabled", false,
                  [&](std::stringstream& d) { return wznicParseRSSModeEnabled(d, enabled); });
}

CNA_STATUS mvGetChecksumOffloadConfig(uint32_t portHandle, cnaChecksumOffloadConfig* out,
                                      cnaChecksumOffloadConfig* second) {
  if (!out) return CNA_STATUS_INVALID_PARAMETER;
  return withDump(portHandle, "cnaGetChecksumOffloadConfig", "wznicParseChecksumOffloadConfig", false,
                  [&](std::stringstream& d) { return wznicParseChecksumOffloadConfig(d, out, second); });
}

CNA_STATUS mvGetLargeSendOffloadEnabled(uint32_t portHandle, uint32_t* mask) {
  if (!mask) return CNA_STATUS_INVALID_PARAMETER;
  *mask = 0;
  return withDump(portHandle, "cnaGetLargeSendOffloadEnabled", "wznicParseLargeSendOffloadEnabled", false,
                  [&](std::stringstream& d) { return wznicParseLargeSendOffloadEnabled(d, mask); });
}

CNA_STATUS mvGetJumboFramesConfig(uint32_t portHandle, cnaJumboFramesConfig* out) {
  if (!out) return CNA_STATUS_INVALID_PARAMETER;
  return withDump(portHandle, "mvGetJumboFramesConfig", "wznicParseJumboFramesConfig", false,
                  [&](std::stringstream& d) { return wznicParseJumboFramesConfig(d, out); });
}

// ---- setters ----------------------------------------------------------------------------

CNA_STATUS mvSetPortVLANID(uint32_t portHandle, uint32_t vlanId) {
  // 802.1Q IDs are 12 bits; a larger value would be written as it is.
  if (vlanId > 4095) {
    LOG_ERROR("mvSetPortVLANID: VLAN ID %u is out of range [0,4095]", vlanId);
    return CNA_STATUS_INVALID_PARAMETER;
  }
  uint32_t device = 0;
  if (CNA_STATUS st = mvGetPortDeviceHandle(portHandle, &device)) {
    LOG_ERROR("mvGetPortDeviceHandle() failed with error %d:%s", st, cnaGetStatusDescription(st));
    return st;
  }
  char text[16];
  std::snprintf(text, sizeof text, "%d", static_cast<int>(vlanId));
  const ParamWrite w[] = {{"VlanID", text}};
  return writeAll(portHandle, "mvSetPortVLANID: wznicWriteWParamVal(%s) returned error %u", w);
}

CNA_STATUS mvSetWOLConfig(uint32_t portHandle, cnaWOLConfig* config) {
  if (!config) return CNA_STATUS_INVALID_PARAMETER;
  if (config->enabled && config->wakeUpOptions == 0) config->wakeUpOptions = 1;
  // A disabled record wakes on nothing, whatever options it still carries.
  const uint64_t option = config->enabled ? config->wakeUpOptions & 3 : 0;
  char text[16];
  std::snprintf(text, sizeof text, "%d", static_cast<int>(option));
  const ParamWrite w[] = {{"WOLOPTION", text}};
  return writeAll(portHandle, "mvSetWOLConfig: wznicWriteWParamVal(%s) returned error %u", w);
}

CNA_STATUS mvSetGiantSendOffloadEnabled(uint32_t portHandle, uint32_t mask) {
  if (!isWindows6x()) {
    LOG_ERROR("mvSetGiantSendOffloadEnabled: giant send offload needs Windows 6.x");
    return CNA_STATUS_NOT_SUPPORTED;
  }
  const ParamWrite w[] = {{"TCPSegmentOffloadV2IPv4", oneOrZero(mask & 0x1)},
                          {"TCPSegmentOffloadV2IPv6", oneOrZero(mask & 0x2)}};
  return writeAll(portHandle, "cnaSetGiantSendOffloadEnabled: wznicWriteWParamVal(%s) returned error %u", w);
}

CNA_STATUS mvSetHeaderDataSplitEnabled(uint32_t portHandle, uint8_t enabled) {
  if (!isWindows6x()) {
    LOG_ERROR("cnaSetHeaderDataSplitEnabled: header data split needs Windows 6.x");
    return CNA_STATUS_NOT_SUPPORTED;
  }
  const ParamWrite w[] = {{"HeaderdataSplit", oneOrZero(enabled)}};
  return writeAll(portHandle, "cnaSetHeaderDataSplitEnabled: wznicWriteWParamVal(%s) returned error %u", w);
}

CNA_STATUS mvSetConfigLocalAdminAddress(uint32_t portHandle, MACADDR mac) {
  char text[16];
  const uint8_t* b = mac.addr;
  std::snprintf(text, sizeof text, "%2.2x%2.2x%2.2x%2.2x%2.2x%2.2x", b[0], b[1], b[2], b[3], b[4], b[5]);
  const ParamWrite w[] = {{"LocallyAdministeredAddress", text}};
  return writeAll(portHandle, "cnaSetConfigLocalAdminAddress: wznicWriteWParamVal(%s) returned error %u", w);
}

CNA_STATUS mvSetRSSModeEnabled(uint32_t portHandle, uint8_t enabled) {
  const ParamWrite w[] = {{"ReceiveSideScaling", oneOrZero(enabled)}};
  return writeAll(portHandle, "mvSetRSSModeEnabled: wznicWriteWParamVal(%s) returned error %u", w);
}

CNA_STATUS mvSetChecksumOffloadConfig(uint32_t portHandle, const cnaChecksumOffloadConfig* config) {
  if (!config) return CNA_STATUS_INVALID_PARAMETER;
  auto ipv4 = [](uint32_t v) {
    switch (v) {
      case CNA_TOE_DISABLE: return 0;
      case CNA_TOE_RX_ENABLE: return 2;
      case CNA_TOE_TX_ENABLE: return 1;
      default: return 3;
    }
  };
  auto other = [](uint32_t v) {
    switch (v) {
      case CNA_TOE_RX_ENABLE: return 2;
      case CNA_TOE_TX_ENABLE: return 1;
      case CNA_TOE_RX_TX_ENABLE: return 3;
      default: return 0;
    }
  };
  char text[5][4];
  const int values[5] = {ipv4(config->IPv4Offload), other(config->TCPv4Offload), other(config->TCPv6Offload),
                         other(config->UDPv4Offload), other(config->UDPv6Offload)};
  for (int i = 0; i < 5; ++i) std::snprintf(text[i], sizeof text[i], "%d", values[i]);
  const ParamWrite w[] = {{"CheckSumOffloadSupport", config->checksumOffload == CNA_TOE_DISABLE ? "DISABLE" : "ENABLE"},
                          {"IPv4ChecksumOffload", text[0]},
                          {"TCPChecksumOffloadIPv4", text[1]},
                          {"TCPChecksumOffloadIPv6", text[2]},
                          {"UDPChecksumOffloadIPv4", text[3]},
                          {"UDPChecksumOffloadIPv6", text[4]}};
  return writeAll(portHandle, "mvSetChecksumOffloadConfig: wznicWriteWParamVal(%s) returned error %u", w,
                  isWindows6x() ? 6 : 1);
}

CNA_STATUS mvSetLargeSendOffloadEnabled(uint32_t portHandle, uint32_t mask) {
  const ParamWrite w[] = {{"LargeSendOffloadSupport", (mask & 0x1) ? "ENABLE" : "DISABLE"},
                          {"TCPSegmentOffloadV1IPv4", oneOrZero(mask & 0x2)},
                          {"TCPSegmentOffloadV2IPv4", oneOrZero(mask & 0x4)},
                          {"TCPSegmentOffloadV2IPv6", oneOrZero(mask & 0x8)}};
  return writeAll(portHandle, "cnaSetLargeSendOffloadSupport: wznicWriteWParamVal(%s) returned error %u", w,
                  isWindows6x() ? 4 : 1);
}

CNA_STATUS mvSetJumboFramesConfig(uint32_t portHandle, const cnaJumboFramesConfig* config) {
  if (!config) return CNA_STATUS_INVALID_PARAMETER;
  const bool off = config->rxEnabled == 0 && config->txEnabled == 0;
  const ParamWrite w[] = {{"JumboPacket", off ? "1514" : "9014"}};
  return writeAll(portHandle, "mvSetJumboFramesConfig: wznicWriteWParamVal(%s) returned error %u", w);
}

CNA_STATUS mvSetMTU(uint32_t portHandle, uint32_t mtu, uint8_t) {
  if (mtu != 1514 && mtu != 9014) {
    LOG_ERROR("mvSetMTU: mtu %u is out of range [%u,%u]", mtu, 1514u, 9014u);
    return CNA_STATUS_OUT_OF_RANGE;
  }
  char text[16];
  std::snprintf(text, sizeof text, "%u", mtu);
  const ParamWrite w[] = {{"JumboPacket", text}};
  return writeAll(portHandle, "mvSetMTU: wznicWriteWParamVal(%s) returned error %u", w);
}

// ---- capabilities ----------------------------------------------------------------------

CNA_STATUS mvGetMTUCaps(uint32_t, cnaCapsRecord* out) {
  if (!out) return CNA_STATUS_INVALID_PARAMETER;
  std::memset(out, 0, sizeof *out);
  out->kind = 1;
  out->count = 2;
  out->values[0] = 1514;
  out->values[1] = 9014;
  return CNA_STATUS_SUCCESS;
}

CNA_STATUS mvGetChecksumOffloadCapabilities(uint32_t, cnaChecksumOffloadCapabilities* out) {
  if (!out) return CNA_STATUS_INVALID_PARAMETER;
  std::memset(out, 0, sizeof *out);
  const bool six = isWindows6x();
  for (cnaValueListBlock& list : out->lists) {
    if (six) {
      list.values[0] = CNA_TOE_DISABLE;
      list.values[1] = CNA_TOE_RX_ENABLE;
      list.values[2] = CNA_TOE_TX_ENABLE;
      list.values[3] = CNA_TOE_RX_TX_ENABLE;
      list.count = 4;
    } else {
      // Before 6.x only the overall switch exists; the IPv4 header list gets
      // the same two values rather than stale memory.
      list.values[0] = CNA_TOE_DISABLE;
      list.values[1] = CNA_TOE_RX_TX_ENABLE;
      list.count = 2;
    }
  }
  return CNA_STATUS_SUCCESS;
}

CNA_STATUS mvGetCNAParamSupportInfo(uint32_t portHandle, uint32_t words[4]) {
  if (!words) return CNA_STATUS_INVALID_PARAMETER;
  words[0] = words[1] = words[2] = words[3] = 0;
  if (cnaIsCacheDataMode()) {
    CacheRecordsGuard cacheLock;
    if (const CacheCNAPort* rec = FindCacheCNAPortByCNAPortHandle(portHandle)) {
      if (rec->wolFlags[7] || rec->wolFlags[8]) words[0] = words[1] = words[1] | (1u << 15);
      uint32_t vlan = 0;
      cnaFrontEndGetPortVLANID(portHandle, &vlan, 0);
      if (getCacheGlobals()->vlanIdParamFound) {
        words[0] |= 1u << 17;
        words[1] |= 1u << 17;
      }
    }
  }
  const uint32_t base = isWindows6x() ? 0x11FFF : 0x11403;
  words[0] |= base;
  words[1] |= base;
  words[3] |= 1u << 4;
  return CNA_STATUS_SUCCESS;
}
