// Writes the fixture-built starting inputs when NETMIVO_FUZZ_WRITE_CORPUS names a
// directory (used with -runs=0).
#pragma once

#include "ImageFixtures.h"

#include <cstdlib>

inline int writeCorpusIfAsked(const char* set) {
  if (const char* dir = std::getenv("NETMIVO_FUZZ_WRITE_CORPUS")) fixtures::writeFuzzCorpus(dir, set);
  return 0;
}
