// DCBX TLVs, VMQ and SR-IOV entry points of the NIC library stand-in, served
// from the port's state (sim/nicfeatures.h).
#include "wzdevice.h"

#include "sim/nicfeatures.h"

#include <algorithm>
#include <cstring>

// Serves DCBX, VMQ and SR-IOV calls from the node of the port behind a handle. Getters run under
// onPort and setters under onPortUpdate, which resolve the handle and check for a fault before the
// lambda here sees the port. SR-IOV state is one sriov child with a vf child per virtual function;
// the calls that set the number of functions rebuild those children, and the per-function setters
// find them by index. Results go out as packed little-endian records or as blobs decoded from hex
// text.
#define WZ_ENTRY extern "C" __attribute__((visibility("default")))

using sim::Node;
using wzsim::onPort;
using wzsim::onPortUpdate;

namespace {

// A blob of the port copied into a caller's buffer of size bytes.
WZ_STATUS copyBlob(const Node& p, const char* key, void* buffer, uint64_t size, uint64_t* filled) {
  // A missing blob means the port lacks the feature, while text that does not decode as hex is an
  // internal error of the host's state.
  if (!p.has(key)) return WZ_STATUS_NOT_SUPPORTED;
  auto bytes = sim::nicBytesFromHex(p.get(key));
  if (!bytes) return WZ_STATUS_INTERNAL_ERROR;
  // Set before the size test, so a caller with too small a buffer still learns the length it
  // needs.
  if (filled) *filled = bytes->size();
  if (size < bytes->size()) return WZ_STATUS_BUFFER_TOO_SMALL;
  if (!bytes->empty()) std::memcpy(buffer, bytes->data(), bytes->size());
  return WZ_STATUS_SUCCESS;
}

// Stores the low 32 bits of v, low byte first, at any alignment: 0x01020304 becomes 04 03 02 01.
void putU32(uint8_t* rec, size_t at, uint64_t v) {
  for (int b = 0; b < 4; ++b) rec[at + b] = static_cast<uint8_t>(v >> (8 * b));
}

const Node* sriovOf(const Node& p) { return p.child("sriov"); }
Node* sriovOf(Node& p) { return p.child("sriov"); }
// Null stands for both a port without SR-IOV and an unknown function; onVf tests the first case
// itself to tell them apart.
Node* vfOf(Node& p, uint32_t function) {
  Node* s = sriovOf(p);
  return s ? s->find("vf", "index", std::to_string(function)) : nullptr;
}

// Common frame of the setters of one virtual function. fn runs inside the host update and gets a
// node that exists, so it has just the values to store.
template <class Fn>
WZ_STATUS onVf(const char* entry, WZ_HANDLE h, uint32_t function, Fn&& fn) {
  return onPortUpdate(entry, h, [&](Node&, Node& p) {
    if (!sriovOf(p)) return WZ_STATUS_NOT_SUPPORTED;
    Node* vf = vfOf(p, function);
    if (!vf) return WZ_STATUS_NOT_FOUND;
    return fn(*vf);
  });
}

}  // namespace

WZ_ENTRY WZ_STATUS wz_get_dcbx_tlv_v2(WZ_HANDLE h, void* buffer, uint32_t* length, uint64_t) {
  // *length is the room on entry and the blob's size on return.
  if (!buffer || !length) return WZ_STATUS_INVALID_PARAMETER;
  return onPort("wz_get_dcbx_tlv_v2", h, [&](const Node&, const Node& p) {
    // Tested ahead of copyBlob, which would report the missing blob as NOT_SUPPORTED.
    if (!p.has("dcbxTlv")) return WZ_STATUS_NO_DCBX_CONFIG;
    uint64_t filled = 0;
    WZ_STATUS st = copyBlob(p, "dcbxTlv", buffer, *length, &filled);
    // On other failures filled has no meaning, and *length keeps the caller's value.
    if (st == WZ_STATUS_SUCCESS || st == WZ_STATUS_BUFFER_TOO_SMALL) *length = static_cast<uint32_t>(filled);
    return st;
  });
}

// Unlike the DCBX call, this one cannot tell the caller how many bytes were filled or needed.
WZ_ENTRY WZ_STATUS wz_get_vmq_info(WZ_HANDLE h, void* buffer, uint64_t size) {
  if (!buffer) return WZ_STATUS_INVALID_PARAMETER;
  return onPort("wz_get_vmq_info", h,
                [&](const Node&, const Node& p) { return copyBlob(p, "vmqInfo", buffer, size, nullptr); });
}

WZ_ENTRY WZ_STATUS wz_get_vmq_status(WZ_HANDLE h, void* buffer, uint64_t size) {
  if (!buffer) return WZ_STATUS_INVALID_PARAMETER;
  return onPort("wz_get_vmq_status", h,
                [&](const Node&, const Node& p) { return copyBlob(p, "vmqStatus", buffer, size, nullptr); });
}

