// COM initialisation per thread, process security, and the connection of the
// WMI layer over them.
#include "wmiFixture.h"

#include "cnaWMI.h"
#include "sim/wmi.h"

#include <gtest/gtest.h>

#include <thread>

using namespace plat;

namespace {

// The simulated host gets one NDIS adapter on top of what the base sets up; the tests that query
// MSNdis_VlanIdentifier expect a first object to come back.
class ComTest : public wmitest::WmiHost {
 protected:
  void addObjects(sim::SimHost& h) override {
    h.addNdisAdapter({"Tarvex 10G", "{11111111-0000-0000-0000-000000000002}", wmitest::mac(2), wmitest::mac(2)});
  }
};

// S_FALSE still counts as an initialisation and needs its own coUninitialize, while the refused
// change of mode adds nothing: three calls leave a count of 2.
TEST_F(ComTest, InitialisationIsCountedPerThread) {
  EXPECT_EQ(coInitializeEx(kCoInitMultithreaded), kS_OK);
  EXPECT_EQ(coInitializeEx(kCoInitMultithreaded), kS_FALSE);
  EXPECT_EQ(coInitializeEx(kCoInitApartmentThreaded), kRPC_E_CHANGED_MODE);
  EXPECT_EQ(sim::comInitCount(), 2u);
  // A new thread starts at 0 and may choose the apartment mode that was just refused to the first
  // thread. Its coUninitialize leaves the first thread's count alone.
  std::thread([] {
    EXPECT_EQ(sim::comInitCount(), 0u);
    EXPECT_EQ(coInitializeEx(kCoInitApartmentThreaded), kS_OK);
    coUninitialize();
  }).join();
  coUninitialize();
  EXPECT_EQ(sim::comInitCount(), 1u);
  coUninitialize();
  EXPECT_EQ(sim::comInitCount(), 0u);
}

TEST_F(ComTest, SecurityIsSetOncePerComLifetimeOfTheProcess) {
  EXPECT_EQ(coInitializeSecurity(kAuthnServicesAll, 0, kImpLevelImpersonate, 0), kCO_E_NOTINITIALIZED);
  ASSERT_EQ(coInitializeEx(kCoInitMultithreaded), kS_OK);
  EXPECT_EQ(coInitializeSecurity(kAuthnServicesAll, 0, kImpLevelImpersonate, 0), kS_OK);
  EXPECT_EQ(coInitializeSecurity(kAuthnServicesAll, 0, kImpLevelImpersonate, 0), kRPC_E_TOO_LATE);
  coUninitialize();
  EXPECT_FALSE(sim::comSecuritySet());  // the last apartment took it along
}

// Connecting adds one initialisation on the calling thread and disconnecting takes it back. No
// other one exists here, so the security set for the connection ends with it.
TEST_F(ComTest, ConnectAndDisconnectBalanceCom) {
  WmiServices* svc = nullptr;
  ASSERT_EQ(cnaConnectToWMIService(u"root\\wmi", &svc), 0u);
  ASSERT_NE(svc, nullptr);
  EXPECT_EQ(sim::comInitCount(), 1u);
  EXPECT_EQ(cnaDisconnectFromWMIService(svc), 0u);
  EXPECT_EQ(sim::comInitCount(), 0u);
  EXPECT_FALSE(sim::comSecuritySet());
}

// A caller that initialised COM and set the process's security itself: the
// connection goes on with that security, and the calls on it answer.
TEST_F(ComTest, SecuritySetByTheCallerIsUsed) {
  ASSERT_EQ(coInitializeEx(kCoInitMultithreaded), kS_OK);
  ASSERT_EQ(coInitializeSecurity(kAuthnServicesAll, 0, kImpLevelImpersonate, 0), kS_OK);
  WmiServices* svc = nullptr;
  ASSERT_EQ(cnaConnectToWMIService(u"root\\wmi", &svc), 0u);
  ASSERT_NE(svc, nullptr);
  // 0x80010119 is RPC_E_TOO_LATE, the answer when security is already set; the connection logs it
  // and carries on.
  EXPECT_TRUE(logged("CoInitializeSecurity: the process's own security stands (status 0x80010119)"));
  EXPECT_NE(wmiExecQueryFirst(svc, "SELECT * FROM MSNdis_VlanIdentifier"), nullptr);
  EXPECT_EQ(cnaDisconnectFromWMIService(svc), 0u);
  EXPECT_EQ(sim::comInitCount(), 1u);  // the caller's own initialisation stays
  EXPECT_TRUE(sim::comSecuritySet());
  char name[256] = {};
  // Only 22, the status of a failed COM call, is ruled out; the lookup may answer otherwise. It
  // runs before coUninitialize, while the caller's security still stands.
  EXPECT_NE(getNDisInstanceNameFromDeviceGUID("{00000000-0000-0000-0000-000000000000}", name, sizeof name), 22u);
  coUninitialize();
}

// What the COM layer answers to CoInitializeSecurity, and what the connection
// makes of it.
TEST_F(ComTest, SecurityAnswersOfTheComLayer) {
  // fault is what the simulated CoInitializeSecurity answers, status what the connection must
  // return for it. Being too late is tolerated and gives 0; an invalid argument ends the attempt
  // with 22.
  struct Case {
    uint32_t fault;
    uint32_t status;
  } cases[] = {
      {static_cast<uint32_t>(kRPC_E_TOO_LATE), 0},
      {static_cast<uint32_t>(kE_INVALIDARG), 22},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fault);
    sim::update([&](sim::Node& root) { sim::setFault(root, "wmi.CoInitializeSecurity", c.fault); });
    WmiServices* svc = nullptr;
    EXPECT_EQ(cnaConnectToWMIService(u"root\\wmi", &svc), c.status);
    EXPECT_EQ(svc != nullptr, c.status == 0);
    if (svc) {
      EXPECT_NE(wmiExecQueryFirst(svc, "SELECT * FROM MSNdis_VlanIdentifier"), nullptr);
      EXPECT_EQ(cnaDisconnectFromWMIService(svc), 0u);
    }
    // This holds for both cases: after 0 the disconnect has balanced COM, and after 22 the failed
    // connection has undone its own initialisation.
    EXPECT_EQ(sim::comInitCount(), 0u);
    sim::update([](sim::Node& root) { sim::clearFaults(root); });
  }
}

