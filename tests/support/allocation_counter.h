#pragma once

#include <cstddef>

namespace fennec::test {

// Heap allocations made on this thread since it started. The test and benchmark
// programs replace the global operator new to count them (allocation_counter.cpp).
size_t AllocationCount();

// Bytes of heap memory this thread holds now (what it allocated and has not freed),
// and the most it has held since the last ResetHeapPeak().
long long HeapBytes();
long long HeapPeakBytes();
void ResetHeapPeak();

// The most heap memory this thread held at once beyond what it held when the peak
// was created: how much a piece of work needs, freed temporaries included.
class HeapPeak {
 public:
  HeapPeak() : start_(HeapBytes()) { ResetHeapPeak(); }
  HeapPeak(const HeapPeak&) = delete;
  HeapPeak& operator=(const HeapPeak&) = delete;
  long long bytes() const { return HeapPeakBytes() - start_; }

 private:
  long long start_;
};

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
