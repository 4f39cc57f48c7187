// Teams: creating and deleting them, reading them back and changing them, on
// the teaming client library or the legacy utility.
#include "cnaPortPlaces.h"
#include "cnaTeamOps.h"
#include "cnaCommon.h"
#include "cnaConversions.h"
#include "cnaHostSnapshot.h"
#include "cnaInterfaces.h"
#include "cnaMVCacheEnrich.h"
#include "cnaPortReady.h"
#include "cnaTeamConfig.h"
#include "cnaTeams.h"
#include "cnaUtil.h"
#include "cnaWMI.h"
#include "cnaWzvtTool.h"
#include "netMIVOAPIMain.h"
#include "plat/clock.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#define CNA_LOG_UNIT "cnaTeams"
#include "cnaLog.h"

namespace {

constexpr uint32_t kIfNameSize = 128;
constexpr uint32_t kMaxConfigMembers = 8;
constexpr uint32_t kToolSettleMs = 20000;
constexpr uint32_t kToolChangeMs = 10000;
constexpr uint32_t kToolLookupMs = 30000;

bool teamModeAccepted(uint32_t mode) {
  return mode == CNA_TEAM_ACTIVE_BACKUP || mode == CNA_TEAM_LINKAGGREGATION || mode == CNA_TEAM_STATIC_802_3 ||
         mode == CNA_TEAM_LOAD_BALANCE;
}

// Mode 1: a primary that is named must be one of the members.
bool primaryIsMember(const CNA_TEAM_CONFIG& c) {
  if (c.Mode != CNA_TEAM_ACTIVE_BACKUP || !c.u.activeBackup.Primary[0]) return true;
  for (uint32_t i = 0; i < c.MemberCount; ++i)
    if (std::strncmp(c.Members[i], c.u.activeBackup.Primary, kIfNameSize) == 0) return true;
  return false;
}

// The mode and member count checks shared by create and change.
CNA_STATUS checkConfig(const CNA_TEAM_CONFIG& c, const char* fn) {
  if (!teamModeAccepted(c.Mode)) {
    LOG_INFO("%s: invalid team mode: %u=%s", fn, c.Mode, cnaTeamModeToStr(c.Mode));
    return CNA_STATUS_OUT_OF_RANGE;
  }
  // The record holds eight member names: a larger count names none beyond them.
  if (c.MemberCount == 0 || c.MemberCount > kMaxConfigMembers) {
    LOG_INFO("%s: too few members: %u", fn, c.MemberCount);
    return CNA_STATUS_OUT_OF_RANGE;
  }
  return CNA_STATUS_SUCCESS;
}

CNA_STATUS checkPrimary(const CNA_TEAM_CONFIG& c, const char* fn) {
  if (primaryIsMember(c)) return CNA_STATUS_SUCCESS;
  LOG_INFO("%s: activeBackup::Primary value [%s] must be a member", fn, c.u.activeBackup.Primary);
  return CNA_STATUS_CONFIG_CONFLICT;
}

GUID guidOf(const char* text) {
  GUID g{};
  cnaStrToGUID(text, &g);
  return g;
}

// The request's name numbered for another try: "%.240s - %d".
template <size_t N>
void numberName(char16_t (&name)[N], const std::string& base, int counter) {
  char text[N];
  std::snprintf(text, sizeof text, "%.240s - %d", base.c_str(), counter);
  cnaTextToWide(name, N, text);
}

// ---- library route ------------------------------------------------------------------
CNA_STATUS createOnLibrary(const CNA_TEAM_CONFIG& c, char* ifName, uint32_t ifNameSize) {
  if (CNA_STATUS st = checkConfig(c, "cnaCreateTeam")) return st;
  auto unteamed = cnaNewTeamRecord<vkAdapterList>();
  auto request = cnaNewTeamRecord<vkCreateTeamRequest>();
  if (!unteamed || !request) return CNA_STATUS_MEMORY_ALLOCATION;
  if (WZVT_STATUS st = cna_wzvt_get_unteamed_adapters_list(unteamed.get()); st != WZVT_STATUS_SUCCESS) {
    LOG_INFO("cnaCreateTeam: cna_wzvt_get_unteamed_adapters_list() failed with error %u", st);
    return CNA_STATUS_WZVTAPI_ERROR;
  }
  bool allFree = true;
  for (uint32_t m = 0; m < c.MemberCount; ++m) {
    bool found = false;
    for (uint32_t i = 0; i < std::min(unteamed->Count, kVkMaxAdapters) && !found; ++i)
      found = std::strncmp(c.Members[m], cnaGUIDToStr(&unteamed->Adapters[i].AdapterGUID), kIfNameSize) == 0;
    if (!found) {
      LOG_INFO("cnaCreateTeam: member %s invalid, or already assigned", c.Members[m]);
      allFree = false;
    }
  }
  if (!allFree) return CNA_STATUS_NOT_FOUND;
  if (CNA_STATUS st = checkPrimary(c, "cnaCreateTeam")) return st;
  vkCreateTeamRequest& r = *request;
  cnaTeamConfigToCreateRequest(c, r);
  for (uint32_t m = 0; m < r.MemberCount; ++m) LOG_TRACE("cnaCreateTeam: adding member %s", c.Members[m]);
  const std::string base = cnaWStrToStr(r.TeamName);
  WZVT_STATUS st = cna_wzvt_create_team(&r);
  for (int counter = 1; st == WZVT_STATUS_TEAM_NAME_EXISTS;) {
    numberName(r.TeamName, base, ++counter);
    st = cna_wzvt_create_team(&r);
  }
  if (st != WZVT_STATUS_SUCCESS && st != WZVT_STATUS_REBOOT_REQUIRED) {
    LOG_INFO("cnaCreateTeam: cna_wzvt_create_team() failed with error %u", st);
    return st == WZVT_STATUS_INVALID_MAC ? CNA_STATUS_INVALID_MAC : CNA_STATUS_WZVTAPI_ERROR;
  }
  GUID team{};
  WZVT_STATUS lookup = WZVT_STATUS_COM_FAILURE;
  cna_wzvt_get_team_guid(&team, r.TeamName, &lookup);
  if (lookup == WZVT_STATUS_SUCCESS) {
    safeStrCopy(ifName, cnaGUIDToStr(&team), ifNameSize);
    return CNA_STATUS_SUCCESS;
  }
  // A team that needs a restart may not be listed yet: no name to hand out.
  if (lookup == WZVT_STATUS_INVALID_TEAM) return CNA_STATUS_SUCCESS;
  LOG_INFO("cnaCreateTeam: cna_wzvt_get_team_guid() failed with error %u", lookup);
  return CNA_STATUS_WZVTAPI_ERROR;
}

// ---- legacy route -------------------------------------------------------------------
struct ToolAdapters {
  wzvtAdapterEntry* items = nullptr;
  uint32_t count = 0;
  ~ToolAdapters() { std::free(items); }
};

void waitForInterface(const char* ndisName) {
  if (ndisName[0]) waitForPortReadyWithWmiIFInstance(ndisName);
}

bool sameMac(const uint8_t* a, const MACADDR& b) { return std::memcmp(a, b.addr, 6) == 0; }

// The team interface that the teaming driver made for a team number.
CNA_STATUS findTeamIfNameImpl(const char* portReadyKey, uint32_t number, uint32_t type, char* name) {
  std::memset(name, 0, kIfNameSize);
  for (int attempt = 0; attempt < 4; ++attempt) {
    if (portReadyKey && portReadyKey[0]) waitForPortReadyWithWmiIFInstance(portReadyKey);
    plat::sleepMs(kToolLookupMs);
    HostSnapshotScope snapshot;  // one per attempt: the host changes between them
    cnaLiveInterfaces itfs;
    if (itfs.status) {
      LOG_ERROR("findTeamIfName: failed to get team characteristics from registry %u", itfs.status);
      return itfs.status;
    }
    const cnaInterface* list = itfs.items;
    auto attr = cnaNewTeamRecord<deviceAttr>();
    for (uint32_t i = 0; attr && i < itfs.count; ++i) {
      if (!list[i].isTarvex || !list[i].isTeam) continue;
      if (uint32_t st = getDeviceAttrFromGUID(list[i].name, attr.get())) {
        LOG_INFO("findTeamIfName: getDeviceAttrFromGUID(%s) failed with error %u", list[i].name, st);
        continue;
      }
      if (attr->teamId == number && attr->teamMode != 0) {
        safeStrCopy(name, list[i].name, kIfNameSize);
        LOG_INFO("findTeamIfName: Interface %s matches new team %u %u", name, number, type);
      }
    }
    if (name[0]) return CNA_STATUS_SUCCESS;
    LOG_ERROR("findTeamIfName: Interface not found with matching team id %u %u", number, type);
  }
  return CNA_STATUS_NOT_FOUND;
}

CNA_STATUS createOnTool(const CNA_TEAM_CONFIG& c, char* ifName) {
  // The utility's own numbering of team types holds.
  uint32_t type = c.Mode == CNA_TEAM_ACTIVE_BACKUP                                 ? wzvtTeamModeToTeamType(c.Mode)
                  : c.Mode == CNA_TEAM_BALANCE_TLB || c.Mode == CNA_TEAM_LOAD_BALANCE ? wzvtTeamModeToTeamType(CNA_TEAM_LOAD_BALANCE)
                                                                                   : 0;
  if (!type) {
    LOG_INFO("cnaCreateTeam: invalid team mode: %u=%s", c.Mode, cnaTeamModeToStr(c.Mode));
    return CNA_STATUS_OUT_OF_RANGE;
  }
  if (c.MemberCount == 0 || c.MemberCount > kMaxConfigMembers) {
    LOG_INFO("cnaCreateTeam: too few members: %u", c.MemberCount);
    return CNA_STATUS_OUT_OF_RANGE;
  }
  ToolAdapters adapters;
  if (CNA_STATUS st = wzvtGetAllAdapters(&adapters.items, &adapters.count)) {
    LOG_INFO("cnaCreateTeam: wzvtGetAllAdapters failed with error : %u", st);
    return st;
  }
  cnaLiveInterfaces itfs;
  if (itfs.status != CNA_STATUS_SUCCESS) {
    LOG_INFO("cnaCreateTeam: the host's interfaces cannot be read");
    return CNA_STATUS_NOT_FOUND;
  }
  char toolNames[kMaxConfigMembers][128] = {};
  for (uint32_t m = 0; m < c.MemberCount; ++m) {
    const cnaInterface* itf = nullptr;
    for (uint32_t i = 0; i < itfs.count && !itf; ++i)
      if (std::strncmp(itfs.items[i].name, c.Members[m], kIfNameSize) == 0) itf = &itfs.items[i];
    if (!itf) {
      LOG_ERROR("cnaCreateTeam: Team member not found: %s", c.Members[m]);
      return CNA_STATUS_NOT_FOUND;
    }
    if (itf->isSlave) {
      LOG_INFO("cnaCreateTeam: member must not be part of another team or VLAN: %s", c.Members[m]);
      return CNA_STATUS_NOT_FOR_INTERFACE;
    }
    if (itf->isTeam || itf->isVLAN) {
      LOG_INFO("cnaCreateTeam: member must not be a virtual port: %s", c.Members[m]);
      return CNA_STATUS_NOT_FOR_INTERFACE;
    }
    if (!itf->isTarvex) {
      LOG_INFO("cnaCreateTeam: member must be a Tarvex Port: %s", c.Members[m]);
      return CNA_STATUS_NOT_FOR_INTERFACE;
    }
    for (uint32_t a = 0; a < adapters.count; ++a)
      if (sameMac(adapters.items[a].mac, itf->currentMAC) || sameMac(adapters.items[a].mac, itf->permanentMAC))
        safeStrCopy(toolNames[m], adapters.items[a].name, sizeof toolNames[m]);
    if (!toolNames[m][0]) {
      LOG_ERROR("cnaCreateTeam: member does not translate to wzvt ethX value: %s", c.Members[m]);
      return CNA_STATUS_NOT_FOR_INTERFACE;
    }
  }
  wzvtTeamEntry* teams = nullptr;
  uint32_t teamCount = 0;
  if (CNA_STATUS st = wzvtGetAllTeams(&teams, &teamCount)) {
    LOG_TRACE("cnaCreateTeam: getAllTeams() failed with error %u", st);
    std::free(teams);
    return st;
  }
  uint32_t number = 1;
  for (uint32_t i = 0; i < teamCount;) {
    if (teams[i].number == number) {
      ++number;
      i = 0;
    } else {
      ++i;
    }
  }
  std::free(teams);
  if (CNA_STATUS st = wzvtCreateTeam(number, type, toolNames[0])) {
    LOG_TRACE("cnaCreateTeam: wzvtCreateTeam( %u, %u, %s ) failed with error %u", number, type, toolNames[0], st);
    return st;
  }
  char firstNdis[128] = {};
  getNDisInstanceNameFromDeviceGUID(c.Members[0], firstNdis, sizeof firstNdis);
  waitForInterface(firstNdis);
  plat::sleepMs(kToolSettleMs);
  CNA_STATUS failed = CNA_STATUS_SUCCESS;
  for (uint32_t m = 1; m < c.MemberCount && !failed; ++m) {
    if ((failed = wzvtAppendTeamMember(number, type, toolNames[m]))) {
      LOG_TRACE("cnaCreateTeam: wzvtAppendTeamMember( %u, %u, %s ) failed with error %u", number, type, toolNames[m],
                failed);
    } else if ((failed = findTeamIfNameImpl(firstNdis, number, type, ifName))) {
      LOG_TRACE("cnaCreateTeam: team not found ( %u, %u ) - rollback", number, type);
    }
  }
  if (failed) {
    if (wzvtDeleteTeam(number, type)) LOG_TRACE("cnaCreateTeam: rollback with wzvtDeleteTeam( %u, %u ) failed", number, type);
    waitForInterface(firstNdis);
    plat::sleepMs(kToolSettleMs);
    std::memset(ifName, 0, kIfNameSize);
    return failed;
  }
  waitForInterface(firstNdis);
  if (ifName[0]) {
    char teamNdis[128] = {};
    getNDisInstanceNameFromDeviceGUID(ifName, teamNdis, sizeof teamNdis);
    waitForInterface(teamNdis);
  }
  return CNA_STATUS_SUCCESS;
}

CNA_STATUS deleteOnTool(const char* name) {
  auto attr = cnaNewTeamRecord<deviceAttr>();
  if (!attr) return CNA_STATUS_MEMORY_ALLOCATION;
  if (uint32_t st = getDeviceAttrFromGUID(name, attr.get())) {
    LOG_TRACE("cnaDeleteTeam: failed to get team characteristics from registry");
    return st;
  }
  if (!attr->isVirtual || attr->teamId == 0 || attr->isVLAN) {
    LOG_TRACE("cnaDeleteTeam: %s isn't a team", name);
    return CNA_STATUS_NOT_FOR_INTERFACE;
  }
  uint32_t type = wzvtTeamModeToTeamType(attr->teamMode);
  CNA_STATUS st = wzvtDeleteTeam(attr->teamId, type);
  plat::sleepMs(kToolChangeMs);
  if (st) LOG_TRACE("cnaDeleteTeam: wzvtDeleteTeam( %u, %u ) failed with error %u", attr->teamId, type, st);
  return st;
}

// ---- reading --------------------------------------------------------------------------
// The team of an interface name on the library route, not the VLAN carrier.
CNA_STATUS libraryTeam(const char* name, vkTeam& team, const char* fn) {
  GUID g = guidOf(name);
  CNA_STATUS st = vkGetTeamFromGUID(&g, &team);
  if (st) {
    LOG_INFO("%s: Team interface not found: %s", fn, name);
    return st;
  }
  if (team.TeamType == kVkTeamVlanCarrier) {
    LOG_INFO("%s: Not a Team: %s", fn, name);
    return CNA_STATUS_NOT_FOUND;
  }
  return CNA_STATUS_SUCCESS;
}

CNA_STATUS teamConfigFromTool(const char* name, CNA_TEAM_CONFIG& c) {
  CNA_TEAM_PROPERTIES p{};
  if (CNA_STATUS st = cnaGetTeamProperties(name, &p)) {
    LOG_TRACE("cnaGetTeamConfig: cnaGetTeamProperties(%s) failed with error %u", name, st);
    return st;
  }
  c.Mode = p.Mode;
  if (p.Mode != CNA_TEAM_ACTIVE_BACKUP && p.Mode != CNA_TEAM_BALANCE_TLB && p.Mode != CNA_TEAM_LOAD_BALANCE) {
    LOG_TRACE("Unexpected error");
    return CNA_STATUS_NOT_FOR_PORT_TYPE;
  }
  c.MemberCount = p.MemberCount;
  std::memcpy(c.Members, p.Members, sizeof c.Members);
  if (p.Mode != CNA_TEAM_ACTIVE_BACKUP) return CNA_STATUS_SUCCESS;
  cnaLiveInterfaces itfs;
  if (itfs.status) {
    LOG_TRACE("cnaGetTeamConfig: call to cnaGetInterfaces() failed with %u", itfs.status);
    return itfs.status;
  }
  for (uint32_t m = 0; m < c.MemberCount; ++m)
    for (uint32_t i = 0; i < itfs.count; ++i)
      if (std::strncmp(itfs.items[i].name, c.Members[m], kIfNameSize) == 0 &&
          sameMac(p.MACAddress, itfs.items[i].currentMAC))
        safeStrCopy(c.u.activeBackup.Primary, c.Members[m], sizeof c.u.activeBackup.Primary);
  return CNA_STATUS_SUCCESS;
}

// Members of the record that the team lacks are added, members the record
// does not name are removed; every refusal is logged and reported.
CNA_STATUS alignMembers(const vkTeam& team, const CNA_TEAM_CONFIG& c) {
  CNA_STATUS result = CNA_STATUS_SUCCESS;
  auto accepted = [](WZVT_STATUS st) { return st == WZVT_STATUS_SUCCESS || st == WZVT_STATUS_REBOOT_REQUIRED; };
  const uint32_t have = std::min(team.MemberCount, kVkMaxMembers);
  for (uint32_t m = 0; m < c.MemberCount; ++m) {
    GUID g = guidOf(c.Members[m]);
    bool present = false;
    for (uint32_t i = 0; i < have && !present; ++i) present = cnaSameGuid(team.Members[i].AdapterGUID, g);
    if (present) continue;
    if (WZVT_STATUS st = cna_wzvt_team_add_adapter(&team.TeamGuid, &g); !accepted(st)) {
      LOG_INFO("cnaSetTeamConfig: cna_wzvt_team_add_adapter(%s) failed with error %u", c.Members[m], st);
      result = CNA_STATUS_WZVTAPI_ERROR;
    }
  }
  for (uint32_t i = 0; i < have; ++i) {
    const GUID& g = team.Members[i].AdapterGUID;
    bool wanted = false;
    for (uint32_t m = 0; m < c.MemberCount && !wanted; ++m) wanted = cnaSameGuid(guidOf(c.Members[m]), g);
    if (wanted) continue;
    if (WZVT_STATUS st = cna_wzvt_team_remove_adapter(&team.TeamGuid, &g); !accepted(st)) {
      LOG_INFO("cnaSetTeamConfig: cna_wzvt_team_remove_adapter(%s) failed with error %u", cnaGUIDToStr(&g), st);
      result = CNA_STATUS_WZVTAPI_ERROR;
    }
  }
  return result;
}

CNA_STATUS changeMember(const char* teamName, const char* memberName, bool add) {
  const char* fn = add ? "cnaAddTeamMember" : "cnaRemoveTeamMember";
  if (!gLibraryLoaded) return CNA_STATUS_LIBRARY_NOT_LOADED;
  if (!teamName || !memberName) return CNA_STATUS_INVALID_PARAMETER;
  if (!gTeamingLibraryAvailable) return CNA_STATUS_NOT_SUPPORTED;
  GUID member = guidOf(memberName);
  auto team = cnaNewTeamRecord<vkTeam>();
  if (!team) return CNA_STATUS_MEMORY_ALLOCATION;
  if (CNA_STATUS st = libraryTeam(teamName, *team, fn)) return st;
  WZVT_STATUS st = add ? cna_wzvt_team_add_adapter(&team->TeamGuid, &member)
                       : cna_wzvt_team_remove_adapter(&team->TeamGuid, &member);
  if (st == WZVT_STATUS_SUCCESS || st == WZVT_STATUS_REBOOT_REQUIRED) return CNA_STATUS_SUCCESS;
  LOG_INFO("%s: %s() failed with error %u", fn, add ? "cna_wzvt_team_add_adapter" : "cna_wzvt_team_remove_adapter", st);
  return CNA_STATUS_WZVTAPI_ERROR;
}

}  // namespace

