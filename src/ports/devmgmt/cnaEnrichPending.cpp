// Stand-ins of the functions of cnaEnrichPending.h: each answers 29. The
// owner that builds one deletes it here (the link refuses two definitions).
#include "cnaEnrichPending.h"

CNA_STATUS wznicParseJumboFramesConfig(std::stringstream&, cnaJumboFramesConfig*) {
  return CNA_STATUS_NOT_SUPPORTED;
}
CNA_STATUS wznicParseLargeSendOffloadEnabled(std::stringstream&, uint32_t*) { return CNA_STATUS_NOT_SUPPORTED; }
CNA_STATUS wznicParseChecksumOffloadConfig(std::stringstream&, cnaChecksumOffloadConfig*,
                                                    cnaChecksumOffloadConfig*) {
  return CNA_STATUS_NOT_SUPPORTED;
}
CNA_STATUS wznicParseRSSModeEnabled(std::stringstream&, uint8_t*) { return CNA_STATUS_NOT_SUPPORTED; }
CNA_STATUS wznicParseHeaderDataSplitEnabled(std::stringstream&, uint8_t*) { return CNA_STATUS_NOT_SUPPORTED; }
CNA_STATUS wznicParseGiantSendOffloadEnabled(std::stringstream&, uint32_t*) { return CNA_STATUS_NOT_SUPPORTED; }
CNA_STATUS wznicParseWOLConfig(std::stringstream&, cnaWOLConfig*) { return CNA_STATUS_NOT_SUPPORTED; }
CNA_STATUS wznicParsePortVLANID(std::stringstream&, uint32_t*) { return CNA_STATUS_NOT_SUPPORTED; }
