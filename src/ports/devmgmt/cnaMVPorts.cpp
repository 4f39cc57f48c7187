// The device-management back-end: the scans over instances 0 to 127 that
// group devices into adapters by serial number, the three opens, the proof
// that a record still names its device (and the rebind when it moved), the
// close and the small getters; and the back-end's table for the port front
// end, over the mv functions of this folder.
#define CNA_LOG_UNIT "cnaMVPorts"
#include "cnaPortPlaces.h"
#include "cnaFrontEnd.h"
#include "cnaMVPorts.h"
#include "cnaPortTests.h"

#include "cnaHandles.h"
#include "cnaLog.h"
#include "cnaMVCache.h"
#include "cnaMVDeviceIdentity.h"
#include "cnaPorts.h"
#include "cnaUtil.h"
#include "cnaMVCacheVkIdentity.h"
#include "cnaMVPortConfig.h"
#include "cnaMVPortTests.h"
#include "cnaMVWmi.h"
#include "cnaMVWznic.h"
#include "cnaPortBackEnd.h"
#include "cnaWMI.h"
#include "cnaWZMIVO.h"
#include "netMIVOAPIMain.h"
#include "wzLock.h"
#include "wzhw.h"

#include <cstring>
#include <optional>
#include <string>
#include <vector>

namespace {


// Compares six bytes only: the buffers that the flash MAC reads fill have eight, and the last two
// must not count.
bool sameMac(const uint8_t* a, const uint8_t* b) { return std::memcmp(a, b, 6) == 0; }
std::string macText(const uint8_t* bytes) {
  MACADDR m{};
  std::memcpy(m.addr, bytes, 6);
  return cnaMACAddrToStr(m);
}

// An open device of the library, closed unless released.
class Device {
 public:
  Device() = default;
  // Takes over a handle that is already open; 0 stands for no device and is not closed.
  explicit Device(uint32_t handle) : handle_(handle) {}
  // The source is left with 0, so only one of the two objects closes the device.
  Device(Device&& o) noexcept : handle_(o.release()) {}
  Device& operator=(Device&& o) noexcept {
    if (this != &o) {
      // The device held so far is closed before the new one is taken; the self-assignment test
      // keeps an object from closing its own.
      reset();
      handle_ = o.release();
    }
    return *this;
  }
  ~Device() { reset(); }
  uint32_t get() const { return handle_; }
  // After this the caller answers for closing the handle. The scans use it to hand a device over
  // to a port record.
  uint32_t release() {
    uint32_t h = handle_;
    handle_ = 0;
    return h;
  }
  void reset() {
    if (handle_) mvMVCloseDevice(handle_);
    handle_ = 0;
  }

 private:
  uint32_t handle_ = 0;
};

// One Ethernet device met by a scan.
struct Met {
  uint32_t instance;
  // Closed when the scan moves on, unless the visitor releases it; a visitor that kept only the
  // value of get() would hold a closed handle.
  Device device;
  wzmivo::NodeProperty node;
  std::string serial;
};

enum class Next { Go, Stop };

// Visits instances 0 to 127: every device that opens, whose node property
// reads and that is the converged Ethernet function. prepareEach runs the
// scan preparation before every instance (the opens by MAC), else once.
template <class Fn>
void scanEthernetDevices(bool prepareEach, const char* openFailTrace, Fn visit) {
  if (!prepareEach) mvMVScanPrepare();
  for (uint32_t instance = 0; instance < MV_MAX_INSTANCES; ++instance) {
    if (prepareEach) mvMVScanPrepare();
    uint32_t handle = 0;
    if (uint32_t st = mvMVOpenDevice(instance, &handle); st != MV_STATUS_SUCCESS) {
      // The format receives the instance, the status and its text and may use fewer of them, as
      // surplus printf arguments are ignored; null keeps instances that do not open out of the
      // trace.
      if (openFailTrace) LOG_TRACE(openFailTrace, static_cast<int>(instance), static_cast<int>(st), mvMVGetErrorString(st));
      continue;
    }
    // Owning the handle from here on makes each continue below close the device.
    Met met{instance, Device(handle), {}, {}};
    std::memset(&met.node, 0, sizeof met.node);
    if (uint32_t st = mvMVGetHbaDeviceNodeProperty(handle, &met.node); st != MV_STATUS_SUCCESS) {
      LOG_TRACE("mvMVGetHbaDeviceNodeProperty( %d ) failed with error %d:%s", static_cast<int>(instance),
                static_cast<int>(st), mvMVGetErrorString(st));
      continue;
    }
    // Functions of another kind are left out before the visitor sees them, so they do not advance
    // its port counter. A device dropped by the checks above is not counted either.
    if (!mvIsEthernetAdapter(handle)) continue;
    met.serial = mvGetSerialNumber(handle, &met.node);
    if (visit(met) == Next::Stop) return;
  }
}

// The port numbering of the scans that group all adapters: a new serial
// starts at `fresh`, one met before (not current) gets fresh + 1.
class Numbering {
 public:
  explicit Numbering(uint32_t fresh, bool table) : fresh_(fresh), table_(table) {}
  // The counter of this device; traces as the scan does.
  uint32_t next(const Met& m, const char* newTrace) {
    // Devices of one serial that follow each other simply count on: two of serial A in a row get 0
    // and 1 when fresh is 0.
    if (current_ && *current_ == m.serial) return counter_++;
    int match = -1;
    // Without the table the loop does not run, and each change of serial counts as a new adapter:
    // A, B, A gives 0, 0, 0, where the table gives 0, 0, 1.
    for (size_t i = 0; table_ && i < seen_.size(); ++i)
      if (seen_[i].serial == m.serial) match = static_cast<int>(i);
    if (match < 0) {
      LOG_TRACE(newTrace, static_cast<int>(m.instance), current_ ? current_->c_str() : "", m.serial.c_str(),
                m.node.model);
      if (table_) seen_.push_back({m.serial, m.instance});
      current_ = m.serial;
      counter_ = fresh_;
    } else {
      LOG_TRACE("Duplicate Adapter(thisDevIndex=%d, matchDevIndex=%d) serialNo = \"%s\", model=%s",
                static_cast<int>(m.instance), static_cast<int>(seen_[match].instance), m.serial.c_str(),
                m.node.model);
      counter_ = fresh_ + 1;
    }
    return counter_++;
  }
  void newPass(uint32_t fresh) {
    seen_.clear();
    fresh_ = fresh;
  }

