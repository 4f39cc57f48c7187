// The team configuration record: the defaults of a mode, the conversion
// between modes, and its translation tables to and from the teaming client
// library's codes.
#include "cnaTeamConfig.h"

#include "cnaConversions.h"
#include "cnaUtil.h"
#include "netMIVOAPIMain.h"
#include "plat/text.h"

#include <algorithm>
#include <cstring>
#include <string>

// Fills, converts and translates team records whose mode selects which union layout holds the
// names, addresses and numbers. Two local helpers carry that choice: partsOf hands out pointers to
// the fields that the layouts share, and distributionOf reads the one number that is missing from
// the active-backup layout. The request builders work on a zeroed request and pass mode, failback
// and distribution through the small code tables, and cnaTeamConfigFromTeam runs the reverse
// tables. The two exports check the pointer, the mode and the presence of the teaming library
// before they change the caller's record.
#define CNA_LOG_UNIT "cnaTeams"
#include "cnaLog.h"

namespace {

// Gate for the exports: a mode outside these four gives CNA_STATUS_OUT_OF_RANGE. The default
// branch of partsOf would otherwise treat an unknown mode as link aggregation.
bool teamModeUsed(uint32_t mode) {
  return mode == CNA_TEAM_ACTIVE_BACKUP || mode == CNA_TEAM_LINKAGGREGATION || mode == CNA_TEAM_STATIC_802_3 ||
         mode == CNA_TEAM_LOAD_BALANCE;
}
// The dynamic and the static 802.3 mode share the linkAggregation layout, so a record can move
// between them as a whole.
bool linkAggregation(uint32_t mode) { return mode == CNA_TEAM_LINKAGGREGATION || mode == CNA_TEAM_STATIC_802_3; }

// Texts of the record: 128-byte fields, at most 127 characters.
void copyText(char* dst, const char* src) { cnaCopyPadded(dst, src, 127); }

// Where the texts and numbers of each layout sit.
struct Parts {
  char* primary;
  char* uname;
  uint8_t* mac;
  uint32_t* miiMon;
};

// The pointers lead into c itself, so c must outlive the result. Set c.Mode before the call,
// because it alone decides which union layout is addressed.
Parts partsOf(CNA_TEAM_CONFIG& c) {
  switch (c.Mode) {
    case CNA_TEAM_ACTIVE_BACKUP:
      return {c.u.activeBackup.Primary, c.u.activeBackup.UName, c.u.activeBackup.MACAddress,
              &c.u.activeBackup.MIIMonInterval};
    case CNA_TEAM_LOAD_BALANCE:
      return {c.u.loadBalance.Primary, c.u.loadBalance.UName, c.u.loadBalance.MACAddress,
              &c.u.loadBalance.MIIMonInterval};
    default:
      return {c.u.linkAggregation.Primary, c.u.linkAggregation.UName, c.u.linkAggregation.MACAddress,
              &c.u.linkAggregation.MIIMonInterval};
  }
}

template <size_t N>
void wideFromText(char16_t (&dst)[N], const char* src, size_t max) {
  // The size passed on includes the terminator and is capped by the field: with N = 128 and max =
  // 260 it is min(260, 127) + 1 = 128. The strnlen bound keeps the read inside a 128-byte source
  // field that has no terminator.
  cnaTextToWide(dst, std::min(max, N - 1) + 1, std::string(src, strnlen(src, 127)).c_str());
}

// An address of six zero bytes counts as not given.
bool anyMac(const uint8_t* mac) { return !cnaIsAllZero(mac, 6); }

void macText(const uint8_t* mac, char16_t (&dst)[64]) {
  MACADDR m{};
  std::memcpy(m.addr, mac, 6);
  cnaTextToWide(dst, 64, cnaMACAddrToStr(m));
}

// The library's code runs opposite to the flag: active LACP is 0, passive is 1. Static teams and
// the other modes get 1, whatever the record holds.
uint32_t lacpToVk(const CNA_TEAM_CONFIG& c) {
  if (c.Mode == CNA_TEAM_LINKAGGREGATION) return c.u.linkAggregation.ActiveLACPDU ? 0 : 1;
  return 1;
}

uint32_t distributionOf(const CNA_TEAM_CONFIG& c) {
  if (linkAggregation(c.Mode)) return c.u.linkAggregation.DistributionType;
  if (c.Mode == CNA_TEAM_LOAD_BALANCE) return c.u.loadBalance.DistributionType;
  return 0;
}

}  // namespace

