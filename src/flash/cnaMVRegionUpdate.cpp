// The multi-boot image update of a Dravent FCoE function through the
// device-management library: the image is checked against the adapter, a
// copy is made with the boot code patched for it, and its regions are
// written in a fixed order; then the VPD versions follow.
#include "cnaOptionRomUpdate.h"

#include "cnaImageFile.h"
#include "cnaUtil.h"
#include "cnaWZMIVO.h"
#include "plat/clock.h"
#include "wzfuBootCode.h"
#include "wzfuCardType.h"
#include "wzfuIlt.h"
#include "wzfuImageValidation.h"
#include "wzfuOptionRom.h"
#include "wzhw.h"

#include <algorithm>
#include <cstdarg>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <new>
#include <vector>

namespace {

constexpr uint32_t kBusyTries = 10;
constexpr WzfuCopy kCopy = WzfuCopy::RomUpdate;

using Bytes = std::vector<uint8_t>;

// The regions in the order of writing, with their names in the traces.
struct RegionRow {
  uint32_t code;
  const char* name;
  bool fc;            // written by the FC routine, else the Ethernet one
  bool tableBehind;   // the image layout table follows the component
  uint32_t sleepMs;
  int32_t failure;
};
constexpr RegionRow kRegionRows[kRegionUpdateCount] = {
    {0x2E, "NIC_BOOT_CODE_FCOE", false, true, 1000, 455},
    {0x41, "MPI_CONFIG_PARAMS", false, false, 1000, 460},
    {0x45, "EDC_PHY_FW_FCOE", false, false, 1000, 457},
    {0x40, "MPI_RISC_FW_FCOE", false, false, 10000, 456},
    {0x07, "BOOT_CODE_FCOE", true, true, 1000, 458},
    {0x01, "UNCPMPRESSED_FW_FCOE", true, false, 1000, 459},
};
constexpr uint32_t kEdcRegion = 0x45;

// A formatted message of at most 255 characters, reported once.
struct Message {
  char text[256] = "";
  void set(const char* format, ...) __attribute__((format(printf, 2, 3))) {
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
  }
  void report() const {
    if (text[0] != '\0') VOLILogMessage(kRomReport, "%s", text);
  }
};

std::span<uint8_t> componentIn(std::span<uint8_t> buffer, const ILT_Region_t& record) {
  const uint64_t offset = ILT_RegionOffset(record), size = ILT_RegionSize(record);
  if (offset > buffer.size() || size > buffer.size() - offset) return {};
  return buffer.subspan(size_t(offset), size_t(size));
}

// Copies the record's component from the image into the combined image at
// the same place; false when it does not lie inside both.
bool copyComponent(std::span<uint8_t> combined, ImageSpan image, const ILT_Region_t& record) {
  const auto from = ILT_RegionData(image, record);
  const std::span<uint8_t> to = componentIn(combined, record);
  if (!from || to.size() != from->size() || to.empty()) return false;
  std::memcpy(to.data(), from->data(), from->size());
  return true;
}

uint8_t UpdateFirmware(std::span<uint8_t> combined, ImageSpan image, const ILT_Region_t& record) {
  if (!copyComponent(combined, image, record)) return 0;
  VOLILogMessage(kRomTrace, "UpdateFirmware: Finished!");
  return 1;
}

uint8_t UpdateMPIConfigParams(std::span<uint8_t> combined, ImageSpan image, const ILT_Region_t& record) {
  if (!copyComponent(combined, image, record)) return 0;
  VOLILogMessage(kRomTrace, "UpdateMPIConfigParams: Finished!");
  return 1;
}

// The chain is walked only inside its component: an image running past it
// has no end there, and a locator behind the end must fit the component.
uint8_t UpdateNICBootCode(std::span<uint8_t> combined, ImageSpan image, const ILT_Region_t& record) {
  if (!copyComponent(combined, image, record)) return 0;
  if (!wzfuChainLocatorOk(componentIn(combined, record), kCopy)) {
    VOLILogMessage(kRomTrace, "UpdateNICBootCode: Unable to validate FLTDS.");
    return 0;
  }
  VOLILogMessage(kRomTrace, "UpdateNICBootCode: Finished!");
  return 1;
}

uint8_t UpdateFCoEBootCode(std::span<uint8_t> combined, ImageSpan image, const ILT_Region_t& record,
                           const OptionROMRequest& request, uint16_t deviceId) {
  if (!copyComponent(combined, image, record)) return 0;
  const std::span<uint8_t> chain = componentIn(combined, record);
  if (UpdateAllPciHeaders(chain, 0, request.subsysVendorId, request.subsysDeviceId, deviceId, request.model, kCopy) !=
      0) {
    VOLILogMessage(kRomTrace, "UpdateFCoEBootCode: Failed!");
    return 0;
  }
  if (!wzfuChainLocatorOk(chain, kCopy)) {
    VOLILogMessage(kRomTrace, "UpdateFCoEBootCode: Unable to validate FLTDS.");
    return 0;
  }
  VOLILogMessage(kRomTrace, "UpdateFCoEBootCode: Finished!");
  return 1;
}

int8_t CombineImage(std::span<uint8_t> combined, const ILT_Region_t& record, ImageSpan image,
                    const OptionROMRequest& request) {
  switch (record.regionType) {
    case 0x01: return UpdateFirmware(combined, image, record) ? 0 : -19;
    case 0x07: return UpdateFCoEBootCode(combined, image, record, request, wzhw::kDraventConvergedId) ? 0 : -18;
    case 0x2E: return UpdateNICBootCode(combined, image, record) ? 0 : -15;
    case 0x40: return UpdateFirmware(combined, image, record) ? 0 : -16;
    case 0x41: return UpdateMPIConfigParams(combined, image, record) ? 0 : -20;
    case 0x45: return UpdateFirmware(combined, image, record) ? 0 : -17;
    default: VOLILogMessage(kRomTrace, "CombineImage: [ERROR] Unrecognized Image Type...\n"); return -2;
  }
}

uint32_t layoutSizeOf(const std::vector<MVLayoutEntry>& layout, uint32_t region) {
  for (const MVLayoutEntry& e : layout)
    if (e.region == region) return e.size;
  // No such region: a buffer of the library's VPD size, which the read leaves blank.
  return wzmivo::kVpdSize;
}

// The image whole, from the caller's buffer or the file; 0 or the failure
// with its message formed.
int32_t readImage(const char* path, const uint8_t* buffer, uint32_t size, Bytes& image, Message& message) {
  if (buffer != nullptr && size != 0) {
    try {
      image.assign(buffer, buffer + size);
    } catch (const std::bad_alloc&) {
      message.set("Unable to allocate memory for read buffer!");
      return kRomNoMemory;
    }
    return 0;
  }
  if (path == nullptr) return kRomFileOpen;
  switch (cnaReadImageFile(path, image, kMaxImageFileBytes)) {
    case ImageFileResult::Ok: break;
    case ImageFileResult::OpenFailed: return kRomFileOpen;
    case ImageFileResult::NoMemory: message.set("Unable to allocate memory for read buffer!"); return kRomNoMemory;
    case ImageFileResult::SeekFailed:
    case ImageFileResult::TooLarge:
    case ImageFileResult::ShortRead:
      message.set("Selected file (%s) appears to be corrupted!", path);
      return kRomFileSize;
  }
  VOLILogMessage(kRomTrace, "CNAOptionROMRegionUpdate: Multiboot image file size=%d", int(image.size()));
  return 0;
}

// Writes every component of the region order that the card type and the
// layout have; stops at the first failed write.
int32_t writeRegions(MIVODevice* device, std::span<uint8_t> combined, uint16_t cardType,
                     const std::vector<MVLayoutEntry>& layout, uint32_t regionArgument, Message& message) {
  uint32_t sequence[kRegionUpdateCount];
  GetRegionUpdateSequence(sequence);
  const ImageSpan view(combined.data(), combined.size());
  const uint16_t records = ILT_GetRegionCount(view);
  const uint32_t tableLength = ILT_GetTableLength(view);
  const bool edc = isEDCUpdateSupported(device) != 0;
  int32_t status = 0;
  for (uint32_t code : sequence) {
    const RegionRow* row = nullptr;
    for (const RegionRow& r : kRegionRows)
      if (r.code == code) row = &r;
    for (uint16_t i = 0; status == 0 && i + 2 <= records; ++i) {
      const ILT_Region_t* record = wzfuILT_Region_GetRegionByIndex(view, i, kCopy);
      if (record == nullptr) break;
      if (!CardTypeCompare(record->cardTypeMask, cardType, kCopy)) {
        VOLILogMessage(kRomTrace, "CNAOptionROMRegionUpdate: Skipping ILT region 0x%x", record->regionType);
        continue;
      }
      if (record->regionType != code) continue;
      if (code == kEdcRegion && !edc) continue;
      const std::span<uint8_t> component = componentIn(combined, *record);
      for (const MVLayoutEntry& entry : layout) {
        if (status != 0) break;
        if (entry.region != code) continue;
        const size_t behind = row->tableBehind ? tableLength : 0;
        if (component.size() + behind > entry.size || behind > combined.size()) {
          // Nothing of a component that does not fit its region is written.
          message.set("Flash update failed on this HBA (Instance %lu): region 0x%x of the image (%lu bytes) does "
                      "not fit the adapter's region (%u bytes)!",
                      (unsigned long)device->DeviceNumber, code, (unsigned long)(component.size() + behind),
                      entry.size);
          status = row->failure;
          break;
        }
        Bytes region;
        try {
          region.assign(entry.size, 0xFF);
        } catch (const std::bad_alloc&) {
          // A region that cannot be buffered is not written: the update failed.
          message.set("Unable to allocate memory for read buffer!");
          status = row->failure;
          break;
        }
        std::memcpy(region.data(), component.data(), component.size());
        if (behind) std::memcpy(region.data() + component.size(), combined.data(), behind);
        const uint32_t st = row->fc ? FCUpdateOptionRom(device, region.data(), code, entry.size, int32_t(regionArgument))
                                    : EthernetUpdateOptionRom(device, region.data(), code, entry.size,
                                                              int32_t(regionArgument));
        if (st != 0) {
          message.set("Flash update failed on this HBA (Instance %lu) with error (0x%x) (%s)!",
                      (unsigned long)device->DeviceNumber, st, mvMVGetErrorString(st));
          status = row->failure;
        } else {
          VOLILogMessage(kRomTrace, "CNAOptionROMRegionUpdate: Region 0x%x (%s) successfully updated.", code, row->name);
        }
        plat::sleepMs(row->sleepMs);
      }
    }
    if (status != 0) break;
  }
  return status;
}

}  // namespace

