// The team and VLAN configuration file, written and read with libxml2.
#include "cnaTeamFile.h"

#include "cnaConversions.h"
#include "ipv6addr.h"
#include "plat/files.h"
#include "plat/text.h"

#include <libxml/parser.h>
#include <libxml/xmlsave.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

// Turns a TeamFile into an XML tree under a TEAMS_VLANS root and back. Both directions share
// modeFields, which ties the element names of a mode to the addresses of its fields in the record.
// For saving, Writer builds the complete tree in memory, remembers the first failure, and only a
// complete tree is written to a new file that then replaces the target. For loading, readTeamFile
// checks the document and Reader walks it top down, stopping with a logged line number at the
// first error. The loaded structures keep pointers to their XML nodes, so the TeamFileDocument
// that owns the tree must outlive their use.
#define CNA_LOG_UNIT "cnaTeamSaveRestore"
#include "cnaLog.h"

namespace {

// ---- the mode part --------------------------------------------------------

// Where a mode keeps each value of its part; null where it has none.
struct ModeFields {
  uint32_t* arpInterval = nullptr;
  cnaIPAddr* arpTarget1 = nullptr;
  cnaIPAddr* arpTarget2 = nullptr;
  uint32_t* miiMon = nullptr;
  uint8_t* mac = nullptr;
  char* uname = nullptr;
  uint32_t* failback = nullptr;
  uint32_t* distribution = nullptr;
  uint8_t* activeLacpdu = nullptr;
  uint8_t* fastLacpdu = nullptr;
  // A null-terminated list that serves twice: the writer follows its order, and the reader ignores
  // elements that are not in it. It is null for an unknown mode.
  const char* const* elements = nullptr;  // writer order
};

// A name listed for a mode needs a non-null pointer in modeFields, because writer and reader
// dereference it unchecked. Mode, Primary and Members are the exceptions, as they are handled
// without such a pointer.
const char* const kActiveBackupElements[] = {"ArpInterval_ms", "ArpTarget1", "ArpTarget2", "MIIMonInterval",
                                             "Mode",           "MACAddress", "Primary",    "UName",
                                             "FailbackMode",   "Members",    nullptr};
const char* const kLinkAggregationElements[] = {"ActiveLACPDU", "DistributionType", "FastLACPDU", "MIIMonInterval", "Mode",
                                                "UName",        "MACAddress",       "Primary",    "Members",        nullptr};
const char* const kLoadBalanceElements[] = {"ArpInterval_ms", "ArpTarget1",     "ArpTarget2", "DistributionType",
                                            "MACAddress",     "Primary",        "MIIMonInterval", "Mode",
                                            "UName",          "Members",        nullptr};

// The pointers lead into c, which must stay in place while they are used. An unknown mode returns
// nulls throughout, so the writer emits no elements below TEAM_CFG's attributes from the table and
// the reader accepts none.
ModeFields modeFields(uint32_t mode, CNA_TEAM_CONFIG& c) {
  ModeFields f;
  if (mode == CNA_TEAM_ACTIVE_BACKUP) {
    auto& p = c.u.activeBackup;
    // The initialisers are positional and must follow the member order of ModeFields.
    f = {&p.ArpInterval_ms, &p.ArpTarget1, &p.ArpTarget2, &p.MIIMonInterval, p.MACAddress, p.UName,
         &p.FailbackMode,   nullptr,       nullptr,       nullptr,           kActiveBackupElements};
  } else if (mode == CNA_TEAM_LINKAGGREGATION || mode == CNA_TEAM_STATIC_802_3) {
    auto& p = c.u.linkAggregation;
    f = {nullptr, nullptr, nullptr, &p.MIIMonInterval, p.MACAddress, p.UName, nullptr, &p.DistributionType,
         &p.ActiveLACPDU, &p.FastLACPDU, kLinkAggregationElements};
  } else if (mode == CNA_TEAM_LOAD_BALANCE) {
    auto& p = c.u.loadBalance;
    f = {&p.ArpInterval_ms, &p.ArpTarget1, &p.ArpTarget2, &p.MIIMonInterval, p.MACAddress, p.UName,
         nullptr,           &p.DistributionType, nullptr, nullptr,           kLoadBalanceElements};
  }
  return f;
}

// Compares without regard to case. A null list matches nothing.
bool modeHas(const ModeFields& f, const xmlChar* name) {
  for (const char* const* e = f.elements; e && *e; ++e)
    if (xmlStrcasecmp(name, BAD_CAST * e) == 0) return true;
  return false;
}

std::string u32Text(uint32_t v) { return std::to_string(v); }

// IP text with its scope after '%' and prefix after '/'.
std::string ipText(const cnaIPAddr& a) { return cnaIPAddrToStr(&a); }

std::string macText(const uint8_t* bytes) {
  MACADDR mac{};
  // Only six bytes are taken, the length of a MAC address.
  std::memcpy(mac.addr, bytes, 6);
  return cnaMACAddrToStr(mac);
}

// ---- writing --------------------------------------------------------------

// libxml2 holds texts in UTF-8, the library's are 8-bit by the platform's
// text rule. Control characters that XML cannot carry become '?' as well:
// the file written always parses.
std::string toXml(const std::string& text) {
  // The conversion comes first. The byte scan after it cannot damage a multi-byte character, since
  // the bytes of those are 0x80 or above in UTF-8.
  std::string utf8 = plat::textToUtf8(text);
  for (char& c : utf8)
    if (static_cast<unsigned char>(c) < 0x20 && c != '\t' && c != '\n' && c != '\r') c = plat::kUnrepresentable;
  return utf8;
}

std::string fromXml(const xmlChar* text) {
  return text ? plat::textFromUtf8(reinterpret_cast<const char*>(text)) : std::string();
}

// libxml2 opens a file name as UTF-8 on Windows and as it is elsewhere.
std::string xmlPath(const char* path) {
#ifdef _WIN32
  return plat::textToUtf8(path);
#else
  return path;
#endif
}

// Collects failure instead of reporting it per call: after the first one the methods do nothing,
// so the write functions can run straight through and writeTeamFile asks ok() once. A null node
// from element() therefore goes together with ok_ being false.
class Writer {
 public:
  Writer() = default;
  bool ok() const { return ok_; }

