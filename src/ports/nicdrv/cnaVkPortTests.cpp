// Port tests of NIC-driver ports: loopbacks and single-shot tests of the NIC
// library on worker threads, the ping, and the beacon.
#include "cnaVkPortTests.h"

#include "cnaConversions.h"
#include "cnaHandles.h"
#include "cnaPortTests.h"
#include "cnaUtil.h"
#include "wztools.h"

#include <cstdlib>
#include <cstring>

#define CNA_LOG_UNIT "cnaDiagnostics"
#include "cnaLog.h"

namespace {

constexpr uint32_t kVkTests = 0x3FD;  // every test but bit 0x2

uint32_t elbDetail(uint32_t r) {
  if (r <= 9) return r;
  if (r == 10) return 11;
  if (r == 11) return 10;
  return 0;
}

uint32_t ilbDetail(uint32_t r) {
  if (r <= 9 || (r >= 12 && r <= 14)) return r;
  if (r == 11) return 10;
  return 0;
}

// One loopback run through the library: 14 when the device cannot be opened
// or the call fails.
CNA_STATUS runLoopback(WZ_STATUS (*test)(WZ_HANDLE, uint32_t*), uint32_t (*detailOf)(uint32_t), const char* device,
                       uint32_t* attempts, uint32_t* passed, uint32_t* detail) {
  *attempts = 1;
  *passed = 0;
  *detail = 0;
  cnaNicHandle h;
  if (h.open(device) != WZ_STATUS_SUCCESS) return CNA_STATUS_SYSTEM_CALL_FAILED;
  uint32_t result = 0;
  if (test(h.get(), &result) != WZ_STATUS_SUCCESS) return CNA_STATUS_SYSTEM_CALL_FAILED;
  *passed = result == 0 ? 1 : 0;
  *detail = detailOf(result);
  return CNA_STATUS_SUCCESS;
}

void ExternalLoopBackThreadFunction(wzThread*, void* context, int* done) {
  auto* data = static_cast<cnaLoopbackThreadData*>(context);
  uint32_t attempts = 0, passes = 0, detail = 0;
  CNA_STATUS st = runLoopback(wz_elb_test, elbDetail, data->deviceName, &attempts, &passes, &detail);
  cnaApplyLoopbackIteration("ExternalLoopBackThreadFunction", data->testHandle, st, attempts, passes, detail, done);
}

void deleteLoopbackData(void* data) { delete static_cast<cnaLoopbackThreadData*>(data); }

CNA_STATUS startExternalLoopbackTest(uint32_t testHandle, const char* deviceName) {
  auto* data = new (std::nothrow) cnaLoopbackThreadData{};
  if (data) {
    data->testHandle = testHandle;
    data->backEnd = CNA_BACKEND_NICDRV;
    safeStrCopy(data->deviceName, deviceName, 128);
  }
  return cnaStartTestWorker("startExternalLoopbackTest", testHandle, ExternalLoopBackThreadFunction, data,
                            deleteLoopbackData);
}

// The single-shot tests: the library call and the detail code of its result.
struct SingleShot {
  uint32_t id;
  const char* call;
  WZ_STATUS (*run)(WZ_HANDLE, uint32_t*);
  uint32_t (*detail)(uint32_t result);
};

WZ_STATUS eepromTest(WZ_HANDLE h, uint32_t* r) {
  char info[256] = {};
  uint32_t size = sizeof info;
  WZ_STATUS st = wz_eeprom_test(h, r, info, &size);
  info[sizeof info - 1] = '\0';
  if (st == WZ_STATUS_SUCCESS) LOG_INFO("vkNoParamTestThreadFunction: wz_eeprom_test() returned info=%s", info);
  return st;
}

WZ_STATUS interruptTest(WZ_HANDLE h, uint32_t* r) {
  LOG_INFO("vkNoParamTestThreadFunction: wz_int_test() prestart");
  WZ_STATUS st = wz_int_test(h, r);
  if (st == WZ_STATUS_SUCCESS) LOG_INFO("vkNoParamTestThreadFunction: wz_int_test() posttest (SUCCESS)");
  return st;
}

uint32_t noDetail(uint32_t) { return 0; }

const SingleShot kSingleShots[] = {
    {CNA_PORT_TEST_HARDWARE, "wz_hw_test", wz_hw_test, [](uint32_t r) { return r >= 1 && r <= 31 ? r : 0u; }},
    {CNA_PORT_TEST_REGISTER, "wz_cr_test", wz_cr_test, noDetail},
    {CNA_PORT_TEST_EEPROM, "wz_eeprom_test", eepromTest,
     [](uint32_t r) { return r == 26 ? 1u : r == 27 ? 2u : r == 32 ? 3u : 0u; }},
    {CNA_PORT_TEST_INTERRUPT, "wz_int_test", interruptTest, noDetail},
    {CNA_PORT_TEST_LINK, "wz_link_test", wz_link_test, noDetail},
    {CNA_PORT_TEST_LED, "wz_led_test", wz_led_test, [](uint32_t r) { return r == 0 ? 0u : r <= 3 ? r : 1u; }},
};

// One single-shot test; false when it could not run.
bool runSingleShot(uint32_t testId, WZ_HANDLE h, uint32_t* detail) {
  for (const SingleShot& t : kSingleShots) {
    if (t.id != testId) continue;
    uint32_t r = 0;
    if (WZ_STATUS st = t.run(h, &r); st != WZ_STATUS_SUCCESS) {
      LOG_WARNING("vkNoParamTestThreadFunction: %s() failed with error %d", t.call, static_cast<int>(st));
      return false;
    }
    *detail = t.detail(r);
    return true;
  }
  return false;
}

void vkNoParamTestThreadFunction(wzThread*, void* context, int* done) {
  constexpr const char* kWho = "vkNoParamTestThreadFunction";
  auto* data = static_cast<cnaNoParamThreadData*>(context);
  *done = 1;
  uint32_t testId = 0;
  if (!cnaWithTestRecord(kWho, data->testHandle, [&](cnaPortTestRecord& rec) { testId = rec.config.TestID; }))
    return;
  uint32_t detail = 0;
  bool ran = false;
  {
    cnaNicHandle h;
    if (WZ_STATUS st = h.open(data->deviceName); st != WZ_STATUS_SUCCESS)
      LOG_WARNING("vkNoParamTestThreadFunction: cna_open_handle(%s) failed with error %d", data->deviceName,
                  static_cast<int>(st));
    else
      ran = runSingleShot(testId, h.get(), &detail);
  }
  bool post = false;
  cnaWithTestRecord(kWho, data->testHandle, [&](cnaPortTestRecord& rec) {
    cnaPortTestStatus& s = rec.status;
    // A stopped test keeps its state.
    if (s.state == CNA_PORT_TEST_STOPPED) return;
    post = true;
    s.TestID = testId;
    if (!ran) {
      LOG_ERROR("vkNoParamTestThreadFunction: Unable to execute test!");
      s.state = CNA_PORT_TEST_ERROR;
      return;
    }
    s.failed = detail ? 1 : 0;
    s.passed = detail ? 0 : 1;
    s.timeouts = 0;
    s.resultDetail = detail;
    if (s.state == CNA_PORT_TEST_RUNNING) s.state = detail ? CNA_PORT_TEST_FAILED : CNA_PORT_TEST_PASSED;
  });
  if (post) cnaPostTestStatus(data->testHandle);
}

CNA_STATUS vkStartNoParamTest(uint32_t testHandle, const char* deviceName) {
  auto* data = static_cast<cnaNoParamThreadData*>(std::calloc(1, sizeof(cnaNoParamThreadData)));
  if (data) {
    data->testHandle = testHandle;
    safeStrCopy(data->deviceName, deviceName, sizeof data->deviceName);
  }
  return cnaStartTestWorker("vkStartNoParamTest", testHandle, vkNoParamTestThreadFunction, data, nullptr);
}

}  // namespace

