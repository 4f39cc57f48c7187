// Functions of other units that the adapter functions call, with the least
// behaviour that lets them run, until their owners' code is in: the cache
// lookups (cnaMVCache), the device identity of the device-management
// back-end (cnaMVPorts), the NIC-driver adapter open and the flash-update
// library's boot-code carry-over. Each entry goes as soon as its owner lands;
// all are weak, so an owner's definition replaces them at link time.
#pragma once

#include "cnaCommon.h"
#include "cnaMVCacheFlags.h"
#include "wzmivo.h"
#include "wztools.h"

#include <cstdint>

struct CacheCNAPort;

// ---- cache of CNA ports (no record until the cache lands) -----------------
uint32_t getNumCNAAdapters();
CacheCNAPort* FindCacheCNAPortByAdapterAndPortIndex(uint32_t adapterIndex, uint32_t portIndex);
CacheCNAPort* FindCacheCNAPortByMacAddr(const uint8_t mac[6]);
CacheCNAPort* FindCacheCNAPortByWWN(const uint8_t wwn[8]);
CacheCNAPort* FindCacheCNAAdapterBySN(const char* serial);
CNA_STATUS getCacheAdapterDeviceID(const char* serial, uint16_t* vendorId, uint16_t* deviceId,
                                   uint16_t* subsysVendorId, uint16_t* subsysId);
// Fields of a record.
uint8_t cachePortHasDevice(const CacheCNAPort* port);
uint32_t cachePortDeviceInstance(const CacheCNAPort* port);
uint16_t cachePortDeviceID(const CacheCNAPort* port);
uint32_t cachePortIndex(const CacheCNAPort* port);
const char* cachePortSerial(const CacheCNAPort* port);
const char* cachePortIfGUIDName(const CacheCNAPort* port);

// ---- NIC-driver adapters ----------------------------------------------------
// Opens the NIC library device of a kind-3 adapter whose serial still matches.
CNA_STATUS vkGetAdapterDeviceHandle(uint32_t adapterHandle, WZ_HANDLE* deviceHandle);

// ---- flash-update library ---------------------------------------------------
int wzfuPreserveKTPDefaults(const uint8_t* oldChain, uint8_t* newChain, uint32_t size);
