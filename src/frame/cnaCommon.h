// Shared by every unit of the library: the public header and the export macro.
#pragma once

#include "netMIVOAPI.h"

#include <cstddef>
#include <cstdint>

// Marks a definition as one of the interface's exports. Whether it is really
// exported is decided by netMIVOAPI.def alone.
#define CNA_EXPORT extern "C" __attribute__((visibility("default")))

// The one answer of a function or back-end operation that is not built yet:
// a placeholder sits beside its owner's declaration and answers this (29),
// never success. A back-end table leaves such an operation null and its
// front end answers the same.
constexpr CNA_STATUS kCnaNotBuiltYet = CNA_STATUS_NOT_SUPPORTED;
