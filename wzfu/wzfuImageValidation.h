// Per-family checks of the regions of a combined image, the walk over the
// regions that apply to an adapter, and the version collection of an image.
#pragma once

#include "wzfuIlt.h"
#include "wzfuImageVersions.h"

// Region check results: 0 valid or not checked, else the failure of the type.
enum : int8_t {
  kRegionUnknownType = -2,
  kRegionNicBoot = -5,
  kRegionMpi = -6,
  kRegionEdc = -7,
  kRegionStorageBoot = -8,
  kRegionFcRisc = -9,
  kRegionBootloader = -10,
  kRegionLumtune = -11,
  kRegionCrbinit = -12,
  kRegionFirmware = -13,
};

int8_t wzfuValidateBrisaImages(const ILT_Region_t* region, ImageSpan image, wzfuImageVersions* versions);
int8_t wzfuValidateCorlaImages(const ILT_Region_t* region, ImageSpan image, wzfuImageVersions* versions);
int8_t ValidateR4VImages(const ILT_Region_t* region, ImageSpan image, wzfuImageVersions* versions);
int8_t ValidateImages(const ILT_Region_t* region, ImageSpan image, wzfuImageVersions* versions);
int8_t ValidateImages(const ILT_Region_t* region, ImageSpan image, romUpdateImageVersions* versions);

// Library walk: the number of regions validated, or -1.
int8_t ValidateImageComponents(uint32_t deviceID, uint16_t chipRevision, ImageSpan image, uint16_t expectedCount,
                               int16_t cardType, wzfuImageVersions* versions);
// Update-path walk: the number of regions validated, or the failing code.
int8_t ValidateImageComponents(ImageSpan image, uint16_t expectedCount, uint16_t cardType,
                               romUpdateImageVersions* versions);
// 0, 2 (regions of a family it does not read) or 9 (a region failed).
WZFU_STATUS wzfuGetImageFWVersions(ImageSpan image, wzfuImageVersions* versions);
