// Order of the checks of every adapter export, the chip-family table over
// adapters of each family, the numbering table's limit and the small helpers.
#include "AdapterFixture.h"
#include "FreshProcess.h"
#include "cnaAdapters.h"
#include "cnaUtil.h"
#include "wzhw.h"

#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

constexpr uint32_t kNoSuchHandle = 0x7777;

struct CheckCase {
  const char* name;
  std::function<CNA_STATUS()> withNullPointer;   // pointers NULL, handle bad
  std::function<CNA_STATUS()> withBadHandle;     // pointers set, handle bad
};

std::vector<CheckCase> exportsWithHandleAndPointer() {
  static uint32_t out32;
  static char text[32];
  static MACADDR mac = {{0x02, 1, 2, 3, 4, 5}, {0, 0}};
  static WWN wwn = {{0x20, 1, 2, 3, 4, 5, 6, 7}};
  return {
      {"cnaGetNumberOfAdapters", [] { return cnaGetNumberOfAdapters(nullptr); }, nullptr},
      {"cnaOpenAdapter", [] { return cnaOpenAdapter(0, nullptr); }, nullptr},
      {"cnaOpenAdapterByMACAddr", [] { return cnaOpenAdapterByMACAddr(mac, nullptr, &out32); }, nullptr},
      {"cnaOpenAdapterByWWN", [] { return cnaOpenAdapterByWWN(wwn, nullptr); }, nullptr},
      {"cnaCloseAdapter", nullptr, [] { return cnaCloseAdapter(kNoSuchHandle); }},
      {"cnaSetAdapterAlias", [] { return cnaSetAdapterAlias(kNoSuchHandle, nullptr); },
       [] { return cnaSetAdapterAlias(kNoSuchHandle, "x"); }},
      {"cnaGetAdapterAlias", [] { return cnaGetAdapterAlias(kNoSuchHandle, nullptr, 32); },
       [] { return cnaGetAdapterAlias(kNoSuchHandle, text, sizeof text); }},
  };
}

std::vector<CheckCase> familyTests() {
  static CNA_BOOL outBool;
  return {
      {"cnaGetIsR4VGenerationAdapter", [] { return cnaGetIsR4VGenerationAdapter(kNoSuchHandle, nullptr); },
       [] { return cnaGetIsR4VGenerationAdapter(kNoSuchHandle, &outBool); }},
      {"cnaGetIsR4VAdapter", [] { return cnaGetIsR4VAdapter(kNoSuchHandle, nullptr); },
       [] { return cnaGetIsR4VAdapter(kNoSuchHandle, &outBool); }},
      {"cnaGetIsBrisaAdapter", [] { return cnaGetIsBrisaAdapter(kNoSuchHandle, nullptr); },
       [] { return cnaGetIsBrisaAdapter(kNoSuchHandle, &outBool); }},
      {"cnaGetIsCorlaAdapter", [] { return cnaGetIsCorlaAdapter(kNoSuchHandle, nullptr); },
       [] { return cnaGetIsCorlaAdapter(kNoSuchHandle, &outBool); }},
      {"cnaGetIsDraventAdapter", [] { return cnaGetIsDraventAdapter(kNoSuchHandle, nullptr); },
       [] { return cnaGetIsDraventAdapter(kNoSuchHandle, &outBool); }},
  };
}

class NotLoaded : public TestHost {};

TEST_F(NotLoaded, AdapterExportsAnswer11BeforeLookingAtPointers) {
  for (const CheckCase& c : exportsWithHandleAndPointer()) {
    if (c.withNullPointer) {
      EXPECT_EQ(c.withNullPointer(), 11u) << c.name;
    }
    if (c.withBadHandle) {
      EXPECT_EQ(c.withBadHandle(), 11u) << c.name;
    }
  }
}

TEST_F(NotLoaded, ChipFamilyTestsLookAtTheirPointerFirst) {
  for (const CheckCase& c : familyTests()) {
    EXPECT_EQ(c.withNullPointer(), 1u) << c.name;
    EXPECT_EQ(c.withBadHandle(), 11u) << c.name;
  }
  EXPECT_EQ(cnaIsDraventAdapter(kNoSuchHandle), 0);
}

