// A host with NDIS and adapter-driver objects, the process lock the handle
// table needs, and the event log written to a file of the host's folder.
#pragma once

#include "TestHost.h"
#include "cnaHandles.h"
#include "netMIVOAPI.h"
#include "sim/wmi.h"
#include "wzLock.h"

#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

namespace wmitest {

inline sim::Mac mac(uint8_t last, uint8_t fifth = 0xAB) { return sim::Mac{0x02, 0x5a, 0x1d, 0x10, fifth, last}; }

class WmiHost : public TestHost {
 protected:
  void SetUp() override {
    TestHost::SetUp();
    if (!gProcessLock) {
      ASSERT_EQ(wzCreateLock(&gProcessLock, 0), 1);
      ownLock_ = true;
    }
    logPath_ = hostDir() + "/event.log";
    ASSERT_EQ(cnaSetEventLogFile(logPath_.c_str()), 0u);
    ASSERT_EQ(cnaSetEventLogFilter(0), 0u);
  }
  void TearDown() override {
    cnaSetEventLogFilter(5);
    cnaDeleteCacheHandles();
    if (ownLock_) {
      wzDestroyLock(gProcessLock);
      gProcessLock = nullptr;
    }
    TestHost::TearDown();
  }

  sim::SimHost buildHost(const std::string& folder) override {
    sim::SimHost h = sim::SimHost::create(folder);
    addObjects(h);
    return h;
  }
  // The WMI objects a suite starts with.
  virtual void addObjects(sim::SimHost&) {}

  std::string log() const {
    std::ifstream in(logPath_);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  bool logged(const std::string& text) const { return log().find(text) != std::string::npos; }

  // A port handle whose record carries the permanent MAC and WWN given.
  uint32_t openPort(const sim::Mac& permanent, const std::string& storedNdisName = {},
                    const std::array<uint8_t, 8>& wwn = {}, const std::string& storedNpivName = {}) {
    portData p{};
    std::memcpy(p.MAC, permanent.data(), 6);
    std::memcpy(p.portWWN, wwn.data(), 8);
    p.portBackEnd = CNA_BACKEND_MVLIB;
    std::strncpy(p.WmiNdisInstanceName, storedNdisName.c_str(), sizeof p.WmiNdisInstanceName - 1);
    std::strncpy(p.WmiNPIVInstanceName, storedNpivName.c_str(), sizeof p.WmiNPIVInstanceName - 1);
    uint32_t h = 0;
    EXPECT_EQ(cnaCreatePortHandle(&h, &p), 0u);
    return h;
  }
  portData* record(uint32_t h) {
    portData* p = nullptr;
    EXPECT_EQ(cnaParsePortHandle(h, &p), 0u);
    return p;
  }

 private:
  bool ownLock_ = false;
  std::string logPath_;
};

}  // namespace wmitest
