#include "AllocationCounter.h"

#include <juce_core/juce_core.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <thread>

namespace vlmr::test
{
namespace allocation_counter_tests_cpp
{

// The framework's containers live on malloc and realloc, not on operator new; an audio-thread
// check that missed them would pass over a growing juce::Array.
TEST(AllocationCounter, SeesMallocReallocAndFreeAsWellAsNew)
{
    ScopedAllocationCounter counter;
    void* volatile block = std::malloc(16);
    block = std::realloc(block, 4096);
    std::free(block);
    std::free(nullptr);
    EXPECT_EQ(counter.get_count(), 2u);
    EXPECT_EQ(counter.get_free_count(), 2u) << "the realloc gave up the first block";

    juce::Array<int> grown;
    for (int i = 0; i < 100; ++i)
        grown.add(i);
    EXPECT_GT(counter.get_count(), 2u);
    grown.clear();
    EXPECT_GT(counter.get_free_count(), 2u);
}

TEST(AllocationCounter, CountsOnlyItsOwnThread)
{
    ScopedAllocationCounter counter;
    std::thread([] { std::free(std::malloc(64)); }).join();
    const auto allocations = counter.get_count();
    const auto frees = counter.get_free_count();
    // Starting and joining the thread may cost this thread something, the thread's work nothing.
    void* volatile block = std::malloc(64);
    std::free(block);
    EXPECT_EQ(counter.get_count(), allocations + 1);
    EXPECT_EQ(counter.get_free_count(), frees + 1);
}

} // namespace allocation_counter_tests_cpp
} // namespace vlmr::test
