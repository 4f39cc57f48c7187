// A host fixture with the library loaded and cache-data mode on; the cache is
// deleted and the mode switched off again afterwards.
#pragma once

#include "TestHost.h"

#include <cstdint>

class CacheModeHost : public TestHost {
 protected:
  void SetUp() override;
  void TearDown() override;
  // A handle of the cached adapter with this serial number, 0 when none.
  static uint32_t openAdapterBySerial(const char* serial);
};
