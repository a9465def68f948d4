#pragma once

#include <cstddef>

namespace vlmr::test
{

// Counts the global operator new calls made by this thread while it exists (in a
// sanitizer build, every heap allocation, malloc included).
// Other threads are not counted, so a test can prove that a path allocates
// nothing even while the rest of the process does.
class ScopedAllocationCounter
{
public:
    ScopedAllocationCounter();
    ~ScopedAllocationCounter();

    ScopedAllocationCounter(const ScopedAllocationCounter&) = delete;
    ScopedAllocationCounter& operator=(const ScopedAllocationCounter&) = delete;

    size_t get_count() const noexcept;
};

} // namespace vlmr::test
