// Validating a 16 MiB combined image against the fastest plain read of every
// byte of the same buffer (a 32-bit byte sum the compiler vectorises), both in
// bytes per second.
#include "ImageFixtures.h"
#include "wzfuCardType.h"
#include "wzfuIlt.h"
#include "wzfuImageValidation.h"

#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdint>

namespace {

constexpr size_t kImageSize = 16u << 20;

const fixtures::Bytes& image16MiB() {
  static const fixtures::Bytes image = [] {
    const size_t firmware = kImageSize - 4096;
    return fixtures::imageFor(fixtures::r4vDevice())
        .region({0x97, fixtures::r4vFirmwareComponent(1, 2, 3, firmware), 1, 2, 3})
        .region({0x70, fixtures::trailerComponent(0, 1, 0, 0, 1024)})
        .minimumSize(kImageSize)
        .build();
  }();
  return image;
}

void BM_ValidateImage(benchmark::State& state) {
  const auto& bytes = image16MiB();
  const ImageSpan image(bytes.data(), bytes.size());
  for (auto _ : state) {
    wzfuImageVersions versions{};
    const WZFU_STATUS header = wzfuValidateILTImageHeader(fixtures::r4vDevice(), 0x1234, 0x5678, image);
    const int16_t cardType = ILT_R4VCardTypeList_GetMyCardTypeFromCardList(image, fixtures::r4vDevice(), 1, 2);
    const int8_t count = ValidateImageComponents(fixtures::r4vDevice(), 0x58, image, 2, cardType, &versions);
    if (header != 0 || count != 2) state.SkipWithError("image did not validate");
    benchmark::DoNotOptimize(versions);
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes.size()));
}
BENCHMARK(BM_ValidateImage);

// Blocks of a fixed length, so that gcc vectorises the sum at -O2 (a loop of
// unknown length stays scalar there).
uint32_t byteSum32(const uint8_t* p, size_t n) {
  constexpr size_t kBlock = 256;
  uint32_t sum = 0;
  size_t i = 0;
  for (; i + kBlock <= n; i += kBlock) {
    const uint8_t* q = p + i;
    uint32_t block = 0;
    for (size_t j = 0; j < kBlock; ++j) block += q[j];
    sum += block;
  }
  for (; i < n; ++i) sum += p[i];
  return sum;
}

void BM_ByteSum(benchmark::State& state) {
  const auto& bytes = image16MiB();
  for (auto _ : state) {
    benchmark::DoNotOptimize(bytes.data());
    uint32_t sum = byteSum32(bytes.data(), bytes.size());
    benchmark::DoNotOptimize(sum);
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes.size()));
}
BENCHMARK(BM_ByteSum);

}  // namespace
