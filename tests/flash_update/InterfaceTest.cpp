// The flash-update exports over simulated adapters of each R4V-generation
// family whose flash holds an earlier image.
#include "CacheModeHost.h"
#include "EventLogCapture.h"
#include "cnaImageFile.h"
#include "FlashUpdateFixtures.h"
#include "netMIVOAPI.h"
#include "sim/SimFlash.h"
#include "sim/draventFlash.h"
#include "sim/nicfeatures.h"
#include "wzhw.h"
#include "wztools.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

using fixtures::Bytes;

std::vector<uint32_t> gProgress;
void onProgress(uint32_t code) { gProgress.push_back(code); }

struct Family {
  const char* serial;
  uint16_t deviceID;
  uint16_t chipRevision;
};
constexpr Family kFamilies[] = {
    {"R4VUPD0001", wzhw::kR4VIds[0], 0x54},
    {"CRLUPD0001", wzhw::kCorlaIds[0], 1},
    {"BRSUPD0001", wzhw::kBrisaIds[0], 0x5C},
};

Bytes imageFor(const Family& f, uint8_t major, uint8_t minor, uint8_t sub) {
  return fixtures::familyImage({f.deviceID, f.chipRevision, major, minor, sub});
}

class FlashUpdate : public CacheModeHost {
 protected:
  sim::SimHost buildHost(const std::string& folder) override {
    sim::SimHost h = sim::SimHost::create(folder);
    for (const Family& f : kFamilies) {
      sim::AdapterSpec a = sim::makeAdapter(f.deviceID, f.serial, 2);
      a.chipRevision = f.chipRevision;
      a.model = "CNA-4000";
      ports.push_back(a.ports[0].name);
      h.addR4VAdapter(a);
      fixtures::addFlash(h, f.serial, fixtures::flashHolding(imageFor(f, 4, 8, 12), flashRm()));
    }
    return h;
  }
  // The "RM" keyword of the adapters' VPD: the flash version of the cache.
  virtual std::string flashRm() const { return "040812"; }
  void SetUp() override {
    CacheModeHost::SetUp();
    ASSERT_EQ(cnaRefreshCacheData(), 0u);
    gProgress.clear();
  }

  uint32_t open(const char* serial) {
    const uint32_t h = openAdapterBySerial(serial);
    EXPECT_NE(h, 0u) << "no adapter " << serial;
    return h;
  }
  static adapterProperties props(uint32_t adapter) {
    adapterProperties p{};
    EXPECT_EQ(cnaGetAdapterProperties(adapter, &p), 0u);
    return p;
  }
  // The adapter's properties after the cache has been built again.
  adapterProperties refreshed(const char* serial) {
    EXPECT_EQ(cnaRefreshCacheData(), 0u);
    const uint32_t h = open(serial);
    adapterProperties p = props(h);
    cnaCloseAdapter(h);
    return p;
  }
  static std::string healthMonitoring(const std::string& port) {
    std::string value;
    sim::read([&](const sim::Node& root) {
      if (auto ref = sim::findPort(root, port)) value = sim::portParam(*ref->port, "Health Monitoring").value_or("");
    });
    return value;
  }

  std::vector<std::string> ports;
};

