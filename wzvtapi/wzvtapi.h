// The teaming client library: status space and the calls the rest of the
// library makes at load and unload.
#pragma once

#include <cstdint>

typedef uint32_t WZVT_STATUS;

constexpr WZVT_STATUS WZVT_STATUS_SUCCESS = 50000;
constexpr WZVT_STATUS WZVT_STATUS_COM_FAILURE = 50014;
constexpr WZVT_STATUS WZVT_STATUS_ADAPTER_NOT_FOUND = 50018;
constexpr WZVT_STATUS WZVT_STATUS_NOT_INSTALLED = 50043;
constexpr WZVT_STATUS WZVT_STATUS_ADAPTER_CNA_ENABLED = 50046;

struct wzvtVersion {
  uint32_t major;
  uint32_t minor;
  uint32_t build;
};

WZVT_STATUS wzvt_library_init();
WZVT_STATUS wzvt_library_cleanup();
WZVT_STATUS wzvt_is_teaming_installed();
WZVT_STATUS wzvt_get_version(wzvtVersion* version);

struct vkTeamsList;
struct vkAdaptersList;

// The teams and adapters the teaming driver knows.
WZVT_STATUS wzvt_get_teams_list(vkTeamsList* list);
WZVT_STATUS wzvt_get_all_adapters_list(vkAdaptersList* list);
WZVT_STATUS wzvt_get_unteamed_adapters_list(vkAdaptersList* list);
// The English message of a status; "Unknown Error" for codes it has none for.
const char16_t* wzvt_get_error_string(WZVT_STATUS status);
