// NIC boot-code versions from real option-ROM chains in region 0x2E, on a
// NIC-driver port (hexadecimal digits for x86 and EFI) and on a
// device-management port (decimal), and the dispatch by back-end kind.
#include "FlashRegionFixture.h"
#include "OptionRomFixtures.h"
#include "cnaFlash.h"

namespace {

constexpr uint16_t kDev = 0x0711;

struct Versions {
  std::string x86, fcode, efi;
  bool operator==(const Versions&) const = default;
};
std::ostream& operator<<(std::ostream& os, const Versions& v) {
  return os << "{" << v.x86 << ", " << v.fcode << ", " << v.efi << "}";
}

class NicBootTest : public FlashRegionTest {
 protected:
  // The same boot region on the R4V adapter and on the Dravent adapter.
  static void putBootRegion(const Bytes& bytes) {
    sim::update([&](sim::Node& root) {
      sim::setFlashRegion(*sim::findAdapterBySerial(root, kR4VSerial), kFlashRegionNicBoot, bytes);
      sim::setDraventRegion(*root.child("dravent")->find("adapter", "serial", kDrvSerial), kFlashRegionNicBoot,
                            bytes);
    });
  }
  using Reader = CNA_STATUS (*)(uint32_t, char*, char*, char*, uint64_t);
  static CNA_STATUS read(Reader reader, uint32_t port, Versions& out, uint64_t size = 32) {
    char x86[32] = "unset", fcode[32] = "unset", efi[32] = "unset";
    CNA_STATUS st = reader(port, x86, fcode, efi, size);
    out = {x86, fcode, efi};
    return st;
  }
};

TEST_F(NicBootTest, X86FCodeAndEfiChainGivesEachBackEndItsForm) {
  putBootRegion(romfix::Chain().x86(kDev, 2, 3, 5).fcode(kDev, 1, 4, 7).efi(kDev, 2, 3, 0x12).build());
  Versions v;
  ASSERT_EQ(read(vkGetNicBootVersions, vkPort(), v), 0u);
  EXPECT_EQ(v, (Versions{"0.0.3.05", "04.07", "0.0.3.12"}));
  ASSERT_EQ(read(mvGetNicBootVersions, mvPort(), v), 0u);
  EXPECT_EQ(v, (Versions{"03.05", "04.07", "03.18"}));
}

TEST_F(NicBootTest, HexadecimalDigitsAreRearranged) {
  putBootRegion(romfix::Chain().x86(kDev, 2, 0x31, 0x05).efi(kDev, 2, 0xAB, 0xCD).build());
  Versions v;
  ASSERT_EQ(read(vkGetNicBootVersions, vkPort(), v), 0u);
  EXPECT_EQ(v, (Versions{"3.0.1.05", "N/A", "a.0.b.cd"}));
}

TEST_F(NicBootTest, KindsNotFoundStayNA) {
  putBootRegion(romfix::Chain().x86(kDev, 2, 3, 5).efi(kDev, 2, 3, 0x12).build());
  Versions v;
  ASSERT_EQ(read(vkGetNicBootVersions, vkPort(), v), 0u);
  EXPECT_EQ(v, (Versions{"0.0.3.05", "N/A", "0.0.3.12"}));
  ASSERT_EQ(read(mvGetNicBootVersions, mvPort(), v), 0u);
  EXPECT_EQ(v, (Versions{"03.05", "N/A", "03.18"}));
}

TEST_F(NicBootTest, PxeImageIsSkippedAndALaterImageOfAKindWins) {
  putBootRegion(
      romfix::Chain().x86(kDev, 2, 1, 1).pxe(kDev, 1, 9, 9).x86(kDev, 2, 2, 2).fcode(kDev, 1, 5, 0).build());
  Versions v;
  ASSERT_EQ(read(mvGetNicBootVersions, mvPort(), v), 0u);
  EXPECT_EQ(v, (Versions{"02.02", "05.00", "N/A"}));
}

TEST_F(NicBootTest, RegionThatIsNoChainGives28AndNA) {
  putBootRegion(Bytes(2048, 0xFF));
  Versions v;
  EXPECT_EQ(read(vkGetNicBootVersions, vkPort(), v), CNA_STATUS_FLASH_DATA_INVALID);
  EXPECT_EQ(v, (Versions{"N/A", "N/A", "N/A"}));
  EXPECT_EQ(read(mvGetNicBootVersions, mvPort(), v), CNA_STATUS_FLASH_DATA_INVALID);
  EXPECT_EQ(v, (Versions{"N/A", "N/A", "N/A"}));
}

TEST_F(NicBootTest, ImageRunningPastTheRegionStopsTheWalkKeepingEarlierTexts) {
  romfix::Chain chain;
  chain.x86(kDev, 2, 3, 5).efi(kDev, 4, 3, 0x12);
  Bytes bytes = chain.build();
  bytes.resize(chain.offsetOf(1) + 512);  // the EFI image claims 2048 bytes, 512 remain
  putBootRegion(bytes);
  Versions v;
  EXPECT_EQ(read(mvGetNicBootVersions, mvPort(), v), CNA_STATUS_FLASH_DATA_INVALID);
  EXPECT_EQ(v, (Versions{"03.05", "N/A", "N/A"}));
}

TEST_F(NicBootTest, TextsAreCutToTheCallerSize) {
  putBootRegion(romfix::Chain().x86(kDev, 2, 3, 5).build());
  Versions v;
  ASSERT_EQ(read(vkGetNicBootVersions, vkPort(), v, 4), 0u);
  EXPECT_EQ(v, (Versions{"0.0", "N/A", "N/A"}));
}

TEST_F(NicBootTest, ReadFailuresComeBackAsTheyAre) {
  Versions v;
  // No boot region at all on either adapter.
  sim::update([&](sim::Node& root) {
    root.child("dravent")->find("adapter", "serial", kDrvSerial)->removeIf([](const sim::Node& n) {
      return n.name == "region" && n.getU("code") == kFlashRegionNicBoot;
    });
  });
  EXPECT_EQ(read(mvGetNicBootVersions, mvPort(), v), CNA_STATUS_NOT_FOUND);
  EXPECT_EQ(v, (Versions{"N/A", "N/A", "N/A"}));
  EXPECT_EQ(read(mvGetNicBootVersions, 9999, v), CNA_STATUS_INVALID_HANDLE);
  fault("wz_r4v_read_flash_region", WZ_STATUS_FLASH_READ_ERROR, r4vPortName());
  EXPECT_EQ(read(vkGetNicBootVersions, vkPort(), v), CNA_STATUS_FLASH_DATA_INVALID);
  EXPECT_EQ(v, (Versions{"N/A", "N/A", "N/A"}));
  EXPECT_EQ(read(vkGetNicBootVersions, mvPort(), v), CNA_STATUS_NOT_SUPPORTED);
}

TEST_F(NicBootTest, PortFunctionDispatchesByBackEndKind) {
  putBootRegion(romfix::Chain().x86(kDev, 2, 3, 5).build());
  char pxe[32], fcode[32], efi[32];
  ASSERT_EQ(cnaGetPortNicBootVersions(vkPort(), pxe, fcode, efi, sizeof pxe), 0u);
  EXPECT_STREQ(pxe, "0.0.3.05");
  ASSERT_EQ(cnaGetPortNicBootVersions(mvPort(), pxe, fcode, efi, sizeof pxe), 0u);
  EXPECT_STREQ(pxe, "03.05");
  EXPECT_EQ(cnaGetPortNicBootVersions(mvPort(0, 1), pxe, fcode, efi, sizeof pxe), CNA_STATUS_NOT_SUPPORTED);
  EXPECT_EQ(cnaGetPortNicBootVersions(9999, pxe, fcode, efi, sizeof pxe), CNA_STATUS_INVALID_HANDLE);
  EXPECT_EQ(cnaGetPortNicBootVersions(vkPort(), nullptr, fcode, efi, sizeof pxe), CNA_STATUS_INVALID_PARAMETER);
  const uint32_t port = vkPort();
  cnaFreeLibrary();
  EXPECT_EQ(cnaGetPortNicBootVersions(port, pxe, fcode, efi, sizeof pxe), CNA_STATUS_LIBRARY_NOT_LOADED);
}

}  // namespace
