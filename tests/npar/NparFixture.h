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

#include "plat/clock.h"

// Another thread takes the access mutex within 10 s of real time (other
// processes of the suite may hold it for a moment).
inline void expectFreeForAnotherThread(void* mutex) {
  const double scale = plat::timeScale();
  plat::setTimeScale(1);
  std::thread other([&] {
    EXPECT_EQ(cnaLockNetMIVOAccessMutex(mutex, 10000), 0u);
    cnaUnlockNetMIVOAccessMutex(mutex);
  });
  other.join();
  plat::setTimeScale(scale);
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
