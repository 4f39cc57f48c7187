// The three families' merge loops, their dispatchers by region type and the
// component writers. Everything is patched in the update buffer; the image
// is only read.
#include "wzfuCombine.h"

#include "wzfuBootCode.h"
#include "wzfuCardType.h"
#include "wzfuOptionRom.h"

#include <cstring>
#include <optional>

namespace {

using namespace wzfuids;

// What a writer does after copying its component.
enum class Patch : uint8_t {
  None,         // copy only
  Iscsi,        // iSCSI PCI headers
  All,          // every PCI header
  Locator,      // the locator behind the chain
  IscsiLocator, // iSCSI PCI headers, then the locator
  AllLocator,   // every PCI header, then the locator
};

struct CombineRow {
  uint16_t type;
  const char* component;  // announced by the dispatcher
  const char* writer;     // the writer's name in its lines
  Patch patch;
  uint16_t function;      // PCI function the boot code serves (patches only)
  uint8_t failure;
};

constexpr CombineRow kR4VRows[] = {
    {0x07, "FCoE boot code", "UpdateR4VFCoEBootCode", Patch::AllLocator, kR4VFcoe, kCombineBootFailure},
    {0x2E, "NIC boot code", "UpdateR4VNICBootCode", Patch::Locator, 0, kCombineRegionFailure},
    {0x4F, "iSCSI boot code", "UpdateR4ViSCSIBootCode", Patch::IscsiLocator, kR4VIscsi, kCombineIscsiFailure},
    {0x70, "CRBINIT", "UpdateR4VCRBInitRegion", Patch::None, 0, kCombineRegionFailure},
    {0x71, "board configuration", "UpdateR4VBoardConfigRegion", Patch::None, 0, kCombineRegionFailure},
    {0x72, "boot loader", "UpdateR4VBootLoaderRegion", Patch::None, 0, kCombineRegionFailure},
    {0x73, "Lumtune", "UpdateR4VLumTuneRegion", Patch::None, 0, kCombineRegionFailure},
    {0x74, "firmware", "UpdateR4VFirmware", Patch::None, 0, kCombineFirmwareFailure},
    {0x97, "firmware", "UpdateR4VFirmware", Patch::None, 0, kCombineFirmwareFailure},
    {0x78, "function 0 boot code", "UpdateR4VNICBootCode", Patch::Locator, 0, kCombineBootFailure},
    {0x79, "function 1 boot code", "UpdateR4VNICBootCode", Patch::Locator, 0, kCombineBootFailure},
    {0x7A, "function 2 boot code", "UpdateR4VNICPartition", Patch::None, 0, kCombineBootFailure},
    {0x7B, "function 3 boot code", "UpdateR4VNICPartition", Patch::None, 0, kCombineBootFailure},
    {0x7C, "function 4 boot code", "UpdateR4ViSCSIBootCode", Patch::IscsiLocator, kR4VIscsi, kCombineBootFailure},
    {0x7D, "function 5 boot code", "UpdateR4ViSCSIBootCode", Patch::IscsiLocator, kR4VIscsi, kCombineBootFailure},
    {0x7E, "function 6 boot code", "UpdateR4VFCoEBootCode", Patch::AllLocator, kR4VFcoe, kCombineBootFailure},
    {0x7F, "function 7 boot code", "UpdateR4VFCoEBootCode", Patch::AllLocator, kR4VFcoe, kCombineBootFailure},
};

constexpr CombineRow kCorlaRows[] = {
    {0x01, "FC firmware", "UpdateR4VFirmware", Patch::None, 0, kCombineFirmwareFailure},
    {0x07, "FC boot code", "UpdateFCoEBootCodeNoFlt", Patch::All, kCorlaFc, kCombineIscsiFailure},
    {0x2E, "NIC boot code", "UpdateNICBootCodeNoFlt", Patch::None, 0, kCombineRegionFailure},
    {0x4F, "iSCSI boot code", "UpdateiSCSIBootCodeNoFlt", Patch::Iscsi, kCorlaIscsi, kCombineIscsiFailure},
    {0x70, "CRBINIT", "UpdateR4VCRBInitRegion", Patch::None, 0, kCombineRegionFailure},
    {0x72, "boot loader", "UpdateR4VBootLoaderRegion", Patch::None, 0, kCombineRegionFailure},
    {0x73, "Lumtune", "UpdateR4VLumTuneRegion", Patch::None, 0, kCombineRegionFailure},
    {0x97, "firmware", "UpdateR4VFirmware", Patch::None, 0, kCombineFirmwareFailure},
    {0xA2, "FCoE boot code", "UpdateFCoEBootCodeNoFlt", Patch::All, kCorlaFcoe, kCombineBootFailure},
    {0xA4, "FCoE firmware", "UpdateR4VFirmware", Patch::None, 0, kCombineFirmwareFailure},
};

constexpr CombineRow kBrisaRows[] = {
    {0x2E, "NIC boot code", "UpdateNICBootCodeNoFlt", Patch::None, 0, kCombineRegionFailure},
    {0x4F, "iSCSI boot code", "UpdateiSCSIBootCodeNoFlt", Patch::Iscsi, kBrisaIscsi, kCombineIscsiFailure},
    {0x70, "CRBINIT", "UpdateR4VCRBInitRegion", Patch::None, 0, kCombineRegionFailure},
    {0x71, "board configuration", "UpdateR4VBoardConfigRegion", Patch::None, 0, kCombineRegionFailure},
    {0x72, "boot loader", "UpdateR4VBootLoaderRegion", Patch::None, 0, kCombineRegionFailure},
    {0x73, "Lumtune", "UpdateR4VLumTuneRegion", Patch::None, 0, kCombineRegionFailure},
    {0x97, "firmware", "UpdateR4VFirmware", Patch::None, 0, kCombineFirmwareFailure},
    {0xA2, "FCoE boot code", "UpdateFCoEBootCodeNoFlt", Patch::All, kBrisaFcoe, kCombineBootFailure},
    {0xA3, "minidump template", "UpdateTemplateRegion", Patch::None, 0, kCombineBootFailure},
    {0xB1, "reset sequence", "UpdateTemplateRegion", Patch::None, 0, kCombineBootFailure},
};

struct Dispatcher {
  const char* name;  // of the dispatcher
  const char* loop;  // of the merge loop
  std::span<const CombineRow> rows;
};
constexpr Dispatcher kR4V{"CombineR4VImage", "CombineR4VImageComponentsInBuffer", kR4VRows};
constexpr Dispatcher kCorla{"CombineCorlaImage", "CombineCorlaImageComponentsInBuffer", kCorlaRows};
constexpr Dispatcher kBrisa{"wzfuCombineBrisaImage", "CombineBrisaImageComponentsInBuffer", kBrisaRows};

// 1 success, 0 failure, as the writers answer.
int runWriter(const CombineRow& row, std::span<uint8_t> update, ImageSpan image, const ILT_Region_t& record,
              const wzfuHbaInfo& info) {
  const uint32_t offset = ILT_RegionOffset(record);
  const uint32_t length = ILT_RegionSize(record);
  // Both buffers have the image's size; a component must lie inside it.
  if (!wzfuimg::sub(image, offset, length) || update.size() < image.size()) {
    wzfuLog(WZFU_LOG_TRACE, "%s: component at 0x%x of 0x%x bytes lies outside the image", row.writer, offset,
            length);
    return 0;
  }
  std::memcpy(update.data() + offset, image.data() + offset, length);
  const std::span<uint8_t> component = update.subspan(offset, length);
  const bool iscsi = row.patch == Patch::Iscsi || row.patch == Patch::IscsiLocator;
  const bool all = row.patch == Patch::All || row.patch == Patch::AllLocator;
  const bool locator = row.patch == Patch::Locator || row.patch == Patch::IscsiLocator || row.patch == Patch::AllLocator;
  if (iscsi && UpdateiSCSIPciHeaders(component, 0, info.subsystemVendorID, info.subsystemDeviceID, row.function,
                                     info.model) != 0) {
    wzfuLog(WZFU_LOG_TRACE, "%s: UpdateiSCSIPciHeaders failed!", row.writer);
    return 0;
  }
  if (all && UpdateAllPciHeaders(component, 0, info.subsystemVendorID, info.subsystemDeviceID, row.function,
                                 info.model) != 0) {
    wzfuLog(WZFU_LOG_TRACE, "%s: UpdateAllPciHeaders failed!", row.writer);
    return 0;
  }
  if (locator && !wzfuChainLocatorOk(component)) {
    wzfuLog(WZFU_LOG_TRACE, "%s: Unable to validate FLTDS.", row.writer);
    return 0;
  }
  wzfuLog(WZFU_LOG_TRACE, "%s: Finished!", row.writer);
  return 1;
}

uint8_t dispatch(const Dispatcher& d, std::span<uint8_t> update, const ILT_Region_t* record, ImageSpan image,
                 const wzfuHbaInfo* info) {
  if (record == nullptr || info == nullptr) return kCombineRegionFailure;
  wzfuLog(WZFU_LOG_TRACE, "%s: region type=0x%x", d.name, record->regionType);
  for (const CombineRow& row : d.rows) {
    if (row.type != record->regionType) continue;
    wzfuLog(WZFU_LOG_TRACE, "%s: updating %s (region type 0x%x)...", d.name, row.component, row.type);
    if (!runWriter(row, update, image, *record, *info)) return row.failure;
    wzfuLog(WZFU_LOG_TRACE, "%s: %s updated", d.name, row.component);
    return 0;
  }
  wzfuLog(WZFU_LOG_WARNING, "%s: Unrecognized Image Region Type 0x%x", d.name, record->regionType);
  return 0;
}

int16_t combineAll(const Dispatcher& d, std::span<uint8_t> update, ImageSpan image, uint32_t cardType,
                   const wzfuHbaInfo* info) {
  wzfuLog(WZFU_LOG_TRACE, "%s: cardtype %d", d.loop, int(cardType));
  if (info == nullptr) return kCombineRegionFailure;
  int16_t count = 0;
  const uint16_t regions = ILT_GetRegionCount(image);
  for (uint16_t i = 0; i + 2 <= regions; ++i) {
    const ILT_Region_t* r = wzfuILT_Region_GetRegionByIndex(image, i);
    if (r == nullptr) return kCombineRegionFailure;
    if (r->chipRevision != 0 && r->chipRevision != info->chipRevision) continue;
    if (!CardTypeCompare(r->cardTypeMask, uint16_t(cardType))) continue;
    if (const uint8_t rc = dispatch(d, update, r, image, info); rc != 0) {
      wzfuLog(WZFU_LOG_TRACE, "%s: %s failed!", d.loop, d.name);
      return rc;
    }
    ++count;
  }
  if (UdpateTimeStamp(update, image) == 0) {
    wzfuLog(WZFU_LOG_TRACE, "%s: layout table not copied", d.loop);
    return -1;
  }
  wzfuLog(WZFU_LOG_TRACE, "%s: combined/updated %d images for cardtype %d", d.loop, count, int(cardType));
  return count;
}

}  // namespace

