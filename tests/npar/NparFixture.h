// Partitioned adapters of each R4V-generation family (two ports each) with
// the library loaded, and the helpers the NPAR suites share.
#pragma once

#include "../vkports/VkPortFixture.h"
#include "cnaNPARWrapper.h"
#include "netMIVOAPI.h"
#include "sim/SimFlash.h"
#include "sim/npar.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>


// Another thread can take the access mutex (other processes of the suite
// may hold it for a moment; a mutex left taken here hangs the test).
inline void expectFreeForAnotherThread(void* mutex) {
  std::thread other([&] {
    EXPECT_EQ(cnaLockNetMIVOAccessMutex(mutex, 0xFFFFFFFF), 0u);
    cnaUnlockNetMIVOAccessMutex(mutex);
  });
  other.join();
}

class NparTest : public LoadedVkPortTest {
 protected:
  sim::SimHost buildHost(const std::string& folder) override {
    sim::SimHost h = VkPortTest::buildHost(folder);
    h.setTimeScale(0);
    for (const auto& a : specs_) sim::addNpar(h, a.serial, sim::defaultNpar());
    return h;
  }
  // The management function of a family's adapter: its first port.
  const char* fn(Fam f = R4V) const { return dev(f).c_str(); }
  const std::string& serial(Fam f) const { return specs_[f].serial; }
};
