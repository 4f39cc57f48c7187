// Weak stand-ins of functions whose units are not built yet (see cnaPending.h).
// Each answers as a host would where that unit finds nothing.
#include "cnaPending.h"


#define CNA_WEAK __attribute__((weak))

// No cache is built yet.
CNA_WEAK CacheCNAPort* FindCacheCNAPortByMacAddr(const uint8_t*) { return nullptr; }
CNA_WEAK uint32_t cacheCNAPortNumber(const CacheCNAPort*) { return 0; }

// Without a cache every request lists the interfaces afresh.
extern "C" CNA_WEAK CNA_STATUS cnaGetInterfacesV2(cnaInterface** interfaces, uint32_t* count, uint8_t) {
  if (!interfaces || !count) return CNA_STATUS_INVALID_PARAMETER;
  cnaGetInterfaces(interfaces, count);
  return CNA_STATUS_SUCCESS;
}

