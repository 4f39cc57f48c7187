// Port tests and the beacon of NIC-driver ports, through the NIC library.
#pragma once

#include "cnaPortBackEnd.h"

CNA_STATUS vkStartPortTest(cnaPortRef port, const testCfg* config, uint32_t* testHandle);
CNA_STATUS vkGetPortTestCapabilities(cnaPortRef port, cnaPortTestCaps* caps);
CNA_STATUS vkSetPortBeaconStatus(cnaPortRef port, uint32_t state);
CNA_STATUS vkGetPortBeaconStatus(cnaPortRef port, uint32_t* state);

// One internal-loopback run.
CNA_STATUS vkRunInternalLoopback(const char* deviceName, uint32_t* attempts, uint32_t* passed, uint32_t* detail);
