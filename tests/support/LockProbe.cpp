#include "LockProbe.h"

#include <pthread.h>
#include <sched.h>
#include <time.h>

namespace vlmr::lock_probe_cpp
{
// Plain thread-locals of the executable: reading them neither locks nor allocates.
thread_local bool probing = false;
thread_local vlmr::test::ScopedLockProbe::Counts counts;

void record_mutex(const void* mutex) noexcept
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

// The C library's own implementations, reached under names the replacements below do not take.
// A sanitizer's runtime, linked into the executable, offers its interceptors under the public
// names (weakly, so the replacements below win) and under __interceptor_ names, which the
// replacements hand on to, so that the sanitizer still sees every lock. Outside a sanitizer
// build, and for a call the sanitizer does not intercept, those names stay null.
// The build hides every name by default; the replacements must be exported from the executable,
// or the shared libraries (libstdc++, the sanitizer's interceptors, the system libraries) would
// still bind to the C library's own.
#pragma GCC visibility push(default)
extern "C"
{
    int brimvale_real_mutex_lock(pthread_mutex_t* mutex);
    __asm__(".symver brimvale_real_mutex_lock, __pthread_mutex_lock@GLIBC_2.2.5");
    int __sched_yield() noexcept;
    int __nanosleep(const struct timespec* duration, struct timespec* remaining);
    [[gnu::weak]] int __interceptor_pthread_mutex_lock(pthread_mutex_t* mutex);
    [[gnu::weak]] int __interceptor_sched_yield();
    [[gnu::weak]] int __interceptor_nanosleep(const struct timespec* duration, struct timespec* remaining);

    int pthread_mutex_lock(pthread_mutex_t* mutex) noexcept
    {
        if (vlmr::lock_probe_cpp::probing)
        {
            vlmr::lock_probe_cpp::record_mutex(mutex);
            if (pthread_mutex_trylock(mutex) == 0)
                return 0;
            ++vlmr::lock_probe_cpp::counts.contended;
        }
        if (__interceptor_pthread_mutex_lock != nullptr)
            return __interceptor_pthread_mutex_lock(mutex);
        return brimvale_real_mutex_lock(mutex);
    }

    int sched_yield() noexcept
    {
        if (vlmr::lock_probe_cpp::probing)
            ++vlmr::lock_probe_cpp::counts.yields;
        if (__interceptor_sched_yield != nullptr)
            return __interceptor_sched_yield();
        return __sched_yield();
    }

    int nanosleep(const struct timespec* duration, struct timespec* remaining)
    {
        if (vlmr::lock_probe_cpp::probing)
            ++vlmr::lock_probe_cpp::counts.sleeps;
        if (__interceptor_nanosleep != nullptr)
            return __interceptor_nanosleep(duration, remaining);
        return __nanosleep(duration, remaining);
    }
}
#pragma GCC visibility pop

namespace vlmr::test
{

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
