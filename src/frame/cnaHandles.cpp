// The handle table: one list of nodes in order of creation, guarded by
// gProcessLock, with an index from handle number to node so a lookup does not
// walk the list.
#define CNA_LOG_UNIT "cnaHandles"
#include "cnaHandles.h"

#include "cnaLog.h"
#include "wzLock.h"

#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

namespace {

// The handle list and its numbering: guarded by gProcessLock.
cnaHandleNode* gHandleHead = nullptr;
cnaHandleNode* gHandleTail = nullptr;
uint32_t gLastHandle = 0;

// Handle number to node: open addressing over a power-of-two table, so a
// lookup is a multiply, a shift and a probe or two (numbers are given out in
// a row and spread well under the multiply).
class HandleIndex {
 public:
  cnaHandleNode* find(uint32_t key) const {
    if (slots_.empty()) return nullptr;
    for (size_t i = home(key);; i = (i + 1) & mask())
      if (!slots_[i].node || slots_[i].key == key) return slots_[i].node;
  }
  // Sets the node of key, replacing the one it had; throws std::bad_alloc.
  void set(uint32_t key, cnaHandleNode* node) {
    if ((used_ + 1) * 4 > slots_.size() * 3) grow();
    size_t i = home(key);
    while (slots_[i].node && slots_[i].key != key) i = (i + 1) & mask();
    if (!slots_[i].node) ++used_;
    slots_[i] = {key, node};
  }
  // Drops the entry of node, looked for under key first.
  void forget(uint32_t key, const cnaHandleNode* node) {
    if (slots_.empty()) return;
    for (size_t i = home(key); slots_[i].node; i = (i + 1) & mask())
      if (slots_[i].key == key) {
        if (slots_[i].node != node) break;
        eraseAt(i);
        return;
      }
    // The node's number changed after it was indexed.
    for (size_t i = 0; i < slots_.size();) {
      if (slots_[i].node == node)
        eraseAt(i);  // the slot may hold a moved entry now: looked at again
      else
        ++i;
    }
  }
  void clear() {
    slots_.clear();
    used_ = 0;
  }

 private:
  struct Slot {
    uint32_t key = 0;
    cnaHandleNode* node = nullptr;  // null: a free slot
  };
  size_t mask() const { return slots_.size() - 1; }
  size_t home(uint32_t key) const { return size_t((key * 0x9E3779B97F4A7C15ull) >> shift_) & mask(); }
  void grow() {
    std::vector<Slot> old = std::move(slots_);
    slots_.assign(old.empty() ? 16 : old.size() * 2, Slot{});
    shift_ = 64 - unsigned(__builtin_ctzll(slots_.size()));
    used_ = 0;
    for (const Slot& s : old)
      if (s.node) set(s.key, s.node);
  }
  // Backward shift: every entry after i that may sit in i moves up, so no
  // probe ever stops early at the freed slot.
  void eraseAt(size_t i) {
    slots_[i].node = nullptr;
    --used_;
    for (size_t j = (i + 1) & mask(); slots_[j].node; j = (j + 1) & mask()) {
      const size_t k = home(slots_[j].key);
      if (((j - k) & mask()) >= ((j - i) & mask())) {
        slots_[i] = slots_[j];
        slots_[j].node = nullptr;
        i = j;
      }
    }
  }

  std::vector<Slot> slots_;
  size_t used_ = 0;
  unsigned shift_ = 64;
};

// Guarded by gProcessLock, like the list it indexes.
HandleIndex& handleIndex() {
  static auto* index = new HandleIndex;
  return *index;
}

void forgetIndexed(cnaHandleNode* node) { handleIndex().forget(node->handle, node); }

void dropList() {
  gHandleHead = nullptr;
  gHandleTail = nullptr;
  gLastHandle = 1;
  handleIndex().clear();
}

// Lists given up by cnaResetHandleList; their records stay readable. Guarded
// by gProcessLock.
std::vector<cnaHandleNode*>& abandonedLists() {
  static auto* lists = new std::vector<cnaHandleNode*>;
  return *lists;
}

cnaHandleNode* findNode(uint32_t type, uint32_t handle) {
  cnaHandleNode* node = handleIndex().find(handle);
  return node && node->type == type && node->handle == handle ? node : nullptr;
}

template <class Record>
CNA_STATUS createHandle(uint32_t type, uint32_t* outHandle, const Record* record) {
  if (!record) return CNA_STATUS_INVALID_PARAMETER;
  wzLockGuard lock(gProcessLock);
  if (!lock.taken()) {
    LOG_ERROR("error locking gProcessLock");
    return CNA_STATUS_MUTEX_ERROR;
  }
  cnaHandleNode* node = cnaNewHandle(type);
  if (!node) return CNA_STATUS_MEMORY_ALLOCATION;
  std::memcpy(&node->data, record, sizeof(Record));
  if (outHandle) *outHandle = node->handle;
  return CNA_STATUS_SUCCESS;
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
  try {
    handleIndex().set(fresh->handle, fresh);
  } catch (const std::bad_alloc&) {
    delete fresh;
    return nullptr;
  }
  if (!gHandleHead)
    gHandleHead = fresh;
  else
    gHandleTail->next = fresh;
  gHandleTail = fresh;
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
    return CNA_STATUS_MUTEX_ERROR;
  }
  cnaHandleNode* node = findNode(CNA_HANDLE_ADAPTER, handle);
  if (!node) return CNA_STATUS_INVALID_HANDLE;
  if (out) *out = &node->data.adapter;
  return CNA_STATUS_SUCCESS;
}

