// The WMI access layer. Every lookup opens its own connection and closes it
// on every path; instance names put into WQL literals are always escaped in
// full, so no outside text can change a query.
#define CNA_LOG_UNIT "cnaWMI"
#include "cnaLog.h"

#include "cnaWMI.h"

#include "cnaConversions.h"
#include "cnaDeviceAttr.h"
#include "cnaHandles.h"
#include "cnaHostSnapshot.h"
#include "cnaUtil.h"
#include "plat/text.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>

using plat::HResult;
using plat::Variant;
using plat::WmiObject;
using plat::WmiServices;

namespace {

// The namespace that holds the NDIS classes (MSNdis_*); the look-ups in this file open their
// connections here.
constexpr char16_t kNsWmi[] = u"root\\wmi";
// Forward-only enumerators can be walked once and not rewound. With return-immediately, execQuery
// may succeed before the query has run, so an error can first show up in next(); that is why both
// results are checked.
constexpr int32_t kQueryFlags = plat::kWbemFlagForwardOnly | plat::kWbemFlagReturnImmediately;

unsigned hex(HResult hr) { return static_cast<unsigned>(hr); }

// ---- connections ----------------------------------------------------------------
// What a connection must undo: the COM initialisation only when it counted
// (not on a thread already in another apartment mode), and its share of the
// library's own process security.
struct ConnectionState {
  bool comCounted = false;
  bool securityShare = false;
};
// Guards gConnections and gOwnSecurityShares.
std::mutex gConnMutex;
// Keyed by the service pointer handed to the caller, so that cnaDisconnectFromWMIService can undo
// what the matching connect did and nothing more.
std::map<WmiServices*, ConnectionState> gConnections;
// Connections open under the security this library set. While there are any,
// a second connect (nested on one thread, or on another thread) finds the
// security "too late" to set, but it is our own, so it goes on. Guarded by
// gConnMutex.
uint32_t gOwnSecurityShares = 0;

// One connection, closed when the scope ends.
class WmiConnection {
 public:
  // Call open() once per object: connecting overwrites svc_, and the destructor closes just the
  // one it finds there. Objects read through the connection are declared after it in the look-ups,
  // so they are released before the connection closes and COM may be uninitialised.
  WmiConnection() = default;
  // Copying is ruled out because two owners would disconnect the same service twice.
  WmiConnection(const WmiConnection&) = delete;
  WmiConnection& operator=(const WmiConnection&) = delete;
  ~WmiConnection() {
    // After a failed open svc_ is still null, so there is nothing to undo here; the connect
    // function has cleaned up after itself.
    if (svc_) cnaDisconnectFromWMIService(svc_);
  }
  uint32_t open(const char16_t* ns) { return cnaConnectToWMIService(ns, &svc_); }
  WmiServices* get() const { return svc_; }

 private:
  WmiServices* svc_ = nullptr;
};

std::u16string widen(const char* text) { return text ? plat::textToUtf16(text) : std::u16string(); }

// The name is escaped as a WQL literal, so a quote or backslash in it stays text: Port 'A' becomes
// InstanceName = 'Port \'A\''. cls is pasted in as it is and must be a class name from the code.
std::string byInstanceName(const char* cls, std::string_view name) {
  return std::string("SELECT * FROM ") + cls + " WHERE InstanceName = '" + wqlLiteral(name) + "'";
}

// Copies at most size - 1 characters into a zeroed buffer (nothing for size <= 0).
void copyName(char* out, int64_t size, const char* text) {
  // size is signed and wide so that a negative int32_t from a caller stays negative and is stopped
  // here, before the casts to size_t would turn it into a huge length.
  if (out == nullptr || size <= 0) return;
  std::memset(out, 0, static_cast<size_t>(size));
  safeStrCopy(out, text, static_cast<size_t>(size));
}

// The 6 (or 8) address bytes of an embedded address object.
enum class AddrRead { Ok, NoObject, NoAddress };
// Keeps the two failures apart so that callers can log which level was missing. The embedded
// object is a temporary clone; just its bytes leave this function.
AddrRead readEmbeddedAddress(const WmiObject* obj, const char16_t* prop, uint8_t* out, uint32_t size) {
  std::unique_ptr<WmiObject> emb;
  if (!GetPropObject(obj, prop, &emb)) return AddrRead::NoObject;
  if (!GetPropByteArray(emb.get(), u"Address", out, size)) return AddrRead::NoAddress;
  return AddrRead::Ok;
}

// Asks for one object at a time. WMI answers with a status other than WBEM_S_NO_ERROR when fewer
// objects came than asked for, so the end of the list and a failure both come back as null.
std::unique_ptr<WmiObject> nextObject(plat::WmiEnumerator& en) {
  std::vector<std::unique_ptr<WmiObject>> got;
  if (en.next(plat::kWbemInfinite, 1, got) != plat::kWBEM_S_NO_ERROR || got.empty()) return nullptr;
  return std::move(got.front());
}

// The objects of one whole class listing ("SELECT * FROM <class>"): from the
// call's snapshot when there is one (the class listed once for every port),
// else straight from the host.
class ClassWalk {
 public:
  // After construction, check status() and then enumerated() before calling next(): without a
  // snapshot, next() uses the enumerator without testing it.
  ClassWalk(WmiServices* svc, const char16_t* wql) {
    HostSnapshot* snap = cnaHostSnapshot();
    if (snap == nullptr) {
      hr_ = svc->execQuery(u"WQL", wql, kQueryFlags, en_);
      enumerated_ = en_ != nullptr;
      return;
    }
    // The query text is the key, so two walks share a listing only when their WQL is identical.
    auto& kept = snap->wmiLists[wql];
    if (!kept) {
      // The outcome is kept even when the query failed, so later walks under the same snapshot see
      // the same status instead of asking the host again.
      auto list = std::make_shared<HostSnapshot::WmiList>();
      list->hr = svc->execQuery(u"WQL", wql, kQueryFlags, en_);
      list->enumerated = en_ != nullptr;
      if (!plat::failed(list->hr) && en_)
        while (auto obj = nextObject(*en_)) list->objects.push_back(std::move(obj));
      // The list has been read to its end, and a forward-only enumerator has no further use.
      en_.reset();
      kept = std::move(list);
    }
    // Takes a share of the list, so the objects handed out by next() live at least as long as this
    // walk.
    list_ = kept;
    hr_ = list_->hr;
    enumerated_ = list_->enumerated;
  }
  HResult status() const { return hr_; }
  bool enumerated() const { return enumerated_; }
  // The next object, or null at the end (or when Next fails).
  const WmiObject* next() {
    // Listed objects stay valid for the whole walk, while a streamed one lasts until the following
    // next() replaces current_. Callers therefore copy what they need before moving on.
    if (list_) return at_ < list_->objects.size() ? list_->objects[at_++].get() : nullptr;
    current_ = nextObject(*en_);
    return current_.get();
  }

