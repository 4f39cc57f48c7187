// The stand-in of the maker's NIC library: every answer comes from the ports
// of the simulated host; a fault set in the host answers first.
#include "wzdevice.h"
#include "plat/spinlock.h"
#include "sim/SimFlash.h"

#include "sim/nicfeatures.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <mutex>
#include <string_view>
#include <utility>
#include <vector>

// Implements the handle-based library calls on top of the host's port nodes. An open turns a port
// name into a wz_device from a pool; later calls turn that handle back into a name and look the
// port up again, so a handle holds no pointer into the host's tree. The runNamed template is the
// common path: fault, lookup, then the call's own lambda under the host's lock. The pool and the
// remembered last open are shared by all threads and guarded by gHandlesLock.
#define WZ_ENTRY extern "C" __attribute__((visibility("default")))

namespace wzsim {

namespace {
// Guards the pool, the open flag and name of the devices, and the last open. Where both locks are
// needed, the host's is taken first.
plat::SpinLock gHandlesLock;
// Every device ever opened stays allocated, in blocks that never move: a
// closed one waits in `free` for the next open, so an open and close pair
// allocates nothing, and a handle is checked against a few address ranges.
struct Devices {
  // Block b holds 16 << b devices. The blocks are arrays owned by pointer, so a growing vector
  // moves the pointers and not the devices that handles point to.
  std::vector<std::unique_ptr<wz_device[]>> blocks;  // 16, 32, 64, ... devices
  // Devices that are not open, used as a stack. A device must be in here at most once, or two
  // opens would share it.
  std::vector<WZ_HANDLE> free;

