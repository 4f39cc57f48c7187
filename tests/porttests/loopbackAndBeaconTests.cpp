// Loopbacks and single-shot tests on worker threads (NIC library and
// wznic.exe), their state changes and events, stopping and destroying, the
// test capabilities and the beacon.
#include "EventLogCapture.h"
#include "PortTestFixture.h"
#include "RefusedAllocation.h"
#include "cnaHandles.h"
#include "cnaMVPortTests.h"
#include "cnaConversions.h"
#include "plat/clock.h"
#include "wztools.h"

#include <atomic>

namespace {

// Each event carries the counts as they stood after its iteration: the first shows 1 passed, and
// the third already has the final state.
TEST_F(PortTestTest, ExternalLoopbackRunsItsCountAndPostsAStatusPerIteration) {
  ASSERT_EQ(cnaRegisterForEvent(CNA_EVENT_TEST_STATUS, firstCallback), 0u);
  const testCfg cfg = loopback(CNA_PORT_TEST_EXTERNAL_LOOPBACK, 3);
  CNA_HANDLE test = 0;
  ASSERT_EQ(cnaStartPortTest(openPort(R4V), &cfg, &test), 0u);
  const cnaPortTestStatus s = waitDone(test);
  EXPECT_EQ(s.state, CNA_PORT_TEST_PASSED);
  EXPECT_EQ(s.passed, 3u);
  EXPECT_EQ(s.failed, 0u);
  auto events = gSink.firstAfter(3);
  ASSERT_EQ(events.size(), 3u);
  EXPECT_EQ(events[0].data.status.passed, 1u);
  EXPECT_EQ(events[2].data.status.state, CNA_PORT_TEST_PASSED);
  EXPECT_EQ(cnaDestroyPortTest(test), 0u);
}

// One row of the table below. Without an entry the simulated call keeps its own result. The states
// are plain numbers: in the rows, 2 goes with a passed run, 3 with a failed one, and 4 with a
// continuous run ended by its first error.
struct LoopCase {
  const char* name;
  testCfg cfg;
  const char* entry;  // the library call whose result is set
  uint32_t result;
  uint32_t state, passed, failed, detail;
};

// The rows are built outside the class, which is why loopback() is public in the fixture.
class LoopbackCaseTest : public PortTestTest, public ::testing::WithParamInterface<LoopCase> {};

TEST_P(LoopbackCaseTest, EndsAsItsCountAndResultsSay) {
  const LoopCase& c = GetParam();
  // Set before the start, since the worker may make the call at once. The entry "wz_elb_test" is
  // stored on the port as "wz_elb_testResult".
  if (c.entry) setResult(R4V, c.entry, c.result);
  CNA_HANDLE test = 0;
  ASSERT_EQ(cnaStartPortTest(openPort(R4V), &c.cfg, &test), 0u);
  const cnaPortTestStatus s = waitDone(test);
  EXPECT_EQ(s.TestID, c.cfg.TestID);
  EXPECT_EQ(s.state, c.state);
  EXPECT_EQ(s.passed, c.passed);
  EXPECT_EQ(s.failed, c.failed);
  EXPECT_EQ(s.resultDetail, c.detail);
  EXPECT_EQ(s.timeouts, 0u);
  EXPECT_EQ(cnaDestroyPortTest(test), 0u);
}

// Each kind of test turns the call's result into a detail in its own way: 10 becomes 11 for the
// external loopback but 0 for the internal one. Hardware result 5 is kept, while 40 is out of
// range and counts as a pass. With a count of 0 the external loopback and the single-shot tests
// run once. The case name becomes part of the test name, so it must be unique and made of letters
// and digits.
INSTANTIATE_TEST_SUITE_P(
    Cases, LoopbackCaseTest,
    ::testing::Values(
        LoopCase{"ExternalCountZeroEndsAfterOne", PortTestTest::loopback(1, 0), nullptr, 0, 2, 1, 0, 0},
        LoopCase{"ExternalResult10IsDetail11", PortTestTest::loopback(1, 2), "wz_elb_test", 10, 3, 0, 2, 11},
        LoopCase{"InternalResult11IsDetail10", PortTestTest::loopback(4, 1), "wz_ilb_test", 11, 3, 0, 1, 10},
        LoopCase{"InternalResult10IsDetail0", PortTestTest::loopback(4, 1), "wz_ilb_test", 10, 3, 0, 1, 0},
        LoopCase{"ContinuousStopsOnTheFirstError", PortTestTest::loopback(4, 0, true, true), "wz_ilb_test", 3, 4, 0,
                 1, 3},
        LoopCase{"HardwareResultKept", PortTestTest::loopback(8, 0), "wz_hw_test", 5, 3, 0, 1, 5},
        LoopCase{"HardwareResultOutOfRange", PortTestTest::loopback(8, 0), "wz_hw_test", 40, 2, 1, 0, 0},
        LoopCase{"RegisterPasses", PortTestTest::loopback(16, 0), nullptr, 0, 2, 1, 0, 0},
        LoopCase{"Eeprom26IsDetail1", PortTestTest::loopback(32, 0), "wz_eeprom_test", 26, 3, 0, 1, 1},
        LoopCase{"Eeprom32IsDetail3", PortTestTest::loopback(32, 0), "wz_eeprom_test", 32, 3, 0, 1, 3},
        LoopCase{"InterruptPasses", PortTestTest::loopback(64, 0), nullptr, 0, 2, 1, 0, 0},
        LoopCase{"LinkWordIgnored", PortTestTest::loopback(128, 0), "wz_link_test", 9, 2, 1, 0, 0},
        LoopCase{"Led2Kept", PortTestTest::loopback(256, 0), "wz_led_test", 2, 3, 0, 1, 2},
        LoopCase{"Led7IsDetail1", PortTestTest::loopback(256, 0), "wz_led_test", 7, 3, 0, 1, 1}),
    [](const auto& info) { return std::string(info.param.name); });

// A call that itself fails ends the test in ERROR, unlike a call that succeeds and reports a bad
// result, which ends in FAILED. The two IDs cover a single-shot worker and a loopback worker.
TEST_F(PortTestTest, ATestThatCannotRunEndsInError) {
  fail("wz_int_test", WZ_STATUS_SYSTEM_ERROR, dev(R4V));
  fail("wz_elb_test", WZ_STATUS_SYSTEM_ERROR, dev(R4V));
  ASSERT_EQ(cnaRegisterForEvent(CNA_EVENT_TEST_STATUS, firstCallback), 0u);
  for (uint32_t id : {CNA_PORT_TEST_INTERRUPT, CNA_PORT_TEST_EXTERNAL_LOOPBACK}) {
    // Cleared for each ID so that one event is counted per test. The loopback asks for 5
    // iterations but ends at the first failed call, so it too reports once.
    gSink.clear();
    EventLogCapture log;
    const testCfg cfg = loopback(id, 5);
    CNA_HANDLE test = 0;
    ASSERT_EQ(cnaStartPortTest(openPort(R4V), &cfg, &test), 0u);
    EXPECT_EQ(waitDone(test).state, CNA_PORT_TEST_ERROR) << id;
    EXPECT_EQ(gSink.firstAfter(1).size(), 1u);  // the failed run still reports
    if (id == CNA_PORT_TEST_INTERRUPT) {
      EXPECT_TRUE(log.contains("vkNoParamTestThreadFunction: Unable to execute test!"));
    }
    EXPECT_EQ(cnaDestroyPortTest(test), 0u);
  }
}

// stopOnError is set, but no call is made to fail, so only the stop can end this run.
TEST_F(PortTestTest, AStoppedContinuousLoopbackStaysStopped) {
  const testCfg cfg = loopback(CNA_PORT_TEST_EXTERNAL_LOOPBACK, 0, true, true);
  CNA_HANDLE test = 0;
  ASSERT_EQ(cnaStartPortTest(openPort(R4V), &cfg, &test), 0u);
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  ASSERT_EQ(cnaStopPortTest(test), 0u);
  cnaPortTestStatus s{};
  ASSERT_EQ(cnaGetPortTestStatus(test, &s), 0u);
  EXPECT_EQ(s.state, CNA_PORT_TEST_STOPPED);
  // Read after the stop has returned; a worker still running would raise it during the next 20 ms.
  const uint32_t passed = s.passed;
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  ASSERT_EQ(cnaGetPortTestStatus(test, &s), 0u);
  EXPECT_EQ(s.passed, passed);  // the worker has ended
  // Stopping again, and destroying a stopped test, do not wait again.
  EXPECT_EQ(cnaStopPortTest(test), 0u);
  EXPECT_EQ(cnaDestroyPortTest(test), 0u);
  // Destroying gives up the handle, so a second destroy and a late stop both answer that it is
  // invalid.
  EXPECT_EQ(cnaDestroyPortTest(test), CNA_STATUS_INVALID_HANDLE);
  EXPECT_EQ(cnaStopPortTest(test), CNA_STATUS_INVALID_HANDLE);
}

// Deleting the cached handles stops a running test's worker and gives back
// its data before the call returns, as closing the library does.
TEST_F(PortTestTest, DeletingTheCachedHandlesStopsARunningTestsWorker) {
  // Atomic because the worker writes both members while the test reads them.
  struct Work {
    std::atomic<uint32_t> steps{0};
    std::atomic<bool> released{false};
  };
  // Static, so that the data still exists for the worker if an assertion leaves the test early.
  static Work work;
  // A worker that never finishes by itself.
  auto step = [](wzThread*, void* data, int*) {
    static_cast<Work*>(data)->steps++;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  };
  auto release = [](void* data) { static_cast<Work*>(data)->released = true; };
  // The handle is made from a bare record and the worker started directly, without
  // cnaStartPortTest, so that the test supplies its own step and release functions.
  cnaPortTestRecord record{};
  uint32_t test = 0;
  ASSERT_EQ(cnaCreateTestHandle(&test, &record), 0u);
  ASSERT_EQ(cnaStartTestWorker("test", test, step, &work, release), 0u);
  // Waits about two seconds at most for the first step; deleting the handles before the worker
  // runs would not show that a running worker is stopped.
  for (int i = 0; i < 2000 && work.steps == 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  ASSERT_GT(work.steps.load(), 0u) << "the worker runs";

  ASSERT_EQ(cnaDeleteCacheHandles(), 0u);
  // Checked without any wait: release must have run before cnaDeleteCacheHandles returned, and the
  // step count must not move after it.
  EXPECT_TRUE(work.released);
  const uint32_t steps = work.steps;
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_EQ(work.steps.load(), steps) << "the worker has ended";
  EXPECT_EQ(cnaParseTestHandle(test, nullptr), CNA_STATUS_INVALID_HANDLE);
}

TEST_F(PortTestTest, StoppingAFinishedTestMarksItStopped) {
  const testCfg cfg = loopback(CNA_PORT_TEST_LINK, 0);
  CNA_HANDLE test = 0;
  ASSERT_EQ(cnaStartPortTest(openPort(R4V), &cfg, &test), 0u);
  EXPECT_EQ(waitDone(test).state, CNA_PORT_TEST_PASSED);
  // A stop overwrites the PASSED state even though the worker has already finished, so a caller
  // who wants the verdict reads it first.
  EXPECT_EQ(cnaStopPortTest(test), 0u);
  cnaPortTestStatus s{};
  ASSERT_EQ(cnaGetPortTestStatus(test, &s), 0u);
  EXPECT_EQ(s.state, CNA_PORT_TEST_STOPPED);
  EXPECT_EQ(cnaDestroyPortTest(test), 0u);
}

// Three ports with 20 iterations each give 60 events for one callback. They can come from several
// workers at once, and the sink's mutex keeps the records whole.
TEST_F(PortTestTest, TestsRunSideBySideOnTheirOwnWorkers) {
  ASSERT_EQ(cnaRegisterForEvent(CNA_EVENT_TEST_STATUS, firstCallback), 0u);
  std::vector<CNA_HANDLE> tests;
  for (Fam f : {R4V, CORLA, BRISA}) {
    const testCfg cfg = loopback(CNA_PORT_TEST_INTERNAL_LOOPBACK, 20);
    CNA_HANDLE t = 0;
    ASSERT_EQ(cnaStartPortTest(openPort(f), &cfg, &t), 0u);
    tests.push_back(t);
  }
  for (CNA_HANDLE t : tests) EXPECT_EQ(waitDone(t).passed, 20u);
  EXPECT_EQ(gSink.firstAfter(60).size(), 60u);
  for (CNA_HANDLE t : tests) EXPECT_EQ(cnaDestroyPortTest(t), 0u);
}

// ---- device-management internal loopback through wznic.exe -------------------------

class WznicLoopbackTest : public PortTestTest {
 protected:
  // Goes around cnaStartPortTest: it creates the test record for the management back end and
  // starts the worker on a NIC by name. "eth0" must match the NIC the fixture adds. The checks are
  // EXPECT because ASSERT cannot be used in a function that returns a value.
  CNA_HANDLE start(uint32_t count) {
    const testCfg cfg = loopback(CNA_PORT_TEST_INTERNAL_LOOPBACK, count);
    CNA_HANDLE test = 0;
    EXPECT_EQ(cnaNewTestRecord("mvStartPortTest", &cfg, CNA_BACKEND_MVLIB, &test), 0u);
    EXPECT_EQ(startInternalLoopbackTest(test, "eth0"), 0u);
    return test;
  }
};

TEST_F(WznicLoopbackTest, OneChildPerIterationAndItsVerdict) {
  CNA_HANDLE test = start(2);
  cnaPortTestStatus s = waitDone(test);
  EXPECT_EQ(s.state, CNA_PORT_TEST_PASSED);
  EXPECT_EQ(s.passed, 2u);
  EXPECT_EQ(cnaDestroyPortTest(test), 0u);
  // Changed only after the first test is done and destroyed, so just the second one sees the
  // failing verdict.
  sim::update([](sim::Node& root) { sim::findWznicNic(root, "eth0")->set("loopback", "fail"); });
  test = start(1);
  s = waitDone(test);
  EXPECT_EQ(s.state, CNA_PORT_TEST_FAILED);
  EXPECT_EQ(s.failed, 1u);
  EXPECT_EQ(cnaDestroyPortTest(test), 0u);
}

TEST_F(WznicLoopbackTest, DestroyEndsAHungChildAfterFiveSecondsOfThePlatformClock) {
  sim::update([](sim::Node& root) {
    // The fault must be in place before the start, because the child is launched by the worker
    // soon after.
    root.ensure("wznicFaults").add("fault").set("command", "loopback").set("mode", "hang").set("nic", "eth0");
  });
  CNA_HANDLE test = start(1);
  // Let the child start; it then never ends by itself.
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  cnaPortTestStatus s{};
  ASSERT_EQ(cnaGetPortTestStatus(test, &s), 0u);
  // Still running after 300 ms of real time, so the destroy below meets a child that hangs and not
  // one that has finished.
  EXPECT_EQ(s.state, CNA_PORT_TEST_RUNNING);
  // The five seconds are measured in milliseconds on the platform clock, not in real time. The
  // unsigned difference stays right even if the counter wraps around in between.
  const uint32_t before = plat::tickCount();
  EXPECT_EQ(cnaDestroyPortTest(test), 0u);
  EXPECT_GE(plat::tickCount() - before, 5000u);
  EXPECT_EQ(cnaGetPortTestStatus(test, &s), CNA_STATUS_INVALID_HANDLE);
}

// ---- capabilities and beacon ----------------------------------------------------------

TEST_F(PortTestTest, CapabilitiesByBackEnd) {
  struct Case {
    uint8_t kind;
    cnaPortTestCaps expected;
  };
  // The first number holds the test IDs as bits: 0x3FD has bits 0 and 2 to 9, so ID 2 is absent,
  // as the start refuses it too. 0x204 leaves the management back end with the internal loopback
  // (4) and 0x200.
  const Case cases[] = {{CNA_BACKEND_NICDRV, {0x3FD, 16, {1, 1}, {}}},
                        {CNA_BACKEND_MVLIB, {0x204, 1, {1, 1}, {}}},
                        {CNA_BACKEND_DEMO, {0, 0, {0, 0}, {}}}};
  for (const Case& c : cases) {
    cnaPortTestCaps caps;
    // Filled with 0xAA so that the comparison of the whole struct fails if the call leaves any
    // byte unwritten.
    std::memset(&caps, 0xAA, sizeof caps);
    ASSERT_EQ(cnaGetPortTestCapabilities(openPort(R4V, 0, c.kind), &caps), 0u);
    EXPECT_EQ(std::memcmp(&caps, &c.expected, sizeof caps), 0) << int(c.kind);
  }
  cnaPortTestCaps caps;
  EXPECT_EQ(cnaGetPortTestCapabilities(0xABCDEF, &caps), CNA_STATUS_INVALID_HANDLE);
  EXPECT_EQ(cnaGetPortTestCapabilities(1, nullptr), CNA_STATUS_INVALID_PARAMETER);
  // Demo ports have no tests.
  const testCfg cfg = loopback(1, 1);
  CNA_HANDLE test = 0;
  EXPECT_EQ(cnaStartPortTest(openPort(R4V, 0, CNA_BACKEND_DEMO), &cfg, &test), CNA_STATUS_NOT_SUPPORTED);
}

// State 1 is on and 2 is off, and the getter gives back the same numbers. 3 is refused as a
// parameter.
TEST_F(PortTestTest, NicDriverBeaconOnAndOff) {
  const CNA_HANDLE port = openPort(CORLA);
  uint32_t state = 0;
  ASSERT_EQ(cnaSetPortBeaconStatus(port, 1), 0u);
  ASSERT_EQ(cnaGetPortBeaconStatus(port, &state), 0u);
  EXPECT_EQ(state, 1u);
  ASSERT_EQ(cnaSetPortBeaconStatus(port, 2), 0u);
  ASSERT_EQ(cnaGetPortBeaconStatus(port, &state), 0u);
  EXPECT_EQ(state, 2u);
  EXPECT_EQ(cnaSetPortBeaconStatus(port, 3), CNA_STATUS_INVALID_PARAMETER);
  EXPECT_EQ(cnaGetPortBeaconStatus(port, nullptr), CNA_STATUS_INVALID_PARAMETER);
  // Set only after the working calls. The failure of the tool library comes back through the usual
  // status mapping.
  fail("wz_beacon_test", WZ_STATUS_SYSTEM_ERROR, dev(CORLA));
  EXPECT_EQ(cnaSetPortBeaconStatus(port, 1), cnaMapWZToolsStatus(WZ_STATUS_SYSTEM_ERROR));
  EXPECT_EQ(cnaSetPortBeaconStatus(openPort(R4V, 0, CNA_BACKEND_DEMO), 1), CNA_STATUS_NOT_SUPPORTED);
}

TEST_F(PortTestTest, WznicBeaconAnswersByTheToolsBanner) {
  ASSERT_EQ(wznicSetBeacon("eth0", 1), 0u);
  // Looks at the simulated NIC itself, because the status returned would not show that the beacon
  // was really switched. The value is stored as text.
  EXPECT_EQ(sim::readValue<std::string>([](const sim::Node& r) { return sim::findWznicNic(r, "eth0")->get("beacon"); }),
            "1");
  ASSERT_EQ(wznicSetBeacon("eth0", 2), 0u);
  // What the tool printed decides; the banner must begin a line.
  struct Case {
    const char* mode;
    const char* text;
    CNA_STATUS expected;
  };
  // A banner on the second line still counts, but one indented by two spaces does not, even with
  // "Beacon on" below it. No banner and no output at all both answer that the tool was not found.
  const Case cases[] = {
      {"text", "Tarvex Nic Utility v2.1.0 (simulated host)\n", CNA_STATUS_SUCCESS},
      {"text", "warming up\nTarvex Nic Utility v2.1.0\n", CNA_STATUS_SUCCESS},
      {"text", "Beacon on\n", CNA_STATUS_WZNIC_NOT_FOUND},
      {"text", "  Tarvex Nic Utility v2.1.0\nBeacon on\n", CNA_STATUS_WZNIC_NOT_FOUND},
      {"silent", "", CNA_STATUS_WZNIC_NOT_FOUND},
  };
  for (const Case& c : cases) {
    sim::update([&](sim::Node& root) {
      auto& faults = root.ensure("wznicFaults");
      // Earlier faults are removed first, so that each case meets only its own. The beacon runs
      // the tool's "blink" command, so the fault is tied to that name.
      faults.removeIf([](const sim::Node& n) { return n.name == "fault"; });
      faults.add("fault").set("command", "blink").set("mode", c.mode).set("text", c.text);
    });
    EXPECT_EQ(wznicSetBeacon("eth0", 1), c.expected) << c.mode << " " << c.text;
  }
}


// The worker's data cannot be had: the start answers 13 and leaves no test.
TEST_F(PortTestTest, AStartWhoseWorkerDataCannotBeHadAnswers13) {
  const uint32_t port = openPort(R4V);
  const testCfg cfg = loopback(CNA_PORT_TEST_INTERNAL_LOOPBACK, 1);
  // Starts at 7 to show that the refused start resets the handle to 0.
  CNA_HANDLE test = 7;
  {
    // The size picks out the worker's data as the allocation to refuse. The refusal ends with this
    // block, so the second start can allocate again.
    RefusedAllocation refused(sizeof(cnaLoopbackThreadData));
    EXPECT_EQ(cnaStartPortTest(port, &cfg, &test), CNA_STATUS_MEMORY_ALLOCATION);
  }
  EXPECT_EQ(test, 0u);
  // Nothing of the refused start is left over: the next one runs.
  ASSERT_EQ(cnaStartPortTest(port, &cfg, &test), 0u);
  EXPECT_EQ(waitDone(test).state, CNA_PORT_TEST_PASSED);
  EXPECT_EQ(cnaDestroyPortTest(test), 0u);
}

}  // namespace
