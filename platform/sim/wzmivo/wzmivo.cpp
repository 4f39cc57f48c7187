// The stand-in of the maker's device-management library: every device is one
// port of a Dravent adapter of the simulated host, found by its instance.
// A fault set in the host for an entry point (for every device, or for the
// adapter's serial) answers first.
#include "wzmivo.h"

#include "sim/dravent.h"
#include "sim/state.h"
#include "wzhw.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <mutex>
#include <optional>
#include <utility>
#include <string>

// Answers device-management calls by reading and changing the simulated host's state tree. A
// caller gets a handle from MVOpenDevice and passes it to the later calls, which turn it back into
// an instance number and look the device up afresh under the host's read or update. onDevice is
// the shared path for this: it settles bad handles, injected faults and missing devices before the
// call's own code runs. The handle table is the state shared between threads, and gHandlesMutex
// guards it.
#define MV_ENTRY extern "C" __attribute__((visibility("default")))

namespace {

using sim::Node;
using namespace wzmivo;

// Reported by MVGetVersion when the host has no "dravent" node or that node names no
// libraryVersion.
constexpr const char* kDefaultLibraryVersion = "3.4.2.0";

// Open devices of this process: handle -> instance.
std::mutex gHandlesMutex;
// Guarded by gHandlesMutex, like the table. Counting starts at 1, so a zeroed handle variable does
// not match the first device opened.
uint32_t gNextHandle = 1;
// An object of the library itself, so that unloading the library frees it.
std::map<uint32_t, uint32_t>& handles() {
  static std::map<uint32_t, uint32_t> m;
  return m;
}

// Returns a copy of the instance number, so the mutex is released before the caller enters the
// host's store. Empty means the handle was not opened or is already closed.
std::optional<uint32_t> instanceOf(uint32_t handle) {
  std::lock_guard g(gHandlesMutex);
  auto it = handles().find(handle);
  if (it == handles().end()) return std::nullopt;
  return it->second;
}

// Cuts the text to fit and ends it with a zero: with size 4, "abcdef" becomes "abc". Bytes after
// the terminator are left as they were, which is why the records filled through here are zeroed
// first.
void copyText(char* out, size_t size, const std::string& text) {
  if (size == 0) return;
  size_t n = std::min(size - 1, text.size());
  std::memcpy(out, text.data(), n);
  out[n] = '\0';
}

// Fits decoded bytes to a fixed field: a short value is padded with zeros at the end and a long
// one loses its tail. A missing attribute that decodes to nothing therefore gives an all-zero
// field.
template <size_t N>
void copyBytes(uint8_t (&out)[N], const std::vector<uint8_t>& bytes) {
  std::memset(out, 0, N);
  std::memcpy(out, bytes.data(), std::min(N, bytes.size()));
}

template <size_t N>
void copyMac(uint8_t (&out)[N], const std::string& text) {
  auto mac = sim::macFromText(text);
  std::memset(out, 0, N);
  if (mac) std::memcpy(out, mac->data(), std::min(N, mac->size()));
}

using Device = sim::DraventDeviceT<Node>;
using ConstDevice = sim::DraventDeviceT<const Node>;

// Runs fn on the device behind the handle, after the host's faults.
template <bool Write, class Fn>
uint32_t onDevice(const char* entry, uint32_t handle, Fn&& fn) {
  // The handle is checked before any fault, so a fault set for an entry point is not seen through
  // a closed handle.
  auto instance = instanceOf(handle);
  if (!instance) return kInvalidHandle;
  uint32_t st = kSuccess;
  // The root parameter is generic so that one body serves both the const tree of a read and the
  // mutable tree of an update. It hands its result out through st, because the lambda itself
  // returns nothing.
  auto body = [&](auto& root) {
    auto dev = sim::findDraventDevice(root, *instance);
    // A missing device is looked up with an empty serial, so a fault for every device still
    // answers, and does so ahead of kNoDevice.
    std::string serial = dev ? dev->adapter->get("serial") : std::string();
    if (auto fault = sim::faultFor(root, entry, serial)) {
      st = *fault;
      return;
    }
    if (!dev) {
      st = kNoDevice;  // the device went away under an open handle
      return;
    }
    st = fn(*dev);
  };
  // A change the host could not keep reached no device.
  if constexpr (Write) {
    // Only a success is turned into kNoDevice here; a fault or an error from fn is the more exact
    // answer and is kept.
    if (!sim::update([&](Node& root) { body(root); }) && st == kSuccess) st = kNoDevice;
  } else {
    sim::read([&](const Node& root) { body(root); });
  }
  return st;
}

// For entry points that leave the host unchanged: fn gets a ConstDevice, so an attempt to modify a
// node does not compile.
template <class Fn>
uint32_t readDevice(const char* entry, uint32_t handle, Fn&& fn) {
  return onDevice<false>(entry, handle, std::forward<Fn>(fn));
}

// For entry points that change the host: fn gets a mutable Device, and its success counts only
// once the update has been kept.
template <class Fn>
uint32_t updateDevice(const char* entry, uint32_t handle, Fn&& fn) {
  return onDevice<true>(entry, handle, std::forward<Fn>(fn));
}

// Layout of an adapter's flash: its regions in ascending code.
std::vector<std::pair<uint32_t, uint32_t>> layoutOf(const Node& adapter) {
  // Pairs of region code and size in bytes. Sorting compares the code first, and both the reported
  // layout and the computed offsets rest on this order.
  std::vector<std::pair<uint32_t, uint32_t>> out;
  for (const Node* r : adapter.all("region"))
    out.emplace_back(static_cast<uint32_t>(r->getU("code")), static_cast<uint32_t>(r->get("data").size()));
  std::sort(out.begin(), out.end());
  return out;
}

// The option-ROM calls name the flash of a Dravent-family chip with
// selector 1 and the option ROM of the older chips with selector 0.
bool selectorFits(const Node& adapter, uint16_t selector) {
  // An adapter without a deviceId is judged by kDraventConvergedId, the same default that
  // MVGetHbaDeviceChipProperty reports, so the two answers agree.
  bool dravent = wzhw::isDravent(static_cast<uint16_t>(adapter.getU("deviceId", wzhw::kDraventConvergedId)));
  return selector == (dravent ? 1 : 0);
}

// Every call is recorded on the adapter (entry, region, answer, bytes), the
// busy answers included, so tests see the retries and what reached the flash.
// The application-level writer picks the flash itself: it takes selector 0
// for every chip (anySelector).
uint32_t updateRegion(const char* entry, uint32_t handle, uint16_t selector, const void* image, uint32_t length,
                      uint32_t region, bool anySelector = false) {
  // Refused before the device is looked up, so such a call leaves no optionRomWrite record. The
  // same goes for a bad handle, a missing device and a fault set for the whole entry point, which
  // onDevice answers before this lambda runs.
  if (!image || length == 0) return kInvalidParameter;
  return updateDevice(entry, handle, [&](Device d) -> uint32_t {
    // The checks sit in a lambda of their own so that each early return still reaches the
    // recording step below.
    auto answer = [&]() -> uint32_t {
      if (!anySelector && !selectorFits(*d.adapter, selector)) return kInvalidParameter;
      // A fault of one region: "<entry>.0x<code>" (two hexadecimal digits at least).
      char regionEntry[64];
      // Region 0x7 through MVUpdateOptionRomEx gives "MVUpdateOptionRomEx.0x07". The digits are
      // upper case and padded to two, and a fault has to be set under exactly this spelling.
      std::snprintf(regionEntry, sizeof regionEntry, "%s.0x%02X", entry, region);
      if (auto fault = sim::currentFault(regionEntry, d.adapter->get("serial"))) return *fault;
      // Counts the busy answers still to give. With resetting at 2, the first two calls return
      // kAdapterResetting and the third goes on to write. The lowered count is stored although the
      // call fails, since the update learns nothing of the status.
      uint64_t resetting = d.adapter->getU("resetting");
      if (resetting > 0) {
        d.adapter->setU("resetting", resetting - 1);
        return kAdapterResetting;
      }
      auto bytes = sim::draventRegion(*d.adapter, region);
      if (!bytes) return kNotFound;
      // An image may be shorter than its region but not longer. A 512-byte image for a 4096-byte
      // region replaces the first 512 bytes and leaves the other 3584 as they were, so the region
      // keeps its size and the layout does not shift.
      if (length > bytes->size()) return kInvalidParameter;
      std::memcpy(bytes->data(), image, length);
      sim::setDraventRegion(*d.adapter, region, *bytes);
      return kSuccess;
    };
    const uint32_t st = answer();
    // Added after the answer is known, so the record carries the final status. The data is what
    // the caller sent, even when the flash was not changed.
    d.adapter->add("optionRomWrite")
        .set("entry", entry)
        .setU("region", region)
        .setU("length", length)
        .setU("status", st)
        .set("data", std::string(static_cast<const char*>(image), length));
    return st;
  });
}

// "major.minor[.sub]" into n bytes; false when the text has fewer numbers.
template <size_t N>
bool versionBytes(const std::string& text, uint8_t (&out)[N]) {
  // sscanf returns how many numbers it read, or a negative value for an empty text, and both cases
  // fall under the test below. "1.7" fills two bytes but is refused for three, and a refusal
  // leaves out untouched so the caller can leave its valid flag clear.
  unsigned v[3] = {};
  int got = std::sscanf(text.c_str(), "%u.%u.%u", &v[0], &v[1], &v[2]);
  if (got < int(N)) return false;
  for (size_t i = 0; i < N; ++i) out[i] = static_cast<uint8_t>(v[i]);
  return true;
}

// Pairs a status with its fixed text for MVGetErrorString.
struct ErrorText {
  uint32_t status;
  const char* text;
};
// A status that is not listed here, such as an arbitrary number injected as a fault, gets a
// generated text instead.
constexpr ErrorText kErrorTexts[] = {
    {kSuccess, "Success"},
    {kNoDevice, "No device at this instance"},
    {kLibraryNotOpen, "Library not open"},
    {kAdapterResetting, "Adapter is being reset"},
    {kInvalidHandle, "Invalid device handle"},
    {kInvalidParameter, "Invalid parameter"},
    {kNotFound, "Not found"},
    {kBufferTooSmall, "Buffer too small"},
    {kDeviceNotReady, "Device not ready"},
};

}  // namespace

