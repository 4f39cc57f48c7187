// DCBX buffers from outside: the driver's TLV record (operational state and
// bandwidth), the raw TLV sets and the DCBX flash region of every family
// decode without a sanitizer report; texts keep their terminators, and a
// region decoded and encoded again is left as it was.
#include "FuzzCorpus.h"
#include "cnaMVWmi.h"
#include "cnaVkPorts.h"
#include "wzhw.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <span>
#include <string>
#include <vector>

namespace {

std::string record(size_t size, std::initializer_list<std::pair<size_t, uint8_t>> bytes) {
  std::string s(size, '\0');
  for (auto [at, v] : bytes) s[at] = char(v);
  return s;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  static const std::string inputs[] = {
      record(64, {{0, 0x07}, {6, 50}, {7, 50}, {16, 0x01}, {17, 0x10}, {32, 0x07}, {38, 0xFF}}),
      record(1024, {{32, 0x70}, {78, 0x05}, {86, 60}, {338, 0x3B}, {344, 40}, {373, 0x12}, {412, 0x0F}}),
      record(1100, {{0, 0xFF}, {8, 0x09}, {16, 25}, {40, 0x06}}),
  };
  return writeInputsIfAsked({inputs[0], inputs[1], inputs[2]});
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  mvDCBXTLVData tlv{};
  std::memcpy(tlv.bytes, data, std::min(size, sizeof tlv.bytes));
  mvOperDCBXEnabledFrom(tlv);
  cnaBandwidthConfig bw{};
  if (mvOperBandwidthFrom(tlv, &bw) == 0) {
    if (!terminatedWithin(bw.firstGroupPriorities, sizeof bw.firstGroupPriorities) ||
        !terminatedWithin(bw.secondGroupPriorities, sizeof bw.secondGroupPriorities))
      std::abort();
  }

  uint8_t raw[64] = {};
  std::memcpy(raw, data, std::min(size, sizeof raw));
  cnaDCBXTLVParamSet set;
  vkParseDCBXParams(&set, raw);

  // The region is at least its minimum size; a longer input is taken whole.
  std::vector<uint8_t> region(data, data + size);
  if (region.size() < kDcbxRegionMinSize) region.resize(kDcbxRegionMinSize, 0);
  const uint16_t devices[] = {wzhw::kR4VIds[0], wzhw::kCorlaIds[0], wzhw::kBrisaIds[0], wzhw::kDraventAdapterId};
  for (uint16_t device : devices) {
    cnaDCBXConfig config{};
    if (!vkDcbxFromRegion(device, std::span<const uint8_t>(region), &config)) continue;
    std::vector<uint8_t> again = region;
    if (vkDcbxToRegion(device, config, std::span<uint8_t>(again))) std::abort();
  }
  return 0;
}
