// A whole update and read-back of a 16 MiB image into a simulated R4V
// adapter, beside writing and reading the same bytes to a file. The
// engines' pauses go through the platform clock at time scale 0.
#include <benchmark/benchmark.h>

#include "FlashUpdateFixtures.h"
#include "netMIVOAPI.h"
#include "sim/SimFlash.h"
#include "sim/SimHost.h"
#include "wzhw.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr size_t kImageBytes = 16u << 20;
constexpr const char* kSerial = "R4VBENCH01";

fixtures::Bytes benchImage(uint8_t minor) {
  fixtures::FamilyImageSpec image{wzhw::kR4VIds[0], 0x54, 4, minor, 1};
  image.firmwareSize = kImageBytes - (64u << 10);
  image.minimumSize = kImageBytes;
  return fixtures::familyImage(image);
}

std::string tempDir() {
  std::string t = (fs::temp_directory_path() / "netmivo-bench-XXXXXX").string();
  return ::mkdtemp(t.data()) ? t : std::string();
}

// A host with one R4V adapter whose flash holds an earlier image, the
// library loaded in cache-data mode, and the adapter open.
struct Host {
  std::string dir = tempDir();
  uint32_t adapter = 0;
  Host() {
    sim::SimHost h = sim::SimHost::create(dir);
    sim::AdapterSpec a = sim::makeAdapter(wzhw::kR4VIds[0], kSerial, 2);
    a.chipRevision = 0x54;
    h.addR4VAdapter(a);
    fixtures::addFlash(h, kSerial, fixtures::flashHolding(benchImage(8), "040801"));
    h.setTimeScale(0).install();
    cnaLoadLibrary();
    cnaSetCacheDataMode(1);
    cnaRefreshCacheData();
    cnaOpenAdapter(0, &adapter);
  }
  ~Host() {
    cnaCloseAdapter(adapter);
    cnaDeleteCacheData();
    cnaFreeLibrary();
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
  void forgetWrites() {
    sim::update([](sim::Node& root) {
      if (sim::Node* a = sim::findAdapterBySerial(root, kSerial))
        if (sim::Node* f = a->child("flash")) f->removeIf([](const sim::Node& n) { return n.name == "write"; });
    });
  }
};

void BM_UpdateAndPostValidate16MiB(benchmark::State& state) {
  Host host;
  const fixtures::Bytes image = benchImage(13);
  for (auto _ : state) {
    const CNA_STATUS st =
        cnaLoadFlashImageBufferV3(host.adapter, image.data(), uint32_t(image.size()), 0, 0, 1, nullptr);
    if (st != 0) {
      state.SkipWithError("update failed");
      break;
    }
    state.PauseTiming();
    host.forgetWrites();
    state.ResumeTiming();
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(image.size()));
}

void BM_WriteAndReadFile16MiB(benchmark::State& state) {
  const std::string dir = tempDir();
  const std::string path = dir + "/image.bin";
  const fixtures::Bytes image = benchImage(13);
  std::vector<uint8_t> back(image.size());
  for (auto _ : state) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    std::fwrite(image.data(), 1, image.size(), f);
    std::fclose(f);
    f = std::fopen(path.c_str(), "rb");
    benchmark::DoNotOptimize(std::fread(back.data(), 1, back.size(), f));
    std::fclose(f);
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(image.size()));
  std::error_code ec;
  fs::remove_all(dir, ec);
}

}  // namespace

BENCHMARK(BM_UpdateAndPostValidate16MiB)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_WriteAndReadFile16MiB)->Unit(benchmark::kMillisecond);
