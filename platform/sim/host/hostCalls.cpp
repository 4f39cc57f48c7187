// The counts behind sim/hostCalls.h.
#include "sim/hostCalls.h"

#include <atomic>

namespace sim {
namespace {

constexpr int kKinds = 5;
std::atomic<uint64_t> gCounts[kKinds];  // constant-initialised: counted from the first static initialiser on

uint64_t count(HostCall kind) { return gCounts[static_cast<int>(kind)].load(std::memory_order_relaxed); }

}  // namespace

void countHostCall(HostCall kind) { gCounts[static_cast<int>(kind)].fetch_add(1, std::memory_order_relaxed); }

HostCalls hostCalls() {
  return {count(HostCall::WmiQuery), count(HostCall::WmiNext), count(HostCall::SetupApi),
          count(HostCall::RegistryRead), count(HostCall::ChildRun)};
}

}  // namespace sim