// The result is terminated whenever size is at least 1. For size 4 and a text of two plain
// characters plus one surrogate pair (4 units), n starts at 3, the third unit is a leading half,
// so n drops to 2.
void cnaTextToWide(char16_t* dst, size_t size, const char* src) {
  if (size == 0) return;
  std::u16string wide = plat::textToUtf16(src);
  size_t n = std::min(wide.size(), size - 1);
  // A cut between the halves of a surrogate pair would leave a lone half.
  if (n > 0 && n < wide.size() && wide[n - 1] >= 0xD800 && wide[n - 1] <= 0xDBFF) --n;
  std::copy_n(wide.data(), n, dst);
  dst[n] = 0;
}

const char* cnaTeamDefaultName(uint32_t mode) {
  switch (mode) {
    case CNA_TEAM_ACTIVE_BACKUP: return "Failsafe";
    case CNA_TEAM_LINKAGGREGATION: return "Dynamic 802.3ad Link Aggregation Team";
    case CNA_TEAM_STATIC_802_3: return "Static 802.3ad Link Aggregation Team";
    default: return "Load Balance Team";
  }
}

// Returns 0 for an unknown mode; cnaVkTeamTypeToTeamMode is the inverse and cnaTeamConfigFromTeam
// relies on its 0 to refuse a team.
uint32_t cnaTeamModeToVkTeamType(uint32_t mode) {
  switch (mode) {
    case CNA_TEAM_ACTIVE_BACKUP: return kVkTeamFailsafe;
    case CNA_TEAM_LINKAGGREGATION: return kVkTeamDynamic8023ad;
    case CNA_TEAM_STATIC_802_3: return kVkTeamStatic8023ad;
    case CNA_TEAM_LOAD_BALANCE: return kVkTeamLoadBalance;
    default: return 0;
  }
}

uint32_t cnaVkTeamTypeToTeamMode(uint32_t type) {
  switch (type) {
    case kVkTeamFailsafe: return CNA_TEAM_ACTIVE_BACKUP;
    case kVkTeamStatic8023ad: return CNA_TEAM_STATIC_802_3;
    case kVkTeamDynamic8023ad: return CNA_TEAM_LINKAGGREGATION;
    case kVkTeamLoadBalance: return CNA_TEAM_LOAD_BALANCE;
    default: return 0;
  }
}

// Modes 1, 2, 3 become codes 0, 1, 2. Another value is logged and replaced by 2, the code of mode
// 3, so the request is still built; creating only selects the function named in the log.
uint32_t cnaTeamFailbackToVk(uint32_t failbackMode, bool creating) {
  if (failbackMode >= 1 && failbackMode <= 3) return failbackMode - 1;
  if (creating)
    LOG_ERROR("cnaCreateTeam() FailbackMode %u not supported for CNA_TEAM_ACTIVE_BACKUP team", failbackMode);
  else
    LOG_ERROR("cnaSetTeamConfig() FailbackMode %u not supported for CNA_TEAM_ACTIVE_BACKUP team", failbackMode);
  return 2;
}

// Inverse of the table above: 0, 1, 2 become 1, 2, 3, and an unknown code falls back to 1.
uint32_t cnaTeamFailbackFromVk(uint32_t code) { return code == 1 ? 2 : code == 2 ? 3 : 1; }

