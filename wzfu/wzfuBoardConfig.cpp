#include "wzfuBoardConfig.h"

#include "wzfu.h"
#include "wzfuIlt.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

struct FreeDeleter {
  void operator()(void* p) const { std::free(p); }
};

bool startsWith(const char* text, const char* prefix) { return std::strncmp(text, prefix, std::strlen(prefix)) == 0; }

bool blank(const std::string& s) {
  for (char c : s)
    if (!std::isspace(uint8_t(c))) return false;
  return true;
}

void copyCut(char (&out)[64], const std::string& s) {
  const size_t n = std::min(s.size(), sizeof out - 1);
  std::memcpy(out, s.data(), n);
  out[n] = '\0';
}

// The width in bits of the range text after "0-"; false with the bad digit.
bool widthOf(const std::string& upper, uint32_t* width, char* bad) {
  std::string digits;
  const size_t h = upper.find('h');
  if (h != std::string::npos) {
    digits = upper.substr(0, h);
  } else {
    char hex[16];
    std::snprintf(hex, sizeof hex, "%lX", std::strtoul(upper.c_str(), nullptr, 10));
    digits = hex;
  }
  *width = 0;
  bool ok = true;
  for (char c : digits) {
    switch (c) {
      case '1': *width += 1; break;
      case '3': *width += 2; break;
      case '7': *width += 3; break;
      case 'F': *width += 4; break;
      default:
        if (ok) *bad = c;
        ok = false;
    }
  }
  return ok;
}

// One line into an item; 0 or 9.
WZFU_STATUS parseLine(const std::string& line, uint32_t* byte, uint32_t* bit, boardConfigItem* item) {
  const size_t open = line.find('[');
  if (open == std::string::npos) {
    wzfuLog(WZFU_LOG_ERROR, "parseBoardConfigBuffer() - missing '[' marker for item '%s'", line.c_str());
    return WZFU_STATUS_CARD_TYPE_LIST_MISSING;
  }
  if (open == 0) {
    wzfuLog(WZFU_LOG_ERROR, "parseBoardConfigBuffer() - missing missing ID");
    return WZFU_STATUS_CARD_TYPE_LIST_MISSING;
  }
  std::string id = line.substr(0, open);
  while (!id.empty() && std::isspace(uint8_t(id.back()))) id.pop_back();
  if (blank(id)) {
    wzfuLog(WZFU_LOG_ERROR, "parseBoardConfigBuffer() - blank ID");
    return WZFU_STATUS_CARD_TYPE_LIST_MISSING;
  }
  copyCut(item->ID, id);
  const size_t close = line.find(']', open);
  if (close == std::string::npos) {
    wzfuLog(WZFU_LOG_ERROR, "parseBoardConfigBuffer() - missing ']' marker for item '%s'", line.c_str());
    return WZFU_STATUS_CARD_TYPE_LIST_MISSING;
  }
  const std::string range = line.substr(open + 1, close - open - 1);
  copyCut(item->range, range);
  if (range.compare(0, 2, "0-") != 0) {
    wzfuLog(WZFU_LOG_ERROR, "parseBoardConfigBuffer() - invalid range, expected 0-xxxxx for item '%s'", line.c_str());
    return WZFU_STATUS_CARD_TYPE_LIST_MISSING;
  }
  char bad = 0;
  if (!widthOf(range.substr(2), &item->width, &bad)) {
    wzfuLog(WZFU_LOG_ERROR, "parseBoardConfigBuffer() - unexpected char in upper range [%1.1s] for item '%s'", &bad,
            line.c_str());
    return WZFU_STATUS_CARD_TYPE_LIST_MISSING;
  }
  item->byteOffset = *byte;
  item->bitOffset = *bit;
  const size_t eq = line.find('=', close);
  if (eq == std::string::npos) {
    wzfuLog(WZFU_LOG_ERROR, "parseBoardConfigBuffer() - missing '=' marker for item '%s'", line.c_str());
    return WZFU_STATUS_CARD_TYPE_LIST_MISSING;
  }
  const std::string value = line.substr(eq + 1);
  if (blank(value)) {
    wzfuLog(WZFU_LOG_ERROR, "parseBoardConfigBuffer() - missing VALUE for item '%s'", line.c_str());
    return WZFU_STATUS_CARD_TYPE_LIST_MISSING;
  }
  item->value = uint32_t(std::strtoul(value.c_str(), nullptr, 16));
  *byte += item->width / 8;
  *bit += item->width % 8;
  if (*bit >= 8) {
    *byte += 1;
    *bit = 0;
  }
  return WZFU_STATUS_SUCCESS;
}

struct Items {
  std::unique_ptr<boardConfigItem, FreeDeleter> list;
  uint32_t count = 0;
};

