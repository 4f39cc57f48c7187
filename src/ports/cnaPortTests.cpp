// Port tests: the process-wide list of event callbacks, the test records and
// their workers, and the exports that start, poll, stop and destroy tests and
// switch the beacon. Tests run through the port's back-end (startPortTest);
// demo ports have none.
#include "cnaPortPlaces.h"
#include "cnaPortTests.h"

#include "cnaHandles.h"
#include "cnaPortBackEnd.h"
#include "cnaPorts.h"
#include "cnaProperties.h"
#include "cnaUtil.h"
#include "netMIVOAPIMain.h"

#include <cstdlib>
#include <cstring>
#include <new>

#define CNA_LOG_UNIT "cnaDiagnostics"
#include "cnaLog.h"

namespace {

struct cnaEventRegistration {
  uint32_t type;
  cnaEventCallback callback;
  cnaEventRegistration* next;
  cnaEventRegistration* previous;
};

// Guarded by gProcessLock; kept in registration order.
cnaEventRegistration* gEventHead = nullptr;
cnaEventRegistration* gEventTail = nullptr;

// Set on a worker while it dispatches: its callbacks must not wait for
// workers nor change the list being walked.
thread_local bool tDispatching = false;

// Serialises the stops and destroys of tests: only one of them owns a worker
// while it waits for it, and a test's data is freed only after its worker ended.
std::mutex gTestStopMutex;

constexpr uint32_t kWznicDestroyWaitMs = 5000;
constexpr uint32_t kTerminatedExitCode = static_cast<uint32_t>(-100);

void releaseData(const cnaPortTestRecord& rec) {
  if (!rec.workerData) return;
  if (rec.releaseWorkerData)
    rec.releaseWorkerData(rec.workerData);
  else
    std::free(rec.workerData);
}

}  // namespace

// ---- event callbacks ---------------------------------------------------------------

CNA_EXPORT CNA_STATUS cnaRegisterForEvent(uint32_t eventType, cnaEventCallback callback) {
  if (!callback) return CNA_STATUS_INVALID_PARAMETER;
  // A registration for a type never posted would never be called.
  if (eventType != CNA_EVENT_TEST_STATUS && eventType != CNA_EVENT_PING_REPLY) return CNA_STATUS_INVALID_PARAMETER;
  if (tDispatching) return CNA_STATUS_BUSY;
  wzLockGuard lock(gProcessLock);
  if (!lock.taken()) return CNA_STATUS_MUTEX_ERROR;
  for (cnaEventRegistration* r = gEventHead; r; r = r->next)
    if (r->type == eventType && r->callback == callback) return CNA_STATUS_SUCCESS;
  auto* node = new (std::nothrow) cnaEventRegistration{eventType, callback, nullptr, gEventTail};
  if (!node) return CNA_STATUS_MEMORY_ALLOCATION;
  if (gEventTail)
    gEventTail->next = node;
  else
    gEventHead = node;
  gEventTail = node;
  return CNA_STATUS_SUCCESS;
}

CNA_EXPORT CNA_STATUS cnaUnRegisterForEvent(uint32_t eventType, cnaEventCallback callback) {
  if (tDispatching) return CNA_STATUS_BUSY;
  wzLockGuard lock(gProcessLock);
  if (!lock.taken()) return CNA_STATUS_MUTEX_ERROR;
  for (cnaEventRegistration* r = gEventHead; r; r = r->next) {
    if (r->type != eventType || r->callback != callback) continue;
    (r->previous ? r->previous->next : gEventHead) = r->next;
    (r->next ? r->next->previous : gEventTail) = r->previous;
    delete r;
    return CNA_STATUS_SUCCESS;
  }
  return CNA_STATUS_NOT_FOUND;
}

CNA_STATUS cnaPostEvent(cnaEventRecord* record) {
  if (!record) return CNA_STATUS_INVALID_PARAMETER;
  {
    wzLockGuard lock(gProcessLock);
    if (!lock.taken()) {
      std::free(record);
      return CNA_STATUS_MUTEX_ERROR;
    }
    tDispatching = true;
    for (cnaEventRegistration* r = gEventHead; r; r = r->next)
      if (r->type == record->type) r->callback(record);
    tDispatching = false;
  }
  std::free(record);
  return CNA_STATUS_SUCCESS;
}

void cnaPostTestStatus(uint32_t testHandle) {
  cnaPortTestRecord copy;
  if (cnaParseTestHandle(testHandle, &copy) != CNA_STATUS_SUCCESS) return;
  auto* event = static_cast<cnaEventRecord*>(std::calloc(1, sizeof(cnaEventRecord)));
  if (!event) return;
  event->type = CNA_EVENT_TEST_STATUS;
  event->testHandle = testHandle;
  event->data.status = copy.status;
  cnaPostEvent(event);
}

