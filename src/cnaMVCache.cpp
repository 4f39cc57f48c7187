// The cache of CNA ports. The list and its builders are not here yet: the
// cache holds no record, so every lookup finds nothing.
#include "cnaMVCache.h"

CacheCNAPort* FindCacheCNAPortByIfGUIDName(const char* name) { return nullptr; }

uint8_t cacheCNAPortBackEnd(const CacheCNAPort* port) { return 0; }
