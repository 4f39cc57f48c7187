// NIC partitioning on the simulated host. An adapter is partitioned when it
// has an npar node (sim/npar.h); each of its ports is a management function
// named by its device name. The board information of an adapter is answered
// from its ports whether it is partitioned or not.
#include "wznpar.h"

#include "sim/SimFlash.h"
#include "sim/model.h"
#include "sim/state.h"

#include <cstring>
#include <string>
#include <algorithm>

namespace {

// Answers the C calls of the partition library from the host's node tree. Most exported calls
// check their pointers and sizes, then go through withNpar, which turns a management function name
// into the adapter's npar node and hands both to a lambda that reads or changes them. Opaque
// structures are kept as record nodes keyed by kind and index, while the active region is split
// between raw bytes and the bandwidths of the function nodes. Nothing is held here between calls:
// a setter and its getter meet only in the host's tree.
constexpr uint32_t kInvalidParameter = WZ_NPAR_STATUS_INVALID_PARAMETER;
constexpr uint32_t kBufferTooSmall = WZ_NPAR_STATUS_BUFFER_TOO_SMALL;
// Answered by the board information call for an unknown port; calls through withNpar answer
// kNotManaged in the same case.
constexpr uint32_t kNotFound = 5;
constexpr uint32_t kOutOfRange = WZ_NPAR_STATUS_OUT_OF_RANGE;
constexpr uint32_t kNotManaged = WZ_NPAR_STATUS_MGMT_NOT_FOUND;
// The MAC entries of PCI functions 0 to 7 start here.
constexpr uint32_t kBoardMacEntries = 2048;
// Function k owns bytes 256 * k to 256 * k + 255, so the bandwidths of function 3 lie at 768 + 16
// = 784 and 768 + 18 = 786.
constexpr uint32_t kEntry = 256;  // one function slot of the active region
constexpr uint32_t kMaxBwAt = 16, kMinBwAt = 18;

using sim::Node;

// Runs fn(npar, adapter) on the partitioned adapter of management function
// `name`, after the entry point's fault; update when Write.
template <bool Write, class Fn>
uint32_t withNpar(const char* entry, const char* name, Fn fn) {
  // The order of checks is part of the contract: a null name is refused before the host is
  // entered, a fault answers before the port is looked up, and fn runs only once both the port and
  // its npar node are found.
  if (name == nullptr) return kInvalidParameter;
  uint32_t status = 0;
  // The lambda is generic because sim::read hands it a const root and sim::update a mutable one;
  // npar and the adapter take their constness from that.
  auto body = [&](auto& root) {
    if (auto fault = sim::faultFor(root, entry, name)) {
      status = *fault;
      return;
    }
    auto ref = sim::findPort(root, name);
    // An unknown port and an adapter without an npar node share one answer, kNotManaged.
    auto* npar = ref ? ref->adapter->child("npar") : nullptr;
    if (npar == nullptr) {
      status = kNotManaged;
      return;
    }
    status = fn(*npar, *ref->adapter);
  };
  // A change the host could not keep reached no management interface.
  if constexpr (Write) {
    // A status from the fault, the lookup or fn is kept; the failed update shows only when the
    // body itself ended with 0.
    if (!sim::update([&](Node& root) { body(root); }) && status == 0) status = kNotManaged;
  } else {
    sim::read([&](const Node& root) { body(root); });
  }
  return status;
}

// Scans for the first record with this kind and index, null when none was stored. The pair is the
// key, and setRecord keeps it unique by looking here before it adds.
const Node* recordNode(const Node& npar, std::string_view kind, uint32_t index) {
  for (const Node* r : npar.all("record"))
    if (r->get("kind") == kind && r->getU("index") == index) return r;
  return nullptr;
}
Node* recordNode(Node& npar, std::string_view kind, uint32_t index) {
  // The cast on npar selects the const overload; without it this function would call itself
  // without end. Casting const away from the result is allowed because the caller passed a mutable
  // node.
  return const_cast<Node*>(recordNode(static_cast<const Node&>(npar), kind, index));
}

// Here size is what the caller offers and recordSize what the structure needs. A larger buffer is
// accepted, but no more than recordSize bytes of it are written. A record that was not stored yet
// reads as zeros with status 0, not as an error.
uint32_t getRecord(const char* entry, const char* name, const char* kind, uint32_t index, uint32_t size,
                   uint32_t recordSize, void* out) {
  if (out == nullptr) return kInvalidParameter;
  if (size < recordSize) return kBufferTooSmall;
  if (index >= WZ_NPAR_FUNCTIONS) return kOutOfRange;
  return withNpar<false>(entry, name, [&](const Node& npar, const Node&) -> uint32_t {
    // Clearing first pads short data: 10 stored bytes of a 64-byte record would give those 10 and
    // then 54 zeros.
    std::memset(out, 0, recordSize);
    if (const Node* r = recordNode(npar, kind, index)) {
      sim::Bytes data = sim::asBytes(r->get("data"));
      // An empty Bytes may have a null data pointer, which memcpy must not be given even for a
      // length of 0.
      if (!data.empty()) std::memcpy(out, data.data(), std::min<size_t>(data.size(), recordSize));
    }
    return 0;
  });
}

// Mirrors the checks of getRecord, so what one accepts the other can read back. The first
// recordSize bytes replace the stored data as a whole; there is no merge with the earlier record.
uint32_t setRecord(const char* entry, const char* name, const char* kind, uint32_t index, uint32_t size,
                   uint32_t recordSize, const void* in) {
  if (in == nullptr) return kInvalidParameter;
  if (size < recordSize) return kBufferTooSmall;
  if (index >= WZ_NPAR_FUNCTIONS) return kOutOfRange;
  return withNpar<true>(entry, name, [&](Node& npar, Node&) -> uint32_t {
    Node* r = recordNode(npar, kind, index);
    // The first write of a kind and index creates the node, later ones reuse it, so recordNode has
    // one match to find.
    if (r == nullptr) r = &npar.add("record").set("kind", kind).setU("index", index);
    const auto* p = static_cast<const uint8_t*>(in);
    r->set("data", sim::asText(sim::Bytes(p, p + recordSize)));
    return 0;
  });
}

// Writes the low byte first whatever the host's byte order: 0x1234 becomes 34 12. Bits above the
// low 16 are dropped.
void putU16(uint8_t* p, uint32_t v) {
  p[0] = uint8_t(v);
  p[1] = uint8_t(v >> 8);
}
uint16_t getU16(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }

// Rebuilds the region from two sources, the raw bytes of the last write and the function nodes.
// The buffer is left untouched unless the lookup in withNpar succeeds.
uint32_t readRegion(const char* entry, const char* name, uint32_t size, void* buffer) {
  if (buffer == nullptr) return kInvalidParameter;
  if (size < WZ_NPAR_ACTIVE_REGION_SIZE) return kBufferTooSmall;
  return withNpar<false>(entry, name, [&](const Node& npar, const Node&) -> uint32_t {
    auto* out = static_cast<uint8_t*>(buffer);
    std::memset(out, 0, WZ_NPAR_ACTIVE_REGION_SIZE);
    if (const Node* r = npar.child("region")) {
      sim::Bytes data = sim::asBytes(r->get("data"));
      if (!data.empty()) std::memcpy(out, data.data(), std::min<size_t>(data.size(), WZ_NPAR_ACTIVE_REGION_SIZE));
    }
    // This must follow the raw copy, since writeRegion leaves zeros where these bandwidths belong.
    // A function without a node keeps whatever the raw bytes hold in its slot.
    for (const Node* f : npar.all("function")) {
      const uint64_t k = f->getU("index");
      if (k >= WZ_NPAR_FUNCTIONS) continue;
      putU16(out + kEntry * k + kMaxBwAt, uint32_t(f->getU("maxBw")));
      putU16(out + kEntry * k + kMinBwAt, uint32_t(f->getU("minBw")));
    }
    return 0;
  });
}

// Splits the buffer so that a bandwidth has one home: a function that has a node gets its two
// values there, and the remaining bytes go to the region node. A bandwidth changed later on the
// function node therefore shows in the next readRegion.
uint32_t writeRegion(const char* entry, const char* name, uint32_t size, const void* buffer) {
  if (buffer == nullptr) return kInvalidParameter;
  if (size < WZ_NPAR_ACTIVE_REGION_SIZE) return kBufferTooSmall;
  return withNpar<true>(entry, name, [&](Node& npar, Node&) -> uint32_t {
    const auto* in = static_cast<const uint8_t*>(buffer);
    // A copy is edited because the caller's buffer is const and is still read for the bandwidths
    // in the loop.
    sim::Bytes rest(in, in + WZ_NPAR_ACTIVE_REGION_SIZE);
    for (Node* f : npar.all("function")) {
      const uint64_t k = f->getU("index");
      if (k >= WZ_NPAR_FUNCTIONS) continue;
      f->setU("maxBw", getU16(in + kEntry * k + kMaxBwAt)).setU("minBw", getU16(in + kEntry * k + kMinBwAt));
      // Zeroed in the raw copy so that no stale bandwidth is stored beside the node's value; it
      // also lets more trailing bytes be cut.
      putU16(rest.data() + kEntry * k + kMaxBwAt, 0);
      putU16(rest.data() + kEntry * k + kMinBwAt, 0);
    }
    // Trailing zero bytes are not kept: the region reads back the same.
    size_t used = rest.size();
    while (used > 0 && rest[used - 1] == 0) --used;
    rest.resize(used);
    npar.ensure("region").set("data", sim::asText(rest));
    return 0;
  });
}

// Serves the getters of a single npar attribute, cut to its low 32 bits. After a fault or a failed
// lookup *out keeps the caller's value.
uint32_t readU32(const char* entry, const char* name, const char* attr, uint32_t* out) {
  if (out == nullptr) return kInvalidParameter;
  return withNpar<false>(entry, name, [&](const Node& npar, const Node&) -> uint32_t {
    *out = uint32_t(npar.getU(attr));
    return 0;
  });
}

}  // namespace