TEST_F(FlashUpdate, AnImageIsValidatedLoadedAndPostValidatedOnEachFamily) {
  for (size_t i = 0; i < std::size(kFamilies); ++i) {
    const Family& f = kFamilies[i];
    SCOPED_TRACE(f.serial);
    const Bytes image = imageFor(f, 4, 13, 5);
    EXPECT_STREQ(refreshed(f.serial).flashVersion, "4.8.12");
    const uint32_t h = open(f.serial);
    uint8_t older = 7;
    EXPECT_EQ(cnaValidateFlashImage(h, image.data(), uint32_t(image.size()), &older), 0u);
    EXPECT_EQ(older, 0);
    // Post-validation of the new image before it was written finds the old flash.
    EXPECT_EQ(cnaPostValidateFlashImage(h, image.data(), uint32_t(image.size())), 74u);
    gProgress.clear();
    ASSERT_EQ(cnaLoadFlashImageBufferV3(h, image.data(), uint32_t(image.size()), 0, 1, 1, onProgress), 0u);
    ASSERT_GE(gProgress.size(), 4u);
    EXPECT_EQ(gProgress.front(), 1u);
    EXPECT_EQ(std::vector<uint32_t>(gProgress.end() - 3, gProgress.end()), std::vector<uint32_t>({10, 103, 102}));
    EXPECT_EQ(cnaPostValidateFlashImage(h, image.data(), uint32_t(image.size())), 0u);
    // Health monitoring was off for the update and is on again.
    const auto writes = sim::currentNicParamWrites(ports[i]);
    std::vector<std::string> hm;
    for (const auto& w : writes)
      if (w.name == "Health Monitoring") hm.push_back(w.value);
    EXPECT_EQ(hm, std::vector<std::string>({"0", "1"}));
    EXPECT_EQ(healthMonitoring(ports[i]), "1");
    cnaCloseAdapter(h);
    // The adapter now reports the image's versions.
    const adapterProperties after = refreshed(f.serial);
    EXPECT_STREQ(after.flashVersion, "4.13.05");
    EXPECT_STREQ(after.firmwareVersion, "4.13.05");
    wzfuVersions v{};
    ASSERT_EQ(cnaGetFlashImageVersion(&v, image.data(), uint32_t(image.size())), 0u);
    EXPECT_STREQ(v.MultiBootVersion, "4.13.05");
    EXPECT_STREQ(v.NICFirmwareVersion, "4.13.05");
  }
}

TEST_F(FlashUpdate, AnOlderImageIsToldAndTheFileRouteTakesTheSameImage) {
  const Family& f = kFamilies[0];
  const uint32_t h = open(f.serial);
  const Bytes old = imageFor(f, 4, 1, 0);
  uint8_t older = 0;
  EXPECT_EQ(cnaValidateFlashImage(h, old.data(), uint32_t(old.size()), &older), 0u);
  EXPECT_EQ(older, 1);
  EXPECT_EQ(cnaValidateFlashImage(h, old.data(), uint32_t(old.size()), nullptr), 0u);

  const Bytes image = imageFor(f, 4, 13, 5);
  const std::string path = "image.bin";
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(image.data()), image.size());
  EXPECT_EQ(cnaLoadFlashImageV3(h, path.c_str(), 0, 0, 1, onProgress), 0u);
  EXPECT_EQ(gProgress.back(), 102u);
  EXPECT_EQ(cnaLoadFlashImage(h, path.c_str(), 255), 0u);
  cnaCloseAdapter(h);
  EXPECT_STREQ(refreshed(f.serial).flashVersion, "4.13.05");
}

TEST_F(FlashUpdate, RefusedCallsAndTheirStatuses) {
  const Family& f = kFamilies[0];
  const uint32_t h = open(f.serial);
  const Bytes image = imageFor(f, 4, 13, 5);
  const uint32_t size = uint32_t(image.size());
  std::ofstream("empty.bin", std::ios::binary).flush();
  // A good image padded beyond any flash (sparse: the padding takes no disk),
  // and a pipe that no writer feeds.
  std::ofstream("huge.bin", std::ios::binary).write(reinterpret_cast<const char*>(image.data()), image.size());
  std::filesystem::resize_file("huge.bin", kMaxImageFileBytes + 1);
  ASSERT_EQ(::mkfifo("image.pipe", 0600), 0);
  struct Case {
    const char* name;
    CNA_STATUS got;
    CNA_STATUS want;
  } cases[] = {
      {"region other than all", cnaLoadFlashImage(h, "image.bin", 0), 1},
      {"buffer region other than all", cnaLoadFlashImageBuffer(h, image.data(), size, 7), 1},
      {"chip reset", cnaLoadFlashImageBufferV2(h, image.data(), size, 1, onProgress), 29},
      {"chip reset from a file", cnaLoadFlashImageV2(h, "image.bin", 1, onProgress), 29},
      {"empty buffer", cnaLoadFlashImageBufferV3(h, image.data(), 0, 0, 0, 0, nullptr), 1},
      {"null buffer", cnaLoadFlashImageBufferV3(h, nullptr, size, 0, 0, 0, nullptr), 1},
      {"null path", cnaLoadFlashImageV3(h, nullptr, 0, 0, 0, nullptr), 1},
      {"missing file", cnaLoadFlashImageV3(h, "missing.bin", 0, 0, 0, nullptr), 12},
      {"empty file", cnaLoadFlashImageV3(h, "empty.bin", 0, 0, 0, nullptr), 1},
      {"larger than any flash", cnaLoadFlashImageV3(h, "huge.bin", 0, 0, 0, nullptr), 33},
      {"a pipe", cnaLoadFlashImage(h, "image.pipe", 255), 12},
      {"unknown adapter", cnaLoadFlashImageBufferV3(9999, image.data(), size, 0, 0, 0, nullptr), 10},
      {"validate, unknown adapter", cnaValidateFlashImage(9999, image.data(), size, nullptr), 10},
      {"chip reset export", cnaChipReset(h), 29},
      {"chip reset, unknown adapter", cnaChipReset(9999), 10},
      {"version of nothing", cnaGetFlashImageVersion(nullptr, image.data(), size), 1},
  };
  for (const Case& c : cases) EXPECT_EQ(c.got, c.want) << c.name;
  EXPECT_TRUE(gProgress.empty()) << "no refused call reports progress";
  EXPECT_TRUE(sim::currentFlashWrites(f.serial).empty());
  cnaCloseAdapter(h);
}

