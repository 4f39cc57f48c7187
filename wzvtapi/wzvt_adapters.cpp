// The teaming client library: the connection to the network configuration
// and the teaming notify object, the read operations, the NIC driver's
// capability queries and the teaming service's two settings.
#include "plat/clock.h"
#include "plat/debugout.h"
#include "plat/host.h"
#include "plat/ndis.h"
#include "plat/text.h"
#include "wzhw.h"
#include "wzvtInternal.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <string>

namespace wzvt {
namespace {

using namespace plat;

// Opens and closes the network configuration and the notify object around each operation, reads
// adapters, teams and properties through them, and asks the NIC driver what an adapter can do. An
// operation builds a ScopedConnection, checks its status, reads into a record and lets the
// destructor close on return. Adapter and team lists pass a count check before they are indexed,
// and then their CNA and NPAR flags are replaced by fresh driver answers. Settings are read from
// the registry at each use, so no cached copy can go stale.
constexpr char kUnit[] = "wzvt_adapters";
constexpr char16_t kLockClient[] = u"VkAncs CLIENT";
// One attempt waits only this long in the lock call itself; the longer wait comes from the retry
// loop in openConnection.
constexpr uint32_t kLockTimeoutMs = 5;
constexpr char kParametersKey[] = "HKEY_LOCAL_MACHINE\\SYSTEM\\CurrentControlSet\\Services\\VkAncs\\Parameters";
constexpr char kLockWaitValue[] = "NetConfLockWait";
constexpr char k8023adValue[] = "8023adOverCNA";
// Counts retries one second apart, so without a registry value a write connection gives up after
// about a minute.
constexpr uint32_t kDefaultLockWait = 60;

// Unwinds a half-opened connection. The lock is given back while c.lock still exists; the reset
// then leaves notify null, which makes a later closeConnection a no-op.
void releaseAll(Connection& c) {
  if (c.lockHeld) {
    c.lock->releaseWriteLock();
    debugOut("NetConfigLock released by VkAncs CLIENT\n");
  }
  c = Connection{};
}

// The NIC driver's answer record of the capability query.
struct Capabilities {
  uint32_t command;
  uint32_t zero1;
  uint8_t zero2[8];
  uint32_t length;
  uint8_t zero3[12];
  uint32_t signature;
  uint32_t fortyEight;
  uint8_t cna;
  uint8_t npar;
  uint8_t unused1[2];
  uint32_t nicIdA;
  uint8_t unused2[8];
  uint64_t nicIdB;
  uint8_t unused3[24];
};
// The driver fills this record by byte offset, so a field that is moved or resized would shift the
// answers without any other sign.
static_assert(sizeof(Capabilities) == 88 && offsetof(Capabilities, cna) == 40);
static_assert(offsetof(Capabilities, nicIdA) == 44 && offsetof(Capabilities, nicIdB) == 56);

// Request and answer of the partition query in one record; only the signature goes in, and only
// the partition count is read back.
struct NparInfo {
  uint32_t signature;
  uint32_t word;
  uint32_t partitions;
  uint8_t more[8];
};
static_assert(sizeof(NparInfo) == 20);

std::u16string guidText16(const GUID& g) {
  // The text is 38 characters, from 32 digits, 4 hyphens and 2 braces, so it fits with its
  // terminator.
  char s[40];
  std::snprintf(s, sizeof s, "{%8.8X-%4.4X-%4.4X-%2.2X%2.2X-%2.2X%2.2X%2.2X%2.2X%2.2X%2.2X}", unsigned(g.Data1),
                unsigned(g.Data2), unsigned(g.Data3), g.Data4[0], g.Data4[1], g.Data4[2], g.Data4[3], g.Data4[4],
                g.Data4[5], g.Data4[6], g.Data4[7]);
  return std::u16string(s, s + std::strlen(s));
}

// Returns 0 or the system's error code. The adapter's GUID in braces after the device prefix is
// the name its device is opened by.
uint32_t open_adapter_device(const GUID& adapter, std::unique_ptr<Device>& out) {
  std::u16string path = u"\\\\.\\" + guidText16(adapter);
  uint32_t err = openDevice(path, out);
  if (err) debugOut("CreateFile failed for %s \n --error = %d\n", narrow(path.c_str(), path.size()).c_str(), int(err));
  return err;
}

// The OID number is the input and the buffer takes the answer. The returned length is dropped, so
// callers judge by the error code alone.
uint32_t query_ndis_oid(Device& device, uint32_t oid, void* buffer, uint32_t size) {
  uint32_t returned = 0;
  return device.ioControl(kIoctlNdisQueryGlobalStats, &oid, sizeof oid, buffer, size, &returned);
}

// Two queries make one answer: the first fills the record, the second decides the npar byte. A
// result of 0 means both succeeded. When the device can't be opened, caps is left as the caller
// had it.
uint32_t get_adpter_capabilities(const GUID& adapter, Capabilities& caps) {
  std::unique_ptr<Device> device;
  if (uint32_t err = open_adapter_device(adapter, device)) return err;
  caps = Capabilities{};
  // These words are set before the call because the same record is handed over as the buffer the
  // answer comes back in.
  caps.command = wzhw::kCapabilityCommand;
  caps.length = sizeof caps;
  caps.signature = wzhw::kCapabilitySignature;
  caps.fortyEight = 48;
  uint32_t err = query_ndis_oid(*device, wzhw::kOidCapabilities, &caps, sizeof caps);
  if (err == 0) {
    NparInfo info{};
    info.signature = wzhw::kNparSignature;
    err = query_ndis_oid(*device, wzhw::kOidNparInfo, &info, sizeof info);
    // Overrides whatever the first query left in npar: 1 partition gives 0, and 2 or more give 1.
    if (err == 0) caps.npar = info.partitions > 1 ? 1 : 0;
  }
  if (err) debugOut("get_adpter_capabilities: cmd=0 Error=%d\n", int(err));
  return err;
}

// The first 21 characters of a hardware ID name vendor and device.
bool hasDevicePrefix(const vkAdapter& a, uint16_t deviceId) {
  char prefix[24];
  std::snprintf(prefix, sizeof prefix, "PCI\\VEN_%4.4X&DEV_%4.4X", wzhw::kVendorId, deviceId);
  // The length is fixed by the format: 8 characters up to the vendor, 4 digits, 5 characters up to
  // the device, 4 digits. A shorter ID stops at its terminator, which matches no prefix character.
  for (size_t i = 0; i < 21; ++i) {
    char16_t c = a.HardwareId[i];
    // The range check has to come before the cast. Without it 0x0150 would be cut to 0x50 and pass
    // for the letter P.
    if (c > 0x7F || std::toupper(static_cast<unsigned char>(c)) != std::toupper(static_cast<unsigned char>(prefix[i])))
      return false;
  }
  return true;
}

template <size_t N>
bool inSet(const vkAdapter& a, const uint16_t (&ids)[N]) {
  return std::any_of(std::begin(ids), std::end(ids), [&](uint16_t id) { return hasDevicePrefix(a, id); });
}

// Looks at no more than max characters, so a field that is full and has no terminator can be
// measured too.
size_t wideLength(const char16_t* s, size_t max) {
  size_t n = 0;
  while (n < max && s[n]) ++n;
  return n;
}

// Leaves out untouched unless it returns true, which lets callers keep their defaults when the key
// or value is missing.
bool readDword(const char* value, uint32_t& out) {
  if (!regKeyExists(kParametersKey)) {
    debugOut("Failed opening %s. Error=%d\n", value, int(kRegNotFound));
    return false;
  }
  std::optional<RegValue> v = regGetValue(kParametersKey, value);
  if (!v) {
    debugOut("Failed reading %s. Error=%d\n", value, int(kRegNotFound));
    return false;
  }
  // A value of another registry type counts as absent, and no debug line is written for it.
  if (v->type != RegType::Dword) return false;
  out = v->dword;
  return true;
}

// Does not create the key: without the service's Parameters key the setting can't be stored and
// the write fails.
bool writeDword(const char* value, uint32_t data) {
  if (!regKeyExists(kParametersKey)) {
    debugOut("Failed opening %s. Error=%d\n", value, int(kRegNotFound));
    return false;
  }
  if (int32_t err = regSetValue(kParametersKey, value, RegValue::ofDword(data))) {
    debugOut("Failed setting %s. Error=%d\n", value, int(err));
    return false;
  }
  return true;
}

// Turns the result of a notify object's adapter read into a status and brings the flags up to
// date. Both adapter reads end here.
template <class List>
WZVT_STATUS checkedAdapters(HResult hr, List* list) {
  if (failed(hr)) return WZVT_STATUS_ADAPTER_LIST_FAILED;
  if (list->Count > kVkMaxAdapters) {
    debugOut("%s: adapter count %u above %u\n", kUnit, list->Count, kVkMaxAdapters);
    // The count is cleared as well, so a caller that loops over the list despite the status finds
    // nothing. A count of 65 is refused, 64 is the last one accepted.
    list->Count = 0;
    return WZVT_STATUS_ADAPTER_LIST_FAILED;
  }
  for (uint32_t i = 0; i < list->Count; ++i) refreshFlags(list->Adapters[i]);
  return WZVT_STATUS_SUCCESS;
}

// Each of these counts is later used as a loop bound over a fixed array inside the team, so one
// count above its limit rejects the team.
bool teamFits(const vkTeam& t) {
  return t.MemberCount <= kVkMaxMembers && t.VirtualsList.VirtualsCount <= kVkMaxVirtuals &&
         t.Properties.PropertyCount <= kVkMaxProperties;
}

}  // namespace

// ---- helpers shared by the units ---------------------------------------------------------
void debugOut(const char* format, ...) {
  char buf[2048];
  va_list ap;
  va_start(ap, format);
  // Longer output is cut to 2047 characters and still terminated, so the conversion below can rely
  // on the terminator.
  std::vsnprintf(buf, sizeof buf, format, ap);
  va_end(ap);
  outputDebugString(plat::textToUtf16(buf));
}

bool isNilGuid(const GUID& g) { return sameGuid(g, GUID{}); }

// Equal when both texts end at the same place or agree in all n characters. The difference test
// comes first, so a text that is only the beginning of the other is not equal.
bool sameWide(const char16_t* a, const char16_t* b, size_t n) {
  for (size_t i = 0; i < n; ++i) {
    if (a[i] != b[i]) return false;
    if (!a[i]) return true;
  }
  return true;
}

// The destination needs room for max + 1 characters, which is why a 260-character name is filled
// with a max of 259. A null source gives an empty text.
void copyWide(char16_t* dst, const char16_t* src, size_t max) {
  size_t n = src ? wideLength(src, max) : 0;
  std::copy_n(src, n, dst);
  dst[n] = 0;
}

std::string narrow(const char16_t* text, size_t n) {
  size_t len = 0;
  while (len < n && text[len]) ++len;
  return plat::textFromUtf16(std::u16string_view(text, len));
}

// Builds the connection in a fixed order: notify object, configuration, write lock if asked for,
// initialization, the teaming component, and last the notify object's own start. Each failure
// undoes the steps done so far and leaves c empty, so the caller may close it regardless.
WZVT_STATUS openConnection(Connection& c, bool write) {
  c = Connection{};
  HResult hr = vkCreateNotifyObject(c.notify);
  if (failed(hr)) {
    debugOut("CoCreateInstance for CLSID_CVkNotify failed: hr = 0x%08x\n", unsigned(hr));
    // COM is the caller's to initialize; only that omission gets its own status, and other
    // failures here read as teaming not being installed.
    WZVT_STATUS st = hr == kCO_E_NOTINITIALIZED ? WZVT_STATUS_COM_FAILURE : WZVT_STATUS_NOT_INSTALLED;
    debugOut("Failed init_com... err_code=%d\n", int(st));
    c = Connection{};
    return st;
  }
  hr = createNetCfg(c.netCfg);
  if (failed(hr)) {
    debugOut("CoCreateInstance for CLSID_CNetCfg failed: hr = 0x%08x\n", unsigned(hr));
    debugOut("Failed init_com... err_code=%d\n", int(WZVT_STATUS_NOT_INSTALLED));
    c = Connection{};
    return WZVT_STATUS_NOT_INSTALLED;
  }
  WZVT_STATUS st = WZVT_STATUS_NOT_INSTALLED;
  auto fail = [&](WZVT_STATUS status) {
    debugOut("Failed init_com... err_code=%d\n", int(status));
    releaseAll(c);
    return status;
  };
  // The write lock has to be taken before initialize, because the network configuration accepts
  // changes only if it was initialized under the lock.
  if (write) {
    hr = c.netCfg->queryLock(c.lock);
    if (failed(hr)) {
      debugOut("QueryInterface for IID_INetCfgLock failed: hr = 0x%08x\n", unsigned(hr));
      return fail(WZVT_STATUS_NOT_INSTALLED);
    }
    // Counts the retries after the first attempt. A setting of 60 allows 61 attempts with 60
    // pauses between them, and 0 allows a single attempt.
    uint32_t n = lockWaitRetries();
    for (;;) {
      std::u16string holder;
      hr = c.lock->acquireWriteLock(kLockTimeoutMs, kLockClient, &holder);
      if (!holder.empty()) debugOut("NetConfigLock acquired by %s \n", narrow(holder.c_str(), holder.size()).c_str());
      // Tested against S_OK and not with failed, since a lock held by someone else is reported as
      // S_FALSE, which is a success code.
      if (hr == kS_OK) {
        c.lockHeld = 1;
        break;
      }
      if (n == 0) {
        debugOut(
            "Failed to acquire network-configuration write lock.\nPlease be sure any system network-configuration "
            "property dialogs are closed.\n(Error = 0x%08x)\n",
            unsigned(hr));
        return fail(WZVT_STATUS_LOCK_NOT_AVAILABLE);
      }
      sleepMs(1000);
      --n;
    }
  }
  hr = c.netCfg->initialize();
  if (failed(hr)) {
    debugOut("Initialize of CLSID_CNetCfg failed: hr = 0x%08x\n", unsigned(hr));
    return fail(st);
  }
  hr = c.netCfg->findComponent(kVkTeamComponentId, c.component);
  // A component that isn't installed also comes back as S_FALSE, so anything but S_OK counts as
  // missing.
  if (hr != kS_OK) {
    debugOut("FindComponent for CLSID_CNetCfg failed: hr = 0x%08x\n", unsigned(hr));
    // From here on initialize has succeeded and must be paired with uninitialize before the
    // objects are dropped.
    c.netCfg->uninitialize();
    return fail(st);
  }
  hr = c.notify->VkUiInitialize(c.netCfg.get(), c.component.get());
  if (failed(hr)) {
    debugOut("VkUiInitialize failed: hr = %08x\n", unsigned(hr));
    // The component belongs to the configuration and is let go before that is uninitialized.
    c.component.reset();
    c.netCfg->uninitialize();
    return fail(st);
  }
  debugOut("Initializing ... \n");
  return WZVT_STATUS_SUCCESS;
}

// Takes the connection down in the order that changes need: the notify object finishes, the
// configuration applies, and only then is the lock released. Releasing it sooner would let another
// writer in before the changes are applied. A second call finds notify null and does nothing.
WZVT_STATUS closeConnection(Connection& c) {
  if (!c.notify) return WZVT_STATUS_SUCCESS;
  c.notify->VkUiUninitialize();
  // Read connections apply too; the result is not looked at.
  c.netCfg->apply();
  c.component.reset();
  if (c.lockHeld) {
    c.lock->releaseWriteLock();
    c.lock.reset();
    debugOut("NetConfigLock released by VkAncs CLIENT\n");
  }
  c.netCfg->uninitialize();
  c = Connection{};
  debugOut("Uninitialization Successful \n");
  return WZVT_STATUS_SUCCESS;
}

// The caller provides a zeroed list. All counts are checked before the member loop, which would
// otherwise run past the fixed arrays; one team above its limits refuses the whole list.
WZVT_STATUS readTeams(IVkNotify* notify, vkTeamsList* list) {
  HResult hr = notify->VkUiGetTeamsList(list);
  if (failed(hr)) {
    debugOut("%s:%d VkUiGetTeamsList failed 0x%08x \n", kUnit, __LINE__, unsigned(hr));
    return WZVT_STATUS_TEAM_LIST_FAILED;
  }
  bool fits = list->TeamCount <= kVkMaxTeams;
  // The loop condition stops at the first team that doesn't fit, and starts only if the team count
  // itself is within the array.
  for (uint32_t i = 0; fits && i < list->TeamCount; ++i) fits = teamFits(list->Teams[i]);
  if (!fits) {
    debugOut("%s: teams list above its room\n", kUnit);
    list->TeamCount = 0;
    return WZVT_STATUS_TEAM_LIST_FAILED;
  }
  for (uint32_t i = 0; i < list->TeamCount; ++i)
    for (uint32_t m = 0; m < list->Teams[i].MemberCount; ++m) refreshFlags(list->Teams[i].Members[m]);
  return WZVT_STATUS_SUCCESS;
}

// Replaces whatever list held. On failure the record may still be allocated, so callers go by the
// status and not by the pointer.
WZVT_STATUS loadTeams(IVkNotify* notify, std::unique_ptr<vkTeamsList>& list) {
  list = newRecord<vkTeamsList>();
  if (!list) return WZVT_STATUS_NO_MEMORY;
  return readTeams(notify, list.get());
}

WZVT_STATUS readUnteamed(IVkNotify* notify, vkAdapterList* list) {
  std::memset(list, 0, sizeof(vkRequestAdapterList));
  HResult hr = notify->VkUiGetUnteamedAdapters(list);
  if (failed(hr)) debugOut("VkUiGetUnteamedAdapters failed 0x%08x \n", unsigned(hr));
  return checkedAdapters(hr, list);
}

// The result points into the list and is valid only as long as the list is.
const vkTeam* findTeam(const vkTeamsList& list, const GUID& team) {
  for (uint32_t i = 0; i < list.TeamCount; ++i)
    if (sameGuid(list.Teams[i].TeamGuid, team)) return &list.Teams[i];
  return nullptr;
}

// ---- adapter capabilities -------------------------------------------------------------------
bool isR4VNic(const vkAdapter& a) { return inSet(a, wzhw::kTeamingNicIds); }
bool isDravent(const vkAdapter& a) { return hasDevicePrefix(a, wzhw::kDraventAdapterId); }

// Answers 1 or 0 in steps: the adapter's own flag, then the CNA-capable devices with their
// subsystem vendor, then the installed driver's version. A null adapter or an unlisted device
// gives 0.
uint32_t is_direct_bind_adapter(const vkAdapter* a) {
  if (!a) return 0;
  if (a->bDirectBind) return 1;
  if (inSet(*a, wzhw::kTeamingCnaCapableIds)) {
    size_t len = wideLength(a->HardwareId, 261);
    // The subsystem part of a PCI hardware ID takes characters 29 to 36, and its last four digits,
    // from 33, name the subsystem vendor. An ID shorter than 37 characters lacks them and can't be
    // the excluded vendor.
    if (len < 37) return 1;
    char oem[8];
    std::snprintf(oem, sizeof oem, "%4.4X", wzhw::kPzOemSubsysVendorId);
    for (size_t i = 0; i < 4; ++i)
      if (std::toupper(static_cast<unsigned char>(a->HardwareId[33 + i] & 0x7F)) != oem[i]) return 1;
    return 0;
  }
  if (isDravent(*a)) return is_dravent_supported();
  return 0;
}

// An adapter outside the known device IDs gets zero flags and success, and its device is never
// opened. On failure both flags are also zero, so callers that ignore the status see neither
// capability.
WZVT_STATUS get_adapter_cna_npar_flags(const vkAdapter& a, uint32_t& cna, uint32_t& npar) {
  cna = npar = 0;
  if (!isR4VNic(a)) return WZVT_STATUS_SUCCESS;
  auto caps = newRecord<Capabilities>();
  if (!caps) return WZVT_STATUS_NO_MEMORY;
  if (get_adpter_capabilities(a.AdapterGUID, *caps)) return WZVT_STATUS_OID_QUERY_FAILED;
  cna = caps->cna;
  npar = caps->npar;
  return WZVT_STATUS_SUCCESS;
}

// Stores zeros when the query fails, so one unreachable adapter doesn't spoil the reading of a
// whole list.
void refreshFlags(vkAdapter& a) {
  uint32_t cna = 0, npar = 0;
  if (get_adapter_cna_npar_flags(a, cna, npar) != WZVT_STATUS_SUCCESS) cna = npar = 0;
  a.bIsCNA = cna;
  a.bIsNPAR = npar;
}

WZVT_STATUS check_team_member_capabilities(const vkAdapter* const* adapters, uint32_t count, uint32_t teamType) {
  uint32_t overCna = allow8023adOverCna();
  WZVT_STATUS result = WZVT_STATUS_SUCCESS;
  // The two 802.3ad types are stricter: a CNA function is refused unless the setting allows it,
  // and a partitioned function is refused regardless of the setting.
  if (teamType == kVkTeamDynamic8023ad || teamType == kVkTeamStatic8023ad) {
    for (uint32_t i = 0; i < count; ++i) {
      uint32_t cna = 0, npar = 0;
      result = get_adapter_cna_npar_flags(*adapters[i], cna, npar);
      if (cna && !overCna) {
        debugOut("CNA enabled function found\n");
        return WZVT_STATUS_ADAPTER_CNA_ENABLED;
      }
      if (npar) {
        debugOut("NPAR enabled function found\n");
        return WZVT_STATUS_SAME_NIC_PARTITIONS;
      }
    }
  }
  // Applies to every team type. The records start zeroed, so an adapter whose device can't be
  // opened has npar 0 and matches no other.
  std::vector<Capabilities> caps(count);
  for (uint32_t i = 0; i < count; ++i) get_adpter_capabilities(adapters[i]->AdapterGUID, caps[i]);
  // Compares each pair once; three adapters give 0-1, 0-2 and 1-2. Two partitions clash only when
  // both parts of the NIC identity agree.
  for (uint32_t i = 0; i < count; ++i)
    for (uint32_t j = i + 1; j < count; ++j)
      if (caps[i].npar && caps[j].npar && caps[i].nicIdA == caps[j].nicIdA && caps[i].nicIdB == caps[j].nicIdB) {
        debugOut("NIC partitions from same physical NIC found\n");
        return WZVT_STATUS_SAME_NIC_PARTITIONS;
      }
  return result;
}

bool teamHasCnaMember(const vkTeam& t) {
  // Other team types are answered without opening a device.
  if (t.TeamType != kVkTeamDynamic8023ad && t.TeamType != kVkTeamStatic8023ad) return false;
  for (uint32_t m = 0; m < std::min(t.MemberCount, kVkMaxMembers); ++m) {
    uint32_t cna = 0, npar = 0;
    if (get_adapter_cna_npar_flags(t.Members[m], cna, npar) == WZVT_STATUS_SUCCESS && cna) return true;
  }
  return false;
}

// Read at each call, so a changed registry value applies from the next write connection on.
uint32_t lockWaitRetries() {
  wzvtCustomerSettings s{};
  wzvt_get_customer_settings(&s);
  return s.NetConfLockWait;
}

uint32_t allow8023adOverCna() {
  wzvtCustomerSettings s{};
  wzvt_get_customer_settings(&s);
  return s.b8023adOverCNA;
}

}  // namespace wzvt