CNA_STATUS vkRunInternalLoopback(const char* deviceName, uint32_t* attempts, uint32_t* passed, uint32_t* detail) {
  return runLoopback(wz_ilb_test, ilbDetail, deviceName, attempts, passed, detail);
}

CNA_STATUS vkStartPortTest(cnaPortRef port, const testCfg* config, uint32_t* testHandle) {
  *testHandle = 0;
  const uint32_t id = config->TestID;
  if (id == CNA_PORT_TEST_INTERNAL_LOOPBACK && config->LoopBack.LoopCount == 0 && !config->LoopBack.loopContinuously) {
    LOG_TRACE("vkStartPortTest: testCfg.LoopBack.LoopCount must be > 0 if not loopContinuously");
    return CNA_STATUS_CONFIG_CONFLICT;
  }
  if (CNA_STATUS st = cnaCheckTestConfig("vkStartPortTest", config, kVkTests)) return st;
  const char* device = port.data->nicInstanceName;
  return cnaStartTest("vkStartPortTest", config, CNA_BACKEND_NICDRV, testHandle, [&](uint32_t test) {
    if (id == CNA_PORT_TEST_EXTERNAL_LOOPBACK) return startExternalLoopbackTest(test, device);
    if (id == CNA_PORT_TEST_INTERNAL_LOOPBACK) return startInternalLoopbackTest(test, device);
    if (id == CNA_PORT_TEST_IPV4_PING) return cnaStartPingForPort("vkStartPortTest", port.handle, test, config);
    return vkStartNoParamTest(test, device);
  });
}

