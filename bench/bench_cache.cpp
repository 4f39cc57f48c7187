// Refresh of the cache of CNA ports on hosts of 32 and 128 device-management
// ports (16 and 64 two-port Dravent adapters with their NIC functions, so no
// port is dropped and every record is enriched), beside the child runs that
// refresh makes; one wznic.exe run beside a fork and exec of a program that
// exits at once.
#include "cnaMVCache.h"
#include "childClock.h"
#include "floors.h"
#include "netMIVOAPI.h"
#include "sim/SimHost.h"
#include "sim/hostCalls.h"
#include "sim/nicdriver.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

namespace {

void installHost(uint32_t ports) {
  static std::string dir;
  if (!dir.empty()) std::filesystem::remove_all(dir);
  dir = (std::filesystem::temp_directory_path() / ("bench_cache_" + std::to_string(ports))).string();
  std::filesystem::create_directories(dir);
  sim::SimHost h = sim::SimHost::create(dir);
  h.setTimeScale(0);
  sim::addNumberedDraventAdapters(h, ports / 2);
  h.install();
}

// Each refresh beside the child runs (wzvt.exe, wznic.exe) it makes, timed
// in the same refresh: child_ms is their wall time, x_child the refresh's
// wall time over it, so 1.25 means the library's own work adds a quarter.
// The host calls of a refresh are given per port: a refresh that asks each
// question once keeps them flat from 32 to 128 ports.
void BM_RefreshCacheData(benchmark::State& state) {
  installHost(static_cast<uint32_t>(state.range(0)));
  cnaLoadLibrary();
  cnaSetCacheDataMode(1);
  const uint32_t ports = static_cast<uint32_t>(state.range(0));
  auto& children = childclock::Recorder::instance();
  std::chrono::nanoseconds wall{0}, child{0};
  size_t runs = children.runs();
  const sim::HostCalls before = sim::hostCalls();
  for (auto _ : state) {
    children.start();
    auto from = std::chrono::steady_clock::now();
    CNA_STATUS st = cnaRefreshCacheData();
    wall += std::chrono::steady_clock::now() - from;
    child += children.stop();
    if (st != 0 || getCacheCNAPortList()->count != ports) {
      state.SkipWithError("the refresh did not build every port");
      break;
    }
  }
  const double n = static_cast<double>(state.iterations());
  const sim::HostCalls calls = sim::hostCalls() - before;
  auto perPort = [&](uint64_t count) { return static_cast<double>(count) / n / ports; };
  state.counters["wmi_queries_per_port"] = perPort(calls.wmiQueries);
  state.counters["wmi_next_per_port"] = perPort(calls.wmiNext);
  state.counters["host_reads_per_port"] = perPort(calls.hostReads());
  state.counters["child_runs_per_port"] = perPort(calls.childRuns);
  state.counters["child_ms"] = static_cast<double>(child.count()) / 1e6 / n;
  state.counters["child_runs"] = static_cast<double>(children.runs() - runs) / n;
  if (child.count() > 0) state.counters["x_child"] = static_cast<double>(wall.count()) / static_cast<double>(child.count());
  cnaDeleteCacheData();
  cnaSetCacheDataMode(0);
  cnaFreeLibrary();
}
BENCHMARK(BM_RefreshCacheData)->Arg(32)->Arg(128)->Unit(benchmark::kMillisecond);

void BM_ForkExecFloor(benchmark::State& state) { floors::forkExec(state); }
BENCHMARK(BM_ForkExecFloor)->Unit(benchmark::kMicrosecond);

// One wznic.exe run showing the parameters of one NIC instance. Each
// iteration also runs the fork-and-exec floor, so the two are timed under the
// same load of the machine: x_floor is the run over the floor.
void BM_WznicRun(benchmark::State& state) {
  installHost(static_cast<uint32_t>(state.range(0)));
  sim::read([](const sim::Node&) {});  // this process keeps the store open, as the library does
  const std::string tool = floors::selfFolder() + "/system32/wznic.exe";
  using Clock = std::chrono::steady_clock;
  Clock::duration run{0}, floor{0};
  for (auto _ : state) {
    auto t0 = Clock::now();
    if (floors::spawnWait({"/bin/true"}) != 0) return state.SkipWithError("/bin/true failed");
    auto t1 = Clock::now();
    if (floors::spawnWait({tool, "eth1", "-wparam", "--show"}) != 0) return state.SkipWithError("wznic.exe failed");
    auto t2 = Clock::now();
    floor += t1 - t0;
    run += t2 - t1;
    state.SetIterationTime(std::chrono::duration<double>(t2 - t1).count());
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["floor_us"] = std::chrono::duration<double, std::micro>(floor).count() / n;
  state.counters["x_floor"] = static_cast<double>(run.count()) / static_cast<double>(floor.count());
}
BENCHMARK(BM_WznicRun)->Arg(32)->Arg(128)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace

namespace {

// Count, open and close the first adapter from the cache of the default host.
void BM_CachedAdapterRound(benchmark::State& state) {
  std::string dir = (std::filesystem::temp_directory_path() / "bench_cache_round").string();
  std::filesystem::create_directories(dir);
  sim::SimHost::defaultHost(dir).setTimeScale(0).install();
  cnaLoadLibrary();
  cnaSetCacheDataMode(1);
  if (cnaRefreshCacheData() != 0) state.SkipWithError("the refresh failed");
  for (auto _ : state) {
    uint32_t count = 0, handle = 0;
    cnaGetNumberOfAdapters(&count);
    if (count == 0 || cnaOpenAdapter(0, &handle) != 0 || cnaCloseAdapter(handle) != 0) {
      state.SkipWithError("the cached adapter round failed");
      break;
    }
    benchmark::DoNotOptimize(count);
  }
  cnaDeleteCacheData();
  cnaSetCacheDataMode(0);
  cnaFreeLibrary();
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_CachedAdapterRound);

}  // namespace
