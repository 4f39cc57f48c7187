/*
 * A small caller of the management interface: loads the library, prints what
 * it is and what it sees, and unloads it. With no host named it runs on the
 * simulated host's embedded default machine.
 */
#include <stdio.h>

#include "netMIVOAPI.h"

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

int main(void) {
  char version[32];
  uint32_t features = 0;
  CNA_STATUS status;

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

  listAdapters();

  cnaFreeLibrary();
  return 0;
}
