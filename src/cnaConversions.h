// Conversions and status mappings used inside the library, beside the
// exported ones declared in netMIVOAPI.h.
#pragma once

#include "netMIVOAPI.h"

#include <cstddef>
#include <cstdint>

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
