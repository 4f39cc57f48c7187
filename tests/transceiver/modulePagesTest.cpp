// Modules placed in the cages of Dravent ports, read back through the public
// exports: each port answers its own module's pages, decoded; an empty cage
// answers 43.
#include "TestHost.h"
#include "netMIVOAPI.h"
#include "sim/SimHost.h"
#include "sim/dravent.h"
#include "sim/nicdriver.h"
#include "sim/state.h"

#include <cstring>
#include <vector>

namespace {

constexpr const char* kSerial = "DRVSFP0001";

sim::TransceiverModuleSpec shortReach() {
  sim::TransceiverModuleSpec m;
  m.vendor = "TARVEX OPTICS";
  m.partNumber = "TXS-10G-SR";
  m.revision = "A2";
  m.serial = "TX1234567";
  m.compliance = 0x10;
  m.temperature = int16_t(42 * 256 + 128);  // 42.5 degrees
  m.voltage = 33100;
  return m;
}

// Another maker's long-reach module: no vendor-specific mark, external
// calibration with unit slopes, raised temperature.
sim::TransceiverModuleSpec longReach() {
  sim::TransceiverModuleSpec m;
  m.vendor = "ACME PHOTONICS";
  m.partNumber = "AP-LR10";
  m.revision = "B";
  m.serial = "AP0099";
  m.oui = {0x00, 0x17, 0x6A};
  m.compliance = 0x20;
  m.diagnostics = 0x40;
  m.makersModule = false;
  m.temperature = int16_t(77 * 256);  // above the high warning (75)
  m.rxPower = 0;
  return m;
}

class ModulePagesTest : public TestHost {
 protected:
  sim::SimHost buildHost(const std::string& folder) override {
    sim::SimHost h = sim::SimHost::create(folder);
    h.setTimeScale(0);
    spec_ = sim::makeDraventAdapter(kSerial, 2);
    h.addDraventAdapter(spec_);
    sim::addDraventNicFunctions(h, spec_);
    h.setTransceiverModule(kSerial, 0, sim::transceiverPages(shortReach()))
        .setTransceiverModule(kSerial, 1, sim::transceiverPages(longReach()));
    return h;
  }
  void SetUp() override {
    TestHost::SetUp();
    if (HasFatalFailure()) return;
    ASSERT_EQ(cnaLoadLibrary(), 0u);
  }
  void TearDown() override {
    for (CNA_HANDLE h : opened_) cnaClosePort(h);
    cnaFreeLibrary();
    TestHost::TearDown();
  }
  CNA_HANDLE open(size_t port) {
    MACADDR mac{};
    std::memcpy(mac.addr, spec_.ports.at(port).mac.data(), 6);
    CNA_HANDLE h = 0;
    EXPECT_EQ(cnaOpenPortByPhysMACAddr(mac, &h), 0u) << "port " << port;
    if (h) opened_.push_back(h);
    return h;
  }

  sim::DraventAdapterSpec spec_;
  std::vector<CNA_HANDLE> opened_;
};

TEST_F(ModulePagesTest, EachPortAnswersItsOwnModuleDecoded) {
  struct Want {
    const char *vendor, *part, *revision, *serial, *media;
    uint8_t ouiLast, isTarvex;
    float temp;
    uint8_t tempStatus;
  };
  const Want want[] = {
      {"TARVEX OPTICS", "TXS-10G-SR", "A2", "TX1234567", "10G Base-SR", 0x65, 1, 42.5f, 3},
      {"ACME PHOTONICS", "AP-LR10", "B", "AP0099", "10G Base-LR", 0x6A, 0, 77.0f, 2},
  };
  for (size_t port = 0; port < 2; ++port) {
    SCOPED_TRACE(port);
    const CNA_HANDLE h = open(port);
    uint8_t raw[512];
    uint64_t length = sizeof raw;
    ASSERT_EQ(cnaGetTransceiverDMIData(h, &length, raw), 0u);
    EXPECT_EQ(length, 512u);
    const auto placed = sim::transceiverPages(port == 0 ? shortReach() : longReach());
    EXPECT_EQ(0, std::memcmp(raw, placed.data(), 512));

    TransceiverDMIMedia media;
    TransceiverDMISensors sensors;
    ASSERT_EQ(cnaGetParsedTransceiverDMIData(h, &media, &sensors), 0u);
    const Want& w = want[port];
    EXPECT_STREQ(media.Vendor, w.vendor);
    EXPECT_STREQ(media.PartNumber, w.part);
    EXPECT_STREQ(media.Revision, w.revision);
    EXPECT_STREQ(media.SerialNumber, w.serial);
    EXPECT_STREQ(media.MediaType, w.media);
    EXPECT_EQ(media.Speed, 10000u);
    EXPECT_EQ(media.VendorOUI[2], w.ouiLast);
    EXPECT_EQ(media.IsTarvexSFP, w.isTarvex);
    EXPECT_FLOAT_EQ(sensors.Temp.value, w.temp);
    EXPECT_EQ(sensors.Temp.status, w.tempStatus);
    EXPECT_EQ(sensors.Temp.valid, 1);
  }
}

TEST_F(ModulePagesTest, AnEmptyCageAnswers43AndAModulePutBackIsRead) {
  const CNA_HANDLE h = open(1);
  sim::update([](sim::Node& root) { sim::setTransceiverModule(root, kSerial, 1, std::nullopt); });
  uint8_t raw[512];
  uint64_t length = sizeof raw;
  EXPECT_EQ(cnaGetTransceiverDMIData(h, &length, raw), 43u);
  TransceiverDMIMedia media;
  EXPECT_EQ(cnaGetParsedTransceiverDMIData(h, &media, nullptr), 43u);
  // The other port's module is untouched.
  length = sizeof raw;
  EXPECT_EQ(cnaGetTransceiverDMIData(open(0), &length, raw), 0u);

  sim::update([](sim::Node& root) {
    sim::setTransceiverModule(root, kSerial, 1, sim::transceiverPages(shortReach()));
  });
  ASSERT_EQ(cnaGetParsedTransceiverDMIData(h, &media, nullptr), 0u);
  EXPECT_STREQ(media.SerialNumber, "TX1234567");
}

TEST(ModulePagesBuilder, RefusesAMissingPortAndPagesOfTheWrongSize) {
  sim::Node root("host");
  sim::addDraventAdapter(root, sim::makeDraventAdapter(kSerial, 1));
  EXPECT_THROW(sim::setTransceiverModule(root, kSerial, 1, sim::transceiverPages({})), std::invalid_argument);
  EXPECT_THROW(sim::setTransceiverModule(root, "NOSUCH", 0, std::nullopt), std::invalid_argument);
  EXPECT_THROW(sim::setTransceiverModule(root, kSerial, 0, std::vector<uint8_t>(256)), std::invalid_argument);
  EXPECT_NO_THROW(sim::setTransceiverModule(root, kSerial, 0, std::nullopt));
}

}  // namespace
