// The last step of a flash update: the adapter's own VPD region is read,
// its version keywords take the versions of the new image, and it is
// written back. The image's VPD component is never written.
#pragma once

#include "wzfu.h"
#include "wzfuImageVersions.h"

#include <cstdint>

// Reads every layout region with this code into buffer, which holds
// bufferSize bytes. 0, 1 (layout or read failure, or a region larger than
// the buffer), 37 (empty layout). A code missing from the layout is 0 and
// leaves the buffer untouched.
WZFU_STATUS getHBAOptionROMInfos(void* device, int32_t index, uint8_t* buffer, uint32_t bufferSize,
                                 uint32_t regionCode);

// Region 0x81, 0x14 or 0x16 (else 36) of regionSize bytes.
WZFU_STATUS UpdateR4VVpdRegion(void* device, int32_t index, uint32_t deviceID, const wzfuImageVersions* versions,
                               uint32_t regionCode, uint32_t regionSize);
WZFU_STATUS UpdateAndRestoreR4VVPD(void* device, int32_t index, uint32_t deviceID,
                                   const wzfuImageVersions* versions, uint32_t regionSize);
WZFU_STATUS UpdateAndRestoreCorlaVPD(void* device, int32_t index, uint32_t deviceID,
                                     const wzfuImageVersions* versions, uint32_t regionCode, uint32_t regionSize);