CNA_STATUS findTeamIfName(const char* portReadyKey, uint32_t number, uint32_t type, char* name) {
  if (!name) return CNA_STATUS_INVALID_PARAMETER;
  return findTeamIfNameImpl(portReadyKey, number, type, name);
}

// ---- exports ----------------------------------------------------------------------------
CNA_EXPORT CNA_STATUS cnaCreateTeam(const CNA_TEAM_CONFIG* config, char* ifName, uint32_t ifNameSize) {
  if (!gLibraryLoaded) return CNA_STATUS_LIBRARY_NOT_LOADED;
  if (!config || !ifName) return CNA_STATUS_INVALID_PARAMETER;
  if (ifNameSize < kIfNameSize) {
    LOG_INFO("IfNameSize too small");
    return CNA_STATUS_OUT_OF_RANGE;
  }
  std::memset(ifName, 0, ifNameSize);
  return gTeamingLibraryAvailable ? createOnLibrary(*config, ifName, ifNameSize) : createOnTool(*config, ifName);
}

CNA_EXPORT CNA_STATUS cnaDeleteTeam(const char* teamIfName) {
  if (!gLibraryLoaded) return CNA_STATUS_LIBRARY_NOT_LOADED;
  if (!teamIfName) return CNA_STATUS_INVALID_PARAMETER;
  if (!gTeamingLibraryAvailable) return deleteOnTool(teamIfName);
  GUID g = guidOf(teamIfName);
  if (CNA_STATUS st = vkGetTeamFromGUID(&g, nullptr)) {
    LOG_ERROR("cnaDeleteTeam: vkGetTeamFromGUID() returned error %u", st);
    return st;
  }
  WZVT_STATUS st = cna_wzvt_delete_team(&g, 1);
  if (st == WZVT_STATUS_SUCCESS || st == WZVT_STATUS_REBOOT_REQUIRED) return CNA_STATUS_SUCCESS;
  LOG_ERROR("cnaDeleteTeam: cna_wzvt_delete_team( %s, 1 ) returned error %d", cnaGUIDToStr(&g), int(st));
  return CNA_STATUS_WZVTAPI_ERROR;
}

