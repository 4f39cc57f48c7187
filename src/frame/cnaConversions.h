// Conversions and status mappings used inside the library, beside the
// exported ones declared in netMIVOAPI.h.
#pragma once

#include "wztools.h"

#include "netMIVOAPI.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

extern "C" {

// 12 lower-case hex digits, the form of MAC values in the property file.
// A NULL buffer or one below 13 characters gives a static 16-character one.
char* cnaMACAddrToPropertyStr(MACADDR mac, char* buffer, size_t size);
// 1 parsed, 0 not; *out is cleared first. Accepts "Not Exist" (zero MAC),
// 12 hex digits, or 6 hex pairs separated by ' ', '-' or ':'.
uint32_t cnaStrToMACAddr(const char* text, MACADDR* out);
// Braced GUID text; out (or a static GUID when NULL) stays zero when the text
// does not parse.
GUID* cnaStrToGUID(const char* text, GUID* out);
// Upper-case braced text; the nil GUID gives the empty text.
const char* cnaGUIDToStr(const GUID* guid);
// At most 255 characters of the wide text in the ANSI code page.
const char* cnaWStrToStr(const char16_t* text);
// The NIC management library's status onto the interface's.
CNA_STATUS cnaMapWZToolsStatus(uint32_t wzStatus);

}  // extern "C"

// The wide text in the ANSI code page: the Latin-1 range maps onto it as it
// is, anything else becomes '?' (a surrogate pair once).
std::string cnaUtf16ToAnsi(std::u16string_view text);

// Thin wrappers of the NIC management library; they answer its WZ_STATUS,
// which the callers log and map.
WZ_STATUS cna_open_handle(const char* deviceName, WZ_HANDLE* handle);
WZ_STATUS cna_close_handle(WZ_HANDLE handle);
// 2 when size is below 6; the first size bytes (at most 30) of the current MAC.
WZ_STATUS cna_get_current_mac(WZ_HANDLE handle, uint8_t* buffer, size_t size);
// The permanent MAC, overridden by the function's CAM-RAM address when that
// is set; the status of the last library call made.
WZ_STATUS cna_get_permanent_mac(WZ_HANDLE handle, uint8_t* buffer, size_t size);

// A NIC library handle that is closed on every way out of its scope.
class cnaNicHandle {
 public:
  cnaNicHandle() = default;
  explicit cnaNicHandle(WZ_HANDLE h) : h_(h) {}
  cnaNicHandle(const cnaNicHandle&) = delete;
  cnaNicHandle& operator=(const cnaNicHandle&) = delete;
  ~cnaNicHandle() {
    if (h_) cna_close_handle(h_);
  }
  WZ_STATUS open(const char* name) { return cna_open_handle(name, &h_); }
  WZ_HANDLE get() const { return h_; }
  WZ_HANDLE* out() { return &h_; }

 private:
  WZ_HANDLE h_ = nullptr;
};

// A wide text field of a record, which need not be terminated in its field,
// as 8-bit text.
template <size_t N>
std::string cnaWideFieldText(const char16_t (&text)[N]) {
  char16_t buf[N + 1];
  for (size_t i = 0; i < N; ++i) buf[i] = text[i];
  buf[N] = 0;
  return cnaWStrToStr(buf);
}
