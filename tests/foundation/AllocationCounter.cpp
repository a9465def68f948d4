#include "AllocationCounter.h"

#include <cstdlib>
#include <new>

#if defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define BRIMVALE_SANITIZER_ALLOCATOR 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define BRIMVALE_SANITIZER_ALLOCATOR 1
#endif

#if BRIMVALE_SANITIZER_ALLOCATOR
#include <sanitizer/allocator_interface.h>
#endif

namespace
{
thread_local bool counting = false;
thread_local size_t allocations = 0;

void count_allocation() noexcept
{
    if (counting)
        ++allocations;
}
} // namespace

#if BRIMVALE_SANITIZER_ALLOCATOR

// A sanitizer owns operator new and malloc and will not share them, but it calls a hook for
// every allocation; through it the count also takes in malloc, which the audio thread must
// not call either.
namespace
{
void on_allocation(const volatile void*, size_t) noexcept
{
    count_allocation();
}

// The runtime takes a pair of hooks or none.
void on_free(const volatile void*) noexcept {}

[[maybe_unused]] const int hooks_installed = __sanitizer_install_malloc_and_free_hooks(on_allocation, on_free);
} // namespace

#else

// The replaced pair keeps new and delete on malloc/free, so memory from either
// side of the replacement is released correctly.
void* operator new(std::size_t size)
{
    count_allocation();
    if (void* memory = std::malloc(size == 0 ? 1 : size))
        return memory;
    throw std::bad_alloc();
}

void operator delete(void* memory) noexcept
{
    std::free(memory);
}

void operator delete(void* memory, std::size_t) noexcept
{
    std::free(memory);
}

#endif

namespace vlmr::test
{

ScopedAllocationCounter::ScopedAllocationCounter()
{
    allocations = 0;
    counting = true;
}

ScopedAllocationCounter::~ScopedAllocationCounter()
{
    counting = false;
}

size_t ScopedAllocationCounter::get_count() const noexcept
{
    return allocations;
}

} // namespace vlmr::test