CNA_EXPORT CNA_STATUS cnaGetTeamConfig(const char* teamIfName, CNA_TEAM_CONFIG* config) {
  if (!gLibraryLoaded) return CNA_STATUS_LIBRARY_NOT_LOADED;
  if (!teamIfName || !config) return CNA_STATUS_INVALID_PARAMETER;
  std::memset(config, 0, sizeof *config);
  if (!gTeamingLibraryAvailable) return teamConfigFromTool(teamIfName, *config);
  auto team = cnaNewTeamRecord<vkTeam>();
  if (!team) return CNA_STATUS_MEMORY_ALLOCATION;
  GUID g = guidOf(teamIfName);
  if (CNA_STATUS st = vkGetTeamFromGUID(&g, team.get())) {
    LOG_INFO("cnaGetTeamConfig: Team interface not found: %s", teamIfName);
    return st;
  }
  if (!cnaTeamConfigFromTeam(*team, *config)) {
    LOG_INFO("cnaGetTeamConfig: Not a Team: %s", teamIfName);
    return CNA_STATUS_NOT_FOUND;
  }
  return CNA_STATUS_SUCCESS;
}

CNA_EXPORT CNA_STATUS cnaSetTeamConfig(const char* teamIfName, const CNA_TEAM_CONFIG* config) {
  if (!gLibraryLoaded) return CNA_STATUS_LIBRARY_NOT_LOADED;
  if (!teamIfName || !config) return CNA_STATUS_INVALID_PARAMETER;
  if (!gTeamingLibraryAvailable) return CNA_STATUS_NOT_SUPPORTED;
  auto team = cnaNewTeamRecord<vkTeam>();
  auto request = cnaNewTeamRecord<vkModifyTeamRequest>();
  if (!team || !request) return CNA_STATUS_MEMORY_ALLOCATION;
  if (CNA_STATUS st = libraryTeam(teamIfName, *team, "cnaSetTeamConfig")) return st;
  if (CNA_STATUS st = checkConfig(*config, "cnaSetTeamConfig")) return st;
  if (CNA_STATUS st = checkPrimary(*config, "cnaSetTeamConfig")) return st;
  vkModifyTeamRequest& r = *request;
  cnaTeamConfigToModifyRequest(*config, team->TeamGuid, r);
  const std::string base = cnaWStrToStr(r.TeamName);
  WZVT_STATUS st = cna_wzvt_modify_team(&r);
  for (int counter = 1; st == WZVT_STATUS_TEAM_NAME_EXISTS;) {
    numberName(r.TeamName, base, ++counter);
    st = cna_wzvt_modify_team(&r);
  }
  if (st == WZVT_STATUS_SUCCESS || st == WZVT_STATUS_REBOOT_REQUIRED) return alignMembers(*team, *config);
  LOG_INFO("cnaSetTeamConfig: cna_wzvt_modify_team() failed with error %u", st);
  if (st == WZVT_STATUS_INVALID_MAC) return CNA_STATUS_INVALID_MAC;
  if (st == WZVT_STATUS_INVALID_PRIMARY) return CNA_STATUS_INVALID_PREFERRED_PRIMARY;
  return CNA_STATUS_WZVTAPI_ERROR;
}

