#include "FlashUpdateFixtures.h"

#include "OptionRomFixtures.h"
#include "sim/SimFlash.h"
#include "wzfu.h"
#include "wzfuFirmware.h"
#include "wzfuImageCommon.h"
#include "wzhw.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace fixtures {

namespace {

// x86 and EFI; the iSCSI boot code of the boards whose EFI the patcher does
// not know is x86 only.
Bytes chain(uint16_t function, bool locator, uint8_t major, uint8_t minor, bool efi = true) {
  romfix::Chain ch;
  ch.x86(function, 2, major, minor);
  if (efi) ch.efi(function, 2, major, minor);
  Bytes c = ch.build();
  if (locator) {
    const Bytes l = romfix::fltLocator(0x370000);
    c.insert(c.end(), l.begin(), l.end());
  }
  return c;
}

Bytes filler(size_t size, uint8_t seed) {
  Bytes b(size);
  for (size_t i = 0; i < size; ++i) b[i] = uint8_t(seed + i * 13);
  return b;
}

}  // namespace

Bytes familyImage(const FamilyImageSpec& s) {
  using namespace wzfuids;
  const uint8_t M = s.major, m = s.minor, u = s.subMinor;
  ImageBuilder b = imageFor(s.deviceID);
  b.imageVersion(M, m, u).minimumSize(s.minimumSize);
  auto add = [&](uint16_t type, Bytes data) { b.region({type, std::move(data), M, m, u}); };
  add(0x70, trailerComponent(0, M, m, u, 512));
  add(0x72, trailerComponent(2, M, m, u, 1024));
  add(0x73, trailerComponent(1, M, m, u, 256));
  if (wzhw::isCorla(s.deviceID) || s.deviceID == wzhw::kCorlaFcId) {
    add(0x07, chain(kCorlaFc, false, M, m));
    add(0x2E, chain(kCorlaNic, false, M, m));
    add(0xA2, chain(kCorlaFcoe, false, M, m));
    add(0x4F, chain(kCorlaIscsi, false, M, m, false));
    add(0xA4, fcFirmwareComponent(M, m, u, kFcAttrCorlaFcoe, 512));
    add(0x01, fcFirmwareComponent(M, m, u, kFcAttrCorlaFc, 512));
    add(0x97, r4vFirmwareComponent(M, m, u, s.firmwareSize));
  } else if (wzhw::isBrisa(s.deviceID)) {
    add(0x2E, chain(kBrisaNic, false, M, m));
    add(0xA2, chain(kBrisaFcoe, false, M, m));
    add(0x4F, chain(kBrisaIscsi, false, M, m, false));
    add(0x97, r4vFirmwareComponent(M, m, u, s.firmwareSize));
    add(0xA3, filler(640, 0x3A));
    add(0xB1, filler(320, 0xB1));
  } else {
    add(0x07, chain(kR4VFcoe, true, M, m));
    add(0x4F, chain(kR4VIscsi, true, M, m));
    add(0x2E, chain(kR4VNic, true, M, m));
    add(s.chipRevision == 0x54 ? 0x74 : 0x97, r4vFirmwareComponent(M, m, u, s.firmwareSize));
  }
  return b.build();
}

std::vector<std::pair<uint32_t, uint32_t>> flashLayoutFor(const Bytes& image) {
  std::vector<std::pair<uint32_t, uint32_t>> out;
  const uint16_t count = get16(image, 10);
  const uint16_t table = get16(image, 6);
  for (uint16_t i = 0; i + 2 <= count; ++i) {
    const size_t r = regionRecordAt(i);
    const uint32_t type = get16(image, r);
    const uint32_t size = get16(image, r + 10) | uint32_t(get16(image, r + 12)) << 16;
    // Boot code takes the table behind it; a region with a version trailer
    // ends with it.
    const bool boot = type == 0x07 || type == 0x2E || type == 0x4F || type == 0xA2;
    const bool trailer = type == 0x70 || type == 0x72 || type == 0x73;
    const uint32_t room = trailer ? size : ((size + (boot ? table : 0) + 0xFFF) & ~0xFFFu);
    auto it = std::find_if(out.begin(), out.end(), [&](const auto& p) { return p.first == type; });
    if (it == out.end()) out.emplace_back(type, room);
    else it->second = std::max(it->second, room);
  }
  if (std::none_of(out.begin(), out.end(), [](const auto& p) { return p.first == 0x81; })) out.emplace_back(0x81, 512);
  return out;
}

