// Adapters of the device-management back-end (kind 2): the scans over the
// library's device instances and the device handle of an adapter record.
#pragma once

#include "cnaCommon.h"

#include <cstdint>
#include <functional>

// A device-management handle of the adapter's device, rebinding the record
// when the device was renumbered; 10 when no device has the serial.
CNA_STATUS mvGetAdapterDeviceHandle(uint32_t adapterHandle, uint32_t* deviceHandle);
// Visits every open device of the Ethernet function in instance order (the
// scan of the opens); fn answers true to keep the device open and end the
// scan, else the device is closed again.
void mvForEachEthernetDevice(const char* who,
                             const std::function<bool(uint32_t instance, uint32_t handle, const char* serial)>& fn);

struct MIVODevice;
// The adapter's device for the option-ROM update: its device handle, then
// the device's properties (cnaOptionRomUpdate.h).
CNA_STATUS loadMIVODevice(uint32_t adapterHandle, MIVODevice* device);
