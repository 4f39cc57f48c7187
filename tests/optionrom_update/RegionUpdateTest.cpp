// A multi-boot image written into a simulated Dravent adapter region by
// region, the busy answers of the library retried, and the version keywords
// of both ports' VPDs brought up to date.
#include "DraventUpdateFixture.h"

#include "OptionRomFixtures.h"
#include "RefusedAllocation.h"

#include <algorithm>
#include <filesystem>
#include <fstream>


namespace drvfix {
namespace {

using Writes = std::vector<sim::DraventOptionRomWrite>;

void writeFile(const std::string& path, const Bytes& data) {
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(data.data()), std::streamsize(data.size()));
}

class RegionUpdateTest : public DraventUpdateTest {};

TEST_F(RegionUpdateTest, WritesEveryRegionInOrderRetryingBusyAnswersAndUpdatesBothPortsVpd) {
  const Bytes image = draventImage();
  // The image validates against the adapter by the load's own checks, and
  // validating writes nothing.
  uint8_t older = 7;
  EXPECT_EQ(cnaValidateFlashImage(adapter_, image.data(), uint32_t(image.size()), &older), 0u);
  EXPECT_TRUE(sim::currentDraventOptionRomWrites(kSerial).empty());
  sim::setDraventBusyCalls(kSerial, 3);
  ASSERT_EQ(load(image), 0u);

  const Writes writes = sim::currentDraventOptionRomWrites(kSerial);
  ASSERT_GE(writes.size(), 4u);
  // The first region met the adapter resetting three times, then went in.
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(writes[i].region, 0x2Eu);
    EXPECT_EQ(writes[i].status, 0x20000067u);
  }
  EXPECT_EQ(log_->count("AppUpdateOptionRomEx2: Waiting for mpi reset (0x20000067"), 3u);
  EXPECT_EQ(writtenRegions(),
            (std::vector<uint32_t>{0x2E, 0x41, 0x45, 0x40, 0x07, 0x01, 0x14, 0x16, 0x2C, 0x2D}));

  // A boot-code region: the component, the image layout table behind it, 0xFF to the end.
  const Bytes nic = region(0x2E);
  const size_t offset = componentAt(image, 0), size = componentSize(image, 0);
  const uint16_t table = fixtures::get16(image, 6);
  ASSERT_EQ(nic.size(), kRegionRoom);
  EXPECT_TRUE(std::equal(image.begin() + offset, image.begin() + offset + size, nic.begin()));
  EXPECT_TRUE(std::equal(image.begin() + 0, image.begin() + 4, nic.begin() + size));  // "WFIM"
  EXPECT_TRUE(std::all_of(nic.begin() + size + table, nic.end(), [](uint8_t b) { return b == 0xFF; }));

  for (uint32_t fc : {0x14u, 0x16u}) {
    const Bytes vpd = region(fc);
    EXPECT_EQ(keywordText(vpd, "V1"), std::string("03.06")) << fc;
    EXPECT_EQ(keywordText(vpd, "V3"), std::string("08.02.03\0\0\0", 11)) << fc;
    EXPECT_EQ(keywordText(vpd, "V4"), std::string("03.04")) << fc;
    EXPECT_EQ(keywordText(vpd, "V5"), std::string("03.05")) << fc;
    EXPECT_EQ(keywordText(vpd, "RM"), std::string("050709")) << fc;
  }
  for (uint32_t nicVpd : {0x2Cu, 0x2Du}) EXPECT_EQ(keywordText(region(nicVpd), "RM"), "050709") << nicVpd;
  EXPECT_TRUE(log_->contains("Flash update complete. Changes have been saved to both ports of this HBA."));
}

