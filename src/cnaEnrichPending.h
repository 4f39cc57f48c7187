// Functions of other units that the cache enrichment calls: the port front
// end, the demo back-end's property indices, the NIC utility's parameter
// parsers of the device-management back-end and the teaming library's
// Dravent test. cnaEnrichPending.cpp gives a weak stand-in of each that does
// the least and reports that it did not do the work; the owner's definition
// (same signature) replaces it at link time. Delete both files then.
#pragma once

#include "cnaCommon.h"
#include "cnaMVCache.h"
#include "cnaPending.h"

#include <cstdint>
#include <sstream>

struct cnaWOLConfig;
struct cnaChecksumOffloadConfig;

extern "C" CNA_STATUS cnaGetPortPropertiesV2(uint32_t portHandle, cnaPortProperties* properties, uint8_t live);
CNA_STATUS getPortPropertyIndices(uint32_t portHandle, uint32_t* hba, uint32_t* port);

CNA_STATUS wznicParseJumboFramesConfig(std::stringstream& dump, cnaJumboFramesConfig* out);
CNA_STATUS wznicParseLargeSendOffloadEnabled(std::stringstream& dump, uint32_t* mask);
CNA_STATUS wznicParseChecksumOffloadConfig(std::stringstream& dump, cnaChecksumOffloadConfig* record,
                                           cnaChecksumOffloadConfig* second);
CNA_STATUS wznicParseRSSModeEnabled(std::stringstream& dump, uint8_t* enabled);
CNA_STATUS wznicParseHeaderDataSplitEnabled(std::stringstream& dump, uint8_t* enabled);
CNA_STATUS wznicParseGiantSendOffloadEnabled(std::stringstream& dump, uint32_t* mask);
CNA_STATUS wznicParseWOLConfig(std::stringstream& dump, cnaWOLConfig* out);
CNA_STATUS wznicParsePortVLANID(std::stringstream& dump, uint32_t* vlanId);

// 1 when the NIC driver is recent enough for Dravent adapters, else 0.
uint32_t cna_is_dravent_supported();
