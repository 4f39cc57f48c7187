// The teaming client library's changes: teams, their members, VLANs and
// property values. Each runs on a write connection, so it holds the
// network-configuration write lock until its close applies the change.
#include "wzvtInternal.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <vector>

namespace wzvt {
namespace {

using plat::HResult;
using plat::failed;
using plat::kNETCFG_S_REBOOT;
using plat::kS_OK;

// Changes teams, their members, VLANs and properties through the notify object. Apart from the
// property change, which is passed straight on, an operation reads the current teams, checks the
// request against them and then sends the change, which the connection's destructor applies. The
// lock is taken before the read, so other configuration writers can't alter the teams between
// check and change. Team and adapter pointers lead into the lists just read, and those lists must
// outlive them. A VLAN on a lone adapter reuses team creation, because it needs a carrier team
// first.
constexpr char kUnit[] = "wzvt_delete_team";
// The largest delay accepted; creation and modification both refuse 300.
constexpr uint32_t kMaxFailbackDelay = 299;

bool isSeparator(char16_t c) { return c == u':' || c == u'-' || c == u' '; }

// Returns -1 for anything but a hexadecimal digit, so callers must test the sign before they use
// the value.
int hexValue(char16_t c) {
  if (c >= u'0' && c <= u'9') return c - u'0';
  if (c >= u'a' && c <= u'f') return c - u'a' + 10;
  if (c >= u'A' && c <= u'F') return c - u'A' + 10;
  return -1;
}

// Returns a pointer into the list, or null when the GUID isn't there.
const vkAdapter* findAdapter(const vkAdapterList& list, const GUID& g) {
  for (uint32_t i = 0; i < list.Count; ++i)
    if (sameGuid(list.Adapters[i].AdapterGUID, g)) return &list.Adapters[i];
  return nullptr;
}

const vkAdapter* findMember(const vkTeam& t, const GUID& g) {
  for (uint32_t i = 0; i < t.MemberCount; ++i)
    if (sameGuid(t.Members[i].AdapterGUID, g)) return &t.Members[i];
  return nullptr;
}

// Lets a caller tell an adapter that is busy in some team from one that doesn't exist.
bool memberOfAnyTeam(const vkTeamsList& list, const GUID& g) {
  for (uint32_t i = 0; i < list.TeamCount; ++i)
    if (findMember(list.Teams[i], g)) return true;
  return false;
}

// Compares exactly, so names that differ only in case are different. The except GUID leaves out
// the team being changed, which may keep its own name.
bool nameTaken(const vkTeamsList& list, const char16_t* name, const GUID* except) {
  for (uint32_t i = 0; i < list.TeamCount; ++i) {
    if (except && sameGuid(list.Teams[i].TeamGuid, *except)) continue;
    if (sameWide(list.Teams[i].TeamName, name, 260)) return true;
  }
  return false;
}

// Properties of a new team from the notify object's list.
WZVT_STATUS fillPropertiesFromNotify(IVkNotify* notify, vkTeamPropertyList& out) {
  auto list = newRecord<vkPropertyList>();
  if (!list) return WZVT_STATUS_NO_MEMORY;
  // The count is checked before the copy, as source and target are both fixed arrays.
  if (failed(notify->VkUiGetPropertyList(list.get())) || list->Count > kVkMaxProperties)
    return WZVT_STATUS_PROPERTIES_FAILED;
  out.PropertyCount = list->Count;
  for (uint32_t i = 0; i < list->Count; ++i) {
    vkTeamProperty& p = out.Properties[i];
    p.PropertyId = list->Entries[i].PropertyId;
    // Fills at most 40 characters with the terminator; a null name becomes an empty one.
    copyWide(p.PropertyName, list->Entries[i].PropertyName, 39);
    p.Value = list->Entries[i].CurrentValue;
    p.Word = 0;
  }
  return WZVT_STATUS_SUCCESS;
}

// Checks and completes a team record before it is created.
WZVT_STATUS checkNewTeam(IVkNotify* notify, vkTeam& t) {
  // Settings that the type doesn't use are zeroed instead of refused, so leftovers in a request do
  // no harm. The used setting is then checked: failsafe teams by failback, 802.3ad and
  // load-balancing teams by distribution, where load balancing also rejects 0.
  switch (t.TeamType) {
    case 0:
    case 6: return WZVT_STATUS_INVALID_TEAM_TYPE;
    case kVkTeamFailsafe:
      t.DistributionType = 0;
      if (t.FailbackType == 3) return WZVT_STATUS_INVALID_FAILBACK;
      break;
    case kVkTeamStatic8023ad:
    case kVkTeamDynamic8023ad:
      t.FailbackType = 0;
      if (t.DistributionType == 3) return WZVT_STATUS_INVALID_DISTRIBUTION;
      break;
    // A carrier has neither setting, so the distribution value that wzvt_team_add_virtual puts in
    // its request ends as 0 here.
    case kVkTeamVlanCarrier: t.FailbackType = t.DistributionType = 0; break;
    case kVkTeamLoadBalance:
      t.FailbackType = 0;
      if (t.DistributionType == 0 || t.DistributionType == 3) return WZVT_STATUS_INVALID_DISTRIBUTION;
      break;
    default: break;
  }
  bool direct = false;
  // One member that binds directly is enough for the team; the others may lack it.
  for (uint32_t i = 0; i < t.MemberCount; ++i) direct = direct || is_direct_bind_adapter(&t.Members[i]);
  if (!direct) return WZVT_STATUS_NO_DIRECT_BIND;
  // A primary has to bind directly itself and also be among the members, since the caller looks it
  // up separately in the unteamed list.
  if (t.bPrimaryPresent &&
      (!is_direct_bind_adapter(&t.PrimaryAdapter) || !findMember(t, t.PrimaryAdapter.AdapterGUID)))
    return WZVT_STATUS_INVALID_PRIMARY;
  std::unique_ptr<vkTeamsList> list;
  if (WZVT_STATUS st = loadTeams(notify, list); st != WZVT_STATUS_SUCCESS) return st;
  if (!t.TeamName[0]) {
    // Starts one above the number of teams and counts up until a name is free. With two teams the
    // first try is "Team - 3", and if that is taken "Team - 4". It must end, because the list
    // holds a limited number of names.
    for (uint32_t n = list->TeamCount + 1;; ++n) {
      char name[32];
      std::snprintf(name, sizeof name, "Team - %u", n);
      char16_t wide[32] = {};
      for (size_t i = 0; name[i]; ++i) wide[i] = static_cast<unsigned char>(name[i]);
      if (!nameTaken(*list, wide, nullptr)) {
        copyWide(t.TeamName, wide, 259);
        break;
      }
    }
  } else if (nameTaken(*list, t.TeamName, nullptr)) {
    return WZVT_STATUS_TEAM_NAME_EXISTS;
  }
  if (t.FailbackDelay > kMaxFailbackDelay) return WZVT_STATUS_INVALID_FAILBACK_DELAY;
  return WZVT_STATUS_SUCCESS;
}

// The teams list and the team of that GUID in it (50015 when none has it).
WZVT_STATUS teamOf(IVkNotify* notify, const GUID& guid, std::unique_ptr<vkTeamsList>& list, const vkTeam*& team) {
  if (WZVT_STATUS st = loadTeams(notify, list); st != WZVT_STATUS_SUCCESS) return st;
  team = findTeam(*list, guid);
  return team ? WZVT_STATUS_SUCCESS : WZVT_STATUS_INVALID_TEAM;
}

// Only the one adapter kind is held to the driver version; other adapters pass without the file
// being looked at.
WZVT_STATUS draventGate(const vkAdapter& a) {
  return isDravent(a) && !is_dravent_supported() ? WZVT_STATUS_DRAVENT_NOT_SUPPORTED : WZVT_STATUS_SUCCESS;
}

// Creation on an open write connection.
WZVT_STATUS createTeam(IVkNotify* notify, const vkCreateTeamRequest& req) {
  auto unteamed = newRecord<vkAdapterList>();
  auto team = newRecord<vkTeam>();
  if (!unteamed || !team) return WZVT_STATUS_NO_MEMORY;
  if (readUnteamed(notify, unteamed.get()) != WZVT_STATUS_SUCCESS) return WZVT_STATUS_ADAPTER_LIST_FAILED;
  vkTeam& t = *team;
  t.TeamType = req.TeamType;
  t.FailbackType = req.FailbackType;
  t.DistributionType = req.DistributionType;
  t.LacpMode = req.LacpMode;
  // For other types the delay stays 0 from the zeroed record, and so always passes the later limit
  // check.
  if (req.TeamType == kVkTeamFailsafe) t.FailbackDelay = req.FailbackDelay;
  copyWide(t.TeamName, req.TeamName, 259);
  if (req.TeamMac[0]) {
    if (WZVT_STATUS st = parseTeamMac(req.TeamMac, 64, t.TeamMac); st != WZVT_STATUS_SUCCESS) return st;
    t.bMacPresent = 1;
  }
  if (!isNilGuid(req.PrimaryGuid))
    if (const vkAdapter* p = findAdapter(*unteamed, req.PrimaryGuid)) {
      t.PrimaryAdapter = *p;
      t.bPrimaryPresent = 1;
    }
  // Checked before the loop, because the request's count bounds both the GUIDs read and the
  // members written.
  if (req.MemberCount < 1 || req.MemberCount > kVkMaxMembers) return WZVT_STATUS_CREATE_FAILED;
  for (uint32_t i = 0; i < req.MemberCount; ++i) {
    const vkAdapter* a = findAdapter(*unteamed, req.Members[i]);
    // Unknown GUIDs are skipped, so the team may get fewer members than asked for; only a team
    // left with none is refused.
    if (!a) continue;
    if (WZVT_STATUS st = draventGate(*a); st != WZVT_STATUS_SUCCESS) return st;
    t.Members[t.MemberCount++] = *a;
  }
  if (t.MemberCount == 0) return WZVT_STATUS_CREATE_FAILED;
  if (req.PropertyCount) {
    // A request with properties of its own replaces the notify object's list entirely, cut to the
    // room in the record. Without any, the current values are taken over.
    t.Properties.PropertyCount = std::min(req.PropertyCount, kVkMaxProperties);
    std::copy_n(req.Properties, t.Properties.PropertyCount, t.Properties.Properties);
  } else if (WZVT_STATUS st = fillPropertiesFromNotify(notify, t.Properties); st != WZVT_STATUS_SUCCESS) {
    return st;
  }
  if (WZVT_STATUS st = checkNewTeam(notify, t); st != WZVT_STATUS_SUCCESS) return st;
  // The pointers lead into the team record, which stays in place until the function returns.
  std::vector<const vkAdapter*> members;
  for (uint32_t i = 0; i < t.MemberCount; ++i) members.push_back(&t.Members[i]);
  if (WZVT_STATUS st = check_team_member_capabilities(members.data(), t.MemberCount, t.TeamType);
      st != WZVT_STATUS_SUCCESS)
    return st;
  HResult hr = notify->VkUiCreateTeam(&t);
  // Needing a reboot counts as made: the cleanup below still runs, and the caller is told at the
  // end.
  if (hr != kS_OK && hr != kNETCFG_S_REBOOT) {
    debugOut("%s:%d Create team failed 0x%08x \n", kUnit, __LINE__, unsigned(hr));
    return WZVT_STATUS_CREATE_FAILED;
  }
  // The driver may have made the new team without members: only that team is
  // removed again; the host's other teams are not ours to touch.
  std::unique_ptr<vkTeamsList> list;
  if (WZVT_STATUS st = loadTeams(notify, list); st != WZVT_STATUS_SUCCESS) return st;
  for (uint32_t i = 0; i < list->TeamCount; ++i) {
    const vkTeam& made = list->Teams[i];
    // The name identifies the new team, because checkNewTeam has made sure that no earlier team
    // had it.
    if (made.MemberCount == 0 && sameWide(made.TeamName, t.TeamName, 260)) {
      notify->VkUiDestroyTeam(&made);
      return WZVT_STATUS_CREATE_FAILED;
    }
  }
  return hr == kNETCFG_S_REBOOT ? WZVT_STATUS_REBOOT_REQUIRED : WZVT_STATUS_SUCCESS;
}

}  // namespace

// Collects the digits first and writes mac only once every check has passed, so a refused text
// leaves it unchanged. "02-1a-2B-3c-4D-5e" gives the digits 021A2B3C4D5E and the bytes 02 1A 2B 3C
// 4D 5E.
WZVT_STATUS parseTeamMac(const char16_t* text, size_t max, uint8_t mac[6]) {
  char digits[13] = {};
  size_t n = 0;
  bool afterDigit = true;  // a separator may open the text
  for (size_t i = 0; i < max && text[i]; ++i) {
    char16_t c = text[i];
    if (isSeparator(c)) {
      // Two separators in a row are refused. One at the end gets through, as nothing follows it.
      if (!afterDigit) return WZVT_STATUS_MAC_BAD_CHARACTER;
      afterDigit = false;
      continue;
    }
    // A 13th digit is treated as a bad character, which also keeps the last place in digits for
    // the terminator.
    if (hexValue(c) < 0 || n == 12) return WZVT_STATUS_MAC_BAD_CHARACTER;
    digits[n++] = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    afterDigit = true;
  }
  if (n < 12) return WZVT_STATUS_INVALID_MAC;
  // Has to come before the multicast test: the broadcast address has that bit set too and would
  // get the wrong status.
  if (std::string_view(digits) == "FFFFFFFFFFFF") return WZVT_STATUS_MAC_BROADCAST;
  if (std::string_view(digits) == "000000000000") return WZVT_STATUS_INVALID_MAC;
  // The second digit holds the low half of the first byte, whose lowest bit marks a group address.
  // A text starting 01 is refused, one starting 02 passes.
  if (hexValue(digits[1]) & 1) return WZVT_STATUS_MAC_MULTICAST;
  for (int i = 0; i < 6; ++i) mac[i] = static_cast<uint8_t>(hexValue(digits[2 * i]) << 4 | hexValue(digits[2 * i + 1]));
  return WZVT_STATUS_SUCCESS;
}

}  // namespace wzvt

