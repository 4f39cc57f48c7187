#include "TestHost.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

void TestHost::SetUp() {
  std::string tmpl = (fs::temp_directory_path() / "netmivo-test-XXXXXX").string();
  std::vector<char> buf(tmpl.begin(), tmpl.end());
  buf.push_back('\0');
  ASSERT_NE(::mkdtemp(buf.data()), nullptr);
  dir_ = buf.data();
  sim::SimHost host = buildHost(dir_);
  host.setTimeScale(0).install();
  // Relative files (the tools' output files, agent.properties) land in a
  // folder of the test's own, so tests running side by side never share one.
  std::error_code ec;
  previousCwd_ = fs::current_path(ec).string();
  fs::create_directories(fs::path(dir_) / "cwd", ec);
  fs::current_path(fs::path(dir_) / "cwd", ec);
}

void TestHost::TearDown() {
  std::error_code ec;
  if (!previousCwd_.empty()) fs::current_path(previousCwd_, ec);
  if (!dir_.empty()) fs::remove_all(dir_, ec);
}

sim::SimHost TestHost::buildHost(const std::string& folder) { return sim::SimHost::defaultHost(folder); }

void TestHost::reinstall(sim::SimHost& host) {
  ASSERT_EQ(host.folder(), dir_);
  host.install();
}

std::string TestHost::buildBin(const std::string& name) {
  const char* env = std::getenv("NETMIVO_BUILD_BIN");
  return (fs::path(env && *env ? env : NETMIVO_BUILD_BIN) / name).string();
}
