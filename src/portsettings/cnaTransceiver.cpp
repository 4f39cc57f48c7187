// Transceiver diagnostic data: the raw SFF-8472 pages from the port's
// back-end, and their decoding (multi-byte numbers are big-endian).
#include "cnaTransceiver.h"

#include "cnaHandles.h"
#include "cnaPortBackEnd.h"
#include "netMIVOAPIMain.h"

#include <cstdlib>
#include <cstring>
#include <vector>

// Fetches a port's raw transceiver pages and turns them into media details and sensor readings.
// The parsed entry point calls the raw one to fill a local buffer, then passes the byte count to
// cnaDecodeTransceiverPages, which checks lengths before the decoders touch a byte. The decoders
// do no bounds checks of their own, so they rely on that check. Sensor decoding is driven by a
// table of offsets, so one loop serves the five sensors.
#define CNA_LOG_UNIT "cnaDiagnostics"
#include "cnaLog.h"

namespace {

constexpr uint32_t kA2 = 256;  // the A2h page within the pages
// The last byte each record reads, plus one: A0h up to the vendor-specific
// bytes 96..101; A2h up to the warning flags at 117.
constexpr uint64_t kMediaNeeds = 102;
// 256 + 118 = 374 bytes, since the last byte read is the receive power warning byte at A2h offset
// 117.
constexpr uint64_t kSensorNeeds = kA2 + 118;

// The 0xFFFF entry ends the table, as findMaskText takes no count. Earlier entries win: a byte of
// 0x30 yields "10G Base-SR".
const cnaMaskText kMediaTypes[] = {
    {0x10, "10G Base-SR"}, {0x20, "10G Base-LR"}, {0x40, "10G Base-LRM"}, {0xFFFF, nullptr}};
const cnaMaskText kSpeeds[] = {{0x10, "10000"}, {0x20, "10000"}, {0x40, "10000"}, {0xFFFF, nullptr}};

struct SensorLayout {
  const char* name;
  // A pointer to member, so the loop in decodeSensors can write each result to its own field.
  TransceiverDMISensor TransceiverDMISensors::*field;
  uint32_t thresholds;  // A2h offset of the four thresholds
  uint32_t measured;    // A2h offset of the value
  // A negative value also makes convert use the receive power polynomial when calibration is
  // external.
  int32_t slopeAt;      // A2h offset of slope and offset; -1: none (receive power)
  float divisor;
  bool isSigned;
  // With 112 the warnings come from 116, with 113 from 117. A larger offset here would also need a
  // larger kSensorNeeds.
  uint32_t flagByte;    // alarm flags; warnings are 4 bytes on
  uint8_t highBit, lowBit;
};

const SensorLayout kSensors[] = {
    {"Temp", &TransceiverDMISensors::Temp, 0, 96, 84, 256.0f, true, 112, 0x80, 0x40},
    {"Voltage", &TransceiverDMISensors::Voltage, 8, 98, 88, 10000.0f, false, 112, 0x20, 0x10},
    {"TxBias", &TransceiverDMISensors::TxBias, 16, 100, 76, 500.0f, false, 112, 0x08, 0x04},
    {"TxPower", &TransceiverDMISensors::TxPower, 24, 102, 80, 10000.0f, false, 112, 0x02, 0x01},
    {"RxPower", &TransceiverDMISensors::RxPower, 32, 104, -1, 10000.0f, false, 113, 0x80, 0x40},
};

// Returns 1 high alarm, 2 high warning, 3 normal, 4 low warning, 5 low alarm. Alarms are tested
// first, so the more severe state is reported when a warning bit is set as well.
uint8_t statusByFlags(const uint8_t* a2, const SensorLayout& s) {
  const uint8_t alarms = a2[s.flagByte], warnings = a2[s.flagByte + 4];
  if (alarms & s.highBit) return 1;
  if (alarms & s.lowBit) return 5;
  if (warnings & s.highBit) return 2;
  if (warnings & s.lowBit) return 4;
  return 3;
}

// Gives the same codes as statusByFlags, by comparing converted numbers. The value and all four
// thresholds must be filled in beforehand. A value equal to a threshold counts as having reached
// it.
uint8_t statusByValue(const TransceiverDMISensor& e) {
  if (e.value >= e.highAlarm) return 1;
  if (e.value <= e.lowAlarm) return 5;
  if (e.value >= e.highWarning) return 2;
  if (e.value <= e.lowWarning) return 4;
  return 3;
}

// Needs at least kMediaNeeds bytes at a0. The text fields have a fixed width and no terminator, so
// each copy is given its source length.
void decodeMedia(const uint8_t* a0, TransceiverDMIMedia* m) {
  auto text = [&](uint32_t at) { return reinterpret_cast<const char*>(a0 + at); };
  trimTrailingBlanksCopy(m->Vendor, text(20), sizeof m->Vendor, 16);
  trimTrailingBlanksCopy(m->PartNumber, text(40), sizeof m->PartNumber, 16);
  trimTrailingBlanksCopy(m->Revision, text(56), sizeof m->Revision, 4);
  trimTrailingBlanksCopy(m->SerialNumber, text(68), sizeof m->SerialNumber, 16);
  std::memcpy(m->VendorOUI, a0 + 37, 3);
  findMaskText(m->MediaType, sizeof m->MediaType, a0[3], kMediaTypes);
  char speed[16];
  // The speed goes through the text table and is parsed back to a number; a byte matching no mask
  // gives 0.
  m->Speed = findMaskText(speed, sizeof speed, a0[3], kSpeeds) ? uint32_t(std::strtoul(speed, nullptr, 10)) : 0;
  m->IsTarvexSFP = std::memcmp(a0 + 96, "Tarvex", 6) == 0 ? 1 : 0;
  LOG_TRACE("TransceiverDMIData::Media::Vendor=%s", m->Vendor);
  LOG_TRACE("TransceiverDMIData::Media::PartNumber=%s", m->PartNumber);
  LOG_TRACE("TransceiverDMIData::Media::Revision=%s", m->Revision);
  LOG_TRACE("TransceiverDMIData::Media::SerialNumber=%s", m->SerialNumber);
  LOG_TRACE("TransceiverDMIData::Media::VendorOUI=%2.2X%2.2X%2.2X", m->VendorOUI[0], m->VendorOUI[1],
            m->VendorOUI[2]);
  LOG_TRACE("TransceiverDMIData::Media::MediaType=%s", m->MediaType);
  LOG_TRACE("TransceiverDMIData::Media::Speed=%u", m->Speed);
  LOG_TRACE("TransceiverDMIData::Media::IsTarvexSFP=%s", m->IsTarvexSFP ? "TRUE" : "FALSE");
}

void decodeSensors(const uint8_t* a0, const uint8_t* a2, TransceiverDMISensors* out) {
  // Internally calibrated modules deliver values that need only the divisor; otherwise the
  // calibration constants from A2h are applied first.
  const bool internal = (a0[92] & 0x20) != 0;
  const bool flags = (a0[93] & 0x80) != 0;
  float pwr[5] = {};  // Rx_PWR(4) .. Rx_PWR(0)
  if (!internal) {
    for (int i = 0; i < 5; ++i) {
      // The five floats lie at A2h offsets 56, 60, 64, 68 and 72, highest power first, so pwr[4]
      // is the constant term.
      pwr[i] = dmiGetFloat(a2 + 56 + 4 * i);
      LOG_TRACE("TransceiverDMIData::Sensor::RxPower PWR%d=%.03f", 4 - i, pwr[i]);
    }
  }
  for (const SensorLayout& s : kSensors) {
    float slope = 1, offset = 0;
    if (!internal && s.slopeAt >= 0) {
      // Slope is unsigned fixed point with 8 fraction bits: bytes 01 80 are 384, giving 1.5. The
      // offset that follows is a signed whole number in raw units.
      slope = dmiGetU16(a2 + s.slopeAt) / 256.0f;
      offset = dmiGetS16(a2 + s.slopeAt + 2);
      LOG_TRACE("TransceiverDMIData::Sensor::%s slope=%.03f", s.name, slope);
      LOG_TRACE("TransceiverDMIData::Sensor::%s offset=%.03f", s.name, offset);
    }
    // Thresholds pass through the same conversion as the measured value, which keeps them
    // comparable in statusByValue. For an internally calibrated temperature, bytes 19 80 are 6528,
    // and 6528 / 256 is 25.5.
    auto convert = [&](uint32_t at) {
      const float raw = s.isSigned ? float(dmiGetS16(a2 + at)) : float(dmiGetU16(a2 + at));
      if (internal) return raw / s.divisor;
      // Only reached with external calibration: receive power uses a fourth-degree polynomial of
      // the raw reading instead of slope and offset.
      if (s.slopeAt < 0) {
        const float r = raw;
        return (pwr[0] * r * r * r * r + pwr[1] * r * r * r + pwr[2] * r * r + pwr[3] * r + pwr[4]) / s.divisor;
      }
      return (raw * slope + offset) / s.divisor;
    };
    TransceiverDMISensor& e = out->*s.field;
    e.value = convert(s.measured);
    e.highAlarm = convert(s.thresholds);
    e.lowAlarm = convert(s.thresholds + 2);
    e.highWarning = convert(s.thresholds + 4);
    e.lowWarning = convert(s.thresholds + 6);
    e.valid = 1;
    // Has to come after the five conversions, because statusByValue reads them from e.
    e.status = flags ? statusByFlags(a2, s) : statusByValue(e);
  }
}

}  // namespace

