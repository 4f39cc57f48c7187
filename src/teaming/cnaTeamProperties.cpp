// Team interface properties: the offload and frame-size settings a team (or
// an adapter's VLAN carrier) applies to its members, in the interface's
// numbering 1 to 11 and the notify object's own identifiers.
#include "cnaCommon.h"
#include "cnaTeamOps.h"
#include "cnaConversions.h"
#include "cnaTeams.h"
#include "cnaUtil.h"
#include "netMIVOAPIMain.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <mutex>

#define CNA_LOG_UNIT "cnaTeams"
#include "cnaLog.h"

namespace {

// One row ties an interface property number to the notify object's identifier for the same
// setting: Receive Side Scaling is 11 to callers and 34 to the library. The refresh rewrites
// current, currentText, minimum and maximum; the other columns keep their initial values.
struct IFPDescription {
  uint32_t ifId;
  uint32_t libId;
  char description[32];
  uint32_t valueType;
  uint8_t optionCount;
  uint8_t options[16];
  // Filled from the notify object at library start.
  uint32_t current;
  char currentText[32];
  // Filled for numeric rows alone; option rows keep 0 in both and are checked against options
  // instead.
  uint32_t minimum;
  uint32_t maximum;
};

// Short names for the two value kinds, to keep the table rows on one line.
constexpr uint32_t N = CNA_IF_PROP_VALUE_NUMERIC;
constexpr uint32_t O = CNA_IF_PROP_VALUE_OPTION;

// Guarded by gRowsLock.
IFPDescription IFPDescriptions[] = {
    {1, 5, "Jumbo Packet", N, 0, {}, 0, "", 0, 0},
    {2, 0, "Large Send Offload V1 IPV4", O, 2, {0, 1}, 0, "", 0, 0},
    {3, 10, "Large Send Offload V1 IPV4", O, 2, {0, 1}, 0, "", 0, 0},
    {4, 11, "Large Send Offload V1 IPV6", O, 2, {0, 1}, 0, "", 0, 0},
    {5, 6, "IPv4 Checksum Offload", O, 4, {0, 1, 2, 3}, 0, "", 0, 0},
    {6, 7, "UDP Checksum Offload IPv4", O, 4, {0, 1, 2, 3}, 0, "", 0, 0},
    {7, 8, "TCP Checksum Offload IPv4", O, 4, {0, 1, 2, 3}, 0, "", 0, 0},
    {8, 12, "UDP Checksum Offload IPv6", O, 4, {0, 1, 2, 3}, 0, "", 0, 0},
    {9, 13, "TCP Checksum Offload IPv6", O, 4, {0, 1, 2, 3}, 0, "", 0, 0},
    {10, 26, "Large Receive Offload", O, 2, {0, 1}, 0, "", 0, 0},
    {11, 34, "Receive Side Scaling", O, 2, {0, 1}, 0, "", 0, 0},
};
// Doubles as the highest property number that findIFPDescriptionById accepts, so a new row must
// take a number no greater than the new row count.
constexpr uint32_t kRows = sizeof IFPDescriptions / sizeof IFPDescriptions[0];

// The refresh at library start writes the rows that readers copy; it guards
// IFPDescriptions.
std::mutex gRowsLock;

// Row n-1 normally holds number n, so number 5 is found at index 4 directly. The scan covers a
// table whose rows are out of order. 0 and 12 fall outside 1 to 11 and give null.
const IFPDescription* findIFPDescriptionById(uint32_t id) {
  if (id < 1 || id > kRows) return nullptr;
  if (IFPDescriptions[id - 1].ifId == id) return &IFPDescriptions[id - 1];
  for (const IFPDescription& r : IFPDescriptions)
    if (r.ifId == id) return &r;
  return nullptr;
}

const IFPDescription* findIFPDescriptionByLibraryId(uint32_t libId) {
  for (const IFPDescription& r : IFPDescriptions)
    if (r.libId == libId) return &r;
  return nullptr;
}

// The option text of a value in ANSI, at most max characters; empty when none.
void optionText(uint32_t libId, uint32_t value, char* out, size_t max) {
  // The output is emptied first, so a failed lookup leaves an empty text. Because max leaves out
  // the terminator, out needs room for max + 1 bytes, which is why callers pass their buffer size
  // less one.
  char16_t wide[30] = {};
  out[0] = 0;
  if (wzvt_get_property_option_text(libId, value, wide, 30) == WZVT_STATUS_SUCCESS)
    safeStrCopy(out, cnaWStrToStr(wide), max + 1);
}

// Stops at optionCount because the unused places in options are zero: scanning the whole array
// would accept 0 for a row that lists no options.
bool optionAllowed(const IFPDescription& r, uint32_t value) {
  for (uint8_t i = 0; i < r.optionCount; ++i)
    if (r.options[i] == value) return true;
  return false;
}

}  // namespace

