// The flash-update exports: loading a combined image from a file or a
// buffer into an adapter, validating it against the adapter, reading back
// what was written, and the chip reset.
#define CNA_LOG_UNIT "cnaAdapters"
#include "cnaAdapters.h"
#include "cnaFlashUpdate.h"
#include "cnaConversions.h"
#include "cnaHandles.h"
#include "cnaImageFile.h"
#include "cnaLog.h"
#include "cnaMVCache.h"
#include "cnaMVCacheFlags.h"
#include "cnaMVAdapters.h"
#include "cnaOptionRomUpdate.h"
#include "cnaUtil.h"
#include "cnaWZFU.h"
#include "cnaWZMIVO.h"
#include "netMIVOAPIMain.h"
#include "wzLock.h"
#include "wzfuSupportedAdapters.h"
#include "wzfuUpdate.h"
#include "wzfuVersions.h"
#include "wzhw.h"
#include "wztools.h"

#include <cstdio>
#include <cstring>
#include <vector>

namespace {


constexpr uint32_t kProgressPostValidate = 103;
constexpr uint32_t kProgressChipReset = 101;
constexpr uint32_t kProgressDone = 102;

// Flashing classes of IsR4Adapter.
constexpr uint32_t kClassR4V = 0, kClassR4 = 1, kClassOther = 2;

void progress(cnaFlashProgressCallback callback, uint32_t code) {
  if (callback != nullptr) callback(code);
}

// Port 0 of the adapter, opened for one health-monitoring step.
class Port0 {
 public:
  explicit Port0(uint32_t adapter) { status_ = cnaOpenPortByAdapter(adapter, 0, &port_); }
  ~Port0() {
    if (status_ == CNA_STATUS_SUCCESS) cnaClosePort(port_);
  }
  CNA_STATUS status() const { return status_; }
  uint32_t handle() const { return port_; }

