#pragma once

#include <cstdint>

namespace bench {

// Counts every heap allocation of the benchmark program (malloc, calloc, realloc and the aligned forms: C++
// new included, and the C libraries too; see AllocationCounter.cpp), so a benchmark can report how many one
// frame makes.
std::uint64_t Allocations();

}  // namespace bench
