// The process's table of adapter, port and port-test handles. Every function
// but cnaGetTestHandleData and cnaNewHandle takes gProcessLock itself.
#pragma once

#include "cnaCommon.h"
#include "cnaRecords.h"

enum cnaHandleType : uint32_t {
  CNA_HANDLE_ADAPTER = 1,
  CNA_HANDLE_PORT = 2,
  CNA_HANDLE_TEST = 3,
};

struct cnaHandleNode {
  uint32_t type;
  uint32_t handle;
  union {
    adapterData adapter;
    portData port;
    cnaPortTestRecord test;
    uint8_t raw[kHandleRecordSize];
  } data;
  cnaHandleNode* next;
};
static_assert(sizeof(cnaHandleNode{}.data) == kHandleRecordSize);

CNA_STATUS cnaCreateAdapterHandle(uint32_t* outHandle, const adapterData* record);
CNA_STATUS cnaCreatePortHandle(uint32_t* outHandle, const portData* record);
CNA_STATUS cnaCreateTestHandle(uint32_t* outHandle, const cnaPortTestRecord* record);
// The pointers stay valid until the handle is deleted.
CNA_STATUS cnaParseAdapterHandle(uint32_t handle, adapterData** out);
CNA_STATUS cnaParsePortHandle(uint32_t handle, portData** out);
CNA_STATUS cnaParseTestHandle(uint32_t handle, cnaPortTestRecord* out);
// The caller holds gProcessLock.
CNA_STATUS cnaGetTestHandleData(uint32_t handle, cnaPortTestRecord** out);
CNA_STATUS cnaDeleteHandle(uint32_t handle);
// Forgets every node without releasing it (records handed out stay readable).
void cnaResetHandleList();
// Empties the table and releases every node: adapter and port records give
// back what they own through the record release hooks below, port-test
// workers are stopped and their data (malloc'd) released. Numbering starts
// again at 1.
void cnaReleaseHandleList();

// What an adapter or port record owns is its back-end's to give back; the
// layer that holds the back-end tables installs these at attach (written once
// there, read afterwards). Unset: nothing is released.
using cnaAdapterRecordRelease = void (*)(adapterData* record);
using cnaPortRecordRelease = void (*)(portData* record);
void cnaSetRecordReleaseHooks(cnaAdapterRecordRelease adapter, cnaPortRecordRelease port);
// The caller holds gProcessLock.
cnaHandleNode* cnaNewHandle(uint32_t type);
