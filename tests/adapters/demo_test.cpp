// Adapters of demo mode, described by the property file.
#include "AdapterFixture.h"
#include "FreshProcess.h"
#include "cnaAdapters.h"
#include "cnaDemoPorts.h"

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <thread>

namespace {

constexpr char kDemoFile[] =
    "host.demomode=1\n"
    "host.cna.ethernet.hba.count=2\n"
    "host.cna.ethernet.hba.0.port.count=2\n"
    "host.cna.ethernet.hba.0.port.0.serial=DEMO0001\n"
    "host.cna.ethernet.hba.0.port.0.mac.address=025a1d000010\n"
    "host.cna.ethernet.hba.0.port.1.serial=DEMO0001\n"
    "host.cna.ethernet.hba.0.port.1.mac.address=025a1d000011\n"
    "host.cna.ethernet.hba.0.port.1.assigned.mac.address=025a1d0000a1\n"
    "host.cna.fc.hba.0.port.0.wwnn=2000025a1d000010\n"
    "host.cna.ethernet.hba.0.hba.alias=left rack\n"
    "host.cna.ethernet.hba.1.port.count=1\n"
    "host.cna.ethernet.hba.1.port.0.serial=DEMO0002\n"
    "host.cna.ethernet.hba.1.port.0.mac.address=025a1d000020\n"
    "host.cna.fc.hba.1.port.0.wwnn=2000025a1d000020\n";

MACADDR mac(const char* text) {
  MACADDR m{};
  for (int i = 0; i < 6; ++i) {
    unsigned v = 0;
    std::sscanf(text + 2 * i, "%2x", &v);
    m.addr[i] = uint8_t(v);
  }
  return m;
}

WWN wwn(const char* text) {
  WWN w{};
  for (int i = 0; i < 8; ++i) {
    unsigned v = 0;
    std::sscanf(text + 2 * i, "%2x", &v);
    w.bytes[i] = uint8_t(v);
  }
  return w;
}

class DemoAdaptersBase : public AdapterFixture {
 protected:
  void beforeLoad() override { writeProperties(content()); }
  virtual std::string content() const { return kDemoFile; }
};
// Adapter numbers by serial are kept for the process: each case starts without any.
using DemoAdapters = FreshProcess<DemoAdaptersBase>;

TEST_F(DemoAdapters, CountAndOpenByIndexFromTheFile) {
  if (ranInFreshProcess()) return;
  ASSERT_EQ(gDemoMode, 1u);
  uint32_t count = 0;
  ASSERT_EQ(cnaGetNumberOfAdapters(&count), 0u);
  EXPECT_EQ(count, 2u);
  for (uint32_t i = 0; i < 2; ++i) {
    uint32_t h = 0;
    ASSERT_EQ(cnaOpenAdapter(i, &h), 0u);
    const adapterData* r = record(h);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(std::string(r->serialNumber), i == 0 ? "DEMO0001" : "DEMO0002");
    EXPECT_EQ(r->adapterIndex, i);
    EXPECT_EQ(r->backEnd, 1);
    EXPECT_EQ(cnaCloseAdapter(h), 0u);
  }
  uint32_t h = 0xABCD;
  EXPECT_EQ(cnaOpenAdapter(2, &h), 9u);
  EXPECT_EQ(h, 0xABCDu);
  // The serials were numbered in file order.
  EXPECT_EQ(cnaGetAdapterNumberForName("DEMO0001"), 0u);
  EXPECT_EQ(cnaGetAdapterNumberForName("DEMO0002"), 1u);
}

TEST_F(DemoAdapters, OpenByPermanentOrAssignedMacGivesTheHbaAndPort) {
  if (ranInFreshProcess()) return;
  struct Case {
    const char* mac;
    const char* serial;
    uint32_t hba, port;
  };
  const Case cases[] = {
      {"025a1d000010", "DEMO0001", 0, 0},
      {"025a1d000011", "DEMO0001", 0, 1},
      {"025a1d0000a1", "DEMO0001", 0, 1},
      {"025a1d000020", "DEMO0002", 1, 0},
  };
  for (const Case& c : cases) {
    uint32_t h = 0, port = 77;
    ASSERT_EQ(cnaOpenAdapterByMACAddr(mac(c.mac), &h, &port), 0u) << c.mac;
    const adapterData* r = record(h);
    ASSERT_NE(r, nullptr);
    EXPECT_STREQ(r->serialNumber, c.serial);
    EXPECT_EQ(r->adapterIndex, c.hba);
    EXPECT_EQ(port, c.port) << c.mac;
  }
}

TEST_F(DemoAdapters, MacsNotInTheFileFindNothing) {
  if (ranInFreshProcess()) return;
  for (const char* text : {"000000000000", "025a1d0000ff"}) {
    uint32_t h = 0xABCD, port = 77;
    // The missing assigned key of a port is the last read that failed.
    const CNA_STATUS expected = std::strcmp(text, "000000000000") == 0 ? 5u : 25u;
    EXPECT_EQ(cnaOpenAdapterByMACAddr(mac(text), &h, &port), expected) << text;
    EXPECT_EQ(h, 0xABCDu);
    EXPECT_EQ(port, 77u);
  }
}

TEST_F(DemoAdapters, OpenByNodeWwn) {
  if (ranInFreshProcess()) return;
  uint32_t h = 0;
  ASSERT_EQ(cnaOpenAdapterByWWN(wwn("2000025a1d000020"), &h), 0u);
  EXPECT_STREQ(record(h)->serialNumber, "DEMO0002");
  EXPECT_EQ(record(h)->adapterIndex, 1u);
  EXPECT_EQ(cnaOpenAdapterByWWN(wwn("2000025a1d0000ff"), &h), 5u);
  EXPECT_EQ(cnaOpenAdapterByWWN(wwn("0000000000000000"), &h), 5u);
}

TEST_F(DemoAdapters, AliasesAreReadAndReplacedButNotCreated) {
  if (ranInFreshProcess()) return;
  uint32_t h0 = 0, h1 = 0;
  ASSERT_EQ(cnaOpenAdapter(0, &h0), 0u);
  ASSERT_EQ(cnaOpenAdapter(1, &h1), 0u);
  char alias[32];
  ASSERT_EQ(cnaGetAdapterAlias(h0, alias, sizeof alias), 0u);
  EXPECT_STREQ(alias, "left rack");
  ASSERT_EQ(cnaSetAdapterAlias(h0, "right rack"), 0u);
  ASSERT_EQ(cnaGetAdapterAlias(h0, alias, sizeof alias), 0u);
  EXPECT_STREQ(alias, "right rack");
  char small[4];
  EXPECT_EQ(cnaGetAdapterAlias(h0, small, sizeof small), 2u);
  EXPECT_STREQ(small, "rig");
  // Demo mode keeps a missing alias missing.
  EXPECT_EQ(cnaGetAdapterAlias(h1, alias, sizeof alias), 25u);
}

TEST_F(DemoAdapters, WithoutThePropertyFile12) {
  if (ranInFreshProcess()) return;
  std::remove(propertiesPath().c_str());
  uint32_t h = 0, count = 0;
  EXPECT_EQ(cnaOpenAdapter(0, &h), 12u);
  EXPECT_EQ(cnaGetNumberOfAdapters(&count), 12u);
  writeProperties(kDemoFile);
  // The numbering that failed is tried again.
  EXPECT_EQ(cnaOpenAdapter(0, &h), 0u);
  EXPECT_EQ(cnaGetAdapterNumberForName("DEMO0002"), 1u);
}

// The enumeration answers the status of its last read: a last port without
// a MAC gives 25, the ports read before it are registered all the same, and
// an hba without a port count is skipped.
class DemoLastMacMissing : public DemoAdaptersBase {
 protected:
  std::string content() const override {
    return "host.demomode=1\n"
           "host.cna.ethernet.hba.count=3\n"
           "host.cna.ethernet.hba.0.port.count=1\n"
           "host.cna.ethernet.hba.0.port.0.serial=DEMO0001\n"
           "host.cna.ethernet.hba.0.port.0.mac.address=025a1d000010\n"
           "host.cna.ethernet.hba.1.port.0.serial=DEMO0002\n"
           "host.cna.ethernet.hba.1.port.0.mac.address=025a1d000020\n"
           "host.cna.ethernet.hba.2.port.count=2\n"
           "host.cna.ethernet.hba.2.port.0.serial=DEMO0003\n"
           "host.cna.ethernet.hba.2.port.0.mac.address=025a1d000030\n";
  }
};
using DemoEnumeration = FreshProcess<DemoLastMacMissing>;

TEST_F(DemoEnumeration, ALastPortWithoutAMacAnswers25AndKeepsTheOthers) {
  if (ranInFreshProcess()) return;
  EXPECT_EQ(demoEnumerateAdapters(), 25u);
  EXPECT_EQ(cnaGetAdapterNumberForName("DEMO0001"), 0u);
  EXPECT_EQ(cnaGetAdapterNumberForName("DEMO0003"), 1u);  // DEMO0002 has no port count
}

// Ports of the file, opened by their adapter.
class DemoPortsBase : public DemoAdaptersBase {
 protected:
  std::string content() const override {
    return std::string(kDemoFile) +
           "host.cna.fc.hba.0.port.0.wwpn=2001025a1d000010\n"
           "host.cna.fc.hba.0.port.1.wwpn=2001025a1d000011\n";
  }
};
using DemoPorts = FreshProcess<DemoPortsBase>;

TEST_F(DemoPorts, PortPropertiesCarryTheAddressesOfTheFile) {
  if (ranInFreshProcess()) return;
  struct Case {
    uint32_t index;
    const char* permanent;
    const char* current;  // the assigned MAC when the file has one
  };
  const Case cases[] = {{0, "025a1d000010", "025a1d000010"}, {1, "025a1d000011", "025a1d0000a1"}};
  uint32_t adapter = 0;
  ASSERT_EQ(cnaOpenAdapter(0, &adapter), 0u);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.index);
    uint32_t port = 0;
    ASSERT_EQ(cnaOpenPortByAdapter(adapter, c.index, &port), 0u);
    cnaPortProperties p{};
    EXPECT_EQ(cnaGetPortProperties(port, &p), 0u);
    EXPECT_EQ(std::memcmp(p.permanentAddr.addr, mac(c.permanent).addr, 6), 0);
    EXPECT_EQ(std::memcmp(p.PhysicalAddr.addr, mac(c.current).addr, 6), 0);
    EXPECT_EQ(cnaClosePort(port), 0u);
  }
}

