// Lines the library's option-ROM chain walkers write.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "OptionRomFixtures.h"
#include "WzfuLogCapture.h"
#include "wzfu.h"
#include "wzfuOptionRom.h"
#include "wzhw.h"

using romfix::Bytes;
using romfix::Chain;

namespace {

constexpr uint16_t kNic = wzhw::kDraventAdapterId;  // 0x0710
constexpr uint16_t kFcoe = wzhw::kDraventConvergedId;

class ChainLog : public WzfuLogCapture {
 protected:
  // True when `expected` appear in this order among the lines.
  static bool inOrder(const std::vector<std::string>& expected) {
    auto at = lines().begin();
    for (const auto& e : expected) {
      at = std::find_if(at, lines().end(), [&](const Line& l) { return l.second == e; });
      if (at == lines().end()) return false;
      ++at;
    }
    return true;
  }
};

TEST_F(ChainLog, ChainWithoutRomSignature) {
  Bytes rom = Chain().x86(kNic, 2).efi(kNic, 2).build();
  rom[1] = 0xAB;
  EXPECT_EQ(ValidateNICPciHeaders(rom, 0, kNic), 0);
  EXPECT_EQ(ValidateFCoEPciHeaders(rom, 0, kNic), 0);
  EXPECT_EQ(ValidateiSCSIPciHeaders(rom, 0, kNic), 0);
  EXPECT_EQ(UpdateiSCSIPciHeaders(rom, 0, 0x1D5A, 1, kFcoe, "CNA"), 22);
  EXPECT_TRUE(inOrder({"ValidateNICPciHeaders: Entry for 0710!", "ValidateNICPciHeaders: Last Image not found\n",
                       "ValidateFCoEPciHeaders: Entry for 0710!", "ValidateFCoEPciHeaders: Last Image not found\n",
                       "ValidateiSCSIPciHeaders: Entry for 0710!", "ValidateiSCSIPciHeaders: Last Image not found\n",
                       "UpdateiSCSIPciHeaders: Entry for KTP0711!", "UpdateiSCSIPciHeaders: Invalid PCI header!",
                       "UpdateiSCSIPciHeaders: return 22"}));
}

TEST_F(ChainLog, NicX86ImageOfAnotherFunction) {
  const Bytes rom = Chain().x86(0x0712).efi(kNic).build();
  EXPECT_EQ(ValidateNICPciHeaders(rom, 0, kNic), 0);
  EXPECT_TRUE(inOrder({"ValidateNICPciHeaders: Validate NIC/BIOS Image...", "ValidateNICPciHeaders: Invalid SSID",
                       "ValidateNICPciHeaders: Last Image not found\n"}));
  EXPECT_EQ(countText("ValidateNICPciHeaders: NIC/BIOS Image OK"), 0u);
}

TEST_F(ChainLog, LibraryUpdatePassesOverThePxeImage) {
  Bytes rom = Chain().x86(kNic, 2).pxe(kNic, 1).efi(kNic, 1).build();
  ASSERT_EQ(UpdateAllPciHeaders(rom, 0, 0x1D5A, 1, kFcoe, "CNA"), 0);
  EXPECT_TRUE(inOrder({"UpdateAllPciHeaders: Entry for KTP0711!", "UpdateAllPciHeaders: iOffset=0x0 (0)",
                       "UpdateAllPciHeaders: Updating BIOS Image",
                       "UpdateAllPciHeaders: BIOS image header/data updated successfully.",
                       "UpdateAllPciHeaders: Not Updating PXE Image", "UpdateAllPciHeaders: Updating EFI Image",
                       "UpdateAllPciHeaders: EFI image header updated successfully.",
                       "UpdateAllPciHeaders: Last Image Udpated", "UpdateAllPciHeaders:.......Exit!"}));
}

TEST_F(ChainLog, ImageHeaderTraceLabelsTheCodeType) {
  const Bytes rom = Chain().x86(kNic, 2, 3, 4).build();
  RomImage image;
  ASSERT_TRUE(GetHeaderAndData(rom, 0, image));
  PrintImageHeader(WzfuCopy::Library, image, 0);
  EXPECT_TRUE(inOrder({"Image 0  (Last)", "Signature PCIR", "Device Id 0710 ", "Revision  03.04",
                       "Length    1024 bytes", "Code Type 00  (Intel X86 PC compatible)"}));
}

}  // namespace