 private:
  uint32_t port_ = 0;
  CNA_STATUS status_;
};

// The identity of an adapter that the flash-update library needs.
struct CachedIdentity {
  char instance[128] = {};
  uint16_t deviceID = 0, subsysVendorID = 0, subsysID = 0;
  char model[32] = {};
  char flashVersion[32] = {};
};
bool cachedIdentity(const adapterData* adapter, CachedIdentity* out) {
  CacheRecordsGuard records;  // the record is copied before a refresh frees it
  const CacheCNAPort* rec = FindCacheCNAAdapterBySN(adapter->serialNumber);
  if (rec == nullptr) return false;
  cnaCopyFieldFrom(out->instance, rec->ifGUIDName);
  out->deviceID = rec->AdapterProperties.deviceID;
  out->subsysVendorID = rec->AdapterProperties.subsysVendorID;
  out->subsysID = rec->AdapterProperties.subsysID;
  cnaCopyFieldFrom(out->model, rec->AdapterProperties.model);
  cnaCopyFieldFrom(out->flashVersion, rec->AdapterProperties.flashVersion);
  return true;
}

// Switches health monitoring of port 0 off when it is on. 0, or the failing
// step's status; *wasOn tells whether it has to be switched on again.
CNA_STATUS healthMonitoringOff(uint32_t adapter, bool* wasOn) {
  *wasOn = false;
  Port0 port(adapter);
  if (port.status() != CNA_STATUS_SUCCESS) {
    LOG_ERROR("cnaVkLoadFlashImage(): cnaOpenPortByAdapter(0) failed with error %u:%s", port.status(),
              cnaGetStatusDescription(port.status()));
    return port.status();
  }
  uint8_t enabled = 1;
  CNA_STATUS st = cnaGetHealthMonitoringEnabled(port.handle(), &enabled, 1);
  if (st != CNA_STATUS_SUCCESS) {
    LOG_ERROR("cnaVkLoadFlashImage(): cnaGetHealthMonitoringEnabled() failed with error %u:%s", st, cnaGetStatusDescription(st));
    return st;
  }
  if (!enabled) {
    LOG_TRACE("cnaVkLoadFlashImage(): Leave HealthMonitoring Disabled");
    return CNA_STATUS_SUCCESS;
  }
  st = cnaSetHealthMonitoringEnabled_V2(port.handle(), 0, 1);
  if (st != CNA_STATUS_SUCCESS) {
    LOG_ERROR("cnaVkLoadFlashImage(): cnaSetHealthMonitoringEnabled_V2(FALSE) failed with error %u:%s", st,
              cnaGetStatusDescription(st));
    return st;
  }
  LOG_TRACE("cnaVkLoadFlashImage(): cnaSetHealthMonitoringEnabled_V2(CNA_FALSE) success");
  *wasOn = true;
  return CNA_STATUS_SUCCESS;
}

CNA_STATUS healthMonitoringOn(uint32_t adapter) {
  Port0 port(adapter);
  if (port.status() != CNA_STATUS_SUCCESS) {
    LOG_ERROR("cnaVkLoadFlashImage(): cnaOpenPortByAdapter(0) failed with error %u:%s", port.status(),
              cnaGetStatusDescription(port.status()));
    return port.status();
  }
  const CNA_STATUS st = cnaSetHealthMonitoringEnabled_V2(port.handle(), 1, 1);
  if (st != CNA_STATUS_SUCCESS) {
    LOG_ERROR("cnaVkLoadFlashImage(): cnaSetHealthMonitoringEnabled_V2(TRUE) failed with error %u:%s", st,
              cnaGetStatusDescription(st));
    return st;
  }
  LOG_TRACE("cnaVkLoadFlashImage(): cnaSetHealthMonitoringEnabled_V2(TRUE) success");
  return CNA_STATUS_SUCCESS;
}

// Three numbers of a version text, or false.
bool threeNumbers(const char* text, int v[3]) { return std::sscanf(text, "%d.%d.%d", &v[0], &v[1], &v[2]) == 3; }


// The checks both load routes begin with: loaded, the image, a chip reset
// that is never supported, the adapter handle.
CNA_STATUS loadPrologue(uint32_t adapter, bool haveImage, uint8_t chipReset, const char* handleText,
                        adapterData** rec) {
  if (!gLibraryLoaded) return CNA_STATUS_LIBRARY_NOT_LOADED;
  if (!haveImage) return CNA_STATUS_INVALID_PARAMETER;
  if (chipReset) {
    uint8_t supported = 0;
    if (cnaIsChipResetSupported(adapter, &supported) != CNA_STATUS_SUCCESS || !supported)
      return CNA_STATUS_NOT_SUPPORTED;
  }
  if (CNA_STATUS st = validateAdapterHandle(adapter, rec); st != CNA_STATUS_SUCCESS) {
    LOG_ERROR(handleText, st, cnaGetStatusDescription(st));
    return st;
  }
  return CNA_STATUS_SUCCESS;
}

// Outside cache-data mode the adapter's properties cannot be read either:
// both load routes tell the mode before they class the adapter.
CNA_STATUS loadNeedsCacheMode() {
  if (cnaIsCacheDataMode()) return CNA_STATUS_SUCCESS;
  LOG_ERROR("cnaVkLoadFlashImage(): Cache mode required for R4V load image");
  return CNA_STATUS_NOT_SUPPORTED;
}

// The option-ROM update of a device-management adapter, from a file or
// (path "BUFFER") a buffer; the buffer route closes the device afterwards.
CNA_STATUS loadDravent(uint32_t adapter, const char* path, const uint8_t* buffer, uint32_t size) {
  MIVODevice dev{};
  if (CNA_STATUS st = loadMIVODevice(adapter, &dev); st != CNA_STATUS_SUCCESS) {
    LOG_ERROR("loadMIVODevice() failed with error %d", st);
    return st;
  }
  uint16_t updated = 0;
  const int32_t st = updateOptionROMSingleHBA(&dev, path, &updated, kAllRegions, buffer, size);
  // The adapter's record opens its device again on its next use.
  if (buffer != nullptr) mvMVCloseDevice(dev.DeviceHandle);
  if (st != 0) {
    LOG_ERROR("updateOptionROMSingleHBA() failed with error %d:%s", st, mvMVGetErrorString(uint32_t(st)));
    return mapFlashStatusToCnaStatus(st);
  }
  return CNA_STATUS_SUCCESS;
}

// A device-management adapter's image goes through the checks of its own
// load, not the R4V library's; nothing is written.
CNA_STATUS validateDravent(uint32_t adapter, const uint8_t* buffer, uint32_t size, uint8_t*) {
  MIVODevice dev{};
  if (CNA_STATUS st = loadMIVODevice(adapter, &dev); st != CNA_STATUS_SUCCESS) {
    LOG_ERROR("loadMIVODevice() failed with error %d", st);
    return st;
  }
  const int32_t st = CNAOptionROMImageCheck(&dev, "BUFFER", buffer, size);
  // As after a buffer load: the adapter's record opens its device again.
  mvMVCloseDevice(dev.DeviceHandle);
  if (st != 0) {
    LOG_ERROR("CNAOptionROMImageCheck() failed with error %d:%s", st, mvMVGetErrorString(uint32_t(st)));
    return mapFlashStatusToCnaStatus(st);
  }
  return CNA_STATUS_SUCCESS;
}

}  // namespace

