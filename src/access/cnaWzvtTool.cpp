// The legacy teaming back-end over the maker's teaming utility wzvt.exe.
// Runs share the one output file, so they are serialised within the process.
#include "cnaWzvtTool.h"

#include "cnaConversions.h"
#include "cnaDriverUtilPath.h"
#include "cnaSubProc.h"
#include "cnaTeams.h"
#include "plat/host.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <algorithm>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

#define CNA_LOG_UNIT "cnaTeams"
#include "cnaLog.h"

namespace {

constexpr const char* kTool = "wzvt.exe";
constexpr size_t kLineMax = 1024;

// Serialises the runs of wzvt.exe that share one output file.
std::mutex gOutputFileMutex;

// What a command logs, by function.
struct Command {
  const char* entry;    // at entry, information level
  const char* missing;  // the utility is not found, trace level
  const char* line;     // each output line, with its number
  const char* error;    // a reported error, error level (change commands)
};

// Adapter names go into the command line between quotes; one that would end
// the quotes or the line is refused.
bool usableName(const char* name) {
  for (const char* p = name; *p; ++p)
    if (*p == '"' || static_cast<unsigned char>(*p) < 0x20) return false;
  return *name != '\0';
}

std::string quoted(const std::string& text) { return "\"" + text + "\""; }

// Locates and runs the utility with args; onLine sees every output line
// (numbered from first) and answers false to stop reading.
CNA_STATUS run(const Command& c, const std::string& args, int first,
               const std::function<bool(const std::string& line, int n)>& onLine) {
  auto lock = wzvtLockOutputFile();
  const std::string output = wzvtOutputFile();
  char path[1024] = {};
  if (CNA_STATUS st = getDriverUtilPathCached(kTool, path, sizeof path)) {
    LOG_TRACE("%s", c.missing);
    return st;
  }
  std::string cmd = quoted(path) + " " + args;
  LOG_TRACE("executing - %s", cmd.c_str());
  if (CNA_STATUS st = executeCommand(cmd.c_str(), output.c_str())) {
    LOG_TRACE("executeCommand \"%s\" failed with error %u", cmd.c_str(), st);
    return st;
  }
  std::ifstream in(plat::toNativePath(output));
  if (!in.is_open()) return CNA_STATUS_FILE_ACCESS;
  std::string line;
  for (int n = first; std::getline(in, line); ++n) {
    if (line.size() > kLineMax) line.resize(kLineMax);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    LOG_TRACE(c.line, n, line.c_str());
    if (!onLine(line, n)) break;
  }
  in.close();
  std::remove(plat::toNativePath(output).c_str());
  return CNA_STATUS_SUCCESS;
}

// A change command: its answer is the number on the first "Error " line.
// Without such a line the utility did not say that it did anything.
CNA_STATUS runChange(const Command& c, const std::string& args) {
  bool answered = false;
  unsigned long code = 0;
  CNA_STATUS st = run(c, args, 1, [&](const std::string& line, int) {
    if (line.compare(0, 6, "Error ") != 0) return true;
    answered = true;
    code = std::strtoul(line.c_str() + 6, nullptr, 16);
    return false;
  });
  if (st) return st;
  if (!answered) {
    LOG_ERROR("%s: no result in wzvt response", c.entry);
    return CNA_STATUS_SYSTEM_CALL_FAILED;
  }
  if (code != 0) {
    LOG_ERROR(c.error, unsigned(code));
    return CNA_STATUS_SYSTEM_CALL_FAILED;
  }
  return CNA_STATUS_SUCCESS;
}

std::string numbers(std::initializer_list<uint32_t> values) {
  std::string s;
  for (uint32_t v : values) s += " " + std::to_string(v);
  return s;
}

template <class T>
bool append(T** block, uint32_t* count, const T& entry) {
  void* grown = std::realloc(*block, (*count + 1) * sizeof(T));
  if (!grown) return false;
  *block = static_cast<T*>(grown);
  std::memcpy(*block + *count, &entry, sizeof(T));
  ++*count;
  return true;
}

const Command kCreate{"wzvtCreateTeam()", "wzvtCreateTeam: error finding file wzvt.exe", "wzvtCreateTeam%d: %s",
                      "wzvtCreateTeam: Error Response was 0x%x"};
const Command kAppend{"wzvtAppendTeamMember()", "wzvtAppendTeamMember: error finding file wzvt.exe",
                      "wzvtAppendTeamMember_%d: %s", "wzvtAppendTeamMember: Error Response was 0x%x"};
const Command kDelete{"wzvtDeleteTeam()", "wzvtDeleteTeam: error finding file wzvt.exe", "wzvtDeleteTeam%d: %s",
                      "wzvtDeleteTeam: Error Response was 0x%x"};
const Command kTeamVlanAdd{"wzvtAddVLANIDToTeam()", "wzvtAddVLANIDToTeam: error finding file wzvt.exe",
                           "wzvtAddVLANIDToTeam_%d: %s", "wzvtAddVLANIDToTeam: Error Response was 0x%x"};
const Command kTeamVlanRemove{"wzvtRemoveVLANIDFromTeam()", "wzvtRemoveVLANIDFromTeam: error finding file wzvt.exe",
                              "wzvtRemoveVLANIDFromTeam_%d: %s", "wzvtRemoveVLANIDFromTeam: Error Response was 0x%x"};
const Command kAdapterVlanAdd{"wzvtAddVLANIDToAdapter()", "wzvtAddVLANIDToAdapter: error finding file wzvt.exe",
                              "wzvtAddVLANIDToAdapter_%d: %s", "wzvtAddVLANIDToAdapter: Error Response was 0x%x"};
const Command kAdapterVlanRemove{"wzvtRemoveVLANIDFromAdapter()",
                                 "wzvtRemoveVLANIDFromAdapter: error finding file wzvt.exe",
                                 "wzvtRemoveVLANIDFromAdapter_%d: %s",
                                 "wzvtRemoveVLANIDFromAdapter: Error Response was 0x%x"};
const Command kAdapters{"getAllAdapters()", "getAllAdapters: error finding file wzvt.exe", "wzvtGetAllAdapters%d: %s",
                        nullptr};
const Command kTeams{"getAllTeams()", "wzvtGetAllTeams: error finding file wzvt.exe", "wzvtGetAllTeams_%d: %s", nullptr};

CNA_STATUS adapterCommand(const Command& c, const char* adapter, const std::string& rest) {
  LOG_INFO("%s", c.entry);
  if (!adapter || !usableName(adapter)) return CNA_STATUS_INVALID_PARAMETER;
  return runChange(c, quoted(adapter) + " " + rest);
}

CNA_STATUS teamCommand(const Command& c, const std::string& args) {
  LOG_INFO("%s", c.entry);
  return runChange(c, args);
}

// A value after a marker ends at the first blank or tab.
size_t valueEnd(const std::string& line, size_t from) { return line.find_first_of(" \t", from); }

}  // namespace

