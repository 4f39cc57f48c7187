// Image layout table: structural check, header checks of both callers,
// chip-revision check, card-type searches and the time-stamp update.
#include "FuzzCorpus.h"
#include "wzfuCardType.h"
#include "wzfuIlt.h"

#include <vector>

extern "C" int LLVMFuzzerInitialize(int*, char***) { return writeCorpusIfAsked("ilt"); }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Own copy of exactly the input, so any read past it is caught.
  std::vector<uint8_t> copy(data, data + size);
  const ImageSpan image(copy.data(), copy.size());
  const uint32_t did = wzhw::kR4VIds[0];
  wzfuILT_ValidateILTHeader(image);
  wzfuValidateILTImageHeader(did, 0x1234, 0xFFFF, image);
  ValidateILTImageHeader(0x1234, 0x5678, image);
  wzfuValidateILTChipVersion(0x54, image);
  ILT_R4VCardTypeList_GetMyCardTypeFromCardList(image, did, 1, 2);
  HowManyImagesForCardType(image, 1, 0x54);
  HowManyImagesForCardType(image, 1, 0, WzfuCopy::RomUpdate);
  for (uint16_t i = 0; i < 4; ++i) ILT_CardTypeList_GetListByIndex(image, i);
  std::vector<uint8_t> dest(size);
  UdpateTimeStamp(std::span<uint8_t>(dest), image);
  return 0;
}
