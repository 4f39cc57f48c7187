// Port tests on worker threads and the event callbacks they report to. The
// front end (cnaPortTests.cpp) owns the callback list, the test records'
// state changes and the ping; the back-ends start their tests with the
// helpers below.
#pragma once

#include "cnaCommon.h"
#include "cnaHandles.h"
#include "cnaRecords.h"
#include "cnaSubProc.h"
#include "wzLock.h"

#include <cstdint>
#include <mutex>

// ---- worker data, one allocation per test -----------------------------------
struct cnaLoopbackThreadData {
  uint32_t testHandle;
  uint8_t backEnd;
  char deviceName[256];
  // The wznic.exe child of a running device-management iteration; childGuard
  // is held while it is set or cleared (executeCommand) and while it is ended.
  cnaProcessInfo child;
  std::mutex childGuard;
};

struct cnaNoParamThreadData {
  uint32_t testHandle;
  char deviceName[128];
};

// ---- events -------------------------------------------------------------------
// Calls every callback registered for the record's type, in registration
// order, under gProcessLock; frees the record (also when the lock fails).
CNA_STATUS cnaPostEvent(cnaEventRecord* record);
// Posts a type-1 event with the test's status as it is now.
void cnaPostTestStatus(uint32_t testHandle);

// ---- test records -------------------------------------------------------------
// A new record of the configuration and the port's kind under a test handle;
// logs "<who>: unable to create test object" on failure.
CNA_STATUS cnaNewTestRecord(const char* who, const testCfg* config, uint8_t backEnd, uint32_t* testHandle);
// The checks of every back-end's start: exactly one test among supported
// (29, "<who>: testCfg.TestID not supported %u") and the ping's settings.
CNA_STATUS cnaCheckTestConfig(const char* who, const testCfg* config, uint32_t supported);
// A record for the test, then start(test handle); a failed start leaves no
// handle behind. *testHandle is 0 unless the test started.
template <class Start>
CNA_STATUS cnaStartTest(const char* who, const testCfg* config, uint8_t backEnd, uint32_t* testHandle, Start start) {
  *testHandle = 0;
  uint32_t test = 0;
  if (CNA_STATUS st = cnaNewTestRecord(who, config, backEnd, &test)) return st;
  if (CNA_STATUS st = start(test)) {
    cnaDeleteHandle(test);
    return st;
  }
  *testHandle = test;
  return CNA_STATUS_SUCCESS;
}
// Sets the record running and attaches a worker with data (malloc'd, taken
// over: freed here when the worker cannot start).
CNA_STATUS cnaStartTestWorker(const char* who, uint32_t testHandle, wzThreadFunction fn, void* data,
                              void (*release)(void*));

// Traces "<who>: <call> failed" for a worker that could not reach its record.
void cnaTraceTestRecordFailure(const char* who, const char* call);

// Runs fn on the test's record under gProcessLock; false (traced with who)
// when the lock cannot be taken or the test is gone.
template <class Fn>
bool cnaWithTestRecord(const char* who, uint32_t testHandle, Fn fn) {
  wzLockGuard lock(gProcessLock);
  if (!lock.taken()) {
    cnaTraceTestRecordFailure(who, "wzCloseLock()");
    return false;
  }
  cnaPortTestRecord* rec = nullptr;
  if (cnaGetTestHandleData(testHandle, &rec) != CNA_STATUS_SUCCESS) {
    cnaTraceTestRecordFailure(who, "cnaGetTestHandleData()");
    return false;
  }
  fn(*rec);
  return true;
}

// The result of one loopback iteration, applied under gProcessLock. status
// not 0: the iteration could not run. Ends the test by *done.
void cnaApplyLoopbackIteration(const char* who, uint32_t testHandle, CNA_STATUS status, uint32_t attempts,
                               uint32_t passes, uint32_t detail, int* done);

// Test starts shared by both device back-ends.
CNA_STATUS startInternalLoopbackTest(uint32_t testHandle, const char* deviceName);
CNA_STATUS startIPV4PingTest(uint32_t testHandle, const uint8_t sourceAddress[4]);
// The ping part of a back-end's start: the port's interface and IPv4 address.
CNA_STATUS cnaStartPingForPort(const char* who, uint32_t portHandle, uint32_t testHandle, const testCfg* config);
// The IPv4 address of the port's interface, from the interfaces layer above
// (installed at attach); unset, a ping answers 29.
using cnaPortIPv4Lookup = CNA_STATUS (*)(const char* who, uint32_t portHandle, cnaIPAddr* address);
void cnaSetPortIPv4Lookup(cnaPortIPv4Lookup lookup);

CNA_STATUS cnaValidateIPv4PingTestConfig(const testCfg* config);
// The RFC 1071 checksum of little-endian 16-bit words.
uint16_t cnaICMPChecksum(const uint8_t* buffer, uint32_t length);
void cnaBuildICMPEchoRequest(uint8_t* buffer, uint32_t size, uint32_t sequence);
// The echo header a received datagram (IP header first) answers: the ICMP
// header itself, or the request quoted in a time-exceeded or unreachable
// message. Null when the datagram is too short for it (*needed: the length
// it would take).
const uint8_t* cnaPingAnsweredEcho(const uint8_t* datagram, uint32_t length, uint32_t* needed);
// Hop count from a reply's TTL.
uint32_t cnaPingHops(uint8_t ttl);