  void grow() {
    const size_t count = size_t(16) << blocks.size();
    blocks.push_back(std::make_unique<wz_device[]>(count));
    // After the push there are n blocks with 16 * (2^n - 1) devices in all: 32 - 16 = 16 after the
    // first, 64 - 16 = 48 after the second.
    free.reserve((size_t(16) << blocks.size()) - 16);  // every device: a close never allocates
    // Pushed from the last to the first, so the pops of takeDevice hand them out in address order.
    for (size_t i = count; i > 0; --i) free.push_back(&blocks.back()[i - 1]);
  }
  // Tells whether h is the address of a device in some block, without reading through it, so a
  // wild pointer can be tested. The comparison is done on integers because ordering unrelated
  // pointers has no defined result.
  bool owns(WZ_HANDLE h) const {
    const auto at = reinterpret_cast<uintptr_t>(h);
    for (size_t b = 0; b < blocks.size(); ++b) {
      const auto first = reinterpret_cast<uintptr_t>(blocks[b].get());
      const size_t count = size_t(16) << b;
      // An address in the middle of a device lies in the range but leaves a remainder, and is
      // refused.
      if (at >= first && at < first + count * sizeof(wz_device)) return (at - first) % sizeof(wz_device) == 0;
    }
    return false;
  }
};
// Allocated once and not deleted, so no destructor runs at exit while a late call may still use
// the pool. lastOpen does the same.
Devices& devices() {
  static auto* d = new Devices;
  return *d;
}
// The order matters: handle->open may be read only after owns has matched the address. Null and
// handles from before a cleanup that match no block stop at owns. The caller holds gHandlesLock.
bool isOpen(WZ_HANDLE handle) { return devices().owns(handle) && handle->open; }

// A free device, open on name (under gHandlesLock).
WZ_HANDLE takeDevice(const std::string* name) {
  auto& d = devices();
  if (d.free.empty()) d.grow();
  WZ_HANDLE dev = d.free.back();
  d.free.pop_back();
  // A null name comes from a port without a name attribute. The name is replaced in either case,
  // since a reused device still carries its previous one.
  if (name)
    dev->name.assign(*name);  // into the kept capacity
  else
    dev->name.clear();
  dev->open = true;
  return dev;
}

// The last open that found its port, kept while the host is unchanged (under
// gHandlesLock): a port's exports open the same device time after time.
struct LastOpen {
  std::string asked;  // the name as given
  std::string name;   // the port's own
  sim::AccessMark mark;
};
LastOpen& lastOpen() {
  static auto* l = new LastOpen;
  return *l;
}
}  // namespace

// Returns a copy, so gHandlesLock is released before the caller enters the host and a close in
// another thread cannot change the text under it.
std::string deviceName(WZ_HANDLE handle) {
  std::lock_guard g(gHandlesLock);
  return isOpen(handle) ? handle->name : std::string();
}

void copyText(char* out, size_t size, const std::string& text) {
  if (size == 0) return;
  // One byte is set aside for the NUL: with size 8, a text of 10 characters is cut to 7. Bytes
  // after the NUL are not cleared.
  size_t n = std::min(size - 1, text.size());
  std::memcpy(out, text.data(), n);
  out[n] = '\0';
}

namespace {
template <bool Write, class Fn>
WZ_STATUS runNamed(std::string_view entry, std::string_view name, Fn&& fn) {
  // Shared by the handle and name variants below. fn sees the adapter and port for the duration of
  // the host's lock only, so results must be copied out inside it.
  WZ_STATUS st = WZ_STATUS_SUCCESS;
  // One capture, so the host's std::function keeps it without allocating.
  struct Call {
    std::string_view entry;
    std::string_view name;
    Fn& fn;
    WZ_STATUS& st;
  } call{entry, name, fn, st};
  auto body = [&call](auto& root) {
    // The fault comes before the lookup, so it answers even for a name that has no port.
    if (auto fault = sim::faultFor(root, call.entry, call.name)) {
      call.st = *fault;
      return;
    }
    auto ref = sim::findPort(root, call.name);
    if (!ref) {
      call.st = WZ_STATUS_NOT_FOUND;
      return;
    }
    call.st = call.fn(*ref->adapter, *ref->port);
  };
  // A change the host could not keep is a driver call that failed.
  if constexpr (Write) {
    // An error already in st is the more exact answer and is kept; the failed update replaces
    // success alone.
    if (!sim::update(body) && st == WZ_STATUS_SUCCESS) st = WZ_STATUS_DRIVER_IOCTL_ERROR;
  } else {
    sim::read(body);
  }
  return st;
}
}  // namespace

WZ_STATUS onPort(std::string_view entry, WZ_HANDLE handle,
                 const std::function<WZ_STATUS(const sim::Node&, const sim::Node&)>& fn) {
  // The handle is checked before the fault, so a closed handle gives INVALID_HANDLE even when a
  // fault is set for the call.
  std::string name = deviceName(handle);
  if (name.empty()) return WZ_STATUS_INVALID_HANDLE;
  return runNamed<false>(entry, name, fn);
}

WZ_STATUS onPortUpdate(std::string_view entry, WZ_HANDLE handle,
                       const std::function<WZ_STATUS(sim::Node&, sim::Node&)>& fn) {
  std::string name = deviceName(handle);
  if (name.empty()) return WZ_STATUS_INVALID_HANDLE;
  return runNamed<true>(entry, name, fn);
}

WZ_STATUS onNamedPort(std::string_view entry, const char* name,
                      const std::function<WZ_STATUS(const sim::Node&, const sim::Node&)>& fn) {
  if (!name) return WZ_STATUS_INVALID_PARAMETER;
  return runNamed<false>(entry, name, fn);
}

WZ_STATUS onNamedPortUpdate(std::string_view entry, const char* name,
                            const std::function<WZ_STATUS(sim::Node&, sim::Node&)>& fn) {
  if (!name) return WZ_STATUS_INVALID_PARAMETER;
  return runNamed<true>(entry, name, fn);
}

}  // namespace wzsim

using sim::Node;
using wzsim::onPort;
using wzsim::onPortUpdate;

