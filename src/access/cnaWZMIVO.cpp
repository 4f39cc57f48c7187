// Binding of the device-management library: the process-wide function table,
// its open and close, and the thin wrappers every caller goes through.
#include "cnaWZMIVO.h"

#include <type_traits>
#include <utility>

#include "cnaUtil.h"
#include "netMIVOAPIMain.h"

#define CNA_LOG_UNIT "cnaWZMIVO"
#include "cnaLog.h"

// Filled and emptied by cnaLoadLibrary and cnaFreeLibrary, under gProcessLock;
// read-only in between.
MVFunctionTable gMVFunctionTable = {};

namespace {

constexpr char kLibraryName[] = "wzmivo.dll";

template <auto Slot>
void assignSlot(void* symbol) {
  using Fn = std::remove_reference_t<decltype(gMVFunctionTable.*Slot)>;
  gMVFunctionTable.*Slot = reinterpret_cast<Fn>(symbol);
}

struct NamedSlot {
  const char* name;
  void (*assign)(void* symbol);
};

// The named slots, in table order; the device-count slot has no name.
constexpr NamedSlot kNamedSlots[] = {
    {"MVGetVersion", &assignSlot<&MVFunctionTable::MVGetVersion>},
    {"MVGetErrorString", &assignSlot<&MVFunctionTable::MVGetErrorString>},
    {"MVOpenDevice", &assignSlot<&MVFunctionTable::MVOpenDevice>},
    {"MVCloseDevice", &assignSlot<&MVFunctionTable::MVCloseDevice>},
    {"MVGetHbaDeviceNodeProperty", &assignSlot<&MVFunctionTable::MVGetHbaDeviceNodeProperty>},
    {"MVGetHbaDevicePortProperty", &assignSlot<&MVFunctionTable::MVGetHbaDevicePortProperty>},
    {"MVGetHbaDeviceChipProperty", &assignSlot<&MVFunctionTable::MVGetHbaDeviceChipProperty>},
    {"MVGetHbaDeviceDriverProperty", &assignSlot<&MVFunctionTable::MVGetHbaDeviceDriverProperty>},
    {"MVGetNVRam", &assignSlot<&MVFunctionTable::MVGetNVRam>},
    {"MVGetVariableValue", &assignSlot<&MVFunctionTable::MVGetVariableValue>},
    {"MVGetVpd", &assignSlot<&MVFunctionTable::MVGetVpd>},
    {"MVGetBeaconControl", &assignSlot<&MVFunctionTable::MVGetBeaconControl>},
    {"MVUpdateOptionRomEx", &assignSlot<&MVFunctionTable::MVUpdateOptionRomEx>},
    {"MVUpdateOptionRomEx2", &assignSlot<&MVFunctionTable::MVUpdateOptionRomEx2>},
    {"MVGetOptionRomEx", &assignSlot<&MVFunctionTable::MVGetOptionRomEx>},
    {"MVGetOptionRomLayout", &assignSlot<&MVFunctionTable::MVGetOptionRomLayout>},
    {"MVGetOptionRomOffset", &assignSlot<&MVFunctionTable::MVGetOptionRomOffset>},
    {"MVGetSFPData", &assignSlot<&MVFunctionTable::MVGetSFPData>},
    {"MVGetStatistics", &assignSlot<&MVFunctionTable::MVGetStatistics>},
};
static_assert(std::size(kNamedSlots) == 19);

void emptySlots() {
  plat::Handle module = gMVFunctionTable.module;
  uint32_t state = gMVFunctionTable.state;
  gMVFunctionTable = MVFunctionTable{};
  gMVFunctionTable.module = module;
  gMVFunctionTable.state = state;
}

// Calls a slot only while the table is open and the slot is filled.
template <class R, class... P, class... A>
R guarded(R (*slot)(P...), R notOpen, A&&... args) {
  if (gMVFunctionTable.state != MV_STATE_OPEN || slot == nullptr) return notOpen;
  return slot(std::forward<A>(args)...);
}

// A Dravent device takes selector 1 in the option-ROM calls.
uint16_t optionRomSelector(uint32_t deviceHandle, uint16_t selector) {
  return mvIsNotDraventDevice(deviceHandle) == 0 ? uint16_t{1} : selector;
}

}  // namespace