// The result is terminated whenever dst has room for a byte. Only blanks at the end are removed,
// so "AB C  " becomes "AB C" and an all-blank field becomes empty.
void trimTrailingBlanksCopy(char* dst, const char* src, uint64_t dstSize, uint64_t srcLength) {
  if (!dst || dstSize == 0) return;
  if (!src || srcLength == 0) {
    dst[0] = '\0';
    return;
  }
  // One byte is kept for the terminator: 16 source bytes into an 8-byte dst copy 7.
  const uint64_t n = srcLength < dstSize - 1 ? srcLength : dstSize - 1;
  std::memcpy(dst, src, n);
  dst[n] = '\0';
  for (uint64_t i = n; i > 0 && dst[i - 1] == ' '; --i) dst[i - 1] = '\0';
}

// Copies the text of the first entry sharing a bit with bits. Without a match, or with a null
// table, it returns false and dst is left zeroed.
bool findMaskText(char* dst, uint64_t size, uint16_t bits, const cnaMaskText* table) {
  if (dst && size) std::memset(dst, 0, size);
  for (const cnaMaskText* e = table; e && e->mask != 0xFFFF; ++e) {
    if ((e->mask & bits) == 0) continue;
    trimTrailingBlanksCopy(dst, e->text, size, std::strlen(e->text));
    return true;
  }
  return false;
}

