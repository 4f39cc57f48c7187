// Builder side of the interfaces' IP settings, INF files and teaming driver.
#include "sim/ipconfig.h"

#include "sim/registry.h"
#include "wzhw.h"

#include <filesystem>
#include <fstream>

namespace sim {

// Writes IP settings, a driver INF file and teaming driver details into a simulated host. The
// first go into the interface's node, the second into a file under the host's folder, the third
// into the node tree and, for the installer's version, the registry. setInterfaceIpConfig replaces
// the whole configuration of an existing interface and returns false, changing nothing, for an
// unknown guid.
bool setInterfaceIpConfig(SimHost& host, const std::string& guid, const IpConfigSpec& desc) {
  Node* n = findInterface(host.root(), guid);
  if (!n) return false;
  n->removeIf([](const Node& c) {
    return c.name == "addr" || c.name == "gateway" || c.name == "dns" || c.name == "dhcpServer";
  });
  uint64_t flags = n->getU("flags");
  // Only bit 0x4 follows desc.dhcp: 0x5 becomes 0x1 when it is off. The 64-bit cast keeps the
  // upper half, which a 32-bit mask would clear.
  n->setU("flags", desc.dhcp ? (flags | 0x4u) : (flags & ~uint64_t(0x4u)));
  for (const IpSpec& a : desc.addresses)
    n->add("addr").set("ip", a.address).setU("prefix", a.prefix).setU("origin", a.origin);
  for (const std::string& g : desc.gateways) n->add("gateway").set("ip", g);
  for (const std::string& d : desc.dnsServers) n->add("dns").set("ip", d);
  for (const std::string& d : desc.dhcpServers) n->add("dhcpServer").set("ip", d);
  // Comes last because it is handed the finished node.
  syncAdapterConfiguration(host.root(), *n);
  return true;
}

void addDriverInf(SimHost& host, const std::string& infName, const std::string& section,
                  const std::string& serviceBinary) {
  namespace fs = std::filesystem;
  fs::path dir = fs::path(host.folder()) / "c" / "Windows" / "inf";
  fs::create_directories(dir);
  // Binary mode keeps the line ends as written, and trunc replaces an earlier file of that name.
  std::ofstream out(dir / infName, std::ios::binary | std::ios::trunc);
  out << "[Version]\r\nSignature=\"$Windows NT$\"\r\n\r\n"
      << "[" << section << ".Services]\r\nAddService = wzge, 2, wzge.Service, wzge.EventLog\r\n\r\n"
      << "[wzge.Service]\r\nServiceType = 1\r\nStartType = 3\r\nServiceBinary = " << serviceBinary << "\r\n";
}

void setTeamingDriver(SimHost& host, const TeamingDriverSpec& desc) {
  host.root().ensure("vtdriver").set("name", desc.name).set("version", desc.version).set("date", desc.date);
  // An empty version leaves a value from an earlier call in place.
  if (!desc.installerVersion.empty())
    host.setRegValue("HKEY_LOCAL_MACHINE\\SOFTWARE\\Tarvex Corporation\\TInstaller\\Installed Components",
                     "wz_im_version", plat::RegValue::ofString(desc.installerVersion));
}

}  // namespace sim
