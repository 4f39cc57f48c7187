// Read, change and write of the port-configuration region (0x41) of a
// Dravent adapter. The region holds both ports' blocks, so a change is made
// under the cross-process access mutex: two changes of one adapter (its two
// ports, or two processes) cannot undo each other.
#define CNA_LOG_UNIT "cnaMVPorts"
#include "cnaMVPortConfig.h"

#include "cnaFlash.h"
#include "cnaHandles.h"
#include "cnaLog.h"
#include "cnaMVDeviceIdentity.h"
#include "cnaMVPorts.h"
#include "cnaRecords.h"
#include "netMIVOAPIMain.h"
#include "wzLock.h"

#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

// Built byte by byte, so neither the host's byte order nor the alignment of p matters: the bytes
// 78 56 34 12 give 0x12345678. The caller makes sure that four bytes are readable.
uint32_t le32(const uint8_t* p) {
  return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
void put32(uint8_t* p, uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = uint8_t(v >> (8 * i));
}


// How a function finds its port and how much of the region it needs.
enum class Locate { NumberThenDevice, DeviceThenRecord };
// The number is how many bytes must exist past the start of the parameter words (Params) or of the
// DCBX block (Dcbx). Forty bytes just cover the highest word used here, the one at offset 36.
enum class Need { Params40, Params52, Dcbx52 };
enum class WriteMsg { PortConfigParam, PortConfig };

struct RegionUse {
  const char* who;           // the function named in the messages
  const char* deviceFailed;  // the message of a failed device proof
  Locate locate = Locate::NumberThenDevice;
  Need need = Need::Params40;
  WriteMsg writeMsg = WriteMsg::PortConfigParam;
  // Turns the status of a failed region read into CNA_STATUS_FLASH_READ; otherwise the read's own
  // status is returned. Only mvGetFlowControl sets it.
  bool readFailureIs26 = false;
};

// The bytes of one port inside the region.
struct PortView {
  // Points into the buffer that withRegion owns, as params and dcbx do, so a view must not outlive
  // the change callback.
  uint8_t* region;
  uint32_t length;
  uint8_t* params;  // the port's parameter words
  uint8_t* dcbx;    // the port's DCBX parameter block
  uint32_t word(uint32_t offset) const { return le32(params + offset); }
  void setWord(uint32_t offset, uint32_t v) { put32(params + offset, v); }
  // Stores next when it differs; changed tells the region must be written.
  void update(uint32_t offset, uint32_t next, bool& changed) {
    if (next == word(offset)) return;
    setWord(offset, next);
    changed = true;
  }
};

struct FreeDeleter {
  void operator()(uint8_t* p) const { std::free(p); }
};

// Runs change on the port's view of the region; change answers whether it
// changed a bit (the region is then sealed and written back).
template <class Change>
CNA_STATUS withRegion(uint32_t portHandle, const RegionUse& use, Change change) {
  // Taken before the port is located and held until return, so read, change and write are one step
  // to other holders of the mutex. The getters pass through here too and wait their turn.
  wzAccessMutexGuard access;
  uint32_t portNumber = 0, device = 0;
  if (use.locate == Locate::NumberThenDevice) {
    uint32_t instance = 0;
    if (CNA_STATUS st = mvGetPortInstanceAndNumber(portHandle, &instance, &portNumber)) return st;
    if (CNA_STATUS st = mvGetPortDeviceHandle(portHandle, &device)) {
      LOG_ERROR(use.deviceFailed, st, cnaGetStatusDescription(st));
      return st;
    }
  } else {
    if (CNA_STATUS st = mvGetPortDeviceHandle(portHandle, &device)) {
      LOG_ERROR(use.deviceFailed, st, cnaGetStatusDescription(st));
      return st;
    }
    // In this order the port number is read from the record only after the device proof, since a
    // rebind there can give the port another number.
    portData* pd = nullptr;
    if (cnaParsePortHandle(portHandle, &pd) != CNA_STATUS_SUCCESS) return CNA_STATUS_INVALID_HANDLE;
    portNumber = pd->portNumber;
  }

  uint8_t* raw = nullptr;
  uint32_t length = 0;
  CNA_STATUS st = cnaGetFlashRegion(device, kFlashRegionPortConfig, &raw, &length);
  // Takes ownership before the status is looked at, so the buffer is freed on each return below,
  // that of a failed read included.
  std::unique_ptr<uint8_t, FreeDeleter> buffer(raw);
  if (st != CNA_STATUS_SUCCESS) {
    LOG_ERROR("%s() - cnaGetFlashRegion(0x%x) returned error: %u:%s", use.who, kFlashRegionPortConfig, st,
              cnaGetStatusDescription(st));
    return use.readFailureIs26 ? CNA_STATUS_FLASH_READ : st;
  }
  if (!raw) {
    LOG_ERROR("%s() - cnaGetFlashRegion(0x%x) response buf is NULL", use.who, kFlashRegionPortConfig);
    return CNA_STATUS_FLASH_READ;
  }
  // Port number 0 uses the first block and any other number the second. For port 1 block is 1280 +
  // 1536 = 2816, params 2848 and dcbx 3568; for port 0 they are 1280, 1312 and 2032.
  const uint32_t block = kPortConfigPortBlock0 + (portNumber == 0 ? 0 : kPortConfigPortStride);
  const uint32_t params = block + kPortConfigParamsInBlock;
  const uint32_t dcbx = block + kPortConfigDcbxInBlock;
  // The smallest length that holds what the callback will touch: for port 1, Params40 needs 2848 +
  // 40 = 2888 bytes and Dcbx52 needs 3568 + 52 = 3620. PortView checks no bounds of its own, so
  // the offsets a callback uses must stay inside this.
  const uint64_t needed = use.need == Need::Params40 ? params + 40ull
                          : use.need == Need::Params52 ? params + 52ull
                                                       : dcbx + 52ull;
  if (length < needed) {
    LOG_ERROR("%s() - cnaGetFlashRegion(0x%x) - response buf len (%u) too small", use.who, kFlashRegionPortConfig,
              length);
    return CNA_STATUS_FLASH_READ;
  }
  PortView view{raw, length, raw + params, raw + dcbx};
  bool changed = false;
  // A getter leaves changed false and ends here, as does a setter that found its value already
  // stored; the flash is written only after a real change.
  if ((st = change(view, changed)) != CNA_STATUS_SUCCESS || !changed) return st;
  // Must come between the change and the write, or the region would go to flash with checksums
  // computed before the edit. It also proves that the header's sizes fit the buffer, which the
  // write length below relies on.
  if ((st = mvFixPortConfigChecksums(raw, length)) != CNA_STATUS_SUCCESS) return st;
  if ((st = cnaSetFlashRegion(device, kFlashRegionPortConfig, raw, mvPortConfigWriteLength(raw, length)))) {
    if (use.writeMsg == WriteMsg::PortConfigParam)
      LOG_ERROR("Error writing Port Configuration Param changes to Flash: %d:%s", st, cnaGetStatusDescription(st));
    else
      LOG_ERROR("Error writing PortConfig changes to Flash: %d:%s", st, cnaGetStatusDescription(st));
  }
  return st;
}

constexpr uint32_t kWordFlags = 4;
constexpr uint32_t kWordFcMask = 28;
constexpr uint32_t kWordBandwidth = 36;
constexpr uint32_t kDcbxBit = 1u << 4;
constexpr uint32_t kModeShift = 5;
// Bits 5 and 6 of the flags word. With a word of 0x30 the mode is (0x30 & 0x60) >> 5 = 1, and bit
// 4, the DCBX bit, is set beside it.
constexpr uint32_t kModeMask = 3u << kModeShift;

uint32_t modeOf(const PortView& v) { return (v.word(kWordFlags) & kModeMask) >> kModeShift; }

// One 2-bit mode serves link-level pause (1) and priority flow control (2):
// switching one on switches the other off.
CNA_STATUS setModeFor(uint32_t portHandle, const RegionUse& use, uint32_t value, uint32_t own) {
  if (value != CNA_TOE_DISABLE && value != CNA_TOE_RX_TX_ENABLE) {
    LOG_ERROR("%s() - value %u is neither 1 (off) nor 5 (on)", use.who, value);
    return CNA_STATUS_INVALID_PARAMETER;
  }
  return withRegion(portHandle, use, [&](PortView& v, bool& changed) {
    const uint32_t mode = modeOf(v);
    uint32_t next = mode;
    // Switching off clears the mode only when it is this feature's own or 3; switching pause off
    // while the mode is 2 leaves priority flow control on and writes nothing.
    if (value == CNA_TOE_DISABLE) {
      if (mode == own || mode == 3) next = 0;
    } else {
      next = own;
    }
    // Replaces the two mode bits and keeps the rest: for priority flow control on (own is 2) a
    // word of 0x30 becomes 0x10 | 0x40 = 0x50.
    v.update(kWordFlags, (v.word(kWordFlags) & ~kModeMask) | (next << kModeShift), changed);
    return CNA_STATUS_SUCCESS;
  });
}

CNA_STATUS getModeFor(uint32_t portHandle, const RegionUse& use, uint32_t own, uint32_t* value, uint32_t* copy) {
  if (!value) return CNA_STATUS_INVALID_PARAMETER;
  // Mode 3 equals neither feature's own value, so both getters report it as off. The change flag
  // is left alone, so nothing is written.
  return withRegion(portHandle, use, [&](PortView& v, bool&) {
    *value = modeOf(v) == own ? CNA_TOE_RX_TX_ENABLE : CNA_TOE_DISABLE;
    if (copy) *copy = *value;
    return CNA_STATUS_SUCCESS;
  });
}

constexpr const char* kDeviceFailed = "mvGetPortDeviceHandle() failed with error %d:%s";

}  // namespace