TEST_F(FlashUpdate, EachRefusalOfTheImageCheckWithItsInterfaceStatus) {
  const Family& f = kFamilies[0];
  const uint32_t h = open(f.serial);
  const Bytes good = imageFor(f, 4, 13, 5);
  auto broken = [&](auto change) {
    Bytes b = good;
    change(b);
    return b;
  };
  auto firmwareAt = [](const Bytes& b) {
    for (size_t i = 0;; ++i)
      if (fixtures::get16(b, fixtures::regionRecordAt(i)) == 0x74) return fixtures::get32(b, fixtures::regionRecordAt(i) + 6);
  };
  struct Case {
    const char* name;
    Bytes image;
    CNA_STATUS status;
    CNA_STATUS load;  // an update checks the chip's firmware in the image first
  } cases[] = {
      {"signature", broken([](Bytes& b) { b[0] = 'X'; }), 52, 52},
      {"table version", broken([](Bytes& b) { fixtures::put16(b, 4, 9); fixtures::fixTableChecksum(b); }), 67, 67},
      {"another family's image", imageFor(kFamilies[2], 4, 13, 5), 32, 68},
      {"a broken component", broken([&](Bytes& b) { b[firmwareAt(b) + 20] ^= 1; }), 54, 54},
      {"none of the family's regions", fixtures::imageFor(f.deviceID).region({0x71, Bytes(64, 1)}).build(), 49, 68},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(cnaValidateFlashImage(h, c.image.data(), uint32_t(c.image.size()), nullptr), c.status) << c.name;
    gProgress.clear();
    EXPECT_EQ(cnaLoadFlashImageBufferV3(h, c.image.data(), uint32_t(c.image.size()), 0, 1, 0, onProgress), c.load)
        << c.name;
    EXPECT_EQ(gProgress.back(), 102u) << c.name;
    EXPECT_EQ(healthMonitoring(ports[0]), "1") << c.name;
  }
  EXPECT_TRUE(sim::currentFlashWrites(f.serial).empty());
  cnaCloseAdapter(h);
}

