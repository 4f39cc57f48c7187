// The Windows debug output (OutputDebugStringW): messages for a debugger,
// never the library's event log.
#pragma once

#include <string_view>

namespace plat {

void outputDebugString(std::u16string_view text);

}  // namespace plat
