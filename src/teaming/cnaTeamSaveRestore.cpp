// Saving the host's teams and VLANs to the team file and building them again
// from it. Both hold the access mutex. The restore reads and checks the whole
// file first, so a malformed file changes nothing; a team or adapter entry
// that a problem stops is taken down again, so nothing is left half-made.
#include "cnaTeamFile.h"
#include "cnaTeamOps.h"
#include "cnaTeamConfig.h"

#include "cnaCommon.h"
#include "cnaConversions.h"
#include "cnaIfIPProperties.h"
#include "cnaUtil.h"
#include "wzLock.h"
#include "plat/debugout.h"
#include "plat/text.h"

#include <libxml/tree.h>

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#define CNA_LOG_UNIT "cnaTeamSaveRestore"
#include "cnaLog.h"

namespace {

// Owns an array that a library call allocates and frees it with cnaFreeMem; copying is barred
// because two owners would free it twice. Calls fill items and count through their addresses, so
// use one holder per call: a second fill would overwrite the first pointer without releasing it.
template <typename T>
struct LibraryArray {
  T* items = nullptr;
  uint32_t count = 0;
  LibraryArray() = default;
  LibraryArray(const LibraryArray&) = delete;
  LibraryArray& operator=(const LibraryArray&) = delete;
  ~LibraryArray() {
    if (items) cnaFreeMem(items);
  }
  T* begin() const { return items; }
  // With null items the end equals the beginning, so a loop over the holder runs zero times
  // whatever count says.
  T* end() const { return items ? items + count : items; }
};

// Reads a fixed-size field that may lack a terminator: strnlen stops at size, so nothing behind
// the field is read.
std::string boundedText(const char* text, size_t size) { return std::string(text, strnlen(text, size)); }

// The name and primary fields of the record's mode part; null for a mode
// without a part.
struct NameFields {
  char* uname = nullptr;
  char* primary = nullptr;
};

// The pointers lead into the record passed in, so writing through them changes that record and
// they are valid no longer than it is. Link aggregation and static 802.3 share one part of the
// union; reading the part of another mode would give meaningless text.
NameFields nameFields(CNA_TEAM_CONFIG& c) {
  switch (c.Mode) {
    case CNA_TEAM_ACTIVE_BACKUP:
      return {c.u.activeBackup.UName, c.u.activeBackup.Primary};
    case CNA_TEAM_LINKAGGREGATION:
    case CNA_TEAM_STATIC_802_3:
      return {c.u.linkAggregation.UName, c.u.linkAggregation.Primary};
    case CNA_TEAM_LOAD_BALANCE:
      return {c.u.loadBalance.UName, c.u.loadBalance.Primary};
    default:
      return {};
  }
}
char* teamNameField(CNA_TEAM_CONFIG& c) { return nameFields(c).uname; }
char* primaryField(CNA_TEAM_CONFIG& c) { return nameFields(c).primary; }

std::string GetTeamName(const CNA_TEAM_CONFIG& config) {
  // nameFields needs a record it may hand out writable pointers to, so the constant one is copied
  // first.
  CNA_TEAM_CONFIG c = config;
  const char* name = teamNameField(c);
  return name ? boundedText(name, sizeof c.u.activeBackup.UName) : std::string();
}

// ---- saving ---------------------------------------------------------------

class Saver {
 public:
  // Keeps a reference, so the interface list has to outlive the Saver.
  explicit Saver(const LibraryArray<cnaInterface>& interfaces) : interfaces_(interfaces) {}
  CNA_STATUS teams(TeamFile& file);
  CNA_STATUS adapters(TeamFile& file);

