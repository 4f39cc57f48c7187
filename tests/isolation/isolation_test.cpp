// Isolation of the maker's NICs before a flash update and their restore.
#include "TestHost.h"
#include "netMIVOAPI.h"
#include "plat/host.h"
#include "sim/interfaces.h"
#include "wzhw.h"

#include <string>
#include <vector>

namespace {

constexpr const char* kStorageGuid = "{5A1D7777-0003-4E11-9C3D-000000000003}";

struct Device {
  std::string driverKey;
  std::string classKey;  // its class driver key in the registry
  uint64_t disabled = 0;
};

std::vector<Device> devices(const char* classGuid) {
  std::vector<Device> out;
  sim::read([&](const sim::Node& root) {
    if (const sim::Node* devs = root.child("devices"))
      for (const sim::Node* d : devs->all("device"))
        if (sim::iequals(d->get("classGuid"), classGuid) && d->has("driverKey"))
          out.push_back({d->get("driverKey"), std::string(sim::kClassRootKey) + "\\" + d->get("driverKey"),
                         d->getU("disabled")});
  });
  return out;
}

// "disable <driverKey>" / "enable <driverKey>" of the configuration-specific changes, in order.
std::vector<std::string> stateChanges() {
  std::vector<std::string> out;
  sim::read([&](const sim::Node& root) {
    if (const sim::Node* devs = root.child("devices"))
      for (const sim::Node* c : devs->all("stateChange"))
        if (c->getU("scope") == 2) out.push_back(c->get("state") + " " + c->get("driverKey"));
  });
  return out;
}

bool marked(const Device& d) {
  auto v = plat::regGetValue(d.classKey, "LoadFirmware");
  return v && v->type == plat::RegType::String && v->str == "3";
}

class IsolationTest : public TestHost {
 protected:
  sim::SimHost buildHost(const std::string& folder) override {
    sim::SimHost h = sim::SimHost::create(folder);
    if (!withTarvex_) return h;
    h.addR4VAdapter(sim::makeAdapter(wzhw::kR4VIds[0], "R4VISO01", 2));
    sim::NetDeviceSpec storage = sim::pciNetDevice(wzhw::kVendorId, wzhw::kR4VIds[0], wzhw::kVendorId, 0x0100, 0x54,
                                                   4, 0, 2, kStorageGuid, "Tarvex iSCSI function");
    storage.classGuid = sim::kScsiAdapterClassGuidText;
    storage.rebootOnChange = storageAsksReboot_;
    h.addNetDevice(storage);
    // Another maker's NIC is never touched.
    h.addNetDevice(sim::pciNetDevice(0x8086, 0x10D3, 0x8086, 1, 1, 2, 0, 0, "{8F3C2B6E-0000-4A0B-9E27-3C51A0D4E1F3}",
                                     "Gigabit PCIe"));
    return h;
  }
  std::vector<Device> nics() {
    std::vector<Device> out;
    for (const Device& d : devices(sim::kNetClassGuidText))
      if (plat::regGetValue(d.classKey, "MatchingDeviceID")->str.find("ven_1d5a") != std::string::npos)
        out.push_back(d);
    return out;
  }
  void rebuild(const std::function<void(sim::SimHost&)>& more = {}) {
    sim::SimHost h = buildHost(hostDir());
    if (more) more(h);
    reinstall(h);
  }