using namespace wzvt;

// ---- start-up --------------------------------------------------------------------------------
WZVT_STATUS wzvt_library_init() { return WZVT_STATUS_SUCCESS; }
// Nothing is kept between calls, so there is nothing to tear down here.
WZVT_STATUS wzvt_library_cleanup() { return WZVT_STATUS_SUCCESS; }

WZVT_STATUS wzvt_get_version(wzvtVersion* version) {
  version->major = 5;
  version->minor = 5;
  version->build = 0;
  return WZVT_STATUS_SUCCESS;
}

// Tries the opening steps without the lock and without starting the notify object. Unlike the
// other operations it initializes COM itself, so it can be called on a thread that hasn't done so.
WZVT_STATUS wzvt_is_teaming_installed() {
  using namespace plat;
  HResult com = coInitializeEx(kCoInitMultithreaded);
  // The thread already runs in the other apartment model, so the call is repeated with that one.
  if (com == kRPC_E_CHANGED_MODE) com = coInitializeEx(kCoInitApartmentThreaded);
  WZVT_STATUS st = WZVT_STATUS_NOT_INSTALLED;
  std::unique_ptr<IVkNotify> notify;
  std::unique_ptr<NetCfg> netCfg;
  HResult hr = vkCreateNotifyObject(notify);
  if (failed(hr)) {
    debugOut("CoCreateInstance for CLSID_CVkNotify failed: hr = 0x%08x\n", unsigned(hr));
  } else if (hr = createNetCfg(netCfg); failed(hr)) {
    debugOut("CoCreateInstance for CLSID_CNetCfg failed: hr = 0x%08x\n", unsigned(hr));
  } else {
    debugOut("Initializing ... \n");
    if (hr = netCfg->initialize(); failed(hr)) {
      debugOut("Initialize of CLSID_CNetCfg failed: hr = 0x%08x\n", unsigned(hr));
    } else {
      std::unique_ptr<NetCfgComponent> component;
      hr = netCfg->findComponent(kVkTeamComponentId, component);
      if (hr == kS_OK)
        st = WZVT_STATUS_SUCCESS;
      else
        debugOut("FindComponent for CLSID_CNetCfg failed: hr = 0x%08x\n", unsigned(hr));
      component.reset();
      netCfg->uninitialize();
    }
  }
  // Both objects have to be released before COM is uninitialized, as their interfaces may not be
  // used after it.
  netCfg.reset();
  notify.reset();
  // S_FALSE also counts as an initialization that must be balanced; a failed one must not be.
  if (com == kS_OK || com == kS_FALSE) coUninitialize();
  debugOut("wzvt_is_teaming_installed: 0x%0x\n", unsigned(st));
  return st;
}