// ---- test records and workers --------------------------------------------------------

CNA_STATUS cnaNewTestRecord(const char* who, const testCfg* config, uint8_t backEnd, uint32_t* testHandle) {
  cnaPortTestRecord rec{};
  rec.config = *config;
  rec.backEnd = backEnd;
  CNA_STATUS st = cnaCreateTestHandle(testHandle, &rec);
  if (st != CNA_STATUS_SUCCESS) {
    LOG_ERROR("%s: unable to create test object", who);
    *testHandle = 0;
  }
  return st;
}

CNA_STATUS cnaCheckTestConfig(const char* who, const testCfg* config, uint32_t supported) {
  const uint32_t id = config->TestID;
  if ((id & supported) == 0 || (id & (id - 1)) != 0) {
    LOG_ERROR("%s: testCfg.TestID not supported %u", who, id);
    return CNA_STATUS_NOT_SUPPORTED;
  }
  if (id == CNA_PORT_TEST_IPV4_PING) {
    if (CNA_STATUS st = cnaValidateIPv4PingTestConfig(config)) {
      LOG_TRACE("%s: validateIPv4PingTestConfig() returned error %u", who, st);
      return st;
    }
  }
  return CNA_STATUS_SUCCESS;
}

CNA_STATUS cnaStartTestWorker(const char* who, uint32_t testHandle, wzThreadFunction fn, void* data,
                              void (*release)(void*)) {
  auto drop = [&] {
    if (!data) return;
    if (release)
      release(data);
    else
      std::free(data);
  };
  wzLockGuard lock(gProcessLock);
  if (!lock.taken()) {
    LOG_TRACE("%s: wzCloseLock( gProcessLock ) failed", who);
    drop();
    return CNA_STATUS_MUTEX_ERROR;
  }
  cnaPortTestRecord* rec = nullptr;
  if (CNA_STATUS st = cnaGetTestHandleData(testHandle, &rec)) {
    drop();
    return st;
  }
  rec->status = cnaPortTestStatus{rec->config.TestID, 0, 0, 0, CNA_PORT_TEST_RUNNING, 0};
  if (!data) {
    rec->status.state = CNA_PORT_TEST_ERROR;
    return CNA_STATUS_MEMORY_ALLOCATION;
  }
  rec->workerData = data;
  rec->releaseWorkerData = release;
  // The worker waits for the lock before it looks at the record.
  if (createThread(&rec->worker, fn, data) != 1) {
    rec->status.state = CNA_PORT_TEST_ERROR;
    rec->worker = nullptr;
    rec->workerData = nullptr;
    rec->releaseWorkerData = nullptr;
    drop();
    return CNA_STATUS_MUTEX_ERROR;
  }
  return CNA_STATUS_SUCCESS;
}

void cnaTraceTestRecordFailure(const char* who, const char* call) { LOG_TRACE("%s: %s failed", who, call); }

void cnaApplyLoopbackIteration(const char* who, uint32_t testHandle, CNA_STATUS status, uint32_t attempts,
                               uint32_t passes, uint32_t detail, int* done) {
  bool post = true;
  const bool found = cnaWithTestRecord(who, testHandle, [&](cnaPortTestRecord& rec) {
    cnaPortTestStatus& s = rec.status;
    // A stopped test keeps its state: an iteration that ends late changes nothing.
    if (s.state == CNA_PORT_TEST_STOPPED) {
      *done = 1;
      post = false;
      return;
    }
    if (status != CNA_STATUS_SUCCESS) {
      s.state = CNA_PORT_TEST_ERROR;
      *done = 1;
      return;
    }
    s.passed += passes;
    s.failed += attempts - passes;
    s.timeouts = 0;
    const auto& lb = rec.config.LoopBack;
    if (s.state != CNA_PORT_TEST_RUNNING) return;
    if (!lb.loopContinuously && s.passed + s.failed >= lb.LoopCount) {
      LOG_TRACE("%s: test complete passed=%u failed=%u", who, s.passed, s.failed);
      s.state = s.failed ? CNA_PORT_TEST_FAILED : CNA_PORT_TEST_PASSED;
      s.resultDetail = detail;
      *done = 1;
    } else if (lb.stopOnError && s.failed > 0) {
      LOG_TRACE("%s: test stopped on error.  passed=%u failed=%u", who, s.passed, s.failed);
      s.state = CNA_PORT_TEST_ERROR;
      s.resultDetail = detail;
      *done = 1;
    }
  });
  if (!found) {
    *done = 1;
    return;
  }
  if (post) cnaPostTestStatus(testHandle);
}

