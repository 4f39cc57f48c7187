// The team file where the build has no XML parser (the Windows cross build):
// the two exports stand, checking their arguments, and answer not supported.
#include "cnaCommon.h"
#include "netMIVOAPI.h"

CNA_EXPORT CNA_STATUS cnaSaveConfigToFile(const char* path) {
  if (path == nullptr) return CNA_STATUS_INVALID_PARAMETER;
  return CNA_STATUS_NOT_SUPPORTED;
}

CNA_EXPORT CNA_STATUS cnaRestoreConfigFromFile(const char* path, CNA_RESTORE_PROBLEM_CALLBACK callback) {
  if (callback == nullptr || path == nullptr) return CNA_STATUS_INVALID_PARAMETER;
  return CNA_STATUS_NOT_SUPPORTED;
}