  xmlNodePtr element(xmlNodePtr parent, const char* name, const char* where) {
    if (!ok_) return nullptr;
    // Passes no content, since xmlNewChild would take an ampersand in it as the start of an
    // entity; texts go through leaf().
    xmlNodePtr n = xmlNewChild(parent, nullptr, BAD_CAST name, nullptr);
    if (n == nullptr) fail(where, "xmlNewChild");
    return n;
  }
  // A leaf with text; the text is escaped.
  void leaf(xmlNodePtr parent, const char* name, const std::string& text, const char* where) {
    // Also covers a null parent, which a failed element() leaves behind.
    if (!ok_) return;
    if (xmlNewTextChild(parent, nullptr, BAD_CAST name, BAD_CAST toXml(text).c_str()) == nullptr)
      fail(where, "xmlNewChild");
  }
  void attribute(xmlNodePtr node, const char* name, const std::string& value, const char* where) {
    if (!ok_ || node == nullptr) return;
    if (xmlSetProp(node, BAD_CAST name, BAD_CAST toXml(value).c_str()) == nullptr) fail(where, "xmlSetProp");
  }

 private:
  void fail(const char* where, const char* call) {
    // Logged once per Writer, because later calls return before they can fail again.
    LOG_TRACE("%s() - %s() failed", where, call);
    ok_ = false;
  }
  bool ok_ = true;
};

void writeProperties(Writer& w, xmlNodePtr parent, const TeamFilePropertyList& list) {
  const char* where = "SaveTeamConfiguration";
  // The element is written even for an empty list.
  xmlNodePtr pl = w.element(parent, "PropertyList", where);
  w.attribute(pl, "InterfaceType", u32Text(list.ifType), where);
  for (const TeamFileProperty& p : list.properties) {
    xmlNodePtr n = w.element(pl, "Property", where);
    w.attribute(n, "PropId", u32Text(p.id), where);
    w.attribute(n, "Reserved", u32Text(p.reserved), where);
    w.attribute(n, "PropValueType", u32Text(p.type), where);
    w.attribute(n, "PropValue", u32Text(p.value), where);
    w.attribute(n, "PropValueStr", p.text, where);
  }
}

void writeIP(Writer& w, xmlNodePtr vlan, const TeamFileIP& ip) {
  const char* where = "SaveVLANConfiguration";
  xmlNodePtr n = w.element(vlan, "IPProperty", where);
  w.leaf(n, "IPv4Address", ipText(ip.ipv4Address), where);
  w.leaf(n, "IPv4SubnetMask", ipText(ip.ipv4SubnetMask), where);
  w.leaf(n, "IPv4GatewayAddr", ipText(ip.ipv4Gateway), where);
  w.leaf(n, "IPv6GatewayAddr", ipText(ip.ipv6Gateway), where);
  // Lists are stored as repeated elements of one name, one per address; Reader::ip appends them
  // again in file order.
  for (const cnaIPAddr& a : ip.ipv6Addresses) w.leaf(n, "IPv6Addresses", ipText(a), where);
  // Written in addition to the server count. When both are present Reader::ip lets this flag
  // decide.
  w.leaf(n, "IPv4DHCPEnabled", std::to_string(int(ip.dhcpEnabled)), where);
  w.leaf(n, "DHCPServerCount", u32Text(ip.dhcpServerCount), where);
  for (const cnaIPAddr& a : ip.dhcpServers) w.leaf(n, "DHCPServers", ipText(a), where);
  for (const cnaIPAddr& a : ip.dnsServers) w.leaf(n, "DNSServers", ipText(a), where);
  w.leaf(n, "InterfaceScopeID", ip.scopeId, where);
}

// Used for the entry inside a TEAM and for the adapter entries under VLANS alike.
void writeVlanEntry(Writer& w, xmlNodePtr parent, const TeamFileVlanEntry& entry) {
  const char* where = "SaveVLANConfiguration";
  xmlNodePtr e = w.element(parent, "VLANEntry", where);
  w.attribute(e, "Key", entry.key, where);
  w.attribute(e, "Type", std::to_string(entry.type), where);
  for (const TeamFileVlan& v : entry.vlans) {
    xmlNodePtr n = w.element(e, "VLAN", where);
    w.attribute(n, "Name", v.name, where);
    w.attribute(n, "VLANId", std::to_string(v.id), where);
    w.attribute(n, "Priority", std::to_string(v.priority), where);
    w.attribute(n, "Tagged", std::to_string(v.tagged), where);
    writeIP(w, n, v.ip);
  }
}

void writeTeam(Writer& w, xmlNodePtr teams, const TeamFileTeam& team) {
  const char* where = "SaveTeamConfiguration";
  // modeFields hands out writable pointers, so they are taken from a local copy that lives until
  // the function ends.
  CNA_TEAM_CONFIG config = team.config;
  const uint32_t mode = config.Mode;
  xmlNodePtr t = w.element(teams, "TEAM", where);
  w.attribute(t, "Name", team.name, where);
  xmlNodePtr cfg = w.element(t, "TEAM_CFG", where);
  // The mode is stored here and again as an element: the reader needs the attribute first, to know
  // which elements to accept.
  w.attribute(cfg, "Mode", u32Text(mode), where);
  const ModeFields f = modeFields(mode, config);
  for (const char* const* e = f.elements; e && *e; ++e) {
    // An exact comparison is enough, as the names come from the tables above and not from a file.
    const std::string_view name = *e;
    if (name == "ArpInterval_ms") w.leaf(cfg, *e, u32Text(*f.arpInterval), where);
    else if (name == "ArpTarget1") w.leaf(cfg, *e, ipText(*f.arpTarget1), where);
    else if (name == "ArpTarget2") w.leaf(cfg, *e, ipText(*f.arpTarget2), where);
    else if (name == "MIIMonInterval") w.leaf(cfg, *e, u32Text(*f.miiMon), where);
    else if (name == "Mode") w.leaf(cfg, *e, u32Text(mode), where);
    else if (name == "MACAddress") w.leaf(cfg, *e, macText(f.mac), where);
    else if (name == "Primary") w.leaf(cfg, *e, team.primary.text, where);
    else if (name == "UName") w.leaf(cfg, *e, std::string(f.uname, strnlen(f.uname, 128)), where);
    else if (name == "FailbackMode") w.leaf(cfg, *e, u32Text(*f.failback), where);
    else if (name == "DistributionType") w.leaf(cfg, *e, u32Text(*f.distribution), where);
    else if (name == "ActiveLACPDU") w.leaf(cfg, *e, std::to_string(*f.activeLacpdu), where);
    else if (name == "FastLACPDU") w.leaf(cfg, *e, std::to_string(*f.fastLacpdu), where);
    else if (name == "Members") {
      // Members and primary come from the texts in TeamFileTeam, not from the fields in the
      // record.
      xmlNodePtr members = w.element(cfg, "Members", where);
      for (const TeamFilePort& m : team.members) w.attribute(w.element(members, "Member", where), "Name", m.text, where);
    }
  }
  writeProperties(w, cfg, team.properties);
  // The entry's key must equal the team's name, ignoring case, or Reader::team refuses the file
  // when it is read back.
  writeVlanEntry(w, t, team.vlans);
}

// ---- reading --------------------------------------------------------------

bool named(xmlNodePtr n, const char* name) {
  // Accepts null and skips text and comment nodes; upper and lower case are equal.
  return n && n->type == XML_ELEMENT_NODE && xmlStrcasecmp(n->name, BAD_CAST name) == 0;
}

xmlNodePtr FindChildElement(xmlNodePtr parent, const char* name) {
  // Looks at direct children only and returns the first match; later elements of the same name are
  // not seen. A null parent gives null.
  for (xmlNodePtr c = parent ? parent->children : nullptr; c; c = c->next)
    if (named(c, name)) return c;
  return nullptr;
}

int lineOf(xmlNodePtr n) { return n ? int(xmlGetLineNo(n)) : 0; }

std::string textOf(xmlNodePtr n) {
  // libxml2 returns an allocated copy, which is released after its text has been converted.
  xmlChar* t = xmlNodeGetContent(n);
  std::string s = fromXml(t);
  xmlFree(t);
  return s;
}

bool attributeOf(xmlNodePtr n, const char* name, std::string& out) {
  xmlChar* v = xmlGetProp(n, BAD_CAST name);
  // A missing attribute returns false and leaves out alone, while an empty one returns true with
  // an empty text. required() depends on this difference.
  if (v == nullptr) return false;
  out = fromXml(v);
  xmlFree(v);
  return true;
}

// "%u"-style: leading blanks, digits, anything after; a value that does not
// fit the field is an error too.
bool scanUnsigned(const std::string& text, unsigned long max, unsigned long& out) {
  const char* p = text.c_str();
  while (*p == ' ' || (*p >= '\t' && *p <= '\r')) ++p;
  if (*p == '+') ++p;
  // Rejects a minus sign as well, which strtoull would accept and wrap around to a huge number.
  if (*p < '0' || *p > '9') return false;
  errno = 0;
  char* end = nullptr;
  // Parsing stops at the first non-digit, so "12abc" gives 12. The wider type lets the comparison
  // with max work where unsigned long has 32 bits.
  unsigned long long v = std::strtoull(p, &end, 10);
  if (errno == ERANGE || v > max) return false;
  out = static_cast<unsigned long>(v);
  return true;
}

// For an unsigned T the bound is its highest value: with uint8_t it is 255, so "255" is stored and
// "256" fails. On failure out keeps its value.
template <typename T>
bool scanField(const std::string& text, T& out) {
  unsigned long v = 0;
  if (!scanUnsigned(text, static_cast<unsigned long>(T(~T(0))), v)) return false;
  out = static_cast<T>(v);
  return true;
}

// A decimal integer; text that is not a number counts as 0.
int decimalOf(const std::string& text) {
  errno = 0;
  long v = std::strtol(text.c_str(), nullptr, 10);
  // Clamps to the range of int. The errno test is needed where long is no wider than int, the
  // comparisons where it is wider; the sign of v picks the end.
  if (errno == ERANGE || v > INT_MAX || v < INT_MIN) return v < 0 ? INT_MIN : INT_MAX;
  return int(v);
}

// Methods return at the first error, and the test "if (CNA_STATUS st = ...)" relies on success
// being 0. The output may then be partly filled, so a caller should use it only after success.
class Reader {
 public:
  CNA_STATUS file(xmlNodePtr root, TeamFile& out);

