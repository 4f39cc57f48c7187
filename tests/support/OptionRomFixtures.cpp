#include "OptionRomFixtures.h"

#include <cstring>
#include <stdexcept>

namespace romfix {

Chain& Chain::add(Image image) {
  images_.push_back(std::move(image));
  return *this;
}
Chain& Chain::x86(uint16_t deviceId, uint16_t units, uint8_t major, uint8_t minor) {
  Image i;
  i.codeType = 0, i.deviceId = deviceId, i.units = units, i.major = major, i.minor = minor;
  return add(i);
}
Chain& Chain::fcode(uint16_t deviceId, uint16_t units, uint8_t major, uint8_t minor) {
  Image i;
  i.codeType = 1, i.deviceId = deviceId, i.units = units, i.major = major, i.minor = minor;
  return add(i);
}
Chain& Chain::efi(uint16_t deviceId, uint16_t units, uint8_t major, uint8_t minor) {
  Image i;
  i.codeType = 3, i.deviceId = deviceId, i.units = units, i.major = major, i.minor = minor;
  return add(i);
}
Chain& Chain::pxe(uint16_t deviceId, uint16_t units, uint8_t major, uint8_t minor) {
  Image i;
  i.codeType = 2, i.deviceId = deviceId, i.units = units, i.major = major, i.minor = minor;
  return add(i);
}
Chain& Chain::tail(const Bytes& bytes) {
  tail_.insert(tail_.end(), bytes.begin(), bytes.end());
  return *this;
}

size_t Chain::offsetOf(size_t index) const {
  size_t at = 0;
  for (size_t i = 0; i < index; ++i) at += size_t(images_.at(i).units) * 512;
  return at;
}
size_t Chain::chainLength() const { return offsetOf(images_.size()); }

void putU16(Bytes& buf, size_t at, uint16_t value) {
  buf.at(at) = uint8_t(value & 0xFF);
  buf.at(at + 1) = uint8_t(value >> 8);
}
uint16_t getU16(const Bytes& buf, size_t at) { return uint16_t(buf.at(at) | (buf.at(at + 1) << 8)); }
size_t pcirOf(const Bytes& buf, size_t image) { return image + getU16(buf, image + 0x18); }

uint8_t byteSum(const Bytes& buf, size_t from, size_t count) {
  uint8_t sum = 0;
  for (size_t i = 0; i < count; ++i) sum = uint8_t(sum + buf.at(from + i));
  return sum;
}

void fixX86Checksum(Bytes& buf, size_t image) {
  const size_t length = size_t(buf.at(image + 2)) * 512;
  if (length == 0) return;
  buf.at(image + length - 1) = uint8_t(256 - byteSum(buf, image, length - 1));
}

Bytes Chain::build() const {
  Bytes out(chainLength(), 0);
  for (size_t n = 0; n < images_.size(); ++n) {
    const Image& im = images_[n];
    const size_t at = offsetOf(n);
    const size_t length = size_t(im.units) * 512;
    if (length < 0x100) throw std::invalid_argument("image too small for its headers");
    // Recognisable filler so that sums and copies are not trivially zero.
    for (size_t i = 0; i < length; ++i) out[at + i] = uint8_t((i * 7 + n) & 0x3F);
    out[at] = 0x55;
    out[at + 1] = 0xAA;
    out[at + 2] = uint8_t(im.codeType == 0 ? im.units : 0);
    for (size_t i = 3; i < 0x18; ++i) out[at + i] = 0;
    const uint16_t pcir = im.codeType == 0 ? kX86Pcir : kOtherPcir;
    putU16(out, at + 0x18, pcir);
    const size_t p = at + pcir;
    std::memcpy(&out[p], "PCIR", 4);
    putU16(out, p + 4, im.vendorId);
    putU16(out, p + 6, im.deviceId);
    for (size_t i = 8; i < 0x10; ++i) out[p + i] = 0;
    putU16(out, p + 0x10, im.units);
    out[p + 0x12] = im.minor;
    out[p + 0x13] = im.major;
    out[p + 0x14] = im.codeType;
    out[p + 0x15] = (im.last || n + 1 == images_.size()) ? 0x80 : 0x00;
    if (im.codeType == 0) {
      for (size_t i = 0x1C; i < 0x58; ++i) out[at + i] = 0;
      for (size_t i = 0; i < 4; ++i) out[at + 9 + i] = i < im.hardwareType.size() ? uint8_t(im.hardwareType[i]) : 0;
      out[at + 20] = im.adapterCode;
      if (im.svid) {
        std::memcpy(&out[at + 28], "SVID", 4);
        putU16(out, at + 32, im.svidValue);
      }
      if (im.common) std::memcpy(&out[at + 64], "MODL", 4);
      if (im.defaults) {
        if (im.defaultsAt + 2 + 512 > length) throw std::invalid_argument("defaults block leaves the image");
        std::memcpy(&out[at + im.defaultsAt], "MEKTP ", 6);
        for (size_t i = 6; i < 2 + 512; ++i) out[at + im.defaultsAt + i] = im.defaultsFill;
      }
      fixX86Checksum(out, at);
    }
  }
  out.insert(out.end(), tail_.begin(), tail_.end());
  return out;
}

Bytes fltLocator(uint32_t tableOffset, const char* signature) {
  Bytes l(16, 0);
  std::memcpy(l.data(), signature, 4);
  putU16(l, 4, uint16_t(tableOffset & 0xFFFF));
  putU16(l, 6, uint16_t(tableOffset >> 16));
  uint16_t sum = 0;
  for (size_t w = 0; w < 7; ++w) sum = uint16_t(sum + getU16(l, w * 2));
  putU16(l, 14, uint16_t(0x10000 - sum));
  return l;
}

Vpd& Vpd::id(const std::string& text) {
  id_ = text;
  return *this;
}
Vpd& Vpd::ro(const std::string& keyword, const std::string& data) {
  ro_.emplace_back(keyword, data);
  return *this;
}
Vpd& Vpd::rw(const std::string& keyword, const std::string& data) {
  rw_.emplace_back(keyword, data);
  return *this;
}
Vpd& Vpd::noChecksum() {
  rv_ = false;
  return *this;
}
Vpd& Vpd::padTo(size_t size, uint8_t fill) {
  pad_ = size;
  fill_ = fill;
  return *this;
}

namespace {
void putKeyword(Bytes& out, const std::string& kw, const std::string& data) {
  out.push_back(uint8_t(kw.at(0)));
  out.push_back(uint8_t(kw.at(1)));
  out.push_back(uint8_t(data.size()));
  out.insert(out.end(), data.begin(), data.end());
}
}  // namespace

Bytes Vpd::build() const {
  Bytes out;
  out.push_back(0x82);
  out.push_back(uint8_t(id_.size() & 0xFF));
  out.push_back(uint8_t(id_.size() >> 8));
  out.insert(out.end(), id_.begin(), id_.end());
  const size_t roTag = out.size();
  out.insert(out.end(), {0x90, 0, 0});
  for (auto& [k, d] : ro_) putKeyword(out, k, d);
  if (rv_) {
    out.insert(out.end(), {'R', 'V', 1, 0});
  }
  putU16(out, roTag + 1, uint16_t(out.size() - roTag - 3));
  if (rv_) out.back() = uint8_t(256 - byteSum(out, 0, out.size() - 1));
  if (!rw_.empty()) {
    const size_t rwTag = out.size();
    out.insert(out.end(), {0x91, 0, 0});
    for (auto& [k, d] : rw_) putKeyword(out, k, d);
    putU16(out, rwTag + 1, uint16_t(out.size() - rwTag - 3));
  }
  out.push_back(0x78);
  if (out.size() < pad_) out.resize(pad_, fill_);
  return out;
}

size_t vpdKeywordAt(const Bytes& vpd, const char* kw) {
  size_t pos = 0;
  while (pos + 3 <= vpd.size() && vpd[pos] != 0x78) {
    const size_t len = getU16(vpd, pos + 1), body = pos + 3;
    if (vpd[pos] == 0x90 || vpd[pos] == 0x91)
      for (size_t k = body; k + 3 <= body + len; k += 3 + vpd[k + 2])
        if (vpd[k] == uint8_t(kw[0]) && vpd[k + 1] == uint8_t(kw[1])) return k;
    pos = body + len;
  }
  throw std::out_of_range("keyword not in VPD");
}

}  // namespace romfix
