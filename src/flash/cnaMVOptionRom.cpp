// The option-ROM update of a device-management adapter: its descriptor,
// whether this device may be updated at all, and the update's final status.
#define CNA_LOG_UNIT "cnaAdapters"
#include "cnaOptionRomUpdate.h"

#include "cnaConversions.h"
#include "cnaHandles.h"
#include "cnaLog.h"
#include "cnaUtil.h"
#include "cnaWZMIVO.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

constexpr uint32_t kScanInstances = 256;
constexpr int32_t kFcoeSelector = 9;
// Older HBA models whose beacon read is worth a line when it fails.
constexpr const char* kBeaconModelFragment = "24";

// A text field of a library record, which may fill it without a terminator.
template <size_t N>
void fieldText(const char (&field)[N], char (&out)[N + 1]) {
  cnaCopyFieldFrom(out, field);
}

// The library's answer with its text, for the property-read failures.
void logLibraryFailure(bool error, const char* what, uint32_t st) {
  if (error)
    LOG_ERROR("%s failed (0x%x) (%s)", what, st, mvMVGetErrorString(st));
  else
    LOG_INFO("%s failed (0x%x) (%s)", what, st, mvMVGetErrorString(st));
}

// The instances of the adapter's run of serial numbers; sets PortIndex for
// the one with the descriptor's node and port WWNs. False when none has them.
bool countPorts(MIVODevice* device) {
  mvMVScanPrepare();
  bool runBegun = false, matched = false;
  uint32_t sameSerial = 0;
  for (uint32_t instance = 0; instance < kScanInstances; ++instance) {
    uint32_t handle = 0;
    if (mvMVOpenDevice(instance, &handle) != MV_STATUS_SUCCESS) continue;
    wzmivo::NodeProperty node{};
    bool stop = false;
    if (mvMVGetHbaDeviceNodeProperty(handle, &node) == MV_STATUS_SUCCESS) {
      if (std::memcmp(node.serialNumber, device->node.serialNumber, sizeof node.serialNumber) == 0) {
        runBegun = true;
        wzmivo::PortProperty port{};
        if (mvMVGetHbaDevicePortProperty(handle, 0, &port) == MV_STATUS_SUCCESS) {
          if (std::memcmp(node.nodeWwn, device->node.nodeWwn, 8) == 0 &&
              std::memcmp(port.portWwn, device->port.portWwn, 8) == 0) {
            matched = true;
            device->PortIndex = sameSerial + 1;
          }
          ++sameSerial;
        }
      } else if (runBegun) {
        stop = true;  // the instances of one adapter are consecutive
      }
    }
    mvMVCloseDevice(handle);
    if (stop) break;
  }
  device->PortCount = sameSerial;
  return matched;
}

// The port WWN as the eligibility traces print it.
struct WwnText {
  char text[24];
  explicit WwnText(const uint8_t* w) {
    std::snprintf(text, sizeof text, "%02X-%02X-%02X-%02X-%02X-%02X-%02X-%02X", w[0], w[1], w[2], w[3], w[4], w[5],
                  w[6], w[7]);
  }
};

}  // namespace

int32_t isVirtualPortHBA(const MIVODevice* device) {
  return device != nullptr && device->node.nodeState == wzmivo::kNodeStateVirtualPort ? 1 : 0;
}

int32_t isMultiPortHBA(const MIVODevice* device) { return device != nullptr && device->PortCount > 1 ? 1 : 0; }