namespace {

void InternalLoopBackThreadFunction(wzThread*, void* context, int* done) {
  auto* data = static_cast<cnaLoopbackThreadData*>(context);
  uint32_t attempts = 0, passes = 0, detail = 0;
  CNA_STATUS st = cnaCallPortBackEnd(cnaPortBackEndOf(data->backEnd), &cnaPortBackEnd::runInternalLoopback, data,
                                     &attempts, &passes, &detail);
  cnaApplyLoopbackIteration("InternalLoopBackThreadFunction", data->testHandle, st, attempts, passes, detail, done);
}

void deleteLoopbackData(void* data) { delete static_cast<cnaLoopbackThreadData*>(data); }

}  // namespace

CNA_STATUS startInternalLoopbackTest(uint32_t testHandle, const char* deviceName) {
  cnaPortTestRecord copy;
  if (CNA_STATUS st = cnaParseTestHandle(testHandle, &copy)) return st;
  auto* data = new (std::nothrow) cnaLoopbackThreadData{};
  if (data) {
    data->testHandle = testHandle;
    data->backEnd = copy.backEnd;
    safeStrCopy(data->deviceName, deviceName ? deviceName : "", sizeof data->deviceName);
  }
  return cnaStartTestWorker("startInternalLoopbackTest", testHandle, InternalLoopBackThreadFunction, data,
                            deleteLoopbackData);
}

// ---- exports -----------------------------------------------------------------------

CNA_EXPORT CNA_STATUS cnaStartPortTest(CNA_HANDLE port, const testCfg* config, CNA_HANDLE* test) {
  if (!gLibraryLoaded) return CNA_STATUS_LIBRARY_NOT_LOADED;
  if (!test || !config) return CNA_STATUS_INVALID_PARAMETER;
  *test = 0;
  portData* pd = nullptr;
  if (cnaParsePortHandle(port, &pd) != CNA_STATUS_SUCCESS || !pd) return CNA_STATUS_INVALID_HANDLE;
  if (pd->portBackEnd == CNA_BACKEND_DEMO) return CNA_STATUS_NOT_SUPPORTED;
  const cnaPortBackEnd* be = cnaPortBackEndOf(pd->portBackEnd);
  if (!be || !be->startPortTest) return kCnaNotBuiltYet;
  const testCfg copy = *config;
  return be->startPortTest(cnaPortRef{port, pd}, &copy, test);
}

CNA_EXPORT CNA_STATUS cnaGetPortTestStatus(CNA_HANDLE test, cnaPortTestStatus* status) {
  if (!gLibraryLoaded) return CNA_STATUS_LIBRARY_NOT_LOADED;
  if (!status) return CNA_STATUS_INVALID_PARAMETER;
  cnaPortTestRecord copy;
  if (CNA_STATUS st = cnaParseTestHandle(test, &copy)) {
    LOG_ERROR("cnaGetPortTestStatus: cnaParseTestHandle() failed with error %u", st);
    return CNA_STATUS_INVALID_HANDLE;
  }
  *status = copy.status;
  return CNA_STATUS_SUCCESS;
}

CNA_EXPORT CNA_STATUS cnaStopPortTest(CNA_HANDLE test) {
  if (!gLibraryLoaded) return CNA_STATUS_LIBRARY_NOT_LOADED;
  if (tDispatching) return CNA_STATUS_BUSY;
  std::lock_guard<std::mutex> serial(gTestStopMutex);
  wzThread* worker = nullptr;
  {
    wzLockGuard lock(gProcessLock);
    if (!lock.taken()) {
      LOG_TRACE("cnaStopPortTest: wzCloseLock( gProcessLock ) failed");
      return CNA_STATUS_MUTEX_ERROR;
    }
    cnaPortTestRecord* rec = nullptr;
    if (CNA_STATUS st = cnaGetTestHandleData(test, &rec)) {
      LOG_TRACE("cnaStopPortTest: cnaGetTestHandleData() failed");
      return st;
    }
    rec->status.state = CNA_PORT_TEST_STOPPED;
    worker = rec->worker;
    rec->worker = nullptr;
  }
  // Outside the lock: the worker may be waiting for it.
  if (worker && stopThread(worker) != 1) return CNA_STATUS_MUTEX_ERROR;
  return CNA_STATUS_SUCCESS;
}

