// Which Windows generation the library runs on.
#include "cnaCommon.h"
#include "cnaTeams.h"
#include "plat/host.h"

#define CNA_LOG_UNIT "cnaPorts"
#include "cnaLog.h"

extern "C" CNA_STATUS cnaGetAPIFeatures(uint32_t* features);

bool isWindows6x() { return plat::osVersion().major >= 6; }

bool isWindows62() {
  plat::OsVersion v = plat::osVersion();
  return v.major >= 6 && v.minor == 2;
}

uint32_t TeamingSuppportOnWindows2012OrLater() {
  plat::OsVersion v = plat::osVersion();
  if (v.major < 6 || v.minor < 2) return 1;
  uint32_t word = 0;
  CNA_STATUS status = cnaGetAPIFeatures(&word);
  if (status != 0) return status;
  uint32_t answer = (word & 0x40) ? 1 : 0;
  LOG_TRACE("TeamingSuppportOnWindows2012OrLater() apifeatures.bitmask1 0x%x status %u", word, answer);
  return answer;
}
