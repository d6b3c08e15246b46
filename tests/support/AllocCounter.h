#pragma once
// Counts heap allocations made by the whole process (operator new is replaced in
// AllocCounter.cpp), so a benchmark can report allocations per frame and a test can check
// that a warm game allocates nothing. Linked into the test and the benchmark programs.
#include <cstdint>

namespace test {

uint64_t AllocCount();

}  // namespace test
