// The event dispatch of a running port test: one status event posted the way
// a loopback iteration posts it (status copied under the lock, record
// allocated, every registered callback called under gProcessLock), to one
// and to eight callbacks, beside the floor of calling the same callback
// straight through a function pointer.
#include "cnaHandles.h"
#include "cnaPortTests.h"
#include "netMIVOAPI.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <utility>

namespace {

// What a callback does: copy what it needs out of the library's record.
cnaEventRecord gLast;

template <int N>
void callback(cnaEventRecord* e) {
  std::memcpy(&gLast, e, sizeof gLast);
  benchmark::ClobberMemory();
}

template <int... I>
constexpr cnaEventCallback kCallbacks[] = {callback<I>...};
constexpr auto& kEight = kCallbacks<0, 1, 2, 3, 4, 5, 6, 7>;

void BM_BareCallback(benchmark::State& state) {
  cnaEventRecord event{};
  event.type = CNA_EVENT_TEST_STATUS;
  cnaEventCallback volatile fn = kEight[0];
  for (auto _ : state) fn(&event);
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_BareCallback);

void BM_TestStatusEventDispatch(benchmark::State& state) {
  const int callbacks = static_cast<int>(state.range(0));
  for (int i = 0; i < callbacks; ++i) cnaRegisterForEvent(CNA_EVENT_TEST_STATUS, kEight[i]);
  testCfg cfg{};
  cfg.TestID = CNA_PORT_TEST_EXTERNAL_LOOPBACK;
  uint32_t test = 0;
  if (cnaNewTestRecord("bench", &cfg, CNA_BACKEND_NICDRV, &test) != 0) {
    state.SkipWithError("no test record");
    return;
  }
  for (auto _ : state) cnaPostTestStatus(test);
  state.SetItemsProcessed(state.iterations());
  state.counters["callbacks/s"] =
      benchmark::Counter(double(state.iterations()) * callbacks, benchmark::Counter::kIsRate);
  cnaDeleteHandle(test);
  for (int i = 0; i < callbacks; ++i) cnaUnRegisterForEvent(CNA_EVENT_TEST_STATUS, kEight[i]);
}
BENCHMARK(BM_TestStatusEventDispatch)->Arg(1)->Arg(8);

}  // namespace