// ---- reads --------------------------------------------------------------------------------------
WZVT_STATUS wzvt_get_all_adapters_list(vkAdapterList* list) {
  ScopedConnection c(false);
  if (c.status() != WZVT_STATUS_SUCCESS) return c.status();
  return checkedAdapters(c->VkUiGetAllAdapters(list), list);
}

WZVT_STATUS wzvt_get_unteamed_adapters_list(vkAdapterList* list) {
  ScopedConnection c(false);
  if (c.status() != WZVT_STATUS_SUCCESS) return c.status();
  return readUnteamed(c.notify(), list);
}

WZVT_STATUS wzvt_get_teams_list(vkTeamsList* list) {
  ScopedConnection c(false);
  if (c.status() != WZVT_STATUS_SUCCESS) return c.status();
  // readTeams doesn't clear the caller's memory. loadTeams needs no such step, because its record
  // starts zeroed.
  std::memset(list, 0, sizeof *list);
  return readTeams(c.notify(), list);
}

// Writes out only when the team is found; the record is copied because the list is freed on
// return.
WZVT_STATUS wzvt_get_team(const GUID* team, vkTeam* out) {
  ScopedConnection c(false);
  if (c.status() != WZVT_STATUS_SUCCESS) return c.status();
  std::unique_ptr<vkTeamsList> list;
  if (WZVT_STATUS st = loadTeams(c.notify(), list); st != WZVT_STATUS_SUCCESS) {
    if (st == WZVT_STATUS_TEAM_LIST_FAILED) debugOut("%s %d VkUiGetTeamsList failed \n", kUnit, __LINE__);
    return st;
  }
  const vkTeam* t = findTeam(*list, *team);
  if (!t) return WZVT_STATUS_INVALID_TEAM;
  std::memcpy(out, t, sizeof *out);
  return WZVT_STATUS_SUCCESS;
}