namespace {

// For calls without a handle or device name; a fault is looked up by entry point alone.
WZ_STATUS globalFault(const char* entry) {
  auto f = sim::currentFault(entry);
  return f ? *f : WZ_STATUS_SUCCESS;
}

// Getters of one u32 attribute of the port or its adapter.
WZ_STATUS portU32(const char* entry, WZ_HANDLE h, uint32_t* out, const char* key, bool ofAdapter) {
  // The result pointer is checked ahead of the handle. The value is cut to 32 bits, and *out is
  // not written when the handle, the fault or the lookup fails.
  if (!out) return WZ_STATUS_INVALID_PARAMETER;
  return onPort(entry, h, [&](const Node& a, const Node& p) {
    *out = static_cast<uint32_t>((ofAdapter ? a : p).getU(key));
    return WZ_STATUS_SUCCESS;
  });
}

// Stores the value on the port node, so other ports of the adapter keep theirs. Range checks and
// the reduction of flags to 0 or 1 are left to the callers.
WZ_STATUS setPortU32(const char* entry, WZ_HANDLE h, const char* key, uint32_t value) {
  return onPortUpdate(entry, h, [&](Node&, Node& p) {
    p.setU(key, value);
    return WZ_STATUS_SUCCESS;
  });
}

// No length is passed, so out must hold WZ_TEXT_LEN bytes; longer text is cut.
WZ_STATUS adapterText(const char* entry, WZ_HANDLE h, char* out, const char* key) {
  if (!out) return WZ_STATUS_INVALID_PARAMETER;
  return onPort(entry, h, [&](const Node& a, const Node&) {
    wzsim::copyText(out, WZ_TEXT_LEN, a.get(key));
    return WZ_STATUS_SUCCESS;
  });
}

WZ_STATUS macArea(const char* entry, WZ_HANDLE h, uint8_t* area, uint32_t size, uint32_t areaSize, const char* key) {
  if (!area) return WZ_STATUS_INVALID_PARAMETER;
  // The least accepted size is the MAC itself. The caller may state more than that, up to or
  // beyond the full area.
  if (size < 6) return WZ_STATUS_BUFFER_TOO_SMALL;
  return onPort(entry, h, [&](const Node&, const Node& p) {
    auto mac = sim::macFromText(p.get(key));
    // An unreadable MAC leaves the area as it was.
    if (!mac) return WZ_STATUS_FLASH_DATA_ERROR;
    // The clearing is bound by both limits: a size of 6 clears just 6 bytes, and a size above
    // areaSize does not clear past the area.
    std::memset(area, 0, std::min(size, areaSize));
    std::memcpy(area, mac->data(), 6);
    return WZ_STATUS_SUCCESS;
  });
}

// Test entry points: the result a test of the host gives ("<entry>Result" on
// the port), 0 (passed) when none is set.
WZ_STATUS testResult(const char* entry, WZ_HANDLE h, uint32_t* result) {
  // The attribute is named by the entry point, so wz_hw_test reads "wz_hw_testResult". The test's
  // verdict goes to *result, while the returned status only says whether the test could run.
  if (!result) return WZ_STATUS_INVALID_PARAMETER;
  return onPort(entry, h, [&](const Node&, const Node& p) {
    *result = static_cast<uint32_t>(p.getU(std::string(entry) + "Result"));
    return WZ_STATUS_SUCCESS;
  });
}

// Entry points the host does not serve yet.
WZ_STATUS unsupported(const char* entry, WZ_HANDLE h) {
  // Still goes through onPort, so a bad handle or a fault answers before NOT_SUPPORTED does.
  return onPort(entry, h, [](const Node&, const Node&) { return WZ_STATUS_NOT_SUPPORTED; });
}

}  // namespace

// ---- handles ----------------------------------------------------------------