 private:
  struct Seen {
    std::string serial;
    uint32_t instance;
  };
  uint32_t fresh_;
  bool table_;
  // Empty until the first device, which keeps the start apart from a device whose serial is an
  // empty string.
  std::optional<std::string> current_;
  uint32_t counter_ = 0;
  std::vector<Seen> seen_;
};

// A port record of this back-end.
portData makeRecord(const std::string& serial, const uint8_t* mac, const uint8_t* clp, const uint8_t* wwn,
                    uint32_t instance, uint32_t portNumber, uint16_t deviceID, uint32_t handle) {
  portData r{};
  safeStrCopy(r.serialNumber, serial.c_str(), sizeof r.serialNumber);
  std::memcpy(r.MAC, mac, 6);
  // An all-zero clp is replaced by the flash address, so currentMAC does not end up zero. With clp
  // null it stays zero from r{} and the caller may fill it.
  if (clp) std::memcpy(r.currentMAC, cnaIsAllZero(clp, 6) ? mac : clp, 6);
  if (wwn) std::memcpy(r.portWWN, wwn, 8);
  r.deviceInstance = instance;
  r.portNumber = portNumber;
  r.deviceID = deviceID;
  r.portBackEnd = CNA_BACKEND_MVLIB;
  // The record becomes the holder of the device here. It is a plain value that closes nothing by
  // itself, so until it is registered the code that has it must close the handle if it gives up.
  r.deviceHandle = handle;
  return r;
}

// Registers the record; its device is closed when that fails.
CNA_STATUS registerRecord(const portData& rec, uint32_t* portHandle) {
  CNA_STATUS st = cnaCreatePortHandle(portHandle, &rec);
  // The caller has already released the device into the record, so without this close a failed
  // registration would leak it. Callers must not close it again.
  if (st != CNA_STATUS_SUCCESS && rec.deviceHandle) mvMVCloseDevice(rec.deviceHandle);
  return st;
}

// Whether the device still has the record's serial and flash MAC: 0, 10, or
// the failing flash MAC read's status.
CNA_STATUS proveDevice(const portData* pd, uint32_t handle) {
  wzmivo::NodeProperty node;
  std::memset(&node, 0, sizeof node);
  // A failing property read is no verdict: the serial check is skipped and the flash MAC alone
  // decides.
  if (mvMVGetHbaDeviceNodeProperty(handle, &node) == MV_STATUS_SUCCESS) {
    const char* sn = mvGetSerialNumber(handle, &node);
    // This status has a meaning to the callers: it sends them to rescanAndRebind, while other
    // failures are returned as they are.
    if (std::strncmp(sn, pd->serialNumber, 32) != 0) return CNA_STATUS_INVALID_HANDLE;
  }
  uint8_t mac[8] = {};
  // Read for the record's port number, so the proof covers that number as well as the device's
  // serial.
  if (CNA_STATUS st = mvGetDevicePhysMacAddr(handle, pd->portNumber, mac)) {
    LOG_TRACE("mvGetDevicePhysMacAddr() failed with error %u:%s", st, cnaGetStatusDescription(st));
    return st;
  }
  return sameMac(mac, pd->MAC) ? CNA_STATUS_SUCCESS : CNA_STATUS_INVALID_HANDLE;
}

// Looks for the device of the record's serial whose flash MAC is the
// record's; rebinds the record to it. takeHandle: the record keeps the new
// device (the old one is closed); else only instance and port number change.
CNA_STATUS rescanAndRebind(portData* pd, bool takeHandle, uint32_t* deviceHandle) {
  // strnlen stops at the field's end, so a serial that fills the field without a terminator is not
  // read past.
  const std::string wanted(pd->serialNumber, strnlen(pd->serialNumber, sizeof pd->serialNumber));
  MACADDR mac{};
  std::memcpy(mac.addr, pd->MAC, 6);
  CNA_STATUS result = CNA_STATUS_INVALID_HANDLE;
  uint32_t k = 0;
  scanEthernetDevices(false, nullptr, [&](Met& m) {
    if (m.serial != wanted) return Next::Go;
    // Counts devices of this serial in scan order, and does so before the flash read, so a device
    // that fails to answer still uses up its number. Matches at instances 3 and 5 get 0 and 1.
    const uint32_t counter = k++;
    uint8_t flash[8] = {};
    if (CNA_STATUS st = mvGetDevicePhysMacAddr(m.device.get(), counter, flash)) {
      LOG_TRACE("mvGetDevicePhysMacAddr() failed with error %lu:%s", static_cast<unsigned long>(st), cnaGetStatusDescription(st));
      // Kept in case no later device does better; a later device of the serial that answers with
      // another MAC puts the result back to CNA_STATUS_INVALID_HANDLE.
      result = st;
      return Next::Go;
    }
    result = CNA_STATUS_INVALID_HANDLE;
    if (!sameMac(flash, mac.addr)) return Next::Go;
    // Other calls on this handle read the record: it changes under the lock.
    wzLockGuard lock(gProcessLock);
    pd->deviceInstance = m.instance;
    pd->portNumber = counter;
    // Without takeHandle the device found here closes at the end of this visit and the record
    // keeps its old handle; mvGetPortDeviceHandle proves that handle anew before giving it out.
    if (takeHandle) {
      const uint32_t old = pd->deviceHandle;
      // release() keeps the scan from closing the device the record now uses. The old device is
      // closed only after the swap, and the comparison below covers a driver that gives out the
      // same handle value twice.
      pd->deviceHandle = m.device.release();
      if (old && old != pd->deviceHandle) mvMVCloseDevice(old);
      if (deviceHandle) *deviceHandle = pd->deviceHandle;
    }
    LOG_TRACE("mvGetPortDeviceHandle() - port of %s rebound to instance %u, port %u", pd->serialNumber, m.instance,
              counter);
    result = CNA_STATUS_SUCCESS;
    return Next::Stop;
  });
  return result;
}

}  // namespace

