// PCI Vital Product Data: parsing into keyword records, single keywords, the
// blank and checksum tests, the flash-image-version keyword and the update
// of one keyword with its checksum. Three users share this code: the
// interface (statuses 1, 5, 47), the flash-update library (13, 15, 16) and the
// option-ROM update path (1, 2, 160 to 164); WzfuCopy picks texts and statuses.
#pragma once

#include "netMIVOAPI.h"
#include "wzfuCopy.h"

#include <cstddef>
#include <cstdint>
#include <optional>


constexpr uint8_t kVpdIdTag = 0x82;
constexpr uint8_t kVpdReadOnlyTag = 0x90;
constexpr uint8_t kVpdReadWriteTag = 0x91;
constexpr uint8_t kVpdEndTag = 0x78;

// The keyword records are the interface's own (netMIVOAPI.h).
static_assert(sizeof(vpdKeywordRecord) == 213);
static_assert(offsetof(vpdKeywordRecord, data) == 4);
static_assert(offsetof(vpdKeywordRecord, description) == 132);

constexpr uint32_t kVpdMaxRecords = CNA_VPD_MAX_KEYWORDS;
static_assert(offsetof(vpdKeywordList, records) == 4);
static_assert(sizeof(vpdKeywordList) == 6396);

uint32_t vpdFindStartTag(WzfuCopy copy, const uint8_t* buffer, uint32_t size);
uint32_t vpdFindEndTag(WzfuCopy copy, const uint8_t* buffer, uint32_t* index, uint32_t size);
const char* vpdKeywordDescription(const char* keyword);
int vpdHasKeyword(const vpdKeywordList* list, const char* keyword);

// The first keyword of the read-only or read/write section with these two
// characters, found by walking the sections (never inside text or data).
struct VpdKeywordPos {
  size_t pos;  // of the keyword's first character; data at pos + 3
  uint8_t length;
};
std::optional<VpdKeywordPos> vpdFindKeyword(const uint8_t* buffer, uint32_t size, const char* keyword);

// The parser of the interface and of the library (they differ in texts and statuses).
uint32_t vpdParse(WzfuCopy copy, const uint8_t* buffer, uint32_t size, vpdKeywordList* out);
inline uint32_t wzfuGetVPDInfoFromBuf(const uint8_t* buffer, uint32_t size, vpdKeywordList* out) {
  return vpdParse(WzfuCopy::Library, buffer, size, out);
}

int IsBlankVpd(const uint8_t* buffer, uint32_t size, WzfuCopy copy = WzfuCopy::Library);
uint32_t verifyVpdChecksum(const uint8_t* buffer, uint32_t size);
uint32_t wzfuFindEmbeddedFFVTag(const uint8_t* buffer, uint32_t size, char keyword[3]);

// Library copy: replaces a keyword's data of exactly dataLength bytes.
uint32_t UpdateVpdField(uint8_t* buffer, uint32_t size, const char* keyword, const uint8_t* data,
                        uint32_t dataLength);
// Update path copy: overwrites the keyword's data (its own length) from data.
uint32_t UpdateVpdField(uint8_t* buffer, uint32_t size, const char* keyword, const char* data);
