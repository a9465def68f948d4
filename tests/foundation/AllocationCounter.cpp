#include "AllocationCounter.h"

#include <cerrno>
#include <cstdlib>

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

namespace vlmr::allocation_counter_cpp
{
// Plain thread-locals of the executable: reading them never allocates, not even inside malloc.
thread_local bool counting = false;
thread_local size_t allocations = 0;
thread_local size_t frees = 0;

void count_allocation() noexcept
{
    if (counting)
        ++allocations;
}

void count_free(const volatile void* memory) noexcept
{
    if (counting && memory != nullptr)
        ++frees;
}
} // namespace vlmr::allocation_counter_cpp

#if BRIMVALE_SANITIZER_ALLOCATOR

// A sanitizer owns operator new and malloc and will not share them, but it calls a hook for
// every allocation and every free.
namespace vlmr::allocation_counter_cpp
{
void on_allocation(const volatile void*, size_t) noexcept
{
    count_allocation();
}

void on_free(const volatile void* memory) noexcept
{
    count_free(memory);
}

[[maybe_unused]] const int hooks_installed = __sanitizer_install_malloc_and_free_hooks(on_allocation, on_free);
} // namespace vlmr::allocation_counter_cpp

#else

// The C library's allocator under its own names: the functions below replace the public entry
// points for the whole process (the executable's definitions win over the library's) and count
// before they hand over, so juce::HeapBlock's malloc and realloc are seen as well as operator new.
// The build hides every name by default; these must be exported from the executable, or
// libstdc++'s operator new would still call the C library's malloc.
#pragma GCC visibility push(default)
extern "C"
{
    void* __libc_malloc(size_t size);
    void* __libc_calloc(size_t count, size_t size);
    void* __libc_realloc(void* memory, size_t size);
    void* __libc_memalign(size_t alignment, size_t size);
    void __libc_free(void* memory);

    void* malloc(size_t size) noexcept
    {
        vlmr::allocation_counter_cpp::count_allocation();
        return __libc_malloc(size);
    }

    void* calloc(size_t count, size_t size) noexcept
    {
        vlmr::allocation_counter_cpp::count_allocation();
        return __libc_calloc(count, size);
    }

    void* realloc(void* memory, size_t size) noexcept
    {
        vlmr::allocation_counter_cpp::count_allocation();
        vlmr::allocation_counter_cpp::count_free(memory);
        return __libc_realloc(memory, size);
    }

    void free(void* memory) noexcept
    {
        vlmr::allocation_counter_cpp::count_free(memory);
        __libc_free(memory);
    }

    void* memalign(size_t alignment, size_t size) noexcept
    {
        vlmr::allocation_counter_cpp::count_allocation();
        return __libc_memalign(alignment, size);
    }

    void* aligned_alloc(size_t alignment, size_t size) noexcept
    {
        vlmr::allocation_counter_cpp::count_allocation();
        return __libc_memalign(alignment, size);
    }

    int posix_memalign(void** result, size_t alignment, size_t size) noexcept
    {
        if (alignment == 0 || (alignment & (alignment - 1)) != 0 || alignment % sizeof(void*) != 0)
            return EINVAL;
        vlmr::allocation_counter_cpp::count_allocation();
        *result = __libc_memalign(alignment, size);
        return *result != nullptr ? 0 : ENOMEM;
    }
}
#pragma GCC visibility pop

#endif

namespace vlmr::test
{

ScopedAllocationCounter::ScopedAllocationCounter()
{
    allocation_counter_cpp::allocations = 0;
    allocation_counter_cpp::frees = 0;
    allocation_counter_cpp::counting = true;
}

ScopedAllocationCounter::~ScopedAllocationCounter()
{
    allocation_counter_cpp::counting = false;
}

size_t ScopedAllocationCounter::get_count() const noexcept
{
    return allocation_counter_cpp::allocations;
}

size_t ScopedAllocationCounter::get_free_count() const noexcept
{
    return allocation_counter_cpp::frees;
}

} // namespace vlmr::test
