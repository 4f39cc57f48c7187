// Texts of the library's address records, for comparing in tests.
#pragma once

#include "netMIVOAPI.h"

#include <arpa/inet.h>

#include <string>

inline std::string ipAddrText(const cnaIPAddr& a) {
  char buf[64] = {};
  if (a.kind == CNA_IPADDR_IPV4) inet_ntop(AF_INET, a.address, buf, sizeof buf);
  if (a.kind == CNA_IPADDR_IPV6) inet_ntop(AF_INET6, a.address, buf, sizeof buf);
  return buf;
}
