/*
 * Points the log slot of a registered device entry at a function that appends to one static list,
 * which the counting helpers then search for exact matches.
 */
#include "WzfuLogCapture.h"

#include <algorithm>

#include "wzfu.h"

namespace {
void captureLog(uint32_t level, const char* text) { WzfuLogCapture::lines().emplace_back(level, text); }
}  // namespace

std::vector<WzfuLogCapture::Line>& WzfuLogCapture::lines() {
  static std::vector<Line> caught;
  return caught;
}

void WzfuLogCapture::SetUp() {
  wzfuDeviceEntry entry{};
  entry.deviceID = 0xFFFE;
  entry.log = captureLog;
  ASSERT_TRUE(wzfuAddDevice(entry));
  ASSERT_GE(wzfuFindDevice(entry.deviceID), 0);
  // The list outlives a test, so it is emptied here, last, which also drops anything logged while
  // the entry was registered.
  lines().clear();
}

size_t WzfuLogCapture::count(uint32_t level, const std::string& line) {
  return size_t(std::count(lines().begin(), lines().end(), std::make_pair(level, line)));
}

size_t WzfuLogCapture::countText(const std::string& line) {
  return size_t(std::count_if(lines().begin(), lines().end(), [&](const Line& l) { return l.second == line; }));
}