// Images the checks refuse, validated or loaded: nothing reaches the flash
// and the message names why.
TEST_F(RegionUpdateTest, RefusedImagesWriteNothing) {
  struct Case {
    const char* name;
    ImageParts parts;
    void (*breakIt)(Bytes&);
    uint32_t expected;
    const char* message;
  };
  ImageParts wilt, otherBoard;
  wilt.signature = "WILT";
  otherBoard.listSsdid = 0x0BBB;
  const Case cases[] = {
      {"table signature WILT", wilt, nullptr, CNA_STATUS_IMAGE_MISMATCH,
       "File signature or layout does not match with current adapter (Instance 0 ssdid=0xa10 ssvid=0x1d5a)!"},
      {"card type of another board", otherBoard, nullptr, CNA_STATUS_IMAGE_MISMATCH,
       "Selected flash image file does not match with current adapter (Instance 0 ssdid=0xa10 ssvid=0x1d5a)!"},
      {"FC firmware of another chip", {},
       [](Bytes& b) { b[componentAt(b, 5) + 35] ^= 0x01; },  // the attribute word
       CNA_STATUS_FLASH_DATA_INVALID, "Failed to validate multiboot image file 'BUFFER'!"},
      // Its last image runs past the component into the next one: the walk
      // stays inside the component and refuses it.
      {"NIC boot chain running past its component", {},
       [](Bytes& b) { romfix::putU16(b, romfix::pcirOf(b, componentAt(b, 0) + 1536) + 0x10, 0x40); },
       CNA_STATUS_FLASH_DATA_INVALID, "Failed to validate multiboot image file 'BUFFER'!"},
      // An x86 length byte of 0 leaves no checksum to make: the patched chain
      // is not taken.
      {"FCoE BIOS checksum that cannot be made", {}, [](Bytes& b) { b[componentAt(b, 1) + 2] = 0; },
       CNA_STATUS_FLASH_DATA_INVALID, "Failed to modify multiboot image file 'BUFFER'!"},
  };
  for (const Case& c : cases) {
    Bytes image = draventImage(c.parts);
    if (c.breakIt) c.breakIt(image);
    EXPECT_EQ(cnaValidateFlashImage(adapter_, image.data(), uint32_t(image.size()), nullptr), c.expected) << c.name;
    EXPECT_EQ(load(image), c.expected) << c.name;
    EXPECT_TRUE(log_->contains(c.message)) << c.name;
    EXPECT_TRUE(sim::currentDraventOptionRomWrites(kSerial).empty()) << c.name;
  }
  EXPECT_TRUE(log_->contains("ValidateNICBootCode: ValidateNICPciHeaders Failed!"));
  EXPECT_TRUE(log_->contains("UpdateAllPciHeaders: Unable to Compute Checksum for BIOS"));
  EXPECT_TRUE(log_->contains("UpdateFCoEBootCode: Failed!"));
}

TEST_F(RegionUpdateTest, ImageFilesAreReadWholeAndTheirPathIsBoundedInMessages) {
  // A missing file: status 1 of the path, no message.
  EXPECT_EQ(cnaLoadFlashImageV3(adapter_, (hostDir() + "/none.bin").c_str(), 0, 0, 0, nullptr),
            CNA_STATUS_FILE_ACCESS);
  EXPECT_FALSE(log_->contains("multiboot image file"));

  const Bytes good = draventImage();
  const std::string goodPath = hostDir() + "/dravent.bin";
  writeFile(goodPath, good);
  EXPECT_EQ(cnaLoadFlashImageV3(adapter_, goodPath.c_str(), 0, 0, 0, nullptr), 0u);
  EXPECT_EQ(writtenRegions().size(), 10u);

  // A long path in a message is cut to the message's 255 characters.
  std::string dir = hostDir();
  for (int i = 0; i < 6; ++i) dir += "/" + std::string(60, char('a' + i));
  std::filesystem::create_directories(dir);
  Bytes bad = good;
  bad[componentAt(bad, 5) + 35] ^= 0x01;
  writeFile(dir + "/bad.bin", bad);
  EXPECT_EQ(cnaLoadFlashImageV3(adapter_, (dir + "/bad.bin").c_str(), 0, 0, 0, nullptr),
            CNA_STATUS_FLASH_DATA_INVALID);
  bool seen = false;
  for (const std::string& line : log_->lines()) {
    const size_t at = line.find("Failed to validate multiboot image file '");
    if (at == std::string::npos) continue;
    seen = true;
    EXPECT_EQ(line.size() - at, 255u);
    EXPECT_EQ(line.find("bad.bin"), std::string::npos);
  }
  EXPECT_TRUE(seen);
}