CNA_STATUS cnaParsePortHandle(uint32_t handle, portData** out) {
  wzLockGuard lock(gProcessLock);
  if (!lock.taken()) {
    LOG_ERROR("error locking gProcessLock");
    return CNA_STATUS_MUTEX_ERROR;
  }
  cnaHandleNode* node = findNode(CNA_HANDLE_PORT, handle);
  if (!node) return CNA_STATUS_INVALID_HANDLE;
  if (out) *out = &node->data.port;
  return CNA_STATUS_SUCCESS;
}

CNA_STATUS cnaGetTestHandleData(uint32_t handle, cnaPortTestRecord** out) {
  cnaHandleNode* node = findNode(CNA_HANDLE_TEST, handle);
  if (!node) return CNA_STATUS_INVALID_HANDLE;
  if (out) *out = &node->data.test;
  return CNA_STATUS_SUCCESS;
}

CNA_STATUS cnaParseTestHandle(uint32_t handle, cnaPortTestRecord* out) {
  wzLockGuard lock(gProcessLock);
  if (!lock.taken()) {
    LOG_ERROR("error locking gProcessLock");
    return CNA_STATUS_MUTEX_ERROR;
  }
  cnaPortTestRecord* record = nullptr;
  CNA_STATUS status = cnaGetTestHandleData(handle, &record);
  if (status != CNA_STATUS_SUCCESS) return status;
  if (out) *out = *record;
  return CNA_STATUS_SUCCESS;
}

CNA_STATUS cnaDeleteHandle(uint32_t handle) {
  wzLockGuard lock(gProcessLock);
  if (!lock.taken()) {
    LOG_ERROR("error locking gProcessLock");
    return CNA_STATUS_MUTEX_ERROR;
  }
  cnaHandleNode** link = &gHandleHead;
  cnaHandleNode* before = nullptr;
  while (*link && (*link)->handle != handle) {
    before = *link;
    link = &(*link)->next;
  }
  cnaHandleNode* node = *link;
  if (!node) return CNA_STATUS_INVALID_HANDLE;
  *link = node->next;
  if (gHandleTail == node) gHandleTail = before;
  forgetIndexed(node);
  delete node;
  return CNA_STATUS_SUCCESS;
}

void cnaResetHandleList() {
  if (gHandleHead) abandonedLists().push_back(gHandleHead);
  dropList();
}

namespace {

cnaAdapterRecordRelease gReleaseAdapterRecord = nullptr;
cnaPortRecordRelease gReleasePortRecord = nullptr;

// Takes every node out of the table; false when the lock cannot be had.
bool takeHandleList(cnaHandleNode*& head) {
  wzLockGuard lock(gProcessLock);
  if (!lock.taken()) {
    LOG_ERROR("error locking gProcessLock");
    return false;
  }
  head = gHandleHead;
  dropList();
  return true;
}

// Gives back what the nodes own, outside the lock: a port-test worker may be
// waiting for it.
void releaseNodes(cnaHandleNode* head) {
  while (head) {
    cnaHandleNode* next = head->next;
    if (head->type == CNA_HANDLE_ADAPTER) {
      if (gReleaseAdapterRecord) gReleaseAdapterRecord(&head->data.adapter);
    } else if (head->type == CNA_HANDLE_PORT) {
      if (gReleasePortRecord) gReleasePortRecord(&head->data.port);
    } else if (head->type == CNA_HANDLE_TEST) {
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

}  // namespace

void cnaSetRecordReleaseHooks(cnaAdapterRecordRelease adapter, cnaPortRecordRelease port) {
  gReleaseAdapterRecord = adapter;
  gReleasePortRecord = port;
}

void cnaReleaseHandleList() {
  cnaHandleNode* head = nullptr;
  if (takeHandleList(head)) releaseNodes(head);
}

CNA_EXPORT CNA_STATUS cnaDeleteCacheHandles() {
  cnaHandleNode* head = nullptr;
  if (!takeHandleList(head)) return CNA_STATUS_MUTEX_ERROR;
  releaseNodes(head);
  return CNA_STATUS_SUCCESS;
}
