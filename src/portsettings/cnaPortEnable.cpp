// A port's Ethernet function switched on and off through the operating
// system's network adapter (Win32_NetworkAdapter, found by the port's
// permanent MAC).
#include "cnaPortBackEnd.h"
#include "cnaPorts.h"
#include "cnaWMI.h"
#include "netMIVOAPIMain.h"

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#define CNA_LOG_UNIT "cnaPorts"
#include "cnaLog.h"

namespace {

constexpr int32_t kQueryFlags = 48;  // return immediately, forward only
constexpr uint32_t kBatch = 32;
constexpr uint16_t kStatusInfoEnabled = 3;

// Owns the connection for the length of one call: the destructor disconnects on every return path,
// and does nothing when no service was obtained.
struct WmiConnection {
  plat::WmiServices* service = nullptr;
  ~WmiConnection() {
    if (service) cnaDisconnectFromWMIService(service);
  }
};

// The first batch of network adapter objects, or 24 / the connection's status.
CNA_STATUS adapterObjects(WmiConnection* conn, std::vector<std::unique_ptr<plat::WmiObject>>* objects) {
  if (CNA_STATUS st = cnaConnectToWMIService(u"root\\cimv2", &conn->service)) {
    LOG_ERROR("cnaConnectToWMIService failed with error %s", cnaGetStatusDescription(st));
    // Forgets whatever the failed connect may have stored, so the destructor does not disconnect
    // it.
    conn->service = nullptr;
    return st;
  }
  std::unique_ptr<plat::WmiEnumerator> en;
  // With these flags the query returns before its results exist, so a query that starts well can
  // still fail later, when next() fetches the objects.
  const plat::HResult hr = conn->service->execQuery(u"WQL", u"SELECT * FROM Win32_NetworkAdapter", kQueryFlags, en);
  if (plat::failed(hr)) {
    LOG_ERROR("Query Win32_NetworkAdapter failed with error %d", hr);
    return CNA_STATUS_WMI_ATTRIBUTE;
  }
  if (!en) {
    LOG_WARNING("No adapters found");
    return CNA_STATUS_WMI_ATTRIBUTE;
  }
  // One batch: adapters beyond the first 32 are not looked at.
  const plat::HResult got = en->next(plat::kWbemInfinite, kBatch, *objects);
  // An empty batch is a failure as well, so a success status means there is at least one object to
  // look at.
  if (plat::failed(got) || objects->empty()) return CNA_STATUS_WMI_ATTRIBUTE;
  return CNA_STATUS_SUCCESS;
}

// An adapter without a readable MACAddress simply does not match and is passed over. Case is
// ignored because the hex digits may be written either way.
bool macMatches(const plat::WmiObject* obj, const char* portMac) {
  char mac[33] = {};
  return GetPropString(obj, u"MACAddress", mac, sizeof mac) && strcasecmp(mac, portMac) == 0;
}

// The adapter's state: NetEnabled, else StatusInfo 3; false when neither reads.
bool enabledState(const plat::WmiObject* obj, uint8_t* enabled) {
  // NetEnabled is asked first and StatusInfo only when it cannot be read, as on Windows before
  // Vista, which lacks the property. In the fallback only the value 3 counts as enabled; 4, for
  // example, gives 0.
  if (GetPropBool(obj, u"NetEnabled", enabled)) {
    *enabled = *enabled ? 1 : 0;
    return true;
  }
  uint16_t info = 0;
  if (GetPropInt16(obj, u"StatusInfo", &info)) {
    *enabled = info == kStatusInfoEnabled ? 1 : 0;
    return true;
  }
  LOG_ERROR("Error retrieving Win32_NetworkAdapter::StatusInfo property");
  return false;
}

// Gives the port's six MAC bytes the text form that macMatches compares with the adapter's
// MACAddress.
std::string portMacText(const portData* pd) {
  MACADDR mac{};
  std::memcpy(mac.addr, pd->MAC, 6);
  return cnaMACAddrToStr(mac);
}

CNA_STATUS wmiSetPortEnabled(const portData* pd, uint8_t enable) {
  const std::string mac = portMacText(pd);
  // Declared before the objects on purpose: locals are destroyed in reverse order, so the objects
  // are released while the connection still exists.
  WmiConnection conn;
  std::vector<std::unique_ptr<plat::WmiObject>> objects;
  if (CNA_STATUS st = adapterObjects(&conn, &objects)) return st;
  for (auto& obj : objects) {
    // The first adapter with the port's MAC settles the call, as every path past this line
    // returns. The getter below walks the whole batch instead.
    if (!macMatches(obj.get(), mac.c_str())) continue;
    uint8_t current = 0;
    if (!enabledState(obj.get(), &current)) return CNA_STATUS_WMI_ATTRIBUTE;
    // An adapter already in the wanted state is left alone and reported as success. Any non-zero
    // enable counts as 1, so 5 on an enabled adapter also ends here.
    if (current == (enable ? 1 : 0)) return CNA_STATUS_SUCCESS;
    char deviceId[257] = {};
    if (!GetPropString(obj.get(), u"DeviceID", deviceId, sizeof deviceId)) return CNA_STATUS_WMI_ATTRIBUTE;
    // WMI addresses an instance by its key properties. For DeviceID 7 the path is
    // Win32_NetworkAdapter.CreationClassName="Win32_NetworkAdapter",DeviceID="7".
    const std::string path = std::string("Win32_NetworkAdapter.CreationClassName=\"Win32_NetworkAdapter\",DeviceID=\"") +
                             deviceId + "\"";
    // The pointer takes over the converted buffer and releases it with std::free on every return
    // below.
    std::unique_ptr<char16_t, decltype(&std::free)> wide(ansiToWide(path.c_str()), &std::free);
    if (!wide) return CNA_STATUS_MEMORY_ALLOCATION;
    std::unique_ptr<plat::WmiObject> out;
    const plat::HResult hr = conn.service->execMethod(wide.get(), enable ? u"Enable" : u"Disable", nullptr, &out);
    uint32_t result = 1;
    // Three things must hold before the method's answer counts: the call went through, it gave an
    // output object, and that object has a ReturnValue. Only a ReturnValue of 0 is success; other
    // values are not passed on to the caller.
    if (plat::failed(hr) || !out || !GetPropUInt32(out.get(), u"ReturnValue", &result)) return CNA_STATUS_WMI_ATTRIBUTE;
    return result == 0 ? CNA_STATUS_SUCCESS : CNA_STATUS_WMI_ATTRIBUTE;
  }
  return CNA_STATUS_WMI_ATTRIBUTE;
}

CNA_STATUS wmiGetPortEnabled(const portData* pd, uint8_t* enabled) {
  const std::string mac = portMacText(pd);
  WmiConnection conn;
  std::vector<std::unique_ptr<plat::WmiObject>> objects;
  if (CNA_STATUS st = adapterObjects(&conn, &objects)) return st;
  // An adapter and its team or VLAN interfaces can share the MAC: the last
  // match of the batch decides.
  bool matched = false;
  CNA_STATUS status = CNA_STATUS_SUCCESS;
  for (auto& obj : objects) {
    if (!macMatches(obj.get(), mac.c_str())) continue;
    matched = true;
    uint8_t state = 0;
    // One unreadable match makes the whole call fail, since status is never set back, even when
    // another match has filled *enabled.
    if (enabledState(obj.get(), &state))
      *enabled = state;
    else
      status = CNA_STATUS_WMI_ATTRIBUTE;
  }
  // Without a match *enabled has not been written and the caller's value stands.
  return matched ? status : CNA_STATUS_WMI_ATTRIBUTE;
}

// The port of an enable-state call, validated; its failure is logged as
// "<who>() invalid port handle - error %d:%s".
CNA_STATUS enablePort(const char* who, CNA_HANDLE port, portData** pd) {
  CNA_STATUS st = cnaGetValidPortData(port, pd);
  if (st != CNA_STATUS_SUCCESS) LOG_ERROR("%s() invalid port handle - error %d:%s", who, st, cnaGetStatusDescription(st));
  return st;
}

}  // namespace

