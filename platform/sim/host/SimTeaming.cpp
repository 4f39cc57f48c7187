// The maker's teaming driver on the simulated host: the network-configuration
// interface with its system-wide write lock, the teaming notify object and the
// NIC driver's control device, all answering from the "teaming" subtree of the
// host state so every process sees the same teams.
#include "sim/teaming.h"

#include "plat/debugout.h"
#include "plat/ndis.h"
#include "plat/netcfg.h"
#include "sim/interfaces.h"
#include "sim/registry.h"
#include "sim/wmi.h"
#include "vknotify.h"
#include "wzhw.h"
#include "owner.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <mutex>

namespace sim {
namespace {

using namespace plat;

// The root of the service's registry subtree. installTeaming creates its Parameters subkey and
// removeTeaming deletes the key by this same name, so the two must stay in step.
constexpr char kServiceKey[] = "HKEY_LOCAL_MACHINE\\SYSTEM\\CurrentControlSet\\Services\\VkAncs";

// Looks up an injected fault for one entry point and casts it to an HResult; no value means the
// call goes on as normal. The code may be a success code, so callers that want only errors test it
// with failed().
std::optional<HResult> fault(const Node& root, std::string_view entry, std::string_view target = {}) {
  if (auto f = faultFor(root, entry, target)) return static_cast<HResult>(*f);
  return std::nullopt;
}

Node* teaming(Node& root) { return root.child("teaming"); }
const Node* teaming(const Node& root) { return root.child("teaming"); }
// The subtree alone does not mean the driver is there: acquireWriteLock also creates "teaming" on
// a host without it. Only a nonzero "installed" value counts.
bool installed(const Node& root) {
  const Node* t = teaming(root);
  return t && t->getU("installed") != 0;
}

// ---- GUID and text helpers ------------------------------------------------------
bool guidFromText(std::string_view text, GUID& g) {
  // sscanf needs unsigned int targets for %x, so the fields are read wide and narrowed below.
  // Unless all 11 fields convert, g is left untouched.
  unsigned d1, d2, d3, b[8];
  std::string s(text);
  if (std::sscanf(s.c_str(), "{%8x-%4x-%4x-%2x%2x-%2x%2x%2x%2x%2x%2x}", &d1, &d2, &d3, &b[0], &b[1], &b[2], &b[3],
                  &b[4], &b[5], &b[6], &b[7]) != 11)
    return false;
  g.Data1 = d1;
  g.Data2 = static_cast<uint16_t>(d2);
  g.Data3 = static_cast<uint16_t>(d3);
  for (int i = 0; i < 8; ++i) g.Data4[i] = static_cast<uint8_t>(b[i]);
  return true;
}

std::string guidText(const GUID& g) {
  // The text is 38 characters, 32 hex digits, 4 dashes and 2 braces, so 40 bytes hold it with its
  // terminator.
  char s[40];
  std::snprintf(s, sizeof s, "{%8.8X-%4.4X-%4.4X-%2.2X%2.2X-%2.2X%2.2X%2.2X%2.2X%2.2X%2.2X}", unsigned(g.Data1),
                unsigned(g.Data2), unsigned(g.Data3), g.Data4[0], g.Data4[1], g.Data4[2], g.Data4[3], g.Data4[4],
                g.Data4[5], g.Data4[6], g.Data4[7]);
  return s;
}

template <size_t N>
void putText(char16_t (&field)[N], std::string_view utf8) {
  std::u16string w = toU16(utf8);
  // Keeps room for the terminator and cuts longer text without an error: with N = 4, "abcdef" is
  // stored as "abc" and a zero.
  size_t n = std::min(w.size(), N - 1);
  std::copy_n(w.begin(), n, field);
  field[n] = 0;
}

template <size_t N>
std::string getText(const char16_t (&field)[N]) {
  // Stops at the end of the array too, so a field that a caller filled without a terminator is
  // still read within its bounds.
  size_t n = 0;
  while (n < N && field[n]) ++n;
  return toUtf8(std::u16string_view(field, n));
}

// ---- records from the state ----------------------------------------------------------
void fillAdapter(const Node& a, vkAdapter& out) {
  // Clears the whole record first, so a GUID text that does not parse leaves the cleared value and
  // not one from an earlier use of the buffer.
  out = vkAdapter{};
  guidFromText(a.get("guid"), out.AdapterGUID);
  putText(out.AdapterName, a.get("name"));
  putText(out.HardwareId, a.get("hardwareId"));
  putText(out.LocationId, a.get("location"));
  out.bDirectBind = static_cast<uint32_t>(a.getU("directBind"));
  // These two flags come from "reportedCna" and "reportedNpar", while SimNicDevice answers from
  // "cna" and "npar". The notify object and the control device can therefore disagree about the
  // same adapter.
  out.bIsCNA = static_cast<uint32_t>(a.getU("reportedCna"));
  out.bIsNPAR = static_cast<uint32_t>(a.getU("reportedNpar"));
}

const Node* adapterOf(const Node& t, std::string_view guid) { return t.find("adapter", "guid", guid, true); }

// Looks through the members of every team, including a team that is still being built under t. The
// create and add paths rely on that to catch an adapter named twice in one request.
bool inAnyTeam(const Node& t, std::string_view guid) {
  for (const Node* team : t.all("team"))
    if (team->find("member", "guid", guid, true)) return true;
  return false;
}

void fillTeam(const Node& t, const Node& team, vkTeam& out) {
  // The counts and the present flags below are only raised, never set to zero, so they depend on
  // this clearing.
  std::memset(&out, 0, sizeof out);
  guidFromText(team.get("guid"), out.TeamGuid);
  out.TeamType = static_cast<uint32_t>(team.getU("type"));
  putText(out.TeamName, team.get("name"));
  out.FailbackType = static_cast<uint32_t>(team.getU("failback"));
  out.DistributionType = static_cast<uint32_t>(team.getU("distribution"));
  out.LacpMode = static_cast<uint32_t>(team.getU("lacp"));
  out.FailbackDelay = static_cast<uint32_t>(team.getU("failbackDelay"));
  if (auto mac = macFromText(team.get("mac"))) {
    out.bMacPresent = 1;
    std::memcpy(out.TeamMac, mac->data(), 6);
  }
  // A primary that is not among the known adapters is left out, and bPrimaryPresent stays 0 even
  // though the team's record names one.
  if (const Node* p = adapterOf(t, team.get("primary"))) {
    out.bPrimaryPresent = 1;
    fillAdapter(*p, out.PrimaryAdapter);
  }
  for (const Node* m : team.all("member")) {
    const Node* a = adapterOf(t, m->get("guid"));
    // Members without an adapter record are passed over and do not use up a slot. With members A,
    // X, B and X unknown, MemberCount is 2 and the array holds A and B.
    if (!a || out.MemberCount >= kVkMaxMembers) continue;
    fillAdapter(*a, out.Members[out.MemberCount++]);
  }
  for (const Node* v : team.all("vlan")) {
    // The count is checked before the slot is taken, so extra records in the state are dropped
    // instead of running past the fixed array.
    if (out.VirtualsList.VirtualsCount >= kVkMaxVirtuals) break;
    vkVirtual& r = out.VirtualsList.Virtuals[out.VirtualsList.VirtualsCount++];
    guidFromText(v->get("guid"), r.VirtualGuid);
    putText(r.VirtualName, v->get("name"));
    r.bTagged = static_cast<uint32_t>(v->getU("tagged"));
    r.VlanId = static_cast<uint32_t>(v->getU("vlanId"));
  }
  for (const Node* p : team.all("property")) {
    if (out.Properties.PropertyCount >= kVkMaxProperties) break;
    vkTeamProperty& r = out.Properties.Properties[out.Properties.PropertyCount++];
    r.PropertyId = static_cast<uint32_t>(p->getU("id"));
    putText(r.PropertyName, p->get("name"));
    r.Value = static_cast<uint32_t>(p->getU("value"));
    r.Word = static_cast<uint32_t>(p->getU("word"));
  }
}

void writeProperties(Node& team, const vkTeamPropertyList& list) {
  // Replaces the team's whole list: the old records go first, so a property missing from the new
  // list is gone afterwards. VkUiModifyProperties merges by id instead.
  team.removeIf([](const Node& n) { return n.name == "property"; });
  // The count comes from the caller's structure and is capped at the array size before it is used
  // as an index bound.
  for (uint32_t i = 0; i < std::min(list.PropertyCount, kVkMaxProperties); ++i) {
    const vkTeamProperty& p = list.Properties[i];
    team.add("property").setU("id", p.PropertyId).set("name", getText(p.PropertyName)).setU("value", p.Value).setU(
        "word", p.Word);
  }
}

// ---- the network-configuration interface -------------------------------------------------
class SimNetCfgComponent : public NetCfgComponent {};

class SimNetCfgLock;

// Counts apply() calls in this process only; unlike the teams it is not kept in the host state.
// Relaxed order is enough because no other data is published through it.
std::atomic<uint64_t> gNetCfgApplies{0};

class SimNetCfg : public NetCfg {
 public:
  ~SimNetCfg() override;
  HResult queryLock(std::unique_ptr<NetCfgLock>& out) override;
  // Needs COM initialised first. Only a plain kS_OK sets the flag that findComponent and
  // VkUiInitialize ask for, so any fault code leaves the object uninitialised.
  HResult initialize() override {
    if (comInitCount() == 0) return kCO_E_NOTINITIALIZED;
    HResult hr = kS_OK;
    read([&](const Node& r) {
      if (auto f = fault(r, "netcfg.Initialize")) hr = *f;
    });
    if (hr == kS_OK) initialized_ = true;
    return hr;
  }
  // Clears only the initialised flag. A write lock that is still held stays held until
  // releaseWriteLock or the destructor gives it up.
  HResult uninitialize() override {
    initialized_ = false;
    return kS_OK;
  }
  HResult findComponent(std::u16string_view infId, std::unique_ptr<NetCfgComponent>& out) override {
    if (!initialized_) return static_cast<HResult>(0x8004A001u);  // NETCFG_E_NOT_INITIALIZED
    // kS_FALSE is the answer for a component that is not there: another id, or a host where
    // teaming is not installed. It is not a failure code, so callers must compare with kS_OK
    // before using out.
    HResult hr = kS_FALSE;
    read([&](const Node& r) {
      if (auto f = fault(r, "netcfg.FindComponent")) {
        hr = *f;
        return;
      }
      if (infId == kVkTeamComponentId && installed(r)) hr = kS_OK;
    });
    if (hr == kS_OK) out = std::make_unique<SimNetCfgComponent>();
    return hr;
  }
  // Nothing is waiting to be applied: the notify object writes each change to the host state as it
  // is made. For the same reason cancel() has nothing to take back.
  HResult apply() override {
    gNetCfgApplies.fetch_add(1, std::memory_order_relaxed);
    return kS_OK;
  }
  HResult cancel() override { return kS_OK; }
  bool initialized() const { return initialized_; }
  bool writeLocked() const { return lockHeld_; }
  void setLockHeld(bool held) { lockHeld_ = held; }

