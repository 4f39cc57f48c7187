// Firmware component checks through the per-family region checks and walks.
#include "FuzzCorpus.h"
#include "wzfuCardType.h"
#include "wzfuImageValidation.h"

#include <vector>

extern "C" int LLVMFuzzerInitialize(int*, char***) { return writeCorpusIfAsked("components"); }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // A heap block of exactly the input's length lets the address sanitizer catch a read even one
  // byte past the end.
  std::vector<uint8_t> copy(data, data + size);
  const ImageSpan image(copy.data(), copy.size());
  wzfuImageVersions v{};
  romUpdateImageVersions rv{};
  const uint32_t devices[] = {wzhw::kR4VIds[0], wzhw::kCorlaIds[0], wzhw::kBrisaIds[0], wzhw::kDraventAdapterId};
  // v is reused for each family and never read here, so only a crash or sanitizer report counts.
  for (uint32_t did : devices) ValidateImageComponents(did, 0x54, image, 0, 1, &v);
  ValidateImageComponents(image, 0, 1, &rv);
  wzfuGetImageFWVersions(image, &v);
  return 0;
}
