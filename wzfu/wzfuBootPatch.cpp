#include "wzfuBootPatch.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "wzfuOptionRom.h"

namespace {

// The maker's chip models known to the patchers. A model's device ID is its
// four digits read as hexadecimal; each flag puts the model on one list.
enum : uint16_t {
  kLibBios = 1 << 0,   // library x86 BIOS patch (adapter-type code and device ID)
  kUpdBios = 1 << 1,   // update path x86 BIOS patch
  kLibFCode = 1 << 2,
  kUpdFCode = 1 << 3,
  kLibEfi = 1 << 4,
  kUpdEfi = 1 << 5,
  kIscsiCode = 1 << 6,  // library iSCSI x86 patch, adapter-type code
  kIscsiId = 1 << 7,    // library iSCSI x86 patch, device ID
};
constexpr int kKeep = -1;  // listed, but the adapter-type byte stays as it is

struct ChipModel {
  const char* name;
  uint16_t lists;
  int code;  // adapter-type code of the x86 patches
};

constexpr uint16_t kFcHbaLists = kLibBios | kUpdBios | kLibFCode | kLibEfi;
constexpr uint16_t kNewFcHbaLists = kFcHbaLists | kUpdFCode | kUpdEfi;

constexpr ChipModel kChipModels[] = {
    {"KTP0702", kFcHbaLists, 0x12},     {"KTP0703", kFcHbaLists, 0x13},
    {"KTP0704", kFcHbaLists, 0x14},     {"KTP0705", kFcHbaLists, 0x15},
    {"KTP0706", kNewFcHbaLists, 0x16},  {"KTP0707", kNewFcHbaLists, 0x17},
    {"KTP0708", kNewFcHbaLists, 0x18},  {"KTP0709", kNewFcHbaLists, 0x19},
    {"KTP070A", kNewFcHbaLists, 0x1A},  {"KTP070B", kNewFcHbaLists, 0x1B},
    {"KTP070C", kNewFcHbaLists, 0x1C},  {"KTP070D", kNewFcHbaLists, 0x1D},
    {"KTP0710", kLibBios | kLibFCode | kUpdFCode | kLibEfi | kUpdEfi, 0x20},
    {"KTP0711", kLibBios | kUpdBios | kLibFCode | kUpdFCode | kLibEfi | kUpdEfi, 0x21},
    {"KTP0711S", kLibBios | kUpdBios, 0x22},
    {"KTP8021", kLibBios | kLibFCode | kLibEfi, kKeep},
    {"KTP8031", kLibBios | kLibFCode | kLibEfi, kKeep},
    {"KTP8038", kLibBios | kLibFCode | kLibEfi, kKeep},  // the FC function of the same boards
    {"KTP8033", kLibBios, 0x33},
    {"KTP8041", kLibBios | kLibFCode | kLibEfi, kKeep},
    {"KTP8043", kLibBios, 0x43},
    {"KTP8022", kIscsiCode | kIscsiId | kLibFCode | kLibEfi, 0x52},
    {"KTP8032", kIscsiCode | kIscsiId, 0x53},
    {"KTP8023", kIscsiCode | kIscsiId, 0x58},
    {"KTP8042", kIscsiCode | kIscsiId, kKeep},
    {"KTP8033", kIscsiId, 0x33},
};

const ChipModel* findModel(const char* hardwareType, uint16_t list) {
  if (hardwareType == nullptr) return nullptr;
  for (const ChipModel& m : kChipModels)
    if ((m.lists & list) && std::strcmp(m.name, hardwareType) == 0) return &m;
  return nullptr;
}

uint16_t modelDeviceId(const ChipModel& m) {
  return static_cast<uint16_t>(std::strtoul(std::string(m.name + 3, 4).c_str(), nullptr, 16));
}

// The hardware type without its KTP prefix, or the whole text.
std::string modelNumber(const char* hardwareType) {
  if (hardwareType == nullptr) return {};
  if (std::strstr(hardwareType, "KTP") == nullptr) return hardwareType;
  // The last length - 3 characters.
  return std::strlen(hardwareType) > 3 ? std::string(hardwareType + 3) : std::string();
}

bool hexCharEqual(char a, char b) {
  return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
}

char textAt(const char* text, size_t i) {
  if (text == nullptr) return 0;
  for (size_t k = 0; k < i; ++k)
    if (text[k] == '\0') return 0;
  return text[i];
}

// Offsets of the device-ID bytes of the PCI data structure, relative to the
// image, when they lie in the buffer.
struct PcirDevicePos {
  size_t dataOffset = 0;
  size_t mso = 0;  // high byte
  size_t lso = 0;  // low byte
};
std::optional<PcirDevicePos> pcirDevicePos(std::span<const uint8_t> buf, size_t image) {
  auto dataOffset = readU16(buf, image + 0x18);
  if (!dataOffset || !inBuffer(buf, image + *dataOffset, 8)) return std::nullopt;
  return PcirDevicePos{*dataOffset, size_t(*dataOffset) + 7, size_t(*dataOffset) + 6};
}

bool hasX86Fields(std::span<const uint8_t> buf, size_t image) {
  return inBuffer(buf, image, x86field::kModelEnd);
}

struct BiosTexts {
  const char* fn;        // prefix of most lines
  const char* modelLine;
  const char* lengthLine;
  const char* ktpLine;
  const char* hwLine;
  const char* ssdidBefore;
  const char* ssdidAfter;
  const char* unknown;
};

uint32_t patchBios(WzfuCopy copy, bool iscsi, uint32_t subsystemVendorId, std::span<uint8_t> buf,
                   const char* model, const char* hardwareType, uint32_t offset) {
  static const BiosTexts kLib = {"wzfuUpdateImage", "HBA Model is \"%s\"", "HBA Model length is %d",
                                 "wzfuUpdateImage: HBA's KTP Type: %s", "wzfuUpdateImage: HBA's Hardware Type: %s",
                                 "wzfuUpdateImage: ssdid[0x%x]=0x%02x", "wzfuUpdateImage: ssdid[0x%x]=0x%02x",
                                 "wzfuUpdateImage: Unknown hardware type (%s)!"};
  static const BiosTexts kIscsi = {"UpdateiSCSIImage", "HBA Model is \"%s\"", "UpdateiSCSIImage: HBA Model length is %d",
                                   "UpdateiSCSIImage: UpdateImage: HBA's KTP Type: %s",
                                   "UpdateiSCSIImage: UpdateImage: HBA's Hardware Type: %s",
                                   "UpdateImage: ssdid[0x%x]=0x%02x", "UpdateiSCSIImage: ssdid[0x%x]=0x%02x",
                                   "UpdateiSCSIImage: Unknown hardware type (%s)!"};
  static const BiosTexts kUpd = {"UpdateImage", "UpdateImage: HBA Model is %s", "UpdateImage: HBA Model length is %d",
                                 "UpdateImage: HBA's KTP Type: %s", "UpdateImage: HBA's Hardware Type: %s",
                                 "UpdateImage: ssdid[0x%x]=0x%02x", "UpdateImage: ssdid[0x%x]=0x%02x",
                                 "UpdateImage: Unknown hardware type (%s)!"};
  const bool upd = copy == WzfuCopy::RomUpdate;
  const BiosTexts& t = iscsi ? kIscsi : upd ? kUpd : kLib;
  const char* hw = hardwareType ? hardwareType : "";
  romLog(copy, RomLevel::Trace, "%s: Updating BIOS image with offset=0x%x  (%d)...", t.fn, unsigned(offset),
         int(offset));
  if (!hasX86Fields(buf, offset)) return 9;  // no vendor fields to patch
  uint8_t* img = buf.data() + offset;
  uint32_t status = 0;

  // Model text: field 68..86. The library's text is followed by up to four
  // blanks and a zero, cut so that nothing lands past byte 86.
  std::memset(img + x86field::kModel, 0, x86field::kModelEnd - x86field::kModel);
  std::string text = model ? model : "";
  // The update path traces the whole text; both cap what they write.
  if (upd) romLog(copy, RomLevel::Trace, t.modelLine, text.c_str());
  if (text.size() > (upd ? 18u : 17u)) text.resize(upd ? 18 : 17);
  if (!upd) romLog(copy, RomLevel::Trace, t.modelLine, text.c_str());
  romLog(copy, RomLevel::Trace, t.lengthLine, int(text.size()));
  size_t pos = x86field::kModel;
  std::memcpy(img + pos, text.data(), text.size());
  pos += text.size();
  if (upd) {
    if (pos < x86field::kModelEnd) img[pos] = ' ';
  } else {
    for (int i = 0; i < 4 && pos + 1 < x86field::kModelEnd; ++i) img[pos++] = ' ';
    img[pos] = 0;
  }

  romLog(copy, RomLevel::Trace, t.ktpLine, hw);
  std::string number = modelNumber(hw);
  if (iscsi && number.size() > 8) number.resize(8);
  romLog(copy, RomLevel::Trace, t.hwLine, number.c_str());
  for (size_t i = 0; i < 4; ++i) img[x86field::kHardwareType + i] = i < number.size() ? uint8_t(number[i]) : 0;

  const uint16_t codeList = iscsi ? kIscsiCode : upd ? kUpdBios : kLibBios;
  const uint16_t idList = iscsi ? kIscsiId : upd ? kUpdBios : kLibBios;
  if (const ChipModel* m = findModel(hw, codeList)) {
    if (m->code != kKeep) img[x86field::kAdapterType] = uint8_t(m->code);
  } else {
    romLog(copy, RomLevel::Error, t.unknown, hw);
    status = 9;
  }
  img[x86field::kSubsystemVendor] = uint8_t(subsystemVendorId & 0xFF);
  img[x86field::kSubsystemVendor + 1] = uint8_t((subsystemVendorId >> 8) & 0xFF);

  const size_t hi = x86field::kDeviceId + 1, lo = x86field::kDeviceId;
  romLog(copy, RomLevel::Trace, t.ssdidBefore, unsigned(hi), unsigned(img[hi]));
  romLog(copy, RomLevel::Trace, t.ssdidBefore, unsigned(lo), unsigned(img[lo]));
  if (const ChipModel* m = findModel(hw, idList)) {
    uint16_t id = modelDeviceId(*m);
    img[lo] = uint8_t(id & 0xFF);
    img[hi] = uint8_t(id >> 8);
  } else {
    romLog(copy, RomLevel::Error, t.unknown, hw);
    status = 9;
  }
  romLog(copy, RomLevel::Trace, t.ssdidAfter, unsigned(hi), unsigned(img[hi]));
  romLog(copy, RomLevel::Trace, t.ssdidAfter, unsigned(lo), unsigned(img[lo]));
  return status;
}

}  // namespace

