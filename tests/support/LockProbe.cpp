#include "LockProbe.h"

#include <pthread.h>
#include <sched.h>
#include <time.h>

#if defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define BRIMVALE_SANITIZER_INTERCEPTORS 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define BRIMVALE_SANITIZER_INTERCEPTORS 1
#endif

namespace vlmr::lock_probe_cpp
{
// Plain thread-locals of the executable: reading them neither locks nor allocates.
thread_local bool probing = false;
thread_local vlmr::test::ScopedLockProbe::Counts counts;

[[maybe_unused]] void record_mutex(const void* mutex) noexcept
{
    ++counts.acquisitions;
    for (size_t i = 0; i < counts.num_mutexes; ++i)
        if (counts.mutexes[i] == mutex)
            return;
    if (counts.num_mutexes < counts.mutexes.size())
        counts.mutexes[counts.num_mutexes++] = mutex;
    else
        ++counts.untracked_mutexes;
}
} // namespace vlmr::lock_probe_cpp

#if ! BRIMVALE_SANITIZER_INTERCEPTORS

// The C library's own implementations, reached under names the replacements below do not take.
extern "C"
{
    int brimvale_real_mutex_lock(pthread_mutex_t* mutex);
    __asm__(".symver brimvale_real_mutex_lock, __pthread_mutex_lock@GLIBC_2.2.5");
    int __sched_yield() noexcept;
    int __nanosleep(const struct timespec* duration, struct timespec* remaining);

    int pthread_mutex_lock(pthread_mutex_t* mutex) noexcept
    {
        if (vlmr::lock_probe_cpp::probing)
        {
            vlmr::lock_probe_cpp::record_mutex(mutex);
            if (pthread_mutex_trylock(mutex) == 0)
                return 0;
            ++vlmr::lock_probe_cpp::counts.contended;
        }
        return brimvale_real_mutex_lock(mutex);
    }

    int sched_yield() noexcept
    {
        if (vlmr::lock_probe_cpp::probing)
            ++vlmr::lock_probe_cpp::counts.yields;
        return __sched_yield();
    }

    int nanosleep(const struct timespec* duration, struct timespec* remaining)
    {
        if (vlmr::lock_probe_cpp::probing)
            ++vlmr::lock_probe_cpp::counts.sleeps;
        return __nanosleep(duration, remaining);
    }
}

#endif

namespace vlmr::test
{

bool ScopedLockProbe::is_available() noexcept
{
#if BRIMVALE_SANITIZER_INTERCEPTORS
    return false;
#else
    return true;
#endif
}

ScopedLockProbe::ScopedLockProbe()
{
    lock_probe_cpp::counts = {};
    lock_probe_cpp::probing = true;
}

ScopedLockProbe::~ScopedLockProbe()
{
    lock_probe_cpp::probing = false;
}

ScopedLockProbe::Counts ScopedLockProbe::get_counts() const noexcept
{
    return lock_probe_cpp::counts;
}

} // namespace vlmr::test
