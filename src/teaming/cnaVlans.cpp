// VLAN lists of teams and adapters: reading them and making them equal to a
// caller's list, on the teaming client library (a plain adapter's VLANs sit on
// a hidden one-member carrier team) or the legacy utility.
#include "cnaCommon.h"
#include "cnaTeamOps.h"
#include "cnaConversions.h"
#include "cnaHostSnapshot.h"
#include "cnaInterfaces.h"
#include "cnaMVCacheEnrich.h"
#include "cnaTeamConfig.h"
#include "cnaTeams.h"
#include "cnaUtil.h"
#include "cnaWzvtTool.h"
#include "netMIVOAPIMain.h"
#include "plat/clock.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#define CNA_LOG_UNIT "cnaTeams"
#include "cnaLog.h"

namespace {

constexpr uint32_t kLibraryVlanLimit = 64;
constexpr uint32_t kToolAdapterVlanLimit = 8;
constexpr uint32_t kToolChangeMs = 10000;
constexpr char kCarrierName[] = "VLan Team";

// A list the caller releases with cnaFreeMem.
struct VlanList {
  CNA_VLAN_ID_ENTRY* items = nullptr;
  uint32_t count = 0;
  ~VlanList() { std::free(items); }
  CNA_VLAN_ID_ENTRY* grow() {
    void* p = std::realloc(items, (count + 1) * sizeof(CNA_VLAN_ID_ENTRY));
    if (!p) return nullptr;
    items = static_cast<CNA_VLAN_ID_ENTRY*>(p);
    CNA_VLAN_ID_ENTRY* e = &items[count++];
    std::memset(e, 0, sizeof *e);
    return e;
  }
  void handOut(CNA_VLAN_ID_ENTRY** list, uint32_t* n) {
    *list = count ? items : nullptr;
    *n = count;
    if (!count) std::free(items);
    items = nullptr;
    count = 0;
  }
};

void fillFromVirtual(CNA_VLAN_ID_ENTRY& e, const vkVirtual& v) {
  safeStrCopy(e.IfName, cnaGUIDToStr(&v.VirtualGuid), sizeof e.IfName);
  safeStrCopy(e.Name, cnaWStrToStr(v.VirtualName), sizeof e.Name);
  e.VLANId = static_cast<uint16_t>(v.VlanId);
  e.Priority = 0;
  e.Tagged = v.bTagged == 1 ? 1 : 0;
}

CNA_STATUS listOfVirtuals(VlanList& out, const vkTeam& t) {
  for (uint32_t v = 0; v < std::min(t.VirtualsList.VirtualsCount, kVkMaxVirtuals); ++v) {
    CNA_VLAN_ID_ENTRY* e = out.grow();
    if (!e) return CNA_STATUS_MEMORY_ALLOCATION;
    fillFromVirtual(*e, t.VirtualsList.Virtuals[v]);
  }
  return CNA_STATUS_SUCCESS;
}

bool isMember(const vkTeam& t, const GUID& g) {
  for (uint32_t m = 0; m < std::min(t.MemberCount, kVkMaxMembers); ++m)
    if (cnaSameGuid(t.Members[m].AdapterGUID, g)) return true;
  return false;
}

// 0 when the adapter is among the unteamed ones, 5 when not, 13 or 42.
CNA_STATUS findUnteamed(const GUID& g, const char* fn) {
  auto list = cnaNewTeamRecord<vkAdapterList>();
  if (!list) return CNA_STATUS_MEMORY_ALLOCATION;
  if (WZVT_STATUS st = cna_wzvt_get_unteamed_adapters_list(list.get()); st != WZVT_STATUS_SUCCESS) {
    LOG_ERROR("%s: cna_wzvt_get_unteamed_adapters_list() failed with error %u", fn, st);
    return CNA_STATUS_WZVTAPI_ERROR;
  }
  for (uint32_t i = 0; i < std::min(list->Count, kVkMaxAdapters); ++i)
    if (cnaSameGuid(list->Adapters[i].AdapterGUID, g)) return CNA_STATUS_SUCCESS;
  return CNA_STATUS_NOT_FOUND;
}

// ---- legacy route: reading ------------------------------------------------------------
CNA_STATUS toolVlanList(const char* ifName, VlanList& out, const cnaInterface* itfs, int32_t count) {
  const cnaInterface* itf = nullptr;
  for (int32_t i = 0; i < count && !itf; ++i)
    if (std::strncmp(itfs[i].name, ifName, sizeof itfs[i].name) == 0) itf = &itfs[i];
  if (!itf) {
    LOG_ERROR("cnaGetVLANIDList: cnaGetInterface(%s) failed with error %u", ifName, CNA_STATUS_NOT_FOUND);
    return CNA_STATUS_NOT_FOUND;
  }
  if (!itf->isTarvex) {
    LOG_TRACE("cnaGetVLANIDList: cannot get VLANIDList for non-Tarvex interface %s", ifName);
    return CNA_STATUS_NOT_FOR_INTERFACE;
  }
  auto attr = cnaNewTeamRecord<deviceAttr>();
  if (!attr) return CNA_STATUS_MEMORY_ALLOCATION;
  if (itf->isVLAN) {
    LOG_TRACE("cnaGetVLANIDList: VLAN interface %s Is An VLAN IF ***", ifName);
    if (getDeviceAttrFromGUID(ifName, attr.get()) == 0) {
      CNA_VLAN_ID_ENTRY* e = out.grow();
      if (!e) return CNA_STATUS_INVALID_PARAMETER;
      safeStrCopy(e->IfName, ifName, sizeof e->IfName);
      e->VLANId = static_cast<uint16_t>(attr->vlanId);
      e->Tagged = attr->vlanId > 0 ? 1 : 0;
      LOG_TRACE("cnaGetVLANIDList: VLAN interface %s Has A VLAN ID=%d ***", ifName, int(attr->vlanId));
    }
    return CNA_STATUS_SUCCESS;
  }
  for (int32_t i = 0; i < count; ++i) {
    if (!itfs[i].isTarvex || !itfs[i].isVLAN) continue;
    if (getDeviceAttrFromGUID(itfs[i].name, attr.get()) != 0) {
      LOG_ERROR("cnaGetVLANIDList: failed to get vlan characteristics from registry(IsWZ, IsVLAN, GUI=%s; Desc=%s",
                itfs[i].name, itfs[i].description);
      continue;
    }
    for (uint32_t m = 0; m < std::min<uint32_t>(attr->memberCount, 32); ++m) {
      if (std::strncmp(attr->members[m], ifName, sizeof attr->members[m]) != 0) continue;
      CNA_VLAN_ID_ENTRY* e = out.grow();
      if (!e) continue;
      safeStrCopy(e->IfName, itfs[i].name, sizeof e->IfName);
      e->VLANId = static_cast<uint16_t>(attr->vlanId);
      e->Tagged = 1;
    }
  }
  return CNA_STATUS_SUCCESS;
}

// ---- setting: checks ----------------------------------------------------------------
// Team limit of the legacy route: 8 from teaming driver 0.0.0.16 on, else 1.
uint32_t toolTeamVlanLimit() {
  cnaVTDriverInfo info{};
  if (cnaGetVTDriverInfo(&info, 0) != CNA_STATUS_SUCCESS) return 1;
  unsigned a = 0, b = 0, c = 0, d = 0;
  if (std::sscanf(info.driverVersion, "%u.%u.%u.%u", &a, &b, &c, &d) != 4) return 1;
  return (a >= 1 || b > 0 || c > 0 || d >= 16) ? 8 : 1;
}

CNA_STATUS checkEntries(const CNA_VLAN_ID_ENTRY* entries, uint32_t count, uint32_t* problem) {
  for (uint32_t i = 0; i < count; ++i) {
    const CNA_VLAN_ID_ENTRY& e = entries[i];
    if (e.Tagged == 1 && (e.VLANId < 1 || e.VLANId > 4095)) {
      LOG_ERROR("cnaSetVLANIDList: VLAN_ID [%u] must be in range 1..4095", e.VLANId);
      *problem = i;
      return CNA_STATUS_OUT_OF_RANGE;
    }
    if (e.Tagged != 1 && e.VLANId != 0) {
      LOG_ERROR("cnaSetVLANIDList: Untagged VLAN_ID [%u] must be in range 0..0", e.VLANId);
      *problem = i;
      return CNA_STATUS_OUT_OF_RANGE;
    }
    for (uint32_t j = 0; j < i; ++j)
      if (entries[j].VLANId == e.VLANId) {
        LOG_ERROR("cnaSetVLANIDList: Duplicate VLAN_ID's found");
        *problem = i;
        return CNA_STATUS_CONFIG_CONFLICT;
      }
  }
  return CNA_STATUS_SUCCESS;
}

// ---- setting: library route ---------------------------------------------------------
bool sameVlan(const CNA_VLAN_ID_ENTRY& e, const vkVirtual& v) {
  const bool tagged = e.Tagged == 1;
  if (!tagged && v.bTagged == 0) return true;
  return tagged == (v.bTagged == 1) && e.VLANId == v.VlanId;
}

CNA_STATUS readTeamRecord(const GUID& g, vkTeam& out, const char* what) {
  if (WZVT_STATUS st = cna_wzvt_get_team(&g, &out); st != WZVT_STATUS_SUCCESS) {
    if (what)
      LOG_ERROR("cnaSetVLANIDList: cna_wzvt_get_team(%s) failed with error %u", what, st);
    else
      LOG_ERROR("cnaSetVLANIDList: cna_wzvt_get_team() failed with error %u", st);
    return CNA_STATUS_WZVTAPI_ERROR;
  }
  return CNA_STATUS_SUCCESS;
}

// The team that carries the interface's VLANs (5 when none does yet).
CNA_STATUS carrierOf(const GUID& g, vkTeam& team) {
  std::unique_ptr<vkTeamsList> list(new (std::nothrow) vkTeamsList{});
  if (!list) return CNA_STATUS_MEMORY_ALLOCATION;
  if (WZVT_STATUS st = cna_wzvt_get_teams_list(list.get()); st != WZVT_STATUS_SUCCESS) {
    LOG_ERROR("cnaSetVLANIDList: cna_wzvt_get_teams_list() failed with error %u", st);
    return CNA_STATUS_WZVTAPI_ERROR;
  }
  for (uint32_t i = 0; i < std::min(list->TeamCount, kVkMaxTeams); ++i) {
    const vkTeam& t = list->Teams[i];
    if (t.TeamType != kVkTeamVlanCarrier && cnaSameGuid(t.TeamGuid, g))
      return readTeamRecord(t.TeamGuid, team, cnaGUIDToStr(&t.TeamGuid));
    if (isMember(t, g)) {
      if (t.TeamType == kVkTeamVlanCarrier) return readTeamRecord(t.TeamGuid, team, cnaGUIDToStr(&t.TeamGuid));
      LOG_ERROR("cnaSetVLANIDList: cannot add/remove vlans to/from an enslaved team member");
      return CNA_STATUS_NOT_FOR_INTERFACE;
    }
  }
  return CNA_STATUS_NOT_FOUND;
}

CNA_STATUS createCarrier(const GUID& adapter, vkTeam& team) {
  auto request = cnaNewTeamRecord<vkCreateTeamRequest>();
  if (!request) return CNA_STATUS_MEMORY_ALLOCATION;
  vkCreateTeamRequest& r = *request;
  cnaTextToWide(r.TeamName, 261, kCarrierName);
  r.TeamType = kVkTeamVlanCarrier;
  r.MemberCount = 1;
  r.Members[0] = adapter;
  std::string name = kCarrierName;
  WZVT_STATUS st = cna_wzvt_create_team(&r);
  for (int counter = 1; st == WZVT_STATUS_TEAM_NAME_EXISTS;) {
    char text[64];
    std::snprintf(text, sizeof text, "%s #%d", kCarrierName, ++counter);
    name = text;
    cnaTextToWide(r.TeamName, 261, text);
    st = cna_wzvt_create_team(&r);
  }
  if (st != WZVT_STATUS_SUCCESS) {
    LOG_ERROR("cnaSetVLANIDList: cna_wzvt_create_team(%s) failed with error %u", name.c_str(), st);
    return CNA_STATUS_WZVTAPI_ERROR;
  }
  GUID g{};
  WZVT_STATUS lookup = WZVT_STATUS_COM_FAILURE;
  cna_wzvt_get_team_guid(&g, r.TeamName, &lookup);
  if (lookup != WZVT_STATUS_SUCCESS) {
    LOG_ERROR("cnaSetVLANIDList: cna_wzvt_get_team_guid(%s) failed with error %u", name.c_str(), lookup);
    return CNA_STATUS_WZVTAPI_ERROR;
  }
  return readTeamRecord(g, team, nullptr);
}

CNA_STATUS setOnLibrary(const char* ifName, const CNA_VLAN_ID_ENTRY* entries, uint32_t count) {
  GUID g{};
  cnaStrToGUID(ifName, &g);
  auto team = cnaNewTeamRecord<vkTeam>();
  if (!team) return CNA_STATUS_MEMORY_ALLOCATION;
  CNA_STATUS st = carrierOf(g, *team);
  if (st == CNA_STATUS_NOT_FOUND && count == 0) {
    LOG_ERROR("cnaSetVLANIDList: nothing to remove for this interface!");
    return CNA_STATUS_SUCCESS;
  }
  if (st == CNA_STATUS_NOT_FOUND) {
    if ((st = findUnteamed(g, "cnaSetVLANIDList"))) return st;
    st = createCarrier(g, *team);
  }
  if (st) return st;
  const vkTeam& t = *team;
  std::string teamText = cnaGUIDToStr(&t.TeamGuid);
  if (count == 0 && t.TeamType == kVkTeamVlanCarrier) {
    WZVT_STATUS del = cna_wzvt_delete_team(&t.TeamGuid, 1);
    if (del == WZVT_STATUS_SUCCESS || del == WZVT_STATUS_REBOOT_REQUIRED) return CNA_STATUS_SUCCESS;
    LOG_ERROR("cnaSetVLANIDList: cna_wzvt_delete_team(%s) failed with error %u", teamText.c_str(), del);
    return CNA_STATUS_WZVTAPI_ERROR;
  }
  const uint32_t existing = std::min(t.VirtualsList.VirtualsCount, kVkMaxVirtuals);
  // Old VLANs go first: their room and their names are free for the new ones.
  for (uint32_t v = 0; v < existing; ++v) {
    const vkVirtual& old = t.VirtualsList.Virtuals[v];
    bool wanted = false;
    for (uint32_t i = 0; i < count && !wanted; ++i) wanted = sameVlan(entries[i], old);
    if (wanted) continue;
    if (WZVT_STATUS r = cna_wzvt_team_remove_virtual(&t.TeamGuid, &old.VirtualGuid); r != WZVT_STATUS_SUCCESS) {
      LOG_ERROR("cnaSetVLANIDList: cna_wzvt_team_remove_virtual(x,%s) failed with error %u", cnaGUIDToStr(&old.VirtualGuid),
                r);
      return CNA_STATUS_WZVTAPI_ERROR;
    }
  }
  for (uint32_t i = 0; i < count; ++i) {
    const CNA_VLAN_ID_ENTRY& e = entries[i];
    bool present = false;
    for (uint32_t v = 0; v < existing && !present; ++v) present = sameVlan(e, t.VirtualsList.Virtuals[v]);
    if (present) continue;
    char name[300];
    if (e.Name[0])
      safeStrCopy(name, std::string(e.Name, strnlen(e.Name, sizeof e.Name)).c_str(), 261);
    else
      std::snprintf(name, sizeof name, "%s - VLAN %u", teamText.c_str(), unsigned(e.VLANId));
    char16_t wide[261];
    cnaTextToWide(wide, 261, name);
    const uint32_t untagged = e.Tagged == 1 ? 0 : 1;
    if (WZVT_STATUS r = cna_wzvt_team_add_virtual(&t.TeamGuid, 0, e.VLANId, wide, untagged); r != WZVT_STATUS_SUCCESS) {
      LOG_ERROR("cnaSetVLANIDList: cna_wzvt_team_add_virtual(%s, %u, %s, %s) failed with error %u", teamText.c_str(),
                unsigned(e.VLANId), name, untagged ? "TRUE" : "FALSE", r);
      return CNA_STATUS_WZVTAPI_ERROR;
    }
  }
  LOG_TRACE("cnaSetVLANIDList: COMPLETE");
  return CNA_STATUS_SUCCESS;
}

// ---- setting: legacy route ----------------------------------------------------------
// One change of the utility on a team or an adapter.
struct ToolTarget {
  bool team;
  uint32_t number, type;
  std::string adapter;
  CNA_STATUS change(bool add, uint32_t id) const {
    if (team) return add ? wzvtAddVLANIDToTeam(number, type, id) : wzvtRemoveVLANIDFromTeam(number, type, id);
    return add ? wzvtAddVLANIDToAdapter(adapter.c_str(), id) : wzvtRemoveVLANIDFromAdapter(adapter.c_str(), id);
  }
  void logFailure(bool add, uint32_t id, CNA_STATUS st, bool undo) const {
    char text[256];
    if (team)
      std::snprintf(text, sizeof text, "cnaSetVLANIDList: %s( %u, %u, %d ) failed with error %u",
                    add ? "wzvtAddVLANIDToTeam" : "wzvtRemoveVLANIDFromTeam", number, type, int(id), st);
    else
      std::snprintf(text, sizeof text, "cnaSetVLANIDList: %s( %s, %d ) failed with error %u",
                    add ? "wzvtAddVLANIDToAdapter" : "wzvtRemoveVLANIDFromAdapter", adapter.c_str(), int(id), st);
    if (undo)
      LOG_TRACE("%s", text);
    else
      LOG_ERROR("%s", text);
  }
};

CNA_STATUS setOnTool(const char* ifName, const cnaInterface& itf, const CNA_VLAN_ID_ENTRY* entries, uint32_t count,
                     uint32_t* problem) {
  CNA_VLAN_ID_ENTRY* old = nullptr;
  uint32_t oldCount = 0;
  if (CNA_STATUS st = cnaGetVLANIDList(ifName, &old, &oldCount)) {
    LOG_ERROR("cnaSetVLANIDList: call to cnaGetVLANIDList() failed with error %u", st);
    *problem = 8;
    return st;
  }
  // An interface without VLANs has an empty existing list: its first VLAN is added.
  std::vector<uint32_t> removals, additions;
  for (uint32_t v = 0; v < oldCount; ++v) {
    bool wanted = false;
    for (uint32_t i = 0; i < count && !wanted; ++i) wanted = entries[i].VLANId == old[v].VLANId;
    if (!wanted) removals.push_back(old[v].VLANId);
  }
  for (uint32_t i = 0; i < count; ++i) {
    bool present = false;
    for (uint32_t v = 0; v < oldCount && !present; ++v) present = entries[i].VLANId == old[v].VLANId;
    if (!present) additions.push_back(entries[i].VLANId);
  }
  std::free(old);
  ToolTarget target{itf.isTeam != 0, 0, 0, {}};
  if (target.team) {
    auto attr = cnaNewTeamRecord<deviceAttr>();
    if (!attr) return CNA_STATUS_MEMORY_ALLOCATION;
    if (uint32_t st = getDeviceAttrFromGUID(ifName, attr.get())) {
      LOG_ERROR("Error %u retrieving team info from Registry", st);
      return st;
    }
    target.number = attr->teamId;
    target.type = wzvtTeamModeToTeamType(attr->teamMode);
  } else {
    wzvtAdapterEntry* adapters = nullptr;
    uint32_t n = 0;
    if (CNA_STATUS st = wzvtGetAllAdapters(&adapters, &n)) {
      LOG_INFO("cnaSetVLANIDList: wzvtGetAllAdapters failed with error : %u", st);
      std::free(adapters);
      return st;
    }
    for (uint32_t a = 0; a < n; ++a)
      if (std::memcmp(adapters[a].mac, itf.currentMAC.addr, 6) == 0)
        target.adapter = std::string(adapters[a].name, strnlen(adapters[a].name, 31));
    std::free(adapters);
    if (target.adapter.empty()) {
      LOG_INFO("cnaSetVLANIDList: interface name does not translate to wzvt ethX value: %s", ifName);
      return CNA_STATUS_NOT_FOR_INTERFACE;
    }
  }
  std::vector<uint32_t> removed, added;
  CNA_STATUS failed = CNA_STATUS_SUCCESS;
  auto apply = [&](const std::vector<uint32_t>& ids, bool add, std::vector<uint32_t>& done) {
    for (uint32_t id : ids) {
      if (failed) return;
      failed = target.change(add, id);
      plat::sleepMs(kToolChangeMs);
      if (failed)
        target.logFailure(add, id, failed, false);
      else
        done.push_back(id);
    }
  };
  apply(removals, false, removed);
  apply(additions, true, added);
  if (!failed) return CNA_STATUS_SUCCESS;
  auto undo = [&](const std::vector<uint32_t>& ids, bool add) {
    for (uint32_t id : ids) {
      CNA_STATUS st = target.change(add, id);
      if (st) target.logFailure(add, id, st, true);
      if (target.team || st) plat::sleepMs(kToolChangeMs);
    }
  };
  undo(added, false);
  undo(removed, true);
  return failed;
}

}  // namespace

