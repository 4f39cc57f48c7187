// Identity of a device of the device-management library: whether it is the
// converged Ethernet function, its serial number from VPD, its VPD and the
// flash MAC block of a port.
#pragma once

#include "cnaCommon.h"
#include "cnaVpd.h"
#include "wzmivo.h"

#include <cstdint>

constexpr uint32_t kFlashRegionFcoePort0 = 0x15;
constexpr uint32_t kFlashRegionFcoePort1 = 0x17;
constexpr uint32_t kFlashRegionPortConfig = 0x41;
constexpr uint32_t kFlashRegionMacPort0 = 0x46;
constexpr uint32_t kFlashRegionMacPort1 = 0x47;

bool mvIsEthernetAdapter(uint32_t deviceHandle);
// The node record's serial text, replaced by the VPD "SN" when it reads, and
// checked: "invalid sn" at the first unprintable character. Null for a null record.
const char* mvGetSerialNumber(uint32_t deviceHandle, wzmivo::NodeProperty* node);
// 0; 1 a null list; 13 no memory; 26 the VPD cannot be read; else the parser's status.
CNA_STATUS mvGetVPDInfo2(uint32_t deviceHandle, vpdKeywordList* list);
// 0 (also for device handle 0, nothing read); 1 a null keyword or text; 13, 26 as
// above; else the field reader's status (5 not found).
CNA_STATUS mvGetVPDField2(uint32_t deviceHandle, const char* keyword, char* out, uint32_t size);
// Flash MAC block of port 0 or 1 (8-byte slots, 2 bytes clear): 0; 1 a null
// MAC slot; 9 another port; 5 no valid block; else the region read's status.
// The CLP slot may be null.
CNA_STATUS mvGetDevicePhysAndClpMacAddr(uint32_t deviceHandle, uint32_t port, uint8_t flashMAC[8],
                                        uint8_t clpMAC[8]);
// The same into whole MACADDR records (cleared first, reserved bytes included).
CNA_STATUS mvGetDevicePhysAndClpMacAddr(uint32_t deviceHandle, uint32_t port, MACADDR* flashMAC, MACADDR* clpMAC);
CNA_STATUS mvGetDevicePhysMacAddr(uint32_t deviceHandle, uint32_t port, uint8_t mac[8]);
