// Builders of option-ROM chains and VPD blobs for the flash tests: a valid
// image in a few lines, then one field broken by the test.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace romfix {

using Bytes = std::vector<uint8_t>;

struct Image {
  uint8_t codeType = 0;        // 0 x86, 1 FCode, 2 PXE, 3 EFI
  uint16_t deviceId = 0x0711;  // in the PCI data structure
  uint16_t vendorId = 0x1D5A;
  uint16_t units = 2;          // image length in 512-byte units
  uint8_t major = 1, minor = 0;
  bool last = false;           // the chain sets it on its last image
  // x86 vendor fields (code type 0 only).
  std::string hardwareType = "0711";  // bytes 9..12
  uint8_t adapterCode = 0x21;         // byte 20
  bool common = false;                // "MODL" at 64
  bool svid = false;                  // "SVID" at 28 with svidValue at 32
  uint16_t svidValue = 0;
  bool defaults = false;              // "MEKTP " chip-defaults block at defaultsAt
  size_t defaultsAt = 0x200;
  uint8_t defaultsFill = 0xD5;
};

// Position of the PCI data structure: behind the x86 vendor fields, else 0x1C.
constexpr uint16_t kX86Pcir = 0x60;
constexpr uint16_t kOtherPcir = 0x1C;

class Chain {
 public:
  Chain& add(Image image);
  Chain& x86(uint16_t deviceId, uint16_t units = 2, uint8_t major = 1, uint8_t minor = 0);
  Chain& fcode(uint16_t deviceId, uint16_t units = 1, uint8_t major = 1, uint8_t minor = 0);
  Chain& efi(uint16_t deviceId, uint16_t units = 2, uint8_t major = 1, uint8_t minor = 0);
  Chain& pxe(uint16_t deviceId, uint16_t units = 1, uint8_t major = 1, uint8_t minor = 0);
  // Bytes appended behind the chain (a locator, padding).
  Chain& tail(const Bytes& bytes);
  Bytes build() const;
  size_t offsetOf(size_t index) const;  // start of image `index` in build()
  size_t chainLength() const;            // bytes up to the end of the last image

 private:
  std::vector<Image> images_;
  Bytes tail_;
};

// Offset of the PCI data structure of the image at `image`.
size_t pcirOf(const Bytes& buf, size_t image);
void putU16(Bytes& buf, size_t at, uint16_t value);
uint16_t getU16(const Bytes& buf, size_t at);
// Renews the x86 checksum byte of the image at `image` (length from byte 2).
void fixX86Checksum(Bytes& buf, size_t image);
uint8_t byteSum(const Bytes& buf, size_t from, size_t count);

// Flash layout table locator: "WFLT", the table offset, words summing to 0.
Bytes fltLocator(uint32_t tableOffset, const char* signature = "WFLT");

// A VPD blob: identifier, read-only keywords closed by RV with a right
// checksum, optional read/write keywords, end tag, padding.
class Vpd {
 public:
  Vpd& id(const std::string& text);
  Vpd& ro(const std::string& keyword, const std::string& data);
  Vpd& rw(const std::string& keyword, const std::string& data);
  Vpd& noChecksum();       // leave RV out
  Vpd& padTo(size_t size, uint8_t fill = 0);
  Bytes build() const;

 private:
  std::string id_ = "Converged Network Adapter";
  std::vector<std::pair<std::string, std::string>> ro_, rw_;
  bool rv_ = true;
  size_t pad_ = 0;
  uint8_t fill_ = 0;
};

// Position of the first keyword `kw` in a VPD built by Vpd (walks the sections).
size_t vpdKeywordAt(const Bytes& vpd, const char* kw);

}  // namespace romfix