std::unique_lock<std::mutex> wzvtLockOutputFile() { return std::unique_lock<std::mutex>(gOutputFileMutex); }

std::string wzvtOutputFile() { return cnaToolOutputFile("wzvt.out"); }

CNA_STATUS wzvtCreateTeam(uint32_t team, uint32_t type, const char* adapter) {
  return adapterCommand(kCreate, adapter, "-t -c" + numbers({team, type}));
}

CNA_STATUS wzvtAppendTeamMember(uint32_t team, uint32_t type, const char* adapter) {
  return adapterCommand(kAppend, adapter, "-t -a" + numbers({team, type}));
}

CNA_STATUS wzvtDeleteTeam(uint32_t team, uint32_t type) { return teamCommand(kDelete, "-t -d" + numbers({team, type})); }

CNA_STATUS wzvtAddVLANIDToTeam(uint32_t team, uint32_t type, uint32_t vlanId) {
  return teamCommand(kTeamVlanAdd, "-t -v" + numbers({team, type, vlanId}));
}

CNA_STATUS wzvtRemoveVLANIDFromTeam(uint32_t team, uint32_t type, uint32_t vlanId) {
  return teamCommand(kTeamVlanRemove, "-t -k" + numbers({team, type, vlanId}));
}

CNA_STATUS wzvtAddVLANIDToAdapter(const char* adapter, uint32_t vlanId) {
  return adapterCommand(kAdapterVlanAdd, adapter, "-a -a" + numbers({vlanId}));
}

