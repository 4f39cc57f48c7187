// VPD from outside: parsers, searches, checks and updates stay inside the buffer.
#include "FuzzCorpus.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "cnaVpd.h"
#include "wzfuVpd.h"

// Passes one input to both VPD parsers, the field searches, the checks and two UpdateVpdField
// overloads. Results are ignored, so only a crash or sanitizer report marks a failure.
extern "C" int LLVMFuzzerInitialize(int*, char***) { return writeCorpusIfAsked("vpd"); }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<uint8_t> buf(data, data + size);
  const uint32_t n = uint32_t(buf.size());
  // Both parsers are given this one list, so the second starts on what the first left.
  auto list = std::make_unique<vpdKeywordList>();
  cnaGetVPDInfoFromBuffer(buf.data(), n, list.get());
  wzfuGetVPDInfoFromBuf(buf.data(), n, list.get());
  char out[80];
  cnaGetVpdFieldFromBuf(buf.data(), n, "SN", out, sizeof out);
  cnaGetVpdFieldFromBuf(buf.data(), n, "V9", out, 4);
  IsBlankVpd(buf.data(), n);
  verifyVpdChecksum(buf.data(), n);
  char kw[3] = {};
  wzfuFindEmbeddedFFVTag(buf.data(), n, kw);
  std::vector<uint8_t> work = buf;
  UpdateVpdField(work.data(), n, "V9", reinterpret_cast<const uint8_t*>("010203"), 6);
  // Drops the first update's changes so the second starts from the raw input.
  work = buf;
  UpdateVpdField(work.data(), n, "V9", "010203");
  return 0;
}
