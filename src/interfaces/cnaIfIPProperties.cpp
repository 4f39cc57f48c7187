// IP properties, hardware resources and drivers of one host interface,
// named by its interface GUID text: from demo data, from the cache of CNA
// ports, or from IP Helper, SetupAPI and the network-class registry.
#include "cnaIfIPProperties.h"

#include "cnaCommon.h"
#include "cnaInfFile.h"
#include "cnaInterfaces.h"
#include "cnaMVCache.h"
#include "cnaProperties.h"
#include "cnaTeams.h"
#include "cnaUtil.h"
#include "netMIVOAPIMain.h"
#include "plat/host.h"

// Answers three questions about one interface, picked by an exact match of its name: its IP
// properties, its hardware resources and its driver. In demo mode each answer is read from the
// shared properties file, under the key prefix of the port with that name. Otherwise IP properties
// come from the cached block or from two IP Helper calls, the second filling gaps the first left,
// and are packed into a single allocation of header plus address arrays. Resources are found by
// walking the present network devices, and drivers by trying the registry, then the teaming driver
// or SetupAPI.
#define CNA_LOG_UNIT "cnaInterfacesWindows"
#include "cnaLog.h"
#include "plat/files.h"


#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

// The address arrays start right behind the header, so this is also their offset inside a block.
constexpr size_t kHeaderSize = sizeof(ipProperties);
constexpr size_t kAdaptersInfoFirstBuffer = 704;  // the first buffer of the adapter-information call
constexpr size_t kRegistryValueRoom = 2048;
constexpr const char* kTarvexProvider = "Tarvex Corp.";


// The working arrays of one call, copied behind the header at the end.
struct IpArrays {
  std::vector<cnaIPAddr> ipv6;
  std::vector<cnaIPAddr> dhcp;
  std::vector<cnaIPAddr> dns;
};

// *out is reset before parsing, so a text that does not parse still wipes the address that was
// there.
bool ipv4FromText(const std::string& text, cnaIPAddr* out) {
  *out = cnaIPAddr{};
  if (!plat::parseIPv4(text.c_str(), out->address)) return false;
  out->kind = CNA_IPADDR_IPV4;
  return true;
}

// Filters the texts that stand for "no address" in the adapter list, so they are not taken for a
// gateway or DHCP server.
bool isUsableIpv4Text(const std::string& t) { return !t.empty() && t != "0.0.0.0" && t != "255.255.255.255"; }

// Sets the three array pointers of a block to its own arrays, in the order
// IPv6, DHCP servers, DNS servers.
void pointIntoBlock(ipProperties* block) {
  // The arrays lie back to back, so each one starts after the counts before it. With 2 IPv6, 1
  // DHCP and 3 DNS entries, DHCP starts at entry 2 and DNS at entry 3. An empty array gets a null
  // pointer rather than the address of its neighbour. The three counts must be set before this
  // runs.
  auto* arrays = reinterpret_cast<cnaIPAddr*>(reinterpret_cast<uint8_t*>(block) + kHeaderSize);
  block->ipv6Addresses = block->ipv6Count ? arrays : nullptr;
  block->dhcpServers = block->dhcpServerCount ? arrays + block->ipv6Count : nullptr;
  block->dnsServers = block->dnsServerCount ? arrays + block->ipv6Count + block->dhcpServerCount : nullptr;
}

// Packs header and arrays into one allocation, which passes to the caller through *out. On failure
// *out is not written.
CNA_STATUS buildBlock(const ipProperties& header, const IpArrays& a, ipProperties** out) {
  size_t entries = a.ipv6.size() + a.dhcp.size() + a.dns.size();
  size_t size = kHeaderSize + entries * sizeof(cnaIPAddr);
  auto* block = static_cast<ipProperties*>(cnaMain::CoreCalloc(size));
  if (!block) return CNA_STATUS_MEMORY_ALLOCATION;
  *block = header;
  // Size and counts have to follow the header copy, which would overwrite them; the working header
  // does not carry these values.
  block->size = static_cast<uint32_t>(size);
  block->ipv6Count = static_cast<uint32_t>(a.ipv6.size());
  block->dhcpServerCount = static_cast<uint32_t>(a.dhcp.size());
  block->dnsServerCount = static_cast<uint32_t>(a.dns.size());
  pointIntoBlock(block);
  auto* dst = reinterpret_cast<cnaIPAddr*>(reinterpret_cast<uint8_t*>(block) + kHeaderSize);
  // The copy order must match the offsets in pointIntoBlock: IPv6, DHCP, DNS.
  for (const auto* v : {&a.ipv6, &a.dhcp, &a.dns}) {
    // An empty vector may have a null data pointer, which memcpy must not be given.
    if (!v->empty()) std::memcpy(dst, v->data(), v->size() * sizeof(cnaIPAddr));
    dst += v->size();
  }
  *out = block;
  return CNA_STATUS_SUCCESS;
}

