// Binding of the device-management library, loaded at run time by name.
#pragma once

#include <cstdint>

constexpr uint32_t MV_STATUS_SUCCESS = 0;
constexpr uint32_t MV_NO_DEVICE = 0x20000065;
constexpr uint32_t MV_LIBRARY_NOT_OPEN = 0x20000066;
constexpr uint32_t MV_ADAPTER_RESETTING = 0x20000067;

uint32_t cnaOpenWZMIVOLibrary();
uint32_t cnaCloseWZMIVOLibrary();