 private:
  HResult hr_ = 0;
  bool enumerated_ = false;
  std::shared_ptr<const HostSnapshot::WmiList> list_;
  size_t at_ = 0;
  std::unique_ptr<plat::WmiEnumerator> en_;
  std::unique_ptr<WmiObject> current_;
};

// Runs the query and keeps its first object; further matches are not read. Null covers bad
// arguments, a failed query and an empty result alike, and quiet leaves out the error log for
// callers to whom a missing instance is ordinary.
std::unique_ptr<WmiObject> queryFirst(WmiServices* svc, const char* wql, bool quiet) {
  if (svc == nullptr || wql == nullptr) return nullptr;
  std::unique_ptr<plat::WmiEnumerator> en;
  HResult hr = svc->execQuery(u"WQL", widen(wql), kQueryFlags, en);
  if (plat::failed(hr) || !en) {
    if (!quiet) LOG_ERROR("Query: \"%s\" failed with error %d", wql, hr);
    return nullptr;
  }
  std::vector<std::unique_ptr<WmiObject>> got;
  hr = en->next(plat::kWbemInfinite, 1, got);
  if (hr != plat::kWBEM_S_NO_ERROR || got.empty()) {
    if (!quiet) LOG_ERROR("Query: \"%s\" returned no results (error=%d)", wql, hr);
    return nullptr;
  }
  return std::move(got.front());
}

}  // namespace

// ---- connection and queries --------------------------------------------------

uint32_t cnaConnectToWMIService(const char16_t* ns, WmiServices** out) {
  // Sets up COM, then process security, then the locator and the service. Each failure after COM
  // is up gives back the steps already taken, so a caller has something to disconnect only when
  // the answer is success.
  if (out == nullptr) return CNA_STATUS_INVALID_PARAMETER;
  *out = nullptr;
  HResult hr = plat::coInitializeEx(plat::kCoInitMultithreaded);
  // Other failures do not end the connect. A thread already in another apartment mode, for
  // example, has usable COM; its initialisation is just not counted, so it is not undone later.
  if (hr == plat::kE_UNEXPECTED) {
    LOG_TRACE("CoInitialize failed with status 0x%x", hex(hr));
    return CNA_STATUS_COM_ERROR;
  }
  ConnectionState state;
  // S_FALSE (COM already initialised on this thread) is a success code and counts too: COM wants
  // one uninitialise for each successful initialise.
  state.comCounted = !plat::failed(hr);
  auto uninit = [&] {
    if (state.comCounted) plat::coUninitialize();
  };

  // Process security can be set once per process, so later calls get RPC_E_TOO_LATE even when the
  // first one came from this library.
  hr = plat::coInitializeSecurity(plat::kAuthnServicesAll, plat::kAuthnLevelDefault, plat::kImpLevelImpersonate,
                                  plat::kEoacNone);
  {
    std::lock_guard<std::mutex> g(gConnMutex);
    // Example: the first connect gets S_OK and the count becomes 1; a nested one gets
    // RPC_E_TOO_LATE, sees the count above 0 and raises it to 2. With the count at 0 the same code
    // means that the host process chose the security, and no share is taken.
    if (hr == plat::kS_OK || (hr == plat::kRPC_E_TOO_LATE && gOwnSecurityShares > 0)) {
      state.securityShare = true;
      ++gOwnSecurityShares;
    }
  }
  // Undoes the count for a connect that fails later on. Clearing the flag makes a second call
  // harmless.
  auto dropShare = [&] {
    if (!state.securityShare) return;
    std::lock_guard<std::mutex> g(gConnMutex);
    --gOwnSecurityShares;
    state.securityShare = false;
  };
  // RPC_E_TOO_LATE: the process set its own security already (a caller that
  // initialises COM itself); the calls go on with that.
  if (!state.securityShare && hr == plat::kRPC_E_TOO_LATE) {
    LOG_TRACE("CoInitializeSecurity: the process's own security stands (status 0x%x)", hex(hr));
  } else if (!state.securityShare && hr == plat::kE_INVALIDARG) {
    LOG_TRACE("CoInitializeSecurity failed with status 0x%x", hex(hr));
    uninit();
    return CNA_STATUS_COM_ERROR;
  }

  std::unique_ptr<plat::WmiLocator> locator;
  hr = plat::createWbemLocator(locator);
  if (plat::failed(hr) || !locator) {
    LOG_TRACE("CoCreateInstance failed with status 0x%x", hex(hr));
    dropShare();
    uninit();
    return CNA_STATUS_COM_ERROR;
  }
  std::unique_ptr<WmiServices> svc;
  hr = locator->connectServer(ns ? std::u16string_view(ns) : std::u16string_view(), svc);
  // The locator is needed just for connecting and is released before a failure path can
  // uninitialise COM.
  locator.reset();
  if (plat::failed(hr) || !svc) {
    LOG_TRACE("ConnectServer returned 0x%x; returning", hex(hr));
    dropShare();
    uninit();
    return CNA_STATUS_WMI_CONNECT;
  }
  // WMI providers act in the caller's name, so calls on the services proxy need impersonation
  // level; the blanket has to be set before the first query.
  svc->setProxyBlanket(plat::kAuthnWinNT, plat::kAuthzNone, plat::kAuthnLevelCall, plat::kImpLevelImpersonate,
                       plat::kEoacNone);
  *out = svc.release();
  // From here on the caller owns the service and must hand it to cnaDisconnectFromWMIService, not
  // delete it, or the COM count and the security share would stay behind.
  std::lock_guard<std::mutex> g(gConnMutex);
  gConnections[*out] = state;
  return CNA_STATUS_SUCCESS;
}

uint32_t cnaDisconnectFromWMIService(WmiServices* service) {
  if (service == nullptr) {
    LOG_TRACE("cnaDisconnectFromWMIService: invalid parameter: pService");
    return CNA_STATUS_INVALID_PARAMETER;
  }
  // The state assumed for a service that is not in the map: its COM initialisation is undone and
  // no security share is given back.
  ConnectionState state{true, false};
  {
    std::lock_guard<std::mutex> g(gConnMutex);
    auto it = gConnections.find(service);
    if (it != gConnections.end()) {
      state = it->second;
      // The entry goes before the service is deleted: a new service could be allocated at the same
      // address and must not meet an old record.
      gConnections.erase(it);
    }
    if (state.securityShare) --gOwnSecurityShares;
  }
  // The proxy must be released while COM is still up, so the delete comes before coUninitialize.
  // Call this on the thread that connected, because COM counts initialisations per thread.
  delete service;
  if (state.comCounted) plat::coUninitialize();
  return CNA_STATUS_SUCCESS;
}

std::unique_ptr<WmiObject> wmiExecQueryFirst(WmiServices* service, const char* wql) {
  return queryFirst(service, wql, false);
}

std::unique_ptr<WmiObject> wmiExecQueryFirstQuiet(WmiServices* service, const char* wql) {
  return queryFirst(service, wql, true);
}

// ---- typed property readers ---------------------------------------------------------