// ---- region helpers ---------------------------------------------------------------------

uint32_t mvRegionChecksum32(const uint8_t* words, uint32_t count) {
  // Unsigned addition wraps, which is what the checksum needs: the words 1 and 2 give 0xFFFFFFFD,
  // and adding that to their sum of 3 comes to 0.
  uint32_t sum = 0;
  for (uint32_t i = 0; i < count; ++i) sum += le32(words + 4 * i);
  return 0u - sum;
}

uint32_t mvPortConfigWriteLength(const uint8_t* region, uint32_t length) {
  // The size words are read only above 32 bytes. withRegion calls this after
  // mvFixPortConfigChecksums, which has checked that the two words add up to no more than length.
  if (!region || length <= 32) return length;
  return le32(region + 8) + le32(region + 12);
}

CNA_STATUS mvFixPortConfigChecksums(uint8_t* region, uint32_t length) {
  if (!region || length < kPortConfigMinLength) return CNA_STATUS_FLASH_READ;
  const uint64_t headerWords = le32(region + 12);
  if (length < uint64_t(le32(region + 8)) + headerWords || headerWords * 4 > length) return CNA_STATUS_FLASH_READ;
  for (uint32_t block : {kPortConfigPortBlock0, kPortConfigPortBlock0 + kPortConfigPortStride}) {
    if (uint64_t(block) + 16 > length) return CNA_STATUS_FLASH_READ;
    // The block's size field counts units of two bytes: a value of 768 is 1536 bytes or 384 words.
    const uint32_t words = (2 * le32(region + block + 12)) / 4;
    if (uint64_t(block) + uint64_t(words) * 4 > length) return CNA_STATUS_FLASH_READ;
    // The old checksum lies inside the summed range, so it is set to 0 first; the new one then
    // brings the block's sum to 0.
    put32(region + block + 4, 0);
    put32(region + block + 4, mvRegionChecksum32(region + block, words));
  }
  // The header goes last: if its range reaches into the port blocks, it has to sum their new
  // checksums.
  put32(region + 4, 0);
  put32(region + 4, mvRegionChecksum32(region, uint32_t(headerWords)));
  // Negating the checksum gives back the plain sum of the header. A header count of 1 fails here
  // unless the first word is 0, because the checksum word at offset 4 is then outside the sum.
  const uint32_t result = 0u - mvRegionChecksum32(region, uint32_t(headerWords));
  if (result != 0) {
    LOG_ERROR("Checksum Calculation Error, result was %u", result);
    return CNA_STATUS_FLASH_WRITE;
  }
  return CNA_STATUS_SUCCESS;
}

