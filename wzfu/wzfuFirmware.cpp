// Checks of the binary firmware components of a combined image.
#include "wzfuFirmware.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <vector>

namespace {

using namespace wzfuimg;

// A copy of the first sizeof(T) bytes of the component, zero padded when the
// component is shorter; none when the component lies outside the image.
template <class T>
std::optional<T> headerOf(ImageSpan component) {
  T header{};
  std::memcpy(&header, component.data(), std::min(component.size(), sizeof(T)));
  return header;
}


}  // namespace

uint32_t wzfuMpiCfgChecksum(ImageSpan component) {
  uint8_t block[kMpiCfgChecksumBytes] = {};
  std::memcpy(block, component.data(), std::min<size_t>(component.size(), sizeof block));
  std::memset(block + 4, 0, 4);
  uint32_t sum = 0;
  for (size_t i = 0; i < sizeof block; i += 4) sum += rd32(block + i);
  return 0u - sum;
}

int ValidateMpiConfigParamImage(ImageSpan image, const ILT_Region_t* region, wzfuFwVersionSlots versions,
                                WzfuCopy copy) {
  if (!region) return 0;
  const auto component = ILT_RegionData(image, *region);
  if (!component) {
    wzfuImageLog(copy, kTrace, "ValidateMpiConfigParamImage: Unable to get MPI Cfg data");
    return 0;
  }
  wzfuImageLog(copy, kTrace, "GetMpiCfgParamsHeader: mpiCfg struct size=0x%x", unsigned(sizeof(MPI_CfgParamsHeader_t)));
  const MPI_CfgParamsHeader_t h = *headerOf<MPI_CfgParamsHeader_t>(*component);
  const uint8_t major = uint8_t(h.version >> 16), minor = uint8_t(h.version >> 8), sub = uint8_t(h.version);
  wzfuSetVersion(versions.mpiConfig, major, minor, sub);
  wzfuImageLog(copy, kTrace, "PrintMpiCfgParamsHeaderInfo: Signature   : %x", h.signature);
  wzfuImageLog(copy, kTrace, "PrintMpiCfgParamsHeaderInfo: Checksum    : %x", h.checksum);
  wzfuImageLog(copy, kTrace, "PrintMpiCfgParamsHeaderInfo: header size : %x", h.headerSize);
  wzfuImageLog(copy, kTrace, "PrintMpiCfgParamsHeaderInfo: data size   : %x", h.dataSize);
  wzfuImageLog(copy, kTrace, "PrintMpiCfgParamsHeaderInfo: Port 0 offset: %x", h.port0Offset);
  wzfuImageLog(copy, kTrace, "PrintMpiCfgParamsHeaderInfo: port 1 offset: %x", h.port1Offset);
  wzfuImageLog(copy, kTrace, "PrintMpiCfgParamsHeaderInfo: ssvid : %x", h.ssvid);
  wzfuImageLog(copy, kTrace, "PrintMpiCfgParamsHeaderInfo: ssdid : %x", h.ssdid);
  wzfuImageLog(copy, kTrace, "PrintMpiCfgParamsHeaderInfo: MPI Version : %d.%d.%d", major, minor, sub);
  wzfuImageLog(copy, kTrace, "ValidateMpiCfgParamsSignature: ILT region->regionVerMajor= %d", region->regionVerMajor);
  wzfuImageLog(copy, kTrace, "ValidateMpiCfgParamsSignature: ILT region->regionVerMinor= %d", region->regionVerMinor);
  wzfuImageLog(copy, kTrace, "ValidateMpiCfgParamsSignature: ILT region->regionVerSubMinor= %d", region->regionVerSubMinor);
  wzfuImageLog(copy, kTrace, "ValidateMpiCfgParamsSignature: MPI Signature=%x", h.signature);
  wzfuImageLog(copy, kTrace, "ValidateMpiCfgParamsSignature: MPI VerMajor= %d", major);
  wzfuImageLog(copy, kTrace, "ValidateMpiCfgParamsSignature: MPI VerMinor= %d", minor);
  wzfuImageLog(copy, kTrace, "ValidateMpiCfgParamsSignature: MPI VerSubMinor= %d", sub);
  if (h.signature != kMpiCfgSignature) {
    wzfuImageLog(copy, kTrace, "ValidateMpiConfigParamImage: Unable to validate Mpi config param image (Signature mismatched)");
    return 0;
  }
  // The component is checked in a zero-filled work area of 64 KiB; a larger
  // one does not fit.
  std::vector<uint8_t> work(kMpiCfgWorkArea, 0);
  if (wzfuGetSpecificImageComponentInBuffer(work, image, region, copy) != 0) {
    wzfuImageLog(copy, kTrace, "ValidateMpiConfigParamImage: Unable to get MPI Cfg data");
    return 0;
  }
  const uint32_t computed = wzfuMpiCfgChecksum(ImageSpan(work.data(), work.size()));
  wzfuImageLog(copy, kTrace, "VerifyMpiCfgParamsHeaderChkSum: signature=0x%x", h.signature);
  wzfuImageLog(copy, kTrace, "VerifyMpiCfgParamsHeaderChkSum: Mpi buffer checksum=0x%x", h.checksum);
  wzfuImageLog(copy, kTrace, "VerifyMpiCfgParamsHeaderChkSum: Mpi Cfg header checksum=0x%x", h.checksum);
  wzfuImageLog(copy, kTrace, "VerifyMpiCfgParamsHeaderChkSum: MPI buffer (calculated) checksum =0x%x", computed);
  if (computed != h.checksum) {
    wzfuImageLog(copy, kTrace, "ValidateMpiConfigParamImage: Unable to validate Mpi config param image (Invalid checksum)");
    return 0;
  }
  wzfuImageLog(copy, kTrace, "ValidateMpiConfigParamImage: Mpi config param image OK");
  return 1;
}