 private:
  // The permanent MAC text of the interface of that name; empty when none,
  // and for a port without one, which no restore could find again.
  std::string GetMacAddr(const char* name) const {
    for (const cnaInterface& i : interfaces_)
      if (std::strncmp(i.name, name, sizeof i.name) == 0)
        return cnaIsAllZero(i.permanentMAC.addr, 6) ? std::string() : cnaMACAddrToStr(i.permanentMAC);
    return {};
  }
  CNA_STATUS team(const cnaInterface& i, const CNA_TEAM_CONFIG& config, TeamFileTeam& out);
  // One VLANEntry of the VLANs listed.
  CNA_STATUS vlans(const LibraryArray<CNA_VLAN_ID_ENTRY>& list, int type, const std::string& key,
                   TeamFileVlanEntry& out);
  const LibraryArray<cnaInterface>& interfaces_;
};

// Collects the teams in memory; the first one that cannot be read ends the save with its status.
CNA_STATUS Saver::teams(TeamFile& file) {
  std::vector<std::string> written;
  for (const cnaInterface& i : interfaces_) {
    if (!i.isTeam) continue;
    CNA_TEAM_CONFIG config{};
    if (CNA_STATUS st = cnaGetTeamConfig(i.name, &config)) {
      LOG_TRACE("SaveTeamConfigurations() - cnaGetTeamConfig()returned failure, status=%u", st);
      return st;
    }
    // A team shown as more than one interface is written once. (A team of
    // the legacy tool road has no name and one interface.)
    const std::string name = GetTeamName(config);
    bool seen = false;
    for (const std::string& w : written) seen = seen || w == name;
    if (seen) continue;
    // Nameless teams are not remembered, so two of them are both written. Remembering the empty
    // name would drop the second as a duplicate.
    if (!name.empty()) written.push_back(name);
    file.teams.emplace_back();
    if (CNA_STATUS st = team(i, config, file.teams.back())) {
      LOG_TRACE("SaveTeamConfigurations() - SaveTeamConfiguration() returned failure, status=%u", st);
      return st;
    }
  }
  return CNA_STATUS_SUCCESS;
}

// Turns a live team into its file form. Interface names are replaced by permanent MAC addresses,
// the key by which Restorer finds the ports again, and a member or primary without one fails the
// save instead of being left out.
CNA_STATUS Saver::team(const cnaInterface& i, const CNA_TEAM_CONFIG& config, TeamFileTeam& out) {
  out.name = GetTeamName(config);
  // A record without a name stands for the mode's default name.
  if (out.name.empty()) out.name = cnaTeamDefaultName(config.Mode);
  out.uname = out.name;
  out.config = config;
  // Members has room for 8 names; a larger count in the record must not lead the loop past them.
  const uint32_t members = config.MemberCount < 8 ? config.MemberCount : 8;
  for (uint32_t m = 0; m < members; ++m) {
    TeamFilePort port;
    port.text = GetMacAddr(config.Members[m]);
    if (port.text.empty()) {
      LOG_TRACE("SaveTeamConfiguration() - GetMacAddr() failed");
      return CNA_STATUS_FILE_ACCESS;
    }
    out.members.push_back(port);
  }
  if (const char* primary = primaryField(out.config); primary && primary[0]) {
    out.primary.text = GetMacAddr(boundedText(primary, 128).c_str());
    if (out.primary.text.empty()) {
      LOG_TRACE("SaveTeamConfiguration() - GetMacAddr() failed");
      return CNA_STATUS_FILE_ACCESS;
    }
  }
  // The interface names go once their MAC texts are taken. The primary has to be translated above
  // before its field is wiped here.
  std::memset(out.config.Members, 0, sizeof out.config.Members);
  if (char* primary = primaryField(out.config)) std::memset(primary, 0, 128);

  auto properties = std::make_unique<CNA_IF_PROPERTY_LIST>();
  std::memset(properties.get(), 0, sizeof *properties);
  // The legacy tool road has no property lists: the team is written with an
  // empty one.
  if (CNA_STATUS st = cnaGetIfPropertyList(i.name, properties.get()); st == CNA_STATUS_NOT_SUPPORTED) {
    // Cleared again because the getter can set IfType and still answer NOT_SUPPORTED, as
    // cnaTeamGetIfPropertyList does for an interface it finds no team for.
    std::memset(properties.get(), 0, sizeof *properties);
  } else if (st != 0) {
    LOG_TRACE("SaveTeamConfiguration() - cnaGetIfPropertyList() failed");
    return CNA_STATUS_FILE_ACCESS;
  }
  out.properties.ifType = properties->IfType;
  const uint32_t count = properties->Count < CNA_IF_PROPERTY_MAX ? properties->Count : CNA_IF_PROPERTY_MAX;
  for (uint32_t p = 0; p < count; ++p) {
    const CNA_IF_PROPERTY& e = properties->Properties[p];
    out.properties.properties.push_back(TeamFileProperty{e.PropId, e.Reserved, e.PropValueType, e.PropValue,
                                                         boundedText(e.PropValueStr, sizeof e.PropValueStr)});
  }
  // The team's VLANs by its interface name, which both teaming roads know.
  LibraryArray<CNA_VLAN_ID_ENTRY> list;
  // A VLAN list that cannot be read fails the save here, unlike in adapters(), where the adapter
  // is passed over.
  if (CNA_STATUS st = cnaGetVLANIDList(i.name, &list.items, &list.count)) {
    LOG_TRACE("cnaGetVLANIDList() returned failure, status=%u", st);
    LOG_TRACE("SaveTeamConfiguration() - SaveVLANConfiguration() failed");
    return CNA_STATUS_FILE_ACCESS;
  }
  if (vlans(list, 1, out.name, out.vlans) != 0) {
    LOG_TRACE("SaveTeamConfiguration() - SaveVLANConfiguration() failed");
    return CNA_STATUS_FILE_ACCESS;
  }
  return CNA_STATUS_SUCCESS;
}

// Covers interfaces marked isSlave that are neither team nor VLAN. One whose list is empty still
// gets an entry, which Restorer::adapter later passes over.
CNA_STATUS Saver::adapters(TeamFile& file) {
  for (const cnaInterface& i : interfaces_) {
    if (i.isTeam || i.isVLAN || !i.isSlave) continue;
    LibraryArray<CNA_VLAN_ID_ENTRY> list;
    if (cnaGetVLANIDList(i.name, &list.items, &list.count) != 0) continue;
    // Without a permanent MAC the entry would have no key. That does not matter for an adapter
    // without VLANs, but one that has some would lose them silently, so the save fails.
    if (cnaIsAllZero(i.permanentMAC.addr, 6)) {
      if (list.count == 0) continue;
      LOG_TRACE("SaveVLANConfigurations() - GetMacAddr() failed");
      return CNA_STATUS_FILE_ACCESS;
    }
    file.adapters.emplace_back();
    if (CNA_STATUS st = vlans(list, 0, cnaMACAddrToStr(i.permanentMAC), file.adapters.back())) {
      LOG_TRACE("SaveVLANConfigurations() - SaveVLANConfigurations() returned failure, status=%u", st);
      return st;
    }
  }
  return CNA_STATUS_SUCCESS;
}

// A null pointer gives an empty vector even when the count is not zero. The copy is needed because
// the block the addresses come from is freed at the end of each pass in vlans().
std::vector<cnaIPAddr> copyAddresses(const cnaIPAddr* items, uint32_t count) {
  return items ? std::vector<cnaIPAddr>(items, items + count) : std::vector<cnaIPAddr>();
}

// Serves both kinds of parent: type 1 with the team's name as key, type 0 with the adapter's MAC
// text. The entry is marked present even if the list is empty.
CNA_STATUS Saver::vlans(const LibraryArray<CNA_VLAN_ID_ENTRY>& list, int type, const std::string& key,
                        TeamFileVlanEntry& out) {
  out.present = true;
  out.type = type;
  out.key = key;
  for (const CNA_VLAN_ID_ENTRY& e : list) {
    TeamFileVlan v;
    v.name = boundedText(e.Name, sizeof e.Name);
    v.id = e.VLANId;
    v.priority = e.Priority;
    v.tagged = e.Tagged;
    ipProperties* block = nullptr;
    const std::string vlanIf = boundedText(e.IfName, sizeof e.IfName);
    if (cnaGetIPPropertiesV2(vlanIf.c_str(), &block, 1) != 0 || block == nullptr) {
      LOG_TRACE("SaveVLANConfiguration() - cnaGetIPPropertiesV2() failed");
      return CNA_STATUS_FILE_ACCESS;
    }
    // Takes over the block so that it is released on leaving the pass; what the entry keeps must
    // therefore be copied out, not pointed to.
    std::unique_ptr<ipProperties, CNA_STATUS (*)(void*)> held(block, cnaFreeMem);
    TeamFileIP& ip = v.ip;
    ip.present = true;
    ip.ipv4Address = block->ipv4Address;
    ip.ipv4SubnetMask = block->ipv4SubnetMask;
    ip.ipv4Gateway = block->ipv4Gateway;
    ip.ipv6Gateway = block->ipv6Gateway;
    ip.ipv6Addresses = copyAddresses(block->ipv6Addresses, block->ipv6Count);
    ip.dhcpEnabled = block->dhcpEnabled;
    ip.dhcpServerCount = block->dhcpServerCount;
    ip.dhcpServers = copyAddresses(block->dhcpServers, block->dhcpServerCount);
    ip.dnsServers = copyAddresses(block->dnsServers, block->dnsServerCount);
    ip.scopeId = boundedText(block->ipv6Zone, sizeof block->ipv6Zone);
    out.vlans.push_back(std::move(v));
  }
  return CNA_STATUS_SUCCESS;
}

// Gathers everything first and writes last, so a failure while reading the host returns before the
// file at path is touched.
CNA_STATUS SaveTeamVLANConfigurations(const char* path) {
  LibraryArray<cnaInterface> interfaces;
  if (CNA_STATUS st = cnaGetInterfaces(&interfaces.items, &interfaces.count)) {
    LOG_TRACE("SaveTeamConfigurations() - cnaGetInterfaces() returned failure, status=%u", st);
    return st;
  }
  TeamFile file;
  Saver saver(interfaces);
  if (CNA_STATUS st = saver.teams(file)) {
    LOG_TRACE("SaveTeamVLANConfigurations() - SaveTeamConfigurations() returned failure, status=%u", st);
    return st;
  }
  if (CNA_STATUS st = saver.adapters(file)) {
    LOG_TRACE("SaveTeamVLANConfigurations() - SaveVLANConfigurations() returned failure, status=%u", st);
    return st;
  }
  return writeTeamFile(path, file);
}

// ---- restoring ------------------------------------------------------------

uint32_t ReportRestoreProblem(CNA_RESTORE_PROBLEM_CALLBACK callback, CNA_RESTORE_PROBLEM& record, xmlNodePtr node) {
  xmlBufferPtr buffer = xmlBufferCreate();
  if (buffer && node) xmlNodeDump(buffer, node->doc, node, 1, 1);
  const char* utf8 = buffer ? reinterpret_cast<const char*>(xmlBufferContent(buffer)) : nullptr;
  if (utf8 == nullptr) utf8 = "";
  // libxml2 hands out UTF-8; the caller reads the platform's 8-bit text.
  const std::string text = plat::textFromUtf8(utf8);
  // Points into a local string, so the text is good for the duration of the callback; the pointer
  // is taken back to null afterwards. A callback that wants to keep it must copy it.
  record.xml = text.c_str();
  record.line = node ? uint32_t(xmlGetLineNo(node)) : 0;
  plat::outputDebugString(plat::utf8ToUtf16(utf8));
  const uint32_t answer = callback(&record);
  record.xml = nullptr;
  if (buffer) xmlBufferFree(buffer);
  return answer;
}

// Rebuilds teams, then adapter VLANs, from a file already read. A step that fails asks the
// callback through problem(): 0 gives up that step and goes on, while another answer stops the
// restore and travels up as a nonzero status, on which team() and adapter() undo their own entry.
class Restorer {
 public:
  explicit Restorer(CNA_RESTORE_PROBLEM_CALLBACK callback) : callback_(callback) {}
  CNA_STATUS run(const TeamFile& file);