extern "C" {

// Lists the ports of the partitioned adapters, while *port comes from the npar node of the first
// such adapter. Both outputs are zeroed up front, so a fault or a host without adapters leaves an
// empty list; the latter is still status 0.
uint32_t wz_npar_get_mgmt_func(wzNparMgmtFuncName* names, uint32_t* port, uint32_t* count) {
  if (names == nullptr || port == nullptr || count == nullptr) return kInvalidParameter;
  *port = 0;
  *count = 0;
  uint32_t status = 0;
  sim::read([&](const Node& root) {
    if (auto fault = sim::faultFor(root, "wz_npar_get_mgmt_func")) {
      status = *fault;
      return;
    }
    const Node* adapters = root.child("adapters");
    if (adapters == nullptr) return;
    bool first = true;
    for (const Node* a : adapters->all("adapter")) {
      const Node* npar = a->child("npar");
      if (npar == nullptr) continue;
      if (first) *port = uint32_t(npar->getU("port"));
      first = false;
      // Callers give room for 256 names.
      for (const Node* p : a->all("port")) {
        // Leaves the lambda with status 0 and the first 256 names; further ports are dropped
        // without a sign to the caller.
        if (*count >= 256) return;
        std::memset(names[*count].name, 0, sizeof names[*count].name);
        // The copy stops one byte short of the field, and the memset before it supplies the
        // terminating NUL for a name that fills it.
        std::strncpy(names[*count].name, p->get("name").c_str(), sizeof names[*count].name - 1);
        ++*count;
      }
    }
  });
  return status;
}

// The name only selects the adapter: the MACs of its ports are all reported, whichever port was
// asked. No npar node is looked for, which is why this call does not use withNpar.
uint32_t wz_npar_get_board_info(const char* name, uint32_t size, void* info) {
  if (name == nullptr || info == nullptr) return kInvalidParameter;
  // The MAC table ends the part that is written with values, so the buffer must reach past its
  // last entry of 8 bytes. The whole size given is then cleared.
  if (size < kBoardMacEntries + 8 * WZ_NPAR_FUNCTIONS) return kBufferTooSmall;
  uint32_t status = 0;
  sim::read([&](const Node& root) {
    if (auto fault = sim::faultFor(root, "wz_npar_get_board_info", name)) {
      status = *fault;
      return;
    }
    auto ref = sim::findPort(root, name);
    if (!ref) {
      status = kNotFound;
      return;
    }
    auto* out = static_cast<uint8_t*>(info);
    std::memset(out, 0, size);
    for (const Node* port : ref.value().adapter->all("port")) {
      const uint64_t function = port->getU("pciFunction");
      auto mac = sim::macFromText(port->get("permanentMac"));
      // A port outside the table or with an unreadable MAC is skipped, and its entry stays zero.
      if (function >= WZ_NPAR_FUNCTIONS || !mac) continue;
      const auto& m = *mac;
      // The MAC is stored as two numbers, not as bytes in order: 02:00:5e:10:20:30 gives low
      // 0x5E102030 and high 0x0200. The casts keep the shift by 24 out of the sign bit of int.
      const uint32_t low = uint32_t(m[2]) << 24 | uint32_t(m[3]) << 16 | uint32_t(m[4]) << 8 | m[5];
      const uint32_t high = uint32_t(m[0]) << 8 | m[1];
      // For function 2 low goes to 2048 + 16 = 2064 and high to 2068. The copy through memcpy
      // needs no alignment of the caller's buffer.
      std::memcpy(out + kBoardMacEntries + 8 * function, &low, 4);
      std::memcpy(out + kBoardMacEntries + 8 * function + 4, &high, 4);
    }
  });
  return status;
}

// Makes four calls for one kind of record. The plain pair works on index 0 and passes size twice,
// so the length test cannot fail and the caller's buffer must simply be that large. The _v2 pair
// takes index and length from the caller. Both pairs share the stored records, but each call has
// its own fault name through the stringized getter or setter.
#define WZ_RECORD_CALLS(getter, setter, kind, size)                                                      \
  uint32_t getter(const char* name, void* out) { return getRecord(#getter, name, kind, 0, size, size, out); } \
  uint32_t setter(const char* name, const void* in) { return setRecord(#setter, name, kind, 0, size, size, in); } \
  uint32_t getter##_v2(const char* name, uint32_t index, uint32_t n, void* out) {                      \
    return getRecord(#getter "_v2", name, kind, index, n, size, out);                                    \
  }                                                                                                      \
  uint32_t setter##_v2(const char* name, uint32_t index, uint32_t n, const void* in) {                 \
    return setRecord(#setter "_v2", name, kind, index, n, size, in);                                     \
  }

WZ_RECORD_CALLS(wz_get_eswitch_config, wz_set_eswitch_config, "eswitch", WZ_NPAR_ESWITCH_CONFIG_SIZE)
WZ_RECORD_CALLS(wz_get_npar_config, wz_set_npar_config, "nparConfig", WZ_NPAR_CONFIG_SIZE)
#undef WZ_RECORD_CALLS

uint32_t wz_get_port_mirror_config(const char* name, void* out) {
  return getRecord("wz_get_port_mirror_config", name, "mirror", 0, WZ_NPAR_PORT_MIRROR_CONFIG_SIZE,
                   WZ_NPAR_PORT_MIRROR_CONFIG_SIZE, out);
}
uint32_t wz_set_port_mirror_config(const char* name, const void* in) {
  return setRecord("wz_set_port_mirror_config", name, "mirror", 0, WZ_NPAR_PORT_MIRROR_CONFIG_SIZE,
                   WZ_NPAR_PORT_MIRROR_CONFIG_SIZE, in);
}
uint32_t wz_get_eswitch_glb_stats(const char* name, void* out) {
  return getRecord("wz_get_eswitch_glb_stats", name, "glbStats", 0, WZ_NPAR_ESWITCH_STATS_SIZE,
                   WZ_NPAR_ESWITCH_STATS_SIZE, out);
}
uint32_t wz_get_eswitch_glb_stats_v2(const char* name, uint32_t index, uint32_t size, void* out) {
  return getRecord("wz_get_eswitch_glb_stats_v2", name, "glbStats", index, size, WZ_NPAR_ESWITCH_STATS_SIZE, out);
}
uint32_t wz_get_eswitch_vport_stats(const char* name, void* out) {
  return getRecord("wz_get_eswitch_vport_stats", name, "vportStats", 0, WZ_NPAR_ESWITCH_STATS_SIZE,
                   WZ_NPAR_ESWITCH_STATS_SIZE, out);
}
uint32_t wz_get_eswitch_vport_stats_v2(const char* name, uint32_t index, uint32_t size, void* out) {
  return getRecord("wz_get_eswitch_vport_stats_v2", name, "vportStats", index, size, WZ_NPAR_ESWITCH_STATS_SIZE,
                   out);
}
uint32_t wz_get_adapter_capabilities(const char* name, void* out) {
  return getRecord("wz_get_adapter_capabilities", name, "adapterCaps", 0, WZ_NPAR_ADAPTER_CAPS_SIZE,
                   WZ_NPAR_ADAPTER_CAPS_SIZE, out);
}

// Builds a table indexed by function number, not by the order of the nodes. Functions without a
// node leave an entry of zeros, and bytes of an entry that are not set below stay zero too.
static uint32_t pciFunctionConfig(const char* entry, const char* name, uint32_t size, void* out) {
  constexpr uint32_t kSize = WZ_NPAR_FUNCTIONS * WZ_NPAR_PCI_FUNCTION_CONFIG_SIZE;
  if (out == nullptr) return kInvalidParameter;
  if (size < kSize) return kBufferTooSmall;
  return withNpar<false>(entry, name, [&](const Node& npar, const Node&) -> uint32_t {
    auto* p = static_cast<uint8_t*>(out);
    std::memset(p, 0, kSize);
    for (const Node* f : npar.all("function")) {
      const uint64_t k = f->getU("index");
      if (k >= WZ_NPAR_FUNCTIONS) continue;
      const uint32_t type = uint32_t(f->getU("type")), phys = uint32_t(f->getU("physicalPort"));
      uint8_t* e = p + WZ_NPAR_PCI_FUNCTION_CONFIG_SIZE * k;
      // k has 64 bits; on a little-endian host its first 4 bytes are the low half, which holds the
      // number.
      std::memcpy(e, &k, 4);  // the function number leads the entry
      std::memcpy(e + 8, &type, 4);
      std::memcpy(e + 32, &phys, 4);
    }
    return 0;
  });
}

uint32_t wz_get_pci_function_config(const char* name, void* out) {
  return pciFunctionConfig("wz_get_pci_function_config", name,
                           WZ_NPAR_FUNCTIONS * WZ_NPAR_PCI_FUNCTION_CONFIG_SIZE, out);
}
// The unnamed argument is ignored: the whole table is returned whatever it holds.
uint32_t wz_get_pci_function_config_v2(const char* name, uint32_t, uint32_t size, void* out) {
  return pciFunctionConfig("wz_get_pci_function_config_v2", name, size, out);
}

uint32_t wz_r4v_read_active_npar_region(const char* name, uint32_t size, void* buffer) {
  return readRegion("wz_r4v_read_active_npar_region", name, size, buffer);
}
uint32_t wz_r4v_write_active_npar_region(const char* name, uint32_t size, const void* buffer) {
  return writeRegion("wz_r4v_write_active_npar_region", name, size, buffer);
}
// Reads the same region as the call without _v2; the unnamed argument has no effect and only the
// fault name differs.
uint32_t wz_r4v_read_active_npar_region_v2(const char* name, uint32_t, uint32_t size, void* buffer) {
  return readRegion("wz_r4v_read_active_npar_region_v2", name, size, buffer);
}
uint32_t wz_r4v_write_active_npar_region_v2(const char* name, uint32_t, uint32_t size, const void* buffer) {
  return writeRegion("wz_r4v_write_active_npar_region_v2", name, size, buffer);
}

// An entry takes 8 bytes, 6 of MAC and 2 left zero, so function 3 starts at byte 24. The buffer
// must hold WZ_NPAR_CAMRAM_MAC_LIST_SIZE bytes, as no length is passed.
uint32_t wz_npar_get_camram_macaddr(const char* name, void* macs) {
  if (macs == nullptr) return kInvalidParameter;
  return withNpar<false>("wz_npar_get_camram_macaddr", name, [&](const Node&, const Node& adapter) -> uint32_t {
    auto* out = static_cast<uint8_t*>(macs);
    std::memset(out, 0, WZ_NPAR_CAMRAM_MAC_LIST_SIZE);
    for (const Node* port : adapter.all("port")) {
      const uint64_t function = port->getU("pciFunction");
      if (function >= WZ_NPAR_FUNCTIONS) continue;
      auto mac = sim::macFromText(port->get("camramMac"));
      // A camram MAC that is missing, unreadable or equal to a default Mac falls back to the
      // permanent one.
      if (!mac || *mac == sim::Mac{}) mac = sim::macFromText(port->get("permanentMac"));
      if (mac) std::memcpy(out + 8 * function, mac->data(), 6);
    }
    return 0;
  });
}

uint32_t wz_npar_get_feature_mask(const char* name, uint32_t* mask) {
  return readU32("wz_npar_get_feature_mask", name, "featureMask", mask);
}
uint32_t wz_npar_get_feature_exclusivity_mask(const char* name, uint32_t* mask) {
  return readU32("wz_npar_get_feature_exclusivity_mask", name, "exclusivityMask", mask);
}
uint32_t wz_npar_get_pci_busid(const char* name, uint32_t* busId) {
  return readU32("wz_npar_get_pci_busid", name, "busId", busId);
}
uint32_t wz_get_interface_version(const char* name, uint32_t* version) {
  return readU32("wz_get_interface_version", name, "interfaceVersion", version);
}
// The parameter status receives the attribute; whether the call worked is told by the return value
// alone.
uint32_t wz_check_sriov_status(const char* name, uint32_t* status, uint32_t) {
  return readU32("wz_check_sriov_status", name, "sriovStatus", status);
}

// The caller's area must have WZ_NPAR_SERIAL_ID_SIZE bytes. It is cleared whole, and a longer
// serial is cut so that the last byte stays NUL.
uint32_t wz_napr_get_serial_id(const char* name, char* serial) {
  if (serial == nullptr) return kInvalidParameter;
  return withNpar<false>("wz_napr_get_serial_id", name, [&](const Node&, const Node& adapter) -> uint32_t {
    std::memset(serial, 0, WZ_NPAR_SERIAL_ID_SIZE);
    std::strncpy(serial, adapter.get("serial").c_str(), WZ_NPAR_SERIAL_ID_SIZE - 1);
    return 0;
  });
}

// Meant to be called twice: with null masks it gives the number of functions, then with an array
// of that size the masks. They follow the order of the function nodes, not their index attribute.
uint32_t wz_npar_get_func_cap_mask_array(const char* name, uint32_t* count, uint32_t* masks) {
  if (count == nullptr) return kInvalidParameter;
  return withNpar<false>("wz_npar_get_func_cap_mask_array", name, [&](const Node& npar, const Node&) -> uint32_t {
    auto functions = npar.all("function");
    // The caller's room has to be saved before *count is overwritten with the number needed. With
    // room for 2 and 4 functions, *count becomes 4, no mask is written and kBufferTooSmall is
    // returned.
    const uint32_t room = *count;
    *count = uint32_t(functions.size());
    if (masks == nullptr) return 0;
    if (room < functions.size()) return kBufferTooSmall;
    for (size_t i = 0; i < functions.size(); ++i) masks[i] = uint32_t(functions[i]->getU("capMask"));
    return 0;
  });
}

// The features belong to the whole host, so they sit in a node under the root and no management
// function is named.
uint32_t npar_nic_set_api_features(uint32_t features) {
  uint32_t status = 0;
  sim::update([&](Node& root) {
    if (auto fault = sim::faultFor(root, "npar_nic_set_api_features")) {
      status = *fault;
      return;
    }
    root.ensure("wznpar").setU("apiFeatures", features);
  });
  return status;
}

uint32_t npar_nic_get_api_features(uint32_t* features) {
  if (features == nullptr) return kInvalidParameter;
  uint32_t status = 0;
  sim::read([&](const Node& root) {
    if (auto fault = sim::faultFor(root, "npar_nic_get_api_features")) {
      status = *fault;
      return;
    }
    // Before the first set there is no such node, and the answer is 0 with success.
    const Node* n = root.child("wznpar");
    *features = n ? uint32_t(n->getU("apiFeatures")) : 0;
  });
  return status;
}

}  // extern "C"
