// The versions an adapter's flash carries and the boot settings of one of
// its ports, read region by region through the device's table entry.
#include "wzfu.h"
#include "wzfuBootCode.h"
#include "wzfuVersions.h"
#include "wzfuVpd.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

namespace {

constexpr size_t kLen = CNA_FLASH_VERSION_LEN;

struct FreeDeleter {
  void operator()(void* p) const { std::free(p); }
};

// One region of the device, read whole.
struct Region {
  std::unique_ptr<uint8_t, FreeDeleter> data;
  uint32_t size = 0;
  ImageSpan span() const { return {data.get(), size}; }
};

enum class Step : uint8_t { Made, MakeFailed, ReadFailed };

Step readRegion(void* device, uint32_t deviceID, int32_t index, uint32_t code, Region& r, WZFU_STATUS& status) {
  uint8_t* raw = nullptr;
  status = wzfuMakeFlashRegionBuffer(device, deviceID, code, &r.size, &raw);
  r.data.reset(raw);
  if (status == WZFU_STATUS_SUCCESS && !r.data) status = WZFU_STATUS_FAILURE;
  if (status != WZFU_STATUS_SUCCESS) return Step::MakeFailed;
  status = wzfuDeviceTable.entries[index].wzfuReadFlashRegion(device, code, r.size, r.data.get());
  return status == WZFU_STATUS_SUCCESS ? Step::Made : Step::ReadFailed;
}

// Reads a region for the version query, logging a failure with the
// region's name; 0 or the status.
WZFU_STATUS versionRegion(void* device, uint32_t deviceID, int32_t index, uint32_t code, const char* name,
                          Region& r) {
  WZFU_STATUS status = WZFU_STATUS_SUCCESS;
  switch (readRegion(device, deviceID, index, code, r, status)) {
    case Step::Made: break;
    case Step::MakeFailed:
      wzfuLog(WZFU_LOG_ERROR, "wzfuGetFlashVersions: wzfuMakeFlashRegionBuffer(%s) failed with error %u", name, status);
      break;
    case Step::ReadFailed:
      wzfuLog(WZFU_LOG_ERROR, "wzfuGetFlashVersions: wzfuReadFlashRegion(%s) failed with error %u", name, status);
      break;
  }
  return status;
}

// The boot parser answers in its own numbers (wzfuBootCode.h), which mean
// other things as library statuses: an erased or damaged chain (2, 3) is
// a corrupt boot image, not an unknown device or chip revision.
WZFU_STATUS bootParserStatus(uint32_t parser) {
  switch (parser) {
    case 0: return WZFU_STATUS_SUCCESS;
    case 2:
    case 3: return WZFU_STATUS_BIOS_SIGNATURE_CORRUPT;
    default: return WZFU_STATUS_FAILURE;
  }
}

}  // namespace

