// Adapter-level reads of the NIC-driver back-end.
#pragma once

#include "cnaCommon.h"
#include "cnaRecords.h"
#include "wztools.h"

#include <cstdint>

// Opens the NIC library device behind a kind-3 adapter and hands it out open
// (the caller closes it with cna_close_handle); 10 when the handle names no
// adapter or the device there carries another serial number.
CNA_STATUS vkGetAdapterDeviceHandle(uint32_t adapterHandle, WZ_HANDLE* deviceHandle);

// The adapter back-end's reads and changes over every port (the table of
// kind 3): flash versions through port index 0, the mini-dump switch of each
// port (ports already changed are set back after a failure), the iSCSI boot
// information of the cache record's device.
CNA_STATUS vkGetAdapterVersions(uint32_t adapterHandle, adapterData* rec, wzfuVersions* versions);
CNA_STATUS vkSetAdapterFwMiniDumpState(uint32_t adapterHandle, adapterData* rec, uint32_t state);
CNA_STATUS vkGetAdapterBootInfo(adapterData* rec, cnaAdapterBootInfo* info);
// The firmware mini-dump of the port's device, the arguments passed through.
CNA_STATUS vkGetFirmwareDump(const portData* port, void* buffer, uint32_t size, uint32_t* written, uint32_t options);
