// Board-configuration text files and the board-configuration region (0x71)
// they are written into.
#pragma once

#include "wzfuStatus.h"

#include <cstdint>

struct boardConfigItem {
  char ID[64];
  char range[64];
  uint32_t width;       // in bits
  uint32_t byteOffset;  // in the region
  uint32_t bitOffset;   // 0 to 7
  uint32_t value;
};

// Parses the whole text (size bytes, its last byte included) into an array
// of items allocated with malloc (the caller frees it): 0, 27 (null argument
// or empty text), 4 (no memory), 9 (a line that is not an item).
WZFU_STATUS parseBoardConfigBuffer(uint32_t size, const char* text, boardConfigItem** items, uint32_t* count);

// Every 32-bit field the text names, written over the region.
WZFU_STATUS wzfuReplaceBoardConfigData(void* device, uint32_t deviceID, uint32_t size, const char* text);
// The text must be for this device and these subsystem IDs; then fields of
// 32, 16 and 8 bits and narrow fields inside one byte are written.
WZFU_STATUS wzfuUpdateBoardConfigData(void* device, uint32_t deviceID, uint32_t ssdid, uint32_t ssvid, uint32_t size,
                                      const char* text);