void GetRegionUpdateSequence(uint32_t (&sequence)[kRegionUpdateCount]) {
  for (size_t i = 0; i < kRegionUpdateCount; ++i) sequence[i] = kRegionRows[i].code;
}

int32_t readOptionRomLayout(const MIVODevice* device, std::vector<MVLayoutEntry>& out, uint32_t* libraryStatus) {
  out.clear();
  *libraryStatus = 0;
  struct {
    wzmivo::OptionRomLayout head;
    uint32_t room[2];
  } first{};
  first.head.count = 1;
  const uint32_t st1 = mvMVGetOptionRomLayout(device->DeviceHandle, 0, &first.head);
  VOLILogMessage(kRomTrace, "readOptionRomLayout: first mvMVGetOptionRomLayout returns 0x%x, count=%u", st1,
                 first.head.count);
  const uint32_t count = first.head.count;
  std::vector<uint8_t> record;
  try {
    record.assign(size_t(count == 0 ? 0 : count - 1) * sizeof(wzmivo::OptionRomLayoutEntry) + 16, 0);
  } catch (const std::bad_alloc&) {
    return kRomNoMemory;
  }
  auto* layout = reinterpret_cast<wzmivo::OptionRomLayout*>(record.data());
  layout->count = count;
  if (uint32_t st = mvMVGetOptionRomLayout(device->DeviceHandle, 0, layout); st != MV_STATUS_SUCCESS) {
    *libraryStatus = st;
    return kRomNoLayout;
  }
  // Only the entries the record has room for are read, whatever count says now.
  const uint32_t n = std::min(layout->count, count);
  if (n == 0) return kRomNoRegion;
  for (uint32_t i = 0; i < n; ++i) {
    wzmivo::OptionRomLayoutEntry e;
    std::memcpy(&e, record.data() + offsetof(wzmivo::OptionRomLayout, entries) + i * sizeof e, sizeof e);
    out.push_back({e.region, e.length});
  }
  return 0;
}