TEST_F(NotLoaded, ChipResetAndBootCodeDefaultsNeedNoLoadedLibrary) {
  CNA_BOOL supported = 1;
  EXPECT_EQ(cnaIsChipResetSupported(kNoSuchHandle, nullptr), 1u);
  EXPECT_EQ(cnaIsChipResetSupported(kNoSuchHandle, &supported), 0u);
  EXPECT_EQ(supported, 0);

  std::vector<uint8_t> oldImage(64, 0), newImage(64, 0);
  EXPECT_EQ(cnawzfuPreserveKTPDefaults(nullptr, newImage.data(), 64), 1u);
  EXPECT_EQ(cnawzfuPreserveKTPDefaults(oldImage.data(), nullptr, 64), 1u);
  // No image chain in either buffer: the carry-over fails.
  EXPECT_EQ(cnawzfuPreserveKTPDefaults(oldImage.data(), newImage.data(), 64), 28u);
}

// Adapter numbers by serial are kept for the process: each case starts without any.
using Loaded = FreshProcess<AdapterFixture>;

TEST_F(Loaded, NullPointersAnswer1AndBadHandles10) {
  if (ranInFreshProcess()) return;
  for (const CheckCase& c : exportsWithHandleAndPointer()) {
    if (c.withNullPointer) {
      EXPECT_EQ(c.withNullPointer(), 1u) << c.name;
    }
    if (c.withBadHandle) {
      EXPECT_EQ(c.withBadHandle(), 10u) << c.name;
    }
  }
  for (const CheckCase& c : familyTests()) {
    EXPECT_EQ(c.withNullPointer(), 1u) << c.name;
    EXPECT_EQ(c.withBadHandle(), 10u) << c.name;
    EXPECT_TRUE(logged(std::string(c.name) + "() invalid port handle - error 10:")) << c.name;
  }
}

TEST_F(Loaded, APortHandleIsNoAdapterHandle) {
  if (ranInFreshProcess()) return;
  portData port{};
  uint32_t h = 0;
  ASSERT_EQ(cnaCreatePortHandle(&h, &port), 0u);
  CNA_BOOL answer = 0;
  EXPECT_EQ(cnaGetIsR4VAdapter(h, &answer), 10u);
  EXPECT_EQ(cnaCloseAdapter(h), 10u);
}

// Adapter records of each family as the opens leave them.
TEST_F(Loaded, ChipFamilyTestsFollowTheDeviceId) {
  if (ranInFreshProcess()) return;
  struct Family {
    const char* name;
    uint16_t deviceId;
    CNA_BOOL generation, r4v, brisa, corla, dravent;
  };
  const Family families[] = {
      {"R4V", wzhw::kR4VIds[0], 1, 1, 0, 0, 0},     {"R4V", wzhw::kR4VIds[3], 1, 1, 0, 0, 0},
      {"Corla", wzhw::kCorlaIds[1], 1, 0, 0, 1, 0}, {"Brisa", wzhw::kBrisaIds[0], 0, 0, 1, 0, 0},
      {"Dravent", wzhw::kDraventAdapterId, 0, 0, 0, 0, 1},
      {"Dravent converged", wzhw::kDraventConvergedId, 0, 0, 0, 0, 1},
  };
  for (const Family& f : families) {
    adapterData rec{};
    std::strcpy(rec.serialNumber, "FAMILY01");
    rec.backEnd = 1;
    rec.deviceID = f.deviceId;
    uint32_t h = 0;
    ASSERT_EQ(cnaCreateAdapterHandle(&h, &rec), 0u);
    const std::pair<CNA_STATUS (*)(CNA_HANDLE, CNA_BOOL*), CNA_BOOL> answers[] = {
        {cnaGetIsR4VGenerationAdapter, f.generation}, {cnaGetIsR4VAdapter, f.r4v},
        {cnaGetIsBrisaAdapter, f.brisa},              {cnaGetIsCorlaAdapter, f.corla},
        {cnaGetIsDraventAdapter, f.dravent},
    };
    for (const auto& [get, expected] : answers) {
      CNA_BOOL answer = 0xEE;
      EXPECT_EQ(get(h, &answer), 0u) << f.name;
      EXPECT_EQ(answer, expected) << f.name << " 0x" << std::hex << f.deviceId;
    }
    EXPECT_EQ(cnaIsR4VGenerationAdapter(h), f.generation) << f.name;
    EXPECT_EQ(cnaIsR4VAdapter(h), f.r4v) << f.name;
    EXPECT_EQ(cnaIsBrisaAdapter(h), f.brisa) << f.name;
    EXPECT_EQ(cnaIsCorlaAdapter(h), f.corla) << f.name;
    EXPECT_EQ(cnaIsDraventAdapter(h), f.dravent) << f.name;
    EXPECT_EQ(cnaCloseAdapter(h), 0u);
  }
}