namespace {

// MPI and EDC PHY firmware share one header; the EDC one adds a cookie.
int validateMpiStyleFirmware(ImageSpan image, const ILT_Region_t* region, wzfuFwVersion_t* slot, WzfuCopy copy,
                             bool edc) {
  const char* failure = edc ? "ValidateEdcFirmwareImage: Unable to validate EDC Firmware."
                            : "ValidateMpiFirmwareImage: Unable to validate Mpi Firmware image.";
  if (!region) return 0;
  const auto component = ILT_RegionData(image, *region);
  if (!component || component->size() < sizeof(MPI_FirmwareHeader_t)) {
    wzfuImageLog(copy, kTrace, "%s", failure);
    return 0;
  }
  MPI_FirmwareHeader_t h;
  std::memcpy(&h, component->data(), sizeof h);
  wzfuSetVersion(slot, h.verMajor, h.verMinor, h.verSubMinor);
  const uint32_t supported = rd32be(h.supportedImage);
  if (edc) {
    wzfuImageLog(copy, kTrace, "PrintEdcFirmwareHeader: Cookie  : %lX", static_cast<unsigned long>(h.cookie));
    wzfuImageLog(copy, kTrace, "PrintEdcFirmwareHeader: EDC Version : %d.%d.%d", h.verMajor, h.verMinor, h.verSubMinor);
  } else {
    wzfuImageLog(copy, kTrace, "PrintMpiFirmwareHeader: MPI Version : %d.%d.%d", h.verMajor, h.verMinor, h.verSubMinor);
    wzfuImageLog(copy, kTrace, "PrintMpiFirmwareHeader: Supported   : %lX", static_cast<unsigned long>(supported));
  }
  const bool valid = region->regionVerMajor == h.verMajor && region->regionVerMinor == h.verMinor &&
                     region->regionVerSubMinor == h.verSubMinor &&
                     supported == (edc ? kEdcFwSupported : kMpiFwSupported) && (!edc || h.cookie == kEdcCookie);
  if (!valid) wzfuImageLog(copy, kTrace, "%s", failure);
  return valid ? 1 : 0;
}

}  // namespace