 private:
  bool initialized_ = false;
  // Says that this configuration object took the system-wide lock. It lives here and not in the
  // lock object, so change() can test it and any lock object of this configuration can release it.
  bool lockHeld_ = false;
};

// The lock names its owning process with its start time: Windows frees the
// lock of a process that ended, and a recycled pid is not its holder.
std::string lockOwner() { return owner::self(); }

class SimNetCfgLock : public NetCfgLock {
 public:
  // Keeps a plain pointer to the configuration, which must outlive the lock object.
  explicit SimNetCfgLock(SimNetCfg* cfg) : cfg_(cfg) {}
  // Each call is a single try that does not wait; the first argument is ignored. The checks and
  // the claim run inside one update(), and a lock held by another gives kS_FALSE with the holder's
  // name.
  HResult acquireWriteLock(uint32_t, std::u16string_view client, std::u16string* holder) override {
    HResult hr = kS_OK;
    const bool written = update([&](Node& r) {
      Node& t = r.ensure("teaming");
      // Counts refused tries as well, which is what lets a holder give way after a set number.
      // With freeLockAfter = 3 and a count starting at 0, tries 1 and 2 are refused and the third
      // gets the lock.
      uint64_t attempts = t.getU("lockAttempts") + 1;
      t.setU("lockAttempts", attempts);
      // The other holder lets go at that attempt.
      if (t.getU("freeLockAfter") && attempts >= t.getU("freeLockAfter")) {
        t.unset("lockHolder");
        // Used once: if it stayed, every later try would throw out whoever held the lock by then.
        t.unset("freeLockAfter");
      }
      // Only a lock with a recorded owner can go stale this way. A lockHolder placed in the state
      // without a lockOwner stays until it is removed or freeLockAfter is reached.
      if (t.has("lockOwner") && !owner::alive(t.get("lockOwner"))) {
        t.unset("lockHolder");
        t.unset("lockOwner");
      }
      std::string current = t.get("lockHolder");
      if (!current.empty()) {
        if (holder) *holder = toU16(current);
        hr = kS_FALSE;
        return;
      }
      // The client name is what other callers are shown; the owner is what the stale-lock check
      // above tests. releaseWriteLock removes both.
      t.set("lockHolder", toUtf8(client)).set("lockOwner", lockOwner());
    });
    // A claim that was not written must not count as held, so it becomes an error before the flag
    // is set.
    if (!written && hr == kS_OK) hr = kE_UNEXPECTED;
    if (hr == kS_OK) cfg_->setLockHeld(true);
    return hr;
  }
  HResult releaseWriteLock() override {
    // Without this check a configuration that never got the lock would clear another holder's
    // entry.
    if (!cfg_->writeLocked()) return kS_FALSE;
    update([](Node& r) {
      if (Node* t = teaming(r)) {
        t->unset("lockHolder");
        t->unset("lockOwner");
      }
    });
    cfg_->setLockHeld(false);
    return kS_OK;
  }

