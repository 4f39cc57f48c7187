#include "ImageFixtures.h"

#include "OptionRomFixtures.h"

#include "wzhw.h"

#include <cstdio>
#include <cstring>
#include <stdexcept>

namespace fixtures {

uint16_t makerVendor() { return wzhw::kVendorId; }
uint16_t r4vDevice() { return wzhw::kR4VIds[0]; }
uint16_t corlaDevice() { return wzhw::kCorlaIds[0]; }
uint16_t brisaDevice() { return wzhw::kBrisaIds[0]; }
uint16_t draventDevice() { return wzhw::kDraventAdapterId; }

void put16(Bytes& b, size_t at, uint16_t v) {
  b.at(at + 1);
  b[at] = uint8_t(v);
  b[at + 1] = uint8_t(v >> 8);
}
void put32(Bytes& b, size_t at, uint32_t v) {
  put16(b, at, uint16_t(v));
  put16(b, at + 2, uint16_t(v >> 16));
}
uint16_t get16(const Bytes& b, size_t at) { return uint16_t(b.at(at) | (b.at(at + 1) << 8)); }
uint32_t get32(const Bytes& b, size_t at) { return get16(b, at) | (uint32_t(get16(b, at + 2)) << 16); }

static void putBe32(Bytes& b, size_t at, uint32_t v) {
  b.at(at + 3);
  b[at] = uint8_t(v >> 24);
  b[at + 1] = uint8_t(v >> 16);
  b[at + 2] = uint8_t(v >> 8);
  b[at + 3] = uint8_t(v);
}

void fixSum32(Bytes& b, size_t begin, size_t end, size_t at) {
  put32(b, at, 0);
  uint32_t sum = 0;
  for (size_t i = begin; i + 4 <= end; i += 4) sum += get32(b, i);
  put32(b, at, 0u - sum);
}

void fixTableChecksum(Bytes& image) {
  const uint16_t length = get16(image, 6);
  put16(image, 8, 0);
  uint16_t sum = 0;
  for (size_t i = 0; i + 2 <= length; i += 2) sum = uint16_t(sum + get16(image, i));
  put16(image, 8, uint16_t(0u - sum));
}

ImageBuilder& ImageBuilder::signature(const std::string& four) {
  signature_ = four;
  return *this;
}
ImageBuilder& ImageBuilder::tableVersion(uint16_t v) {
  tableVersion_ = v;
  return *this;
}
ImageBuilder& ImageBuilder::imageVersion(uint8_t major, uint8_t minor, uint8_t subMinor) {
  version_[0] = major;
  version_[1] = minor;
  version_[2] = subMinor;
  return *this;
}
ImageBuilder& ImageBuilder::region(Region r) {
  regions_.push_back(std::move(r));
  return *this;
}
ImageBuilder& ImageBuilder::cardList(uint16_t cardType, std::vector<CardEntry> entries) {
  lists_.emplace_back(cardType, std::move(entries));
  return *this;
}
ImageBuilder& ImageBuilder::minimumSize(size_t bytes) {
  minimumSize_ = bytes;
  return *this;
}

size_t ImageBuilder::tableSize() const {
  size_t size = 32 * (regions_.size() + 1) + 32 + 8;
  for (const auto& l : lists_) size += 8 + 8 * l.second.size();
  return size;
}

Bytes ImageBuilder::build() const {
  const size_t table = tableSize();
  size_t total = (table + 15) & ~size_t(15);
  std::vector<size_t> offsets;
  for (const Region& r : regions_) {
    offsets.push_back(total);
    total = (total + r.data.size() + 15) & ~size_t(15);
  }
  Bytes image(std::max(total, minimumSize_), 0);
  std::memcpy(image.data(), signature_.data(), std::min<size_t>(4, signature_.size()));
  put16(image, 4, tableVersion_);
  if (table > 0xFFFF) throw std::length_error("image layout table too long");
  put16(image, 6, uint16_t(table));
  put16(image, 10, uint16_t(regions_.size() + 1));
  image[13] = version_[0];
  image[14] = version_[1];
  image[15] = version_[2];
  for (size_t i = 0; i < regions_.size(); ++i) {
    const Region& r = regions_[i];
    const size_t at = regionRecordAt(i);
    put16(image, at, r.type);
    image[at + 3] = r.verMajor;
    image[at + 4] = r.verMinor;
    image[at + 5] = r.verSubMinor;
    put32(image, at + 6, uint32_t(offsets[i]));  // low half, then high half
    put32(image, at + 10, uint32_t(r.data.size()));
    put16(image, at + 14, r.cardTypeMask);
    put16(image, at + 16, r.chipRevision);
    std::memcpy(image.data() + offsets[i], r.data.data(), r.data.size());
  }
  const size_t stamp = timestampAt(regions_.size() + 1);
  put16(image, stamp + 6, 2024);
  image[stamp + 8] = 1;
  image[stamp + 9] = 2;
  size_t at = cardTypeHeaderAt(regions_.size() + 1);
  put16(image, at, uint16_t(lists_.size()));
  at += 8;
  for (const auto& [cardType, entries] : lists_) {
    put16(image, at, cardType);
    put16(image, at + 2, uint16_t(entries.size()));
    at += 8;
    for (const CardEntry& e : entries) {
      put16(image, at, e.vendorID);
      put16(image, at + 2, e.deviceID);
      put16(image, at + 4, e.ssvid);
      put16(image, at + 6, e.ssdid);
      at += 8;
    }
  }
  fixTableChecksum(image);
  return image;
}

ImageBuilder imageFor(uint16_t deviceID) {
  ImageBuilder b;
  b.cardList(0, {{makerVendor(), deviceID}}).cardList(1, {{makerVendor(), deviceID}});
  return b;
}

Bytes mpiConfigComponent(uint8_t major, uint8_t minor, uint8_t subMinor, size_t size) {
  Bytes c(std::max<size_t>(size, 8), 0);
  c.resize(size);
  Bytes work(1280, 0);
  std::memcpy(work.data(), c.data(), std::min<size_t>(c.size(), 1280));
  // Header fields that fit the component.
  Bytes header(32, 0);
  put32(header, 0, 0x5555AAAA);
  put32(header, 8, 32);
  put32(header, 12, uint32_t(size > 32 ? size - 32 : 0));
  put32(header, 28, (uint32_t(major) << 16) | (uint32_t(minor) << 8) | subMinor);
  std::memcpy(c.data(), header.data(), std::min<size_t>(32, c.size()));
  for (size_t i = 32; i < c.size(); ++i) c[i] = uint8_t(i * 7);
  std::fill(work.begin(), work.end(), 0);
  std::memcpy(work.data(), c.data(), std::min<size_t>(c.size(), 1280));
  uint32_t sum = 0;
  for (size_t i = 0; i < 1280; i += 4) sum += (i >= 4 && i < 8) ? 0 : get32(work, i);
  if (c.size() >= 8) put32(c, 4, 0u - sum);
  return c;
}

static Bytes mpiStyle(uint32_t cookie, uint32_t supported, uint8_t major, uint8_t minor, uint8_t subMinor,
                      size_t size) {
  Bytes c(size, 0);
  put32(c, 0, cookie);
  c[17] = major;
  c[18] = minor;
  c[19] = subMinor;
  putBe32(c, 32, supported);
  return c;
}
Bytes mpiFirmwareComponent(uint8_t major, uint8_t minor, uint8_t subMinor, size_t size) {
  return mpiStyle(0, 0x10000008, major, minor, subMinor, size);
}
Bytes edcFirmwareComponent(uint8_t major, uint8_t minor, uint8_t subMinor, size_t size) {
  return mpiStyle(0x5555BBBB, 0x20000008, major, minor, subMinor, size);
}

Bytes fcFirmwareComponent(uint32_t major, uint32_t minor, uint32_t subMinor, uint32_t attributes, size_t size) {
  Bytes c(size, 0);
  putBe32(c, 16, major);
  putBe32(c, 20, minor);
  putBe32(c, 24, subMinor);
  putBe32(c, 32, attributes);
  return c;
}

// Generation value of the R4V-generation signatures.
constexpr uint32_t kGeneration = 0x5A47;

Bytes r4vFirmwareComponent(uint8_t major, uint8_t minor, uint8_t subMinor, size_t size) {
  Bytes c(size, 0);
  put32(c, 0, (kGeneration << 16) | 3);
  c[4] = major;
  c[5] = minor;
  c[6] = subMinor;
  put32(c, 12, uint32_t(size));
  for (size_t i = 16; i + 4 <= size; i += 4) put32(c, i, uint32_t(i * 0x01000193u));
  fixSum32(c, 0, size, size - 4);
  return c;
}

Bytes trailerComponent(uint16_t code, uint8_t major, uint8_t minor, uint8_t subMinor, size_t size) {
  Bytes c(size, 0);
  for (size_t i = 4; i + 32 + 4 <= size; i += 4) put32(c, i, uint32_t(i * 2654435761u));
  const size_t t = size - 32;
  put32(c, t, (kGeneration << 16) | code);
  c[t + 4] = major;
  c[t + 5] = minor;
  c[t + 6] = subMinor;
  fixSum32(c, 0, size, 0);
  return c;
}

Bytes fltLocator(uint32_t tableOffset, const std::string& signature) {
  Bytes l(16, 0);
  std::memcpy(l.data(), signature.data(), std::min<size_t>(4, signature.size()));
  put32(l, 4, tableOffset);
  put16(l, 8, 0x0100);
  uint16_t sum = 0;
  for (size_t i = 0; i < 16; i += 2) sum = uint16_t(sum + get16(l, i));
  put16(l, 14, uint16_t(get16(l, 14) - sum));
  return l;
}

static size_t writeFile(const std::string& dir, const std::string& name, const Bytes& data) {
  const std::string path = dir + "/" + name;
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return 0;
  std::fwrite(data.data(), 1, data.size(), f);
  std::fclose(f);
  return 1;
}

size_t writeFuzzCorpus(const std::string& directory, const std::string& set) {
  size_t n = 0;
  const uint16_t r4v = r4vDevice();
  if (set == "ilt") {
    n += writeFile(directory, "r4v_two_lists", imageFor(r4v)
                                                    .region({0x97, r4vFirmwareComponent(1, 2, 3), 1, 2, 3, 0, 0})
                                                    .region({0x74, r4vFirmwareComponent(1, 2, 3), 1, 2, 3, 1, 0x54})
                                                    .build());
    n += writeFile(directory, "default_only",
                   ImageBuilder().cardList(0, {{makerVendor(), r4v, 0x1234, 0x5678}}).build());
    n += writeFile(directory, "no_regions", imageFor(corlaDevice()).build());
    n += writeFile(directory, "wilt", imageFor(brisaDevice()).signature("WILT").tableVersion(1).build());
  } else if (set == "components") {
    const uint16_t dravent = draventDevice();
    n += writeFile(directory, "dravent_fw", imageFor(dravent)
                                               .region({0x40, mpiFirmwareComponent(1, 2, 3), 1, 2, 3})
                                               .region({0x41, mpiConfigComponent(4, 5, 6)})
                                               .region({0x45, edcFirmwareComponent(7, 8, 9), 7, 8, 9})
                                               .region({0x01, fcFirmwareComponent(2, 3, 4, 8), 2, 3, 4})
                                               .build());
    n += writeFile(directory, "r4v_fw", imageFor(r4v)
                                           .region({0x97, r4vFirmwareComponent(1, 2, 3)})
                                           .region({0x70, trailerComponent(0, 1, 0, 0)})
                                           .region({0x72, trailerComponent(2, 1, 1, 0)})
                                           .region({0x73, trailerComponent(1, 1, 2, 0)})
                                           .region({0x71, Bytes(64, 0)})
                                           .build());
    n += writeFile(directory, "corla_fw", imageFor(corlaDevice())
                                             .region({0x01, fcFirmwareComponent(5, 6, 7, 32), 5, 6, 7})
                                             .region({0xA4, fcFirmwareComponent(5, 6, 8, 16), 5, 6, 8})
                                             .build());
    // Boot-code regions holding real option-ROM chains, one with a locator.
    Bytes nicBoot = romfix::Chain().x86(r4v, 2, 1, 2).fcode(r4v, 1, 3, 4).efi(r4v, 2, 5, 6).build();
    const Bytes locator = romfix::fltLocator(0x370000);
    nicBoot.insert(nicBoot.end(), locator.begin(), locator.end());
    const uint16_t corla = corlaDevice();
    n += writeFile(directory, "r4v_boot", imageFor(r4v).region({0x2E, nicBoot}).build());
    n += writeFile(directory, "corla_boot",
                   imageFor(corla)
                       .region({0x2E, romfix::Chain().x86(corla).pxe(corla).efi(corla).build()})
                       .region({0x4F, romfix::Chain().x86(uint16_t(corla + 2)).efi(uint16_t(corla + 2)).build()})
                       .build());
  } else if (set == "optionrom_chain") {
    using romfix::Chain;
    n += writeFile(directory, "x86_efi", Chain().x86(0x0711, 4, 3, 5).efi(0x0711, 8, 3, 0x12).build());
    n += writeFile(directory, "x86_fcode_efi_flt",
                   Chain().x86(0x0710, 2).fcode(0x0710, 1).efi(0x0710, 2).tail(romfix::fltLocator(0x370000)).build());
    n += writeFile(directory, "x86_pxe_efi", Chain().x86(0x8022, 2).pxe(0x8022, 1).efi(0x8022, 1).build());
    romfix::Image common;
    common.common = true;
    common.svid = true;
    common.svidValue = 0x1D5A;
    common.defaults = true;
    common.units = 4;
    n += writeFile(directory, "common_bios_defaults", Chain().add(common).efi(0x0711, 1).build());
  } else if (set == "vpd") {
    using romfix::Vpd;
    n += writeFile(directory, "full",
                   Vpd().ro("PN", "PN-0001").ro("SN", "SN123456").ro("V9", "031005").rw("YA", "tag").padTo(256).build());
    n += writeFile(directory, "ffv", Vpd().ro("EC", "A1").ro("VA", "FFV03.10.05").build());
    n += writeFile(directory, "no_rv", Vpd().ro("SN", "S").noChecksum().build());
  }
  return n;
}

}  // namespace fixtures
