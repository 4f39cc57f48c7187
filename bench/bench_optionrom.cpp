// Walking an option-ROM chain (walks and images per second) against a plain
// byte sum of the same buffer (bytes per second).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "wzfuOptionRom.h"

namespace {

// A boot-code region of `count` images of `units` 512-byte units each.
std::vector<uint8_t> makeChain(size_t count, uint16_t units) {
  std::vector<uint8_t> buf(count * units * 512, 0x5A);
  for (size_t n = 0; n < count; ++n) {
    uint8_t* im = buf.data() + n * units * 512;
    im[0] = 0x55, im[1] = 0xAA, im[2] = uint8_t(units);
    im[0x18] = 0x1C, im[0x19] = 0;
    uint8_t* p = im + 0x1C;
    std::memcpy(p, "PCIR", 4);
    p[6] = 0x11, p[7] = 0x07;
    p[0x10] = uint8_t(units & 0xFF), p[0x11] = uint8_t(units >> 8);
    p[0x14] = n % 2 ? 3 : 0;
    p[0x15] = n + 1 == count ? 0x80 : 0;
  }
  return buf;
}

void BM_FindChainEnd(benchmark::State& state) {
  auto buf = makeChain(size_t(state.range(0)), 128);
  for (auto _ : state) benchmark::DoNotOptimize(FindChainEnd(buf, 0));
  // The walk reads each image's headers only, so it is counted in walks and
  // in images visited, not in the bytes it jumps over.
  state.counters["walks"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["images"] = benchmark::Counter(double(state.iterations()) * double(state.range(0)), benchmark::Counter::kIsRate);
}

void BM_ByteSum(benchmark::State& state) {
  auto buf = makeChain(size_t(state.range(0)), 128);
  for (auto _ : state) {
    uint32_t sum = 0;
    for (uint8_t b : buf) sum += b;
    benchmark::DoNotOptimize(sum);
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(buf.size()));
}

}  // namespace

BENCHMARK(BM_FindChainEnd)->Arg(2)->Arg(4)->Arg(16);
BENCHMARK(BM_ByteSum)->Arg(2)->Arg(4)->Arg(16);
