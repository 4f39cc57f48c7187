// The version keywords of the FC and NIC VPDs of both ports after a flash
// update, the restore of a blank or damaged port VPD from the other port,
// and a VPD failure that the update reports.
#include "DraventUpdateFixture.h"

#include <algorithm>

namespace drvfix {
namespace {

Bytes blank() { return Bytes(kVpdRoom, 0xFF); }
// The VPD with its end tag ('x', the last byte before the padding) gone.
Bytes withoutEndTag(Bytes vpd) {
  auto end = std::find(vpd.rbegin(), vpd.rend(), uint8_t(0x78));
  if (end != vpd.rend()) *end = 0xFF;
  return vpd;
}

struct RestoreCase {
  const char* name;
  uint32_t broken;   // the region given a damaged VPD
  Bytes (*damaged)();
  uint32_t source;   // the port region it is restored from
};

class VpdRestoreTest : public DraventUpdateTest, public ::testing::WithParamInterface<RestoreCase> {
 protected:
  void customize(sim::DraventAdapterSpec& s) override { s.regions[GetParam().broken] = GetParam().damaged(); }
};

TEST_P(VpdRestoreTest, TheDamagedPortTakesTheOtherPortsUpdatedVpd) {
  const RestoreCase& c = GetParam();
  ASSERT_EQ(load(draventImage()), 0u);
  const Bytes source = region(c.source);
  EXPECT_EQ(keywordText(source, "RM"), "050709");
  // Byte for byte the other port's updated VPD.
  EXPECT_EQ(region(c.broken), source);
  EXPECT_TRUE(log_->contains("Flash update complete. Changes have been saved to both ports of this HBA."));
}

INSTANTIATE_TEST_SUITE_P(
    Ports, VpdRestoreTest,
    ::testing::Values(RestoreCase{"blank NIC VPD of port 0", 0x2C, blank, 0x2D},
                      RestoreCase{"blank FC VPD of port 0", 0x14, blank, 0x16},
                      RestoreCase{"FC VPD of port 0 without end tag", 0x14, [] { return withoutEndTag(fcVpd()); },
                                  0x16},
                      RestoreCase{"NIC VPD of port 1 without end tag", 0x2D, [] { return withoutEndTag(nicVpd()); },
                                  0x2C}),
    [](const auto& info) {
      std::string n = info.param.name;
      std::replace_if(n.begin(), n.end(), [](char ch) { return !std::isalnum(static_cast<unsigned char>(ch)); }, '_');
      return n;
    });

// A single-port adapter: the second port's VPDs are blank and stay so.
class SinglePortVpdTest : public DraventUpdateTest {
 protected:
  void customize(sim::DraventAdapterSpec& s) override {
    s.ports.resize(1);
    s.regions[0x16] = s.regions[0x2D] = blank();
  }
};

TEST_F(SinglePortVpdTest, ABlankSecondPortIsLeftAlone) {
  ASSERT_EQ(load(draventImage()), 0u);
  EXPECT_EQ(region(0x16), blank());
  EXPECT_EQ(region(0x2D), blank());
  EXPECT_EQ(keywordText(region(0x14), "RM"), "050709");
  EXPECT_EQ(keywordText(region(0x2C), "RM"), "050709");
  EXPECT_TRUE(log_->contains("UpdateAndRestoreFCVpds: FC VPD 1 is blank and will not be updated.  This is a single "
                             "port CNA!"));
  EXPECT_TRUE(log_->contains("Flash update complete. Changes have been saved to HBA Instance 0."));
}

// FC VPDs without the flash-image keyword: the regions are flashed, the VPD
// cannot take the new version, and the caller is told.
class VpdFailureTest : public DraventUpdateTest {
 protected:
  void customize(sim::DraventAdapterSpec& s) override {
    s.regions[0x14] = s.regions[0x16] = fcVpd(true, false);
    if (singlePort_) s.ports.resize(1);
  }
  bool singlePort_ = false;
};

TEST_F(VpdFailureTest, AFlashWhoseVpdCannotBeUpdatedIsReported) {
  const Bytes before = region(0x14);
  EXPECT_EQ(load(draventImage()), CNA_STATUS_FLASH_DATA_INVALID);
  const auto written = writtenRegions();
  for (uint32_t code : kComponentRegions)
    EXPECT_NE(std::find(written.begin(), written.end(), code), written.end()) << code;
  // Nothing is written into a VPD whose keywords did not all take their versions.
  EXPECT_EQ(region(0x14), before);
  EXPECT_EQ(region(0x16), before);
  // The NIC VPDs still took theirs.
  EXPECT_EQ(keywordText(region(0x2C), "RM"), "050709");
  EXPECT_TRUE(log_->contains("Flash update complete on this HBA with errors in version updates in VPD."));
}

class SinglePortVpdFailureTest : public VpdFailureTest {
 public:
  SinglePortVpdFailureTest() { singlePort_ = true; }
};

TEST_F(SinglePortVpdFailureTest, TheMessageNamesTheInstanceAndModel) {
  EXPECT_EQ(load(draventImage()), CNA_STATUS_FLASH_DATA_INVALID);
  EXPECT_TRUE(log_->contains("Flash update complete on HBA Instance 0 - " + spec_.model +
                             " with errors in version updates in VPD."));
}

// Version texts of the FC VPD, and a missing EFI keyword that is passed over.
class FcVersionTextTest : public DraventUpdateTest {
 protected:
  void customize(sim::DraventAdapterSpec& s) override { s.regions[0x14] = fcVpd(false, true); }
};

TEST_F(FcVersionTextTest, ThreeDigitFirmwareNumbersAndAMissingEfiKeyword) {
  ImageParts parts;
  parts.fcMajor = 100;
  ASSERT_EQ(load(draventImage(parts)), 0u);
  const Bytes port0 = region(0x14), port1 = region(0x16);
  EXPECT_EQ(keywordText(port0, "V3"), "100.002.003");
  EXPECT_EQ(keywordText(port0, "V1"), "<none>");
  EXPECT_EQ(keywordText(port0, "V4"), "03.04");
  EXPECT_EQ(keywordText(port1, "V1"), "03.06");
  EXPECT_TRUE(log_->contains("UpdateFCVpdRegion: FC EFI Version field does not exist and not updated"));
}

}  // namespace
}  // namespace drvfix
