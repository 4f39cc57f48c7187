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
