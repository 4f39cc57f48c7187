// A host with one adapter of each R4V-generation family (two ports each, every
// driver parameter present) and port handles made straight from its ports.
#pragma once

#include "TestHost.h"
#include "cnaHandles.h"
#include "cnaRecords.h"
#include "sim/model.h"
#include "sim/nicfeatures.h"
#include "sim/state.h"
#include "wzhw.h"

#include <cstring>
#include <string>
#include <vector>

class VkPortTest : public TestHost {
 protected:
  enum Fam { R4V = 0, CORLA = 1, BRISA = 2 };

  sim::SimHost buildHost(const std::string& folder) override {
    specs_ = {sim::makeAdapter(wzhw::kR4VIds[0], "R4V0001", 2), sim::makeAdapter(wzhw::kCorlaIds[0], "COR0001", 2),
              sim::makeAdapter(wzhw::kBrisaIds[0], "BRI0001", 2)};
    sim::SimHost h = sim::SimHost::create(folder);
    h.setOsVersion(6, 1, 7601, 3);
    h.addR4VAdapter(specs_[0]).addCorlaAdapter(specs_[1]).addBrisaAdapter(specs_[2]);
    for (auto& a : specs_)
      for (auto& p : a.ports) sim::useDriverParams(h, p.name);
    return h;
  }

  const std::string& dev(Fam f, uint32_t port = 0) const { return specs_[f].ports[port].name; }

  // The record a NIC-driver open would make.
  portData record(Fam f, uint32_t port = 0, uint8_t backEnd = CNA_BACKEND_NICDRV) const {
    portData pd;
    std::memset(&pd, 0, sizeof pd);
    const auto& a = specs_[f];
    std::strncpy(pd.serialNumber, a.serial.c_str(), 31);
    std::memcpy(pd.MAC, a.ports[port].permanentMac.data(), 6);
    std::memcpy(pd.currentMAC, a.ports[port].currentMac.data(), 6);
    pd.portNumber = a.ports[port].portNumber;
    pd.deviceID = a.deviceId;
    pd.portBackEnd = backEnd;
    std::strncpy(pd.nicInstanceName, a.ports[port].name.c_str(), 127);
    return pd;
  }

  uint32_t openPort(Fam f, uint32_t port = 0, uint8_t backEnd = CNA_BACKEND_NICDRV) {
    portData pd = record(f, port, backEnd);
    uint32_t h = 0;
    EXPECT_EQ(cnaCreatePortHandle(&h, &pd), 0u);
    return h;
  }

  static void fail(const std::string& entry, uint32_t status, const std::string& device = {}) {
    sim::update([&](sim::Node& r) { sim::setFault(r, entry, status, device); });
  }
  static void setOs(uint32_t major, uint32_t minor) {
    sim::update([&](sim::Node& r) { r.ensure("os").setU("major", major).setU("minor", minor); });
  }
  void setParam(Fam f, const std::string& name, const std::string& value, uint32_t port = 0) {
    sim::update([&](sim::Node& r) {
      auto ref = sim::findPort(r, dev(f, port));
      sim::setPortParam(*ref->port, name, value, true);
    });
  }
  void editPort(Fam f, const std::function<void(sim::Node& adapter, sim::Node& port)>& fn, uint32_t port = 0) {
    sim::update([&](sim::Node& r) {
      auto ref = sim::findPort(r, dev(f, port));
      fn(*ref->adapter, *ref->port);
    });
  }
  std::string param(Fam f, const std::string& name, uint32_t port = 0) const {
    return sim::currentNicParam(dev(f, port), name).value_or("<missing>");
  }
  std::string active(Fam f, const std::string& name, uint32_t port = 0) const {
    return sim::currentNicParamActive(dev(f, port), name).value_or("<missing>");
  }
  std::vector<sim::NicParamWrite> writes(Fam f, uint32_t port = 0) const {
    return sim::currentNicParamWrites(dev(f, port));
  }

  std::vector<sim::AdapterSpec> specs_;
};

// The same host with the library loaded; handles are released afterwards.
class LoadedVkPortTest : public VkPortTest {
 protected:
  void SetUp() override {
    VkPortTest::SetUp();
    if (HasFatalFailure()) return;
    ASSERT_EQ(cnaLoadLibrary(), 0u);
  }
  void TearDown() override {
    cnaDeleteCacheHandles();
    cnaFreeLibrary();
    VkPortTest::TearDown();
  }
};