// The numbering is reversed: for link aggregation 1, 2, 3 become 2, 1, 0, and for load balance 1,
// 2 become 2, 1. A load-balance record with 3 is therefore logged and sent as 1.
uint32_t cnaTeamDistributionToVk(uint32_t mode, uint32_t distribution, bool creating) {
  if (linkAggregation(mode)) {
    if (distribution >= 1 && distribution <= 3) return 3 - distribution;
  } else if (mode == CNA_TEAM_LOAD_BALANCE) {
    if (distribution == 1 || distribution == 2) return 3 - distribution;
  } else {
    // The remaining modes have no distribution, so they get the fallback code without a log line.
    return 1;
  }
  if (!creating && mode == CNA_TEAM_STATIC_802_3)
    LOG_ERROR("cnaSetTeamConfig() DistributionType %u not supported for CNA_TEAM_STATIC_802_3 team", distribution);
  else if (!creating && mode == CNA_TEAM_LINKAGGREGATION)
    LOG_ERROR("cnaSetTeamConfig() DistributionType %u not supported for CNA_TEAM_LINKAGGREGATION team", distribution);
  else
    LOG_ERROR("%s() team mode %u: DistributionType %u not supported", creating ? "cnaCreateTeam" : "cnaSetTeamConfig",
              mode, distribution);
  return 1;
}

// Load balance knows two values, so a code other than 2 reads as 2. For link aggregation code 0,
// or an unknown one, reads as 3.
uint32_t cnaTeamDistributionFromVk(uint32_t mode, uint32_t code) {
  if (mode == CNA_TEAM_LOAD_BALANCE) return code == 2 ? 1 : 2;
  return code == 1 ? 2 : code == 2 ? 1 : 3;
}

void cnaTeamConfigToCreateRequest(const CNA_TEAM_CONFIG& config, vkCreateTeamRequest& r) {
  std::memset(&r, 0, sizeof r);
  // partsOf needs a record it may point into for writing, so the caller's const record is copied
  // first.
  CNA_TEAM_CONFIG c = config;
  Parts p = partsOf(c);
  wideFromText(r.TeamName, p.uname[0] ? p.uname : cnaTeamDefaultName(c.Mode), 260);
  r.TeamType = cnaTeamModeToVkTeamType(c.Mode);
  r.FailbackType = c.Mode == CNA_TEAM_ACTIVE_BACKUP ? cnaTeamFailbackToVk(c.u.activeBackup.FailbackMode, true) : 2;
  r.DistributionType = cnaTeamDistributionToVk(c.Mode, distributionOf(c), true);
  r.LacpMode = lacpToVk(c);
  // The record counts in thousandths of the request's unit and the division drops the rest: 2500
  // becomes 2, which cnaTeamConfigFromTeam reads back as 2000.
  r.FailbackDelay = c.Mode == CNA_TEAM_ACTIVE_BACKUP ? c.u.activeBackup.MIIMonInterval / 1000 : 0;
  // Without a primary the GUID keeps the zeros from the memset.
  if (p.primary[0]) cnaStrToGUID(p.primary, &r.PrimaryGuid);
  if (anyMac(p.mac)) macText(p.mac, r.TeamMac);
  // The count is capped at 8 before it bounds the loop over the members.
  r.MemberCount = std::min<uint32_t>(c.MemberCount, 8);
  for (uint32_t i = 0; i < r.MemberCount; ++i) cnaStrToGUID(c.Members[i], &r.Members[i]);
}