// The parse and the item table both writers start with; 0 or the status.
WZFU_STATUS parseAndList(const char* name, uint32_t size, const char* text, Items& items) {
  boardConfigItem* raw = nullptr;
  const WZFU_STATUS st = parseBoardConfigBuffer(size, text, &raw, &items.count);
  items.list.reset(raw);
  if (st != WZFU_STATUS_SUCCESS) {
    wzfuLog(WZFU_LOG_ERROR, "%s() parseBoardConfigBuffer() failed with error %u", name, st);
    return st;
  }
  if (items.count == 0) {
    wzfuLog(WZFU_LOG_ERROR, "%s() parseBoardConfigBuffer() found no items", name);
    return WZFU_STATUS_CARD_TYPE_LIST_MISSING;
  }
  wzfuLog(WZFU_LOG_INFO, "ID                            Range           Bits  ByteOffset  BitOffset  Value");
  wzfuLog(WZFU_LOG_INFO, "============================  ==============  ====  ==========  =========  ================");
  for (uint32_t i = 0; i < items.count; ++i) {
    const boardConfigItem& it = items.list.get()[i];
    char offset[16];
    std::snprintf(offset, sizeof offset, "0x%X", it.byteOffset);
    wzfuLog(WZFU_LOG_INFO, "%-28.28s  %-14.14s  %4u  %10s        0x%1X  %16X", it.ID, it.range, it.width, offset,
            it.bitOffset, it.value);
  }
  return WZFU_STATUS_SUCCESS;
}

enum class Mode : uint8_t { Replace, Update };

void putLe(uint8_t* p, uint32_t value, uint32_t bytes) {
  for (uint32_t i = 0; i < bytes; ++i) p[i] = uint8_t(value >> (8 * i));
}

// Reads region 0x71, writes the items into it and writes it back.
WZFU_STATUS patchRegion(Mode mode, const char* name, void* device, uint32_t deviceID, const Items& items) {
  const int32_t index = wzfuFindDevice(deviceID);
  uint8_t* raw = nullptr;
  uint32_t size = 0;
  WZFU_STATUS status = wzfuMakeFlashRegionBuffer(device, deviceID, 0x71, &size, &raw);
  std::unique_ptr<uint8_t, FreeDeleter> region(raw);
  if (status == WZFU_STATUS_SUCCESS && !region) status = WZFU_STATUS_FAILURE;
  if (status != WZFU_STATUS_SUCCESS) {
    wzfuLog(WZFU_LOG_ERROR, "%s: wzfuMakeFlashRegionBuffer(BOARD_CONFIG) failed with error %u", name, status);
    return status;
  }
  wzfuLog(WZFU_LOG_TRACE, "%s: wzfuMakeFlashRegionBuffer(BOARD_CONFIG) success with %u bytes", name, size);
  const wzfuDeviceEntry& entry = wzfuDeviceTable.entries[index];
  if ((status = entry.wzfuReadFlashRegion(device, 0x71, size, region.get())) != WZFU_STATUS_SUCCESS) {
    wzfuLog(WZFU_LOG_ERROR, "%s() wzfuReadFlashRegion( 0x71 ) failed with status=%u", name, status);
    return status;
  }
  wzfuLog(WZFU_LOG_TRACE, "%s: wzfuReadFlashRegion(BOARD_CONFIG) success", name);
  uint8_t* r = region.get();
  bool checksum = false;
  uint32_t checksumAt = 0;
  for (uint32_t i = 0; i < items.count; ++i) {
    boardConfigItem it = items.list.get()[i];
    if (startsWith(it.ID, "MAC_ADDRESS_") || startsWith(it.ID, "SUBVEND_SUBDEV_") || startsWith(it.ID, "DEVICE_ID_"))
      continue;
    if (startsWith(it.ID, "CHECKSUM")) {
      checksum = true;
      checksumAt = it.byteOffset;
      it.value = 0;
    }
    const uint32_t bytes = it.width / 8;
    const bool whole = it.bitOffset == 0 && (it.width == 32 || (mode == Mode::Update && (it.width == 16 || it.width == 8)));
    const bool narrow = mode == Mode::Update && it.width < 5 && it.width > 0 && it.bitOffset + it.width <= 8;
    if (whole && uint64_t(it.byteOffset) + bytes <= size) {
      putLe(r + it.byteOffset, it.value, bytes);
    } else if (narrow && it.byteOffset < size) {
      const uint8_t mask = uint8_t(((1u << it.width) - 1) << it.bitOffset);
      r[it.byteOffset] = uint8_t((r[it.byteOffset] & ~mask) | ((it.value << it.bitOffset) & mask));
    } else {
      wzfuLog(WZFU_LOG_ERROR, "%s: skip overwrite past end of region buffer", name);
      status = WZFU_STATUS_CARD_TYPE_LIST_MISSING;
    }
  }
  if (checksum && uint64_t(checksumAt) + 4 <= size) {
    putLe(r + checksumAt, 0, 4);
    putLe(r + checksumAt, wzfuHLPR_Sum32(r, size / 4), 4);
  } else {
    wzfuLog(WZFU_LOG_ERROR, "%s: CHECKSUM entry not found", name);
    status = WZFU_STATUS_CARD_TYPE_LIST_MISSING;
  }
  if (status != WZFU_STATUS_SUCCESS) return status;
  if ((status = entry.wzfuWriteFlashRegion(device, 0x71, size, r)) != WZFU_STATUS_SUCCESS)
    wzfuLog(WZFU_LOG_ERROR, "%s() wzfuWriteFlashRegion( 0x71 ) failed with status=%u", name, status);
  else
    wzfuLog(WZFU_LOG_TRACE, "%s() wzfuWriteFlashRegion sucess", name);
  return status;
}

}  // namespace

