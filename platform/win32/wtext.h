// Texts between the library (8-bit in std::string, UTF-16 in char16_t) and
// the wide-character Windows calls. Every conversion is given the text's real
// length, never a guessed or larger one.
#pragma once

#include <winsock2.h>  // before windows.h, which would bring the older sockets header
#include <windows.h>

#include "plat/text.h"

#include <string>
#include <string_view>

namespace plat::win32 {

// The library's 8-bit texts by the one text rule (plat/text.h): the ANSI code
// page here.
inline std::wstring widen(std::string_view text) {
  std::u16string w = textToUtf16(text);
  return std::wstring(w.begin(), w.end());
}

inline std::string narrow(std::wstring_view text) {
  return textFromUtf16(std::u16string_view(reinterpret_cast<const char16_t*>(text.data()), text.size()));
}

// wchar_t is UTF-16 on Windows: the library's char16_t texts pass as they are.
inline std::wstring wide16(std::u16string_view text) { return std::wstring(text.begin(), text.end()); }
inline std::u16string u16(std::wstring_view text) { return std::u16string(text.begin(), text.end()); }
inline std::u16string u16(const wchar_t* text) { return text ? u16(std::wstring_view(text)) : std::u16string(); }

// A wide text of at most room characters (the buffer's own count), without
// reading past an unterminated end.
inline std::wstring boundedWide(const wchar_t* text, size_t room) {
  size_t n = 0;
  while (n < room && text[n] != L'\0') ++n;
  return std::wstring(text, n);
}

// The kernel handle behind a platform handle, and back.
inline HANDLE raw(void* h) { return static_cast<HANDLE>(h); }

}  // namespace plat::win32
