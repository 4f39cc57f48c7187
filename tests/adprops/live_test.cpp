// Adapter properties gathered live from the device-management library over
// Dravent adapters of the simulated host.
#include "AdapterFixture.h"
#include "cnaNicDriver.h"
#include "cnaMVPorts.h"
#include "cnaPortBackEnd.h"
#include "cnaPorts.h"
#include "cnaAdapters.h"
#include "cnaHandles.h"
#include "sim/dravent.h"
#include "sim/nicdriver.h"
#include "wzhw.h"

#include <cstring>
#include <string>
#include <vector>

namespace {

// A VPD image with an identifier string and the given read-only keywords.
std::vector<uint8_t> vpdWith(const std::vector<std::pair<std::string, std::string>>& keywords) {
  std::vector<uint8_t> out = {0x82, 4, 0, 'D', 'R', 'V', '2'};
  std::vector<uint8_t> ro;
  for (const auto& [k, v] : keywords) {
    ro.push_back(uint8_t(k[0]));
    ro.push_back(uint8_t(k[1]));
    ro.push_back(uint8_t(v.size()));
    ro.insert(ro.end(), v.begin(), v.end());
  }
  out.push_back(0x90);
  out.push_back(uint8_t(ro.size()));
  out.push_back(0);
  out.insert(out.end(), ro.begin(), ro.end());
  out.push_back(0x78);
  return out;
}

class LiveProperties : public AdapterFixture {
 protected:
  sim::SimHost buildHost(const std::string& folder) override {
    sim::SimHost h = sim::SimHost::create(folder);
    spec_ = sim::makeDraventAdapter("DRVP0001", 2);
    spec_.subsysId = 0x0A10;
    spec_.firmwareVersion = "2.4.17";
    spec_.regions[0x81] = vpdWith({{"PN", "DRV2"}, {"FN", fn_}, {"SN", "DRVP0001"}});
    change(spec_);
    h.addDraventAdapter(spec_);
    if (driver_) sim::addDraventNicFunctions(h, spec_);
    h.edit([&](sim::Node& root) { root.ensure("dravent").set("libraryVersion", "3.1.7  \t"); });
    return h;
  }
  virtual void change(sim::DraventAdapterSpec&) {}

  uint32_t open() {
    uint32_t h = 0;
    EXPECT_EQ(cnaOpenAdapter(0, &h), 0u);
    return h;
  }

