// A network driver's control device: CreateFileW and DeviceIoControl.
#include "plat/ndis.h"
#include "wtext.h"

namespace plat {
namespace {

class WinDevice : public Device {
 public:
  explicit WinDevice(HANDLE h) : h_(h) {}
  ~WinDevice() override { CloseHandle(h_); }
  uint32_t ioControl(uint32_t code, const void* in, uint32_t inSize, void* out, uint32_t outSize,
                     uint32_t* returned) override {
    DWORD got = 0;
    BOOL ok = DeviceIoControl(h_, code, const_cast<void*>(in), inSize, out, outSize, &got, nullptr);
    if (returned) *returned = got;
    return ok ? 0 : GetLastError();
  }

 private:
  HANDLE h_;
};

}  // namespace

uint32_t openDevice(std::u16string_view path, std::unique_ptr<Device>& out) {
  std::wstring p = win32::wide16(path);
  HANDLE h = CreateFileW(p.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  if (h == INVALID_HANDLE_VALUE) return GetLastError();
  out = std::make_unique<WinDevice>(h);
  return 0;
}

}  // namespace plat
