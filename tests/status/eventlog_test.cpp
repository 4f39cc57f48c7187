// The event log: line format, level filter, file handling and its exports.
#include "FreshProcess.h"
#include "cnaEventLog.h"
#include "wzLock.h"
#define CNA_LOG_UNIT "eventlog_test"
#include "cnaLog.h"
#include "cnaUtil.h"
#include "netMIVOAPI.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

std::vector<std::string> readLines(const fs::path& path) {
  std::vector<std::string> lines;
  std::ifstream in(path);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

const std::regex kStamp(R"(^\d\d:\d\d:\d\d\.\d{3}:)");

// The part of a line after its time stamp; empty when the line has none.
std::string afterStamp(const std::string& line) {
  std::smatch m;
  if (!std::regex_search(line, m, kStamp)) return "";
  return m.suffix();
}

class EventLogBase : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/cna-eventlog-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = pattern;
  }
  void TearDown() override { fs::remove_all(dir_); }

  // Names a fresh log file and lowers the filter; the file's first line is
  // the one that names it, which is dropped here.
  fs::path openLog(const std::string& name, uint32_t filter) {
    fs::path path = dir_ / name;
    EXPECT_EQ(cnaSetEventLogFile(path.c_str()), 0u);
    EXPECT_EQ(cnaSetEventLogFilter(filter), 0u);
    fs::remove(path);
    return path;
  }

  fs::path dir_;
};
// The filter and the file start as a process starts: each case starts from them.
using EventLog = FreshProcess<EventLogBase>;

TEST_F(EventLog, InitialFilterWritesNothing) {
  if (ranInFreshProcess()) return;
  uint32_t filter = 0;
  ASSERT_EQ(cnaGetEventLogFilter(&filter), 0u);
  EXPECT_EQ(filter, 5u);
  char name[16] = "x";
  ASSERT_EQ(cnaGetEventLogFileName(name, sizeof name), 0u);
  EXPECT_STREQ(name, "");

  fs::path path = dir_ / "initial.log";
  ASSERT_EQ(cnaSetEventLogFile(path.c_str()), 0u);
  cnaLogTrace("unit", 1, "trace");
  cnaLogInfo("unit", 1, "info");
  cnaLogWarning("unit", 1, "warning");
  cnaLogError("unit", 1, "error");
  std::vector<std::string> lines = readLines(path);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0], "netMIVOAPI log file set to " + path.string());
}

TEST_F(EventLog, LineFormat) {
  if (ranInFreshProcess()) return;
  fs::path path = openLog("format.log", 0);
  cnaLogError("cnaHandles", 399, "error locking %s", "gProcessLock");
  std::vector<std::string> lines = readLines(path);
  ASSERT_EQ(lines.size(), 1u);
  std::smatch m;
  ASSERT_TRUE(std::regex_match(lines[0], m, std::regex(R"((\d\d):(\d\d):(\d\d)\.(\d{3}):(.*)\((\d{4,})\):(.*))")))
      << lines[0];
  EXPECT_LT(std::stoi(m[1]), 24);
  EXPECT_LT(std::stoi(m[2]), 60);
  EXPECT_LT(std::stoi(m[3]), 61);
  EXPECT_EQ(m[5], "cnaHandles");
  EXPECT_EQ(m[6], "0399");
  EXPECT_EQ(m[7], "error locking gProcessLock");
}

TEST_F(EventLog, FileNameAndLineNumberForms) {
  if (ranInFreshProcess()) return;
  fs::path path = openLog("names.log", 0);
  struct Row {
    const char* path;
    uint32_t line;
    const char* expected;
  };
  const Row rows[] = {
      {"C:\\build\\src\\cnaUtil", 7, "cnaUtil(0007):m"},
      {"src/cnaUtil.cpp", 12345, "src/cnaUtil.cpp(12345):m"},
      {"trailing\\", 0, "(0000):m"},
      {"100%sure\\odd%s%nname", 42, "odd%s%nname(0042):m"},
  };
  for (const Row& r : rows) cnaLogInfo(r.path, r.line, "m");
  std::vector<std::string> lines = readLines(path);
  ASSERT_EQ(lines.size(), std::size(rows));
  for (size_t i = 0; i < lines.size(); ++i) EXPECT_EQ(afterStamp(lines[i]), rows[i].expected) << lines[i];
}

