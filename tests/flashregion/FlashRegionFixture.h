// A host with one R4V adapter (NIC library) and Dravent adapters
// (device-management library), the library loaded, and helpers that open
// devices and make port handles of either back-end.
#pragma once

#include "TestHost.h"
#include "cnaConversions.h"
#include "cnaHandles.h"
#include "cnaWZMIVO.h"
#include "netMIVOAPI.h"
#include "sim/SimFlash.h"
#include "sim/draventFlash.h"
#include "wzhw.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

using Bytes = std::vector<uint8_t>;

inline constexpr const char* kR4VSerial = "R4VFR00001";
inline constexpr const char* kDrvSerial = "DRVFR00001";

class FlashRegionTest : public TestHost {
 protected:
  sim::SimHost buildHost(const std::string& folder) override {
    sim::SimHost h = sim::SimHost::create(folder);
    h.setTimeScale(0);
    r4v_ = sim::makeAdapter(wzhw::kR4VIds[0], kR4VSerial, 2);
    h.addR4VAdapter(r4v_);
    drv_ = sim::makeDraventAdapter(kDrvSerial, 2);  // instances 0 and 1
    drv_.ports[1].clpMac = {0x02, 0x11, 0x22, 0x33, 0x44, 0x55};
    customize(h, drv_);
    h.addDraventAdapter(drv_);
    more(h);
    return h;
  }
  // Changes to the Dravent adapter before it is added, and further builder calls.
  virtual void customize(sim::SimHost&, sim::DraventAdapterSpec&) {}
  virtual void more(sim::SimHost&) {}

  void SetUp() override {
    TestHost::SetUp();
    ASSERT_EQ(cnaLoadLibrary(), 0u);
  }
  void TearDown() override {
    for (uint32_t d : devices_) mvMVCloseDevice(d);
    for (WZ_HANDLE h : wz_) cna_close_handle(h);
    cnaFreeLibrary();
    TestHost::TearDown();
  }

  const std::string& r4vPortName(size_t i = 0) const { return r4v_.ports.at(i).name; }

  WZ_HANDLE openWz(size_t port = 0) {
    WZ_HANDLE h = nullptr;
    EXPECT_EQ(cna_open_handle(r4vPortName(port).c_str(), &h), WZ_STATUS_SUCCESS);
    wz_.push_back(h);
    return h;
  }
  uint32_t openMv(uint32_t instance = 0) {
    uint32_t d = 0;
    EXPECT_EQ(mvMVOpenDevice(instance, &d), MV_STATUS_SUCCESS);
    devices_.push_back(d);
    return d;
  }
  // A port handle of the NIC-driver back-end on an R4V port (or any name).
  uint32_t vkPort(const std::string& name) {
    portData rec{};
    rec.portBackEnd = CNA_BACKEND_NICDRV;
    std::strncpy(rec.nicInstanceName, name.c_str(), sizeof rec.nicInstanceName - 1);
    uint32_t h = 0;
    EXPECT_EQ(cnaCreatePortHandle(&h, &rec), 0u);
    return h;
  }
  uint32_t vkPort() { return vkPort(r4vPortName()); }
  // A port handle of the device-management back-end on a Dravent device.
  uint32_t mvPort(uint32_t instance = 0, uint8_t kind = CNA_BACKEND_MVLIB) {
    portData rec{};
    rec.portBackEnd = kind;
    rec.deviceHandle = kind == CNA_BACKEND_MVLIB ? openMv(instance) : 0;
    uint32_t h = 0;
    EXPECT_EQ(cnaCreatePortHandle(&h, &rec), 0u);
    return h;
  }

  // Changes of the installed host in the middle of a test.
  static void fault(const std::string& entry, uint32_t status, const std::string& device = {}) {
    sim::update([&](sim::Node& root) { sim::setFault(root, entry, status, device); });
  }
  static void r4vLayout(const Bytes& table) {
    sim::update([&](sim::Node& root) { sim::setFlashLayoutOverride(*sim::findAdapterBySerial(root, kR4VSerial), table); });
  }
  static void draventRegion(uint32_t code, const Bytes& data) {
    sim::update([&](sim::Node& root) {
      sim::setDraventRegion(*root.child("dravent")->find("adapter", "serial", kDrvSerial), code, data);
    });
  }

  static Bytes pattern(size_t n, uint8_t start = 1) {
    Bytes b(n);
    for (size_t i = 0; i < n; ++i) b[i] = static_cast<uint8_t>(start + i * 7);
    return b;
  }
  static Bytes take(uint8_t* buffer, uint32_t size) {
    Bytes out(buffer, buffer + size);
    std::free(buffer);
    return out;
  }

  sim::AdapterSpec r4v_;
  sim::DraventAdapterSpec drv_;

 private:
  std::vector<uint32_t> devices_;
  std::vector<WZ_HANDLE> wz_;
};