// ---- demo data ------------------------------------------------------------------

// Walks the demo ports until one is named ifName; fn(file, prefix) reads its data.
template <typename Fn>
CNA_STATUS forDemoPortNamed(const char* ifName, Fn fn) {
  // Adapters and ports are numbered from 0, and the first port with the name wins; its callback's
  // status is the result. For adapter 0, port 1 the prefix is "host.cna.ethernet.hba.0.port.1.",
  // with the closing dot, so callers append a bare key.
  cnaPropertyFilePtr file(openSharedPropertiesFile());
  if (!file) return CNA_STATUS_FILE_ACCESS;
  uint32_t hbaCount = 0;
  if (CNA_STATUS st = demoGetUINT32(file.get(), "host.cna.ethernet.hba.count", &hbaCount)) return st;
  for (uint32_t a = 0; a < hbaCount; ++a) {
    char key[128];
    uint32_t portCount = 0;
    std::snprintf(key, sizeof key, "host.cna.ethernet.hba.%u.port.count", a);
    // An adapter without a port count, or below a port without a name, is skipped; only a missing
    // adapter count ends the search with an error.
    if (demoGetUINT32(file.get(), key, &portCount) != CNA_STATUS_SUCCESS) continue;
    for (uint32_t p = 0; p < portCount; ++p) {
      char name[128] = {};
      std::snprintf(key, sizeof key, "host.cna.ethernet.hba.%u.port.%u.name", a, p);
      if (demoGetString(file.get(), key, name, sizeof name) != CNA_STATUS_SUCCESS) continue;
      if (std::strcmp(name, ifName) != 0) continue;
      char prefix[96];
      std::snprintf(prefix, sizeof prefix, "host.cna.ethernet.hba.%u.port.%u.", a, p);
      return fn(file.get(), std::string(prefix));
    }
  }
  return CNA_STATUS_NOT_FOUND;
}

// Results of the single reads are not checked, so a key the file lacks does not fail the call.
// Only a count above the limit or a failed allocation does.
CNA_STATUS demoIpProperties(const char* ifName, ipProperties* header, IpArrays* a) {
  return forDemoPortNamed(ifName, [&](cnaPropertyFile* f, const std::string& prefix) {
    auto key = [&](const char* k) { return prefix + k; };
    demoGetIPAddr(f, key("if.ipv4.address").c_str(), &header->ipv4Address);
    demoGetIPAddr(f, key("if.ipv4.mask").c_str(), &header->ipv4SubnetMask);
    demoGetIPAddr(f, key("if.ipv4.gateway").c_str(), &header->ipv4Gateway);
    demoGetIPAddr(f, key("if.ipv6.gateway").c_str(), &header->ipv6Gateway);
    uint32_t counts[3] = {};
    demoGetUINT32(f, key("if.ipv6.IPv6AddressCount").c_str(), &counts[0]);
    demoGetUINT32(f, key("if.DHCPServerCount").c_str(), &counts[1]);
    demoGetUINT32(f, key("if.DNSServerCount").c_str(), &counts[2]);
    const char* arrayKeys[3] = {"if.ipv6.address.%u", "if.dhcp.server.%u", "if.dns.server.%u"};
    std::vector<cnaIPAddr>* arrays[3] = {&a->ipv6, &a->dhcp, &a->dns};
    // counts, arrayKeys and arrays are parallel: index 0 is IPv6, 1 DHCP, 2 DNS. A DNS count of 2
    // reads if.dns.server.0 and if.dns.server.1 behind the port's prefix.
    for (int i = 0; i < 3; ++i) {
      // A count is outside data: never allocate more than the file can name.
      if (counts[i] > 4096) return CNA_STATUS_MEMORY_ALLOCATION;
      try {
        arrays[i]->assign(counts[i], cnaIPAddr{});
      } catch (const std::bad_alloc&) {
        return CNA_STATUS_MEMORY_ALLOCATION;
      }
      for (uint32_t n = 0; n < counts[i]; ++n) {
        char k[48];
        std::snprintf(k, sizeof k, arrayKeys[i], n);
        demoGetIPAddr(f, key(k).c_str(), &(*arrays[i])[n]);
      }
    }
    return CNA_STATUS_SUCCESS;
  });
}

// ---- live road ------------------------------------------------------------------