CNA_STATUS wzvtRemoveVLANIDFromAdapter(const char* adapter, uint32_t vlanId) {
  return adapterCommand(kAdapterVlanRemove, adapter, "-a -r" + numbers({vlanId}));
}

CNA_STATUS wzvtGetAllAdapters(wzvtAdapterEntry** entries, uint32_t* count) {
  LOG_INFO("%s", kAdapters.entry);
  if (!entries || !count) return CNA_STATUS_INVALID_PARAMETER;
  *entries = nullptr;
  *count = 0;
  bool full = false;
  CNA_STATUS st = run(kAdapters, "-l -n", 0, [&](const std::string& line, int) {
    if (line.size() < 6 || line.compare(0, 3, "eth") != 0) return true;
    size_t blank = line.find(' ');
    if (blank == std::string::npos) {
      LOG_TRACE("Error parsing ethX in wzvt response");
      return true;
    }
    wzvtAdapterEntry e{};
    std::snprintf(e.name, sizeof e.name, "%.*s", int(std::min<size_t>(blank, 127)), line.c_str());
    size_t at = line.find("Mac Addr: ", blank + 1);
    if (at == std::string::npos) {
      LOG_TRACE("Error finding mac addr: in wzvt response");
      return true;
    }
    size_t start = at + std::strlen("Mac Addr: ");
    if (start + 17 > line.size()) {
      LOG_TRACE("Error macaddr too short in wzvt response, \"%s\"  %d  %d", line.c_str() + start, int(start + 17),
                int(line.size()));
      return true;
    }
    std::string mac = line.substr(start, 17);
    LOG_TRACE("Parsing macaddr in wzvt response, \"%s\"", mac.c_str());
    MACADDR m{};
    if (!cnaStrToMACAddr(mac.c_str(), &m)) {
      LOG_TRACE("Error parsing macaddr in wzvt response, \"%s\"", mac.c_str());
      return true;
    }
    std::memcpy(e.mac, m.addr, 6);
    if (!append(entries, count, e)) full = true;
    return !full;
  });
  if (st == CNA_STATUS_SUCCESS && full) st = CNA_STATUS_MEMORY_ALLOCATION;
  if (st) {
    std::free(*entries);
    *entries = nullptr;
    *count = 0;
  }
  return st;
}