CNA_EXPORT CNA_STATUS cnaSetPortEnabled(CNA_HANDLE port, uint8_t enable) {
  if (!gLibraryLoaded) return CNA_STATUS_LIBRARY_NOT_LOADED;
  portData* pd = nullptr;
  if (CNA_STATUS st = enablePort("cnaSetPortEnabled", port, &pd)) return st;
  // Every port that is not a demo port goes through WMI here, whatever its back-end; the back-end
  // table is used for demo ports alone.
  if (pd->portBackEnd != CNA_BACKEND_DEMO) return wmiSetPortEnabled(pd, enable);
  const cnaPortBackEnd* be = cnaPortBackEndOf(CNA_BACKEND_DEMO);
  return be->setPortEnabled ? be->setPortEnabled(cnaPortRef{port, pd}, enable) : kCnaNotBuiltYet;
}

CNA_EXPORT CNA_STATUS cnaGetPortEnabled(CNA_HANDLE port, uint8_t* enabled) {
  if (!gLibraryLoaded) return CNA_STATUS_LIBRARY_NOT_LOADED;
  if (!enabled) return CNA_STATUS_INVALID_PARAMETER;
  portData* pd = nullptr;
  if (CNA_STATUS st = enablePort("cnaGetPortEnabled", port, &pd)) return st;
  if (pd->portBackEnd != CNA_BACKEND_DEMO) return wmiGetPortEnabled(pd, enabled);
  const cnaPortBackEnd* be = cnaPortBackEndOf(CNA_BACKEND_DEMO);
  // An empty slot in the demo table answers kCnaNotBuiltYet, the same as in cnaSetPortEnabled.
  return be->getPortEnabled ? be->getPortEnabled(cnaPortRef{port, pd}, enabled) : kCnaNotBuiltYet;
}
