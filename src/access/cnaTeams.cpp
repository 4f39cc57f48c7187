// Wrappers of the teaming client library: each sets up COM on the calling
// thread for its own call and, where the gate says so, first asks whether
// teaming may be used on this Windows version. Results pass through unchanged.
#include "cnaTeams.h"

#include "cnaCommon.h"
#include "cnaUtil.h"
#include "cnaConversions.h"
#include "netMIVOAPIMain.h"
#include "plat/wmi.h"

#include <cstring>
#include <memory>

#define CNA_LOG_UNIT "cnaTeams"
#include "cnaLog.h"

namespace {

// COM for the duration of one call; a thread already in another mode keeps it.
template <typename Call>
WZVT_STATUS withCom(Call call) {
  plat::HResult hr = plat::coInitializeEx(plat::kCoInitMultithreaded);
  if (hr == plat::kE_UNEXPECTED) {
    LOG_TRACE("CoInitialize failed with status 0x%x", unsigned(hr));
    return WZVT_STATUS_COM_FAILURE;
  }
  WZVT_STATUS st = call();
  if (hr == plat::kS_OK || hr == plat::kS_FALSE) plat::coUninitialize();
  return st;
}

template <typename Call>
WZVT_STATUS gated(Call call) {
  if (!TeamingSuppportOnWindows2012OrLater()) return WZVT_STATUS_NOT_INSTALLED;
  return withCom(call);
}

// The teams list is large: one heap copy per lookup.
CNA_STATUS readTeams(std::unique_ptr<vkTeamsList>& list) {
  list.reset(new (std::nothrow) vkTeamsList{});
  if (!list) return CNA_STATUS_MEMORY_ALLOCATION;
  WZVT_STATUS st = cna_wzvt_get_teams_list(list.get());
  if (st != WZVT_STATUS_SUCCESS) {
    LOG_ERROR("cna_wzvt_get_teams_list() failed with error %i:%s", int(st), cnaWStrToStr(cna_wzvt_get_error_string(st)));
    return CNA_STATUS_WZVTAPI_ERROR;
  }
  return CNA_STATUS_SUCCESS;
}

}  // namespace

WZVT_STATUS cna_wzvt_library_init(void (*afterInit)()) {
  return gated([afterInit] {
    WZVT_STATUS st = wzvt_library_init();
    if (afterInit) afterInit();
    return st;
  });
}
WZVT_STATUS cna_wzvt_library_cleanup() { return gated(wzvt_library_cleanup); }
WZVT_STATUS cna_wzvt_is_teaming_installed() { return gated(wzvt_is_teaming_installed); }

WZVT_STATUS cna_wzvt_get_all_adapters_list(vkAdapterList* list) {
  return gated([&] { return wzvt_get_all_adapters_list(list); });
}
WZVT_STATUS cna_wzvt_get_unteamed_adapters_list(vkAdapterList* list) {
  return gated([&] { return wzvt_get_unteamed_adapters_list(list); });
}
WZVT_STATUS cna_wzvt_get_teams_list(vkTeamsList* list) {
  return gated([&] { return wzvt_get_teams_list(list); });
}
WZVT_STATUS cna_wzvt_get_team(const GUID* team, vkTeam* out) {
  return gated([&] { return wzvt_get_team(team, out); });
}
WZVT_STATUS cna_wzvt_create_team(const vkCreateTeamRequest* request) {
  return gated([&] { return wzvt_create_team(request); });
}
WZVT_STATUS cna_wzvt_modify_team(const vkModifyTeamRequest* request) {
  return gated([&] { return wzvt_modify_team(request); });
}
WZVT_STATUS cna_wzvt_delete_team(const GUID* teams, uint32_t count) {
  return gated([&] { return wzvt_delete_team(teams, count); });
}
WZVT_STATUS cna_wzvt_team_add_adapter(const GUID* team, const GUID* adapter) {
  return gated([&] { return wzvt_team_add_adapter(team, adapter); });
}
WZVT_STATUS cna_wzvt_team_remove_adapter(const GUID* team, const GUID* adapter) {
  return gated([&] { return wzvt_team_remove_adapter(team, adapter); });
}
WZVT_STATUS cna_wzvt_team_add_virtual(const GUID* target, uint32_t isAdapter, uint32_t vlanId, const char16_t* name,
                                      uint32_t untagged) {
  return gated([&] { return wzvt_team_add_virtual(target, isAdapter, vlanId, name, untagged); });
}
WZVT_STATUS cna_wzvt_team_remove_virtual(const GUID* team, const GUID* vlan) {
  return gated([&] { return wzvt_team_remove_virtual(team, vlan); });
}
WZVT_STATUS cna_wzvt_modify_team_properties(const vkTeam* team, const vkTeamPropertyList* changes) {
  return gated([&] { return wzvt_modify_team_properties(team, changes); });
}
WZVT_STATUS cna_wzvt_is_adapter_cna_enabled(const GUID* adapter) {
  return gated([&] { return wzvt_is_adapter_cna_enabled(adapter); });
}
WZVT_STATUS cna_wzvt_set_customer_settings(const wzvtCustomerSettings* settings) {
  return gated([&] { return wzvt_set_customer_settings(settings); });
}
WZVT_STATUS cna_wzvt_get_customer_settings(wzvtCustomerSettings* settings) {
  return gated([&] { return wzvt_get_customer_settings(settings); });
}
WZVT_STATUS cna_wzvt_get_property_entry(uint32_t propertyId, vkPropertyEntry* out) {
  return withCom([&] { return wzvt_get_property_entry(propertyId, out); });
}

