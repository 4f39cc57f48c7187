// Stand-ins for the flash-update library's logger and family tests and the
// event-log shim until those units are part of the build; weak, so the real
// definitions win as soon as they are linked in.
#include "wzfuImageCommon.h"

#include <cstdarg>

__attribute__((weak)) void wzfuLog(uint32_t, const char*, ...) {}
extern "C" __attribute__((weak)) int VOLILogMessage(uint32_t, const char*, ...) { return 0; }
__attribute__((weak)) uint32_t wzfuIsDraventDevice(uint32_t id) { return id <= 0xFFFF && wzhw::isDravent(uint16_t(id)); }
__attribute__((weak)) uint32_t wzfuIsBrisaDevice(uint32_t id) { return id <= 0xFFFF && wzhw::isBrisa(uint16_t(id)); }
__attribute__((weak)) uint32_t wzfuIsCorlaDevice(uint32_t id) { return id <= 0xFFFF && wzhw::isCorla(uint16_t(id)); }
__attribute__((weak)) uint32_t wzfuIsR4VDevice(uint32_t id) { return id <= 0xFFFF && wzhw::isR4V(uint16_t(id)); }

// Option-ROM chain walkers: until they are built, every chain reads as invalid.
#include "wzfuBootCode.h"
__attribute__((weak)) bool GetHeaderAndData(ImageSpan, const uint8_t** rom, const uint8_t** pci) {
  if (rom) *rom = nullptr;
  if (pci) *pci = nullptr;
  return false;
}
__attribute__((weak)) void PrintImageHeader(const void*, const uint8_t*, uint32_t) {}
__attribute__((weak)) const uint8_t* FindChainEnd(ImageSpan, WzfuCopy) { return nullptr; }
__attribute__((weak)) int ValidateNICPciHeaders(ImageSpan, uint16_t, WzfuCopy) { return 0; }
__attribute__((weak)) int ValidateFCoEPciHeaders(ImageSpan, uint16_t, WzfuCopy) { return 0; }
__attribute__((weak)) int ValidateiSCSIPciHeaders(ImageSpan, uint16_t) { return 0; }
__attribute__((weak)) uint8_t GetImageVersions(ImageSpan, romUpdateImageVersions*, uint16_t) { return 3; }
