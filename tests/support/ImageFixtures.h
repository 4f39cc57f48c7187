// Builders of combined flash images and their components for the tests,
// fuzzers and benchmarks of the flash code. A test builds a valid image in a
// few lines and then breaks one field of it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace fixtures {

using Bytes = std::vector<uint8_t>;

// Maker's vendor ID and one device of each family.
uint16_t makerVendor();
uint16_t r4vDevice();
uint16_t corlaDevice();
uint16_t brisaDevice();
uint16_t draventDevice();

struct CardEntry {
  uint16_t vendorID;
  uint16_t deviceID;
  uint16_t ssvid = 0xFFFF;
  uint16_t ssdid = 0xFFFF;
};

struct Region {
  uint16_t type;
  Bytes data;
  uint8_t verMajor = 0, verMinor = 0, verSubMinor = 0;
  uint16_t cardTypeMask = 0;
  uint16_t chipRevision = 0;
};

// Byte positions in a built image.
constexpr size_t regionRecordAt(size_t index) { return 32 + 32 * index; }
constexpr size_t timestampAt(size_t regionCount) { return 32 * regionCount; }
constexpr size_t cardTypeHeaderAt(size_t regionCount) { return 32 * regionCount + 32; }

class ImageBuilder {
 public:
  ImageBuilder& signature(const std::string& four);
  ImageBuilder& tableVersion(uint16_t v);
  ImageBuilder& imageVersion(uint8_t major, uint8_t minor, uint8_t subMinor);
  ImageBuilder& region(Region r);
  ImageBuilder& cardList(uint16_t cardType, std::vector<CardEntry> entries);
  // Pads the image to at least this many bytes (for large images).
  ImageBuilder& minimumSize(size_t bytes);
  // The table, its checksum and the components behind it.
  Bytes build() const;
  // Size of the table alone (header to the last card-type entry).
  size_t tableSize() const;

 private:
  std::string signature_ = "WFIM";
  uint16_t tableVersion_ = 2;
  uint8_t version_[3] = {1, 2, 3};
  std::vector<Region> regions_;
  std::vector<std::pair<uint16_t, std::vector<CardEntry>>> lists_;
  size_t minimumSize_ = 0;
};

// An image for one adapter of `deviceID`: a default list holding it, plus a
// list of card type 1 holding it too.
ImageBuilder imageFor(uint16_t deviceID);

// Components, valid unless broken afterwards.
Bytes mpiConfigComponent(uint8_t major, uint8_t minor, uint8_t subMinor, size_t size = 1280);
Bytes mpiFirmwareComponent(uint8_t major, uint8_t minor, uint8_t subMinor, size_t size = 64);
Bytes edcFirmwareComponent(uint8_t major, uint8_t minor, uint8_t subMinor, size_t size = 64);
Bytes fcFirmwareComponent(uint32_t major, uint32_t minor, uint32_t subMinor, uint32_t attributes,
                          size_t size = 256);
Bytes r4vFirmwareComponent(uint8_t major, uint8_t minor, uint8_t subMinor, size_t size = 256);
// CRBINIT (code 0), Lumtune (1), boot loader (2).
Bytes trailerComponent(uint16_t code, uint8_t major, uint8_t minor, uint8_t subMinor, size_t size = 128);
// A flash layout table locator with a correct checksum.
Bytes fltLocator(uint32_t tableOffset, const std::string& signature = "WFLT");

// Little-endian field access on a built image.
void put16(Bytes& b, size_t at, uint16_t v);
void put32(Bytes& b, size_t at, uint32_t v);
uint16_t get16(const Bytes& b, size_t at);
uint32_t get32(const Bytes& b, size_t at);
// Sets the word at `at` so that the 32-bit words of [begin, end) sum to 0.
void fixSum32(Bytes& b, size_t begin, size_t end, size_t at);
// Renews the table checksum of a built image after a field was changed.
void fixTableChecksum(Bytes& image);

// Writes the starting inputs of a fuzzer into `directory` (set "ilt",
// "components", "optionrom_chain" or "vpd"); returns the number of files written.
size_t writeFuzzCorpus(const std::string& directory, const std::string& set);

}  // namespace fixtures
