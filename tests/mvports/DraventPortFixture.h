// A host with two Dravent adapters: A (two ports, with the NIC driver's
// functions, wznic.exe instances and WMI objects) and B (device only). The
// library is loaded; ports of A are opened straight through the back-end.
#pragma once

#include "TestHost.h"
#include "cnaHandles.h"
#include "cnaMVPorts.h"
#include "cnaPorts.h"
#include "netMIVOAPI.h"
#include "netMIVOAPIMain.h"
#include "cnaProperties.h"
#include "plat/host.h"
#include "sim/SimHost.h"
#include "sim/dravent.h"
#include "sim/nicdriver.h"
#include "sim/state.h"
#include "sim/wznic.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

inline constexpr const char* kSerialA = "DRVPT0000A";
inline constexpr const char* kSerialB = "DRVPT0000B";

class DraventPortTest : public TestHost {
 protected:
  sim::SimHost buildHost(const std::string& folder) override {
    sim::SimHost h = sim::SimHost::create(folder);
    h.setTimeScale(0);
    h.setOsVersion(6, 1, 7601, 3);
    a_ = sim::makeDraventAdapter(kSerialA, 2);
    a_.firstInstance = 0;
    b_ = sim::makeDraventAdapter(kSerialB, 2);
    b_.firstInstance = 10;
    customize(a_);
    h.addDraventAdapter(a_);
    sim::addDraventNicFunctions(h, a_);
    h.addDraventAdapter(b_);
    return h;
  }
  virtual void customize(sim::DraventAdapterSpec&) {}

  void SetUp() override {
    TestHost::SetUp();
    if (HasFatalFailure()) return;
    oldCwd_ = std::filesystem::current_path();
    std::filesystem::current_path(hostDir());
    beforeLoad();
    ASSERT_EQ(cnaLoadLibrary(), 0u);
    // The shared property file lives beside the test's host.
    std::snprintf(gModuleDirectory, sizeof gModuleDirectory, "%s", plat::toWindowsPath(hostDir()).c_str());
  }
  void TearDown() override {
    for (uint32_t h : opened_) mvClosePort(h);
    cnaDeleteCacheHandles();
    resetAdapterIdentifiers();
    cnaFreeLibrary();
    std::filesystem::current_path(oldCwd_);
    TestHost::TearDown();
  }
  // Runs before cnaLoadLibrary (the demo switch is read there).
  virtual void beforeLoad() { writeProperties(""); }

  std::string propertiesPath() const { return hostDir() + "/agent.properties"; }
  void writeProperties(const std::string& text) const {
    std::ofstream out(propertiesPath(), std::ios::binary | std::ios::trunc);
    out << text;
  }
  std::string properties() const {
    std::ifstream in(propertiesPath(), std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }

  // The MAC as a helper process takes it: 12 hex digits.
  static std::string macArg(const MACADDR& m) {
    char t[16];
    std::snprintf(t, sizeof t, "%02x%02x%02x%02x%02x%02x", m.addr[0], m.addr[1], m.addr[2], m.addr[3], m.addr[4],
                  m.addr[5]);
    return t;
  }
  MACADDR macOf(const sim::DraventAdapterSpec& a, size_t port) const {
    MACADDR m{};
    std::memcpy(m.addr, a.ports.at(port).mac.data(), 6);
    return m;
  }
  // A port of adapter A opened by its flash MAC.
  uint32_t openA(size_t port) {
    uint32_t h = 0;
    EXPECT_EQ(mvOpenPortByPhysMACAddr(macOf(a_, port), &h), 0u);
    if (h) opened_.push_back(h);
    return h;
  }
  portData* record(uint32_t handle) {
    portData* pd = nullptr;
    EXPECT_EQ(cnaParsePortHandle(handle, &pd), 0u);
    return pd;
  }
  // The value of a driver parameter of port p of A as the utility keeps it.
  std::string param(size_t p, const char* name) {
    std::string nic = "eth" + std::to_string(p);
    std::optional<std::string> v;
    sim::read([&](const sim::Node& root) { v = sim::wznicParam(root, nic, name); });
    return v.value_or("<none>");
  }
  void setParam(size_t p, const char* name, const char* value) {
    std::string nic = "eth" + std::to_string(p);
    sim::update([&](sim::Node& root) { sim::setWznicParam(root, nic, name, value); });
  }
  // Moves every device of the adapter by delta instances.
  void shiftInstances(const char* serial, int delta) {
    sim::update([&](sim::Node& root) {
      for (sim::Node* a : root.ensure("dravent").all("adapter")) {
        if (a->get("serial") != serial) continue;
        for (sim::Node* p : a->all("port")) p->setU("instance", p->getU("instance") + delta);
      }
    });
  }

  sim::DraventAdapterSpec a_, b_;
  std::vector<uint32_t> opened_;
  std::filesystem::path oldCwd_;
};