CNA_STATUS IsR4Adapter(uint32_t adapter, uint32_t* flashClass) {
  if (flashClass == nullptr) return CNA_STATUS_INVALID_PARAMETER;
  *flashClass = kClassOther;
  adapterProperties props{};
  if (cnaGetAdapterProperties(adapter, &props) != CNA_STATUS_SUCCESS) return CNA_STATUS_NOT_FOUND;
  const uint16_t id = props.deviceID;
  if (id == wzhw::kR4Id) {
    LOG_TRACE("Identified R4 adapter DeviceId 0x%0x", id);
    *flashClass = kClassR4;
  } else if (wzhw::isR4V(id)) {
    LOG_TRACE(" R4V adapter DeviceId 0x%0x", id);
    *flashClass = kClassR4V;
  } else if (wzhw::isCorla(id)) {
    LOG_TRACE(" CORLA adapter DeviceId 0x%0x", id);
    *flashClass = kClassR4V;
  }
  return CNA_STATUS_SUCCESS;
}

CNA_STATUS cnaVkLoadFlashImage(uint32_t adapter, const uint8_t* image, uint32_t size, uint8_t chipReset,
                               uint8_t healthMonitoringToggle, uint8_t postValidate,
                               cnaFlashProgressCallback callback) {
  adapterData* rec = nullptr;
  CNA_STATUS status = validateAdapterHandle(adapter, &rec);
  if (status != CNA_STATUS_SUCCESS) {
    LOG_ERROR("validateAdapterHandle() failed with error %u:%s", status, cnaGetStatusDescription(status));
    return status;
  }
  if (CNA_STATUS st = loadNeedsCacheMode(); st != CNA_STATUS_SUCCESS) return st;
  uint32_t flashClass = kClassOther;
  if (CNA_STATUS st = IsR4Adapter(adapter, &flashClass); st != CNA_STATUS_SUCCESS) {
    LOG_ERROR("IsR4Adapter() failed with error %d", st);
    return st;
  }
  cnaWZFURegisterDevices();
  CachedIdentity id;
  if (!cachedIdentity(rec, &id)) {
    LOG_ERROR("cnaVkLoadFlashImage(): Unable to find Cached Adapter by Serial Number");
    return CNA_STATUS_INVALID_HANDLE;
  }

  bool healthWasOn = false;
  if (healthMonitoringToggle) {
    status = healthMonitoringOff(adapter, &healthWasOn);
    // A port without the setting has nothing to switch.
    if (status == CNA_STATUS_NOT_SUPPORTED) status = CNA_STATUS_SUCCESS;
  }

  {
    cnaNicHandle device;
    if (WZ_STATUS wst = device.open(id.instance); wst != WZ_STATUS_SUCCESS) {
      status = cnaMapWZToolsStatus(wst);
    } else {
      uint32_t revision = 0;
      wz_get_chip_revision_bin(device.get(), &revision);
      const WZFU_STATUS wst2 = wzfuUpdateFirmwareImage2(device.out(), id.deviceID, uint16_t(revision), id.subsysID,
                                                        id.subsysVendorID, id.model, size, image, callback);
      if (wst2 != WZFU_STATUS_SUCCESS) {
        LOG_ERROR("cnaVkLoadFlashImage(): wzfuUpdateFirmwareImage failed with error %d", int(wst2));
        status = cnaMapWZFUStatus(wst2);
      }
    }
  }

  if (status == CNA_STATUS_SUCCESS && postValidate) {
    progress(callback, kProgressPostValidate);
    if (CNA_STATUS st = cnaPostValidateFlashImage(adapter, image, size); st != CNA_STATUS_SUCCESS) {
      LOG_ERROR("cnaVkLoadFlashImage(): PostValidate() failed with error %d", st);
      status = st;
    }
  }
  // Whatever happened, the adapter keeps the health monitoring it had.
  if (healthWasOn) {
    const CNA_STATUS st = healthMonitoringOn(adapter);
    if (status == CNA_STATUS_SUCCESS) status = st;
  }
  if (status == CNA_STATUS_SUCCESS && chipReset) {
    progress(callback, kProgressChipReset);
    if (CNA_STATUS st = cnaChipReset(adapter); st != CNA_STATUS_SUCCESS) {
      LOG_ERROR("cnaVkLoadFlashImage(): Chip Reset failed with error %d", st);
      status = CNA_STATUS_CHIP_RESET_FAILED;
    }
  }
  progress(callback, kProgressDone);
  return status;
}

