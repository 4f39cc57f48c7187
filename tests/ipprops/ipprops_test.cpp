// IP properties, resources and drivers of one host interface.
#include "IpAddrText.h"
#include "TestHost.h"
#include "netMIVOAPI.h"
#include "sim/ipconfig.h"
#include "wzhw.h"

#include <arpa/inet.h>

#include <cstring>
#include <string>

namespace {

// Ties together the interface, its IP configuration and its network device on the simulated host;
// all three must carry the same text for the lookups to meet.
constexpr const char* kGuid = "{5A1D7777-0001-4E11-9C3D-000000000001}";

std::string text(const cnaIPAddr& a) { return ipAddrText(a); }

class IpPropsTest : public TestHost {
 protected:
  sim::SimHost buildHost(const std::string& folder) override {
    sim::SimHost h = sim::SimHost::defaultHost(folder);
    sim::InterfaceSpec i;
    i.guid = kGuid;
    i.description = "Tarvex test port";
    i.alias = "Ethernet 9";
    i.ifIndex = 42;
    i.mac = {0x02, 0x5a, 0x1d, 0x00, 0x00, 0x09};
    h.addInterface(i);
    sim::IpConfigSpec ip;
    ip.dhcp = true;
    ip.addresses = {{"169.254.3.3", 16, 4}, {"10.1.2.3", 24, 3}, {"fe80::5a:1dff:fe00:9", 64, 4},
                    {"2001:db8::9", 64, 1}};
    // IPv6 comes before IPv4 here, so the gateway fields can only be right if they are filled by
    // family and not by position.
    ip.gateways = {"2001:db8::1", "10.1.2.1"};
    ip.dnsServers = {"10.1.2.53", "2001:db8::53"};
    ip.dhcpServers = {"10.1.2.250"};
    sim::setInterfaceIpConfig(h, kGuid, ip);
    // The 9, 0 and 1 are the bus, device and function that the resource test reads back.
    sim::NetDeviceSpec d = sim::pciNetDevice(wzhw::kVendorId, wzhw::kR4VIds[0], wzhw::kVendorId, 0x0100,
                                             0x54, 9, 0, 1, kGuid, i.description);
    d.driverVersion = "1.2.3.4";
    d.driverDate = "1-31-2014";
    h.addNetDevice(d);
    // The driver's file name comes from this INF entry: directory id 12 stands for the system's
    // drivers folder, which gives the full path expected below.
    sim::addDriverInf(h, "oem3.inf", "wzge.ndi", "%12%\\wzge.sys");
    return h;
  }
  void SetUp() override {
    TestHost::SetUp();
    // The library is loaded once the base fixture has set up the host, and freed before the base
    // fixture takes it down.
    cnaLoadLibrary();
  }
  void TearDown() override {
    cnaFreeLibrary();
    TestHost::TearDown();
  }
};

TEST_F(IpPropsTest, LiveBlockHoldsAddressesGatewaysAndServerArrays) {
  ipProperties* p = nullptr;
  ASSERT_EQ(cnaGetIPProperties(kGuid, &p), 0u);
  ASSERT_NE(p, nullptr);
  EXPECT_STREQ(p->name, kGuid);
  EXPECT_EQ(p->dhcpEnabled, 1);
  EXPECT_EQ(text(p->ipv4Address), "10.1.2.3");  // the link-local one has another origin
  EXPECT_EQ(p->ipv4Address.prefixLength, 24);
  EXPECT_EQ(p->ipv4Count, 2u);
  // The mask is that of the first IPv4 address the older list gives.
  EXPECT_EQ(text(p->ipv4SubnetMask), "255.255.0.0");
  EXPECT_EQ(text(p->ipv4Gateway), "10.1.2.1");
  EXPECT_EQ(text(p->ipv6Gateway), "2001:db8::1");
  ASSERT_EQ(p->ipv6Count, 2u);
  ASSERT_EQ(p->dhcpServerCount, 1u);
  ASSERT_EQ(p->dnsServerCount, 2u);
  // A 328-byte header is followed by 24-byte entries: two IPv6 addresses, one DHCP server and two
  // DNS servers make 5, so 328 + 120 = 448.
  EXPECT_EQ(p->size, 328u + 24u * 5u);
  auto* base = reinterpret_cast<uint8_t*>(p);
  // The arrays lie in the same block behind the header, at 328, 376 and 400, in the order IPv6,
  // DHCP, DNS. They are not allocations of their own.
  EXPECT_EQ(reinterpret_cast<uint8_t*>(p->ipv6Addresses), base + 328);
  EXPECT_EQ(reinterpret_cast<uint8_t*>(p->dhcpServers), base + 328 + 48);
  EXPECT_EQ(reinterpret_cast<uint8_t*>(p->dnsServers), base + 328 + 72);
  EXPECT_EQ(text(p->ipv6Addresses[0]), "fe80::5a:1dff:fe00:9");
  // The link-local address carries the interface index as its scope; ipv6Zone holds the same 42 as
  // text.
  EXPECT_EQ(p->ipv6Addresses[0].scopeId, 42u);
  EXPECT_EQ(p->ipv6Addresses[1].prefixLength, 64);
  EXPECT_EQ(text(p->dhcpServers[0]), "10.1.2.250");
  EXPECT_EQ(text(p->dnsServers[0]), "10.1.2.53");
  EXPECT_EQ(text(p->dnsServers[1]), "2001:db8::53");
  EXPECT_STREQ(p->ipv6Zone, "42");
  // One call releases the header and the arrays, so no pointer taken from the block may be used
  // afterwards.
  EXPECT_EQ(cnaFreeMem(p), 0u);
}

TEST_F(IpPropsTest, UnknownInterfaceGivesAnEmptyHeader) {
  ipProperties* p = nullptr;
  // An unknown interface is a success with an empty header, not an error, so callers must look at
  // the name or the counts. The block still has to be freed.
  ASSERT_EQ(cnaGetIPPropertiesV2("{00000000-0000-0000-0000-000000000000}", &p, 1), 0u);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->size, 328u);
  EXPECT_EQ(p->name[0], '\0');
  EXPECT_EQ(p->ipv6Count + p->dhcpServerCount + p->dnsServerCount + p->ipv4Count, 0u);
  EXPECT_EQ(p->ipv4Address.kind, CNA_IPADDR_NONE);
  EXPECT_EQ(p->ipv6Addresses, nullptr);
  cnaFreeMem(p);
}