// Differs from the create request in three ways: it names the team by GUID, carries no members,
// and sends failback 0 instead of 2 for modes without failback.
void cnaTeamConfigToModifyRequest(const CNA_TEAM_CONFIG& config, const GUID& team, vkModifyTeamRequest& r) {
  std::memset(&r, 0, sizeof r);
  CNA_TEAM_CONFIG c = config;
  Parts p = partsOf(c);
  r.TeamGuid = team;
  r.TeamType = cnaTeamModeToVkTeamType(c.Mode);
  r.LacpMode = lacpToVk(c);
  wideFromText(r.TeamName, p.uname[0] ? p.uname : cnaTeamDefaultName(c.Mode), 260);
  r.FailbackType = c.Mode == CNA_TEAM_ACTIVE_BACKUP ? cnaTeamFailbackToVk(c.u.activeBackup.FailbackMode, false) : 0;
  r.DistributionType = cnaTeamDistributionToVk(c.Mode, distributionOf(c), false);
  r.FailbackDelay = c.Mode == CNA_TEAM_ACTIVE_BACKUP ? c.u.activeBackup.MIIMonInterval / 1000 : 0;
  if (p.primary[0]) cnaStrToGUID(p.primary, &r.PrimaryGuid);
  if (anyMac(p.mac)) {
    macText(p.mac, r.TeamMac);
    // Tells the library that TeamMac holds an address; without one the flag stays 0 from the
    // memset.
    r.bMacGiven = 1;
  }
}

bool cnaTeamConfigFromTeam(const vkTeam& t, CNA_TEAM_CONFIG& c) {
  uint32_t mode = cnaVkTeamTypeToTeamMode(t.TeamType);
  // Leaves before c is touched, so a refused team does not disturb the caller's record.
  if (!mode) return false;
  std::memset(&c, 0, sizeof c);
  // Must precede partsOf, which picks the layout by this field.
  c.Mode = mode;
  c.MemberCount = std::min<uint32_t>(t.MemberCount, 8);
  for (uint32_t i = 0; i < c.MemberCount; ++i) copyText(c.Members[i], cnaGUIDToStr(&t.Members[i].AdapterGUID));
  Parts p = partsOf(c);
  copyText(p.uname, cnaWStrToStr(t.TeamName));
  if (t.bPrimaryPresent) copyText(p.primary, cnaGUIDToStr(&t.PrimaryAdapter.AdapterGUID));
  if (t.bMacPresent) std::memcpy(p.mac, t.TeamMac, 6);
  switch (mode) {
    case CNA_TEAM_ACTIVE_BACKUP:
      c.u.activeBackup.FailbackMode = cnaTeamFailbackFromVk(t.FailbackType);
      c.u.activeBackup.MIIMonInterval = t.FailbackDelay * 1000;
      break;
    case CNA_TEAM_LOAD_BALANCE: c.u.loadBalance.DistributionType = cnaTeamDistributionFromVk(mode, t.DistributionType); break;
    default:
      c.u.linkAggregation.DistributionType = cnaTeamDistributionFromVk(mode, t.DistributionType);
      // Reverse of lacpToVk: library code 0 means active.
      c.u.linkAggregation.ActiveLACPDU = t.LacpMode == 0 ? 1 : 0;
      c.u.linkAggregation.FastLACPDU = 0;
      break;
  }
  return true;
}

// ---- exports ----------------------------------------------------------------------
extern "C" CNA_STATUS cnaGetDefaultTeamConfig(CNA_TEAM_MODE mode, CNA_TEAM_CONFIG* config) {
  if (!config) return CNA_STATUS_INVALID_PARAMETER;
  if (!teamModeUsed(mode)) return CNA_STATUS_OUT_OF_RANGE;
  if (!gTeamingLibraryAvailable) return CNA_STATUS_NOT_SUPPORTED;
  // Reached once the checks have passed, so a failed call leaves the record as it was.
  std::memset(config, 0, sizeof *config);
  config->Mode = mode;
  if (mode == CNA_TEAM_ACTIVE_BACKUP) {
    config->u.activeBackup.FailbackMode = 3;
  } else if (mode == CNA_TEAM_LOAD_BALANCE) {
    config->u.loadBalance.DistributionType = 2;
  } else {
    config->u.linkAggregation.ActiveLACPDU = 1;
    config->u.linkAggregation.FastLACPDU = 0;
    config->u.linkAggregation.DistributionType = 2;
  }
  return CNA_STATUS_SUCCESS;
}