namespace {
// Null arguments fail before hrOut is written, so callers preset it; getInteger then logs 0 for
// that case.
bool getValue(const WmiObject* obj, const char16_t* name, Variant& v, HResult* hrOut = nullptr) {
  if (obj == nullptr || name == nullptr) return false;
  HResult hr = obj->get(name, v);
  if (hrOut) *hrOut = hr;
  return !plat::failed(hr);
}

// Width in bytes of a fixed-size element; 0 marks types such as texts and objects that have no
// flat bytes.
size_t elemSize(uint16_t vt) {
  switch (vt) {
    case plat::VT_I1: case plat::VT_UI1: return 1;
    case plat::VT_I2: case plat::VT_UI2: case plat::VT_BOOL: return 2;
    case plat::VT_I4: case plat::VT_UI4: return 4;
    case plat::VT_I8: case plat::VT_UI8: return 8;
    default: return 0;
  }
}
}  // namespace

// Text that does not fit is cut and still counts as success: "ABCDE" into a buffer of 4 gives
// "ABC". On failure out is left as it was, so preset it if it is read regardless of the result.
bool GetPropString(const WmiObject* obj, const char16_t* name, char* out, uint32_t size) {
  Variant v;
  if (out == nullptr || size == 0 || !getValue(obj, name, v) || v.vt != plat::VT_BSTR) return false;
  char* text = wideToAnsi(v.s.c_str());
  if (text == nullptr) return false;
  // The smallest of the narrow length, the UTF-16 length and the room left beside the terminator.
  size_t n = std::min<size_t>({std::strlen(text), v.s.size(), static_cast<size_t>(size - 1)});
  std::memcpy(out, text, n);
  out[n] = '\0';
  std::free(text);
  return true;
}

namespace {

// The variant types a reader takes for the CIM type it reads: WMI hands
// uint16 and uint32 out as VT_I4; the unsigned type of the width is taken too.
struct IntegerReader {
  const char* name;
  uint16_t types[2];
  int64_t min;
  int64_t max;
};
// The range spans the signed and unsigned 32-bit values because a uint32 with its top bit set
// arrives as a negative VT_I4. The later cast keeps the bits: -1 becomes 0xFFFFFFFF.
constexpr IntegerReader kUInt32Reader{"GetPropUInt32", {plat::VT_I4, plat::VT_UI4}, INT32_MIN, UINT32_MAX};
// Takes the same types and range as the one above; what differs is the name in the log, and that
// GetPropInt32 asks for logging while GetPropUInt32 stays silent.
constexpr IntegerReader kInt32Reader{"GetPropInt32", {plat::VT_I4, plat::VT_UI4}, INT32_MIN, UINT32_MAX};
// No negative values here: 65535 as VT_I4 is taken, while -1 and 70000 are refused instead of
// being cut to 16 bits.
constexpr IntegerReader kUInt16Reader{"GetPropInt16", {plat::VT_I4, plat::VT_UI2}, 0, UINT16_MAX};

// Type and range must both fit; a value of the right size in another variant type is refused.
bool readerTakes(const IntegerReader& r, uint16_t vt, int64_t value) {
  return (vt == r.types[0] || vt == r.types[1]) && value >= r.min && value <= r.max;
}

// Reads an integer property; a failed Get, or a type or value the reader's
// CIM type cannot come as, is logged under the reader's name when asked.
template <class T>
bool getInteger(const IntegerReader& r, bool logged, const WmiObject* obj, const char16_t* name, T* out) {
  Variant v;
  HResult hr = 0;
  if (out == nullptr) return false;
  if (!getValue(obj, name, v, &hr)) {
    if (logged) LOG_ERROR("%s() error - Get() operation failed with error: %d", r.name, hr);
    return false;
  }
  if (!readerTakes(r, v.vt, v.i)) {
    if (logged) LOG_ERROR("%s() error - unexpected val type: %u", r.name, v.vt);
    return false;
  }
  *out = static_cast<T>(v.i);
  return true;
}

}  // namespace

bool GetPropUInt32(const WmiObject* obj, const char16_t* name, uint32_t* out) {
  return getInteger(kUInt32Reader, false, obj, name, out);
}

bool GetPropInt32(const WmiObject* obj, const char16_t* name, uint32_t* out) {
  return getInteger(kInt32Reader, true, obj, name, out);
}

bool GetPropInt16(const WmiObject* obj, const char16_t* name, uint16_t* out) {
  return getInteger(kUInt16Reader, true, obj, name, out);
}

// VARIANT_TRUE is -1, so its low byte gives 255 and not 1. Callers must test for non-zero, as
// getPortLinkAndHardwareStatus does before turning it into 1 or 0.
bool GetPropBool(const WmiObject* obj, const char16_t* name, uint8_t* out) {
  Variant v;
  if (out == nullptr || !getValue(obj, name, v) || v.vt != plat::VT_BOOL) return false;
  *out = static_cast<uint8_t>(static_cast<uint16_t>(v.i) & 0xFF);
  return true;
}

// An array shorter than size still counts as success and leaves the rest of out unwritten, which
// is why callers that compare addresses zero their buffer first. An empty array succeeds without
// touching out.
bool GetPropByteArray(const WmiObject* obj, const char16_t* name, uint8_t* out, uint32_t size) {
  Variant v;
  if (!getValue(obj, name, v) || !v.isArray()) return false;
  size_t es = elemSize(v.elemType());
  if (es == 0) return false;  // no flat data to copy (texts, objects)
  std::vector<uint8_t> data;
  for (const Variant& e : v.elems)
    for (size_t b = 0; b < es; ++b) data.push_back(static_cast<uint8_t>(static_cast<uint64_t>(e.i) >> (8 * b)));
  size_t n = std::min<size_t>(v.elems.size(), size);
  if (n > 0 && out == nullptr) return false;
  if (n > 0) std::memcpy(out, data.data(), n);
  return true;
}

// On success out holds a malloc'd array that the caller releases with free. An empty array counts
// as failure, so a true answer means at least one value.
bool GetPropInt32Array(const WmiObject* obj, const char16_t* name, uint32_t** out, uint32_t* count) {
  Variant v;
  if (out == nullptr || count == nullptr || !getValue(obj, name, v)) return false;
  if (!v.isArray() || v.elems.empty()) return false;
  // All elements are checked before anything is allocated, so one unfit value refuses the whole
  // array and leaves out and count as they were.
  for (const Variant& e : v.elems)
    if (!readerTakes(kUInt32Reader, static_cast<uint16_t>(v.vt & ~plat::VT_ARRAY), e.i)) return false;
  auto* values = static_cast<uint32_t*>(std::malloc(v.elems.size() * sizeof(uint32_t)));
  if (values == nullptr) return false;
  for (size_t i = 0; i < v.elems.size(); ++i) values[i] = static_cast<uint32_t>(v.elems[i].i);
  *out = values;
  *count = static_cast<uint32_t>(v.elems.size());
  return true;
}

bool GetPropObject(const WmiObject* obj, const char16_t* name, std::unique_ptr<WmiObject>* out) {
  if (out == nullptr) return false;
  // Cleared first, so that a failed read cannot leave an object from an earlier call behind.
  out->reset();
  // The caller gets a clone of its own, since v and the object it holds end with this function.
  Variant v;
  if (!getValue(obj, name, v) || v.vt != plat::VT_UNKNOWN || !v.obj) return false;
  *out = v.obj->clone();
  return true;
}