  bool withTarvex_ = true;
  bool storageAsksReboot_ = false;
};

TEST_F(IsolationTest, TwoNicsAreIsolatedAndRestored) {
  auto nic = nics();
  ASSERT_EQ(nic.size(), 2u);
  auto storage = devices(sim::kScsiAdapterClassGuidText);
  ASSERT_EQ(storage.size(), 1u);

  ASSERT_EQ(cnaIsolateTarvexNics(), 0u);
  EXPECT_TRUE(marked(nic[0]));
  EXPECT_TRUE(marked(nic[1]));
  EXPECT_EQ(devices(sim::kScsiAdapterClassGuidText)[0].disabled, 1u);
  EXPECT_EQ(nics()[0].disabled, 0u);
  EXPECT_EQ(stateChanges(), (std::vector<std::string>{
                                "disable " + nic[0].driverKey, "disable " + nic[1].driverKey,
                                "disable " + storage[0].driverKey, "enable " + nic[0].driverKey,
                                "enable " + nic[1].driverKey}));

  ASSERT_EQ(cnaRestoreTarvexNics(), 0u);
  EXPECT_FALSE(marked(nic[0]));
  EXPECT_FALSE(marked(nic[1]));
  EXPECT_EQ(devices(sim::kScsiAdapterClassGuidText)[0].disabled, 0u);
  auto changes = stateChanges();
  // The storage function starts, then the restored NICs restart without the mark.
  EXPECT_EQ(std::vector<std::string>(changes.begin() + 5, changes.end()),
            (std::vector<std::string>{"enable " + storage[0].driverKey, "disable " + nic[0].driverKey,
                                      "disable " + nic[1].driverKey, "enable " + nic[0].driverKey,
                                      "enable " + nic[1].driverKey}));
}

TEST_F(IsolationTest, ANicThatCannotBeMarkedFailsTheIsolationAndTheFirstIsUndone) {
  auto nic = nics();
  ASSERT_EQ(nic.size(), 2u);
  rebuild([&](sim::SimHost& h) { h.fail("RegSetValueEx", plat::kRegAccessDenied, nic[1].classKey); });
  EXPECT_EQ(cnaIsolateTarvexNics(), 39u);
  EXPECT_FALSE(marked(nic[0]));
  EXPECT_FALSE(marked(nic[1]));
  EXPECT_TRUE(stateChanges().empty());  // no device was stopped
}

TEST_F(IsolationTest, RestoreOfNicsNeverMarkedStillStartsTheStorage) {
  rebuild([&](sim::SimHost& h) {
    h.edit([](sim::Node& root) {
      for (sim::Node* d : root.child("devices")->all("device"))
        if (sim::iequals(d->get("classGuid"), sim::kScsiAdapterClassGuidText)) d->setU("disabled", 1);
    });
  });
  auto storage = devices(sim::kScsiAdapterClassGuidText);
  EXPECT_EQ(cnaRestoreTarvexNics(), 0u);
  EXPECT_EQ(devices(sim::kScsiAdapterClassGuidText)[0].disabled, 0u);
  EXPECT_EQ(stateChanges(), (std::vector<std::string>{"enable " + storage[0].driverKey}));
}

TEST_F(IsolationTest, RestoreGoesOnPastANicWithoutTheMarkAndRestartsOnlyTheOneRestored) {
  auto nic = nics();
  rebuild([&](sim::SimHost& h) { h.setRegValue(nic[1].classKey, "LoadFirmware", plat::RegValue::ofString("3")); });
  auto storage = devices(sim::kScsiAdapterClassGuidText);
  EXPECT_EQ(cnaRestoreTarvexNics(), 0u);
  EXPECT_FALSE(marked(nic[1]));
  EXPECT_EQ(stateChanges(), (std::vector<std::string>{"enable " + storage[0].driverKey, "disable " + nic[1].driverKey,
                                                      "enable " + nic[1].driverKey}));
}

TEST_F(IsolationTest, RebootRequestsAndHostsWithoutTheMakersNics) {
  storageAsksReboot_ = true;
  rebuild();
  EXPECT_EQ(cnaIsolateTarvexNics(), 71u);
  EXPECT_EQ(cnaRestoreTarvexNics(), 50u);

  withTarvex_ = false;
  rebuild();
  EXPECT_EQ(cnaIsolateTarvexNics(), 5u);
  EXPECT_EQ(cnaRestoreTarvexNics(), 5u);
  EXPECT_TRUE(stateChanges().empty());
}

TEST_F(IsolationTest, AFailingStateChangeStopsTheIsolationAndStorageFailureReenablesNics) {
  auto nic = nics();
  auto storage = devices(sim::kScsiAdapterClassGuidText);
  rebuild([&](sim::SimHost& h) { h.fail("SetupDiCallClassInstaller", 5, storage[0].driverKey); });
  EXPECT_EQ(cnaIsolateTarvexNics(), 14u);
  EXPECT_EQ(stateChanges(), (std::vector<std::string>{"disable " + nic[0].driverKey, "disable " + nic[1].driverKey,
                                                      "enable " + nic[0].driverKey, "enable " + nic[1].driverKey}));
}

TEST_F(IsolationTest, ADeviceTheDeviceListDoesNotShowIsLeftAlone) {
  auto nic = nics();
  rebuild([&](sim::SimHost& h) {
    h.edit([&](sim::Node& root) {
      root.child("devices")->find("device", "driverKey", nic[1].driverKey)->setU("present", 0);
    });
  });
  ASSERT_EQ(cnaIsolateTarvexNics(), 0u);
  EXPECT_TRUE(marked(nic[1]));  // the registry marks every network function
  for (const std::string& c : stateChanges()) EXPECT_EQ(c.find(nic[1].driverKey), std::string::npos) << c;
}


// The storage cannot be started again: the marks are gone already, the NICs
// are enabled all the same and the restore answers the failure.
TEST_F(IsolationTest, AStorageStartThatFailsDuringTheRestoreEnablesTheNics) {
  auto nic = nics();
  auto storage = devices(sim::kScsiAdapterClassGuidText);
  ASSERT_EQ(cnaIsolateTarvexNics(), 0u);
  const size_t before = stateChanges().size();
  sim::update([&](sim::Node& root) { sim::setFault(root, "SetupDiCallClassInstaller", 5, storage[0].driverKey); });
  EXPECT_EQ(cnaRestoreTarvexNics(), 14u);
  EXPECT_FALSE(marked(nic[0]));
  EXPECT_FALSE(marked(nic[1]));
  EXPECT_EQ(devices(sim::kScsiAdapterClassGuidText)[0].disabled, 1u);
  const auto changes = stateChanges();
  ASSERT_GE(changes.size(), before);
  EXPECT_EQ(std::vector<std::string>(changes.begin() + before, changes.end()),
            (std::vector<std::string>{"enable " + nic[0].driverKey, "enable " + nic[1].driverKey}));
  EXPECT_EQ(nics()[0].disabled, 0u);
}

}  // namespace