CNA_STATUS cnaVkValidateFlashImage(uint32_t adapter, const uint8_t* image, uint32_t size, uint8_t* imageIsOlder) {
  adapterData* rec = nullptr;
  if (CNA_STATUS st = validateAdapterHandle(adapter, &rec); st != CNA_STATUS_SUCCESS) {
    LOG_ERROR("validateAdapterHandle() failed with error %u:%s", st, cnaGetStatusDescription(st));
    return st;
  }
  cnaWZFURegisterDevices();
  if (!cnaIsCacheDataMode()) {
    LOG_ERROR("cnaVkValidateFlashImage(): Cache mode required for R4V validate image");
    return CNA_STATUS_NOT_SUPPORTED;
  }
  CachedIdentity id;
  if (!cachedIdentity(rec, &id)) {
    LOG_ERROR("cnaVkValidateFlashImage(): Unable to find Cached Adapter by Serial Number");
    return CNA_STATUS_INVALID_HANDLE;
  }
  uint32_t revision = 0;
  if (rec->backEnd == CNA_BACKEND_NICDRV) {
    cnaNicHandle device;
    if (WZ_STATUS wst = device.open(id.instance); wst != WZ_STATUS_SUCCESS) {
      LOG_ERROR("cnaVkValidateFlashImage(): cna_open_handle failed with error %d", wst);
    } else if (WZ_STATUS r = wz_get_chip_revision_bin(device.get(), &revision); r != WZ_STATUS_SUCCESS) {
      LOG_ERROR("cnaVkValidateFlashImage(): wz_get_chip_revision_bin failed with error %d", r);
      revision = 0;
    }
  }
  uint16_t vendor = 0, device = 0, subsysVendor = 0, subsys = 0;
  if (CNA_STATUS st = getCacheAdapterDeviceID(rec->serialNumber, &vendor, &device, &subsysVendor, &subsys);
      st != CNA_STATUS_SUCCESS) {
    LOG_ERROR("cnaVkValidateFlashImage(): getCacheAdapterDeviceID() failed with error %d", st);
    return st;
  }
  if (WZFU_STATUS wst = wzfuValidateFirmwareImage(device, subsys, subsysVendor, uint16_t(revision), size, image);
      wst != WZFU_STATUS_SUCCESS) {
    LOG_ERROR("cnaVkValidateFlashImage(): wzfuValidateFirmwareImage failed with error %d", int(wst));
    return cnaMapWZFUStatus(wst);
  }
  if (imageIsOlder == nullptr) return CNA_STATUS_SUCCESS;
  wzfuVersions versions{};
  if (WZFU_STATUS wst = wzfuGetFirmwareImageVersion(&versions, size, image); wst != WZFU_STATUS_SUCCESS) {
    LOG_ERROR("cnaVkValidateFlashImage(): wzfuGetFirmwareImageVersion failed with error %d", int(wst));
    return cnaMapWZFUStatus(wst);
  }
  int flash[3], img[3];
  if (threeNumbers(id.flashVersion, flash) && threeNumbers(versions.MultiBootVersion, img)) {
    *imageIsOlder = 0;
    for (int i = 0; i < 3; ++i) {
      if (flash[i] == img[i]) continue;
      if (flash[i] > img[i]) *imageIsOlder = 1;
      break;
    }
  }
  return CNA_STATUS_SUCCESS;
}