// Changes the object in memory; sending it to WMI is a separate step for the caller. Just S_OK
// counts as done, so another success code also gives false.
bool PutPropInt32(WmiObject* obj, const char16_t* name, int32_t value) {
  if (obj == nullptr || name == nullptr) return false;
  return obj->put(name, Variant::ofI4(value)) == plat::kS_OK;
}

// ---- text helpers --------------------------------------------------------------------

char* wqlEscapeBackslashes(const char* text, char* buffer, uint32_t size) {
  // buffer is returned even for bad arguments, untouched and possibly null, so the return value
  // does not tell success from failure.
  if (text == nullptr || buffer == nullptr || size == 0) return buffer;
  std::memset(buffer, 0, size);
  uint32_t n = 0;
  for (const char* p = text; *p; ++p) {
    bool escape = (*p == '\\' || *p == '\'');
    uint32_t need = escape ? 2 : 1;
    if (n + need > size - 1) break;
    if (escape) buffer[n++] = '\\';
    buffer[n++] = *p;
  }
  return buffer;
}

std::string wqlLiteral(std::string_view text) {
  std::string in(text);
  // Worst case, each character needs a backslash, plus the terminator, so the escaping never has
  // to cut. For a'b the buffer is 7 bytes and the result a\'b takes 5 with its terminator. Text
  // after an embedded NUL is dropped.
  std::vector<char> buf(2 * in.size() + 1);
  wqlEscapeBackslashes(in.c_str(), buf.data(), static_cast<uint32_t>(buf.size()));
  return std::string(buf.data());
}

// The result comes from malloc and the caller frees it with free. Null means null text or no
// memory; empty text gives an empty string, not null.
char16_t* ansiToWide(const char* text) {
  if (text == nullptr) return nullptr;
  std::u16string w = widen(text);
  auto* out = static_cast<char16_t*>(std::malloc((w.size() + 1) * sizeof(char16_t)));
  if (out == nullptr) return nullptr;
  std::memcpy(out, w.c_str(), (w.size() + 1) * sizeof(char16_t));
  return out;
}

// The counterpart of ansiToWide with the same ownership; GetPropString frees its result after
// copying.
char* wideToAnsi(const char16_t* text) {
  if (text == nullptr) return nullptr;
  std::string a = cnaUtf16ToAnsi(text);
  auto* out = static_cast<char*>(std::malloc(a.size() + 1));
  if (out == nullptr) return nullptr;
  std::memcpy(out, a.c_str(), a.size() + 1);
  return out;
}

namespace {
// Names of the WMI status values, as Windows' WBEMSTATUS enumeration calls them.
const char* const kWbemErrors[] = {
    "WBEM_E_FAILED", "WBEM_E_NOT_FOUND", "WBEM_E_ACCESS_DENIED", "WBEM_E_PROVIDER_FAILURE",
    "WBEM_E_TYPE_MISMATCH", "WBEM_E_OUT_OF_MEMORY", "WBEM_E_INVALID_CONTEXT", "WBEM_E_INVALID_PARAMETER",
    "WBEM_E_NOT_AVAILABLE", "WBEM_E_CRITICAL_ERROR", "WBEM_E_INVALID_STREAM", "WBEM_E_NOT_SUPPORTED",
    "WBEM_E_INVALID_SUPERCLASS", "WBEM_E_INVALID_NAMESPACE", "WBEM_E_INVALID_OBJECT", "WBEM_E_INVALID_CLASS",
    "WBEM_E_PROVIDER_NOT_FOUND", "WBEM_E_INVALID_PROVIDER_REGISTRATION", "WBEM_E_PROVIDER_LOAD_FAILURE",
    "WBEM_E_INITIALIZATION_FAILURE", "WBEM_E_TRANSPORT_FAILURE", "WBEM_E_INVALID_OPERATION",
    "WBEM_E_INVALID_QUERY", "WBEM_E_INVALID_QUERY_TYPE", "WBEM_E_ALREADY_EXISTS", "WBEM_E_OVERRIDE_NOT_ALLOWED",
    "WBEM_E_PROPAGATED_QUALIFIER", "WBEM_E_PROPAGATED_PROPERTY", "WBEM_E_UNEXPECTED", "WBEM_E_ILLEGAL_OPERATION",
    "WBEM_E_CANNOT_BE_KEY", "WBEM_E_INCOMPLETE_CLASS", "WBEM_E_INVALID_SYNTAX", "WBEM_E_NONDECORATED_OBJECT",
    "WBEM_E_READ_ONLY", "WBEM_E_PROVIDER_NOT_CAPABLE", "WBEM_E_CLASS_HAS_CHILDREN", "WBEM_E_CLASS_HAS_INSTANCES",
    "WBEM_E_QUERY_NOT_IMPLEMENTED", "WBEM_E_ILLEGAL_NULL", "WBEM_E_INVALID_QUALIFIER_TYPE",
    "WBEM_E_INVALID_PROPERTY_TYPE", "WBEM_E_VALUE_OUT_OF_RANGE", "WBEM_E_CANNOT_BE_SINGLETON",
    "WBEM_E_INVALID_CIM_TYPE", "WBEM_E_INVALID_METHOD", "WBEM_E_INVALID_METHOD_PARAMETERS",
    "WBEM_E_SYSTEM_PROPERTY", "WBEM_E_INVALID_PROPERTY", "WBEM_E_CALL_CANCELLED", "WBEM_E_SHUTTING_DOWN",
    "WBEM_E_PROPAGATED_METHOD", "WBEM_E_UNSUPPORTED_PARAMETER", "WBEM_E_MISSING_PARAMETER_ID",
    "WBEM_E_INVALID_PARAMETER_ID", "WBEM_E_NONCONSECUTIVE_PARAMETER_IDS", "WBEM_E_PARAMETER_ID_ON_RETVAL",
    "WBEM_E_INVALID_OBJECT_PATH",
};
// wbemName indexes this table by status minus 0x80041001, so the order must follow the enumeration
// without gaps. The assert catches a changed length (58 names, the last for 0x8004103A) but not a
// swapped pair.
static_assert(sizeof kWbemErrors / sizeof kWbemErrors[0] == 0x3A);

// Indexed by status minus 0x40001: 0x40004 gives index 3, WBEM_S_TIMEDOUT. The eight names match
// the upper bound 0x40008 in wbemName.
const char* const kWbemSuccesses[] = {
    "WBEM_S_ALREADY_EXISTS", "WBEM_S_RESET_TO_DEFAULT", "WBEM_S_DIFFERENT", "WBEM_S_TIMEDOUT",
    "WBEM_S_NO_MORE_DATA", "WBEM_OPERATION_CANCELLED", "WBEM_S_PENDING", "WBEM_S_DUPLICATE_OBJECTS",
};

// Null means the value has no name here; wbemStatusName then shows the number. Example: 0x80041003
// gives index 2, WBEM_E_ACCESS_DENIED.
const char* wbemName(uint32_t s) {
  if (s == 0) return "WBEM_NO_ERROR/WBEM_S_NO_ERROR/WBEM_S_SAME";
  if (s == 1) return "WBEM_S_FALSE";
  if (s >= 0x40001 && s <= 0x40008) return kWbemSuccesses[s - 0x40001];
  if (s >= 0x80041001u && s <= 0x8004103Au) return kWbemErrors[s - 0x80041001u];
  if (s == 0x80042001u) return "WBEMESS_E_REGISTRATION_TOO_BROAD";
  if (s == 0x80042002u) return "WBEMESS_E_REGISTRATION_TOO_PRECISE";
  return nullptr;
}
}  // namespace

