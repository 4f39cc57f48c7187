// Adapter aliases of live adapters in the shared property file, and the
// adapters' places in that file.
#include "AdapterFixture.h"
#include "cnaAdapters.h"
#include "cnaPortPlaces.h"
#include "sim/dravent.h"

#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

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

TEST_F(LiveAliases, AnAliasHoldingEqualSignsReadsBackWhole) {
  for (const char* value : {"a=b=c", "="}) {
    ASSERT_EQ(cnaSetAdapterAlias(a_, value), 0u);
    char alias[32];
    ASSERT_EQ(cnaGetAdapterAlias(a_, alias, sizeof alias), 0u);
    EXPECT_STREQ(alias, value);
  }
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

// Several processes share the host and its property file; in each, threads
// open the process's own adapter, register it, set its alias and write port
// settings at once. No write of any of them may be lost or land elsewhere.
class SharedFileWriters : public AdapterFixture {
 protected:
  static constexpr uint32_t kProcesses = 4, kThreads = 4, kRounds = 6;
  sim::SimHost buildHost(const std::string& folder) override {
    sim::SimHost h = sim::SimHost::create(folder);
    for (uint32_t i = 0; i < kProcesses; ++i) {
      sim::DraventAdapterSpec a = sim::makeDraventAdapter(serial(i), 1);
      a.firstInstance = i;
      h.addDraventAdapter(a);
    }
    return h;
  }
  void SetUp() override {
    AdapterFixture::SetUp();
    if (HasFatalFailure()) return;
    writeProperties("host.demomode=0\n");
  }
  static std::string serial(uint32_t i) { return "DRVW000" + std::to_string(i); }
  static std::string alias(uint32_t process, uint32_t round) {
    return "p" + std::to_string(process) + " r" + std::to_string(round);
  }
  static std::string settingKey(uint32_t hba, uint32_t port) {
    return "host.cna.ethernet.hba." + std::to_string(hba) + ".port." + std::to_string(port) + ".txWorkQueueSize";
  }
  static uint32_t setting(uint32_t process, uint32_t thread, uint32_t round) {
    return 1000 * process + 10 * thread + round;
  }

  // The child's work: thread 0 sets the adapter's alias, the others write
  // the setting of "their" port. Answers the number of failed calls.
  static int writeFromThreads(uint32_t process) {
    std::atomic<int> failures{0};
    std::vector<std::thread> threads;
    for (uint32_t t = 0; t < kThreads; ++t) {
      threads.emplace_back([&, t] {
        uint32_t adapter = 0, count = 0, hba = 0;
        if (cnaOpenAdapter(process, &adapter) != 0 || cnaGetNumberOfAdapters(&count) != 0) {
          ++failures;
          return;
        }
        for (uint32_t r = 1; r <= kRounds; ++r) {
          CNA_STATUS st = 0;
          if (t == 0) {
            st = cnaSetAdapterAlias(adapter, alias(process, r).c_str());
          } else if ((st = getAdapterPropertiesIndex(adapter, &hba)) == 0) {
            st = demoSetUINT32(nullptr, settingKey(hba, t).c_str(), setting(process, t, r), 1);
          }
          if (st != 0) ++failures;
        }
        if (cnaCloseAdapter(adapter) != 0) ++failures;
      });
    }
    for (std::thread& th : threads) th.join();
    return failures.load();
  }
};

TEST_F(SharedFileWriters, NoWriteOfAnyProcessOrThreadIsLost) {
  std::vector<pid_t> children;
  for (uint32_t p = 0; p < kProcesses; ++p) {
    pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) ::_exit(std::min(writeFromThreads(p), 100));
    children.push_back(pid);
  }
  for (pid_t pid : children) {
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status)) << status;
    EXPECT_EQ(WEXITSTATUS(status), 0) << "failed calls in process " << pid;
  }

  const std::string text = properties();
  EXPECT_NE(text.find("host.cna.ethernet.hba.count=" + std::to_string(kProcesses) + "\n"), std::string::npos) << text;
  for (uint32_t p = 0; p < kProcesses; ++p) {
    const std::string serialLine = ".port.0.serial=" + serial(p) + "\n";
    size_t at = text.find(serialLine);
    ASSERT_NE(at, std::string::npos) << serial(p) << " not registered\n" << text;
    EXPECT_EQ(text.find(serialLine, at + 1), std::string::npos) << serial(p) << " registered twice\n" << text;

    uint32_t adapter = 0, hba = 99;
    ASSERT_EQ(cnaOpenAdapter(p, &adapter), 0u);
    ASSERT_EQ(getAdapterPropertiesIndex(adapter, &hba), 0u);
    char stored[32] = {};
    EXPECT_EQ(cnaGetAdapterAlias(adapter, stored, sizeof stored), 0u);
    EXPECT_EQ(stored, alias(p, kRounds)) << "hba " << hba << "\n" << text;
    for (uint32_t t = 1; t < kThreads; ++t) {
      uint32_t value = 0;
      EXPECT_EQ(demoGetUINT32(nullptr, settingKey(hba, t).c_str(), &value), 0u) << settingKey(hba, t);
      EXPECT_EQ(value, setting(p, t, kRounds)) << settingKey(hba, t);
    }
    cnaCloseAdapter(adapter);
  }
  EXPECT_EQ(properties(), text);  // the checks registered nothing new
}