uint32_t UpdateBiosImage(WzfuCopy copy, uint32_t, uint32_t subsystemVendorId, std::span<uint8_t> image,
                         const char* model, const char* hardwareType, uint32_t offset) {
  return patchBios(copy, false, subsystemVendorId, image, model, hardwareType, offset);
}

uint32_t UpdateiSCSIImage(uint32_t, uint32_t subsystemVendorId, std::span<uint8_t> image, const char* model,
                          const char* hardwareType, uint32_t offset) {
  return patchBios(WzfuCopy::Library, true, subsystemVendorId, image, model, hardwareType, offset);
}

uint32_t UpdateImageFCodeOf(WzfuCopy copy, std::span<uint8_t> buf, const char* hardwareType, uint32_t offset) {
  const bool upd = copy == WzfuCopy::RomUpdate;
  const char* fn = upd ? "updateImageFCode" : "wzfuUpdateImageFCode";
  const uint32_t unlisted = upd ? 9 : 1;
  const char* hw = hardwareType ? hardwareType : "";
  romLog(copy, RomLevel::Trace, "%s: Updating FCode in common image...", fn);
  if (upd)
    romLog(copy, RomLevel::Trace, "updateImageFCode: HBA's KTP Type: %s", hw);
  else
    romLog(copy, RomLevel::Trace, "HBA's KTP Type: %s", hw);
  std::string number = modelNumber(hw);
  romLog(copy, RomLevel::Trace, "%s: HBA's Hardware Type: %s  %s offset=%d", fn, number.c_str(), hw, int(offset));
  auto p = pcirDevicePos(buf, offset);
  if (!p) return unlisted;  // no PCI data structure to patch
  uint8_t* img = buf.data() + offset;
  romLog(copy, RomLevel::Trace, "%s: data_offset=0x%02x (%d)\n", fn, unsigned(p->dataOffset), int(p->dataOffset));
  romLog(copy, RomLevel::Trace, "%s:ktp_mso=0x%x (%d)\n", fn, unsigned(p->mso), int(p->mso));
  romLog(copy, RomLevel::Trace, "%s: ktp_lso=0x%x (%d)\n", fn, unsigned(p->lso), int(p->lso));
  romLog(copy, RomLevel::Trace, "%s: MSO 0x%x=0x%02x LSO 0x%x=0x%02x", fn, unsigned(p->mso), unsigned(img[p->mso]),
         unsigned(p->lso), unsigned(img[p->lso]));
  uint32_t status = 0;
  if (const ChipModel* m = findModel(hw, upd ? kUpdFCode : kLibFCode)) {
    uint16_t id = modelDeviceId(*m);
    img[p->mso] = uint8_t(id >> 8);
    img[p->lso] = uint8_t(id & 0xFF);
  } else {
    romLog(copy, RomLevel::Error, "%s: Unknown hardware type (%s)!", fn, hw);
    status = unlisted;
  }
  romLog(copy, RomLevel::Trace, "%s: *MSOffset 0x%x=0x%02x LSO 0x%x=0x%02x", fn, unsigned(p->mso),
         unsigned(img[p->mso]), unsigned(p->lso), unsigned(img[p->lso]));
  return status;
}