// Ports with a wwpn, so that demo opens of ports find them; none has a name.
class DemoRefusalsBase : public DemoAdaptersBase {
 protected:
  std::string content() const override {
    return std::string(kDemoFile) +
           "host.cna.fc.hba.0.port.0.wwpn=2100025a1d000010\n"
           "host.cna.fc.hba.0.port.1.wwpn=2100025a1d000011\n";
  }
};
using DemoRefusals = FreshProcess<DemoRefusalsBase>;

void ignoreEvent(cnaEventRecord*) {}

TEST_F(DemoRefusals, HandlesNamesBuffersAndValuesNoneCanUseAreRefused) {
  if (ranInFreshProcess()) return;
  CNA_HANDLE port = 0, closed = 0;
  ASSERT_EQ(cnaOpenPortByPhysMACAddr(mac("025a1d000010"), &port), 0u);
  ASSERT_EQ(cnaOpenPortByPhysMACAddr(mac("025a1d000011"), &closed), 0u);
  ASSERT_EQ(cnaClosePort(closed), 0u);
  cnaInterface itf;
  CNA_HANDLE opened = 0;
  CNA_TEAM_CAPABILITIES caps;
  struct Case {
    const char* call;
    uint32_t demoMode;
    std::function<CNA_STATUS()> run;
    CNA_STATUS expected;
  };
  const Case cases[] = {
      {"cnaGetTeamCapabilities(0)", 0, [&] { return cnaGetTeamCapabilities(0, &caps); }, CNA_STATUS_INVALID_HANDLE},
      {"cnaGetTeamCapabilities(0xDEADBEEF)", 0, [&] { return cnaGetTeamCapabilities(0xDEADBEEF, &caps); },
       CNA_STATUS_INVALID_HANDLE},
      {"cnaGetTeamCapabilities(closed)", 0, [&] { return cnaGetTeamCapabilities(closed, &caps); },
       CNA_STATUS_INVALID_HANDLE},
      {"cnaGetInterface(\"\")", 1, [&] { return cnaGetInterface("", &itf); }, CNA_STATUS_NOT_FOUND},
      {"cnaGetInterfaceV2(\"\")", 1, [&] { return cnaGetInterfaceV2("", &itf, 1); }, CNA_STATUS_NOT_FOUND},
      {"cnaOpenPortByIfName(\"\")", 1, [&] { return cnaOpenPortByIfName("", &opened); }, CNA_STATUS_NOT_FOUND},
      {"cnaGetMiniDumpPhase2Caps(NULL)", 1, [&] { return cnaGetMiniDumpPhase2Caps(port, nullptr); },
       CNA_STATUS_INVALID_PARAMETER},
      {"cnaGetSriovPhase2Caps(NULL)", 1, [&] { return cnaGetSriovPhase2Caps(port, nullptr); },
       CNA_STATUS_INVALID_PARAMETER},
      {"cnaGetVMQInfo(NULL, 65536)", 1, [&] { return cnaGetVMQInfo(port, nullptr, 65536); },
       CNA_STATUS_INVALID_PARAMETER},
      {"cnaGetVMQStatus(NULL, 65536)", 1, [&] { return cnaGetVMQStatus(port, nullptr, 65536); },
       CNA_STATUS_INVALID_PARAMETER},
      {"cnaSetPriorityFlowControl(0xFFFFFFFF)", 1, [&] { return cnaSetPriorityFlowControl(port, 0xFFFFFFFF); },
       CNA_STATUS_INVALID_PARAMETER},
      {"cnaRegisterForEvent(0xFFFFFFFF)", 1, [&] { return cnaRegisterForEvent(0xFFFFFFFF, ignoreEvent); },
       CNA_STATUS_INVALID_PARAMETER},
      {"cnaSetEventLogFilter(0xFFFFFFFF)", 1, [&] { return cnaSetEventLogFilter(0xFFFFFFFF); },
       CNA_STATUS_OUT_OF_RANGE},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.call);
    gDemoMode = c.demoMode;
    EXPECT_EQ(c.run(), c.expected);
  }
  gDemoMode = 1;
  // Nothing was opened, registered or changed on the way.
  EXPECT_EQ(opened, 0u);
  EXPECT_EQ(cnaUnRegisterForEvent(0xFFFFFFFF, ignoreEvent), CNA_STATUS_NOT_FOUND);
  uint32_t filter = 77;
  ASSERT_EQ(cnaGetEventLogFilter(&filter), 0u);
  EXPECT_EQ(filter, 0u);
  // The calls still answer an open port and the values they know.
  gDemoMode = 0;
  EXPECT_EQ(cnaGetTeamCapabilities(port, &caps), 0u);
  gDemoMode = 1;
  cnaMiniDumpPhase2Caps dump;
  EXPECT_EQ(cnaGetMiniDumpPhase2Caps(port, &dump), 0u);
  EXPECT_EQ(cnaRegisterForEvent(CNA_EVENT_PING_REPLY, ignoreEvent), 0u);
  EXPECT_EQ(cnaUnRegisterForEvent(CNA_EVENT_PING_REPLY, ignoreEvent), 0u);
  EXPECT_EQ(cnaSetEventLogFilter(5), 0u);
  EXPECT_EQ(cnaSetEventLogFilter(0), 0u);
}