uint8_t CombineR4VImage(std::span<uint8_t> update, const ILT_Region_t* record, ImageSpan image,
                        const wzfuHbaInfo* info) {
  return dispatch(kR4V, update, record, image, info);
}
uint8_t CombineCorlaImage(std::span<uint8_t> update, const ILT_Region_t* record, ImageSpan image,
                          const wzfuHbaInfo* info) {
  return dispatch(kCorla, update, record, image, info);
}
uint8_t wzfuCombineBrisaImage(std::span<uint8_t> update, const ILT_Region_t* record, ImageSpan image,
                              const wzfuHbaInfo* info) {
  return dispatch(kBrisa, update, record, image, info);
}

int16_t CombineR4VImageComponentsInBuffer(std::span<uint8_t> update, ImageSpan image, uint32_t cardType,
                                          const wzfuHbaInfo* info) {
  return combineAll(kR4V, update, image, cardType, info);
}
int16_t CombineCorlaImageComponentsInBuffer(std::span<uint8_t> update, ImageSpan image, uint32_t cardType,
                                            const wzfuHbaInfo* info) {
  return combineAll(kCorla, update, image, cardType, info);
}
int16_t CombineBrisaImageComponentsInBuffer(std::span<uint8_t> update, ImageSpan image, uint32_t cardType,
                                            const wzfuHbaInfo* info) {
  return combineAll(kBrisa, update, image, cardType, info);
}
