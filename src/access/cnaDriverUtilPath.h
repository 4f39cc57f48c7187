// Where the maker's command-line utilities lie: the host executable's folder
// first, then the system directory; remembered per tool in cache-data mode.
#pragma once

#include <cstdint>

// 0 with the full path; 2 it does not fit size; 5 in neither folder.
uint32_t getDriverUtilPath(const char* toolName, char* out, uint32_t size, uint8_t refresh);
uint32_t getDriverUtilPathCached(const char* toolName, char* out, uint32_t size);
