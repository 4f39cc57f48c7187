// The fields of a cache record that the NIC-driver back-end opens a port from.
#include "cnaMVCache.h"
#include "cnaMVCacheVkIdentity.h"
#include "cnaUtil.h"

#include <cstring>

bool vkCacheIdentityOf(const CacheCNAPort* record, vkCacheIdentity* out) {
  if (!out) return false;
  std::memset(out, 0, sizeof *out);
  if (!record) return false;
  out->hasDevice = record->hasDevice;
  out->sourceBits = record->sourceBits;
  std::memcpy(out->serialNumber, record->AdapterProperties.serialNumber, sizeof out->serialNumber);
  out->serialNumber[sizeof out->serialNumber - 1] = '\0';
  out->physicalMAC = record->physicalMAC;
  out->currentMAC = record->currentMAC;
  std::memcpy(out->portWWN, record->portWWPN, sizeof out->portWWN);
  out->deviceInstance = record->deviceInstance;
  out->portNumber = record->portNumber;
  out->deviceID = record->chipProperty.deviceId;
  out->pciFunction = record->PortProperties.pciFunction;
  out->subsysVendorID = record->chipProperty.subsysVendorId;
  out->subsysID = record->chipProperty.subsysId;
  safeStrCopy(out->ifGUIDName, record->ifGUIDName, sizeof out->ifGUIDName);
  return true;
}
