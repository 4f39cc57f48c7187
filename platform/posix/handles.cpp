// The process's table of kernel handles.
#include "kobject.h"

#include "plat/spinlock.h"

#include <mutex>
#include <vector>

namespace plat::detail {
namespace {

// A null object marks a closed slot, whose index waits in the free list. The generation survives
// closing, so it tells the slot's successive users apart.
struct Slot {
  uint32_t generation = 1;
  std::shared_ptr<Object> object;
};

struct Table {
  SpinLock mutex;  // held for a lookup, never across a wait
  std::vector<Slot> slots;
  std::vector<uint32_t> free;
};

Table& table() {
  static Table* t = new Table;  // outlives every static destructor that closes handles
  return *t;
}

// The slot's generation fills the high half and index + 1 the low half: index 0 with generation 1
// gives 0x100000001. Adding 1 keeps the low half from being 0, which find rejects, so a null
// handle names no slot.
uint64_t encode(uint32_t index, uint32_t generation) {
  return (static_cast<uint64_t>(generation) << 32) | (index + 1u);
}

}  // namespace

Handle insert(std::shared_ptr<Object> object) {
  if (!object) return nullptr;
  Table& t = table();
  std::lock_guard lock(t.mutex);
  uint32_t index;
  if (!t.free.empty()) {
    index = t.free.back();
    t.free.pop_back();
  } else {
    index = static_cast<uint32_t>(t.slots.size());
    t.slots.emplace_back();
  }
  Slot& slot = t.slots[index];
  slot.object = std::move(object);
  return reinterpret_cast<Handle>(static_cast<uintptr_t>(encode(index, slot.generation)));
}

namespace {
// The caller must hold the table's lock, and may use the pointer only while it does, since insert
// can move the slots. After 0x100000001 is closed its slot has generation 2, so the old value no
// longer matches.
Slot* find(Table& t, Handle h) {
  uint64_t value = static_cast<uint64_t>(reinterpret_cast<uintptr_t>(h));
  uint32_t low = static_cast<uint32_t>(value);
  uint32_t generation = static_cast<uint32_t>(value >> 32);
  if (low == 0 || low > t.slots.size()) return nullptr;
  Slot& slot = t.slots[low - 1];
  if (!slot.object || slot.generation != generation) return nullptr;
  return &slot;
}
}  // namespace

// The reference is copied under the lock, so the object outlives a closeHandle from another thread
// for as long as the caller keeps it.
std::shared_ptr<Object> lookup(Handle h) {
  Table& t = table();
  std::lock_guard lock(t.mutex);
  Slot* slot = find(t, h);
  return slot ? slot->object : nullptr;
}

// No reference is taken: remove needs the same lock, so the object cannot go away during the call.
bool releaseMutex(Handle h) {
  Table& t = table();
  std::lock_guard lock(t.mutex);
  Slot* slot = find(t, h);
  return slot && slot->object->releaseMutex();
}

WaitResult takeIfFree(Handle h) {
  Table& t = table();
  std::lock_guard lock(t.mutex);
  Slot* slot = find(t, h);
  return slot ? slot->object->takeIfFree() : WaitResult::Failed;
}

// The object itself lives on while someone else holds a reference, such as a waitFor in progress.
// A second close of the same value finds nothing and returns false.
bool remove(Handle h) {
  std::shared_ptr<Object> last;  // destroyed outside the table's lock
  Table& t = table();
  {
    std::lock_guard lock(t.mutex);
    Slot* slot = find(t, h);
    if (!slot) return false;
    last = std::move(slot->object);
    slot->object.reset();
    // Generation 0 never appears in a handle value; skip it on wrap.
    if (++slot->generation == 0) slot->generation = 1;
    t.free.push_back(static_cast<uint32_t>(slot - t.slots.data()));
  }
  return true;
}

timespec monotonicDeadline(uint32_t realMs) {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  ts.tv_sec += realMs / 1000;
  ts.tv_nsec += static_cast<long>(realMs % 1000) * 1000000L;
  // Both parts are below one second, so one carry is enough: 700000000 ns now plus 2500 ms adds 2
  // s and gives 1200000000 ns, which becomes one more second and 200000000 ns.
  if (ts.tv_nsec >= 1000000000L) {
    ts.tv_sec += 1;
    ts.tv_nsec -= 1000000000L;
  }
  return ts;
}

}  // namespace plat::detail

namespace plat {

bool closeHandle(Handle h) { return detail::remove(h); }

// Timeout from the first try means only that a real wait is needed; Object, Abandoned and Failed
// are final.
WaitResult waitFor(Handle h, uint32_t timeoutMs) {
  // A free mutex is taken at once, without holding its object by a reference.
  if (WaitResult now = detail::takeIfFree(h); now != WaitResult::Timeout) return now;
  auto object = detail::lookup(h);
  if (!object) return WaitResult::Failed;
  // Waits without the table's lock, so other threads can go on using handles, including the one
  // that releases this object.
  WaitResult result = object->wait(scaledTimeoutMs(timeoutMs));
  // Virtual time moves by the caller's unscaled timeout, and only when the wait ran out.
  if (result == WaitResult::Timeout) advanceVirtualMs(timeoutMs);
  return result;
}

}  // namespace plat
