// Per-port exports on a NIC-driver port: a cached getter and a live getter
// with 1 and 128 port handles open (beside the mutex-plus-copy floor), and a
// live setter on hosts of 2 and 128 ports.
#include "cnaMVCache.h"
#include "floors.h"
#include "netMIVOAPI.h"
#include "sim/SimHost.h"
#include "sim/model.h"
#include "sim/nicfeatures.h"
#include "wzhw.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// `adapters` two-port R4V adapters, a cache of their ports, and `handles`
// handles open on the first port.
class PortBench {
 public:
  explicit PortBench(uint32_t handles, uint32_t adapters = 1) {
    dir_ = (std::filesystem::temp_directory_path() /
            ("bench_ports_" + std::to_string(handles) + "_" + std::to_string(adapters)))
               .string();
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    sim::SimHost h = sim::SimHost::create(dir_);
    h.setTimeScale(0);
    for (uint32_t i = 0; i < adapters; ++i) {
      char serial[16];
      std::snprintf(serial, sizeof serial, "R4VB%04u", i + 1);
      sim::AdapterSpec desc = sim::makeAdapter(wzhw::kR4VIds[0], serial, 2);
      h.addR4VAdapter(desc);
      for (auto& p : desc.ports) sim::useDriverParams(h, p.name);
    }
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

void BM_MutexCopyFloor(benchmark::State& state) { floors::mutexCopy(state); }
BENCHMARK(BM_MutexCopyFloor);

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

// The argument is the number of ports of the host.
void BM_SetPortVLANID(benchmark::State& state) {
  PortBench b(1, static_cast<uint32_t>(state.range(0)) / 2);
  if (!b.ok()) return state.SkipWithError("no port opened");
  uint32_t id = 0;
  for (auto _ : state) benchmark::DoNotOptimize(cnaSetPortVLANID_V2(b.port(), 1 + (id++ % 100), 0));
}
BENCHMARK(BM_SetPortVLANID)->Arg(2)->Arg(128)->Unit(benchmark::kMicrosecond);

}  // namespace
