// 8-bit texts on Linux are UTF-8.
#include "plat/text.h"

namespace plat {

std::u16string textToUtf16(std::string_view text) { return utf8ToUtf16(text); }
std::string textFromUtf16(std::u16string_view text) { return utf16ToUtf8(text); }
// Well formed on the way out and in: broken sequences become '?'.
std::string textToUtf8(std::string_view text) { return utf16ToUtf8(utf8ToUtf16(text)); }
std::string textFromUtf8(std::string_view utf8) { return utf16ToUtf8(utf8ToUtf16(utf8)); }

}  // namespace plat