// The inner connection and the one on the second thread are made while the outer one is open, so
// both meet a process whose security is already set, and must still answer 0.
TEST_F(ComTest, NestedAndConcurrentConnectionsShareTheLibrarysSecurity) {
  WmiServices* outer = nullptr;
  WmiServices* inner = nullptr;
  ASSERT_EQ(cnaConnectToWMIService(u"root\\wmi", &outer), 0u);
  EXPECT_EQ(cnaConnectToWMIService(u"root\\cimv2", &inner), 0u);
  // The start value 99 is no expected status, so the check fails if the thread never stores a
  // result. The join comes before the read, so other is not shared at that point.
  uint32_t other = 99;
  std::thread([&] {
    WmiServices* s = nullptr;
    other = cnaConnectToWMIService(u"root\\wmi", &s);
    if (s) cnaDisconnectFromWMIService(s);
  }).join();
  EXPECT_EQ(other, 0u);
  EXPECT_EQ(cnaDisconnectFromWMIService(inner), 0u);
  EXPECT_EQ(cnaDisconnectFromWMIService(outer), 0u);
  EXPECT_EQ(sim::comInitCount(), 0u);
}

// The count of 1 after disconnecting shows that the connection removed no more than it added. One
// coUninitialize too many would end the caller's own apartment.
TEST_F(ComTest, SingleThreadedCallerKeepsItsOwnInitialisation) {
  ASSERT_EQ(coInitializeEx(kCoInitApartmentThreaded), kS_OK);
  WmiServices* svc = nullptr;
  ASSERT_EQ(cnaConnectToWMIService(u"root\\wmi", &svc), 0u);
  EXPECT_EQ(cnaDisconnectFromWMIService(svc), 0u);
  EXPECT_EQ(sim::comInitCount(), 1u);
  coUninitialize();
}