// ---- settings ---------------------------------------------------------------------------

CNA_STATUS mvGetBandwidthConfig(uint32_t portHandle, cnaBandwidthConfig* config) {
  if (!config) return CNA_STATUS_INVALID_PARAMETER;
  const RegionUse use{"mvGetBandwidthConfig", kDeviceFailed};
  return withRegion(portHandle, use, [&](PortView& v, bool&) {
    // Percent lies in bits 0 to 6, groupFlag in 7, priority in 8 to 10, flag4 in 11 and flag34 in
    // 16. For example 0x3B2 reads as 50 percent, groupFlag 1 and priority 3.
    const uint32_t w = v.word(kWordBandwidth);
    config->groupFlag = (w >> 7) & 1;
    config->FCoEPriority = (w >> 8) & 7;
    config->FCoEBandwidthPercent = w & 0x7F;
    config->flag4 = (w >> 11) & 1;
    config->flag34 = (w >> 16) & 1;
    return CNA_STATUS_SUCCESS;
  });
}

CNA_STATUS mvSetBandwidthConfig(uint32_t portHandle, const cnaBandwidthConfig* config) {
  if (!config) return CNA_STATUS_INVALID_PARAMETER;
  const RegionUse use{"mvSetBandwidthConfig", "mvSetBandwidthConfig() failed with error %d:%s"};
  return withRegion(portHandle, use, [&](PortView& v, bool& changed) {
    const uint32_t w = v.word(kWordBandwidth);
    constexpr uint32_t kFields = 0x7Fu | 1u << 7 | 7u << 8 | 1u << 11 | 1u << 16;
    // The masks keep an oversized value out of its neighbours: a priority of 9 is stored as 1
    // instead of also setting flag4's bit 11. Bits outside kFields are carried over from the old
    // word.
    const uint32_t next = (w & ~kFields) | (config->FCoEBandwidthPercent & 0x7Fu) | (config->groupFlag ? 1u << 7 : 0) |
                          (config->FCoEPriority & 7u) << 8 | (config->flag4 ? 1u << 11 : 0) |
                          (config->flag34 ? 1u << 16 : 0);
    v.update(kWordBandwidth, next, changed);
    return CNA_STATUS_SUCCESS;
  });
}

