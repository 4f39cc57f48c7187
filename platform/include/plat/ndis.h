// What the library expects of a network driver's control device: opened by
// its device path (CreateFileW on "\\.\{GUID}") and asked with device I/O
// controls. Results are Windows error codes (0 success).
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

namespace plat {

constexpr uint32_t kIoctlNdisQueryGlobalStats = 0x170002;
constexpr uint32_t kErrorFileNotFound = 2;
constexpr uint32_t kErrorInvalidParameter = 87;

class Device {
 public:
  virtual ~Device() = default;
  // The buffer out is the answer (and, for driver-specific queries, also the
  // request); returned gets the bytes written.
  virtual uint32_t ioControl(uint32_t code, const void* in, uint32_t inSize, void* out, uint32_t outSize,
                             uint32_t* returned) = 0;
};

// Read and write access, no sharing, open existing.
uint32_t openDevice(std::u16string_view path, std::unique_ptr<Device>& out);

}  // namespace plat
