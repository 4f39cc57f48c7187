// IPv4 settings of a host interface through the methods of the WMI class
// Win32_NetworkAdapterConfiguration, and the Hyper-V test.
#include "cnaCommon.h"
#include "cnaWMI.h"
#include "netMIVOAPIMain.h"

// Applies IPv4 settings to one host interface by running WMI methods on the configuration instance
// whose SettingID equals the interface's GUID text. The entry point connects to WMI, checks that
// such an instance exists, runs a short list of steps and disconnects; the first failing step ends
// the list, and what earlier steps changed stays. Each step looks the instance up again under its
// own condition, fills a parameter object where the method takes one, and runs the method through
// callMethod. The Hyper-V test uses the same connection helpers but only tries to connect to a
// namespace.
#define CNA_LOG_UNIT "cnaInterfacesWindows"
#include "cnaLog.h"

#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

using plat::Variant;
using plat::WmiObject;
using plat::WmiServices;

namespace {

constexpr char16_t kConfigClass[] = u"Win32_NetworkAdapterConfiguration";

// The buffer from ansiToWide is released with free, hence the custom deleter. A null result
// becomes an empty string, so callers need no check of their own.
std::u16string wide(const char* text) {
  std::unique_ptr<char16_t, decltype(&std::free)> w(ansiToWide(text), &std::free);
  return w ? std::u16string(w.get()) : std::u16string();
}

// The whole text of an address; the conversion's buffer is shared.
std::u16string addrText(const cnaIPAddr& a) {
  // An address of no kind becomes an empty text, so a caller building an array still gets one
  // element for it.
  if (a.kind == CNA_IPADDR_NONE) return {};
  const char* t = cnaIPAddrToStr(&a);
  return t ? wide(t) : std::u16string();
}

// A property that cannot be read counts as false, the same as one that holds 0.
bool boolProp(const WmiObject& o, const char16_t* name) {
  uint8_t v = 0;
  return GetPropBool(&o, name, &v) && v != 0;
}

// The instance of the interface that meets the step's condition.
struct Found {
  // The __PATH of the instance, which execMethod needs to address this one object rather than the
  // class.
  std::u16string path;
  // Both flags are as they were at lookup time; a method run afterwards does not update them.
  bool dhcpEnabled = false;
  bool ipEnabled = false;
};

// An instance that misses the condition is passed over just like one with another GUID. A step
// therefore cannot tell "wrong state" from "no such interface", and answers success for both.
enum class Need { Any, IpEnabled, StaticAndIpEnabled };

// 0 with *found set or left empty (no such instance); 24 when the instances
// cannot be listed.
uint32_t findInstance(WmiServices* svc, const std::u16string& guid, Need need, std::optional<Found>* found) {
  found->reset();
  std::unique_ptr<plat::WmiEnumerator> en;
  // A forward-only enumerator can be walked just once, which is enough here: the loop below stops
  // at the first match.
  if (plat::failed(svc->createInstanceEnum(kConfigClass, plat::kWbemFlagForwardOnly | plat::kWbemFlagReturnImmediately,
                                           en)) ||
      !en) {
    LOG_ERROR("Error CreateInstanceEnum\n");
    return CNA_STATUS_WMI_ATTRIBUTE;
  }
  for (;;) {
    std::vector<std::unique_ptr<WmiObject>> got;
    plat::HResult hr = en->next(plat::kWbemInfinite, 1, got);
    if (plat::failed(hr) || got.empty()) break;
    const WmiObject& o = *got.front();
    Variant id, path;
    // The comparison is exact, case and braces included, so the GUID text must be spelled as WMI
    // spells it.
    if (plat::failed(o.get(u"SettingID", id)) || id.vt != plat::VT_BSTR || id.s != guid) continue;
    Found f{{}, boolProp(o, u"DHCPEnabled"), boolProp(o, u"IPEnabled")};
    if (need != Need::Any && !f.ipEnabled) continue;
    if (need == Need::StaticAndIpEnabled && f.dhcpEnabled) continue;
    if (plat::failed(o.get(u"__PATH", path)) || path.vt != plat::VT_BSTR) continue;
    f.path = path.s;
    *found = std::move(f);
    break;
  }
  return CNA_STATUS_SUCCESS;
}

// The input parameters of a method, every value still null.
uint32_t prepareMethod(WmiServices* svc, const char* method, std::unique_ptr<WmiObject>* in) {
  std::unique_ptr<WmiObject> cls;
  if (plat::failed(svc->getObject(kConfigClass, cls)) || !cls) {
    LOG_ERROR("Error retrieving class %s\n", "Win32_NetworkAdapterConfiguration");
    return CNA_STATUS_WMI_ATTRIBUTE;
  }
  std::unique_ptr<WmiObject> sig;
  if (plat::failed(cls->getMethod(wide(method), &sig, nullptr)) || !sig) {
    LOG_ERROR("Error retrieving method %s\n", method);
    return CNA_STATUS_WMI_ATTRIBUTE;
  }
  if (plat::failed(sig->spawnInstance(*in))) {
    LOG_ERROR("Error spawning instance\n");
    return CNA_STATUS_WMI_ATTRIBUTE;
  }
  if (!*in) {
    LOG_ERROR("memory error\n");
    return CNA_STATUS_WMI_ATTRIBUTE;
  }
  return CNA_STATUS_SUCCESS;
}

// Runs the method; 14 when the call fails, 24 when the method answers a
// ReturnValue other than 0 (Windows refused the change).
uint32_t callMethod(WmiServices* svc, const std::u16string& path, const char* method, const WmiObject* in) {
  std::unique_ptr<WmiObject> out;
  // A null in is passed for the methods run without parameters, EnableDHCP and ReleaseDHCPLease.
  plat::HResult hr = svc->execMethod(path, wide(method), in, &out);
  if (plat::failed(hr)) {
    LOG_ERROR("ExecMethod() returned error %u", static_cast<uint32_t>(hr));
    return CNA_STATUS_SYSTEM_CALL_FAILED;
  }
  // Starts at 0, so an answer without an output object or without a readable ReturnValue counts as
  // success.
  uint32_t rv = 0;
  if (out && GetPropUInt32(out.get(), u"ReturnValue", &rv) && rv != 0) {
    LOG_ERROR("ExecMethod(%s, ..) returned error %ld", method, static_cast<long>(rv));
    return CNA_STATUS_WMI_ATTRIBUTE;
  }
  return CNA_STATUS_SUCCESS;
}

Variant textArray(const std::vector<std::u16string>& texts) { return Variant::ofStrArray(texts); }

// The settings go unnamed because nothing in them is needed; the parameter is there to fit the
// step table's function type.
uint32_t cnaEnableDHCP(WmiServices* svc, const std::u16string& guid, const cnaIPSettings*) {
  std::unique_ptr<WmiObject> cls;
  if (plat::failed(svc->getObject(kConfigClass, cls)) || !cls) {
    LOG_ERROR("Error retrieving class %s\n", "Win32_NetworkAdapterConfiguration");
    return CNA_STATUS_WMI_ATTRIBUTE;
  }
  std::optional<Found> f;
  if (uint32_t st = findInstance(svc, guid, Need::StaticAndIpEnabled, &f)) return st;
  if (!f) return CNA_STATUS_SUCCESS;  // already on DHCP, or no such interface
  return callMethod(svc, f->path, "EnableDHCP", nullptr);
}

uint32_t cnaSetStaticIP(WmiServices* svc, const std::u16string& guid, const cnaIPSettings* s) {
  const uint32_t more = s->ipv4AddressCount;
  std::vector<cnaIPAddr> list;
  try {
    // One slot more than the further addresses, for the primary. Running out of memory here ends
    // the step before it has made a WMI call.
    list.reserve(more + 1);
  } catch (const std::bad_alloc&) {
    return CNA_STATUS_MEMORY_ALLOCATION;
  }
  // The primary is added only if it is set and not already among the further addresses; otherwise
  // it would be sent twice. When it is there, that entry's own prefix length counts and
  // ipv4SubnetMask is not used.
  bool primary = s->ipv4Address.kind != CNA_IPADDR_NONE;
  for (uint32_t i = 0; primary && i < more; ++i)
    if (cnaIPAddrEqual(&s->ipv4Address, &s->ipv4Addresses[i])) primary = false;
  if (primary) {
    cnaIPAddr a = s->ipv4Address;
    a.prefixLength = cnaSubNetMaskToPrefixLen(&s->ipv4SubnetMask);
    list.push_back(a);
  }
  for (uint32_t i = 0; i < more; ++i) list.push_back(s->ipv4Addresses[i]);

  std::optional<Found> f;
  if (uint32_t st = findInstance(svc, guid, Need::Any, &f)) return st;
  if (!f) return CNA_STATUS_SUCCESS;

  std::unique_ptr<WmiObject> in;
  if (uint32_t st = prepareMethod(svc, "EnableStatic", &in)) return st;
  std::vector<std::u16string> ips, masks;
  for (const cnaIPAddr& a : list) {
    ips.push_back(addrText(a));
    cnaIPAddr mask{};
    // Each address needs a mask at the same index. A prefix length outside 1 to 32 gets an empty
    // text instead of being left out, which would shift the masks of the addresses after it.
    masks.push_back(a.prefixLength == 0 || a.prefixLength > 32
                        ? std::u16string()
                        : addrText(*cnaPrefixLenToIPv4SubNetMask(a.prefixLength, &mask)));
  }
  in->put(u"IPAddress", textArray(ips));
  in->put(u"SubnetMask", textArray(masks));
  if (uint32_t st = callMethod(svc, f->path, "EnableStatic", in.get())) return st;

  // The lease of the former DHCP configuration goes; its failure does not
  // undo the static settings.
  if (f->dhcpEnabled && f->ipEnabled) callMethod(svc, f->path, "ReleaseDHCPLease", nullptr);
  return CNA_STATUS_SUCCESS;
}

// Runs after cnaSetStaticIP, and only when DHCP is not asked for. An interface whose IP is not
// enabled is left alone with status 0.
uint32_t cnaSetDefaultGW(WmiServices* svc, const std::u16string& guid, const cnaIPSettings* s) {
  std::unique_ptr<WmiObject> in;
  if (uint32_t st = prepareMethod(svc, "SetGateways", &in)) return st;
  uint16_t metric = s->gatewayCostMetric;
  // Brings the metric into 1 to 9999: 0 and 10000 both become 1, while 9999 stays.
  if (metric == 0 || metric > 9999) metric = 1;
  in->put(u"DefaultIPGateway", textArray({addrText(s->defaultGateway)}));
  in->put(u"GatewayCostMetric", Variant::ofArray(plat::VT_UI2, {Variant::ofUI2(metric)}));
  std::optional<Found> f;
  if (uint32_t st = findInstance(svc, guid, Need::IpEnabled, &f)) return st;
  if (!f) return CNA_STATUS_SUCCESS;
  return callMethod(svc, f->path, "SetGateways", in.get());
}

// The search order of the record's first two servers. No server clears the
// list and leaves the interface's addressing as it is.
uint32_t cnaSetDNSDomain(WmiServices* svc, const std::u16string& guid, const cnaIPSettings* s) {
  std::unique_ptr<WmiObject> in;
  if (uint32_t st = prepareMethod(svc, "SetDNSServerSearchOrder", &in)) return st;
  // With no server the parameter stays null, as prepareMethod left it, and the method is still
  // run; that is what clears the list.
  if (s->dnsServerCount) {
    std::vector<std::u16string> servers;
    for (uint32_t i = 0; i < s->dnsServerCount && i < 2; ++i) servers.push_back(addrText(s->dnsServers[i]));
    in->put(u"DNSServerSearchOrder", textArray(servers));
  }
  std::optional<Found> f;
  if (uint32_t st = findInstance(svc, guid, Need::IpEnabled, &f)) return st;
  if (!f) return CNA_STATUS_SUCCESS;
  return callMethod(svc, f->path, "SetDNSServerSearchOrder", in.get());
}

}  // namespace

