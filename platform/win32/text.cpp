// 8-bit texts on Windows are in the ANSI code page (the code page the
// A-functions and the C runtime's file names use).
#include "plat/text.h"

#include "wtext.h"

namespace plat {

namespace {

bool acpIsUtf8() { return GetACP() == CP_UTF8; }

// One character of the code page (a byte, or a lead and a trail byte) to
// UTF-16; '?' where the code page has none for it.
void decodeAnsi(std::string_view s, std::u16string& out) {
  for (size_t i = 0; i < s.size();) {
    size_t n = (IsDBCSLeadByte(static_cast<BYTE>(s[i])) && i + 1 < s.size()) ? 2 : 1;
    wchar_t w[2];
    int got = MultiByteToWideChar(CP_ACP, MB_ERR_INVALID_CHARS, s.data() + i, static_cast<int>(n), w, 2);
    if (got <= 0) {
      out.push_back(static_cast<char16_t>(kUnrepresentable));
    } else {
      out.append(reinterpret_cast<const char16_t*>(w), static_cast<size_t>(got));
    }
    i += n;
  }
}

}  // namespace

std::u16string textToUtf16(std::string_view text) {
  if (text.empty()) return std::u16string();
  if (acpIsUtf8()) return utf8ToUtf16(text);
  const int size = static_cast<int>(text.size());
  int n = MultiByteToWideChar(CP_ACP, MB_ERR_INVALID_CHARS, text.data(), size, nullptr, 0);
  std::u16string out;
  if (n <= 0) {
    decodeAnsi(text, out);  // some bytes are not characters: one by one
    return out;
  }
  out.resize(static_cast<size_t>(n));
  MultiByteToWideChar(CP_ACP, MB_ERR_INVALID_CHARS, text.data(), size, reinterpret_cast<wchar_t*>(out.data()), n);
  return out;
}

std::string textFromUtf16(std::u16string_view text) {
  if (acpIsUtf8()) return utf16ToUtf8(text);
  // A character beyond the BMP, or a lone half of a pair, is one '?': the
  // code pages hold no such character.
  std::wstring clean;
  clean.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    char16_t c = text[i];
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) ++i;
    clean.push_back((c >= 0xD800 && c <= 0xDFFF) ? static_cast<wchar_t>(kUnrepresentable) : static_cast<wchar_t>(c));
  }
  if (clean.empty()) return std::string();
  const char fallback[2] = {kUnrepresentable, '\0'};
  const int size = static_cast<int>(clean.size());
  int n = WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, clean.data(), size, nullptr, 0, fallback, nullptr);
  if (n <= 0) return std::string(clean.size(), kUnrepresentable);
  std::string out(static_cast<size_t>(n), '\0');
  WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, clean.data(), size, out.data(), n, fallback, nullptr);
  return out;
}

std::string textToUtf8(std::string_view text) { return utf16ToUtf8(textToUtf16(text)); }
std::string textFromUtf8(std::string_view utf8) { return textFromUtf16(utf8ToUtf16(utf8)); }

}  // namespace plat