int ValidateMpiFirmwareImage(ImageSpan image, const ILT_Region_t* region, wzfuFwVersionSlots versions,
                             WzfuCopy copy) {
  return validateMpiStyleFirmware(image, region, versions.mpiFw, copy, false);
}

int ValidateEdcFirmwareImage(ImageSpan image, const ILT_Region_t* region, wzfuFwVersionSlots versions,
                             WzfuCopy copy) {
  return validateMpiStyleFirmware(image, region, versions.edcFw, copy, true);
}

int ValidateFCFirmwareImage(ImageSpan image, const ILT_Region_t* region, wzfuFwVersionSlots versions,
                            WzfuCopy copy, uint32_t expectedAttributes) {
  if (copy == WzfuCopy::RomUpdate) expectedAttributes = kFcAttrDravent;
  if (!region) return 0;
  const auto component = ILT_RegionData(image, *region);
  if (!component || component->size() < sizeof(FC_FirmwareHeader_t)) {
    wzfuImageLog(copy, kTrace, "ValidateImages:  Unable to validate FC Firmware.");
    return 0;
  }
  wzfuImageLog(copy, kTrace, "GetFirmwareHeader:  Enter....");
  FC_FirmwareHeader_t h;
  std::memcpy(&h, component->data(), sizeof h);
  wzfuImageLog(copy, kTrace, "GetFirmwareHeader:  .....Exit.");
  const uint32_t major = rd32be(h.verMajor), minor = rd32be(h.verMinor), sub = rd32be(h.verSubMinor);
  wzfuImageLog(copy, kTrace, "GetRiscVersion:  Enter....");
  wzfuSetVersion(region->regionType == 0xA4 ? versions.fcoeFw : versions.fcRiscFw, uint8_t(major), uint8_t(minor),
                 uint8_t(sub));
  wzfuImageLog(copy, kTrace, "GetRiscVersion: %x.%x.%x", major & 0xFF, minor & 0xFF, sub & 0xFF);
  wzfuImageLog(copy, kTrace, "GetRiscVersion:  .....Exit");
  wzfuImageLog(copy, kTrace, "PrintFirmwareHeader: Fw Version : %d.%d.%d", int(major), int(minor), int(sub));
  const bool valid = major == region->regionVerMajor && minor == region->regionVerMinor &&
                     sub == region->regionVerSubMinor && rd32be(h.attributes) == expectedAttributes;
  if (valid)
    wzfuImageLog(copy, kTrace, copy == WzfuCopy::Library ? "ValidateImages:  validate FC Firmware WZFU_STATUS_SUCCESSfully."
                                          : "ValidateImages:  validate FC Firmware successfully.");
  else
    wzfuImageLog(copy, kTrace, "ValidateImages:  Unable to validate FC Firmware.");
  return valid ? 1 : 0;
}

int ValidateR4VFirmwareImage(ImageSpan image, const ILT_Region_t* region, wzfuImageVersions* versions) {
  const WzfuCopy copy = WzfuCopy::Library;
  bool valid = false;
  R4V_FirmwareHeader_t h{};
  if (region) {
    const auto component = ILT_RegionData(image, *region);
    if (component && component->size() >= sizeof h) {
      std::memcpy(&h, component->data(), sizeof h);
      // The summed words must lie inside the component.
      valid = h.signature == R4VSignature(kR4VCodeFirmware) && h.length <= component->size() &&
              wzfuHLPR_Sum32(component->data(), h.length / 4) == 0;
    }
  }
  if (!valid) {
    wzfuImageLog(copy, kTrace, "ValidateR4VFirmware: [ERROR] Firmware Image validation failed.\n");
    wzfuImageLog(copy, kTrace, "ValidateR4VFirmwareImage: [ERROR] Unable to validate Firmware image.\n");
    return 0;
  }
  wzfuImageLog(copy, kTrace, "ValidateR4VFirmware : [Debug] Firmware Image version %d.%d.%d\n", h.verMajor, h.verMinor,
        h.verSubMinor);
  if (versions) wzfuSetVersion(&versions->firmware, h.verMajor, h.verMinor, h.verSubMinor);
  return 1;
}