using namespace wzvt;

WZVT_STATUS wzvt_create_team(const vkCreateTeamRequest* request) {
  ScopedConnection c(true);
  if (c.status() != WZVT_STATUS_SUCCESS) return c.status();
  return createTeam(c.notify(), *request);
}

// Works on a copy of the team's current record, so whatever the request doesn't change goes back
// as it was. Each check returns before the notify object is called.
WZVT_STATUS wzvt_modify_team(const vkModifyTeamRequest* req) {
  ScopedConnection c(true);
  if (c.status() != WZVT_STATUS_SUCCESS) return c.status();
  std::unique_ptr<vkTeamsList> list;
  if (WZVT_STATUS st = loadTeams(c.notify(), list); st != WZVT_STATUS_SUCCESS) return st;
  auto team = newRecord<vkTeam>();
  if (!team) return WZVT_STATUS_NO_MEMORY;
  const vkTeam* found = findTeam(*list, req->TeamGuid);
  if (!found) return WZVT_STATUS_INVALID_TEAM;
  vkTeam& t = *team;
  std::memcpy(&t, found, sizeof t);
  // Members are queried only when the team turns into an 802.3ad type; a team that keeps its type
  // isn't tested again.
  if (req->TeamType != t.TeamType &&
      (req->TeamType == kVkTeamStatic8023ad || req->TeamType == kVkTeamDynamic8023ad)) {
    uint32_t overCna = allow8023adOverCna();
    for (uint32_t i = 0; i < t.MemberCount; ++i) {
      uint32_t cna = 0, npar = 0;
      get_adapter_cna_npar_flags(t.Members[i], cna, npar);
      if (cna && !overCna) return WZVT_STATUS_ADAPTER_CNA_ENABLED;
      if (npar) return WZVT_STATUS_SAME_NIC_PARTITIONS;
    }
  }
  t.TeamType = req->TeamType;
  if (req->FailbackDelay > kMaxFailbackDelay) return WZVT_STATUS_INVALID_FAILBACK_DELAY;
  t.FailbackDelay = req->FailbackDelay;
  if (req->TeamName[0]) {
    // The team's own GUID is left out, so sending the unchanged name is accepted. An empty name
    // keeps the current one.
    if (nameTaken(*list, req->TeamName, &req->TeamGuid)) return WZVT_STATUS_TEAM_NAME_EXISTS;
    copyWide(t.TeamName, req->TeamName, 259);
  }
  // A nil GUID removes the primary; it doesn't mean that the old one is kept.
  if (isNilGuid(req->PrimaryGuid)) {
    t.bPrimaryPresent = 0;
    t.PrimaryAdapter = vkAdapter{};
  } else {
    // Looked up among the team's members and not in the unteamed list, as these adapters already
    // belong to the team.
    const vkAdapter* m = findMember(t, req->PrimaryGuid);
    if (!m || !is_direct_bind_adapter(m)) return WZVT_STATUS_INVALID_PRIMARY;
    t.PrimaryAdapter = *m;
    t.bPrimaryPresent = 1;
  }
  if (req->bMacGiven && req->TeamMac[0]) {
    if (WZVT_STATUS st = parseTeamMac(req->TeamMac, 64, t.TeamMac); st != WZVT_STATUS_SUCCESS) return st;
    t.bMacPresent = 1;
  } else {
    // Leaving out the address removes a team MAC set earlier. A caller who wants to keep it has to
    // send it again.
    std::memset(t.TeamMac, 0, sizeof t.TeamMac);
    t.bMacPresent = 0;
  }
  // Only the setting that belongs to the new type is checked and taken over; the request's values
  // for the others are ignored.
  if (t.TeamType == kVkTeamDynamic8023ad) {
    if (req->LacpMode >= 2) return WZVT_STATUS_INVALID_LACP;
    t.LacpMode = req->LacpMode;
  } else if (t.TeamType == kVkTeamFailsafe) {
    if (req->FailbackType >= 3) return WZVT_STATUS_INVALID_FAILBACK;
    t.FailbackType = req->FailbackType;
  } else {
    if (req->DistributionType >= 3 || (t.TeamType == kVkTeamLoadBalance && req->DistributionType == 0))
      return WZVT_STATUS_INVALID_DISTRIBUTION;
    t.DistributionType = req->DistributionType;
  }
  HResult hr = c->VkUiModifyTeam(&t);
  if (hr == kS_OK) return WZVT_STATUS_SUCCESS;
  return hr == kNETCFG_S_REBOOT ? WZVT_STATUS_REBOOT_REQUIRED : WZVT_STATUS_MODIFY_FAILED;
}

