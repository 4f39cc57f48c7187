// The error-reporting exclusion list of the simulated host: one entry per
// program name, kept in the host's store (sim::werExclusions), so a test (or
// another process) sees what a caller added.
#include "sim/state.h"

#include <cstdint>
#include <string>

namespace {

constexpr int32_t kOk = 0;
constexpr int32_t kInvalidArg = static_cast<int32_t>(0x80070057);
constexpr int32_t kNotFound = static_cast<int32_t>(0x80070002);

// Program names are ASCII in practice; other characters become '?'.
std::string narrow(const char16_t* text) {
  std::string out;
  for (size_t i = 0; text[i] && i < 32768; ++i) out += text[i] < 0x80 ? static_cast<char>(text[i]) : '?';
  return out;
}

}  // namespace

extern "C" __attribute__((visibility("default"))) int32_t WerAddExcludedApplication(const char16_t* exeName,
                                                                                   int32_t allUsers) {
  if (!exeName || !*exeName) return kInvalidArg;
  sim::addWerExclusion(narrow(exeName), allUsers != 0);
  return kOk;
}

extern "C" __attribute__((visibility("default"))) int32_t WerRemoveExcludedApplication(const char16_t* exeName,
                                                                                      int32_t allUsers) {
  if (!exeName || !*exeName) return kInvalidArg;
  return sim::removeWerExclusion(narrow(exeName), allUsers != 0) ? kOk : kNotFound;
}