TEST_F(EventLog, LevelFilter) {
  if (ranInFreshProcess()) return;
  struct Row {
    int32_t filter;
    bool written[4];  // trace, information, warning, error
  };
  const Row rows[] = {
      {0, {true, true, true, true}},      {1, {false, true, true, true}},
      {2, {false, false, true, true}},    {3, {false, false, false, true}},
      {4, {false, false, false, false}},  {5, {false, false, false, false}},
  };
  for (const Row& r : rows) {
    fs::path path = openLog("filter" + std::to_string(r.filter) + ".log", static_cast<uint32_t>(r.filter));
    cnaLogTrace("u", 0, "level0");
    cnaLogInfo("u", 1, "level1");
    cnaLogWarning("u", 2, "level2");
    cnaLogError("u", 3, "level3");
    std::vector<std::string> expected;
    for (int level = 0; level < 4; ++level)
      if (r.written[level]) expected.push_back("u(000" + std::to_string(level) + "):level" + std::to_string(level));
    std::vector<std::string> got;
    for (const std::string& line : readLines(path)) got.push_back(afterStamp(line));
    EXPECT_EQ(got, expected) << "filter " << r.filter;
  }
}

TEST_F(EventLog, FiltersOutsideTheLevelsAreRefusedAndChangeNothing) {
  if (ranInFreshProcess()) return;
  ASSERT_EQ(cnaSetEventLogFilter(2), 0u);
  for (uint32_t bad : {6u, 0x7FFFFFFFu, 0x80000000u, 0xFFFFFFFFu}) {
    EXPECT_EQ(cnaSetEventLogFilter(bad), CNA_STATUS_OUT_OF_RANGE) << bad;
    uint32_t filter = 0;
    ASSERT_EQ(cnaGetEventLogFilter(&filter), 0u);
    EXPECT_EQ(filter, 2u) << bad;
  }
  EXPECT_EQ(cnaGetEventLogFilter(nullptr), 1u);
}

TEST_F(EventLog, MessageTextIsNeverAFormat) {
  if (ranInFreshProcess()) return;
  fs::path path = openLog("format-safety.log", 0);
  cnaLogError("u", 1, "%s", "100%s%n%x");
  CoreLogMessage(3, "%s", "core %s%n");
  VOLILogMessage(1, "%s", "voli %d%n");
  std::vector<std::string> lines = readLines(path);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(afterStamp(lines[0]), "u(0001):100%s%n%x");
  EXPECT_EQ(afterStamp(lines[1]), "CoreLogMessage(0003):core %s%n");
  EXPECT_EQ(afterStamp(lines[2]), "VOLILogMessage(0001):voli %d%n");
}

TEST_F(EventLog, LongMessageIsCutToTheLineLimit) {
  if (ranInFreshProcess()) return;
  fs::path path = openLog("long.log", 0);
  std::string message(3000, 'a');
  cnaLogWarning("u", 1, "%s", message.c_str());
  std::vector<std::string> lines = readLines(path);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].size(), 1023u);
  EXPECT_EQ(lines[0].substr(13, 9), "u(0001):a");
}

