// IP properties, resources and drivers of one host interface.
#pragma once

#include "netMIVOAPI.h"
#include "plat/iphlp.h"

// 0 with the record (kind 1 IPv4, 2 IPv6 with its scope ID); 9 for another family.
CNA_STATUS sockaddrToIPAddr(cnaIPAddr* out, const plat::SocketAddress& address);
// The network-class road of cnaGetIfDriver: 7 when the device is not the maker's.
CNA_STATUS getIfDriverFromRegistry(const char* guid, cnaIfDriverInfo* out);

// The IP settings that cnaSetInterfaceIPSettings gives an interface (400
// bytes). The IPv6 fields are filled by the restore of saved VLANs.
struct cnaIPSettings {
  cnaIPAddr ipv4Address;  // kind 0: none
  cnaIPAddr ipv4SubnetMask;
  cnaIPAddr ipv4Gateway;
  uint16_t gatewayCostMetric;  // 1 to 9999; else sent as 1
  uint8_t dhcpEnabled;
  uint8_t reserved0[5];
  cnaIPAddr* dnsServers;  // search order, first first
  uint32_t dnsServerCount;
  uint32_t reserved1;
  cnaIPAddr ipv6Gateway;  // kind 0: none
  uint8_t reserved2[232];
  cnaIPAddr* ipv6Addresses;
  uint32_t ipv6AddressCount;
  uint8_t ipv6AddressesGiven;
  uint8_t reserved3[19];
  cnaIPAddr* moreIPv4Addresses;
  uint32_t moreIPv4AddressCount;
  uint32_t reserved4;
};
static_assert(sizeof(cnaIPSettings) == 400, "cnaIPSettings is 400 bytes");
static_assert(offsetof(cnaIPSettings, dhcpEnabled) == 74, "cnaIPSettings.dhcpEnabled");
static_assert(offsetof(cnaIPSettings, dnsServers) == 80, "cnaIPSettings.dnsServers");
static_assert(offsetof(cnaIPSettings, ipv6Addresses) == 352, "cnaIPSettings.ipv6Addresses");
static_assert(offsetof(cnaIPSettings, ipv6AddressesGiven) == 364, "cnaIPSettings.ipv6AddressesGiven");
static_assert(offsetof(cnaIPSettings, moreIPv4Addresses) == 384, "cnaIPSettings.moreIPv4Addresses");

// Not built yet (the WMI road of the IP settings): answers kCnaNotBuiltYet.
extern "C" CNA_STATUS cnaSetInterfaceIPSettings(const char* ifName, const cnaIPSettings* settings);
