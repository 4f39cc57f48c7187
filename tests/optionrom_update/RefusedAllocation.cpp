/*
 * Replaces the binary's global operator new and delete so that, while a RefusedAllocation lives,
 * requests of exactly its size fail; the other forms of new forward to the one that checks, and
 * memory comes from malloc and goes back through free.
 */
#include "RefusedAllocation.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
// 0 means that nothing is refused.
std::atomic<std::size_t> gRefused{0};
}  // namespace

// One size is held at a time: a second object replaces the first one's, and the first destructor
// to run ends the refusal for both.
RefusedAllocation::RefusedAllocation(std::size_t size) { gRefused = size; }
RefusedAllocation::~RefusedAllocation() { gRefused = 0; }

void* operator new(std::size_t size) {
  if (size != 0 && size == gRefused.load(std::memory_order_relaxed)) throw std::bad_alloc();
  // malloc(0) may return null, which would look like exhausted memory, so an empty request asks
  // for one byte.
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
// Every other form goes through the same two, so what one form allocates any
// form may free (the sanitizers check that pairing).
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  try {
    return ::operator new(size);
  } catch (...) {
    return nullptr;
  }
}
void* operator new[](std::size_t size) { return ::operator new(size); }
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept { return ::operator new(size, tag); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