// Counts in the file far beyond any adapter are not walked to their end.
class HugeDemoCounts : public DemoAdaptersBase {
 protected:
  std::string content() const override {
    return "host.demomode=1\n"
           "host.cna.ethernet.hba.count=4000000000\n"
           "host.cna.ethernet.hba.0.port.count=4000000000\n"
           "host.cna.ethernet.hba.0.port.0.serial=DEMO0001\n"
           "host.cna.ethernet.hba.0.port.0.mac.address=025a1d000010\n";
  }
};

TEST_F(HugeDemoCounts, SearchesStopAtTheLimitOfTheFile) {
  uint32_t h = 0, port = 0;
  ASSERT_EQ(cnaOpenAdapterByMACAddr(mac("025a1d000010"), &h, &port), 0u);
  EXPECT_EQ(cnaOpenAdapterByMACAddr(mac("025a1d0000ff"), &h, &port), 25u);
  EXPECT_EQ(cnaOpenAdapterByWWN(wwn("2000025a1d0000ff"), &h), 25u);
}

TEST_F(HugeDemoCounts, AnAdapterCountBeyondTheLimitCountsAsTheLimit) {
  struct Case {
    const char* text;
    uint32_t count;
  };
  const Case cases[] = {
      {"4294967295", 32}, {"-1", 32}, {"4294967297", 32}, {"99999999999999999999999", 32}, {"33", 32}, {"2", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    writeProperties(std::string("host.demomode=1\nhost.cna.ethernet.hba.count=") + c.text + "\n");
    uint32_t count = 0;
    ASSERT_EQ(cnaGetNumberOfAdapters(&count), 0u);
    EXPECT_EQ(count, c.count);
    uint32_t h = 0;
    EXPECT_EQ(cnaOpenAdapter(c.count, &h), CNA_STATUS_OUT_OF_RANGE);  // none behind the count answered
  }
}

// A pipe in place of the property file is not read: the load does not wait for a writer.
TEST_F(HugeDemoCounts, APipeAsThePropertyFileIsNoPropertyFile) {
  cnaFreeLibrary();
  std::remove(propertiesPath().c_str());
  ASSERT_EQ(::mkfifo(propertiesPath().c_str(), 0600), 0);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // Loaded, and out of demo mode: the switch lives in a file there is not.
    const CNA_STATUS st = cnaLoadLibrary();
    _exit(st != 0 ? 10 + int(st) : gDemoMode != 0 ? 1 : 0);
  }
  int status = 0;
  pid_t done = 0;
  for (int i = 0; i < 300 && done == 0; ++i) {
    done = ::waitpid(child, &status, WNOHANG);
    if (done == 0) std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  if (done == 0) {
    ::kill(child, SIGKILL);
    ::waitpid(child, &status, 0);
    FAIL() << "the load waited on the pipe";
  }
  ASSERT_TRUE(WIFEXITED(status)) << status;
  EXPECT_EQ(WEXITSTATUS(status), 0);
  std::remove(propertiesPath().c_str());
  writeProperties(content());
  ASSERT_EQ(cnaLoadLibrary(), 0u);
}

}  // namespace
