// A host fixture with the library loaded and cache-data mode on; the cache is
// deleted and the mode switched off again afterwards.
#pragma once

#include "TestHost.h"

class CacheModeHost : public TestHost {
 protected:
  void SetUp() override;
  void TearDown() override;
};