 private:
  SimNetCfg* cfg_;
};

// The temporary lock object can do the release because the held flag belongs to the configuration,
// not to the lock object that acquired it.
SimNetCfg::~SimNetCfg() {
  // A configuration object released with the lock still held gives it up.
  if (lockHeld_) SimNetCfgLock(this).releaseWriteLock();
}

// Defined down here because make_unique needs the complete SimNetCfgLock class, which the
// SimNetCfg class body sees only as a forward declaration.
HResult SimNetCfg::queryLock(std::unique_ptr<NetCfgLock>& out) {
  HResult hr = kS_OK;
  read([&](const Node& r) {
    if (auto f = fault(r, "netcfg.QueryLock")) hr = *f;
  });
  if (hr == kS_OK) out = std::make_unique<SimNetCfgLock>(this);
  return hr;
}

// ---- the notify object -------------------------------------------------------------------
class SimVkNotify : public IVkNotify {
 public:
  HResult VkUiInitialize(NetCfg* netCfg, NetCfgComponent* component) override {
    if (!netCfg || !component) return kE_POINTER;
    // Only this host's own configuration class will do, since change() later asks it for
    // writeLocked(). The component is checked for null and not used further.
    auto* cfg = dynamic_cast<SimNetCfg*>(netCfg);
    if (!cfg || !cfg->initialized()) return kE_UNEXPECTED;
    if (auto f = opFault("VkUiInitialize")) return *f;
    cfg_ = cfg;
    return kS_OK;
  }
  // After this the list calls and the changes answer kE_UNEXPECTED until VkUiInitialize binds a
  // configuration again.
  HResult VkUiUninitialize() override {
    cfg_ = nullptr;
    return kS_OK;
  }
  HResult VkUiGetAllAdapters(vkAdapterList* list) override { return listAdapters("VkUiGetAllAdapters", list, false); }
  HResult VkUiGetUnteamedAdapters(vkAdapterList* list) override {
    return listAdapters("VkUiGetUnteamedAdapters", list, true);
  }
  HResult VkUiGetTeamsList(vkTeamsList* list) override {
    if (!cfg_) return kE_UNEXPECTED;
    // Only a failing fault stops the query; a fault with a success code is ignored and the list is
    // filled as usual.
    if (auto f = opFault("VkUiGetTeamsList"); f && failed(*f)) return *f;
    read([&](const Node& r) {
      list->TeamCount = 0;
      const Node* t = teaming(r);
      if (!t) return;
      for (const Node* team : t->all("team")) {
        if (list->TeamCount >= kVkMaxTeams) break;
        fillTeam(*t, *team, list->Teams[list->TeamCount++]);
      }
      // Lets the host state dictate the count the driver reports. TeamCount can then differ from
      // the number of entries filled above, so it does not say how many are valid.
      if (t->has("reportCount")) list->TeamCount = static_cast<uint32_t>(t->getU("reportCount"));
    });
    return kS_OK;
  }
  HResult VkUiCreateTeam(const vkTeam* team) override {
    return change("VkUiCreateTeam", [&](Node& t, Node& root) -> HResult {
      // Checked before the team is added, so a full table is left as it was.
      if (t.all("team").size() >= kVkMaxTeams) return kE_OUTOFMEMORY;
      Node& n = t.add("team");
      // The driver picks the GUID and ignores the one in the request. A caller learns it by
      // listing the teams afterwards.
      n.set("guid", newGuidText(root));
      writeTeamFields(n, *team);
      // "vk.dropMembers": the driver makes the team but keeps none of its members.
      const uint32_t members = faultFor(root, "vk.dropMembers") ? 0 : std::min(team->MemberCount, kVkMaxMembers);
      for (uint32_t i = 0; i < members; ++i) {
        std::string g = guidText(team->Members[i].AdapterGUID);
        // The driver refuses an adapter that is unknown or already teamed.
        if (!adapterOf(t, g) || inAnyTeam(t, g)) continue;
        // The new team is already under t, so inAnyTeam also sees members added by earlier passes:
        // a request for A, A, B ends with A and B.
        n.add("member").set("guid", g);
      }
      writeProperties(n, team->Properties);
      return kS_OK;
    });
  }
  // Writes only the team's own fields. Members, VLANs and properties in the passed structure are
  // ignored; they have their own calls.
  HResult VkUiModifyTeam(const vkTeam* team) override {
    return change("VkUiModifyTeam", [&](Node& t, Node&) -> HResult {
      Node* n = t.find("team", "guid", guidText(team->TeamGuid), true);
      if (!n) return kE_INVALIDARG;
      writeTeamFields(*n, *team);
      return kS_OK;
    });
  }
  HResult VkUiDestroyTeam(const vkTeam* team) override {
    // Passes the team's GUID as the fault target, so an injected fault can hit the removal of one
    // team and spare others.
    return change("VkUiDestroyTeam", [&](Node& t, Node&) -> HResult {
      std::string g = guidText(team->TeamGuid);
      // guidText writes upper-case hex, while the state may hold the GUID in another case, so the
      // comparison must ignore case. Members, VLANs and properties are children of the team and go
      // with it.
      size_t n = t.removeIf([&](const Node& c) { return c.name == "team" && iequals(c.get("guid"), g); });
      return n ? kS_OK : kE_INVALIDARG;
    }, guidText(team->TeamGuid));
  }
  HResult VkUiAddAdapters(const GUID* teamGuid, const vkRequestAdapterList* list) override {
    return change("VkUiAddAdapters", [&](Node& t, Node&) -> HResult {
      Node* n = t.find("team", "guid", guidText(*teamGuid), true);
      if (!n) return kE_INVALIDARG;
      for (uint32_t i = 0; i < std::min(list->Count, kVkMaxRequestAdapters); ++i) {
        std::string g = guidText(list->Adapters[i].AdapterGUID);
        // Stricter than VkUiCreateTeam, which skips such adapters: here the first unknown or
        // already teamed one ends the call with an error. An adapter listed twice fails on its
        // second turn.
        if (!adapterOf(t, g) || inAnyTeam(t, g)) return kE_INVALIDARG;
        n->add("member").set("guid", g);
      }
      return kS_OK;
    });
  }
  HResult VkUiRemoveAdapters(const GUID* teamGuid, const vkRequestAdapterList* list) override {
    return change("VkUiRemoveAdapters", [&](Node& t, Node&) -> HResult {
      Node* n = t.find("team", "guid", guidText(*teamGuid), true);
      if (!n) return kE_INVALIDARG;
      for (uint32_t i = 0; i < std::min(list->Count, kVkMaxRequestAdapters); ++i) {
        std::string g = guidText(list->Adapters[i].AdapterGUID);
        if (!n->removeIf([&](const Node& c) { return c.name == "member" && iequals(c.get("guid"), g); }))
          return kE_INVALIDARG;
      }
      return kS_OK;
    });
  }
  HResult VkUiAddVirtuals(const vkTeam* team, const vkVirtualList* list) override {
    return change("VkUiAddVirtuals", [&](Node& t, Node& root) -> HResult {
      Node* n = t.find("team", "guid", guidText(team->TeamGuid), true);
      if (!n) return kE_INVALIDARG;
      for (uint32_t i = 0; i < std::min(list->VirtualsCount, kVkMaxVirtuals); ++i) {
        const vkVirtual& v = list->Virtuals[i];
        // Counts again on each pass because the limit covers the VLANs the team already had plus
        // those added so far.
        if (n->all("vlan").size() >= kVkMaxVirtuals) return kE_OUTOFMEMORY;
        n->add("vlan")
            .set("guid", newGuidText(root))
            .set("name", getText(v.VirtualName))
            .setU("tagged", v.bTagged)
            .setU("vlanId", v.VlanId);
      }
      return kS_OK;
    });
  }
  HResult VkUiRemoveVirtuals(const GUID* teamGuid, const vkVirtualList* list) override {
    return change("VkUiRemoveVirtuals", [&](Node& t, Node&) -> HResult {
      Node* n = t.find("team", "guid", guidText(*teamGuid), true);
      if (!n) return kE_INVALIDARG;
      for (uint32_t i = 0; i < std::min(list->VirtualsCount, kVkMaxVirtuals); ++i) {
        // Only the GUID picks the VLAN to remove; the name and VLAN id in the request are not
        // looked at.
        std::string g = guidText(list->Virtuals[i].VirtualGuid);
        if (!n->removeIf([&](const Node& c) { return c.name == "vlan" && iequals(c.get("guid"), g); }))
          return kE_INVALIDARG;
      }
      return kS_OK;
    });
  }
  HResult VkUiGetPropertyList(vkPropertyList* list) override {
    if (!cfg_) return kE_UNEXPECTED;
    if (auto f = opFault("VkUiGetPropertyList"); f && failed(*f)) return *f;
    // Frees the strings handed out by the previous call, so name pointers from an earlier list are
    // no longer valid after this.
    names_.clear();
    read([&](const Node& r) {
      list->Count = 0;
      const Node* t = teaming(r);
      if (!t) return;
      for (const Node* p : t->all("property")) {
        if (list->Count >= kVkMaxProperties) break;
        // The pointers are taken only after this loop. push_back may move the strings as the
        // vector grows, and a short string keeps its text inside the object, so an early c_str()
        // could dangle.
        names_.push_back(toU16(p->get("name")));
        vkPropertyEntry& e = list->Entries[list->Count++];
        e.PropertyId = static_cast<uint32_t>(p->getU("id"));
        e.CurrentValue = static_cast<uint32_t>(p->getU("value"));
        e.MinValue = static_cast<uint32_t>(p->getU("min"));
        e.MaxValue = static_cast<uint32_t>(p->getU("max"));
      }
    });
    // The names stay the notify object's.
    for (uint32_t i = 0; i < list->Count; ++i) list->Entries[i].PropertyName = names_[i].c_str();
    return kS_OK;
  }
  HResult VkUiModifyProperties(const vkTeam* team, const vkTeamPropertyList* changes) override {
    return change("VkUiModifyProperties", [&](Node& t, Node&) -> HResult {
      Node* n = t.find("team", "guid", guidText(team->TeamGuid), true);
      if (!n) return kE_INVALIDARG;
      for (uint32_t i = 0; i < std::min(changes->PropertyCount, kVkMaxProperties); ++i) {
        const vkTeamProperty& p = changes->Properties[i];
        // Changes only the ids that are named; other properties keep their values. An id the team
        // lacks is added with the given name, while a known one keeps its stored name.
        Node* e = n->find("property", "id", std::to_string(p.PropertyId));
        if (!e) e = &n->add("property").setU("id", p.PropertyId).set("name", getText(p.PropertyName));
        e->setU("value", p.Value).setU("word", p.Word);
      }
      return kS_OK;
    });
  }

