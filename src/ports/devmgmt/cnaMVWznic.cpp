// The wznic.exe parsers of the device-management back-end. Not built yet:
// each answers 29 and leaves its output untouched.
#include "cnaMVWznic.h"

CNA_STATUS wznicParseJumboFramesConfig(std::stringstream&, cnaJumboFramesConfig*) {
  return kCnaNotBuiltYet;
}
CNA_STATUS wznicParseLargeSendOffloadEnabled(std::stringstream&, uint32_t*) { return kCnaNotBuiltYet; }
CNA_STATUS wznicParseChecksumOffloadConfig(std::stringstream&, cnaChecksumOffloadConfig*,
                                           cnaChecksumOffloadConfig*) {
  return kCnaNotBuiltYet;
}
CNA_STATUS wznicParseRSSModeEnabled(std::stringstream&, uint8_t*) { return kCnaNotBuiltYet; }
CNA_STATUS wznicParseHeaderDataSplitEnabled(std::stringstream&, uint8_t*) { return kCnaNotBuiltYet; }
CNA_STATUS wznicParseGiantSendOffloadEnabled(std::stringstream&, uint32_t*) { return kCnaNotBuiltYet; }
CNA_STATUS wznicParseWOLConfig(std::stringstream&, cnaWOLConfig*) { return kCnaNotBuiltYet; }
CNA_STATUS wznicParsePortVLANID(std::stringstream&, uint32_t*) { return kCnaNotBuiltYet; }