CNA_STATUS liveAdapterAddresses(const char* ifName, ipProperties* header, IpArrays* a) {
  // First of the two live reads. It fills the name, the DHCP flag, addresses, DNS servers and
  // zone, and where the entry is long enough also gateways and DHCP servers.
  std::vector<plat::AdapterAddresses> list;
  if (CNA_STATUS st = getEnetAdapterAddresses(&list)) {
    LOG_ERROR("getEnetAdapterAddresses() failed with status %d", int(st));
    return st;
  }
  for (const plat::AdapterAddresses& e : list) {
    if (e.adapterName != ifName) continue;
    cnaCopyField(header->name, e.adapterName.c_str());
    header->dhcpEnabled = (e.flags & plat::kIpAdapterDhcpEnabled) ? 1 : 0;
    bool haveIpv4 = false;
    for (const plat::UnicastAddress& u : e.unicast) {
      cnaIPAddr ip{};
      // Addresses that are neither IPv4 nor IPv6 are passed over and not counted.
      if (sockaddrToIPAddr(&ip, u.address) != CNA_STATUS_SUCCESS) continue;
      ip.prefixLength = u.onLinkPrefixLength;
      if (ip.kind == CNA_IPADDR_IPV6) {
        a->ipv6.push_back(ip);
      } else {
        // Counts each IPv4 address, though the header has room for one. That one is the first
        // whose prefix origin is 1 or 3: with origins 2, 1, 3 the count is 3 and the second
        // address is kept.
        ++header->ipv4Count;
        if (!haveIpv4 && (u.prefixOrigin == 1 || u.prefixOrigin == 3)) {
          header->ipv4Address = ip;
          haveIpv4 = true;
        }
      }
    }
    for (const plat::SocketAddress& d : e.dnsServers) {
      cnaIPAddr ip{};
      if (sockaddrToIPAddr(&ip, d) == CNA_STATUS_SUCCESS) a->dns.push_back(ip);
    }
    // The zone of the interface scope level (1).
    std::snprintf(header->ipv6Zone, sizeof header->ipv6Zone, "%lu", static_cast<unsigned long>(e.zoneIndices[1]));
    // A shorter entry is not asked for gateways or DHCP servers. They then stay empty here, and
    // liveAdaptersInfo can supply the IPv4 ones.
    if (e.length >= 432) {
      for (const plat::SocketAddress& g : e.gateways) {
        cnaIPAddr ip{};
        if (sockaddrToIPAddr(&ip, g) != CNA_STATUS_SUCCESS) continue;
        // The first gateway of each family is kept. The test relies on the header starting out
        // value-initialised, with both kinds at none.
        if (ip.kind == CNA_IPADDR_IPV4 && header->ipv4Gateway.kind == CNA_IPADDR_NONE) header->ipv4Gateway = ip;
        if (ip.kind == CNA_IPADDR_IPV6 && header->ipv6Gateway.kind == CNA_IPADDR_NONE) header->ipv6Gateway = ip;
      }
      for (const auto* s : {&e.dhcpv4Server, &e.dhcpv6Server}) {
        cnaIPAddr ip{};
        // Either server may be absent, hence the test of *s before it is dereferenced.
        if (*s && sockaddrToIPAddr(&ip, **s) == CNA_STATUS_SUCCESS) a->dhcp.push_back(ip);
      }
    }
    break;
  }
  // An interface that is not in the list is no error here; header and arrays stay as they came in.
  return CNA_STATUS_SUCCESS;
}

// Adds what the first live read does not give, above all the subnet mask. It has to run after
// liveAdapterAddresses, since it looks at the gateway, the DHCP flag and the DHCP list set there
// and leaves found values alone.
CNA_STATUS liveAdaptersInfo(const char* ifName, ipProperties* header, IpArrays* a) {
  (void)kAdaptersInfoFirstBuffer;  // our IP Helper hands out the whole list at once
  std::vector<plat::AdapterInfo> list;
  uint32_t err = plat::getAdaptersInfo(&list);
  if (err != plat::kIpOk) {
    LOG_ERROR("GetAdaptersInfo() failed with error %d", int(err));
    return CNA_STATUS_SYSTEM_CALL_FAILED;
  }
  for (const plat::AdapterInfo& e : list) {
    if (e.adapterName != ifName) continue;
    if (!e.ipAddresses.empty()) {
      // Only the mask of the adapter's first address is used.
      const std::string& mask = e.ipAddresses.front().mask;
      if (!mask.empty() && mask != "0.0.0.0") ipv4FromText(mask, &header->ipv4SubnetMask);
    }
    // Only the first gateway is looked at, and only if the first read found no IPv4 gateway.
    if (header->ipv4Gateway.kind == CNA_IPADDR_NONE && !e.gateways.empty() && isUsableIpv4Text(e.gateways.front())) {
      LOG_TRACE("IPv4GatewayAddr mapping string %s", e.gateways.front().c_str());
      ipv4FromText(e.gateways.front(), &header->ipv4Gateway);
    }
    // Servers are taken only for an interface that uses DHCP, and only if the first read found
    // none; otherwise the same server could be listed twice.
    if (header->dhcpEnabled && a->dhcp.empty())
      for (const std::string& s : e.dhcpServers) {
        cnaIPAddr ip{};
        if (isUsableIpv4Text(s) && ipv4FromText(s, &ip)) a->dhcp.push_back(ip);
      }
    break;
  }
  return CNA_STATUS_SUCCESS;
}

