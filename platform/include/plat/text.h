// The one rule for the library's 8-bit texts: they are in the ANSI code page
// on Windows and UTF-8 on Linux, and every crossing to UTF-16 (the Windows
// services, WMI, the teaming library) or to UTF-8 (XML files) goes through
// here. What is not a character of its source (a broken UTF-8 sequence, a
// lone surrogate) or has no place in its target (a character the code page
// lacks) becomes one '?'; the result is always well formed.
#pragma once

#include <string>
#include <string_view>

namespace plat {

constexpr char kUnrepresentable = '?';

// UTF-8 and UTF-16, on every platform.
std::u16string utf8ToUtf16(std::string_view utf8);
std::string utf16ToUtf8(std::u16string_view text);

// The platform's 8-bit texts.
std::u16string textToUtf16(std::string_view text);
std::string textFromUtf16(std::u16string_view text);
std::string textToUtf8(std::string_view text);
std::string textFromUtf8(std::string_view utf8);

}  // namespace plat