// The expected count is the caller's to compare with the answer.
int16_t CombineImageComponentsInBuffer(std::span<uint8_t> combined, ImageSpan image, uint16_t /*expected*/,
                                       uint16_t cardType, OptionROMRequest request) {
  VOLILogMessage(kRomTrace, "CombineImageComponentsInBuffer: for cardtype %d", cardType);
  const uint16_t records = ILT_GetRegionCount(image);
  int16_t combinedCount = 0;
  for (uint16_t i = 0; i + 2 <= records; ++i) {
    const ILT_Region_t* record = wzfuILT_Region_GetRegionByIndex(image, i, kCopy);
    if (record == nullptr) return -2;
    if (!CardTypeCompare(record->cardTypeMask, cardType, kCopy)) continue;
    if (int8_t code = CombineImage(combined, *record, image, request); code != 0) {
      VOLILogMessage(kRomTrace, "CombineImageComponentsInBuffer: Update failed!");
      return code;
    }
    ++combinedCount;
  }
  if (!UdpateTimeStamp(combined, image, kCopy)) return -1;
  VOLILogMessage(kRomTrace, "CombineImageComponentsInBuffer: combined/updated %d images for cardtype %d", combinedCount,
                 cardType);
  return combinedCount;
}

void PrintHbaVersions(const MIVODevice* device) {
  if (device == nullptr) return;
  const wzmivo::NodeProperty& n = device->node;
  char raw[33], bios[33], firmware[33];
  cnaCopyFieldFrom(raw, n.optionRomVersion);
  if (copyVersionChars(raw, bios, sizeof bios) != 0) bios[0] = '\0';
  sumVersionNumbers(bios);
  cnaCopyFieldFrom(raw, n.firmwareVersion);
  if (copyVersionChars(raw, firmware, sizeof firmware) != 0) firmware[0] = '\0';
  VOLILogMessage(kRomReport, "BIOS Version                   : %s", bios);
  VOLILogMessage(kRomReport, "Driver Firmware Version        : %s", firmware);
  const int32_t chip = getHbaChipIndex(device);
  const int32_t flashClass = getHbaFlashClass(device);
  if (!(chip == 5 || chip == 7 || flashClass >= 1)) return;
  VOLILogMessage(kRomReport, "Flash BIOS Version             : %s", bios);
  char text[32] = "N/A";
  if (n.flags & wzmivo::kNodeFcodeBytesValid) {
    if (flashClass >= 1)
      std::snprintf(text, sizeof text, "%d.%02d", n.fcodeVersion[0], n.fcodeVersion[1]);
    else
      std::snprintf(text, sizeof text, "%d.%02d.%02d", n.fcodeVersion[0], n.fcodeVersion[1], n.fcodeVersion[2]);
  }
  VOLILogMessage(kRomReport, "Flash FCode Version            : %s", text);
  std::snprintf(text, sizeof text, "N/A");
  if (n.flags & wzmivo::kNodeEfiBytesValid) std::snprintf(text, sizeof text, "%d.%02d", n.efiVersion[0], n.efiVersion[1]);
  VOLILogMessage(kRomReport, "Flash EFI Version              : %s", text);
  if (chip < 8) return;
  std::snprintf(text, sizeof text, "N/A");
  if (n.flags & wzmivo::kNodeFirmwareBytesValid)
    std::snprintf(text, sizeof text, "%d.%02d.%02d", n.firmwareMajor, n.firmwareMinor, n.firmwareSubMinor);
  VOLILogMessage(kRomReport, "Flash Firmware Version         : %s", text);
}

