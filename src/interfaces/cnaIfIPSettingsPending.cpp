// The IP settings of a host interface through WMI are not built yet.
#include "cnaCommon.h"
#include "cnaIfIPProperties.h"

extern "C" CNA_STATUS cnaSetInterfaceIPSettings(const char*, const cnaIPSettings*) { return kCnaNotBuiltYet; }
