// Weak stand-ins of the functions of cnaEnrichPending.h.
#include "cnaEnrichPending.h"

#define CNA_WEAK __attribute__((weak))

CNA_WEAK CNA_STATUS wznicParseJumboFramesConfig(std::stringstream&, cnaJumboFramesConfig*) {
  return CNA_STATUS_NOT_SUPPORTED;
}
CNA_WEAK CNA_STATUS wznicParseLargeSendOffloadEnabled(std::stringstream&, uint32_t*) { return CNA_STATUS_NOT_SUPPORTED; }
CNA_WEAK CNA_STATUS wznicParseChecksumOffloadConfig(std::stringstream&, cnaChecksumOffloadConfig*,
                                                    cnaChecksumOffloadConfig*) {
  return CNA_STATUS_NOT_SUPPORTED;
}
CNA_WEAK CNA_STATUS wznicParseRSSModeEnabled(std::stringstream&, uint8_t*) { return CNA_STATUS_NOT_SUPPORTED; }
CNA_WEAK CNA_STATUS wznicParseHeaderDataSplitEnabled(std::stringstream&, uint8_t*) { return CNA_STATUS_NOT_SUPPORTED; }
CNA_WEAK CNA_STATUS wznicParseGiantSendOffloadEnabled(std::stringstream&, uint32_t*) { return CNA_STATUS_NOT_SUPPORTED; }
CNA_WEAK CNA_STATUS wznicParseWOLConfig(std::stringstream&, cnaWOLConfig*) { return CNA_STATUS_NOT_SUPPORTED; }
CNA_WEAK CNA_STATUS wznicParsePortVLANID(std::stringstream&, uint32_t*) { return CNA_STATUS_NOT_SUPPORTED; }