 private:
  std::optional<HResult> opFault(std::string_view op, std::string_view target = {}) {
    std::optional<HResult> f;
    // Puts "vk." before the method name, so a fault for VkUiCreateTeam is looked up as
    // "vk.VkUiCreateTeam".
    read([&](const Node& r) { f = fault(r, std::string("vk.") + std::string(op), target); });
    return f;
  }

  HResult listAdapters(std::string_view op, vkAdapterList* list, bool unteamedOnly) {
    if (!cfg_) return kE_UNEXPECTED;
    if (auto f = opFault(op); f && failed(*f)) return *f;
    read([&](const Node& r) {
      list->Count = 0;
      const Node* t = teaming(r);
      if (!t) return;
      for (const Node* a : t->all("adapter")) {
        // Teamed adapters are skipped before the limit is tested, so they take no room in the
        // unteamed list.
        if (unteamedOnly && inAnyTeam(*t, a->get("guid"))) continue;
        if (list->Count >= kVkMaxAdapters) break;
        fillAdapter(*a, list->Adapters[list->Count++]);
      }
      // As in VkUiGetTeamsList, the state may replace the count, which then need not match the
      // entries filled.
      if (t->has("reportCount")) list->Count = static_cast<uint32_t>(t->getU("reportCount"));
    });
    return kS_OK;
  }