 private:
  // Returns the status as well as logging, so that callers can report and leave in one statement.
  CNA_STATUS missing(const char* where, const char* attr, xmlNodePtr n) {
    LOG_TRACE("%s() - expecting <%s> attribute on the <%s> tagged elemsent at line number=%d", where, attr,
              reinterpret_cast<const char*>(n->name), lineOf(n));
    return CNA_STATUS_FILE_ACCESS;
  }
  CNA_STATUS badValue(const char* where, const char* what, xmlNodePtr n) {
    LOG_TRACE("%s() - error reading <%s> attribute on the <%s> tagged elemsent at line number=%d", where, what,
              reinterpret_cast<const char*>(n->name), lineOf(n));
    return CNA_STATUS_FILE_ACCESS;
  }
  // A required attribute that must not be empty.
  CNA_STATUS required(const char* where, xmlNodePtr n, const char* attr, std::string& out) {
    // Absent and empty are both errors but are logged differently.
    if (!attributeOf(n, attr, out)) return missing(where, attr, n);
    if (out.empty()) {
      LOG_TRACE("%s() - expecting a valid key value for the VLANEntry key attribute '%s' at line number=%d", where,
                attr, lineOf(n));
      return CNA_STATUS_FILE_ACCESS;
    }
    return CNA_STATUS_SUCCESS;
  }
  template <typename T>
  CNA_STATUS requiredNumber(const char* where, xmlNodePtr n, const char* attr, T& out) {
    std::string text;
    // An empty attribute is not singled out here: it has no digit, so scanField fails and it is
    // logged as a bad value.
    if (!attributeOf(n, attr, text)) return missing(where, attr, n);
    if (!scanField(text, out)) return badValue(where, attr, n);
    return CNA_STATUS_SUCCESS;
  }
  CNA_STATUS team(xmlNodePtr n, TeamFileTeam& out);
  CNA_STATUS teamConfig(xmlNodePtr n, TeamFileTeam& out);
  CNA_STATUS members(xmlNodePtr n, TeamFileTeam& out);
  CNA_STATUS vlanEntry(xmlNodePtr n, TeamFileVlanEntry& out);
  CNA_STATUS properties(xmlNodePtr n, TeamFilePropertyList& out);
  CNA_STATUS ip(xmlNodePtr n, TeamFileIP& out);
};

CNA_STATUS Reader::file(xmlNodePtr root, TeamFile& out) {
  std::string version;
  if (!attributeOf(root, "Version", version)) return missing("RestoreTeamVlanConfigurations", "Version", root);
  // decimalOf reads the leading digits, so "1" and "1.0" pass, while "2" and a text without a
  // number (0) are refused.
  if (decimalOf(version) != 1) {
    LOG_TRACE("RestoreTeamVlanConfigurations() - expecting <%s> attribute value in the range %d-%d at line number=%d",
              "Version", 1, 1, lineOf(root));
    return CNA_STATUS_FILE_ACCESS;
  }
  // TEAMS and VLANS may each be absent; the corresponding list then stays empty.
  if (xmlNodePtr teams = FindChildElement(root, "TEAMS")) {
    for (xmlNodePtr c = teams->children; c; c = c->next) {
      if (!named(c, "TEAM")) continue;
      // The new entry is filled in place. The reference is used before the next emplace_back,
      // which may move the elements.
      out.teams.emplace_back();
      if (CNA_STATUS st = team(c, out.teams.back())) return st;
    }
  }
  if (xmlNodePtr vlans = FindChildElement(root, "VLANS")) {
    for (xmlNodePtr c = vlans->children; c; c = c->next) {
      if (!named(c, "VLANEntry")) continue;
      out.adapters.emplace_back();
      TeamFileVlanEntry& e = out.adapters.back();
      // vlanEntry reads the key too; this earlier check makes a missing key appear in the log
      // under the adapter restore.
      if (CNA_STATUS st = required("RestoreVLANConfigurations", c, "Key", e.key)) return st;
      if (CNA_STATUS st = vlanEntry(c, e)) return st;
    }
  }
  return CNA_STATUS_SUCCESS;
}

CNA_STATUS Reader::team(xmlNodePtr n, TeamFileTeam& out) {
  if (!attributeOf(n, "Name", out.name)) return missing("RestoreTeamConfiguration", "Name", n);
  if (out.name.empty()) {
    LOG_TRACE("RestoreTeamConfiguration() - expecting a valid team name value for the team name attribute '%s' at "
              "line number=%d",
              "Name", lineOf(n));
    return CNA_STATUS_FILE_ACCESS;
  }
  // The configuration is optional, and hasConfig shows whether it was found.
  if (xmlNodePtr cfg = FindChildElement(n, "TEAM_CFG"))
    if (CNA_STATUS st = teamConfig(cfg, out)) return st;
  if (xmlNodePtr entry = FindChildElement(n, "VLANEntry")) {
    TeamFileVlanEntry& e = out.vlans;
    if (CNA_STATUS st = required("RestoreTeamConfiguration", entry, "Key", e.key)) return st;
    // A team's entry belongs to that team by name: "Team1" matches the key "TEAM1", while "Team2"
    // ends the read.
    if (xmlStrcasecmp(BAD_CAST e.key.c_str(), BAD_CAST out.name.c_str()) != 0) {
      LOG_TRACE("RestoreTeamConfiguration() - attribute '%s' value='%.128s' at line number=%d does not match "
                "attribute '%s' value='%.128s' at line number=%d",
                "Name", out.name.c_str(), lineOf(n), "Key", e.key.c_str(), lineOf(entry));
      return CNA_STATUS_FILE_ACCESS;
    }
    if (CNA_STATUS st = vlanEntry(entry, e)) return st;
  }
  return CNA_STATUS_SUCCESS;
}

CNA_STATUS Reader::teamConfig(xmlNodePtr n, TeamFileTeam& out) {
  const char* where = "RestoreTeamCfg";
  // Set before the first check that can fail, so the flag means that the element exists, not that
  // it was read completely.
  out.hasConfig = true;
  out.configNode = n;
  CNA_TEAM_CONFIG& c = out.config;
  uint32_t modeAttribute = 0;
  if (CNA_STATUS st = requiredNumber(where, n, "Mode", modeAttribute)) return st;
  c.Mode = modeAttribute;
  // The attribute chooses the elements; a Mode element sets the record's mode.
  const ModeFields f = modeFields(modeAttribute, c);
  for (xmlNodePtr e = n->children; e; e = e->next) {
    // Elements foreign to the mode are passed over without an error. PropertyList is in none of
    // the tables and is fetched separately below.
    if (e->type != XML_ELEMENT_NODE || !modeHas(f, e->name)) continue;
    if (named(e, "Members")) {
      if (CNA_STATUS st = members(e, out)) return st;
      continue;
    }
    const std::string text = textOf(e);
    const char* name = reinterpret_cast<const char*>(e->name);
    bool good = true;
    if (named(e, "Primary")) {
      // An empty Primary names no port.
      out.primary = TeamFilePort{};
      // The node and text are kept even for an empty Primary, which is why this case stands before
      // the general skip of empty texts.
      out.primary.node = e;
      out.primary.text = text;
      // A text that is present must be a MAC address; a nonzero result of the conversion counts as
      // success.
      if (!text.empty()) good = cnaStrToMACAddr(text.c_str(), &out.primary.mac) != 0;
    } else if (text.empty()) {
      // An empty element leaves its field unchanged instead of failing.
      continue;
    } else if (named(e, "ArpInterval_ms")) {
      // The pointer is set here because modeHas let through only names from the table of this
      // mode. The same holds for the fields below.
      good = scanField(text, *f.arpInterval);
    } else if (named(e, "MIIMonInterval")) {
      good = scanField(text, *f.miiMon);
    } else if (named(e, "DistributionType")) {
      good = scanField(text, *f.distribution);
    } else if (named(e, "FailbackMode")) {
      good = scanField(text, *f.failback);
    } else if (named(e, "Mode")) {
      // Changes the mode in the record but not f, so later elements still go to the layout chosen
      // by the attribute.
      good = scanField(text, c.Mode);
    } else if (named(e, "ActiveLACPDU")) {
      good = scanField(text, *f.activeLacpdu);
    } else if (named(e, "FastLACPDU")) {
      good = scanField(text, *f.fastLacpdu);
    } else if (named(e, "ArpTarget1") || named(e, "ArpTarget2")) {
      // ParseIPAddrText reports success as 0, the reverse of the MAC conversion.
      good = ParseIPAddrText(text.c_str(), named(e, "ArpTarget1") ? f.arpTarget1 : f.arpTarget2) == 0;
    } else if (named(e, "MACAddress")) {
      MACADDR mac{};
      good = cnaStrToMACAddr(text.c_str(), &mac) != 0;
      std::memcpy(f.mac, mac.addr, 6);
    } else if (named(e, "UName")) {
      out.uname = text;
      // The full text is kept in out.uname. The record receives it only if it fits together with
      // its terminator: a 128-byte field takes up to 127 characters, and a longer text is not cut
      // but left out.
      if (text.size() < sizeof c.u.activeBackup.UName) std::memcpy(f.uname, text.c_str(), text.size() + 1);
    }
    if (!good) return badValue(where, name, e);
  }
  if (xmlNodePtr props = FindChildElement(n, "PropertyList"))
    if (CNA_STATUS st = properties(props, out.properties)) return st;
  return CNA_STATUS_SUCCESS;
}

CNA_STATUS Reader::members(xmlNodePtr n, TeamFileTeam& out) {
  for (xmlNodePtr m = n->children; m; m = m->next) {
    if (m->type != XML_ELEMENT_NODE) continue;
    TeamFilePort port;
    port.node = m;
    // A member is named by an attribute, which must hold a MAC address; an empty one fails in the
    // conversion.
    if (!attributeOf(m, "Name", port.text)) return missing("RestoreTeamConfiguration", "Name", m);
    if (!cnaStrToMACAddr(port.text.c_str(), &port.mac)) return badValue("RestoreTeamCfg", "Name", m);
    // Tested before the insertion, so the list may reach exactly kTeamFileMaxMembers and the next
    // member ends the read.
    if (out.members.size() == kTeamFileMaxMembers) {
      LOG_TRACE("RestoreTeamCfg() - more than %u members at line number=%d", unsigned(kTeamFileMaxMembers), lineOf(m));
      return CNA_STATUS_FILE_ACCESS;
    }
    out.members.push_back(port);
  }
  return CNA_STATUS_SUCCESS;
}

CNA_STATUS Reader::vlanEntry(xmlNodePtr n, TeamFileVlanEntry& out) {
  const char* where = "RestoreVLANEntry";
  out.present = true;
  out.node = n;
  std::string type;
  if (CNA_STATUS st = required(where, n, "Key", out.key)) return st;
  if (CNA_STATUS st = required(where, n, "Type", type)) return st;
  // Reduces the type to two values: "0" or a text without a number gives 0, another number such as
  // "7" gives 1.
  out.type = decimalOf(type) == 0 ? 0 : 1;
  // The key may be a MAC address or a name, so a failed conversion is recorded in keyIsMac and is
  // no error.
  out.keyIsMac = cnaStrToMACAddr(out.key.c_str(), &out.mac) != 0;
  for (xmlNodePtr c = n->children; c; c = c->next) {
    if (!named(c, "VLAN")) continue;
    out.vlans.emplace_back();
    TeamFileVlan& v = out.vlans.back();
    v.node = c;
    // The name must be present but may be empty, unlike Key and Type.
    if (!attributeOf(c, "Name", v.name)) return missing(where, "Name", c);
    std::string text;
    if (!attributeOf(c, "VLANId", text)) return missing(where, "VLANId", c);
    if (!scanField(text, v.id)) return badValue("RestoreTeamCfg", "VLANId", c);
    if (!attributeOf(c, "Priority", text)) return missing(where, "Priority", c);
    if (!scanField(text, v.priority)) return badValue("RestoreTeamCfg", "Priority", c);
    if (CNA_STATUS st = requiredNumber(where, c, "Tagged", v.tagged)) return st;
    // Properties and IP settings are optional; a missing element leaves the default member values.
    if (xmlNodePtr props = FindChildElement(c, "PropertyList"))
      if (CNA_STATUS st = properties(props, v.properties)) return st;
    if (xmlNodePtr ipNode = FindChildElement(c, "IPProperty"))
      if (CNA_STATUS st = ip(ipNode, v.ip)) return st;
  }
  return CNA_STATUS_SUCCESS;
}

CNA_STATUS Reader::properties(xmlNodePtr n, TeamFilePropertyList& out) {
  const char* where = "RestoreVLANPropertyList";
  out.present = true;
  out.node = n;
  for (xmlNodePtr c = n->children; c; c = c->next) {
    if (!named(c, "Property")) continue;
    TeamFileProperty p;
    // Pairs each attribute with its target so that one loop applies the same rule to the three:
    // present, not empty, and a number that fits in 32 bits.
    const std::pair<const char*, uint32_t*> fields[] = {{"PropId", &p.id}, {"PropValue", &p.value},
                                                        {"PropValueType", &p.type}};
    for (const auto& [attr, field] : fields) {
      std::string text;
      if (CNA_STATUS st = required(where, c, attr, text)) return st;
      if (!scanField(text, *field)) return badValue(where, attr, c);
    }
    // Added only after its attributes were read, so the list holds no half-filled property.
    out.properties.push_back(p);
  }
  return CNA_STATUS_SUCCESS;
}

CNA_STATUS Reader::ip(xmlNodePtr n, TeamFileIP& out) {
  out.present = true;
  out.node = n;
  // Makes the explicit flag win in either order. With count 2 first, DHCP is switched on and a
  // later IPv4DHCPEnabled of 0 switches it off; with the flag first, the count no longer matters.
  bool dhcpGiven = false;
  for (xmlNodePtr c = n->children; c; c = c->next) {
    if (c->type != XML_ELEMENT_NODE) continue;
    const std::string text = textOf(c);
    const char* name = reinterpret_cast<const char*>(c->name);
    const char* where = named(c, "IPv4Address") ? "RestoreVLANIPProperty" : "RestoreTeamCfg";
    cnaIPAddr address{};
    bool good = true;
    if (named(c, "DHCPServerCount")) {
      // Decides the DHCP flag even without text (then the count is 0).
      uint32_t count = 0;
      if (!text.empty()) good = scanField(text, count);
      // The count serves only as a substitute for the flag and is not stored.
      if (good && !dhcpGiven) out.dhcpEnabled = count != 0;
    } else if (text.empty()) {
      continue;
    } else if (named(c, "IPv4DHCPEnabled")) {
      out.dhcpEnabled = decimalOf(text) != 0;
      // Not reached for an empty element, so an empty flag leaves the decision to the server
      // count.
      dhcpGiven = true;
    } else if (named(c, "IPv4Address") || named(c, "IPv4SubnetMask") || named(c, "IPv4GatewayAddr") ||
               named(c, "IPv6GatewayAddr") || named(c, "DNSServers") || named(c, "IPv6Addresses")) {
      // Parsed into a local first, so a bad address does not overwrite one already stored. Of
      // repeated single addresses the last one stays, while DNS and IPv6 addresses accumulate.
      good = ParseIPAddrText(text.c_str(), &address) == 0;
      if (!good) {
      } else if (named(c, "IPv4Address")) {
        out.ipv4Address = address;
      } else if (named(c, "IPv4SubnetMask")) {
        out.ipv4SubnetMask = address;
      } else if (named(c, "IPv4GatewayAddr")) {
        out.ipv4Gateway = address;
      } else if (named(c, "IPv6GatewayAddr")) {
        out.ipv6Gateway = address;
      } else if (named(c, "DNSServers")) {
        out.dnsServers.push_back(address);
      } else {
        out.ipv6Addresses.push_back(address);
      }
    }
    // Names without a branch above arrive here with good still true and are ignored.
    if (!good) return badValue(where, name, c);
  }
  return CNA_STATUS_SUCCESS;
}

}  // namespace