TEST_F(IpPropsTest, ChecksComeBeforeAnyRoad) {
  EXPECT_EQ(cnaGetIPPropertiesV2(kGuid, nullptr, 0), CNA_STATUS_INVALID_PARAMETER);
  EXPECT_EQ(cnaGetIfResources(kGuid, nullptr), CNA_STATUS_INVALID_PARAMETER);
  EXPECT_EQ(cnaGetIfDriver(kGuid, nullptr), CNA_STATUS_INVALID_PARAMETER);
  // From here on the arguments are valid and only the unloaded library can cause the refusal.
  // TearDown calls cnaFreeLibrary once more.
  cnaFreeLibrary();
  // Any non-null value will do to start with; the test never follows this pointer.
  ipProperties* p = reinterpret_cast<ipProperties*>(0x1);
  cnaIfResources r;
  cnaIfDriverInfo d;
  EXPECT_EQ(cnaGetIPProperties(kGuid, &p), CNA_STATUS_LIBRARY_NOT_LOADED);
  EXPECT_EQ(cnaGetIfResources(kGuid, &r), CNA_STATUS_LIBRARY_NOT_LOADED);
  EXPECT_EQ(cnaGetIfDriver(kGuid, &d), CNA_STATUS_LIBRARY_NOT_LOADED);
}

