// The callers of the image-format, option-ROM chain and VPD code: the
// flash-update library, the option-ROM update path and, for VPD only, the
// interface's own readers. They run the same code and differ in a few
// answers, texts, statuses and where their lines go.
#pragma once

#include <cstdint>

enum class WzfuCopy : uint8_t {
  Library,    // the flash-update library: wzfuLog at levels 0 to 3
  RomUpdate,  // the option-ROM update path: its log shims through the sink (wzfuLogSink.h)
  Interface,  // the interface's VPD readers (unit cnaVpd): the sink's VPD lines
};