namespace {

struct TrailerKind {
  uint16_t code;
  const char* inner;  // name of the inner check
  const char* label;
  const char* outerFailure;
};
constexpr TrailerKind kCrbinit{kR4VCodeCrbinit, "ValidateCRBinit", "CRBinit",
                               "ValidateCRBinitImage: [ERROR] Unable to validate CRBinit image.\n"};
constexpr TrailerKind kBootloader{kR4VCodeBootloader, "ValidateBootloader", "Bootloader",
                                  "ValidateBootloaderImage: [ERROR] Unable to validate Bootloader image.\n"};
constexpr TrailerKind kLumtune{kR4VCodeLumtune, "ValidateLumtune", "lumtune",
                               "ValidateLumtuneImage: [ERROR] Unable to validate Lumtune image.\n"};

int validateTrailerComponent(ImageSpan image, const ILT_Region_t* region, wzfuFwVersion_t* slot,
                             const TrailerKind& kind) {
  const WzfuCopy copy = WzfuCopy::Library;
  bool valid = false;
  R4V_ComponentTrailer_t t{};
  if (region) {
    const auto component = ILT_RegionData(image, *region);
    // A component shorter than its trailer has none.
    if (component && component->size() >= sizeof t) {
      std::memcpy(&t, component->data() + component->size() - sizeof t, sizeof t);
      if (kind.code == kR4VCodeCrbinit) wzfuImageLog(copy, kTrace, "ValidateCRBinit: Signature=0x%x", t.signature);
      valid = t.signature == R4VSignature(kind.code) &&
              wzfuHLPR_Sum32(component->data(), uint32_t(component->size() / 4)) == 0;
    }
  }
  if (!valid) {
    wzfuImageLog(copy, kTrace, "%s: [ERROR] %s Image validation failed.\n", kind.inner, kind.label);
    wzfuImageLog(copy, kTrace, "%s", kind.outerFailure);
    return 0;
  }
  wzfuImageLog(copy, kTrace, "%s: [Debug] %s Image version %d.%d.%d\n", kind.inner, kind.label, t.verMajor, t.verMinor,
        t.verSubMinor);
  wzfuSetVersion(slot, t.verMajor, t.verMinor, t.verSubMinor);
  return 1;
}

}  // namespace

int ValidateCRBinitImage(ImageSpan image, const ILT_Region_t* region, wzfuImageVersions* versions) {
  return validateTrailerComponent(image, region, versions ? &versions->crbinit : nullptr, kCrbinit);
}
int ValidateBootloaderImage(ImageSpan image, const ILT_Region_t* region, wzfuImageVersions* versions) {
  return validateTrailerComponent(image, region, versions ? &versions->bootloader : nullptr, kBootloader);
}
int ValidateLumtuneImage(ImageSpan image, const ILT_Region_t* region, wzfuImageVersions* versions) {
  return validateTrailerComponent(image, region, versions ? &versions->lumtune : nullptr, kLumtune);
}

int wzfuGetSpecificImageComponentInBuffer(std::span<uint8_t> destination, ImageSpan image,
                                          const ILT_Region_t* region, WzfuCopy copy) {
  if (!region) return -1;
  const bool lib = copy == WzfuCopy::Library;
  const char* p = lib ? "wzfuGetSpecificImageComponentInBuffer: " : "GetSpecificImageComponentInBuffer: ";
  wzfuImageLog(copy, kTrace, "%sregion 0x%x", p, region->regionType);
  if (lib)
    wzfuImageLog(copy, kTrace, "%siOffset=0x%x", p, ILT_RegionOffset(*region));
  else
    wzfuImageLog(copy, kTrace, "%slow=0x%x, hi=0x%x", p, region->offsetLow, region->offsetHigh);
  wzfuImageLog(copy, kTrace, "%sregionLen=0x%x", p, ILT_RegionSize(*region));
  const auto component = ILT_RegionData(image, *region);
  if (!component || component->size() > destination.size()) return -1;
  std::memcpy(destination.data(), component->data(), component->size());
  return 0;
}