// Texts and ranges are cleared before the query, so a property the library cannot report shows an
// empty text and the range 0 to 0. For a numeric row cnaTeamSetIfPropertyList then refuses
// everything but 0.
void refreshIFPDescriptions() {
  std::lock_guard<std::mutex> hold(gRowsLock);
  for (IFPDescription& r : IFPDescriptions) {
    r.currentText[0] = 0;
    r.minimum = r.maximum = 0;
    vkPropertyEntry e{};
    if (cna_wzvt_get_property_entry(r.libId, &e) != WZVT_STATUS_SUCCESS) continue;
    r.current = e.CurrentValue;
    if (r.valueType == CNA_IF_PROP_VALUE_NUMERIC) {
      std::snprintf(r.currentText, sizeof r.currentText, "%u", e.CurrentValue);
      r.minimum = e.MinValue;
      r.maximum = e.MaxValue;
    } else {
      optionText(r.libId, e.CurrentValue, r.currentText, sizeof r.currentText - 1);
    }
  }
}

// The list is zeroed before the library check, so a caller told NOT_SUPPORTED still holds an empty
// list. Rows go to the places of the same index without a bounds check, so the table must not
// outgrow the list's 32 places.
CNA_STATUS cnaTeamGetDefaultIfPropertyList(CNA_IF_PROPERTY_LIST* list) {
  if (list == nullptr) return CNA_STATUS_INVALID_PARAMETER;
  std::memset(list, 0, sizeof *list);
  if (!gTeamingLibraryAvailable) return CNA_STATUS_NOT_SUPPORTED;
  std::lock_guard<std::mutex> hold(gRowsLock);
  for (uint32_t i = 0; i < kRows; ++i) {
    const IFPDescription& r = IFPDescriptions[i];
    CNA_IF_PROPERTY& p = list->Properties[i];
    p.PropId = r.ifId;
    p.PropValueType = r.valueType;
    p.PropValue = r.current;
    safeStrCopy(p.PropValueStr, r.currentText, sizeof p.PropValueStr);
    // The length is the destination's size, so PropOptionValues must not be wider than the row's
    // 16 option bytes.
    std::memcpy(p.PropOptionValues, r.options, sizeof p.PropOptionValues);
    p.PropOptionCount = r.optionCount;
    p.PropMinValue = r.minimum;
    p.PropMaxValue = r.maximum;
  }
  list->Count = kRows;
  return CNA_STATUS_SUCCESS;
}

// Reads columns that the refresh does not write, hence no lock. The result points into the table
// or to a literal and is not to be freed.
const char* cnaTeamGetIfPropertyDescription(uint32_t propId) {
  const IFPDescription* r = findIFPDescriptionById(propId);
  return r ? r->description : "Unrecognized Interface Type";
}

