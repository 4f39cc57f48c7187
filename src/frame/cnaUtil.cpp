// Small shared helpers: chip families, host version tests, bounded strings,
// byte order, version texts, the option-ROM update's chip table and status
// mapping, and the flash code's log shims and memory functions.
#define CNA_LOG_UNIT "cnaUtil"
#include "cnaUtil.h"

#include "cnaCommon.h"
#include "cnaLog.h"
#include "plat/host.h"
#include "wzhw.h"

#include <bit>
#include <cctype>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <string_view>
#include <vector>

namespace {

// Blade models of one OEM, compared after blanks are dropped, and the chip
// suffix that names the adapter chip of those boards.
constexpr std::string_view kOemFragments[4] = {"ORVANE", "ORVANEBX20", "XC4410", "XC4420"};
constexpr std::string_view kOemChipSuffix = "-8030";

// Chip-table positions of the groupings the option-ROM update uses.
constexpr int kChipOutsideTable = 20;
constexpr int kInboxDriverChip = 12;
constexpr int kFcoeFunctionChip = 15;
constexpr int kFlashClass3Chip = 13;

bool isBlankOrTab(char c) { return c == ' ' || c == '\t'; }

// Copies the characters of text that keep() accepts, dropping one blank at the
// very start. -1 for NULL or empty text, or when out has no room.
template <typename Keep>
int copyFiltered(const char* text, char* out, size_t size, Keep keep) {
  if (text == nullptr || *text == '\0' || out == nullptr || size == 0) return -1;
  if (*text == ' ') ++text;
  size_t n = 0;
  for (; *text != '\0'; ++text) {
    if (!keep(static_cast<unsigned char>(*text))) continue;
    if (n + 1 >= size) {
      out[n] = '\0';
      return -1;
    }
    out[n++] = *text;
  }
  out[n] = '\0';
  return 0;
}

// Splits text at any of the delimiters, skipping empty parts.
std::vector<std::string_view> splitParts(std::string_view text, std::string_view delimiters) {
  std::vector<std::string_view> parts;
  size_t pos = 0;
  while (pos < text.size()) {
    size_t start = text.find_first_not_of(delimiters, pos);
    if (start == std::string_view::npos) break;
    size_t end = text.find_first_of(delimiters, start);
    if (end == std::string_view::npos) end = text.size();
    parts.push_back(text.substr(start, end - start));
    pos = end;
  }
  return parts;
}

// The value of the part's leading decimal digits (0 when it has none).
uint32_t leadingNumber(std::string_view part) {
  uint32_t v = 0;
  for (char c : part) {
    if (c < '0' || c > '9') break;
    v = v * 10 + static_cast<uint32_t>(c - '0');
  }
  return v;
}

template <size_t N>
void copyLE(void* out, const void* in) {
  unsigned char bytes[N];
  std::memcpy(bytes, in, N);
  if constexpr (std::endian::native == std::endian::big) {
    for (size_t i = 0; i < N / 2; ++i) std::swap(bytes[i], bytes[N - 1 - i]);
  }
  std::memcpy(out, bytes, N);
}

// Formats the shim's message once and logs it as text, never as a format.
void logShim(const char* name, const char* unknownName, uint32_t level, const char* format, va_list args) {
  char text[1024];
  std::vsnprintf(text, sizeof text, format != nullptr ? format : "", args);
  switch (level) {
    case 1: cnaLogInfo(name, level, "%s", text); break;
    case 2: cnaLogWarning(name, level, "%s", text); break;
    case 3: cnaLogError(name, level, "%s", text); break;
    case 100: cnaLogTrace(name, level, "%s", text); break;
    default: cnaLogTrace(unknownName, level, "%s", text); break;
  }
}

}  // namespace

