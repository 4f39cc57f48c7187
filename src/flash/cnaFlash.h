// Whole flash regions of an adapter outside an image update, through either
// back-end, and the NIC boot-code versions read from region 0x2E.
#pragma once

#include "cnaCommon.h"
#include "wzfuOptionRom.h"
#include "wztools.h"

#include <cstddef>
#include <cstdint>
#include <span>

constexpr uint32_t kFlashRegionNicBoot = 0x2E;

// Region buffers handed out are malloc'd; the caller frees them with free().
// NIC library device: 0; 1 a null out pointer; 5 no such region (or a table
// under 24 bytes); 13 no memory; else the mapped NIC library status.
CNA_STATUS vkGetFlashRegion(WZ_HANDLE handle, uint32_t region, uint8_t** buffer, uint32_t* size);
// Device-management device: 0; 1 a null out pointer; 5 no such region; 13 no
// memory; 14 the layout cannot be read; 26 the region cannot be read.
CNA_STATUS cnaGetFlashRegion(uint32_t deviceHandle, uint32_t region, uint8_t** buffer, uint32_t* size);
// 0 written; 27 refused.
CNA_STATUS cnaSetFlashRegion(uint32_t deviceHandle, uint32_t region, const uint8_t* data, uint32_t size);

// The chain reader of this module: true for a valid chain image at offset.
bool cnaGetHeaderAndData(std::span<const uint8_t> buffer, size_t offset, RomImage& image);

// Boot-code versions of a port's NIC boot region; every text is "N/A" until
// an image of its kind is found.
CNA_STATUS mvGetNicBootVersions(uint32_t portHandle, char* x86, char* fcode, char* efi, uint64_t size);
CNA_STATUS vkGetNicBootVersions(uint32_t portHandle, char* x86, char* fcode, char* efi, uint64_t size);
// By the port's back-end kind: 11, 1, 10, 29 for a demo port, else the reader's status.
CNA_STATUS cnaGetPortNicBootVersions(uint32_t portHandle, char* pxe, char* fcode, char* efi, uint32_t size);

extern "C" {
CNA_STATUS cnaMVGetOptionRomRegion(uint32_t portHandle, uint32_t region, uint32_t size, uint8_t* buffer);
CNA_STATUS cnaMVSetOptionRomRegion(uint32_t portHandle, uint32_t region, uint32_t size, uint8_t* buffer);
}