// Each row makes one step of connecting fail: entry names the simulated call and hresult its
// answer, while status and trace are the return value and log text expected from
// cnaConnectToWMIService.
struct ConnectFault {
  const char* entry;
  uint32_t hresult;
  uint32_t status;
  const char* trace;
};

class ConnectFaults : public wmitest::WmiHost, public ::testing::WithParamInterface<ConnectFault> {};

TEST_P(ConnectFaults, AnswerTheirStatus) {
  const ConnectFault& c = GetParam();
  sim::update([&](sim::Node& r) { sim::setFault(r, c.entry, c.hresult); });
  // The pointer starts as a non-null dummy that is never dereferenced, so the null check below
  // proves that a failed connection clears the output itself.
  WmiServices* svc = reinterpret_cast<WmiServices*>(1);
  EXPECT_EQ(cnaConnectToWMIService(u"root\\wmi", &svc), c.status);
  EXPECT_EQ(svc, nullptr);
  // A failed CoInitializeEx leaves nothing to undo; after a failure in a later step the connection
  // must give back its initialisation, or the thread's count would stay at 1.
  EXPECT_EQ(sim::comInitCount(), 0u);
  EXPECT_TRUE(logged(c.trace)) << log();
}

// Failures of the COM calls answer 22, and only a refused ConnectServer answers 23, so a caller
// can tell a COM error from a namespace that could not be opened.
INSTANTIATE_TEST_SUITE_P(
    Calls, ConnectFaults,
    ::testing::Values(ConnectFault{"wmi.CoInitializeEx", 0x8000FFFFu, 22, "CoInitialize failed with status 0x8000ffff"},
                      ConnectFault{"wmi.CoInitializeSecurity", 0x80070057u, 22,
                                   "CoInitializeSecurity failed with status 0x80070057"},
                      ConnectFault{"wmi.CoCreateInstance", 0x80040154u, 22,
                                   "CoCreateInstance failed with status 0x80040154"},
                      ConnectFault{"wmi.ConnectServer", 0x80041003u, 23,
                                   "ConnectServer returned 0x80041003; returning"}));

// Not every failure of CoInitializeSecurity is fatal: 0x80004005 still lets the connection succeed
// with 0, whereas 0x80070057 in the rows above ends it with 22.
TEST_F(ComTest, OtherInitialisationAnswersGoOn) {
  sim::update([](sim::Node& r) { sim::setFault(r, "wmi.CoInitializeSecurity", 0x80004005u); });
  WmiServices* svc = nullptr;
  EXPECT_EQ(cnaConnectToWMIService(u"root\\wmi", &svc), 0u);
  EXPECT_EQ(cnaDisconnectFromWMIService(svc), 0u);
}

// The same call succeeds once the namespace has been added, so the earlier 23 is not remembered.
TEST_F(ComTest, NamespacesThatTheHostLacksAnswer23) {
  WmiServices* svc = nullptr;
  EXPECT_EQ(cnaConnectToWMIService(u"root\\virtualization", &svc), 23u);
  EXPECT_EQ(svc, nullptr);
  sim::update([](sim::Node& r) { sim::addWmiNamespace(r, sim::kNsVirtualization); });
  ASSERT_EQ(cnaConnectToWMIService(u"root\\virtualization", &svc), 0u);
  EXPECT_EQ(cnaDisconnectFromWMIService(svc), 0u);
}

// A null service is refused with status 1 and a log line, before there is any initialisation to
// take back.
TEST_F(ComTest, DisconnectOfNothing) {
  EXPECT_EQ(cnaDisconnectFromWMIService(nullptr), 1u);
  EXPECT_TRUE(logged("cnaDisconnectFromWMIService: invalid parameter: pService"));
}

}  // namespace
