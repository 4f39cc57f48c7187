// A host fixture with the library loaded and cache-data mode on; the cache is
// deleted, the mode switched off and the API feature word put back afterwards.
#pragma once

#include "TestHost.h"

#include <cstdint>

class CacheModeHost : public TestHost {
 protected:
  void SetUp() override;
  void TearDown() override;

 private:
  uint32_t features_ = 0;
};
