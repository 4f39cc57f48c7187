// Interface-property exports and the host-version tests.
#include "TestHost.h"
#include "sim/teaming.h"
#include "cnaTeams.h"
#include "netMIVOAPI.h"
#include "netMIVOAPIMain.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

namespace {

constexpr const char* kVlanName = "{5A1C2D3E-0000-4000-8000-00000000A001}";

// The default host without the teaming driver.
class IfPropertiesTest : public TestHost {
 protected:
  // Strips the teaming driver from the default host before that host is installed, so a later
  // library load finds none.
  sim::SimHost buildHost(const std::string& folder) override {
    auto h = TestHost::buildHost(folder);
    sim::removeTeaming(h);
    return h;
  }
  // The base runs first because hostDir() is needed for the log path. The log goes to a file in
  // the host folder, where logged() can search it.
  void SetUp() override {
    TestHost::SetUp();
    logPath_ = hostDir() + "/event.log";
    ASSERT_EQ(cnaSetEventLogFile(logPath_.c_str()), 0u);
    ASSERT_EQ(cnaSetEventLogFilter(0), 0u);
    list_ = std::make_unique<CNA_IF_PROPERTY_LIST>();
    // The 0xAB fill lets untouched() tell a call that wrote nothing from one that cleared the
    // list; a zeroed buffer would look the same in both cases.
    std::memset(list_.get(), 0xAB, sizeof *list_);
  }
  void TearDown() override {
    cnaFreeLibrary();
    cnaSetEventLogFilter(5);
    TestHost::TearDown();
  }

  // A host of the given Windows version.
  void useHost(uint32_t major, uint32_t minor) {
    // Starts from an empty host in the same folder, without the default adapters. Call it before
    // cnaLoadLibrary() when the load has to see the new version.
    sim::SimHost h = sim::SimHost::create(hostDir());
    h.setOsVersion(major, minor, 9200, 3).setTimeScale(0);
    reinstall(h);
  }

  bool logged(const std::string& text) const {
    // Reads the whole file afresh, so a line from an earlier call still matches, and a missing
    // file gives false.
    std::ifstream in(logPath_);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str().find(text) != std::string::npos;
  }

  bool untouched() const {
    const auto* b = reinterpret_cast<const uint8_t*>(list_.get());
    for (size_t i = 0; i < sizeof *list_; ++i)
      if (b[i] != 0xAB) return false;
    return true;
  }