uint16_t mvDraventPortDeviceID() { return wzhw::kDraventAdapterId; }

// ---- enumeration ----------------------------------------------------------------------

CNA_STATUS mvEnumerateAdapters() {
  // In cache mode the hardware is not scanned and nothing is registered here.
  if (cnaIsCacheDataMode()) return CNA_STATUS_SUCCESS;
  Numbering numbering(0, true);
  scanEthernetDevices(false, nullptr, [&](Met& m) {
    // Taken before the flash read, so a port whose MAC cannot be read is left out without shifting
    // the number of the next one.
    const uint32_t counter =
        numbering.next(m, "New Adapter(devIndex=%d) <1441> serialNoChange from \"%s\" to \"%s\", model=%s");
    uint8_t mac[8] = {};
    if (CNA_STATUS st = mvGetDevicePhysMacAddr(m.device.get(), counter, mac)) {
      LOG_TRACE("mvEnumerateAdapters() - mvGetDevicePhysMacAddr(instance %u, port %u) failed with error %u:%s",
                m.instance, counter, st, cnaGetStatusDescription(st));
      return Next::Go;
    }
    MACADDR slot{};
    std::memcpy(slot.addr, mac, 6);
    registerAdapterIdentifier(m.serial.c_str(), slot);
    return Next::Go;
  });
  // Trouble with single devices is only traced, so finding no adapter at all is a success too.
  return CNA_STATUS_SUCCESS;
}

// ---- the device proof -------------------------------------------------------------------

CNA_STATUS mvGetPortDeviceHandle(uint32_t portHandle, uint32_t* deviceHandle) {
  portData* pd = nullptr;
  if (cnaParsePortHandle(portHandle, &pd) != CNA_STATUS_SUCCESS) {
    LOG_TRACE("mvGetPortDeviceHandle() - invalid handle");
    return CNA_STATUS_INVALID_HANDLE;
  }
  CNA_STATUS st = proveDevice(pd, pd->deviceHandle);
  if (st == CNA_STATUS_SUCCESS) {
    if (deviceHandle) *deviceHandle = pd->deviceHandle;
    return st;
  }
  // Another status means that the flash MAC could not be read, which says nothing about a move, so
  // the record is left alone and no rescan is started.
  if (st != CNA_STATUS_INVALID_HANDLE) return st;
  return rescanAndRebind(pd, true, deviceHandle);
}

CNA_STATUS mvGetPortInstanceAndNumber(uint32_t portHandle, uint32_t* instance, uint32_t* portNumber) {
  portData* pd = nullptr;
  if (cnaParsePortHandle(portHandle, &pd) != CNA_STATUS_SUCCESS) return CNA_STATUS_INVALID_HANDLE;
  if (cnaIsCacheDataMode()) {
    // Held while rec is in use, because rec points to a record of the cache.
    CacheRecordsGuard cacheLock;
    const CacheCNAPort* rec = FindCacheCNAPortByMacAddr(pd->MAC);
    // The MAC is tried first, then serial and port number; if the cache knows neither, the live
    // device is asked as it is outside cache mode.
    if (!rec) rec = FindCacheCNAPortBySNAndPortNumber(pd->serialNumber, pd->portNumber);
    if (rec) {
      if (instance) *instance = rec->deviceInstance;
      if (portNumber) *portNumber = cacheCNAPortNumber(rec);
      return CNA_STATUS_SUCCESS;
    }
  }
  CNA_STATUS st = proveDevice(pd, pd->deviceHandle);
  // Only instance and number are refreshed here, for callers that do not need the device handle.
  if (st == CNA_STATUS_INVALID_HANDLE) st = rescanAndRebind(pd, false, nullptr);
  if (st != CNA_STATUS_SUCCESS) return st;
  if (instance) *instance = pd->deviceInstance;
  if (portNumber) *portNumber = pd->portNumber;
  return CNA_STATUS_SUCCESS;
}

