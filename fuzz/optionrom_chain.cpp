// Option-ROM chains from outside: every walk, check and patch stays inside
// the buffer whatever the headers say.
#include "FuzzCorpus.h"

#include <cstddef>
#include <cstdint>
#include <vector>

#include "wzfuBootPatch.h"
#include "wzfuKtp.h"
#include "wzfuOptionRom.h"

// Runs one input through the option-ROM readers on a const view, then through the updates on
// writable copies. Results are not compared with anything, so a fault shows only as a crash or
// sanitizer report. The work buffer is refilled from buf before each update, so no update sees
// another's changes.
extern "C" int LLVMFuzzerInitialize(int*, char***) { return writeCorpusIfAsked("optionrom_chain"); }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<uint8_t> buf(data, data + size);
  const std::span<const uint8_t> in(buf);
  for (WzfuCopy copy : {WzfuCopy::Library, WzfuCopy::RomUpdate}) {
    FindChainEnd(in, 0, copy);
    ValidateNICPciHeaders(in, 0, 0x0710, copy);
    ValidateFCoEPciHeaders(in, 0, 0x0711, copy);
  }
  ValidateiSCSIPciHeaders(in, 0, 0x8022);
  uint8_t versions[kRomBootSlotsSize] = {};
  GetImageVersions(in, 0, versions, 0x0711);
  RomImage image;
  if (GetHeaderAndData(in, 0, image)) PrintImageHeader(WzfuCopy::Library, image, 0);

  std::vector<uint8_t> work = buf;
  UpdateAllPciHeaders(work, 0, 0x1D5A, 1, 0x0711, "Fuzz Model Text 123");
  work = buf;
  UpdateAllPciHeaders(work, 0, 0x1D5A, 1, 0x0711, "Fuzz", WzfuCopy::RomUpdate);
  work = buf;
  UpdateiSCSIPciHeaders(work, 0, 0x1D5A, 1, 0x8022, "Fuzz");
  work = buf;
  wzfuComputeChecksum(1, work, 0);
  // The three checks read work as wzfuComputeChecksum left it, with no fresh copy in between.
  Validate(work, "0711", 0);
  wzfuValidateFCode(work, "0702", 0, 0);
  wzfuValidateEFI(work, "0711", 0);
  // The old chain is the second half of the input.
  work = buf;
  // Holds the whole input in reverse byte order, so both images share the one length passed.
  std::vector<uint8_t> old(buf.rbegin(), buf.rend());
  if (!work.empty()) wzfuPreserveKTPDefaults(old.data(), work.data(), uint32_t(work.size()));
  return 0;
}
