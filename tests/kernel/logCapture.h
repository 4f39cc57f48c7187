// What the library logged during a test. Uses the library's event log when
// it is linked in, else a recorder local to this suite.
#pragma once

#include <string>

namespace kerneltest {

// Starts capturing every level into a fresh file or the recorder.
void startLogCapture();
// True when a captured line contains text.
bool logContains(const std::string& text);

}  // namespace kerneltest