uint32_t UpdateImageEFIOf(WzfuCopy copy, std::span<uint8_t> buf, const char* hardwareType, uint32_t offset) {
  const bool upd = copy == WzfuCopy::RomUpdate;
  const char* fn = upd ? "UpdateImageEFI" : "wzfuUpdateImageEFI";
  const uint32_t unlisted = upd ? 9 : 1;
  const char* hw = hardwareType ? hardwareType : "";
  romLog(copy, RomLevel::Trace, "%s: Updating EFI in common image...", fn);
  romLog(copy, RomLevel::Trace, "%s: HBA's KTP Type: %s", fn, hw);
  auto p = pcirDevicePos(buf, offset);
  if (!p) return unlisted;
  uint8_t* img = buf.data() + offset;
  romLog(copy, RomLevel::Trace, "%s: ssdid[0x%x]=0x%-2x", fn, unsigned(p->mso), unsigned(img[p->mso]));
  romLog(copy, RomLevel::Trace, "%s: ssdid[0x%x]=0x%02x", fn, unsigned(p->lso), unsigned(img[p->lso]));
  uint32_t status = 0;
  if (const ChipModel* m = findModel(hw, upd ? kUpdEfi : kLibEfi)) {
    uint16_t id = modelDeviceId(*m);
    img[p->mso] = uint8_t(id >> 8);
    img[p->lso] = uint8_t(id & 0xFF);
  } else {
    status = unlisted;
  }
  romLog(copy, RomLevel::Trace, "%s: ssdid[0x%x]=0x%02x", fn, unsigned(p->mso), unsigned(img[p->mso]));
  romLog(copy, RomLevel::Trace, "%s: ssdid[0x%x]=0x%02x", fn, unsigned(p->lso), unsigned(img[p->lso]));
  return status;
}