WZ_ENTRY WZ_STATUS wz_open_handle(const char* deviceName, WZ_HANDLE* handle, uint32_t, uint32_t, uint32_t) {
  // Has a short path for a repeated open and a full one through the host. Both end in takeDevice,
  // so two opens of one port give two separate handles. The three unnamed arguments have no
  // effect.
  if (!deviceName || !handle) return WZ_STATUS_INVALID_PARAMETER;
  *handle = nullptr;
  {
    std::lock_guard g(wzsim::gHandlesLock);
    const auto& last = wzsim::lastOpen();
    // Taken only for the same spelling of the name and an unchanged host, where the lookup would
    // end at the same port. It skips the host's read and uses the port's own name kept from last
    // time.
    if (last.asked == deviceName && sim::unchangedSince(last.mark)) {
      *handle = wzsim::takeDevice(&last.name);
      return WZ_STATUS_SUCCESS;
    }
  }
  return wzsim::onNamedPort("wz_open_handle", deviceName, [handle, deviceName](const Node&, const Node& p) {
    // The device gets the port's own name, not the text the caller passed, so asked and name are
    // remembered separately.
    const std::string* name = p.attr("name");
    // Taken while the host is still locked for reading, so it describes the state in which this
    // port was found.
    const sim::AccessMark mark = sim::accessMark();
    // Inside the host's lock; the devices' lock is never held around it.
    std::lock_guard g(wzsim::gHandlesLock);
    *handle = wzsim::takeDevice(name);
    auto& last = wzsim::lastOpen();
    last.asked.assign(deviceName);
    last.name.assign(name ? *name : std::string());
    last.mark = mark;
    return WZ_STATUS_SUCCESS;
  });
}

// The device stays allocated and goes on top of the stack, so the next open takes this one again.
WZ_ENTRY WZ_STATUS wz_close_handle(WZ_HANDLE handle) {
  std::lock_guard g(wzsim::gHandlesLock);
  // Also stops a second close, which would put the device into free twice.
  if (!wzsim::isOpen(handle)) return WZ_STATUS_INVALID_HANDLE;
  handle->open = false;
  wzsim::devices().free.push_back(handle);
  return WZ_STATUS_SUCCESS;
}

// ---- enumeration and identity ------------------------------------------------

WZ_ENTRY WZ_STATUS wz_get_adapter_ports(char names[][WZ_PORT_NAME_LEN], uint32_t* count) {
  // *count is output only: names must have room for WZ_MAX_PORTS entries whatever it holds on
  // entry.
  if (!names || !count) return WZ_STATUS_INVALID_PARAMETER;
  if (WZ_STATUS f = globalFault("wz_get_adapter_ports")) return f;
  std::vector<std::string> all;
  // The names are copied out under the host's lock; cutting them to the caller's fields is done
  // after it is released.
  sim::read([&](const Node& root) { all = sim::portNames(root); });
  size_t n = std::min<size_t>(all.size(), WZ_MAX_PORTS);
  for (size_t i = 0; i < n; ++i) wzsim::copyText(names[i], WZ_PORT_NAME_LEN, all[i]);
  *count = static_cast<uint32_t>(n);
  return WZ_STATUS_SUCCESS;
}

