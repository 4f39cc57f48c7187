// The NIC utility (wznic.exe) side of the device-management back-end: the
// parsers of a "-wparam --show" dump (which the cache enrichment calls too),
// the getters and setters of the driver parameters, the write that waits for
// the port to come back, and the fixed capability lists of these ports.
#pragma once

#include "cnaCommon.h"
#include "cnaRecords.h"
#include "netMIVOAPI.h"

#include <cstdint>
#include <sstream>

// ---- parsers: each logs a failed lookup and returns its status ---------------
CNA_STATUS wznicParsePortVLANID(std::stringstream& dump, uint32_t* vlanId);
CNA_STATUS wznicParseWOLConfig(std::stringstream& dump, cnaWOLConfig* out);
// Adds bit 0 (V2 over IPv4) and bit 1 (V2 over IPv6) to the caller's mask.
CNA_STATUS wznicParseGiantSendOffloadEnabled(std::stringstream& dump, uint32_t* mask);
CNA_STATUS wznicParseHeaderDataSplitEnabled(std::stringstream& dump, uint8_t* enabled);
// A text that is no MAC gives a zero MAC and 0.
CNA_STATUS wznicParseConfigLocalAdminAddress(std::stringstream& dump, MACADDR* out);
CNA_STATUS wznicParseRSSModeEnabled(std::stringstream& dump, uint8_t* enabled);
CNA_STATUS wznicParseLargeSendOffloadEnabled(std::stringstream& dump, uint32_t* mask);
CNA_STATUS wznicParseJumboFramesConfig(std::stringstream& dump, cnaJumboFramesConfig* out);
// second may be null.
CNA_STATUS wznicParseChecksumOffloadConfig(std::stringstream& dump, cnaChecksumOffloadConfig* record,
                                           cnaChecksumOffloadConfig* second);
// The named parameter as decimal: 1 gives 4, 2 gives 3, 3 gives 5, else 1.
// A missing parameter leaves out untouched.
CNA_STATUS readTxRXParamValue(std::stringstream& dump, const char* name, uint32_t* out);

// Writes one parameter, then waits for the port and pauses 7000 ms whatever
// the write gave. @return the write's status (35, 36, 37 from the runner).
CNA_STATUS mvWriteWParamAndWait(uint32_t portHandle, const char* name, const char* value);

// ---- getters and setters (the port handle is already validated) --------------
CNA_STATUS mvGetPortVLANID(uint32_t portHandle, uint32_t* vlanId);
CNA_STATUS mvGetWOLConfig(uint32_t portHandle, cnaWOLConfig* out);
CNA_STATUS mvGetGiantSendOffloadEnabledV2(uint32_t portHandle, uint32_t* mask, uint8_t live);
CNA_STATUS mvGetHeaderDataSplitEnabledV2(uint32_t portHandle, uint8_t* enabled, uint8_t live);
CNA_STATUS mvGetConfigLocalAdminAddress(uint32_t portHandle, MACADDR* out);
CNA_STATUS mvGetRSSModeEnabledV2(uint32_t portHandle, uint8_t* enabled);
CNA_STATUS mvGetChecksumOffloadConfig(uint32_t portHandle, cnaChecksumOffloadConfig* out,
                                      cnaChecksumOffloadConfig* second);
CNA_STATUS mvGetLargeSendOffloadEnabled(uint32_t portHandle, uint32_t* mask);
CNA_STATUS mvGetJumboFramesConfig(uint32_t portHandle, cnaJumboFramesConfig* out);

// @return 1 for a VLAN ID above 4095 (nothing written).
CNA_STATUS mvSetPortVLANID(uint32_t portHandle, uint32_t vlanId);
// Enabled 0 writes option 0; enabled with options 0 writes (and leaves) option 1.
CNA_STATUS mvSetWOLConfig(uint32_t portHandle, cnaWOLConfig* config);
// Bit 0 V2 over IPv4, bit 1 V2 over IPv6 (the getter's bits); 29 before Windows 6.x.
CNA_STATUS mvSetGiantSendOffloadEnabled(uint32_t portHandle, uint32_t mask);
CNA_STATUS mvSetHeaderDataSplitEnabled(uint32_t portHandle, uint8_t enabled);
CNA_STATUS mvSetConfigLocalAdminAddress(uint32_t portHandle, MACADDR mac);
CNA_STATUS mvSetRSSModeEnabled(uint32_t portHandle, uint8_t enabled);
CNA_STATUS mvSetChecksumOffloadConfig(uint32_t portHandle, const cnaChecksumOffloadConfig* config);
CNA_STATUS mvSetLargeSendOffloadEnabled(uint32_t portHandle, uint32_t mask);
CNA_STATUS mvSetJumboFramesConfig(uint32_t portHandle, const cnaJumboFramesConfig* config);
// @return 9 for an MTU other than 1514 and 9014 (nothing run).
CNA_STATUS mvSetMTU(uint32_t portHandle, uint32_t mtu, uint8_t reset);

// ---- capabilities ---------------------------------------------------------------
CNA_STATUS mvGetMTUCaps(uint32_t portHandle, cnaCapsRecord* out);
CNA_STATUS mvGetChecksumOffloadCapabilities(uint32_t portHandle, cnaChecksumOffloadCapabilities* out);
CNA_STATUS mvGetCNAParamSupportInfo(uint32_t portHandle, uint32_t words[4]);