WZFU_STATUS wzfuGetFlashVersions(void* device, uint32_t deviceID, uint32_t, wzfuVersions* out) {
  wzfuLog(WZFU_LOG_TRACE, "wzfuGetFlashVersions");
  if (out == nullptr) return WZFU_STATUS_NULL_POINTER;
  std::memset(out, 0, sizeof *out);
  const int32_t index = wzfuFindDevice(deviceID);
  if (index < 0) return WZFU_STATUS_UNSUPPORTED_DEVICE;
  wzfuLog(WZFU_LOG_TRACE, "wzfuGetFlashVersions: DeviceID protocol supported");
  const bool r4v = wzfuIsR4VDevice(deviceID), corla = wzfuIsCorlaDevice(deviceID), brisa = wzfuIsBrisaDevice(deviceID);

  // The multi-boot version from the VPD: "RM" or "V9", six digits MMmmss.
  {
    Region vpd;
    if (WZFU_STATUS st = versionRegion(device, deviceID, index, 0x81, "VPD", vpd); st != WZFU_STATUS_SUCCESS) return st;
    wzfuLog(WZFU_LOG_TRACE, "wzfuGetFlashVersions: wzfuReadFlashRegion(VPD) success");
    auto list = std::make_unique<vpdKeywordList>();
    if (WZFU_STATUS st = wzfuGetVPDInfoFromBuf(vpd.data.get(), vpd.size, list.get()); st != WZFU_STATUS_SUCCESS) {
      wzfuLog(WZFU_LOG_ERROR, "wzfuGetFlashVersions: wzfuGetVPDInfoFromBuf() failed with error %u", st);
      return st;
    }
    for (uint32_t i = 0; i < list->count && i < kVpdMaxRecords; ++i) {
      const vpdKeywordRecord& k = list->records[i];
      if (std::strncmp(k.keyword, "RM", 2) != 0 && std::strncmp(k.keyword, "V9", 2) != 0) continue;
      const char* d = k.data;
      auto pair = [&](int at) {
        return std::isdigit(uint8_t(d[at])) && std::isdigit(uint8_t(d[at + 1])) ? (d[at] - '0') * 10 + d[at + 1] - '0'
                                                                                 : -1;
      };
      const int pM = pair(0), pm = pair(2), ps = pair(4);
      if (pM < 0 || pm < 0 || ps < 0) break;
      // Two digits each: the texts always fit.
      const uint8_t M = uint8_t(pM), m = uint8_t(pm), s = uint8_t(ps);
      std::snprintf(out->MultiBootVersion, kLen, "%d.%.2d.%.2d", M, m, s);
      std::snprintf(out->MultiBootVersionF2, kLen, "%d.%d.%d", M, m, s);
      wzfuLog(WZFU_LOG_TRACE, "wzfuGetFlashVersions: MultiBootVersion=%s", out->MultiBootVersion);
      break;
    }
  }

  // The firmware region: 0x74, or 0x97 where the layout has no 0x74.
  if (!r4v && !corla && !brisa) {
    wzfuLog(WZFU_LOG_TRACE, "wzfuGetFlashVersions: DeviceID HW not supported");
    return WZFU_STATUS_UNSUPPORTED_DEVICE;
  }
  {
    Region fw;
    uint32_t code = r4v ? 0x74 : 0x97;
    char name[16];
    std::snprintf(name, sizeof name, "FW %x", code);
    WZFU_STATUS st = WZFU_STATUS_SUCCESS;
    if (r4v) {
      uint8_t* raw = nullptr;
      st = wzfuMakeFlashRegionBuffer(device, deviceID, code, &fw.size, &raw);
      std::free(raw);
      if (st == WZFU_STATUS_REGION_NOT_FOUND) {
        code = 0x97;
        std::snprintf(name, sizeof name, "FW %x", code);
      }
    }
    if ((st = versionRegion(device, deviceID, index, code, name, fw)) != WZFU_STATUS_SUCCESS) return st;
    const uint8_t* p = fw.data.get();
    const uint32_t word = fw.size >= 8 ? uint32_t(p[4]) | uint32_t(p[5]) << 8 | uint32_t(p[6]) << 16 |
                                             uint32_t(p[7]) << 24
                                       : 0;
    std::snprintf(out->NICFirmwareVersion, kLen, "%u.%u.%u", word & 0xFF, (word >> 8) & 0xFF, word >> 16);
    wzfuLog(WZFU_LOG_TRACE, "wzfuGetFlashVersions: NICFirmwareVersion=%s", out->NICFirmwareVersion);
  }

  // Corla: the FC firmware texts after "ersion" in the first 256 bytes.
  if (corla) {
    struct {
      uint32_t code;
      const char* name;
      char* field;
      const char* trace;
    } rows[] = {{0xA4, "FW a4", out->FCoEFirmwareVersion, "wzfuGetFlashVersions: FCoEFirmwareVersion=%s"},
                {0x01, "FC FW 1", out->FCFirmwareVersion, "wzfuGetFlashVersions: FCFirmwareVersion=%s"}};
    for (const auto& row : rows) {
      Region r;
      if (WZFU_STATUS st = versionRegion(device, deviceID, index, row.code, row.name, r); st != WZFU_STATUS_SUCCESS)
        return st;
      if (r.size < 256) continue;
      char head[256];
      std::memcpy(head, r.data.get(), 255);
      head[255] = '\0';
      for (size_t i = 0; i < 224; ++i) {
        if (std::memcmp(head + i, "ersion", 6) != 0) continue;
        const char* t = head + i + 6;
        while (*t == ' ') ++t;
        size_t n = 0;
        while (t[n] && t[n] != ' ' && t[n] != '$' && n < kLen - 1) ++n;
        std::memcpy(row.field, t, n);
        row.field[n] = '\0';
        wzfuLog(WZFU_LOG_TRACE, row.trace, row.field);
        break;
      }
    }
  }

  // Boot code: NIC, FCoE, FC (Corla), iSCSI.
  struct {
    uint32_t code;
    uint16_t bootType;
    const char* name;  // in the failure lines
  } boots[] = {{0x2E, kBootTypeNic, "NIC BOOT"},
               {r4v ? 0x07u : 0xA2u, kBootTypeFcoe, "FCoE BOOT"},
               {0x07, kBootTypeFc, "FC BOOT"},
               {0x4F, kBootTypeIscsi, "iSCSI BOOT"}};
  for (const auto& b : boots) {
    if (b.bootType == kBootTypeFc && !corla) continue;
    Region r;
    char name[24];
    if (b.bootType == kBootTypeFcoe)
      std::snprintf(name, sizeof name, "%s %x", b.name, b.code);
    else
      std::snprintf(name, sizeof name, "%s", b.name);
    if (WZFU_STATUS st = versionRegion(device, deviceID, index, b.code, name, r); st != WZFU_STATUS_SUCCESS) return st;
    wzfuImageVersions v{};
    if (const uint32_t parsed = wzfuGetImageBootVersions(r.span(), &v, b.bootType); parsed != 0) {
      wzfuLog(WZFU_LOG_ERROR, "wzfuGetFlashVersions: wzfuGetImageBootVersions(%s) failed with error %u", b.name, parsed);
      return bootParserStatus(parsed);
    }
    wzfuFillBootVersionTexts(b.bootType, v, out);
  }

  // Version trailers: the last 32 bytes of the region.
  struct {
    uint32_t code;
    const char* name;
    char* field;
  } trailers[] = {{0x73, "LumTune", out->LumTune}, {0x70, "CRBINIT", out->CRBInit}, {0x72, "BOOTLOADER", out->BootLoader}};
  for (const auto& t : trailers) {
    Region r;
    if (WZFU_STATUS st = versionRegion(device, deviceID, index, t.code, t.name, r); st != WZFU_STATUS_SUCCESS) return st;
    // A region shorter than a trailer holds no version.
    if (r.size < 32) continue;
    const uint8_t* trailer = r.data.get() + r.size - 32;
    std::snprintf(t.field, kLen, "%u.%u.%u", trailer[4], trailer[5], trailer[6]);
    wzfuLog(WZFU_LOG_TRACE, "wzfuGetFlashVersions: %s=%s", t.code == 0x73 ? "LumTune" : t.code == 0x70 ? "CRBInit" : "BootLoader",
            t.field);
  }
  return WZFU_STATUS_SUCCESS;
}