// Needs no open device, so the fault is looked up without a serial. A version longer than the
// buffer is cut and still reported as success.
MV_ENTRY uint32_t MVGetVersion(char* text, uint32_t size) {
  if (!text || size == 0) return kInvalidParameter;
  if (auto fault = sim::currentFault("MVGetVersion")) return *fault;
  std::string version = sim::readValue<std::string>([](const Node& root) {
    const Node* d = root.child("dravent");
    return d ? d->get("libraryVersion", kDefaultLibraryVersion) : std::string(kDefaultLibraryVersion);
  });
  copyText(text, size, version);
  return kSuccess;
}

// The caller does not free the result: it points either into the constant table or into the map of
// unknown statuses.
MV_ENTRY const char* MVGetErrorString(uint32_t status) {
  for (const ErrorText& e : kErrorTexts)
    if (e.status == status) return e.text;
  // Each unknown status keeps its text for the life of the process, so the
  // pointer stays good on every thread (and the library needs no thread-local
  // storage, which a loader that unloads it would leave dangling).
  static std::mutex lock;
  // A std::map does not move its elements when others are inserted, so pointers handed out earlier
  // stay valid. A container that relocates its strings would break them.
  static std::map<uint32_t, std::string> unknown;
  std::lock_guard<std::mutex> hold(lock);
  auto [it, added] = unknown.try_emplace(status);
  if (added) {
    char text[40];
    std::snprintf(text, sizeof text, "Unknown status 0x%08X", status);
    it->second = text;
  }
  return it->second.c_str();
}

