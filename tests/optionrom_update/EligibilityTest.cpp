// Which device of a Dravent adapter may take an option-ROM update: the
// descriptor of each instance, the port rule, and the boards refused.
#include "cnaMVAdapters.h"
#include "DraventUpdateFixture.h"

#include "cnaUtil.h"
#include "wzhw.h"

#include <cstring>

namespace drvfix {
namespace {

// The adapter's FCoE functions are instances 4 and 5.
class EligibilityTest : public DraventUpdateTest {
 protected:
  // Numbering from 4 keeps the instance number apart from the port index: instance 4 is port 1 and
  // instance 5 is port 2, so code that mixed the two up would fail here.
  void customize(sim::DraventAdapterSpec& s) override { s.firstInstance = 4; }
};

TEST_F(EligibilityTest, EachInstanceKnowsItsPlaceAndOnlyTheFirstPortIsUpdated) {
  struct Case {
    uint32_t instance;
    uint32_t portIndex;
    // What CheckPortUpdateOption answers. Only the row answering 1 goes with a load status of 0;
    // the row answering 2 is refused.
    int32_t answer;
    uint32_t status;
  } cases[] = {{4, 1, 1, 0}, {5, 2, 2, CNA_STATUS_NOT_SUPPORTED}};
  for (const Case& c : cases) {
    const uint32_t h = adapterAt(c.instance);
    MIVODevice dev;
    ASSERT_EQ(loadMIVODevice(h, &dev), 0u) << c.instance;
    EXPECT_EQ(dev.DeviceNumber, c.instance);
    EXPECT_EQ(dev.PortCount, 2u);
    EXPECT_EQ(dev.PortIndex, c.portIndex);
    // The spec counts its ports from 0, so instance 4 reads ports[0] and instance 5 reads
    // ports[1]. The name is compared as 8 raw bytes, not as text.
    EXPECT_EQ(std::memcmp(dev.port.portWwn, spec_.ports[c.instance - 4].wwn.data(), 8), 0);
    EXPECT_EQ(CheckPortUpdateOption(&dev), c.answer);
    const Bytes image = draventImage();
    EXPECT_EQ(cnaLoadFlashImageBufferV3(h, image.data(), uint32_t(image.size()), 0, 0, 0, nullptr), c.status)
        << c.instance;
    cnaCloseAdapter(h);
  }
  // Both messages can only come from the second pass, the one whose port index is 2.
  EXPECT_TRUE(log_->contains("MIVODevice.PortIndex=2 index on adapter"));
  EXPECT_TRUE(log_->contains("Flash update is not supported with selected HBA port Instance 5 (" + spec_.model + ")!"));
  // Only the update through instance 4 wrote anything.
  EXPECT_EQ(writtenRegions().size(), 10u);
}

TEST_F(EligibilityTest, NoInstanceWithTheAdaptersIdentityFailsTheDescriptor) {
  // Planted in the test body, after the fixture's SetUp has run, so the failure meets the
  // descriptor's own attempt to open the device. The load below needs the same descriptor and ends
  // with the same status, before any write.
  failNow("MVOpenDevice", 0x20000065);
  MIVODevice dev;
  EXPECT_EQ(loadMIVODevice(adapter_, &dev), CNA_STATUS_SYSTEM_CALL_FAILED);
  EXPECT_TRUE(log_->contains("Failed to find 1 or more devices with matching serialno"));
  EXPECT_EQ(load(draventImage()), CNA_STATUS_SYSTEM_CALL_FAILED);
  EXPECT_TRUE(sim::currentDraventOptionRomWrites(kSerial).empty());
}

// No simulated adapter is needed, because the rule reads a descriptor filled in by hand. For the
// converged chip the answer equals the port index, so index 3 of 4 gives 3. In both rows outside
// the chip table it is one less: index 2 gives 1 and index 4 gives 3.
TEST(PortRule, AnswersByChipAndPlaceOnTheAdapter) {
  struct Case {
    uint16_t deviceId;
    uint32_t portCount, portIndex;
    int32_t answer;
  } cases[] = {
      {wzhw::kDraventConvergedId, 1, 1, 1}, {wzhw::kDraventConvergedId, 4, 1, 1},
      {wzhw::kDraventConvergedId, 4, 2, 2}, {wzhw::kDraventConvergedId, 4, 3, 3},
      {wzhw::kDraventConvergedId, 4, 4, 4}, {0x0705, 2, 1, 5},  // an older chip
      {0x1234, 4, 2, 1},                    {0x1234, 4, 4, 3},  // outside the chip table
  };
  for (const Case& c : cases) {
    // Zeroed on each pass, so nothing but the three fields set below can differ from one row to
    // the next.
    MIVODevice dev{};
    dev.chip.deviceId = c.deviceId;
    dev.PortCount = c.portCount;
    dev.PortIndex = c.portIndex;
    EXPECT_EQ(CheckPortUpdateOption(&dev), c.answer) << c.deviceId << " " << c.portCount << " " << c.portIndex;
  }
  // A null descriptor is answered rather than read, and the number depends on the function asked.
  EXPECT_EQ(CheckPortUpdateOption(nullptr), 5);
  EXPECT_EQ(CheckAdapterFlashUpdateStatus(nullptr), 5);
  EXPECT_EQ(doKTPCheckForOptionROM(nullptr), 7);
  MIVODevice dev{};
  EXPECT_EQ(updateOptionROMSingleHBA(nullptr, "BUFFER", nullptr, 255, nullptr, 0), 8);
  dev.chip.deviceId = wzhw::kDraventConvergedId;
  dev.PortCount = 1;
  // The table's first row shows that this chip as port 1 of 1 gets a 1 from the port rule, which
  // leaves the node state as the reason for the 7.
  dev.node.nodeState = wzmivo::kNodeStateNoFlashUpdate;
  EXPECT_EQ(CheckAdapterFlashUpdateStatus(&dev), 7);
}

// Boards and functions that the update refuses, through the interface.
struct RefusedBoard {
  // Becomes part of the test's name, so it must be unique and hold only letters, digits and
  // underscores.
  const char* name;
  // A plain function pointer, so the lambdas given for it cannot capture anything.
  void (*change)(sim::DraventAdapterSpec&);
  uint32_t status;
  const char* message;  // "%s" the model text
};

class RefusedBoardTest : public DraventUpdateTest, public ::testing::WithParamInterface<RefusedBoard> {
 protected:
  // GoogleTest sets the parameter before it constructs the fixture, so GetParam() can already be
  // used while the host is being built.
  void customize(sim::DraventAdapterSpec& s) override { GetParam().change(s); }
};

TEST_P(RefusedBoardTest, IsRefusedWithItsStatusBeforeAnythingIsWritten) {
  const RefusedBoard& c = GetParam();
  EXPECT_EQ(load(draventImage()), c.status);
  char message[256];
  // The message serves as the format. The virtual port's text has no "%s", in which case the extra
  // argument is ignored; a literal percent sign in a new row would have to be doubled.
  std::snprintf(message, sizeof message, c.message, spec_.model.c_str());
  EXPECT_TRUE(log_->contains(message)) << message;
  EXPECT_TRUE(sim::currentDraventOptionRomWrites(kSerial).empty());
}

INSTANTIATE_TEST_SUITE_P(
    Boards, RefusedBoardTest,
    ::testing::Values(
        RefusedBoard{"FlashUpdatesRefused", [](sim::DraventAdapterSpec& s) { s.nodeState = 4; },
                     CNA_STATUS_NOT_SUPPORTED, "Flash update is not supported with this HBA (Instance 0 - %s)!"},
        RefusedBoard{"VirtualPort", [](sim::DraventAdapterSpec& s) { s.nodeState = 3; },
                     CNA_STATUS_SYSTEM_CALL_FAILED, "Option is not available with virtual port HBA (21-00-02-5A-1D-"}),
    [](const auto& info) { return std::string(info.param.name); });

// Functions the interface never opens as an adapter, refused by the update
// itself: the adapter's NIC function, and the chip whose Windows Server 2008
// inbox driver cannot take it.
TEST_F(DraventUpdateTest, OtherFunctionsAndTheInboxDriverAreRefusedByTheUpdate) {
  struct Case {
    const char* name;
    uint16_t deviceId;
    const char* driverVersion;
    int32_t status;
    std::string message;
  } cases[] = {
      {"NIC function", wzhw::kDraventAdapterId, "2.4.17.0", 20,
       "Flash update/save operation is not supported with this HBA (Instance 0 - " + spec_.model + ")!"},
      {"inbox driver", 0x070C, "9.1.4.5", 120, "Command aborted! Please update existing driver (9.1.4.5) and try again."},
      {"inbox chip, newer driver", 0x070C, "9.2.0.1", 20,
       "Flash update/save operation is not supported with this HBA (Instance 0 - " + spec_.model + ")!"},
  };
  const Bytes image = draventImage();
  for (const Case& c : cases) {
    MIVODevice dev;
    // Loaded afresh from the real adapter on each pass, then changed in chip id and driver version
    // only, so a row cannot inherit the values of the row before it.
    ASSERT_EQ(loadMIVODevice(adapter_, &dev), 0u);
    dev.chip.deviceId = c.deviceId;
    std::snprintf(dev.node.version, sizeof dev.node.version, "%s", c.driverVersion);
    // A starting value of 7 tells a count that was set to 0 from one that was never touched.
    uint16_t updated = 7;
    EXPECT_EQ(updateOptionROMSingleHBA(&dev, "BUFFER", &updated, 255, image.data(), uint32_t(image.size())), c.status)
        << c.name;
    // The two refusals, 20 and 120, differ inside the update but reach a caller of the interface
    // as the same status.
    EXPECT_EQ(mapFlashStatusToCnaStatus(c.status), CNA_STATUS_NOT_SUPPORTED);
    EXPECT_TRUE(log_->contains(c.message)) << c.name;
    // The inbox-driver refusal leaves the count as it was.
    EXPECT_EQ(updated, c.status == 120 ? 7u : 0u) << c.name;
  }
  EXPECT_TRUE(sim::currentDraventOptionRomWrites(kSerial).empty());
}

}  // namespace
}  // namespace drvfix
