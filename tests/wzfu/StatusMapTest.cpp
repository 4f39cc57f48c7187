#include "cnaWZFU.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct MapCase {
  uint32_t library;
  uint32_t interface;
};

// Every listed code and a sample of the unlisted ones around them.
constexpr MapCase kMapCases[] = {
    {0, 0},   {1, 49},  {2, 29},  {3, 51},  {4, 13},  {5, 32},  {6, 52},  {7, 53},  {8, 49},
    {9, 54},  {10, 61}, {11, 55}, {12, 56}, {13, 47}, {14, 57}, {15, 47}, {16, 58}, {17, 59},
    {18, 60}, {19, 61}, {20, 62}, {21, 63}, {22, 64}, {23, 65}, {24, 66}, {25, 67}, {26, 68},
    {27, 49}, {28, 49}, {29, 49}, {33, 49}, {34, 72}, {35, 73}, {36, 74}, {37, 75}, {38, 49},
    {39, 49}, {100, 49}, {0xFFFFFFFFu, 49},
};

class MapWZFUStatus : public ::testing::TestWithParam<MapCase> {};

TEST_P(MapWZFUStatus, GivesInterfaceStatus) {
  EXPECT_EQ(cnaMapWZFUStatus(GetParam().library), GetParam().interface) << "library status " << GetParam().library;
}

INSTANTIATE_TEST_SUITE_P(AllCodes, MapWZFUStatus, ::testing::ValuesIn(kMapCases),
                         [](const auto& info) { return "library_" + std::to_string(info.param.library); });

}  // namespace