CNA_STATUS vkGetVLANIDList(const char* ifName, CNA_VLAN_ID_ENTRY** list, uint32_t* count) {
  if (!ifName || !list || !count) return CNA_STATUS_INVALID_PARAMETER;
  *list = nullptr;
  *count = 0;
  GUID g{};
  cnaStrToGUID(ifName, &g);
  std::unique_ptr<vkTeamsList> teams(new (std::nothrow) vkTeamsList{});
  if (!teams) return CNA_STATUS_MEMORY_ALLOCATION;
  if (WZVT_STATUS st = cna_wzvt_get_teams_list(teams.get()); st != WZVT_STATUS_SUCCESS) {
    LOG_ERROR("vkGetVLANIDList: cna_wzvt_get_teams_list() failed with error %u", st);
    return CNA_STATUS_WZVTAPI_ERROR;
  }
  VlanList out;
  CNA_STATUS status = CNA_STATUS_NOT_FOUND;
  for (uint32_t i = 0; i < std::min(teams->TeamCount, kVkMaxTeams) && status == CNA_STATUS_NOT_FOUND; ++i) {
    const vkTeam& t = teams->Teams[i];
    const bool named = cnaSameGuid(t.TeamGuid, g) || std::strcmp(cnaWStrToStr(t.TeamName), ifName) == 0;
    if (named && t.TeamType != kVkTeamVlanCarrier) {
      status = listOfVirtuals(out, t);
      continue;
    }
    for (uint32_t v = 0; v < std::min(t.VirtualsList.VirtualsCount, kVkMaxVirtuals); ++v)
      if (cnaSameGuid(t.VirtualsList.Virtuals[v].VirtualGuid, g)) {
        CNA_VLAN_ID_ENTRY* e = out.grow();
        if (!e) return CNA_STATUS_MEMORY_ALLOCATION;
        fillFromVirtual(*e, t.VirtualsList.Virtuals[v]);
        status = CNA_STATUS_SUCCESS;
        break;
      }
    if (status != CNA_STATUS_NOT_FOUND || !isMember(t, g)) continue;
    if (t.TeamType != kVkTeamVlanCarrier) {
      LOG_TRACE("vkGetVLANIDList: an adapter enslaved by a team cannot have vlans");
      return CNA_STATUS_NOT_FOR_INTERFACE;
    }
    status = listOfVirtuals(out, t);
  }
  teams.reset();
  if (status == CNA_STATUS_NOT_FOUND) status = findUnteamed(g, "vkGetVLANIDList");
  if (status == CNA_STATUS_SUCCESS) out.handOut(list, count);
  return status;
}

