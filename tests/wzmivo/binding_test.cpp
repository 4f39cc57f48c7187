// Loading of the device-management library: by name from the system
// directory, absent, lacking an entry point, switched off by the feature word.
#include "FreshProcess.h"
#include "TestHost.h"
#include "cnaWZMIVO.h"
#include "netMIVOAPI.h"
#include "netMIVOAPIMain.h"
#include "sim/libraries.h"
#include "sim/teaming.h"

#include <dlfcn.h>
#include <malloc.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace fs = std::filesystem;

namespace {

class BindingTestBase : public TestHost {
 protected:
  sim::SimHost buildHost(const std::string& folder) override {
    sim::SimHost h = sim::SimHost::create(folder);
    h.addDraventAdapter(sim::makeDraventAdapter("DRVB0001", 2));
    customize(h);
    return h;
  }
  virtual void customize(sim::SimHost&) {}

  void SetUp() override {
    TestHost::SetUp();
    logPath_ = hostDir() + "/event.log";
    ASSERT_EQ(cnaSetEventLogFile(logPath_.c_str()), 0u);
    ASSERT_EQ(cnaSetEventLogFilter(0), 0u);
  }

  void TearDown() override {
    cnaFreeLibrary();
    cnaSetEventLogFilter(5);
    TestHost::TearDown();
  }

  std::string log() const {
    std::ifstream in(logPath_);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }
  bool logged(const std::string& text) const { return log().find(text) != std::string::npos; }

  std::string libraryFile() const { return sim::systemDirectoryFile(hostDir(), "wzmivo.dll"); }

  // True when the stand-in is mapped into this process.
  bool standInMapped() const {
    void* h = dlopen(fs::canonical(sim::systemLibrariesSource() + "/wzmivo.dll").c_str(), RTLD_NOW | RTLD_NOLOAD);
    if (h) dlclose(h);
    return h != nullptr;
  }

  // Every wrapper answers "not open" when the table is not open.
  static void expectEveryWrapperNotOpen() {
    char text[32] = {};
    uint32_t u = 0;
    uint8_t buf[512] = {};
    wzmivo::NodeProperty node{};
    wzmivo::PortProperty port{};
    wzmivo::ChipProperty chip{};
    wzmivo::DriverProperty driver{};
    wzmivo::Statistics stats{};
    wzmivo::OptionRomLayout layout{};
    const uint32_t kNotOpen = MV_LIBRARY_NOT_OPEN;
    EXPECT_EQ(mvMVGetVersion(text, sizeof text), kNotOpen);
    EXPECT_STREQ(mvMVGetErrorString(0), "Unable to Resolve Error String");
    EXPECT_EQ(mvMVOpenDevice(0, &u), kNotOpen);
    EXPECT_EQ(mvMVCloseDevice(1), kNotOpen);
    EXPECT_EQ(mvMVGetHbaDeviceNodeProperty(1, &node), kNotOpen);
    EXPECT_EQ(mvMVGetHbaDevicePortProperty(1, 0, &port), kNotOpen);
    EXPECT_EQ(mvMVGetHbaDeviceChipProperty(1, &chip), kNotOpen);
    EXPECT_EQ(mvMVGetHbaDeviceDriverProperty(1, &driver), kNotOpen);
    EXPECT_EQ(mvMVGetNVRam(1, 0, 1, buf, sizeof buf), kNotOpen);
    EXPECT_EQ(mvMVGetVariableValue(1, buf, 127), kNotOpen);
    uint32_t len = sizeof buf;
    EXPECT_EQ(mvMVGetVpd(1, 0, buf, &len), kNotOpen);
    EXPECT_EQ(mvMVGetBeaconControl(1, &u), kNotOpen);
    EXPECT_EQ(mvMVUpdateOptionRomEx(1, 0, buf, 16, 0x46), kNotOpen);
    EXPECT_EQ(mvMVUpdateOptionRomEx2(1, 0, buf, 16, 0x46), kNotOpen);
    EXPECT_EQ(mvMVGetOptionRomEx(1, 0, buf, 16, 0x46), kNotOpen);
    EXPECT_EQ(mvMVGetOptionRomLayout(1, 0, &layout), kNotOpen);
    EXPECT_EQ(mvMVGetSFPData(1, 0, buf, sizeof buf), kNotOpen);
    EXPECT_EQ(mvMVGetStatistics(1, 0, &stats), kNotOpen);
    EXPECT_EQ(mvIsNotDraventDevice(1), 1u);
  }

