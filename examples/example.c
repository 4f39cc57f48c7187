/*
 * netmivo_example: lists the adapters and ports the management library sees,
 * with their settings, and changes one setting when asked.
 *
 *   netmivo_example                              list adapters, ports, interfaces
 *   netmivo_example set-vlan <adapter> <port> <id>
 *                                                set a port's VLAN ID, read it back
 *   netmivo_example team <member> <member> <vlan id>
 *                                                create a failsafe team of two port
 *                                                interfaces with a VLAN, list it, delete it
 *
 * It runs on the simulated host named by NETMIVO_SIM_HOST, or on the embedded
 * default host when none is named; in demo mode (host.demomode=1 in the
 * agent.properties of the current directory) on the property file beside it.
 *
 * Each value is read once: live, without the cache, only the adapters and
 * their port addresses are listed; every setting comes from the snapshot
 * that cnaRefreshCacheData takes. (A live read of a device-management port's
 * settings runs the NIC tool many times, each with a pause of a second.)
 */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "netMIVOAPI.h"

static int failed(const char* what, CNA_STATUS status) {
  printf("%s: %s (status %u)\n", what, cnaGetStatusDescription(status), (unsigned)status);
  return 1;
}

/* Demo mode is switched on by the line "host.demomode=1" in the
 * agent.properties of the current directory, read by cnaLoadLibrary. */
static int demoSwitchOn(void) {
  char line[256];
  int on = 0;
  FILE* f = fopen("agent.properties", "r");
  if (f == NULL) return 0;
  while (fgets(line, sizeof line, f) != NULL)
    if (strncmp(line, "host.demomode=", 14) == 0) on = line[14] == '1' && (line[15] == '\0' || strchr("\r\n", line[15]));
  fclose(f);
  return on;
}

static int gDemo;

/* Demo adapters carry no PCI device ID, so they have no family. */
static const char* familyOf(CNA_HANDLE adapter) {
  if (gDemo) return NULL;
  if (cnaIsDraventAdapter(adapter)) return "Dravent";
  if (cnaIsR4VAdapter(adapter)) return "R4V";
  if (cnaIsCorlaAdapter(adapter)) return "Corla";
  if (cnaIsBrisaAdapter(adapter)) return "Brisa";
  return "unknown";
}

static const char* servedBy(CNA_HANDLE adapter) {
  if (gDemo) return "demo data";
  return cnaIsDraventAdapter(adapter) ? "device-management library" : "NIC driver";
}

static const char* flowControlText(uint32_t value) {
  switch (value) {
    case CNA_TOE_DISABLE: return "off";
    case CNA_TOE_RX_ENABLE: return "receive";
    case CNA_TOE_TX_ENABLE: return "transmit";
    case CNA_TOE_RX_TX_ENABLE: return "receive and transmit";
    default: return "not reported";
  }
}

static const char* linkText(const cnaLinkProperties* link) {
  static char text[64];
  static const char* const duplex[] = {"", "no duplex", "half duplex", "full duplex"};
  if (link->linkStatus != 1) return "down";
  if (link->linkSpeed >= 1000 && link->linkSpeed % 1000 == 0)
    snprintf(text, sizeof text, "up, %llu Gbit/s", (unsigned long long)(link->linkSpeed / 1000));
  else
    snprintf(text, sizeof text, "up, %llu Mbit/s", (unsigned long long)link->linkSpeed);
  if (link->duplex >= 1 && link->duplex <= 3) {
    strcat(text, ", ");
    strcat(text, duplex[link->duplex]);
  }
  return text;
}

/* A demo port's properties record carries only its place in the property
 * file; its settings are read one by one, each from its key. */
static CNA_STATUS demoPortProperties(CNA_HANDLE port, cnaPortProperties* p) {
  CNA_STATUS status = cnaGetPhysicalMACAddress(port, p->PhysicalAddr.addr);
  if (status == 0) status = cnaGetLinkProperties(port, &p->linkProperties);
  if (status == 0) status = cnaGetJumboFramesConfig(port, &p->jumboFramesConfig);
  if (status == 0) status = cnaGetFlowControl(port, &p->flowControl, NULL);
  if (status == 0) status = cnaGetPortVLANID(port, &p->portVLANID);
  if (status == 0) status = cnaGetRSSModeEnabled(port, &p->rssEnabled);
  return status;
}