// Checks for a fault, then a missing device, then a port marked notReady, and creates a handle
// only when all three pass. On failure *deviceHandle is not written. Opening one instance twice
// gives two independent handles, and closing one leaves the other usable.
MV_ENTRY uint32_t MVOpenDevice(uint32_t instance, uint32_t* deviceHandle) {
  if (!deviceHandle) return kInvalidParameter;
  uint32_t st = kSuccess;
  sim::read([&](const Node& root) {
    auto dev = sim::findDraventDevice(root, instance);
    std::string serial = dev ? dev->adapter->get("serial") : std::string();
    if (auto fault = sim::faultFor(root, "MVOpenDevice", serial))
      st = *fault;
    else if (!dev)
      st = kNoDevice;
    else if (dev->port->getU("notReady"))
      st = kDeviceNotReady;
  });
  if (st != kSuccess) return st;
  // Taken only after the host read has ended, so the store and the handle table are not held
  // together here.
  std::lock_guard g(gHandlesMutex);
  uint32_t h = gNextHandle++;
  handles()[h] = instance;
  *deviceHandle = h;
  return kSuccess;
}

// Touches only the handle table, so it works even when the device has gone from the host. Closing
// the same handle again returns kInvalidHandle.
MV_ENTRY uint32_t MVCloseDevice(uint32_t deviceHandle) {
  std::lock_guard g(gHandlesMutex);
  return handles().erase(deviceHandle) ? kSuccess : kInvalidHandle;
}