// Port aliases live under the port's place in the file: serial and MAC find
// it, the port number picks the slot of a port new to the file.
class PortPlaces : public AdapterFixture {
 protected:
  // A NIC-driver port of adapter "PLACE001" with its MAC ending in `last`.
  static uint32_t port(uint8_t last, uint32_t portNumber) {
    portData pd{};
    std::strcpy(pd.serialNumber, "PLACE001");
    const uint8_t mac[6] = {0x02, 0x5a, 0x1d, 0x00, 0x07, last};
    std::memcpy(pd.MAC, mac, 6);
    pd.portNumber = portNumber;
    pd.portBackEnd = CNA_BACKEND_NICDRV;
    uint32_t h = 0;
    EXPECT_EQ(cnaCreatePortHandle(&h, &pd), 0u);
    return h;
  }
  static std::string aliasAt(uint32_t hba, uint32_t slot) {
    char text[32] = "?";
    EXPECT_EQ(getPortAliasProperty(hba, slot, text, sizeof text), 0u);
    return text;
  }
};

TEST_F(PortPlaces, FourPortsOfOneAdapterKeepFourSlots) {
  writeProperties("host.demomode=0\n");
  // A four-port adapter numbers its ports by PCI function modulo 2.
  const uint32_t numbers[4] = {0, 1, 0, 1};
  uint32_t ports[4];
  for (uint32_t i = 0; i < 4; ++i) ports[i] = port(uint8_t(0x10 + i), numbers[i]);
  for (uint32_t i = 0; i < 4; ++i)
    ASSERT_EQ(setPortAliasProperty(ports[i], ("port " + std::to_string(i)).c_str()), 0u);
  const std::string text = properties();
  EXPECT_NE(text.find("host.cna.ethernet.hba.0.port.count=4\n"), std::string::npos) << text;
  std::vector<uint32_t> slots;
  for (uint32_t i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    uint32_t hba = 99, slot = 99;
    ASSERT_EQ(getPortPropertyIndices(ports[i], &hba, &slot), 0u);
    EXPECT_EQ(hba, 0u);
    slots.push_back(slot);
    EXPECT_EQ(aliasAt(hba, slot), "port " + std::to_string(i));
  }
  // Ports 0 and 1 keep the slots of their numbers; 2 and 3 take the next free ones.
  EXPECT_EQ(slots, (std::vector<uint32_t>{0, 1, 2, 3}));
  EXPECT_EQ(properties(), text);  // the lookups wrote nothing new
}

TEST_F(PortPlaces, PortsAFileAlreadyHoldsKeepTheirKeys) {
  // Written before: ports 0 and 1 of the adapter, each under its own number.
  writeProperties("host.demomode=0\n"
                  "host.cna.ethernet.hba.count=1\n"
                  "host.cna.ethernet.hba.0.port.count=2\n"
                  "host.cna.ethernet.hba.0.port.0.serial=PLACE001\n"
                  "host.cna.ethernet.hba.0.port.0.mac.address=025a1d000710\n"
                  "host.cna.ethernet.hba.0.port.0.port.alias=first\n"
                  "host.cna.ethernet.hba.0.port.1.serial=PLACE001\n"
                  "host.cna.ethernet.hba.0.port.1.mac.address=025a1d000711\n"
                  "host.cna.ethernet.hba.0.port.1.port.alias=second\n");
  struct Case {
    uint8_t last;
    uint32_t number, slot;
    const char* alias;
  };
  // The adapter's two other ports come later, in reverse order.
  const Case cases[] = {{0x13, 1, 2, ""}, {0x10, 0, 0, "first"}, {0x11, 1, 1, "second"}, {0x12, 0, 3, ""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.last));
    const uint32_t h = port(c.last, c.number);
    uint32_t hba = 99, slot = 99;
    ASSERT_EQ(getPortPropertyIndices(h, &hba, &slot), 0u);
    EXPECT_EQ(hba, 0u);
    EXPECT_EQ(slot, c.slot);
    EXPECT_EQ(aliasAt(hba, slot), c.alias);
  }
  const std::string text = properties();
  EXPECT_NE(text.find("host.cna.ethernet.hba.0.port.0.mac.address=025a1d000710\n"), std::string::npos) << text;
  EXPECT_NE(text.find("host.cna.ethernet.hba.0.port.1.mac.address=025a1d000711\n"), std::string::npos) << text;
  EXPECT_NE(text.find("host.cna.ethernet.hba.0.port.count=4\n"), std::string::npos) << text;
}

}  // namespace
