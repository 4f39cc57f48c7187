// Adapter-level reads of the NIC-driver back-end.
#pragma once

#include "cnaCommon.h"
#include "wztools.h"

#include <cstdint>

// Opens the NIC library device behind a kind-3 adapter and hands it out open
// (the caller closes it with cna_close_handle); 10 when the handle names no
// adapter or the device there carries another serial number.
CNA_STATUS vkGetAdapterDeviceHandle(uint32_t adapterHandle, WZ_HANDLE* deviceHandle);