// ---- opens ---------------------------------------------------------------------------------

namespace {

// A port record from a cache record, on a fresh device of its instance.
CNA_STATUS openFromCache(const CacheCNAPort* rec, uint32_t* portHandle, bool* opened) {
  *opened = false;
  vkCacheIdentity id{};
  vkCacheIdentityOf(rec, &id);
  mvMVScanPrepare();
  uint32_t handle = 0;
  // *opened is still false here, which tells mvOpenPortByPhysMACAddr to go on with a live scan; a
  // failure after the open does not.
  if (mvMVOpenDevice(id.deviceInstance, &handle) != MV_STATUS_SUCCESS) return CNA_STATUS_SYSTEM_CALL_FAILED;
  *opened = true;
  portData r = makeRecord(std::string(id.serialNumber, strnlen(id.serialNumber, 32)), id.physicalMAC.addr, nullptr,
                          id.portWWN, id.deviceInstance, id.portNumber, mvDraventPortDeviceID(), handle);
  // The cache's current address is copied as it stands, which is why makeRecord gets a null clp
  // and does not put the physical one in its place.
  std::memcpy(r.currentMAC, id.currentMAC.addr, 6);
  return registerRecord(r, portHandle);
}

}  // namespace

CNA_STATUS mvOpenPortByAdapter(uint32_t adapterHandle, uint32_t portIndex, uint32_t* portHandle) {
  if (!portHandle) return CNA_STATUS_INVALID_PARAMETER;
  adapterData* ad = nullptr;
  if (cnaIsCacheDataMode()) {
    if (cnaParseAdapterHandle(adapterHandle, &ad) != CNA_STATUS_SUCCESS) return CNA_STATUS_INVALID_HANDLE;
    CacheRecordsGuard cacheLock;
    if (const CacheCNAPort* rec = FindCacheCNAPortBySNAndPortIndex(ad->serialNumber, portIndex)) {
      // A cached port without a device ends the search; the live scan is not tried for it.
      if (!rec->hasDevice) return CNA_STATUS_NOT_FOUND;
      bool opened = false;
      return openFromCache(rec, portHandle, &opened);
    }
  }
  adapterProperties props{};
  if (CNA_STATUS st = cnaFrontEndGetAdapterProperties(adapterHandle, &props)) {
    LOG_TRACE("cnaGetAdapterProperties() failed with error %lu:%s", static_cast<unsigned long>(st), cnaGetStatusDescription(st));
    return st;
  }
  // Refused before the scan, which would otherwise try the instances one by one for an index the
  // adapter does not have.
  if (portIndex >= props.PhysicalPortIDCount) {
    LOG_TRACE("cnaOpenPortByAdapter() index %u does not match portcount %u", portIndex, props.PhysicalPortIDCount);
    return CNA_STATUS_NOT_FOUND;
  }
  if (cnaParseAdapterHandle(adapterHandle, &ad) != CNA_STATUS_SUCCESS) return CNA_STATUS_INVALID_HANDLE;
  const std::string wanted(ad->serialNumber, strnlen(ad->serialNumber, sizeof ad->serialNumber));

  // A device may also answer for the port number one above its own. Such a neighbour is kept as
  // candidate and used only if the device counted as portIndex gives no record. For index 1,
  // device 0 is kept if it has a MAC for port 1; device 1, when its own read succeeds, wins over
  // it, and the candidate is then closed.
  std::optional<portData> candidate;
  bool registered = false;
  CNA_STATUS status = CNA_STATUS_SUCCESS;
  uint32_t k = 0;
  scanEthernetDevices(false, "mvMVOpenDevice(%d) failed with error %d:%s", [&](Met& m) {
    if (m.serial != wanted) return Next::Go;
    // Incremented for each device of the adapter, before the checks that can skip it, so count is
    // the device's place in the scan.
    const uint32_t count = k++;
    if (count != portIndex && count + 1 != portIndex) return Next::Go;
    wzmivo::PortProperty pp;
    std::memset(&pp, 0, sizeof pp);
    if (mvMVGetHbaDevicePortProperty(m.device.get(), 0, &pp) != MV_STATUS_SUCCESS) return Next::Go;
    uint8_t mac[8] = {}, clp[8] = {};
    auto keepCandidate = [&](uint32_t number, uint16_t deviceID) {
      // At most one candidate is held; the one it replaces has left its Device wrapper and must be
      // closed by hand.
      if (candidate && candidate->deviceHandle) mvMVCloseDevice(candidate->deviceHandle);
      portData r = makeRecord(m.serial, mac, nullptr, pp.portWwn, m.instance, number, deviceID, m.device.release());
      candidate = r;
    };
    if (count == portIndex) {
      status = mvGetDevicePhysAndClpMacAddr(m.device.get(), count, mac, clp);
      if (status == CNA_STATUS_SUCCESS) {
        portData r = makeRecord(m.serial, mac, clp, pp.portWwn, m.instance, count, mvDraventPortDeviceID(),
                                m.device.release());
        status = registerRecord(r, portHandle);
        // Set even if registering failed: the right device was found, so the status is final, and
        // registerRecord has already closed the device.
        registered = true;
        return Next::Stop;
      }
      // The device at the wanted place gave no pair of addresses for its own number, so the next
      // number is tried on it.
      status = mvGetDevicePhysMacAddr(m.device.get(), count + 1, mac);
      if (status == CNA_STATUS_SUCCESS)
        keepCandidate(count + 1, 0);
      else
        LOG_TRACE("mvGetDevicePhysMacAddr() failed with (count=%d; portIndex=%d) error %lu:%s",
                  static_cast<int>(count), static_cast<int>(portIndex), static_cast<unsigned long>(status),
                  cnaGetStatusDescription(status));
      return Next::Go;
    }
    status = mvGetDevicePhysMacAddr(m.device.get(), count + 1, mac);
    if (status == CNA_STATUS_SUCCESS)
      keepCandidate(count + 1, mvDraventPortDeviceID());
    else
      LOG_TRACE("mvGetDevicePhysMacAddr() failed with (count+1=%d; portIndex=%d) error %lu:%s",
                static_cast<int>(count + 1), static_cast<int>(portIndex), static_cast<unsigned long>(status),
                cnaGetStatusDescription(status));
    return Next::Go;
  });
  if (registered) {
    if (candidate && candidate->deviceHandle) mvMVCloseDevice(candidate->deviceHandle);
    return status;
  }
  if (candidate) return registerRecord(*candidate, portHandle);
  // status is that of the last flash read; success without a candidate means that no device got as
  // far as such a read.
  return status == CNA_STATUS_SUCCESS ? CNA_STATUS_NOT_FOUND : status;
}

