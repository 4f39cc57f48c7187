// Cost of the frame's hot paths: resolving a handle under the process lock
// with few or many handles open (beside the mutex-plus-copy floor), and
// writing one event-log line.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <unistd.h>
#include <vector>

#include "cnaHandles.h"
#include "cnaRecords.h"
#include "floors.h"
#include "netMIVOAPI.h"

#define CNA_LOG_UNIT "bench"
#include "cnaLog.h"

namespace {

void BM_MutexCopyFloor(benchmark::State& state) { floors::mutexCopy(state); }
BENCHMARK(BM_MutexCopyFloor);

// Opens n port handles and resolves the last one: the cost must not grow
// with the number open.
void BM_PortHandleLookup(benchmark::State& state) {
  cnaDeleteCacheHandles();
  portData record{};
  std::vector<uint32_t> handles(static_cast<size_t>(state.range(0)));
  for (auto& h : handles) cnaCreatePortHandle(&h, &record);
  const uint32_t last = handles.back();
  for (auto _ : state) {
    portData* p = nullptr;
    benchmark::DoNotOptimize(cnaParsePortHandle(last, &p));
    benchmark::DoNotOptimize(p);
  }
  cnaDeleteCacheHandles();
}
BENCHMARK(BM_PortHandleLookup)->Arg(1)->Arg(100)->Arg(1000);

// One line written to the event-log file (opened and closed per line).
void BM_EventLogLine(benchmark::State& state) {
  std::string path = "/tmp/netmivo-bench-" + std::to_string(getpid()) + ".log";
  cnaSetEventLogFile(path.c_str());
  cnaSetEventLogFilter(0);
  for (auto _ : state) LOG_ERROR("error locking gProcessLock %d", 21);
  cnaSetEventLogFilter(5);
  std::remove(path.c_str());
}
BENCHMARK(BM_EventLogLine);

// A line below the filter costs only the level check.
void BM_FilteredLogLine(benchmark::State& state) {
  cnaSetEventLogFilter(3);
  for (auto _ : state) LOG_TRACE("filtered %d", 1);
  cnaSetEventLogFilter(5);
}
BENCHMARK(BM_FilteredLogLine);

}  // namespace