CNA_STATUS mvGetFCTrafficCOS(uint32_t portHandle, uint8_t* priority) {
  if (!priority) return CNA_STATUS_INVALID_PARAMETER;
  const RegionUse use{"mvGetFCTrafficCOS", kDeviceFailed};
  return withRegion(portHandle, use, [&](PortView& v, bool&) {
    // The lowest set bit wins: a mask of 0x18 gives 3. With an empty mask *priority keeps the
    // value the caller put there.
    const uint32_t mask = v.word(kWordFcMask) & 0xFF;
    for (uint8_t n = 0; n < 8; ++n) {
      if (mask & (1u << n)) {
        *priority = n;
        break;
      }
    }
    return CNA_STATUS_SUCCESS;
  });
}

CNA_STATUS mvSetFCTrafficCOS(uint32_t portHandle, uint8_t priority) {
  // There are 8 priorities; a larger one must not wipe the FCoE mask.
  if (priority >= 8) {
    LOG_ERROR("mvSetFCTrafficCOS() - priority %u is out of range [0,7]", priority);
    return CNA_STATUS_INVALID_PARAMETER;
  }
  const RegionUse use{"mvSetFCTrafficCOS", kDeviceFailed, Locate::NumberThenDevice, Need::Params40,
                      WriteMsg::PortConfig};
  return withRegion(portHandle, use, [&](PortView& v, bool& changed) {
    const uint32_t w = v.word(kWordFcMask);
    const uint32_t next = (w & ~0xFFu) | (1u << priority);
    v.update(kWordFcMask, next, changed);
    return CNA_STATUS_SUCCESS;
  });
}

