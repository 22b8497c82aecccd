#pragma once

#include <cstddef>

namespace fennec::bench {

// Heap allocations made since the program started (the benchmark binary counts them
// in its global operator new).
size_t AllocationCount();

}  // namespace fennec::bench
