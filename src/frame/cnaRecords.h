// The records behind adapter, port and port-test handles. They live in the
// handle table's nodes; owners fill them and update them through the pointers
// that the parse functions hand out.
#pragma once

#include <cstddef>
#include <cstdint>

#include "netMIVOAPI.h"

struct wzThread;

// Back-end kind of an adapter or port record.
enum : uint8_t {
  CNA_BACKEND_DEMO = 1,
  CNA_BACKEND_MVLIB = 2,
  CNA_BACKEND_NICDRV = 3,
};

struct adapterData {
  char serialNumber[32];
  uint32_t adapterIndex;     // number in the property file, 0 when not known
  uint32_t deviceInstance;   // device-management instance
  uint16_t deviceID;         // 0: ask the cache
  uint8_t backEnd;
  uint32_t deviceHandle;     // device-management handle, owned by the record
  char nicDeviceName[127];   // device name of a NIC-driver adapter
};

struct portData {
  char serialNumber[32];
  uint8_t MAC[8];            // permanent MAC, first 6 bytes used
  uint8_t currentMAC[8];
  uint8_t portWWN[8];
  uint32_t propertiesHbaIndex;
  uint32_t propertiesPortIndex;
  uint32_t deviceInstance;
  uint32_t portNumber;
  uint16_t deviceID;         // 0: ask the cache
  uint8_t portBackEnd;
  char WmiNdisInstanceName[256];
  char WmiNPIVInstanceName[256];
  uint32_t deviceHandle;     // device-management handle, owned by the record
  char nicInstanceName[128];
  uint8_t reserved[64];      // the record keeps its 784 bytes
};
static_assert(sizeof(portData) == 784, "portData is 784 bytes");
static_assert(offsetof(portData, MAC) == 32);
static_assert(offsetof(portData, deviceID) == 72);
static_assert(offsetof(portData, portBackEnd) == 74);
static_assert(offsetof(portData, WmiNdisInstanceName) == 75);

struct cnaPortTestRecord {
  wzThread* worker;       // null when no worker is attached
  void* workerData;       // one allocation per test, owned by the record
  cnaPortTestStatus status;
  testCfg config;
  uint8_t backEnd;
  // Releases workerData (null: free()); a ping closes its socket first.
  void (*releaseWorkerData)(void* data);
};

// The record area of a handle node holds the largest record.
constexpr size_t kHandleRecordSize = 784;
static_assert(sizeof(adapterData) <= kHandleRecordSize);
static_assert(sizeof(cnaPortTestRecord) <= kHandleRecordSize);
