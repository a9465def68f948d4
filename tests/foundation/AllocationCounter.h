#pragma once

#include <cstddef>

namespace vlmr::test
{

// Counts the heap allocations (malloc, calloc, realloc, the aligned forms and every operator new,
// which lands in malloc) and the frees made by this thread while it exists.
// Other threads are not counted, so a test can prove that a path allocates and frees nothing even
// while the rest of the process does.
class ScopedAllocationCounter
{
public:
    ScopedAllocationCounter();
    ~ScopedAllocationCounter();

    ScopedAllocationCounter(const ScopedAllocationCounter&) = delete;
    ScopedAllocationCounter& operator=(const ScopedAllocationCounter&) = delete;

    size_t get_count() const noexcept;
    // Frees of memory, null pointers aside; a realloc of a block counts as an allocation and a free.
    size_t get_free_count() const noexcept;
};

} // namespace vlmr::test
