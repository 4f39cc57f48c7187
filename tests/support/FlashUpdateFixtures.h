// Whole update images of each R4V-generation family and the flash that takes
// them: a test builds an image in one call, an adapter flash that fits it,
// and runs the engines over an in-memory device or a simulated adapter.
#pragma once

#include "ImageFixtures.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace fixtures {

// Every component the family's engine writes (VPD aside), for any card type
// (mask 0), with the adapter's device ID in both card-type lists. Boot code
// is a real x86 + EFI chain of the function it serves, with a locator behind
// it where the family checks one. Versions: boot code major.minor, the rest
// major.minor.sub.
struct FamilyImageSpec {
  uint16_t deviceID = 0;
  uint16_t chipRevision = 0x54;
  uint8_t major = 4, minor = 13, subMinor = 5;  // the image (multi-boot) version
  size_t minimumSize = 0;                       // pad the image to at least this
  size_t firmwareSize = 2048;                   // bytes of the firmware component
};
Bytes familyImage(const FamilyImageSpec& spec);

// The region codes and sizes a flash needs to take `image`: each component's
// code with room for the component and, for boot code, the layout table
// behind it (rounded to 4 KiB; the regions with a version trailer exactly
// the component), plus the VPD region 0x81.
std::vector<std::pair<uint32_t, uint32_t>> flashLayoutFor(const Bytes& image);

// A VPD region whose "RM" keyword holds the six digits MMmmss.
Bytes vpdRegion(const std::string& rm, size_t size = 512);

// The flash of an adapter that took `image` earlier: each region 0xFF with
// the image's component at its start (boot code with the layout table behind
// it), sized by flashLayoutFor, and a VPD whose "RM" holds rm.
std::map<uint32_t, Bytes> flashHolding(const Bytes& image, const std::string& rm);

// A device for the flash-update library's table, held in memory: regions by
// code, every write recorded, and a write or read of one code made to fail.
struct MemoryFlash {
  std::map<uint32_t, Bytes> regions;
  std::vector<uint32_t> writes;           // region codes, in the order written
  std::optional<uint32_t> failWriteOf;    // a write of this code answers 1
  std::optional<uint32_t> failReadOf;     // a read of this code answers 1
  bool failLayout = false;

  // Regions of flashLayoutFor(image), 0xFF-filled, and a VPD with "RM".
  static MemoryFlash forImage(const Bytes& image, const std::string& rm = "040812");
};

// Registers deviceID with callbacks over the MemoryFlash the caller passes
// as its device pointer; `log` receives the library's lines (may be null).
void registerMemoryDevice(uint32_t deviceID, void (*log)(uint32_t level, const char* text));

// Gives the adapter of that serial number, in a host being built, these
// regions (sim/SimFlash.h).
}  // namespace fixtures

namespace sim {
class SimHost;
}
namespace fixtures {
void addFlash(sim::SimHost& host, const std::string& serial, const std::map<uint32_t, Bytes>& regions);
}  // namespace fixtures