WZ_ENTRY WZ_STATUS wz_get_port_number(WZ_HANDLE h, uint32_t* out) {
  return portU32("wz_get_port_number", h, out, "portNumber", false);
}
WZ_ENTRY WZ_STATUS wz_get_functn_id(WZ_HANDLE h, uint32_t* out) {
  return portU32("wz_get_functn_id", h, out, "pciFunction", false);
}
WZ_ENTRY WZ_STATUS wz_get_chip_model(WZ_HANDLE h, uint32_t* out) {
  return portU32("wz_get_chip_model", h, out, "deviceId", true);
}
WZ_ENTRY WZ_STATUS wz_get_chip_revision_bin(WZ_HANDLE h, uint32_t* out) {
  return portU32("wz_get_chip_revision_bin", h, out, "chipRevision", true);
}
WZ_ENTRY WZ_STATUS wz_get_serial_id(WZ_HANDLE h, char* out) { return adapterText("wz_get_serial_id", h, out, "serial"); }
WZ_ENTRY WZ_STATUS wz_get_adapter_model(WZ_HANDLE h, char* out) {
  return adapterText("wz_get_adapter_model", h, out, "model");
}
WZ_ENTRY WZ_STATUS wz_get_driver_version(WZ_HANDLE h, char* out) {
  return adapterText("wz_get_driver_version", h, out, "driverVersion");
}
WZ_ENTRY WZ_STATUS wz_get_active_fw_version(WZ_HANDLE h, char* out) {
  return adapterText("wz_get_active_fw_version", h, out, "activeFw");
}
// The version of the firmware in flash: the version bytes of a firmware
// region that carries the generation's header (0x5A47 in its high half),
// else the adapter's flashFw.
WZ_ENTRY WZ_STATUS wz_get_fw_flash_version(WZ_HANDLE h, char* out) {
  if (!out) return WZ_STATUS_INVALID_PARAMETER;
  return onPort("wz_get_fw_flash_version", h, [&](const Node& a, const Node&) {
    // Region 0x74 is tried first and 0x97 second; the first with a valid header wins.
    for (uint32_t code : {0x74u, 0x97u}) {
      const auto fw = sim::flashRegion(a, code);
      // The header is little-endian, so its high half 0x5A47 shows as 0x47 at byte 2 and 0x5A at
      // byte 3. The size test comes first to keep the indexes in range.
      if (!fw || fw->size() < 8 || (*fw)[2] != 0x47 || (*fw)[3] != 0x5A) continue;
      // Bytes 4, 5 and 6 are printed as decimal numbers: 5, 4 and 66 give "5.4.66".
      wzsim::copyText(out, WZ_TEXT_LEN,
                      std::to_string((*fw)[4]) + "." + std::to_string((*fw)[5]) + "." + std::to_string((*fw)[6]));
      return WZ_STATUS_SUCCESS;
    }
    wzsim::copyText(out, WZ_TEXT_LEN, a.get("flashFw"));
    return WZ_STATUS_SUCCESS;
  });
}
WZ_ENTRY WZ_STATUS wz_IsWindows5xDriverActive(WZ_HANDLE h, uint32_t* out) {
  return portU32("wz_IsWindows5xDriverActive", h, out, "windows5xDriver", true);
}

// ---- MAC addresses -------------------------------------------------------------

WZ_ENTRY WZ_STATUS wz_get_current_mac(WZ_HANDLE h, uint8_t* area, uint32_t size) {
  return macArea("wz_get_current_mac", h, area, size, WZ_CURRENT_MAC_AREA, "currentMac");
}
WZ_ENTRY WZ_STATUS wz_get_permanent_mac(WZ_HANDLE h, uint8_t* area, uint32_t size) {
  return macArea("wz_get_permanent_mac", h, area, size, WZ_PERMANENT_MAC_AREA, "permanentMac");
}

WZ_ENTRY WZ_STATUS wz_get_camram_macaddr(WZ_HANDLE h, uint8_t list[WZ_CAMRAM_ENTRIES][6]) {
  // Returns the MACs of the whole adapter, whichever of its ports the handle is open on. Entries
  // are packed at 6 bytes, so function 3 starts at byte 18.
  if (!list) return WZ_STATUS_INVALID_PARAMETER;
  return onPort("wz_get_camram_macaddr", h, [&](const Node& a, const Node&) {
    std::memset(list, 0, WZ_CAMRAM_ENTRIES * 6);
    // One entry per PCI function of the adapter.
    for (const Node* p : a.all("port")) {
      // The default is the first index out of range, so a port without a function number is left
      // out instead of landing in entry 0.
      uint64_t f = p->getU("pciFunction", WZ_CAMRAM_ENTRIES);
      auto mac = sim::macFromText(p->get("camramMac"));
      // A port without a readable camram MAC keeps a zero entry; there is no fallback to its
      // permanent MAC.
      if (f < WZ_CAMRAM_ENTRIES && mac) std::memcpy(list[f], mac->data(), 6);
    }
    return WZ_STATUS_SUCCESS;
  });
}

// ---- driver parameters ------------------------------------------------------------