GUID cna_wzvt_get_team_guid(GUID* out, const char16_t* teamName, WZVT_STATUS* status) {
  *out = GUID{};
  plat::HResult hr = plat::coInitializeEx(plat::kCoInitMultithreaded);
  if (hr == plat::kE_UNEXPECTED) {
    LOG_TRACE("CoInitialize failed with status 0x%x", unsigned(hr));
    return *out;
  }
  GUID g = wzvt_get_team_guid(out, teamName, status);
  if (hr == plat::kS_OK || hr == plat::kS_FALSE) plat::coUninitialize();
  return g;
}

uint32_t cna_is_dravent_supported() {
  if (is32BitLibrary()) {
    LOG_TRACE("cna_is_dravent_supported() skipped (returned true) because 32bit lib does not always return");
    return 1;
  }
  return withCom([] { return is_dravent_supported(); });
}

const char16_t* cna_wzvt_get_error_string(WZVT_STATUS status) { return wzvt_get_error_string(status); }

CNA_STATUS vkGetTeamFromGUID(const GUID* team, vkTeam* out) {
  if (!team) return CNA_STATUS_INVALID_PARAMETER;
  std::unique_ptr<vkTeamsList> list;
  if (CNA_STATUS st = readTeams(list)) return st;
  for (uint32_t i = 0; i < std::min(list->TeamCount, kVkMaxTeams); ++i)
    if (cnaSameGuid(list->Teams[i].TeamGuid, *team)) {
      if (out) *out = list->Teams[i];
      return CNA_STATUS_SUCCESS;
    }
  return CNA_STATUS_NOT_FOUND;
}

CNA_STATUS vkGetTeamFromVirtGUID(const GUID* vlan, vkTeam* team, vkVirtual* vlanOut) {
  if (!vlan) return CNA_STATUS_INVALID_PARAMETER;
  std::unique_ptr<vkTeamsList> list;
  if (CNA_STATUS st = readTeams(list)) return st;
  for (uint32_t i = 0; i < std::min(list->TeamCount, kVkMaxTeams); ++i) {
    const vkTeam& t = list->Teams[i];
    for (uint32_t v = 0; v < std::min(t.VirtualsList.VirtualsCount, kVkMaxVirtuals); ++v)
      if (cnaSameGuid(t.VirtualsList.Virtuals[v].VirtualGuid, *vlan)) {
        if (team) *team = t;
        if (vlanOut) *vlanOut = t.VirtualsList.Virtuals[v];
        return CNA_STATUS_SUCCESS;
      }
  }
  return CNA_STATUS_NOT_FOUND;
}

// ---- teaming settings -------------------------------------------------------------
extern "C" CNA_STATUS cnaSetTeamingSettings(CNA_TEAMING_SETTINGS settings) {
  wzvtCustomerSettings s{settings.NetConfLockWait, settings.b8023adOverCNA};
  WZVT_STATUS st = cna_wzvt_set_customer_settings(&s);
  const char* flag = settings.b8023adOverCNA ? "true " : "false";
  if (st == WZVT_STATUS_SUCCESS) {
    LOG_INFO("cna_wzvt_set_customer_settings( { %u, %s } ) SUCCESS", settings.NetConfLockWait, flag);
    return CNA_STATUS_SUCCESS;
  }
  if (st == WZVT_STATUS_8023AD_TEAM_EXISTS) return CNA_STATUS_CONFIG_CONFLICT;
  LOG_INFO("cna_wzvt_set_customer_settings( { %u, %s } ) failed with error: %u", settings.NetConfLockWait, flag, st);
  return CNA_STATUS_NOT_SUPPORTED;
}

extern "C" CNA_STATUS cnaGetTeamingSettings(CNA_TEAMING_SETTINGS* settings) {
  if (!settings) return CNA_STATUS_INVALID_PARAMETER;
  std::memset(settings, 0, sizeof *settings);
  wzvtCustomerSettings s{};
  if (cna_wzvt_get_customer_settings(&s) != WZVT_STATUS_SUCCESS) return CNA_STATUS_NOT_SUPPORTED;
  settings->NetConfLockWait = s.NetConfLockWait;
  settings->b8023adOverCNA = static_cast<uint8_t>(s.b8023adOverCNA);
  return CNA_STATUS_SUCCESS;
}
