#include "ipv6addr.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string_view>
#include <vector>

#define CNA_LOG_UNIT "ipv6addr"
#include "cnaLog.h"

namespace {

constexpr size_t kMaxIPv6Text = 127;
constexpr size_t kMaxDottedCopy = 255;
constexpr size_t kErrorSize = 256;

// Text of the calling thread's last failure.
thread_local char gParserError[kErrorSize] = {};

bool isHex(char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

unsigned hexValue(char c) {
  if (c >= '0' && c <= '9') return unsigned(c - '0');
  if (c >= 'a' && c <= 'f') return unsigned(c - 'a' + 10);
  return unsigned(c - 'A' + 10);
}

// Non-empty pieces between any of the separator characters.
std::vector<std::string> splitPieces(std::string_view text, std::string_view separators) {
  std::vector<std::string> pieces;
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find_first_of(separators, start);
    if (end == std::string_view::npos) end = text.size();
    if (end > start) pieces.emplace_back(text.substr(start, end - start));
    start = end + 1;
  }
  return pieces;
}

void storeGroup(uint8_t out[16], size_t group, uint16_t value) {
  out[group * 2] = uint8_t(value >> 8);
  out[group * 2 + 1] = uint8_t(value & 0xFF);
}

// Converts the pieces of one side of "::" into 16-bit groups. When the side
// ends with a dotted quad, its four pieces are decimal bytes (two groups).
bool convertSide(const std::vector<std::string>& pieces, bool endsWithQuad, bool isHead,
                 std::vector<uint16_t>& groups, uint32_t* error) {
  size_t hexCount = endsWithQuad && pieces.size() >= 4 ? pieces.size() - 4 : pieces.size();
  for (size_t i = 0; i < pieces.size(); ++i) {
    uint32_t pieceError = 0;
    uint16_t value = i < hexCount ? parseHexGroup(pieces[i].c_str(), &pieceError)
                                  : parseDecimalGroup(pieces[i].c_str(), &pieceError);
    if (pieceError != 0) {
      if (isHead)
        setParserError("Suspected token \"%s\" for IPv6 address string; Maybe problem with mixed notation",
                       pieces[i].c_str());
      else
        setParserError("Suspected token \"%s\" for IPv6 address string", pieces[i].c_str());
      *error = pieceError + 100;
      return false;
    }
    if (i < hexCount) {
      groups.push_back(value);
    } else if ((i - hexCount) % 2 == 0) {
      groups.push_back(uint16_t(value << 8));
    } else {
      groups.back() = uint16_t(groups.back() | value);
    }
  }
  return true;
}

}  // namespace

void setParserError(const char* format, ...) {
  va_list args;
  va_start(args, format);
  std::vsnprintf(gParserError, sizeof gParserError, format, args);
  va_end(args);
}

void clearParserError() { gParserError[0] = '\0'; }

const char* getParserError() { return gParserError; }

uint32_t hasNonDigit(const char* text) {
  if (text == nullptr || *text == '\0') return 1;
  for (; *text != '\0'; ++text)
    if (*text < '0' || *text > '9') return 1;
  return 0;
}

uint32_t countOccurrences(const char* text, const char* pattern) {
  if (text == nullptr || pattern == nullptr || *pattern == '\0') return 0;
  std::string_view t(text), p(pattern);
  uint32_t count = 0;
  for (size_t pos = t.find(p); pos != std::string_view::npos; pos = t.find(p, pos + p.size())) ++count;
  return count;
}

std::string splitAtSeparator(const std::string& text, int which, const std::string& separator) {
  size_t pos = text.find(separator);
  if (which == 0) return pos == std::string::npos ? text : text.substr(0, pos);
  if (pos == std::string::npos) return {};
  return text.substr(pos + separator.size());
}

bool partAfterLast(const std::string& text, std::string& out, char separator) {
  size_t pos = text.rfind(separator);
  if (pos == std::string::npos) return false;
  out = text.substr(pos + 1);
  return true;
}

uint32_t dotsAreLast(const std::string& pattern) {
  if (pattern.size() < 3 || pattern.compare(pattern.size() - 3, 3, "...") != 0) return 0;
  std::string_view rest(pattern.data(), pattern.size() - 3);
  return rest.find_first_of("./") == std::string_view::npos ? 1 : 0;
}