// Fills a zeroed local record and copies it out as the last step, so a failing call leaves the
// caller's record unchanged. The port, chip, driver and statistics calls work the same way.
MV_ENTRY uint32_t MVGetHbaDeviceNodeProperty(uint32_t deviceHandle, NodeProperty* node) {
  if (!node) return kInvalidParameter;
  return readDevice("MVGetHbaDeviceNodeProperty", deviceHandle, [&](ConstDevice d) -> uint32_t {
    const Node& a = *d.adapter;
    NodeProperty n{};
    copyBytes(n.nodeWwn, sim::hexDecode(a.get("nodeWwn")));
    copyText(n.manufacturer, sizeof n.manufacturer, a.get("manufacturer"));
    copyText(n.model, sizeof n.model, a.get("model"));
    copyText(n.serialNumber, sizeof n.serialNumber, a.get("serial"));
    copyText(n.version, sizeof n.version, a.get("version"));
    std::string fw = a.get("firmwareVersion");
    copyText(n.firmwareVersion, sizeof n.firmwareVersion, fw);
    copyText(n.optionRomVersion, sizeof n.optionRomVersion, a.get("optionRomVersion"));
    // Counts the adapter's port nodes, so every device on one adapter reports the same number.
    n.portCount = static_cast<uint16_t>(a.all("port").size());
    n.nodeState = static_cast<uint16_t>(a.getU("nodeState"));
    if (versionBytes(a.get("efiVersion"), n.efiVersion)) n.flags |= kNodeEfiBytesValid;
    if (versionBytes(a.get("fcodeVersion"), n.fcodeVersion)) n.flags |= kNodeFcodeBytesValid;
    unsigned major = 0, minor = 0, sub = 0;
    // All three numbers must be present: "11.4.2" sets the flag and the bytes 11, 4 and 2, while
    // "11.4" leaves the flag clear and the bytes zero. The text copied above is there in either
    // case.
    if (std::sscanf(fw.c_str(), "%u.%u.%u", &major, &minor, &sub) == 3) {
      n.flags |= kNodeFirmwareBytesValid;
      n.firmwareMajor = static_cast<uint8_t>(major);
      n.firmwareMinor = static_cast<uint8_t>(minor);
      n.firmwareSubMinor = static_cast<uint8_t>(sub);
    }
    std::memcpy(node, &n, sizeof n);
    return kSuccess;
  });
}

// The port number is checked inside the lambda, so a bad handle, a fault or a missing device is
// reported ahead of a wrong port.
MV_ENTRY uint32_t MVGetHbaDevicePortProperty(uint32_t deviceHandle, uint16_t port, PortProperty* record) {
  if (!record) return kInvalidParameter;
  return readDevice("MVGetHbaDevicePortProperty", deviceHandle, [&](ConstDevice d) -> uint32_t {
    // Each device is the function of one physical port: its own port is 0.
    if (port != 0) return kNotFound;
    PortProperty p{};
    copyBytes(p.portWwn, sim::hexDecode(d.port->get("portWwn")));
    copyBytes(p.portAddress, sim::hexDecode(d.port->get("portAddress")));
    std::memcpy(record, &p, sizeof p);
    return kSuccess;
  });
}

MV_ENTRY uint32_t MVGetHbaDeviceChipProperty(uint32_t deviceHandle, ChipProperty* chip) {
  if (!chip) return kInvalidParameter;
  return readDevice("MVGetHbaDeviceChipProperty", deviceHandle, [&](ConstDevice d) -> uint32_t {
    const Node& a = *d.adapter;
    ChipProperty c{};
    c.vendorId = wzhw::kVendorId;
    c.deviceId = static_cast<uint16_t>(a.getU("deviceId", wzhw::kDraventConvergedId));
    c.subsysVendorId = static_cast<uint16_t>(a.getU("subsysVendorId"));
    c.subsysId = static_cast<uint16_t>(a.getU("subsysId"));
    c.pciBus = static_cast<uint16_t>(a.getU("pciBus"));
    c.pciSlot = static_cast<uint16_t>(a.getU("pciSlot"));
    // Bus and slot come from the adapter and the function from the port, so two ports of one
    // adapter differ only in the function.
    c.pciFunction = static_cast<uint16_t>(d.port->getU("portNumber"));
    c.chipRevision = static_cast<uint16_t>(a.getU("chipRevision", 2));
    std::memcpy(chip, &c, sizeof c);
    return kSuccess;
  });
}