CNA_EXPORT CNA_STATUS cnaGetVLANIDListExistingIFs(const char* ifName, CNA_VLAN_ID_ENTRY** list, uint32_t* count,
                                                  const cnaInterface* interfaces, int32_t interfaceCount) {
  if (!gLibraryLoaded) return CNA_STATUS_LIBRARY_NOT_LOADED;
  if (!ifName || !list || !count || !interfaces || interfaceCount <= 0) return CNA_STATUS_INVALID_PARAMETER;
  *list = nullptr;
  *count = 0;
  if (gTeamingLibraryAvailable) return vkGetVLANIDList(ifName, list, count);
  HostSnapshotScope snapshot;  // the walk reads each VLAN interface's attributes
  VlanList out;
  CNA_STATUS st = toolVlanList(ifName, out, interfaces, interfaceCount);
  if (st == CNA_STATUS_SUCCESS) out.handOut(list, count);
  return st;
}

CNA_EXPORT CNA_STATUS cnaGetVLANIDList(const char* ifName, CNA_VLAN_ID_ENTRY** list, uint32_t* count) {
  if (!gLibraryLoaded) return CNA_STATUS_LIBRARY_NOT_LOADED;
  if (!ifName || !list || !count) return CNA_STATUS_INVALID_PARAMETER;
  *list = nullptr;
  *count = 0;
  if (gTeamingLibraryAvailable) return vkGetVLANIDList(ifName, list, count);
  HostSnapshotScope snapshot;  // the interface list and the walk over it see one host
  cnaLiveInterfaces itfs;
  if (itfs.status) {
    LOG_ERROR("cnaGetVLANIDList: call to cnaGetInterfaces() failed with %u", itfs.status);
    return itfs.status;
  }
  return cnaGetVLANIDListExistingIFs(ifName, list, count, itfs.items, static_cast<int32_t>(itfs.count));
}

