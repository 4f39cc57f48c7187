// The flash-update exports and the NIC-driver route behind them.
#pragma once

#include "cnaCommon.h"

#include <cstdint>

// Flashing class of an adapter: 0 R4V or Corla, 1 the R4 family, 2 other.
CNA_STATUS IsR4Adapter(uint32_t adapter, uint32_t* flashClass);
// The update of an R4V-generation adapter from its cache record, inside the
// caller's access-mutex bracket.
CNA_STATUS cnaVkLoadFlashImage(uint32_t adapter, const uint8_t* image, uint32_t size, uint8_t chipReset,
                               uint8_t healthMonitoringToggle, uint8_t postValidate,
                               cnaFlashProgressCallback callback);
CNA_STATUS cnaVkValidateFlashImage(uint32_t adapter, const uint8_t* image, uint32_t size, uint8_t* imageIsOlder);