 private:
  // Kinds in use: 1 missing member or primary port, 2 team not created, 3 team settings refused, 4
  // VLANs not set, 5 adapter not found, 6 VLAN list unreadable, 7 properties refused, 8 IP
  // settings refused.
  uint32_t problem(uint32_t kind, CNA_STATUS status, xmlNodePtr node, const char* format, ...) CNA_PRINTF(5, 6);
  bool GetIfNameByMacAddr(const MACADDR& mac, std::string& name) const;
  CNA_STATUS team(const TeamFileTeam& t);
  CNA_STATUS RestoreTeamCfg(const TeamFileTeam& t, std::string& ifName);
  CNA_STATUS adapter(const TeamFileVlanEntry& e);
  CNA_STATUS RestoreVLANEntry(const TeamFileVlanEntry& e, const std::string& parent);
  CNA_STATUS RestoreVLANPropertyList(const std::string& ifName, const TeamFilePropertyList& list);
  CNA_STATUS RestoreVLANIPProperty(const std::string& ifName, const TeamFileIP& ip);

  CNA_RESTORE_PROBLEM_CALLBACK callback_;
  std::vector<cnaInterface> ports_;  // the host's physical ports
};

uint32_t Restorer::problem(uint32_t kind, CNA_STATUS status, xmlNodePtr node, const char* format, ...) {
  CNA_RESTORE_PROBLEM record;
  std::memset(&record, 0, sizeof record);
  record.kind = kind;
  record.status = status;
  va_list args;
  va_start(args, format);
  // The message is cut to the record's field if it is too long; the precision in the formats, such
  // as %.64s, also limits how much each file text can take up.
  std::vsnprintf(record.message, sizeof record.message, format, args);
  va_end(args);
  return ReportRestoreProblem(callback_, record, node);
}

// Ports are physical interfaces: a team or VLAN interface may carry the same
// permanent MAC as the port below it.
bool Restorer::GetIfNameByMacAddr(const MACADDR& mac, std::string& name) const {
  name.clear();
  // An all-zero address stands for no address. Without this check it would match the first port
  // that has no permanent MAC.
  if (cnaIsAllZero(mac.addr, 6)) return false;
  for (const cnaInterface& i : ports_) {
    if (std::memcmp(i.permanentMAC.addr, mac.addr, 6) != 0) continue;
    name = boundedText(i.name, sizeof i.name);
    return true;
  }
  return false;
}

// The port list is taken once, before anything is created, and copied so that the library's array
// can be released at the end of the block. The first entry that stops ends the run; entries
// finished before it stay in place.
CNA_STATUS Restorer::run(const TeamFile& file) {
  {
    LibraryArray<cnaInterface> interfaces;
    if (CNA_STATUS st = cnaGetInterfaces(&interfaces.items, &interfaces.count)) {
      LOG_TRACE("RestoreTeamVlanConfigurations() - cnaGetInterfaces() returned failure, status=%u", st);
      return st;
    }
    for (const cnaInterface& i : interfaces)
      if (!i.isTeam && !i.isVLAN) ports_.push_back(i);
  }
  // Teams come before the adapters' VLAN entries.
  for (const TeamFileTeam& t : file.teams) {
    if (CNA_STATUS st = team(t)) {
      LOG_TRACE("RestoreTeamConfigurations() - RestoreTeamConfiguration() returned failure, status = %d", int(st));
      return st;
    }
  }
  for (const TeamFileVlanEntry& e : file.adapters) {
    if (CNA_STATUS st = adapter(e)) {
      LOG_TRACE("RestoreVLANConfigurations() - RestoreVLANEntry() returned failure, status = %d", int(st));
      return st;
    }
  }
  return CNA_STATUS_SUCCESS;
}

CNA_STATUS Restorer::team(const TeamFileTeam& t) {
  // Stays empty until the team exists, which is how the clean-up below knows whether there is
  // something to delete.
  std::string ifName;
  CNA_STATUS st = CNA_STATUS_SUCCESS;
  if (t.hasConfig) {
    st = RestoreTeamCfg(t, ifName);
    if (st) LOG_TRACE("RestoreTeamConfiguration() - RestoreTeamCfg() returned failure, status = %d", int(st));
  }
  if (st == 0 && t.vlans.present) {
    st = RestoreVLANEntry(t.vlans, ifName);
    if (st) LOG_TRACE("RestoreTeamConfiguration() - RestoreVLANEntry() returned failure, status = %d", int(st));
  }
  // A team the stop came to while it was being built goes again, VLANs and all.
  if (st && !ifName.empty()) {
    CNA_STATUS removed = cnaDeleteTeam(ifName.c_str());
    LOG_TRACE("RestoreTeamConfiguration() - the unfinished team %s removed, status=%u", ifName.c_str(), removed);
  }
  return st;
}

// Finds the ports by MAC, creates the team, then applies name, settings and properties to it.
// ifName is set as soon as the team exists, so a nonzero return after that point makes team()
// delete it.
CNA_STATUS Restorer::RestoreTeamCfg(const TeamFileTeam& t, std::string& ifName) {
  CNA_TEAM_CONFIG config = t.config;
  const char* uname = t.uname.c_str();
  // A name the record cannot hold whole is not cut into another team's name.
  if (t.uname.size() >= sizeof config.u.activeBackup.UName) {
    LOG_TRACE("RestoreTeamCfg() - team name of %u characters does not fit", static_cast<unsigned>(t.uname.size()));
    uint32_t answer = problem(2, CNA_STATUS_OUT_OF_RANGE, t.configNode, "Failed to create team=%.128s", uname);
    return answer;
  }
  for (const TeamFilePort& m : t.members) {
    std::string name;
    if (GetIfNameByMacAddr(m.mac, name)) {
      cnaCopyField(config.Members[config.MemberCount++], name);
      continue;
    }
    LOG_TRACE("RestoreTeamCfg() - Failed to get interface name for MAC address=%.64s", m.text.c_str());
    // With a zero answer the port is left out and the team is built from the others: of three
    // listed ports with one missing, MemberCount grows by 2.
    if (problem(1, 0, m.node, "Missing physical port with MAC address=%.64s", m.text.c_str()))
      return CNA_STATUS_FILE_ACCESS;
  }
  char* primary = primaryField(config);
  // A mode without a primary field gives null, and a team saved without a primary has an empty
  // text; both skip the lookup.
  if (primary && !t.primary.text.empty()) {
    std::string name;
    if (GetIfNameByMacAddr(t.primary.mac, name)) {
      safeStrCopy(primary, name.c_str(), 128);
    } else {
      LOG_TRACE("RestoreTeamCfg() - Failed to get interface name for MAC address=%.64s", t.primary.text.c_str());
      if (problem(1, 0, t.primary.node, "Missing physical port with MAC address=%.64s", t.primary.text.c_str()))
        return CNA_STATUS_FILE_ACCESS;
    }
  }
  char created[128] = {};
  if (CNA_STATUS st = cnaCreateTeam(&config, created, sizeof created)) {
    // If the caller chooses to go on, the method returns success with ifName still empty, and the
    // naming and property steps are skipped.
    if (uint32_t answer = problem(2, st, t.configNode, "Failed to create team=%.128s", uname)) {
      LOG_TRACE("RestoreTeamCfg() - cnaCreateTeam() Failed to create team, status=%d", int(st));
      return answer;
    }
    return CNA_STATUS_SUCCESS;
  }
  // From here on team() is responsible for removing the team if a later step stops.
  ifName = boundedText(created, sizeof created);
  CNA_TEAM_CONFIG readBack{};
  // Just the status counts: a new team that cannot be read back ends the entry without asking the
  // callback.
  if (CNA_STATUS st = cnaGetTeamConfig(ifName.c_str(), &readBack)) {
    LOG_TRACE("RestoreTeamCfg() - cnaGetTeamConfig() returned failure, status=%u", st);
    return st;
  }
  char* nameField = teamNameField(config);
  if (nameField == nullptr) {
    LOG_TRACE("RestoreTeamCfg() - SetTeamName() returned failure");
    return CNA_STATUS_SUCCESS;
  }
  // cnaCreateTeam ran with the record as the file gave it; the file's team name enters the record
  // here and takes effect through cnaSetTeamConfig.
  safeStrCopy(nameField, uname, 128);
  // The legacy tool road cannot change a team it made (29): the team stands
  // as it was created.
  if (CNA_STATUS st = cnaSetTeamConfig(ifName.c_str(), &config); st && st != CNA_STATUS_NOT_SUPPORTED) {
    if (uint32_t answer = problem(3, st, t.configNode, "Failed to create team=%.128s", uname)) {
      LOG_TRACE("RestoreTeamCfg() - cnaSetTeamConfig() Failed to create team, status=%d", int(st));
      return answer;
    }
  }
  if (t.properties.present) {
    if (CNA_STATUS st = RestoreVLANPropertyList(ifName, t.properties)) {
      LOG_TRACE("RestoreTeamCfg() - RestoreVLANPropertyList() failed with error %u", st);
      return st;
    }
  }
  return CNA_STATUS_SUCCESS;
}

// Restores the VLANs of one adapter. An unusable key is reported even if the entry lists no VLANs,
// while a missing port is reported just when there is something to restore on it.
CNA_STATUS Restorer::adapter(const TeamFileVlanEntry& e) {
  if (!e.keyIsMac) {
    LOG_TRACE("RestoreVLANConfigurations() - GetMacAddr() failed");
    return problem(5, 0, e.node, "Missing physical port with MAC address=%.64s", e.key.c_str())
               ? CNA_STATUS_FILE_ACCESS
               : CNA_STATUS_SUCCESS;
  }
  if (e.vlans.empty()) return CNA_STATUS_SUCCESS;
  std::string ifName;
  if (!GetIfNameByMacAddr(e.mac, ifName)) {
    LOG_TRACE("RestoreVLANConfigurations() - Failed to get interface name for MAC address=%.64s", e.key.c_str());
    return problem(5, 0, e.node, "Missing physical port with MAC address=%.64s", e.key.c_str())
               ? CNA_STATUS_FILE_ACCESS
               : CNA_STATUS_SUCCESS;
  }
  // The adapter's VLANs as they were, put back when a stop comes midway.
  LibraryArray<CNA_VLAN_ID_ENTRY> before;
  // If the present list cannot be read, nothing is put back later: before would look empty, and
  // setting an empty list would remove VLANs the adapter may have had.
  const bool known = cnaGetVLANIDList(ifName.c_str(), &before.items, &before.count) == 0;
  CNA_STATUS st = RestoreVLANEntry(e, ifName);
  if (st && known) {
    uint32_t index = 0;
    // An adapter that had none gets the empty list, which takes the new
    // VLANs and their carrier team away (a null list is refused).
    const CNA_VLAN_ID_ENTRY none{};
    // When before is empty, none merely supplies a pointer that is not null; the count of 0 says
    // that no entry is to be read from it.
    CNA_STATUS back = cnaSetVLANIDList(ifName.c_str(), before.items ? before.items : &none, before.count, &index);
    LOG_TRACE("RestoreVLANConfigurations() - VLANs of %s put back, status=%u", ifName.c_str(), back);
  }
  return st;
}

// Sets the entry's VLANs on a team or adapter in one call, then reads the list back to learn their
// interface names and applies properties and IP settings to each. An empty entry returns at once,
// so VLANs already on the parent are left alone.
CNA_STATUS Restorer::RestoreVLANEntry(const TeamFileVlanEntry& e, const std::string& parent) {
  if (e.vlans.empty()) return CNA_STATUS_SUCCESS;
  std::vector<CNA_VLAN_ID_ENTRY> entries(e.vlans.size());
  for (size_t k = 0; k < e.vlans.size(); ++k) {
    CNA_VLAN_ID_ENTRY& v = entries[k];
    std::memset(&v, 0, sizeof v);
    const TeamFileVlan& f = e.vlans[k];
    // A name the entry cannot hold whole is refused, not cut.
    if (f.name.size() >= sizeof v.Name) {
      LOG_TRACE("RestoreVLANEntry() - VLAN name of %u characters does not fit", static_cast<unsigned>(f.name.size()));
      // A zero answer gives up the whole entry, not just this VLAN. Nothing has been set on the
      // parent so far, so there is nothing to undo.
      if (uint32_t answer = problem(4, CNA_STATUS_OUT_OF_RANGE, e.node,
                                    "Failed to create VLANs on =%.64s for VLANID=%d Name=%.128s", e.key.c_str(),
                                    int(f.id), f.name.c_str()))
        return answer;
      return CNA_STATUS_SUCCESS;
    }
    std::memcpy(v.Name, f.name.c_str(), f.name.size() + 1);
    v.VLANId = f.id;
    v.Priority = f.priority;
    v.Tagged = f.tagged;
  }
  // Starts at a value no count can exceed, so that index < count holds just when the call named an
  // entry. With 3 entries an index of 1 reports the second VLAN by id and name; left untouched, it
  // leads to the general message.
  uint32_t index = 0xFFFFFFFFu;
  const uint32_t count = uint32_t(entries.size());
  if (CNA_STATUS st = cnaSetVLANIDList(parent.c_str(), entries.data(), count, &index)) {
    uint32_t answer;
    if (index < count) {
      answer = problem(4, st, e.node, "Failed to create VLANs on =%.64s for VLANID=%d Name=%.128s", e.key.c_str(),
                       int(entries[index].VLANId), entries[index].Name);
      if (answer)
        LOG_TRACE("RestoreVLANEntry() - cnaSetVLANIDList() returned failure, status=%u, for VLANID=%d Name=%.128s", st,
                  int(entries[index].VLANId), entries[index].Name);
    } else {
      answer = problem(4, st, e.node, "Failed to create VLANs on =%.128s", e.key.c_str());
      if (answer) LOG_TRACE("RestoreVLANEntry() - cnaSetVLANIDList() returned failure, status=%u", st);
    }
    // Zero here reads as success: the entry ends without its property and IP steps, since its
    // VLANs were not set.
    return answer;
  }
  // The list as set, read once for all the entry's VLANs.
  LibraryArray<CNA_VLAN_ID_ENTRY> list;
  CNA_STATUS listed = cnaGetVLANIDList(parent.c_str(), &list.items, &list.count);
  for (const TeamFileVlan& v : e.vlans) {
    // The status is checked inside the loop so that the problem is reported with each VLAN's own
    // node: for three VLANs and zero answers the callback runs three times.
    if (listed) {
      LOG_TRACE("cnaGetVLANIDList() returned failure, status=%u", listed);
      if (problem(6, listed, v.node, "Failed to get VLAN list for team/interface=%.128s", parent.c_str()))
        return CNA_STATUS_FILE_ACCESS;
      continue;
    }
    // Matched by VLAN id, first hit wins. A VLAN missing from the list read back is passed over
    // without a report.
    const CNA_VLAN_ID_ENTRY* found = nullptr;
    for (const CNA_VLAN_ID_ENTRY& l : list)
      if (!found && l.VLANId == v.id) found = &l;
    if (!found) continue;
    // The name has to come from the list read back, as the entries passed to cnaSetVLANIDList had
    // IfName zeroed.
    const std::string vlanIf = boundedText(found->IfName, sizeof found->IfName);
    if (v.properties.present) {
      if (CNA_STATUS st = RestoreVLANPropertyList(vlanIf, v.properties)) {
        LOG_TRACE("RestoreVLANEntry() - RestoreVLANPropertyList() failed with status=%d", int(st));
        return st;
      }
    }
    if (v.ip.present) {
      if (CNA_STATUS st = RestoreVLANIPProperty(vlanIf, v.ip)) {
        LOG_TRACE("RestoreVLANEntry() - RestoreVLANIPProperty() failed with status=%d", int(st));
        return st;
      }
    }
  }
  return CNA_STATUS_SUCCESS;
}

// Reads the interface's present list, overlays the file's values and sets the result. Properties
// the file lacks keep their value, and those the interface lacks are ignored, so a file from a
// host with other properties does not fail on them. It serves teams as well as VLANs.
CNA_STATUS Restorer::RestoreVLANPropertyList(const std::string& ifName, const TeamFilePropertyList& file) {
  auto list = std::make_unique<CNA_IF_PROPERTY_LIST>();
  std::memset(list.get(), 0, sizeof *list);
  // Where the host has no property lists (the legacy tool road) there is
  // nothing to set.
  if (CNA_STATUS st = cnaGetIfPropertyList(ifName.c_str(), list.get()); st == CNA_STATUS_NOT_SUPPORTED) {
    return CNA_STATUS_SUCCESS;
  } else if (st != 0) {
    LOG_TRACE("RestoreVLANPropertyList() - cnaGetIfPropertyList() failed");
    return CNA_STATUS_FILE_ACCESS;
  }
  const uint32_t count = list->Count < CNA_IF_PROPERTY_MAX ? list->Count : CNA_IF_PROPERTY_MAX;
  for (const TeamFileProperty& p : file.properties)
    for (uint32_t k = 0; k < count; ++k) {
      CNA_IF_PROPERTY& e = list->Properties[k];
      // Number and kind must both agree, so a numeric value cannot land in an option property. If
      // the file repeats a property, the last value stands: 1 followed by 3 sets 3.
      if (e.PropId == p.id && e.PropValueType == p.type) e.PropValue = p.value;
    }
  if (CNA_STATUS st = cnaSetIfPropertyList(ifName.c_str(), list.get()); st && st != CNA_STATUS_NOT_SUPPORTED) {
    LOG_TRACE("cnaSetIfPropertyList() returned failure, status=%u", st);
    if (problem(7, st, file.node, "Failed to set interface %.128s properties", ifName.c_str()))
      return CNA_STATUS_FILE_ACCESS;
  }
  return CNA_STATUS_SUCCESS;
}

CNA_STATUS Restorer::RestoreVLANIPProperty(const std::string& ifName, const TeamFileIP& ip) {
  cnaIPSettings settings;
  std::memset(&settings, 0, sizeof settings);
  // settings holds plain pointers into these vectors, so they must live until
  // cnaSetInterfaceIPSettings has returned.
  std::vector<cnaIPAddr> dns = ip.dnsServers, v6 = ip.ipv6Addresses;
  settings.ipv4Address = ip.ipv4Address;
  settings.ipv4SubnetMask = ip.ipv4SubnetMask;
  settings.defaultGateway = ip.ipv4Gateway;
  settings.ipv6Gateway = ip.ipv6Gateway;
  settings.dhcpEnabled = ip.dhcpEnabled;
  settings.dnsServers = dns.empty() ? nullptr : dns.data();
  settings.dnsServerCount = uint32_t(dns.size());
  settings.ipv6Addresses = v6.empty() ? nullptr : v6.data();
  settings.ipv6AddressCount = uint32_t(v6.size());
  // Tells whether addresses are given: two of them yield a count of 2 and a flag of 1, none yields
  // a null pointer, 0 and 0.
  settings.ipv6Listed = v6.empty() ? 0 : 1;
  if (CNA_STATUS st = cnaSetInterfaceIPSettings(ifName.c_str(), &settings)) {
    uint32_t answer = problem(8, st, ip.node, "Failed to set IP settings on =%.128s", ifName.c_str());
    // The caller's answer itself becomes the status here, where the property step returns
    // FILE_ACCESS instead.
    if (answer) {
      LOG_TRACE("RestoreVLANIPProperty_End() - cnaSetInterfaceIPSettings() returned failure, status=%u", answer);
      return answer;
    }
  }
  return CNA_STATUS_SUCCESS;
}

CNA_STATUS RestoreTeamVlanConfigurations(const char* path, CNA_RESTORE_PROBLEM_CALLBACK callback) {
  // Declared before file so that it is destroyed after it, and it must last through the run: the
  // entries carry XML nodes of this document, which ReportRestoreProblem prints.
  TeamFileDocument document;
  TeamFile file;
  if (CNA_STATUS st = readTeamFile(path, document, file)) return st;
  return Restorer(callback).run(file);
}

}  // namespace

// Checks the path before taking the mutex, then holds the mutex until the file is written, so the
// host's state is read under one lock.
CNA_EXPORT CNA_STATUS cnaSaveConfigToFile(const char* path) {
  if (path == nullptr) return CNA_STATUS_INVALID_PARAMETER;
  wzAccessMutexGuard guard;
  return SaveTeamVLANConfigurations(path);
}

// A callback is required because ReportRestoreProblem calls it without a null check. It runs while
// this thread holds the access mutex, so a callback that waits for another thread needing that
// mutex would block for good.
CNA_EXPORT CNA_STATUS cnaRestoreConfigFromFile(const char* path, CNA_RESTORE_PROBLEM_CALLBACK callback) {
  if (callback == nullptr || path == nullptr) return CNA_STATUS_INVALID_PARAMETER;
  wzAccessMutexGuard guard;
  return RestoreTeamVlanConfigurations(path, callback);
}