CNA_EXPORT CNA_STATUS cnaAddTeamMember(const char* teamIfName, const char* memberIfName) {
  return changeMember(teamIfName, memberIfName, true);
}

CNA_EXPORT CNA_STATUS cnaRemoveTeamMember(const char* teamIfName, const char* memberIfName) {
  return changeMember(teamIfName, memberIfName, false);
}

CNA_EXPORT CNA_STATUS cnaGetTeamProperties(const char* teamIfName, CNA_TEAM_PROPERTIES* p) {
  if (!gLibraryLoaded) return CNA_STATUS_LIBRARY_NOT_LOADED;
  if (!teamIfName || !p) return CNA_STATUS_INVALID_PARAMETER;
  std::memset(p, 0, sizeof *p);
  cnaInterface itf{};
  if (CNA_STATUS st = cnaGetInterface(teamIfName, &itf)) {
    LOG_INFO("cnaGetTeamProperties: Team interface not found: %s", teamIfName);
    return st;
  }
  if (!itf.isTeam) {
    LOG_TRACE("cnaGetTeamProperties: %s is not a team", teamIfName);
    return CNA_STATUS_NOT_FOR_PORT_TYPE;
  }
  if (gTeamingLibraryAvailable) {
    auto team = cnaNewTeamRecord<vkTeam>();
    if (!team) return CNA_STATUS_MEMORY_ALLOCATION;
    GUID g = guidOf(teamIfName);
    if (CNA_STATUS st = vkGetTeamFromGUID(&g, team.get())) {
      LOG_INFO("cnaGetTeamProperties: Team interface not found: %s", teamIfName);
      return st;
    }
    safeStrCopy(p->Name, teamIfName, sizeof p->Name);
    p->Status = itf.status;
    std::memcpy(p->MACAddress, team->TeamMac, 6);
    p->MemberCount = std::min(team->MemberCount, kMaxConfigMembers);
    for (uint32_t i = 0; i < p->MemberCount; ++i)
      safeStrCopy(p->Members[i], cnaGUIDToStr(&team->Members[i].AdapterGUID), sizeof p->Members[i]);
    p->Mode = cnaVkTeamTypeToTeamMode(team->TeamType);
    p->Valid = 1;
    return CNA_STATUS_SUCCESS;
  }
  auto attr = cnaNewTeamRecord<deviceAttr>();
  if (!attr) return CNA_STATUS_MEMORY_ALLOCATION;
  if (uint32_t st = getDeviceAttrFromGUID(teamIfName, attr.get())) {
    LOG_TRACE("cnaGetTeamProperties: failed to get team characteristics from registry");
    return st;
  }
  p->Valid = 1;
  p->Status = itf.status;
  std::memcpy(p->MACAddress, itf.currentMAC.addr, 6);
  p->MemberCount = std::min(attr->memberCount, kMaxConfigMembers);
  for (uint32_t i = 0; i < p->MemberCount; ++i) safeStrCopy(p->Members[i], attr->members[i], sizeof p->Members[i]);
  p->Mode = attr->teamMode;
  safeStrCopy(p->Name, teamIfName, sizeof p->Name);
  return CNA_STATUS_SUCCESS;
}

