// IPv4 settings of a host interface through WMI, read back through the IP
// Helper view of the same interface, and the Hyper-V test.
#include "EventLogCapture.h"
#include "IpAddrText.h"
#include "TestHost.h"
#include "netMIVOAPI.h"
#include "sim/ipconfig.h"
#include "sim/wmi.h"

#include <arpa/inet.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr const char* kGuid = "{5A1D7777-0002-4E11-9C3D-000000000002}";

cnaIPAddr v4(const char* text, uint8_t prefix = 0) {
  cnaIPAddr a{};
  a.kind = CNA_IPADDR_IPV4;
  a.prefixLength = prefix;
  EXPECT_EQ(inet_pton(AF_INET, text, a.address), 1) << text;
  return a;
}

std::string text(const cnaIPAddr& a) { return ipAddrText(a); }

// The in-parameters and names of the methods run so far, in order.
struct Call {
  std::string method;
  std::vector<std::pair<std::string, plat::Variant>> in;
};
std::vector<Call> calls() {
  std::vector<Call> out;
  sim::read([&](const sim::Node& root) {
    const sim::Node* w = root.child("wmi");
    const sim::Node* c = w ? w->child("calls") : nullptr;
    if (!c) return;
    for (const sim::Node* call : c->all("call")) {
      Call k{call->get("method"), {}};
      for (const sim::Node* p : call->all("prop")) k.in.emplace_back(p->get("name"), sim::readVariant(*p));
      out.push_back(std::move(k));
    }
  });
  return out;
}
std::vector<std::string> methods() {
  std::vector<std::string> m;
  for (const Call& c : calls()) m.push_back(c.method.substr(c.method.find('.') + 1));
  return m;
}
std::vector<std::string> texts(const plat::Variant& v) {
  std::vector<std::string> out;
  for (const auto& e : v.elems) out.push_back(sim::toUtf8(e.s));
  return out;
}
const plat::Variant* param(const Call& c, const std::string& name) {
  for (const auto& [n, v] : c.in)
    if (n == name) return &v;
  return nullptr;
}

class IpSettingsTest : public TestHost {
 protected:
  sim::SimHost buildHost(const std::string& folder) override {
    sim::SimHost h = sim::SimHost::create(folder);
    sim::InterfaceSpec i;
    i.guid = kGuid;
    i.description = "Tarvex test port";
    i.alias = "Ethernet 7";
    i.ifIndex = 17;
    i.mac = {0x02, 0x5a, 0x1d, 0x00, 0x00, 0x07};
    i.dhcp = dhcp_;
    i.addresses = {{"10.9.0.5", 16, dhcp_ ? 3u : 1u}};
    h.addInterface(i);
    return h;
  }
  void SetUp() override {
    TestHost::SetUp();
    cnaLoadLibrary();
  }
  void TearDown() override {
    cnaFreeLibrary();
    TestHost::TearDown();
  }

  ipProperties* readBack() {
    ipProperties* p = nullptr;
    EXPECT_EQ(cnaGetIPPropertiesV2(kGuid, &p, 1), 0u);
    return p;
  }

  cnaIPSettings staticSettings() {
    cnaIPSettings s{};
    s.ipv4Address = v4("192.168.7.20");
    s.ipv4SubnetMask = v4("255.255.255.0");
    s.defaultGateway = v4("192.168.7.1");
    s.gatewayCostMetric = 5;
    dns_ = {v4("192.168.7.53"), v4("192.168.8.53")};
    s.dnsServers = dns_.data();
    s.dnsServerCount = 2;
    return s;
  }

  bool dhcp_ = true;
  std::vector<cnaIPAddr> dns_;
};

