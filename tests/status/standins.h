// TEST-ONLY controls of the stand-ins in standins.cpp.
#pragma once

#include <cstdint>

namespace standin {
void setOsVersion(uint32_t major, uint32_t minor, uint8_t productType);
}  // namespace standin
