// Placeholder of the flash region write until the flash entry points of this
// stand-in are built: the write is refused. Weak, so the real entry point
// replaces it; delete this file then.
#include "wzdevice.h"

extern "C" __attribute__((visibility("default"), weak)) WZ_STATUS wz_r4v_write_flash_region(WZ_HANDLE h, uint32_t,
                                                                                           uint32_t, const void*) {
  return wzsim::onPort("wz_r4v_write_flash_region", h,
                       [](const sim::Node&, const sim::Node&) { return WZ_STATUS_NOT_SUPPORTED; });
}
