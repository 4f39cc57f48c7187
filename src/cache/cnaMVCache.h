// The cache of CNA ports: one record per port, in one process-wide list
// ordered by serial number, then port number and PCI function. Built under
// the access mutex by cnaRefreshCacheData; read without a lock.
#pragma once

#include "cnaCommon.h"
#include "cnaMVCacheFlags.h"
#include "cnaMVCacheGlobals.h"
#include "cnaRecords.h"
#include "wzmivo.h"
#include "wztools.h"

#include <cstddef>
#include <cstdint>


// Handle fields of a record that hold no handle.
constexpr uint32_t kCacheNoHandle = 0x0FFFFF00;
// Every walk of the list gives up after this many records.
constexpr uint32_t kCacheWalkLimit = 129;
constexpr uint32_t kCacheMaxPorts = 128;

// Source bits of a record.
constexpr uint32_t CACHE_SOURCE_MVLIB = 0x1;   // a device-management instance answered for the serial
constexpr uint32_t CACHE_SOURCE_WZTOOLS = 0x2; // the NIC library reported the port

// One FCoE linkage entry per physical port, as the port unit reports it.
struct cacheFCoELinkage {
  uint8_t portWWN[8];
  uint8_t nodeWWN[8];
  char alias[32];
  uint8_t portAddress[3];
  uint8_t reserved0[5];
  MACADDR fcoeMAC;       // 6 bytes used
  uint16_t fcoeVlanID;
  uint8_t linkageValid;  // 1 once the linkage byte was read
  uint8_t linkage;       // the FC traffic priority mask
  uint8_t linkageEnd;    // 0
  uint8_t reserved1[19];
};
// The record crosses the interface (cnaGetFCoELinkage): its layout is fixed.
static_assert(offsetof(cacheFCoELinkage, portAddress) == 48);
static_assert(offsetof(cacheFCoELinkage, fcoeMAC) == 56);
static_assert(offsetof(cacheFCoELinkage, fcoeVlanID) == 64);
static_assert(offsetof(cacheFCoELinkage, linkageValid) == 66);
static_assert(offsetof(cacheFCoELinkage, linkage) == 67);
static_assert(offsetof(cacheFCoELinkage, linkageEnd) == 68);
static_assert(sizeof(cacheFCoELinkage) == 88);

struct CacheCNAPort {
  uint32_t kind;          // CNA_BACKEND_MVLIB, CNA_BACKEND_NICDRV, 0 for interface-only records
  uint32_t sourceBits;    // CACHE_SOURCE_*
  uint32_t portHandle;    // temporary, kCacheNoHandle when none
  uint32_t adapterHandle; // temporary, kCacheNoHandle when none
  uint32_t deviceInstance;
  uint32_t deviceHandle;  // owned device-management handle, kCacheNoHandle when none
  int32_t sequence;
  uint8_t hasDevice;
  uint8_t isReconstructedFCoEPort;
  MACADDR flashMAC[2];
  MACADDR physicalMAC;
  MACADDR clpMAC[2];
  MACADDR currentMAC;
  uint8_t flashWWPN[2][8];
  uint8_t portWWPN[8];
  cnaInterface interface;
  uint8_t wolFlags[9];
  wzmivo::ChipProperty chipProperty;
  wzmivo::DriverProperty driverProperty;
  wzmivo::NodeProperty nodeProperty;
  wzmivo::PortProperty portProperty;
  adapterProperties AdapterProperties;
  cnaPortProperties PortProperties;
  cacheFCoELinkage fcoeLinkage[2];
  ::ipProperties* ipProperties;  // owned, released with cnaFreeMem
  char wznicInstanceName[256];
  wzmivo::Statistics statistics;
  uint32_t statisticsTail[2];
  uint8_t nvram[2][512];  // area 2, then area 1
  uint32_t beacon;
  uint32_t adapterIndex;  // 0xFFFFFFFF until numbered
  uint32_t portCount;     // 0xFFFFFFFF until counted
  uint32_t portNumber;    // 0xFFFFFFFF until set
  uint32_t portIndex;
  char ndisInstanceName[128];
  char ifGUIDName[128];   // NIC library device name or interface GUID text
  char npivInstanceName[128];
  char driverKeyPath[127];
  uint8_t wznicParamsLoaded;
  CacheCNAPort* next;
  CacheCNAPort* prev;
};

struct CacheCNAPortList {
  uint32_t count;
  CacheCNAPort* head;
  CacheCNAPort* tail;
};

extern "C" {
CNA_STATUS cnaDeleteCacheData(void);
CNA_STATUS cnaRefreshCacheData(void);
CNA_STATUS cnaRefreshCacheIfIpInfo(void);
}