// Virtual-port record: u32 at 16 names the port (0 the physical function,
// n the function n - 1); the answer gives {vport, enabled, VLAN, MAC}.
WZ_ENTRY WZ_STATUS wz_get_sriov_vport_info(WZ_HANDLE h, void* record, uint64_t) {
  if (!record) return WZ_STATUS_INVALID_PARAMETER;
  auto* rec = static_cast<uint8_t*>(record);
  uint32_t vport = 0;
  // The port number is an input inside the output record, so it is read before anything is
  // written. The record must span at least 34 bytes, as the MAC ends at byte 33.
  std::memcpy(&vport, rec + 16, 4);
  return onPort("wz_get_sriov_vport_info", h, [&](const Node&, const Node& p) {
    const Node* s = sriovOf(p);
    if (!s) return WZ_STATUS_NOT_SUPPORTED;
    // Port numbers run from 0 to numVfs inclusive: with 4 functions, port 4 is the function with
    // index 3 and port 5 is not found.
    if (vport > s->getU("numVfs")) return WZ_STATUS_NOT_FOUND;
    putU32(rec, 0, vport);
    putU32(rec, 20, s->getU("enabled"));
    // The physical function has no vf node. For it the VLAN and MAC bytes keep what the caller
    // passed in, since the record is not cleared.
    if (vport > 0)
      if (const Node* vf = s->find("vf", "index", std::to_string(vport - 1))) {
        putU32(rec, 24, vf->getU("vlan"));
        if (auto mac = sim::macFromText(vf->get("mac"))) std::memcpy(rec + 28, mac->data(), 6);
      }
    return WZ_STATUS_SUCCESS;
  });
}

WZ_ENTRY WZ_STATUS wz_set_sriov_vf_bw(WZ_HANDLE h, uint32_t function, uint32_t first, uint32_t second, uint64_t) {
  // Range errors are answered before the handle is looked at, here and in the VLAN setter.
  if (first > 100 || second > 100) return WZ_STATUS_OUT_OF_RANGE;
  return onVf("wz_set_sriov_vf_bw", h, function, [&](Node& vf) {
    vf.setU("bwFirst", first).setU("bwSecond", second);
    return WZ_STATUS_SUCCESS;
  });
}

// Any nonzero value is stored as 1.
WZ_ENTRY WZ_STATUS wz_set_sriov_vf_anti_mac_spoof_chk(WZ_HANDLE h, uint32_t function, uint32_t on, uint64_t) {
  return onVf("wz_set_sriov_vf_anti_mac_spoof_chk", h, function, [&](Node& vf) {
    vf.setU("antiSpoof", on ? 1 : 0);
    return WZ_STATUS_SUCCESS;
  });
}

WZ_ENTRY WZ_STATUS wz_set_sriov_vf_port_vlan_id(WZ_HANDLE h, uint32_t function, uint32_t vlanId, uint64_t) {
  // A VLAN ID has 12 bits, so 4095 is the largest value taken.
  if (vlanId > 4095) return WZ_STATUS_OUT_OF_RANGE;
  return onVf("wz_set_sriov_vf_port_vlan_id", h, function, [&](Node& vf) {
    vf.setU("vlan", vlanId);
    return WZ_STATUS_SUCCESS;
  });
}

WZ_ENTRY WZ_STATUS wz_set_sriov_vf_mac_address(WZ_HANDLE h, uint32_t function, WZ_MAC_SLOT mac, uint64_t) {
  return onVf("wz_set_sriov_vf_mac_address", h, function, [&](Node& vf) {
    vf.set("mac", sim::macToText(mac.bytes));
    return WZ_STATUS_SUCCESS;
  });
}

WZ_ENTRY WZ_STATUS wz_sriov_create_vfs(WZ_HANDLE h, uint32_t count, uint64_t) {
  return onPortUpdate("wz_sriov_create_vfs", h, [&](Node&, Node& p) {
    Node* s = sriovOf(p);
    if (!s) return WZ_STATUS_NOT_SUPPORTED;
    if (count > s->getU("maxVfs")) return WZ_STATUS_OUT_OF_RANGE;
    // The old functions go first, with their MAC, VLAN and bandwidth settings; the new ones start
    // bare, indexed 0 to count - 1. A count of 0 removes them all.
    s->removeIf([](const Node& n) { return n.name == "vf"; });
    for (uint32_t i = 0; i < count; ++i) s->add("vf").setU("index", i);
    // numVfs must match the vf children, because the port range in the vport call is judged by it.
    // The enabled flag is not touched here.
    s->setU("numVfs", count);
    return WZ_STATUS_SUCCESS;
  });
}

