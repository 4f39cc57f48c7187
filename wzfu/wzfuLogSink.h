// Where the lines of the two other callers of the shared image, option-ROM and
// VPD code go (WzfuCopy::RomUpdate and WzfuCopy::Interface). This library has
// no event log of its own: the library that links it installs a sink when it
// attaches. Lines written while none is installed are dropped.
#pragma once

#include <cstdint>

struct WzfuLogSink {
  // The option-ROM update path's lines (its log shim), at its level.
  void (*updatePath)(uint32_t level, const char* text);
  // The update path's core lines (the core log shim), at its level.
  void (*updateCore)(uint32_t level, const char* text);
  // The interface's VPD readers' lines, with the source line they come from.
  void (*interfaceVpd)(bool error, uint32_t line, const char* text);
};

// Installs sink (kept by pointer; it must outlive its use), or removes it for null.
void wzfuSetLogSink(const WzfuLogSink* sink);
// The installed sink, or null.
const WzfuLogSink* wzfuLogSink();