uint32_t get_tokens_cnt(const char* text, const char* separators, uint32_t* error) {
  *error = 0;
  if (text == nullptr || *text == '\0') {
    *error = 1;
    return 0;
  }
  return uint32_t(splitPieces(text, separators ? separators : "").size());
}

uint16_t parseHexGroup(const char* piece, uint32_t* error) {
  *error = 0;
  size_t len = std::strlen(piece);
  if (len > 4) {
    setParserError("Token \"%s\" contains too many chars %ld > 4", piece, long(len));
    *error = 1;
    return 0;
  }
  uint16_t value = 0;
  for (size_t i = 0; i < len; ++i) {
    if (!isHex(piece[i])) {
      setParserError("Unexpected char %c (0x%02x) as part of IPv6 address string", piece[i],
                     unsigned(static_cast<unsigned char>(piece[i])));
      *error = 3;
      return 0;
    }
    value = uint16_t((value << 4) | hexValue(piece[i]));
  }
  return value;
}

uint16_t parseDecimalGroup(const char* piece, uint32_t* error) {
  *error = 0;
  unsigned value = 0;
  for (const char* p = piece; *p != '\0'; ++p) {
    if (*p < '0' || *p > '9') {
      setParserError("Unexpected char %c 0x%02x in decima string of IPv6 address", *p,
                     unsigned(static_cast<unsigned char>(*p)));
      *error = 1;
      return 0;
    }
    if (value <= 255) value = value * 10 + unsigned(*p - '0');
  }
  if (*piece == '\0' || value > 255) {
    setParserError("Unexpected valule %d of IPv4 address. Expecting 0-255", int(value));
    *error = 2;
    return 0;
  }
  return uint16_t(value);
}

uint32_t parseDottedDecimal(const char* text, uint8_t out[16]) {
  if (text == nullptr) return 1;
  std::string copy(text, strnlen(text, kMaxDottedCopy));
  size_t dots = 0;
  for (char c : copy) dots += c == '.';
  if (dots != 3 && dots != 15) return 1;
  size_t start = 0;
  for (size_t index = 0; index <= dots; ++index) {
    size_t end = copy.find('.', start);
    if (end == std::string::npos) end = copy.size();
    std::string piece = copy.substr(start, end - start);
    if (hasNonDigit(piece.c_str())) return 1;
    unsigned value = 0;
    for (char c : piece)
      if (value <= 255) value = value * 10 + unsigned(c - '0');
    if (value > 255) return 1;
    out[index] = uint8_t(value);
    start = end + 1;
  }
  return 0;
}

void parseIPv6Groups(uint8_t out[16], const char* text, uint32_t* error) {
  *error = 0;
  if (text == nullptr) {
    setParserError("Unexpected NULL string while tokenizing IPv6 address");
    *error = 1;
    return;
  }
  size_t len = std::strlen(text);
  if (len == 0) return;
  if (len > kMaxIPv6Text) {
    setParserError("IPv6 address string %ld chars is too long; str=\"%s\"", long(len), text);
    *error = 2;
    return;
  }
  // The prefix length after '/' is accepted and not kept.
  const std::string address = splitAtSeparator(text, 0, "/");
  const bool compressed = address.find("::") != std::string::npos;
  const std::string head = splitAtSeparator(address, 0, "::");
  const std::string tail = compressed ? splitAtSeparator(address, 1, "::") : std::string();

  std::string lastPart;
  bool mixed = partAfterLast(address, lastPart, ':') && splitPieces(lastPart, ".").size() == 4;

  std::vector<uint16_t> headGroups, tailGroups;
  std::vector<std::string> headPieces = splitPieces(head, ".:/");
  if (!convertSide(headPieces, mixed && !compressed, true, headGroups, error)) return;
  if (!tail.empty()) {
    uint32_t countError = 0;
    get_tokens_cnt(tail.c_str(), ":.", &countError);
    if (countError != 0) {
      setParserError("Unable to get token count for IPv6 address string \"%s\"", tail.c_str());
      *error = countError + 10;
      return;
    }
    if (!convertSide(splitPieces(tail, ":."), mixed, false, tailGroups, error)) return;
  }
  // Every piece counts as a group here, the dotted ones too; groups that are
  // not given stay zero, "::" or not.
  const size_t pieces = headPieces.size() + splitPieces(tail, ":.").size();
  if (pieces > 8) {
    setParserError("Suspected number of tokens %d for IPv6 address string; Expecting 8", int(pieces));
    *error = 3;
    return;
  }
  // A dotted quad is the low 32 bits wherever it stands.
  if (mixed && !compressed && headGroups.size() >= 2) {
    tailGroups.assign(headGroups.end() - 2, headGroups.end());
    headGroups.resize(headGroups.size() - 2);
  }
  for (size_t i = 0; i < headGroups.size(); ++i) storeGroup(out, i, headGroups[i]);
  for (size_t i = 0; i < tailGroups.size(); ++i) storeGroup(out, 8 - tailGroups.size() + i, tailGroups[i]);
}

