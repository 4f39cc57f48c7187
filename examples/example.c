/*
 * A small caller of the management interface: loads the library, prints what
 * it is and what it sees, and unloads it. With no host named it runs on the
 * simulated host's embedded default machine.
 */
#include <stdio.h>

#include "netMIVOAPI.h"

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

  cnaFreeLibrary();
  return 0;
}
