// The option-ROM update path of device-management (Dravent) adapters, as
// the flash interface calls it.
#pragma once

#include "cnaCommon.h"

#include <cstdint>

// The adapter's device as the update path describes it.
struct MIVODevice {
  uint32_t DeviceHandle;  // device-management handle of the adapter
  uint32_t instance;
  uint16_t deviceID;
  uint16_t subsysVendorID;
  uint16_t subsysID;
  char serialNumber[32];
};

// Fills the record for the adapter handle: 0, or an interface status.
CNA_STATUS loadMIVODevice(uint32_t adapterHandle, MIVODevice* device);
// Writes an image file (or, with the path "BUFFER", the buffer) into the
// device: a status of the update path (mapFlashStatusToCnaStatus).
int32_t updateOptionROMSingleHBA(MIVODevice* device, const char* path, uint16_t* devicesUpdated, uint32_t region,
                                  const uint8_t* buffer, uint32_t size);
