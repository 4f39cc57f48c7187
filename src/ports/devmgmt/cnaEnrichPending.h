// The NIC utility's parameter parsers of the device-management back-end,
// which the cache enrichment calls and no unit has built yet.
// cnaEnrichPending.cpp gives a stand-in of each that does the least and
// reports that it did not do the work. Delete both files when the owner lands.
#pragma once

#include "cnaCommon.h"
#include "cnaMVCache.h"
#include "cnaRecords.h"
#include "cnaVkPending.h"  // getPortPropertyIndices

#include <cstdint>
#include <sstream>

struct cnaWOLConfig;
struct cnaChecksumOffloadConfig;


CNA_STATUS wznicParseJumboFramesConfig(std::stringstream& dump, cnaJumboFramesConfig* out);
CNA_STATUS wznicParseLargeSendOffloadEnabled(std::stringstream& dump, uint32_t* mask);
CNA_STATUS wznicParseChecksumOffloadConfig(std::stringstream& dump, cnaChecksumOffloadConfig* record,
                                           cnaChecksumOffloadConfig* second);
CNA_STATUS wznicParseRSSModeEnabled(std::stringstream& dump, uint8_t* enabled);
CNA_STATUS wznicParseHeaderDataSplitEnabled(std::stringstream& dump, uint8_t* enabled);
CNA_STATUS wznicParseGiantSendOffloadEnabled(std::stringstream& dump, uint32_t* mask);
CNA_STATUS wznicParseWOLConfig(std::stringstream& dump, cnaWOLConfig* out);
CNA_STATUS wznicParsePortVLANID(std::stringstream& dump, uint32_t* vlanId);