CNA_STATUS loadMIVODevice(uint32_t adapterHandle, uint32_t handle, MIVODevice* device) {
  if (device == nullptr) return CNA_STATUS_INVALID_PARAMETER;
  std::memset(device, 0, sizeof *device);
  adapterData* adapter = nullptr;
  if (cnaParseAdapterHandle(adapterHandle, &adapter) != CNA_STATUS_SUCCESS) return CNA_STATUS_INVALID_HANDLE;
  device->DeviceNumber = adapter->deviceInstance;
  device->DeviceHandle = handle;

  if (uint32_t st = mvMVGetHbaDeviceChipProperty(handle, &device->chip); st != MV_STATUS_SUCCESS) {
    logLibraryFailure(true, "mvMVGetHbaDeviceChipProperty", st);
    return CNA_STATUS_SYSTEM_CALL_FAILED;
  }
  if (uint32_t st = mvMVGetHbaDeviceDriverProperty(handle, &device->driver); st != MV_STATUS_SUCCESS) {
    logLibraryFailure(false, "mvMVGetHbaDeviceDriverProperty", st);
    return CNA_STATUS_SYSTEM_CALL_FAILED;
  }
  if (uint32_t st = mvMVGetHbaDeviceNodeProperty(handle, &device->node); st != MV_STATUS_SUCCESS) {
    logLibraryFailure(false, "mvMVGetHbaDeviceNodeProperty", st);
    return CNA_STATUS_SYSTEM_CALL_FAILED;
  }
  if (uint32_t st = mvMVGetHbaDevicePortProperty(handle, 0, &device->port); st != MV_STATUS_SUCCESS) {
    logLibraryFailure(false, "mvMVGetHbaDevicePortProperty", st);
    return CNA_STATUS_SYSTEM_CALL_FAILED;
  }
  if (uint32_t st = mvMVGetBeaconControl(handle, &device->beaconControl); st != MV_STATUS_SUCCESS) {
    char model[33];
    fieldText(device->node.model, model);
    if (std::strstr(model, kBeaconModelFragment) != nullptr) logLibraryFailure(false, "mvMVGetBeaconControl", st);
  }
  if (uint32_t st = mvMVGetStatistics(handle, 0, &device->statistics); st != MV_STATUS_SUCCESS)
    logLibraryFailure(false, "mvMVGetStatistics", st);
  device->DeviceFlashSequenceNumber[0] = device->DeviceFlashSequenceNumber[1] = 0;

  for (uint8_t* area : {device->nvramRegion2, device->nvramRegion1}) {
    const uint32_t region = area == device->nvramRegion2 ? 2 : 1;
    if (uint32_t st = mvMVGetNVRam(handle, 0, region, area, wzmivo::kNvramSize); st != MV_STATUS_SUCCESS) {
      logLibraryFailure(false, "mvMVGetNVRam", st);
      return CNA_STATUS_SYSTEM_CALL_FAILED;
    }
  }

  if (!countPorts(device)) {
    LOG_INFO("Failed to find 1 or more devices with matching serialno");
    return CNA_STATUS_SYSTEM_CALL_FAILED;
  }
  LOG_INFO("MIVODevice.DeviceHandle=%u", device->DeviceHandle);
  LOG_INFO("MIVODevice.DeviceNumber=%u", device->DeviceNumber);
  LOG_INFO("MIVODevice.DeviceFlashSequenceNumber=%u", device->DeviceFlashSequenceNumber[0]);
  LOG_INFO("MIVODevice.PortCount=%u ports per adapter", device->PortCount);
  LOG_INFO("MIVODevice.PortIndex=%u index on adapter", device->PortIndex);
  return CNA_STATUS_SUCCESS;
}

int32_t CheckPortUpdateOption(const MIVODevice* device) {
  if (device == nullptr) return 5;
  const int32_t chip = getHbaChipIndex(device);
  char model[33];
  fieldText(device->node.model, model);
  const WwnText wwn(device->port.portWwn);
  auto trace = [&](const char* suffix) {
    VOLILogMessage(kRomTrace, "CheckPortUpdateOption: HBA instance %d (%s) Port %d %s%s", int(device->DeviceNumber),
                   model, int(device->PortIndex), wwn.text, suffix);
  };
  const uint32_t index = device->PortIndex;
  if (chip > 7 && device->PortCount == 1) {
    trace("");
    return 1;
  }
  if (chip < 8) {
    char suffix[32];
    std::snprintf(suffix, sizeof suffix, ": portUpdate=%d", int(getPortUpdateOption(device)));
    trace(suffix);
    return 5;
  }
  if (index % 2 == 1) {
    trace(": Enable");
    return index == 1 ? 1 : 3;
  }
  trace(": Disable");
  if (index == 2) return chip < 18 ? 2 : 1;
  return chip < 18 ? 4 : 3;
}

