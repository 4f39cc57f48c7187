// The cache module's global block and the process's teaming-driver record.
#pragma once

#include "netMIVOAPI.h"

#include <cstdint>

// The cache module's global block.
struct cacheGlobals {
  cnaVTDriverInfo vtDriverInfo;  // the process's teaming-driver record
  uint8_t vlanIdParamFound;      // set by the NIC utility's VLAN parameter parser
};
cacheGlobals* getCacheGlobals();

// Runs wzvt.exe -v for the teaming driver's name, date and version.
CNA_STATUS wzvtGetDriverInfo(cnaVTDriverInfo* record);