CNA_STATUS mvOpenPortByPhysMACAddr(MACADDR mac, uint32_t* portHandle) {
  if (!portHandle) return CNA_STATUS_INVALID_PARAMETER;
  if (cnaIsCacheDataMode()) {
    CacheRecordsGuard cacheLock;
    if (const CacheCNAPort* rec = FindCacheCNAPortByMacAddr(mac.addr)) {
      if (!rec->hasDevice) return CNA_STATUS_NOT_FOUND;
      bool opened = false;
      CNA_STATUS st = openFromCache(rec, portHandle, &opened);
      // A cached port whose device did not open falls through to the scan below, which may find
      // the MAC at another instance.
      if (opened) return st;
    }
  }
  bool registered = false;
  CNA_STATUS status = CNA_STATUS_SUCCESS;
  Numbering numbering(0, true);
  // The second pass runs only if the first registered nothing, and is there to ask for higher port
  // numbers: a lone device asked for the MAC of port 0 at first is then asked for that of port 1.
  for (uint32_t pass = 0; pass < 2 && !registered; ++pass) {
    numbering.newPass(pass);
    scanEthernetDevices(true, "cnaOpenPortByPhysMACAddr::mvMVOpenDevice() ***No Device At Instance=%d", [&](Met& m) {
      LOG_TRACE("cnaOpenPortByPhysMACAddr::mvMVOpenDevice() ***Successfully Opened Instance=%d, Handle=%d",
                static_cast<int>(m.instance), static_cast<int>(m.device.get()));
      const uint32_t counter =
          numbering.next(m, "New Adapter(devIndex=%d) serialNoChange from \"%s\" to \"%s\", model=%s");
      wzmivo::PortProperty pp;
      std::memset(&pp, 0, sizeof pp);
      if (uint32_t st = mvMVGetHbaDevicePortProperty(m.device.get(), 0, &pp); st != MV_STATUS_SUCCESS) {
        LOG_TRACE("cnaOpenPortByPhysMACAddr::mvMVGetHbaDevicePortProperty(%d) failed with error %u:%s",
                  static_cast<int>(m.instance), st, mvMVGetErrorString(st));
        return Next::Go;
      }
      uint8_t flash[8] = {}, clp[8] = {};
      if (CNA_STATUS st = mvGetDevicePhysAndClpMacAddr(m.device.get(), counter, flash, clp)) {
        LOG_TRACE("cnaOpenPortByPhysMACAddr::mvGetDevicePhysAndClpMacAddr(%d, %u) failed with error %u:%s",
                  static_cast<int>(m.instance), counter, st, cnaGetStatusDescription(st));
        return Next::Go;
      }
      const int handle = static_cast<int>(m.device.get());
      if (!sameMac(flash, mac.addr)) {
        LOG_TRACE("cnaOpenPortByPhysMACAddr()-UN_EQUAL MAC Addrs: MAC_SearchingFor=%s,; MAC_Found=%s, portIndex=%d, "
                  "handle=%d",
                  macText(mac.addr).c_str(), macText(flash).c_str(), static_cast<int>(counter), handle);
        return Next::Go;
      }
      LOG_TRACE("cnaOpenPortByPhysMACAddr()-EQUAL MAC Addrs: MAC_SearchingFor=%s,; MAC_Found=%s, portIndex=%d, "
                "handle=%d",
                macText(mac.addr).c_str(), macText(flash).c_str(), static_cast<int>(counter), handle);
      portData r = makeRecord(m.serial, flash, clp, pp.portWwn, m.instance, counter, mvDraventPortDeviceID(),
                              m.device.release());
      status = registerRecord(r, portHandle);
      registered = true;
      return Next::Stop;
    });
  }
  if (registered) return status;
  // Read failures during the scan are only traced; the caller learns just that no port with this
  // MAC was found.
  return CNA_STATUS_NOT_FOUND;
}

