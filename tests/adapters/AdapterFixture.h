// A loaded library over a host of the test's making, with the shared
// property file and the event log in the test's folder.
#pragma once

#include "TestHost.h"
#include "cnaHandles.h"
#include "cnaProperties.h"
#include "netMIVOAPI.h"
#include "netMIVOAPIMain.h"
#include "plat/host.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

class AdapterFixture : public TestHost {
 protected:
  void SetUp() override {
    TestHost::SetUp();
    if (HasFatalFailure()) return;
    oldCwd_ = std::filesystem::current_path();
    std::filesystem::current_path(hostDir());
    beforeLoad();
    logPath_ = hostDir() + "/event.log";
    ASSERT_EQ(cnaSetEventLogFile(logPath_.c_str()), 0u);
    ASSERT_EQ(cnaSetEventLogFilter(0), 0u);
    ASSERT_EQ(cnaLoadLibrary(), 0u);
    // The shared property file lives beside the test's host.
    std::snprintf(gModuleDirectory, sizeof gModuleDirectory, "%s", plat::toWindowsPath(hostDir()).c_str());
  }
  void TearDown() override {
    cnaDeleteCacheHandles();
    cnaFreeLibrary();
    cnaSetEventLogFilter(5);
    std::filesystem::current_path(oldCwd_);
    TestHost::TearDown();
  }
  // Runs before cnaLoadLibrary (the demo switch is read there).
  virtual void beforeLoad() {}

  std::string propertiesPath() const { return hostDir() + "/agent.properties"; }
  void writeProperties(const std::string& text) const {
    std::ofstream out(propertiesPath(), std::ios::binary | std::ios::trunc);
    out << text;
  }
  std::string readFile(const std::string& path) const {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }
  std::string properties() const { return readFile(propertiesPath()); }
  bool logged(const std::string& text) const { return readFile(logPath_).find(text) != std::string::npos; }

  static adapterData* record(uint32_t handle) {
    adapterData* rec = nullptr;
    return cnaParseAdapterHandle(handle, &rec) == 0 ? rec : nullptr;
  }
  static MACADDR macOf(const sim::Mac& m) {
    MACADDR mac{};
    for (int i = 0; i < 6; ++i) mac.addr[i] = m[i];
    return mac;
  }
  static WWN wwnOf(const sim::Wwn& w) {
    WWN wwn{};
    for (int i = 0; i < 8; ++i) wwn.bytes[i] = w[i];
    return wwn;
  }

 private:
  std::filesystem::path oldCwd_;
  std::string logPath_;
};
