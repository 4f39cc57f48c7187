/*
 * A small caller of the management interface: loads the library, prints what
 * it is and what it sees, and unloads it. With no host named it runs on the
 * simulated host's embedded default machine.
 */
#include <stdio.h>
#include <string.h>

#include "netMIVOAPI.h"

/* The library tells where its data comes from only in its event log, so the
 * example keeps one and prints the lines that matter. */
static const char kLogFile[] = "netmivo-example.log";

static void printLogLines(const char* label, const char* marker) {
  char line[1100];
  FILE* log = fopen(kLogFile, "r");
  if (log == NULL) return;
  while (fgets(line, sizeof line, log) != NULL) {
    const char* at = strstr(line, marker);
    if (at != NULL) printf("%-16s: %s", label, at);
  }
  fclose(log);
}

/* The chip family of an open adapter, or the status text of the first test
 * that fails. */
static const char* adapterFamily(CNA_HANDLE adapter) {
  static const struct {
    const char* name;
    CNA_STATUS (*test)(CNA_HANDLE, CNA_BOOL*);
  } families[] = {
      {"Dravent", cnaGetIsDraventAdapter}, {"R4V", cnaGetIsR4VAdapter},
      {"Corla", cnaGetIsCorlaAdapter},     {"Brisa", cnaGetIsBrisaAdapter},
  };
  size_t i;
  for (i = 0; i < sizeof families / sizeof families[0]; ++i) {
    CNA_BOOL answer = 0;
    CNA_STATUS status = families[i].test(adapter, &answer);
    if (status != 0) return cnaGetStatusDescription(status);
    if (answer) return families[i].name;
  }
  return "unknown";
}

static void listAdapters(void) {
  uint32_t count = 0, i;
  CNA_STATUS status = cnaGetNumberOfAdapters(&count);
  if (status != 0) {
    printf("adapters        : %s\n", cnaGetStatusDescription(status));
    return;
  }
  printf("adapters        : %u\n", (unsigned)count);
  for (i = 0; i < count; ++i) {
    CNA_HANDLE adapter = 0;
    status = cnaOpenAdapter(i, &adapter);
    if (status != 0) {
      printf("  adapter %u     : %s\n", (unsigned)i, cnaGetStatusDescription(status));
      continue;
    }
    printf("  adapter %u     : family %s\n", (unsigned)i, adapterFamily(adapter));
    cnaCloseAdapter(adapter);
  }
}

/* The adapters as the cache of CNA ports knows them: serial number, model,
 * family and the back-end that serves them. */
static void listCachedAdapters(void) {
  uint32_t count = 0, i;
  CNA_STATUS status = cnaGetNumberOfAdapters(&count);
  if (status != 0) {
    printf("cached adapters : %s\n", cnaGetStatusDescription(status));
    return;
  }
  printf("cached adapters : %u\n", (unsigned)count);
  for (i = 0; i < count; ++i) {
    CNA_HANDLE adapter = 0;
    adapterProperties props;
    CNA_BOOL dravent = 0;
    status = cnaOpenAdapter(i, &adapter);
    if (status != 0) {
      printf("  adapter %u     : %s\n", (unsigned)i, cnaGetStatusDescription(status));
      continue;
    }
    memset(&props, 0, sizeof props);
    status = cnaGetAdapterProperties(adapter, &props);
    if (status != 0) {
      printf("  adapter %u     : %s\n", (unsigned)i, cnaGetStatusDescription(status));
    } else {
      /* Dravent adapters are served by the device-management library, the
       * R4V-generation families by the NIC driver. */
      const char* backEnd = "?";
      if (cnaGetIsDraventAdapter(adapter, &dravent) == 0) backEnd = dravent ? "device management" : "NIC driver";
      printf("  adapter %u     : %.32s, %.32s, family %s, back-end %s\n", (unsigned)i, props.serialNumber,
             props.model, adapterFamily(adapter), backEnd);
    }
    cnaCloseAdapter(adapter);
  }
}

/* The host's interfaces; "own" marks those of the maker's adapters, then
 * teams, their members and VLANs with their VLAN IDs. */
static void listInterfaces(void) {
  cnaInterface* items = NULL;
  uint32_t count = 0, i;
  CNA_STATUS status = cnaGetInterfaces(&items, &count);
  if (status != 0) {
    printf("interfaces      : %s\n", cnaGetStatusDescription(status));
    return;
  }
  printf("interfaces      : %u\n", (unsigned)count);
  for (i = 0; i < count; ++i) {
    char role[16] = "-";
    if (items[i].isVLAN)
      snprintf(role, sizeof role, "vlan %u", (unsigned)items[i].vlanId);
    else if (items[i].isTeam)
      snprintf(role, sizeof role, "team");
    else if (items[i].isSlave)
      snprintf(role, sizeof role, "member");
    printf("  %-38.38s %-4s %-8s %.48s\n", items[i].name, items[i].isTarvex ? "own" : "-", role, items[i].description);
  }
  cnaFreeMem(items);
}

