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

#define CNA_LOG_UNIT "cnaPortTests"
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

// One single-shot test; false when it could not run.
bool runSingleShot(uint32_t testId, WZ_HANDLE h, uint32_t* detail) {
  uint32_t r = 0;
  WZ_STATUS st = WZ_STATUS_SUCCESS;
  const char* call = "";
  switch (testId) {
    case CNA_PORT_TEST_HARDWARE:
      call = "wz_hw_test";
      st = wz_hw_test(h, &r);
      *detail = r >= 1 && r <= 31 ? r : 0;
      break;
    case CNA_PORT_TEST_REGISTER:
      call = "wz_cr_test";
      st = wz_cr_test(h, &r);
      *detail = 0;
      break;
    case CNA_PORT_TEST_EEPROM: {
      call = "wz_eeprom_test";
      char info[256] = {};
      uint32_t size = sizeof info;
      st = wz_eeprom_test(h, &r, info, &size);
      info[sizeof info - 1] = '\0';
      if (st == WZ_STATUS_SUCCESS) LOG_INFO("vkNoParamTestThreadFunction: wz_eeprom_test() returned info=%s", info);
      *detail = r == 26 ? 1 : r == 27 ? 2 : r == 32 ? 3 : 0;
      break;
    }
    case CNA_PORT_TEST_INTERRUPT:
      call = "wz_int_test";
      LOG_INFO("vkNoParamTestThreadFunction: wz_int_test() prestart");
      st = wz_int_test(h, &r);
      if (st == WZ_STATUS_SUCCESS) LOG_INFO("vkNoParamTestThreadFunction: wz_int_test() posttest (SUCCESS)");
      *detail = 0;
      break;
    case CNA_PORT_TEST_LINK:
      call = "wz_link_test";
      st = wz_link_test(h, &r);
      *detail = 0;
      break;
    case CNA_PORT_TEST_LED:
      call = "wz_led_test";
      st = wz_led_test(h, &r);
      *detail = r == 0 ? 0 : r <= 3 ? r : 1;
      break;
    default:
      return false;
  }
  if (st != WZ_STATUS_SUCCESS) {
    LOG_WARNING("vkNoParamTestThreadFunction: %s() failed with error %d", call, static_cast<int>(st));
    return false;
  }
  return true;
}

void vkNoParamTestThreadFunction(wzThread*, void* context, int* done) {
  auto* data = static_cast<cnaNoParamThreadData*>(context);
  *done = 1;
  uint32_t testId = 0;
  {
    wzLockGuard lock(gProcessLock);
    if (!lock.taken()) {
      LOG_TRACE("vkNoParamTestThreadFunction: wzCloseLock() failed");
      return;
    }
    cnaPortTestRecord* rec = nullptr;
    if (cnaGetTestHandleData(data->testHandle, &rec) != CNA_STATUS_SUCCESS) {
      LOG_TRACE("vkNoParamTestThreadFunction: cnaGetTestHandleData() failed");
      return;
    }
    testId = rec->config.TestID;
  }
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
  {
    wzLockGuard lock(gProcessLock);
    if (!lock.taken()) {
      LOG_TRACE("vkNoParamTestThreadFunction: wzCloseLock() failed");
      return;
    }
    cnaPortTestRecord* rec = nullptr;
    if (cnaGetTestHandleData(data->testHandle, &rec) != CNA_STATUS_SUCCESS) {
      LOG_TRACE("vkNoParamTestThreadFunction: cnaGetTestHandleData() failed");
      return;
    }
    cnaPortTestStatus& s = rec->status;
    // A stopped test keeps its state.
    if (s.state == CNA_PORT_TEST_STOPPED) return;
    s.TestID = testId;
    if (!ran) {
      LOG_ERROR("vkNoParamTestThreadFunction: Unable to execute test!");
      s.state = CNA_PORT_TEST_ERROR;
    } else {
      s.failed = detail ? 1 : 0;
      s.passed = detail ? 0 : 1;
      s.timeouts = 0;
      s.resultDetail = detail;
      if (s.state == CNA_PORT_TEST_RUNNING) s.state = detail ? CNA_PORT_TEST_FAILED : CNA_PORT_TEST_PASSED;
    }
  }
  cnaPostTestStatus(data->testHandle);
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
  if ((id & kVkTests) == 0 || (id & (id - 1)) != 0) {
    LOG_ERROR("vkStartPortTest: testCfg.TestID not supported %u", id);
    return CNA_STATUS_NOT_SUPPORTED;
  }
  if (id == CNA_PORT_TEST_INTERNAL_LOOPBACK && config->LoopBack.LoopCount == 0 && !config->LoopBack.loopContinuously) {
    LOG_TRACE("vkStartPortTest: testCfg.LoopBack.LoopCount must be > 0 if not loopContinuously");
    return CNA_STATUS_CONFIG_CONFLICT;
  }
  if (id == CNA_PORT_TEST_IPV4_PING) {
    if (CNA_STATUS st = cnaValidateIPv4PingTestConfig(config)) {
      LOG_TRACE("vkStartPortTest: validateIPv4PingTestConfig() returned error %u", st);
      return st;
    }
  }
  uint32_t test = 0;
  if (CNA_STATUS st = cnaNewTestRecord("vkStartPortTest", config, CNA_BACKEND_NICDRV, &test)) return st;
  const char* device = port.data->nicInstanceName;
  CNA_STATUS st;
  if (id == CNA_PORT_TEST_EXTERNAL_LOOPBACK)
    st = startExternalLoopbackTest(test, device);
  else if (id == CNA_PORT_TEST_INTERNAL_LOOPBACK)
    st = startInternalLoopbackTest(test, device);
  else if (id == CNA_PORT_TEST_IPV4_PING)
    st = cnaStartPingForPort("vkStartPortTest", port.handle, test, config);
  else
    st = vkStartNoParamTest(test, device);
  if (st != CNA_STATUS_SUCCESS) {
    cnaDeleteHandle(test);
    return st;
  }
  *testHandle = test;
  return CNA_STATUS_SUCCESS;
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