TeamFileDocument::~TeamFileDocument() {
  // Frees the nodes with the tree, so node pointers kept in a TeamFile are invalid from here on.
  if (doc) xmlFreeDoc(doc);
}

CNA_STATUS ParseIPAddrText(const char* text, cnaIPAddr* out) {
  if (text == nullptr || out == nullptr) return CNA_STATUS_INVALID_PARAMETER;
  // The output is cleared before parsing: an empty text succeeds with an all-zero address, and a
  // failed parse does not keep the old one.
  std::memset(out, 0, sizeof *out);
  std::string t = text;
  if (t.empty()) return CNA_STATUS_SUCCESS;
  const size_t percent = t.find('%');
  if (percent != std::string::npos) {
    const size_t slash = t.find('/', percent);
    // Removes the scope but keeps a prefix behind it: "fe80::1%eth0/64" becomes "fe80::1/64".
    // Without a slash everything from the percent sign goes.
    t.erase(percent, slash == std::string::npos ? std::string::npos : slash - percent);
  }
  std::string prefix;
  const size_t slash = t.find('/');
  if (slash != std::string::npos) {
    prefix = t.substr(slash + 1);
    t.erase(slash);
  }
  // Receives the notation that was recognised. Only IPv6 and dotted IPv4 are accepted; other forms
  // are refused even if they parse.
  uint32_t kind = 0;
  if (CNA_STATUS st = parseIPAddressString(t.c_str(), out->address, 0, &kind)) return st;
  if (kind == kIPKindIPv6) out->kind = CNA_IPADDR_IPV6;
  else if (kind == kIPKindDotted) out->kind = CNA_IPADDR_IPV4;
  else return CNA_STATUS_INVALID_PARAMETER;
  if (!prefix.empty()) {
    uint8_t length = 0;
    const unsigned max = out->kind == CNA_IPADDR_IPV6 ? 128 : 32;
    // scanField tolerates leading blanks, a plus sign and trailing text, so the search for
    // non-digits is needed to refuse "24x". "300" already fails to fit the byte, and "33" fails
    // the IPv4 limit.
    if (!scanField(prefix, length) || length > max || prefix.find_first_not_of("0123456789") != std::string::npos)
      return CNA_STATUS_INVALID_PARAMETER;
    out->prefixLength = length;
  }
  return CNA_STATUS_SUCCESS;
}