  // A change needs the write lock of the connection it was bound to. A fault
  // with a success code (the reboot request) is answered after the change.
  HResult change(std::string_view op, const std::function<HResult(Node& teaming, Node& root)>& fn,
                 std::string_view target = {}) {
    // The order decides the answer: an unbound object gives kE_UNEXPECTED, a missing write lock
    // comes next, and an injected failure is reported only when both are in order. In each case fn
    // has not run.
    if (!cfg_) return kE_UNEXPECTED;
    if (!cfg_->writeLocked()) return kNETCFG_E_NO_WRITE_LOCK;
    std::optional<HResult> f = opFault(op, target);
    if (f && failed(*f)) return *f;
    HResult hr = kS_OK;
    if (!update([&](Node& r) {
          hr = fn(r.ensure("teaming"), r);
          // Brings the interface records in line within the same update as the change, and only
          // when fn answered kS_OK.
          if (hr == kS_OK) syncTeamingInterfaces(r);
        }) &&
        !failed(hr))
      hr = kE_UNEXPECTED;
    // The injected success code replaces only a plain kS_OK. If the change itself was refused,
    // that error is returned instead.
    if (hr == kS_OK && f) hr = *f;
    return hr;
  }

  // Shared by create and modify. A cleared present flag removes the stored MAC or primary, so a
  // caller that modifies a team must pass the values it wants to keep.
  static void writeTeamFields(Node& n, const vkTeam& team) {
    n.setU("type", team.TeamType)
        .set("name", getText(team.TeamName))
        .setU("failback", team.FailbackType)
        .setU("distribution", team.DistributionType)
        .setU("lacp", team.LacpMode)
        .setU("failbackDelay", team.FailbackDelay);
    if (team.bMacPresent)
      n.set("mac", macToText(team.TeamMac));
    else
      n.unset("mac");
    if (team.bPrimaryPresent)
      n.set("primary", guidText(team.PrimaryAdapter.AdapterGUID));
    else
      n.unset("primary");
  }