TEST_F(RegionUpdateTest, AFailedRegionWriteEndsTheUpdateAndLeavesTheVpdAlone) {
  struct Case {
    const char* name;
    void (*arrange)();
    uint32_t expected;
    std::vector<uint32_t> written;
    const char* message;
  };
  const Case cases[] = {
      // Ten busy answers in a row: the library gives up on the first region.
      {"adapter resetting throughout", [] { sim::setDraventBusyCalls(kSerial, 10); }, CNA_STATUS_SYSTEM_CALL_FAILED,
       {}, "Flash update failed on this HBA (Instance 0) with error (0x20000067) (Adapter is being reset)!"},
      {"MPI firmware write refused", [] { failNow("MVUpdateOptionRomEx2.0x40", 0x20000069); },
       CNA_STATUS_SYSTEM_CALL_FAILED, {0x2E, 0x41, 0x45},
       "Flash update failed on this HBA (Instance 0) with error (0x20000069) (Invalid parameter)!"},
  };
  for (const Case& c : cases) {
    sim::update([](sim::Node& root) { sim::clearFaults(root); });
    sim::setDraventBusyCalls(kSerial, 0);
    const Bytes before = region(0x14);
    const size_t writesBefore = sim::currentDraventOptionRomWrites(kSerial).size();
    c.arrange();
    EXPECT_EQ(load(draventImage()), c.expected) << c.name;
    const auto writes = sim::currentDraventOptionRomWrites(kSerial);
    std::vector<uint32_t> written;
    for (size_t i = writesBefore; i < writes.size(); ++i)
      if (writes[i].status == 0) written.push_back(writes[i].region);
    EXPECT_EQ(written, c.written) << c.name;
    EXPECT_EQ(region(0x14), before) << c.name;
    EXPECT_TRUE(log_->contains(c.message)) << c.name;
  }
  EXPECT_EQ(sim::currentDraventOptionRomWrites(kSerial).size(), 10u + 4u) << "ten tries, then three regions and one";
}

// A component larger than the adapter's region is not written in part.
class SmallRegionTest : public DraventUpdateTest {
 protected:
  void customize(sim::DraventAdapterSpec& s) override { s.regions[0x40] = Bytes(32, 0xFF); }
};

TEST_F(SmallRegionTest, AComponentThatDoesNotFitItsRegionFailsThatRegion) {
  EXPECT_EQ(load(draventImage()), CNA_STATUS_SYSTEM_CALL_FAILED);
  EXPECT_EQ(writtenRegions(), (std::vector<uint32_t>{0x2E, 0x41, 0x45}));
  EXPECT_EQ(region(0x40), Bytes(32, 0xFF));
  EXPECT_TRUE(log_->contains("Flash update failed on this HBA (Instance 0): region 0x40 of the image (64 bytes) does "
                             "not fit the adapter's region (32 bytes)!"));
}

// A region whose buffer cannot be had is not written, and the update fails
// there: the regions after it and the VPD stay as they were.
class OddRegionTest : public DraventUpdateTest {
 protected:
  static constexpr std::size_t kOddRoom = kRegionRoom + 0x123;
  void customize(sim::DraventAdapterSpec& s) override { s.regions[0x40] = Bytes(kOddRoom, 0xFF); }
};

TEST_F(OddRegionTest, ARegionThatCannotBeBufferedFailsTheUpdate) {
  const Bytes vpd = region(0x14);
  uint32_t st = 0;
  {
    RefusedAllocation refused(kOddRoom);
    st = load(draventImage());
  }
  EXPECT_EQ(st, CNA_STATUS_SYSTEM_CALL_FAILED);
  EXPECT_EQ(writtenRegions(), (std::vector<uint32_t>{0x2E, 0x41, 0x45}));
  EXPECT_EQ(region(0x40), Bytes(kOddRoom, 0xFF));
  EXPECT_EQ(region(0x14), vpd);
  EXPECT_TRUE(log_->contains("Unable to allocate memory for read buffer!"));
}

// The FC regions go through the newer library's own writer when it has one.
class AppWriterTest : public DraventUpdateTest {
 protected:
  void more(sim::SimHost& h) override {
    if (hide_) h.hideEntryPoint("wzmivo.dll", "MVAppUpdateOptionRomEx");
  }
  bool hide_ = false;
};

TEST_F(AppWriterTest, FcRegionsUseTheApplicationWriterFoundByName) {
  ASSERT_EQ(load(draventImage()), 0u);
  for (const auto& w : sim::currentDraventOptionRomWrites(kSerial)) {
    const bool fc = w.region == 0x07 || w.region == 0x01;
    EXPECT_EQ(w.entry, fc ? "MVAppUpdateOptionRomEx" : "MVUpdateOptionRomEx2") << w.region;
  }
}

class NoAppWriterTest : public AppWriterTest {
 public:
  NoAppWriterTest() { hide_ = true; }
};

TEST_F(NoAppWriterTest, FcRegionsFallBackToTheRegionWriterWithoutIt) {
  ASSERT_EQ(load(draventImage()), 0u);
  const auto writes = sim::currentDraventOptionRomWrites(kSerial);
  EXPECT_EQ(writes.size(), 10u);
  for (const auto& w : writes) EXPECT_EQ(w.entry, "MVUpdateOptionRomEx2") << w.region;
}

}  // namespace
}  // namespace drvfix
