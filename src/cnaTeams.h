// The library's wrappers of the teaming client library.
#pragma once

#include "wzvtapi.h"

WZVT_STATUS cna_wzvt_library_init();
WZVT_STATUS cna_wzvt_library_cleanup();
WZVT_STATUS cna_wzvt_is_teaming_installed();

// Host-version tests.
bool isWindows6x();
bool isWindows62();
uint32_t TeamingSuppportOnWindows2012OrLater();