const char16_t* wbemStatusName(uint32_t status) {
  // One buffer per thread: the text holds until the next call on the same thread, so two results
  // used in one log line would show the same name. Copy it to keep it.
  thread_local char16_t text[64];
  char narrowText[64];
  const char* name = wbemName(status);
  if (name == nullptr) {
    std::snprintf(narrowText, sizeof narrowText, "0x%x", status);
    name = narrowText;
  }
  size_t i = 0;
  // Widening by a plain cast works because the names and the hex text are ASCII; 63 characters
  // leave room for the terminator.
  for (; name[i] && i < 63; ++i) text[i] = static_cast<char16_t>(name[i]);
  text[i] = 0;
  return text;
}

// ---- instance-name lookups -------------------------------------------------------------

namespace {

// Names the side of the DeviceName/InstanceName pair the key is compared with; the answer is the
// other side.
enum class Match { ByGuid, ByInstanceName };

// The walk over MSNdis_EnumerateAdapter both lookups share.
uint32_t walkEnumerateAdapter(Match how, const char* key, char* out, uint32_t size) {
  if (key == nullptr || out == nullptr) return CNA_STATUS_INVALID_PARAMETER;
  WmiConnection conn;
  uint32_t st = conn.open(kNsWmi);
  if (st != 0) {
    LOG_ERROR("cnaConnectToWMIService failed with error %lu", static_cast<unsigned long>(st));
    return st;
  }
  ClassWalk walk(conn.get(), u"SELECT * FROM MSNdis_EnumerateAdapter");
  if (plat::failed(walk.status())) {
    LOG_ERROR("Query MSNdis_EnumerateAdapter failed with error %lu", static_cast<unsigned long>(hex(walk.status())));
    return CNA_STATUS_WMI_ATTRIBUTE;
  }
  if (!walk.enumerated()) {
    LOG_WARNING("Invalid Enumerator");
    return CNA_STATUS_WMI_ATTRIBUTE;
  }
  // Doubles as the loop condition and as the answer when the listing ends without a match.
  st = CNA_STATUS_NOT_FOUND;
  while (st == CNA_STATUS_NOT_FOUND) {
    const WmiObject* obj = walk.next();
    if (!obj) break;
    char device[256];
    char instance[256];
    // An adapter that lacks either property ends the whole walk with an error, even if a later one
    // would have matched.
    if (!GetPropString(obj, u"DeviceName", device, sizeof device)) {
      LOG_TRACE("Error retrieving MSNdis_EnumerateAdapter::DeviceName property");
      return CNA_STATUS_WMI_ATTRIBUTE;
    }
    if (!GetPropString(obj, u"InstanceName", instance, sizeof instance)) {
      LOG_TRACE("Error retrieving MSNdis_EnumerateAdapter::InstanceName property");
      return CNA_STATUS_WMI_ATTRIBUTE;
    }
    // The device path is an eight-character device prefix and the GUID.
    const char* guid = std::strlen(device) > 8 ? device + 8 : "";
    // GUID texts may differ in letter case between sources, so case is ignored for them, while
    // instance names must match exactly.
    bool match = how == Match::ByGuid ? equalsNoCase(guid, key) : std::strcmp(instance, key) == 0;
    if (!match) continue;
    const char* answer = how == Match::ByGuid ? instance : guid;
    // Strictly smaller, to leave room for the terminator: an answer of 38 characters needs a size
    // of at least 39. Otherwise out is not written and the walk stops with the buffer status.
    if (std::strlen(answer) < size) {
      std::strcpy(out, answer);
      st = CNA_STATUS_SUCCESS;
    } else {
      st = CNA_STATUS_BUFFER_TOO_SMALL;
    }
  }
  return st;
}

}  // namespace

// guid is compared with the part of the device name after its prefix, so pass it without the
// device path.
uint32_t getNDisInstanceNameFromDeviceGUID(const char* guid, char* name, uint32_t size) {
  return walkEnumerateAdapter(Match::ByGuid, guid, name, size);
}

uint32_t getDeviceGUIDFromNDisInstanceName(const char* name, char* guid, uint32_t size) {
  return walkEnumerateAdapter(Match::ByInstanceName, name, guid, size);
}