TEST_F(FlashUpdate, AWriteFailurePartWayIsReportedWithHealthMonitoringBackOn) {
  const Family& f = kFamilies[0];
  const uint32_t h = open(f.serial);
  const Bytes image = imageFor(f, 4, 13, 5);
  sim::update([&](sim::Node& root) { sim::setFault(root, "wz_r4v_write_flash_region.70", 14); });
  ASSERT_EQ(cnaLoadFlashImageBufferV3(h, image.data(), uint32_t(image.size()), 0, 1, 1, onProgress), 62u);
  // Boot code went to flash before CRBINIT failed; nothing after it.
  std::vector<uint32_t> written;
  for (const auto& w : sim::currentFlashWrites(f.serial)) written.push_back(w.region);
  EXPECT_EQ(written, std::vector<uint32_t>({0x07, 0x4F, 0x2E}));
  EXPECT_EQ(gProgress.back(), 102u);
  EXPECT_EQ(std::count(gProgress.begin(), gProgress.end(), 103u), 0) << "no post-validation after a failure";
  EXPECT_EQ(healthMonitoring(ports[0]), "1");
  EXPECT_EQ(cnaPostValidateFlashImage(h, image.data(), uint32_t(image.size())), 74u);
  // The same image again, without the fault, completes.
  sim::update([&](sim::Node& root) { sim::clearFaults(root); });
  EXPECT_EQ(cnaLoadFlashImageBufferV3(h, image.data(), uint32_t(image.size()), 0, 1, 1, onProgress), 0u);
  EXPECT_EQ(cnaPostValidateFlashImage(h, image.data(), uint32_t(image.size())), 0u);
  cnaCloseAdapter(h);
}

TEST_F(FlashUpdate, OutsideCacheModeAnUpdateIsNotSupportedAndReportsNoProgress) {
  const uint32_t h = open(kFamilies[0].serial);
  cnaSetCacheDataMode(0);
  const Bytes image = imageFor(kFamilies[0], 4, 13, 5);
  // The file and buffer routes tell the mode before they class the adapter.
  const std::string path = hostDir() + "/r4v.bin";
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(image.data()), std::streamsize(image.size()));
  EXPECT_EQ(cnaLoadFlashImageV3(h, path.c_str(), 0, 0, 0, onProgress), 29u);
  EXPECT_EQ(cnaLoadFlashImageBufferV3(h, image.data(), uint32_t(image.size()), 0, 0, 0, onProgress), 29u);
  EXPECT_EQ(cnaPostValidateFlashImage(h, image.data(), uint32_t(image.size())), 29u);
  EXPECT_TRUE(gProgress.empty());
  cnaCloseAdapter(h);
}

}  // namespace

