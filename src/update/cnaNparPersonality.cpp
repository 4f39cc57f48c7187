// Personality edits of a port's NPAR configuration in its adapter's option-ROM
// flash regions (0x93 and 0x91), entry by entry with its checksum, under the
// access mutex.
#include "cnaNPARWrapper.h"

#include "cnaCommon.h"
#include "wzLock.h"

#include <cstring>
#include <memory>
#include <new>

#define CNA_LOG_UNIT "cnaNPARWrapper"
#include "cnaLog.h"

namespace {

struct NparRegion {
  uint32_t code;
  uint32_t size;
};
constexpr NparRegion kRegions[2] = {{0x93, 65536}, {0x91, 4096}};

constexpr uint32_t kPersonalityValid = 0x80000000u;
constexpr uint32_t kModeEnable = 1, kModeChange = 2;

// The personality word's bits besides bit 31, or nothing for a code the mode
// does not know.
bool personalityBits(uint32_t mode, uint32_t personality, bool corla, uint32_t* bits) {
  if (mode == kModeEnable && personality == 3) return *bits = 0x2, true;
  if (mode == kModeEnable && personality == 4) return *bits = 0, true;
  if (mode == kModeChange && personality == 9) return *bits = 0, true;
  if (mode == kModeChange && personality == 10) return *bits = 0x2, true;
  if (mode == kModeChange && personality == 11) return *bits = corla ? 0x20 : 0x4, true;
  if (mode == kModeChange && personality == 12) return *bits = 0x8, true;
  return false;
}

// Closes the port and releases the access mutex on every return.
struct PortAndMutex {
  wzAccessMutexGuard access;
  CNA_HANDLE port = 0;
  ~PortAndMutex() {
    if (port) cnaClosePort(port);
  }
};

}  // namespace

CNA_EXPORT CNA_STATUS cnaNparEnableOrChangePersonality(const char* ifName, uint32_t value, uint32_t function,
                                                       uint32_t selector) {
  const uint32_t mode = value >> 16, personality = value & 0xFFFF;
  if (selector >= 2) return CNA_STATUS_OUT_OF_RANGE;
  const NparRegion region = kRegions[selector];

  PortAndMutex held;
  std::unique_ptr<uint8_t[]> buffer(new (std::nothrow) uint8_t[region.size]());
  if (!buffer) return CNA_STATUS_MEMORY_ALLOCATION;

  const char* shown = ifName ? ifName : "";
  if (CNA_STATUS st = cnaOpenPortByIfName(ifName, &held.port)) {
    held.port = 0;
    LOG_ERROR("cnaNparEnableOrChangePersonality: cnaOpenPortByIfName( %s ) failed with CNA_STATUS: %u", shown, st);
    return st;
  }
  uint8_t corla = 0, r4v = 0;
  if (CNA_STATUS st = cnaGetIsCorlaPort(held.port, &corla)) {
    LOG_ERROR("cnaNparEnableOrChangePersonality: cnaGetIsCorlaPort( %s ) failed with CNA_STATUS: %u", shown, st);
    return st;
  }
  if (CNA_STATUS st = cnaGetIsR4VPort(held.port, &r4v)) {
    LOG_ERROR("cnaNparEnableOrChangePersonality: cnaGetIsR4VPort( %s ) failed with CNA_STATUS: %u", shown, st);
    return st;
  }
  if (CNA_STATUS st = cnaMVGetOptionRomRegion(held.port, region.code, region.size, buffer.get())) {
    LOG_ERROR("cnaNparEnableOrChangePersonality: cnaMVGetOptionRomRegion( %s, 0x%x ) failed with CNA_STATUS: %u",
              shown, region.code, st);
    return st;
  }

  const bool paired = corla || r4v;  // two functions per entry pair
  const uint32_t slot = paired ? function % 2 : function;
  uint32_t index = slot;
  bool edit = false;
  if (mode == kModeEnable) {
    index = slot + (corla ? 6 : r4v ? 2 : 0);
    edit = true;
  } else if (mode == kModeChange) {
    if (paired && function >= 8) return CNA_STATUS_OUT_OF_RANGE;
    const uint32_t base = paired ? cnaNparFunctionEntryBase(function) : 0;
    index = slot + base;
    // Functions 0 and 1 of a paired port keep their personality.
    edit = !(paired && base == 0);
  }
  // The entry must lie in the region before anything in it is touched.
  if (index >= region.size / kNparEntrySize) {
    LOG_ERROR("cnaNparEnableOrChangePersonality: entry %u outside region 0x%x", index, region.code);
    return CNA_STATUS_OUT_OF_RANGE;
  }
  uint8_t* entry = buffer.get() + kNparEntrySize * index;
  uint32_t bits = 0;
  if (edit && personalityBits(mode, personality, corla != 0, &bits)) {
    const uint32_t word = kPersonalityValid | bits;
    for (int i = 0; i < 4; ++i) entry[kNparPersonalityAt + i] = static_cast<uint8_t>(word >> (8 * i));
    entry[kNparMaxBandwidthAt] = 100;
    entry[kNparMaxBandwidthAt + 1] = 0;
    entry[kNparMinBandwidthAt] = 0;
    entry[kNparMinBandwidthAt + 1] = 0;
  }
  const uint16_t sum = cnaNparEntryChecksum(entry, kNparEntrySize);
  entry[kNparEntrySize - 2] = static_cast<uint8_t>(sum);
  entry[kNparEntrySize - 1] = static_cast<uint8_t>(sum >> 8);

  if (CNA_STATUS st = cnaMVSetOptionRomRegion(held.port, region.code, region.size, buffer.get())) {
    LOG_ERROR("cnaNparEnableOrChangePersonality: cnaMVSetOptionRomRegion( %s, 0x%x ) failed with CNA_STATUS: %u",
              shown, region.code, st);
    return st;
  }
  return CNA_STATUS_SUCCESS;
}