  // Not owned. The configuration must stay alive until VkUiUninitialize, as change() reads its
  // lock flag.
  SimNetCfg* cfg_ = nullptr;
  std::vector<std::u16string> names_;
};

// ---- the NIC driver's control device -------------------------------------------------------
class SimNicDevice : public Device {
 public:
  explicit SimNicDevice(std::string guid) : guid_(std::move(guid)) {}
  // The out buffer carries both request and answer: the caller puts a command or signature in it,
  // which is checked before the reply is written over parts of the same buffer. Results here are
  // Win32 error codes, not HResults.
  uint32_t ioControl(uint32_t code, const void* in, uint32_t inSize, void* out, uint32_t outSize,
                     uint32_t* returned) override {
    if (returned) *returned = 0;
    if (code != kIoctlNdisQueryGlobalStats || !in || inSize < 4 || !out) return kErrorInvalidParameter;
    uint32_t oid;
    std::memcpy(&oid, in, 4);
    uint32_t result = 0;
    read([&](const Node& r) {
      if (auto f = faultFor(r, "ndis.query", guid_)) {
        result = *f;
        return;
      }
      const Node* t = teaming(r);
      // Looked up on every call, because the adapter may have left the state since the device was
      // opened.
      const Node* a = t ? adapterOf(*t, guid_) : nullptr;
      if (!a) {
        result = kErrorFileNotFound;
        return;
      }
      auto* b = static_cast<uint8_t*>(out);
      auto rd32 = [&](size_t at) {
        uint32_t v;
        // Copies the bytes because the caller's buffer need not be aligned for a 32-bit read.
        std::memcpy(&v, b + at, 4);
        return v;
      };
      if (oid == wzhw::kOidCapabilities && outSize >= 88 && rd32(0) == wzhw::kCapabilityCommand &&
          rd32(32) == wzhw::kCapabilitySignature) {
        b[40] = a->getU("cna") ? 1 : 0;
        uint32_t idA = static_cast<uint32_t>(a->getU("nicIdA"));
        uint64_t idB = a->getU("nicIdB");
        // The size test in the condition covers these writes: the last one fills bytes 56 to 63 of
        // at least 88. Bytes not written here keep what the caller sent.
        std::memcpy(b + 44, &idA, 4);
        std::memcpy(b + 56, &idB, 8);
        if (returned) *returned = 88;
      } else if (oid == wzhw::kOidNparInfo && outSize >= 20 && rd32(0) == wzhw::kNparSignature) {
        // An adapter without partitioning reports 1. With "npar" set it reports "partitions", or 4
        // when that value is absent.
        uint32_t parts = a->getU("npar") ? static_cast<uint32_t>(a->getU("partitions", 4)) : 1;
        std::memcpy(b + 8, &parts, 4);
        if (returned) *returned = 20;
      } else {
        result = kErrorInvalidParameter;
      }
    });
    return result;
  }

