// A 16 MiB flash region written through the NIC library stand-in and read
// back, beside writing and reading the same bytes to a file.
#include "floors.h"
#include "sim/SimFlash.h"
#include "sim/SimHost.h"
#include "sim/model.h"
#include "wzhw.h"
#include "wztools.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <string>

namespace {

constexpr uint32_t kRegion = 0x30;
constexpr size_t kBytes = 16u << 20;

std::string benchFolder() {
  return (std::filesystem::temp_directory_path() / "bench_flash").string();
}

sim::Bytes pattern(uint8_t seed) {
  sim::Bytes b(kBytes);
  for (size_t i = 0; i < b.size(); ++i) b[i] = static_cast<uint8_t>(i * 31 + seed);
  return b;
}

void BM_FileWriteReadFloor(benchmark::State& state) {
  std::filesystem::create_directories(benchFolder());
  const std::string path = benchFolder() + "/floor.bin";
  sim::Bytes out = pattern(1), in(kBytes);
  for (auto _ : state) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f || std::fwrite(out.data(), 1, out.size(), f) != out.size()) return state.SkipWithError("write failed");
    std::fclose(f);
    f = std::fopen(path.c_str(), "rb");
    if (!f || std::fread(in.data(), 1, in.size(), f) != in.size()) return state.SkipWithError("read failed");
    std::fclose(f);
    benchmark::DoNotOptimize(in.data());
    ++out[0];
  }
  std::remove(path.c_str());
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kBytes) * 2);
}
BENCHMARK(BM_FileWriteReadFloor)->Unit(benchmark::kMillisecond);

// Argument 0: each write changes one byte of the region; 1: every byte
// changes (two patterns in turn), so no page of the store is left as it was.
void BM_FlashRegionWriteRead(benchmark::State& state) {
  std::filesystem::remove_all(benchFolder());
  std::filesystem::create_directories(benchFolder());
  sim::AdapterSpec desc = sim::makeAdapter(wzhw::kR4VIds[0], "R4VF0001", 2);
  sim::SimHost h = sim::SimHost::create(benchFolder());
  h.setTimeScale(0);
  h.addR4VAdapter(desc);
  sim::addFlashRegion(h, desc.serial, kRegion, sim::Bytes(kBytes, 0xFF));
  h.install();
  WZ_HANDLE port = 0;
  if (wz_open_handle(desc.ports[0].name.c_str(), &port, 0, 0, 0) != WZ_STATUS_SUCCESS)
    return state.SkipWithError("no port");
  const bool everyByte = state.range(0) != 0;
  sim::Bytes out = pattern(2), other = pattern(3), in(kBytes);
  for (auto _ : state) {
    if (wz_r4v_write_flash_region(port, kRegion, uint32_t(kBytes), out.data()) != WZ_STATUS_SUCCESS ||
        wz_r4v_read_flash_region(port, kRegion, uint32_t(kBytes), in.data()) != WZ_STATUS_SUCCESS)
      return state.SkipWithError("flash access failed");
    benchmark::DoNotOptimize(in.data());
    if (everyByte)
      out.swap(other);
    else
      ++out[0];
  }
  wz_close_handle(port);
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kBytes) * 2);
}
BENCHMARK(BM_FlashRegionWriteRead)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