WZVT_STATUS wzvt_delete_team(const GUID* teams, uint32_t count) {
  // Returns before a connection is opened, so an empty request neither waits for the lock nor
  // applies anything.
  if (count == 0) return WZVT_STATUS_SUCCESS;
  ScopedConnection c(true);
  if (c.status() != WZVT_STATUS_SUCCESS) return c.status();
  std::unique_ptr<vkTeamsList> list;
  if (WZVT_STATUS st = loadTeams(c.notify(), list); st != WZVT_STATUS_SUCCESS) return st;
  bool anySuccess = false, reboot = false;
  WZVT_STATUS last = WZVT_STATUS_INVALID_TEAM;
  // Walks the teams and not the request, so a GUID given twice deletes its team once, and an
  // unknown GUID is passed over.
  for (uint32_t i = 0; i < list->TeamCount; ++i) {
    const vkTeam& t = list->Teams[i];
    if (std::none_of(teams, teams + count, [&](const GUID& g) { return sameGuid(g, t.TeamGuid); })) continue;
    HResult hr = c->VkUiDestroyTeam(&t);
    if (hr == kS_OK) {
      last = WZVT_STATUS_SUCCESS;
    } else if (hr == kNETCFG_S_REBOOT) {
      debugOut("%s:Reboot required \n", kUnit);
      last = WZVT_STATUS_REBOOT_REQUIRED;
      // Remembered apart from last, so a later plain success doesn't hide that a reboot is needed.
      reboot = true;
    } else {
      debugOut("%s:%d Destroy team failed 0x%08x \n", kUnit, __LINE__, unsigned(hr));
      last = WZVT_STATUS_DELETE_FAILED;
      continue;
    }
    anySuccess = true;
  }
  if (!anySuccess) return WZVT_STATUS_INVALID_TEAM;
  return reboot ? WZVT_STATUS_REBOOT_REQUIRED : last;
}