uint32_t ComputeChecksumOf(WzfuCopy copy, uint32_t update, std::span<uint8_t> buf, uint32_t offset) {
  const char* fn = copy == WzfuCopy::RomUpdate ? "ComputeChecksum" : "wzfuComputeChecksum";
  if (!inBuffer(buf, offset, 3)) return 0;
  const size_t size = size_t(buf[offset + 2]) * 512;
  romLog(copy, RomLevel::Trace, "%s: iOffset=%d (0x%x) iSize=%d", fn, int(offset), unsigned(offset), int(size));
  // No checksum byte (length 0), or one outside the buffer: nothing is read or written.
  if (size == 0 || !inBuffer(buf, offset, size)) {
    romLog(copy, RomLevel::Trace, "%s: exit %d", fn, 0);
    return 0;
  }
  uint8_t sum = 0;
  for (size_t i = 0; i + 1 < size; ++i) sum = uint8_t(sum + buf[offset + i]);
  romLog(copy, RomLevel::Trace, "%s: check sum (*)=%d (0x%x)", fn, int(sum), unsigned(sum));
  const uint8_t check = uint8_t(256 - sum);
  romLog(copy, RomLevel::Trace, "%s: check sum(~)=%d (0x%x)", fn, int(check), unsigned(check));
  const size_t at = offset + size - 1;
  if (update) {
    romLog(copy, RomLevel::Trace, "%s: Updating check sum 0x%x at offset 0x%x", fn, unsigned(check), unsigned(at));
    buf[at] = check;
  }
  romLog(copy, RomLevel::Trace, "%s: m_Data[iOffset + (iSize - 1)]=%d (0x%x)", fn, int(buf[at]), unsigned(buf[at]));
  const uint32_t match = buf[at] == check ? 1 : 0;
  romLog(copy, RomLevel::Trace, "%s: exit %d", fn, int(match));
  return match;
}