uint32_t cnaOpenWZMIVOLibrary() {
  LOG_INFO("cnaOpenWZMIVOLibrary() called");
  if (gMVFunctionTable.state == MV_STATE_OPEN) {
    LOG_INFO("cnaOpenWZMIVOLibrary() already open");
    return MV_STATUS_SUCCESS;
  }
  if (gMVFunctionTable.state == MV_STATE_FAILED) {
    LOG_INFO("cnaOpenWZMIVOLibrary() previously failed - no retry");
    return MV_LIBRARY_NOT_OPEN;
  }
  initAPIFeaturesDefault();
  if ((cnaAPIFeatures.bitmask1 & CNA_API_FEATURE_BM1_USE_WZMIVO) == 0) {
    gMVFunctionTable.state = MV_STATE_FAILED;
    return MV_LIBRARY_NOT_OPEN;
  }

  gMVFunctionTable.module = nullptr;
  emptySlots();
  plat::Handle module = plat::loadLibrary(kLibraryName);
  if (module == nullptr) {
    LOG_ERROR("cnaOpenWZMIVOLibrary dlopen( \"libwzmivo.so\", RTLD_NOW ) failed");
    gMVFunctionTable.state = MV_STATE_FAILED;
    return MV_LIBRARY_NOT_OPEN;
  }
  gMVFunctionTable.module = module;
  gMVFunctionTable.state = MV_STATE_OPEN;
  for (const NamedSlot& slot : kNamedSlots) {
    void* symbol = plat::getProcAddress(module, slot.name);
    if (symbol == nullptr) LOG_ERROR("cnaOpenWZMIVOLibrary GetProcAddress( %s ) failed", slot.name);
    slot.assign(symbol);
  }
  LOG_INFO("cnaOpenWZMIVOLibrary() - returns success");
  return MV_STATUS_SUCCESS;
}

uint32_t cnaCloseWZMIVOLibrary() {
  if (gMVFunctionTable.state == MV_STATE_OPEN) {
    plat::freeLibrary(gMVFunctionTable.module);
    gMVFunctionTable.module = nullptr;
    emptySlots();
    gMVFunctionTable.state = MV_STATE_NOT_TRIED;
  }
  return MV_STATUS_SUCCESS;
}

uint32_t mvMVGetDeviceCount() { return guarded(gMVFunctionTable.MVGetDeviceCount, 0xFFFFFFFFu); }

uint32_t mvMVScanPrepare() { return MV_LIBRARY_NOT_OPEN; }

uint32_t mvIsNotDraventDevice(uint32_t deviceHandle) {
  wzmivo::ChipProperty chip = {};
  if (mvMVGetHbaDeviceChipProperty(deviceHandle, &chip) != MV_STATUS_SUCCESS) return 1;
  return isDraventDeviceId(chip.deviceId) ? 0 : 1;
}

uint32_t mvMVGetVersion(char* text, uint32_t size) {
  return guarded(gMVFunctionTable.MVGetVersion, MV_LIBRARY_NOT_OPEN, text, size);
}

const char* mvMVGetErrorString(uint32_t status) {
  return guarded(gMVFunctionTable.MVGetErrorString, static_cast<const char*>("Unable to Resolve Error String"),
                 status);
}

uint32_t mvMVOpenDevice(uint32_t instance, uint32_t* deviceHandle) {
  return guarded(gMVFunctionTable.MVOpenDevice, MV_LIBRARY_NOT_OPEN, instance, deviceHandle);
}

uint32_t mvMVCloseDevice(uint32_t deviceHandle) {
  return guarded(gMVFunctionTable.MVCloseDevice, MV_LIBRARY_NOT_OPEN, deviceHandle);
}

uint32_t mvMVGetHbaDeviceNodeProperty(uint32_t deviceHandle, wzmivo::NodeProperty* node) {
  return guarded(gMVFunctionTable.MVGetHbaDeviceNodeProperty, MV_LIBRARY_NOT_OPEN, deviceHandle, node);
}

uint32_t mvMVGetHbaDevicePortProperty(uint32_t deviceHandle, uint16_t port, wzmivo::PortProperty* record) {
  return guarded(gMVFunctionTable.MVGetHbaDevicePortProperty, MV_LIBRARY_NOT_OPEN, deviceHandle, port, record);
}