TEST_F(IpPropsTest, IpHelperFailuresAreReported) {
  sim::SimHost h = buildHost(hostDir());
  // The failure must be part of the host before it is installed, hence the rebuilt host and
  // reinstall(). The caller gets the library's own status and not the system's 87.
  h.fail("GetAdaptersInfo", 87);
  reinstall(h);
  ipProperties* p = nullptr;
  EXPECT_EQ(cnaGetIPProperties(kGuid, &p), CNA_STATUS_SYSTEM_CALL_FAILED);
  EXPECT_EQ(p, nullptr);
}

TEST_F(IpPropsTest, ResourcesOfTheDeviceNamedByItsWholeName) {
  cnaIfResources r;
  // The fill keeps fields that were never written from passing as the expected small numbers.
  std::memset(&r, 0xAB, sizeof r);
  ASSERT_EQ(cnaGetIfResources(kGuid, &r), 0u);
  EXPECT_EQ(r.busNumber, 9u);
  EXPECT_EQ(r.deviceNumber, 0u);
  EXPECT_EQ(r.functionNumber, 1u);
  // Worked out for bus 9, function 1: interrupt 32 + 36 + 1 = 69, memory from 0xF0910000 to
  // 0xF091FFFF. The end address is inclusive.
  EXPECT_EQ(r.irq, 32u + 9u * 4u + 1u);
  EXPECT_EQ(r.memoryStart, 0xF0000000ull + (9ull << 20) + (1ull << 16));
  EXPECT_EQ(r.memoryEnd, r.memoryStart + 0xFFFF);
  // Only the whole name names the device: a prefix or a longer text is not it.
  const std::string guid = kGuid;
  // The near misses matter most: the name short of its last character and the name with one more.
  for (const std::string& name : {std::string(), std::string("{"), guid.substr(0, 3), guid.substr(0, 20),
                                  guid.substr(0, guid.size() - 1), guid + "0", std::string("{no such device}")}) {
    SCOPED_TRACE(name);
    cnaIfResources other;
    std::memset(&other, 0xAB, sizeof other);
    EXPECT_EQ(cnaGetIfResources(name.c_str(), &other), CNA_STATUS_NOT_FOUND);
    // Zero in place of the 0xAB fill shows that the structure is cleared even when the device is
    // not found.
    EXPECT_EQ(other.busNumber, 0u);
  }
}

TEST_F(IpPropsTest, DriverOfTheMakersDeviceFromTheNetworkClassKey) {
  cnaIfDriverInfo d;
  std::memset(&d, 0xAB, sizeof d);
  ASSERT_EQ(cnaGetIfDriver(kGuid, &d), 0u);
  EXPECT_STREQ(d.provider, "Tarvex");
  EXPECT_STREQ(d.description, "Tarvex test port");
  EXPECT_STREQ(d.version, "1.2.3.4");
  EXPECT_STREQ(d.date, "1-31-2014");
  EXPECT_STREQ(d.fileName, "C:\\Windows\\system32\\drivers\\wzge.sys");
  EXPECT_EQ(d.demo, 0);
}

TEST_F(IpPropsTest, DriverOfAnotherMakersDeviceFromItsDriverList) {
  cnaIfDriverInfo d;
  // This interface comes with the default host and is not added in buildHost.
  ASSERT_EQ(cnaGetIfDriver("{8F3C2B6E-61D4-4A0B-9E27-3C51A0D4E1F2}", &d), 0u);
  EXPECT_STREQ(d.provider, "Orlin Networks");
  EXPECT_STREQ(d.version, "7.52.1.0");
  // Dates are handed on as the driver wrote them: slashes here, "1-31-2014" in the test above.
  EXPECT_STREQ(d.date, "01/31/2014");
  // A missing file name leaves an empty text and does not fail the call.
  EXPECT_EQ(d.fileName[0], '\0');
  // Unlike the IP properties, an unknown interface is an error here.
  EXPECT_EQ(cnaGetIfDriver("{00000000-1111-2222-3333-444444444444}", &d), CNA_STATUS_NOT_FOUND);
}

}  // namespace
