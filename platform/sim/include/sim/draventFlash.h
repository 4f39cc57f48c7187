// Flash regions of the host's Dravent adapters beyond the ones every adapter
// gets: a port kept only in flash, regions set, replaced or taken away.
#pragma once

#include "sim/SimHost.h"
#include "sim/dravent.h"

#include <cstdint>
#include <optional>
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

// The region's bytes on the current host.
std::optional<std::vector<uint8_t>> currentDraventFlashRegion(std::string_view serial, uint32_t code);

}  // namespace sim
