// The counts of the host's calls: each service moves its own count once per
// call, whatever it answers, and leaves the others alone.
#include "TestHost.h"

#include "plat/clock.h"
#include "plat/host.h"
#include "plat/kernel.h"
#include "plat/setupapi.h"
#include "plat/wmi.h"
#include "sim/hostCalls.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <vector>

namespace sim {
// gtest looks this up by argument-dependent lookup, so it must stay in the namespace of HostCalls
// to be used when a comparison of two counts fails.
void PrintTo(const HostCalls& c, std::ostream* os) {
  *os << "{queries " << c.wmiQueries << ", next " << c.wmiNext << ", setup " << c.setupApi << ", registry "
      << c.registryReads << ", children " << c.childRuns << "}";
}
}  // namespace sim

namespace {

using namespace plat;

constexpr char kServices[] = "HKEY_LOCAL_MACHINE\\SYSTEM\\CurrentControlSet\\Services";

class HostCallsTest : public TestHost {
 protected:
  // Opens the COM connection here, outside countsOf, so that whatever connecting costs never shows
  // in a measured difference.
  void SetUp() override {
    TestHost::SetUp();
    ASSERT_EQ(coInitializeEx(kCoInitMultithreaded), kS_OK);
    std::unique_ptr<WmiLocator> loc;
    ASSERT_EQ(createWbemLocator(loc), kS_OK);
    ASSERT_EQ(loc->connectServer(u"root\\wmi", wmi_), kS_OK);
  }
  void TearDown() override {
    // The services object goes before coUninitialize, since COM interfaces must be released while
    // the library is still up. Left to the fixture's destructor, it would outlive that call.
    wmi_.reset();
    coUninitialize();
    TestHost::TearDown();
  }

  // What call moved the counts by.
  static sim::HostCalls countsOf(const std::function<void()>& call) {
    // Taking the difference of two snapshots makes the result independent of what set-up or
    // earlier cases already counted.
    const sim::HostCalls before = sim::hostCalls();
    call();
    return sim::hostCalls() - before;
  }

  // Runs the program, waits for it and closes its handles; false when it did not start.
  static bool run(const std::string& commandLine) {
    ProcessInformation info;
    // A program that did not start leaves no handles to wait for or close, hence the early return.
    if (!createProcess(commandLine, nullptr, &info)) return false;
    waitFor(info.process, kInfinite);
    closeHandle(info.thread);
    closeHandle(info.process);
    return true;
  }

  std::unique_ptr<WmiServices> wmi_;
};

// Each row names only the count it expects to move. The fields left out are zero, so comparing the
// whole struct also proves the others stood still; an empty {} means no count moves, as for the
// registry writes and the program that is not there.
TEST_F(HostCallsTest, EachServiceMovesItsOwnCount) {
  std::unique_ptr<WmiEnumerator> en;
  // The rows run in table order and share these objects: "a device list" fills set, "a device of
  // the list" reads set to fill dev, and "a device property" needs both. Moving a later row ahead
  // would hand it an unfilled object.
  DevInfoSet set;
  DevInfoData dev;
  struct Case {
    const char* what;
    std::function<void()> call;
    sim::HostCalls moved;
  } cases[] = {
      {"a query", [&] { wmi_->execQuery(u"WQL", u"SELECT * FROM MSNdis_EthernetPermanentAddress", 0, en); },
       {.wmiQueries = 1}},
      {"a query of an unknown class", [&] { wmi_->execQuery(u"WQL", u"SELECT * FROM MSNdis_Nothing", 0, en); },
       {.wmiQueries = 1}},
      {"an instance enumeration", [&] { wmi_->createInstanceEnum(u"MSNdis_EthernetPermanentAddress", 0, en); },
       {.wmiQueries = 1}},
      {"a value", [] { regGetValue(std::string(kServices) + "\\Tcpip", "Start"); }, {.registryReads = 1}},
      {"a value of a missing key", [] { regGetValue(std::string(kServices) + "\\NoSuchService", "Start"); },
       {.registryReads = 1}},
      {"a key test", [] { regKeyExists(kServices); }, {.registryReads = 1}},
      {"the subkeys", [] { regSubkeys(kServices); }, {.registryReads = 1}},
      {"the value names", [] { regValueNames(kServices); }, {.registryReads = 1}},
      {"a key written", [] { regCreateKey(std::string(kServices) + "\\Counted"); }, {}},
      {"a value written", [] { regSetValue(kServices, "Counted", RegValue::ofDword(1)); }, {}},
      {"a device list", [&] { setupDiGetClassDevs(kNetClassGuid, "PCI", kDigcfPresent, &set, nullptr); },
       {.setupApi = 1}},
      {"a device of the list", [&] { setupDiEnumDeviceInfo(set, 0, &dev); }, {.setupApi = 1}},
      {"a device property",
       [&] {
         uint32_t type = 0, required = 0;
         uint8_t buffer[256];
         setupDiGetDeviceRegistryProperty(set, dev, kSpdrpDeviceDesc, &type, buffer, sizeof buffer, &required);
       },
       {.setupApi = 1}},
      {"a program started", [] { EXPECT_TRUE(run("/bin/true")); }, {.childRuns = 1}},
      {"a program that is not there", [] { EXPECT_FALSE(run("C:\\Windows\\system32\\nosuchtool.exe")); }, {}},
  };
  for (const auto& c : cases) EXPECT_EQ(countsOf(c.call), c.moved) << c.what;
}

// One Next per call made, the last one (that finds the end) included.
TEST_F(HostCallsTest, EveryNextCounts) {
  std::unique_ptr<WmiEnumerator> en;
  // Run before countsOf starts, so the query itself is not part of moved and wmiNext can be the
  // sole count expected there.
  ASSERT_EQ(wmi_->execQuery(u"WQL", u"SELECT * FROM MSNdis_EthernetPermanentAddress", 0, en), kS_OK);
  uint64_t calls = 0;
  size_t objects = 0;
  const sim::HostCalls moved = countsOf([&] {
    std::vector<std::unique_ptr<WmiObject>> out;
    // The increment runs after each call, also after the one that ends the loop. With three
    // objects, three calls succeed and the fourth returns another code, so calls is 4. The check
    // below relies on next appending to out, not replacing its content.
    for (HResult hr = kWBEM_S_NO_ERROR; hr == kWBEM_S_NO_ERROR; ++calls) hr = en->next(kWbemInfinite, 1, out);
    objects = out.size();
  });
  ASSERT_GT(objects, 1u);  // the default host has several adapters
  EXPECT_EQ(calls, objects + 1);
  EXPECT_EQ(moved, (sim::HostCalls{.wmiNext = calls}));
}

}  // namespace