/* A port with its settings, or (settings 0, a live adapter's port) with its
 * address only: its settings come from the snapshot. */
static void printPort(CNA_HANDLE adapter, uint32_t index, int settings) {
  CNA_HANDLE port = 0;
  cnaPortProperties p;
  uint8_t enabled = 0;
  CNA_STATUS status = cnaOpenPortByAdapter(adapter, index, &port);
  if (status != 0) {
    printf("  port %u: %s\n", (unsigned)index, cnaGetStatusDescription(status));
    return;
  }
  memset(&p, 0, sizeof p);
  if (!settings) {
    status = cnaGetPhysicalMACAddress(port, p.PhysicalAddr.addr);
    if (status == 0)
      printf("  port %u  MAC %s\n", (unsigned)index, cnaMACAddrToStr(p.PhysicalAddr));
    else
      printf("  port %u: MAC: %s\n", (unsigned)index, cnaGetStatusDescription(status));
    cnaClosePort(port);
    return;
  }
  status = gDemo ? demoPortProperties(port, &p) : cnaGetPortProperties(port, &p);
  if (status != 0) {
    printf("  port %u: properties: %s\n", (unsigned)index, cnaGetStatusDescription(status));
  } else {
    printf("  port %u  MAC %s, interface %.128s\n", (unsigned)index, cnaMACAddrToStr(p.PhysicalAddr),
           p.interfaceName[0] ? p.interfaceName : "(none)");
    printf("          link            %s\n", linkText(&p.linkProperties));
    printf("          max frame size  %u bytes\n", (unsigned)p.jumboFramesConfig.rxMaxFrameSize);
    printf("          flow control    %s\n", flowControlText(p.flowControl));
    printf("          port VLAN ID    %u%s\n", (unsigned)p.portVLANID, p.portVLANID == 0 ? " (untagged)" : "");
    printf("          RSS             %s, %u rings\n", p.rssEnabled ? "on" : "off", (unsigned)p.rssRingCount);
    status = cnaGetPortEnabled(port, &enabled);
    printf("          enabled         %s\n", status != 0 ? cnaGetStatusDescription(status) : enabled ? "yes" : "no");
  }
  cnaClosePort(port);
}

/* An adapter with its ports: with their settings, or (settings 0) their
 * addresses only. */
static void printAdapter(uint32_t index, int settings) {
  CNA_HANDLE adapter = 0;
  adapterProperties a;
  uint32_t ports, i;
  const char* family;
  CNA_STATUS status = cnaOpenAdapter(index, &adapter);
  if (status != 0) {
    printf("adapter %u: %s\n", (unsigned)index, cnaGetStatusDescription(status));
    return;
  }
  memset(&a, 0, sizeof a);
  family = familyOf(adapter);
  status = cnaGetAdapterProperties(adapter, &a);
  if (status != 0 && status != CNA_STATUS_DRIVER_NOT_INSTALLED) {
    printf("adapter %u  family %s: properties: %s\n", (unsigned)index, family ? family : "-",
           cnaGetStatusDescription(status));
    cnaCloseAdapter(adapter);
    return;
  }
  printf("adapter %u  %.32s, serial number %.32s, %s%s%sserved by the %s\n", (unsigned)index, a.model, a.serialNumber,
         family ? "family " : "", family ? family : "", family ? ", " : "", servedBy(adapter));
  printf("           firmware %.32s, driver %.32s\n", a.firmwareVersion[0] ? a.firmwareVersion : "-",
         a.driverVersion[0] ? a.driverVersion : "not installed");
  /* The count comes with the properties; a port index past the end
   * answers CNA_STATUS_OUT_OF_RANGE. */
  ports = a.portCount;
  for (i = 0; i < ports; ++i) printPort(adapter, i, settings);
  cnaCloseAdapter(adapter);
}