// Once connected, there is no return before the disconnect at the end: failures go into result
// instead. A new early return in between would leave the connection open.
CNA_EXPORT CNA_STATUS cnaSetInterfaceIPSettings(const char* ifName, const cnaIPSettings* settings) {
  if (!gLibraryLoaded) return CNA_STATUS_LIBRARY_NOT_LOADED;
  if (!ifName || !settings) return CNA_STATUS_INVALID_PARAMETER;
  // A count without its array is refused before anything changes.
  if ((settings->dnsServerCount && !settings->dnsServers) || (settings->ipv4AddressCount && !settings->ipv4Addresses))
    return CNA_STATUS_INVALID_PARAMETER;
  WmiServices* svc = nullptr;
  if (uint32_t st = cnaConnectToWMIService(u"root\\cimv2", &svc)) {
    LOG_ERROR("cnaConnectToWMIService failed with error %s", cnaGetStatusDescription(st));
    return st;
  }
  std::u16string guid = wide(ifName);
  // Longer names are cut to 255 characters; the cut text is what the lookups compare.
  if (guid.size() > 255) guid.resize(255);

  struct Step {
    uint32_t (*fn)(WmiServices*, const std::u16string&, const cnaIPSettings*);
    const char* name;
  };
  std::vector<Step> steps;
  // The DHCP road sets no gateway. DNS servers are set last on both roads, so a failed address or
  // gateway step leaves them untouched.
  if (settings->dhcpEnabled)
    steps = {{cnaEnableDHCP, "cnaEnableDHCP"}};
  else
    steps = {{cnaSetStaticIP, "cnaSetStaticIP"}, {cnaSetDefaultGW, "cnaSetDefaultGW"}};
  steps.push_back({cnaSetDNSDomain, "cnaSetDNSDomain"});

  // An interface without an IP configuration would take no step: that is
  // a failure to report, not settings applied.
  std::optional<Found> configured;
  uint32_t result = findInstance(svc, guid, Need::Any, &configured);
  if (!result && !configured) {
    LOG_ERROR("cnaSetInterfaceIPSettings: %s has no IP configuration", ifName);
    result = CNA_STATUS_NOT_FOUND;
  }
  // Emptying the list skips the steps but still reaches the disconnect.
  if (result) steps.clear();
  for (const Step& step : steps) {
    result = step.fn(svc, guid, settings);
    if (result) {
      LOG_ERROR("%s failed with error %s", step.name, cnaGetStatusDescription(result));
      break;
    }
  }
  if (uint32_t st = cnaDisconnectFromWMIService(svc)) {
    LOG_ERROR("cnaDisconnectFromWMIService failed with error %s", cnaGetStatusDescription(st));
    // An earlier failure is kept; the disconnect's status is reported only when the steps went
    // well.
    if (!result) result = st;
  }
  return result;
}

// The test is whether the WMI namespace root\virtualization can be connected to. If it cannot,
// *running is 0 and the connection's status is returned, so a caller sees an error status rather
// than success with 0. A failing disconnect also returns an error, but *running is already 1 by
// then.
CNA_EXPORT CNA_STATUS cnaGetHyperVStatus(uint8_t* running) {
  if (!running) return CNA_STATUS_INVALID_PARAMETER;
  *running = 0;
  if (!gLibraryLoaded) return CNA_STATUS_LIBRARY_NOT_LOADED;
  WmiServices* svc = nullptr;
  if (uint32_t st = cnaConnectToWMIService(u"root\\virtualization", &svc)) {
    LOG_ERROR("cnaConnectToWMIService failed with error %s", cnaGetStatusDescription(st));
    return st;
  }
  *running = 1;
  if (uint32_t st = cnaDisconnectFromWMIService(svc)) {
    LOG_ERROR("cnaDisconnectFromWMIService failed with error %s", cnaGetStatusDescription(st));
    return st;
  }
  return CNA_STATUS_SUCCESS;
}