namespace {

// Needing a reboot is an outcome of its own and not a failure: the change has been accepted.
WZVT_STATUS adapterChange(HResult hr) {
  if (hr == kS_OK) return WZVT_STATUS_SUCCESS;
  return hr == kNETCFG_S_REBOOT ? WZVT_STATUS_REBOOT_REQUIRED : WZVT_STATUS_ADAPTER_OP_FAILED;
}

}  // namespace

WZVT_STATUS wzvt_team_add_adapter(const GUID* team, const GUID* adapter) {
  ScopedConnection c(true);
  if (c.status() != WZVT_STATUS_SUCCESS) return c.status();
  std::unique_ptr<vkTeamsList> list;
  const vkTeam* t = nullptr;
  if (WZVT_STATUS st = teamOf(c.notify(), *team, list, t); st != WZVT_STATUS_SUCCESS) return st;
  auto unteamed = newRecord<vkAdapterList>();
  auto request = newRecord<vkRequestAdapterList>();
  if (!unteamed || !request) return WZVT_STATUS_NO_MEMORY;
  if (t->MemberCount >= kVkMaxMembers) return WZVT_STATUS_TEAM_FULL;
  if (readUnteamed(c.notify(), unteamed.get()) != WZVT_STATUS_SUCCESS) return WZVT_STATUS_ADAPTER_LIST_FAILED;
  const vkAdapter* a = findAdapter(*unteamed, *adapter);
  // The adapter is missing from the unteamed list, so the teams decide between the two reasons.
  if (!a) return memberOfAnyTeam(*list, *adapter) ? WZVT_STATUS_ADAPTER_IN_TEAM : WZVT_STATUS_ADAPTER_NOT_FOUND;
  if (WZVT_STATUS st = draventGate(*a); st != WZVT_STATUS_SUCCESS) return st;
  std::vector<const vkAdapter*> members;
  for (uint32_t i = 0; i < t->MemberCount; ++i) members.push_back(&t->Members[i]);
  // The new adapter is checked together with the present members, because partitions of one
  // physical NIC show only when compared in pairs.
  members.push_back(a);
  if (WZVT_STATUS st = check_team_member_capabilities(members.data(), uint32_t(members.size()), t->TeamType);
      st != WZVT_STATUS_SUCCESS)
    return st;
  request->Count = 1;
  request->Adapters[0] = *a;
  return adapterChange(c->VkUiAddAdapters(team, request.get()));
}