static void printInterfaces(void) {
  cnaInterface* items = NULL;
  uint32_t count = 0, i;
  CNA_STATUS status = cnaGetInterfaces(&items, &count);
  if (status != 0) {
    failed("interfaces", status);
    return;
  }
  printf("host interfaces: %u (* one of the maker's adapters)\n", (unsigned)count);
  for (i = 0; i < count; ++i) {
    char role[24] = "";
    if (items[i].isVLAN)
      snprintf(role, sizeof role, ", VLAN %u", (unsigned)items[i].vlanId);
    else if (items[i].isTeam)
      snprintf(role, sizeof role, ", team");
    else if (items[i].isSlave)
      snprintf(role, sizeof role, ", team member");
    /* Demo interfaces may have no name or no description. */
    printf("  %c %.128s%s%.256s, %s%s\n", items[i].isTarvex ? '*' : ' ', items[i].name[0] ? items[i].name : "(no name)",
           items[i].description[0] ? " " : "", items[i].description, items[i].status == 1 ? "up" : "down", role);
  }
  cnaFreeMem(items);
}

/* Sets a port's VLAN ID through the NIC driver and reads it back from the
 * port itself (live byte 1), not from the cache. */
static int setVlan(uint32_t adapterIndex, uint32_t portIndex, uint32_t vlanId) {
  CNA_HANDLE adapter = 0, port = 0;
  uint32_t before = 0, after = 0;
  CNA_STATUS status = cnaOpenAdapter(adapterIndex, &adapter);
  if (status != 0) return failed("open adapter", status);
  status = cnaOpenPortByAdapter(adapter, portIndex, &port);
  if (status != 0) {
    cnaCloseAdapter(adapter);
    return failed("open port", status);
  }
  status = cnaGetPortVLANIDV2(port, &before, 1);
  if (status == 0) status = cnaSetPortVLANID(port, vlanId);
  if (status == 0) status = cnaGetPortVLANIDV2(port, &after, 1);
  if (status == 0)
    printf("adapter %u port %u: port VLAN ID %u, now %u\n", (unsigned)adapterIndex, (unsigned)portIndex,
           (unsigned)before, (unsigned)after);
  cnaClosePort(port);
  cnaCloseAdapter(adapter);
  return status == 0 ? 0 : failed("port VLAN ID", status);
}

/* A failsafe team of two port interfaces (their GUID names, as the host
 * interfaces list them) with one tagged VLAN, listed and deleted again. */
static int teamWithVlan(const char* first, const char* second, uint32_t vlanId) {
  CNA_TEAM_CONFIG config;
  CNA_TEAM_CONFIG back;
  CNA_VLAN_ID_ENTRY wanted;
  CNA_VLAN_ID_ENTRY* vlans = NULL;
  uint32_t vlanCount = 0, problem = 0, i;
  char team[128] = "";
  CNA_STATUS status = cnaGetDefaultTeamConfig(CNA_TEAM_ACTIVE_BACKUP, &config);
  if (status != 0) return failed("team defaults", status);
  config.MemberCount = 2;
  snprintf(config.Members[0], sizeof config.Members[0], "%s", first);
  snprintf(config.Members[1], sizeof config.Members[1], "%s", second);
  snprintf(config.u.activeBackup.UName, sizeof config.u.activeBackup.UName, "Example team");
  status = cnaCreateTeam(&config, team, sizeof team);
  if (status != 0) return failed("create team", status);
  printf("team %s created\n", team);
  memset(&wanted, 0, sizeof wanted);
  wanted.VLANId = (uint16_t)vlanId;
  wanted.Tagged = 1;
  status = cnaSetVLANIDList(team, &wanted, 1, &problem);
  if (status != 0) failed("set VLAN list", status);
  memset(&back, 0, sizeof back);
  if (status == 0) status = cnaGetTeamConfig(team, &back);
  if (status == 0) {
    printf("  %s, %s, %u members\n", back.u.activeBackup.UName, cnaTeamModeToStr(back.Mode),
           (unsigned)back.MemberCount);
    for (i = 0; i < back.MemberCount; ++i) printf("    member %s\n", back.Members[i]);
    status = cnaGetVLANIDList(team, &vlans, &vlanCount);
  }
  if (status == 0) {
    for (i = 0; i < vlanCount; ++i)
      printf("    VLAN %u%s, interface %s, %s\n", (unsigned)vlans[i].VLANId, vlans[i].Tagged ? " tagged" : " untagged",
             vlans[i].IfName, vlans[i].Name);
    if (vlans) cnaFreeMem(vlans);
  } else {
    failed("read team", status);
  }
  {
    CNA_STATUS deleted = cnaDeleteTeam(team);
    if (deleted != 0) return failed("delete team", deleted);
  }
  printf("team %s deleted\n", team);
  return status == 0 ? 0 : 1;
}

