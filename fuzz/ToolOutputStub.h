// The tool runs of the wznic.exe and wzvt.exe readers, replaced for fuzzing:
// the target links with -Wl,--wrap for the calls below (fuzz/CMakeLists.txt),
// so "running" a tool writes the current input as the tool's output file and
// the library's own reader then parses it. No process is started and the host
// state is not touched, which keeps a run in the microseconds.
#pragma once

#include "plat/clock.h"
#include "plat/host.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace toolstub {
inline const uint8_t* gData = nullptr;
inline size_t gSize = 0;
inline uint32_t gRuns = 0;

// The readers sleep between runs of the real tools; here that costs nothing.
inline void start() { plat::setTimeScale(0); }

inline void setOutput(const uint8_t* data, size_t size) {
  gData = data;
  gSize = size;
}

// A renamed or re-typed tool call is no longer wrapped and the real one runs:
// the target then stops at once instead of fuzzing nothing.
inline void checkWrapped() {
  if (gRuns == 0) {
    std::fprintf(stderr, "the tool run is not replaced: check fuzz_tool_calls in fuzz/CMakeLists.txt\n");
    std::abort();
  }
}
}  // namespace toolstub

extern "C" {
// executeCommand(const char* commandLine, const char* outputFile)
uint32_t __wrap__Z14executeCommandPKcS0_(const char*, const char* outputFile) {
  ++toolstub::gRuns;
  std::FILE* f = std::fopen(plat::toNativePath(outputFile).c_str(), "wb");
  if (f == nullptr) return 14;
  if (toolstub::gSize != 0) std::fwrite(toolstub::gData, 1, toolstub::gSize, f);
  std::fclose(f);
  return 0;
}
// getDriverUtilPathCached(const char* toolName, char* out, uint32_t size)
uint32_t __wrap__Z23getDriverUtilPathCachedPKcPcj(const char* toolName, char* out, uint32_t size) {
  std::snprintf(out, size, "C:\\Windows\\System32\\%s", toolName);
  return 0;
}
// disableSubProcessErrorDialog / enableSubProcessErrorDialog(const char*)
uint32_t __wrap__Z28disableSubProcessErrorDialogPKc(const char*) { return 0; }
uint32_t __wrap__Z27enableSubProcessErrorDialogPKc(const char*) { return 0; }
}
