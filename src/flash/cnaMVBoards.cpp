// What the option-ROM update knows of a device-management device from its
// records: the chip (index, flash class, inbox driver), the board by its
// subsystem IDs, and the versions read again after an update.
#include "cnaOptionRomUpdate.h"

#include "cnaUtil.h"
#include "cnaWZMIVO.h"
#include "wzhw.h"

#include <algorithm>
#include <cstring>

namespace {


template <size_t N>
bool listed(const uint16_t (&ids)[N], uint32_t id) {
  return std::find(std::begin(ids), std::end(ids), id) != std::end(ids);
}

bool rowMatches(const wzhw::BoardRow& row, uint32_t ssdid, uint32_t ssvid) {
  return row.subsysId == ssdid && (row.subsysVendorId == wzhw::kAnyVendor || row.subsysVendorId == ssvid);
}

}  // namespace

int32_t getHbaChipIndex(const MIVODevice* device) {
  return device ? hbaChipIndexOfDeviceId(device->chip.deviceId) : 0;
}

int32_t getHbaFlashClass(const MIVODevice* device) {
  if (device == nullptr) return -1;
  return hbaFlashClassOfDeviceId(device->chip.deviceId, getCardTypeFromSubsystemIds(device) == 1);
}

int32_t isInboxDriverChip(const MIVODevice* device) {
  return device != nullptr && isInboxDriverChipId(device->chip.deviceId) ? 1 : 0;
}

uint32_t UpdateHBADeviceNodeProperty(MIVODevice* device) {
  if (device == nullptr) return kRomNoDevice;
  VOLILogMessage(kRomTrace, "UpdateHBADeviceNodeProperty: Begins...");
  wzmivo::NodeProperty node{};
  const uint32_t st = mvMVGetHbaDeviceNodeProperty(device->DeviceHandle, &node);
  if (st != MV_STATUS_SUCCESS) {
    VOLILogMessage(kRomTrace, "Failed retrieving device node property of HBA (%d)", int(device->DeviceNumber));
  } else {
    wzmivo::NodeProperty& n = device->node;
    std::memcpy(n.firmwareVersion, node.firmwareVersion, sizeof n.firmwareVersion);
    std::memcpy(n.optionRomVersion, node.optionRomVersion, sizeof n.optionRomVersion);
    n.flags = node.flags;
    n.firmwareMajor = node.firmwareMajor;
    n.firmwareMinor = node.firmwareMinor;
    n.firmwareSubMinor = node.firmwareSubMinor;
    std::memcpy(n.efiVersion, node.efiVersion, sizeof n.efiVersion);
    std::memcpy(n.fcodeVersion, node.fcodeVersion, sizeof n.fcodeVersion);
  }
  VOLILogMessage(kRomTrace, "UpdateHBADeviceNodeProperty: returns %d", int(st));
  return st;
}

uint32_t mvSubsystemDeviceId(const MIVODevice* device) {
  return mvMVGetVariableValue(device->DeviceHandle, device->nvramRegion1, wzmivo::kVarSubsysId);
}

uint32_t mvSubsystemVendorId(const MIVODevice* device) {
  return mvMVGetVariableValue(device->DeviceHandle, device->nvramRegion1, wzmivo::kVarSubsysVendorId);
}

int32_t getCardTypeFromSubsystemIds(const MIVODevice* device) {
  if (device == nullptr) return 0;
  const uint32_t ssdid = mvSubsystemDeviceId(device);
  const uint32_t ssvid = mvSubsystemVendorId(device);
  for (const wzhw::BoardRow& row : wzhw::kCardTypeBoards)
    if (rowMatches(row, ssdid, ssvid)) return row.answer;
  return 0;
}

uint32_t getPortUpdateOption(const MIVODevice* device) {
  if (device == nullptr) return 8;
  const uint32_t ssdid = mvSubsystemDeviceId(device);
  const uint32_t ssvid = mvSubsystemVendorId(device);
  for (const wzhw::BoardRow& row : wzhw::kPortUpdateBoards)
    if (row.subsysId == ssdid && row.subsysVendorId == ssvid) return row.answer;
  return 0;
}

int32_t isEDCUpdateSupported(const MIVODevice* device) {
  const int32_t chip = getHbaChipIndex(device);
  if (device != nullptr) {
    const uint32_t ssdid = mvSubsystemDeviceId(device);
    const uint32_t ssvid = mvSubsystemVendorId(device);
    VOLILogMessage(kRomTrace, "isEDCUpdateSupported: ssdid=0x%04x ssvid=0x%04x", ssdid, ssvid);
    if (listed(wzhw::kEdcBoards, ssdid) && ssvid == wzhw::kVendorId &&
        (chip == kDraventNicChip || chip == kDraventFcoeChip)) {
      VOLILogMessage(kRomTrace, "isEDCUpdateSupported: isEDCUpdateSupported (ktpType=%d) = 1", chip);
      return 1;
    }
  }
  VOLILogMessage(kRomTrace, "isEDCUpdateSupported: isEDCUpdateSupported (ktpType=%d) = 0", chip);
  return 0;
}

int32_t isHalvorAdapter(const MIVODevice* device) {
  if (device == nullptr) return 0;
  const uint32_t ssdid = mvSubsystemDeviceId(device);
  const uint32_t ssvid = mvSubsystemVendorId(device);
  if (ssvid != wzhw::kVendorId || !listed(wzhw::kHalvorBoards, ssdid)) return 0;
  VOLILogMessage(kRomTrace, "HALVOR adapter detected (SSVID/SSDID = 0x%04x/0x%04x)", ssvid, ssdid);
  return 1;
}
