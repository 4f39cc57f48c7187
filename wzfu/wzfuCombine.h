// Merging the components of a combined image that apply to an adapter into
// the update buffer, each at its offset in the image, with the boot code
// patched for the adapter; the layout table goes to the buffer's start last.
#pragma once

#include "wzfu.h"
#include "wzfuIlt.h"

#include <cstdint>
#include <span>

// Dispatcher results besides 0.
constexpr uint8_t kCombineIscsiFailure = 235;
constexpr uint8_t kCombineFirmwareFailure = 237;
constexpr uint8_t kCombineBootFailure = 238;
constexpr uint8_t kCombineRegionFailure = 241;

// One region record into the update buffer (which has the image's size).
uint8_t CombineR4VImage(std::span<uint8_t> update, const ILT_Region_t* record, ImageSpan image,
                        const wzfuHbaInfo* info);
uint8_t CombineCorlaImage(std::span<uint8_t> update, const ILT_Region_t* record, ImageSpan image,
                          const wzfuHbaInfo* info);
uint8_t wzfuCombineBrisaImage(std::span<uint8_t> update, const ILT_Region_t* record, ImageSpan image,
                              const wzfuHbaInfo* info);

// Every record that applies to the card type and chip revision: the number
// merged, or the failing dispatcher's result (235 and up), or -1 when the
// stamped table could not be copied.
int16_t CombineR4VImageComponentsInBuffer(std::span<uint8_t> update, ImageSpan image, uint32_t cardType,
                                          const wzfuHbaInfo* info);
int16_t CombineCorlaImageComponentsInBuffer(std::span<uint8_t> update, ImageSpan image, uint32_t cardType,
                                            const wzfuHbaInfo* info);
int16_t CombineBrisaImageComponentsInBuffer(std::span<uint8_t> update, ImageSpan image, uint32_t cardType,
                                            const wzfuHbaInfo* info);