CNA_STATUS vkGetPortTestCapabilities(cnaPortRef, cnaPortTestCaps* caps) {
  caps->supportedTests = kVkTests;
  caps->backEndValue = 16;
  caps->flags[0] = caps->flags[1] = 1;
  return CNA_STATUS_SUCCESS;
}

CNA_STATUS vkSetPortBeaconStatus(cnaPortRef port, uint32_t state) {
  const char* device = port.data->nicInstanceName;
  cnaNicHandle h;
  if (WZ_STATUS st = h.open(device); st != WZ_STATUS_SUCCESS) {
    LOG_ERROR("vkSetPortBeaconStatus() : cna_open_handle(%s) failed with error %u", device, st);
    return cnaMapWZToolsStatus(st);
  }
  const uint32_t on = state == 1 ? 1 : 0;
  if (WZ_STATUS st = wz_beacon_test(h.get(), on); st != WZ_STATUS_SUCCESS) {
    LOG_ERROR("vkSetPortBeaconStatus() : wz_beacon_test(%s, %u) failed with error %u", device, on, st);
    return cnaMapWZToolsStatus(st);
  }
  LOG_TRACE("vkSetPortBeaconStatus() : wz_beacon_test(%s, %u) SUCCESS", device, on);
  return CNA_STATUS_SUCCESS;
}

CNA_STATUS vkGetPortBeaconStatus(cnaPortRef port, uint32_t* state) {
  const char* device = port.data->nicInstanceName;
  cnaNicHandle h;
  if (WZ_STATUS st = h.open(device); st != WZ_STATUS_SUCCESS) {
    LOG_ERROR("vkGetPortBeaconStatus() : cna_open_handle(%s) failed with error %u", device, st);
    return cnaMapWZToolsStatus(st);
  }
  uint32_t on = 0;
  if (WZ_STATUS st = wz_get_beacon_state(h.get(), &on); st != WZ_STATUS_SUCCESS) {
    LOG_ERROR("vkGetPortBeaconStatus() : wz_get_beacon_state(%s, %u) failed with error %u", device, on, st);
    return cnaMapWZToolsStatus(st);
  }
  if (on == 0) *state = 2;
  else if (on == 1) *state = 1;
  return CNA_STATUS_SUCCESS;
}