TEST_F(IpSettingsTest, StaticSettingsWithTwoDnsServersThenDhcpAreReadBack) {
  cnaIPSettings s = staticSettings();
  ASSERT_EQ(cnaSetInterfaceIPSettings(kGuid, &s), 0u);
  ipProperties* p = readBack();
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->dhcpEnabled, 0);
  EXPECT_EQ(text(p->ipv4Address), "192.168.7.20");
  EXPECT_EQ(p->ipv4Address.prefixLength, 24);
  EXPECT_EQ(p->ipv4Count, 1u);
  EXPECT_EQ(text(p->ipv4Gateway), "192.168.7.1");
  ASSERT_EQ(p->dnsServerCount, 2u);
  EXPECT_EQ(text(p->dnsServers[0]), "192.168.7.53");
  EXPECT_EQ(text(p->dnsServers[1]), "192.168.8.53");
  cnaFreeMem(p);
  // The interface had DHCP: its lease is released after the static addresses.
  EXPECT_EQ(methods(), (std::vector<std::string>{"EnableStatic", "ReleaseDHCPLease", "SetGateways",
                                                 "SetDNSServerSearchOrder"}));
  const Call gw = calls()[2];
  ASSERT_NE(param(gw, "GatewayCostMetric"), nullptr);
  EXPECT_EQ(param(gw, "GatewayCostMetric")->elems.at(0).i, 5);

  cnaIPSettings d{};
  d.dhcpEnabled = 1;
  ASSERT_EQ(cnaSetInterfaceIPSettings(kGuid, &d), 0u);
  p = readBack();
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->dhcpEnabled, 1);
  EXPECT_EQ(p->dnsServerCount, 0u);  // no server list: the search order is cleared
  cnaFreeMem(p);
  auto m = methods();
  EXPECT_EQ(std::vector<std::string>(m.begin() + 4, m.end()),
            (std::vector<std::string>{"EnableDHCP", "SetDNSServerSearchOrder"}));
  const std::vector<Call> all = calls();
  const plat::Variant* order = param(all.back(), "DNSServerSearchOrder");
  EXPECT_TRUE(!order || order->vt == plat::VT_NULL);

  // Already on DHCP: only the DNS call.
  ASSERT_EQ(cnaSetInterfaceIPSettings(kGuid, &d), 0u);
  EXPECT_EQ(methods().size(), 7u);
  EXPECT_EQ(methods().back(), "SetDNSServerSearchOrder");
}

TEST_F(IpSettingsTest, StaticSettingsWithoutDnsServersStayStatic) {
  cnaIPSettings s = staticSettings();
  s.dnsServerCount = 0;
  s.dnsServers = nullptr;
  ASSERT_EQ(cnaSetInterfaceIPSettings(kGuid, &s), 0u);
  ipProperties* p = readBack();
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->dhcpEnabled, 0);
  EXPECT_EQ(text(p->ipv4Address), "192.168.7.20");
  cnaFreeMem(p);
  for (const std::string& m : methods()) EXPECT_NE(m, "EnableDHCP");
}