// The text sits in a buffer of the calling thread: the next call on that thread overwrites it, so
// a caller that needs two texts at once has to copy the first. An option without a text gives an
// empty string.
const char* cnaTeamGetIfPropertyOptionDescription(uint32_t propId, uint8_t option) {
  thread_local char text[30];
  const IFPDescription* r = findIFPDescriptionById(propId);
  if (!r) return "Unknown Property";
  optionText(r->libId, option, text, sizeof text - 1);
  return text;
}

// Reports the properties the team really carries, in the team's order, with kind, range and
// options added from the table. Values come from the team record, not from the table's current
// column.
CNA_STATUS cnaTeamGetIfPropertyList(const char* ifName, CNA_IF_PROPERTY_LIST* list) {
  if (!gLibraryLoaded) return CNA_STATUS_LIBRARY_NOT_LOADED;
  if (ifName == nullptr || list == nullptr) return CNA_STATUS_INVALID_PARAMETER;
  std::memset(list, 0, sizeof *list);
  if (!TeamingSuppportOnWindows2012OrLater() || !gTeamingLibraryAvailable) return CNA_STATUS_NOT_SUPPORTED;
  auto team = cnaNewTeamRecord<vkTeam>();
  if (!team) return CNA_STATUS_MEMORY_ALLOCATION;
  GUID g{};
  cnaStrToGUID(ifName, &g);
  // IfType is filled in even though the call fails, so a caller that goes on after NOT_SUPPORTED
  // must not take the list as still zeroed.
  if (vkGetTeamFromGUID(&g, team.get()) != CNA_STATUS_SUCCESS) {
    list->IfType = CNA_IF_TYPE_TEAM;
    return CNA_STATUS_NOT_SUPPORTED;
  }
  list->IfType = team->TeamType == kVkTeamVlanCarrier ? CNA_IF_TYPE_VLAN : CNA_IF_TYPE_TEAM;
  std::lock_guard<std::mutex> hold(gRowsLock);
  const vkTeamPropertyList& props = team->Properties;
  // The count is capped at the record's array size before it is used as an index limit.
  for (uint32_t i = 0; i < std::min(props.PropertyCount, kVkMaxProperties); ++i) {
    const vkTeamProperty& e = props.Properties[i];
    const IFPDescription* r = findIFPDescriptionByLibraryId(e.PropertyId);
    if (!r) {
      LOG_INFO("cnaTeamGetIfPropertyList: property [%s] not found in IFPDescriptions[]", cnaWStrToStr(e.PropertyName));
      continue;
    }
    // The list has room for 32: further entries are not handed out.
    if (list->Count >= CNA_IF_PROPERTY_MAX) break;
    CNA_IF_PROPERTY& p = list->Properties[list->Count++];
    p.PropId = r->ifId;
    p.PropValueType = r->valueType;
    p.PropValue = e.Value;
    optionText(r->libId, e.Value, p.PropValueStr, sizeof p.PropValueStr - 1);
    if (r->valueType == CNA_IF_PROP_VALUE_NUMERIC) {
      p.PropMinValue = r->minimum;
      p.PropMaxValue = r->maximum;
    } else {
      p.PropOptionCount = r->optionCount;
      std::memcpy(p.PropOptionValues, r->options, sizeof p.PropOptionValues);
    }
  }
  return CNA_STATUS_SUCCESS;
}

