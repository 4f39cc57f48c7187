#include "wzfuSupportedAdapters.h"

#include "wzfu.h"
#include "wzfuIlt.h"
#include "wzhw.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr size_t kChipTextSize = 192;
constexpr size_t kFcChipTextSize = 24;
constexpr size_t kMaxRevisions = 8;

// Fibre Channel HBA firmware files carry no layout table, only a marker
// "KTP<series>xx?Firmware"; each series stands for fixed adapters.
struct FcSeries {
  const char* code;
  std::vector<uint16_t> devices;
};
const FcSeries kFcSeries[] = {{"07", {0x0706, 0x0707}}, {"09", {0x0709}}};

bool hasMarker(const uint8_t* image, uint32_t size, const char* series) {
  // "KTP" + series + "xx" + any one character + "Firmware"
  constexpr size_t kLength = 3 + 2 + 2 + 1 + 8;
  if (size < kLength) return false;
  for (size_t i = 0; i + kLength <= size; ++i) {
    const uint8_t* p = image + i;
    if (std::memcmp(p, "KTP", 3) == 0 && std::memcmp(p + 3, series, 2) == 0 && std::memcmp(p + 5, "xx", 2) == 0 &&
        std::memcmp(p + 8, "Firmware", 8) == 0)
      return true;
  }
  return false;
}

void collect(std::vector<uint16_t>& list, uint16_t value) {
  if (list.size() >= kMaxRevisions) return;
  for (uint16_t v : list)
    if (v == value) return;
  list.push_back(value);
}

std::string revisionName(uint16_t v, bool dravent) {
  switch (v) {
    case 1: return "A0";
    case 2: return dravent ? "A1, B0" : "B0";
    case 0x54: return "B0";
    case 0x55: return "B1";
    case 0x58: return "C0";
    case 0x5C: return "D0";
    default: {
      char t[8];
      std::snprintf(t, sizeof t, "0x%2.2X", unsigned(v));
      return t;
    }
  }
}

}  // namespace

WZFU_STATUS wzfuGetFirmwareImageSupportedAdapters(wzfuSupportedAdapter** adapters, uint32_t* count,
                                                  const uint8_t* image, uint32_t size) {
  if (adapters == nullptr || count == nullptr) return WZFU_STATUS_FAILURE;
  *count = 0;
  *adapters = nullptr;
  wzfuUseLastLogIfNone();
  const ImageSpan img(image, image ? size : 0);
  if (!wzfuILT_ValidateILTHeader(img)) {
    wzfuLog(WZFU_LOG_ERROR, "wzfuGetFirmwareImageSupportedAdapters: Invalid ILTHeader");
    return WZFU_STATUS_ILT_CORRUPT;
  }
  if (!ILT_CheckSignature(img)) {
    wzfuLog(WZFU_LOG_ERROR, "wzfuGetFirmwareImageSupportedAdapters: Invalid ILTHeader signature");
    return WZFU_STATUS_ILT_CORRUPT;
  }
  const uint16_t lists = ILT_CardTypeList_GetCount(img);
  wzfuLog(WZFU_LOG_TRACE, "wzfuGetFirmwareImageSupportedAdapters: numberOfCardType=%x", lists);
  WZFU_STATUS status = WZFU_STATUS_SUCCESS;
  for (uint16_t i = 0; i < lists && status != WZFU_STATUS_MEMORY_ALLOC_FAILURE; ++i) {
    const ILT_CardTypeList_t* list = ILT_CardTypeList_GetListByIndex(img, i);
    if (list == nullptr) {
      status = WZFU_STATUS_CARD_TYPE_LIST_MISSING;
      continue;
    }
    // The default list counts only when it is the only one.
    if (list->cardType == 0 && lists != 1) continue;
    wzfuLog(WZFU_LOG_TRACE, "wzfuGetFirmwareImageSupportedAdapters: list i=%x list->noEntriesInList=%x", i,
            list->noEntriesInList);
    const ILT_CardTypeList_Entry_t* e = ILT_CardTypeList_GetEntries(list);
    for (uint16_t k = 0; k < list->noEntriesInList; ++k) {
      const wzfuSupportedAdapter rec{e[k].deviceID, e[k].vendorID, e[k].ssdid, e[k].ssvid};
      bool known = false;
      for (uint32_t j = 0; j < *count && !known; ++j)
        known = std::memcmp(&(*adapters)[j], &rec, sizeof rec) == 0;
      if (known) continue;
      auto* grown = static_cast<wzfuSupportedAdapter*>(std::realloc(*adapters, (*count + 1) * sizeof rec));
      if (grown == nullptr) {
        status = WZFU_STATUS_MEMORY_ALLOC_FAILURE;
        break;
      }
      *adapters = grown;
      grown[(*count)++] = rec;
      wzfuLog(WZFU_LOG_TRACE,
              "wzfuGetFirmwareImageSupportedAdapters: added entry sid=%4.4x vid=%4.4x ssid=%4.4x svid=%4.4x",
              rec.deviceID, rec.vendorID, rec.subsysDeviceID, rec.subsysVendorID);
    }
  }
  wzfuLog(WZFU_LOG_TRACE, "wzfuGetFirmwareImageSupportedAdapters: returns %u entries", *count);
  return status;
}

