// The host's network interfaces as the library's callers see them: every
// Ethernet-like interface Windows lists, plus the teams, VLANs and members
// that only the maker's teaming software knows.
#include "cnaInterfacesCache.h"
#include "cnaInterfaces.h"

#include "cnaCommon.h"
#include "cnaConversions.h"
#include "cnaHostSnapshot.h"
#include "cnaMVCache.h"
#include "cnaPorts.h"
#include "cnaVkPorts.h"
#include "cnaProperties.h"
#include "cnaTeams.h"
#include "cnaUtil.h"
#include "cnaWMI.h"
#include "netMIVOAPIMain.h"
#include "plat/host.h"
#include "wzhw.h"
#include "wztools.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#define CNA_LOG_UNIT "cnaInterfacesWindows"
#include "cnaLog.h"

namespace {


constexpr uint32_t kMaxMembers = 256;
// Counts read from the property file are never trusted beyond this: each
// port becomes a record.
constexpr uint32_t kMaxDemoCount = 32;
constexpr uint32_t kMaxRegistryAdapters = 64;

bool sameMac(const MACADDR& a, const MACADDR& b) { return std::memcmp(a.addr, b.addr, 6) == 0; }
bool zeroMac(const MACADDR& a) {
  static const uint8_t zero[8] = {};
  return std::memcmp(a.addr, zero, 6) == 0;
}

bool sameName(const cnaInterface& r, const std::string& name) { return std::strcmp(r.name, name.c_str()) == 0; }

int findNoCase(const std::vector<cnaInterface>& list, const std::string& name) {
  for (size_t i = 0; i < list.size(); ++i)
    if (strEqualNoCase(list[i].name, name.c_str()) == 0) return static_cast<int>(i);
  return -1;
}

std::string ansi(const char16_t* text) { return cnaWStrToStr(text); }


// MTU as frame size: a value just below a standard frame is raised to it.
uint32_t frameSizeOfMtu(uint32_t m) {
  if (m < 1514 && 1514 - m < 50) return 1514;
  if (m < 9014 && 9014 - m < 50) return 9014;
  return m;
}

std::string macText(const MACADDR& m) { return cnaMACAddrToStr(m); }

void traceRecord(const cnaInterface& r) {
  std::string cur = macText(r.currentMAC), ph = macText(r.permanentMAC);
  LOG_TRACE("**IF=%s;Ifidx=%d;Stat=%x;FStat=%x;OSFlg=%x;Port=%x;iQ=%d;iT=%d;iV=%d;iS=%d;Vid=%d;IfType=%d;MTU=%d;"
            "CurMac=%s;PhMac=%s;Alias=%s;Desc=%s",
            r.name, int(r.ifIndex), r.status, unsigned(r.operStatus), r.osFlags, r.portNumber, r.isTarvex, r.isTeam,
            r.isVLAN, r.isSlave, r.vlanId, int(r.ifType), int(r.MTU), cur.c_str(), ph.c_str(), r.alias, r.description);
}

// The port number of one of the maker's physical interfaces: from the cache,
// else from a port opened by MAC.
void assignPortNumber(cnaInterface& r, bool logFailure) {
  {
    // Not held over the opens below: they take the access mutex, which comes first.
    CacheRecordsGuard records;
    const CacheCNAPort* c = FindCacheCNAPortByMacAddr(r.permanentMAC.addr);
    if (!c) c = FindCacheCNAPortByMacAddr(r.currentMAC.addr);
    if (c) {
      r.portNumber = cacheCNAPortNumber(c);
      return;
    }
  }
  CNA_HANDLE h = 0;
  CNA_STATUS st = cnaOpenPortByPhysMACAddr(r.permanentMAC, &h);
  if (st != CNA_STATUS_SUCCESS) st = cnaOpenPortByPhysMACAddr(r.currentMAC, &h);
  if (st == CNA_STATUS_SUCCESS) {
    uint32_t pn = 0;
    if (cnaGetPortNo(h, &pn) == CNA_STATUS_SUCCESS) r.portNumber = pn;
    cnaClosePort(h);
  } else if (logFailure) {
    LOG_INFO("Unable to cnaOpenPortByPhysMACAddr() IsTarvex=%d; IsVLAN=%d; IsTeam=%d; status=%d; ErrorMessage=%s; "
             "Description: %s",
             r.isTarvex, r.isVLAN, r.isTeam, int(st), cnaGetStatusDescription(st), r.description);
  }
}

// A record of an interface that Windows does not list.
cnaInterface unlistedRecord(const std::string& name, const std::string& description) {
  cnaInterface r{};
  cnaCopyField(r.name, name);
  cnaCopyField(r.description, description);
  r.ifType = plat::kIfTypeEthernet;
  r.status = 2;
  return r;
}

void sortByDescription(std::vector<cnaInterface>& list) {
  std::stable_sort(list.begin(), list.end(), [](const cnaInterface& a, const cnaInterface& b) {
    return compareInterfaceDescription(&a, &b) < 0;
  });
}

// Hands the records out in one library allocation.
CNA_STATUS deliver(const std::vector<cnaInterface>& list, cnaInterface** out, uint32_t* count) {
  if (list.empty()) return CNA_STATUS_SUCCESS;
  auto* block = static_cast<cnaInterface*>(std::calloc(list.size(), sizeof(cnaInterface)));
  if (!block) return CNA_STATUS_MEMORY_ALLOCATION;
  std::memcpy(block, list.data(), list.size() * sizeof(cnaInterface));
  *out = block;
  *count = static_cast<uint32_t>(list.size());
  return CNA_STATUS_SUCCESS;
}

// ---- demo road ----------------------------------------------------------------
CNA_STATUS demoInterfaces(std::vector<cnaInterface>& list) {
  cnaPropertyFilePtr file(openSharedPropertiesFile());
  if (!file) return CNA_STATUS_SUCCESS;
  uint32_t hbaCount = 0;
  if (CNA_STATUS st = demoGetUINT32(file.get(), "host.cna.ethernet.hba.count", &hbaCount)) return st;
  hbaCount = std::min(hbaCount, kMaxDemoCount);
  char key[160];
  for (uint32_t a = 0; a < hbaCount; ++a) {
    uint32_t ports = 0;
    std::snprintf(key, sizeof key, "host.cna.ethernet.hba.%d.port.count", int(a));
    if (demoGetUINT32(file.get(), key, &ports) != CNA_STATUS_SUCCESS) continue;
    ports = std::min(ports, kMaxDemoCount);
    for (uint32_t p = 0; p < ports; ++p) {
      cnaInterface r{};
      auto k = [&](const char* field) {
        std::snprintf(key, sizeof key, "host.cna.ethernet.hba.%d.port.%d.%s", int(a), int(p), field);
        return key;
      };
      demoGetMACADDR(file.get(), k("assigned.mac.address"), &r.currentMAC);
      demoGetMACADDR(file.get(), k("mac.address"), &r.permanentMAC);
      demoGetString(file.get(), k("Name"), r.name, sizeof r.name);
      demoGetString(file.get(), k("Description"), r.description, sizeof r.description);
      demoGetString(file.get(), k("port.alias"), r.alias, sizeof r.alias);
      demoGetUINT32(file.get(), k("ifindex"), &r.ifIndex);
      demoGetUINT32(file.get(), k("Status"), &r.status);
      demoGetUINT32(file.get(), k("IfType"), &r.ifType);
      demoGetBOOLEAN(file.get(), k("IsTeam"), &r.isTeam);
      demoGetBOOLEAN(file.get(), k("IsVLAN"), &r.isVLAN);
      demoGetBOOLEAN(file.get(), k("IsSlave"), &r.isSlave);
      r.portNumber = p;
      r.isTarvex = 1;
      list.push_back(r);
    }
  }
  sortByDescription(list);
  return CNA_STATUS_SUCCESS;
}

// ---- live road ------------------------------------------------------------------
void traceTeamingLists() {
  std::unique_ptr<vkAdapterList> adapters(new (std::nothrow) vkAdapterList{});
  if (adapters) {
    WZVT_STATUS st = cna_wzvt_get_all_adapters_list(adapters.get());
    if (st != WZVT_STATUS_SUCCESS) {
      LOG_ERROR("cna_wzvt_get_all_adapters_list() failed with error %i:%s", int(st),
                ansi(cna_wzvt_get_error_string(st)).c_str());
    } else {
      for (uint32_t i = 0; i < std::min(adapters->Count, kVkMaxAdapters); ++i) {
        const vkAdapter& a = adapters->Adapters[i];
        LOG_TRACE("adapter GUID=%s; name=%s; hwid=%s; location=%s; directBind=%u; cna=%u; npar=%u",
                  cnaGUIDToStr(&a.AdapterGUID), cnaWideFieldText(a.AdapterName).c_str(), cnaWideFieldText(a.HardwareId).c_str(),
                  cnaWideFieldText(a.LocationId).c_str(), a.bDirectBind, a.bIsCNA, a.bIsNPAR);
      }
    }
  }
  std::unique_ptr<vkTeamsList> teams(new (std::nothrow) vkTeamsList{});
  if (teams) {
    WZVT_STATUS st = cna_wzvt_get_teams_list(teams.get());
    if (st != WZVT_STATUS_SUCCESS) {
      LOG_ERROR("cna_wzvt_get_teams_list() failed with error %i:%s", int(st), ansi(cna_wzvt_get_error_string(st)).c_str());
    } else {
      for (uint32_t i = 0; i < std::min(teams->TeamCount, kVkMaxTeams); ++i) {
        const vkTeam& t = teams->Teams[i];
        LOG_TRACE("team name=%s; GUID=%s; VLANs=%u", cnaWideFieldText(t.TeamName).c_str(), cnaGUIDToStr(&t.TeamGuid), t.VirtualsList.VirtualsCount);
      }
    }
  }
}

cnaInterface recordOfEntry(const plat::AdapterAddresses& e) {
  cnaInterface r{};
  cnaCopyField(r.description, ansi(e.description.c_str()));
  r.ifIndex = e.ifIndex;
  if (!(e.flags & plat::kIpAdapterIpv4Enabled) && (e.flags & plat::kIpAdapterIpv6Enabled)) {
    LOG_INFO("IPv4Disabled, ignoring ifindex %d, using v6ifindex %d", int(e.ifIndex), int(e.ipv6IfIndex));
    r.ifIndex = e.ipv6IfIndex;
  }
  r.ifType = e.ifType;
  r.operStatus = static_cast<uint16_t>(e.operStatus);
  r.osFlags = e.flags;
  cnaCopyField(r.name, e.adapterName);
  if (e.physicalAddress.size() <= 6) {
    if (!e.physicalAddress.empty()) std::memcpy(r.currentMAC.addr, e.physicalAddress.data(), e.physicalAddress.size());
  } else {
    wmiGetCurrentAddressByGUID(r.name, r.currentMAC.addr);
  }
  wmiGetPermanentAddressByGUID(r.name, r.permanentMAC.addr);
  cnaCopyField(r.alias, ansi(e.friendlyName.c_str()));
  r.MTU = frameSizeOfMtu(e.mtu);
  r.status = (e.operStatus == 1 || e.operStatus == 3) ? e.operStatus : 2;
  return r;
}

void markFromSetupApi(cnaInterface& r) {
  nicInfo* raw = nullptr;
  if (cnaGetSetupAPIInfo(r.name, &raw) == CNA_STATUS_SUCCESS) {
    nicInfoPtr info(raw);
    r.isTarvex = info->deviceInstanceId && isTarvexPnpId(info->deviceInstanceId->c_str()) ? 1 : 0;
  }
}

void markFromDeviceAttr(cnaInterface& r, std::vector<std::string>& members) {
  deviceAttr attr;
  if (getDeviceAttrFromGUID(r.name, &attr) != CNA_STATUS_SUCCESS) {
    LOG_WARNING("cnaGetInterfaces: getDeviceAttrFromGUID(%s) failed", r.name);
  } else {
    r.isTarvex = attr.isTarvex != 0;
    r.isVLAN = attr.isVLAN != 0;
    r.isTeam = attr.isVirtual && !attr.isVLAN && (attr.teamId != 0 || attr.teamName[0] != '\0');
    r.vlanId = static_cast<uint16_t>(attr.vlanId);
    uint32_t n = std::min<uint32_t>(attr.memberCount, 32);
    for (uint32_t i = 0; i < n; ++i) {
      std::string m(attr.members[i], strnlen(attr.members[i], sizeof attr.members[i]));
      if (members.size() < kMaxMembers && std::find(members.begin(), members.end(), m) == members.end())
        members.push_back(m);
    }
  }
  if (!r.isTarvex) {
    // An ID that cannot be read leaves the registry's in place.
    uint16_t vid = r.vlanId;
    if (wmiGetVlanIdByGUID(r.name, &vid) == CNA_STATUS_SUCCESS) {
      r.vlanId = vid;
      if (vid != 0) r.isVLAN = 1;
    }
  }
}

CNA_STATUS appendRegistrySlaveInterfaces(std::vector<cnaInterface>& list) {
  char names[WZ_MAX_PORTS][WZ_PORT_NAME_LEN] = {};
  uint32_t count = WZ_MAX_PORTS;
  WZ_STATUS wz = wz_get_adapter_ports(names, &count);
  if (wz != WZ_STATUS_SUCCESS) {
    LOG_ERROR("wz_get_adapter_ports() failed with error %d", int(wz));
    return cnaMapWZToolsStatus(wz);
  }
  count = std::min<uint32_t>(count, WZ_MAX_PORTS);
  auto listed = [&](const std::string& id) {
    for (uint32_t i = 0; i < count; ++i)
      if (std::strncmp(names[i], id.c_str(), WZ_PORT_NAME_LEN) == 0) return true;
    return false;
  };
  if (!plat::regKeyExists(kNetClassKeyPath)) {
    LOG_ERROR("appendRegistrySlaveInterfaces: RegOpenKeyEx(%s) failed", kNetClassKeyPath);
    return CNA_STATUS_SYSTEM_CALL_FAILED;
  }
  for (const std::string& sub : plat::regSubkeys(kNetClassKeyPath)) {
    std::string key = std::string(kNetClassKeyPath) + "\\" + sub;
    auto id = plat::regGetValue(key, "NetCfgInstanceId");
    auto comp = plat::regGetValue(key, "ComponentID");
    if (!id || id->type != plat::RegType::String || id->str.size() >= 128) continue;
    if (!comp || comp->type != plat::RegType::String || comp->str.size() >= 256) continue;
    if (!listed(id->str)) continue;
    deviceAttr attr;
    if (getDeviceAttrFromRegistry(key, id->str.c_str(), &attr) != CNA_STATUS_SUCCESS || !attr.isTarvex) continue;
    if (std::any_of(list.begin(), list.end(), [&](const cnaInterface& r) { return sameName(r, id->str); })) continue;

    cnaInterface r = unlistedRecord(id->str, "");
    r.isTarvex = 1;
    r.isTeam = attr.isVirtual && attr.teamId != 0 && attr.vlanId == 0;
    r.isVLAN = attr.isVirtual && attr.vlanId != 0;
    r.isSlave = 1;
    if (r.isTeam) {
      getVirtualMiniportDescription(sub.c_str(), r.description, sizeof r.description);
      char bindings[1024];
      uint32_t bound = 0;
      if (getVTInterfaceBindings(r.name, bindings, sizeof bindings, &bound) == CNA_STATUS_SUCCESS && bound >= 1) {
        wmiGetPermanentAddressByGUID(bindings, r.permanentMAC.addr);
        wmiGetCurrentAddressByGUID(bindings, r.currentMAC.addr);
      }
    } else {
      getNDisInstanceNameFromDeviceGUID(r.name, r.description, sizeof r.description);
      r.description[sizeof r.description - 1] = '\0';
      wmiGetPermanentAddressByGUID(r.name, r.permanentMAC.addr);
      wmiGetCurrentAddressByGUID(r.name, r.currentMAC.addr);
      if (zeroMac(r.permanentMAC) && zeroMac(r.currentMAC)) {
        r.isTarvex = 0;
        r.isSlave = r.isTeam = r.isVLAN = 1;
        LOG_TRACE("appendRegistrySlaveInterfaces(): ***Set to NON-TARVEX, I/F is DISABLED (NULL MACs) guid=%s; Desc: %s; ",
                  r.name, r.description);
      }
    }
    std::string cur = macText(r.currentMAC), ph = macText(r.permanentMAC);
    LOG_TRACE("appendRegistrySlaveInterfaces(): guid=%s; iQ=%d; iT=%d; iV=%d; iS=%d; Stat=%u; Desc: %s; CurMac=%s; "
              "PhMac=%s",
              r.name, r.isTarvex, r.isTeam, r.isVLAN, r.isSlave, r.status, r.description, cur.c_str(), ph.c_str());
    if (r.isTarvex && !r.isVLAN && !r.isTeam) assignPortNumber(r, false);
    list.push_back(r);
  }
  return CNA_STATUS_SUCCESS;
}

CNA_STATUS legacyRoad(std::vector<cnaInterface>& list, std::vector<std::string>& members) {
  if (CNA_STATUS st = appendRegistrySlaveInterfaces(list)) {
    LOG_ERROR("appendRegistrySlaveInterfaces() failed with error %d:%s", int(st), cnaGetStatusDescription(st));
    list.clear();
    return st;
  }
  std::vector<cnaTeamAdapterEntry> regList(kMaxRegistryAdapters);
  uint32_t regCount = kMaxRegistryAdapters;
  CNA_STATUS result = cnaGetTeamVLANAdapterRegistryList(regList.data(), &regCount);
  if (result != CNA_STATUS_SUCCESS)
    LOG_WARNING("cnaGetTeamVLANAdapterRegistryList() failed with error %d:%s", int(result),
                cnaGetStatusDescription(result));
  regCount = std::min<uint32_t>(regCount, kMaxRegistryAdapters);
  for (cnaInterface& r : list) {
    bool member = std::any_of(members.begin(), members.end(), [&](const std::string& m) { return sameName(r, m); });
    bool inReg = false;
    for (uint32_t i = 0; i < regCount && !member; ++i)
      if (std::strncmp(r.name, regList[i].guid, sizeof regList[i].guid) == 0) inReg = true;
    if (!member && !inReg) continue;
    if (!r.isSlave) {
      if (member)
        LOG_TRACE("***Converting to slave Port I/F=%s; Desc=%s", r.name, r.description);
      else
        LOG_TRACE("***Converting to slave(regAdapterList) Port I/F=%s; Desc=%s", r.name, r.description);
    }
    r.isSlave = 1;
  }
  // A team or VLAN reports the permanent MAC of the member whose address it carries.
  for (const cnaInterface& s : list) {
    if (!s.isTarvex || !s.isSlave) continue;
    for (cnaInterface& r : list)
      if (r.isTarvex && !r.isSlave && sameMac(r.currentMAC, s.currentMAC)) r.permanentMAC = s.permanentMAC;
  }
  for (cnaInterface& r : list) {
    r.portNumber = 0;
    if (r.isTarvex && !r.isVLAN && !r.isTeam) assignPortNumber(r, true);
    const uint8_t* p = r.permanentMAC.addr;
    const uint8_t* c = r.currentMAC.addr;
    LOG_INFO("PhyMac=%2.2x:%2.2x:%2.2x:%2.2x:%2.2x:%2.2x, CurrentLAAMAC=%2.2x:%2.2x:%2.2x:%2.2x:%2.2x:%2.2x, Desc=%s", p[0],
             p[1], p[2], p[3], p[4], p[5], c[0], c[1], c[2], c[3], c[4], c[5], r.description);
  }
  sortByDescription(list);
  return result;
}

void teamingRoad(std::vector<cnaInterface>& list) {
  std::unique_ptr<vkTeamsList> teams(new (std::nothrow) vkTeamsList{});
  // Teams that Windows does not list.
  if (teams && cna_wzvt_get_teams_list(teams.get()) == WZVT_STATUS_SUCCESS) {
    for (uint32_t i = 0; i < std::min(teams->TeamCount, kVkMaxTeams); ++i) {
      const vkTeam& t = teams->Teams[i];
      std::string guid = cnaGUIDToStr(&t.TeamGuid);
      if (t.TeamType == kVkTeamVlanCarrier || findNoCase(list, guid) >= 0) continue;
      cnaInterface r = unlistedRecord(guid, cnaWideFieldText(t.TeamName));
      r.isTarvex = r.isTeam = r.isSlave = 1;
      std::memcpy(r.currentMAC.addr, t.TeamMac, 6);
      std::memcpy(r.permanentMAC.addr, t.TeamMac, 6);
      list.push_back(r);
    }
  }
  // Physical adapters that Windows does not list.
  LOG_TRACE("cnaGetInterfaces: load physical adapters that are missing from interfaces list");
  std::unique_ptr<vkAdapterList> unteamed(new (std::nothrow) vkAdapterList{});
  WZVT_STATUS st = unteamed ? cna_wzvt_get_unteamed_adapters_list(unteamed.get()) : WZVT_STATUS_COM_FAILURE;
  if (st != WZVT_STATUS_SUCCESS) {
    LOG_ERROR("cnaGetInterfaces: cna_wzvt_get_unteamed_adapters_list() failed with error %u", st);
  } else {
    for (uint32_t i = 0; i < std::min(unteamed->Count, kVkMaxAdapters); ++i) {
      const vkAdapter& a = unteamed->Adapters[i];
      std::string guid = cnaGUIDToStr(&a.AdapterGUID);
      if (findNoCase(list, guid) >= 0) continue;
      LOG_TRACE("cnaGetInterfaces: adding physical adapter %s", guid.c_str());
      cnaInterface r = unlistedRecord(guid, cnaWideFieldText(a.AdapterName));
      r.portNumber = getPciFunctionFromLocation(cnaWideFieldText(a.LocationId).c_str());
      if (a.bDirectBind) {
        r.isTarvex = 1;
        WZ_HANDLE h = nullptr;
        WZ_STATUS wz = cna_open_handle(guid.c_str(), &h);
        if (wz != WZ_STATUS_SUCCESS) {
          LOG_TRACE("cnaGetInterfaces: cna_open_handle(%s) failed with error %u", guid.c_str(), wz);
          continue;
        }
        uint32_t link = 1;
        if (wz_get_link_status(h, &link) == WZ_STATUS_SUCCESS && link == 0) r.status = 1;
        if (WZ_STATUS m = cna_get_permanent_mac(h, r.permanentMAC.addr, 6)) LOG_TRACE("cna_get_permanent_mac() failed with error %u", m);
        if (WZ_STATUS m = cna_get_current_mac(h, r.currentMAC.addr, 6)) LOG_TRACE("cna_get_current_mac() failed with error %u", m);
        cna_close_handle(h);
        cnaJumboFramesConfig jumbo{};
        if (vkGetJumboFramesConfig(guid.c_str(), &jumbo) == CNA_STATUS_SUCCESS) r.MTU = jumbo.rxMaxFrameSize;
        for (const cnaInterface& e : list)
          if (sameMac(e.currentMAC, r.currentMAC)) r.isSlave = 1;
      }
      list.push_back(r);
    }
  }
  // Members and VLANs of every team.
  st = teams ? cna_wzvt_get_teams_list(teams.get()) : WZVT_STATUS_COM_FAILURE;
  if (st != WZVT_STATUS_SUCCESS) {
    LOG_ERROR("cnaGetInterfaces: cna_wzvt_get_teams_list() failed with error %u", st);
  } else {
    for (uint32_t i = 0; i < std::min(teams->TeamCount, kVkMaxTeams); ++i) {
      const vkTeam& t = teams->Teams[i];
      for (uint32_t m = 0; m < std::min(t.MemberCount, kVkMaxMembers); ++m) {
        const vkAdapter& a = t.Members[m];
        std::string guid = cnaGUIDToStr(&a.AdapterGUID);
        int at = findNoCase(list, guid);
        if (at < 0) {
          cnaInterface r = unlistedRecord(guid, cnaWideFieldText(a.AdapterName));
          r.isTarvex = isTarvexPnpId(cnaWideFieldText(a.HardwareId).c_str());
          r.portNumber = getPciFunctionFromLocation(cnaWideFieldText(a.LocationId).c_str());
          wmiGetPermanentAddressByGUID(r.name, r.permanentMAC.addr);
          wmiGetCurrentAddressByGUID(r.name, r.currentMAC.addr);
          list.push_back(r);
          at = static_cast<int>(list.size() - 1);
        }
        cnaInterface& r = list[at];
        r.isSlave = 1;
        r.isTeam = r.isVLAN = 0;
        r.vlanId = 0;
      }
      std::string teamName = "[" + cnaWideFieldText(t.TeamName) + "]";
      for (uint32_t v = 0; v < std::min(t.VirtualsList.VirtualsCount, kVkMaxVirtuals); ++v) {
        const vkVirtual& vl = t.VirtualsList.Virtuals[v];
        std::string guid = cnaGUIDToStr(&vl.VirtualGuid);
        std::string vlanName = "[" + cnaWideFieldText(vl.VirtualName) + "]";
        int at = findNoCase(list, guid);
        if (at >= 0) {
          cnaInterface& r = list[at];
          if (std::strncmp(r.description, vlanName.c_str(), vlanName.size()) != 0)
            cnaCopyField(r.description, vlanName + teamName + ":" + r.description);
        } else {
          cnaInterface r{};
          cnaCopyField(r.name, guid);
          cnaCopyField(r.description, vlanName + teamName + ":Tarvex Teaming Virtual Adapter");
          r.ifType = plat::kIfTypeEthernet;
          std::memcpy(r.currentMAC.addr, t.TeamMac, 6);
          std::memcpy(r.permanentMAC.addr, t.TeamMac, 6);
          list.push_back(r);
          at = static_cast<int>(list.size() - 1);
        }
        cnaInterface& r = list[at];
        r.isTarvex = 1;
        r.isSlave = r.isTeam = 0;
        r.isVLAN = 1;
        // The VLAN ID of a tagged VLAN; an untagged one has none.
        r.vlanId = vl.bTagged == 1 ? static_cast<uint16_t>(vl.VlanId) : 0;
      }
    }
  }
  for (cnaInterface& r : list) {
    r.cnaEnabled = 0;
    if (!r.isTarvex || r.isTeam || r.isVLAN) continue;
    GUID g{};
    cnaStrToGUID(r.name, &g);
    r.cnaEnabled = cna_wzvt_is_adapter_cna_enabled(&g) == WZVT_STATUS_ADAPTER_CNA_ENABLED;
  }
}

CNA_STATUS liveInterfaces(std::vector<cnaInterface>& list) {
  // Every interface's lookups share one reading of the host's lists.
  HostSnapshotScope snapshot;
  const bool teaming = gTeamingLibraryAvailable != 0;
  if (teaming) traceTeamingLists();
  std::vector<plat::AdapterAddresses> entries;
  if (CNA_STATUS st = getEnetAdapterAddresses(&entries)) {
    LOG_ERROR("getEnetAdapterAddresses() failed with status %d", int(st));
    return st;
  }
  std::vector<std::string> members;
  for (const plat::AdapterAddresses& e : entries) {
    if (e.ifType == plat::kIfTypeSoftwareLoopback || e.ifType == plat::kIfTypeTunnel) continue;
    cnaInterface r = recordOfEntry(e);
    if (teaming)
      markFromSetupApi(r);
    else
      markFromDeviceAttr(r, members);
    traceRecord(r);
    list.push_back(r);
  }
  entries.clear();
  if (!teaming) return legacyRoad(list, members);
  teamingRoad(list);
  return CNA_STATUS_SUCCESS;
}

CNA_STATUS interfaceByName(const char* name, cnaInterface* out, uint8_t refresh, bool lastWins) {
  // Demo records without a name key have an empty one: "" names no interface.
  if (!*name) return CNA_STATUS_NOT_FOUND;
  cnaInterface* list = nullptr;
  uint32_t count = 0;
  if (CNA_STATUS st = cnaGetInterfacesV2(&list, &count, refresh)) return st;
  CNA_STATUS result = CNA_STATUS_NOT_FOUND;
  for (uint32_t i = 0; i < count; ++i)
    if (std::strncmp(list[i].name, name, sizeof list[i].name) == 0) {
      *out = list[i];
      result = CNA_STATUS_SUCCESS;
      if (!lastWins) break;
    }
  if (list) cnaFreeMem(list);
  return result;
}

}  // namespace

