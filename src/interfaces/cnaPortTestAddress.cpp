// The source address of a port's ping test: the IPv4 address of the port's
// interface (installed into the port tests at attach).
#include "cnaPortTestAddress.h"

#include "cnaIfIPProperties.h"
#include "cnaInterfaces.h"
#include "netMIVOAPIMain.h"

#define CNA_LOG_UNIT "cnaDiagnostics"
#include "cnaLog.h"

CNA_STATUS cnaPortIPv4Address(const char* who, uint32_t portHandle, cnaIPAddr* address) {
  cnaInterface itf{};
  if (CNA_STATUS st = getPortInterface(portHandle, &itf, 0)) {
    LOG_TRACE("%s: getPortInterface() failed with error %u", who, st);
    return st;
  }
  ipProperties* props = nullptr;
  if (CNA_STATUS st = cnaGetIPProperties(itf.name, &props)) {
    LOG_TRACE("%s: cnaGetIPProperties() failed with error %u", who, st);
    return st;
  }
  *address = props->ipv4Address;
  cnaFreeMem(props);
  return CNA_STATUS_SUCCESS;
}
