// Transceiver pages from outside: any length of A0h/A2h pages decodes into
// the media and sensor records, or is refused, without a read past the
// pages; the record texts keep their terminators.
#include "FuzzCorpus.h"
#include "cnaTransceiver.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  std::string sfp(512, '\0');
  sfp[0] = 0x03;   // SFP
  sfp[3] = 0x10;   // 10G base-SR
  sfp[12] = 0x67;  // nominal rate
  std::memcpy(&sfp[20], "TARVEX          ", 16);
  std::memcpy(&sfp[40], "TX-SFP-10G-SR   ", 16);
  std::memcpy(&sfp[68], "SN0123456789    ", 16);
  sfp[92] = 0x68;  // diagnostics implemented, internally calibrated
  for (size_t i = 256; i < 512; ++i) sfp[i] = char(i * 5);
  std::string external = sfp;
  external[92] = 0x50;  // externally calibrated
  return writeInputsIfAsked({sfp, external, sfp.substr(0, 96), sfp.substr(0, 93)});
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // A copy of its own size, so a read past the pages is a report.
  std::vector<uint8_t> pages(data, data + size);
  TransceiverDMIMedia media;
  TransceiverDMISensors sensors;
  if (cnaDecodeTransceiverPages(pages.data(), size, &media, &sensors) == 0) {
    for (auto [text, room] : {std::pair{media.Vendor, sizeof media.Vendor}, {media.MediaType, sizeof media.MediaType},
                              {media.PartNumber, sizeof media.PartNumber}, {media.Revision, sizeof media.Revision},
                              {media.SerialNumber, sizeof media.SerialNumber}})
      if (!terminatedWithin(text, room)) std::abort();
  }
  cnaDecodeTransceiverPages(pages.data(), size, &media, nullptr);
  cnaDecodeTransceiverPages(pages.data(), size, nullptr, &sensors);
  return 0;
}