CNA_STATUS mvOpenPortByPortWWN(WWN wwn, uint32_t* portHandle) {
  if (!portHandle) return CNA_STATUS_INVALID_PARAMETER;
  uint8_t wanted[8];
  std::memcpy(wanted, &wwn, 8);
  bool registered = false;
  CNA_STATUS status = CNA_STATUS_SUCCESS;
  Numbering numbering(0, false);
  scanEthernetDevices(false, nullptr, [&](Met& m) {
    // Called for devices of another WWN too, since the counter must move on with each device of an
    // adapter.
    const uint32_t counter = numbering.next(m, "New Adapter(devIndex=%d) serialNoChange from \"%s\" to \"%s\", model=%s");
    wzmivo::PortProperty pp;
    std::memset(&pp, 0, sizeof pp);
    if (mvMVGetHbaDevicePortProperty(m.device.get(), 0, &pp) != MV_STATUS_SUCCESS) return Next::Go;
    // Tested before the flash is read, so only a matching device pays for that read.
    if (std::memcmp(pp.portWwn, wanted, 8) != 0) return Next::Go;
    uint8_t flash[8] = {}, clp[8] = {};
    if (CNA_STATUS st = mvGetDevicePhysAndClpMacAddr(m.device.get(), counter, flash, clp)) {
      LOG_TRACE("cnaOpenPortByPortWWN::mvGetDevicePhysAndClpMacAddr(%d, %u) failed with error %u:%s",
                static_cast<int>(m.instance), counter, st, cnaGetStatusDescription(st));
      return Next::Go;
    }
    portData r = makeRecord(m.serial, flash, clp, pp.portWwn, m.instance, counter, mvDraventPortDeviceID(),
                            m.device.release());
    status = registerRecord(r, portHandle);
    registered = true;
    return Next::Stop;
  });
  return registered ? status : CNA_STATUS_NOT_FOUND;
}

CNA_STATUS mvClosePort(uint32_t portHandle) {
  uint32_t device = 0;
  // A failing proof does not stop the close: it is remembered and returned at the end. The proof
  // may also rebind the record and swap its device, so the handle to close is read from the record
  // afterwards.
  const CNA_STATUS proof = mvGetPortDeviceHandle(portHandle, &device);
  portData* pd = nullptr;
  if (cnaParsePortHandle(portHandle, &pd) != CNA_STATUS_SUCCESS) return proof ? proof : CNA_STATUS_INVALID_HANDLE;
  // The record owns its device whether or not it still proves right.
  uint32_t owned = 0;
  {
    wzLockGuard lock(gProcessLock);
    owned = pd->deviceHandle;
    // Zeroed under the same lock that the read is made under, so the table's release operation,
    // which skips 0, does not close this device a second time.
    pd->deviceHandle = 0;
  }
  if (owned && owned != kCacheNoHandle) mvMVCloseDevice(owned);
  const CNA_STATUS deleted = cnaDeleteHandle(portHandle);
  return proof != CNA_STATUS_SUCCESS ? proof : deleted;
}

// ---- small getters ---------------------------------------------------------------------------

CNA_STATUS mvGetPhysicalMACAddress(uint32_t portHandle, MACADDR* out) {
  if (!out) return CNA_STATUS_INVALID_PARAMETER;
  portData* pd = nullptr;
  if (CNA_STATUS st = cnaGetValidPortData(portHandle, &pd)) {
    LOG_ERROR("cnaGetPhysicalMACAddress() invalid port handle - error %d:%s", st, cnaGetStatusDescription(st));
    return st;
  }
  *out = MACADDR{};
  // A rebind keeps pd->MAC, as that is what it searches by, so the address stays the one the port
  // was opened with.
  std::memcpy(out->addr, pd->MAC, 6);
  return CNA_STATUS_SUCCESS;
}

CNA_STATUS mvGetPortNo(uint32_t portHandle, uint32_t* portNumber) {
  if (!portNumber) return CNA_STATUS_INVALID_PARAMETER;
  uint32_t instance = 0, number = 0;
  if (CNA_STATUS st = mvGetPortInstanceAndNumber(portHandle, &instance, &number)) return st;
  *portNumber = number;
  return CNA_STATUS_SUCCESS;
}

CNA_STATUS mvGetIfName(uint32_t portHandle, char* out, uint32_t size) {
  char ndis[256] = {};
  // The size goes on as a signed number: 0x80000000 would turn negative, so it is capped at
  // 0x7FFFFFFF.
  const int32_t n = size > 0x7FFFFFFF ? 0x7FFFFFFF : static_cast<int32_t>(size);
  if (uint32_t st = getPortWmiNdisInstanceAndGuidName(portHandle, ndis, sizeof ndis, out, n)) {
    LOG_ERROR("getPortWmiNdisInstanceAndGuidName() returned error %u:%s", st, cnaGetStatusDescription(st));
    return st;
  }
  return CNA_STATUS_SUCCESS;
}

