// Shared by every unit of the library: the public header and the export macro.
#pragma once

#include "netMIVOAPI.h"

#include <cstddef>
#include <cstdint>

// Marks a definition as one of the interface's exports. Whether it is really
// exported is decided by netMIVOAPI.def alone.
#define CNA_EXPORT extern "C" __attribute__((visibility("default")))