WZVT_STATUS wzvt_team_remove_adapter(const GUID* team, const GUID* adapter) {
  ScopedConnection c(true);
  if (c.status() != WZVT_STATUS_SUCCESS) return c.status();
  std::unique_ptr<vkTeamsList> list;
  const vkTeam* t = nullptr;
  if (WZVT_STATUS st = teamOf(c.notify(), *team, list, t); st != WZVT_STATUS_SUCCESS) return st;
  auto request = newRecord<vkRequestAdapterList>();
  if (!request) return WZVT_STATUS_NO_MEMORY;
  // The request needs the full adapter record, and the team's own member entry supplies it.
  const vkAdapter* m = findMember(*t, *adapter);
  if (!m) return WZVT_STATUS_ADAPTER_NOT_FOUND;
  request->Count = 1;
  request->Adapters[0] = *m;
  return adapterChange(c->VkUiRemoveAdapters(team, request.get()));
}

// Adds a VLAN to a team, or to a lone adapter by first making a hidden carrier team around it. The
// ID check and the name come before the connection, so a bad ID never takes the lock.
WZVT_STATUS wzvt_team_add_virtual(const GUID* target, uint32_t isAdapter, uint32_t vlanId, const char16_t* name,
                                  uint32_t untagged) {
  if (vlanId > 4094) return WZVT_STATUS_INVALID_VLAN_ID;
  char16_t vlanName[260] = {};
  if (name && name[0]) {
    copyWide(vlanName, name, 259);
  } else {
    char text[32];
    // Without a name the VLAN is called after its ID, so 12 gives "Vlan12". The buffer starts
    // zeroed, which terminates the copied text.
    std::snprintf(text, sizeof text, "Vlan%u", vlanId);
    for (size_t i = 0; text[i]; ++i) vlanName[i] = static_cast<unsigned char>(text[i]);
  }
  ScopedConnection c(true);
  if (c.status() != WZVT_STATUS_SUCCESS) return c.status();
  IVkNotify* notify = c.notify();
  std::unique_ptr<vkTeamsList> list;
  auto vlans = newRecord<vkVirtualList>();
  if (!vlans) return WZVT_STATUS_NO_MEMORY;
  const vkTeam* team = nullptr;
  bool carrierMade = false;
  if (!isAdapter) {
    if (WZVT_STATUS st = teamOf(notify, *target, list, team); st != WZVT_STATUS_SUCCESS) return st;
    // Within a team an ID and a name may occur once, and only one VLAN may be untagged.
    for (uint32_t v = 0; v < team->VirtualsList.VirtualsCount; ++v) {
      const vkVirtual& e = team->VirtualsList.Virtuals[v];
      if (e.VlanId == vlanId) return WZVT_STATUS_VLAN_ID_EXISTS;
      if (sameWide(e.VirtualName, vlanName, 260)) return WZVT_STATUS_VLAN_NAME_EXISTS;
      if (untagged && !e.bTagged) return WZVT_STATUS_UNTAGGED_EXISTS;
    }
  } else {
    auto unteamed = newRecord<vkAdapterList>();
    auto req = newRecord<vkCreateTeamRequest>();
    if (!unteamed || !req) return WZVT_STATUS_NO_MEMORY;
    if (readUnteamed(notify, unteamed.get()) != WZVT_STATUS_SUCCESS) return WZVT_STATUS_ADAPTER_LIST_FAILED;
    const vkAdapter* a = findAdapter(*unteamed, *target);
    if (!a) return WZVT_STATUS_ADAPTER_NOT_FOUND;
    // A lone adapter must bind directly and can carry tagged VLANs only; each of the three reasons
    // gives the same status.
    if (draventGate(*a) != WZVT_STATUS_SUCCESS || !is_direct_bind_adapter(a) || untagged)
      return WZVT_STATUS_VLAN_NOT_SUPPORTED;
    copyWide(req->TeamName, a->AdapterName, 79);
    req->TeamType = kVkTeamVlanCarrier;
    req->DistributionType = 1;
    req->Members[0] = a->AdapterGUID;
    req->MemberCount = 1;
    if (WZVT_STATUS st = createTeam(notify, *req); st != WZVT_STATUS_SUCCESS && st != WZVT_STATUS_REBOOT_REQUIRED)
      return st;
    carrierMade = true;
    // createTeam returns only a status, so the teams are read again to get the new team's record.
    if (loadTeams(notify, list) != WZVT_STATUS_SUCCESS) return WZVT_STATUS_VIRTUAL_OP_FAILED;
    // The carrier is found by its single member; an adapter taken from the unteamed list belongs
    // to no other team.
    for (uint32_t i = 0; i < list->TeamCount && !team; ++i)
      if (list->Teams[i].MemberCount && sameGuid(list->Teams[i].Members[0].AdapterGUID, *target))
        team = &list->Teams[i];
    if (!team) return WZVT_STATUS_VIRTUAL_OP_FAILED;
  }
  if (team->VirtualsList.VirtualsCount >= kVkMaxVirtuals) return WZVT_STATUS_MAX_VLANS;
  vkVirtual& v = vlans->Virtuals[0];
  v.VlanId = vlanId;
  v.bTagged = untagged ? 0 : 1;
  copyWide(v.VirtualName, vlanName, 259);
  vlans->VirtualsCount = 1;
  if (notify->VkUiAddVirtuals(team, vlans.get()) == kS_OK) return WZVT_STATUS_SUCCESS;
  // Removes the carrier made for this VLAN, so the adapter isn't left in a team without a use. A
  // team that existed before is left alone.
  if (carrierMade) notify->VkUiDestroyTeam(team);
  return WZVT_STATUS_VIRTUAL_OP_FAILED;
}