// A copy of a cached block, its pointers moved into the copy.
CNA_STATUS copyCachedBlock(const ipProperties* stored, ipProperties** out) {
  size_t size = stored->size;
  size_t entries = size_t(stored->ipv6Count) + stored->dhcpServerCount + stored->dnsServerCount;
  // The stored size must agree with the stored counts, for pointIntoBlock derives the new pointers
  // from the counts and the copy is only size bytes long. A mismatch makes the caller read live
  // data instead.
  if (size < kHeaderSize || size != kHeaderSize + entries * sizeof(cnaIPAddr)) return CNA_STATUS_NOT_FOUND;
  auto* block = static_cast<ipProperties*>(cnaMain::CoreCalloc(size));
  if (!block) return CNA_STATUS_MEMORY_ALLOCATION;
  std::memcpy(block, stored, size);
  // After the memcpy the pointers still lead into the stored block, which a cache refresh can
  // free.
  pointIntoBlock(block);
  *out = block;
  return CNA_STATUS_SUCCESS;
}

// ---- registry helpers --------------------------------------------------------------

enum class RegRead { Ok, Missing, WrongType };

// Missing and WrongType are kept apart because getIfDriverFromRegistry tries a second value name
// only when the first is missing.
RegRead readRegString(const std::string& key, const char* name, std::string* out) {
  auto v = plat::regGetValue(key, name);
  if (!v) return RegRead::Missing;
  if (v->type != plat::RegType::String) return RegRead::WrongType;
  // The value is read with room for 2048 bytes, its terminator included.
  *out = v->str.substr(0, kRegistryValueRoom - 1);
  return RegRead::Ok;
}

// A required string value; logs and answers 14 when it is missing or of another type.
CNA_STATUS requireRegString(const std::string& key, const char* name, std::string* out) {
  switch (readRegString(key, name, out)) {
    case RegRead::Ok: return CNA_STATUS_SUCCESS;
    case RegRead::Missing: LOG_ERROR("Expected Registry Entry %s was not found", name); break;
    case RegRead::WrongType: LOG_ERROR("Registry Entry %s type incorrect", name); break;
  }
  return CNA_STATUS_SYSTEM_CALL_FAILED;
}

// The description and the file name both get the NIC driver's name. When the teaming driver cannot
// be read, the record stays as it was and the caller is not told.
void fillFromTeamingDriver(cnaIfDriverInfo* out) {
  cnaVTDriverInfo vt{};
  if (cnaGetVTDriverInfo(&vt, 0) != CNA_STATUS_SUCCESS) {
    LOG_INFO("cnaGetVTDriverInfo() failed");
    return;
  }
  cnaCopyField(out->description, vt.nicDriverName);
  cnaCopyField(out->fileName, vt.nicDriverName);
  cnaCopyField(out->version, vt.nicDriverVersion);
  cnaCopyField(out->date, vt.nicDriverDate);
  cnaCopyField(out->provider, kTarvexProvider);
}

bool guidFromText(const char* text, GUID* out) {
  unsigned d1 = 0, d2 = 0, d3 = 0, b[8] = {};
  // Read into plain unsigned variables because %x needs that type, and narrowed afterwards. The
  // widths split the text as a GUID does: 8, 4 and 4 digits, then eight pairs.
  int n = std::sscanf(text, "{%8x-%4x-%4x-%2x%2x-%2x%2x%2x%2x%2x%2x}", &d1, &d2, &d3, &b[0], &b[1], &b[2], &b[3], &b[4],
                      &b[5], &b[6], &b[7]);
  // Eleven fields are three numbers and eight bytes; fewer means the text is no GUID, and *out is
  // left untouched.
  if (n != 11) return false;
  out->Data1 = d1;
  out->Data2 = static_cast<uint16_t>(d2);
  out->Data3 = static_cast<uint16_t>(d3);
  for (int i = 0; i < 8; ++i) out->Data4[i] = static_cast<uint8_t>(b[i]);
  return true;
}

}  // namespace