// Finds the adapter by the port's MAC: first through the name remembered in the port data, then by
// a scan of all adapters that also refreshes that name. name and guid may be null or have size 0
// when the caller does not want them.
uint32_t getPortWmiNdisInstanceAndGuidName(uint32_t portHandle, char* name, int32_t size, char* guid,
                                           int32_t guidSize) {
  portData* port = nullptr;
  if (cnaParsePortHandle(portHandle, &port) != 0 || port == nullptr) return CNA_STATUS_INVALID_HANDLE;
  uint32_t st;
  {
    WmiConnection conn;
    st = conn.open(kNsWmi);
    if (st != 0) {
      LOG_WARNING("cnaConnectToWMIService failed with error %s", cnaGetStatusDescription(st));
      return st;
    }
    auto addressTraces = [](AddrRead r) {
      LOG_TRACE("WMI Property MSNdis_EthernetPermanentAddress::NdisPermanentAddress not found");
      if (r == AddrRead::NoAddress)
        LOG_TRACE("WMI Property MSNdis_EthernetPermanentAddress::NdisPermanentAddress::Address not found");
    };
    // NOT_FOUND without done means that the stored name did not settle the matter and the scan has
    // to decide.
    st = CNA_STATUS_NOT_FOUND;
    bool done = false;
    // The stored name first: one keyed query instead of a scan.
    if (port->WmiNdisInstanceName[0] != '\0') {
      // The field is read up to 256 characters, so a name that fills it without a terminator is
      // still bounded.
      std::string stored(port->WmiNdisInstanceName, strnlen(port->WmiNdisInstanceName, 256));
      auto obj = wmiExecQueryFirst(conn.get(), byInstanceName("MSNdis_EthernetPermanentAddress", stored).c_str());
      if (!obj) {
        LOG_WARNING("getPortWmiNdisInstanceName() Failed");
      } else {
        uint8_t addr[6] = {};
        AddrRead r = readEmbeddedAddress(obj.get(), u"NdisPermanentAddress", addr, 6);
        if (r != AddrRead::Ok) {
          addressTraces(r);
          st = CNA_STATUS_WMI_ATTRIBUTE;
          // An instance whose address cannot be read ends the look-up with an error; a different
          // MAC or a missing instance merely leads to the scan.
          done = true;
        } else if (std::memcmp(addr, port->MAC, 6) == 0) {
          // The remembered name still belongs to this MAC. When a GUID is wanted, the status of
          // that look-up becomes the status of the whole call.
          copyName(name, size, stored.c_str());
          st = CNA_STATUS_SUCCESS;
          if (guid != nullptr && guidSize >= 1)
            st = getDeviceGUIDFromNDisInstanceName(stored.c_str(), guid, static_cast<uint32_t>(guidSize));
          done = true;
        }
      }
    }
    // Reached with no stored name, with one WMI no longer knows, or with one that now belongs to
    // another MAC, for example after an adapter was renamed.
    if (!done) {
      ClassWalk walk(conn.get(), u"SELECT * FROM MSNdis_EthernetPermanentAddress");
      if (plat::failed(walk.status())) {
        LOG_WARNING("Query MSNdis_EthernetPermanentAddress failed with error %lu",
                    static_cast<unsigned long>(hex(walk.status())));
        st = CNA_STATUS_WMI_ATTRIBUTE;
      } else if (!walk.enumerated()) {
        LOG_WARNING("InstanceName not found: %s", port->WmiNdisInstanceName);
        st = CNA_STATUS_WMI_ATTRIBUTE;
      } else {
        st = CNA_STATUS_NOT_FOUND;
        while (st == CNA_STATUS_NOT_FOUND) {
          const WmiObject* obj = walk.next();
          if (!obj) break;
          uint8_t addr[6] = {};
          AddrRead r = readEmbeddedAddress(obj, u"NdisPermanentAddress", addr, 6);
          if (r != AddrRead::Ok) {
            addressTraces(r);
            st = CNA_STATUS_WMI_ATTRIBUTE;
            break;
          }
          // Several instances can carry the same MAC, so a match here makes a candidate; the GUID
          // and the device attributes decide below.
          if (std::memcmp(addr, port->MAC, 6) != 0) continue;
          char instance[256];
          if (!GetPropString(obj, u"InstanceName", instance, sizeof instance)) {
            LOG_TRACE("WMI Property MSNdis_EthernetPermanentAddress::InstanceName not found");
            st = CNA_STATUS_WMI_ATTRIBUTE;
            break;
          }
          char ifGuid[128] = {};
          // Opens a second connection while conn is still open on this thread. The counts kept by
          // the connect function are what make this nesting work.
          uint32_t gs = getDeviceGUIDFromNDisInstanceName(instance, ifGuid, sizeof ifGuid);
          // A candidate missing from MSNdis_EnumerateAdapter is passed over; other errors from the
          // GUID look-up end the scan.
          if (gs == CNA_STATUS_NOT_FOUND) continue;
          if (gs != 0) {
            st = gs;
            break;
          }
          if (guid != nullptr && guidSize >= 1) copyName(guid, guidSize, ifGuid);
          deviceAttr attr;
          uint32_t as = getDeviceAttrFromGUID(ifGuid, &attr);
          if (as != 0) {
            st = as;
            break;
          }
          // A team or VLAN miniport can report the physical port's MAC.
          if (attr.isTarvex != 0 && attr.isVirtual == 0) {
            // Remembered in the port data, so the next call can confirm it with one keyed query
            // instead of a scan. This also ends the loop.
            copyName(port->WmiNdisInstanceName, sizeof port->WmiNdisInstanceName, instance);
            st = CNA_STATUS_SUCCESS;
          }
        }
      }
    }
  }
  MACADDR mac{};
  std::memcpy(mac.addr, port->MAC, 6);
  if (st != 0) {
    LOG_TRACE("getPortWmiNdisInstanceName() portData->portPhysAddr=\"%s\" not found.", cnaMACAddrToStr(mac));
    return st;
  }
  // Both ways of success leave the right name in the port data, so the answer is taken from there.
  copyName(name, size, port->WmiNdisInstanceName);
  LOG_TRACE("getPortWmiNdisInstanceName() portData->portPhysAddr=\"%s\" Found, InstanceName/Desc=%s",
            cnaMACAddrToStr(mac), port->WmiNdisInstanceName);
  return CNA_STATUS_SUCCESS;
}

// The size is capped at INT32_MAX since the callee takes a signed size: a larger value would turn
// negative and nothing would be copied.
uint32_t getPortWmiNdisInstanceName(uint32_t portHandle, char* name, uint32_t size) {
  return getPortWmiNdisInstanceAndGuidName(portHandle, name, static_cast<int32_t>(std::min<uint32_t>(size, INT32_MAX)),
                                           nullptr, 0);
}

