// The adapters an image file is meant for, from its card-type lists, with
// the chip revisions it carries firmware for.
#pragma once

#include "netMIVOAPI.h"  // wzfuSupportedAdapter
#include "wzfuStatus.h"

#include <cstdint>

// Allocated with malloc; the caller frees the array and the text.
WZFU_STATUS wzfuGetFirmwareImageSupportedAdapters(wzfuSupportedAdapter** adapters, uint32_t* count,
                                                  const uint8_t* image, uint32_t size);
WZFU_STATUS wzfuGetFirmwareImageSupportedAdaptersV2(wzfuSupportedAdapter** adapters, uint32_t* count, char** chipIds,
                                                    const uint8_t* image, uint32_t size);
WZFU_STATUS wzfuGetFirmwareImageSupportedAdaptersV3(wzfuSupportedAdapter** adapters, uint32_t* count, char** chipIds,
                                                    const uint8_t* image, uint32_t size);