uint32_t AppUpdateOptionRomEx2(MIVODevice* device, const uint8_t* buffer, uint32_t region, uint32_t size) {
  CoreLogMessage(kRomTrace, "AppUpdateOptionRomEx2: DeviceHandle=%u, Region=0x%x RegionSize=%u 0x%x",
                 device->DeviceHandle, region, size, size);
  uint32_t st = MV_ADAPTER_RESETTING;
  for (uint32_t attempt = 0; attempt < kBusyTries; ++attempt) {
    st = mvMVUpdateOptionRomEx2(device->DeviceHandle, 0, buffer, size, region);
    if (st == MV_STATUS_SUCCESS) return MV_STATUS_SUCCESS;
    if (st != MV_ADAPTER_RESETTING) {
      CoreLogMessage(kRomTrace, "AppUpdateOptionRomEx2: mvMVUpdateOptionRomEx2 returns (0x%x - %s).\n", st,
                     mvMVGetErrorString(st));
      return st;
    }
    CoreLogMessage(kRomTrace, "AppUpdateOptionRomEx2: Waiting for mpi reset (0x%x - %s)\n", st, mvMVGetErrorString(st));
    plat::sleepMs(1000);
  }
  return st;
}

uint32_t EthernetUpdateOptionRom(MIVODevice* device, const uint8_t* buffer, uint32_t region, uint32_t size,
                                 int32_t regionArgument) {
  if (device == nullptr || buffer == nullptr) return kRomNoDevice;
  if (uint32_t(regionArgument) != kAllRegions) return kRomNoDevice;
  char model[32];
  optionRomModelText(device, model);
  switch (region) {
    case 0x2E:
      VOLILogMessage(kRomTrace, "EthernetUpdateOptionRom: Updating Region=%x Size=0x%x to HBA port %d (%s)...", region,
                     size, int(device->DeviceNumber), model);
      break;
    case 0x40:
    case 0x45:
    case 0x41:
      VOLILogMessage(kRomTrace, "EthernetUpdateOptionRom: Updating Region=%x to HBA port %d (%s)...", region,
                     int(device->DeviceNumber), model);
      break;
    default: return kRomNoDevice;
  }
  return AppUpdateOptionRomEx2(device, buffer, region, size);
}