uint16_t dmiGetU16(const uint8_t* p) { return static_cast<uint16_t>(p[0] << 8 | p[1]); }
int16_t dmiGetS16(const uint8_t* p) { return static_cast<int16_t>(dmiGetU16(p)); }
float dmiGetFloat(const uint8_t* p) {
  // The casts come before the shifts because p[0] would otherwise be promoted to a signed int,
  // which a shift by 24 can overflow. Bytes 3F 80 00 00 give 1.0.
  const uint32_t bits = uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
  float f;
  std::memcpy(&f, &bits, sizeof f);
  return f;
}

// Either output may be null to skip that part. Both are zeroed first, so a refused call leaves no
// stale data behind.
CNA_STATUS cnaDecodeTransceiverPages(const uint8_t* pages, uint64_t length, TransceiverDMIMedia* media,
                                     TransceiverDMISensors* sensors) {
  if (media) std::memset(media, 0, sizeof *media);
  if (sensors) std::memset(sensors, 0, sizeof *sensors);
  // Pages too short for what is asked are refused before anything is read.
  const bool shortForSensors = sensors && (length < 94 || ((pages[92] & 0x40) != 0 && length < kSensorNeeds));
  if ((media && length < kMediaNeeds) || shortForSensors) {
    LOG_ERROR("cnaGetParsedTransceiverDMIData: transceiver pages of %llu bytes are too short",
              static_cast<unsigned long long>(length));
    return CNA_STATUS_TRANSCEIVER;
  }
  if (media) decodeMedia(pages, media);
  // A module without diagnostics still returns success; its sensors stay zeroed, with valid at 0.
  if (sensors && (pages[92] & 0x40) != 0) decodeSensors(pages, pages + kA2, sensors);
  return CNA_STATUS_SUCCESS;
}

// Hands length and buffer on to the port's back-end, whose status is returned unchanged. On input
// length carries the buffer's capacity, as the parsed variant sets it.
CNA_EXPORT CNA_STATUS cnaGetTransceiverDMIData(CNA_HANDLE port, uint64_t* length, uint8_t* buffer) {
  if (!length || !buffer) return CNA_STATUS_INVALID_PARAMETER;
  if (!gLibraryLoaded) return CNA_STATUS_LIBRARY_NOT_LOADED;
  portData* pd = nullptr;
  if (cnaParsePortHandle(port, &pd) != CNA_STATUS_SUCCESS || !pd) return CNA_STATUS_INVALID_HANDLE;
  const cnaPortBackEnd* be = cnaPortBackEndOf(pd->portBackEnd);
  // Only device-management ports read the pages; the others have no member.
  if (!be || !be->getTransceiverDMIData) return CNA_STATUS_NOT_SUPPORTED;
  return be->getTransceiverDMIData(cnaPortRef{port, pd}, length, buffer);
}

CNA_EXPORT CNA_STATUS cnaGetParsedTransceiverDMIData(CNA_HANDLE port, TransceiverDMIMedia* media,
                                                     TransceiverDMISensors* sensors) {
  if (!gLibraryLoaded) return CNA_STATUS_LIBRARY_NOT_LOADED;
  portData* pd = nullptr;
  if (cnaParsePortHandle(port, &pd) != CNA_STATUS_SUCCESS || !pd) return CNA_STATUS_INVALID_HANDLE;
  if (pd->portBackEnd == CNA_BACKEND_DEMO) return CNA_STATUS_NOT_SUPPORTED;
  std::vector<uint8_t> pages(1024, 0);
  uint64_t length = pages.size();
  // Any non-zero status is taken as failure and returned before the pages are decoded.
  if (CNA_STATUS st = cnaGetTransceiverDMIData(port, &length, pages.data())) {
    LOG_ERROR("cnaGetTransceiverDMIData() failed with error %d:%s", st, cnaGetStatusDescription(st));
    return st;
  }
  // A back-end never hands out more than the buffer.
  if (length > pages.size()) length = pages.size();
  return cnaDecodeTransceiverPages(pages.data(), length, media, sensors);
}
