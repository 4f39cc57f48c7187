// Port data of Dravent ports that the adapter driver publishes through WMI
// (root\wmi): DCBX parameters and the operational DCB state and bandwidth,
// XGMAC and NIC statistics, link properties, the current MAC and the FCoE
// linkage record.
#pragma once

#include "cnaCommon.h"
#include "netMIVOAPI.h"

#include <cstdint>

// The driver's 64-byte DCBX parameter record.
struct mvDCBXTLVData {
  uint8_t bytes[64];
};

// 0; 1 a null record; 24 a WMI failure, a non-zero method status or a buffer
// shorter than the record.
CNA_STATUS wmiGetDCBXTLVParams(uint32_t portHandle, mvDCBXTLVData* out);
// 0; 24 a WMI failure, a non-zero method status or a buffer of another size.
CNA_STATUS wmiGetXGMACStatistics(uint32_t portHandle, cnaXGMACStatistics* out);
CNA_STATUS mvGetOperDCBXEnabled(uint32_t portHandle, uint8_t* enabled);
// 0; 34 no current entry or a group ID above 7; else the WMI or flash status.
CNA_STATUS mvGetOperBandwidthConfig(uint32_t portHandle, cnaBandwidthConfig* out);
// Every byte 0xFF but the slots fed from the XGMAC counters.
CNA_STATUS mvGetNICStatistics(uint32_t portHandle, cnaNICStatistics* out);
CNA_STATUS mvGetLinkProperties(uint32_t portHandle, cnaLinkProperties* out);
CNA_STATUS mvGetCurrentAddress(uint32_t portHandle, MACADDR* out);
// A new array of one 88-byte linkage record, released with cnaFreeMem.
// 0; 13 the array cannot be had; else the failing read's status.
CNA_STATUS mvGetFCoELinkage(uint32_t portHandle, void** records, uint32_t* count);

// Decoders of the DCBX record, apart from WMI.
// 1 when a priority-group entry of type 0 and a flow-control entry of type 1
// are both in use.
uint8_t mvOperDCBXEnabledFrom(const mvDCBXTLVData& tlv);
// Bytes 0 to 3, 5 and 8-63 of the operational bandwidth record (bytes 4 and
// 34 come from flash): 0; 34 no current entry or a group ID above 7.
CNA_STATUS mvOperBandwidthFrom(const mvDCBXTLVData& tlv, cnaBandwidthConfig* out);
// The record counters from the driver's 356- or 712-byte buffer; false for
// another size.
bool mvXGMACFromDriverBuffer(const uint8_t* buffer, uint32_t length, cnaXGMACStatistics* out);
