/*
 * Replaces the global allocation operators so that tests can measure heap use. The forms of new
 * shown end in Allocate and the forms of delete in Release, which keep three thread-local figures:
 * a call count, the bytes held and their peak. The functions at the end expose those figures to
 * the counters that subtract a starting value from them.
 */
#include "support/allocation_counter.h"

#include <malloc.h>

#include <algorithm>
#include <cstdlib>
#include <new>

namespace {

thread_local size_t gAllocations = 0;
// Signed: memory one thread allocates and another frees moves both off a little.
thread_local long long gHeapBytes = 0;
thread_local long long gHeapPeak = 0;

void* Allocate(std::size_t size, std::size_t alignment = 0) {
  ++gAllocations;
  // malloc(0) may return null, which would be taken below for running out of memory.
  if (size == 0) size = 1;
  // aligned_alloc is given a size rounded up to a multiple of the alignment: 40 bytes at alignment
  // 32 become 71 / 32 * 32 = 64. The default alignment of 0 goes to malloc.
  void* p = alignment > alignof(std::max_align_t)
                ? std::aligned_alloc(alignment, (size + alignment - 1) / alignment * alignment)
                : std::malloc(size);
  if (p == nullptr) throw std::bad_alloc();
  gHeapBytes += static_cast<long long>(malloc_usable_size(p));
  gHeapPeak = std::max(gHeapPeak, gHeapBytes);
  return p;
}

void Release(void* p) {
  if (p == nullptr) return;
  // The size has to be read before the block is freed, and by the same measure Allocate added, so
  // that the two cancel out.
  gHeapBytes -= static_cast<long long>(malloc_usable_size(p));
  std::free(p);
}

}  // namespace

void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
void* operator new(std::size_t size, std::align_val_t a) {
  return Allocate(size, static_cast<std::size_t>(a));
}
void* operator new[](std::size_t size, std::align_val_t a) {
  return Allocate(size, static_cast<std::size_t>(a));
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  try {
    return Allocate(size);
  } catch (...) {
    return nullptr;
  }
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  try {
    return Allocate(size);
  } catch (...) {
    return nullptr;
  }
}
void operator delete(void* p, const std::nothrow_t&) noexcept { Release(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { Release(p); }
void operator delete(void* p) noexcept { Release(p); }
void operator delete[](void* p) noexcept { Release(p); }
void operator delete(void* p, std::size_t) noexcept { Release(p); }
void operator delete[](void* p, std::size_t) noexcept { Release(p); }
void operator delete(void* p, std::align_val_t) noexcept { Release(p); }
void operator delete[](void* p, std::align_val_t) noexcept { Release(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { Release(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { Release(p); }

namespace fennec::test {

size_t AllocationCount() { return gAllocations; }

long long HeapBytes() { return gHeapBytes; }
long long HeapPeakBytes() { return gHeapPeak; }
// The peak restarts from what is held now, not from zero, so a HeapPeak made at this point reads 0
// bytes.
void ResetHeapPeak() { gHeapPeak = gHeapBytes; }

}  // namespace fennec::test
