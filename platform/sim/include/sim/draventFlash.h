// Flash regions of the host's Dravent adapters beyond the ones every adapter
// gets: a port kept only in flash, regions set, replaced or taken away.
#pragma once

#include "sim/SimHost.h"
#include "sim/dravent.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sim {

// Drops the device of the port with that number from the desc but keeps its
// flash MAC block and FCoE data, as on an adapter whose second port has no
// device instance of its own.
void keepDraventPortInFlashOnly(DraventAdapterSpec& desc, uint32_t portNumber);

// Builder calls on a host being made (adapter by serial number).
SimHost& putDraventFlashRegion(SimHost& host, std::string_view serial, uint32_t code,
                               const std::vector<uint8_t>& data);
SimHost& dropDraventFlashRegion(SimHost& host, std::string_view serial, uint32_t code);

// One option-ROM update call the library answered, as recorded on the host.
// A fault "<entry>.0x<code>" (SimHost::fail, code in two or more upper-case
// hexadecimal digits) fails the writes of that region only.
struct DraventOptionRomWrite {
  std::string entry;  // "MVUpdateOptionRomEx2", "MVAppUpdateOptionRomEx", ...
  uint32_t region = 0;
  uint32_t status = 0;  // what the library answered
  std::vector<uint8_t> data;
};
std::vector<DraventOptionRomWrite> currentDraventOptionRomWrites(std::string_view serial);

// Makes the next `calls` option-ROM updates of the adapter answer busy
// (adapter resetting), on the current host.
void setDraventBusyCalls(std::string_view serial, uint32_t calls);

// The region's bytes on the current host.
std::optional<std::vector<uint8_t>> currentDraventFlashRegion(std::string_view serial, uint32_t code);

}  // namespace sim