namespace {

TEST_F(FlashUpdate, HealthMonitoringThatWasOffStaysOffAndIsNotWritten) {
  const Family& f = kFamilies[0];
  sim::update([&](sim::Node& root) { sim::setPortParam(*sim::findPort(root, ports[0])->port, "Health Monitoring", "0", true); });
  const uint32_t h = open(f.serial);
  const Bytes image = imageFor(f, 4, 13, 5);
  ASSERT_EQ(cnaLoadFlashImageBufferV3(h, image.data(), uint32_t(image.size()), 0, 1, 0, onProgress), 0u);
  for (const auto& w : sim::currentNicParamWrites(ports[0])) EXPECT_NE(w.name, "Health Monitoring");
  EXPECT_EQ(healthMonitoring(ports[0]), "0");
  cnaCloseAdapter(h);
}

// The embedded default host: a Dravent adapter beside the R4V generation.
class FlashUpdateOtherBackEnds : public CacheModeHost {};

TEST_F(FlashUpdateOtherBackEnds, DeviceManagementAdaptersRefuseAnImageOfAnotherFamily) {
  ASSERT_EQ(cnaRefreshCacheData(), 0u);
  const uint32_t h = openAdapterBySerial("DRV1402E0311");
  ASSERT_NE(h, 0u);
  const Bytes image = imageFor(kFamilies[0], 4, 13, 5);
  gProgress.clear();
  // The R4V components fail the Dravent checks: nothing reaches the flash.
  EXPECT_EQ(cnaLoadFlashImageBufferV3(h, image.data(), uint32_t(image.size()), 0, 0, 0, onProgress),
            CNA_STATUS_FLASH_DATA_INVALID);
  EXPECT_TRUE(sim::currentDraventOptionRomWrites("DRV1402E0311").empty());
  EXPECT_EQ(cnaPostValidateFlashImage(h, image.data(), uint32_t(image.size())), 29u);
  EXPECT_TRUE(gProgress.empty());
  cnaCloseAdapter(h);
}


// A flash version that is not three numbers: the image is validated, and
// the caller's "older" flag is left as it was.
class FlashUpdateUnreadableVersion : public FlashUpdate {
 protected:
  std::string flashRm() const override { return "4A0B1C"; }
};

TEST_F(FlashUpdateUnreadableVersion, AnAdapterVersionThatDoesNotParseLeavesTheOlderFlag) {
  const Family& f = kFamilies[0];
  const uint32_t h = open(f.serial);
  const std::string version = props(h).flashVersion;
  int a = 0, b = 0, c = 0;
  ASSERT_NE(std::sscanf(version.c_str(), "%d.%d.%d", &a, &b, &c), 3) << version;
  for (uint8_t preset : {0, 1, 7}) {
    uint8_t older = preset;
    const Bytes image = imageFor(f, 4, 1, 0);
    EXPECT_EQ(cnaValidateFlashImage(h, image.data(), uint32_t(image.size()), &older), 0u);
    EXPECT_EQ(older, preset);
  }
  cnaCloseAdapter(h);
}


// Health monitoring that cannot be switched off is reported, and the image
// is written all the same; with that failure standing nothing is
// post-validated and health monitoring is not touched again.
TEST_F(FlashUpdate, HealthMonitoringThatCannotBeSwitchedOffIsTheAnswerAndTheImageIsStillWritten) {
  const Family& f = kFamilies[0];
  const uint32_t h = open(f.serial);
  const Bytes image = imageFor(f, 4, 13, 5);
  sim::update([&](sim::Node& root) { sim::setFault(root, "wz_write_nic_param", WZ_STATUS_SYSTEM_ERROR, ports[0]); });
  EventLogCapture log;
  gProgress.clear();
  EXPECT_NE(cnaLoadFlashImageBufferV3(h, image.data(), uint32_t(image.size()), 0, 1, 1, onProgress), 0u);
  EXPECT_TRUE(log.contains("cnaVkLoadFlashImage(): cnaSetHealthMonitoringEnabled_V2(FALSE) failed with error"));
  EXPECT_FALSE(sim::currentFlashWrites(f.serial).empty());
  EXPECT_EQ(std::count(gProgress.begin(), gProgress.end(), 103u), 0);  // no post-validation
  ASSERT_FALSE(gProgress.empty());
  EXPECT_EQ(gProgress.back(), 102u);
  sim::update([](sim::Node& root) { sim::clearFaults(root); });
  EXPECT_EQ(cnaPostValidateFlashImage(h, image.data(), uint32_t(image.size())), 0u);  // it was written
  cnaCloseAdapter(h);
}

// The host cannot reset a chip: a load that asks for one is refused before
// the adapter is looked at, with no progress and nothing written; a library
// that is not loaded refuses both routes first.
TEST_F(FlashUpdate, ALoadAskingForAChipResetOrWithoutTheLibraryIsRefusedUpFront) {
  const Family& f = kFamilies[0];
  const uint32_t h = open(f.serial);
  const Bytes image = imageFor(f, 4, 13, 5);
  std::ofstream("image.bin", std::ios::binary).write(reinterpret_cast<const char*>(image.data()), image.size());
  gProgress.clear();
  EXPECT_EQ(cnaLoadFlashImageBufferV3(h, image.data(), uint32_t(image.size()), 1, 1, 1, onProgress), 29u);
  EXPECT_EQ(cnaLoadFlashImageV3(h, "image.bin", 1, 1, 1, onProgress), 29u);
  EXPECT_EQ(cnaLoadFlashImageBufferV3(9999, image.data(), uint32_t(image.size()), 1, 0, 0, onProgress), 29u);
  EXPECT_TRUE(gProgress.empty());
  EXPECT_TRUE(sim::currentFlashWrites(f.serial).empty());
  EXPECT_EQ(healthMonitoring(ports[0]), "1");
  cnaCloseAdapter(h);
  cnaFreeLibrary();
  EXPECT_EQ(cnaLoadFlashImageBufferV3(h, image.data(), uint32_t(image.size()), 0, 0, 0, onProgress), 11u);
  EXPECT_EQ(cnaLoadFlashImageV3(h, "image.bin", 0, 0, 0, onProgress), 11u);
  EXPECT_EQ(cnaLoadFlashImageV3(h, nullptr, 0, 0, 0, onProgress), 11u);
  EXPECT_TRUE(gProgress.empty());
}

}  // namespace