Bytes vpdRegion(const std::string& rm, size_t size) {
  return romfix::Vpd()
      .id("Converged Network Adapter")
      .ro("PN", "CNA-4000")
      .ro("SN", "SIM0000001")
      .ro("V1", "01.00")
      .ro("V3", "01.00.00")
      .ro("RM", rm)
      .padTo(size, 0xFF)
      .build();
}

std::map<uint32_t, Bytes> flashHolding(const Bytes& image, const std::string& rm) {
  std::map<uint32_t, Bytes> out;
  for (const auto& [code, size] : flashLayoutFor(image)) out[code] = Bytes(size, 0xFF);
  const uint16_t count = get16(image, 10), table = get16(image, 6);
  for (uint16_t i = 0; i + 2 <= count; ++i) {
    const size_t r = regionRecordAt(i);
    const uint32_t type = get16(image, r), offset = get32(image, r + 6), size = get32(image, r + 10);
    Bytes& region = out[type];
    std::copy(image.begin() + offset, image.begin() + offset + size, region.begin());
    if (type == 0x07 || type == 0x2E || type == 0x4F || type == 0xA2)
      std::copy(image.begin(), image.begin() + table, region.begin() + size);
  }
  const Bytes v = vpdRegion(rm, out[0x81].size());
  std::copy(v.begin(), v.end(), out[0x81].begin());
  return out;
}

void addFlash(sim::SimHost& host, const std::string& serial, const std::map<uint32_t, Bytes>& regions) {
  for (const auto& [code, data] : regions) sim::addFlashRegion(host, serial, code, data, code == 0x81 ? 0x80 : 0);
}

MemoryFlash MemoryFlash::forImage(const Bytes& image, const std::string& rm) {
  MemoryFlash f;
  for (const auto& [code, size] : flashLayoutFor(image)) f.regions[code] = Bytes(size, 0xFF);
  Bytes& vpd = f.regions[0x81];
  const Bytes v = vpdRegion(rm, vpd.size());
  std::copy(v.begin(), v.end(), vpd.begin());
  return f;
}

namespace {

MemoryFlash& flashOf(void* device) { return *static_cast<MemoryFlash*>(device); }

uint32_t readRegion(void* device, uint32_t region, uint32_t size, uint8_t* buffer) {
  MemoryFlash& f = flashOf(device);
  auto it = f.regions.find(region);
  if (it == f.regions.end() || f.failReadOf == region || size < it->second.size()) return 1;
  std::memcpy(buffer, it->second.data(), it->second.size());
  return 0;
}

uint32_t writeRegion(void* device, uint32_t region, uint32_t size, const uint8_t* buffer) {
  MemoryFlash& f = flashOf(device);
  auto it = f.regions.find(region);
  if (it == f.regions.end() || f.failWriteOf == region || size != it->second.size()) return 1;
  std::memcpy(it->second.data(), buffer, size);
  f.writes.push_back(region);
  return 0;
}

uint32_t layoutOf(void* device, wzfuFlashLayoutList** list, uint32_t* byteSize) {
  MemoryFlash& f = flashOf(device);
  *list = nullptr;
  *byteSize = 0;
  if (f.failLayout) return 1;
  const uint32_t bytes = wzfuFlashLayoutListSize(uint32_t(f.regions.size()));
  auto* out = static_cast<wzfuFlashLayoutList*>(std::malloc(bytes));
  out->byteSize = bytes;
  out->count = uint32_t(f.regions.size());
  auto regions = wzfuFlashLayoutRegions(out, bytes);
  size_t i = 0;
  for (const auto& [code, data] : f.regions) regions[i++] = {code, uint32_t(data.size())};
  *list = out;
  *byteSize = bytes;
  return 0;
}

uint32_t noFirmwareVersion(void*, uint32_t*, uint32_t*, uint32_t*) { return 1; }

}  // namespace

void registerMemoryDevice(uint32_t deviceID, void (*log)(uint32_t, const char*)) {
  wzfuAddDevice({deviceID, readRegion, writeRegion, layoutOf, log, noFirmwareVersion});
}

}  // namespace fixtures