// ---- list operations -----------------------------------------------------------
CacheCNAPort* allocCacheCNAPort();
// Closes what the record owns and releases it; does not unlink it. 1 for NULL.
CNA_STATUS freeCacheCNAPort(CacheCNAPort* port);
// 1 for a duplicate (the caller frees the record), else 0.
CNA_STATUS AddCacheCNAPortToCacheCNAPortList(CacheCNAPort* port);
CNA_STATUS removeCacheCNAPortFromList(CacheCNAPort* port);
void sortCacheCNAPortList();
CNA_STATUS deleteCacheCNAPortList();
void resetCacheCNAPortList();
CacheCNAPort* findDuplicateCacheCNAPort(const CacheCNAPort* port);
CacheCNAPortList* getCacheCNAPortList();
// True while cnaDeleteCacheData frees the records.
bool isCacheCNAPortListDeleting();

// Held by a rebuild or deletion of the cache and by a reader for as long as
// it uses records it looked up, so that no record is freed under a reader.
// Recursive: a rebuild reads its own records. Taken inside the access mutex
// and before gProcessLock.
class CacheRecordsGuard {
 public:
  CacheRecordsGuard();
  ~CacheRecordsGuard();
  CacheRecordsGuard(const CacheRecordsGuard&) = delete;
  CacheRecordsGuard& operator=(const CacheRecordsGuard&) = delete;
};

// ---- lookups: nullptr when nothing matches or while the cache is deleted -----
CacheCNAPort* FindCacheCNAPortBySNAndPortIndex(const char* serial, uint32_t portIndex);
CacheCNAPort* FindCacheCNAPortByAdapterAndPortIndex(uint32_t adapterIndex, uint32_t portIndex);
// An all-zero WWN or MAC matches nothing.
CacheCNAPort* FindCacheCNAPortByWWN(const uint8_t wwn[8]);
CacheCNAPort* FindCacheCNAPortByMacAddr(const uint8_t mac[6]);
CacheCNAPort* FindCacheCNAAdapterBySN(const char* serial);
CacheCNAPort* FindCacheCNAPortBySNAndPortNumber(const char* serial, uint32_t portNumber);
CacheCNAPort* FindCacheCNAPortByIfGUIDName(const char* name);
CacheCNAPort* FindCacheCNAPortByCNAPortHandle(uint32_t portHandle);
// The same for the record of a handle already resolved.
CacheCNAPort* FindCacheCNAPortByPortData(const portData* port);
// The back-end kind of a record (CNA_BACKEND_*), 0 for NULL.
uint8_t cacheCNAPortBackEnd(const CacheCNAPort* port);
// Fields of a record for units that do not read the record itself; 0 or
// nullptr for NULL.
// The physical port number of a record, 0 for NULL.
uint32_t cacheCNAPortNumber(const CacheCNAPort* port);

// ---- counters and derived values ----------------------------------------------
uint32_t countCacheCNAPortsBySN(const char* serial);
uint32_t getNumCNAAdapters();
CNA_STATUS getCacheFlashMacAddr(const CacheCNAPort* port, uint32_t portNumber, uint8_t out[8]);
CNA_STATUS getCacheAdapterDeviceID(const char* serial, uint16_t* vendorID, uint16_t* deviceID,
                                   uint16_t* subsysVendorID, uint16_t* subsysID);

// ---- refresh steps --------------------------------------------------------------
// Numbers adapters and ports in list order and gives each record its
// temporary port and adapter handles.
void numberCacheCNAPorts();
CNA_STATUS refreshCacheCNAPortIpInfo(CacheCNAPort* port);
CNA_STATUS buildCacheNicCNAPortList();
// The cached host-interface array (refilled by the interfaces layer); the
// store takes the list (malloc'd) and releases the one it held.
void cacheStoreInterfaces(cnaInterface* list, uint32_t count);
const cnaInterface* cachedInterfaces(uint32_t* count);
// Port builders.
CNA_STATUS buildCacheVkCNAPortList();
CNA_STATUS buildCacheFcoeCNAPortList();
CNA_STATUS LoadFcoeCnaData(uint32_t instance, CacheCNAPort* port);

// One-entry caches of the NIC-driver build (cleared by each build).
CNA_STATUS cna_get_cached_fw_flash_version(const char* serial, WZ_HANDLE handle, char* out, uint32_t size);
CNA_STATUS cna_aux_get_fw_flash_version(WZ_HANDLE handle, char* out, uint32_t size);
CNA_STATUS cnaGetCachedNicBootVersions(const char* serial, uint32_t portHandle, char* pxe, char* fcode, char* efi,
                                       uint32_t size);
// FCoE values of one port from the device's flash.
CNA_STATUS getDeviceFCoEPhysMacAddr(uint32_t deviceHandle, uint32_t port, uint8_t out[6]);
CNA_STATUS getDeviceFCoEFlashWWN(uint32_t deviceHandle, uint32_t port, uint8_t out[8]);
CNA_STATUS getDeviceFCoELinkInfo(uint32_t deviceHandle, uint32_t port, uint8_t* linkage);
