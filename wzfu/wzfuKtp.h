// Carrying the board's subsystem vendor ID and chip-defaults block from the
// boot code in flash into each x86 image of new boot code.
#pragma once

#include <cstdint>

// 0 every x86 image of the new chain was handled; -1 an image length of 0, an
// image past the end of the buffers, or a chain that breaks off before its
// last image. `newChain` is changed in place; both buffers hold `size` bytes.
int wzfuPreserveKTPDefaults(const uint8_t* oldChain, uint8_t* newChain, uint32_t size);
