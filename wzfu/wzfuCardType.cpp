// Card-type matching of an image layout table against an adapter.
#include "wzfuCardType.h"

namespace {

using namespace wzfuimg;

// A subsystem field disagrees only when both sides name a value and differ;
// the update path does not take the adapter's 0xFFFF as a wildcard.
bool subsystemAgrees(uint16_t entryValue, uint32_t adapterValue, WzfuCopy copy) {
  if (entryValue == 0xFFFF) return true;
  if (copy == WzfuCopy::Library && adapterValue >= 0xFFFF) return true;
  return entryValue == adapterValue;
}

struct Family {
  bool (*test)(uint32_t);
  const char* name;
};
constexpr Family kFamilies[] = {
    {isDravent, "Dravent"}, {isR4V, "R4V"}, {isCorla, "Corla"}, {isBrisa, "Brisa"}};

}  // namespace

int ILT_CardTypeList_CompareSignature(const ILT_CardTypeList_Entry_t* entry, uint32_t deviceID, uint32_t ssdid,
                                      uint32_t ssvid, WzfuCopy copy) {
  const char* p = "ILT_CardTypeList_CompareSignature: ";
  wzfuImageLog(copy, wzfuimg::kTrace, "%sEnter...", p);
  if (copy == WzfuCopy::Library)
    wzfuImageLog(copy, wzfuimg::kTrace, "%sAdapter did=0x%04x ssdid=0x%04x ssvid=0x%04x", p, deviceID, ssdid, ssvid);
  else
    wzfuImageLog(copy, wzfuimg::kTrace, "%sAdapter ssdid=0x%04x ssvid=0x%04x", p, ssdid, ssvid);
  if (!entry) return 0;
  wzfuImageLog(copy, wzfuimg::kTrace, "%sImage KTP deviceID=0x%x vendorID=0x%x", p, entry->deviceID, entry->vendorID);
  wzfuImageLog(copy, wzfuimg::kTrace, "%sImage ssdid=0x%x ssvid=0x%x", p, entry->ssdid, entry->ssvid);
  const bool subsystemMatch =
      subsystemAgrees(entry->ssdid, ssdid, copy) && subsystemAgrees(entry->ssvid, ssvid, copy);
  const bool makerVendor = entry->vendorID == wzhw::kVendorId;
  int result = 0;
  if (copy == WzfuCopy::Library) {
    for (const Family& f : kFamilies) {
      if (f.test(deviceID) && f.test(entry->deviceID) && makerVendor && subsystemMatch) {
        wzfuImageLog(copy, wzfuimg::kTrace, "%sMatched %s card type", p, f.name);
        result = 1;
      }
    }
  } else {
    const uint16_t did = entry->deviceID;
    const bool dravent = (did == wzfuids::kDraventNic || did == wzfuids::kDraventFcoe) && makerVendor;
    const bool r4v = did == wzfuids::kR4VNic || did == wzfuids::kR4VFcoe;
    if ((dravent || r4v) && makerVendor && subsystemMatch) {
      wzfuImageLog(copy, wzfuimg::kTrace, "%sMatched card type", p);
      result = 1;
    }
  }
  wzfuImageLog(copy, wzfuimg::kTrace, "%sreturn %d", p, result);
  return result;
}

int CardTypeCompare(uint16_t cardTypeMask, uint16_t cardType, WzfuCopy copy) {
  const char* name = copy == WzfuCopy::Library ? "CardTypeCompare" : "CardTypeComapre";
  const uint16_t mask = cardTypeMask & 0x7FFF;
  const uint16_t type = cardType & 0x7FFF;
  if (mask == 0) return 1;
  for (int bit = 0; bit < 15; ++bit) {
    if ((mask >> bit) & (type >> bit) & 1) {
      wzfuImageLog(copy, wzfuimg::kTrace, "%s: %d vs %d passed", name, cardTypeMask, cardType);
      return 1;
    }
  }
  wzfuImageLog(copy, wzfuimg::kTrace, "%s: %d vs %d failed", name, cardTypeMask, cardType);
  return 0;
}

