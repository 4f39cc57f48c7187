// Weak stand-ins of the functions of cnaEnrichPending.h.
#include "cnaEnrichPending.h"

#define CNA_WEAK __attribute__((weak))

extern "C" CNA_WEAK CNA_STATUS cnaGetPortPropertiesV2(uint32_t, cnaPortProperties*, uint8_t) {
  return CNA_STATUS_NOT_SUPPORTED;
}

// The port has no place in the property file yet.
CNA_WEAK CNA_STATUS getPortPropertyIndices(uint32_t, uint32_t* hba, uint32_t* port) {
  if (hba) *hba = 0;
  if (port) *port = 0;
  return CNA_STATUS_NOT_SUPPORTED;
}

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

// Without the teaming library's file-version test no Dravent support is known.
CNA_WEAK uint32_t cna_is_dravent_supported() { return 0; }
