// Identity of the devices of the device-management back-end.
#define CNA_LOG_UNIT "cnaMVPorts"
#include "cnaMVDeviceIdentity.h"

#include "cnaFlash.h"
#include "cnaLog.h"
#include "cnaWZMIVO.h"
#include "netMIVOAPI.h"
#include "wzhw.h"

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <vector>

namespace {

constexpr uint32_t kVpdBufferSize = 1024;

// Flash MAC block: 24 bytes at byte 16 of the region.
constexpr size_t kMacBlockAt = 16;
constexpr size_t kMacBlockBytes = 24;

struct FreeDeleter {
  void operator()(void* p) const { std::free(p); }
};

uint16_t le16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }

std::string macText(const uint8_t* bytes) {
  MACADDR m{};
  std::memcpy(m.addr, bytes, 6);
  return cnaMACAddrToStr(m);
}

// The device's VPD into a zeroed buffer; the length the library reports is
// kept inside the buffer.
CNA_STATUS readVpd(uint32_t deviceHandle, std::vector<uint8_t>& buffer, uint32_t& length, const char* who) {
  try {
    buffer.assign(kVpdBufferSize, 0);
  } catch (const std::bad_alloc&) {
    return CNA_STATUS_MEMORY_ALLOCATION;
  }
  length = kVpdBufferSize;
  if (uint32_t st = mvMVGetVpd(deviceHandle, 0, buffer.data(), &length); st != MV_STATUS_SUCCESS) {
    LOG_ERROR("%s : mvMVGetVpd() failed with error %u", who, st);
    return CNA_STATUS_FLASH_READ;
  }
  if (length > kVpdBufferSize) {
    LOG_WARNING("%s : mvMVGetVpd() reported %u bytes for a buffer of %u", who, length, kVpdBufferSize);
    length = kVpdBufferSize;
  }
  return CNA_STATUS_SUCCESS;
}

}  // namespace

bool mvIsEthernetAdapter(uint32_t deviceHandle) {
  wzmivo::ChipProperty chip;
  std::memset(&chip, 0, sizeof chip);
  if (uint32_t st = mvMVGetHbaDeviceChipProperty(deviceHandle, &chip); st != MV_STATUS_SUCCESS) {
    LOG_TRACE("mvIsEthernetAdapter::mvMVGetHbaDeviceChipProperty() Failed Status=0x%x, Handle=%d, ErrorMsg=%s", st,
              static_cast<int>(deviceHandle), mvMVGetErrorString(st));
    return false;
  }
  if (chip.deviceId == wzhw::kDraventConvergedId) {
    LOG_TRACE("mvIsEthernetAdapter::chipProperty.DeviceID==0x%x; @Handle=%d - MATCHED", chip.deviceId,
              static_cast<int>(deviceHandle));
    return true;
  }
  LOG_TRACE("mvIsEthernetAdapter::chipProperty.DeviceID==0x%x @Handle=%d - NOT MATCHED", chip.deviceId,
            static_cast<int>(deviceHandle));
  return false;
}

const char* mvGetSerialNumber(uint32_t deviceHandle, wzmivo::NodeProperty* node) {
  if (!node) return nullptr;
  char* sn = node->serialNumber;
  if (deviceHandle != 0) {
    char vpdSerial[80] = {};
    if (mvGetVPDField2(deviceHandle, "SN", vpdSerial, sizeof vpdSerial) == CNA_STATUS_SUCCESS)
      std::memcpy(sn, vpdSerial, sizeof node->serialNumber);
  }
  for (size_t i = 0; i < 31 && sn[i] != '\0'; ++i) {
    if (!std::isprint(static_cast<unsigned char>(sn[i]))) {
      std::memset(sn, 0, sizeof node->serialNumber);
      std::strcpy(sn, "invalid sn");
      break;
    }
  }
  sn[31] = '\0';
  return sn;
}

CNA_STATUS mvGetVPDInfo2(uint32_t deviceHandle, vpdKeywordList* list) {
  if (!list) return CNA_STATUS_INVALID_PARAMETER;
  std::vector<uint8_t> buffer;
  uint32_t length = 0;
  if (CNA_STATUS st = readVpd(deviceHandle, buffer, length, "mvGetVPDInfo2()"); st != CNA_STATUS_SUCCESS) return st;
  if (uint32_t st = cnaGetVPDInfoFromBuffer(buffer.data(), length, list); st != 0) {
    LOG_ERROR("mvGetVPDInfo2() : cnaGetVPDInfoFromBuffer() failed with error %u", st);
    return st;
  }
  return CNA_STATUS_SUCCESS;
}

