// Small helpers shared by many units: chip families, host version, bounded
// strings, byte order, version texts, the option-ROM update's status mapping,
// the log shims of the flash code and its memory functions.
#pragma once

#include "netMIVOAPI.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

extern "C" {

// ---- chip families by PCI device ID ---------------------------------------
bool isR4VDeviceId(uint16_t deviceId);
bool isCorlaDeviceId(uint16_t deviceId);
bool isBrisaDeviceId(uint16_t deviceId);
bool isR4VGenerationDeviceId(uint16_t deviceId);  // R4V or Corla
bool isDraventDeviceId(uint16_t deviceId);

// ---- host version -----------------------------------------------------------
bool isWin2k8Server();  // Windows 6.0 to 6.3, not a workstation
bool isWin2012();       // Windows 6.2 or 6.3, not a workstation
bool isLinuxHost();     // always false

// ---- strings ----------------------------------------------------------------
// Copies at most size-1 characters and terminates; the number copied.
size_t safeStrCopy(char* dst, const char* src, size_t size);
// At most chars characters of src into out, the rest of the chars zeroed and
// out[chars] the terminator (out holds chars + 1), as the cache's records
// are filled.
void cnaCopyPadded(char* out, const char* src, size_t chars);
// True when all n bytes are 0 (unset MACs, WWNs and slots read as that).
bool cnaIsAllZero(const void* bytes, size_t n);
// 0 equal ignoring case; -1 NULL or different; -2 a empty; -3 b empty;
// -4 lengths differ.
int strEqualNoCase(const char* a, const char* b);
// ASCII letters compared without regard to case (two empty texts are equal).
bool equalsNoCase(std::string_view a, std::string_view b);
bool startsWithNoCase(std::string_view text, std::string_view prefix);
// The last n characters as a new text (release with cnaFreeMem); NULL for an
// empty text or when memory runs out.
char* rightStr(const char* text, uint32_t n);
void trimTrailingBlanks(char* text);
void trimLeadingBlanks(char* text);
// Letters, digits, blanks and punctuation of text into out (size characters
// with the terminator); a leading blank is dropped. 0, or -1 for NULL or empty
// text or no room.
int copyVersionChars(const char* text, char* out, size_t size);
// Letters, digits and punctuation of text into out (size characters with the
// terminator), with the chip suffix added to the OEM's blade models. 0, or -1
// for NULL or empty text or no room.
int normalizeOemModelName(const char* text, char* out, size_t size);
// Sum of the numbers of the text's parts (split at blanks, '.', tabs, line
// feeds); a sum of 0 replaces the text by "N/A" when it has room for it.
uint32_t sumVersionNumbers(char* text);
// 1 for the inbox driver versions 9.1.4.5x and 9.1.4.6x, else 0; -1 for NULL;
// 115 when no working copy can be made.
int isWin2008InboxDriverVersion(const char* version);

// ---- chip table of the option-ROM update ------------------------------------
// Index 0 to 15 of the chip, 20 for a chip outside the table.
int hbaChipIndexOfDeviceId(uint16_t deviceId);
// 1 or 2 for the two chip groups, else 0.
int hbaChipGroupOfDeviceId(uint16_t deviceId);
// The flash class of the chip; cardTypeIsOne is the board test's answer for
// the chip that needs one (getCardTypeFromSubsystemIds() == 1).
int hbaFlashClassOfDeviceId(uint16_t deviceId, bool cardTypeIsOne);
// The chip whose inbox driver the option-ROM update must check.
bool isInboxDriverChipId(uint16_t deviceId);

// ---- byte order ---------------------------------------------------------------
void hostToLE16(void* out, const void* in);
void hostToLE32(void* out, const void* in);
void hostToLE64(void* out, const void* in);

// ---- status mapping of the option-ROM update -----------------------------------
CNA_STATUS mapFlashStatusToCnaStatus(int32_t status);

// ---- log shims of the flash code -------------------------------------------------
// Level 1 information, 2 warning, 3 error, 100 trace; others trace under
// "CoreLogMessage ?" (or "VOLILogMessage ?"). The level is the line number.
int CoreLogMessage(uint32_t level, const char* format, ...) __attribute__((format(printf, 2, 3)));
int VOLILogMessage(uint32_t level, const char* format, ...) __attribute__((format(printf, 2, 3)));

}  // extern "C"

// A bounded, terminated copy into a fixed text field (a NULL text: empty).
template <size_t N>
size_t cnaCopyField(char (&dst)[N], const char* src) {
  return safeStrCopy(dst, src ? src : "", N);
}
// The same from a text that carries its length (it may hold a NUL).
template <size_t N>
size_t cnaCopyField(char (&dst)[N], std::string_view src) {
  const size_t n = src.size() < N - 1 ? src.size() : N - 1;
  std::memcpy(dst, src.data(), n);
  dst[n] = '\0';
  return n;
}
// The same from a text of the other record, which may lack its terminator:
// at most its M characters are read.
template <size_t N, size_t M>
size_t cnaCopyFieldFrom(char (&dst)[N], const char (&src)[M]) {
  const size_t n = strnlen(src, M < N ? M : N - 1);
  std::memcpy(dst, src, n);
  dst[n] = '\0';
  return n;
}

// The flash code's memory functions. They live beside the library's own
// CoreMalloc and CoreCalloc and differ in logging at warning level.
namespace cnaUtil {
void* CoreMalloc(size_t n);
void* CoreCalloc(size_t n);
void CoreFree(void* p);
}  // namespace cnaUtil

// Bounded, terminated copy of at most max characters into a field of N.
template <size_t N>
void cnaCopyN(char (&dst)[N], const char* src, size_t max = N - 1) {
  size_t limit = max < N - 1 ? max : N - 1;
  size_t n = src ? strnlen(src, limit) : 0;
  if (n) std::memcpy(dst, src, n);
  dst[n] = '\0';
}

// True in a 32-bit build of the library.
inline bool is32BitLibrary() { return sizeof(void*) == 4; }