namespace {

// The NIC-driver file route: an R4 adapter goes to its (missing) engine with
// the path; every other family's image is buffered first.
CNA_STATUS vkLoadFlashImageFile(uint32_t adapter, const char* imagePath, uint8_t chipReset,
                                uint8_t healthMonitoringToggle, uint8_t postValidate,
                                cnaFlashProgressCallback callback) {
  if (CNA_STATUS st = loadNeedsCacheMode(); st != CNA_STATUS_SUCCESS) return st;
  uint32_t flashClass = kClassOther;
  if (CNA_STATUS st = IsR4Adapter(adapter, &flashClass); st != CNA_STATUS_SUCCESS) {
    LOG_ERROR("IsR4Adapter() failed with error %d", st);
    return st;
  }
  if (flashClass == kClassR4) {
    // The library has no engine of this family: it answers 29.
    LOG_TRACE("Found  R4 adapter for flashing imagePath [%s]", imagePath);
    return cnaVkLoadFlashImage(adapter, reinterpret_cast<const uint8_t*>(imagePath), 0, chipReset,
                               healthMonitoringToggle, postValidate, callback);
  }
  std::vector<uint8_t> image;
  switch (cnaReadImageFile(imagePath, image, kMaxImageFileBytes)) {
    case ImageFileResult::Ok: break;
    case ImageFileResult::OpenFailed:
      LOG_ERROR("unable to open file [%s]", imagePath);
      return CNA_STATUS_FILE_ACCESS;
    case ImageFileResult::TooLarge:
      LOG_ERROR("image [%s] is larger than the flash of any adapter", imagePath);
      return CNA_STATUS_IMAGE_CORRUPT;
    case ImageFileResult::SeekFailed:
      LOG_ERROR("fseek failed on image [%s]", imagePath);
      return CNA_STATUS_FILE_ACCESS;
    case ImageFileResult::NoMemory: return CNA_STATUS_MEMORY_ALLOCATION;
    case ImageFileResult::ShortRead:
      LOG_ERROR("short read of image [%s]", imagePath);
      return CNA_STATUS_FILE_ACCESS;
  }
  if (image.empty()) {
    LOG_ERROR("image [%s] file is empty", imagePath);
    return CNA_STATUS_INVALID_PARAMETER;
  }
  LOG_TRACE("buffered %u bytes from image [%s]", uint32_t(image.size()), imagePath);
  return cnaVkLoadFlashImage(adapter, image.data(), uint32_t(image.size()), chipReset, healthMonitoringToggle,
                             postValidate, callback);
}

// What a flash update does per back-end kind. The bodies call the port
// settings and the adapter properties, so the routes live here above the
// back-ends rather than in the back-ends' tables.
struct cnaFlashRoute {
  CNA_STATUS (*loadFile)(uint32_t adapter, const char* path, uint8_t chipReset, uint8_t healthMonitoringToggle,
                         uint8_t postValidate, cnaFlashProgressCallback callback);
  CNA_STATUS (*loadBuffer)(uint32_t adapter, const uint8_t* buffer, uint32_t size, uint8_t chipReset,
                           uint8_t healthMonitoringToggle, uint8_t postValidate, cnaFlashProgressCallback callback);
  CNA_STATUS (*validate)(uint32_t adapter, const uint8_t* buffer, uint32_t size, uint8_t* imageIsOlder);
};

// Demo adapters take every image and change nothing.
const cnaFlashRoute kDemoRoute{
    .loadFile = [](uint32_t, const char*, uint8_t, uint8_t, uint8_t, cnaFlashProgressCallback) {
      return CNA_STATUS_SUCCESS;
    },
    .loadBuffer = [](uint32_t, const uint8_t*, uint32_t, uint8_t, uint8_t, uint8_t, cnaFlashProgressCallback) {
      return CNA_STATUS_SUCCESS;
    },
    .validate = [](uint32_t, const uint8_t*, uint32_t, uint8_t*) { return CNA_STATUS_SUCCESS; },
};
const cnaFlashRoute kDraventRoute{
    .loadFile = [](uint32_t adapter, const char* path, uint8_t, uint8_t, uint8_t, cnaFlashProgressCallback) {
      return loadDravent(adapter, path, nullptr, 0);
    },
    .loadBuffer = [](uint32_t adapter, const uint8_t* buffer, uint32_t size, uint8_t, uint8_t, uint8_t,
                     cnaFlashProgressCallback) { return loadDravent(adapter, "BUFFER", buffer, size); },
    .validate = validateDravent,
};
const cnaFlashRoute kNicDriverRoute{
    .loadFile = vkLoadFlashImageFile,
    .loadBuffer = cnaVkLoadFlashImage,
    .validate = cnaVkValidateFlashImage,
};

// Indexed by kind.
const cnaFlashRoute* const kFlashRoutes[] = {nullptr, &kDemoRoute, &kDraventRoute, &kNicDriverRoute};
static_assert(CNA_BACKEND_DEMO == 1 && CNA_BACKEND_MVLIB == 2 && CNA_BACKEND_NICDRV == 3);

const cnaFlashRoute* flashRouteOf(uint8_t kind) {
  return kind < sizeof kFlashRoutes / sizeof kFlashRoutes[0] ? kFlashRoutes[kind] : nullptr;
}

}  // namespace

