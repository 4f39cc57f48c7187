// The settings of Dravent ports kept in the port-configuration flash region
// (0x41): flow control and priority flow control, DCBX enable, the FC traffic
// class of service, the DCB bandwidth word and the DCBX parameter block.
// Every change reads the whole region, changes one port's bits, repairs the
// checksums and writes the region back, under the access mutex.
#pragma once

#include "cnaCommon.h"
#include "netMIVOAPI.h"

#include <cstdint>

// 52 bytes of a port's DCBX parameter block, copied whole.
struct cnaDCBXFlashParams {
  uint8_t bytes[52];
};

constexpr uint32_t kPortConfigPortBlock0 = 1280;
constexpr uint32_t kPortConfigPortStride = 1536;
constexpr uint32_t kPortConfigParamsInBlock = 32;
constexpr uint32_t kPortConfigDcbxInBlock = 752;
constexpr uint32_t kPortConfigMinLength = 2816;

// The two's complement of the 32-bit sum of count little-endian words.
uint32_t mvRegionChecksum32(const uint8_t* words, uint32_t count);
// The sum of the header's size words when length is above 32, else length.
uint32_t mvPortConfigWriteLength(const uint8_t* region, uint32_t length);
// Repairs the checksums of both port blocks and of the header: 0; 26 the
// region does not hold the header's or a block's range; 27 the header does
// not sum to 0 after the repair.
CNA_STATUS mvFixPortConfigChecksums(uint8_t* region, uint32_t length);

// Flow-control values: 1 off, 5 on; other values change nothing.
CNA_STATUS mvSetBandwidthConfig(uint32_t portHandle, const cnaBandwidthConfig* config);
CNA_STATUS mvGetBandwidthConfig(uint32_t portHandle, cnaBandwidthConfig* config);
// @return 1 for a priority of 8 or more (nothing written).
CNA_STATUS mvSetFCTrafficCOS(uint32_t portHandle, uint8_t priority);
CNA_STATUS mvGetFCTrafficCOS(uint32_t portHandle, uint8_t* priority);
CNA_STATUS mvSetDCBXEnabled(uint32_t portHandle, uint8_t enable);
CNA_STATUS mvGetDCBXEnabled(uint32_t portHandle, uint8_t* enabled);
CNA_STATUS mvGetDCBXFlashParams(uint32_t portHandle, cnaDCBXFlashParams* out);
// @return 1 for a value other than 1 and 5 (nothing written).
CNA_STATUS mvSetFlowControl(uint32_t portHandle, uint32_t value);
CNA_STATUS mvGetFlowControl(uint32_t portHandle, uint32_t* value, uint32_t* copy);
CNA_STATUS mvSetPriorityFlowControl(uint32_t portHandle, uint32_t value);
CNA_STATUS mvGetPriorityFlowControl(uint32_t portHandle, uint32_t* value, uint32_t* copy);

// A port's DCBX parameter block (kind 2); 29 for other kinds.
CNA_STATUS cnaGetDCBXFlashParams(uint32_t portHandle, cnaDCBXFlashParams* out);
