// Catches the flash-update library's log lines with their levels through a
// device entry's log slot, for tests of the words and levels it writes.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

class WzfuLogCapture : public ::testing::Test {
 public:
  using Line = std::pair<uint32_t, std::string>;
  // The lines caught since SetUp.
  static std::vector<Line>& lines();

 protected:
  void SetUp() override;
  // How often line was written at level.
  static size_t count(uint32_t level, const std::string& line);
  // How often line was written at any level.
  static size_t countText(const std::string& line);
};