CNA_STATUS mvGetPortAlias(uint32_t portHandle, char* out, uint32_t size) {
  uint32_t hba = 0, port = 0;
  if (CNA_STATUS st = getPortPropertyIndices(portHandle, &hba, &port)) return st;
  return getPortAliasProperty(hba, port, out, size);
}

CNA_STATUS mvSetPortAlias(uint32_t portHandle, const char* alias) { return setPortAliasProperty(portHandle, alias); }

// A fixed value for this back-end: neither the handle nor the device is consulted.
CNA_STATUS mvGetPortBandwidth(uint32_t, uint32_t* mbits) {
  if (!mbits) return CNA_STATUS_INVALID_PARAMETER;
  *mbits = 10000;
  return CNA_STATUS_SUCCESS;
}

CNA_STATUS mvGetSFPDiagData(uint32_t portHandle, uint64_t* length, uint8_t* buffer) {
  if (!length || !buffer) return CNA_STATUS_INVALID_PARAMETER;
  uint32_t device = 0;
  if (CNA_STATUS st = mvGetPortDeviceHandle(portHandle, &device)) {
    LOG_ERROR("mvGetPortDeviceHandle() failed with error %d:%s", st, cnaGetStatusDescription(st));
    return st;
  }
  constexpr uint32_t kPages = 512;
  // Read into a local array first, so a failing read leaves the caller's buffer and length
  // untouched.
  uint8_t pages[kPages] = {};
  if (uint32_t st = mvMVGetSFPData(device, 0, pages, kPages); st != MV_STATUS_SUCCESS) {
    LOG_ERROR("Error reading SFP Port Diagnostic data: %u:%s", st, mvMVGetErrorString(st));
    return CNA_STATUS_TRANSCEIVER;
  }
  // *length holds the buffer's size on entry. With 100 the caller gets the first 100 bytes,
  // *length set to 512 and CNA_STATUS_BUFFER_TOO_SMALL, enough to call again with the right size.
  if (*length < kPages) {
    std::memcpy(buffer, pages, static_cast<size_t>(*length));
    *length = kPages;
    return CNA_STATUS_BUFFER_TOO_SMALL;
  }
  // Clears a larger buffer's tail: of 600 bytes the last 88 end up zero.
  std::memset(buffer, 0, static_cast<size_t>(*length));
  std::memcpy(buffer, pages, kPages);
  *length = kPages;
  return CNA_STATUS_SUCCESS;
}

// ---- the port front end's table --------------------------------------------------------