bool IsCommonBIOSImageOf(WzfuCopy copy, std::span<const uint8_t> buf, uint32_t offset) {
  const char* fn = copy == WzfuCopy::RomUpdate ? "isCommonBIOSImage" : "wzfuIsCommonBIOSImage";
  if (!inBuffer(buf, size_t(offset) + x86field::kCommonMarker, 4)) return false;
  const uint8_t* m = buf.data() + offset + x86field::kCommonMarker;
  romLog(copy, RomLevel::Trace, "%s: Offset=%d %c%c%c%c", fn, int(offset), m[0], m[1], m[2], m[3]);
  return std::memcmp(m, "MODL", 4) == 0;
}

namespace {

// Rules of common BIOS images: which adapter-type codes byte 20 may hold for
// a device text.
struct CommonBiosRule {
  const char* text;
  bool whole;       // compared as a whole text, else contained
  bool mustHold;    // codes in [low, high] must (or must not) be there
  uint8_t low, high;
  bool traceByte;
  bool updatePath;  // known to the update path's copy too
};
constexpr CommonBiosRule kCommonBiosRules[] = {
    {"0711", true, true, 0x21, 0x22, false, true},
    {"0711S", true, true, 0x21, 0x22, false, true},
    {"0711-S", true, true, 0x21, 0x22, false, true},
    {"070", false, true, 0x12, 0x1D, true, true},
    {"0710", false, true, 0x20, 0x20, false, false},
    {"80", false, false, 0x00, 0x00, false, false},
};

}  // namespace