uint32_t FCUpdateOptionRom(MIVODevice* device, const uint8_t* buffer, uint32_t region, uint32_t size,
                           int32_t regionArgument) {
  // Looked up on every call: the library in use may lack it.
  decltype(&::MVAppUpdateOptionRomEx) appUpdate = nullptr;
  if (gMVFunctionTable.state == MV_STATE_OPEN && gMVFunctionTable.module != nullptr)
    appUpdate = reinterpret_cast<decltype(&::MVAppUpdateOptionRomEx)>(
        plat::getProcAddress(gMVFunctionTable.module, "MVAppUpdateOptionRomEx"));
  if (device == nullptr || buffer == nullptr) return kRomNoDevice;
  char model[32];
  optionRomModelText(device, model);
  CoreLogMessage(kRomTrace, "FCUpdateOptionRom: Updating Region=%x Size=0x%x to HBA instance %d handle=0x%x (%s)...",
                 region, size, int(device->DeviceNumber), device->DeviceHandle, model);
  if (uint32_t(regionArgument) != kAllRegions || (region != 0x07 && region != 0x01)) return kRomNoDevice;
  if (appUpdate != nullptr) return appUpdate(device->DeviceHandle, 0, buffer, size, region);
  return AppUpdateOptionRomEx2(device, buffer, region, size);
}