// Copies 4 address bytes for IPv4 and 16 for IPv6, and keeps the scope id only for IPv6. Another
// family gives CNA_STATUS_OUT_OF_RANGE with *out reset, which the callers above use to skip the
// entry.
CNA_STATUS sockaddrToIPAddr(cnaIPAddr* out, const plat::SocketAddress& address) {
  if (!out) return CNA_STATUS_INVALID_PARAMETER;
  *out = cnaIPAddr{};
  if (address.family == plat::kAfInet) {
    std::memcpy(out->address, address.bytes.data(), 4);
    out->kind = CNA_IPADDR_IPV4;
    return CNA_STATUS_SUCCESS;
  }
  if (address.family == plat::kAfInet6) {
    std::memcpy(out->address, address.bytes.data(), 16);
    out->kind = CNA_IPADDR_IPV6;
    out->scopeId = address.scopeId;
    return CNA_STATUS_SUCCESS;
  }
  return CNA_STATUS_OUT_OF_RANGE;
}

// *properties is untouched while the library is not loaded, and null on the failures after that.
// On success it holds a new block that belongs to the caller, whether it came from the cache or
// was built here. A nonzero force passes over the cache; it makes no difference in demo mode.
CNA_EXPORT CNA_STATUS cnaGetIPPropertiesV2(const char* ifName, ipProperties** properties, uint8_t force) {
  if (!properties) return CNA_STATUS_INVALID_PARAMETER;
  if (!gLibraryLoaded) return CNA_STATUS_LIBRARY_NOT_LOADED;
  *properties = nullptr;
  if (!ifName) return CNA_STATUS_INVALID_PARAMETER;
  ipProperties header{};
  IpArrays arrays;
  CNA_STATUS st = CNA_STATUS_SUCCESS;
  if (gDemoMode) {
    st = demoIpProperties(ifName, &header, &arrays);
  } else {
    if (cacheDataMode && !force) {
      CacheRecordsGuard records;  // the stored block is copied before a refresh frees it
      const CacheCNAPort* port = FindCacheCNAPortByIfGUIDName(ifName);
      // A port without a stored block, or a copy that fails for whatever reason, falls through to
      // the live read rather than ending the call.
      if (port && port->ipProperties && copyCachedBlock(port->ipProperties, properties) == CNA_STATUS_SUCCESS)
        return CNA_STATUS_SUCCESS;
    }
    st = liveAdapterAddresses(ifName, &header, &arrays);
    // The order matters: the second read fills only the gaps it sees in the first one's results.
    if (st == CNA_STATUS_SUCCESS) st = liveAdaptersInfo(ifName, &header, &arrays);
  }
  if (st != CNA_STATUS_SUCCESS) return st;
  return buildBlock(header, arrays, properties);
}

// Keeps the two-argument form: the cache may answer.
CNA_EXPORT CNA_STATUS cnaGetIPProperties(const char* ifName, ipProperties** properties) {
  return cnaGetIPPropertiesV2(ifName, properties, 0);
}

// ---- resources ---------------------------------------------------------------------