  sim::DraventAdapterSpec spec_;
  std::string fn_ = "FRU 43W7512";
  bool driver_ = false;
};

TEST_F(LiveProperties, DraventWithoutNicDriverAnswers31WithTheDeviceData) {
  const uint32_t h = open();
  adapterProperties p;
  std::memset(&p, 0xCC, sizeof p);
  ASSERT_EQ(cnaGetAdapterProperties(h, &p), 31u);
  EXPECT_STREQ(p.serialNumber, "DRVP0001");
  EXPECT_STREQ(p.model, spec_.model.c_str());
  EXPECT_STREQ(p.manufacturer, "Tarvex Networks");
  EXPECT_EQ(std::memcmp(p.nodeWWN, spec_.nodeWwn.data(), 8), 0);
  EXPECT_STREQ(p.optionRomVersion, "1.3.5");
  EXPECT_STREQ(p.firmwareVersion, "2.04.17");
  EXPECT_STREQ(p.nodeVersion, "DRV-2");
  EXPECT_STREQ(p.nodeFirmwareVersion, "2.4.17");
  EXPECT_STREQ(p.libraryVersion, "3.1.7");  // trailing white space removed
  EXPECT_STREQ(p.vpdFN, "FRU 43W7512");
  EXPECT_EQ(p.PhysicalPortIDCount, 2u);
  EXPECT_EQ(p.portCount, 0u);
  EXPECT_EQ(p.adapterNumber, cnaGetAdapterNumberForName("DRVP0001"));
  // The converged function stands for the adapter; its ID stays in the text.
  EXPECT_EQ(p.deviceID, wzhw::kDraventAdapterId);
  EXPECT_EQ(p.subsysID, 0x0A11);
  EXPECT_STREQ(p.deviceIDText, "711");
  EXPECT_EQ(p.vendorID, wzhw::kVendorId);
  EXPECT_EQ(p.subsysVendorID, wzhw::kVendorId);
  EXPECT_EQ(p.chipRevisionCode, 2);
  // What a missing driver leaves.
  EXPECT_STREQ(p.driverVersion, "Not Installed");
  EXPECT_STREQ(p.driverName, "Not Installed");
  EXPECT_STREQ(p.driverDescription, "Not Installed");
  EXPECT_STREQ(p.chipRevisionText, "NA");
  EXPECT_STREQ(p.mpiFirmwareVersion, "NA");
  // Fields no road fills are zero, not what the caller left there.
  EXPECT_STREQ(p.pxeVersion, "");
  EXPECT_STREQ(p.teamingDriverVersion, "");
  for (uint8_t b : p.reserved) EXPECT_EQ(b, 0);
  EXPECT_TRUE(logged("cnaGetAdapterProperties::PhysicalPort Count From Bus Scan=2"));
}

TEST_F(LiveProperties, TheRecordOfAKindThreeAdapterOutsideTheCacheAnswers5) {
  adapterData rec{};
  std::strcpy(rec.serialNumber, "RFE1118A0041");
  rec.backEnd = CNA_BACKEND_NICDRV;
  uint32_t h = 0;
  ASSERT_EQ(cnaCreateAdapterHandle(&h, &rec), 0u);
  adapterProperties p{};
  EXPECT_EQ(cnaGetAdapterProperties(h, &p), 5u);
}

class ChipRevisions : public LiveProperties {
 protected:
  void change(sim::DraventAdapterSpec& s) override { s.chipRevision = revision_; }
  void setRevision(uint16_t r) {
    revision_ = r;
    sim::SimHost h = buildHost(hostDir());
    reinstall(h);
  }
  uint16_t revision_ = 1;
};

TEST_F(ChipRevisions, RevisionCodesOfTheChipRecord) {
  driver_ = true;  // keeps the chip text (no "NA")
  struct Case {
    uint16_t revision;
    const char* text;
    uint16_t code;
  };
  for (const Case& c : {Case{1, "A0", 1}, Case{2, "A1", 2}, Case{3, "", 0}}) {
    setRevision(c.revision);
    adapterData rec{};
    std::strcpy(rec.serialNumber, "DRVP0001");
    rec.backEnd = CNA_BACKEND_MVLIB;
    uint32_t h = 0;
    ASSERT_EQ(cnaCreateAdapterHandle(&h, &rec), 0u);
    adapterProperties p{};
    cnaGetAdapterProperties(h, &p);
    EXPECT_STREQ(p.chipRevisionText, c.text) << c.revision;
    EXPECT_EQ(p.chipRevisionCode, c.code) << c.revision;
    cnaCloseAdapter(h);
  }
}

class UnnumberedFirmware : public LiveProperties {
 protected:
  void change(sim::DraventAdapterSpec& s) override { s.firmwareVersion = "2.4-beta"; }
};

TEST_F(UnnumberedFirmware, NodeFlagClearLeavesTheFirmwareVersionEmpty) {
  adapterProperties p{};
  EXPECT_EQ(cnaGetAdapterProperties(open(), &p), 31u);
  EXPECT_STREQ(p.firmwareVersion, "");
  EXPECT_STREQ(p.nodeFirmwareVersion, "2.4-beta");
}

class TwoInstancesOneAdapter : public LiveProperties {
 protected:
  sim::SimHost buildHost(const std::string& folder) override {
    sim::SimHost h = LiveProperties::buildHost(folder);
    sim::DraventAdapterSpec twin = spec_;  // same serial, same flash MACs
    twin.firstInstance = 4;
    h.addDraventAdapter(twin);
    return h;
  }
};

TEST_F(TwoInstancesOneAdapter, EachFlashMacCountsOnce) {
  adapterProperties p{};
  cnaGetAdapterProperties(open(), &p);
  EXPECT_EQ(p.PhysicalPortIDCount, 2u);
}

struct FnCase {
  std::string value;
  const char* expected;
  const char* warning;
};

class VpdFN : public LiveProperties {};

TEST_F(VpdFN, PrintableUpTo31CharactersElseEmpty) {
  const FnCase cases[] = {
      {"FRU 43W7512", "FRU 43W7512", nullptr},
      {std::string(40, 'F'), "FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF", nullptr},
      {"AB\x01" "CD", "", "cnaGetAdapterProperties() vkGetVPDField2(FN) invalid data"},
      {"AB\xC3\xA9", "AB", nullptr},  // ends at the first character above 127
  };
  for (const FnCase& c : cases) {
    fn_ = c.value;
    sim::SimHost h = buildHost(hostDir());
    reinstall(h);
    adapterData rec{};
    std::strcpy(rec.serialNumber, "DRVP0001");
    rec.backEnd = CNA_BACKEND_MVLIB;
    uint32_t handle = 0;
    ASSERT_EQ(cnaCreateAdapterHandle(&handle, &rec), 0u);
    adapterProperties p{};
    cnaGetAdapterProperties(handle, &p);
    EXPECT_STREQ(p.vpdFN, c.expected) << c.value;
    if (c.warning) { EXPECT_TRUE(logged(c.warning)); }
    cnaCloseAdapter(handle);
  }
}

class NoFN : public LiveProperties {
 protected:
  void change(sim::DraventAdapterSpec& s) override { s.regions[0x81] = vpdWith({{"PN", "DRV2"}}); }
};

TEST_F(NoFN, AMissingKeywordIsAWarningAndAnEmptyField) {
  adapterProperties p{};
  EXPECT_EQ(cnaGetAdapterProperties(open(), &p), 31u);
  EXPECT_STREQ(p.vpdFN, "");
  EXPECT_TRUE(logged("cnaGetAdapterProperties() vkGetVPDField2(FN) failed"));
}

// The maker's NIC driver is installed: every physical port goes through the
// driver step.
class WithNicDriver : public LiveProperties {
 protected:
  sim::SimHost buildHost(const std::string& folder) override {
    driver_ = false;
    sim::SimHost h = LiveProperties::buildHost(folder);
    sim::addDraventNicFunctions(h, spec_, functions_);
    return h;
  }
  std::vector<sim::NicFunctionSpec> functions_;
};

// Dravent ports open through the device-management port back-end; a build
// without it opens no port, and the failure is reported, never a record that
// claims a port.
bool draventPortsOpen() { return mvPortBackEnd()->openByAdapter != nullptr; }

TEST_F(WithNicDriver, EveryPortAnswersWithTheDriverTexts) {
  adapterProperties p{};
  if (!draventPortsOpen()) {
    EXPECT_EQ(cnaGetAdapterProperties(open(), &p), CNA_STATUS_NOT_SUPPORTED);
    EXPECT_EQ(p.portCount, 0u);
    EXPECT_EQ(p.PhysicalPortIDCount, 2u);
    EXPECT_STREQ(p.driverVersion, "");
    return;
  }
  ASSERT_EQ(cnaGetAdapterProperties(open(), &p), 0u);
  EXPECT_EQ(p.portCount, 2u);
  EXPECT_STREQ(p.driverName, "wzge.sys");
  EXPECT_STREQ(p.driverVersion, "7.2.14.0");
  EXPECT_STREQ(p.driverDescription, "Tarvex 10GbE Converged Network Adapter");
  EXPECT_STREQ(p.mpiFirmwareVersion, "4.12.3");
}

class OnePortWithoutNdis : public WithNicDriver {
 protected:
  sim::SimHost buildHost(const std::string& folder) override {
    functions_.resize(2);
    functions_[1].ndis = false;
    return WithNicDriver::buildHost(folder);
  }
};

TEST_F(OnePortWithoutNdis, CountsThePortThatAnswered) {
  adapterProperties p{};
  EXPECT_EQ(cnaGetAdapterProperties(open(), &p), draventPortsOpen() ? 0u : CNA_STATUS_NOT_SUPPORTED);
  EXPECT_EQ(p.portCount, draventPortsOpen() ? 1u : 0u);
}

class NoPortWithNdis : public WithNicDriver {
 protected:
  sim::SimHost buildHost(const std::string& folder) override {
    functions_.resize(2);
    functions_[0].ndis = functions_[1].ndis = false;
    return WithNicDriver::buildHost(folder);
  }
};

TEST_F(NoPortWithNdis, NoPortAnsweredGivesTheLastFailure) {
  adapterProperties p{};
  EXPECT_NE(cnaGetAdapterProperties(open(), &p), 0u);
  EXPECT_EQ(p.portCount, 0u);
}

}  // namespace