TEST_F(Loaded, WithoutADeviceIdTheCacheIsAskedAndItsFailurePassedOn) {
  if (ranInFreshProcess()) return;
  adapterData rec{};
  std::strcpy(rec.serialNumber, "NOCACHE1");
  rec.backEnd = 1;
  uint32_t h = 0;
  ASSERT_EQ(cnaCreateAdapterHandle(&h, &rec), 0u);
  CNA_BOOL answer = 0xEE;
  EXPECT_EQ(cnaGetIsBrisaAdapter(h, &answer), 5u);
  EXPECT_EQ(answer, 0xEE);
  EXPECT_EQ(cnaIsBrisaAdapter(h), 0);
  EXPECT_TRUE(logged("cnaGetIsBrisaAdapter() getCacheAdapterDeviceID() failed with error 5:"));
}

TEST_F(Loaded, ARecordOfAnUnknownKindIsNotSupported) {
  if (ranInFreshProcess()) return;
  adapterData rec{};
  rec.backEnd = 7;
  rec.deviceID = wzhw::kR4VIds[0];
  uint32_t h = 0;
  ASSERT_EQ(cnaCreateAdapterHandle(&h, &rec), 0u);
  CNA_BOOL answer = 0;
  EXPECT_EQ(cnaGetIsR4VAdapter(h, &answer), 29u);
}

TEST_F(Loaded, NumberingHoldsAt128SerialsAndThenSharesOneUnstoredNumber) {
  if (ranInFreshProcess()) return;
  for (uint32_t i = 0; i < 128; ++i) EXPECT_EQ(cnaGetAdapterNumberForName(("SN" + std::to_string(i)).c_str()), i);
  EXPECT_EQ(cnaGetAdapterNumberForName("SN5"), 5u);
  EXPECT_EQ(cnaGetAdapterNumberForName("LATE1"), 128u);
  EXPECT_EQ(cnaGetAdapterNumberForName("LATE2"), 128u);
  EXPECT_EQ(cnaGetAdapterNumberForName("LATE1"), 128u);
  EXPECT_EQ(cnaGetAdapterNumberForName("SN127"), 127u);
}

TEST(AdapterHelpers, PciLocationTexts) {
  struct Case {
    const char* text;
    int ok;
    uint32_t bus, device, function;
  };
  const Case cases[] = {
      {"PCI bus 9, device 0, function 1", 1, 9, 0, 1},
      {"pci 12 3 7", 1, 12, 3, 7},
      {"PCI bus 130, device 31, function 7 (slot 4)", 1, 130, 31, 7},
      {"PCI bus 9, device 0", 0, 0, 0, 0},
      {"USB bus 9, device 0, function 1", 0, 0, 0, 0},
      {"", 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    std::string text = c.text;
    std::vector<char> buffer(text.begin(), text.end());
    buffer.push_back('\0');
    uint32_t bus = 99, device = 99, function = 99;
    EXPECT_EQ(parsePciBusDevFunc(buffer.data(), &bus, &device, &function), c.ok) << c.text;
    if (c.ok) {
      EXPECT_EQ(bus, c.bus) << c.text;
      EXPECT_EQ(device, c.device) << c.text;
      EXPECT_EQ(function, c.function) << c.text;
    }
  }
  char text[] = "PCI bus 9, device 0, function 1";
  uint32_t bus = 0, device = 0, function = 0;
  ASSERT_EQ(parsePciBusDevFunc(text, &bus, &device, &function), 1);
  EXPECT_STREQ(text, "PCI bus 9");  // each run is ended in the text
  EXPECT_EQ(parsePciBusDevFunc(nullptr, &bus, &device, &function), 0);
  EXPECT_EQ(parsePciBusDevFunc(text, nullptr, &device, &function), 0);
  EXPECT_FALSE(is32BitLibrary());
  EXPECT_TRUE(isDecimalDigit('0'));
  EXPECT_TRUE(isDecimalDigit('9'));
  EXPECT_FALSE(isDecimalDigit('a'));
}

}  // namespace