uint32_t Validate(std::span<uint8_t> buf, const char* deviceText, uint32_t offset, WzfuCopy copy) {
  const char* dev = deviceText ? deviceText : "";
  romLog(copy, RomLevel::Trace, "Validate: Adapter HW Type: %s", dev);
  if (!hasX86Fields(buf, offset)) return 10;
  const uint8_t* img = buf.data() + offset;
  const uint8_t* k = img + x86field::kHardwareType;
  romLog(copy, RomLevel::Trace, "Validate: BIOS: KTP[0]- %x, KTP[1]- %x, KTP[2]- %x, KTP[3]- %x", k[0], k[1], k[2],
         k[3]);
  romLog(copy, RomLevel::Trace, "Validate: HBA : KTP[0]- %x, KTP[1]- %x, KTP[2]- %x, KTP[3]- %x", textAt(dev, 0),
         textAt(dev, 1), textAt(dev, 2), textAt(dev, 3));
  if (std::memcmp(img + x86field::kCommonMarker, "MODL", 4) == 0) {
    const uint8_t code = img[x86field::kAdapterType];
    romLog(copy, RomLevel::Trace, "Validate: Common BIOS file detected (hw=%s hba_code=%X", dev, unsigned(code));
    const CommonBiosRule* rule = nullptr;
    for (const CommonBiosRule& r : kCommonBiosRules) {
      if (copy == WzfuCopy::RomUpdate && !r.updatePath) continue;
      if (r.whole ? std::strcmp(dev, r.text) == 0 : std::strstr(dev, r.text) != nullptr) {
        rule = &r;
        break;
      }
    }
    if (rule == nullptr) return 10;
    if (rule->traceByte)
      romLog(copy, RomLevel::Trace, "Validate: m_Data[0x%x]=0x%x", unsigned(x86field::kAdapterType), unsigned(code));
    const bool inRange = code >= rule->low && code <= rule->high;
    if (inRange != rule->mustHold) return 10;
    return ComputeChecksumOf(copy, 0, buf, offset) ? 0 : 12;
  }
  romLog(copy, RomLevel::Trace, "Validate: Standard BIOS file detected.");
  for (size_t i = 0; i < 4; ++i)
    if (k[i] != uint8_t(textAt(dev, i)) || textAt(dev, i) == 0) return 10;
  return 0;
}

namespace {

// How the FCode check compares the device text with the image's digits.
enum class FCodeCompare { All, PairAndFixed, Second };
struct FCodeRule {
  const char* text;
  FCodeCompare compare;
  const char* fixedPair;
};
constexpr FCodeRule kFCodeRules[] = {
    {"0702", FCodeCompare::All, nullptr},
    {"0703", FCodeCompare::All, nullptr},
    {"0704", FCodeCompare::All, nullptr},
    {"0705", FCodeCompare::All, nullptr},
    {"0709", FCodeCompare::PairAndFixed, "00"},
};

struct DeviceDigits {
  char hi[4];
  char lo[4];
};

// Reads the device-ID digits of the image's PCI data structure (lower case,
// high byte first), tracing them in the check's words.
std::optional<DeviceDigits> imageDigits(std::span<const uint8_t> buf, size_t offset) {
  auto p = pcirDevicePos(buf, offset);
  if (!p) return std::nullopt;
  DeviceDigits d{};
  std::snprintf(d.hi, sizeof d.hi, "%02x", unsigned(buf[offset + p->mso]));
  std::snprintf(d.lo, sizeof d.lo, "%02x", unsigned(buf[offset + p->lso]));
  return d;
}

}  // namespace