CNA_EXPORT CNA_STATUS cnaLoadFlashImageV3(uint32_t adapter, const char* imagePath, uint8_t chipReset,
                                          uint8_t healthMonitoringToggle, uint8_t postValidate,
                                          cnaFlashProgressCallback callback) {
  adapterData* rec = nullptr;
  if (CNA_STATUS st = loadPrologue(adapter, imagePath != nullptr, chipReset,
                                   "cnaLoadFlashImageV3() - validateAdapterHandle() failed with error %u:%s", &rec);
      st != CNA_STATUS_SUCCESS)
    return st;
  wzAccessMutexGuard lock;
  const cnaFlashRoute* route = flashRouteOf(rec->backEnd);
  if (route == nullptr) return CNA_STATUS_NOT_SUPPORTED;
  return route->loadFile(adapter, imagePath, chipReset, healthMonitoringToggle, postValidate, callback);
}

CNA_EXPORT CNA_STATUS cnaLoadFlashImageV2(uint32_t adapter, const char* imagePath, uint8_t chipReset,
                                          cnaFlashProgressCallback callback) {
  const CNA_STATUS st = cnaLoadFlashImageV3(adapter, imagePath, chipReset, 0, 0, callback);
  if (st != CNA_STATUS_SUCCESS)
    LOG_ERROR("cnaLoadFlashImageV2() - cnaLoadFlashImageV3() failed with error %u:%s", st, cnaGetStatusDescription(st));
  return st;
}

CNA_EXPORT CNA_STATUS cnaLoadFlashImage(uint32_t adapter, const char* imagePath, uint32_t region) {
  if (region != kAllRegions) return CNA_STATUS_INVALID_PARAMETER;
  const CNA_STATUS st = cnaLoadFlashImageV2(adapter, imagePath, 0, nullptr);
  if (st != CNA_STATUS_SUCCESS) LOG_ERROR("cnaLoadFlashImageV2() failed with error %u:%s", st, cnaGetStatusDescription(st));
  return st;
}

CNA_EXPORT CNA_STATUS cnaLoadFlashImageBufferV3(uint32_t adapter, const uint8_t* buffer, uint32_t size,
                                                uint8_t chipReset, uint8_t healthMonitoringToggle,
                                                uint8_t postValidate, cnaFlashProgressCallback callback) {
  adapterData* rec = nullptr;
  if (CNA_STATUS st = loadPrologue(adapter, buffer != nullptr && size != 0, chipReset,
                                   "validateAdapterHandle() failed with error %u:%s", &rec);
      st != CNA_STATUS_SUCCESS)
    return st;
  wzAccessMutexGuard lock;
  const cnaFlashRoute* route = flashRouteOf(rec->backEnd);
  if (route == nullptr) return CNA_STATUS_NOT_SUPPORTED;
  return route->loadBuffer(adapter, buffer, size, chipReset, healthMonitoringToggle, postValidate, callback);
}