namespace {

// Operations on the port handle; the back-end has no live or reset byte.
#define MV_GET(fn) [](cnaPortRef p, auto* out, uint8_t) { return fn(p.handle, out); }
// Drops the trailing byte; operations whose mv function does use it, such as mvSetMTU with its
// reset, have their own lambdas.
#define MV_SET(fn) [](cnaPortRef p, auto value, uint8_t) { return fn(p.handle, value); }
// auto* also matches a pointer to const, which is what lets setBandwidthConfig go through this
// macro although it writes to the port.
#define MV_OUT(fn) [](cnaPortRef p, auto* out) { return fn(p.handle, out); }

// Entries have to stay in the declaration order of cnaPortBackEnd, as designated initializers
// require.
const cnaPortBackEnd kMVPortBackEnd{
    .enumerateAdapters = mvEnumerateAdapters,
    .openByAdapter = mvOpenPortByAdapter,
    .openByPhysMAC = mvOpenPortByPhysMACAddr,
    .openByPortWWN = mvOpenPortByPortWWN,
    .checkDevice = [](cnaPortRef p) {
      // A local only to receive the handle; the call is made for its proof and the possible
      // rebind.
      uint32_t device = 0;
      return mvGetPortDeviceHandle(p.handle, &device);
    },
    .closePort = [](cnaPortRef p) { return mvClosePort(p.handle); },
    // A record's device handle is its own.
    .release =
        [](portData* pd) {
          // Both values mean that there is no device to close; 0 is what mvClosePort leaves
          // behind.
          if (pd->deviceHandle != 0 && pd->deviceHandle != kCacheNoHandle) mvMVCloseDevice(pd->deviceHandle);
        },
    .getPortNo = MV_OUT(mvGetPortNo),
    .getCurrentAddress = MV_OUT(mvGetCurrentAddress),
    .getPhysicalMACAddress = MV_OUT(mvGetPhysicalMACAddress),
    .getPortAlias = [](cnaPortRef p, char* out, uint32_t size) { return mvGetPortAlias(p.handle, out, size); },
    .setPortAlias = [](cnaPortRef p, const char* alias) { return mvSetPortAlias(p.handle, alias); },
    .getIfName = [](cnaPortRef p, char* out, uint32_t size) { return mvGetIfName(p.handle, out, size); },
    .getPropertyIndices = [](cnaPortRef p, uint32_t* hba,
                             uint32_t* port) { return getPortPropertyIndices(p.handle, hba, port); },

    .getJumboFramesConfig = MV_GET(mvGetJumboFramesConfig),
    .setJumboFramesConfig = MV_SET(mvSetJumboFramesConfig),
    .setMTU = [](cnaPortRef p, uint32_t mtu, uint8_t reset) { return mvSetMTU(p.handle, mtu, reset); },
    .getLargeSendOffloadEnabled = MV_GET(mvGetLargeSendOffloadEnabled),
    .setLargeSendOffloadEnabled = MV_SET(mvSetLargeSendOffloadEnabled),
    .getGiantSendOffloadEnabled = [](cnaPortRef p, uint32_t* out,
                                     uint8_t live) { return mvGetGiantSendOffloadEnabledV2(p.handle, out, live); },
    .setGiantSendOffloadEnabled = MV_SET(mvSetGiantSendOffloadEnabled),
    .getHeaderDataSplitEnabled = [](cnaPortRef p, uint8_t* out,
                                    uint8_t live) { return mvGetHeaderDataSplitEnabledV2(p.handle, out, live); },
    .setHeaderDataSplitEnabled = MV_SET(mvSetHeaderDataSplitEnabled),
    .getChecksumOffloadConfig = [](cnaPortRef p, cnaChecksumOffloadConfig* out, cnaChecksumOffloadConfig* second,
                                   uint8_t) { return mvGetChecksumOffloadConfig(p.handle, out, second); },
    .setChecksumOffloadConfig = MV_SET(mvSetChecksumOffloadConfig),
    .getRSSModeEnabled = MV_GET(mvGetRSSModeEnabledV2),
    .setRSSModeEnabled = MV_SET(mvSetRSSModeEnabled),
    .getPortVLANID = MV_GET(mvGetPortVLANID),
    .setPortVLANID = MV_SET(mvSetPortVLANID),
    .getWOLConfig = MV_GET(mvGetWOLConfig),
    // The setter may complete the options: it works on a copy.
    .setWOLConfig = [](cnaPortRef p, const cnaWOLConfig* config, uint8_t) {
      if (!config) return CNA_STATUS_INVALID_PARAMETER;
      // Gives the setter something it may write to, while the caller's options stay const.
      cnaWOLConfig copy = *config;
      return mvSetWOLConfig(p.handle, &copy);
    },
    .getConfigLocalAdminAddress = MV_GET(mvGetConfigLocalAdminAddress),
    .setConfigLocalAdminAddress = MV_SET(mvSetConfigLocalAdminAddress),
    .getFlowControl = [](cnaPortRef p, uint32_t* out,
                         uint32_t* second) { return mvGetFlowControl(p.handle, out, second); },
    .setFlowControl = MV_SET(mvSetFlowControl),
    .getPriorityFlowControl = [](cnaPortRef p, uint32_t* out,
                                 uint32_t* second) { return mvGetPriorityFlowControl(p.handle, out, second); },
    .setPriorityFlowControl = MV_SET(mvSetPriorityFlowControl),

    .getMTUCaps = MV_OUT(mvGetMTUCaps),
    .getChecksumOffloadCapabilities = MV_OUT(mvGetChecksumOffloadCapabilities),

    .getNICStatistics = MV_OUT(mvGetNICStatistics),
    .getXGMACStatistics = MV_OUT(wmiGetXGMACStatistics),
    .getLinkProperties = MV_OUT(mvGetLinkProperties),
    .getPortBandwidth = MV_OUT(mvGetPortBandwidth),
    .getOperBandwidthConfig = MV_OUT(mvGetOperBandwidthConfig),
    .getFCoELinkage = [](cnaPortRef p, void** records,
                         uint32_t* count) { return mvGetFCoELinkage(p.handle, records, count); },
    .getCNAParamSupportInfo = [](cnaPortRef p, uint32_t words[4]) { return mvGetCNAParamSupportInfo(p.handle, words); },
    .setBandwidthConfig = MV_OUT(mvSetBandwidthConfig),
    .getBandwidthConfig = MV_OUT(mvGetBandwidthConfig),
    .setFCTrafficCOS = [](cnaPortRef p, uint8_t priority) { return mvSetFCTrafficCOS(p.handle, priority); },
    .getFCTrafficCOS = MV_OUT(mvGetFCTrafficCOS),
    .setDCBXEnabled = [](cnaPortRef p, uint8_t enable) { return mvSetDCBXEnabled(p.handle, enable); },
    .getDCBXEnabled = MV_OUT(mvGetDCBXEnabled),
    .getOperDCBXEnabled = MV_OUT(mvGetOperDCBXEnabled),

    .getPortTestCapabilities = mvGetPortTestCapabilities,
    .startPortTest = mvStartPortTest,
    .setPortBeaconStatus = mvSetPortBeaconStatus,
    .runInternalLoopback = [](cnaLoopbackThreadData* data, uint32_t* attempts, uint32_t* passed,
                              uint32_t*) { return wznicRunInternalLoopback(data->deviceName, attempts, passed, data); },
    .getTransceiverDMIData = [](cnaPortRef p, uint64_t* length,
                                uint8_t* buffer) { return mvGetSFPDiagData(p.handle, length, buffer); },
};

#undef MV_GET
#undef MV_SET
#undef MV_OUT

}  // namespace

const cnaPortBackEnd* mvPortBackEnd() { return &kMVPortBackEnd; }