// Checks the whole list before the library is asked to change anything, so one bad property leaves
// the team as it was. Just the values that differ from the team's present ones are passed on.
CNA_STATUS cnaTeamSetIfPropertyList(const char* ifName, const CNA_IF_PROPERTY_LIST* list) {
  if (!gLibraryLoaded) return CNA_STATUS_LIBRARY_NOT_LOADED;
  if (ifName == nullptr || list == nullptr) return CNA_STATUS_INVALID_PARAMETER;
  if (!TeamingSuppportOnWindows2012OrLater()) return WZVT_STATUS_NOT_INSTALLED;
  if (!gTeamingLibraryAvailable) return CNA_STATUS_NOT_SUPPORTED;
  if (list->Count > CNA_IF_PROPERTY_MAX) {
    LOG_ERROR("cnaTeamSetIfPropertyList(%s) %u properties exceed the list's room", ifName, list->Count);
    return CNA_STATUS_OUT_OF_RANGE;
  }
  auto team = cnaNewTeamRecord<vkTeam>();
  auto changes = cnaNewTeamRecord<vkTeamPropertyList>();
  if (!team || !changes) return CNA_STATUS_MEMORY_ALLOCATION;
  GUID g{};
  cnaStrToGUID(ifName, &g);
  if (CNA_STATUS st = vkGetTeamFromGUID(&g, team.get())) return st;
  const vkTeamPropertyList& props = team->Properties;
  const uint32_t have = std::min(props.PropertyCount, kVkMaxProperties);
  {
    // The lock covers the checks against the table and is released before the library call that
    // modifies the team.
    std::lock_guard<std::mutex> hold(gRowsLock);
    for (uint32_t i = 0; i < list->Count; ++i) {
      const CNA_IF_PROPERTY& p = list->Properties[i];
      // The table's kind, range and options decide, not what the caller sent.
      const IFPDescription* r = findIFPDescriptionById(p.PropId);
      if (!r) {
        LOG_ERROR("cnaTeamSetIfPropertyList(%s) Modified Property [ID=%u] unable to find wzvt identifier", ifName,
                  p.PropId);
        return CNA_STATUS_CONFIG_CONFLICT;
      }
      if (r->valueType == CNA_IF_PROP_VALUE_NUMERIC && (p.PropValue > r->maximum || p.PropValue < r->minimum)) {
        LOG_ERROR("cnaTeamSetIfPropertyList(%s) Modified Property [ID=%u] value [%u] is out of range", ifName, p.PropId,
                  p.PropValue);
        return CNA_STATUS_OUT_OF_RANGE;
      }
      // For a checksum offload row with options 0 to 3, a value of 4 ends here with OUT_OF_RANGE.
      if (r->valueType == CNA_IF_PROP_VALUE_OPTION && !optionAllowed(*r, p.PropValue)) {
        LOG_ERROR("cnaTeamSetIfPropertyList(%s) Modified Property [ID=%u] enum value [%u] is not found", ifName,
                  p.PropId, p.PropValue);
        return CNA_STATUS_OUT_OF_RANGE;
      }
      // Tells a property the team lacks, which is an error, from one that already has the wanted
      // value, which counts as found but adds no change.
      bool found = false;
      for (uint32_t t = 0; t < have; ++t) {
        const vkTeamProperty& e = props.Properties[t];
        if (e.PropertyId != r->libId) continue;
        found = true;
        if (e.Value == p.PropValue || changes->PropertyCount >= kVkMaxProperties) continue;
        vkTeamProperty& c = changes->Properties[changes->PropertyCount++];
        // The library's own entry is copied whole and just its value replaced, so identifier, name
        // and the remaining fields stay as the library reported them.
        c = e;
        c.Value = p.PropValue;
      }
      if (!found) {
        LOG_ERROR("cnaTeamSetIfPropertyList(%s) Modified Property [ID=%u, wzvtID=%u] not found for this team", ifName,
                  p.PropId, r->libId);
        return CNA_STATUS_NOT_FOUND;
      }
    }
  }
  // Asking for the values already in force succeeds without touching the team.
  if (changes->PropertyCount == 0) {
    LOG_INFO("cnaTeamSetIfPropertyList(%s) no properties changed - return success", ifName);
    return CNA_STATUS_SUCCESS;
  }
  if (WZVT_STATUS st = cna_wzvt_modify_team_properties(team.get(), changes.get()); st != WZVT_STATUS_SUCCESS) {
    LOG_ERROR("cnaTeamSetIfPropertyList(%s) cna_wzvt_modify_team_properties() failed with error %u", ifName, st);
    return CNA_STATUS_WZVTAPI_ERROR;
  }
  return CNA_STATUS_SUCCESS;
}
