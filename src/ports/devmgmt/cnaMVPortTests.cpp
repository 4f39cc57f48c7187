// Port tests of device-management ports: the internal loopback through
// wznic.exe (one child per iteration) and the ping; the beacon through the
// same tool.
#include "cnaMVPortTests.h"

#include "cnaDriverUtilPath.h"
#include "cnaHandles.h"
#include "cnaMVCacheGlobals.h"
#include "cnaPortNames.h"
#include "cnaPortTests.h"
#include "cnaWZNic.h"

#include <cstdio>
#include <cstring>
#include <string>

#define CNA_LOG_UNIT "cnaDiagnostics"
#include "cnaLog.h"

namespace {

constexpr uint32_t kMVTests = CNA_PORT_TEST_INTERNAL_LOOPBACK | CNA_PORT_TEST_IPV4_PING;

// The lines of the tool's output file, which is removed afterwards; false
// when it cannot be opened (it then stays). The caller holds the file's lock.
template <class Fn>
bool readOutput(const std::string& output, Fn onLine) {
  // A line longer than 1023 characters arrives in several pieces, and onLine gets each one as a
  // line of its own.
  FILE* f = std::fopen(output.c_str(), "r");
  if (!f) return false;
  char line[1024];
  while (std::fgets(line, sizeof line, f)) onLine(line);
  std::fclose(f);
  // Removed only after the close, because Windows refuses to delete a file that is still open this
  // way. A later run then cannot mistake this output for its own.
  std::remove(output.c_str());
  return true;
}

bool startsWith(const char* line, const char* prefix) { return std::strncmp(line, prefix, std::strlen(prefix)) == 0; }

// The tool's path, or its lookup's status (5 when it is nowhere).
CNA_STATUS wznicPath(char* path, uint32_t size) { return getDriverUtilPathCached("wznic.exe", path, size); }

}  // namespace

CNA_STATUS wznicRunInternalLoopback(const char* instanceName, uint32_t* attempts, uint32_t* passed,
                                    cnaLoopbackThreadData* data) {
  *attempts = 0;
  *passed = 0;
  char path[1024] = {};
  if (CNA_STATUS st = wznicPath(path, sizeof path)) {
    LOG_TRACE("wznicRunInternalLoopback: error finding file wznic.exe %u", st);
    // Only a missing tool is renamed to the wznic.exe status; other lookup failures keep theirs.
    return st == CNA_STATUS_NOT_FOUND ? CNA_STATUS_WZNIC_NOT_FOUND : st;
  }
  char command[1024];
  // The precisions cap path and instance so that the options always fit: at most 512 + 1 + 256 +
  // 17 = 786 characters go into the 1024 bytes.
  std::snprintf(command, sizeof command, "%.512s %.256s -diag --loopback", path, instanceName);
  const std::string output = wznicOutputFile();
  // Held until return, so the child's run, the reading and the removal of the output file do not
  // mix with those of another holder.
  auto lock = wznicLockOutputFile();
  if (CNA_STATUS st = executeCommand(command, output.c_str(), &data->child, &data->childGuard)) {
    LOG_TRACE("wznicRunInternalLoopback: executeCommand(%s) failed with error %u", command, st);
    return st;
  }
  *attempts = 1;
  bool pass = false;
  // One matching line anywhere is enough, and later lines do not undo it. A run without it still
  // returns success with attempts 1 and passed 0: the failed loopback shows in the counts, not in
  // the status.
  if (!readOutput(output, [&](const char* line) { pass = pass || startsWith(line, "Passed loopback test."); }))
    return CNA_STATUS_FILE_ACCESS;
  *passed = pass ? 1 : 0;
  return CNA_STATUS_SUCCESS;
}

CNA_STATUS mvStartPortTest(cnaPortRef port, const testCfg* config, uint32_t* testHandle) {
  *testHandle = 0;
  if (CNA_STATUS st = cnaCheckTestConfig("mvStartPortTest", config, kMVTests)) return st;
  const bool loopback = config->TestID == CNA_PORT_TEST_INTERNAL_LOOPBACK;
  char instance[256] = {};
  if (loopback) {
    // Found before cnaStartTest is called, so a port without an instance name starts no test; the
    // ping does not need the name.
    if (CNA_STATUS st = getPortWZNICInstanceName(port.handle, instance, sizeof instance)) {
      LOG_TRACE("mvStartPortTest: getPortWZNICInstanceName() returned error %u", st);
      return st;
    }
  }
  return cnaStartTest("mvStartPortTest", config, CNA_BACKEND_MVLIB, testHandle, [&](uint32_t test) {
    return loopback ? startInternalLoopbackTest(test, instance)
                    : cnaStartPingForPort("mvStartPortTest", port.handle, test, config);
  });
}

CNA_STATUS mvGetPortTestCapabilities(cnaPortRef, cnaPortTestCaps* caps) {
  // The same mask mvStartPortTest checks a request against, so what is advertised and what is
  // accepted stay in step.
  caps->supportedTests = kMVTests;
  caps->backEndValue = 1;
  caps->flags[0] = caps->flags[1] = 1;
  return CNA_STATUS_SUCCESS;
}

CNA_STATUS mvSetPortBeaconStatus(cnaPortRef port, uint32_t state) {
  char instance[32] = {};
  if (CNA_STATUS st = getPortWZNICInstanceName(port.handle, instance, sizeof instance)) {
    LOG_TRACE("getPortWZNICInstanceName() returned error %u", st);
    return st;
  }
  return wznicSetBeacon(instance, state);
}

CNA_STATUS wznicSetBeacon(const char* instance, uint32_t state) {
  char path[1024] = {};
  if (CNA_STATUS st = wznicPath(path, sizeof path)) {
    LOG_TRACE("cnaSetPortBeaconStatus: error finding file wznic.exe");
    return st;
  }
  char command[1024];
  std::snprintf(command, sizeof command, state == 1 ? "%.512s %.256s -diag --blinkOn" : "%.512s %.256s -diag --blinkOff",
                path, instance);
  const std::string output = wznicOutputFile();
  auto lock = wznicLockOutputFile();
  // The status is not used: the outcome is judged from the output file, by whether it opens and
  // holds the banner.
  executeCommand(command, output.c_str());
  // The tool prints no line of its own for the beacon: its banner says it ran.
  bool banner = false;
  if (!readOutput(output, [&](const char* line) { banner = banner || startsWith(line, "Tarvex Nic Utility"); }))
    return CNA_STATUS_FILE_ACCESS;
  return banner ? CNA_STATUS_SUCCESS : CNA_STATUS_WZNIC_NOT_FOUND;
}