extern "C" {

bool isR4VDeviceId(uint16_t deviceId) { return wzhw::isR4V(deviceId); }
bool isCorlaDeviceId(uint16_t deviceId) { return wzhw::isCorla(deviceId); }
bool isBrisaDeviceId(uint16_t deviceId) { return wzhw::isBrisa(deviceId); }
bool isR4VGenerationDeviceId(uint16_t deviceId) { return wzhw::isR4V(deviceId) || wzhw::isCorla(deviceId); }
bool isDraventDeviceId(uint16_t deviceId) { return wzhw::isDravent(deviceId); }

bool isWin2k8Server() {
  plat::OsVersion v = plat::osVersion();
  return v.major == 6 && v.minor <= 3 && v.productType != 1;
}

bool isWin2012() {
  plat::OsVersion v = plat::osVersion();
  bool yes = v.major == 6 && (v.minor == 2 || v.minor == 3) && v.productType != 1;
  if (yes)
    LOG_TRACE("isWin2012() returns TRUE, major=%u, minor=%u, productType=%u", v.major, v.minor, v.productType);
  else
    LOG_TRACE("isWin2012() returns FALSE, major=%u, minor=%u, productType=%u", v.major, v.minor, v.productType);
  return yes;
}

bool isLinuxHost() { return false; }

size_t safeStrCopy(char* dst, const char* src, size_t size) {
  if (dst == nullptr || src == nullptr || size == 0) return 0;
  size_t n = strnlen(src, size - 1);
  std::memcpy(dst, src, n);
  dst[n] = '\0';
  return n;
}

void cnaCopyPadded(char* out, const char* src, size_t chars) {
  const size_t n = strnlen(src, chars);
  std::memcpy(out, src, n);
  std::memset(out + n, 0, chars - n + 1);
}

bool cnaIsAllZero(const void* bytes, size_t n) {
  const auto* b = static_cast<const uint8_t*>(bytes);
  for (size_t i = 0; i < n; ++i)
    if (b[i] != 0) return false;
  return true;
}

bool equalsNoCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && startsWithNoCase(a, b);
}

bool startsWithNoCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(text[i])) != std::tolower(static_cast<unsigned char>(prefix[i])))
      return false;
  return true;
}