int SearchSignatureInDefaultCardList(ImageSpan image, uint32_t deviceID, uint32_t ssdid, uint32_t ssvid,
                                     WzfuCopy copy) {
  const uint16_t lists = ILT_CardTypeList_GetCount(image);
  wzfuImageLog(copy, wzfuimg::kTrace, "SearchSignatureInDefaultCardList: NumberOfCardTypeList=%d", lists);
  int result = 0;
  for (uint16_t i = 0; i < lists; ++i) {
    const ILT_CardTypeList_t* list = ILT_CardTypeList_GetListByIndex(image, i);
    if (!list) break;  // the rest of the lists lie outside the buffer
    wzfuImageLog(copy, wzfuimg::kTrace, "SearchSignatureInDefaultCardList: ListForCardType=0x%x", list->cardType);
    if (list->cardType != 0) continue;
    const ILT_CardTypeList_Entry_t* entries = ILT_CardTypeList_GetEntries(list);
    for (uint16_t e = 0; e < list->noEntriesInList; ++e) {
      wzfuImageLog(copy, wzfuimg::kTrace, "Searching List for CardType : CardType=0x%x Entry=0x%x", list->cardType, e);
      if (ILT_CardTypeList_CompareSignature(&entries[e], deviceID, ssdid, ssvid, copy)) {
        result = 1;
        break;
      }
    }
  }
  wzfuImageLog(copy, wzfuimg::kTrace, "SearchSignatureInDefaultCardList: return %d", result);
  return result;
}

namespace {

int16_t findCardType(ImageSpan image, uint32_t deviceID, uint32_t ssdid, uint32_t ssvid, WzfuCopy copy,
                     const char* p, bool skipDefault) {
  const uint16_t lists = ILT_CardTypeList_GetCount(image);
  wzfuImageLog(copy, wzfuimg::kTrace, "%snumberOfCardType=%x", p, lists);
  for (uint16_t i = 0; i < lists; ++i) {
    const ILT_CardTypeList_t* list = ILT_CardTypeList_GetListByIndex(image, i);
    if (!list) break;
    if (skipDefault && list->cardType == 0 && (copy == WzfuCopy::RomUpdate || lists > 1)) continue;
    wzfuImageLog(copy, wzfuimg::kTrace, "%si=%x list->noEntriesInList=%x", p, i, list->noEntriesInList);
    const ILT_CardTypeList_Entry_t* entries = ILT_CardTypeList_GetEntries(list);
    for (uint16_t e = 0; e < list->noEntriesInList; ++e) {
      wzfuImageLog(copy, wzfuimg::kTrace, "%sCardType=%x Entry=%x", p, list->cardType, e);
      if (ILT_CardTypeList_CompareSignature(&entries[e], deviceID, ssdid, ssvid, copy)) {
        wzfuImageLog(copy, wzfuimg::kTrace, "%sreturns with card type=%x", p, list->cardType);
        return int16_t(list->cardType);
      }
    }
  }
  wzfuImageLog(copy, wzfuimg::kTrace, "%sreturns with card type=%x", p, -1);
  return -1;
}

}  // namespace

int16_t ILT_CardTypeList_GetMyCardTypeFromCardList(ImageSpan image, uint32_t deviceID, uint32_t ssdid,
                                                   uint32_t ssvid, WzfuCopy copy) {
  return findCardType(image, deviceID, ssdid, ssvid, copy, "ILT_CardTypeList_GetMyCardTypeFromCardList: ", true);
}

int16_t ILT_R4VCardTypeList_GetMyCardTypeFromCardList(ImageSpan image, uint32_t deviceID, uint32_t ssdid,
                                                      uint32_t ssvid) {
  return findCardType(image, deviceID, ssdid, ssvid, WzfuCopy::Library,
                      "ILT_R4VCardTypeList_GetMyCardTypeFromCardList: ", false);
}

int8_t HowManyImagesForCardType(ImageSpan image, int16_t cardType, uint16_t chipRevision, WzfuCopy copy) {
  wzfuImageLog(copy, wzfuimg::kTrace, "HowManyImagesForCardType: for cardtype %d", cardType);
  const uint16_t count = ILT_GetRegionCount(image);
  const uint16_t type = cardType < 0 ? 0 : uint16_t(cardType);
  int8_t images = 0;
  for (uint16_t i = 0; i + 2 <= count; ++i) {
    const ILT_Region_t* r = wzfuILT_Region_GetRegionByIndex(image, i, copy);
    if (!r) break;  // region records past the end of the buffer
    if (copy == WzfuCopy::Library && r->chipRevision != 0 && r->chipRevision != chipRevision) continue;
    if (CardTypeCompare(r->cardTypeMask, type, copy)) images = int8_t(images + 1);
  }
  wzfuImageLog(copy, wzfuimg::kTrace, "HowManyImagesForCardType: %d images for cardtype %d", images, cardType);
  return images;
}