WZVT_STATUS wzvt_team_remove_virtual(const GUID* team, const GUID* vlan) {
  ScopedConnection c(true);
  if (c.status() != WZVT_STATUS_SUCCESS) return c.status();
  std::unique_ptr<vkTeamsList> list;
  const vkTeam* t = nullptr;
  if (WZVT_STATUS st = teamOf(c.notify(), *team, list, t); st != WZVT_STATUS_SUCCESS) return st;
  auto vlans = newRecord<vkVirtualList>();
  if (!vlans) return WZVT_STATUS_NO_MEMORY;
  // Searches this team only, so a VLAN of another team is reported as not found. The whole record
  // is copied into the request, not just its GUID.
  for (uint32_t i = 0; i < t->VirtualsList.VirtualsCount; ++i)
    if (sameGuid(t->VirtualsList.Virtuals[i].VirtualGuid, *vlan)) {
      vlans->VirtualsCount = 1;
      vlans->Virtuals[0] = t->VirtualsList.Virtuals[i];
      return c->VkUiRemoveVirtuals(team, vlans.get()) == kS_OK ? WZVT_STATUS_SUCCESS : WZVT_STATUS_VIRTUAL_OP_FAILED;
    }
  return WZVT_STATUS_VIRTUAL_NOT_FOUND;
}

WZVT_STATUS wzvt_modify_team_properties(const vkTeam* team, const vkTeamPropertyList* changes) {
  ScopedConnection c(true);
  if (c.status() != WZVT_STATUS_SUCCESS) return c.status();
  // Team and changes go to the notify object as given; neither is looked up or checked here.
  HResult hr = c->VkUiModifyProperties(team, changes);
  if (hr == kS_OK) return WZVT_STATUS_SUCCESS;
  return hr == kNETCFG_S_REBOOT ? WZVT_STATUS_REBOOT_REQUIRED : WZVT_STATUS_PROPERTIES_FAILED;
}
