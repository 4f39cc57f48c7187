// Connection of the teaming client library to the maker's teaming driver.
// The teaming protocol is there when its driver service is registered; on a
// host without it the library does not start.
#include "wzvtapi.h"

#include "plat/host.h"

namespace {

constexpr char kTeamingServiceKey[] = "HKEY_LOCAL_MACHINE\\SYSTEM\\CurrentControlSet\\Services\\VkAncs";

bool teamingInstalled() { return plat::regKeyExists(kTeamingServiceKey); }

}  // namespace

WZVT_STATUS wzvt_library_init() {
  return teamingInstalled() ? WZVT_STATUS_SUCCESS : WZVT_STATUS_NOT_INSTALLED;
}

WZVT_STATUS wzvt_library_cleanup() { return WZVT_STATUS_SUCCESS; }

WZVT_STATUS wzvt_is_teaming_installed() {
  return teamingInstalled() ? WZVT_STATUS_SUCCESS : WZVT_STATUS_NOT_INSTALLED;
}

WZVT_STATUS wzvt_get_version(wzvtVersion* version) {
  version->major = 5;
  version->minor = 5;
  version->build = 0;
  return WZVT_STATUS_SUCCESS;
}

// The lists need the teaming driver's notify object, which this host does not
// reach: they answer as on a host without teaming.
WZVT_STATUS wzvt_get_teams_list(vkTeamsList*) { return WZVT_STATUS_NOT_INSTALLED; }
WZVT_STATUS wzvt_get_all_adapters_list(vkAdaptersList*) { return WZVT_STATUS_NOT_INSTALLED; }
WZVT_STATUS wzvt_get_unteamed_adapters_list(vkAdaptersList*) { return WZVT_STATUS_NOT_INSTALLED; }

const char16_t* wzvt_get_error_string(WZVT_STATUS status) {
  switch (status) {
    case WZVT_STATUS_SUCCESS: return u"Success";
    case WZVT_STATUS_COM_FAILURE: return u"COM initialization failed";
    case WZVT_STATUS_ADAPTER_NOT_FOUND: return u"Adapter not found";
    case WZVT_STATUS_NOT_INSTALLED: return u"Teaming is not installed or not supported";
    case WZVT_STATUS_ADAPTER_CNA_ENABLED: return u"Adapter is CNA enabled";
    default: return u"Unknown Error";
  }
}
