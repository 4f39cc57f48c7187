// Makes allocations of one exact size fail for a while: a buffer that cannot
// be had, without exhausting the machine's memory. The suite's binary
// replaces the global operator new for it (RefusedAllocation.cpp).
#pragma once

#include <cstddef>

class RefusedAllocation {
 public:
  explicit RefusedAllocation(std::size_t size);
  ~RefusedAllocation();
  RefusedAllocation(const RefusedAllocation&) = delete;
  RefusedAllocation& operator=(const RefusedAllocation&) = delete;
};
