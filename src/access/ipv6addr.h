// Text to IP address bytes: dotted decimal IPv4 and IPv6 with "::"
// compression and an optional "/prefix" suffix. Used for addresses stored as
// text (demo data, the saved team and VLAN configuration).
#pragma once

#include <cstdint>
#include <string>

// Kinds reported by parseIPAddressString.
constexpr uint32_t kIPKindInvalid = 0;
constexpr uint32_t kIPKindDotted = 1;
constexpr uint32_t kIPKindIPv6 = 2;

// family 4: dotted decimal only; 6: IPv6 only; anything else: dotted decimal
// first, then IPv6. out is zeroed first; *kind is 1 or 2 on success, else 0.
// Answers 0 valid, 1 invalid. A failed IPv6 attempt logs the error text.
uint32_t parseIPAddressString(const char* text, uint8_t out[16], uint32_t family, uint32_t* kind);

// 0 valid (4 or 16 bytes), 1 invalid.
uint32_t parseDottedDecimal(const char* text, uint8_t out[16]);

// Validates, then converts. 1 valid; 0 invalid with *error set (non-zero)
// and the error text set.
uint32_t parseIPv6AddressString(const char* text, uint32_t* error, uint8_t out[16]);

// The conversion alone; *error 0 on success.
void parseIPv6Groups(uint8_t out[16], const char* text, uint32_t* error);

// Helpers, exposed for their own tests.
uint32_t get_tokens_cnt(const char* text, const char* separators, uint32_t* error);
uint16_t parseHexGroup(const char* piece, uint32_t* error);
uint16_t parseDecimalGroup(const char* piece, uint32_t* error);
uint32_t hasNonDigit(const char* text);
uint32_t countOccurrences(const char* text, const char* pattern);
// which 0: the part before the first separator (the whole text when absent);
// which 1: the part after it (empty when absent).
std::string splitAtSeparator(const std::string& text, int which, const std::string& separator);
// The part after the last sep; nullopt-like: returns false when sep is absent.
bool partAfterLast(const std::string& text, std::string& out, char separator);
uint32_t dotsAreLast(const std::string& separatorPattern);

void setParserError(const char* format, ...) __attribute__((format(printf, 1, 2)));
void clearParserError();
const char* getParserError();