WZ_ENTRY WZ_STATUS wz_read_nic_param(const char* deviceName, const char* parameter, char* text) {
  // deviceName is not checked here because onNamedPort refuses null itself.
  if (!parameter || !text) return WZ_STATUS_INVALID_PARAMETER;
  return wzsim::onNamedPort("wz_read_nic_param", deviceName, [&](const Node&, const Node& p) {
    auto value = sim::portParam(p, parameter);
    if (!value) return WZ_STATUS_NOT_FOUND;
    std::string answer = sim::nicParamText(parameter, *value);
    // A value that does not fit with its NUL is refused whole, as a cut parameter value could be
    // taken for a different one. The caller's text is untouched in that case.
    if (answer.size() >= WZ_PARAM_TEXT_LEN) return WZ_STATUS_BUFFER_TOO_SMALL;
    // copyText stops at the NUL, so the rest of the area is cleared first. The area must have
    // WZ_PARAM_TEXT_LEN bytes.
    std::memset(text, 0, WZ_PARAM_TEXT_LEN);
    wzsim::copyText(text, WZ_PARAM_TEXT_LEN, answer);
    return WZ_STATUS_SUCCESS;
  });
}

WZ_ENTRY WZ_STATUS wz_write_nic_param(const char* deviceName, const char* parameter, const char* value,
                                      const char* reset) {
  if (!parameter || !value || !reset) return WZ_STATUS_INVALID_PARAMETER;
  bool doReset = std::strcmp(reset, "Reset") == 0;
  // The match is exact and case-sensitive; a text other than these two is an error and does not
  // count as no reset.
  if (!doReset && std::strcmp(reset, "NoReset") != 0) return WZ_STATUS_INVALID_PARAMETER;
  // Leaves room for the NUL within WZ_PARAM_TEXT_LEN, the same limit the read uses.
  if (std::strlen(value) >= WZ_PARAM_TEXT_LEN) return WZ_STATUS_OUT_OF_RANGE;
  return wzsim::onNamedPortUpdate("wz_write_nic_param", deviceName, [&](Node&, Node& p) {
    // The value is judged before anything changes, so a refused write alters no parameter and
    // leaves no record.
    if (!sim::nicParamAccepts(parameter, value)) return WZ_STATUS_PARAMETER_INVALID;
    sim::setPortParam(p, parameter, value, doReset);
    sim::recordNicParamWrite(p, parameter, value, reset);
    return WZ_STATUS_SUCCESS;
  });
}

// ---- device features -----------------------------------------------------------------

WZ_ENTRY WZ_STATUS wz_change_parity_control_field(WZ_HANDLE h, uint32_t value) {
  // Checked before the handle, so a value above 3 gives OUT_OF_RANGE even on a closed one.
  if (value > 3) return WZ_STATUS_OUT_OF_RANGE;
  return setPortU32("wz_change_parity_control_field", h, "parity", value);
}
WZ_ENTRY WZ_STATUS wz_check_parity_control_field(WZ_HANDLE h, uint32_t* setting, uint32_t* second) {
  if (!setting || !second) return WZ_STATUS_INVALID_PARAMETER;
  return onPort("wz_check_parity_control_field", h, [&](const Node&, const Node& p) {
    *setting = static_cast<uint32_t>(p.getU("parity"));
    *second = static_cast<uint32_t>(p.getU("paritySecond"));
    return WZ_STATUS_SUCCESS;
  });
}
WZ_ENTRY WZ_STATUS wz_change_pxe_status(WZ_HANDLE h, uint32_t enable) {
  // Nonzero is stored as 1, so the matching check call gives back 0 or 1 for what was set here.
  return setPortU32("wz_change_pxe_status", h, "pxe", enable ? 1 : 0);
}
WZ_ENTRY WZ_STATUS wz_check_pxe_status(WZ_HANDLE h, uint32_t* out) {
  return portU32("wz_check_pxe_status", h, out, "pxe", false);
}
WZ_ENTRY WZ_STATUS wz_change_wol_status(WZ_HANDLE h, uint32_t enable) {
  return setPortU32("wz_change_wol_status", h, "wol", enable ? 1 : 0);
}
WZ_ENTRY WZ_STATUS wz_check_wol_status(WZ_HANDLE h, uint32_t* out) {
  return portU32("wz_check_wol_status", h, out, "wol", false);
}

