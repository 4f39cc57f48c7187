// Until the host-interface unit stands, every interface counts as a physical
// function of the maker's adapters.
#include "cnaDeviceAttr.h"

#include <cstring>

uint32_t getDeviceAttrFromGUID(const char* guid, deviceAttr* out) {
  if (guid == nullptr || out == nullptr) return 1;
  std::memset(out, 0, sizeof *out);
  out->isTarvex = 1;
  return 0;
}
