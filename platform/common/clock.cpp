// The host clock: a steady clock (wall-clock changes and CPU time play no
// part) plus the milliseconds that scaled sleeps and waits skipped.
#include "plat/clock.h"

#include <atomic>
#include <chrono>
#include <cmath>
#include <thread>

namespace plat {
namespace {

using SteadyClock = std::chrono::steady_clock;

const SteadyClock::time_point gStart = SteadyClock::now();
std::atomic<uint64_t> gVirtualMs{0};
std::atomic<double> gScale{1.0};

uint64_t realMsSinceStart() {
  return static_cast<uint64_t>(
      std::chrono::duration_cast<std::chrono::milliseconds>(SteadyClock::now() - gStart).count());
}

}  // namespace

uint32_t tickCount() {
  return static_cast<uint32_t>(realMsSinceStart() + gVirtualMs.load());
}

void setTimeScale(double scale) {
  if (!(scale >= 0.0)) scale = 0.0;  // NaN and negatives: no real waiting
  if (scale > 1.0) scale = 1.0;
  gScale.store(scale);
}

double timeScale() { return gScale.load(); }

uint32_t scaledTimeoutMs(uint32_t ms) {
  if (ms == kInfinite) return kInfinite;
  double scale = gScale.load();
  if (scale >= 1.0) return ms;
  return static_cast<uint32_t>(std::llround(static_cast<double>(ms) * scale));
}

void advanceVirtualMs(uint32_t ms) {
  if (ms == kInfinite) return;
  uint32_t real = scaledTimeoutMs(ms);
  if (ms > real) gVirtualMs.fetch_add(ms - real);
}

void sleepMs(uint32_t ms) {
  uint32_t real = scaledTimeoutMs(ms);
  if (real == kInfinite) {
    for (;;) std::this_thread::sleep_for(std::chrono::hours(24));
  }
  if (real > 0) std::this_thread::sleep_for(std::chrono::milliseconds(real));
  advanceVirtualMs(ms);
}

}  // namespace plat
