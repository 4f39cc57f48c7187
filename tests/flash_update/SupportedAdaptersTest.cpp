// The adapters an image file is meant for and the chip revisions it names.
#include "ImageFixtures.h"
#include "netMIVOAPI.h"
#include "wzhw.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using fixtures::Bytes;
using fixtures::CardEntry;

struct Result {
  CNA_STATUS status = 0;
  std::vector<std::vector<uint32_t>> records;  // device, vendor, subsystem device, subsystem vendor
  std::string chips;
};

Result query(const Bytes& image, int revision) {
  Result r;
  wzfuSupportedAdapter* list = nullptr;
  uint32_t count = 0;
  char* chips = nullptr;
  switch (revision) {
    case 1: r.status = cnaGetFlashImageSupportedAdapters(&list, &count, image.data(), uint32_t(image.size())); break;
    case 2:
      r.status = cnaGetFlashImageSupportedAdaptersV2(&list, &count, &chips, image.data(), uint32_t(image.size()));
      break;
    default:
      r.status = cnaGetFlashImageSupportedAdaptersV3(&list, &count, &chips, image.data(), uint32_t(image.size()));
  }
  for (uint32_t i = 0; i < count; ++i)
    r.records.push_back({list[i].deviceID, list[i].vendorID, list[i].subsysDeviceID, list[i].subsysVendorID});
  if (chips) r.chips = chips;
  if (list) cnaFreeMem(list);
  if (chips) cnaFreeMem(chips);
  return r;
}

const uint16_t V = wzhw::kVendorId;

TEST(SupportedAdapters, RecordsComeFromTheCardTypeLists) {
  const Bytes defaultAndOther = fixtures::ImageBuilder()
                                    .cardList(0, {{V, 0x8020}})
                                    .cardList(3, {{V, 0x8021, 0x1111, 0x2222}, {V, 0x8022}})
                                    .region({0x72, Bytes(64, 0)})
                                    .build();
  const Bytes onlyDefault = fixtures::ImageBuilder().cardList(0, {{V, 0x8020}}).region({0x72, Bytes(64, 0)}).build();
  const Bytes twice = fixtures::ImageBuilder()
                          .cardList(0, {{V, 0x8020}})
                          .cardList(1, {{V, 0x8030}})
                          .cardList(2, {{V, 0x8030}})
                          .region({0x72, Bytes(64, 0)})
                          .build();
  struct Case {
    const char* name;
    Bytes image;
    std::vector<std::vector<uint32_t>> records;
  } cases[] = {
      {"the default list is left out beside others", defaultAndOther,
       {{0x8021, V, 0x2222, 0x1111}, {0x8022, V, 0xFFFF, 0xFFFF}}},
      {"the only list is the default list", onlyDefault, {{0x8020, V, 0xFFFF, 0xFFFF}}},
      {"an entry of two lists once", twice, {{0x8030, V, 0xFFFF, 0xFFFF}}},
  };
  for (const Case& c : cases) {
    for (int revision : {1, 2, 3}) {
      const Result r = query(c.image, revision);
      EXPECT_EQ(r.status, 0u) << c.name << " V" << revision;
      EXPECT_EQ(r.records, c.records) << c.name << " V" << revision;
    }
  }
}

TEST(SupportedAdapters, ChipRevisionsTheImageCarriesFirmwareFor) {
  struct Case {
    const char* name;
    Bytes image;
    const char* chips;
  } cases[] = {
      {"R4V firmware of both generations",
       fixtures::imageFor(wzhw::kR4VIds[0]).region({0x74, Bytes(64, 0)}).region({0x97, Bytes(64, 0)}).build(),
       "B0, C0"},
      {"Dravent FC firmware", fixtures::imageFor(wzhw::kDraventAdapterId).region({0x01, Bytes(64, 0)}).build(),
       "A0, A1, B0"},
      {"revisions of the records",
       fixtures::imageFor(wzhw::kBrisaIds[0])
           .region({0x97, Bytes(64, 0), 0, 0, 0, 0, 0x5C})
           .region({0x97, Bytes(64, 0), 0, 0, 0, 0, 0x61})
           .build(),
       "D0, 0x61"},
      {"no revision at all", fixtures::imageFor(wzhw::kBrisaIds[0]).region({0x72, Bytes(64, 0)}).build(), "UNKNOWN"},
  };
  for (const Case& c : cases) {
    const Result r = query(c.image, 2);
    EXPECT_EQ(r.status, 0u) << c.name;
    EXPECT_EQ(r.chips, c.chips) << c.name;
  }
}

TEST(SupportedAdapters, FibreChannelFirmwareFilesByTheirMarker) {
  auto file = [](const std::string& marker) {
    Bytes b(4096, 0x20);
    std::memcpy(b.data() + 1000, marker.data(), marker.size());
    return b;
  };
  const Result first = query(file("KTP07xx Firmware"), 3);
  EXPECT_EQ(first.status, 0u);
  EXPECT_EQ(first.records, (std::vector<std::vector<uint32_t>>{{0x0706, V, 0xFFFF, 0xFFFF}, {0x0707, V, 0xFFFF, 0xFFFF}}));
  EXPECT_EQ(first.chips, "NA");
  const Result second = query(file("KTP09xxBFirmware"), 3);
  EXPECT_EQ(second.records.size(), 1u);
  EXPECT_EQ(second.chips, "NA");
  // Neither an image with a layout table nor such a file.
  for (int revision : {1, 2, 3}) EXPECT_EQ(query(file("KTP08xx Firmware"), revision).status, 67u) << revision;
  // The marker must fit inside the file.
  Bytes cut = file("");
  std::memcpy(cut.data() + cut.size() - 15, "KTP07xx Firmwar", 15);
  EXPECT_EQ(query(cut, 3).status, 67u);
}

TEST(SupportedAdapters, NullOutPointers) {
  const Bytes image = fixtures::imageFor(wzhw::kR4VIds[0]).region({0x72, Bytes(64, 0)}).build();
  uint32_t count = 0;
  wzfuSupportedAdapter* list = nullptr;
  EXPECT_EQ(cnaGetFlashImageSupportedAdapters(nullptr, &count, image.data(), uint32_t(image.size())), 1u);
  EXPECT_EQ(cnaGetFlashImageSupportedAdaptersV2(&list, nullptr, nullptr, image.data(), uint32_t(image.size())), 1u);
  EXPECT_EQ(cnaGetFlashImageSupportedAdaptersV3(&list, &count, nullptr, image.data(), uint32_t(image.size())), 49u);
}

}  // namespace