namespace {

// What the writes need of a checked image.
struct CheckedImage {
  Bytes image, combined;
  std::vector<MVLayoutEntry> layout;
  romUpdateImageVersions versions{};
  int16_t cardType = -1;
};

// Every check of the image against the adapter, and its copy combined for
// the adapter. *early is set when the check ended before the image was read
// whole (its message is then reported already).
int32_t checkImage(MIVODevice* device, const char* path, uint32_t region, const uint8_t* buffer, uint32_t size,
                   CheckedImage& out, Message& message, bool* early) {
  *early = true;
  if (device == nullptr) {
    VOLILogMessage(kRomReport, "Unable to locate the specified HBA!");
    return kRomNoDevice;
  }
  const char* named = path ? path : "";
  char model[32];
  optionRomModelText(device, model);
  const unsigned long instance = device->DeviceNumber;
  if (isVirtualPortHBA(device)) {
    const uint8_t* w = device->port.portWwn;
    VOLILogMessage(kRomReport, "Option is not available with virtual port HBA (%02X-%02X-%02X-%02X-%02X-%02X-%02X-%02X)!",
                   w[0], w[1], w[2], w[3], w[4], w[5], w[6], w[7]);
    return kRomVirtualPort;
  }
  const uint32_t ssdid = mvSubsystemDeviceId(device);
  const uint32_t ssvid = mvSubsystemVendorId(device);
  VOLILogMessage(kRomReport, "Validating Flash Image File... ");

  Bytes& image = out.image;
  int32_t status = readImage(path, buffer, size, image, message);
  if (status != 0) {
    message.report();
    return status;
  }
  *early = false;
  OptionROMRequest request{ssvid, ssdid, device->DeviceNumber, region, {}};
  std::memcpy(request.model, model, sizeof request.model);

  std::vector<MVLayoutEntry>& layout = out.layout;
  uint32_t libraryStatus = 0;
  status = readOptionRomLayout(device, layout, &libraryStatus);
  Bytes& combined = out.combined;
  if (status == 0) {
    try {
      combined.assign(image.size(), 0);
    } catch (const std::bad_alloc&) {
      status = kRomNoMemory;
    }
  }
  romUpdateImageVersions& versions = out.versions;
  int16_t& cardType = out.cardType;
  switch (status) {
    case 0: break;
    case kRomNoMemory: message.set("Unable to allocate memory for read buffer!"); break;
    case kRomNoLayout:
      VOLILogMessage(kRomReport, "mvMVGetFlashLayout returned %u", libraryStatus);
      message.set("Unable to get flash update layout of this HBA (Instance %lu). Error=(x%x) (%s)!", instance,
                  libraryStatus, mvMVGetErrorString(libraryStatus));
      break;
    default: message.set("Specified flash update region is invalid!"); break;
  }
  if (status == 0) {
    for (const MVLayoutEntry& e : layout) {
      VOLILogMessage(kRomTrace, "CNAOptionROMRegionUpdate: Region No=0x%02x Size=0x%x (%d)", e.region, e.size,
                     int(e.size));
      if (e.region == region) VOLILogMessage(kRomTrace, "CNAOptionROMRegionUpdate: Region 0x%02x found", e.region);
    }
    const ImageSpan view(image.data(), image.size());
    status = int32_t(ValidateILTImageHeader(ssdid, ssvid, view));
    if (status == 0) {
      cardType = ILT_CardTypeList_GetMyCardTypeFromCardList(view, device->chip.deviceId, ssdid, ssvid, kCopy);
      if (cardType == -1) {
        VOLILogMessage(kRomTrace,
                       "CNAOptionROMRegionUpdate: Unable to find card type that matches current adapter (ssdid=0x%x "
                       "ssvid=0x%x)!",
                       ssdid, ssvid);
        status = kRomImageMismatch;
      }
    }
    int8_t expected = 0;
    if (status == 0) {
      expected = HowManyImagesForCardType(view, cardType, 0, kCopy);
      PrintHbaVersions(device);
      if (ValidateImageComponents(view, uint16_t(expected), uint16_t(cardType), &versions) != expected) {
        VOLILogMessage(kRomTrace, "CNAOptionROMRegionUpdate: Failed to verify all images!");
        status = kRomComponentCheck;
      }
    }
    if (status == 0 && CombineImageComponentsInBuffer(combined, view, uint16_t(expected), uint16_t(cardType),
                                                      request) != expected) {
      VOLILogMessage(kRomTrace, "CNAOptionROMRegionUpdate: Failed to modify all images!");
      status = kRomCombine;
    }
    switch (status) {
      case 0: break;
      case kRomImageSignature:
        message.set("File signature or layout does not match with current adapter (Instance %lu ssdid=0x%lx "
                    "ssvid=0x%lx)!",
                    instance, (unsigned long)ssdid, (unsigned long)ssvid);
        break;
      case kRomImageMismatch:
        message.set("Selected flash image file does not match with current adapter (Instance %lu ssdid=0x%lx "
                    "ssvid=0x%lx)!",
                    instance, (unsigned long)ssdid, (unsigned long)ssvid);
        break;
      case kRomComponentCheck: message.set("Failed to validate multiboot image file '%s'!", named); break;
      default: message.set("Failed to modify multiboot image file '%s'!", named); break;
    }
  }
  return status;
}

}  // namespace

