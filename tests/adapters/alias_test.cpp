// Adapter aliases of live adapters in the shared property file, and the
// adapters' places in that file.
#include "AdapterFixture.h"
#include "cnaAdapters.h"
#include "sim/dravent.h"

#include <cstdio>
#include <filesystem>
#include <string>

namespace {

class LiveAliases : public AdapterFixture {
 protected:
  sim::SimHost buildHost(const std::string& folder) override {
    sim::SimHost h = sim::SimHost::create(folder);
    h.addDraventAdapter(sim::makeDraventAdapter("DRVA0001", 2));
    h.addDraventAdapter(sim::makeDraventAdapter("DRVB0002", 1));
    return h;
  }
  void SetUp() override {
    AdapterFixture::SetUp();
    if (HasFatalFailure()) return;
    writeProperties("host.demomode=0\n");
    ASSERT_EQ(cnaOpenAdapter(0, &a_), 0u);
    ASSERT_EQ(cnaOpenAdapter(1, &b_), 0u);
  }
  uint32_t a_ = 0, b_ = 0;
};

TEST_F(LiveAliases, AnAliasAddsTheAdapterToTheFileAndReadsBack) {
  ASSERT_EQ(cnaSetAdapterAlias(b_, "storage uplink"), 0u);
  const std::string text = properties();
  EXPECT_NE(text.find("host.cna.ethernet.hba.count=1\n"), std::string::npos) << text;
  EXPECT_NE(text.find("host.cna.ethernet.hba.0.port.count=1\n"), std::string::npos) << text;
  EXPECT_NE(text.find("host.cna.ethernet.hba.0.port.0.serial=DRVB0002\n"), std::string::npos) << text;
  EXPECT_NE(text.find("host.cna.ethernet.hba.0.hba.alias=storage uplink\n"), std::string::npos) << text;

  ASSERT_EQ(cnaSetAdapterAlias(a_, "1234567890123456789012345678901"), 0u);  // 31 characters
  EXPECT_NE(properties().find("host.cna.ethernet.hba.count=2\n"), std::string::npos);
  EXPECT_NE(properties().find("host.cna.ethernet.hba.1.port.0.serial=DRVA0001\n"), std::string::npos);

  char alias[32];
  ASSERT_EQ(cnaGetAdapterAlias(b_, alias, sizeof alias), 0u);
  EXPECT_STREQ(alias, "storage uplink");
  ASSERT_EQ(cnaGetAdapterAlias(a_, alias, sizeof alias), 0u);
  EXPECT_STREQ(alias, "1234567890123456789012345678901");
  uint32_t number = 99;
  EXPECT_EQ(getAdapterPropertiesIndex(a_, &number), 0u);
  EXPECT_EQ(number, 1u);
}

TEST_F(LiveAliases, RefusedAliasesLeaveTheFileAsItWas) {
  const std::string before = properties();
  struct Case {
    const char* alias;
    CNA_STATUS status;
  };
  const Case cases[] = {
      {"12345678901234567890123456789012", 9},  // 32 characters
      {"first\nhost.demomode=1", 1},
      {"first\rsecond", 1},
      {"\n", 1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(cnaSetAdapterAlias(a_, c.alias), c.status);
    EXPECT_EQ(properties(), before);
  }
}

TEST_F(LiveAliases, AMissingAliasReadsEmptyUnlessThereIsNoRoom) {
  char alias[32] = "stale";
  EXPECT_EQ(cnaGetAdapterAlias(a_, alias, sizeof alias), 0u);
  EXPECT_STREQ(alias, "");
  EXPECT_EQ(cnaGetAdapterAlias(a_, alias, 0), 2u);
  EXPECT_EQ(cnaGetAdapterAlias(a_, alias, -1), 1u);
}

TEST_F(LiveAliases, WithoutTheSharedFile12) {
  std::remove(propertiesPath().c_str());
  EXPECT_EQ(cnaSetAdapterAlias(a_, "x"), 12u);
  EXPECT_FALSE(std::filesystem::exists(propertiesPath()));
}

TEST_F(LiveAliases, AnAdapterIsAppendedPastTheLastHbaWithASerial) {
  writeProperties(
      "host.cna.ethernet.hba.count=5\n"
      "host.cna.ethernet.hba.0.port.count=1\n"
      "host.cna.ethernet.hba.0.port.0.serial=OTHER001\n"
      "host.cna.ethernet.hba.2.port.1.serial=OTHER002\n");
  uint32_t number = 99;
  ASSERT_EQ(getAdapterPropertiesIndex(b_, &number), 0u);
  EXPECT_EQ(number, 3u);
  const std::string text = properties();
  EXPECT_NE(text.find("host.cna.ethernet.hba.count=4\n"), std::string::npos) << text;
  EXPECT_NE(text.find("host.cna.ethernet.hba.3.port.0.serial=DRVB0002\n"), std::string::npos) << text;
  // Found the next time on the first try.
  ASSERT_EQ(getAdapterPropertiesIndex(b_, &number), 0u);
  EXPECT_EQ(number, 3u);
  EXPECT_EQ(properties(), text);
}

}  // namespace