WZFU_STATUS parseBoardConfigBuffer(uint32_t size, const char* text, boardConfigItem** items, uint32_t* count) {
  if (text == nullptr || items == nullptr || count == nullptr || size == 0) return WZFU_STATUS_NULL_POINTER;
  *items = nullptr;
  *count = 0;
  // The whole text, its last character included, whatever ends it.
  const std::string all(text, size);
  uint32_t lines = 1;
  for (char c : all) lines += c == '\n';
  auto* list = static_cast<boardConfigItem*>(std::calloc(lines, sizeof(boardConfigItem)));
  if (list == nullptr) return WZFU_STATUS_MEMORY_ALLOC_FAILURE;
  uint32_t byte = 0, bit = 0, n = 0;
  size_t start = 0;
  while (start <= all.size()) {
    size_t end = all.find('\n', start);
    if (end == std::string::npos) end = all.size();
    std::string line = all.substr(start, end - start);
    start = end + 1;
    // A NUL in the text ends its line there.
    line = line.substr(0, std::strlen(line.c_str()));
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const size_t first = line.find_first_not_of(" \t");
    if (first == std::string::npos || line[first] == ';') continue;
    if (parseLine(line, &byte, &bit, &list[n]) != WZFU_STATUS_SUCCESS) {
      std::free(list);
      return WZFU_STATUS_CARD_TYPE_LIST_MISSING;
    }
    ++n;
  }
  *items = list;
  *count = n;
  return WZFU_STATUS_SUCCESS;
}

WZFU_STATUS wzfuReplaceBoardConfigData(void* device, uint32_t deviceID, uint32_t size, const char* text) {
  const char* name = "wzfuReplaceBoardConfigData";
  if (device == nullptr || text == nullptr) return WZFU_STATUS_NULL_POINTER;
  if (wzfuFindDevice(deviceID) < 0) {
    wzfuLog(WZFU_LOG_ERROR, "wzfuReplaceBoardConfigData: deviceID %4.4x not found in WZFU", deviceID);
    return WZFU_STATUS_UNSUPPORTED_DEVICE;
  }
  Items items;
  if (WZFU_STATUS st = parseAndList(name, size, text, items); st != WZFU_STATUS_SUCCESS) return st;
  return patchRegion(Mode::Replace, name, device, deviceID, items);
}

WZFU_STATUS wzfuUpdateBoardConfigData(void* device, uint32_t deviceID, uint32_t ssdid, uint32_t ssvid, uint32_t size,
                                      const char* text) {
  const char* name = "wzfuUpdateBoardConfigData";
  if (device == nullptr || text == nullptr) return WZFU_STATUS_NULL_POINTER;
  if (wzfuFindDevice(deviceID) < 0) {
    wzfuLog(WZFU_LOG_ERROR, "wzfuUpdateBoardConfigData: deviceID %4.4x not found in WZFU", deviceID);
    return WZFU_STATUS_UNSUPPORTED_DEVICE;
  }
  Items items;
  if (WZFU_STATUS st = parseAndList(name, size, text, items); st != WZFU_STATUS_SUCCESS) return st;
  // The text must have been made for this board.
  const uint32_t ids = ssdid << 16 | ssvid;
  bool idsMatch = false, deviceMatch = false;
  for (uint32_t i = 0; i < items.count && !(idsMatch && deviceMatch); ++i) {
    const boardConfigItem& it = items.list.get()[i];
    if (startsWith(it.ID, "SUBVEND_SUBDEV_")) {
      if (it.value == ids) {
        wzfuLog(WZFU_LOG_INFO, "wzfuUpdateBoardConfigData() - match ssidsvid 0x%X for %s", ids, it.ID);
        idsMatch = true;
      } else {
        wzfuLog(WZFU_LOG_INFO, "wzfuUpdateBoardConfigData() - mismatch ssidsvid 0x%X for %s entry=0x%X", ids, it.ID,
                it.value);
      }
    } else if (startsWith(it.ID, "DEVICE_ID_")) {
      if (it.value == deviceID) {
        wzfuLog(WZFU_LOG_INFO, "wzfuUpdateBoardConfigData() - match deviceID 0x%4X for %s", deviceID, it.ID);
        deviceMatch = true;
      } else {
        wzfuLog(WZFU_LOG_INFO, "wzfuUpdateBoardConfigData() - mismatch deviceID 0x%X for %s entry=0x%X", deviceID,
                it.ID, it.value);
      }
    }
  }
  if (!idsMatch || !deviceMatch) {
    wzfuLog(WZFU_LOG_ERROR, "wzfuUpdateBoardConfigData() ssid/svid/deviceid match failed");
    return WZFU_STATUS_IMAGE_MISMATCH;
  }
  return patchRegion(Mode::Update, name, device, deviceID, items);
}