int main(int argc, char** argv) {
  char version[32] = "";
  uint32_t features = 0, liveCount = 0, count = 0, i;
  CNA_STATUS status;
  const char* host;
  int rc = 0;

  if (argc != 1 && !(argc == 5 && (strcmp(argv[1], "set-vlan") == 0 || strcmp(argv[1], "team") == 0))) {
    fprintf(stderr, "usage: %s [set-vlan <adapter> <port> <vlan id> | team <member> <member> <vlan id>]\n",
            argv[0]);
    return 2;
  }
  /* Read before the library names the default host it makes. */
  host = getenv("NETMIVO_SIM_HOST");
  gDemo = demoSwitchOn();
  if (gDemo)
    printf("host: none: demo mode answers from the property file, not from a host\n");
  else
    printf("host: %s\n", host && *host ? host : "the embedded default host (NETMIVO_SIM_HOST is not set)");
  status = cnaLoadLibrary();
  if (status != 0) return failed("cnaLoadLibrary", status);
  cnaGetVersion(version, sizeof version);
  cnaGetAPIFeatures(&features);
  printf("netMIVOAPI %s, API features 0x%08x\n", version, (unsigned)features);

  if (gDemo) {
    printf(
        "mode: demo (host.demomode=1 in ./agent.properties): adapters, ports and settings come from the "
        "agent.properties beside this program\n");
  } else {
    /* Live, without the cache, only the device-management library's
     * adapters are found; NIC-driver ports are opened from the cache. */
    status = cnaGetNumberOfAdapters(&liveCount);
    if (status != 0) failed("adapters seen live", status);
    /* Those answer live, each port through the device-management library;
     * their settings are shown once, from the snapshot below. */
    if (argc == 1) {
      printf("live, without the cache:\n");
      for (i = 0; i < liveCount; ++i) printAdapter(i, 0);
    }
    cnaSetCacheDataMode(1);
    status = cnaRefreshCacheData();
    if (status != 0) failed("cache refresh (partial results)", status);
  }
  status = cnaGetNumberOfAdapters(&count);
  if (status != 0) {
    rc = failed("adapters", status);
  } else {
    if (!gDemo)
      printf("mode: cache-data: %u adapters in the snapshot of every port; %u seen live without the cache "
             "(the device-management library's adapters only)\n",
             (unsigned)count, (unsigned)liveCount);
    if (argc == 5 && strcmp(argv[1], "team") == 0) {
      rc = teamWithVlan(argv[2], argv[3], (uint32_t)strtoul(argv[4], NULL, 0));
    } else if (argc == 5) {
      rc = setVlan((uint32_t)strtoul(argv[2], NULL, 0), (uint32_t)strtoul(argv[3], NULL, 0),
                   (uint32_t)strtoul(argv[4], NULL, 0));
    } else {
      for (i = 0; i < count; ++i) printAdapter(i, 1);
      printInterfaces();
    }
  }

  if (cnaIsCacheDataMode()) {
    cnaDeleteCacheData();
    cnaSetCacheDataMode(0);
  }
  cnaFreeLibrary();
  return rc;
}
