#include "TeamFileFixtures.h"

#include <arpa/inet.h>

#include <cstring>
#include <vector>

namespace fixtures {

cnaIPAddr ip(const char* text, uint8_t prefix) {
  cnaIPAddr a{};
  const bool v6 = std::strchr(text, ':') != nullptr;
  inet_pton(v6 ? AF_INET6 : AF_INET, text, a.address);
  a.kind = v6 ? CNA_IPADDR_IPV6 : CNA_IPADDR_IPV4;
  a.prefixLength = prefix;
  return a;
}

namespace {

TeamFilePort port(const char* mac) {
  TeamFilePort p;
  p.text = mac;
  return p;
}

}  // namespace

// One team of each mode family, with everything the file can carry.
TeamFile sampleTeamFile() {
  TeamFile f;
  TeamFileTeam a;
  a.name = "Team & <One>";
  a.config.Mode = CNA_TEAM_ACTIVE_BACKUP;
  auto& ab = a.config.u.activeBackup;
  std::strcpy(ab.UName, a.name.c_str());
  ab.MIIMonInterval = 3000;
  ab.ArpInterval_ms = 250;
  ab.ArpTarget1 = ip("10.0.0.1");
  ab.ArpTarget2 = ip("2001:db8::7");
  const uint8_t mac[6] = {0x02, 0x11, 0x22, 0x33, 0x44, 0x55};
  std::memcpy(ab.MACAddress, mac, 6);
  ab.FailbackMode = 2;
  a.members = {port("02:5a:1d:00:00:01"), port("02:5a:1d:00:00:02")};
  a.primary = port("02:5a:1d:00:00:02");
  a.properties.ifType = 2;
  a.properties.properties = {{1, 0, 2, 9014, "9014"}, {11, 0, 3, 1, "Enabled"}};
  a.vlans.present = true;
  a.vlans.type = 1;
  a.vlans.key = a.name;
  TeamFileVlan v;
  v.name = "blue";
  v.id = 10;
  v.tagged = 1;
  v.ip.present = true;
  v.ip.ipv4Address = ip("10.1.2.3");
  v.ip.ipv4SubnetMask = ip("255.255.255.0");
  v.ip.ipv4Gateway = ip("10.1.2.1");
  v.ip.ipv6Gateway = ip("2001:db8::1");
  v.ip.ipv6Addresses = {ip("2001:db8::9", 64), ip("fe80::9", 64)};
  v.ip.dnsServers = {ip("10.1.2.53"), ip("10.1.2.54"), ip("2001:db8::53")};
  v.ip.dhcpServerCount = 0;
  v.ip.scopeId = "12";
  a.vlans.vlans.push_back(v);
  f.teams.push_back(a);

  TeamFileTeam l;
  l.name = "LACP";
  l.config.Mode = CNA_TEAM_LINKAGGREGATION;
  auto& la = l.config.u.linkAggregation;
  std::strcpy(la.UName, "LACP");
  la.ActiveLACPDU = 1;
  la.DistributionType = 3;
  la.MIIMonInterval = 100;
  std::memcpy(la.MACAddress, mac, 6);
  l.members = {port("02:5a:1d:00:00:03")};
  l.primary = port("02:5a:1d:00:00:03");
  l.vlans.present = true;
  l.vlans.type = 1;
  l.vlans.key = "LACP";
  f.teams.push_back(l);

  TeamFileTeam b;
  b.name = "LB";
  b.config.Mode = CNA_TEAM_LOAD_BALANCE;
  std::strcpy(b.config.u.loadBalance.UName, "LB");
  b.config.u.loadBalance.DistributionType = 1;
  b.members = {port("02:5a:1d:00:00:04")};
  b.vlans.present = true;
  b.vlans.type = 1;
  b.vlans.key = "LB";
  f.teams.push_back(b);

  TeamFileVlanEntry adapter;
  adapter.present = true;
  adapter.key = "02:5a:1d:00:00:05";
  TeamFileVlan u;
  u.name = "untagged";
  u.ip.present = true;
  u.ip.dhcpEnabled = 1;
  u.ip.dhcpServerCount = 1;
  u.ip.dhcpServers = {ip("10.9.9.9")};
  adapter.vlans.push_back(u);
  f.adapters.push_back(adapter);
  return f;
}

void addPortMacs(sim::SimHost& host) {
  std::vector<sim::NdisAdapterSpec> specs;
  if (const sim::Node* adapters = host.root().child("adapters"))
    for (const sim::Node* a : adapters->all("adapter"))
      for (const sim::Node* p : a->all("port")) {
        auto mac = sim::macFromText(p->get("permanentMac"));
        if (!mac) continue;
        sim::NdisAdapterSpec n;
        n.guid = p->get("name");
        n.instanceName = "NDIS " + n.guid;
        n.permanentMac = *mac;
        n.currentMac = *mac;
        specs.push_back(n);
      }
  for (const auto& n : specs) host.addNdisAdapter(n);
}

size_t writeTeamFileCorpus(const std::string& directory) {
  TeamFile whole = sampleTeamFile();
  TeamFile teamsOnly = whole;
  teamsOnly.adapters.clear();
  TeamFile adaptersOnly = whole;
  adaptersOnly.teams.clear();
  size_t n = 0;
  for (const auto& [name, file] : {std::pair<const char*, const TeamFile*>{"whole", &whole},
                                   {"teams", &teamsOnly}, {"adapters", &adaptersOnly}}) {
    const std::string path = directory + "/" + name + ".xml";
    n += writeTeamFile(path.c_str(), *file) == 0;
  }
  return n;
}

}  // namespace fixtures
