#pragma once
// Counts heap allocations made by the whole benchmark process (operator new is replaced in
// AllocCounter.cpp), so a benchmark can report allocations per frame.
#include <cstdint>

namespace bench {

uint64_t AllocCount();

}  // namespace bench