// Function record: {function, MAC, VLAN (u16 at 10), bandwidths, anti-spoofing}.
WZ_ENTRY WZ_STATUS wz_get_sriov_vf_info(WZ_HANDLE h, uint32_t function, void* record, uint64_t) {
  if (!record) return WZ_STATUS_INVALID_PARAMETER;
  auto* rec = static_cast<uint8_t*>(record);
  return onPort("wz_get_sriov_vf_info", h, [&](const Node&, const Node& p) {
    const Node* s = sriovOf(p);
    if (!s) return WZ_STATUS_NOT_SUPPORTED;
    const Node* vf = s->find("vf", "index", std::to_string(function));
    if (!vf) return WZ_STATUS_NOT_FOUND;
    // Cleared only after the function is found, so a failed call leaves the record alone. A
    // function without a MAC shows zeros there.
    std::memset(rec, 0, WZ_SRIOV_VF_INFO_SIZE);
    putU32(rec, 0, function);
    if (auto mac = sim::macFromText(vf->get("mac"))) std::memcpy(rec + 4, mac->data(), 6);
    const uint64_t vlan = vf->getU("vlan");
    // Low byte first: VLAN 1000 is 0x03E8, so byte 10 gets E8 and byte 11 gets 03.
    rec[10] = static_cast<uint8_t>(vlan);
    rec[11] = static_cast<uint8_t>(vlan >> 8);
    putU32(rec, 12, vf->getU("bwFirst"));
    putU32(rec, 16, vf->getU("bwSecond"));
    putU32(rec, 20, vf->getU("antiSpoof"));
    return WZ_STATUS_SUCCESS;
  });
}

// Physical-function record: {enabled, functions, most functions}.
WZ_ENTRY WZ_STATUS wz_get_sriov_pf_info(WZ_HANDLE h, void* record, uint64_t) {
  if (!record) return WZ_STATUS_INVALID_PARAMETER;
  auto* rec = static_cast<uint8_t*>(record);
  return onPort("wz_get_sriov_pf_info", h, [&](const Node&, const Node& p) {
    const Node* s = sriovOf(p);
    if (!s) return WZ_STATUS_NOT_SUPPORTED;
    std::memset(rec, 0, WZ_SRIOV_PF_INFO_SIZE);
    putU32(rec, 0, s->getU("enabled"));
    putU32(rec, 4, s->getU("numVfs"));
    putU32(rec, 8, s->getU("maxVfs"));
    return WZ_STATUS_SUCCESS;
  });
}

// first: enable (in); second: functions wanted (in); third: functions now (out).
WZ_ENTRY WZ_STATUS wz_change_sriov_status(WZ_HANDLE h, uint32_t* first, uint32_t* second, uint32_t* third, uint64_t) {
  if (!first || !second || !third) return WZ_STATUS_INVALID_PARAMETER;
  return onPortUpdate("wz_change_sriov_status", h, [&](Node&, Node& p) {
    Node* s = sriovOf(p);
    if (!s) return WZ_STATUS_NOT_SUPPORTED;
    // The wanted number is checked even when SR-IOV is being turned off.
    if (*second > s->getU("maxVfs")) return WZ_STATUS_OUT_OF_RANGE;
    // Turning off forces 0 functions. With maxVfs 8, enable 1 and 4 wanted gives indexes 0 to 3
    // and *third = 4; enable 0 and 4 wanted gives none and *third = 0.
    const uint32_t n = *first ? *second : 0;
    s->setU("enabled", *first ? 1 : 0).setU("numVfs", n);
    // The functions are rebuilt even if their number stays the same, so their settings are lost on
    // each successful call.
    s->removeIf([](const Node& v) { return v.name == "vf"; });
    for (uint32_t i = 0; i < n; ++i) s->add("vf").setU("index", i);
    *third = n;
    return WZ_STATUS_SUCCESS;
  });
}

WZ_ENTRY WZ_STATUS wz_get_sriov_status(WZ_HANDLE h, uint32_t* first, uint32_t* second, uint32_t* third,
                                       uint32_t* fourth) {
  if (!first || !second || !third || !fourth) return WZ_STATUS_INVALID_PARAMETER;
  return onPort("wz_get_sriov_status", h, [&](const Node&, const Node& p) {
    const Node* s = sriovOf(p);
    if (!s) return WZ_STATUS_NOT_SUPPORTED;
    *first = static_cast<uint32_t>(s->getU("enabled"));
    *second = static_cast<uint32_t>(s->getU("numVfs"));
    *third = static_cast<uint32_t>(s->getU("maxVfs"));
    *fourth = 0;
    return WZ_STATUS_SUCCESS;
  });
}
