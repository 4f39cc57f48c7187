// The host fixture of every suite: a fresh simulated host in a temporary
// folder per test (time scale 0), installed as the current host and removed
// afterwards. A suite changes the host by overriding buildHost.
#pragma once

#include "sim/SimHost.h"

#include <gtest/gtest.h>

#include <string>

class TestHost : public ::testing::Test {
 public:
  // Path of a helper program built next to the tests.
  static std::string buildBin(const std::string& name);

 protected:
  void SetUp() override;
  void TearDown() override;

  // The host a test starts with; the embedded default host unless overridden.
  virtual sim::SimHost buildHost(const std::string& folder);

  // Installs a host built by the test into the same folder, replacing the first.
  void reinstall(sim::SimHost& host);

  const std::string& hostDir() const { return dir_; }

 private:
  std::string dir_;
  std::string previousCwd_;
};
