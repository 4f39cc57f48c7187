// What the library expects of IP Helper: the adapter-addresses list and the
// older adapter-information list. Our own shape: typed entries in a vector,
// texts of the descriptions and friendly names in UTF-16 as Windows has them.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace plat {

// Address families.
constexpr uint16_t kAfUnspec = 0;
constexpr uint16_t kAfInet = 2;
constexpr uint16_t kAfInet6 = 23;

// Flags of getAdaptersAddresses.
constexpr uint32_t kGaaSkipAnycast = 0x2;
constexpr uint32_t kGaaSkipMulticast = 0x4;
constexpr uint32_t kGaaIncludePrefix = 0x10;
constexpr uint32_t kGaaIncludeGateways = 0x80;

// Flags word of an entry.
constexpr uint32_t kIpAdapterDhcpEnabled = 0x4;
constexpr uint32_t kIpAdapterIpv4Enabled = 0x80;
constexpr uint32_t kIpAdapterIpv6Enabled = 0x100;

// Interface types and operational states.
constexpr uint32_t kIfTypeEthernet = 6;
constexpr uint32_t kIfTypeSoftwareLoopback = 24;
constexpr uint32_t kIfTypeTunnel = 131;
constexpr uint32_t kIfOperUp = 1;
constexpr uint32_t kIfOperDown = 2;
constexpr uint32_t kIfOperTesting = 3;

// Results.
constexpr uint32_t kIpOk = 0;
constexpr uint32_t kIpNotEnoughMemory = 8;
constexpr uint32_t kIpInvalidParameter = 87;
constexpr uint32_t kIpNoData = 232;

// The length field of the long form of an entry (with gateways and DHCP servers).
constexpr uint32_t kAdapterAddressesLongLength = 448;

struct SocketAddress {
  uint16_t family = 0;  // kAfInet or kAfInet6
  std::array<uint8_t, 16> bytes{};  // IPv4: first 4 bytes, network order
  uint32_t scopeId = 0;
};

struct UnicastAddress {
  SocketAddress address;
  uint32_t prefixOrigin = 1;  // 1 manual, 2 well known, 3 DHCP, 4 router advertisement
  uint8_t onLinkPrefixLength = 0;
};

struct AdapterAddresses {
  uint32_t length = kAdapterAddressesLongLength;
  uint32_t ifIndex = 0;       // IPv4 interface index
  std::string adapterName;    // the interface GUID text
  std::u16string description;
  std::u16string friendlyName;
  std::vector<uint8_t> physicalAddress;
  uint32_t flags = 0;
  uint32_t mtu = 0;
  uint32_t ifType = 0;
  uint32_t operStatus = 0;
  uint32_t ipv6IfIndex = 0;
  std::array<uint32_t, 16> zoneIndices{};
  std::vector<UnicastAddress> unicast;
  std::vector<SocketAddress> dnsServers;
  std::vector<SocketAddress> gateways;  // with kGaaIncludeGateways only
  std::optional<SocketAddress> dhcpv4Server;
  std::optional<SocketAddress> dhcpv6Server;
};

// kIpOk with the list (kIpNoData when there is no adapter); a family of
// kAfInet or kAfInet6 keeps only that family's addresses.
uint32_t getAdaptersAddresses(uint16_t family, uint32_t flags, std::vector<AdapterAddresses>* out);

struct AdapterInfo {
  std::string adapterName;
  std::string description;
  std::vector<uint8_t> address;
  uint32_t index = 0;
  uint32_t type = 0;
  uint32_t dhcpEnabled = 0;
  struct IpMask {
    std::string ip;
    std::string mask;
  };
  std::vector<IpMask> ipAddresses;  // "0.0.0.0" / "0.0.0.0" when none
  std::vector<std::string> gateways;
  std::vector<std::string> dhcpServers;
};

// The IPv4-enabled adapters; kIpNoData when there is none.
uint32_t getAdaptersInfo(std::vector<AdapterInfo>* out);

}  // namespace plat