CNA_EXPORT CNA_STATUS cnaGetIfResources(const char* ifName, cnaIfResources* out) {
  // Finds the present network device whose driver key holds the interface name, then reads its bus
  // position and its IRQ and memory range. Once the device is found, a value that cannot be read
  // is logged and left at its initial state, and the call still succeeds.
  if (!gLibraryLoaded) return CNA_STATUS_LIBRARY_NOT_LOADED;
  if (!ifName || !out) return CNA_STATUS_INVALID_PARAMETER;
  *out = cnaIfResources{};
  if (gDemoMode) {
    return forDemoPortNamed(ifName, [&](cnaPropertyFile* f, const std::string& prefix) {
      demoGetUINT64(f, (prefix + "MemoryAddrBase").c_str(), &out->memoryStart);
      demoGetUINT64(f, (prefix + "MemoryAddrEnd").c_str(), &out->memoryEnd);
      demoGetUINT32(f, (prefix + "IRQ").c_str(), &out->irq);
      demoGetUINT32(f, (prefix + "BusNo").c_str(), &out->busNumber);
      demoGetUINT32(f, (prefix + "DeviceNo").c_str(), &out->deviceNumber);
      demoGetUINT32(f, (prefix + "FunctionNo").c_str(), &out->functionNumber);
      return CNA_STATUS_SUCCESS;
    });
  }
  plat::DevInfoSet set;
  uint32_t err = 0;
  if (!plat::setupDiGetClassDevs(plat::kNetClassGuid, plat::kDigcfPresent, &set, &err)) {
    LOG_ERROR("cnaGetIfResources: SetupDiGetClassDevs() failed with error %d", int(err));
    return CNA_STATUS_SYSTEM_CALL_FAILED;
  }
  plat::DevInfoData data;
  std::string instanceId;
  bool found = false;
  // found is tested before the next device is fetched, so data still describes the matching device
  // after the loop. With the two tests swapped, the fetch would overwrite it.
  for (uint32_t i = 0; !found && plat::setupDiEnumDeviceInfo(set, i, &data); ++i) {
    char id[200] = {};
    // Without an id the device can still match; it is then not taken for a PCI device, and the
    // device and function numbers are not read.
    if (plat::cmGetDeviceIdEx(data.devInst, id, sizeof id, set.machine) != plat::kCrSuccess) id[0] = '\0';
    // The driver property names the device's registry key, and NetCfgInstanceId under that key is
    // the interface's GUID text. A device lacking either one is skipped.
    auto driverKey = getDeviceStringProperty(set, data, plat::kSpdrpDriver);
    if (!driverKey) {
      LOG_WARNING("cnaGetIfResources: getDeviceStringProperty( driverpath ) failed");
      continue;
    }
    auto cfg = getRegistryKey(driverKey->c_str(), "NetCfgInstanceId");
    if (!cfg) {
      LOG_WARNING("cnaGetIfResources: getRegistryKey(NetCfgInstanceId) failed");
      continue;
    }
    // The whole name: a prefix ("", "{") would pick another device.
    if (*cfg == ifName) {
      found = true;
      instanceId = id;
    }
  }
  if (!found) return CNA_STATUS_NOT_FOUND;

  uint8_t buf[4];
  uint32_t type = 0, required = 0;
  uint32_t e = plat::setupDiGetDeviceRegistryProperty(set, data, plat::kSpdrpBusNumber, &type, buf, sizeof buf, &required);
  if (e == plat::kErrorSuccess) {
    std::memcpy(&out->busNumber, buf, 4);
  } else {
    LOG_WARNING("cnaGetIfResources: SetupDiGetDeviceRegistryProperty(SPDRP_BUSNUMBER) failed with error %d", int(e));
  }
  // The address is split into device and function for PCI devices only, since its layout depends
  // on the bus.
  if (instanceId.rfind("PCI\\", 0) == 0) {
    e = plat::setupDiGetDeviceRegistryProperty(set, data, plat::kSpdrpAddress, &type, buf, sizeof buf, &required);
    if (e == plat::kErrorSuccess) {
      uint32_t address = 0;
      std::memcpy(&address, buf, 4);
      // For PCI the high 16 bits are the device and the low 16 bits the function: 0x00030001 is
      // device 3, function 1.
      out->deviceNumber = address >> 16;
      out->functionNumber = address & 0xFFFF;
    } else {
      LOG_WARNING("cnaGetIfResources: SetupDiGetDeviceRegistryProperty(SPDRP_ADDRESS) failed with error %d", int(e));
    }
  }

  plat::LogConf conf;
  // The resources in use now are preferred; the boot configuration is the fallback when there is
  // no allocated one.
  uint32_t cr = plat::cmGetFirstLogConf(data.devInst, plat::kAllocLogConf, &conf);
  if (cr != plat::kCrSuccess) cr = plat::cmGetFirstLogConf(data.devInst, plat::kBootLogConf, &conf);
  if (cr != plat::kCrSuccess) {
    LOG_ERROR("cnaGetIfResources: CM_Get_First_Log_Conf() failed with error %d", int(cr));
    // Still a success: the bus position read above stands, only IRQ and memory range are missing.
    return CNA_STATUS_SUCCESS;
  }
  // The first descriptor of one type.
  auto firstOf = [&](uint32_t resType, plat::ResData* res) {
    // Answers false when the configuration has no such descriptor or its data cannot be read; res
    // is to be used only after true.
    plat::ResDes des;
    if (uint32_t r = plat::cmGetNextResDes(conf, resType, &des); r != plat::kCrSuccess) {
      LOG_WARNING("cnaGetIfResources: CM_Get_Next_Res_Des() failed with error %d", int(r));
      return false;
    }
    if (uint32_t r = plat::cmGetResDesData(des, res); r != plat::kCrSuccess) {
      LOG_WARNING("cnaGetIfResources: CM_Get_Res_Des_Data() failed with error %d", int(r));
      return false;
    }
    return true;
  };
  plat::ResData res;
  // IRQ and memory are looked up independently, so a device without one of them still reports the
  // other.
  if (firstOf(plat::kResTypeIrq, &res)) out->irq = res.irq;
  if (firstOf(plat::kResTypeMem, &res)) {
    out->memoryStart = res.base;
    out->memoryEnd = res.end;
  }
  return CNA_STATUS_SUCCESS;
}