TEST_F(EventLog, ShimLevels) {
  if (ranInFreshProcess()) return;
  struct Row {
    uint32_t level;
    uint32_t filter;
    bool written;
    const char* name;
  };
  const Row rows[] = {
      {1, 1, true, "CoreLogMessage(0001)"},   {1, 2, false, ""},
      {2, 2, true, "CoreLogMessage(0002)"},   {3, 3, true, "CoreLogMessage(0003)"},
      {100, 0, true, "CoreLogMessage(0100)"}, {100, 1, false, ""},
      {7, 0, true, "CoreLogMessage ?(0007)"}, {7, 1, false, ""},
      {0, 0, true, "CoreLogMessage ?(0000)"},
  };
  int n = 0;
  for (const Row& r : rows) {
    fs::path path = openLog("shim" + std::to_string(n++) + ".log", r.filter);
    EXPECT_EQ(CoreLogMessage(r.level, "value %d", 5), 0);
    std::vector<std::string> lines = readLines(path);
    if (!r.written) {
      EXPECT_TRUE(lines.empty()) << "level " << r.level << " filter " << r.filter;
      continue;
    }
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(afterStamp(lines[0]), std::string(r.name) + ":value 5");
  }
  fs::path path = openLog("voli.log", 0);
  EXPECT_EQ(VOLILogMessage(9, "x"), 0);
  std::vector<std::string> lines = readLines(path);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(afterStamp(lines[0]), "VOLILogMessage ?(0009):x");
}

TEST_F(EventLog, FileIsReopenedForEveryLine) {
  if (ranInFreshProcess()) return;
  fs::path path = openLog("reopen.log", 0);
  cnaLogInfo("u", 1, "first");
  ASSERT_EQ(readLines(path).size(), 1u);
  fs::rename(path, dir_ / "moved.log");
  cnaLogInfo("u", 2, "second");
  std::vector<std::string> lines = readLines(path);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(afterStamp(lines[0]), "u(0002):second");
  EXPECT_EQ(readLines(dir_ / "moved.log").size(), 1u);
}

TEST_F(EventLog, StderrSelectsStandardError) {
  if (ranInFreshProcess()) return;
  fs::path cwd = fs::current_path();
  fs::current_path(dir_);
  EXPECT_EQ(cnaSetEventLogFile("stderr"), 0u);
  EXPECT_EQ(cnaSetEventLogFilter(0), 0u);
  testing::internal::CaptureStderr();
  cnaLogError("u", 5, "to stderr");
  std::string err = testing::internal::GetCapturedStderr();
  fs::current_path(cwd);
  EXPECT_FALSE(fs::exists(dir_ / "stderr"));
  EXPECT_EQ(afterStamp(err), "u(0005):to stderr\n");

  char name[4];
  EXPECT_EQ(cnaGetEventLogFileName(name, sizeof name), 0u);
  EXPECT_STREQ(name, "std");
  char full[32];
  EXPECT_EQ(cnaGetEventLogFileName(full, sizeof full), 0u);
  EXPECT_STREQ(full, "stderr");
  // Only the exact name selects standard error.
  fs::current_path(dir_);
  EXPECT_EQ(cnaSetEventLogFile("STDERR"), 0u);
  fs::current_path(cwd);
  EXPECT_TRUE(fs::exists(dir_ / "STDERR"));
}

TEST_F(EventLog, NameLengthLimit) {
  if (ranInFreshProcess()) return;
  std::string base = (dir_ / "").string();
  std::string name127 = base + std::string(127 - base.size(), 'n');
  std::string name128 = base + std::string(128 - base.size(), 'm');
  ASSERT_EQ(name127.size(), 127u);
  EXPECT_EQ(cnaSetEventLogFile(name127.c_str()), 0u);
  EXPECT_EQ(cnaSetEventLogFile(name128.c_str()), 2u);
  EXPECT_FALSE(fs::exists(name128));
  char stored[256];
  ASSERT_EQ(cnaGetEventLogFileName(stored, sizeof stored), 0u);
  EXPECT_EQ(std::string(stored), name127);
}

