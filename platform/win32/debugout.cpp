// The Windows debug output.
#include "plat/debugout.h"
#include "wtext.h"

namespace plat {

void outputDebugString(std::u16string_view text) {
  std::wstring w = win32::wide16(text);
  OutputDebugStringW(w.c_str());
}

}  // namespace plat