// Gives the GUID both through out and as the result, nil unless status is success. A null name
// matches no team, and among equal names the first in the list wins.
GUID wzvt_get_team_guid(GUID* out, const char16_t* teamName, WZVT_STATUS* status) {
  *out = GUID{};
  ScopedConnection c(false);
  *status = c.status();
  if (c.status() != WZVT_STATUS_SUCCESS) return *out;
  std::unique_ptr<vkTeamsList> list;
  *status = loadTeams(c.notify(), list);
  if (*status != WZVT_STATUS_SUCCESS) return *out;
  for (uint32_t i = 0; i < list->TeamCount; ++i)
    if (teamName && sameWide(list->Teams[i].TeamName, teamName, 260)) {
      *out = list->Teams[i].TeamGuid;
      return *out;
    }
  // No team of that name: the nil GUID is no team, so say so.
  *status = WZVT_STATUS_INVALID_TEAM;
  return *out;
}

WZVT_STATUS wzvt_get_property_entry(uint32_t propertyId, vkPropertyEntry* out) {
  ScopedConnection c(false);
  if (c.status() != WZVT_STATUS_SUCCESS) return c.status();
  auto list = newRecord<vkPropertyList>();
  if (!list) return WZVT_STATUS_NO_MEMORY;
  // The count is checked before the search, as it bounds the walk over the fixed array.
  if (failed(c->VkUiGetPropertyList(list.get())) || list->Count > kVkMaxProperties)
    return WZVT_STATUS_PROPERTIES_FAILED;
  for (uint32_t i = 0; i < list->Count; ++i)
    if (list->Entries[i].PropertyId == propertyId) {
      *out = list->Entries[i];
      // The name belongs to the notify object, which is gone after the close.
      out->PropertyName = nullptr;
      return WZVT_STATUS_SUCCESS;
    }
  return WZVT_STATUS_INVALID_PROPERTY;
}

