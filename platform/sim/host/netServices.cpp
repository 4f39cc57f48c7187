// SetupAPI, Configuration Manager and IP Helper of the simulated host,
// answered from the interfaces and devices of the host state.
#include "plat/iphlp.h"
#include "plat/setupapi.h"
#include "sim/hostCalls.h"

#include "sim/interfaces.h"
#include "sim/state.h"

#include <arpa/inet.h>

#include <cstdio>
#include <cstring>
#include <unordered_map>
#include <vector>

namespace plat {

namespace {

// Answers device, resource and IP configuration calls from the "devices" and "netif" nodes of the
// host state. A DevInfoSet holds device numbers plus the parameters and flags of state changes, so
// later calls look the device up again by number and report an error if it has gone. A state
// change takes two calls on the same set: one stores the parameters, the next applies them.
// Resource descriptors are positions in a list rebuilt from the device at each call. The two IP
// Helper calls build their lists from the interfaces and reuse them until the stamp of "netif"
// moves.
const sim::Node* deviceNode(const sim::Node& root, DevInst dev) {
  const sim::Node* devs = root.child("devices");
  return devs ? devs->find("device", "devInst", std::to_string(dev)) : nullptr;
}

std::optional<SocketAddress> parseAddress(const std::string& text) {
  SocketAddress a;
  if (inet_pton(AF_INET, text.c_str(), a.bytes.data()) == 1) {
    a.family = kAfInet;
    return a;
  }
  if (inet_pton(AF_INET6, text.c_str(), a.bytes.data()) == 1) {
    a.family = kAfInet6;
    return a;
  }
  return std::nullopt;
}

// Turns each byte into one UTF-16 unit without decoding UTF-8. The loop variable must be unsigned:
// as a signed char, byte 0xE9 would widen to 0xFFE9 instead of 0x00E9.
std::u16string widen(const std::string& s) {
  std::u16string w;
  for (unsigned char ch : s) w += static_cast<char16_t>(ch);
  return w;
}

// Reads two digits at a time, so "025a1d" gives 02 5a 1d and an odd last digit is dropped. The
// text must be hex digits without separators, since std::stoul throws on a pair such as ":5".
std::vector<uint8_t> unhex(const std::string& s) {
  std::vector<uint8_t> out;
  for (size_t i = 0; i + 1 < s.size(); i += 2) out.push_back(static_cast<uint8_t>(std::stoul(s.substr(i, 2), nullptr, 16)));
  return out;
}

// Copies bytes into the caller's buffer the way the property calls do.
uint32_t deliver(const std::vector<uint8_t>& bytes, uint32_t type, uint32_t* regType, uint8_t* buffer, uint32_t size,
                 uint32_t* required) {
  // Type and needed size are reported before the buffer is checked, so a caller can pass a null
  // buffer to learn the size and then call again. The text "eth" needs 4 bytes; with a size of 3
  // nothing is copied.
  if (regType) *regType = type;
  if (required) *required = static_cast<uint32_t>(bytes.size());
  if (!buffer || size < bytes.size()) return kErrorInsufficientBuffer;
  std::memcpy(buffer, bytes.data(), bytes.size());
  return kErrorSuccess;
}

// The terminating zero is part of the data, so the sizes reported to callers include it.
std::vector<uint8_t> textBytes(const std::string& s) {
  std::vector<uint8_t> b(s.begin(), s.end());
  b.push_back(0);
  return b;
}

std::vector<uint8_t> dwordBytes(uint32_t v) {
  std::vector<uint8_t> b(4);
  std::memcpy(b.data(), &v, 4);
  return b;
}

// The order memory, I/O, IRQ is fixed because a ResDes stores a position in this list. An end
// address of 0, or an IRQ of 0, means that the device has no such resource and takes no position.
std::vector<ResData> resources(const sim::Node& d) {
  std::vector<ResData> out;
  if (d.getU("memEnd")) out.push_back({kResTypeMem, d.getU("memStart"), d.getU("memEnd"), 0});
  if (d.getU("ioEnd")) out.push_back({kResTypeIo, d.getU("ioStart"), d.getU("ioEnd"), 0});
  if (d.getU("irq")) out.push_back({kResTypeIrq, 0, 0, static_cast<uint32_t>(d.getU("irq"))});
  return out;
}

// Finds the first resource of the type at position from or later. For a device with memory, I/O
// and IRQ, a search for the IRQ from 0 yields position 2; continuing from 3 ends with
// kCrNoMoreResDes.
uint32_t nextResDes(const LogConf& conf, uint32_t type, uint32_t from, ResDes* out) {
  if (!out) return kCrInvalidPointer;
  // The status starts as a missing device and moves on only once the device is found, so the early
  // return needs no assignment of its own.
  uint32_t st = kCrNoSuchDevnode;
  sim::read([&](const sim::Node& root) {
    const sim::Node* d = deviceNode(root, conf.dev);
    if (!d) return;
    std::vector<ResData> res = resources(*d);
    st = kCrNoMoreResDes;
    for (uint32_t i = from; i < res.size(); ++i)
      if (res[i].type == type) {
        *out = ResDes{conf, type, i};
        st = kCrSuccess;
        return;
      }
  });
  return st;
}

// Answers of the IP Helper kept per question while the "netif" node's stamp
// stays (it moves with every change below it, here or read in from another
// process). Used under the host lock, as the current tree is.
template <class T>
class KeptAnswers {
 public:
  // Null means that nothing is kept for the question; an empty vector is a valid kept answer. The
  // pointer leads into the map, so copy the result before the next keep, which may clear or
  // overwrite it.
  const std::vector<T>* find(const sim::Node* netif, uint64_t question) const {
    if (netif != netif_ || netif->stamp() != stamp_) return nullptr;
    auto it = answers_.find(question);
    return it == answers_.end() ? nullptr : &it->second;
  }
  void keep(const sim::Node* netif, uint64_t question, const std::vector<T>& answer) {
    // Answers of an older stamp are dropped together, whatever their question, because a single
    // stamp covers the whole map.
    if (netif != netif_ || netif->stamp() != stamp_) {
      answers_.clear();
      netif_ = netif;
      stamp_ = netif->stamp();
    }
    answers_[question] = answer;
  }