  std::string logPath_;
};
// The library is loaded, or fails to load, once for the process.
using BindingTest = FreshProcess<BindingTestBase>;

// Slots of the table by name, for the checks of what was resolved.
std::vector<std::pair<const char*, bool>> filledSlots() {
  const MVFunctionTable& t = gMVFunctionTable;
  return {
      {"MVGetVersion", t.MVGetVersion != nullptr},
      {"MVGetErrorString", t.MVGetErrorString != nullptr},
      {"MVOpenDevice", t.MVOpenDevice != nullptr},
      {"MVCloseDevice", t.MVCloseDevice != nullptr},
      {"MVGetHbaDeviceNodeProperty", t.MVGetHbaDeviceNodeProperty != nullptr},
      {"MVGetHbaDevicePortProperty", t.MVGetHbaDevicePortProperty != nullptr},
      {"MVGetHbaDeviceChipProperty", t.MVGetHbaDeviceChipProperty != nullptr},
      {"MVGetHbaDeviceDriverProperty", t.MVGetHbaDeviceDriverProperty != nullptr},
      {"MVGetNVRam", t.MVGetNVRam != nullptr},
      {"MVGetVariableValue", t.MVGetVariableValue != nullptr},
      {"MVGetVpd", t.MVGetVpd != nullptr},
      {"MVGetBeaconControl", t.MVGetBeaconControl != nullptr},
      {"MVUpdateOptionRomEx", t.MVUpdateOptionRomEx != nullptr},
      {"MVUpdateOptionRomEx2", t.MVUpdateOptionRomEx2 != nullptr},
      {"MVGetOptionRomEx", t.MVGetOptionRomEx != nullptr},
      {"MVGetOptionRomLayout", t.MVGetOptionRomLayout != nullptr},
      {"MVGetOptionRomOffset", t.MVGetOptionRomOffset != nullptr},
      {"MVGetSFPData", t.MVGetSFPData != nullptr},
      {"MVGetStatistics", t.MVGetStatistics != nullptr},
  };
}

TEST_F(BindingTest, LoadsByNameFromTheSystemDirectory) {
  if (ranInFreshProcess()) return;
  ASSERT_TRUE(fs::exists(libraryFile()));
  EXPECT_EQ(gMVFunctionTable.state, MV_STATE_NOT_TRIED);
  EXPECT_FALSE(standInMapped());

  ASSERT_EQ(cnaLoadLibrary(), 0u);
  EXPECT_EQ(gMVFunctionTable.state, MV_STATE_OPEN);
  EXPECT_NE(gMVFunctionTable.module, nullptr);
  EXPECT_TRUE(standInMapped());
  for (const auto& [name, filled] : filledSlots()) EXPECT_TRUE(filled) << name;
  EXPECT_EQ(gMVFunctionTable.MVGetDeviceCount, nullptr);
  EXPECT_TRUE(logged("cnaOpenWZMIVOLibrary() called"));
  EXPECT_TRUE(logged("cnaOpenWZMIVOLibrary() - returns success"));

  char version[32] = {};
  EXPECT_EQ(mvMVGetVersion(version, sizeof version), MV_STATUS_SUCCESS);
  EXPECT_STREQ(version, "3.4.2.0");
  EXPECT_STREQ(mvMVGetErrorString(MV_NO_DEVICE), "No device at this instance");
  // The text of an unknown status stays good after the text of another.
  const char* first = mvMVGetErrorString(0x7001);
  const char* second = mvMVGetErrorString(0x7002);
  EXPECT_STREQ(first, "Unknown status 0x00007001");
  EXPECT_STREQ(second, "Unknown status 0x00007002");
}

TEST_F(BindingTest, OpenTwiceAnswersAlreadyOpen) {
  if (ranInFreshProcess()) return;
  ASSERT_EQ(cnaLoadLibrary(), 0u);
  plat::Handle module = gMVFunctionTable.module;
  EXPECT_EQ(cnaOpenWZMIVOLibrary(), MV_STATUS_SUCCESS);
  EXPECT_TRUE(logged("cnaOpenWZMIVOLibrary() already open"));
  EXPECT_EQ(gMVFunctionTable.module, module);
}

TEST_F(BindingTest, CloseEmptiesTheTableAndALaterLoadOpensAgain) {
  if (ranInFreshProcess()) return;
  ASSERT_EQ(cnaLoadLibrary(), 0u);
  ASSERT_EQ(cnaFreeLibrary(), 0u);
  EXPECT_EQ(gMVFunctionTable.state, MV_STATE_NOT_TRIED);
  EXPECT_EQ(gMVFunctionTable.module, nullptr);
  for (const auto& [name, filled] : filledSlots()) EXPECT_FALSE(filled) << name;
  expectEveryWrapperNotOpen();

  ASSERT_EQ(cnaLoadLibrary(), 0u);
  EXPECT_EQ(gMVFunctionTable.state, MV_STATE_OPEN);
  uint32_t h = 0;
  EXPECT_EQ(mvMVOpenDevice(0, &h), MV_STATUS_SUCCESS);
}

// Each load of the library and each unload leave the heap as they found it.
TEST_F(BindingTest, LoadsAndUnloadsLeaveNothingOnTheHeap) {
  if (ranInFreshProcess()) return;
  auto cycle = [] {
    ASSERT_EQ(cnaLoadLibrary(), 0u);
    uint32_t h = 0;
    ASSERT_EQ(mvMVOpenDevice(0, &h), MV_STATUS_SUCCESS);
    mvMVCloseDevice(h);
    ASSERT_EQ(cnaFreeLibrary(), 0u);
    sim::clearDebugOutput();  // the simulated debugger keeps every line it is shown
  };
  // First-use allocations of the process (and containers reaching their
  // working size) settle in the first span; a leak grows the second one too.
  for (int i = 0; i < 23; ++i) cycle();
  const size_t before = mallinfo2().uordblks;
  for (int i = 0; i < 20; ++i) cycle();
  EXPECT_LT(mallinfo2().uordblks, before + 20 * 48);
}

TEST_F(BindingTest, CloseOutsideTheOpenStateChangesNothing) {
  if (ranInFreshProcess()) return;
  EXPECT_EQ(cnaCloseWZMIVOLibrary(), MV_STATUS_SUCCESS);
  EXPECT_EQ(gMVFunctionTable.state, MV_STATE_NOT_TRIED);
  fs::remove(libraryFile());
  EXPECT_EQ(cnaOpenWZMIVOLibrary(), MV_LIBRARY_NOT_OPEN);
  EXPECT_EQ(cnaCloseWZMIVOLibrary(), MV_STATUS_SUCCESS);
  EXPECT_EQ(gMVFunctionTable.state, MV_STATE_FAILED);
}

TEST_F(BindingTest, AbsentLibraryFailsOnceAndForAll) {
  if (ranInFreshProcess()) return;
  ASSERT_TRUE(fs::remove(libraryFile()));
  ASSERT_EQ(cnaLoadLibrary(), 0u);
  EXPECT_EQ(gMVFunctionTable.state, MV_STATE_FAILED);
  EXPECT_EQ(gMVFunctionTable.module, nullptr);
  EXPECT_TRUE(logged("cnaOpenWZMIVOLibrary dlopen( \"libwzmivo.so\", RTLD_NOW ) failed"));
  expectEveryWrapperNotOpen();

  // Back in place, the library is still not loaded again in this process.
  sim::installSystemLibraries(hostDir());
  ASSERT_TRUE(fs::exists(libraryFile()));
  ASSERT_EQ(cnaFreeLibrary(), 0u);
  ASSERT_EQ(cnaLoadLibrary(), 0u);
  EXPECT_EQ(gMVFunctionTable.state, MV_STATE_FAILED);
  EXPECT_TRUE(logged("cnaOpenWZMIVOLibrary() previously failed - no retry"));
  EXPECT_FALSE(standInMapped());
}

TEST_F(BindingTest, FeatureBitClearNeverLoads) {
  if (ranInFreshProcess()) return;
  ASSERT_EQ(cnaSetAPIFeatures(0), 0u);
  ASSERT_EQ(cnaLoadLibrary(), 0u);
  EXPECT_EQ(gMVFunctionTable.state, MV_STATE_FAILED);
  EXPECT_EQ(gMVFunctionTable.module, nullptr);
  EXPECT_FALSE(standInMapped());
  EXPECT_FALSE(logged("dlopen"));
  expectEveryWrapperNotOpen();

  ASSERT_EQ(cnaSetAPIFeatures(CNA_API_FEATURE_BM1_USE_WZMIVO), 0u);
  ASSERT_EQ(cnaFreeLibrary(), 0u);
  ASSERT_EQ(cnaLoadLibrary(), 0u);
  EXPECT_EQ(gMVFunctionTable.state, MV_STATE_FAILED);
  EXPECT_FALSE(standInMapped());
}

TEST_F(BindingTest, DefaultFeatureWordLoads) {
  if (ranInFreshProcess()) return;
  uint32_t features = 0;
  ASSERT_EQ(cnaGetAPIFeatures(&features), 0u);
  ASSERT_EQ(features & CNA_API_FEATURE_BM1_USE_WZMIVO, CNA_API_FEATURE_BM1_USE_WZMIVO);
  ASSERT_EQ(cnaSetAPIFeatures(0x40 | CNA_API_FEATURE_BM1_USE_WZMIVO), 0u);
  ASSERT_EQ(cnaLoadLibrary(), 0u);
  EXPECT_EQ(gMVFunctionTable.state, MV_STATE_OPEN);
}

TEST_F(BindingTest, DeviceCountAndScanPreparationInEveryState) {
  if (ranInFreshProcess()) return;
  EXPECT_EQ(mvMVGetDeviceCount(), 0xFFFFFFFFu);
  EXPECT_EQ(mvMVScanPrepare(), MV_LIBRARY_NOT_OPEN);
  ASSERT_EQ(cnaLoadLibrary(), 0u);
  ASSERT_EQ(gMVFunctionTable.state, MV_STATE_OPEN);
  EXPECT_EQ(mvMVGetDeviceCount(), 0xFFFFFFFFu);
  EXPECT_EQ(mvMVScanPrepare(), MV_LIBRARY_NOT_OPEN);
  cnaFreeLibrary();
  fs::remove(libraryFile());
  cnaLoadLibrary();
  ASSERT_EQ(gMVFunctionTable.state, MV_STATE_FAILED);
  EXPECT_EQ(mvMVGetDeviceCount(), 0xFFFFFFFFu);
  EXPECT_EQ(mvMVScanPrepare(), MV_LIBRARY_NOT_OPEN);
}

class MissingEntryPointTestBase : public BindingTestBase {
 protected:
  void customize(sim::SimHost& h) override { h.hideEntryPoint("wzmivo.dll", "MVGetVpd"); }
};
using MissingEntryPointTest = FreshProcess<MissingEntryPointTestBase>;

TEST_F(MissingEntryPointTest, OpensAndOnlyThatWrapperAnswersNotOpen) {
  if (ranInFreshProcess()) return;
  ASSERT_EQ(cnaLoadLibrary(), 0u);
  EXPECT_EQ(gMVFunctionTable.state, MV_STATE_OPEN);
  EXPECT_TRUE(logged("cnaOpenWZMIVOLibrary GetProcAddress( MVGetVpd ) failed"));
  EXPECT_FALSE(logged("GetProcAddress( MVGetNVRam ) failed"));
  EXPECT_TRUE(logged("cnaOpenWZMIVOLibrary() - returns success"));
  for (const auto& [name, filled] : filledSlots()) EXPECT_EQ(filled, std::string(name) != "MVGetVpd") << name;

  uint32_t h = 0;
  ASSERT_EQ(mvMVOpenDevice(0, &h), MV_STATUS_SUCCESS);
  uint8_t vpd[1024] = {};
  uint32_t len = sizeof vpd;
  EXPECT_EQ(mvMVGetVpd(h, 0, vpd, &len), MV_LIBRARY_NOT_OPEN);
  EXPECT_EQ(len, sizeof vpd);
  uint8_t nvram[512] = {};
  EXPECT_EQ(mvMVGetNVRam(h, 0, 1, nvram, sizeof nvram), MV_STATUS_SUCCESS);
  EXPECT_EQ(mvMVCloseDevice(h), MV_STATUS_SUCCESS);
}

}  // namespace