static void printSetting(const char* label, CNA_STATUS status, unsigned value) {
  if (status == 0)
    printf("    %-12s: %u\n", label, value);
  else
    printf("    %-12s: %s\n", label, cnaGetStatusDescription(status));
}

/* The ports of the first NIC-driver adapter with a few of their settings,
 * read live. */
static void listPorts(void) {
  CNA_HANDLE adapter = 0;
  uint32_t index, count = 0;
  CNA_STATUS status = cnaGetNumberOfAdapters(&count);
  for (index = 0; status == 0 && index < count; ++index) {
    CNA_BOOL dravent = 1;
    status = cnaOpenAdapter(index, &adapter);
    if (status != 0) break;
    if (cnaGetIsDraventAdapter(adapter, &dravent) == 0 && !dravent) break;
    cnaCloseAdapter(adapter);
    adapter = 0;
  }
  if (status == 0 && adapter == 0) status = CNA_STATUS_NOT_FOUND;
  if (status != 0) {
    printf("ports           : %s\n", cnaGetStatusDescription(status));
    return;
  }
  printf("ports of adapter %u\n", (unsigned)index);
  for (index = 0; index < 8; ++index) {
    CNA_HANDLE port = 0;
    cnaJumboFramesConfig jumbo;
    cnaLinkProperties link;
    uint8_t rss = 0;
    uint32_t vlan = 0, flow = 0;
    status = cnaOpenPortByAdapter(adapter, index, &port);
    if (status != 0) {
      if (index == 0) printf("ports           : %s\n", cnaGetStatusDescription(status));
      break;
    }
    printf("  port %u\n", (unsigned)index);
    status = cnaGetJumboFramesConfigV2(port, &jumbo, 1);
    printSetting("frame size", status, status == 0 ? (unsigned)jumbo.rxMaxFrameSize : 0);
    status = cnaGetRSSModeEnabledV2(port, &rss, 1);
    printSetting("RSS", status, rss);
    status = cnaGetPortVLANIDV2(port, &vlan, 1);
    printSetting("VLAN ID", status, (unsigned)vlan);
    status = cnaGetFlowControl(port, &flow, NULL);
    printSetting("flow control", status, (unsigned)flow);
    status = cnaGetLinkProperties(port, &link);
    printSetting("link speed", status, status == 0 ? (unsigned)link.linkSpeed : 0);
    cnaClosePort(port);
  }
  cnaCloseAdapter(adapter);
}

int main(void) {
  char version[32];
  uint32_t features = 0;
  CNA_STATUS status;

  remove(kLogFile);
  cnaSetEventLogFile(kLogFile);
  cnaSetEventLogFilter(0);

  status = cnaLoadLibrary();
  if (status != 0) {
    fprintf(stderr, "cnaLoadLibrary failed: %s\n", cnaGetStatusDescription(status));
    return 1;
  }

  status = cnaGetVersion(version, sizeof version);
  printf("library version : %s\n", status == 0 ? version : cnaGetStatusDescription(status));
  status = cnaGetAPIFeatures(&features);
  if (status == 0)
    printf("API features    : 0x%08x\n", (unsigned)features);
  else
    printf("API features    : %s\n", cnaGetStatusDescription(status));

  printLogLines("demo mode", "DemoMode is ");

  listAdapters();

  {
    /* An alias read opens the shared property file. */
    char alias[64];
    CNA_HANDLE adapter = 0;
    if (cnaOpenAdapter(0, &adapter) == 0) {
      cnaGetAdapterAlias(adapter, alias, sizeof alias);
      cnaCloseAdapter(adapter);
    }
    printLogLines("property file", "Opening shared properties file ");
  }

  /* Adapters, interfaces and ports from the cache of CNA ports. */
  cnaSetCacheDataMode(1);
  status = cnaRefreshCacheData();
  if (status != 0) printf("cache refresh   : %s\n", cnaGetStatusDescription(status));
  listCachedAdapters();
  listInterfaces();
  listPorts();
  cnaDeleteCacheData();
  cnaSetCacheDataMode(0);

  cnaFreeLibrary();
  cnaSetEventLogFilter(5);
  remove(kLogFile);
  return 0;
}