CNA_STATUS mvGetVPDField2(uint32_t deviceHandle, const char* keyword, char* out, uint32_t size) {
  if (!keyword || !out) return CNA_STATUS_INVALID_PARAMETER;
  if (deviceHandle == 0) return CNA_STATUS_SUCCESS;
  std::vector<uint8_t> buffer;
  uint32_t length = 0;
  if (CNA_STATUS st = readVpd(deviceHandle, buffer, length, "mvGetVPDField2()"); st != CNA_STATUS_SUCCESS) return st;
  if (uint32_t st = cnaGetVpdFieldFromBuf(buffer.data(), length, keyword, out, size); st != 0) {
    LOG_ERROR("mvGetVPDField2(%s) : cnaGetVpdFieldFromBuf() failed with error %u", keyword, st);
    return st;
  }
  return CNA_STATUS_SUCCESS;
}

CNA_STATUS mvGetDevicePhysAndClpMacAddr(uint32_t deviceHandle, uint32_t port, uint8_t flashMAC[8],
                                        uint8_t clpMAC[8]) {
  if (!flashMAC) return CNA_STATUS_INVALID_PARAMETER;
  std::memset(flashMAC, 0, 8);
  if (clpMAC) std::memset(clpMAC, 0, 8);
  if (port > 1) return CNA_STATUS_OUT_OF_RANGE;
  uint8_t* raw = nullptr;
  uint32_t size = 0;
  const uint32_t region = port == 0 ? kFlashRegionMacPort0 : kFlashRegionMacPort1;
  if (CNA_STATUS st = cnaGetFlashRegion(deviceHandle, region, &raw, &size); st != CNA_STATUS_SUCCESS) return st;
  std::unique_ptr<uint8_t, FreeDeleter> buffer(raw);
  if (!raw || size < kMacBlockAt + kMacBlockBytes) return CNA_STATUS_NOT_FOUND;
  const uint8_t* b = raw + kMacBlockAt;
  const uint8_t macType = b[0], macSize = b[1], clpType = b[8], clpSize = b[9];
  LOG_TRACE("Device#: %u; Port#=%u, MacDataType=%d; MacDataSize=%d; FLASH_MAC=%s, ClpMacDataType=%d; "
            "ClpMacDataSize=%d; FLASH_ClpMAC=%s",
            deviceHandle, port, macType, macSize, macText(b + 2).c_str(), clpType, clpSize, macText(b + 10).c_str());
  LOG_TRACE("Device#: %u; Port#=%u, vlanDataType=%d; vlanDataSize=%d; vlan=%d; lastEntryDataType=%d, "
            "lastEntryDataSize=%d; lastEntry=%d",
            deviceHandle, port, b[16], b[17], le16(b + 18), b[20], b[21], le16(b + 22));
  if (macType != 1 && clpType == 0) return CNA_STATUS_NOT_FOUND;
  std::memcpy(flashMAC, b + 2, 6);
  if (clpMAC && clpType != 0) std::memcpy(clpMAC, b + 10, 6);
  return CNA_STATUS_SUCCESS;
}

CNA_STATUS mvGetDevicePhysAndClpMacAddr(uint32_t deviceHandle, uint32_t port, MACADDR* flashMAC, MACADDR* clpMAC) {
  static_assert(sizeof(MACADDR) == 8, "a MACADDR is the 8-byte slot cleared above");
  if (!flashMAC) return CNA_STATUS_INVALID_PARAMETER;
  return mvGetDevicePhysAndClpMacAddr(deviceHandle, port, reinterpret_cast<uint8_t*>(flashMAC),
                                      reinterpret_cast<uint8_t*>(clpMAC));
}

CNA_STATUS mvGetDevicePhysMacAddr(uint32_t deviceHandle, uint32_t port, uint8_t mac[8]) {
  return mvGetDevicePhysAndClpMacAddr(deviceHandle, port, mac, nullptr);
}