CNA_STATUS writeTeamFile(const char* path, const TeamFile& file) {
  const char* where = "SaveTeamVLANConfigurations";
  // A file that may not be written is not replaced either.
  if (!plat::mayReplaceFile(path)) {
    LOG_TRACE("SaveTeamVLANConfigurations() unable to overwrite the file %s", path);
    return CNA_STATUS_FILE_ACCESS;
  }
  xmlDocPtr doc = xmlNewDoc(BAD_CAST "1.0");
  if (doc == nullptr) {
    LOG_TRACE("SaveTeamVLANConfigurations() - xmlNewDoc() failed");
    return CNA_STATUS_FILE_ACCESS;
  }
  TeamFileDocument owner;
  // From here the tree is released on each return path, including the successful one.
  owner.doc = doc;
  xmlNodePtr root = xmlNewDocNode(doc, nullptr, BAD_CAST "TEAMS_VLANS", nullptr);
  if (root == nullptr) {
    LOG_TRACE("SaveTeamVLANConfigurations() - xmlNewDocNode() failed");
    return CNA_STATUS_FILE_ACCESS;
  }
  // The root must be attached to the document: saving starts there, and freeing the document then
  // covers the nodes below it.
  xmlDocSetRootElement(doc, root);
  Writer w;
  w.attribute(root, "Version", "1", where);
  // Both sections are written even when they are empty.
  xmlNodePtr teams = w.element(root, "TEAMS", "SaveTeamConfigurations");
  for (const TeamFileTeam& t : file.teams) writeTeam(w, teams, t);
  xmlNodePtr vlans = w.element(root, "VLANS", "SaveVLANConfigurations");
  for (const TeamFileVlanEntry& e : file.adapters) writeVlanEntry(w, vlans, e);
  // The single check for the whole tree. It comes before a file is created, so a failed build
  // leaves nothing on disk.
  if (!w.ok()) return CNA_STATUS_FILE_ACCESS;

  // Written beside the target, in the same folder, so that putting it in
  // place stays on one file system.
  const std::string fresh = plat::createFileBeside(path);
  if (fresh.empty()) {
    LOG_TRACE("SaveTeamVLANConfigurations() unable to overwrite the file %s", path);
    return CNA_STATUS_FILE_ACCESS;
  }
  // Lets the formatted output be indented. This is a setting of the library, not of this document,
  // so it also affects later parsing that relies on the default.
  xmlKeepBlanksDefault(0);
  if (xmlSaveFormatFileEnc(xmlPath(fresh.c_str()).c_str(), doc, "UTF-16", 1) < 0) {
    LOG_TRACE("SaveTeamVLANConfigurations() - xmlSaveFormatFileEnc(%s) failed", fresh.c_str());
    // A partly written file must not remain beside the target.
    std::remove(fresh.c_str());
    return CNA_STATUS_FILE_ACCESS;
  }
  // The target keeps its old content up to this step; if the step fails, only the new file is
  // removed.
  if (!plat::replaceFile(fresh, path)) {
    LOG_TRACE("SaveTeamVLANConfigurations() unable to overwrite the file %s", path);
    std::remove(fresh.c_str());
    return CNA_STATUS_FILE_ACCESS;
  }
  return CNA_STATUS_SUCCESS;
}

