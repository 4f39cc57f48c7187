// Binding of the device-management library. Until the function table is
// bound, the library counts as not open and every wrapper answers so.
#include "cnaWZMIVO.h"

#include "netMIVOAPIMain.h"

#define CNA_LOG_UNIT "cnaWZMIVO"
#include "cnaLog.h"

uint32_t cnaOpenWZMIVOLibrary() {
  initAPIFeaturesDefault();
  if ((cnaAPIFeatures.bitmask1 & CNA_API_FEATURE_BM1_USE_WZMIVO) == 0) return MV_LIBRARY_NOT_OPEN;
  return MV_LIBRARY_NOT_OPEN;
}

uint32_t cnaCloseWZMIVOLibrary() { return MV_STATUS_SUCCESS; }