TEST_F(IpSettingsTest, AddressListMasksMetricsAndDnsOrderAsSent) {
  struct Case {
    const char* name;
    uint16_t metric;
    int64_t sentMetric;
    bool primaryAlsoFurther;
    uint32_t dnsCount;
  };
  const Case cases[] = {{"metric 0", 0, 1, false, 1},
                        {"metric 10000", 10000, 1, true, 2},
                        {"metric 9999, three servers", 9999, 9999, false, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    sim::update([](sim::Node& root) {
      if (sim::Node* w = root.child("wmi")) w->removeIf([](const sim::Node& n) { return n.name == "calls"; });
    });
    cnaIPSettings s = staticSettings();
    s.gatewayCostMetric = c.metric;
    std::vector<cnaIPAddr> further = {v4("192.168.9.9", 28)};
    if (c.primaryAlsoFurther) further.push_back(v4("192.168.7.20", 24));
    s.ipv4Addresses = further.data();
    s.ipv4AddressCount = static_cast<uint32_t>(further.size());
    dns_ = {v4("192.168.7.53"), v4("192.168.8.53"), v4("192.168.9.53")};
    s.dnsServers = dns_.data();
    s.dnsServerCount = c.dnsCount;
    ASSERT_EQ(cnaSetInterfaceIPSettings(kGuid, &s), 0u);
    auto k = calls();
    ASSERT_GE(k.size(), 3u);
    const Call& st = k.front();
    ASSERT_EQ(st.method, "Win32_NetworkAdapterConfiguration.EnableStatic");
    if (c.primaryAlsoFurther) {
      EXPECT_EQ(texts(*param(st, "IPAddress")), (std::vector<std::string>{"192.168.9.9", "192.168.7.20"}));
      EXPECT_EQ(texts(*param(st, "SubnetMask")), (std::vector<std::string>{"255.255.255.240", "255.255.255.0"}));
    } else {
      EXPECT_EQ(texts(*param(st, "IPAddress")), (std::vector<std::string>{"192.168.7.20", "192.168.9.9"}));
      EXPECT_EQ(texts(*param(st, "SubnetMask")), (std::vector<std::string>{"255.255.255.0", "255.255.255.240"}));
    }
    const Call& gw = k[k.size() - 2];
    EXPECT_EQ(param(gw, "GatewayCostMetric")->elems.at(0).i, c.sentMetric);
    std::vector<std::string> dns = texts(*param(k.back(), "DNSServerSearchOrder"));
    std::vector<std::string> want = {"192.168.7.53", "192.168.8.53"};
    want.resize(std::min<uint32_t>(c.dnsCount, 2));
    EXPECT_EQ(dns, want);
  }
}

TEST_F(IpSettingsTest, AFailingOrRefusingMethodIsReportedAndStopsTheSteps) {
  struct Case {
    const char* name;
    bool refuse;  // a ReturnValue, else a failing call
    const char* method;
    uint32_t status;
    size_t callsRun;
  };
  const Case cases[] = {{"EnableStatic refused", true, "EnableStatic", 24, 1},
                        {"SetGateways refused", true, "SetGateways", 24, 3},
                        {"SetDNSServerSearchOrder refused", true, "SetDNSServerSearchOrder", 24, 4},
                        {"SetGateways call fails", false, "SetGateways", 14, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    sim::SimHost h = buildHost(hostDir());
    if (c.refuse)
      h.setWmiMethodResult(sim::kNsCimv2, "Win32_NetworkAdapterConfiguration", "SettingID", kGuid, c.method,
                           {{"ReturnValue", plat::Variant::ofUI4(70)}});
    else
      h.fail("wmi.ExecMethod", static_cast<uint32_t>(plat::kWBEM_E_FAILED), c.method);
    reinstall(h);
    EventLogCapture log;
    cnaIPSettings s = staticSettings();
    EXPECT_EQ(cnaSetInterfaceIPSettings(kGuid, &s), c.status);
    EXPECT_EQ(calls().size(), c.callsRun);
    if (c.refuse) {
      EXPECT_TRUE(log.contains(std::string("ExecMethod(") + c.method + ", ..) returned error 70"));
    }
  }
}

TEST_F(IpSettingsTest, AnInterfaceWithoutIpConfigurationIsNotFoundAndBadInputIsRefused) {
  cnaIPSettings s = staticSettings();
  for (uint8_t dhcp : {0, 1}) {
    s.dhcpEnabled = dhcp;
    EventLogCapture log;
    EXPECT_EQ(cnaSetInterfaceIPSettings("{00000000-0000-0000-0000-000000000000}", &s), CNA_STATUS_NOT_FOUND) << int(dhcp);
    EXPECT_TRUE(log.contains("has no IP configuration")) << int(dhcp);
  }
  s.dhcpEnabled = 0;
  EXPECT_TRUE(calls().empty());
  EXPECT_EQ(cnaSetInterfaceIPSettings(nullptr, &s), 1u);
  EXPECT_EQ(cnaSetInterfaceIPSettings(kGuid, nullptr), 1u);
  s.dnsServers = nullptr;  // a count without its array
  EXPECT_EQ(cnaSetInterfaceIPSettings(kGuid, &s), 1u);
  EXPECT_TRUE(calls().empty());
  cnaFreeLibrary();
  EXPECT_EQ(cnaSetInterfaceIPSettings(kGuid, &s), 11u);
}

TEST_F(IpSettingsTest, HyperVStatusFollowsTheVirtualizationNamespace) {
  uint8_t running = 7;
  EXPECT_EQ(cnaGetHyperVStatus(&running), 23u);
  EXPECT_EQ(running, 0);
  EXPECT_EQ(cnaGetHyperVStatus(nullptr), 1u);

  sim::SimHost h = buildHost(hostDir());
  h.addWmiNamespace(sim::kNsVirtualization);
  reinstall(h);
  EXPECT_EQ(cnaGetHyperVStatus(&running), 0u);
  EXPECT_EQ(running, 1);
  cnaFreeLibrary();
  EXPECT_EQ(cnaGetHyperVStatus(&running), 11u);
  EXPECT_EQ(running, 0);
}


// A connection to root\cimv2 that cannot be made answers its own status and
// runs no method: 22 when COM cannot be had, 23 when the namespace cannot.
TEST_F(IpSettingsTest, AConnectFailureAnswersItsStatusAndChangesNothing) {
  struct Case {
    const char* entry;
    uint32_t hresult;
    const char* target;
    CNA_STATUS status;
  };
  const Case cases[] = {{"wmi.CoCreateInstance", 0x80040154u, "", CNA_STATUS_COM_ERROR},
                        {"wmi.ConnectServer", static_cast<uint32_t>(plat::kWBEM_E_INVALID_NAMESPACE), "root\\cimv2",
                         CNA_STATUS_WMI_CONNECT}};
  for (const Case& c : cases) {
    for (uint8_t dhcp : {0, 1}) {
      SCOPED_TRACE(std::string(c.entry) + (dhcp ? " dhcp" : " static"));
      sim::SimHost h = buildHost(hostDir());
      h.fail(c.entry, c.hresult, c.target);
      reinstall(h);
      cnaIPSettings s = staticSettings();
      s.dhcpEnabled = dhcp;
      EXPECT_EQ(cnaSetInterfaceIPSettings(kGuid, &s), c.status);
      EXPECT_TRUE(calls().empty());
    }
  }
}

}  // namespace
