// The team and VLAN configuration file: an XML document (UTF-16) with the
// root TEAMS_VLANS, held in memory as a TeamFile. Ports are recorded by their
// permanent MAC. Reading checks the whole file before anything is built from
// it; the elements a restore problem names stay reachable through `node`
// while the TeamFileDocument lives.
#pragma once

#include "netMIVOAPI.h"

#include <libxml/tree.h>

#include <string>
#include <vector>

struct TeamFileProperty {
  uint32_t id = 0;
  uint32_t reserved = 0;
  uint32_t type = 0;
  uint32_t value = 0;
  std::string text;
};

struct TeamFilePropertyList {
  bool present = false;
  uint32_t ifType = 0;
  std::vector<TeamFileProperty> properties;
  xmlNodePtr node = nullptr;
};

struct TeamFileIP {
  bool present = false;
  cnaIPAddr ipv4Address{};
  cnaIPAddr ipv4SubnetMask{};
  cnaIPAddr ipv4Gateway{};
  cnaIPAddr ipv6Gateway{};
  std::vector<cnaIPAddr> ipv6Addresses;
  uint8_t dhcpEnabled = 0;
  uint32_t dhcpServerCount = 0;
  std::vector<cnaIPAddr> dhcpServers;
  std::vector<cnaIPAddr> dnsServers;
  std::string scopeId;
  xmlNodePtr node = nullptr;
};

struct TeamFileVlan {
  std::string name;  // whole, as in the file
  uint16_t id = 0;
  uint8_t priority = 0;
  uint8_t tagged = 0;
  TeamFilePropertyList properties;  // read when present, never written
  TeamFileIP ip;
  xmlNodePtr node = nullptr;
};

// The VLANs of a team (type 1, key the team name) or of an adapter port
// (type 0, key its permanent MAC text).
struct TeamFileVlanEntry {
  bool present = false;
  std::string key;
  int type = 0;
  bool keyIsMac = false;
  MACADDR mac{};
  std::vector<TeamFileVlan> vlans;
  xmlNodePtr node = nullptr;
};

struct TeamFilePort {
  MACADDR mac{};
  std::string text;  // empty: no port (a team without primary)
  xmlNodePtr node = nullptr;
};

struct TeamFileTeam {
  std::string name;
  bool hasConfig = false;
  // Mode and the mode part as in the file; Members and Primary stay empty
  // (they are ports, resolved by MAC on the host).
  CNA_TEAM_CONFIG config{};
  std::string uname;  // whole; only a name that fits is in config
  std::vector<TeamFilePort> members;
  TeamFilePort primary;
  TeamFilePropertyList properties;
  TeamFileVlanEntry vlans;
  xmlNodePtr configNode = nullptr;
};

struct TeamFile {
  std::vector<TeamFileTeam> teams;
  std::vector<TeamFileVlanEntry> adapters;
};

// Owns the parsed document behind a TeamFile's nodes.
class TeamFileDocument {
 public:
  TeamFileDocument() = default;
  ~TeamFileDocument();
  TeamFileDocument(const TeamFileDocument&) = delete;
  TeamFileDocument& operator=(const TeamFileDocument&) = delete;
  xmlDocPtr doc = nullptr;
};

// Members a team record holds; a file naming more is refused.
constexpr size_t kTeamFileMaxMembers = 8;

// Writes the file beside the path and puts it in place only when complete;
// a failure leaves the old file. 0 or 12.
CNA_STATUS writeTeamFile(const char* path, const TeamFile& file);
// Reads and checks the whole file. 0; 12 a missing, unreadable or malformed
// file (logged with the element and its line).
CNA_STATUS readTeamFile(const char* path, TeamFileDocument& document, TeamFile& out);

// IP text of the file: a scope after '%' is dropped, a prefix after '/' kept.
// 0; 1 a NULL argument or text that is no address; an empty text gives the
// zero address.
CNA_STATUS ParseIPAddrText(const char* text, cnaIPAddr* out);