 private:
  std::string guid_;
};

// Guards gDebugLines, which outputDebugString may add to from several threads while others read or
// clear it. The lines belong to this process and are not in the host state.
std::mutex gDebugMutex;
std::vector<std::string> gDebugLines;

std::vector<uint8_t> unhex(std::string_view text) {
  std::vector<uint8_t> out;
  // Takes two digits at a time, so "0A1B" gives 10 and 27, and drops an odd last digit. The text
  // must be bare hex: std::stoul throws on a pair such as ":1".
  for (size_t i = 0; i + 1 < text.size(); i += 2) out.push_back(static_cast<uint8_t>(std::stoul(std::string(text.substr(i, 2)), nullptr, 16)));
  return out;
}

// Numbers from 0 by counting the adapters that have a name. The adapter being added is already in
// the tree but still nameless, so after two named ones the next is "eth2".
std::string nextToolName(Node& t) {
  uint32_t n = 0;
  for (const Node* a : t.all("adapter"))
    if (!a->get("toolName").empty()) ++n;
  return "eth" + std::to_string(n);
}

}  // namespace

// ---- builder --------------------------------------------------------------------------------
void installTeaming(Node& root) {
  Node& t = root.ensure("teaming");
  t.setU("installed", 1);
  reg::createKey(root, std::string(kServiceKey) + "\\Parameters");
  // Keeps an existing property table, just as the adapterOf test below keeps existing adapters, so
  // a second install does not double the records.
  if (!t.child("property")) {
    struct P {
      uint32_t id;
      const char* name;
      uint32_t value, min, max;
    } props[] = {
        {5, "Jumbo Packet", 1514, 1514, 9014}, {0, "Large Send Offload V1 IPv4", 1, 0, 1},
        {10, "Large Send Offload V2 IPv4", 1, 0, 1}, {11, "Large Send Offload V2 IPv6", 1, 0, 1},
        {6, "IPv4 Checksum Offload", 3, 0, 3}, {7, "UDP Checksum Offload IPv4", 3, 0, 3},
        {8, "TCP Checksum Offload IPv4", 3, 0, 3}, {12, "UDP Checksum Offload IPv6", 3, 0, 3},
        {13, "TCP Checksum Offload IPv6", 3, 0, 3}, {26, "Large Receive Offload", 1, 0, 1},
        {34, "Receive Side Scaling", 1, 0, 1},
    };
    // This is the host-wide table with the allowed ranges. addTeam copies ids, names and values
    // from it into each team; VkUiGetPropertyList reports it with the limits.
    for (const P& p : props)
      t.add("property").setU("id", p.id).set("name", p.name).setU("value", p.value).setU("min", p.min).setU("max", p.max);
  }
  // Every network function of the maker that the host has.
  Node* devices = root.child("devices");
  if (!devices) return;
  char prefix[24];
  std::snprintf(prefix, sizeof prefix, "PCI\\VEN_%4.4X", wzhw::kVendorId);
  for (const Node* d : devices->all("device")) {
    std::string id = d->get("instanceId");
    // Skips other vendors' devices and those without a GUID, as the GUID is the key for adapter
    // and member lookups.
    if (id.compare(0, std::strlen(prefix), prefix) != 0 || d->get("guid").empty()) continue;
    if (adapterOf(t, d->get("guid"))) continue;
    TeamingAdapterSpec s;
    s.guid = d->get("guid");
    s.name = d->get("description");
    const Node* hw = d->child("hardwareId");
    // Without a hardware id record, the instance id up to its last backslash is used:
    // "PCI\VEN_1234&DEV_5678\3&1" becomes "PCI\VEN_1234&DEV_5678". The prefix test above ensures
    // there is a backslash.
    s.hardwareId = hw ? hw->get("v") : id.substr(0, id.rfind('\\'));
    s.location = d->get("location");
    if (const Node* i = findInterface(root, s.guid)) {
      std::vector<uint8_t> mac = unhex(i->get("mac"));
      // Anything but six bytes leaves the spec's MAC as it was.
      if (mac.size() == 6) s.mac = macToText(mac.data());
    }
    addTeamingAdapter(root, s);
  }
}

SimHost& installTeaming(SimHost& host) {
  host.edit([](Node& root) { installTeaming(root); });
  return host;
}

SimHost& removeTeaming(SimHost& host) {
  host.edit([](Node& root) {
    root.removeIf([](const Node& n) { return n.name == "teaming"; });
    reg::deleteKey(root, kServiceKey);
    // Comes after the subtree is removed, so the interfaces are brought in line with a host that
    // has no teams.
    syncTeamingInterfaces(root);
  });
  return host;
}

std::string addTeamingAdapter(Node& root, const TeamingAdapterSpec& s) {
  Node& t = root.ensure("teaming");
  // Does not check for a duplicate GUID; installTeaming tests with adapterOf before it calls this.
  Node& a = t.add("adapter");
  a.set("guid", s.guid)
      .set("name", s.name)
      .set("hardwareId", s.hardwareId)
      .set("location", s.location)
      .set("mac", s.mac)
      .setU("directBind", s.directBind ? 1 : 0)
      .setU("cna", s.cna ? 1 : 0)
      .setU("npar", s.npar ? 1 : 0)
      .setU("nicIdA", s.nicIdA)
      .setU("nicIdB", s.nicIdB)
      .set("toolName", s.toolName.empty() ? nextToolName(t) : s.toolName);
  return s.guid;
}

// Writes a team straight into the state, without the write lock, the team limit or the member
// checks of VkUiCreateTeam. A test can so set up teams the driver would refuse, such as one with
// an unknown member.
std::string addTeam(Node& root, const TeamSpec& s) {
  Node& t = root.ensure("teaming");
  std::string guid = newGuidText(root);
  Node& n = t.add("team");
  // The team is already under t when toolNumber is taken from the team count, so the first team
  // gets 1, not 0.
  n.set("guid", guid)
      .setU("type", s.type)
      .set("name", s.name)
      .setU("failback", s.failback)
      .setU("distribution", s.distribution)
      .setU("lacp", s.lacp)
      .setU("failbackDelay", s.failbackDelay)
      .setU("toolNumber", t.all("team").size());
  if (!s.mac.empty()) n.set("mac", s.mac);
  if (!s.primary.empty()) n.set("primary", s.primary);
  for (const std::string& m : s.members) n.add("member").set("guid", m);
  for (const VlanSpec& v : s.vlans)
    n.add("vlan").set("guid", newGuidText(root)).set("name", v.name).setU("tagged", v.tagged ? 1 : 0).setU("vlanId", v.vlanId);
  // Starts the team with the host-wide values. The ranges are not copied, because a team's
  // property records carry no limits.
  for (const Node* p : t.all("property"))
    n.add("property").set("id", p->get("id")).set("name", p->get("name")).set("value", p->get("value")).setU("word", 0);
  syncTeamingInterfaces(root);
  return guid;
}

Node* findTeam(Node& root, std::string_view guid) {
  Node* t = teaming(root);
  return t ? t->find("team", "guid", guid, true) : nullptr;
}

// An empty string means that teaming is absent or no team has this name.
std::string teamGuid(const Node& root, std::string_view name) {
  const Node* t = teaming(root);
  const Node* n = t ? t->find("team", "name", name) : nullptr;
  return n ? n->get("guid") : std::string();
}

// Returns a copy made under the mutex, so the caller can go through it while other threads keep
// adding lines.
std::vector<std::string> debugOutput() {
  std::lock_guard<std::mutex> g(gDebugMutex);
  return gDebugLines;
}

void clearDebugOutput() {
  std::lock_guard<std::mutex> g(gDebugMutex);
  gDebugLines.clear();
}

uint64_t netCfgApplies() { return gNetCfgApplies.load(std::memory_order_relaxed); }

}  // namespace sim

