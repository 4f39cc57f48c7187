// Wrappers of the teaming client library: each asks whether teaming may be
// used on this Windows version before it calls into the library.
#include "cnaTeams.h"

#include <cstring>

#include "cnaCommon.h"
#include "netMIVOAPIMain.h"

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