CNA_STATUS wzvtGetAllTeams(wzvtTeamEntry** entries, uint32_t* count) {
  LOG_INFO("%s", kTeams.entry);
  if (!entries || !count) return CNA_STATUS_INVALID_PARAMETER;
  *entries = nullptr;
  *count = 0;
  static constexpr char kAdapterMarker[] = "Adapter(s):  ";
  bool inside = false, newTeam = true, full = false;
  auto e = std::make_unique<wzvtTeamEntry>();
  CNA_STATUS st = run(kTeams, "-l -t", 1, [&](const std::string& line, int n) {
    if (inside) {
      inside = false;
      newTeam = true;
      size_t at = line.find(kAdapterMarker);
      if (at == std::string::npos) {
        LOG_TRACE("Error finding \"%s\" in \"%s\"", kAdapterMarker, line.c_str());
        return true;
      }
      uint32_t members = 0;
      for (size_t p = at + std::strlen(kAdapterMarker); members < 128;) {
        size_t s = line.find("eth", p);
        if (s == std::string::npos) break;
        size_t b = line.find(' ', s);
        std::string name = line.substr(s, b == std::string::npos ? std::string::npos : b - s);
        std::snprintf(e->members[members++], sizeof e->members[0], "%.31s", name.c_str());
        if (b == std::string::npos) break;
        p = b + 2;
      }
      LOG_TRACE("***Found Team#:%d  Team Type=%d Team Size=%d", int(e->number), int(e->mode), int(e->size));
      for (uint32_t i = 0; i < members; ++i) LOG_TRACE(".....Team Member %d: %s", int(i + 1), e->members[i]);
      if (!append(entries, count, *e)) full = true;
      return !full;
    }
    if (newTeam) std::memset(e.get(), 0, sizeof *e);
    size_t at = line.find("Team Name: ");
    if (at != std::string::npos) {
      // At most 15 characters, without a terminator when all are used.
      const char* name = line.c_str() + at + std::strlen("Team Name: ");
      std::memcpy(e->name, name, strnlen(name, sizeof e->name));
      newTeam = false;
      return true;
    }
    at = line.find("Team Id: ");
    if (at == std::string::npos) {
      LOG_TRACE("Did not find \"%s\" in \"%s\" on Line #%d", "Team Id: ", line.c_str(), n);
      return true;
    }
    size_t v = at + std::strlen("Team Id: ");
    size_t tab = line.find('\t', v);
    if (tab == std::string::npos) {
      LOG_TRACE("Error parsing teamid from \"%s\"", line.c_str());
      return true;
    }
    size_t end = std::min(valueEnd(line, v), tab);
    e->number = static_cast<uint32_t>(std::strtoul(line.substr(v, end - v).c_str(), nullptr, 10));
    at = line.find("Type: ", end);
    if (at == std::string::npos) {
      LOG_TRACE("Error finding \"%s\" in \"%s\"", "Type: ", line.c_str());
      return true;
    }
    v = at + std::strlen("Type: ");
    end = valueEnd(line, v);
    if (end == std::string::npos) {
      LOG_TRACE("Error finding teamtype in \"%s\"", line.c_str());
      return true;
    }
    unsigned type = static_cast<unsigned>(std::strtoul(line.substr(v, end - v).c_str(), nullptr, 10));
    if (type == 2) {
      e->mode = CNA_TEAM_LOAD_BALANCE;
    } else if (type == 3) {
      e->mode = CNA_TEAM_ACTIVE_BACKUP;
    } else {
      LOG_TRACE("Error parsing teamtype %u from \"%s\"", type, line.c_str());
      return true;
    }
    at = line.find("Size: ", end);
    if (at == std::string::npos) {
      LOG_TRACE("Error finding \"%s\" in \"%s\"", "Size: ", line.c_str());
      return true;
    }
    e->size = static_cast<uint16_t>(std::strtoul(line.c_str() + at + std::strlen("Size: "), nullptr, 10));
    inside = true;
    return true;
  });
  if (st == CNA_STATUS_SUCCESS && full) st = CNA_STATUS_MEMORY_ALLOCATION;
  if (st) {
    std::free(*entries);
    *entries = nullptr;
    *count = 0;
  }
  return st;
}

uint32_t wzvtTeamTypeToTeamMode(uint32_t type) {
  switch (type) {
    case 2: return CNA_TEAM_LOAD_BALANCE;
    case 3: return CNA_TEAM_ACTIVE_BACKUP;
    case 4: return CNA_TEAM_STATIC_802_3;
    default: return 0;
  }
}

uint32_t wzvtTeamModeToTeamType(uint32_t mode) {
  switch (mode) {
    case 2:
    case CNA_TEAM_LOAD_BALANCE: return 2;
    case CNA_TEAM_ACTIVE_BACKUP: return 3;
    case CNA_TEAM_STATIC_802_3: return 4;
    default: return 0;
  }
}