uint32_t parseIPv6AddressString(const char* text, uint32_t* error, uint8_t out[16]) {
  if (text == nullptr || *text == '\0') {
    setParserError("String NULL of IPv6 address string");
    *error = 1;
    return 0;
  }
  size_t len = std::strlen(text);
  if (len > kMaxIPv6Text) {
    setParserError("String of IPv6 address string is too long (%ld>%ld", long(len), long(kMaxIPv6Text));
    *error = 1;
    return 0;
  }
  std::string pattern;
  for (const char* p = text; *p != '\0'; ++p) {
    if (*p == ':' || *p == '.' || *p == '/') {
      pattern += *p;
    } else if (!isHex(*p)) {
      setParserError("Unexpected char %c (0x%02x) as part of IPv6 address string", *p,
                     unsigned(static_cast<unsigned char>(*p)));
      *error = 2;
      return 0;
    }
  }
  uint32_t countError = 0;
  uint32_t tokens = get_tokens_cnt(text, ":./", &countError);
  if (tokens > 9) {
    setParserError("Suspected number %d of tokens of IPv6 address string; expecting 0-9", int(tokens));
    *error = 4;
    return 0;
  }
  const uint32_t doubleColons = countOccurrences(text, "::");
  if (tokens == 0) {
    if (doubleColons > 0) return 1;
    setParserError("Suspected number %d of tokens of IPv6 address string; expecting 1-9", int(tokens));
    *error = 5;
    return 0;
  }
  if (std::strchr(text, ':') == nullptr) {
    setParserError("Unable to find : in IPv6 address string");
    *error = 15;
    return 0;
  }
  const uint32_t slashes = countOccurrences(text, "/");
  if (doubleColons > 1 || slashes > 1 || std::strstr(text, "..") || std::strstr(text, ":::") ||
      std::strstr(text, ":.") || std::strstr(text, ".:")) {
    setParserError("Suspected IPv6 address string; Unexpected pattern of tokenizing characters");
    *error = 6;
    return 0;
  }
  if (doubleColons == 0) {
    if (slashes == 0 && tokens != 8) {
      setParserError("Suspected number of tokens %d for IPv6 address string; Expecting 8", int(tokens));
      *error = 15;
      return 0;
    }
    if (slashes == 1 && tokens != 9) {
      setParserError("Suspected number of tokens %d for IPv6 address string; Expecting 9", int(tokens));
      *error = 15;
      return 0;
    }
  }
  const uint32_t dots = countOccurrences(text, ".");
  if (dots != 0 && dots != 3) {
    setParserError("Suspected number of dots %d IPv6 address string; Expecting 0 or 3", int(dots));
    *error = 7;
    return 0;
  }
  parseIPv6Groups(out, text, error);
  if (*error != 0) return 0;
  if (dots == 3 && !dotsAreLast(pattern)) {
    setParserError("Suspected location of dots for IPv6 address string");
    *error = 8;
    return 0;
  }
  return 1;
}

uint32_t parseIPAddressString(const char* text, uint8_t out[16], uint32_t family, uint32_t* kind) {
  clearParserError();
  std::memset(out, 0, 16);
  uint32_t found = kIPKindInvalid;
  if (family != 6 && parseDottedDecimal(text, out) == 0) {
    found = kIPKindDotted;
  } else if (family != 4) {
    // A failed dotted attempt may have left bytes behind.
    std::memset(out, 0, 16);
    uint32_t error = 0;
    if (parseIPv6AddressString(text, &error, out) == 1) {
      found = kIPKindIPv6;
    } else if (gParserError[0] != '\0') {
      // The text holds characters of the input: never a format.
      LOG_ERROR("%s", gParserError);
    }
  }
  if (kind != nullptr) *kind = found;
  return found == kIPKindInvalid ? 1 : 0;
}