CNA_EXPORT CNA_STATUS cnaGetTeamCapabilities(CNA_HANDLE port, CNA_TEAM_CAPABILITIES* caps) {
  if (!gLibraryLoaded) return CNA_STATUS_LIBRARY_NOT_LOADED;
  if (!caps) return CNA_STATUS_INVALID_PARAMETER;
  if (gDemoMode) {
    uint32_t hba = 0, index = 0;
    if (CNA_STATUS st = getPortPropertyIndices(port, &hba, &index)) return st;
    return CNA_STATUS_NOT_SUPPORTED;
  }
  // The modes are the same for every port, but only a port has them.
  portData* pd = nullptr;
  if (cnaParsePortHandle(port, &pd) != CNA_STATUS_SUCCESS) return CNA_STATUS_INVALID_HANDLE;
  std::memset(caps, 0, sizeof *caps);
  if (gTeamingLibraryAvailable) {
    const CNA_TEAM_MODE modes[] = {CNA_TEAM_ACTIVE_BACKUP, CNA_TEAM_LOAD_BALANCE, CNA_TEAM_STATIC_802_3,
                                   CNA_TEAM_LINKAGGREGATION};
    for (CNA_TEAM_MODE m : modes) caps->Modes[caps->Count++] = m;
    return CNA_STATUS_SUCCESS;
  }
  char instance[128] = {};
  if (getPortWZVTInstanceName(port, instance, sizeof instance) == CNA_STATUS_SUCCESS) {
    caps->Modes[caps->Count++] = CNA_TEAM_ACTIVE_BACKUP;
    caps->Modes[caps->Count++] = CNA_TEAM_LOAD_BALANCE;
  }
  return CNA_STATUS_SUCCESS;
}