// The answer is in the status: success means not enabled, and the CNA status means enabled. Only
// the adapter asked for is queried, and a failed query is reported here instead of being turned
// into zero flags.
WZVT_STATUS wzvt_is_adapter_cna_enabled(const GUID* adapter) {
  ScopedConnection c(false);
  if (c.status() != WZVT_STATUS_SUCCESS) return c.status();
  auto list = newRecord<vkAdapterList>();
  if (!list) return WZVT_STATUS_NO_MEMORY;
  plat::HResult hr = c->VkUiGetAllAdapters(list.get());
  if (plat::failed(hr) || list->Count > kVkMaxAdapters) return WZVT_STATUS_ADAPTER_LIST_FAILED;
  for (uint32_t i = 0; i < list->Count; ++i) {
    if (!sameGuid(list->Adapters[i].AdapterGUID, *adapter)) continue;
    uint32_t cna = 0, npar = 0;
    if (WZVT_STATUS st = get_adapter_cna_npar_flags(list->Adapters[i], cna, npar); st != WZVT_STATUS_SUCCESS) return st;
    return cna ? WZVT_STATUS_ADAPTER_CNA_ENABLED : WZVT_STATUS_SUCCESS;
  }
  return WZVT_STATUS_ADAPTER_NOT_FOUND;
}

