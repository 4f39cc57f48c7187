// A host fixture with the library loaded and cache-data mode on; the cache is
// deleted, the mode switched off and the API feature word put back afterwards.
#pragma once

#include "TestHost.h"

#include <cstdint>

class CacheModeHost : public TestHost {
 protected:
  void SetUp() override;
  void TearDown() override;
  // A handle of the cached adapter with this serial number, 0 when none.
  static uint32_t openAdapterBySerial(const char* serial);

 private:
  uint32_t features_ = 0;
};
