// IP Helper: GetAdaptersAddresses and GetAdaptersInfo into the platform's
// typed entries. Both are asked with the size they answered until the list
// fits (it may grow between two calls).
#include "plat/iphlp.h"
#include "wtext.h"

#include <winsock2.h>
#include <ws2ipdef.h>
#include <iphlpapi.h>

#include <cstring>
#include <vector>

namespace plat {
namespace {

SocketAddress fromSockaddr(const SOCKET_ADDRESS& sa) {
  SocketAddress out;
  if (sa.lpSockaddr == nullptr) return out;
  if (sa.lpSockaddr->sa_family == AF_INET && sa.iSockaddrLength >= static_cast<INT>(sizeof(sockaddr_in))) {
    const auto* in = reinterpret_cast<const sockaddr_in*>(sa.lpSockaddr);
    out.family = kAfInet;
    std::memcpy(out.bytes.data(), &in->sin_addr, 4);
  } else if (sa.lpSockaddr->sa_family == AF_INET6 && sa.iSockaddrLength >= static_cast<INT>(sizeof(sockaddr_in6))) {
    const auto* in6 = reinterpret_cast<const sockaddr_in6*>(sa.lpSockaddr);
    out.family = kAfInet6;
    std::memcpy(out.bytes.data(), &in6->sin6_addr, 16);
    out.scopeId = in6->sin6_scope_id;
  }
  return out;
}

bool hasAddress(const SOCKET_ADDRESS& sa) { return sa.lpSockaddr != nullptr && sa.iSockaddrLength > 0; }

// The call with a buffer that grows to the size it asks for.
template <typename Call>
ULONG withGrowingBuffer(std::vector<unsigned char>& buffer, Call call) {
  ULONG size = 16 * 1024;
  ULONG st = ERROR_BUFFER_OVERFLOW;
  for (int round = 0; round < 4 && st == ERROR_BUFFER_OVERFLOW; ++round) {
    buffer.assign(size, 0);
    st = call(buffer.data(), &size);
  }
  return st;
}

}  // namespace

uint32_t getAdaptersAddresses(uint16_t family, uint32_t flags, std::vector<AdapterAddresses>* out) {
  if (out == nullptr) return kIpInvalidParameter;
  out->clear();
  std::vector<unsigned char> buffer;
  ULONG st = withGrowingBuffer(buffer, [&](unsigned char* data, ULONG* size) {
    return GetAdaptersAddresses(family, flags, nullptr, reinterpret_cast<IP_ADAPTER_ADDRESSES*>(data), size);
  });
  if (st == ERROR_NO_DATA) return kIpNoData;
  if (st != ERROR_SUCCESS) return st;
  for (auto* a = reinterpret_cast<IP_ADAPTER_ADDRESSES*>(buffer.data()); a; a = a->Next) {
    AdapterAddresses e;
    e.length = a->Length;
    e.ifIndex = a->IfIndex;
    e.adapterName = a->AdapterName ? a->AdapterName : "";
    e.description = win32::u16(a->Description);
    e.friendlyName = win32::u16(a->FriendlyName);
    e.physicalAddress.assign(a->PhysicalAddress,
                             a->PhysicalAddress + (a->PhysicalAddressLength <= MAX_ADAPTER_ADDRESS_LENGTH
                                                       ? a->PhysicalAddressLength
                                                       : MAX_ADAPTER_ADDRESS_LENGTH));
    e.flags = a->Flags;
    e.mtu = a->Mtu;
    e.ifType = a->IfType;
    e.operStatus = a->OperStatus;
    e.ipv6IfIndex = a->Ipv6IfIndex;
    for (size_t i = 0; i < e.zoneIndices.size(); ++i) e.zoneIndices[i] = a->ZoneIndices[i];
    for (auto* u = a->FirstUnicastAddress; u; u = u->Next) {
      UnicastAddress ua;
      ua.address = fromSockaddr(u->Address);
      ua.prefixOrigin = u->PrefixOrigin;
      ua.onLinkPrefixLength = u->OnLinkPrefixLength;
      if (ua.address.family) e.unicast.push_back(ua);
    }
    for (auto* d = a->FirstDnsServerAddress; d; d = d->Next) {
      SocketAddress sa = fromSockaddr(d->Address);
      if (sa.family) e.dnsServers.push_back(sa);
    }
    if (flags & kGaaIncludeGateways) {
      for (auto* g = a->FirstGatewayAddress; g; g = g->Next) {
        SocketAddress sa = fromSockaddr(g->Address);
        if (sa.family) e.gateways.push_back(sa);
      }
    }
    if (a->Length >= sizeof(IP_ADAPTER_ADDRESSES_LH)) {
      if (hasAddress(a->Dhcpv4Server)) e.dhcpv4Server = fromSockaddr(a->Dhcpv4Server);
      if (hasAddress(a->Dhcpv6Server)) e.dhcpv6Server = fromSockaddr(a->Dhcpv6Server);
    }
    out->push_back(std::move(e));
  }
  return out->empty() ? kIpNoData : kIpOk;
}

uint32_t getAdaptersInfo(std::vector<AdapterInfo>* out) {
  if (out == nullptr) return kIpInvalidParameter;
  out->clear();
  std::vector<unsigned char> buffer;
  ULONG st = withGrowingBuffer(buffer, [&](unsigned char* data, ULONG* size) {
    return GetAdaptersInfo(reinterpret_cast<IP_ADAPTER_INFO*>(data), size);
  });
  if (st == ERROR_NO_DATA) return kIpNoData;
  if (st != ERROR_SUCCESS) return st;
  auto bounded = [](const char* text, size_t room) {
    size_t n = 0;
    while (n < room && text[n]) ++n;
    return std::string(text, n);
  };
  for (auto* a = reinterpret_cast<IP_ADAPTER_INFO*>(buffer.data()); a; a = a->Next) {
    AdapterInfo e;
    e.adapterName = bounded(a->AdapterName, sizeof(a->AdapterName));
    e.description = bounded(a->Description, sizeof(a->Description));
    e.address.assign(a->Address, a->Address + (a->AddressLength <= MAX_ADAPTER_ADDRESS_LENGTH ? a->AddressLength
                                                                                               : MAX_ADAPTER_ADDRESS_LENGTH));
    e.index = a->Index;
    e.type = a->Type;
    e.dhcpEnabled = a->DhcpEnabled;
    for (auto* ip = &a->IpAddressList; ip; ip = ip->Next)
      e.ipAddresses.push_back({bounded(ip->IpAddress.String, sizeof(ip->IpAddress.String)),
                               bounded(ip->IpMask.String, sizeof(ip->IpMask.String))});
    for (auto* g = &a->GatewayList; g; g = g->Next) {
      std::string gw = bounded(g->IpAddress.String, sizeof(g->IpAddress.String));
      if (!gw.empty()) e.gateways.push_back(gw);
    }
    for (auto* d = &a->DhcpServer; d; d = d->Next) {
      std::string server = bounded(d->IpAddress.String, sizeof(d->IpAddress.String));
      if (!server.empty()) e.dhcpServers.push_back(server);
    }
    out->push_back(std::move(e));
  }
  return out->empty() ? kIpNoData : kIpOk;
}

}  // namespace plat
