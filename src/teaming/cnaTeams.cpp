// Wrappers of the teaming client library: each asks whether teaming may be
// used on this Windows version before it calls into the library.
#include "cnaTeams.h"

#include "cnaCommon.h"
#include "cnaConversions.h"
#include "netMIVOAPIMain.h"
#include "plat/host.h"

#include <cstring>
#include <memory>
#include <optional>

#define CNA_LOG_UNIT "cnaTeams"
#include "cnaLog.h"

namespace {

template <typename Call>
WZVT_STATUS gated(Call call) {
  if (!TeamingSuppportOnWindows2012OrLater()) return WZVT_STATUS_NOT_INSTALLED;
  return call();
}

bool sameGuid(const GUID& a, const GUID& b) { return std::memcmp(&a, &b, sizeof(GUID)) == 0; }

// The teams list is large: one heap copy per lookup.
CNA_STATUS readTeams(std::unique_ptr<vkTeamsList>& list) {
  list.reset(new (std::nothrow) vkTeamsList{});
  if (!list) return CNA_STATUS_MEMORY_ALLOCATION;
  WZVT_STATUS st = cna_wzvt_get_teams_list(list.get());
  if (st != WZVT_STATUS_SUCCESS) {
    LOG_ERROR("cna_wzvt_get_teams_list() failed with error %i:%s", int(st), cnaWStrToStr(cna_wzvt_get_error_string(st)));
    return CNA_STATUS_WZVTAPI_ERROR;
  }
  if (list->count > kVkMaxTeams) list->count = kVkMaxTeams;
  return CNA_STATUS_SUCCESS;
}

}  // namespace

uint32_t cna_is_dravent_supported() {
  std::optional<plat::FileVersion> v = plat::fileVersion(plat::systemDirectory() + "\\drivers\\wzge.sys");
  if (!v) return 0;
  return v->major >= 2 || (v->major == 1 && (v->minor != 0 || v->build != 0)) ? 1 : 0;
}

WZVT_STATUS cna_wzvt_library_init() { return gated(wzvt_library_init); }
WZVT_STATUS cna_wzvt_library_cleanup() { return gated(wzvt_library_cleanup); }
WZVT_STATUS cna_wzvt_is_teaming_installed() { return gated(wzvt_is_teaming_installed); }

WZVT_STATUS cna_wzvt_get_teams_list(vkTeamsList* list) {
  return gated([&] { return wzvt_get_teams_list(list); });
}

WZVT_STATUS cna_wzvt_get_all_adapters_list(vkAdaptersList* list) {
  return gated([&] { return wzvt_get_all_adapters_list(list); });
}

WZVT_STATUS cna_wzvt_get_unteamed_adapters_list(vkAdaptersList* list) {
  return gated([&] { return wzvt_get_unteamed_adapters_list(list); });
}

WZVT_STATUS cna_wzvt_is_adapter_cna_enabled(const GUID* adapter) {
  return gated([&]() -> WZVT_STATUS {
    std::unique_ptr<vkAdaptersList> list(new (std::nothrow) vkAdaptersList{});
    if (!list) return WZVT_STATUS_COM_FAILURE;
    WZVT_STATUS st = wzvt_get_all_adapters_list(list.get());
    if (st != WZVT_STATUS_SUCCESS) return st;
    uint32_t n = list->count < kVkMaxAdapters ? list->count : kVkMaxAdapters;
    for (uint32_t i = 0; i < n; ++i)
      if (sameGuid(list->adapters[i].guid, *adapter))
        return list->adapters[i].cnaEnabled ? WZVT_STATUS_ADAPTER_CNA_ENABLED : WZVT_STATUS_SUCCESS;
    return WZVT_STATUS_ADAPTER_NOT_FOUND;
  });
}

const char16_t* cna_wzvt_get_error_string(WZVT_STATUS status) { return wzvt_get_error_string(status); }

CNA_STATUS vkGetTeamFromGUID(const GUID* team, vkTeam* out) {
  if (!team) return CNA_STATUS_INVALID_PARAMETER;
  std::unique_ptr<vkTeamsList> list;
  if (CNA_STATUS st = readTeams(list)) return st;
  for (uint32_t i = 0; i < list->count; ++i)
    if (sameGuid(list->teams[i].guid, *team)) {
      if (out) *out = list->teams[i];
      return CNA_STATUS_SUCCESS;
    }
  return CNA_STATUS_NOT_FOUND;
}

CNA_STATUS vkGetTeamFromVirtGUID(const GUID* vlan, vkTeam* team, vkVlan* vlanOut) {
  if (!vlan) return CNA_STATUS_INVALID_PARAMETER;
  std::unique_ptr<vkTeamsList> list;
  if (CNA_STATUS st = readTeams(list)) return st;
  for (uint32_t i = 0; i < list->count; ++i) {
    const vkTeam& t = list->teams[i];
    uint32_t n = t.vlanCount < kVkMaxVlans ? t.vlanCount : kVkMaxVlans;
    for (uint32_t v = 0; v < n; ++v)
      if (sameGuid(t.vlans[v].guid, *vlan)) {
        if (team) *team = t;
        if (vlanOut) *vlanOut = t.vlans[v];
        return CNA_STATUS_SUCCESS;
      }
  }
  return CNA_STATUS_NOT_FOUND;
}

uint32_t wzvtTeamTypeToTeamMode(uint32_t type) {
  switch (type) {
    case 2: return 8;
    case 3: return 1;
    case 4: return 7;
    default: return 0;
  }
}
// ---- team interface properties ------------------------------------------------
// The property table (the eleven team interface properties with their texts,
// ranges and options) comes with the teaming library's team lookups; until
// then no property is known, and a host with the teaming library is answered
// as not supported too.

CNA_STATUS cnaTeamGetDefaultIfPropertyList(CNA_IF_PROPERTY_LIST* list) {
  if (list == nullptr) return CNA_STATUS_INVALID_PARAMETER;
  std::memset(list, 0, sizeof *list);
  // gTeamingLibraryAvailable 0: not supported; 1: no property table yet.
  return CNA_STATUS_NOT_SUPPORTED;
}

CNA_STATUS cnaTeamGetIfPropertyList(const char* ifName, CNA_IF_PROPERTY_LIST* list) {
  if (!gLibraryLoaded) return CNA_STATUS_LIBRARY_NOT_LOADED;
  if (ifName == nullptr || list == nullptr) return CNA_STATUS_INVALID_PARAMETER;
  // gTeamingLibraryAvailable 0: not supported; 1: no property table yet.
  return CNA_STATUS_NOT_SUPPORTED;
}

CNA_STATUS cnaTeamSetIfPropertyList(const char* ifName, const CNA_IF_PROPERTY_LIST* list) {
  if (!gLibraryLoaded) return CNA_STATUS_LIBRARY_NOT_LOADED;
  if (ifName == nullptr || list == nullptr) return CNA_STATUS_INVALID_PARAMETER;
  if (!TeamingSuppportOnWindows2012OrLater()) return WZVT_STATUS_NOT_INSTALLED;
  // gTeamingLibraryAvailable 0: not supported; 1: no property table yet.
  return CNA_STATUS_NOT_SUPPORTED;
}

const char* cnaTeamGetIfPropertyDescription(uint32_t propId) { return "Unrecognized Interface Type"; }

const char* cnaTeamGetIfPropertyOptionDescription(uint32_t propId, uint8_t option) { return "Unknown Property"; }