// ---- link and statistics ----------------------------------------------------------

WZ_ENTRY WZ_STATUS wz_get_link_status(WZ_HANDLE h, uint32_t* out) {
  // The answer is inverted: 0 means the link is up and 1 that it is down. A port without a linkUp
  // attribute counts as up.
  if (!out) return WZ_STATUS_INVALID_PARAMETER;
  return onPort("wz_get_link_status", h, [&](const Node&, const Node& p) {
    *out = p.getU("linkUp", 1) ? 0 : 1;
    return WZ_STATUS_SUCCESS;
  });
}
WZ_ENTRY WZ_STATUS wz_get_link_speed(WZ_HANDLE h, uint32_t* out) {
  if (!out) return WZ_STATUS_INVALID_PARAMETER;
  return onPort("wz_get_link_speed", h, [&](const Node&, const Node& p) {
    // The answer is in units of 100 bit/s, so 1000 Mbit/s gives 10000000. A link that is down has
    // speed 0 whatever linkSpeedMbps says.
    uint64_t speed = p.getU("linkUp", 1) ? p.getU("linkSpeedMbps") * 10000 : 0;
    *out = static_cast<uint32_t>(std::min<uint64_t>(speed, UINT32_MAX));
    return WZ_STATUS_SUCCESS;
  });
}
WZ_ENTRY WZ_STATUS wz_get_duplex_settings(WZ_HANDLE h, uint32_t* out) {
  return portU32("wz_get_duplex_settings", h, out, "fullDuplex", false);
}
WZ_ENTRY WZ_STATUS wz_statistics_info(WZ_HANDLE h, uint64_t* counters) {
  // counters must hold WZ_STATISTICS_SIZE bytes, since the loop fills that many in steps of 8.
  if (!counters) return WZ_STATUS_INVALID_PARAMETER;
  return onPort("wz_statistics_info", h, [&](const Node&, const Node& p) {
    // Counters the host names ("stat<n>" on the port); the rest are 0.
    for (size_t i = 0; i < WZ_STATISTICS_SIZE / 8; ++i) counters[i] = p.getU("stat" + std::to_string(i));
    return WZ_STATUS_SUCCESS;
  });
}
WZ_ENTRY WZ_STATUS wz_get_temperature(WZ_HANDLE h, uint32_t* out, uint64_t) {
  return portU32("wz_get_temperature", h, out, "temperature", true);
}

// VMQ and SR-IOV: features.cpp.

// ---- firmware dumps ----------------------------------------------------------------

WZ_ENTRY WZ_STATUS wz_get_fw_mini_dump(WZ_HANDLE h, void*, uint32_t, uint32_t*, uint32_t) {
  // The dump buffer and its length are not touched.
  return unsupported("wz_get_fw_mini_dump", h);
}
WZ_ENTRY WZ_STATUS wz_get_fw_mini_dump_capture_mask(WZ_HANDLE h, uint32_t* out) {
  // Before a mask is set the answer is 255, so an untouched port does not read as 0.
  if (!out) return WZ_STATUS_INVALID_PARAMETER;
  return onPort("wz_get_fw_mini_dump_capture_mask", h, [&](const Node&, const Node& p) {
    *out = static_cast<uint32_t>(p.getU("dumpMask", 255));
    return WZ_STATUS_SUCCESS;
  });
}
WZ_ENTRY WZ_STATUS wz_set_fw_mini_dump_capture_mask(WZ_HANDLE h, uint32_t mask) {
  return setPortU32("wz_set_fw_mini_dump_capture_mask", h, "dumpMask", mask);
}

// ---- tests and beacon ---------------------------------------------------------------

