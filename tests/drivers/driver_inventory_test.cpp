// The inventory of the maker's NIC, iSCSI and FC drivers.
#include "TestHost.h"
#include "cnaDriverInventory.h"
#include "netMIVOAPI.h"
#include "wzhw.h"
#include "wztools.h"

#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr const char* kScsiPort = "HKEY_LOCAL_MACHINE\\HARDWARE\\DEVICEMAP\\Scsi\\Scsi Port ";

struct Entry {
  uint8_t type;
  std::string name;
  std::string version;
  bool operator==(const Entry&) const = default;
};

std::vector<Entry> entriesOf(const std::vector<uint8_t>& buf) {
  const auto* inv = reinterpret_cast<const cnaDriverInventory*>(buf.data());
  std::vector<Entry> out;
  for (uint32_t i = 0; i < inv->count; ++i) {
    cnaDriverEntry e;
    std::memcpy(&e, buf.data() + 16 + 65 * i, sizeof e);
    out.push_back({e.type, std::string(e.name, strnlen(e.name, 32)), std::string(e.version, strnlen(e.version, 32))});
  }
  return out;
}

class DriverInventoryTest : public TestHost {
 protected:
  sim::SimHost buildHost(const std::string& folder) override {
    sim::SimHost h = sim::SimHost::create(folder);
    if (withTarvexNic_) {
      auto a = sim::makeAdapter(wzhw::kR4VIds[0], "R4VINV01", 2);
      a.windows5xDriver = true;
      h.addR4VAdapter(a);
    }
    // A plain NIC of another maker.
    sim::InterfaceSpec i;
    i.guid = "{8F3C2B6E-0000-4A0B-9E27-3C51A0D4E1F2}";
    i.description = "Gigabit PCIe";
    h.addInterface(i);
    h.addNetDevice(sim::pciNetDevice(0x8086, 0x10D3, 0x8086, 0x0001, 1, 2, 0, 0, i.guid, i.description));
    for (size_t n = 0; n < scsiDrivers_.size(); ++n)
      h.setRegValue(kScsiPort + std::to_string(n), "Driver", plat::RegValue::ofString(scsiDrivers_[n]));
    return h;
  }
  void TearDown() override {
    cnaSetAPIFeatures(0);
    TestHost::TearDown();
  }
  void rebuild() {
    sim::SimHost h = buildHost(hostDir());
    reinstall(h);
  }

  bool withTarvexNic_ = true;
  std::vector<std::string> scsiDrivers_;
};

TEST_F(DriverInventoryTest, ListsEachFamilyInOrderWithTheNicDriverOnce) {
  scsiDrivers_ = {"WZ6930x", "wziso", "storport", "wz693", "wz6931"};
  rebuild();
  std::vector<uint8_t> buf(400, 0xEE);
  uint64_t size = buf.size();
  ASSERT_EQ(cnaGetTarvexDrivers(reinterpret_cast<cnaDriverInventory*>(buf.data()), &size), 0u);
  EXPECT_EQ(buf[0], 1);  // the Windows 5.x driver model
  EXPECT_EQ(entriesOf(buf), (std::vector<Entry>{{1, "wzxgndXX.sys", "unknown"},
                                                {3, "wziso.sys", "unknown"},
                                                {2, "WZ6930x.sys", "unknown"},
                                                {2, "wz693.sys", "unknown"}}));
  EXPECT_EQ(buf[16 + 65 * 4], 0);  // zeroed past the entries
}

TEST_F(DriverInventoryTest, NoNicDriverWithoutANetworkFunctionOfTheMaker) {
  withTarvexNic_ = false;
  scsiDrivers_ = {"wzfcoe"};
  rebuild();
  std::vector<uint8_t> buf(212);
  uint64_t size = buf.size();
  ASSERT_EQ(cnaGetTarvexDrivers(reinterpret_cast<cnaDriverInventory*>(buf.data()), &size), 0u);
  EXPECT_EQ(entriesOf(buf), (std::vector<Entry>{{2, "wzfcoe.sys", "unknown"}}));
}