extern "C" CNA_STATUS cnaChangeTeamConfigMode(CNA_TEAM_CONFIG* config, CNA_TEAM_MODE mode) {
  if (!config) return CNA_STATUS_INVALID_PARAMETER;
  if (!teamModeUsed(mode) || !teamModeUsed(config->Mode)) return CNA_STATUS_OUT_OF_RANGE;
  // Comes before the library check, so asking for the mode already set succeeds without the
  // library.
  if (mode == config->Mode) return CNA_STATUS_SUCCESS;
  if (!gTeamingLibraryAvailable) return CNA_STATUS_NOT_SUPPORTED;
  // The union is cleared and refilled under another layout, so the old values must be read from a
  // copy.
  CNA_TEAM_CONFIG old = *config;
  CNA_TEAM_CONFIG& c = *config;
  std::memset(&c, 0, sizeof c);
  c.MemberCount = old.MemberCount;
  std::memcpy(c.Members, old.Members, sizeof c.Members);
  // Both modes use one layout, so the whole record is taken back and only Mode changes; the LACP
  // flags and the distribution survive.
  if (linkAggregation(mode) && linkAggregation(old.Mode)) {
    c = old;
    c.Mode = mode;
    return CNA_STATUS_SUCCESS;
  }
  c.Mode = mode;
  Parts from = partsOf(old), to = partsOf(c);
  copyText(to.uname, from.uname);
  std::memcpy(to.mac, from.mac, 8);
  // Primary, monitoring interval and ARP settings are carried together only between active backup
  // and load balance, in either direction.
  const bool keepsPrimaryAndArp =
      (mode == CNA_TEAM_ACTIVE_BACKUP && old.Mode == CNA_TEAM_LOAD_BALANCE) ||
      (mode == CNA_TEAM_LOAD_BALANCE && old.Mode == CNA_TEAM_ACTIVE_BACKUP);
  if (keepsPrimaryAndArp) {
    copyText(to.primary, from.primary);
    *to.miiMon = *from.miiMon;
    if (mode == CNA_TEAM_ACTIVE_BACKUP) {
      c.u.activeBackup.ArpInterval_ms = old.u.loadBalance.ArpInterval_ms;
      c.u.activeBackup.ArpTarget1 = old.u.loadBalance.ArpTarget1;
      c.u.activeBackup.ArpTarget2 = old.u.loadBalance.ArpTarget2;
    } else {
      c.u.loadBalance.ArpInterval_ms = old.u.activeBackup.ArpInterval_ms;
      c.u.loadBalance.ArpTarget1 = old.u.activeBackup.ArpTarget1;
      c.u.loadBalance.ArpTarget2 = old.u.activeBackup.ArpTarget2;
    }
  }
  switch (mode) {
    // The old record had no failback mode to carry over, so it gets the same value as a default
    // record.
    case CNA_TEAM_ACTIVE_BACKUP: c.u.activeBackup.FailbackMode = 3; break;
    case CNA_TEAM_LOAD_BALANCE:
      if (old.Mode == CNA_TEAM_ACTIVE_BACKUP) {
        c.u.loadBalance.DistributionType = 2;
      } else {
        c.u.loadBalance.MIIMonInterval = old.u.linkAggregation.MIIMonInterval;
        uint32_t d = old.u.linkAggregation.DistributionType;
        // Load balance accepts only 1 and 2, as cnaTeamDistributionToVk shows, so 3 turns into 2
        // while 1 and 2 stay.
        c.u.loadBalance.DistributionType = d == 3 ? 2 : d;
      }
      break;
    default:
      c.u.linkAggregation.ActiveLACPDU = 1;
      c.u.linkAggregation.FastLACPDU = 0;
      // The load-balance values 1 and 2 are valid here too and are kept; active backup has none,
      // so 2 is used.
      c.u.linkAggregation.DistributionType =
          old.Mode == CNA_TEAM_LOAD_BALANCE ? old.u.loadBalance.DistributionType : 2;
      break;
  }
  return CNA_STATUS_SUCCESS;
}
