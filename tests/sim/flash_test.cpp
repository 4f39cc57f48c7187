// Region writes of a whole image keep their bytes in a file beside the store;
// reads and the write record see the same bytes, and a replaced file goes.
#include "TestHost.h"

#include "sim/SimFlash.h"
#include "sim/model.h"
#include "sim/state.h"
#include "wzhw.h"

#include <filesystem>

namespace fs = std::filesystem;

namespace {

constexpr const char* kSerial = "R4VFLASH01";
constexpr uint32_t kRegion = 0x74;

class FlashFiles : public TestHost {
 protected:
  sim::SimHost buildHost(const std::string& folder) override {
    sim::SimHost h = sim::SimHost::create(folder);
    h.addR4VAdapter(sim::makeAdapter(wzhw::kR4VIds[0], kSerial, 2));
    sim::addFlashRegion(h, kSerial, kRegion, sim::Bytes(16, 0xEE));
    return h;
  }
  static void write(const sim::Bytes& bytes) {
    sim::update([&](sim::Node& root) {
      ASSERT_TRUE(sim::writeFlashRegion(*sim::findAdapterBySerial(root, kSerial), kRegion, bytes.data(), bytes.size()));
    });
  }
  size_t regionFiles() const {
    const fs::path dir = fs::path(hostDir()) / "flash";
    if (!fs::exists(dir)) return 0;
    return size_t(std::distance(fs::directory_iterator(dir), fs::directory_iterator()));
  }
};

sim::Bytes pattern(size_t size, uint8_t seed) {
  sim::Bytes b(size);
  for (size_t i = 0; i < size; ++i) b[i] = uint8_t(i * 31 + seed);
  return b;
}

TEST_F(FlashFiles, LargeWritesReadBackFromTheirFileAndSmallOnesFromTheStore) {
  struct Case {
    size_t size;
    size_t files;  // region files in the host folder afterwards
  } cases[] = {{2u << 20, 1}, {3u << 20, 1}, {4096, 0}, {(1u << 20) + 8, 1}};
  uint8_t seed = 1;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.size);
    const sim::Bytes bytes = pattern(c.size, seed++);
    write(bytes);
    EXPECT_EQ(sim::currentFlashRegion(kSerial, kRegion), bytes);
    const auto writes = sim::currentFlashWrites(kSerial);
    ASSERT_FALSE(writes.empty());
    EXPECT_EQ(writes.back().size, c.size);
    EXPECT_EQ(writes.back().data, bytes);
    EXPECT_EQ(regionFiles(), c.files);  // the file of the write before is gone
  }
  // A store by the builder's call takes the region back into the store.
  sim::update([](sim::Node& root) {
    sim::storeFlashRegion(*sim::findAdapterBySerial(root, kSerial), kRegion, sim::Bytes(8, 0x11));
  });
  EXPECT_EQ(sim::currentFlashRegion(kSerial, kRegion), sim::Bytes(8, 0x11));
  EXPECT_EQ(regionFiles(), 0u);
}

}  // namespace
