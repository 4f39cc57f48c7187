// Wrappers of the teaming client library: each asks whether teaming may be
// used on this Windows version before it calls into the library.
#include "cnaTeams.h"

#include "cnaCommon.h"

#define CNA_LOG_UNIT "cnaTeams"
#include "cnaLog.h"

namespace {

template <typename Call>
WZVT_STATUS gated(Call call) {
  if (!TeamingSuppportOnWindows2012OrLater()) return WZVT_STATUS_NOT_INSTALLED;
  return call();
}

}  // namespace

WZVT_STATUS cna_wzvt_library_init() { return gated(wzvt_library_init); }
WZVT_STATUS cna_wzvt_library_cleanup() { return gated(wzvt_library_cleanup); }
WZVT_STATUS cna_wzvt_is_teaming_installed() { return gated(wzvt_is_teaming_installed); }