// ---- drivers ---------------------------------------------------------------------------

CNA_STATUS getIfDriverFromRegistry(const char* guid, cnaIfDriverInfo* out) {
  // Reads the driver from the interface's network-class key, in steps that write to *out as they
  // go. A failure can therefore leave it partly filled, and the caller must clear it before trying
  // another source.
  if (!guid || !out) return CNA_STATUS_INVALID_PARAMETER;
  std::string key;
  if (CNA_STATUS st = openNetClassKeyByGUID(guid, &key)) return st;
  std::string deviceId;
  RegRead r = readRegString(key, "DeviceInstanceID", &deviceId);
  // Only a missing DeviceInstanceID leads to ComponentID; one of the wrong type goes straight to
  // the error below.
  if (r == RegRead::Missing) {
    LOG_ERROR("Expected Registry Entry DeviceInstanceID was not found - trying ComponentID");
    r = readRegString(key, "ComponentID", &deviceId);
    if (r == RegRead::Missing) {
      LOG_ERROR("Expected Registry Entry ComponentID was not found either");
      return CNA_STATUS_NOT_FOUND;
    }
  }
  if (r == RegRead::WrongType) {
    LOG_ERROR("Registry Entry ComponentID type incorrect");
    return CNA_STATUS_SYSTEM_CALL_FAILED;
  }
  deviceId = deviceId.substr(0, 255);
  // Devices that are not the maker's are turned away before *out is written; cnaGetIfDriver then
  // goes on to its other sources.
  if (!isTarvexPnpId(deviceId.c_str())) return CNA_STATUS_NOT_FOR_INTERFACE;

  std::string desc, provider, infPath, infSection, infSectionExt;
  // Read in this order, and the first missing or mistyped value ends the call. Each pair couples a
  // value name with the string it fills.
  for (auto [name, value] : {std::pair{"DriverDesc", &desc}, std::pair{"ProviderName", &provider},
                             std::pair{"InfPath", &infPath}, std::pair{"InfSection", &infSection}})
    if (CNA_STATUS st = requireRegString(key, name, value)) return st;
  cnaCopyField(out->description, desc.c_str());
  cnaCopyField(out->provider, provider.c_str());
  // The section extension is optional; without it the INF file is searched with an empty one.
  if (readRegString(key, "InfSectionExt", &infSectionExt) != RegRead::Ok) infSectionExt.clear();
  infPath = infPath.substr(0, 127);
  infSection = infSection.substr(0, 127);

  char fileName[256] = {};
  size_t fileSize = sizeof fileName;
  if (cnaGetDriverFileNameFromInfFile(infPath.c_str(), infSection.c_str(), infSectionExt.c_str(), fileName, &fileSize) !=
      CNA_STATUS_SUCCESS) {
    LOG_ERROR("Error retrieving driver file name from oemX.inf file");
    // A file name that cannot be found is left empty and does not fail the call.
    fileName[0] = '\0';
  }
  cnaCopyField(out->fileName, fileName);

  // For a teaming virtual device, name, version and date come from the teaming driver instead of
  // the registry values; provider and file name stay as set above. The "pci" test comes first, so
  // a physical port is not checked for teaming. A failed query is returned as this function's
  // result.
  if (!startsWithNoCase(deviceId, "pci") && isTeamingVirtualPnpId(deviceId.c_str())) {
    cnaVTDriverInfo vt{};
    CNA_STATUS st = cnaGetVTDriverInfo(&vt, 0);
    if (st == CNA_STATUS_SUCCESS && vt.driverName[0]) {
      cnaCopyField(out->description, vt.driverName);
      cnaCopyField(out->version, vt.driverVersion);
      cnaCopyField(out->date, vt.driverDate);
    }
    return st;
  }
  std::string date, version;
  if (CNA_STATUS st = requireRegString(key, "DriverDate", &date)) return st;
  if (CNA_STATUS st = requireRegString(key, "DriverVersion", &version)) return st;
  cnaCopyField(out->date, date.c_str());
  cnaCopyField(out->version, version.c_str());
  return CNA_STATUS_SUCCESS;
}

