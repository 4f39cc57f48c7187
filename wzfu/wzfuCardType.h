// Matching the card-type lists of an image layout table against an adapter's
// PCI IDs, and the regions that apply to a card type. The update path's
// behaviour drops the device ID and the chip revision.
#pragma once

#include "wzfuIlt.h"

int ILT_CardTypeList_CompareSignature(const ILT_CardTypeList_Entry_t* entry, uint32_t deviceID, uint32_t ssdid,
                                      uint32_t ssvid, WzfuCopy copy = WzfuCopy::Library);
int CardTypeCompare(uint16_t cardTypeMask, uint16_t cardType, WzfuCopy copy = WzfuCopy::Library);
int SearchSignatureInDefaultCardList(ImageSpan image, uint32_t deviceID, uint32_t ssdid, uint32_t ssvid,
                                     WzfuCopy copy = WzfuCopy::Library);
int16_t ILT_CardTypeList_GetMyCardTypeFromCardList(ImageSpan image, uint32_t deviceID, uint32_t ssdid,
                                                   uint32_t ssvid, WzfuCopy copy = WzfuCopy::Library);
int16_t ILT_R4VCardTypeList_GetMyCardTypeFromCardList(ImageSpan image, uint32_t deviceID, uint32_t ssdid,
                                                      uint32_t ssvid);
int8_t HowManyImagesForCardType(ImageSpan image, int16_t cardType, uint16_t chipRevision,
                                WzfuCopy copy = WzfuCopy::Library);