// Same plan as the NDIS look-up, with the port's 8-byte WWPN as the key: try the remembered name,
// scan if it does not hold, and remember what the scan finds. A port without a match answers
// INVALID_HANDLE, not NOT_FOUND.
uint32_t getPortWmiNPIVInstanceName(uint32_t portHandle, char* name, int32_t size) {
  portData* port = nullptr;
  if (cnaParsePortHandle(portHandle, &port) != 0 || port == nullptr) return CNA_STATUS_INVALID_HANDLE;
  uint32_t st;
  {
    WmiConnection conn;
    st = conn.open(kNsWmi);
    if (st != 0) {
      LOG_ERROR("cnaConnectToWMIService failed with error %s", cnaGetStatusDescription(st));
      return st;
    }
    // False has two meanings, told apart by status: a different WWPN leaves it as the caller set
    // it, an unreadable one sets CNA_STATUS_WMI_ATTRIBUTE.
    auto sameWwpn = [&](const WmiObject* obj, uint32_t& status) {
      uint8_t wwpn[8] = {};
      if (!GetPropByteArray(obj, u"WWPN", wwpn, 8)) {
        LOG_TRACE("WMI Property WZ_FibrePortNPIVAttributes::WWPN not found");
        status = CNA_STATUS_WMI_ATTRIBUTE;
        return false;
      }
      return std::memcmp(wwpn, port->portWWN, 8) == 0;
    };
    // Stands for "no match yet": it lets the scan below run and keeps its loop going, and it is
    // the answer if no instance matches.
    st = CNA_STATUS_INVALID_HANDLE;
    std::string stored(port->WmiNPIVInstanceName, strnlen(port->WmiNPIVInstanceName, 256));
    if (!stored.empty()) {
      std::unique_ptr<plat::WmiEnumerator> en;
      HResult hr = conn.get()->execQuery(u"WQL", widen(byInstanceName("WZ_FibrePortNPIVAttributes", stored).c_str()),
                                         kQueryFlags, en);
      if (plat::failed(hr)) {
        LOG_ERROR("Query WZ_FibrePortNPIVAttributes failed with error %d", hr);
        st = CNA_STATUS_WMI_ATTRIBUTE;
      } else if (!en) {
        LOG_WARNING("InstanceName not found: %s", stored.c_str());
        st = CNA_STATUS_WMI_ATTRIBUTE;
      } else if (auto obj = nextObject(*en)) {
        uint32_t status = CNA_STATUS_INVALID_HANDLE;
        if (sameWwpn(obj.get(), status)) {
          st = CNA_STATUS_SUCCESS;
          LOG_TRACE("getPortWmiNPIVInstanceName() early exit, stored WmiNPIVInstanceName is correct");
        } else {
          // A different WWPN stores INVALID_HANDLE again and so leads to the scan; an unreadable
          // one stores an error that skips it.
          st = status;
        }
      }
    }
    // The scan is skipped after success and after a WMI error alike.
    if (st == CNA_STATUS_INVALID_HANDLE) {
      ClassWalk walk(conn.get(), u"SELECT * FROM WZ_FibrePortNPIVAttributes");
      if (plat::failed(walk.status())) {
        LOG_ERROR("Query WZ_FibrePortNPIVAttributes failed with error %lu",
                  static_cast<unsigned long>(hex(walk.status())));
        st = CNA_STATUS_WMI_ATTRIBUTE;
      } else if (!walk.enumerated()) {
        LOG_WARNING("InstanceName not found: %s", stored.c_str());
        st = CNA_STATUS_WMI_ATTRIBUTE;
      } else {
        while (st == CNA_STATUS_INVALID_HANDLE) {
          const WmiObject* obj = walk.next();
          if (!obj) break;
          uint32_t status = CNA_STATUS_INVALID_HANDLE;
          if (!sameWwpn(obj, status)) {
            // The loop condition reads this: a mere mismatch keeps INVALID_HANDLE and goes on to
            // the next instance, while a missing WWPN ends the scan with its error.
            st = status;
            continue;
          }
          char instance[256];
          if (!GetPropString(obj, u"InstanceName", instance, sizeof instance)) {
            LOG_TRACE("WMI Property WZ_FibrePortNPIVAttributes::InstanceName not found");
            st = CNA_STATUS_WMI_ATTRIBUTE;
            break;
          }
          // Stored for the early exit of the next call, and the source of the caller's copy at the
          // end.
          copyName(port->WmiNPIVInstanceName, sizeof port->WmiNPIVInstanceName, instance);
          st = CNA_STATUS_SUCCESS;
        }
      }
    }
  }
  if (st != 0) {
    WWN wwn{};
    std::memcpy(wwn.bytes, port->portWWN, 8);
    LOG_TRACE("getPortWmiNPIVInstanceName() portData->wwpn=\"%s\" not found.", cnaWWNToStr(wwn));
    return st;
  }
  copyName(name, size, port->WmiNPIVInstanceName);
  return CNA_STATUS_SUCCESS;
}

// ---- readings by interface GUID ------------------------------------------------------------

namespace {

// What readByGuid needs to know about one reading: the class to query, the property to take and
// which of the two output pointers applies.
struct GuidReading {
  const char* cls;
  const char16_t* prop;  // embedded address object, or the VLAN ID
  bool vlan;
};
constexpr GuidReading kCurrentAddress{"MSNdis_EthernetCurrentAddress", u"NdisCurrentAddress", false};
constexpr GuidReading kPermanentAddress{"MSNdis_EthernetPermanentAddress", u"NdisPermanentAddress", false};
constexpr GuidReading kVlanId{"MSNdis_VlanIdentifier", u"NdisVlanId", true};

// Goes from the GUID to the instance name, then queries the class for that instance. Success means
// the instance was found: if the property itself cannot be read, the output keeps the caller's
// value, so preset it.
uint32_t readByGuid(const GuidReading& what, const char* guid, uint8_t* mac, uint16_t* vlanId) {
  // The wrappers below pass null for the output they do not use, so a null from their caller makes
  // both null and is refused here.
  if (guid == nullptr || (mac == nullptr && vlanId == nullptr)) return CNA_STATUS_INVALID_PARAMETER;
  char instance[256] = {};
  // This look-up opens and closes a connection of its own before the one below is opened.
  uint32_t st = getNDisInstanceNameFromDeviceGUID(guid, instance, sizeof instance);
  if (st != 0) {
    LOG_TRACE("getNDisInstanceNameFromDeviceGUID()GUID=%s; failed with error %lu:%s", guid,
              static_cast<unsigned long>(st), cnaGetStatusDescription(st));
    return st;
  }
  WmiConnection conn;
  st = conn.open(kNsWmi);
  if (st != 0) {
    LOG_WARNING("cnaConnectToWMIService failed with error %lu:%s", static_cast<unsigned long>(st),
                cnaGetStatusDescription(st));
    return st;
  }
  auto obj = wmiExecQueryFirst(conn.get(), byInstanceName(what.cls, instance).c_str());
  if (!obj) {
    LOG_ERROR("Error retrieving %s object for %s", what.cls, guid);
    return CNA_STATUS_WMI_ATTRIBUTE;
  }
  if (what.vlan) {
    // WMI hands the ID out as a 32-bit value; its low 16 bits are kept.
    uint32_t v = 0;
    if (GetPropInt32(obj.get(), what.prop, &v))
      *vlanId = static_cast<uint16_t>(v & 0xFFFF);
    else
      LOG_TRACE("Error retrieving MSNdis_VlanIdentifier::NdisVlanId property");
    return CNA_STATUS_SUCCESS;
  }
  uint8_t addr[6];
  if (readEmbeddedAddress(obj.get(), what.prop, addr, 6) == AddrRead::Ok) std::memcpy(mac, addr, 6);
  return CNA_STATUS_SUCCESS;
}

}  // namespace

// The address in use now, which may be a locally set one; the permanent address below is the one
// the adapter came with.
uint32_t wmiGetCurrentAddressByGUID(const char* guid, uint8_t* mac) {
  return readByGuid(kCurrentAddress, guid, mac, nullptr);
}

uint32_t wmiGetPermanentAddressByGUID(const char* guid, uint8_t* mac) {
  return readByGuid(kPermanentAddress, guid, mac, nullptr);
}

uint32_t wmiGetVlanIdByGUID(const char* guid, uint16_t* vlanId) { return readByGuid(kVlanId, guid, nullptr, vlanId); }