CNA_EXPORT CNA_STATUS cnaLoadFlashImageBufferV2(uint32_t adapter, const uint8_t* buffer, uint32_t size,
                                                uint8_t chipReset, cnaFlashProgressCallback callback) {
  return cnaLoadFlashImageBufferV3(adapter, buffer, size, chipReset, 0, 0, callback);
}

CNA_EXPORT CNA_STATUS cnaLoadFlashImageBuffer(uint32_t adapter, const uint8_t* buffer, uint32_t size,
                                              uint32_t region) {
  if (region != kAllRegions) return CNA_STATUS_INVALID_PARAMETER;
  const CNA_STATUS st = cnaLoadFlashImageBufferV2(adapter, buffer, size, 0, nullptr);
  if (st != CNA_STATUS_SUCCESS) LOG_ERROR("cnaLoadFlashImageBufferV2() failed with error %u:%s", st, cnaGetStatusDescription(st));
  return st;
}

CNA_EXPORT CNA_STATUS cnaValidateFlashImage(uint32_t adapter, const uint8_t* buffer, uint32_t size,
                                            uint8_t* imageIsOlder) {
  if (!gLibraryLoaded) return CNA_STATUS_LIBRARY_NOT_LOADED;
  if (buffer == nullptr || size == 0) return CNA_STATUS_INVALID_PARAMETER;
  adapterData* rec = nullptr;
  if (CNA_STATUS st = validateAdapterHandle(adapter, &rec); st != CNA_STATUS_SUCCESS) {
    LOG_ERROR("validateAdapterHandle() failed with error %u:%s", st, cnaGetStatusDescription(st));
    return st;
  }
  wzAccessMutexGuard lock;
  const cnaFlashRoute* route = flashRouteOf(rec->backEnd);
  if (route == nullptr) return CNA_STATUS_NOT_SUPPORTED;
  return route->validate(adapter, buffer, size, imageIsOlder);
}

CNA_EXPORT CNA_STATUS cnaPostValidateFlashImage(uint32_t adapter, const uint8_t* buffer, uint32_t size) {
  if (!gLibraryLoaded) return CNA_STATUS_LIBRARY_NOT_LOADED;
  if (buffer == nullptr || size == 0) return CNA_STATUS_INVALID_PARAMETER;
  adapterData* rec = nullptr;
  if (CNA_STATUS st = validateAdapterHandle(adapter, &rec); st != CNA_STATUS_SUCCESS) {
    LOG_ERROR("cnaPostValidateFirmwareImage() - validateAdapterHandle() failed with error %u:%s", st, cnaGetStatusDescription(st));
    return st;
  }
  if (rec->backEnd != CNA_BACKEND_NICDRV) {
    LOG_ERROR("cnaPostValidateFirmwareImage() - not supported for non r4vseries adapters");
    return CNA_STATUS_NOT_SUPPORTED;
  }
  if (!cnaIsCacheDataMode()) {
    LOG_ERROR("cnaPostValidateFirmwareImage(): Cache mode required for R4V post validate image");
    return CNA_STATUS_NOT_SUPPORTED;
  }
  cnaWZFURegisterDevices();
  wzAccessMutexGuard lock;  // the update's own bracket may hold it already
  CachedIdentity id;
  if (!cachedIdentity(rec, &id)) {
    LOG_ERROR("cnaPostValidateFirmwareImage(): Unable to find Cached Adapter by Serial Number");
    return CNA_STATUS_INVALID_HANDLE;
  }
  cnaNicHandle device;
  if (WZ_STATUS wst = device.open(id.instance); wst != WZ_STATUS_SUCCESS) {
    LOG_ERROR("cnaPostValidateFirmwareImage(): cna_open_handle failed with error %d", wst);
    return cnaMapWZToolsStatus(wst);
  }
  uint32_t revision = 0;
  if (WZ_STATUS wst = wz_get_chip_revision_bin(device.get(), &revision); wst != WZ_STATUS_SUCCESS) {
    LOG_ERROR("cnaPostValidateFirmwareImage(): wz_get_chip_revision_bin failed with error %d", wst);
    return cnaMapWZToolsStatus(wst);
  }
  uint16_t vendor = 0, deviceID = 0, subsysVendor = 0, subsys = 0;
  if (CNA_STATUS st = getCacheAdapterDeviceID(rec->serialNumber, &vendor, &deviceID, &subsysVendor, &subsys);
      st != CNA_STATUS_SUCCESS) {
    LOG_ERROR("cnaPostValidateFirmwareImage(): getCacheAdapterDeviceID() failed with error %d", st);
    return st;
  }
  const WZFU_STATUS wst = wzfuPostValidateFirmwareImage(device.out(), deviceID, subsys, subsysVendor,
                                                        uint16_t(revision), id.model, size, buffer);
  if (wst != WZFU_STATUS_SUCCESS) {
    LOG_ERROR("cnaPostValidateFirmwareImage(): wzfuPostValidateFirmwareImage failed with error %d", int(wst));
    return cnaMapWZFUStatus(wst);
  }
  return CNA_STATUS_SUCCESS;
}