CNA_STATUS mvGetDCBXEnabled(uint32_t portHandle, uint8_t* enabled) {
  if (!enabled) return CNA_STATUS_INVALID_PARAMETER;
  const RegionUse use{"mvGetDCBXEnabled", kDeviceFailed, Locate::NumberThenDevice, Need::Params52};
  return withRegion(portHandle, use, [&](PortView& v, bool&) {
    *enabled = (v.word(kWordFlags) & kDcbxBit) ? 1 : 0;
    return CNA_STATUS_SUCCESS;
  });
}

CNA_STATUS mvSetDCBXEnabled(uint32_t portHandle, uint8_t enable) {
  const RegionUse use{"mvSetDCBXEnabled", kDeviceFailed, Locate::NumberThenDevice, Need::Params40,
                      WriteMsg::PortConfig};
  return withRegion(portHandle, use, [&](PortView& v, bool& changed) {
    const uint32_t w = v.word(kWordFlags);
    const uint32_t next = enable ? (w | kDcbxBit) : (w & ~kDcbxBit);
    v.update(kWordFlags, next, changed);
    return CNA_STATUS_SUCCESS;
  });
}

CNA_STATUS mvGetDCBXFlashParams(uint32_t portHandle, cnaDCBXFlashParams* out) {
  if (!out) return CNA_STATUS_INVALID_PARAMETER;
  const RegionUse use{"mvGetDCBXFlashParams", "mvGetPortDeviceHandle() failed with error %u:%s",
                      Locate::NumberThenDevice, Need::Dcbx52};
  return withRegion(portHandle, use, [&](PortView& v, bool&) {
    std::memcpy(out->bytes, v.dcbx, sizeof out->bytes);
    return CNA_STATUS_SUCCESS;
  });
}

CNA_STATUS mvGetFlowControl(uint32_t portHandle, uint32_t* value, uint32_t* copy) {
  RegionUse use{"mvGetFlowControl", "mvGetFlowControl() - mvGetPortDeviceHandle() failed with error %d:%s"};
  use.readFailureIs26 = true;
  return getModeFor(portHandle, use, 1, value, copy);
}

CNA_STATUS mvSetFlowControl(uint32_t portHandle, uint32_t value) {
  return setModeFor(portHandle, RegionUse{"mvSetFlowControl", kDeviceFailed}, value, 1);
}

CNA_STATUS mvGetPriorityFlowControl(uint32_t portHandle, uint32_t* value, uint32_t* copy) {
  return getModeFor(portHandle, RegionUse{"mvGetPriorityFlowControl", kDeviceFailed, Locate::DeviceThenRecord}, 2,
                    value, copy);
}

CNA_STATUS mvSetPriorityFlowControl(uint32_t portHandle, uint32_t value) {
  return setModeFor(portHandle, RegionUse{"mvSetPriorityFlowControl", kDeviceFailed, Locate::DeviceThenRecord}, value,
                    2);
}

CNA_STATUS cnaGetDCBXFlashParams(uint32_t portHandle, cnaDCBXFlashParams* out) {
  if (!gLibraryLoaded) return CNA_STATUS_LIBRARY_NOT_LOADED;
  if (!out) return CNA_STATUS_INVALID_PARAMETER;
  // Cleared before the handle is looked at, so a failure from here on leaves zeros and not stale
  // data in out.
  std::memset(out, 0, sizeof *out);
  portData* pd = nullptr;
  if (cnaParsePortHandle(portHandle, &pd) != CNA_STATUS_SUCCESS) return CNA_STATUS_INVALID_HANDLE;
  if (pd->portBackEnd != CNA_BACKEND_MVLIB) return CNA_STATUS_NOT_SUPPORTED;
  return mvGetDCBXFlashParams(portHandle, out);
}
