// The cache of CNA ports (list and lookups follow).
#include "cnaMVCache.h"

uint32_t cacheDataMode = 0;

CacheCNAPort* FindCacheCNAPortByIfGUIDName(const char*) { return nullptr; }

uint8_t cacheCNAPortBackEnd(const CacheCNAPort* port) { return port ? static_cast<uint8_t>(port->kind) : 0; }
