// Decoding of a transceiver's SFF-8472 pages (A0h serial ID, A2h digital
// diagnostics) into the media and sensor records.
#pragma once

#include "cnaCommon.h"

#include <cstdint>

struct cnaMaskText {
  uint16_t mask;  // 0xFFFF ends a table
  const char* text;
};

void trimTrailingBlanksCopy(char* dst, const char* src, uint64_t dstSize, uint64_t srcLength);
bool findMaskText(char* dst, uint64_t size, uint16_t bits, const cnaMaskText* table);
uint16_t dmiGetU16(const uint8_t* p);
int16_t dmiGetS16(const uint8_t* p);
float dmiGetFloat(const uint8_t* p);

// The records from pages of length bytes (A0h at 0, A2h at 256); either
// record may be null. 43 when the pages are too short for a record asked for
// (nothing is read past them).
CNA_STATUS cnaDecodeTransceiverPages(const uint8_t* pages, uint64_t length, TransceiverDMIMedia* media,
                                     TransceiverDMISensors* sensors);
