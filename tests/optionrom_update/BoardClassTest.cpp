// The board of a device by the subsystem IDs in its NVRAM image: card type,
// port-update class, EDC PHY firmware and HALVOR edition, and the model text
// the update names the device by.
#include "cnaMVAdapters.h"
#include "DraventUpdateFixture.h"

#include "wzhw.h"

#include <cstring>

namespace drvfix {
namespace {

class BoardClassTest : public DraventUpdateTest {
 protected:
  MIVODevice device(uint16_t ssdid, uint16_t ssvid, uint16_t deviceId = wzhw::kDraventConvergedId) {
    MIVODevice dev;
    EXPECT_EQ(loadMIVODevice(adapter_, &dev), 0u);
    // Variable n of the NVRAM image is the little-endian word at byte 2n.
    dev.nvramRegion1[2 * wzmivo::kVarSubsysId] = uint8_t(ssdid);
    dev.nvramRegion1[2 * wzmivo::kVarSubsysId + 1] = uint8_t(ssdid >> 8);
    dev.nvramRegion1[2 * wzmivo::kVarSubsysVendorId] = uint8_t(ssvid);
    dev.nvramRegion1[2 * wzmivo::kVarSubsysVendorId + 1] = uint8_t(ssvid >> 8);
    dev.chip.deviceId = deviceId;
    return dev;
  }
};

TEST_F(BoardClassTest, BoardsAreToldApartByTheirSubsystemIds) {
  constexpr uint16_t maker = wzhw::kVendorId, kelto = wzhw::kKeltoOemSubsysVendorId,
                     orsa = wzhw::kOrsaOemSubsysVendorId, pz = wzhw::kPzOemSubsysVendorId;
  struct Case {
    uint16_t ssdid, ssvid, deviceId;
    int32_t cardType;
    uint32_t portUpdate;
    int32_t edc, halvor;
  } cases[] = {
      {0x0A01, 0x1234, wzhw::kDraventConvergedId, 1, 0, 0, 0},  // card type 1: any vendor
      {0x0A01, maker, wzhw::kDraventConvergedId, 1, 0, 0, 0},
      {0x0B06, kelto, wzhw::kDraventConvergedId, 6, 0, 0, 0},
      {0x0B06, maker, wzhw::kDraventConvergedId, 0, 0, 0, 0},
      {0x0A07, maker, wzhw::kDraventConvergedId, 7, 0, 0, 0},
      {0x0B10, kelto, wzhw::kDraventConvergedId, 0, 1, 0, 0},
      {0x0E20, orsa, wzhw::kDraventConvergedId, 0, 2, 0, 0},
      {0x0F30, pz, wzhw::kDraventConvergedId, 0, 3, 0, 0},
      {0x0A30, maker, wzhw::kDraventConvergedId, 0, 3, 0, 0},
      {0x0A30, kelto, wzhw::kDraventConvergedId, 0, 0, 0, 0},
      {0x0A10, maker, wzhw::kDraventConvergedId, 0, 0, 1, 0},  // an EDC board
      {0x0A10, maker, wzhw::kDraventAdapterId, 0, 0, 1, 0},
      {0x0A10, maker, 0x0705, 0, 0, 0, 0},  // the same board's IDs on an older chip
      {0x0A10, kelto, wzhw::kDraventConvergedId, 0, 0, 0, 0},
      {0x0A50, maker, wzhw::kDraventConvergedId, 0, 0, 0, 1},  // a HALVOR edition
      {0x0A50, orsa, wzhw::kDraventConvergedId, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    const MIVODevice dev = device(c.ssdid, c.ssvid, c.deviceId);
    const std::string at = std::to_string(c.ssdid) + "/" + std::to_string(c.ssvid) + " " + std::to_string(c.deviceId);
    EXPECT_EQ(getCardTypeFromSubsystemIds(&dev), c.cardType) << at;
    EXPECT_EQ(getPortUpdateOption(&dev), c.portUpdate) << at;
    EXPECT_EQ(isEDCUpdateSupported(&dev), c.edc) << at;
    EXPECT_EQ(isHalvorAdapter(&dev), c.halvor) << at;
  }
  EXPECT_TRUE(log_->contains("HALVOR adapter detected (SSVID/SSDID = 0x1d5a/0x0a50)"));
  EXPECT_TRUE(log_->contains("isEDCUpdateSupported: isEDCUpdateSupported (ktpType=15) = 1"));
  EXPECT_EQ(getCardTypeFromSubsystemIds(nullptr), 0);
  EXPECT_EQ(getPortUpdateOption(nullptr), 8u);
  EXPECT_EQ(isEDCUpdateSupported(nullptr), 0);
  EXPECT_EQ(isHalvorAdapter(nullptr), 0);
}

TEST_F(BoardClassTest, FlashClassOfTheInboxDriverChipFollowsItsCardType) {
  EXPECT_EQ(getHbaFlashClass(nullptr), -1);
  MIVODevice fcoe = device(0x0A10, wzhw::kVendorId);
  EXPECT_EQ(getHbaFlashClass(&fcoe), 5);
  MIVODevice one = device(0x0A01, 0x1234, 0x070C), other = device(0x0A02, wzhw::kVendorId, 0x070C);
  EXPECT_EQ(getHbaFlashClass(&one), 1);
  EXPECT_EQ(getHbaFlashClass(&other), 4);
  EXPECT_EQ(isInboxDriverChip(&one), 1);
  EXPECT_EQ(isInboxDriverChip(&fcoe), 0);
}

TEST_F(BoardClassTest, WithoutTheLibraryNoBoardMatches) {
  MIVODevice dev = device(0x0A01, wzhw::kVendorId);
  MIVODevice edc = device(0x0A10, wzhw::kVendorId);
  MIVODevice halvor = device(0x0A50, wzhw::kVendorId);
  cnaCloseAdapter(adapter_);
  adapter_ = 0;
  cnaFreeLibrary();
  EXPECT_EQ(getCardTypeFromSubsystemIds(&dev), 0);
  EXPECT_EQ(getPortUpdateOption(&dev), 0u);
  EXPECT_EQ(isEDCUpdateSupported(&edc), 0);
  EXPECT_EQ(isHalvorAdapter(&halvor), 0);
}

// The model text: "-S" for a HALVOR edition, kept inside its 32-byte buffer.
TEST_F(BoardClassTest, AHalvorEditionsModelTextEndsInItsMarkWithinTheBuffer) {
  const std::string long31(31, 'M'), long32(32, 'N');
  struct Case {
    std::string model;
    uint16_t ssdid;
    std::string expected;
  } cases[] = {
      {"DRV2-E35", 0x0A50, "DRV2-E35-S"},
      {"DRV2-E35-S", 0x0A50, "DRV2-E35-S"},
      {"DRV2-E35", 0x0A10, "DRV2-E35"},
      {long31, 0x0A50, std::string(29, 'M') + "-S"},
      {long32, 0x0A50, std::string(29, 'N') + "-S"},  // a field without its terminator
  };
  for (const Case& c : cases) {
    MIVODevice dev = device(c.ssdid, wzhw::kVendorId);
    std::memset(dev.node.model, 0, sizeof dev.node.model);
    std::memcpy(dev.node.model, c.model.data(), std::min(c.model.size(), sizeof dev.node.model));
    char model[32];
    std::memset(model, 0x55, sizeof model);
    optionRomModelText(&dev, model);
    EXPECT_EQ(std::string(model, strnlen(model, sizeof model)), c.expected) << c.model;
    EXPECT_LT(strnlen(model, sizeof model), sizeof model) << c.model;
  }
}

}  // namespace
}  // namespace drvfix