 private:
  const sim::Node* netif_ = nullptr;
  uint64_t stamp_ = 0;
  std::unordered_map<uint64_t, std::vector<T>> answers_;
};

}  // namespace

// ---- SetupAPI -------------------------------------------------------------------

namespace {

bool classDevs(const std::string& classGuid, uint32_t flags, DevInfoSet* out, uint32_t* error) {
  // A fault is reported before the arguments are looked at and leaves *out as it was.
  if (auto f = sim::currentFault("SetupDiGetClassDevs")) {
    if (error) *error = *f;
    return false;
  }
  if (!out) {
    if (error) *error = kErrorInvalidParameter;
    return false;
  }
  *out = DevInfoSet{};
  out->classGuid = classGuid;
  // A host without a "devices" node gives an empty set and success, as does a class without
  // members.
  sim::read([&](const sim::Node& root) {
    if (const sim::Node* devs = root.child("devices"))
      for (const sim::Node* d : devs->all("device")) {
        if (!sim::iequals(d->get("classGuid"), classGuid)) continue;
        // A device without a "present" attribute counts as present.
        if ((flags & kDigcfPresent) && !d->getU("present", 1)) continue;
        out->devices.push_back(static_cast<DevInst>(d->getU("devInst")));
      }
  });
  if (error) *error = kErrorSuccess;
  return true;
}

}  // namespace

bool setupDiGetClassDevs(const std::string& classGuid, uint32_t flags, DevInfoSet* out, uint32_t* error) {
  sim::countHostCall(sim::HostCall::SetupApi);
  return classDevs(classGuid, flags, out, error);
}

bool setupDiGetClassDevs(const std::string& classGuid, const std::string& enumerator, uint32_t flags,
                         DevInfoSet* out, uint32_t* error) {
  // Goes through classDevs and not the other overload, which would count the call twice.
  sim::countHostCall(sim::HostCall::SetupApi);
  if (!classDevs(classGuid, flags, out, error)) return false;
  // The backslash ends the enumerator's name: "PCI" becomes the prefix "PCI\", which does not
  // match an id that starts with "PCIX\".
  const std::string prefix = enumerator + "\\";
  sim::read([&](const sim::Node& root) {
    std::erase_if(out->devices, [&](DevInst dev) {
      const sim::Node* d = deviceNode(root, dev);
      // The set was filled in an earlier read, so a device may have gone since; it is dropped here
      // along with those of other enumerators.
      return !d || !sim::iequals(d->get("instanceId").substr(0, prefix.size()), prefix);
    });
  });
  return true;
}

// Only stores the request in the set; the host changes when setupDiCallClassInstaller is called
// with the same set. A second request for the device replaces the first.
bool setupDiSetClassInstallParams(DevInfoSet* set, const DevInfoData& data, const PropChangeParams& params,
                                  uint32_t* error) {
  sim::countHostCall(sim::HostCall::SetupApi);
  if (!set || params.installFunction != kDifPropertyChange) {
    if (error) *error = kErrorInvalidParameter;
    return false;
  }
  set->classInstallParams[data.devInst] = params;
  if (error) *error = kErrorSuccess;
  return true;
}

// A state change of the device: "disabled" holds the configuration-specific
// state, configFlags bit 0 the global one. Every change is recorded
// (devices / stateChange [driverKey, state, scope]) so tests see the order.
bool setupDiCallClassInstaller(uint32_t installFunction, DevInfoSet* set, const DevInfoData& data, uint32_t* error) {
  sim::countHostCall(sim::HostCall::SetupApi);
  auto fail = [&](uint32_t e) {
    if (error) *error = e;
    return false;
  };
  if (!set || installFunction != kDifPropertyChange) return fail(kErrorInvalidParameter);
  auto it = set->classInstallParams.find(data.devInst);
  // Without parameters stored for this device in this very set there is nothing to apply. They
  // stay in the set after a call, so calling again repeats the change.
  if (it == set->classInstallParams.end()) return fail(kErrorInvalidParameter);
  const PropChangeParams p = it->second;
  uint32_t st = kErrorNoSuchDevinst;
  uint32_t flags = 0;
  // A change the store cannot keep fails as a device the installer cannot reach.
  const bool written = sim::update([&](sim::Node& root) {
    sim::Node* devs = root.child("devices");
    sim::Node* d = devs ? devs->find("device", "devInst", std::to_string(data.devInst)) : nullptr;
    if (!d) return;
    const std::string driverKey = d->get("driverKey");
    // The driver key names the device to the fault lookup, so a test can make one device fail. The
    // check comes before any edit, so a failed call neither changes the device nor records a
    // stateChange.
    if (auto f = sim::faultFor(root, "SetupDiCallClassInstaller", driverKey)) {
      st = *f;
      return;
    }
    // Any state change other than kDicsEnable is handled as a disable.
    const bool enable = p.stateChange == kDicsEnable;
    if (p.scope == kDicsFlagGlobal) {
      // Only bit 0 moves and the other flags stay: 4 becomes 5 on disable and 4 again on enable.
      uint64_t cf = d->getU("configFlags");
      d->setU("configFlags", enable ? (cf & ~uint64_t(1)) : (cf | 1));
    } else {
      d->setU("disabled", enable ? 0 : 1);
    }
    devs->add("stateChange")
        .set("driverKey", driverKey)
        .set("state", enable ? "enable" : "disable")
        .setU("scope", p.scope);
    if (d->getU("rebootOnChange")) flags |= kDiNeedReboot;
    st = kErrorSuccess;
  });
  // The result of the update matters only if the edit itself succeeded; a missing device or a
  // fault keeps its own error code.
  if (!written && st == kErrorSuccess) st = kErrorNoSuchDevinst;
  if (st != kErrorSuccess) return fail(st);
  // Flags are added, never cleared, so a needed reboot stays reported by
  // setupDiGetDeviceInstallParams even after a later change that needs none.
  set->installFlags[data.devInst] |= flags;
  if (error) *error = kErrorSuccess;
  return true;
}

// Reads the set, not the host: a device that was not changed through this set has flags 0, which
// is a success.
bool setupDiGetDeviceInstallParams(const DevInfoSet& set, const DevInfoData& data, uint32_t* flags, uint32_t* error) {
  sim::countHostCall(sim::HostCall::SetupApi);
  if (!flags) {
    if (error) *error = kErrorInvalidParameter;
    return false;
  }
  auto it = set.installFlags.find(data.devInst);
  *flags = it == set.installFlags.end() ? 0 : it->second;
  if (error) *error = kErrorSuccess;
  return true;
}

// Walks the numbers collected when the set was made. A device removed since is still listed here,
// and the property calls then answer kErrorNoSuchDevinst for it.
bool setupDiEnumDeviceInfo(const DevInfoSet& set, uint32_t index, DevInfoData* out) {
  sim::countHostCall(sim::HostCall::SetupApi);
  if (!out || index >= set.devices.size()) return false;
  out->classGuid = set.classGuid;
  out->devInst = set.devices[index];
  return true;
}

uint32_t setupDiGetDeviceRegistryProperty(const DevInfoSet&, const DevInfoData& data, uint32_t property,
                                          uint32_t* regType, uint8_t* buffer, uint32_t size, uint32_t* required) {
  sim::countHostCall(sim::HostCall::SetupApi);
  uint32_t st = kErrorNoSuchDevinst;
  sim::read([&](const sim::Node& root) {
    const sim::Node* d = deviceNode(root, data.devInst);
    if (!d) return;
    auto text = [&](const char* attr) {
      // A missing attribute is an error, but one that is present and empty is delivered as a
      // single zero byte.
      if (!d->has(attr)) return kErrorInvalidData;
      return deliver(textBytes(d->get(attr)), kRegSz, regType, buffer, size, required);
    };
    switch (property) {
      case kSpdrpDeviceDesc: st = text("description"); break;
      case kSpdrpDriver: st = text("driverKey"); break;
      case kSpdrpFriendlyName: st = text("friendlyName"); break;
      case kSpdrpLocationInformation: st = text("location"); break;
      // The numeric properties have no such check for a missing attribute: they deliver whatever
      // getU returns.
      case kSpdrpConfigFlags:
        st = deliver(dwordBytes(static_cast<uint32_t>(d->getU("configFlags"))), kRegDword, regType, buffer, size, required);
        break;
      case kSpdrpBusNumber:
        st = deliver(dwordBytes(static_cast<uint32_t>(d->getU("bus"))), kRegDword, regType, buffer, size, required);
        break;
      case kSpdrpAddress:
        st = deliver(dwordBytes(static_cast<uint32_t>(d->getU("address"))), kRegDword, regType, buffer, size, required);
        break;
      // Each id ends with a zero and one more zero closes the list: "A" and "BC" give 41 00 42 43
      // 00 00, six bytes. The empty check must come before that last zero, or a device without ids
      // would look as if it had a list.
      case kSpdrpHardwareId: {
        std::vector<uint8_t> b;
        for (const sim::Node* h : d->all("hardwareId")) {
          std::string v = h->get("v");
          b.insert(b.end(), v.begin(), v.end());
          b.push_back(0);
        }
        if (b.empty()) {
          st = kErrorInvalidData;
          break;
        }
        b.push_back(0);
        st = deliver(b, kRegMultiSz, regType, buffer, size, required);
        break;
      }
      default: st = kErrorInvalidData; break;
    }
  });
  // The fault replaces the answer only where the property was found; a missing device or property
  // keeps its own error. By this time the type, the size and perhaps the buffer are already
  // filled.
  if (st == kErrorSuccess || st == kErrorInsufficientBuffer) {
    if (auto f = sim::currentFault("SetupDiGetDeviceRegistryProperty")) return *f;
  }
  return st;
}

uint32_t setupDiGetDeviceInstanceId(const DevInfoSet&, const DevInfoData& data, char* buffer, uint32_t size,
                                    uint32_t* required) {
  sim::countHostCall(sim::HostCall::SetupApi);
  uint32_t st = kErrorNoSuchDevinst;
  sim::read([&](const sim::Node& root) {
    if (const sim::Node* d = deviceNode(root, data.devInst))
      st = deliver(textBytes(d->get("instanceId")), kRegSz, nullptr, reinterpret_cast<uint8_t*>(buffer), size, required);
  });
  return st;
}

// Unlike the property calls, this one does not report the size it needs, only kCrBufferSmall. The
// terminator counts: an id of 20 characters needs a size of 21.
uint32_t cmGetDeviceIdEx(DevInst dev, char* buffer, uint32_t size, uint32_t) {
  sim::countHostCall(sim::HostCall::SetupApi);
  if (!buffer) return kCrInvalidPointer;
  if (auto f = sim::currentFault("CM_Get_Device_ID_Ex")) return *f;
  uint32_t st = kCrNoSuchDevnode;
  sim::read([&](const sim::Node& root) {
    const sim::Node* d = deviceNode(root, dev);
    if (!d) return;
    std::string id = d->get("instanceId");
    if (id.size() + 1 > size) {
      st = kCrBufferSmall;
      return;
    }
    std::memcpy(buffer, id.c_str(), id.size() + 1);
    st = kCrSuccess;
  });
  return st;
}

// The LogConf holds just the device number and the kind, so there is nothing to free. A device
// that is absent, or has no resources, has no configuration to hand out.
uint32_t cmGetFirstLogConf(DevInst dev, uint32_t kind, LogConf* out) {
  sim::countHostCall(sim::HostCall::SetupApi);
  if (!out) return kCrInvalidPointer;
  if (auto f = sim::currentFault("CM_Get_First_Log_Conf")) return *f;
  uint32_t st = kCrNoSuchDevnode;
  sim::read([&](const sim::Node& root) {
    const sim::Node* d = deviceNode(root, dev);
    if (!d) return;
    // A present device has its allocated configuration; none has a boot one.
    if (kind != kAllocLogConf || !d->getU("present", 1) || resources(*d).empty()) {
      st = kCrNoMoreLogConf;
      return;
    }
    *out = LogConf{dev, kind};
    st = kCrSuccess;
  });
  return st;
}

// Starts the walk at position 0 of the configuration; the overload taking a ResDes continues it.
// Both answer to the same fault name, so a fault set for it stops either.
uint32_t cmGetNextResDes(const LogConf& conf, uint32_t type, ResDes* out) {
  sim::countHostCall(sim::HostCall::SetupApi);
  if (auto f = sim::currentFault("CM_Get_Next_Res_Des")) return *f;
  return nextResDes(conf, type, 0, out);
}

// Resumes one position after current. The type is given anew and need not be that of current, and
// out may point at current itself, because the new value is complete before it is assigned.
uint32_t cmGetNextResDes(const ResDes& current, uint32_t type, ResDes* out) {
  sim::countHostCall(sim::HostCall::SetupApi);
  if (auto f = sim::currentFault("CM_Get_Next_Res_Des")) return *f;
  return nextResDes(current.conf, type, current.index + 1, out);
}

uint32_t cmGetResDesData(const ResDes& des, ResData* out) {
  sim::countHostCall(sim::HostCall::SetupApi);
  if (!out) return kCrInvalidPointer;
  if (auto f = sim::currentFault("CM_Get_Res_Des_Data")) return *f;
  uint32_t st = kCrNoSuchDevnode;
  sim::read([&](const sim::Node& root) {
    const sim::Node* d = deviceNode(root, des.conf.dev);
    if (!d) return;
    std::vector<ResData> res = resources(*d);
    // The list is built again from the present state, so a position taken earlier may lie past its
    // end if the device has since lost resources.
    if (des.index >= res.size()) {
      st = kCrNoMoreResDes;
      return;
    }
    *out = res[des.index];
    st = kCrSuccess;
  });
  return st;
}

// Builds no list and only checks that the device exists; setupDiEnumDriverInfo reads the driver
// from the device node and does not depend on this call.
uint32_t setupDiBuildDriverInfoList(const DevInfoSet&, const DevInfoData& data) {
  sim::countHostCall(sim::HostCall::SetupApi);
  if (auto f = sim::currentFault("SetupDiBuildDriverInfoList")) return *f;
  bool found = sim::readValue<bool>([&](const sim::Node& root) { return deviceNode(root, data.devInst) != nullptr; });
  return found ? kErrorSuccess : kErrorNoSuchDevinst;
}

uint32_t setupDiEnumDriverInfo(const DevInfoSet&, const DevInfoData& data, uint32_t index, DriverInfo* out) {
  sim::countHostCall(sim::HostCall::SetupApi);
  if (!out) return kErrorInvalidParameter;
  if (auto f = sim::currentFault("SetupDiEnumDriverInfo")) return *f;
  uint32_t st = kErrorNoSuchDevinst;
  sim::read([&](const sim::Node& root) {
    const sim::Node* d = deviceNode(root, data.devInst);
    if (!d) return;
    // A device has exactly one driver entry, at index 0.
    if (index > 0) {
      st = kErrorNoMoreItems;
      return;
    }
    *out = DriverInfo{};
    out->description = d->get("drvDesc");
    out->provider = d->get("drvProvider");
    unsigned m = 0, dd = 0, y = 0;
    // The date is month, day, year, as in "6-21-2006". Text that does not yield three numbers
    // leaves the fields as DriverInfo{} set them.
    if (std::sscanf(d->get("drvDate").c_str(), "%u-%u-%u", &m, &dd, &y) == 3) {
      out->month = static_cast<uint16_t>(m);
      out->day = static_cast<uint16_t>(dd);
      out->year = static_cast<uint16_t>(y);
    }
    unsigned v[4] = {0, 0, 0, 0};
    std::sscanf(d->get("drvVersion").c_str(), "%u.%u.%u.%u", &v[0], &v[1], &v[2], &v[3]);
    for (unsigned part : v) out->version = (out->version << 16) | (part & 0xFFFF);
    st = kErrorSuccess;
  });
  return st;
}

// ---- IP Helper ----------------------------------------------------------------------

uint32_t getAdaptersAddresses(uint16_t family, uint32_t flags, std::vector<AdapterAddresses>* out) {
  if (!out) return kIpInvalidParameter;
  if (family != kAfUnspec && family != kAfInet && family != kAfInet6) return kIpInvalidParameter;
  if (auto f = sim::currentFault("GetAdaptersAddresses")) return *f;
  // Cleared only after the argument and fault checks, so those errors leave the caller's list
  // alone, while a host without "netif" ends with an empty list and kIpNoData.
  out->clear();
  auto keep = [&](const SocketAddress& a) { return family == kAfUnspec || a.family == family; };
  sim::read([&](const sim::Node& root) {
    const sim::Node* netif = root.child("netif");
    if (!netif) return;
    // The answer for this family and these flags is kept while the
    // interfaces' stamp stays: every port's properties ask for all of them.
    static auto* kept = new KeptAnswers<AdapterAddresses>;
    // The family fills the upper 32 bits and the flags the lower, so two different questions
    // cannot share a key. Family 2 with flags 0x80 gives 0x0000000200000080. The keep call at the
    // end must build the key the same way.
    if (const auto* answer = kept->find(netif, (uint64_t(family) << 32) | flags)) {
      *out = *answer;
      return;
    }
    for (const sim::Node* n : netif->all("interface")) {
      if (!n->getU("listed", 1)) continue;
      AdapterAddresses e;
      e.ifIndex = static_cast<uint32_t>(n->getU("ifIndex"));
      e.ipv6IfIndex = static_cast<uint32_t>(n->getU("ipv6IfIndex"));
      e.adapterName = n->get("guid");
      e.description = widen(n->get("description"));
      e.friendlyName = widen(n->get("alias"));
      e.physicalAddress = unhex(n->get("mac"));
      e.flags = static_cast<uint32_t>(n->getU("flags"));
      e.mtu = static_cast<uint32_t>(n->getU("mtu"));
      e.ifType = static_cast<uint32_t>(n->getU("ifType"));
      e.operStatus = static_cast<uint32_t>(n->getU("operStatus"));
      // In the Windows structure entries 1 and 2 are the interface and link scopes; both take the
      // interface's own IPv6 index.
      e.zoneIndices[1] = e.ipv6IfIndex;
      e.zoneIndices[2] = e.ipv6IfIndex;
      for (const sim::Node* a : n->all("addr"))
        if (auto sa = parseAddress(a->get("ip")); sa && keep(*sa)) {
          // Tests for link-local fe80::/10 by the first ten bits: fe80 to febf match, fec0 does
          // not. Such an address is only unique on its link, so it carries the interface index as
          // its scope.
          if (sa->family == kAfInet6 && sa->bytes[0] == 0xfe && (sa->bytes[1] & 0xc0) == 0x80) sa->scopeId = e.ipv6IfIndex;
          e.unicast.push_back({*sa, static_cast<uint32_t>(a->getU("origin", 1)), static_cast<uint8_t>(a->getU("prefix"))});
        }
      for (const sim::Node* a : n->all("dns"))
        if (auto sa = parseAddress(a->get("ip")); sa && keep(*sa)) e.dnsServers.push_back(*sa);
      if (flags & kGaaIncludeGateways)
        for (const sim::Node* a : n->all("gateway"))
          if (auto sa = parseAddress(a->get("ip")); sa && keep(*sa)) e.gateways.push_back(*sa);
      if (e.flags & kIpAdapterDhcpEnabled)
        for (const sim::Node* a : n->all("dhcpServer"))
          if (auto sa = parseAddress(a->get("ip"))) {
            // The first server of each family is taken and later ones are ignored. The family
            // asked for does not filter these.
            if (sa->family == kAfInet && !e.dhcpv4Server) e.dhcpv4Server = *sa;
            if (sa->family == kAfInet6 && !e.dhcpv6Server) e.dhcpv6Server = *sa;
          }
      out->push_back(std::move(e));
    }
    kept->keep(netif, (uint64_t(family) << 32) | flags, *out);
  });
  // An interface stays in the list even if none of its addresses fit the family, so kIpNoData
  // means that no interface was listed at all.
  return out->empty() ? kIpNoData : kIpOk;
}

// The IPv4-only counterpart of getAdaptersAddresses, with addresses as text: loopback, unlisted
// and IPv4-disabled interfaces are left out.
uint32_t getAdaptersInfo(std::vector<AdapterInfo>* out) {
  if (!out) return kIpInvalidParameter;
  if (auto f = sim::currentFault("GetAdaptersInfo")) return *f;
  out->clear();
  sim::read([&](const sim::Node& root) {
    const sim::Node* netif = root.child("netif");
    if (!netif) return;
    // There are no parameters to tell questions apart, so the single answer is kept under question
    // 0.
    static auto* kept = new KeptAnswers<AdapterInfo>;
    if (const auto* answer = kept->find(netif, 0)) {
      *out = *answer;
      return;
    }
    for (const sim::Node* n : netif->all("interface")) {
      if (!n->getU("listed", 1) || n->getU("ifType") == kIfTypeSoftwareLoopback) continue;
      if (!(n->getU("flags") & kIpAdapterIpv4Enabled)) continue;
      AdapterInfo e;
      e.adapterName = n->get("guid");
      e.description = n->get("description");
      e.address = unhex(n->get("mac"));
      e.index = static_cast<uint32_t>(n->getU("ifIndex"));
      e.type = static_cast<uint32_t>(n->getU("ifType"));
      e.dhcpEnabled = (n->getU("flags") & kIpAdapterDhcpEnabled) ? 1 : 0;
      for (const sim::Node* a : n->all("addr")) {
        auto sa = parseAddress(a->get("ip"));
        if (!sa || sa->family != kAfInet) continue;
        uint32_t prefix = static_cast<uint32_t>(a->getU("prefix"));
        // Prefix 24 gives ~((1 << 8) - 1) = 0xFFFFFF00, printed as 255.255.255.0. Prefix 0 is
        // handled apart because shifting a 32-bit value by 32 is undefined. htonl is needed since
        // inet_ntop expects network order.
        uint32_t mask = prefix ? htonl(prefix >= 32 ? 0xFFFFFFFFu : ~((1u << (32 - prefix)) - 1)) : 0;
        char text[INET_ADDRSTRLEN];
        inet_ntop(AF_INET, &mask, text, sizeof text);
        e.ipAddresses.push_back({a->get("ip"), text});
      }
      // An adapter without an IPv4 address gets one all-zero entry, so callers can read the first
      // element; gateways are treated alike, DHCP servers are not.
      if (e.ipAddresses.empty()) e.ipAddresses.push_back({"0.0.0.0", "0.0.0.0"});
      for (const sim::Node* a : n->all("gateway"))
        if (auto sa = parseAddress(a->get("ip")); sa && sa->family == kAfInet) e.gateways.push_back(a->get("ip"));
      if (e.gateways.empty()) e.gateways.push_back("0.0.0.0");
      if (e.dhcpEnabled)
        for (const sim::Node* a : n->all("dhcpServer"))
          if (auto sa = parseAddress(a->get("ip")); sa && sa->family == kAfInet) e.dhcpServers.push_back(a->get("ip"));
      out->push_back(std::move(e));
    }
    kept->keep(netif, 0, *out);
  });
  return out->empty() ? kIpNoData : kIpOk;
}

}  // namespace plat