CNA_STATUS readTeamFile(const char* path, TeamFileDocument& document, TeamFile& out) {
  if (path == nullptr || !plat::fileExists(path)) {
    LOG_TRACE("RestoreTeamVlanConfigurations() - file %s does not exists", path ? path : "");
    return CNA_STATUS_FILE_ACCESS;
  }
  // Stored in the caller's document at once, so its destructor also frees a tree that is refused
  // below. XML_PARSE_NONET stops libxml2 from fetching anything over the network.
  document.doc = xmlReadFile(xmlPath(path).c_str(), nullptr, XML_PARSE_NONET);
  xmlNodePtr root = document.doc ? xmlDocGetRootElement(document.doc) : nullptr;
  // A team file has no document type: entities declared in one could make
  // a small file expand without bound when its texts are read.
  if (root == nullptr || document.doc->intSubset || document.doc->extSubset) {
    LOG_TRACE("RestoreTeamVlanConfigurations() - file %s is not a valid XML file", path);
    return CNA_STATUS_FILE_ACCESS;
  }
  if (!named(root, "TEAMS_VLANS")) {
    LOG_TRACE("RestoreTeamVlanConfigurations() - unspected tag <%.128s>,  expecting <%s> tagged element at line "
              "number=%d",
              reinterpret_cast<const char*>(root->name), "TEAMS_VLANS", lineOf(root));
    return CNA_STATUS_FILE_ACCESS;
  }
  // Cleared only after the document was accepted. Earlier failures leave out as it was, while an
  // error in Reader leaves it partly filled.
  out = TeamFile{};
  return Reader().file(root, out);
}