int32_t CheckAdapterFlashUpdateStatus(const MIVODevice* device) {
  if (device == nullptr) return 5;
  int32_t answer;
  if (getHbaChipIndex(device) < 8 || device->node.nodeState != wzmivo::kNodeStateNoFlashUpdate)
    answer = CheckPortUpdateOption(device);
  else
    answer = 7;
  VOLILogMessage(kRomTrace, "CheckAdapterFlashUpdateStatus: return=%d", answer);
  return answer;
}

int32_t doKTPCheckForOptionROM(const MIVODevice* device) {
  if (device == nullptr) return 7;
  switch (getHbaChipIndex(device)) {
    case kDraventNicChip: return 7;
    case kDraventFcoeChip: return kFcoeSelector;
    default: return 6;
  }
}

void optionRomModelText(const MIVODevice* device, char (&model)[32]) {
  char raw[33], normalized[64];
  fieldText(device->node.model, raw);
  // A text that fills the field (or grows by an OEM suffix) is cut to the buffer.
  if (normalizeOemModelName(raw, normalized, sizeof normalized) != 0) normalized[0] = '\0';
  cnaCopyField(model, normalized);
  if (isHalvorAdapter(device) && std::strstr(model, "-S") == nullptr) {
    // The edition mark is kept: a text too long for it gives up its last characters.
    const size_t keep = std::min(std::strlen(model), sizeof model - 3);
    std::memcpy(model + keep, "-S", 3);
  }
}

int32_t updateOptionROMSingleHBA(MIVODevice* device, const char* path, uint16_t* devicesUpdated, uint32_t region,
                                 const uint8_t* buffer, uint32_t size) {
  int32_t status = kRomNoDevice;
  uint16_t updated = 0;
  char message[256] = "";
  if (device != nullptr) {
    if (isInboxDriverChip(device)) {
      char raw[33], version[33];
      fieldText(device->node.version, raw);
      if (copyVersionChars(raw, version, sizeof version) != 0) version[0] = '\0';
      if (isWin2008InboxDriverVersion(version) == 1) {
        VOLILogMessage(kRomTrace, "updateOptionROMSingleHBA: Detected Windows Server 2008 inbox driver");
        VOLILogMessage(kRomReport, "Command aborted! Please update existing driver (%s) and try again.", version);
        return kRomInboxDriver;
      }
    }
    char model[32];
    optionRomModelText(device, model);
    const int32_t answer = CheckAdapterFlashUpdateStatus(device);
    VOLILogMessage(kRomTrace, "updateOptionROMSingleHBA: CheckAdapterFlashUpdateStatus returns %d", answer);
    const int32_t selector = doKTPCheckForOptionROM(device);
    VOLILogMessage(kRomTrace, "updateOptionROMSingleHBA: doKTPCheckForOptionROM returns %d", selector);
    const unsigned long instance = device->DeviceNumber;
    if (selector != kFcoeSelector) {
      std::snprintf(message, sizeof message,
                    "Flash update/save operation is not supported with this HBA (Instance %lu - %s)!", instance, model);
      status = kRomNotFcoe;
    } else if (answer == 1 || answer == 3) {
      status = CNAOptionROMRegionUpdate(device, path, region, buffer, size);
      // The flash took the image also when only its version keywords failed.
      if (status == 0 || status == kRomVpdFailed) {
        UpdateHBADeviceNodeProperty(device);
        updated = 1;
      }
    } else if (answer == 5 || answer == 7) {
      std::snprintf(message, sizeof message, "Flash update is not supported with this HBA (Instance %lu - %s)!",
                    instance, model);
      status = kRomAdapterRefused;
    } else {
      std::snprintf(message, sizeof message, "Flash update is not supported with selected HBA port Instance %lu (%s)!",
                    instance, model);
      status = kRomPortRefused;
    }
  }
  if (status != 0 && message[0] != '\0') VOLILogMessage(kRomReport, "%s", message);
  if (devicesUpdated) *devicesUpdated = updated;
  VOLILogMessage(kRomTrace, "updateOptionROMSingleHBA: NoHBAUpdated=%d ", int(updated));
  return status;
}