  std::string logPath_;
  std::unique_ptr<CNA_IF_PROPERTY_LIST> list_;
};

TEST_F(IfPropertiesTest, DefaultListRefusesTypesWithoutTeamProperties) {
  struct Case {
    uint32_t type;
    CNA_STATUS status;
  };
  // The type is judged before the pointer: a null list gets the same status as a valid one here,
  // while types 2 and 3 answer INVALID_PARAMETER for null.
  for (Case c : {Case{0, 9}, Case{4, 9}, Case{0xFFFFFFFF, 9}, Case{1, 29}}) {
    EXPECT_EQ(cnaGetDefaultIfPropertyList(c.type, list_.get()), c.status) << c.type;
    EXPECT_TRUE(untouched()) << c.type;
    EXPECT_EQ(cnaGetDefaultIfPropertyList(c.type, nullptr), c.status) << c.type;
  }
}

TEST_F(IfPropertiesTest, DefaultListWithoutTeamingKeepsTheType) {
  ASSERT_EQ(gTeamingLibraryAvailable, 0u);
  for (uint32_t type : {2u, 3u}) {
    std::memset(list_.get(), 0xAB, sizeof *list_);
    // The call fails yet still writes the list: the type is stored, and the count and the entries
    // checked, 0 and 31, read zero.
    EXPECT_EQ(cnaGetDefaultIfPropertyList(type, list_.get()), CNA_STATUS_NOT_SUPPORTED) << type;
    EXPECT_EQ(list_->IfType, type);
    EXPECT_EQ(list_->Count, 0u);
    EXPECT_EQ(list_->Properties[0].PropId, 0u);
    EXPECT_EQ(list_->Properties[31].PropMaxValue, 0u);
    EXPECT_EQ(cnaGetDefaultIfPropertyList(type, nullptr), CNA_STATUS_INVALID_PARAMETER);
  }
}

TEST_F(IfPropertiesTest, DescriptionsOfTypesWithoutTeamProperties) {
  for (uint32_t type : {0u, 1u, 4u}) {
    EXPECT_STREQ(cnaGetIfPropertyDescription(type, 1), "Unrecognized Interface Type") << type;
    EXPECT_STREQ(cnaGetIfPropertyOptionDescription(type, 1, 0), "Unrecognized Interface Type") << type;
  }
}

TEST_F(IfPropertiesTest, DescriptionsOfUnknownTeamProperties) {
  for (uint32_t type : {2u, 3u}) {
    // With a valid type and the unknown ID 99 the two functions differ: the first answers with the
    // interface-type text, the second with the property text.
    EXPECT_STREQ(cnaGetIfPropertyDescription(type, 99), "Unrecognized Interface Type");
    EXPECT_STREQ(cnaGetIfPropertyOptionDescription(type, 99, 1), "Unknown Property");
  }
}

TEST_F(IfPropertiesTest, ListAndSetNeedTheLoadedLibrary) {
  ASSERT_EQ(gLibraryLoaded, 0u);
  EXPECT_EQ(cnaGetIfPropertyList(kVlanName, list_.get()), CNA_STATUS_LIBRARY_NOT_LOADED);
  EXPECT_EQ(cnaSetIfPropertyList(kVlanName, list_.get()), CNA_STATUS_LIBRARY_NOT_LOADED);
  EXPECT_TRUE(untouched());
}

TEST_F(IfPropertiesTest, ListAndSetRefuseNullArguments) {
  ASSERT_EQ(cnaLoadLibrary(), 0u);
  EXPECT_EQ(cnaGetIfPropertyList(nullptr, list_.get()), CNA_STATUS_INVALID_PARAMETER);
  EXPECT_EQ(cnaGetIfPropertyList(kVlanName, nullptr), CNA_STATUS_INVALID_PARAMETER);
  EXPECT_EQ(cnaSetIfPropertyList(nullptr, list_.get()), CNA_STATUS_INVALID_PARAMETER);
  EXPECT_EQ(cnaSetIfPropertyList(kVlanName, nullptr), CNA_STATUS_INVALID_PARAMETER);
}

// A name the cache does not know goes to the teaming functions, which have no
// teaming library on this host.
TEST_F(IfPropertiesTest, UnknownInterfaceAsksTheTeamingFunctions) {
  ASSERT_EQ(cnaLoadLibrary(), 0u);
  ASSERT_EQ(gTeamingLibraryAvailable, 0u);
  EXPECT_EQ(cnaGetIfPropertyList(kVlanName, list_.get()), CNA_STATUS_NOT_SUPPORTED);
  // The log text proves the route: it names both the export and the teaming function that refused,
  // which the status alone would not show.
  EXPECT_TRUE(logged(std::string("cnaGetIfPropertyList(") + kVlanName +
                     ") : cnaTeamGetIfPropertyList() failed with error 29"));
  EXPECT_EQ(cnaSetIfPropertyList(kVlanName, list_.get()), CNA_STATUS_NOT_SUPPORTED);
  EXPECT_TRUE(logged(std::string("cnaSetIfPropertyList(") + kVlanName +
                     ") : cnaTeamSetIfPropertyList() failed with error 29"));
}

// On Windows 2012 without the feature bit the teaming gate refuses the write.
TEST_F(IfPropertiesTest, SetOnWindows2012WithoutTeamingBit) {
  useHost(6, 2);
  ASSERT_EQ(cnaLoadLibrary(), 0u);
  // The gate's own status comes back here, not the NOT_SUPPORTED that the default host gives for
  // the same call.
  EXPECT_EQ(cnaSetIfPropertyList(kVlanName, list_.get()), 50043u);
  EXPECT_TRUE(logged("cnaTeamSetIfPropertyList() failed with error 50043"));
}

class HostVersionTest : public IfPropertiesTest {};

TEST_F(HostVersionTest, VersionTests) {
  struct Case {
    uint32_t major, minor;
    bool is6x, is62;
  };
  // isWindows6x() holds from 6.0 upwards, 10.0 included, while isWindows62() holds for 6.2 alone:
  // 6.3 already gives false.
  for (Case c : {Case{5, 2, false, false}, Case{6, 0, true, false}, Case{6, 1, true, false},
                 Case{6, 2, true, true}, Case{6, 3, true, false}, Case{10, 0, true, false}}) {
    useHost(c.major, c.minor);
    EXPECT_EQ(isWindows6x(), c.is6x) << c.major << "." << c.minor;
    EXPECT_EQ(isWindows62(), c.is62) << c.major << "." << c.minor;
  }
}

TEST_F(HostVersionTest, TeamingGate) {
  struct Case {
    uint32_t major, minor, features, answer;
    bool readsFeatures;
  };
  // Versions 5.2, 6.1 and 10.0 pass without a look at the features. On 6.2 the value 2 gives 0,
  // while 0x42, which adds bit 0x40, gives 1.
  for (Case c : {Case{6, 1, 2, 1, false}, Case{5, 2, 0, 1, false}, Case{10, 0, 2, 1, false},
                 Case{6, 2, 2, 0, true}, Case{6, 2, 0x42, 1, true}, Case{6, 3, 2, 0, true}}) {
    useHost(c.major, c.minor);
    ASSERT_EQ(cnaSetEventLogFile(logPath_.c_str()), 0u);
    // logged() searches the whole file, so each round starts without one. Otherwise the 6.3 case
    // could pass on the identical line left by the first 6.2 case, 0x2 with status 0.
    std::remove(logPath_.c_str());
    ASSERT_EQ(cnaSetAPIFeatures(c.features), 0u);
    EXPECT_EQ(TeamingSuppportOnWindows2012OrLater(), c.answer) << c.major << "." << c.minor;
    char line[128];
    std::snprintf(line, sizeof line, "TeamingSuppportOnWindows2012OrLater() apifeatures.bitmask1 0x%x status %u",
                  c.features, c.answer);
    EXPECT_EQ(logged(line), c.readsFeatures) << c.major << "." << c.minor;
  }
}

}  // namespace