MV_ENTRY uint32_t MVGetHbaDeviceDriverProperty(uint32_t deviceHandle, DriverProperty* driver) {
  if (!driver) return kInvalidParameter;
  return readDevice("MVGetHbaDeviceDriverProperty", deviceHandle, [&](ConstDevice d) -> uint32_t {
    DriverProperty r{};
    copyText(r.driverName, sizeof r.driverName, d.adapter->get("driverName"));
    copyText(r.driverVersion, sizeof r.driverVersion, d.adapter->get("driverVersion"));
    std::memcpy(driver, &r, sizeof r);
    return kSuccess;
  });
}

// Copies as much of the area as fits and zeroes the rest of the buffer. Neither a short nor a long
// buffer is an error, and the area's real size is not reported.
MV_ENTRY uint32_t MVGetNVRam(uint32_t deviceHandle, uint16_t selector, uint32_t area, void* buffer,
                             uint32_t length) {
  if (!buffer || length == 0) return kInvalidParameter;
  return readDevice("MVGetNVRam", deviceHandle, [&](ConstDevice d) -> uint32_t {
    auto bytes = sim::draventNvramArea(*d.adapter, area);
    if (!bytes) return kNotFound;
    std::memset(buffer, 0, length);
    std::memcpy(buffer, bytes->data(), std::min<size_t>(length, bytes->size()));
    return kSuccess;
  });
}

// Variables are 16-bit words, low byte first: variable 3 is read from bytes 6 and 7, and 0x34 0x12
// gives 0x1234. The bound comes from kNvramSize, so the caller's image must be at least that long.
// A result of 0 can be a stored zero as well as a null image or an index out of range.
MV_ENTRY uint32_t MVGetVariableValue(uint32_t deviceHandle, const void* nvramArea1, uint32_t variable) {
  // The value is read from the image the caller passes.
  if (!nvramArea1 || variable >= kNvramSize / 2) return 0;
  const auto* b = static_cast<const uint8_t*>(nvramArea1);
  return static_cast<uint32_t>(b[2 * variable]) | (static_cast<uint32_t>(b[2 * variable + 1]) << 8);
}

// On entry *length is the room in the buffer, on return the size of the data. A caller may pass 0
// to learn the size: it gets kBufferTooSmall, the needed length and an untouched buffer.
MV_ENTRY uint32_t MVGetVpd(uint32_t deviceHandle, uint16_t selector, void* buffer, uint32_t* length) {
  if (!buffer || !length) return kInvalidParameter;
  return readDevice("MVGetVpd", deviceHandle, [&](ConstDevice d) -> uint32_t {
    auto bytes = sim::draventRegion(*d.adapter, 0x81);
    if (!bytes) return kNotFound;
    if (*length < bytes->size()) {
      *length = static_cast<uint32_t>(bytes->size());
      return kBufferTooSmall;
    }
    std::memcpy(buffer, bytes->data(), bytes->size());
    *length = static_cast<uint32_t>(bytes->size());
    return kSuccess;
  });
}

// The beacon is kept on the adapter, not on the port, so devices that share an adapter read the
// same state.
MV_ENTRY uint32_t MVGetBeaconControl(uint32_t deviceHandle, uint32_t* state) {
  if (!state) return kInvalidParameter;
  return readDevice("MVGetBeaconControl", deviceHandle, [&](ConstDevice d) -> uint32_t {
    *state = static_cast<uint32_t>(d.adapter->getU("beacon"));
    return kSuccess;
  });
}

// The entry name passed on selects which faults apply and labels the record, so the three writers
// can be told apart in the host.
MV_ENTRY uint32_t MVUpdateOptionRomEx(uint32_t deviceHandle, uint16_t selector, const void* image,
                                      uint32_t length, uint32_t region) {
  return updateRegion("MVUpdateOptionRomEx", deviceHandle, selector, image, length, region);
}

MV_ENTRY uint32_t MVUpdateOptionRomEx2(uint32_t deviceHandle, uint16_t selector, const void* image,
                                       uint32_t length, uint32_t region) {
  return updateRegion("MVUpdateOptionRomEx2", deviceHandle, selector, image, length, region);
}

