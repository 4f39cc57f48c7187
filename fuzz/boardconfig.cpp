// A board-configuration text from outside: parsed, checked against the board
// and written over a region of a stand-in device without a sanitizer report;
// the region is read and written whole, at its own size.
#include "FuzzCorpus.h"
#include "wzfu.h"
#include "wzfuBoardConfig.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

constexpr uint32_t kDevice = 0x7171;  // no family's ID: only this target's entry answers it
// Together with kDevice these match the first starting input: its SUBVEND_SUBDEV_0 of 12345678 is
// 0x1234 followed by 0x5678, and its DEVICE_ID_0 is 7171.
constexpr uint32_t kSubsystem = 0x1234, kSubsystemVendor = 0x5678;
constexpr uint32_t kRegion = 0x71;
uint32_t gRegionSize = 256;
std::vector<uint8_t> gFlash;

uint32_t readRegion(void*, uint32_t region, uint32_t size, uint8_t* buffer) {
  // The copy below takes its length from size, so this check also keeps it inside gFlash, which is
  // resized together with gRegionSize.
  if (region != kRegion || size != gRegionSize) std::abort();
  std::memcpy(buffer, gFlash.data(), size);
  return 0;
}

uint32_t writeRegion(void*, uint32_t region, uint32_t size, const uint8_t* buffer) {
  if (region != kRegion || size != gRegionSize) std::abort();
  std::memcpy(gFlash.data(), buffer, size);
  return 0;
}

uint32_t layout(void*, wzfuFlashLayoutList** list, uint32_t* bytes) {
  *bytes = wzfuFlashLayoutListSize(1);
  auto* l = static_cast<wzfuFlashLayoutList*>(std::malloc(*bytes));
  if (l == nullptr) return 1;
  l->byteSize = *bytes;
  l->count = 1;
  // The single region record follows the header in the same malloc block, so the byte count has to
  // cover both.
  auto* r = reinterpret_cast<wzfuFlashLayoutRegion*>(l + 1);
  r->Region = kRegion;
  r->Size = gRegionSize;
  *list = l;
  return 0;
}

void quiet(uint32_t, const char*) {}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // Registered once, before the first input; the callbacks look at gRegionSize and gFlash when
  // called, so each run can change the region without registering again.
  wzfuAddDevice({kDevice, readRegion, writeRegion, layout, quiet, nullptr});
  return writeInputsIfAsked({
      "; board configuration\n"
      "DEVICE_ID_0        [0-FFFFh] = 7171\n"
      "SUBVEND_SUBDEV_0   [0-FFFFFFFFh] = 12345678\n"
      "FLAGS              [0-7h] = 5\n"
      "MODE               [0-1h] = 1\n"
      "PAD                [0-Fh] = 0\n"
      "SPEED              [0-FFh] = 2A\n"
      "LIMIT              [0-FFFFh] = 1F40\n"
      "CHECKSUM           [0-FFFFFFFFh] = 0\r\n",
      "WORD [0-FFFFFFFFh] = DEADBEEF\nCHECKSUM [0-FFFFFFFFh] = 0",
      "MAC_ADDRESS_0 [0-65535] = 1\nX [0-3] = 1\n  \n\tY [0-15]=f\0Z",
  });
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const char* text = reinterpret_cast<const char*>(data);
  const uint32_t n = uint32_t(size);
  boardConfigItem* items = nullptr;
  uint32_t count = 0;
  if (parseBoardConfigBuffer(n, text, &items, &count) == 0) {
    for (uint32_t i = 0; i < count; ++i) {
      if (!terminatedWithin(items[i].ID, sizeof items[i].ID)) std::abort();
      if (items[i].bitOffset > 7) std::abort();
    }
  }
  // Runs after a failed parse too; free accepts the null that items starts with.
  std::free(items);

  int device = 0;
  // At 6 bytes the region ends halfway through its second 32-bit word.
  for (uint32_t regionSize : {256u, 6u}) {
    gRegionSize = regionSize;
    // Size and contents change together before either call, and the refill keeps earlier writes
    // from reaching this pass. The update works on whatever the replace left; both results are
    // dropped, since a rejected text is a valid outcome.
    gFlash.assign(regionSize, 0xA5);
    wzfuReplaceBoardConfigData(&device, kDevice, n, text);
    wzfuUpdateBoardConfigData(&device, kDevice, kSubsystem, kSubsystemVendor, n, text);
  }
  return 0;
}