// Depends on the driver file installed on this machine; a missing file or unreadable version
// counts as not supported.
uint32_t is_dravent_supported() {
  std::string dir = plat::systemDirectory();
  if (dir.empty()) {
    debugOut(":Failed getting windows directory err=%d\n", int(plat::kRegNotFound));
    return 0;
  }
  std::string path = dir + "\\drivers\\" + "wzge.sys";
  std::optional<plat::FileVersion> v = plat::fileVersion(path);
  if (!v) {
    debugOut("GetFileVersionInfoSize dwLen: %d Err=%d\n", 0, int(plat::kRegNotFound));
    debugOut(":Failed getting file(%s) version err=%d\n", path.c_str(), int(plat::kRegNotFound));
    return 0;
  }
  debugOut("%s version = %d.%d.%d.%d\n", path.c_str(), int(v->major), int(v->minor), int(v->build), int(v->revision));
  // The lowest accepted version is 1.0.1: 1.0.0 gives 0, while 1.0.1, 1.1.0 and 2.0.0 give 1. The
  // revision plays no part.
  return v->major > 1 || (v->major == 1 && v->minor > 0) || (v->major == 1 && v->minor == 0 && v->build >= 1) ? 1 : 0;
}

// ---- settings ------------------------------------------------------------------------------------
WZVT_STATUS wzvt_get_customer_settings(wzvtCustomerSettings* settings) {
  if (!settings) return WZVT_STATUS_SETTINGS_FAILED;
  settings->NetConfLockWait = kDefaultLockWait;
  settings->b8023adOverCNA = 0;
  uint32_t v = 0;
  if (readDword(kLockWaitValue, v)) settings->NetConfLockWait = v;
  if (readDword(k8023adValue, v)) settings->b8023adOverCNA = v ? 1 : 0;
  return WZVT_STATUS_SUCCESS;
}

