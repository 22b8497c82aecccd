#pragma once

#include <cstddef>

namespace fennec::test {

// Heap allocations made on this thread since it started. The test and benchmark
// programs replace the global operator new to count them (allocation_counter.cpp).
size_t AllocationCount();

// Counts the heap allocations made on this thread while it lives.
class AllocationCounter {
 public:
  AllocationCounter() : start_(AllocationCount()) {}
  AllocationCounter(const AllocationCounter&) = delete;
  AllocationCounter& operator=(const AllocationCounter&) = delete;
  size_t allocations() const { return AllocationCount() - start_; }

 private:
  size_t start_;
};

}  // namespace fennec::test
