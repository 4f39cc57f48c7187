// The NIC utility (wznic.exe) side of the device-management back-end: the
// parsers of its parameter dump, which the cache enrichment calls, and the
// capabilities it answers. Not built yet: cnaMVWznic.cpp answers 29 for each
// and leaves the output as it found it; the owner's code replaces them there.
#pragma once

#include "cnaCommon.h"
#include "cnaRecords.h"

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
