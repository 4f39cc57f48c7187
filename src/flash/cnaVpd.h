// The interface's VPD readers, used by the adapter and port functions.
#pragma once

#include <cstdint>

#include "wzfuVpd.h"

// The interface readers' log lines (unit cnaVpd); the flash-update library's
// copy of the VPD code writes them through its log sink.
void cnaVpdLogLine(bool error, uint32_t line, const char* text);

// 0; 1 a NULL buffer; 47 no identifier or end tag (or a length that leaves the buffer).
uint32_t cnaGetVPDInfoFromBuffer(const uint8_t* buffer, uint32_t size, vpdKeywordList* out);
// 0 found; 1 a NULL buffer or out text; 5 the keyword is absent; 47 as above.
uint32_t cnaGetVpdFieldFromBuf(const uint8_t* buffer, uint32_t size, const char* keyword, char* out,
                               uint32_t outSize);
