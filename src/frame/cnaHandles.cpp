// The handle table: one list of nodes in order of creation, guarded by
// gProcessLock.
#define CNA_LOG_UNIT "cnaHandles"
#include "cnaHandles.h"

#include "cnaLog.h"
#include "cnaWZMIVO.h"
#include "wzLock.h"

#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

namespace {

constexpr CNA_STATUS kOk = 0;
constexpr CNA_STATUS kBadParameter = 1;
constexpr CNA_STATUS kInvalidHandle = 10;
constexpr CNA_STATUS kNoMemory = 13;
constexpr CNA_STATUS kLockFailed = 21;

cnaHandleNode* gHandleHead = nullptr;
uint32_t gLastHandle = 0;

// Lists given up by cnaResetHandleList; their records stay readable.
std::vector<cnaHandleNode*>& abandonedLists() {
  static auto* lists = new std::vector<cnaHandleNode*>;
  return *lists;
}

cnaHandleNode* findNode(uint32_t type, uint32_t handle) {
  for (cnaHandleNode* node = gHandleHead; node; node = node->next)
    if (node->type == type && node->handle == handle) return node;
  return nullptr;
}

template <class Record>
CNA_STATUS createHandle(uint32_t type, uint32_t* outHandle, const Record* record) {
  if (!record) return kBadParameter;
  wzLockGuard lock(gProcessLock);
  if (!lock.taken()) {
    LOG_ERROR("error locking gProcessLock");
    return kLockFailed;
  }
  cnaHandleNode* node = cnaNewHandle(type);
  if (!node) return kNoMemory;
  std::memcpy(&node->data, record, sizeof(Record));
  if (outHandle) *outHandle = node->handle;
  return kOk;
}

}  // namespace

cnaHandleNode* cnaNewHandle(uint32_t type) {
  if (!gHandleHead) {
    gLastHandle = 1;
  } else {
    ++gLastHandle;
    for (cnaHandleNode* node = gHandleHead; node;) {
      if (node->handle == gLastHandle) {
        ++gLastHandle;
        node = gHandleHead;
      } else {
        node = node->next;
      }
    }
  }
  auto* fresh = new (std::nothrow) cnaHandleNode{};
  if (!fresh) return nullptr;
  fresh->type = type;
  fresh->handle = gLastHandle;
  if (!gHandleHead) {
    gHandleHead = fresh;
  } else {
    cnaHandleNode* tail = gHandleHead;
    while (tail->next) tail = tail->next;
    tail->next = fresh;
  }
  return fresh;
}

CNA_STATUS cnaCreateAdapterHandle(uint32_t* outHandle, const adapterData* record) {
  return createHandle(CNA_HANDLE_ADAPTER, outHandle, record);
}

CNA_STATUS cnaCreatePortHandle(uint32_t* outHandle, const portData* record) {
  return createHandle(CNA_HANDLE_PORT, outHandle, record);
}

CNA_STATUS cnaCreateTestHandle(uint32_t* outHandle, const cnaPortTestRecord* record) {
  return createHandle(CNA_HANDLE_TEST, outHandle, record);
}

CNA_STATUS cnaParseAdapterHandle(uint32_t handle, adapterData** out) {
  wzLockGuard lock(gProcessLock);
  if (!lock.taken()) {
    LOG_ERROR("error locking gProcessLock");
    return kLockFailed;
  }
  cnaHandleNode* node = findNode(CNA_HANDLE_ADAPTER, handle);
  if (!node) return kInvalidHandle;
  if (out) *out = &node->data.adapter;
  return kOk;
}

CNA_STATUS cnaParsePortHandle(uint32_t handle, portData** out) {
  wzLockGuard lock(gProcessLock);
  if (!lock.taken()) {
    LOG_ERROR("error locking gProcessLock");
    return kLockFailed;
  }
  cnaHandleNode* node = findNode(CNA_HANDLE_PORT, handle);
  if (!node) return kInvalidHandle;
  if (out) *out = &node->data.port;
  return kOk;
}

CNA_STATUS cnaGetTestHandleData(uint32_t handle, cnaPortTestRecord** out) {
  cnaHandleNode* node = findNode(CNA_HANDLE_TEST, handle);
  if (!node) return kInvalidHandle;
  if (out) *out = &node->data.test;
  return kOk;
}

CNA_STATUS cnaParseTestHandle(uint32_t handle, cnaPortTestRecord* out) {
  wzLockGuard lock(gProcessLock);
  if (!lock.taken()) {
    LOG_ERROR("error locking gProcessLock");
    return kLockFailed;
  }
  cnaPortTestRecord* record = nullptr;
  CNA_STATUS status = cnaGetTestHandleData(handle, &record);
  if (status != kOk) return status;
  if (out) *out = *record;
  return kOk;
}

CNA_STATUS cnaDeleteHandle(uint32_t handle) {
  wzLockGuard lock(gProcessLock);
  if (!lock.taken()) {
    LOG_ERROR("error locking gProcessLock");
    return kLockFailed;
  }
  cnaHandleNode** link = &gHandleHead;
  while (*link && (*link)->handle != handle) link = &(*link)->next;
  cnaHandleNode* node = *link;
  if (!node) return kInvalidHandle;
  *link = node->next;
  delete node;
  return kOk;
}

CNA_EXPORT CNA_STATUS cnaDeleteCacheHandles() {
  wzLockGuard lock(gProcessLock);
  if (!lock.taken()) {
    LOG_ERROR("error locking gProcessLock");
    return kLockFailed;
  }
  while (gHandleHead) {
    if (cnaDeleteHandle(gHandleHead->handle) != kOk) return kLockFailed;
  }
  return kOk;
}

void cnaResetHandleList() {
  if (gHandleHead) abandonedLists().push_back(gHandleHead);
  gHandleHead = nullptr;
  gLastHandle = 1;
}

namespace {

bool ownsDevice(uint8_t backEnd, uint32_t deviceHandle) {
  return backEnd == CNA_BACKEND_MVLIB && deviceHandle != 0 && deviceHandle != 0x0FFFFF00u;
}

}  // namespace

void cnaReleaseHandleList() {
  cnaHandleNode* head = nullptr;
  {
    wzLockGuard lock(gProcessLock);
    if (!lock.taken()) {
      LOG_ERROR("error locking gProcessLock");
      return;
    }
    head = gHandleHead;
    gHandleHead = nullptr;
    gLastHandle = 1;
  }
  // Released outside the lock: a port-test worker may be waiting for it.
  while (head) {
    cnaHandleNode* next = head->next;
    if (head->type == CNA_HANDLE_ADAPTER && ownsDevice(head->data.adapter.backEnd, head->data.adapter.deviceHandle))
      mvMVCloseDevice(head->data.adapter.deviceHandle);
    else if (head->type == CNA_HANDLE_PORT && ownsDevice(head->data.port.portBackEnd, head->data.port.deviceHandle))
      mvMVCloseDevice(head->data.port.deviceHandle);
    else if (head->type == CNA_HANDLE_TEST) {
      if (head->data.test.worker) stopThread(head->data.test.worker);
      if (head->data.test.releaseWorkerData)
        head->data.test.releaseWorkerData(head->data.test.workerData);
      else
        std::free(head->data.test.workerData);
    }
    delete head;
    head = next;
  }
}
