// Ports switched on and off through the host's network adapter objects, and
// the waits for a port's NDIS objects.
#include "../vkports/VkPortFixture.h"
#include "EventLogCapture.h"
#include "cnaPortReady.h"
#include "netMIVOAPI.h"
#include "sim/wmi.h"

#include <cctype>

namespace {

using plat::Variant;

std::string upperMac(const sim::Mac& m) {
  std::string s = sim::macToText(m.data());
  // The cast matters because toupper is undefined for negative values other than EOF, which a
  // plain char can hold.
  for (char& c : s) c = char(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

class PortEnableTest : public LoadedVkPortTest {
 protected:
  // more() comes last, so a derived host adds its objects to a base host that is already built.
  sim::SimHost buildHost(const std::string& folder) override {
    sim::SimHost h = VkPortTest::buildHost(folder);
    h.setTimeScale(0);
    more(h);
    return h;
  }
  virtual void more(sim::SimHost&) {}
  // A null NetEnabled stands for an object that leaves its state to StatusInfo. With both null,
  // the state cannot be read at all.
  static void adapter(sim::SimHost& h, const std::string& id, const std::string& mac, Variant netEnabled,
                      Variant statusInfo = Variant::null()) {
    h.addWmiInstance(sim::kNsCimv2, "Win32_NetworkAdapter",
                     {{"DeviceID", Variant::ofStr(sim::toU16(id))},
                      {"CreationClassName", Variant::ofStr(u"Win32_NetworkAdapter")},
                      {"MACAddress", Variant::ofStr(sim::toU16(mac))},
                      {"NetEnabled", netEnabled},
                      {"StatusInfo", statusInfo}});
  }
  // The methods run so far, as "method path".
  static std::vector<std::string> calls() {
    // Before any method has run the nodes may not exist yet, and the answer is then an empty list.
    return sim::readValue<std::vector<std::string>>([](const sim::Node& r) {
      std::vector<std::string> out;
      const sim::Node* w = r.child("wmi");
      const sim::Node* c = w ? w->child("calls") : nullptr;
      if (c)
        for (const sim::Node* call : c->all("call")) out.push_back(call->get("method") + " " + call->get("path"));
      return out;
    });
  }
  // Reads the simulated state directly, without the library under test. The first instance with
  // this DeviceID decides, in whatever namespace or class it stands; an unknown id or an object
  // without NetEnabled gives nullopt.
  static std::optional<bool> netEnabled(const std::string& id) {
    return sim::readValue<std::optional<bool>>([&](const sim::Node& r) -> std::optional<bool> {
      for (const sim::Node* ns : r.child("wmi")->all("namespace"))
        for (const sim::Node* i : ns->all("instance")) {
          const sim::Node* dev = i->find("prop", "name", "DeviceID");
          if (!dev || dev->get("value") != id) continue;
          const sim::Node* ne = i->find("prop", "name", "NetEnabled");
          if (!ne) return std::nullopt;
          return sim::readVariant(*ne).i != 0;
        }
      return std::nullopt;
    });
  }
  // Ports count from 0 here, so mac(R4V, 1) is the second port's address.
  std::string mac(Fam f, uint32_t port = 0) const { return upperMac(specs_[f].ports[port].permanentMac); }
};

class EnableHost : public PortEnableTest {
 protected:
  // The order of these calls matters: 9 must be listed before 10 for the test of shared MACs. The
  // second Corla port gets no object on purpose, which is the "no such MAC" case of
  // FailuresAnswer24.
  void more(sim::SimHost& h) override {
    adapter(h, "1", "00:11:22:33:44:55", Variant::ofBool(true));
    adapter(h, "7", mac(R4V), Variant::ofBool(true));
    adapter(h, "8", mac(CORLA), Variant::null(), Variant::ofUI2(3));
    adapter(h, "9", mac(BRISA), Variant::ofBool(true));
    adapter(h, "10", mac(BRISA), Variant::ofBool(false));  // a team interface sharing the MAC
    // Neither property has a value, so both reading and switching this port must fail.
    adapter(h, "11", mac(R4V, 1), Variant::null(), Variant::null());
  }
};

TEST_F(EnableHost, AnEnabledPortIsLeftAlone) {
  // 9 is neither of the two answers, so a 1 afterwards proves that the call wrote it.
  uint8_t on = 9;
  ASSERT_EQ(cnaGetPortEnabled(openPort(R4V), &on), 0u);
  EXPECT_EQ(on, 1);
  ASSERT_EQ(cnaSetPortEnabled(openPort(R4V), 1), 0u);
  // StatusInfo 3 stands for NetEnabled; the MAC compares without regard to case.
  ASSERT_EQ(cnaGetPortEnabled(openPort(CORLA), &on), 0u);
  EXPECT_EQ(on, 1);
  ASSERT_EQ(cnaSetPortEnabled(openPort(CORLA), 1), 0u);
  // Both switch-on requests succeeded without a single method call, since the ports already read
  // as enabled.
  EXPECT_TRUE(calls().empty());
}

TEST_F(EnableHost, DisablingCallsTheMethodOnTheAdaptersPath) {
  ASSERT_EQ(cnaSetPortEnabled(openPort(R4V), 0), 0u);
  ASSERT_EQ(calls().size(), 1u);
  // The path carries the key properties with quoted values, and DeviceID 7 shows that the object
  // was picked by the port's MAC. The result is then checked twice, in the simulated object and
  // through the interface.
  EXPECT_EQ(calls()[0], "Win32_NetworkAdapter.Disable Win32_NetworkAdapter.CreationClassName=\"Win32_NetworkAdapter\",DeviceID=\"7\"");
  EXPECT_EQ(netEnabled("7"), false);
  uint8_t on = 9;
  ASSERT_EQ(cnaGetPortEnabled(openPort(R4V), &on), 0u);
  EXPECT_EQ(on, 0);
}

// StatusInfo (a uint16) and the method's ReturnValue (a uint32) come as VT_I4,
// as WMI hands them out: the fallback reads the state and the switch its answer.
TEST_F(EnableHost, TheStatusInfoFallbackSwitchesAndReadsTheAnswer) {
  // Object 8 is removed before its successor is added, or two objects would share the id and the
  // MAC. The new one has no NetEnabled property at all, where the host's own had a null one, and
  // its StatusInfo of 4 must read as off.
  sim::update([&](sim::Node& r) {
    sim::removeWmiInstances(r, sim::kNsCimv2, "Win32_NetworkAdapter", "DeviceID", "8");
    sim::addWmiInstance(r, sim::kNsCimv2, "Win32_NetworkAdapter",
                        {{"DeviceID", Variant::ofStr(u"8")},
                         {"MACAddress", Variant::ofStr(sim::toU16(mac(CORLA)))},
                         {"StatusInfo", Variant::ofI4(4)}});
  });
  uint8_t on = 9;
  ASSERT_EQ(cnaGetPortEnabled(openPort(CORLA), &on), 0u);
  EXPECT_EQ(on, 0);
  ASSERT_EQ(cnaSetPortEnabled(openPort(CORLA), 1), 0u);
  ASSERT_EQ(calls().size(), 1u);
  EXPECT_EQ(calls()[0], "Win32_NetworkAdapter.Enable Win32_NetworkAdapter.CreationClassName=\"Win32_NetworkAdapter\",DeviceID=\"8\"");
  // An answer other than 0 fails the switch. The 5 is a signed VT_I4 here, while FailuresAnswer24
  // plants the same number unsigned, so both types have to be understood.
  sim::update([&](sim::Node& r) {
    sim::setWmiMethodResult(r, sim::kNsCimv2, "Win32_NetworkAdapter", "DeviceID", "8", "Disable",
                            {{"ReturnValue", Variant::ofI4(5)}});
  });
  EXPECT_EQ(cnaSetPortEnabled(openPort(CORLA), 0), CNA_STATUS_WMI_ATTRIBUTE);
}

// Objects 9 (on) and 10 (off) share one MAC. Reading goes on to the last match and answers 0 from
// object 10, while switching stops at the first and disables object 9. Object 10 was off from the
// start, so the single recorded call belongs to 9.
TEST_F(EnableHost, TheLastMatchIsReadAndTheFirstIsSwitched) {
  uint8_t on = 9;
  ASSERT_EQ(cnaGetPortEnabled(openPort(BRISA), &on), 0u);
  EXPECT_EQ(on, 0);  // the team interface listed after the adapter
  ASSERT_EQ(cnaSetPortEnabled(openPort(BRISA), 0), 0u);
  EXPECT_EQ(netEnabled("9"), false);
  EXPECT_EQ(netEnabled("10"), false);
  EXPECT_EQ(calls().size(), 1u);
}

TEST_F(EnableHost, FailuresAnswer24) {
  EventLogCapture log;
  uint8_t on = 0;
  EXPECT_EQ(cnaGetPortEnabled(openPort(R4V, 1), &on), CNA_STATUS_WMI_ATTRIBUTE);
  EXPECT_EQ(cnaSetPortEnabled(openPort(R4V, 1), 1), CNA_STATUS_WMI_ATTRIBUTE);
  // One line from the read and one from the switch: the switch reads the state too, and gives up
  // when it cannot.
  EXPECT_EQ(log.count("Error retrieving Win32_NetworkAdapter::StatusInfo property"), 2u);
  EXPECT_EQ(cnaGetPortEnabled(openPort(CORLA, 1), &on), CNA_STATUS_WMI_ATTRIBUTE);  // no such MAC
  sim::update([&](sim::Node& r) {
    sim::setWmiMethodResult(r, sim::kNsCimv2, "Win32_NetworkAdapter", "DeviceID", "7", "Disable",
                            {{"ReturnValue", Variant::ofUI4(5)}});
  });
  EXPECT_EQ(cnaSetPortEnabled(openPort(R4V), 0), CNA_STATUS_WMI_ATTRIBUTE);
  fail("wmi.ExecQuery", uint32_t(plat::kWBEM_E_FAILED));
  EXPECT_EQ(cnaGetPortEnabled(openPort(R4V), &on), CNA_STATUS_WMI_ATTRIBUTE);
  EXPECT_TRUE(log.contains("Query Win32_NetworkAdapter failed with error"));
  // The connection is made before any query, so this fault ends the call earlier and with a status
  // of its own.
  fail("wmi.ConnectServer", uint32_t(plat::kWBEM_E_INVALID_NAMESPACE), "root\\cimv2");
  EXPECT_EQ(cnaGetPortEnabled(openPort(R4V), &on), CNA_STATUS_WMI_CONNECT);
  // A null result pointer and an unknown handle keep their own statuses, even after both WMI
  // faults have been planted.
  EXPECT_EQ(cnaGetPortEnabled(openPort(R4V), nullptr), CNA_STATUS_INVALID_PARAMETER);
  EXPECT_EQ(cnaSetPortEnabled(0xABCDEF, 1), CNA_STATUS_INVALID_HANDLE);
}

class CrowdedHost : public PortEnableTest {
 protected:
  void more(sim::SimHost& h) override {
    // Ids 100 to 131 fill the first 32 places with a MAC that is not the port's, which makes the
    // port's own object, added afterwards, the 33rd.
    for (int i = 0; i < 32; ++i) adapter(h, std::to_string(100 + i), "00:00:00:00:00:01", Variant::ofBool(true));
    adapter(h, "7", mac(R4V), Variant::ofBool(true));
  }
};

TEST_F(CrowdedHost, OnlyTheFirst32AdaptersAreLookedAt) {
  uint8_t on = 0;
  // An object beyond the limit gives the same status as a MAC that no object has.
  EXPECT_EQ(cnaGetPortEnabled(openPort(R4V), &on), CNA_STATUS_WMI_ATTRIBUTE);
}

class ReadyHost : public PortEnableTest {
 protected:
  void more(sim::SimHost& h) override {
    sim::NdisAdapterSpec ready;
    ready.instanceName = "Tarvex R4V Port 1";
    // The GUID ties the NDIS object to the port, so that a wait given only a port handle can find
    // its instance.
    ready.guid = dev(R4V);
    ready.permanentMac = specs_[R4V].ports[0].permanentMac;
    ready.currentMac = ready.permanentMac;
    h.addNdisAdapter(ready);
    // Starts as a copy of the ready adapter, so the name, GUID and both MACs must all be replaced;
    // one left behind would let the Corla port pass for the ready one. Brisa gets no NDIS object,
    // for the lookup failure tested below.
    sim::NdisAdapterSpec gone = ready;
    gone.instanceName = "Tarvex Corla Port 1";
    gone.guid = dev(CORLA);
    gone.permanentMac = gone.currentMac = specs_[CORLA].ports[0].permanentMac;
    gone.active = false;
    h.addNdisAdapter(gone);
  }
};

TEST_F(ReadyHost, WaitsReportReadinessAndTimeOuts) {
  EventLogCapture log;
  EXPECT_EQ(waitForPortReadyWithWmiIFInstance("Tarvex R4V Port 1"), 0u);
  EXPECT_TRUE(log.contains("testNDiConnectStatusFromIFInstanceName() I/F ready with GUID=Tarvex R4V Port 1"));
  // Objects that never become active, or do not exist, are a time-out.
  EXPECT_EQ(waitForPortReadyWithWmiIFInstance("Tarvex Corla Port 1"), CNA_STATUS_TIMEOUT);
  EXPECT_EQ(waitForPortReadyWithWmiIFInstance("no such instance"), CNA_STATUS_TIMEOUT);
  // Still the one line from the first wait: neither time-out may report an interface as ready.
  EXPECT_EQ(log.count("I/F ready"), 1u);
  // The same outcomes again, this time starting from a port handle instead of an instance name.
  EXPECT_EQ(waitForPortReadyWithPortHandle(openPort(R4V)), 0u);
  EXPECT_EQ(waitForPortReadyWithPortHandle(openPort(CORLA)), CNA_STATUS_TIMEOUT);
  // A port without an NDIS instance: the lookup's failure.
  EXPECT_NE(waitForPortReadyWithPortHandle(openPort(BRISA)), 0u);
  EXPECT_NE(waitForPortReadyWithPortHandle(openPort(BRISA)), CNA_STATUS_TIMEOUT);
}

// The embedded default host as Windows has it: a network adapter object for
// every network function, so every port of every family reads enabled, and a
// switch-off reads back.
class DefaultHostPorts : public TestHost {
 protected:
  // A fatal failure in here makes GoogleTest skip the test body, but TearDown still runs.
  void SetUp() override {
    TestHost::SetUp();
    ASSERT_EQ(cnaLoadLibrary(), 0u);
    ASSERT_EQ(cnaSetCacheDataMode(1), 0u);
    ASSERT_EQ(cnaRefreshCacheData(), 0u);
  }
  // Undoes SetUp in reverse: the cached data goes while the library is still loaded, and the
  // simulated host goes last.
  void TearDown() override {
    cnaDeleteCacheData();
    cnaFreeLibrary();
    TestHost::TearDown();
  }
};

TEST_F(DefaultHostPorts, EveryPortReadsEnabledAndASwitchOffReadsBack) {
  uint32_t adapters = 0;
  ASSERT_EQ(cnaGetNumberOfAdapters(&adapters), 0u);
  ASSERT_EQ(adapters, 4u);
  std::vector<CNA_HANDLE> ports;
  for (uint32_t a = 0; a < adapters; ++a) {
    CNA_HANDLE adapter = 0;
    ASSERT_EQ(cnaOpenAdapter(a, &adapter), 0u);
    // Zeroed so that a call that fills in nothing leaves portCount at 0. The adapter's ports would
    // then be skipped, and the total of 10 below would expose it.
    adapterProperties props{};
    const CNA_STATUS st = cnaGetAdapterProperties(adapter, &props);
    // A missing driver is accepted because the port count is still used after that status.
    ASSERT_TRUE(st == 0 || st == CNA_STATUS_DRIVER_NOT_INSTALLED) << st;
    for (uint32_t p = 0; p < props.portCount; ++p) {
      CNA_HANDLE port = 0;
      ASSERT_EQ(cnaOpenPortByAdapter(adapter, p, &port), 0u) << a << "/" << p;
      uint8_t on = 9;
      EXPECT_EQ(cnaGetPortEnabled(port, &on), 0u) << "adapter " << a << " port " << p;
      EXPECT_EQ(on, 1) << "adapter " << a << " port " << p;
      ports.push_back(port);
    }
    // The port handles outlive their adapter's handle: they are kept in the list, used again below
    // and closed only at the end.
    cnaCloseAdapter(adapter);
  }
  EXPECT_EQ(ports.size(), 10u);  // 2 Dravent, 2 R4V, 2 Corla, 4 Brisa
  // The last port of the last adapter is switched off and the first port of the first adapter is
  // read as the control, so a switch that hit the wrong adapter's object would show.
  ASSERT_EQ(cnaSetPortEnabled(ports.back(), 0), 0u);
  uint8_t on = 9;
  ASSERT_EQ(cnaGetPortEnabled(ports.back(), &on), 0u);
  EXPECT_EQ(on, 0);
  ASSERT_EQ(cnaGetPortEnabled(ports.front(), &on), 0u);
  EXPECT_EQ(on, 1);  // the others stay on
  for (CNA_HANDLE p : ports) cnaClosePort(p);
}

}  // namespace
