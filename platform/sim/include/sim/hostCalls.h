// Counts of the questions this process put to the simulated host, for
// benchmarks that show how a path's host calls grow with the host: each is a
// relaxed atomic bumped on entry to the call, whatever it answers, and
// nothing reads them but the caller of hostCalls.
//   wmiQueries     WMI ExecQuery (CreateInstanceEnum runs one)
//   wmiNext        WMI enumerator Next
//   setupApi       device-installation calls (SetupDi*, CM_*)
//   registryReads  registry reads (key test, value, subkey and value lists)
//   childRuns      programs started (CreateProcess)
#pragma once

#include <cstdint>

namespace sim {

struct HostCalls {
  uint64_t wmiQueries = 0;
  uint64_t wmiNext = 0;
  uint64_t setupApi = 0;
  uint64_t registryReads = 0;
  uint64_t childRuns = 0;

  bool operator==(const HostCalls&) const = default;
  // Reads of the host beside WMI: the device lists and the registry.
  uint64_t hostReads() const { return setupApi + registryReads; }
  // The calls made since an earlier count.
  HostCalls operator-(const HostCalls& before) const {
    return {wmiQueries - before.wmiQueries, wmiNext - before.wmiNext, setupApi - before.setupApi,
            registryReads - before.registryReads, childRuns - before.childRuns};
  }
};

// The counts since the process began.
HostCalls hostCalls();

enum class HostCall { WmiQuery, WmiNext, SetupApi, RegistryRead, ChildRun };
// Called by the host's services as they are entered.
void countHostCall(HostCall kind);

}  // namespace sim