int32_t CNAOptionROMImageCheck(MIVODevice* device, const char* path, const uint8_t* buffer, uint32_t size) {
  CheckedImage checked;
  Message message;
  bool early = false;
  const int32_t status = checkImage(device, path, kAllRegions, buffer, size, checked, message, &early);
  if (!early) message.report();
  return status;
}

int32_t CNAOptionROMRegionUpdate(MIVODevice* device, const char* path, uint32_t region, const uint8_t* buffer,
                                 uint32_t size) {
  VOLILogMessage(kRomTrace, "CNAOptionROMRegionUpdate: Enter...");
  Message message;
  CheckedImage checked;
  bool early = false;
  int32_t status = checkImage(device, path, region, buffer, size, checked, message, &early);
  if (early) return status;
  Bytes& image = checked.image;
  Bytes& combined = checked.combined;
  char model[32];
  optionRomModelText(device, model);
  const int32_t chip = getHbaChipIndex(device);
  const unsigned long instance = device->DeviceNumber;

  int32_t vpdStatus = 0;
  if (status == 0) {
    const bool bothPorts = chip == kDraventFcoeChip && isMultiPortHBA(device);
    if (bothPorts)
      VOLILogMessage(kRomReport, "Updating Flash on HBA port(s) - %s. Please wait...", model);
    else
      VOLILogMessage(kRomReport, "Updating Flash on HBA Instance %lu - %8s. Please wait...", instance, model);
    const size_t imageSize = image.size();
    Bytes().swap(image);
    status = writeRegions(device, combined, uint16_t(checked.cardType), checked.layout, region, message);
    VOLILogMessage(kRomTrace, "CNAOptionROMRegionUpdate: Region=%d FileSize=%d", int(region), int(imageSize));
    plat::sleepMs(1000);
    if (status == 0) {
      if (uint32_t st = UpdateAndRestoreFCVpds(device, &checked.versions, layoutSizeOf(checked.layout, 0x14)); st != 0) {
        VOLILogMessage(kRomTrace, "CNAOptionROMRegionUpdate: UpdateAndRestoreFCVpds failed, returns %u", st);
        vpdStatus = kRomVpdFailed;
      }
      if (uint32_t st = UpdateAndRestoreNicVpds(device, combined, layoutSizeOf(checked.layout, 0x2C)); st != 0) {
        VOLILogMessage(kRomTrace, "CNAOptionROMRegionUpdate: UpdateAndRestoreNicVpds failed, returns %u", st);
        vpdStatus = kRomVpdFailed;
      }
      if (bothPorts && vpdStatus == 0)
        message.set("Flash update complete. Changes have been saved to both ports of this HBA.");
      else if (bothPorts)
        message.set("Flash update complete on this HBA with errors in version updates in VPD.");
      else if (vpdStatus == 0)
        message.set("Flash update complete. Changes have been saved to HBA Instance %lu.", instance);
      else
        message.set("Flash update complete on HBA Instance %lu - %s with errors in version updates in VPD.", instance,
                    model);
    }
  }
  message.report();
  VOLILogMessage(kRomTrace, "CNAOptionROMRegionUpdate: exit (FlashUpdStat=%d, VpdUpdStat=%d)", status, vpdStatus);
  // The versions in the VPD are part of the update: a failure there is the result.
  return status != 0 ? status : vpdStatus;
}