MV_ENTRY uint32_t MVAppUpdateOptionRomEx(uint32_t deviceHandle, uint16_t selector, const void* image,
                                         uint32_t length, uint32_t region) {
  return updateRegion("MVAppUpdateOptionRomEx", deviceHandle, selector, image, length, region, true);
}

// Reads under the same selector rule as the strict writers. A buffer larger than the region ends
// in zeros.
MV_ENTRY uint32_t MVGetOptionRomEx(uint32_t deviceHandle, uint16_t selector, void* buffer, uint32_t length,
                                   uint32_t region) {
  if (!buffer || length == 0) return kInvalidParameter;
  return readDevice("MVGetOptionRomEx", deviceHandle, [&](ConstDevice d) -> uint32_t {
    if (!selectorFits(*d.adapter, selector)) return kInvalidParameter;
    auto bytes = sim::draventRegion(*d.adapter, region);
    if (!bytes) return kNotFound;
    std::memset(buffer, 0, length);
    std::memcpy(buffer, bytes->data(), std::min<size_t>(length, bytes->size()));
    return kSuccess;
  });
}

MV_ENTRY uint32_t MVGetOptionRomLayout(uint32_t deviceHandle, uint16_t selector, OptionRomLayout* layout) {
  if (!layout) return kInvalidParameter;
  return readDevice("MVGetOptionRomLayout", deviceHandle, [&](ConstDevice d) -> uint32_t {
    auto regions = layoutOf(*d.adapter);
    // The count field tells how many entries the caller made room for.
    uint32_t room = layout->count;
    // Must come after room is read, because the same field carries the caller's capacity in and
    // the full number of regions out. With room for 2 and 5 regions, count becomes 5, two entries
    // are filled and the answer is kBufferTooSmall, so the caller can retry with enough space.
    layout->count = static_cast<uint32_t>(regions.size());
    uint32_t n = std::min<uint32_t>(room, layout->count);
    for (uint32_t i = 0; i < n; ++i) {
      OptionRomLayoutEntry e{regions[i].first, regions[i].second};
      // The caller's entries may run past the array as declared, so each one is placed by its byte
      // offset from the start of the record.
      std::memcpy(reinterpret_cast<uint8_t*>(layout) + offsetof(OptionRomLayout, entries) + i * sizeof e, &e,
                  sizeof e);
    }
    return room < regions.size() ? kBufferTooSmall : kSuccess;
  });
}

// The offset is the sum of the sizes of all regions with a lower code. With region 1 of 100 bytes
// and region 4 of 50, region 4 starts at 100. An unknown code leaves *offset unwritten.
MV_ENTRY uint32_t MVGetOptionRomOffset(uint32_t deviceHandle, uint16_t selector, uint32_t region,
                                       uint32_t* offset) {
  if (!offset) return kInvalidParameter;
  return readDevice("MVGetOptionRomOffset", deviceHandle, [&](ConstDevice d) -> uint32_t {
    uint32_t at = 0;
    for (const auto& [code, length] : layoutOf(*d.adapter)) {
      if (code == region) {
        *offset = at;
        return kSuccess;
      }
      at += length;
    }
    return kNotFound;
  });
}

// Pages shorter than the buffer are followed by zeros, and longer ones are cut to length.
MV_ENTRY uint32_t MVGetSFPData(uint32_t deviceHandle, uint16_t selector, void* buffer, uint32_t length) {
  if (!buffer || length == 0) return kInvalidParameter;
  return readDevice("MVGetSFPData", deviceHandle, [&](ConstDevice d) -> uint32_t {
    // The module's pages as it keeps them; an empty cage does not answer.
    const std::string* module = d.port->attr("module");
    if (!module) return kNotFound;
    const std::vector<uint8_t> pages = sim::hexDecode(*module);
    std::memset(buffer, 0, length);
    std::memcpy(buffer, pages.data(), std::min<size_t>(length, pages.size()));
    return kSuccess;
  });
}

MV_ENTRY uint32_t MVGetStatistics(uint32_t deviceHandle, uint16_t port, Statistics* statistics) {
  if (!statistics) return kInvalidParameter;
  return readDevice("MVGetStatistics", deviceHandle, [&](ConstDevice d) -> uint32_t {
    if (port != 0) return kNotFound;
    // Only the two frame counters are taken from the host; any other counter stays zero.
    Statistics s{};
    s.counters[0] = d.port->getU("txFrames");
    s.counters[1] = d.port->getU("rxFrames");
    std::memcpy(statistics, &s, sizeof s);
    return kSuccess;
  });
}
