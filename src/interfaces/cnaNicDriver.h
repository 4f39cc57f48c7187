// The maker's NIC driver on the host: whether its service and a network
// function of it exist, and the driver version of one interface.
#pragma once

#include "cnaCommon.h"

#include <cstdint>
#include <string>

// Whether a class driver key's "MatchingDeviceID" names a PCI device of the
// maker ("VEN_" and the vendor ID, in upper or in lower case).
bool isTarvexMatchingDeviceId(const std::string& id);
// Whether the network-class driver key of that interface GUID is the maker's.
bool isTarvexNetInterface(const char* guid);
// 1 when the maker's NIC driver service and a network function of it exist.
uint32_t isNicDriverDevicePresent();
// The driver version of the network-class key of that interface GUID, "NA"
// when none has it; 14 when the class key cannot be opened.
CNA_STATUS findNicDriverVersionFromPortName(const char* guid, char* version, uint32_t size);