// Reads the current address of the instance named by ndisName, or of the port's own instance when
// the name is null or empty; portHandle matters just in that second case. out is zeroed first, so
// on failure it holds zeros and no old address.
uint32_t cnaGetLocalAdminAddressWithNDisName(uint32_t portHandle, MACADDR* out, const char* ndisName) {
  if (out == nullptr) return CNA_STATUS_INVALID_PARAMETER;
  std::memset(out, 0, sizeof *out);
  std::string instance;
  if (ndisName != nullptr && ndisName[0] != '\0') {
    instance = ndisName;
  } else {
    char name[256] = {};
    uint32_t st = getPortWmiNdisInstanceName(portHandle, name, sizeof name);
    if (st != 0) return st;
    instance = name;
  }
  WmiConnection conn;
  uint32_t st = conn.open(kNsWmi);
  if (st != 0) {
    LOG_ERROR("cnaConnectToWMIService failed with error %lu:%s", static_cast<unsigned long>(st),
              cnaGetStatusDescription(st));
    return st;
  }
  // The whole escaped name: a cut one would name another instance.
  auto obj = wmiExecQueryFirst(conn.get(), byInstanceName("MSNdis_EthernetCurrentAddress", instance).c_str());
  if (!obj) {
    LOG_ERROR("Error retrieving MSNdis_EthernetCurrentAddress property");
    return CNA_STATUS_WMI_ATTRIBUTE;
  }
  uint8_t addr[6] = {};
  switch (readEmbeddedAddress(obj.get(), u"NdisCurrentAddress", addr, 6)) {
    case AddrRead::NoObject:
      LOG_ERROR("Error retrieving MSNdis_EthernetCurrentAddress::NdisCurrentAddress property");
      return CNA_STATUS_WMI_ATTRIBUTE;
    case AddrRead::NoAddress:
      LOG_ERROR("Error retrieving MSNdis_EthernetCurrentAddress::NdisCurrentAddress::Address property");
      return CNA_STATUS_WMI_ATTRIBUTE;
    case AddrRead::Ok:
      break;
  }
  std::memcpy(out->addr, addr, 6);
  return CNA_STATUS_SUCCESS;
}

// Reads two classes for one instance. The outputs get their defaults (1, 0, 1, 0) before WMI is
// asked, so they are defined even on failure; a failure at the hardware class leaves the
// connection values already read in place.
uint32_t getPortLinkAndHardwareStatus(const char* instanceName, uint32_t* connStatus, uint32_t* connActive,
                                      uint32_t* hwStatus, uint32_t* hwActive) {
  if (instanceName == nullptr || connStatus == nullptr || connActive == nullptr || hwStatus == nullptr ||
      hwActive == nullptr)
    return CNA_STATUS_INVALID_PARAMETER;
  *connStatus = 1;
  *connActive = 0;
  *hwStatus = 1;
  *hwActive = 0;
  // Decides whether the summary line is logged: yes after a failed connect, with the defaults, and
  // after a full read, but not when an instance is missing.
  bool reported = false;
  uint32_t st;
  {
    WmiConnection conn;
    st = conn.open(kNsWmi);
    if (st != 0) {
      reported = true;  // the reads are skipped
    } else {
      // Called on the spot, so that return leaves just the reads; the connection still closes and
      // the code after the block still runs.
      [&] {
        auto media = wmiExecQueryFirstQuiet(conn.get(),
                                            byInstanceName("MSNdis_MediaConnectStatus", instanceName).c_str());
        uint32_t v = 0;
        // The connect status is required. The Active flags and the hardware status are optional
        // and keep their defaults when they cannot be read.
        if (!media || !GetPropInt32(media.get(), u"NdisMediaConnectStatus", &v)) {
          st = CNA_STATUS_WMI_ATTRIBUTE;
          return;
        }
        *connStatus = v;
        uint8_t active = 0;
        if (GetPropBool(media.get(), u"Active", &active))
          *connActive = active != 0 ? 1 : 0;
        else
          LOG_TRACE("Unable to retrieve MSNdis_MediaConnectStatus::Active");
        auto hw = wmiExecQueryFirstQuiet(conn.get(), byInstanceName("MSNdis_HardwareStatus", instanceName).c_str());
        if (!hw) {
          st = CNA_STATUS_WMI_ATTRIBUTE;
          return;
        }
        if (GetPropInt32(hw.get(), u"NdisHardwareStatus", &v)) *hwStatus = v;
        if (GetPropBool(hw.get(), u"Active", &active)) *hwActive = active != 0 ? 1 : 0;
        reported = true;
      }();
    }
  }
  if (reported)
    LOG_INFO("****InstanceName = '%s';  connStatus=%d, connAlive=%d, hwStatus=%d, hwAlive=%d", instanceName,
             *connStatus, *connActive, *hwStatus, *hwActive);
  return st;
}

// The three queries are independent: a failed one sets the error status but the others still run,
// so props can be partly filled when an error is returned. Fields that could not be read keep the
// caller's values.
uint32_t getPortLinkStatusAndErrors(uint32_t portHandle, cnaLinkProperties* props) {
  if (props == nullptr) return CNA_STATUS_INVALID_PARAMETER;
  char instance[256] = {};
  uint32_t st = getPortWmiNdisInstanceName(portHandle, instance, sizeof instance);
  if (st != 0) return st;
  WmiConnection conn;
  st = conn.open(kNsWmi);
  if (st != 0) {
    LOG_ERROR("cnaConnectToWMIService failed with error %lu:%s", static_cast<unsigned long>(st),
              cnaGetStatusDescription(st));
    return st;
  }
  st = CNA_STATUS_SUCCESS;
  uint32_t v = 0;
  if (auto media = wmiExecQueryFirst(conn.get(), byInstanceName("MSNdis_MediaConnectStatus", instance).c_str())) {
    if (GetPropInt32(media.get(), u"NdisMediaConnectStatus", &v)) {
      // NDIS reports 0 for connected. So 0 gives link status 1, speed 10000 and duplex 3, while 1
      // gives 2, 0 and 1. The speed is a fixed value, not a reading.
      bool connected = v == 0;
      props->linkStatus = connected ? 1 : 2;
      props->linkSpeed = connected ? 10000 : 0;
      props->duplex = connected ? 3 : 1;
      props->flowControlEnabled = 1;
    } else {
      LOG_ERROR("Error retrieving MSNdis_MediaConnectStatus::NdisMediaConnectStatus property");
      st = CNA_STATUS_WMI_ATTRIBUTE;
    }
  } else {
    LOG_ERROR("Error retrieving MSNdis_MediaConnectStatus property");
    st = CNA_STATUS_WMI_ATTRIBUTE;
  }
  // For both error counters a missing instance makes the call fail, whereas an instance without
  // the property is just traced and leaves the status alone.
  if (auto rx = wmiExecQueryFirst(conn.get(), byInstanceName("MSNdis_ReceiveError", instance).c_str())) {
    if (GetPropInt32(rx.get(), u"NdisReceiveError", &v))
      props->receiveErrors = v;
    else
      LOG_TRACE("Unable to retrieve NdisReceiveError");
  } else {
    LOG_ERROR("Error retrieving MSNdis_ReceiveError property");
    st = CNA_STATUS_WMI_ATTRIBUTE;
  }
  if (auto tx = wmiExecQueryFirst(conn.get(), byInstanceName("MSNdis_TransmitsError", instance).c_str())) {
    if (GetPropInt32(tx.get(), u"NdisTransmitsError", &v))
      props->transmitErrors = v;
    else
      LOG_TRACE("Unable to retrieve NdisTransmitsError");
  } else {
    LOG_ERROR("Error retrieving MSNdis_TransmitsError property");
    st = CNA_STATUS_WMI_ATTRIBUTE;
  }
  return st;
}

bool hostArchContains(const char* text) {
  static const char kHostArch[] = "";  // the system keeps no host-architecture text
  return text != nullptr && std::strstr(kHostArch, text) != nullptr;
}
