// The library's life cycle: loading and freeing, the directories recorded at
// load, the teaming and NPAR start-up queries, feature words, version text
// and memory exports.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <future>
#include <sstream>
#include <string>
#include <thread>

#include "FreshProcess.h"
#include "TestHost.h"
#include "sim/teaming.h"
#include "cnaConversions.h"
#include "cnaTeams.h"
#include "netMIVOAPI.h"
#include "netMIVOAPIMain.h"
#include "wzLock.h"

namespace {

class LifecycleBase : public TestHost {
 protected:
  void SetUp() override {
    TestHost::SetUp();
    logPath_ = hostDir() + "/event.log";
    ASSERT_EQ(cnaSetEventLogFile(logPath_.c_str()), 0u);
    ASSERT_EQ(cnaSetEventLogFilter(0), 0u);
  }
  void TearDown() override {
    cnaFreeLibrary();
    TestHost::TearDown();
  }
  std::string log() const {
    std::ifstream in(logPath_);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  static size_t count(const std::string& text, const std::string& what) {
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
  }
  std::string logPath_;
};
// Loading records what the host offers once for the process: each case starts before it.
using Lifecycle = FreshProcess<LifecycleBase>;

TEST_F(Lifecycle, LoadRecordsDirectoriesOnceUntilFreed) {
  if (ranInFreshProcess()) return;
  EXPECT_EQ(cnaLoadLibrary(), 0u);
  EXPECT_EQ(gLibraryLoaded, 1u);
  EXPECT_STREQ(gSystemDirectory, "C:\\Windows\\system32");
  EXPECT_STREQ(gWindowsDirectory, "C:\\Windows");
  // The host executable's folder, as a Windows path of the real root.
  EXPECT_EQ(std::string(gModuleDirectory).rfind("Z:\\", 0), 0u) << gModuleDirectory;
  EXPECT_EQ(std::string(gModuleDirectory).find("test_frame"), std::string::npos);

  EXPECT_EQ(cnaLoadLibrary(), 0u);  // a second load changes nothing
  EXPECT_EQ(count(log(), "GetSystemDirectory() Returned: C:\\Windows\\system32"), 1u);
  EXPECT_EQ(count(log(), "GetWindowsDirectory() returned: C:\\Windows"), 1u);
  EXPECT_EQ(count(log(), "GetModuleFileName() Returned: Z:\\"), 1u);

  EXPECT_EQ(cnaFreeLibrary(), 0u);
  EXPECT_EQ(gLibraryLoaded, 0u);
  EXPECT_EQ(cnaLoadLibrary(), 0u);  // after a free every step runs again
  EXPECT_EQ(count(log(), "GetSystemDirectory() Returned:"), 2u);
  EXPECT_EQ(count(log(), "cnaLoadLibrary()"), 3u);
}

TEST_F(Lifecycle, FreeWithoutLoadAnswersZero) {
  if (ranInFreshProcess()) return;
  EXPECT_EQ(cnaFreeLibrary(), 0u);
  EXPECT_EQ(gLibraryLoaded, 0u);
  EXPECT_EQ(cnaFreeLibrary(), 0u);
}

// The demo switch is read by the loading call only: a second load keeps it, a
// free keeps it, and the load after a free reads the file again.
TEST_F(Lifecycle, DemoSwitchIsReadAgainOnlyAfterAFree) {
  if (ranInFreshProcess()) return;
  namespace fs = std::filesystem;
  const fs::path before = fs::current_path();
  const fs::path cwd = fs::path(hostDir()) / "cwd";
  fs::create_directories(cwd);
  fs::current_path(cwd);
  auto writeSwitch = [&](const char* value) {
    std::ofstream(cwd / "agent.properties", std::ios::trunc) << "host.demomode=" << value << "\n";
  };
  struct Step {
    const char* fileValue;
    bool freeFirst;
    uint32_t demoMode;
  } steps[] = {
      {"1", false, 1},  // first load reads it
      {"0", false, 1},  // a second load does nothing
      {"0", true, 0},   // after a free it is read again
      {"1", true, 1},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.fileValue);
    writeSwitch(step.fileValue);
    if (step.freeFirst) {
      EXPECT_EQ(cnaFreeLibrary(), 0u);
      EXPECT_EQ(gDemoMode, step.demoMode == 0 ? 1u : 0u);  // the free resets nothing
    }
    EXPECT_EQ(cnaLoadLibrary(), 0u);
    EXPECT_EQ(gDemoMode, step.demoMode);
  }
  fs::current_path(before);
}

TEST(ModuleDirectory, CutsThePathToItsFolder) {
  struct Case {
    const char* path;
    const char* folder;
  } cases[] = {
      {"C:\\Tools\\host.exe", "C:\\Tools"},
      {"C:\\host.exe", "C:"},
      {"C:host.exe", "C:"},
      {"Z:\\a\\b\\c.exe", "Z:\\a\\b"},
      {"host.exe", "h"},  // the first character is never examined
  };
  for (const auto& c : cases) {
    char buffer[256] = {};
    std::snprintf(buffer, sizeof buffer, "%s", c.path);
    cutModuleDirectory(buffer);
    EXPECT_STREQ(buffer, c.folder) << c.path;
  }
}

TEST(Version, CopiesOrCutsTheText) {
  char buffer[16];
  std::memset(buffer, 'x', sizeof buffer);
  EXPECT_EQ(cnaGetVersion(buffer, 8), 2u);
  EXPECT_STREQ(buffer, "02.00.2");
  EXPECT_EQ(cnaGetVersion(buffer, 9), 0u);
  EXPECT_STREQ(buffer, "02.00.25");
  std::memset(buffer, 'x', sizeof buffer);
  EXPECT_EQ(cnaGetVersion(buffer, 0), 1u);
  EXPECT_EQ(buffer[0], 'x');
  EXPECT_EQ(cnaGetVersion(nullptr, 9), 1u);
}

// The feature word gets its default at the process's first use of it: each
// case starts before that.
using Features = FreshProcess<>;

TEST_F(Features, DefaultIsAppliedOnceAndNeverOverwritesASetValue) {
  if (ranInFreshProcess()) return;
  uint32_t word = 0xdead;
  EXPECT_EQ(cnaGetAPIFeatures(nullptr), 1u);
  EXPECT_EQ(cnaGetAPIFeatures(&word), 0u);
  EXPECT_EQ(word, 2u);
  EXPECT_EQ(cnaSetAPIFeatures(0), 0u);
  EXPECT_EQ(cnaGetAPIFeatures(&word), 0u);
  EXPECT_EQ(word, 0u);
  EXPECT_EQ(cnaSetAPIFeatures(0x80000042u), 0u);  // bits without meaning are kept
  EXPECT_EQ(cnaGetAPIFeatures(&word), 0u);
  EXPECT_EQ(word, 0x80000042u);
}

TEST_F(Features, SetBeforeAnyGetIsKept) {
  if (ranInFreshProcess()) return;
  EXPECT_EQ(cnaSetAPIFeatures(0), 0u);
  uint32_t word = 7;
  EXPECT_EQ(cnaGetAPIFeatures(&word), 0u);
  EXPECT_EQ(word, 0u);
}

TEST_F(Lifecycle, NicLibraryFeatureWordPassesThrough) {
  if (ranInFreshProcess()) return;
  uint32_t word = 0;
  EXPECT_EQ(cnaWZToolsGetAPIFeatures(nullptr), 1u);
  EXPECT_EQ(cnaWZToolsSetAPIFeatures(0x15u), 0u);
  EXPECT_EQ(cnaWZToolsGetAPIFeatures(&word), 0u);
  EXPECT_EQ(word, 0x15u);
}

class LifecycleNicFailure : public LifecycleBase {
 protected:
  sim::SimHost buildHost(const std::string& folder) override {
    auto h = TestHost::buildHost(folder);
    h.fail("wz_nic_get_api_features", 40).fail("wz_nic_set_api_features", 40);
    return h;
  }
};

TEST_F(LifecycleNicFailure, NicLibraryFailureIsLoggedAndMapped) {
  uint32_t word = 99;
  CNA_STATUS mapped = cnaMapWZToolsStatus(40);
  EXPECT_NE(mapped, 0u);
  EXPECT_EQ(cnaWZToolsGetAPIFeatures(&word), mapped);
  EXPECT_EQ(word, 0u);
  EXPECT_EQ(cnaWZToolsSetAPIFeatures(1), mapped);
  EXPECT_NE(log().find("cnaWZToolsGetAPIFeatures: wz_nic_get_api_features() failed with WZ_STATUS: 40"),
            std::string::npos);
  EXPECT_NE(log().find("cnaWZToolsSetAPIFeatures: wz_nic_set_api_features() failed with WZ_STATUS: 40"),
            std::string::npos);
}

TEST_F(Lifecycle, FreeMemOfNullAnswersOneWithATrace) {
  if (ranInFreshProcess()) return;
  EXPECT_EQ(cnaFreeMem(nullptr), 1u);
  EXPECT_NE(log().find("CoreFree: Attempted to free NULL pointer..."), std::string::npos);
  EXPECT_EQ(cnaFreeMem(std::malloc(16)), 0u);
  EXPECT_EQ(cnaMain::CoreMalloc(0), nullptr);
  EXPECT_NE(log().find("CoreMalloc: Attempted to allocate ZERO bytes - returning NULL..."), std::string::npos);
  auto* p = static_cast<unsigned char*>(cnaMain::CoreCalloc(32));
  ASSERT_NE(p, nullptr);
  for (int i = 0; i < 32; ++i) EXPECT_EQ(p[i], 0);
  cnaFreeMem(p);
}

TEST_F(Lifecycle, WithoutTeamingOrNparNothingIsMarkedAvailable) {
  if (ranInFreshProcess()) return;
  sim::SimHost h = buildHost(hostDir());
  sim::removeTeaming(h).setTimeScale(0);
  reinstall(h);
  EXPECT_EQ(cnaLoadLibrary(), 0u);
  EXPECT_EQ(gTeamingLibraryAvailable, 0u);
  EXPECT_EQ(gNparMgmtFuncPresent, 0u);
  // The library starts without the teaming driver; only the driver is missing.
  EXPECT_NE(log().find("initialized wzvtapi version 5.5.0"), std::string::npos);
  EXPECT_NE(log().find("cnaNparGetMgmtFunc: returned port=0 count=0"), std::string::npos);
}

// A Windows 6.1 host with the teaming driver installed.
class LifecycleWithTeaming : public LifecycleBase {
 protected:
  sim::SimHost buildHost(const std::string& folder) override {
    auto h = TestHost::buildHost(folder);
    h.setOsVersion(6, 1, 7601, 3);
    sim::installTeaming(h);
    return h;
  }
};

TEST_F(LifecycleWithTeaming, TeamingIsRecordedWithItsVersion) {
  EXPECT_EQ(cnaLoadLibrary(), 0u);
  EXPECT_EQ(gTeamingLibraryAvailable, 1u);
  EXPECT_NE(log().find("initialized wzvtapi version 5.5.0"), std::string::npos);
}

// The hosts of the cases live in the fixture's folder, which goes with it.
class TeamingGate : public TestHost {};

TEST_F(TeamingGate, DependsOnWindowsVersionAndFeatureBit) {
  struct Case {
    uint32_t major, minor, features, answer;
  } cases[] = {
      {6, 1, 2, 1},     // before 6.2 the feature word is not read
      {6, 2, 2, 0},     // 6.2 with the default word
      {6, 2, 0x42, 1},  // 6.2 with teaming allowed
      {6, 3, 2, 0},
      {10, 0, 2, 1},    // minor version 0 passes the first rule
      {5, 2, 0, 1},
  };
  for (const auto& c : cases) {
    std::string dir = hostDir() + "/gate" + std::to_string(c.major) + std::to_string(c.minor) +
                      std::to_string(c.features);
    auto h = sim::SimHost::create(dir);
    h.setOsVersion(c.major, c.minor, 9200, 3).setTimeScale(0).install();
    cnaSetAPIFeatures(c.features);
    EXPECT_EQ(TeamingSuppportOnWindows2012OrLater(), c.answer) << c.major << "." << c.minor << " " << c.features;
  }
}

// Another thread holds the access mutex and then wants the process lock;
// cnaLoadLibrary must not hold the process lock while it waits for the
// access mutex, or the two threads would wait on each other for ever.
TEST_F(Lifecycle, LoadTakesTheAccessMutexBeforeTheProcessLock) {
  if (ranInFreshProcess()) return;
  void* access = getNetMIVOAccessMutex();
  ASSERT_NE(access, nullptr);
  std::promise<void> holding, loadStarted;
  std::thread holder([&] {
    ASSERT_EQ(cnaLockNetMIVOAccessMutex(access, 0xFFFFFFFFu), 0u);
    holding.set_value();
    loadStarted.get_future().wait();
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    ASSERT_EQ(wzCloseLock(gProcessLock), 1);
    wzOpenLock(gProcessLock);
    cnaUnlockNetMIVOAccessMutex(access);
  });
  holding.get_future().wait();
  auto load = std::async(std::launch::async, [&] {
    loadStarted.set_value();
    return cnaLoadLibrary();
  });
  ASSERT_EQ(load.wait_for(std::chrono::seconds(60)), std::future_status::ready) << "lock order deadlock";
  EXPECT_EQ(load.get(), 0u);
  holder.join();
}

}  // namespace
