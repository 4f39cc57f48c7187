// Port tests and the beacon of device-management ports, through wznic.exe.
#pragma once

#include "cnaPortBackEnd.h"

CNA_STATUS mvStartPortTest(cnaPortRef port, const testCfg* config, uint32_t* testHandle);
CNA_STATUS mvGetPortTestCapabilities(cnaPortRef port, cnaPortTestCaps* caps);
CNA_STATUS mvSetPortBeaconStatus(cnaPortRef port, uint32_t state);
// The beacon of a wznic.exe instance (state 1 on, else off): 0 when the tool
// reports the beacon switched; 35 when it does not say so; 12 no output file.
CNA_STATUS wznicSetBeacon(const char* instance, uint32_t state);

struct cnaLoopbackThreadData;
// One internal-loopback run: wznic.exe -diag --loopback.
CNA_STATUS wznicRunInternalLoopback(const char* instanceName, uint32_t* attempts, uint32_t* passed,
                                    cnaLoopbackThreadData* data);