WZVT_STATUS wzvt_set_customer_settings(const wzvtCustomerSettings* settings) {
  if (!settings) return WZVT_STATUS_SETTINGS_FAILED;
  wzvtCustomerSettings current{};
  wzvt_get_customer_settings(&current);
  // Stored first, so the write connection opened further down already waits by the new value.
  if (settings->NetConfLockWait != current.NetConfLockWait && !writeDword(kLockWaitValue, settings->NetConfLockWait))
    return WZVT_STATUS_SETTINGS_FAILED;
  uint32_t wanted = settings->b8023adOverCNA ? 1 : 0;
  if (wanted == current.b8023adOverCNA) return WZVT_STATUS_SUCCESS;
  // Turning the setting off is refused while an 802.3ad team still has a CNA member, since that
  // team would then break the rule. The lock keeps other configuration writers out during the
  // look, and is released at the end of this block before the registry is written.
  if (!wanted) {
    ScopedConnection c(true);
    if (c.status() != WZVT_STATUS_SUCCESS) return c.status();
    std::unique_ptr<vkTeamsList> list;
    if (WZVT_STATUS st = loadTeams(c.notify(), list); st != WZVT_STATUS_SUCCESS) return st;
    for (uint32_t i = 0; i < list->TeamCount; ++i)
      if (teamHasCnaMember(list->Teams[i])) return WZVT_STATUS_8023AD_TEAM_EXISTS;
  }
  return writeDword(k8023adValue, wanted) ? WZVT_STATUS_SUCCESS : WZVT_STATUS_SETTINGS_FAILED;
}
