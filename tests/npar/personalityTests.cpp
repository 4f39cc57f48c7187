// Personality edits in the option-ROM regions of the NPAR configuration, the
// checks that come before any entry is touched, and what a second process of
// the host sees afterwards.
#include "EventLogCapture.h"
#include "NparFixture.h"
#include "cnaMVCache.h"
#include "wzLock.h"

#include <thread>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <sstream>

namespace {

class PersonalityTest : public NparTest {
 protected:
  void SetUp() override {
    NparTest::SetUp();
    if (HasFatalFailure()) return;
    // Regions full of data: an entry's checksum is never 0 by chance.
    sim::update([&](sim::Node& root) {
      for (const auto& a : specs_) {
        sim::Node* adapter = sim::findAdapterBySerial(root, a.serial);
        for (uint32_t code : {0x93u, 0x91u}) {
          sim::Bytes b(code == 0x93 ? 65536 : 4096);
          for (size_t i = 0; i < b.size(); ++i) b[i] = uint8_t(i * 7 + 1);
          sim::storeFlashRegion(*adapter, code, b);
        }
      }
    });
    cnaSetCacheDataMode(1);
    cnaRefreshCacheData();
  }
  void TearDown() override {
    cnaDeleteCacheData();
    cnaSetCacheDataMode(0);
    NparTest::TearDown();
  }
  static uint32_t word(const sim::Bytes& region, uint32_t entry) {
    uint32_t w = 0;
    std::memcpy(&w, region.data() + 256 * entry + 4, 4);
    return w;
  }
  static uint16_t u16(const sim::Bytes& region, uint32_t at) { return uint16_t(region[at] | region[at + 1] << 8); }
  static uint32_t entrySum(const sim::Bytes& region, uint32_t entry) {
    uint32_t sum = 0;
    for (uint32_t i = 0; i < 128; ++i) sum += u16(region, 256 * entry + 2 * i);
    return sum & 0xFFFF;
  }
  sim::Bytes region(Fam f, uint32_t code) const { return sim::currentFlashRegion(serial(f), code).value(); }
};

struct EditCase {
  const char* name;
  int family;  // Fam
  uint32_t mode, personality, function, selector;
  uint32_t entry;  // the entry written
  uint32_t word;   // its personality word afterwards (0: as it was)
};

class PersonalityEditTest : public PersonalityTest, public ::testing::WithParamInterface<EditCase> {};

TEST_P(PersonalityEditTest, WritesTheEntryWithItsChecksum) {
  const EditCase& c = GetParam();
  const Fam f = Fam(c.family);
  const uint32_t code = c.selector == 0 ? 0x93 : 0x91;
  const size_t writesBefore = sim::currentFlashWrites(serial(f)).size();
  const sim::Bytes before = region(f, code);
  ASSERT_EQ(cnaNparEnableOrChangePersonality(dev(f).c_str(), c.mode << 16 | c.personality, c.function, c.selector),
            0u);
  const sim::Bytes r = region(f, code);
  EXPECT_EQ(word(r, c.entry), c.word ? c.word : word(before, c.entry));
  if (c.word != 0) {
    EXPECT_EQ(u16(r, 256 * c.entry + 16), 100);
    EXPECT_EQ(u16(r, 256 * c.entry + 18), 0);
  }
  EXPECT_EQ(entrySum(r, c.entry), 0u);
  EXPECT_NE(entrySum(before, c.entry), 0u);
  // Only that entry changed.
  EXPECT_TRUE(std::equal(r.begin(), r.begin() + 256 * c.entry, before.begin()));
  EXPECT_TRUE(std::equal(r.begin() + 256 * (c.entry + 1), r.end(), before.begin() + 256 * (c.entry + 1)));
  EXPECT_EQ(sim::currentFlashWrites(serial(f)).size(), writesBefore + 1);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PersonalityEditTest,
    ::testing::Values(
        // Mode 2 on functions 0 and 1 of a paired port only rewrites the checksum.
        EditCase{"ChangeFunction0OfCorlaKeepsPersonality", 1, 2, 11, 0, 0, 0, 0},
        EditCase{"Change11OnCorlaFunction2", 1, 2, 11, 2, 0, 2, 0x80000020u},
        EditCase{"Change11OnR4VFunction2", 0, 2, 11, 2, 0, 2, 0x80000004u},
        EditCase{"Change12OnR4VFunction5", 0, 2, 12, 5, 1, 5, 0x80000008u},
        EditCase{"Enable3OnCorlaFunction1", 1, 1, 3, 1, 0, 7, 0x80000002u},
        EditCase{"Enable4OnR4VFunction0", 0, 1, 4, 0, 1, 2, 0x80000000u},
        EditCase{"Enable3OnBrisaFunction9", 2, 1, 3, 9, 1, 9, 0x80000002u},
        EditCase{"UnknownCodeChangesNothing", 0, 2, 5, 4, 0, 4, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PersonalityTest, EntriesOutsideTheRegionAreRefusedWithNothingWritten) {
  struct Refused {
    int family;
    uint32_t value, function, selector;
  };
  const Refused cases[] = {
      {2, 1u << 16 | 3, 16, 1},   // a Brisa function past the 16 entries of 0x91
      {2, 1u << 16 | 3, 300, 0},  // past the 256 entries of 0x93
      {2, 2u << 16 | 9, 5000, 1}, // other modes and codes are checked alike
      {0, 2u << 16 | 9, 8, 0},    // function 8 on a paired port
      {0, 1u << 16 | 3, 0, 2},    // no such region selector
  };
  for (const Refused& c : cases) {
    const Fam f = Fam(c.family);
    const sim::Bytes before93 = region(f, 0x93), before91 = region(f, 0x91);
    const size_t writes = sim::currentFlashWrites(serial(f)).size();
    EXPECT_EQ(cnaNparEnableOrChangePersonality(dev(f).c_str(), c.value, c.function, c.selector),
              CNA_STATUS_OUT_OF_RANGE)
        << c.function;
    EXPECT_EQ(sim::currentFlashWrites(serial(f)).size(), writes);
    EXPECT_EQ(region(f, 0x93), before93);
    EXPECT_EQ(region(f, 0x91), before91);
  }
}

TEST_F(PersonalityTest, FailuresOfThePortAndTheRegionAreReturned) {
  EventLogCapture log;
  EXPECT_EQ(cnaNparEnableOrChangePersonality("{no-such-interface}", 1u << 16 | 3, 0, 0), CNA_STATUS_NOT_FOUND);
  EXPECT_TRUE(log.contains(
      "cnaNparEnableOrChangePersonality: cnaOpenPortByIfName( {no-such-interface} ) failed with CNA_STATUS: 5"));
  // A region that cannot be read is not written.
  sim::update([&](sim::Node& root) { sim::findAdapterBySerial(root, serial(R4V))->child("flash")->removeIf(
                                         [](const sim::Node& n) { return n.getU("code") == 0x91; }); });
  const size_t writes = sim::currentFlashWrites(serial(R4V)).size();
  EXPECT_NE(cnaNparEnableOrChangePersonality(dev(R4V).c_str(), 1u << 16 | 3, 0, 1), 0u);
  EXPECT_EQ(sim::currentFlashWrites(serial(R4V)).size(), writes);
  // The access mutex and the port were given back.
  void* mutex = getNetMIVOAccessMutex();
  expectFreeForAnotherThread(mutex);
}

// Runs the helper process on the current host and answers its output.
std::string helper(const std::string& function, const std::string& device, uint32_t region, uint32_t entry) {
  std::ostringstream cmd;
  cmd << TestHost::buildBin("netmivo_npar_helper") << " '" << function << "' '" << device << "' " << region << ' '
      << entry;
  std::string out;
  if (FILE* p = popen(cmd.str().c_str(), "r")) {
    char buf[256];
    while (std::fgets(buf, sizeof buf, p)) out += buf;
    EXPECT_EQ(pclose(p), 0) << out;
  }
  return out;
}

TEST_F(PersonalityTest, ChangesAreSeenByAnotherProcess) {
  cnaNparBandwidthSettings s{};
  s.entry[0].selectionMask = 0x1u | 0x100u;  // functions 0 and 2
  s.entry[0].minBandwidth = 25;
  s.entry[0].maxBandwidth = 75;
  s.entry[2].minBandwidth = 5;
  s.entry[2].maxBandwidth = 40;
  ::testing::internal::CaptureStdout();
  ASSERT_EQ(cnaSaveNparSettings(fn(CORLA), &s), 0u);
  ::testing::internal::GetCapturedStdout();
  ASSERT_EQ(cnaNparEnableOrChangePersonality(dev(CORLA).c_str(), 2u << 16 | 12, 3, 0), 0u);
  // Read back in this process...
  std::vector<uint8_t> active(CNA_NPAR_ACTIVE_REGION_SIZE);
  ASSERT_EQ(cnaNparR4VReadActiveNparRegion(fn(CORLA), uint32_t(active.size()), active.data()), 0u);
  EXPECT_EQ(active[18], 25);
  EXPECT_EQ(active[16], 75);
  EXPECT_EQ(active[512 + 18], 5);
  EXPECT_EQ(word(region(CORLA, 0x93), 3), 0x80000008u);
  // ...and by another.
  const std::string out = helper(fn(CORLA), dev(CORLA), 0x93, 3);
  EXPECT_NE(out.find("bw 0 25 75\n"), std::string::npos) << out;
  EXPECT_NE(out.find("bw 1 0 100\n"), std::string::npos) << out;
  EXPECT_NE(out.find("bw 2 5 40\n"), std::string::npos) << out;
  EXPECT_NE(out.find("word 80000008\n"), std::string::npos) << out;
}

}  // namespace