// Tries the sources in turn: the registry key, then the teaming driver if no hardware id is found,
// otherwise the driver list of SetupAPI. The SetupAPI road sets no file name.
CNA_EXPORT CNA_STATUS cnaGetIfDriver(const char* ifName, cnaIfDriverInfo* out) {
  if (!gLibraryLoaded) return CNA_STATUS_LIBRARY_NOT_LOADED;
  if (!ifName || !out) return CNA_STATUS_INVALID_PARAMETER;
  *out = cnaIfDriverInfo{};
  if (gDemoMode) {
    return forDemoPortNamed(ifName, [&](cnaPropertyFile* f, const std::string& prefix) {
      demoGetString(f, (prefix + "DriverProvider").c_str(), out->provider, sizeof out->provider);
      demoGetString(f, (prefix + "DriverName").c_str(), out->description, sizeof out->description);
      // The demo data has no version key of its own.
      demoGetString(f, (prefix + "DriverName").c_str(), out->version, sizeof out->version);
      demoGetString(f, (prefix + "Date").c_str(), out->date, sizeof out->date);
      // Marks the record as demo data; the live roads leave this field at its initial value.
      out->demo = 1;
      return CNA_STATUS_SUCCESS;
    });
  }
  if (getIfDriverFromRegistry(ifName, out) == CNA_STATUS_SUCCESS) return CNA_STATUS_SUCCESS;
  // The registry road may have filled some fields before it failed.
  *out = cnaIfDriverInfo{};

  char hwid[512] = {};
  // An adapter without a hardware id may be a team, so its name is parsed as a GUID and looked up
  // among the teams. If it is no team either, the answer is not found.
  if (CNA_STATUS st = findHWIDFromAdapterName(ifName, hwid, sizeof hwid)) {
    LOG_INFO("findHWIDFromAdapterName( %s ) failed with status %d", ifName, int(st));
    GUID g{};
    if (guidFromText(ifName, &g) && vkGetTeamFromGUID(&g, nullptr) == CNA_STATUS_SUCCESS) {
      fillFromTeamingDriver(out);
      return CNA_STATUS_SUCCESS;
    }
    LOG_INFO("vkGetTeamFromGUID( %s ) failed", ifName);
    return CNA_STATUS_NOT_FOUND;
  }

  plat::DevInfoSet set;
  uint32_t err = 0;
  if (!plat::setupDiGetClassDevs(plat::kNetClassGuid, plat::kDigcfPresent, &set, &err)) {
    LOG_ERROR("SetupDiGetClassDevs() failed with error %d", int(err));
    return CNA_STATUS_SYSTEM_CALL_FAILED;
  }
  plat::DevInfoData data;
  bool found = false;
  // As in cnaGetIfResources, found is tested first so that data stays on the matching device.
  for (uint32_t i = 0; !found && plat::setupDiEnumDeviceInfo(set, i, &data); ++i) {
    char id[1024] = {};
    uint32_t required = 0;
    if (plat::setupDiGetDeviceInstanceId(set, data, id, sizeof id, &required) != plat::kErrorSuccess) continue;
    found = std::strcmp(id, hwid) == 0;
  }
  // Success with an empty record: the hardware id is known, but no present device carries it. An
  // empty driver list below ends the same way.
  if (!found) return CNA_STATUS_SUCCESS;

  // Our SetupAPI lists the installed driver without install parameters.
  if (uint32_t e = plat::setupDiBuildDriverInfoList(set, data); e != plat::kErrorSuccess) {
    LOG_ERROR("SetupDiBuildDriverInfoList() failed with error %d", int(e));
    return CNA_STATUS_SYSTEM_CALL_FAILED;
  }
  plat::DriverInfo drv;
  // Only the first driver of the list is asked for.
  uint32_t e = plat::setupDiEnumDriverInfo(set, data, 0, &drv);
  if (e == plat::kErrorNoMoreItems) return CNA_STATUS_SUCCESS;
  if (e != plat::kErrorSuccess) {
    LOG_ERROR("SetupDiEnumDriverInfo() failed with error %d", int(e));
    return CNA_STATUS_SYSTEM_CALL_FAILED;
  }
  cnaCopyField(out->description, drv.description.c_str());
  cnaCopyField(out->provider, drv.provider.c_str());
  // Month, day and year are padded with zeros: 7 March 2015 gives 03/07/2015.
  std::snprintf(out->date, sizeof out->date, "%2.2d/%2.2d/%4.4d", drv.month, drv.day, drv.year);
  // The 64-bit version holds four 16-bit parts, highest first: 0x0001000200030004 gives 1.2.3.4.
  std::snprintf(out->version, sizeof out->version, "%lld.%lld.%lld.%lld", (long long)((drv.version >> 48) & 0xFFFF),
                (long long)((drv.version >> 32) & 0xFFFF), (long long)((drv.version >> 16) & 0xFFFF),
                (long long)(drv.version & 0xFFFF));
  return CNA_STATUS_SUCCESS;
}
