// Stand-ins of the functions declared in cnaVkPending.h. The owner that
// builds one deletes it here (the link refuses two definitions).
#include "cnaVkPending.h"

#include "cnaHandles.h"
#include "cnaUtil.h"

#include <cstring>

// The demo back-end places ports in the property file; it is not built yet.
CNA_STATUS getPortPropertyIndices(uint32_t, uint32_t* hba, uint32_t* port) {
  if (hba) *hba = 0;
  if (port) *port = 0;
  return CNA_STATUS_NOT_SUPPORTED;
}
CNA_STATUS getPortAliasProperty(uint32_t, uint32_t, char* out, uint64_t size) {
  if (out && size) out[0] = '\0';
  return CNA_STATUS_NOT_SUPPORTED;
}
CNA_STATUS setPortAliasProperty(uint32_t, const char*) { return CNA_STATUS_NOT_SUPPORTED; }

CNA_STATUS mvGetMTUCaps(uint32_t, cnaCapsRecord* out) {
  if (!out) return CNA_STATUS_INVALID_PARAMETER;
  std::memset(out, 0, sizeof *out);
  return CNA_STATUS_NOT_SUPPORTED;
}
