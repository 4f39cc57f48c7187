// IP settings of the host's interfaces, the drivers' INF files and the
// teaming and VLAN driver of the simulated host. The tree:
//   host / netif / interface ...   addr, gateway, dns, dhcpServer (sim/interfaces.h)
//   host / vtdriver [name, version, date]   (what wzvt.exe -v reports)
#pragma once

#include "sim/SimHost.h"
#include "sim/interfaces.h"

#include <string>
#include <vector>

namespace sim {

struct IpConfigSpec {
  bool dhcp = false;
  std::vector<IpSpec> addresses;
  std::vector<std::string> gateways;
  std::vector<std::string> dnsServers;
  std::vector<std::string> dhcpServers;
};

// Replaces the IP settings of the interface named guid; false when there is none.
bool setInterfaceIpConfig(SimHost& host, const std::string& guid, const IpConfigSpec& desc);

// Writes C:\Windows\inf\<infName> with an install section whose service
// binary is serviceBinary (a Windows path, "%12%\wzge.sys" style allowed).
void addDriverInf(SimHost& host, const std::string& infName, const std::string& section,
                  const std::string& serviceBinary);

struct TeamingDriverSpec {
  std::string name = "wzvt.sys";
  std::string version = "3.2.1.0";
  std::string date = "01-31-2014";   // as the tool prints it
  std::string installerVersion;      // "wz_im_version" of the installer; empty: none
};
void setTeamingDriver(SimHost& host, const TeamingDriverSpec& desc);

}  // namespace sim
