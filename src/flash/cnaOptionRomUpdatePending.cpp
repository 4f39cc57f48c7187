// The option-ROM update of device-management adapters is not built yet:
// these answer "not supported" and touch nothing.
#include "cnaOptionRomUpdate.h"

CNA_STATUS loadMIVODevice(uint32_t, MIVODevice*) { return CNA_STATUS_NOT_SUPPORTED; }

int32_t updateOptionROMSingleHBA(MIVODevice*, const char*, uint16_t* devicesUpdated, uint32_t, const uint8_t*,
                                 uint32_t) {
  if (devicesUpdated) *devicesUpdated = 0;
  return 16;  // mapped to 29
}
