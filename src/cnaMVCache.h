// The cache of CNA ports: one record per port, in one process-wide list.
#pragma once

#include <cstdint>

struct CacheCNAPort;

// The record whose interface GUID name (or else its interface's name) equals
// name in 31 characters; nullptr when there is none.
CacheCNAPort* FindCacheCNAPortByIfGUIDName(const char* name);
// The back-end kind of a record (CNA_BACKEND_*).
uint8_t cacheCNAPortBackEnd(const CacheCNAPort* port);