uint32_t mvMVGetHbaDeviceChipProperty(uint32_t deviceHandle, wzmivo::ChipProperty* chip) {
  return guarded(gMVFunctionTable.MVGetHbaDeviceChipProperty, MV_LIBRARY_NOT_OPEN, deviceHandle, chip);
}

uint32_t mvMVGetHbaDeviceDriverProperty(uint32_t deviceHandle, wzmivo::DriverProperty* driver) {
  return guarded(gMVFunctionTable.MVGetHbaDeviceDriverProperty, MV_LIBRARY_NOT_OPEN, deviceHandle, driver);
}

uint32_t mvMVGetNVRam(uint32_t deviceHandle, uint16_t selector, uint32_t area, void* buffer, uint32_t length) {
  return guarded(gMVFunctionTable.MVGetNVRam, MV_LIBRARY_NOT_OPEN, deviceHandle, selector, area, buffer, length);
}

uint32_t mvMVGetVariableValue(uint32_t deviceHandle, const void* nvramArea1, uint32_t variable) {
  return guarded(gMVFunctionTable.MVGetVariableValue, MV_LIBRARY_NOT_OPEN, deviceHandle, nvramArea1, variable);
}

uint32_t mvMVGetVpd(uint32_t deviceHandle, uint16_t selector, void* buffer, uint32_t* length) {
  return guarded(gMVFunctionTable.MVGetVpd, MV_LIBRARY_NOT_OPEN, deviceHandle, selector, buffer, length);
}

uint32_t mvMVGetBeaconControl(uint32_t deviceHandle, uint32_t* state) {
  return guarded(gMVFunctionTable.MVGetBeaconControl, MV_LIBRARY_NOT_OPEN, deviceHandle, state);
}

uint32_t mvMVUpdateOptionRomEx(uint32_t deviceHandle, uint16_t selector, const void* image, uint32_t length,
                               uint32_t region) {
  auto slot = gMVFunctionTable.MVUpdateOptionRomEx;
  if (gMVFunctionTable.state != MV_STATE_OPEN || slot == nullptr) return MV_LIBRARY_NOT_OPEN;
  return slot(deviceHandle, optionRomSelector(deviceHandle, selector), image, length, region);
}

uint32_t mvMVUpdateOptionRomEx2(uint32_t deviceHandle, uint16_t selector, const void* image, uint32_t length,
                                uint32_t region) {
  auto slot = gMVFunctionTable.MVUpdateOptionRomEx2;
  if (gMVFunctionTable.state != MV_STATE_OPEN || slot == nullptr) return MV_LIBRARY_NOT_OPEN;
  return slot(deviceHandle, optionRomSelector(deviceHandle, selector), image, length, region);
}

uint32_t mvMVGetOptionRomEx(uint32_t deviceHandle, uint16_t selector, void* buffer, uint32_t length,
                            uint32_t region) {
  auto slot = gMVFunctionTable.MVGetOptionRomEx;
  if (gMVFunctionTable.state != MV_STATE_OPEN || slot == nullptr) return MV_LIBRARY_NOT_OPEN;
  return slot(deviceHandle, optionRomSelector(deviceHandle, selector), buffer, length, region);
}

uint32_t mvMVGetOptionRomLayout(uint32_t deviceHandle, uint16_t selector, wzmivo::OptionRomLayout* layout) {
  return guarded(gMVFunctionTable.MVGetOptionRomLayout, MV_LIBRARY_NOT_OPEN, deviceHandle, selector, layout);
}

uint32_t mvMVGetSFPData(uint32_t deviceHandle, uint16_t selector, void* buffer, uint32_t length) {
  return guarded(gMVFunctionTable.MVGetSFPData, MV_LIBRARY_NOT_OPEN, deviceHandle, selector, buffer, length);
}

uint32_t mvMVGetStatistics(uint32_t deviceHandle, uint16_t port, wzmivo::Statistics* statistics) {
  return guarded(gMVFunctionTable.MVGetStatistics, MV_LIBRARY_NOT_OPEN, deviceHandle, port, statistics);
}