int strEqualNoCase(const char* a, const char* b) {
  if (a == nullptr || b == nullptr) return -1;
  if (*a == '\0') return -2;
  if (*b == '\0') return -3;
  size_t len = std::strlen(a);
  if (len != std::strlen(b)) return -4;
  for (size_t i = 0; i < len; ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return -1;
  return 0;
}

char* rightStr(const char* text, uint32_t n) {
  if (text == nullptr || *text == '\0') return nullptr;
  size_t len = std::strlen(text);
  size_t take = n < len ? n : len;
  char* out = static_cast<char*>(std::malloc(take + 1));
  if (out == nullptr) return nullptr;
  std::memcpy(out, text + len - take, take);
  out[take] = '\0';
  return out;
}

void trimTrailingBlanks(char* text) {
  if (text == nullptr) return;
  size_t len = std::strlen(text);
  while (len > 0 && isBlankOrTab(text[len - 1])) text[--len] = '\0';
}

void trimLeadingBlanks(char* text) {
  if (text == nullptr) return;
  size_t skip = 0;
  while (isBlankOrTab(text[skip])) ++skip;
  if (skip != 0) std::memmove(text, text + skip, std::strlen(text + skip) + 1);
}

int copyVersionChars(const char* text, char* out, size_t size) {
  return copyFiltered(text, out, size, [](unsigned char c) { return std::isalnum(c) || std::ispunct(c) || c == ' '; });
}

int normalizeOemModelName(const char* text, char* out, size_t size) {
  int rc = copyFiltered(text, out, size, [](unsigned char c) { return std::isalnum(c) || std::ispunct(c); });
  if (rc != 0) return rc;
  std::string_view model(out);
  if (model.find(kOemChipSuffix) != std::string_view::npos) return 0;
  for (std::string_view fragment : kOemFragments) {
    if (model.find(fragment) == std::string_view::npos) continue;
    if (model.size() + kOemChipSuffix.size() + 1 > size) return -1;
    std::memcpy(out + model.size(), kOemChipSuffix.data(), kOemChipSuffix.size());
    out[model.size() + kOemChipSuffix.size()] = '\0';
    break;
  }
  return 0;
}

uint32_t sumVersionNumbers(char* text) {
  if (text == nullptr) return 0;
  uint32_t sum = 0;
  for (std::string_view part : splitParts(text, " .\t\n")) sum += leadingNumber(part);
  // The text's own storage is all we know of: a shorter text cannot hold "N/A".
  if (sum == 0 && std::strlen(text) >= 3) std::memcpy(text, "N/A", 4);
  return sum;
}

int isWin2008InboxDriverVersion(const char* version) {
  if (version == nullptr) return -1;
  if (strEqualNoCase(version, "9.1.4.5") == 0 || strEqualNoCase(version, "9.1.4.6") == 0) return 1;
  std::vector<std::string_view> parts;
  try {
    parts = splitParts(version, "., ");
  } catch (const std::bad_alloc&) {
    return 115;
  }
  constexpr char kFirst[3] = {'9', '1', '4'};
  for (size_t i = 0; i < parts.size() && i < 4; ++i) {
    std::string_view p = parts[i];
    if (i < 3) {
      if (p.empty() || p[0] != kFirst[i]) return 0;
    } else if (p.size() < 2 || (p[0] != '5' && p[0] != '6')) {
      return 0;
    }
  }
  return 1;
}

int hbaChipIndexOfDeviceId(uint16_t deviceId) {
  for (const wzhw::ChipRow& row : wzhw::kChipTable)
    if (row.deviceId == deviceId) return row.index;
  return kChipOutsideTable;
}

int hbaChipGroupOfDeviceId(uint16_t deviceId) {
  int index = hbaChipIndexOfDeviceId(deviceId);
  if (index == 10 || index == 11) return 1;
  if (index == 8 || index == 9) return 2;
  return 0;
}

int hbaFlashClassOfDeviceId(uint16_t deviceId, bool cardTypeIsOne) {
  int index = hbaChipIndexOfDeviceId(deviceId);
  if (index == kInboxDriverChip) return cardTypeIsOne ? 1 : 4;
  if (index == kFcoeFunctionChip) return 5;
  if (int group = hbaChipGroupOfDeviceId(deviceId); group != 0) return group;
  return index == kFlashClass3Chip ? 3 : 0;
}

bool isInboxDriverChipId(uint16_t deviceId) { return hbaChipIndexOfDeviceId(deviceId) == kInboxDriverChip; }

void hostToLE16(void* out, const void* in) { copyLE<2>(out, in); }
void hostToLE32(void* out, const void* in) { copyLE<4>(out, in); }
void hostToLE64(void* out, const void* in) { copyLE<8>(out, in); }

CNA_STATUS mapFlashStatusToCnaStatus(int32_t status) {
  switch (status) {
    case 0: case 24: case 28:
      return CNA_STATUS_SUCCESS;
    case 1: case 2: case 3: case 4:
      return CNA_STATUS_FILE_ACCESS;
    case 5: case 6: case 10: case 13: case 14: case 15: case 22: case 23: case 25: case 26: case 27:
    case 29: case 30: case 31: case 32: case 33:
      return CNA_STATUS_IMAGE_CORRUPT;
    case 7: case 9:
      return CNA_STATUS_NOT_FOR_PORT_TYPE;
    case 11: case 12: case 450: case 451:
      return CNA_STATUS_IMAGE_MISMATCH;
    case 16: case 19: case 20: case 120: case 121: case 122: case 124:
      return CNA_STATUS_NOT_SUPPORTED;
    case 21:
      return CNA_STATUS_NOT_SUPPORTED_BY_OS;
    case 34:
      return CNA_STATUS_FLASH_WRITE;
    case 35: case 36: case 37: case 38: case 39:
    case 60: case 61: case 62: case 63: case 64: case 65:
    case 160: case 161: case 162: case 163: case 164: case 165: case 166:
    case 452: case 453:
      return CNA_STATUS_FLASH_DATA_INVALID;
    default:
      return CNA_STATUS_SYSTEM_CALL_FAILED;
  }
}

int CoreLogMessage(uint32_t level, const char* format, ...) {
  va_list args;
  va_start(args, format);
  logShim("CoreLogMessage", "CoreLogMessage ?", level, format, args);
  va_end(args);
  return 0;
}

int VOLILogMessage(uint32_t level, const char* format, ...) {
  va_list args;
  va_start(args, format);
  logShim("VOLILogMessage", "VOLILogMessage ?", level, format, args);
  va_end(args);
  return 0;
}

}  // extern "C"

namespace cnaUtil {

void* CoreMalloc(size_t n) {
  if (n == 0) {
    LOG_WARNING("CoreMalloc: Attempted to allocate ZERO bytes - returning NULL...");
    return nullptr;
  }
  return std::malloc(n);
}

void* CoreCalloc(size_t n) {
  void* p = CoreMalloc(n);
  if (p != nullptr) std::memset(p, 0, n);
  return p;
}

void CoreFree(void* p) {
  if (p == nullptr) {
    LOG_WARNING("CoreFree: Attempted to free NULL pointer...");
    return;
  }
  std::free(p);
}

}  // namespace cnaUtil