CNA_EXPORT CNA_STATUS cnaSetVLANIDList(const char* ifName, const CNA_VLAN_ID_ENTRY* entries, uint32_t count,
                                       uint32_t* problem) {
  if (!gLibraryLoaded) return CNA_STATUS_LIBRARY_NOT_LOADED;
  if (!ifName || !entries || !problem) return CNA_STATUS_INVALID_PARAMETER;
  *problem = 0;
  cnaInterface itf{};
  if (CNA_STATUS st = cnaGetInterfaceV2(ifName, &itf, 1)) {
    LOG_ERROR("cnaSetVLANIDList: %s call to cnaGetInterface() failed with error %u", ifName, st);
    return st;
  }
  if (itf.isVLAN) {
    LOG_INFO("cnaSetVLANIDList: %s cannot configure a vlan for a vlan", ifName);
    return CNA_STATUS_NOT_FOR_INTERFACE;
  }
  if (!itf.isTarvex) {
    LOG_INFO("cnaSetVLANIDList: %s interface must be a Tarvex port", ifName);
    return CNA_STATUS_NOT_FOR_INTERFACE;
  }
  const bool library = gTeamingLibraryAvailable != 0;
  if (itf.isTeam) {
    const uint32_t limit = library ? kLibraryVlanLimit : toolTeamVlanLimit();
    if (count > limit) {
      LOG_ERROR("cnaSetVLANIDList: Only %d vlans may be applied to a team", int(limit));
      *problem = 1;
      return CNA_STATUS_OUT_OF_RANGE;
    }
  } else {
    const uint32_t limit = library ? kLibraryVlanLimit : kToolAdapterVlanLimit;
    if (count > limit) {
      LOG_ERROR("cnaSetVLANIDList: Only %d vlans may be applied to a adapter", int(limit));
      *problem = 1;
      return CNA_STATUS_OUT_OF_RANGE;
    }
  }
  if (CNA_STATUS st = checkEntries(entries, count, problem)) return st;
  return library ? setOnLibrary(ifName, entries, count) : setOnTool(ifName, itf, entries, count, problem);
}