CNA_EXPORT CNA_STATUS cnaDestroyPortTest(CNA_HANDLE test) {
  if (!gLibraryLoaded) return CNA_STATUS_LIBRARY_NOT_LOADED;
  if (tDispatching) return CNA_STATUS_BUSY;
  std::lock_guard<std::mutex> serial(gTestStopMutex);
  cnaPortTestRecord copy;
  wzThread* worker = nullptr;
  {
    wzLockGuard lock(gProcessLock);
    if (!lock.taken()) return CNA_STATUS_MUTEX_ERROR;
    cnaPortTestRecord* rec = nullptr;
    if (CNA_STATUS st = cnaGetTestHandleData(test, &rec)) {
      LOG_ERROR("cnaDestroyPortTest: cnaParseTestHandle() failed with error %u", st);
      return st;
    }
    copy = *rec;
    worker = rec->worker;
    rec->worker = nullptr;
  }
  if (worker) {
    if (copy.config.TestID == CNA_PORT_TEST_INTERNAL_LOOPBACK && copy.backEnd == CNA_BACKEND_MVLIB) {
      // A wznic.exe child may hold the worker: end that test's own child when
      // the worker has not ended within the wait.
      plat::setEvent(worker->stopEvent);
      if (plat::waitFor(worker->thread, kWznicDestroyWaitMs) != plat::WaitResult::Object) {
        auto* data = static_cast<cnaLoopbackThreadData*>(copy.workerData);
        std::lock_guard<std::mutex> child(data->childGuard);
        if (data->child.process) plat::terminateProcess(data->child.process, kTerminatedExitCode);
      }
    }
    stopThread(worker);
  }
  releaseData(copy);
  return cnaDeleteHandle(test);
}

CNA_EXPORT CNA_STATUS cnaGetPortTestCapabilities(CNA_HANDLE port, cnaPortTestCaps* caps) {
  if (!gLibraryLoaded) return CNA_STATUS_LIBRARY_NOT_LOADED;
  if (!caps) return CNA_STATUS_INVALID_PARAMETER;
  std::memset(caps, 0, sizeof *caps);
  portData* pd = nullptr;
  if (cnaParsePortHandle(port, &pd) != CNA_STATUS_SUCCESS || !pd) return CNA_STATUS_INVALID_HANDLE;
  const cnaPortBackEnd* be = cnaPortBackEndOf(pd->portBackEnd);
  if (!be || !be->getPortTestCapabilities) return CNA_STATUS_SUCCESS;
  return be->getPortTestCapabilities(cnaPortRef{port, pd}, caps);
}

CNA_EXPORT CNA_STATUS cnaSetPortBeaconStatus(CNA_HANDLE port, uint32_t state) {
  if (!gLibraryLoaded) return CNA_STATUS_LIBRARY_NOT_LOADED;
  if (state != 1 && state != 2) return CNA_STATUS_INVALID_PARAMETER;
  portData* pd = nullptr;
  if (CNA_STATUS st = cnaGetValidPortData(port, &pd)) {
    LOG_ERROR("cnaSetPortBeaconStatus() invalid port handle - error %d:%s", st, cnaGetStatusDescription(st));
    return st;
  }
  if (pd->portBackEnd == CNA_BACKEND_DEMO) return CNA_STATUS_NOT_SUPPORTED;
  const cnaPortBackEnd* be = cnaPortBackEndOf(pd->portBackEnd);
  if (!be || !be->setPortBeaconStatus) return CNA_STATUS_NOT_SUPPORTED;
  return be->setPortBeaconStatus(cnaPortRef{port, pd}, state);
}

CNA_EXPORT CNA_STATUS cnaGetPortBeaconStatus(CNA_HANDLE port, uint32_t* state) {
  if (!gLibraryLoaded) return CNA_STATUS_LIBRARY_NOT_LOADED;
  if (!state) return CNA_STATUS_INVALID_PARAMETER;
  if (gDemoMode) {
    // Every port of an hba shows the beacon of its port 0.
    uint32_t hba = 0, portIndex = 0;
    if (CNA_STATUS st = getPortPropertyIndices(port, &hba, &portIndex)) return st;
    cnaPropertyFilePtr file(openSharedPropertiesFile());
    uint32_t on = 0;
    CNA_STATUS st = demoGetUINT32(file.get(), cnaPropertyKey("host.cna.ethernet.hba.%u.port.0.beacon", hba).c_str(), &on);
    if (st != CNA_STATUS_SUCCESS) return st;
    *state = on ? 1 : 2;
    return CNA_STATUS_SUCCESS;
  }
  portData* pd = nullptr;
  if (CNA_STATUS st = cnaGetValidPortData(port, &pd)) {
    LOG_ERROR("cnaGetPortBeaconStatus() invalid port handle - error %d:%s", st, cnaGetStatusDescription(st));
    return st;
  }
  const cnaPortBackEnd* be = cnaPortBackEndOf(pd->portBackEnd);
  if (!be || !be->getPortBeaconStatus) return CNA_STATUS_NOT_SUPPORTED;
  return be->getPortBeaconStatus(cnaPortRef{port, pd}, state);
}
