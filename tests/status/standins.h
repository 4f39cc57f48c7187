// The host-version tests change the simulated host's Windows version.
#pragma once

#include <cstdint>

namespace standin {
void setOsVersion(uint32_t major, uint32_t minor, uint8_t productType);
}  // namespace standin