WZ_ENTRY WZ_STATUS wz_hw_test(WZ_HANDLE h, uint32_t* r) { return testResult("wz_hw_test", h, r); }
WZ_ENTRY WZ_STATUS wz_cr_test(WZ_HANDLE h, uint32_t* r) { return testResult("wz_cr_test", h, r); }
WZ_ENTRY WZ_STATUS wz_int_test(WZ_HANDLE h, uint32_t* r) { return testResult("wz_int_test", h, r); }
WZ_ENTRY WZ_STATUS wz_link_test(WZ_HANDLE h, uint32_t* r) { return testResult("wz_link_test", h, r); }
WZ_ENTRY WZ_STATUS wz_led_test(WZ_HANDLE h, uint32_t* r) { return testResult("wz_led_test", h, r); }
WZ_ENTRY WZ_STATUS wz_elb_test(WZ_HANDLE h, uint32_t* r) { return testResult("wz_elb_test", h, r); }
WZ_ENTRY WZ_STATUS wz_ilb_test(WZ_HANDLE h, uint32_t* r) { return testResult("wz_ilb_test", h, r); }
// infoSize is the room on entry and the number of bytes used, NUL included, on return.
WZ_ENTRY WZ_STATUS wz_eeprom_test(WZ_HANDLE h, uint32_t* result, char* info, uint32_t* infoSize) {
  if (!result || !info || !infoSize) return WZ_STATUS_INVALID_PARAMETER;
  WZ_STATUS st = testResult("wz_eeprom_test", h, result);
  // Both outputs are left alone when the call fails. A test that ran and failed is still a success
  // here, with its own text.
  if (st == WZ_STATUS_SUCCESS) {
    std::string text = *result == 0 ? "EEPROM test passed" : "EEPROM test failed";
    // The passed text has 18 characters: with room for 64, *infoSize becomes 19; with room for 10,
    // info holds "EEPROM te" and *infoSize stays 10.
    wzsim::copyText(info, *infoSize, text);
    *infoSize = static_cast<uint32_t>(std::min<size_t>(text.size() + 1, *infoSize));
  }
  return st;
}
WZ_ENTRY WZ_STATUS wz_beacon_test(WZ_HANDLE h, uint32_t on) {
  return setPortU32("wz_beacon_test", h, "beacon", on ? 1 : 0);
}
WZ_ENTRY WZ_STATUS wz_get_beacon_state(WZ_HANDLE h, uint32_t* out) {
  return portU32("wz_get_beacon_state", h, out, "beacon", false);
}

// ---- life cycle ------------------------------------------------------------------------

WZ_ENTRY WZ_STATUS wz_nic_set_api_features(uint32_t features) {
  WZ_STATUS st = WZ_STATUS_SUCCESS;
  sim::update([&](Node& root) {
    if (auto f = sim::faultFor(root, "wz_nic_set_api_features")) {
      st = *f;
      return;
    }
    root.ensure("wztools").setU("features", features);
  });
  return st;
}

WZ_ENTRY WZ_STATUS wz_nic_get_api_features(uint32_t* features) {
  if (!features) return WZ_STATUS_INVALID_PARAMETER;
  WZ_STATUS st = WZ_STATUS_SUCCESS;
  sim::read([&](const Node& root) {
    if (auto f = sim::faultFor(root, "wz_nic_get_api_features")) {
      st = *f;
      return;
    }
    // No node means the features were not set yet, which reads as 0.
    const Node* w = root.child("wztools");
    *features = w ? static_cast<uint32_t>(w->getU("features")) : 0;
  });
  return st;
}

WZ_ENTRY WZ_STATUS wz_module_cleanup(void) {
  // Handles the caller left open are released with the module's state.
  std::lock_guard g(wzsim::gHandlesLock);
  // Old handles no longer match a block, so using one gives INVALID_HANDLE until an open builds a
  // pool again. With no blocks left, that pool starts at 16 devices.
  auto& d = wzsim::devices();
  // free points into the blocks, so the two must be emptied together under the same lock.
  d.free.clear();
  d.blocks.clear();
  wzsim::lastOpen().mark = {};
  return WZ_STATUS_SUCCESS;
}