// ---- the platform services ---------------------------------------------------------------------
namespace plat {

HResult createNetCfg(std::unique_ptr<NetCfg>& out) {
  // COM must be initialised before anything else is looked at, so this error wins over an injected
  // fault.
  if (sim::comInitCount() == 0) return kCO_E_NOTINITIALIZED;
  HResult hr = kS_OK;
  sim::read([&](const sim::Node& r) {
    if (auto f = sim::faultFor(r, "netcfg.create")) hr = static_cast<HResult>(*f);
  });
  if (hr == kS_OK) out = std::make_unique<sim::SimNetCfg>();
  return hr;
}

uint32_t openDevice(std::u16string_view path, std::unique_ptr<Device>& out) {
  constexpr std::u16string_view kPrefix = u"\\\\.\\";
  if (path.substr(0, kPrefix.size()) != kPrefix) return kErrorFileNotFound;
  std::string guid = sim::toUtf8(path.substr(kPrefix.size()));
  uint32_t result = 0;
  sim::read([&](const sim::Node& r) {
    if (auto f = sim::faultFor(r, "ndis.open", guid)) {
      result = *f;
      return;
    }
    const sim::Node* t = sim::teaming(r);
    // Only adapters in the teaming subtree can be opened; a device known to the host but not
    // recorded there gives file not found.
    if (!t || !sim::adapterOf(*t, guid)) result = kErrorFileNotFound;
  });
  if (result == 0) out = std::make_unique<sim::SimNicDevice>(guid);
  return result;
}

void outputDebugString(std::u16string_view text) {
  std::lock_guard<std::mutex> g(sim::gDebugMutex);
  sim::gDebugLines.push_back(sim::toUtf8(text));
}

}  // namespace plat

plat::HResult vkCreateNotifyObject(std::unique_ptr<IVkNotify>& out) {
  using namespace plat;
  // The new object is not bound to a configuration yet: VkUiInitialize must succeed before the
  // list and change calls work.
  if (sim::comInitCount() == 0) return kCO_E_NOTINITIALIZED;
  HResult hr = kS_OK;
  sim::read([&](const sim::Node& r) {
    if (auto f = sim::faultFor(r, "vk.create")) {
      hr = static_cast<HResult>(*f);
      return;
    }
    // A host without the driver answers as if the class were not registered. An injected fault is
    // tested first and hides this.
    if (!sim::installed(r)) hr = kREGDB_E_CLASSNOTREG;
  });
  if (hr == kS_OK) out = std::make_unique<sim::SimVkNotify>();
  return hr;
}