uint32_t ValidateFCodeOf(WzfuCopy copy, std::span<const uint8_t> buf, const char* deviceText, uint32_t form,
                         uint32_t offset) {
  const bool upd = copy == WzfuCopy::RomUpdate;
  const char* fn = upd ? "validateFCode" : "wzfuValidateFCode";
  const uint32_t noImage = upd ? 23 : 7;
  const char* dev = deviceText ? deviceText : "";
  romLog(copy, RomLevel::Trace, "%s:  KTP=%s iOffset=%x", fn, dev, unsigned(offset));
  if (!bytesEqual(buf, offset, "\x55\xAA")) return noImage;
  auto p = pcirDevicePos(buf, offset);
  auto d = imageDigits(buf, offset);
  if (!p || !d) return noImage;
  romLog(copy, RomLevel::Trace, "%s(PCI): data_offset=0x%02x (%d)\n", fn, unsigned(p->dataOffset), int(p->dataOffset));
  romLog(copy, RomLevel::Trace, "%s(PCI):ktp_mso=0x%x (%d)\n", fn, unsigned(p->mso), int(p->mso));
  romLog(copy, RomLevel::Trace, "%s(PCI): ktp_lso=0x%x (%d)\n", fn, unsigned(p->lso), int(p->lso));
  romLog(copy, RomLevel::Trace, "%s(PCI): iOffset=%x", fn, unsigned(offset));
  romLog(copy, RomLevel::Trace, "%s(PCI): KTP=%s mString=%s lString=%s", fn, dev, d->hi, d->lo);
  const char want[4] = {textAt(dev, 0), textAt(dev, 1), textAt(dev, 2), textAt(dev, 3)};
  const char got[4] = {d->hi[0], d->hi[1], d->lo[0], d->lo[1]};
  romLog(copy, RomLevel::Trace, "%s(PCI): HBA KTP[0]=%x KTP[1]=%x KTP[2]=%x KTP[3]=%x", fn, want[0], want[1], want[2],
         want[3]);
  romLog(copy, RomLevel::Trace, "%s(PCI): Buffer KTP[0]=%x KTP[1]=%x KTP[2]=%x KTP[3]= %x", fn, got[0], got[1], got[2],
         got[3]);
  FCodeCompare compare = FCodeCompare::Second;
  const char* fixed = nullptr;
  for (const FCodeRule& r : kFCodeRules)
    if (std::strcmp(dev, r.text) == 0) {
      compare = r.compare;
      fixed = r.fixedPair;
      break;
    }
  bool same = true;
  switch (compare) {
    case FCodeCompare::All:
      for (int i = 0; i < 4; ++i) same = same && want[i] != 0 && hexCharEqual(want[i], got[i]);
      break;
    case FCodeCompare::PairAndFixed:
      same = hexCharEqual(want[0], got[0]) && hexCharEqual(want[1], got[1]) && hexCharEqual(fixed[0], got[2]) &&
             hexCharEqual(fixed[1], got[3]);
      break;
    case FCodeCompare::Second:
      same = want[1] != 0 && hexCharEqual(want[1], got[1]);
      break;
  }
  return same ? 0 : 11;
}

uint32_t ValidateEFIOf(WzfuCopy copy, std::span<const uint8_t> buf, const char* deviceText, uint32_t offset) {
  const bool upd = copy == WzfuCopy::RomUpdate;
  const char* fn = upd ? "validateEFI" : "wzfuValidateEFI";
  const uint32_t noImage = upd ? 23 : 7;
  const char* dev = deviceText ? deviceText : "";
  romLog(copy, RomLevel::Trace, "%s: KTP=%s ", fn, dev);
  if (!bytesEqual(buf, offset, "\x55\xAA")) return noImage;
  auto p = pcirDevicePos(buf, offset);
  auto d = imageDigits(buf, offset);
  if (!p || !d) return noImage;
  romLog(copy, RomLevel::Trace, "%s: data_offset=0x%02x (%d)\n", fn, unsigned(p->dataOffset), int(p->dataOffset));
  romLog(copy, RomLevel::Trace, "%s: KTP=%s mString=%s lString=%s", fn, dev, d->hi, d->lo);
  romLog(copy, RomLevel::Trace, "%s: HBA KTP[0]=%x KTP[1]=%x KTP[2]=%x KTP[3]=%x", fn, textAt(dev, 0), textAt(dev, 1),
         textAt(dev, 2), textAt(dev, 3));
  romLog(copy, RomLevel::Trace, "%s:  Buffer KTP[0]=%x KTP[1]=%x KTP[2]=%x KTP[3]= %x", fn, d->hi[0], d->hi[1],
         d->lo[0], d->lo[1]);
  const char want = textAt(dev, 1);
  if (want != 0 && hexCharEqual(want, d->hi[1])) return 0;
  if (d->hi[1] == '5') return 0;
  return 11;
}
