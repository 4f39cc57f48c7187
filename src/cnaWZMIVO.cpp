// Binding of the device-management library. Until the function table is
// bound, the library counts as not open and every wrapper answers so.
#include "cnaWZMIVO.h"

uint32_t cnaOpenWZMIVOLibrary() { return MV_LIBRARY_NOT_OPEN; }

uint32_t cnaCloseWZMIVOLibrary() { return MV_STATUS_SUCCESS; }
