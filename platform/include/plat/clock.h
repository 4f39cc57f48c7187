// The platform clock. Every sleep and tick of the system goes through here, so
// the simulated host can run time faster (scale 0: sleeps return at once and
// advance a virtual clock by their full length, so time-outs still expire).
#pragma once

#include <cstdint>
#include <ctime>

namespace plat {

constexpr uint32_t kInfinite = 0xFFFFFFFFu;

// Milliseconds since the process started, from a steady clock plus the time
// that scaled sleeps skipped. Wraps like a 32-bit tick count.
uint32_t tickCount();
// Sleeps ms milliseconds of host time (really sleeps ms * scale).
void sleepMs(uint32_t ms);
// 1 real time (default), 0 no real waiting; in between, proportionally faster.
void setTimeScale(double scale);
double timeScale();
// The real wait for a time-out of ms host milliseconds (kInfinite stays so).
uint32_t scaledTimeoutMs(uint32_t ms);
// Records that a wait of ms host milliseconds expired after scaledTimeoutMs.
void advanceVirtualMs(uint32_t ms);

// The local (wall-clock) time of seconds since the epoch, thread-safe.
bool localTime(std::time_t seconds, std::tm* out);

}  // namespace plat
