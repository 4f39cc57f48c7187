// Glue between the interface and the flash-update library: registration of
// the R4V-generation families with callbacks over the NIC library and the
// event log, and the mapping of library statuses to interface statuses.
#pragma once

#include "wzfu.h"

#include <cstdint>
#include <span>

// Registers one device ID of each of the R4V, Corla and Brisa families.
// Idempotent; called before every use of the flash-update library.
void cnaWZFURegisterDevices();

// The callbacks of the device table.
uint32_t cnaWZFUReadFlashRegion(void* device, uint32_t region, uint32_t size, uint8_t* buffer);
uint32_t cnaWZFUWriteFlashRegion(void* device, uint32_t region, uint32_t size, const uint8_t* buffer);
uint32_t cnaWZFUGetFlashLayoutTable(void* device, wzfuFlashLayoutList** list, uint32_t* byteSize);
void cnaWZFULog(uint32_t level, const char* text);
uint32_t cnaWZFUGetActiveFWVersion(void* device, uint32_t* major, uint32_t* minor, uint32_t* sub);

// Turns the NIC library's flash layout table into a layout list (malloc'd,
// freed with free()). 0, 1 for a table too short or whose entry count runs
// past its end, 4 without memory; on failure the outputs are null and 0.
uint32_t cnaWZFUParseFlashLayout(std::span<const uint8_t> table, wzfuFlashLayoutList** list, uint32_t* byteSize);

// Library status -> interface status.
uint32_t cnaMapWZFUStatus(uint32_t wzfuStatus);