WZFU_STATUS wzfuGetFirmwareImageSupportedAdaptersV2(wzfuSupportedAdapter** adapters, uint32_t* count, char** chipIds,
                                                    const uint8_t* image, uint32_t size) {
  if (chipIds == nullptr) return WZFU_STATUS_FAILURE;
  *chipIds = static_cast<char*>(std::calloc(kChipTextSize, 1));
  if (*chipIds == nullptr) return WZFU_STATUS_MEMORY_ALLOC_FAILURE;
  const WZFU_STATUS status = wzfuGetFirmwareImageSupportedAdapters(adapters, count, image, size);
  if (status != WZFU_STATUS_SUCCESS) {
    wzfuLog(WZFU_LOG_ERROR, "wzfuGetFirmwareImageSupportedAdaptersV2: Failure retrieving cardList");
    std::free(*chipIds);
    *chipIds = nullptr;
    return status;
  }
  bool r4v = false, dravent = false;
  for (uint32_t i = 0; i < *count; ++i) {
    r4v = r4v || wzfuIsR4VDevice((*adapters)[i].deviceID);
    dravent = dravent || wzfuIsDraventDevice((*adapters)[i].deviceID);
  }
  std::vector<uint16_t> revisions;
  const ImageSpan img(image, size);
  const uint16_t regions = ILT_GetRegionCount(img);
  for (uint16_t i = 0; i + 2 <= regions; ++i) {
    const ILT_Region_t* r = wzfuILT_Region_GetRegionByIndex(img, i);
    if (r == nullptr) break;
    collect(revisions, r->chipRevision);
    if (dravent && r->regionType == 0x01) collect(revisions, 1), collect(revisions, 2);
    if (r4v && r->regionType == 0x74) collect(revisions, 0x54);
    if (r4v && r->regionType == 0x97) collect(revisions, 0x58);
  }
  std::string text;
  for (uint16_t v : revisions) {
    if (v == 0) continue;
    if (!text.empty()) text += ", ";
    text += revisionName(v, dravent);
  }
  if (text.empty()) text = "UNKNOWN";
  std::snprintf(*chipIds, kChipTextSize, "%s", text.c_str());
  wzfuLog(WZFU_LOG_TRACE, "wzfuGetFirmwareImageSupportedAdaptersV2 reporting chipID's [%s]", *chipIds);
  return WZFU_STATUS_SUCCESS;
}

WZFU_STATUS wzfuGetFirmwareImageSupportedAdaptersV3(wzfuSupportedAdapter** adapters, uint32_t* count, char** chipIds,
                                                    const uint8_t* image, uint32_t size) {
  if (adapters == nullptr || count == nullptr || chipIds == nullptr) return WZFU_STATUS_FAILURE;
  *count = 0;
  *adapters = nullptr;
  const FcSeries* series = nullptr;
  for (const FcSeries& s : kFcSeries)
    if (image != nullptr && hasMarker(image, size, s.code)) {
      series = &s;
      break;
    }
  if (series == nullptr) return wzfuGetFirmwareImageSupportedAdaptersV2(adapters, count, chipIds, image, size);
  auto* list = static_cast<wzfuSupportedAdapter*>(std::calloc(series->devices.size(), sizeof(wzfuSupportedAdapter)));
  if (list == nullptr) return WZFU_STATUS_MEMORY_ALLOC_FAILURE;
  *chipIds = static_cast<char*>(std::calloc(kFcChipTextSize, 1));
  if (*chipIds == nullptr) {
    std::free(list);
    return WZFU_STATUS_MEMORY_ALLOC_FAILURE;
  }
  for (size_t i = 0; i < series->devices.size(); ++i) list[i] = {series->devices[i], wzhw::kVendorId, 0xFFFF, 0xFFFF};
  std::strcpy(*chipIds, "NA");
  *adapters = list;
  *count = uint32_t(series->devices.size());
  return WZFU_STATUS_SUCCESS;
}
