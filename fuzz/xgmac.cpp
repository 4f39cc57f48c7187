// The driver's XGMAC counter buffer from outside: any length decodes or is
// refused without a sanitizer report; only the two driver sizes are taken.
#include "FuzzCorpus.h"
#include "cnaMVWmi.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  std::string narrow(356, '\0'), wide(712, '\0');
  for (size_t i = 0; i < narrow.size(); ++i) narrow[i] = char(i * 7);
  for (size_t i = 0; i < wide.size(); ++i) wide[i] = char(i * 13);
  return writeInputsIfAsked({narrow, wide, std::string(355, '\x01')});
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // A copy of its own size, so a read past the buffer is a report.
  std::vector<uint8_t> buffer(data, data + size);
  cnaXGMACStatistics out;
  std::memset(&out, 0, sizeof out);
  const bool took = mvXGMACFromDriverBuffer(buffer.data(), uint32_t(size), &out);
  if (took != (size == 356 || size == 712)) std::abort();
  return 0;
}
