// Per-port exports on a NIC-driver port: a cached getter, a live getter and
// a live setter, with 1 and 128 port handles open.
#include "cnaMVCache.h"
#include "netMIVOAPI.h"
#include "sim/SimHost.h"
#include "sim/model.h"
#include "sim/nicfeatures.h"
#include "wzhw.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

// One R4V adapter, a cache of its ports, and `handles` handles open on port 0.
class PortBench {
 public:
  explicit PortBench(uint32_t handles) {
    dir_ = (std::filesystem::temp_directory_path() / ("bench_ports_" + std::to_string(handles))).string();
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    sim::AdapterSpec desc = sim::makeAdapter(wzhw::kR4VIds[0], "R4VB0001", 2);
    sim::SimHost h = sim::SimHost::create(dir_);
    h.setTimeScale(0);
    h.addR4VAdapter(desc);
    for (auto& p : desc.ports) sim::useDriverParams(h, p.name);
    h.install();
    cnaLoadLibrary();
    cnaSetCacheDataMode(1);
    cnaRefreshCacheData();
    CNA_HANDLE adapter = 0;
    cnaOpenAdapter(0, &adapter);
    for (uint32_t i = 0; i < handles; ++i) {
      CNA_HANDLE port = 0;
      if (cnaOpenPortByAdapter(adapter, 0, &port) == 0) ports_.push_back(port);
    }
    cnaCloseAdapter(adapter);
  }
  ~PortBench() {
    for (CNA_HANDLE p : ports_) cnaClosePort(p);
    cnaDeleteCacheData();
    cnaSetCacheDataMode(0);
    cnaFreeLibrary();
    std::filesystem::remove_all(dir_);
  }
  // The first handle opened; the others stay open beside it in the table.
  CNA_HANDLE port() const { return ports_.empty() ? 0 : ports_.front(); }
  bool ok() const { return !ports_.empty(); }

 private:
  std::string dir_;
  std::vector<CNA_HANDLE> ports_;
};

void BM_CachedJumboFramesConfig(benchmark::State& state) {
  PortBench b(static_cast<uint32_t>(state.range(0)));
  if (!b.ok()) return state.SkipWithError("no port opened");
  cnaJumboFramesConfig j{};
  for (auto _ : state) benchmark::DoNotOptimize(cnaGetJumboFramesConfig(b.port(), &j));
}
BENCHMARK(BM_CachedJumboFramesConfig)->Arg(1)->Arg(128);

void BM_LiveTransmitBufferCount(benchmark::State& state) {
  PortBench b(static_cast<uint32_t>(state.range(0)));
  if (!b.ok()) return state.SkipWithError("no port opened");
  uint32_t v = 0;
  for (auto _ : state) benchmark::DoNotOptimize(cnaGetTransmitBufferCount(b.port(), &v, 1));
}
BENCHMARK(BM_LiveTransmitBufferCount)->Arg(1)->Arg(128)->Unit(benchmark::kMicrosecond);

void BM_SetPortVLANID(benchmark::State& state) {
  PortBench b(static_cast<uint32_t>(state.range(0)));
  if (!b.ok()) return state.SkipWithError("no port opened");
  uint32_t id = 0;
  for (auto _ : state) benchmark::DoNotOptimize(cnaSetPortVLANID_V2(b.port(), 1 + (id++ % 100), 0));
}
BENCHMARK(BM_SetPortVLANID)->Arg(1)->Arg(128)->Unit(benchmark::kMicrosecond);

}  // namespace
