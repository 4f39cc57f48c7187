// NIC partitioning on the simulated host. The host's adapters are not
// partitioned, so the library reports no management function.
#include "wznpar.h"

extern "C" uint32_t wz_npar_get_mgmt_func(wzNparMgmtFuncName* names, uint32_t* port, uint32_t* count) {
  if (names == nullptr || port == nullptr || count == nullptr) return 1;
  *port = 0;
  *count = 0;
  return 0;
}
