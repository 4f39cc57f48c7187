// What the stand-in's units share: open devices and the entry-point frame.
#pragma once

#include "sim/model.h"
#include "sim/state.h"
#include "wztools.h"

#include <functional>
#include <string>
#include <string_view>

struct wz_device {
  std::string name;
  bool open = false;  // closed devices are kept for the next open
};

namespace wzsim {

// The device name of an open handle; empty when the handle is not open.
std::string deviceName(WZ_HANDLE handle);

// Runs an entry point on the port behind handle: invalid handle 10, a port
// that vanished from the host 5, a fault set for the entry point its status.
WZ_STATUS onPort(std::string_view entry, WZ_HANDLE handle,
                 const std::function<WZ_STATUS(const sim::Node& adapter, const sim::Node& port)>& fn);
WZ_STATUS onPortUpdate(std::string_view entry, WZ_HANDLE handle,
                       const std::function<WZ_STATUS(sim::Node& adapter, sim::Node& port)>& fn);
// The same by device name.
WZ_STATUS onNamedPort(std::string_view entry, const char* name,
                      const std::function<WZ_STATUS(const sim::Node& adapter, const sim::Node& port)>& fn);
WZ_STATUS onNamedPortUpdate(std::string_view entry, const char* name,
                            const std::function<WZ_STATUS(sim::Node& adapter, sim::Node& port)>& fn);

// Copies text (cut) into a NUL-terminated area of size bytes.
void copyText(char* out, size_t size, const std::string& text);

}  // namespace wzsim