TEST_F(DriverInventoryTest, SizesAreCheckedAndReported) {
  scsiDrivers_ = {"wz9370", "wza9xxx", "wz93xxa", "wzfcoe"};
  rebuild();
  std::vector<uint8_t> buf(400);
  auto* inv = reinterpret_cast<cnaDriverInventory*>(buf.data());
  uint64_t size = 211;
  EXPECT_EQ(cnaGetTarvexDrivers(inv, &size), 2u);
  EXPECT_EQ(size, 212u);
  size = 300;  // five drivers need 17 + 5 x 65
  EXPECT_EQ(cnaGetTarvexDrivers(inv, &size), 2u);
  EXPECT_EQ(size, 342u);
  EXPECT_EQ(buf[0], 1);  // set before the size is found short
  EXPECT_EQ(cnaGetTarvexDrivers(inv, &size), 0u);
  EXPECT_EQ(inv->count, 5u);
  EXPECT_EQ(cnaGetTarvexDrivers(nullptr, &size), 1u);
  EXPECT_EQ(cnaGetTarvexDrivers(inv, nullptr), 1u);
}

TEST_F(DriverInventoryTest, FeatureBitsGivePlaceholders) {
  scsiDrivers_ = {"wziso", "wzfcoe"};
  rebuild();
  struct Case {
    uint32_t features;
    std::vector<Entry> want;
  };
  const Case cases[] = {
      {0x4, {{1, "NIC DRIVER", " "}, {3, "ISCSI DRIVER", " "}, {2, "FC DRIVER", " "}}},
      {0x8, {{1, "NIC DRIVER", " "}, {3, "wziso.sys", "unknown"}, {2, "wzfcoe.sys", "unknown"}}},
      {0x30, {{1, "wzxgndXX.sys", "unknown"}, {3, "ISCSI DRIVER", " "}, {2, "FC DRIVER", " "}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.features);
    cnaSetAPIFeatures(c.features);
    std::vector<uint8_t> buf(212);
    uint64_t size = buf.size();
    ASSERT_EQ(cnaGetTarvexDrivers(reinterpret_cast<cnaDriverInventory*>(buf.data()), &size), 0u);
    EXPECT_EQ(entriesOf(buf), c.want);
  }
}

TEST_F(DriverInventoryTest, AFailingNicQueryIsReportedWithTheOtherFamiliesListed) {
  scsiDrivers_ = {"wziso"};
  sim::SimHost h = buildHost(hostDir());
  h.fail("wz_get_adapter_ports", WZ_STATUS_SYSTEM_ERROR);
  reinstall(h);
  std::vector<uint8_t> buf(212);
  uint64_t size = buf.size();
  EXPECT_NE(cnaGetTarvexDrivers(reinterpret_cast<cnaDriverInventory*>(buf.data()), &size), 0u);
  EXPECT_EQ(entriesOf(buf),
            (std::vector<Entry>{{1, "wzxgndXX.sys", "unknown"}, {3, "wziso.sys", "unknown"}}));
}

TEST_F(DriverInventoryTest, FcPrefixMatchesInAnyCaseAndTheSixthCharacterCounts) {
  sim::SimHost h = buildHost(hostDir());
  h.setRegValue(std::string(kScsiPort) + "0", "Driver", plat::RegValue::ofString("Wz6930Storage"));
  h.setRegValue(std::string(kScsiPort) + "1", "Driver", plat::RegValue::ofString("wz6939"));
  h.setRegValue(std::string(kScsiPort) + "2", "Driver", plat::RegValue::ofDword(7));
  h.setRegValue(std::string(kScsiPort) + "3", "Driver", plat::RegValue::ofString("%NETMIVO_TEST_DRV%", true));
  reinstall(h);
  setenv("NETMIVO_TEST_DRV", "pz6930", 1);
  cnaDriverItemList fc;
  ASSERT_EQ(getTarvexFCDrivers(&fc), 0);
  ASSERT_EQ(fc.size(), 2u);
  EXPECT_STREQ(fc[0].name, "Wz6930Storage.sys");
  EXPECT_STREQ(fc[1].name, "pz6930.sys");
}

}  // namespace