TEST_F(EventLog, UnwritableFilesKeepThePreviousName) {
  if (ranInFreshProcess()) return;
  fs::path good = dir_ / "good.log";
  ASSERT_EQ(cnaSetEventLogFile(good.c_str()), 0u);
  const std::string bad[] = {dir_.string(), (dir_ / "missing" / "x.log").string(), "", "/dev/full"};
  for (const std::string& name : bad) {
    if (name == "/dev/full" && !fs::exists(name)) continue;
    EXPECT_EQ(cnaSetEventLogFile(name.c_str()), 12u) << name;
    char stored[256];
    ASSERT_EQ(cnaGetEventLogFileName(stored, sizeof stored), 0u);
    EXPECT_EQ(std::string(stored), good.string());
  }
  EXPECT_EQ(cnaSetEventLogFile(nullptr), 1u);
}

TEST_F(EventLog, UnopenableFileLosesTheLineSilently) {
  if (ranInFreshProcess()) return;
  fs::path path = openLog("gone.log", 0);
  fs::create_directory(path);  // the name now is a folder
  cnaLogError("u", 1, "lost");
  EXPECT_TRUE(fs::is_directory(path));
  fs::remove(path);
  cnaLogError("u", 2, "kept");
  std::vector<std::string> lines = readLines(path);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(afterStamp(lines[0]), "u(0002):kept");
}

TEST_F(EventLog, ArgumentChecks) {
  if (ranInFreshProcess()) return;
  char buffer[8] = "keep";
  EXPECT_EQ(cnaGetEventLogFileName(nullptr, 8), 1u);
  EXPECT_EQ(cnaGetEventLogFileName(buffer, 0), 1u);
  EXPECT_STREQ(buffer, "keep");
}

TEST_F(EventLog, ExportsAnswer21WhenTheProcessLockFails) {
  if (ranInFreshProcess()) return;
  fs::path path = dir_ / "locked.log";
  // A lock that cannot be taken: the take of a missing lock fails.
  wzLock* saved = gProcessLock;
  gProcessLock = nullptr;
  char buffer[8];
  uint32_t filter = 0;
  EXPECT_EQ(cnaSetEventLogFile(path.c_str()), 21u);
  EXPECT_EQ(cnaGetEventLogFileName(buffer, sizeof buffer), 21u);
  EXPECT_EQ(cnaSetEventLogFilter(0), 21u);
  EXPECT_EQ(cnaGetEventLogFilter(&filter), 21u);
  gProcessLock = saved;
  EXPECT_FALSE(fs::exists(path));
}

TEST(LogTimeStamp, BufferSizes) {
  char buffer[32];
  EXPECT_EQ(cnaGetLogTimeStamp(nullptr, 20), nullptr);
  EXPECT_EQ(cnaGetLogTimeStamp(buffer, 0), nullptr);
  for (uint32_t size : {1u, 5u, 12u}) {
    std::memset(buffer, 'X', sizeof buffer);
    EXPECT_EQ(cnaGetLogTimeStamp(buffer, size), buffer);
    EXPECT_STREQ(buffer, "") << size;
    EXPECT_EQ(buffer[1], 'X') << size;
  }
  std::memset(buffer, 'X', sizeof buffer);
  ASSERT_EQ(cnaGetLogTimeStamp(buffer, 13), buffer);
  EXPECT_TRUE(std::regex_match(buffer, std::regex(R"(\d\d:\d\d:\d\d\.\d{3})"))) << buffer;
  EXPECT_EQ(buffer[14], 'X');
}

TEST(ReFormat, BuildsAFormatText) {
  char* built = cnaReFormat("C:\\x\\unit", 3, "value %d");
  ASSERT_NE(built, nullptr);
  EXPECT_EQ(afterStamp(built), "unit(0003):value %d");
  std::free(built);
  built = cnaReFormat(nullptr, 3, "only %s");
  ASSERT_NE(built, nullptr);
  EXPECT_EQ(afterStamp(built), "only %s");
  std::free(built);
}

}  // namespace