int compareInterfaceDescription(const cnaInterface* a, const cnaInterface* b) {
  return std::strncmp(a->description, b->description, sizeof a->description);
}

uint32_t getPortInterface(CNA_HANDLE port, cnaInterface* out, uint8_t refresh) {
  if (out == nullptr) return CNA_STATUS_INVALID_PARAMETER;
  uint8_t phys[8] = {};
  if (CNA_STATUS st = cnaGetPhysicalMACAddress(port, phys)) {
    LOG_TRACE("getPortInterface: cnaGetPhysicalMACAddress() failed with error %u", st);
    return st;
  }
  MACADDR cur{};
  if (CNA_STATUS st = cnaGetPortCurrentAddr(port, &cur, 1)) {
    LOG_TRACE("getPortInterface: cnaGetPortCurrentAddr() failed with error %u", st);
    return st;
  }
  cnaInterface* list = nullptr;
  uint32_t count = 0;
  if (CNA_STATUS st = cnaGetInterfacesV2(&list, &count, refresh)) return st;
  CNA_STATUS result = CNA_STATUS_NOT_FOUND;
  for (uint32_t i = 0; i < count; ++i) {
    const cnaInterface& r = list[i];
    bool match = std::memcmp(r.permanentMAC.addr, phys, 6) == 0 || std::memcmp(r.currentMAC.addr, cur.addr, 6) == 0;
    if (match && r.isTarvex && !r.isTeam && !r.isVLAN) {
      *out = r;
      result = CNA_STATUS_SUCCESS;
    }
  }
  if (list) cnaFreeMem(list);
  return result;
}