WZFU_STATUS wzfuGetPortBootInfo(void* device, uint32_t deviceID, uint32_t physicalPort, wzfuPortBootInfo* info) {
  wzfuLog(WZFU_LOG_TRACE, "wzfuGetPortBootInfo");
  if (info == nullptr) return WZFU_STATUS_NULL_POINTER;
  std::memset(info, 0, sizeof *info);
  const int32_t index = wzfuFindDevice(deviceID);
  if (index < 0) return WZFU_STATUS_UNSUPPORTED_DEVICE;
  wzfuLog(WZFU_LOG_TRACE, "wzfuGetPortBootInfo: DeviceID protocol supported");
  const bool r4v = wzfuIsR4VDevice(deviceID);
  if (!r4v && !wzfuIsCorlaDevice(deviceID) && !wzfuIsBrisaDevice(deviceID)) {
    wzfuLog(WZFU_LOG_TRACE, "wzfuGetPortBootInfo: DeviceID HW not supported");
    return WZFU_STATUS_UNSUPPORTED_DEVICE;
  }
  WZFU_STATUS status = WZFU_STATUS_SUCCESS;
  {
    Region r;
    const Step step = readRegion(device, deviceID, index, 0x65, r, status);
    if (step == Step::MakeFailed) {
      wzfuLog(WZFU_LOG_ERROR, "wzfuGetPortBootInfo: wzfuMakeFlashRegionBuffer(ISCSI_PARAMETERS) failed with error %u",
              status);
      return status;
    }
    wzfuLog(WZFU_LOG_TRACE, "wzfuGetPortBootInfo: wzfuMakeFlashRegionBuffer(ISCSI_PARAMETERS) success");
    if (step == Step::ReadFailed) {
      wzfuLog(WZFU_LOG_ERROR, "wzfuGetPortBootInfo() - wzfuReadFlashRegion(ISCSI_PARAMETERS) failed with error %u",
              status);
    } else {
      wzfuLog(WZFU_LOG_TRACE, "wzfuGetPortBootInfo: wzfuReadFlashRegion(ISCSI_PARAMETERS) success");
      if (physicalPort <= 3) {
        const uint32_t at = 944 + 1024 * physicalPort;
        // The flags word is read only from a region that holds it.
        if (uint64_t(at) + 2 <= r.size) {
          const uint8_t* p = r.data.get() + at;
          info->ISCSIFlags = uint32_t(p[0]) | uint32_t(p[1]) << 8;
          info->bootMode = p[1];
        }
      } else {
        info->ISCSIFlags = 0xFF00;
        info->bootMode = 255;
        wzfuLog(WZFU_LOG_ERROR, "wzfuGetPortBootInfo() -  physicalPort value out of range 0..3");
      }
      if (info->bootMode > 4) {
        wzfuLog(WZFU_LOG_ERROR, "wzfuGetPortBootInfo() - invalid mode - pBootInfo->ISCSIFlags = 0x%4.4x",
                info->ISCSIFlags);
        info->bootMode = 4;
      }
    }
  }
  if (!r4v) return status;
  const uint32_t code = physicalPort == 0 ? 0x15 : 0x17;
  Region r;
  const Step step = readRegion(device, deviceID, index, code, r, status);
  if (step == Step::MakeFailed) {
    wzfuLog(WZFU_LOG_ERROR,
            "wzfuGetPortBootInfo: wzfuMakeFlashRegionBuffer(MIVO_OPT_ROM_REGION_R4V_FCOE_NVRAM_%u) failed with error %u",
            physicalPort, status);
    return status;
  }
  wzfuLog(WZFU_LOG_TRACE,
          "wzfuGetPortBootInfo: wzfuMakeFlashRegionBuffer(MIVO_OPT_ROM_REGION_R4V_FCOE_NVRAM_%u success with %u bytes",
          physicalPort, r.size);
  if (step == Step::ReadFailed) {
    wzfuLog(WZFU_LOG_ERROR,
            "wzfuGetPortBootInfo() - wzfuReadFlashRegion(MIVO_OPT_ROM_REGION_R4V_FCOE_NVRAM_%u) failed with error %u",
            physicalPort, status);
    return status;
  }
  wzfuLog(WZFU_LOG_TRACE, "wzfuGetPortBootInfo: wzfuReadFlashRegion(MIVO_OPT_ROM_REGION_R4V_FCOE_NVRAM_%u) success",
          physicalPort);
  if (r.size >= 258) {
    const uint8_t* p = r.data.get() + 256;
    const uint16_t hostParamBlock = uint16_t(p[0] | p[1] << 8);
    wzfuLog(WZFU_LOG_TRACE, "wzfuGetPortBootInfo: Port%u, hostParamBlock=%4.4X", physicalPort, hostParamBlock);
    if (hostParamBlock & 0x08) info->fcoeBoot = 1;
  }
  return status;
}