CNA_EXPORT CNA_STATUS cnaChipReset(uint32_t adapter) {
  if (CNA_STATUS st = validateAdapterHandle(adapter, nullptr); st != CNA_STATUS_SUCCESS) {
    LOG_ERROR("validateAdapterHandle() failed with error %u:%s", st, cnaGetStatusDescription(st));
    return st;
  }
  return CNA_STATUS_NOT_SUPPORTED;
}

CNA_EXPORT CNA_STATUS cnaGetFlashImageVersion(wzfuVersions* versions, const uint8_t* image, uint32_t size) {
  if (image == nullptr || versions == nullptr) return CNA_STATUS_INVALID_PARAMETER;
  std::memset(versions, 0, sizeof *versions);
  cnaWZFURegisterDevices();
  wzfuVersions local{};
  if (WZFU_STATUS wst = wzfuGetFirmwareImageVersion(&local, size, image); wst != WZFU_STATUS_SUCCESS) {
    LOG_ERROR("cnaGetFlashImageVersion: wzfuGetFirmwareImageVersion() returns error: %u", wst);
    return cnaMapWZFUStatus(wst);
  }
  *versions = local;
  LOG_INFO("cnaGetFlashImageVersion: wzfuGetFirmwareImageVersion() returns versions.MultiBootVersionF2=[%s]",
           versions->MultiBootVersionF2);
  return CNA_STATUS_SUCCESS;
}

namespace {
template <class Fn>
CNA_STATUS supportedAdapters(wzfuSupportedAdapter** adapters, uint32_t* count, Fn&& query) {
  if (adapters == nullptr || count == nullptr) return CNA_STATUS_INVALID_PARAMETER;
  cnaWZFURegisterDevices();
  const WZFU_STATUS st = query();
  return st == WZFU_STATUS_SUCCESS ? CNA_STATUS_SUCCESS : cnaMapWZFUStatus(st);
}
}  // namespace

CNA_EXPORT CNA_STATUS cnaGetFlashImageSupportedAdapters(wzfuSupportedAdapter** adapters, uint32_t* count,
                                                        const uint8_t* image, uint32_t size) {
  return supportedAdapters(adapters, count,
                           [&] { return wzfuGetFirmwareImageSupportedAdapters(adapters, count, image, size); });
}

CNA_EXPORT CNA_STATUS cnaGetFlashImageSupportedAdaptersV2(wzfuSupportedAdapter** adapters, uint32_t* count,
                                                          char** chipRevisions, const uint8_t* image, uint32_t size) {
  return supportedAdapters(adapters, count, [&] {
    return wzfuGetFirmwareImageSupportedAdaptersV2(adapters, count, chipRevisions, image, size);
  });
}

CNA_EXPORT CNA_STATUS cnaGetFlashImageSupportedAdaptersV3(wzfuSupportedAdapter** adapters, uint32_t* count,
                                                          char** chipRevisions, const uint8_t* image, uint32_t size) {
  return supportedAdapters(adapters, count, [&] {
    return wzfuGetFirmwareImageSupportedAdaptersV3(adapters, count, chipRevisions, image, size);
  });
}