uint32_t findInterfaceByName(const char* name, cnaInterface* out) {
  if (name == nullptr || out == nullptr) return CNA_STATUS_INVALID_PARAMETER;
  return interfaceByName(name, out, 0, true);
}

// ---- exports ----------------------------------------------------------------------

CNA_EXPORT CNA_STATUS cnaGetInterfaces(cnaInterface** interfaces, uint32_t* count) {
  if (interfaces == nullptr || count == nullptr) return CNA_STATUS_INVALID_PARAMETER;
  *interfaces = nullptr;
  *count = 0;
  if (!gLibraryLoaded) return CNA_STATUS_LIBRARY_NOT_LOADED;
  std::vector<cnaInterface> list;
  CNA_STATUS st = gDemoMode ? demoInterfaces(list) : liveInterfaces(list);
  if (list.empty()) return st;
  if (CNA_STATUS d = deliver(list, interfaces, count)) return d;
  return st;
}

CNA_EXPORT CNA_STATUS cnaGetInterfaceV2(const char* name, cnaInterface* out, uint8_t refresh) {
  if (!gLibraryLoaded) return CNA_STATUS_LIBRARY_NOT_LOADED;
  if (name == nullptr || out == nullptr) return CNA_STATUS_INVALID_PARAMETER;
  std::memset(out, 0, sizeof *out);
  return interfaceByName(name, out, refresh, false);
}

CNA_EXPORT CNA_STATUS cnaGetInterface(const char* name, cnaInterface* out) { return cnaGetInterfaceV2(name, out, 0); }

CNA_EXPORT CNA_STATUS cnaGetPortInterface(CNA_HANDLE port, cnaInterface* out) { return getPortInterface(port, out, 0); }
